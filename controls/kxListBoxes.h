// The library's list boxes: TkxCustomListBox / TkxListBox over the host's owner-drawn list box
// and TkxCheckListBox over the host's check list box. Both keep the native item storage,
// scrolling, selection, keys and type-ahead and draw every item themselves, off screen in one
// reused bitmap: a style-aware background, a styled or a flat-colour selection, separator
// lines, an image from an image list, a bold title line, tab stops or word wrapping, and the
// library's focus rectangle. The check list box adds the style's check glyph at the control's
// density. The shared design lives in TkxListBoxControl, instantiated over each host base.
#pragma once
#include <array>
#include <memory>

#include "controls/kxSelectionStyle.h"
#include "host/vcl/ListCtrls.h"

namespace vcl {
class TBitmap;
class TCanvas;
class TCustomImageList;
class TStringList;
}  // namespace vcl

namespace kx {

// The tab stops a list draws with: at most this many of TabWidths' lines count.
constexpr int kxMaxTabStops = 10;

// The owner-drawn list design over a host list box base (TCustomListBox or TCheckListBox).
template <class TBase>
class TkxListBoxControl : public TBase {
 public:
  /// A list owned by `owner`, owner-drawn with fixed heights.
  explicit TkxListBoxControl(vcl::TComponent* owner);
  ~TkxListBoxControl() override;

  // ---- properties; every setter stores a new value and repaints ---------------------------
  /// The images items show before their text (nullptr: none, and no image column).
  vcl::TCustomImageList* Images() const { return FImages; }
  /// Sets Images, followed until it is freed.
  void SetImages(vcl::TCustomImageList* value);
  // The image every item shows; -1: each item shows the image with its own index.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  bool WordBreak() const { return FWordBreak; }
  void SetWordBreak(bool value);
  // Separates a bold title line from the item's text ("Name|Detail" with "|").
  const vcl::String& TitleDivider() const { return FTitleDivider; }
  void SetTitleDivider(vcl::StringView value);
  // A separator line under every unselected item, in LineColor.
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool value);
  vcl::TColor LineColor() const { return FLineColor; }
  void SetLineColor(vcl::TColor value);
  TkxSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TkxSelectionStyle value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value);
  // The fill of selected items with kxstColor; clNone: the style's highlight colour.
  vcl::TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(vcl::TColor value);
  // The text of selected items with kxstColor while SelectionColor is set.
  vcl::TColor SelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(vcl::TColor value);
  // Tab stops in pixels from the start of the text, one per line (the first 10 count; a line
  // that is not all digits counts as 0, a number past the integer range as the largest one),
  // at the density the lines were given at: a later change of density scales the stops in
  // force, not the lines. Setting copies the given lines; changing the owned list repaints.
  vcl::TStrings* TabWidths() const;
  void SetTabWidths(vcl::TStrings* value);
  // The tab stops in force, as parsed from TabWidths.
  int TabStopCount() const { return FTabStopCount; }
  int TabStop(int i) const { return FTabStops[std::size_t(i)]; }

  /// Draws an item's content instead of the built-in drawing (after the background and
  /// selection).
  const TkxDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  /// Sets OnDrawItem.
  void SetOnDrawItem(const TkxDrawItemEvent& e) { FOnDrawItem = e; }
  /// Chooses the image list and image of an item before the built-in drawing.
  const TkxGetDrawItemParamsEvent& OnGetDrawItemParams() const { return FOnGetDrawItemParams; }
  /// Sets OnGetDrawItemParams.
  void SetOnGetDrawItemParams(const TkxGetDrawItemParamsEvent& e) { FOnGetDrawItemParams = e; }

  // Puts a value at the top of the items: an existing one (found without regard to case) is
  // moved there keeping its selection and check state, a new one is inserted; empty values are
  // ignored.
  void AddMRUItem(vcl::StringView value);

  // The factor the list is scaled by (1 at 96 pixels per inch).
  double ScaleFactor() const { return this->CurrentPPI() / 96.0; }

  /// The list's messages: item drawing, erasing, sizing and enabling as the design asks.
  void Dispatch(vcl::TMessage& message) override;

 protected:
  // The built-in content of an item: image, title and text inside `rect` of the item bitmap.
  virtual void DrawItemContent(vcl::TCanvas* canvas, const vcl::TRect& rect,
                               vcl::TOwnerDrawState state, int index);
  // Prepares the item bitmap before the selection is drawn and answers the rectangle the
  // background, selection and content take (the whole item here).
  virtual vcl::TRect PrepareItem(vcl::TCanvas* canvas, const vcl::TRect& item,
                                 vcl::TOwnerDrawState state, int index);
  // How many pixels the content rectangle loses on the left and on the right.
  virtual int ContentShrink() const { return ScaleFactor() >= 1.5 ? 1 : 0; }
  // Whether word-wrapped text is drawn with "&" prefixes and clipped to the item.
  virtual bool WrapWithPrefixes() const { return false; }
  // The look images take in a disabled list.
  virtual bool DisabledImages() const { return true; }

  // The background of unselected items: the style's edit colour under a custom style that
  // paints the client, else Color.
  vcl::TColor ItemBackColor() const;

  void CNDrawItem(vcl::TMessage& message) override;
  void WMEraseBkgnd(vcl::TMessage& message) override;
  void WMSize(vcl::TMessage& message) override;
  void CMEnabledChanged(vcl::TMessage& message) override;
  // The host's scaling (item height included), then the tab stops in force.
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

 private:
  // The item bitmap at the item's size with the list's font, reused by every item.
  vcl::TCanvas* ItemCanvas(int width, int height);
  void PaintItem(vcl::TCanvas* canvas, vcl::TRect r, vcl::TOwnerDrawState state, int index);
  void DrawItemText(vcl::TCanvas* canvas, const vcl::String& text, const vcl::TRect& rect);
  void TabWidthsChanged(vcl::TObject* sender);
  void Changed();

  vcl::TCustomImageList* FImages = nullptr;
  int FImageIndex = -1;
  bool FWordBreak = false;
  TkxDrawItemEvent FOnDrawItem;
  TkxGetDrawItemParamsEvent FOnGetDrawItemParams;
  vcl::String FTitleDivider;
  bool FShowLines = false;
  vcl::TColor FLineColor = vcl::clBtnFace;
  TkxSelectionStyle FSelectionStyle = kxstStyled;
  bool FShowFocusRect = true;
  vcl::TColor FSelectionColor = vcl::clNone;
  vcl::TColor FSelectionTextColor = vcl::clHighlightText;
  std::unique_ptr<vcl::TStringList> FTabWidths;
  std::array<int, kxMaxTabStops> FTabStops{};
  int FTabStopCount = 0;
  std::unique_ptr<vcl::TBitmap> FItemBuffer;
};

// The library's list box: the list design over the host's list box, with the properties
// published by TkxListBox.
class TkxCustomListBox : public TkxListBoxControl<vcl::TCustomListBox> {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty list owned by `owner`.
  explicit TkxCustomListBox(vcl::TComponent* owner);

  // Opaque over translucent form backgrounds (a layered window) on Windows 10 build 17134 and
  // later.
  bool FluentUIOpaque() const { return FFluentUIOpaque; }
  void SetFluentUIOpaque(bool value);
  bool IsFluentUIOpaqueActive() const;

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void CreateWnd() override;
  void WndProc(vcl::TMessage& message) override;

 private:
  bool FFluentUIOpaque = false;
};

// The list box as window descriptions name it.
class TkxListBox : public TkxCustomListBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // An empty list owned by `owner`.
  explicit TkxListBox(vcl::TComponent* owner) : TkxCustomListBox(owner) {}
};

// The check list box: the style's check glyph before every item, as large as the style makes
// it at the control's density, and a press anywhere on it toggles the item.
class TkxCheckListBox : public TkxListBoxControl<vcl::TCheckListBox> {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty list owned by `owner`.
  explicit TkxCheckListBox(vcl::TComponent* owner);

  // The width of the check glyph at the last paint (13 before the first).
  int CheckBoxWidth() const { return FCheckBoxWidth; }
  // The width of the check glyph the style gives at the control's density now.
  int CheckGlyphSize() const;

 protected:
  vcl::TRect PrepareItem(vcl::TCanvas* canvas, const vcl::TRect& item, vcl::TOwnerDrawState state,
                         int index) override;
  int ContentShrink() const override { return ScaleFactor() >= 1.5 ? 2 : 1; }
  bool WrapWithPrefixes() const override { return true; }
  bool DisabledImages() const override { return false; }
  void KeyPress(vcl::Char& key) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

 private:
  int FCheckBoxWidth = 13;
};

extern template class TkxListBoxControl<vcl::TCustomListBox>;
extern template class TkxListBoxControl<vcl::TCheckListBox>;

// Registers the list box classes for window descriptions.
void RegisterKxListBoxClasses();
// Attaches TkxListBoxStyleHook to the list boxes under custom styles, and takes it back: part
// of the start and end of the kxControls unit.
void RegisterKxListBoxStyleHooks();
void UnregisterKxListBoxStyleHooks();

}  // namespace kx
