// TkxCustomListView and TkxListView, the library's list view: the host's native list keeps the
// items, columns, views, editing and scrolling, and the library paints every item over it at
// the item post-paint stage: the background with alternate row tints, the two selection looks
// of the lists, check boxes and images in the style's look, the caption, report sub-items
// (progress bars and check boxes for columns tagged 1 and 2) and the library's own grid lines.
#pragma once
#include <memory>

#include "controls/kxSelectionStyle.h"
#include "host/vcl/ListViews.h"

namespace vcl {
class TBitmap;
struct ImageListObject;
// A native image list (host/graphics/ImgList.h).
using HIMAGELIST = ImageListObject*;
struct NMLVCUSTOMDRAW;
}  // namespace vcl

namespace kx {

// Draws a report sub-item instead of the library: SubItem is the column's index (1 for the
// first sub-item); ADrawRect is the cell's content rectangle on ACanvas (a bitmap of the
// selection for a selected row with RowSelect, else the control's canvas).
using TkxDrawSubItemEvent =
    vcl::TEvent<void(vcl::TCustomListView* Sender, vcl::TListItem* Item, int SubItem, vcl::TCustomDrawState State,
                     vcl::TCanvas* ACanvas, vcl::TRect ADrawRect)>;
// Draws the item's image into ARect (the image cell) instead of the library.
using TkxDrawItemImageEvent = vcl::TEvent<void(vcl::TListItem* AItem, vcl::TCanvas* ACanvas, vcl::TRect ARect)>;

// The position a progress-bar cell shows for its text: the text as a number when it consists
// only of digits, else 0; empty text is 0 and large numbers stop at 100.
int ProgressCellPosition(vcl::StringView text);

// The library's list view without published properties of its own: the native list with
// the library's item drawing (see the file's head).
class TkxCustomListView : public vcl::TCustomListView {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A list view whose items the library draws (unless DefaultDraw without a custom style).
  explicit TkxCustomListView(vcl::TComponent* owner);
  ~TkxCustomListView() override;

  // Redraws the window, its frame and its items at once.
  void FullRedraw();
  // Where the library draws the item's check box (client coordinates; empty without check
  // boxes or while the item is not shown).
  vcl::TRect CheckBoxRect(vcl::TListItem* item);

  // ---- properties --------------------------------------------------------------------------
  // Leave the drawing to the native list; ignored while a custom style paints the control.
  bool DefaultDraw() const { return FDefaultDraw; }
  void SetDefaultDraw(bool value);
  TkxSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TkxSelectionStyle value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value) { FShowFocusRect = value; }
  // Odd rows of the report view are tinted (ShadeColor of the background).
  bool AlternateRow() const { return FAlternateRow; }
  void SetAlternateRow(bool value);
  // The library's grid lines in report view (the native LVS_EX_GRIDLINES stays off).
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool value);
  vcl::TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(vcl::TColor value);
  vcl::TColor SelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(vcl::TColor value);
  // Report columns whose Tag is 1 show their texts as progress bars (0..100), those tagged 2
  // as check boxes ("1" checked); a text "-" shows nothing.
  bool ExtendedColumnDraw() const { return FExtendedColumnDraw; }
  void SetExtendedColumnDraw(bool value);
  bool FluentUIOpaque() const { return FFluentUIOpaque; }
  void SetFluentUIOpaque(bool value);
  bool IsFluentUIOpaqueActive() const;

  // Draws report sub-items instead of the library (progress and check cells included).
  const TkxDrawSubItemEvent& OnDrawSubItem() const { return FOnDrawSubItem; }
  // Sets the handler that draws report sub-items.
  void SetOnDrawSubItem(const TkxDrawSubItemEvent& e) { FOnDrawSubItem = e; }
  // Draws items' images instead of the library.
  const TkxDrawItemImageEvent& OnDrawItemImage() const { return FOnDrawItemImage; }
  // Sets the handler that draws items' images.
  void SetOnDrawItemImage(const TkxDrawItemImageEvent& e) { FOnDrawItemImage = e; }

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void WndProc(vcl::TMessage& message) override;
  void CNNotify(vcl::TMessage& message) override;
  void Deletion(vcl::TListItem* item) override;
  bool IsCustomDrawn() const override;
  bool CustomDrawItem(vcl::TListItem* item, vcl::TCustomDrawState state, vcl::TCustomDrawStage stage) override;
  bool PostPaintCoversItem(vcl::TListItem* item, vcl::TCustomDrawState state) const override;

  // The library's drawing of one item (index `index`, state `state`) on the control's canvas,
  // over what the native list painted. A handler it runs may delete the item (then FDrawing is
  // cleared) or free the control.
  virtual void DrawItem(vcl::TListItem* item, int index, vcl::TCustomDrawState state);
  // Whether the library draws the items: always under a custom style, else unless DefaultDraw.
  bool LibraryDraws() const;

  bool FDefaultDraw = false;
  TkxSelectionStyle FSelectionStyle = kxstStyled;
  bool FShowFocusRect = true;
  // The native image list used when neither SmallImages nor LargeImages is set, its icon size
  // and count.
  vcl::HIMAGELIST FThirdImages = nullptr;
  int FThirdImageWidth = 0, FThirdImageHeight = 0, FThirdImagesCount = 0;
  TkxDrawSubItemEvent FOnDrawSubItem;
  bool FAlternateRow = false;
  bool FGridLines = false;
  vcl::TColor FSelectionColor = vcl::clNone;
  vcl::TColor FSelectionTextColor = vcl::clHighlightText;
  TkxDrawItemImageEvent FOnDrawItemImage;
  bool FExtendedColumnDraw = false;
  bool FFluentUIOpaque = false;

 private:
  struct TPaintContext;
  void SetFlag(bool& field, bool value);
  void SetColorField(vcl::TColor& field, vcl::TColor value);
  void UpdateBrush();
  // Looks up the native image list of the view (for lists without SmallImages and LargeImages).
  void UpdateThirdImages();
  // An item's rectangle by its index (LVIR_ code); empty when the list has none.
  vcl::TRect ItemRect(int index, int code) const;
  // Whether the handlers left the item being drawn alone (asked once the control is known to
  // live).
  bool StillDrawing() const;
  void DrawCaption(vcl::TCanvas* canvas, const TPaintContext& pc, vcl::TRect label, bool selected);
  void DrawReportCaption(vcl::TCanvas* canvas, const TPaintContext& pc, vcl::TRect label, bool selected);
  void DrawWrappedCaption(vcl::TCanvas* canvas, vcl::String text, vcl::TRect label, bool selected);
  // The report view's sub-items of the row, moved by `offset` (into the selection's bitmap).
  bool DrawSubItems(vcl::TCanvas* canvas, const TPaintContext& pc, vcl::TPoint offset, bool fill);
  // A progress bar or check box for a cell of a column tagged 1 or 2 (false for other tags).
  bool DrawExtendedCell(vcl::TCanvas* canvas, const TPaintContext& pc, vcl::NativeInt tag, vcl::StringView text,
                        vcl::TRect rect);
  bool DrawImageAndCheck(vcl::TCanvas* canvas, const TPaintContext& pc);
  void DrawGridLines(vcl::TCanvas* canvas, const TPaintContext& pc);

  std::shared_ptr<bool> FAlive;        // false once the control is being freed
  vcl::TListItem* FDrawing = nullptr;  // the item being drawn (cleared when it is deleted)
  bool FDrawnItemDeleted = false;      // a handler deleted the item being drawn
  const vcl::NMLVCUSTOMDRAW* FDrawRecord = nullptr;  // the custom-draw record being answered
  // The bitmap a selected item is composed in, reused by every item.
  std::unique_ptr<vcl::TBitmap> FItemBitmap;
};

// The library's list view with its properties published, as window descriptions hold it.
class TkxListView : public TkxCustomListView {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // A list view whose items the library draws.
  explicit TkxListView(vcl::TComponent* owner) : TkxCustomListView(owner) {}
};

// Registers the list view classes for window descriptions: part of the kxControls unit's start.
void RegisterKxListViewClasses();

}  // namespace kx
