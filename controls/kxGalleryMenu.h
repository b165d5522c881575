// The gallery menu: TkxGalleryMenu, a non-visual component that drops down a grid of image
// items, optionally mixed with full-width headers and full-width buttons, below or above a
// screen rectangle; its items (TkxGalleryMenuItem, TkxGalleryMenuItems); and the pop-up that
// shows them, TkxGalleryMenuPopupWindow, a panel that never takes the activation or the focus,
// holds the mouse capture while open and watches the application's messages for the keys.
// Popping up returns at once; the choice arrives later through the events.
#pragma once
#include <memory>

#include "controls/kxPanels.h"
#include "host/classes/Collection.h"
#include "host/vcl/Application.h"

namespace vcl {
class TCustomImageList;
class TChangeLink;
class THintWindow;
}  // namespace vcl

namespace kx {

class TkxGalleryMenu;
class TkxHint;

// The background of a gallery menu's pop-up: a panel colour, the style's tool bar, or the styled
// form background.
enum TkxGalleryMenuBGStyle { kxgmPanel, kxgmToolBar, kxgmFormBackground };
// The names under which gallery backgrounds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxGalleryMenuBGStyle) {
  return {u"TkxGalleryMenuBGStyle", u"kxgmPanel kxgmToolBar kxgmFormBackground"};
}

// How header items are drawn: the style's header section, or a line under the header text.
enum TkxMenuHeaderStyle { kxmhsDefault, kxmhsBottomLine };
// The names under which header styles are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxMenuHeaderStyle) {
  return {u"TkxMenuHeaderStyle", u"kxmhsDefault kxmhsBottomLine"};
}

// ---- TkxGalleryMenuItem -------------------------------------------------------------------
// An image cell, a full-width button (caption and glyph) or a full-width header (never
// selectable). Setting the caption or image index repaints nothing.
class TkxGalleryMenuItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An enabled image item without image or caption, added to `collection`.
  explicit TkxGalleryMenuItem(vcl::TCollection* collection);

  // From another item: ImageIndex, Caption, Button, Header and Hint.
  void Assign(vcl::TPersistent* source) override;

  // The image of the menu's Images the item shows (its glyph, for a button); -1 for none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { FImageIndex = value; }
  // The text of a button or header item (image items show only their image).
  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& value) { FCaption = value; }
  // Makes the item a full-width button with caption and glyph. Default false.
  bool Button() const { return FButton; }
  void SetButton(bool value) { FButton = value; }
  // Makes the item a full-width header, never selectable. Default false.
  bool Header() const { return FHeader; }
  void SetHeader(bool value) { FHeader = value; }
  // The text shown while the pointer rests over the item, when the menu's ShowHints is set.
  const vcl::String& Hint() const { return FHint; }
  void SetHint(const vcl::String& value) { FHint = value; }
  // A disabled item is drawn disabled and cannot be chosen. Default true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  // Raised with the menu as sender when the item is chosen.
  const vcl::TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const vcl::TNotifyEvent& e) { FOnClick = e; }
  // Not a header and enabled: the mouse and the keys may land on it.
  bool Selectable() const { return !FHeader && FEnabled; }

  // The item's cell in the pop-up window, set by the layout.
  vcl::TRect ItemRect;
  // For users of the component; the menu does not read it.
  vcl::TColor FColor = vcl::clNone;
  // Draw a disabled image item as if enabled.
  bool FShowColor = false;

 private:
  int FImageIndex = -1;
  vcl::String FCaption;
  vcl::TNotifyEvent FOnClick;
  bool FButton = false;
  bool FHeader = false;
  vcl::String FHint;
  bool FEnabled = true;
};

// ---- TkxGalleryMenuItems ------------------------------------------------------------------
// The items of a gallery menu.
class TkxGalleryMenuItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // The empty collection of `AGalleryMenu`'s items.
  explicit TkxGalleryMenuItems(TkxGalleryMenu* AGalleryMenu);

  TkxGalleryMenuItem* GetItem(int index) const;  // EListError when out of range
  // Copies `value` into the item at `index`.
  void SetItem(int index, TkxGalleryMenuItem* value) { SetItems(index, value); }
  // Appends an item and answers it.
  TkxGalleryMenuItem* Add();
  vcl::TPersistent* GetOwner() const override;

  // The menu the items belong to.
  TkxGalleryMenu* GalleryMenu;
};

// ---- TkxGalleryMenuPopupWindow ------------------------------------------------------------
// The pop-up window of an open gallery menu: lays the items out in ColumnsCount columns, tracks the
// mouse and the keys (arrows move, Enter chooses, Escape closes) without taking the focus.
class TkxGalleryMenuPopupWindow : public TkxPanel {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Owned by its gallery menu (when the owner is one), whose background style it takes.
  explicit TkxGalleryMenuPopupWindow(vcl::TComponent* owner);
  ~TkxGalleryMenuPopupWindow() override;

  // Lays the items out, sizes the window and shows it under PopupRect (screen coordinates),
  // kept inside the work area.
  void Show(const vcl::TRect& PopupRect);
  // The same, above the rectangle with AFromTop and right-aligned to it with AFromRight.
  void ShowExt(const vcl::TRect& PopupRect, bool AFromTop, bool AFromRight);
  // Hides the window, gives the application's message handler and the mouse back, and then
  // has the menu close (AProcessEvents: raise the choice's events).
  void Hide(bool AProcessEvents);

  // The item a point of the window hits: the first selectable item whose cell contains it,
  // all four edges included; -1 for none.
  int ItemAtPoint(int x, int y) const;
  // The work area the pop-up is kept inside.
  static vcl::TRect PopupWorkArea();

  // The scale the items are laid out and drawn at.
  void SetScaleFactor(double value) { FScaleFactor = value; }
  double ScaleFactor() const { return FScaleFactor; }
  // Whether the window is showing.
  bool Shown() const { return FShown; }

  // The menu the window shows (nullptr once the menu is gone).
  TkxGalleryMenu* GalleryMenu = nullptr;
  // The hot item, also the keyboard cursor.
  int MouseInItem = -1;
  // The hot item before the last move, and the application's message handler while the window
  // replaces it.
  ///@{
  int OldMouseInItem = -1;
  vcl::TMessageEvent OldAppMessage;
  ///@}

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void WndProc(vcl::TMessage& message) override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

 private:
  // Places the items at the current scale; returns the window's size.
  vcl::TSize Layout();
  // Shows the sized window at (x, y) on top, without activating it, and starts watching.
  void ShowAt(int x, int y);
  // The installed application message handler.
  void AppMessage(vcl::MSG& msg, bool& handled);
  void KeyDown(vcl::Word key);
  int NextRight(int from) const;
  int NextLeft(int from) const;
  int NextDown(int from) const;
  int NextUp(int from) const;
  void ShowItemHint(int index);
  void HideItemHint();
  // The control whose style the drawing follows.
  vcl::TComponent* DrawingControl() const;
  void DrawImageItem(vcl::TCanvas* canvas, const TkxGalleryMenuItem& item, TkxsCtrlState state);
  void DrawButtonItem(vcl::TCanvas* canvas, const TkxGalleryMenuItem& item,
                      TkxsCtrlState state);
  void DrawHeaderItem(vcl::TCanvas* canvas, const TkxGalleryMenuItem& item);

  bool FDown = false;
  bool FItemDown = false;
  bool FShown = false;
  std::unique_ptr<vcl::THintWindow> FHintWindow;
};

// ---- TkxGalleryMenu -----------------------------------------------------------------------
// A menu of image cells, full-width buttons and headers, dropped from a point or from a control's
// rectangle (TkxButton::GalleryMenu); choosing an item sets ItemIndex and fires the item's OnClick,
// OnItemClick and, when the index changed, OnChange.
class TkxGalleryMenu : public vcl::TComponent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty menu of one column with 25-pixel headers, showing the selected item and hints.
  explicit TkxGalleryMenu(vcl::TComponent* owner);
  ~TkxGalleryMenu() override;

  // Shows the pop-up at a screen point, or under a screen rectangle; the Ext variants open
  // above the rectangle (AFromTop) or right-aligned to it (AFromRight) where there is room.
  // A pop-up already open closes first (OnMenuClose). OnMenuPopup is raised, then nothing
  // opens without images or without items.
  void Popup(int X, int Y);
  void PopupFromRect(const vcl::TRect& R);
  void PopupExt(int X, int Y, bool AFromTop, bool AFromRight);
  void PopupFromRectExt(const vcl::TRect& R, bool AFromTop, bool AFromRight);
  // Closes an open pop-up without raising the choice's events, and forgets the opener.
  void Hide();
  // Whether the pop-up is open, and the pop-up window while it is (nullptr otherwise).
  bool IsOpen() const { return FPopupWindow != nullptr; }
  TkxGalleryMenuPopupWindow* PopupWindow() const { return FPopupWindow; }

  // The image list of the items' images (free-notified); nothing opens without one.
  vcl::TCustomImageList* Images() const { return FImages; }
  void SetImages(vcl::TCustomImageList* value);
  // The items; setting copies the given collection's items.
  TkxGalleryMenuItems* Items() const { return FItems.get(); }
  void SetItems(TkxGalleryMenuItems* value) { FItems->Assign(value); }
  // How header items are drawn (see TkxMenuHeaderStyle). Default kxmhsDefault.
  TkxMenuHeaderStyle HeaderStyle() const { return FHeaderStyle; }
  void SetHeaderStyle(TkxMenuHeaderStyle value) { FHeaderStyle = value; }
  // The height of header items in pixels at 100 %; negative values are taken as 0. Default 25.
  int HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(int value);
  // The chosen item, -1 for none. Setting fires OnChange when it changed (not while loading).
  int ItemIndex() const { return FItemIndex; }
  // A header, an index past the last item or below -1 keeps the old index (-1 clears it).
  void SetItemIndex(int value);
  // The pop-up's background (see TkxGalleryMenuBGStyle). Default kxgmPanel.
  TkxGalleryMenuBGStyle BackgroundStyle() const { return FBackgroundStyle; }
  void SetBackgroundStyle(TkxGalleryMenuBGStyle value) { FBackgroundStyle = value; }
  // The fonts of the button items and of the headers; setting copies the given font.
  vcl::TFont* ItemFont() const { return FItemFont.get(); }
  void SetItemFont(vcl::TFont* value);
  vcl::TFont* HeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(vcl::TFont* value);
  // The number of columns the image items are laid out in. Default 1.
  int ColumnsCount() const { return FColumnsCount; }
  // Values outside 1..50 are ignored.
  void SetColumnsCount(int value);
  // Marks the item at ItemIndex in the pop-up. Default true.
  bool ShowSelectedItem() const { return FShowSelectedItem; }
  void SetShowSelectedItem(bool value) { FShowSelectedItem = value; }
  // Shows the items' hints. Default true.
  bool ShowHints() const { return FShowHints; }
  void SetShowHints(bool value) { FShowHints = value; }
  // The hint component that shows the items' hints (free-notified); without one the host's
  // hint window shows them.
  TkxHint* HintComponent() const { return FHintComponent; }
  void SetHintComponent(TkxHint* value);
  // Places the button items' glyph and caption from the left edge instead of centring them; with
  // ButtonGlyphLeftAlignment alone, the glyph goes to the left edge and the caption stays centred.
  // Both default false.
  bool ButtonLeftAlignment() const { return FButtonLeftAlignment; }
  void SetButtonLeftAlignment(bool value) { FButtonLeftAlignment = value; }
  bool ButtonGlyphLeftAlignment() const { return FButtonGlyphLeftAlignment; }
  void SetButtonGlyphLeftAlignment(bool value) { FButtonGlyphLeftAlignment = value; }
  // The item at ItemIndex, or nullptr.
  TkxGalleryMenuItem* SelectedItem() const;

  // The scale of the next pop-up and the control that opens it (its style draws the pop-up;
  // a windowed one owns the pop-up's window). The opener is forgotten when it is freed.
  void SetScaleFactor(double value) { FScaleFactor = value; }
  double ScaleFactor() const { return FScaleFactor; }
  vcl::TControl* Control() const { return FControl; }
  void SetControl(vcl::TControl* value);

  // Fired when an item was chosen (after the item's own OnClick).
  vcl::TNotifyEvent OnItemClick;
  // Fired when ItemIndex changed, by the user or by code.
  vcl::TNotifyEvent OnChange;
  // Fired before the pop-up opens, and after it closed (before the choice's events).
  ///@{
  vcl::TNotifyEvent OnMenuPopup;
  vcl::TNotifyEvent OnMenuClose;
  ///@}
  // The attached button's hooks: a changed index repaints it; the close resets its flags.
  ///@{
  vcl::TNotifyEvent OnInternalChange;
  vcl::TNotifyEvent OnInternalMenuClose;
  ///@}

  // Not read by the menu.
  int FScalePercent = 100;
  // Expires when the menu is freed, so code that raised an event can tell.
  std::weak_ptr<bool> LifeToken() const { return FLifeToken; }

 protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

 private:
  friend class TkxGalleryMenuPopupWindow;
  // The common steps of the four popping-up calls; show runs the pop-up's Show or ShowExt.
  template <class F>
  void DoPopup(F show);
  // The pop-up was hidden: release it, raise the close events and, with AProcessEvents, the
  // choice's.
  void PopupClosed(bool AProcessEvents);

  TkxGalleryMenuBGStyle FBackgroundStyle = kxgmPanel;
  vcl::TCustomImageList* FImages = nullptr;
  TkxHint* FHintComponent = nullptr;
  std::unique_ptr<TkxGalleryMenuItems> FItems;
  int FColumnsCount = 1;
  TkxGalleryMenuPopupWindow* FPopupWindow = nullptr;
  bool FShowSelectedItem = true;
  int FOldItemIndex = -1;
  std::unique_ptr<vcl::TFont> FItemFont;
  std::unique_ptr<vcl::TFont> FHeaderFont;
  int FHeaderHeight = 25;
  TkxMenuHeaderStyle FHeaderStyle = kxmhsDefault;
  bool FShowHints = true;
  bool FButtonLeftAlignment = false;
  bool FButtonGlyphLeftAlignment = false;
  int FItemIndex = -1;
  double FScaleFactor = 1.0;
  vcl::TControl* FControl = nullptr;
  std::shared_ptr<bool> FLifeToken = std::make_shared<bool>(true);
};

}  // namespace kx
