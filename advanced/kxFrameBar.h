// The frame bar: TkxFrameBar, a vertical accordion on a styled scroll box holding a column of
// full-width header buttons (TkxFrameBarItemButton), one per item (TkxFrameBarItem, collected
// in TkxFrameBarItems), under each of which the item's frame, created on demand by the
// application, slides open and closed; and TkxFrameAdapter, which gives a frame the bar's
// background while themes are off.
#pragma once
#include <memory>
#include <vector>

#include "controls/kxButtons.h"
#include "controls/kxScrollBox.h"
#include "host/classes/Collection.h"

namespace vcl {
class TCustomFrame;
}

namespace kx {

class TkxFrameBar;
class TkxFrameBarItem;
class TkxFrameBarItemButton;
class TkxFrameAdapter;

// Where an item's frame stands: closed, open, or sliding closed or open.
enum TkxFrameState { kxfsFrameClosed, kxfsFrameOpened, kxfsFrameCloseAction, kxfsFrameOpenAction };
// The stored names of TkxFrameState.
constexpr vcl::TEnumNames EnumNames(TkxFrameState) {
  return {u"TkxFrameState",
          u"kxfsFrameClosed kxfsFrameOpened kxfsFrameCloseAction kxfsFrameOpenAction"};
}

// The face of every header button.
enum TkxbbButtonStyle { kxbbPushButton, kxbbHeaderSection };
// The stored names of TkxbbButtonStyle.
constexpr vcl::TEnumNames EnumNames(TkxbbButtonStyle) {
  return {u"TkxbbButtonStyle", u"kxbbPushButton kxbbHeaderSection"};
}

// OnFrameCreate: the handler returns the item's new frame in AFrame (Sender: the item).
using TkxCreateFrameEvent =
    vcl::TEvent<void(vcl::TObject* Sender, vcl::TCustomFrame*& AFrame)>;
// OnFrameDestroy: asked before a closed frame is freed; ACanDestroy false keeps it.
using TkxFrameDestroyEvent =
    vcl::TEvent<void(vcl::TObject* Sender, vcl::TCustomFrame*& AFrame, bool& ACanDestroy)>;
// OnFrameChange and OnFrameChanging of the bar.
using TkxOnFrameChangeEvent =
    vcl::TEvent<void(vcl::TObject* Sender, TkxFrameBarItem* FrameItem)>;

// ---- TkxFrameAdapter -----------------------------------------------------------------------
// Owned by its frame. While themes are off it answers the frame's erase with the image beneath
// the frame, so the frame shows the bar's background.
class TkxFrameAdapter : public vcl::TComponent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // With a frame as owner (outside the designer) it takes over the frame's window procedure;
  // freed alone it gives it back.
  explicit TkxFrameAdapter(vcl::TComponent* owner);
  ~TkxFrameAdapter() override;

  // The frame adapted (nullptr when the owner is no frame).
  vcl::TCustomFrame* Frame() const { return FFrame; }

 private:
  void FrameWndProc(vcl::TMessage& message);
  vcl::TCustomFrame* FFrame = nullptr;
  // The frame as a component: still readable while the frame is being destroyed.
  vcl::TComponent* FOwnerComponent = nullptr;
  vcl::TWndMethod OldWindowProc;
};

// ---- TkxFrameBarItem -----------------------------------------------------------------------
// An item of the bar: its header's caption, image and state, and its frame, made on demand by
// OnFrameCreate.
class TkxFrameBarItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // In the bar's own collection the item makes its header; its end frees the header and the
  // frame, and the bar closes up.
  explicit TkxFrameBarItem(vcl::TCollection* collection);
  ~TkxFrameBarItem() override;

  // From another item: Caption, ImageIndex and Visible.
  void Assign(vcl::TPersistent* source) override;
  // Moves the item and slides the bar into its new order.
  void SetIndex(int value) override;

  // The bar whose items these are (nullptr for a copy of them).
  TkxFrameBar* FrameBar() const;

  // The header's caption.
  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& value);
  // Whether the item shows.
  bool Visible() const { return FVisible; }
  // A hidden item's button leaves the bar.
  void SetVisible(bool value);
  // The image of the bar's ButtonImages the item's header shows; -1 for none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // Whether the item's header can be clicked (also greyed while the bar is disabled). Default true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // Clicks on the header neither open nor close the frame.
  bool FreezeState() const { return FFreezeState; }
  void SetFreezeState(bool value) { FFreezeState = value; }

  // Makes the frame when it is first needed (none: the item never opens).
  const TkxCreateFrameEvent& OnFrameCreate() const { return FOnFrameCreate; }
  void SetOnFrameCreate(const TkxCreateFrameEvent& e) { FOnFrameCreate = e; }
  // Asked before a closed frame is freed; answering false keeps it for the next opening.
  const TkxFrameDestroyEvent& OnFrameDestroy() const { return FOnFrameDestroy; }
  void SetOnFrameDestroy(const TkxFrameDestroyEvent& e) { FOnFrameDestroy = e; }
  // After a click or OpenFrame opened the frame (Sender: the item).
  const vcl::TNotifyEvent& OnFrameShow() const { return FOnFrameShow; }
  void SetOnFrameShow(const vcl::TNotifyEvent& e) { FOnFrameShow = e; }
  // After a click, CloseFrame or another item's opening closed the frame (Sender: the item).
  const vcl::TNotifyEvent& OnFrameClose() const { return FOnFrameClose; }
  void SetOnFrameClose(const vcl::TNotifyEvent& e) { FOnFrameClose = e; }
  // Every click on the header (Sender: the header button).
  const vcl::TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const vcl::TNotifyEvent& e) { FOnClick = e; }

  // For the application.
  void* Data = nullptr;
  // The item's frame (nullptr until created); cleared when the frame is freed anywhere.
  vcl::TCustomFrame* Frame = nullptr;
  // The adapter made for the frame (owned by the frame).
  TkxFrameAdapter* FrameAdapter = nullptr;
  // The header button, owned by the bar.
  TkxFrameBarItemButton* FrameButton = nullptr;
  // Closed, open, or sliding.
  TkxFrameState FrameState = kxfsFrameClosed;
  // The frame's full height, recorded from the frame.
  int FrameHeight = 0;

 private:
  friend class TkxFrameBar;
  friend class TkxFrameBarItemButton;
  void ButtonClicked(vcl::TObject* sender);

  // The bar whose collection holds the item (nullptr for a copy of its items).
  TkxFrameBar* FBar = nullptr;
  vcl::String FCaption;
  bool FVisible = true;
  int FImageIndex = -1;
  bool FEnabled = true;
  bool FFreezeState = false;
  TkxCreateFrameEvent FOnFrameCreate;
  TkxFrameDestroyEvent FOnFrameDestroy;
  vcl::TNotifyEvent FOnFrameShow;
  vcl::TNotifyEvent FOnFrameClose;
  vcl::TNotifyEvent FOnClick;
};

// ---- TkxFrameBarItems ----------------------------------------------------------------------
// The items of a bar (Items), in header order.
class TkxFrameBarItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // The items of `bar`; only the bar's own collection makes headers.
  explicit TkxFrameBarItems(TkxFrameBar* bar);

  // A new item at the end, closed.
  TkxFrameBarItem* Add() { return static_cast<TkxFrameBarItem*>(TCollection::Add()); }
  TkxFrameBarItem* Items(int index) const;  // EListError when out of range
  // The bar the items belong to.
  TkxFrameBar* FrameBar() const { return FFrameBar; }
  vcl::TPersistent* GetOwner() const override;

 protected:
  void Update(vcl::TCollectionItem* item) override;

 private:
  TkxFrameBar* FFrameBar;
};

// ---- TkxFrameBarItemButton -----------------------------------------------------------------
// A header: a push or header-section button that never takes the focus.
class TkxFrameBarItemButton : public TkxButton {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Takes the bar's header font, spacing, margin, images, animation and face; owned by the bar.
  TkxFrameBarItemButton(TkxFrameBar* bar, TkxFrameBarItem* item);
  ~TkxFrameBarItemButton() override;

  // The bar of the header (nullptr once it is gone).
  TkxFrameBar* FrameBar = nullptr;
  // The item of the header (nullptr once it is gone).
  TkxFrameBarItem* FrameItem = nullptr;

 protected:
  // The face, and the keyboard focus rectangle while the bar has the focus on this header.
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
};

// ---- TkxFrameBar ---------------------------------------------------------------------------
// The bar: a scroll box keeping its own vertical range, the headers in a column at the full
// width, each open frame right under its header.
class TkxFrameBar : public TkxScrollBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Automatic scrolling off (the bar sets its range), the horizontal bar hidden.
  explicit TkxFrameBar(vcl::TComponent* owner);
  ~TkxFrameBar() override;

  // Lays the headers and frames out; with ACanAnimate (and Animation, outside design and
  // loading) opening and closing frames slide in six presented steps.
  void AdjustControls(bool ACanAnimate);
  // Opens the item's frame (others close unless CanOpenAll); an invalid index or an item
  // already open does nothing.
  void OpenFrame(int index);
  // Closes the item's frame; an invalid index or an item not open does nothing.
  void CloseFrame(int index);
  void OpenAllFrames();
  void CloseAllFrames();

  // ---- properties --------------------------------------------------------------------------
  // The items, one header each.
  TkxFrameBarItems* Items() const { return FItems.get(); }
  void SetItems(TkxFrameBarItems* value) { FItems->Assign(value); }
  // The last item opened (-1: none).
  int ActiveFrameIndex() const { return FActiveFrameIndex; }
  // A valid index opens that frame; any other value stores -1.
  void SetActiveFrameIndex(int value);
  // Frames slide open and shut over a few steps while the bar is visible (else they jump). Default
  // true.
  bool Animation() const { return FAnimation; }
  void SetAnimation(bool value) { FAnimation = value; }
  // The headers' font, copied into every header button; setting copies the given font. Starts as
  // the bar's font.
  vcl::TFont* ButtonFont() const { return FButtonFont.get(); }
  void SetButtonFont(vcl::TFont* value);
  // The image list of the headers' images (free-notified); nullptr for none.
  vcl::TCustomImageList* ButtonImages() const { return FButtonImages; }
  void SetButtonImages(vcl::TCustomImageList* value);
  // The headers' gap between image and caption, and margin before the image, in pixels, as a
  // button's Spacing and Margin (a Margin of -1 centres the content). Defaults 5 and 10.
  int ButtonSpacing() const { return FButtonSpacing; }
  void SetButtonSpacing(int value);
  int ButtonMargin() const { return FButtonMargin; }
  void SetButtonMargin(int value);
  // The header height (the stored name keeps its spelling); at least 1.
  int ButonHeight() const { return FButtonHeight; }
  void SetButonHeight(int value);
  TkxbbButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TkxbbButtonStyle value);
  bool ButtonTransparentBackground() const { return FButtonTransparentBackground; }
  void SetButtonTransparentBackground(bool value);
  bool ButtonAnimation() const { return FButtonAnimation; }
  void SetButtonAnimation(bool value);
  bool CanCloseAll() const { return FCanCloseAll; }
  void SetCanCloseAll(bool value) { FCanCloseAll = value; }
  bool CanOpenAll() const { return FCanOpenAll; }
  void SetCanOpenAll(bool value) { FCanOpenAll = value; }
  int ScalePercent() const { return FScalePercent; }
  const TkxOnFrameChangeEvent& OnFrameChange() const { return FOnFrameChange; }
  void SetOnFrameChange(const TkxOnFrameChangeEvent& e) { FOnFrameChange = e; }
  const TkxOnFrameChangeEvent& OnFrameChanging() const { return FOnFrameChanging; }
  void SetOnFrameChanging(const TkxOnFrameChangeEvent& e) { FOnFrameChanging = e; }

  // The header with the keyboard focus rectangle (-1: none), while the bar has the focus.
  int FocusedHeader() const { return FFocusedHeader; }
  // Whether a layout runs now.
  bool Adjusting() const { return FAdjusting; }
  // Expires when the bar is freed.
  std::weak_ptr<bool> LifeToken() const { return FLife; }

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void WndProc(vcl::TMessage& message) override;
  void WMMouseWheel(vcl::TMessage& message) override;
  void WMSize(vcl::TMessage& message) override;
  void CMEnabledChanged(vcl::TMessage& message) override;
  void CMVisibleChanged(vcl::TMessage& message) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;

 private:
  friend class TkxFrameBarItem;
  friend class TkxFrameBarItems;
  friend class TkxFrameBarItemButton;

  bool Destroying() const;
  bool Loading() const;
  bool Designing() const;
  TkxFrameBarItem* ItemAt(int index) const;
  // A header was clicked.
  void ItemClick(TkxFrameBarItem* item);
  // Raises OnFrameShow of `shown` (when still there) and OnFrameClose of each noted item.
  void RaiseAfterSlide(int shown, const std::vector<int>& closed);
  // One layout, run by AdjustControls; nested requests are run once at its end.
  void Layout(bool canAnimate);
  // Shows the frame of item `index` at y with visible height h (full: the whole frame);
  // false when the item has no frame and none could be made.
  bool ShowFrame(int index, int y, bool full, int h, int width);
  // Offers a closed frame for destruction (OnFrameDestroy decides); FrameHeight := 0.
  void DestroyFrame(int index);
  // Every visible header and its frame take the width of the layout area.
  void UpdateWidths();
  // The layout area: the client rectangle inset by 2.
  vcl::TRect LayoutArea() const;
  void ButtonFontChanged(vcl::TObject* sender);
  // Applies `f` to the button of every item that has one.
  template <class F>
  void ForEachButton(F f);
  void MoveFocusedHeader(int step);
  // The focus leaves a frame that is about to hide.
  void ReleaseFrameFocus(vcl::TCustomFrame* frame);

  std::unique_ptr<TkxFrameBarItems> FItems;
  TkxbbButtonStyle FButtonStyle = kxbbPushButton;
  bool FAnimation = true;
  bool FCanChange = false;
  int FScalePercent = 100;
  int FButtonHeight = 25;
  vcl::TCustomImageList* FButtonImages = nullptr;
  int FButtonSpacing = 5;
  int FButtonMargin = 10;
  std::unique_ptr<vcl::TFont> FButtonFont;
  bool FButtonAnimation = false;
  bool FButtonTransparentBackground = false;
  bool FCanCloseAll = true;
  bool FCanOpenAll = true;
  TkxOnFrameChangeEvent FOnFrameChange;
  TkxOnFrameChangeEvent FOnFrameChanging;
  int FActiveFrameIndex = -1;
  bool FAdjusting = false;
  // A layout asked for while one ran (1: without animation, 2: with).
  int FPendingLayout = 0;
  int FFocusedHeader = -1;
  bool FDestroying = false;
  // Expires when the bar is freed: a handler may free it during a layout.
  std::shared_ptr<bool> FLife = std::make_shared<bool>(true);
};

// The unit kxExtControls' classes of the frame bar; calling it again does nothing.
void RegisterFrameBarClasses();

}  // namespace kx
