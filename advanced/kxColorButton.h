// TkxColorButton: a button that holds a colour (ColorValue), shows it as a bar under its glyph
// or caption (or as a solid swatch without either) and drops down a gallery of colours: an
// optional "Automatic" item, a palette of 40 or 16 colours in eight columns, an optional
// "More colors..." item that opens a colour dialog, and optionally eight remembered custom
// colours. The behaviour lives in kxColorButton.cpp, the face in kxColorButtonPaint.cpp.
#pragma once
#include <array>
#include <memory>
#include <span>

#include "controls/kxButtons.h"
#include "controls/kxGalleryMenu.h"

namespace vcl {
class TColorDialog;
}  // namespace vcl

namespace kx {

class TkxColorDialog;

// The faces of a colour button: push or tool button, opaque or transparent, alone or as the left,
// middle or right segment of a row of buttons.
enum TkxColorButtonStyleKind {
  kxclbPushButton,
  kxclbToolButton,
  kxclbPushButtonTransparent,
  kxclbToolButtonTransparent,
  kxclbTransparent,
  kxclbSegmentedLeft,
  kxclbSegmentedMiddle,
  kxclbSegmentedRight,
  kxclbSegmentedToolLeft,
  kxclbSegmentedToolMiddle,
  kxclbSegmentedToolRight
};
// The names under which colour-button faces are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxColorButtonStyleKind) {
  return {u"TkxColorButtonStyleKind",
          u"kxclbPushButton kxclbToolButton kxclbPushButtonTransparent "
          u"kxclbToolButtonTransparent kxclbTransparent kxclbSegmentedLeft kxclbSegmentedMiddle "
          u"kxclbSegmentedRight kxclbSegmentedToolLeft kxclbSegmentedToolMiddle "
          u"kxclbSegmentedToolRight"};
}

// The palette: 40 colours (five rows) or 16 (two rows), eight to a row.
enum TkxColorGridType { kxgsExtended, kxgsSimple };
// The names of the palettes in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxColorGridType) {
  return {u"TkxColorGridType", u"kxgsExtended kxgsSimple"};
}

// The eight remembered custom colours; slot k (0..7) is the k+1-th custom item. White marks an
// empty slot.
using TkxCustomColorButtonValues = std::array<vcl::TColor, 8>;

// A button showing a colour whose drop-down gallery menu picks one: an "Automatic" item, a palette
// of swatches, eight remembered custom colours and "More colors..." (the colour dialog).
class TkxColorButton : public TkxCustomButtonControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A push button showing clBlack with the extended palette.
  explicit TkxColorButton(vcl::TComponent* owner);
  ~TkxColorButton() override;

  // The colour value of the "More colors..." item, outside every real colour; searches skip it.
  static constexpr vcl::TColor kMoreColorsValue = 536870911;  // 0x1FFFFFFF
  // The palette's swatches per row, and the number of remembered custom colours.
  static constexpr int kColumns = 8;
  static constexpr int kCustomSlots = 8;  // see kColumns
  // The palettes in menu order (RGB as host colours).
  static const std::array<vcl::TColor, 40> ExtendedColors;
  // The 16 colours of the simple palette.
  static const std::array<vcl::TColor, 16> SimpleColors;

  // ---- properties ------------------------------------------------------------------------
  // The colour shown and picked; any TColor, clNone included (drawn as no colour).
  vcl::TColor ColorValue() const { return FColorValue; }
  // Stores, repaints and raises OnChangeColor (also for an unchanged value) unless loading or
  // designing.
  void SetColorValue(vcl::TColor value);
  // A plain field: a new value reaches the "Automatic" item at the next rebuild.
  vcl::TColor AutoColor() const { return FAutoColor; }
  void SetAutoColor(vcl::TColor value) { FAutoColor = value; }
  // These three rebuild the menu on a change (unless loading or designing).
  bool ShowAutoColor() const { return FShowAutoColor; }
  void SetShowAutoColor(bool value);
  bool ShowMoreColor() const { return FShowMoreColor; }
  void SetShowMoreColor(bool value);
  bool ShowCustomColors() const { return FShowCustomColors; }
  void SetShowCustomColors(bool value);
  // A plain field: takes effect at the next rebuild.
  TkxColorGridType ColorGridType() const { return FColorGridType; }
  void SetColorGridType(TkxColorGridType value) { FColorGridType = value; }
  vcl::TColorDialog* ColorDialog() const { return FColorDialog; }
  void SetColorDialog(vcl::TColorDialog* value);
  TkxColorDialog* ColorDialogCustom() const { return FColorDialogCustom; }
  void SetColorDialogCustom(TkxColorDialog* value);
  // The font of the menu's button items; writing assigns.
  vcl::TFont* MenuFont() const;
  void SetMenuFont(vcl::TFont* value);
  const vcl::String& MoreCaption() const { return FMoreCaption; }
  void SetMoreCaption(const vcl::String& value) { FMoreCaption = value; }
  const vcl::String& AutoCaption() const { return FAutoCaption; }
  void SetAutoCaption(const vcl::String& value) { FAutoCaption = value; }
  TkxColorButtonStyleKind StyleKind() const { return FStyleKind; }
  void SetStyleKind(TkxColorButtonStyleKind value);
  bool UseFontColorToStyleColor() const { return FUseFontColorToStyleColor; }
  void SetUseFontColorToStyleColor(bool value);
  TkxGalleryMenuBGStyle MenuBGStyle() const { return FMenuBGStyle; }
  void SetMenuBGStyle(TkxGalleryMenuBGStyle value) { FMenuBGStyle = value; }
  bool ShowCaption() const { return FShowCaption; }
  // Switches to WidthWithCaption / WidthWithoutCaption when set (> 0), else repaints.
  void SetShowCaption(bool value);
  // The button's width in pixels that ShowCaption switches to when shown and when hidden; 0 (the
  // default) leaves the width alone.
  int WidthWithCaption() const { return FWidthWithCaption; }
  void SetWidthWithCaption(int value) { FWidthWithCaption = value; }
  int WidthWithoutCaption() const { return FWidthWithoutCaption; }
  void SetWidthWithoutCaption(int value) { FWidthWithoutCaption = value; }
  // Fired after ColorValue is set, by the menu or by code (not while reading).
  const vcl::TNotifyEvent& OnChangeColor() const { return FOnChangeColor; }
  void SetOnChangeColor(const vcl::TNotifyEvent& e) { FOnChangeColor = e; }

  // ---- the menu ----------------------------------------------------------------------------
  // Rebuilds the menu's items and swatches at the current scale.
  void InitColors();
  // Slot k (0..7): its custom item (when the custom items exist) takes the colour and a new
  // swatch; enabled unless white.
  void SetCustomColorSlot(int k, vcl::TColor color);
  // Remembers a colour no item already shows: in the first empty slot, else the slot at the
  // cursor (round robin over full slots).
  void AddCustomColor(vcl::TColor color);
  // The menu's popup and item-click handlers.
  void ColorMenuPopup(vcl::TObject* sender);
  void ColorMenuItemClick(vcl::TObject* sender);

  // The drop-down gallery menu the button owns, its swatch images (SwatchSize square, rebuilt with
  // the menu) and the custom slot AddCustomColor fills next when all are full (0 to kCustomSlots -
  // 1).
  TkxGalleryMenu* ColorMenu() const { return FColorMenu.get(); }
  vcl::TCustomImageList* ColorImages() const { return FColorImages.get(); }
  int CustomColorCursor() const { return FCustomColorCursor; }
  // Index of the "More colors..." item, -1 without it.
  int MoreColorsItemIndex() const;
  // Whether the eight custom items are in the menu.
  bool HasCustomItems() const { return FCustomItemsShown; }
  // The side of a swatch at the current scale: round(12 x scale).
  int SwatchSize() const;

  // The remembered custom colours, clNone for an empty slot; the menu shows them after a rebuild.
  TkxCustomColorButtonValues CustomColors;

 protected:
  bool AnimateFocusedState() override { return FCanFocused; }
  void AcceleratorClick() override { ButtonClick(); }
  void Loaded() override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;

 private:
  void InitSimpleColors();
  // The steps of InitColors over one palette.
  void BuildMenu(const vcl::TColor* palette, int count);
  // Swatch images of the colours side by side at the current swatch size.
  std::unique_ptr<vcl::TBitmap> MakeSwatches(std::span<const vcl::TColor> colors) const;
  // Image index of the swatch of item `itemIndex`.
  int SwatchImageOf(int itemIndex) const;
  // The first empty (white) slot, else the cursor.
  int NextCustomSlot() const;
  void RebuildUnlessLoading();
  // Runs a colour dialog preset with ColorValue; true and the chosen colour on OK.
  bool ExecuteColorDialog(vcl::TColor& chosen);
  // The face of the kind (the push focus flag as given); answers the kind's text colour.
  vcl::TColor DrawFace(vcl::TCanvas* canvas, const vcl::TRect& rect, TkxsCtrlState state,
                       bool focusRect);

  TkxColorGridType FColorGridType = kxgsExtended;
  TkxGalleryMenuBGStyle FMenuBGStyle = kxgmPanel;
  TkxColorButtonStyleKind FStyleKind = kxclbPushButton;
  std::unique_ptr<TkxGalleryMenu> FColorMenu;
  std::unique_ptr<vcl::TCustomImageList> FColorImages;
  vcl::TColor FAutoColor = 0;
  vcl::TColor FColorValue = 0;
  vcl::TNotifyEvent FOnChangeColor;
  bool FShowAutoColor = true;
  bool FShowMoreColor = true;
  vcl::TColorDialog* FColorDialog = nullptr;
  TkxColorDialog* FColorDialogCustom = nullptr;
  vcl::String FMoreCaption = u"More colors...";
  vcl::String FAutoCaption = u"Automatic";
  int FWidthWithCaption = 0;
  int FWidthWithoutCaption = 0;
  bool FShowCaption = true;
  bool FUseFontColorToStyleColor = false;
  bool FShowCustomColors = false;
  int FCustomColorCursor = 0;
  // What the last rebuild put in the menu.
  bool FAutoItemShown = false;
  bool FMoreItemShown = false;
  bool FCustomItemsShown = false;
};

// Registers TkxColorButton for window descriptions; calling it again does nothing.
void RegisterColorButtonClasses();

}  // namespace kx
