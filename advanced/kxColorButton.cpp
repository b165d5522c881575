// TkxColorButton: its properties, the colour menu (items, swatches, the selection at popup,
// the custom slots), the colour dialogs of "More colors...", scaling and streaming.
#include "advanced/kxColorButton.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "forms/kxColorDialog.h"
#include "controls/kxCustomControl.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/SysUtils.h"
#include "host/vcl/ColorDialog.h"

namespace kx {

using namespace vcl;

namespace {

// Both flags come from ComponentState; they hold back change events and menu rebuilds while the
// control is streamed in or edited in a designer.
bool Loading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }
bool Designing(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }

// Takes a colour written as 0xRRGGBB and splits it into the three bytes for RGB, so the tables
// below can be read in that order.
constexpr TColor Hex(unsigned rrggbb) {
  return TColor(RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF));
}

// White marks an empty custom slot: the constructor fills every slot with it, a white slot's item
// is disabled, and NextCustomSlot picks the first white one.
constexpr TColor kWhite = Hex(0xFFFFFF);

// Compares after ColorToRGB, so a system colour and a plain colour that resolve to the same RGB
// count as equal.
bool SameRGB(TColor a, TColor b) { return ColorToRGB(a) == ColorToRGB(b); }

}  // namespace

// Five rows of eight; in BuildMenu entry i becomes item image i + 1.
const std::array<TColor, 40> TkxColorButton::ExtendedColors = {
    Hex(0x000000), Hex(0x993300), Hex(0x333300), Hex(0x003300), Hex(0x003366), Hex(0x000080),
    Hex(0x333335), Hex(0x333333),  //
    Hex(0x800000), Hex(0xFF6600), Hex(0x808000), Hex(0x008000), Hex(0x008080), Hex(0x0000FF),
    Hex(0x666699), Hex(0x808080),  //
    Hex(0xFF0000), Hex(0xFF9900), Hex(0x99CC00), Hex(0x339966), Hex(0x33CCCC), Hex(0x3366FF),
    Hex(0x800080), Hex(0x999999),  //
    Hex(0xFF00FF), Hex(0xFFCC00), Hex(0xFFFF00), Hex(0x00FF00), Hex(0x00FFFF), Hex(0x00CCFF),
    Hex(0x993366), Hex(0xC0C0C0),  //
    Hex(0xFF99CC), Hex(0xFFCC99), Hex(0xFFFF99), Hex(0xCCFFCC), Hex(0xCCFFFF), Hex(0x99CCFF),
    Hex(0xCC99FF), Hex(0xFFFFFF)};

// Two rows of eight, used when ColorGridType is kxgsSimple.
const std::array<TColor, 16> TkxColorButton::SimpleColors = {
    Hex(0x000000), Hex(0x808080), Hex(0x800000), Hex(0x808000), Hex(0x008000), Hex(0x000080),
    Hex(0x008080), Hex(0x800080),  //
    Hex(0xFFFFFF), Hex(0xC0C0C0), Hex(0xFF0000), Hex(0xFFFF00), Hex(0x00FF00), Hex(0x00FFFF),
    Hex(0x0000FF), Hex(0xFF00FF)};

// The custom slots start empty (white). The menu and the image list have no owner and live in
// unique_ptrs, so the destructor frees them. The list's 12 x 12 size is replaced by SwatchSize in
// BuildMenu, and InitColors builds the menu at once, before any streamed property arrives.
TkxColorButton::TkxColorButton(TComponent* owner) : TkxCustomButtonControl(owner) {
  CustomColors.fill(kWhite);
  FColorMenu = std::make_unique<TkxGalleryMenu>(nullptr);
  FColorMenu->SetButtonGlyphLeftAlignment(true);
  FColorMenu->OnMenuPopup = TNotifyEvent(this, &TkxColorButton::ColorMenuPopup);
  FColorMenu->OnItemClick = TNotifyEvent(this, &TkxColorButton::ColorMenuItemClick);
  FColorImages = std::make_unique<TCustomImageList>(12, 12, nullptr);
  InitColors();
}

TkxColorButton::~TkxColorButton() {
  // The button lets go of the menu before the menu is freed below.
  SetGalleryMenu(nullptr);
  // The menu lets go of the list as it is freed (free notification), then the menu goes.
  FColorImages->Clear();
  FColorImages.reset();
  // A menu still shown is closed before it is freed.
  if (FColorMenu) FColorMenu->Hide();
  FColorMenu.reset();
}

// ---- properties -------------------------------------------------------------------------------

void TkxColorButton::SetColorValue(TColor value) {
  // No equality check: setting the same colour repaints and fires OnChangeColor again. The event
  // is held back only while loading or designing.
  FColorValue = value;
  RePaintControl();
  if (!Loading(this) && !Designing(this)) FOnChangeColor(this);
}

// Setters rebuild at run time only; while loading, Loaded rebuilds once after every property is
// set.
void TkxColorButton::RebuildUnlessLoading() {
  if (!Loading(this) && !Designing(this)) InitColors();
}

void TkxColorButton::SetShowAutoColor(bool value) {
  if (value == FShowAutoColor) return;
  FShowAutoColor = value;
  RebuildUnlessLoading();
}

void TkxColorButton::SetShowMoreColor(bool value) {
  if (value == FShowMoreColor) return;
  FShowMoreColor = value;
  RebuildUnlessLoading();
}

void TkxColorButton::SetShowCustomColors(bool value) {
  if (value == FShowCustomColors) return;
  FShowCustomColors = value;
  RebuildUnlessLoading();
}

// Only the dialog currently held gets a free notification, so Notification can clear the pointer
// if that dialog is freed first.
void TkxColorButton::SetColorDialog(TColorDialog* value) {
  if (value == FColorDialog) return;
  if (FColorDialog) FColorDialog->RemoveFreeNotification(this);
  FColorDialog = value;
  if (FColorDialog) FColorDialog->FreeNotification(this);
}

void TkxColorButton::SetColorDialogCustom(TkxColorDialog* value) {
  if (value == FColorDialogCustom) return;
  if (FColorDialogCustom) FColorDialogCustom->RemoveFreeNotification(this);
  FColorDialogCustom = value;
  if (FColorDialogCustom) FColorDialogCustom->FreeNotification(this);
}

// Only opRemove matters; either pointer is cleared when its component goes away.
void TkxColorButton::Notification(TComponent* component, TOperation operation) {
  TkxCustomButtonControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FColorDialog) FColorDialog = nullptr;
  if (component == FColorDialogCustom) FColorDialogCustom = nullptr;
}

// The font lives in the menu; the button keeps no font of its own.
TFont* TkxColorButton::MenuFont() const { return FColorMenu->ItemFont(); }

void TkxColorButton::SetMenuFont(TFont* value) { FColorMenu->SetItemFont(value); }

void TkxColorButton::SetStyleKind(TkxColorButtonStyleKind value) {
  if (value == FStyleKind) return;
  FStyleKind = value;
  RePaintControl();
}

void TkxColorButton::SetUseFontColorToStyleColor(bool value) {
  if (value == FUseFontColorToStyleColor) return;
  FUseFontColorToStyleColor = value;
  RePaintControl();
}

// A stored width of 0 means none was given, so only a repaint follows. Otherwise the width
// switches to the one kept for the new mode.
void TkxColorButton::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  if (FShowCaption && FWidthWithCaption > 0)
    SetWidth(FWidthWithCaption);
  else if (!FShowCaption && FWidthWithoutCaption > 0)
    SetWidth(FWidthWithoutCaption);
  else
    RePaintControl();
}

// ---- scaling and loading ------------------------------------------------------------------------

void TkxColorButton::Loaded() {
  TkxCustomButtonControl::Loaded();
  InitColors();
}

// The stored widths scale with the control. For example, 100 at M = 144 and D = 96 becomes 150. A
// width of 0 stays 0.
void TkxColorButton::ChangeScale(int M, int D, bool isDpiChange) {
  TkxCustomButtonControl::ChangeScale(M, D, isDpiChange);
  if (FWidthWithCaption > 0) FWidthWithCaption = MulDiv(FWidthWithCaption, M, D);
  if (FWidthWithoutCaption > 0) FWidthWithoutCaption = MulDiv(FWidthWithoutCaption, M, D);
  // The swatches follow the scale.
  if (!Loading(this)) InitColors();
}

// ---- the menu ---------------------------------------------------------------------------------------

int TkxColorButton::SwatchSize() const {
  // A swatch is 12 pixels at 100 % and never less than 1. For example, a scale of 1.5 gives 18.
  return std::max(1, int(std::lround(12 * CurrentScaleFactor())));
}

// One strip that is size pixels high and size x count pixels wide, with swatch i in columns i x
// size up to (i + 1) x size.
std::unique_ptr<TBitmap> TkxColorButton::MakeSwatches(std::span<const TColor> colors) const {
  const int size = SwatchSize();
  const int width = size * int(colors.size());
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->SetSize(width, size);
  // A thin edge halfway between the colour and mid grey keeps white cells visible on a light
  // menu and black ones on a dark menu; the inside is the colour itself. The pixels are
  // written directly: the strip is small and every swatch is a plain square.
  const int e = std::max(1, int(CurrentScaleFactor()));
  // The edge width truncates the scale (1.5 gives 1, 2.0 gives 2). The edge is drawn only if some
  // inside is left: at size 18 and e = 1 there is a 1-pixel frame around a 16 x 16 fill.
  const bool edged = size > 2 * e;
  for (size_t i = 0; i < colors.size(); ++i) {
    const COLORREF rgb = ColorToRGB(colors[i]);
    const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    // 32-bit pixels as 0xAARRGGBB with full alpha.
    const std::uint32_t fill = 0xFF000000u | (r << 16) | (g << 8) | b;
    // For example, a channel of 255 gives an edge of (255 + 128) / 2 = 191, and 0 gives 64.
    const std::uint32_t edge =
        0xFF000000u | (((r + 128) / 2) << 16) | (((g + 128) / 2) << 8) | ((b + 128) / 2);
    for (int y = 0; y < size; ++y) {
      // The row pointer is moved i x size pixels along to reach swatch i.
      auto* row = static_cast<std::uint32_t*>(bmp->ScanLine(y)) + i * size;
      for (int x = 0; x < size; ++x) {
        const bool onEdge = x < e || y < e || x >= size - e || y >= size - e;
        row[x] = edged && onEdge ? edge : fill;
      }
    }
  }
  return bmp;
}

// This holds for the custom items, which come after the "More colors..." item that has no image.
// For example, with Automatic and 40 palette colours, custom slot k is item 42 + k and image 41 +
// k; without Automatic it is item 41 + k and image 41 + k.
int TkxColorButton::SwatchImageOf(int itemIndex) const {
  return FAutoItemShown ? itemIndex - 1 : itemIndex;
}

// -1 when the item was not built. Otherwise it is the last item, or the one just before the custom
// slots. With Automatic and 40 palette colours it is item 41 either way.
int TkxColorButton::MoreColorsItemIndex() const {
  if (!FMoreItemShown) return -1;
  const int count = FColorMenu->Items()->Count();
  return FCustomItemsShown ? count - kCustomSlots - 1 : count - 1;
}

void TkxColorButton::InitColors() {
  if (FColorGridType == kxgsSimple) {
    InitSimpleColors();
    return;
  }
  BuildMenu(ExtendedColors.data(), int(ExtendedColors.size()));
}

void TkxColorButton::InitSimpleColors() { BuildMenu(SimpleColors.data(), int(SimpleColors.size())); }

// Every build clears all items and images. The Shown flags record what this build made, and the
// index helpers rely on them rather than on the current properties.
void TkxColorButton::BuildMenu(const TColor* palette, int count) {
  // 1. The menu is the button's gallery, emptied, with eight columns.
  FColorMenu->Hide();
  SetGalleryMenu(FColorMenu.get());
  FColorMenu->SetControl(this);
  // The images are detached before the list is emptied and attached again only once the strip is
  // in it.
  FColorMenu->SetImages(nullptr);
  FColorImages->Clear();
  TkxGalleryMenuItems* items = FColorMenu->Items();
  items->Clear();
  FColorMenu->SetColumnsCount(kColumns);
  FAutoItemShown = FShowAutoColor;
  FMoreItemShown = false;
  FCustomItemsShown = false;

  // 2. "Automatic".
  if (FShowAutoColor) {
    TkxGalleryMenuItem* item = items->Add();
    item->SetButton(true);
    item->SetImageIndex(0);
    item->FColor = FAutoColor;
    item->SetCaption(FAutoCaption);
  }
  // 3. The palette, images from 1.
  for (int i = 0; i < count; ++i) {
    TkxGalleryMenuItem* item = items->Add();
    item->FColor = palette[i];
    // Image i + 1, because image 0 belongs to Automatic or to the placeholder.
    item->SetImageIndex(i + 1);
  }
  // 4. The swatches, made in one strip and added at once: a black placeholder keeps image 0
  // when there is no "Automatic" item.
  const int size = SwatchSize();
  FColorImages->SetSize(size, size);
  std::vector<TColor> swatches;
  swatches.reserve(items->Count() + 1 + kCustomSlots);
  if (!FShowAutoColor) swatches.push_back(clBlack);
  // At this point the items are only Automatic and the palette, so each item's position in
  // swatches equals its image index.
  for (int i = 0; i < items->Count(); ++i) swatches.push_back(items->GetItem(i)->FColor);
  // 5. "More colors..." and the custom slots after it.
  if (FShowMoreColor) {
    TkxGalleryMenuItem* more = items->Add();
    more->SetButton(true);
    more->SetImageIndex(-1);
    // This sentinel colour lets the popup and click handlers recognise the item.
    more->FColor = kMoreColorsValue;
    more->SetCaption(FMoreCaption);
    FMoreItemShown = true;
    if (FShowCustomColors) {
      for (int k = 0; k < kCustomSlots; ++k) {
        TkxGalleryMenuItem* item = items->Add();
        item->FShowColor = true;
        // The custom images follow the palette's: count + 1 + k.
        item->SetImageIndex(count + 1 + k);
        item->FColor = CustomColors[k];
        // A slot still white is shown but cannot be picked.
        item->SetEnabled(!SameRGB(CustomColors[k], kWhite));
        swatches.push_back(CustomColors[k]);
      }
      FCustomItemsShown = true;
    }
  }
  FColorImages->Add(MakeSwatches(swatches).get(), nullptr);
  FColorMenu->SetImages(FColorImages.get());
  // A starting selection only; ColorMenuPopup chooses the real one each time the menu opens.
  FColorMenu->SetItemIndex(0);
}

// This updates the shown item and its swatch only; callers store the colour in CustomColors
// themselves. The custom items are the last kCustomSlots items, so slot k is item Count -
// kCustomSlots + k.
void TkxColorButton::SetCustomColorSlot(int k, TColor color) {
  if (k < 0 || k >= kCustomSlots) return;  // no such slot: nothing to set
  // Without the custom items the last eight items are palette cells: nothing to touch.
  if (!FCustomItemsShown) return;
  const int index = FColorMenu->Items()->Count() - kCustomSlots + k;
  TkxGalleryMenuItem* item = FColorMenu->Items()->GetItem(index);
  item->FColor = color;
  item->SetEnabled(!SameRGB(color, kWhite));
  const int image = SwatchImageOf(index);
  if (image >= 0 && image < FColorImages->Count())
    FColorImages->Replace(image, MakeSwatches({&color, 1}).get(), nullptr);
}

// The first white slot wins. Once all slots are used, the round-robin cursor decides: with the
// cursor at 3, slot 3 is overwritten.
int TkxColorButton::NextCustomSlot() const {
  for (int k = 0; k < kCustomSlots; ++k)
    if (SameRGB(CustomColors[k], kWhite)) return k;
  return FCustomColorCursor;
}

// A colour already shown by any item other than "More colors..." (Automatic, the palette or a
// custom slot) is not added twice. Without the custom items, the colour is still remembered in
// CustomColors for a later rebuild.
void TkxColorButton::AddCustomColor(TColor color) {
  const int more = MoreColorsItemIndex();
  TkxGalleryMenuItems* items = FColorMenu->Items();
  for (int i = 0; i < items->Count(); ++i)
    if (i != more && SameRGB(items->GetItem(i)->FColor, color)) return;
  const int slot = NextCustomSlot();
  SetCustomColorSlot(slot, color);
  CustomColors[slot] = color;
  // The cursor wraps: after the last slot comes slot 0.
  FCustomColorCursor = (slot + 1) % kCustomSlots;
}

void TkxColorButton::ColorMenuPopup(TObject*) {
  // 1. The background.
  FColorMenu->SetBackgroundStyle(FMenuBGStyle);
  // 2. The custom items show the remembered colours; the cursor goes to the first empty slot
  // (it keeps its round-robin place while all are used).
  if (FShowMoreColor && FShowCustomColors) {
    // The items are refreshed from CustomColors on every popup, so colours stored while the custom
    // items were not built show up here.
    for (int k = 0; k < kCustomSlots; ++k) SetCustomColorSlot(k, CustomColors[k]);
    FCustomColorCursor = NextCustomSlot();
  }
  // 3. The selection: the first item showing ColorValue, "More colors..." skipped.
  TkxGalleryMenuItems* items = FColorMenu->Items();
  // -1 leaves nothing selected when no item shows ColorValue.
  int selected = -1;
  for (int i = 0; i < items->Count(); ++i) {
    const TkxGalleryMenuItem* item = items->GetItem(i);
    if (item->FColor == kMoreColorsValue) continue;
    // The first match wins, so Automatic at item 0 beats a palette cell of the same colour.
    if (SameRGB(item->FColor, FColorValue)) {
      selected = i;
      break;
    }
  }
  FColorMenu->SetItemIndex(selected);
  // 4. The captions as they are now.
  if (FAutoItemShown && items->Count() > 0) items->GetItem(0)->SetCaption(FAutoCaption);
  const int more = MoreColorsItemIndex();
  if (more >= 0) items->GetItem(more)->SetCaption(FMoreCaption);
}

// The linked dialog is used first, then the custom one, then a dialog made just for this call.
// chosen is left untouched and false is returned on cancel.
bool TkxColorButton::ExecuteColorDialog(TColor& chosen) {
  if (FColorDialog) {
    FColorDialog->SetColor(FColorValue);
    if (!FColorDialog->Execute()) return false;
    chosen = FColorDialog->Color();
    return true;
  }
  if (FColorDialogCustom) {
    FColorDialogCustom->SetColor(FColorValue);
    if (!FColorDialogCustom->Execute()) return false;
    chosen = FColorDialogCustom->Color();
    return true;
  }
  TColorDialog dialog(nullptr);
  dialog.SetColor(FColorValue);
  if (!dialog.Execute()) return false;
  chosen = dialog.Color();
  return true;
}

void TkxColorButton::ColorMenuItemClick(TObject*) {
  const int index = FColorMenu->ItemIndex();
  if (index < 0 || index >= FColorMenu->Items()->Count()) return;
  if (FShowMoreColor && index == MoreColorsItemIndex()) {
    // The modal dialog and the OnChangeColor handler can both free the button, so the token is
    // checked after each before any member is touched.
    std::weak_ptr<bool> alive = LifeToken();
    TColor chosen = FColorValue;
    const bool ok = ExecuteColorDialog(chosen);
    if (alive.expired() || !ok) return;
    SetColorValue(chosen);
    if (alive.expired()) return;
    if (FShowCustomColors) AddCustomColor(FColorValue);
    return;
  }
  // Automatic gives the current AutoColor, not the colour stored in the item at build time.
  if (FAutoItemShown && index == 0)
    SetColorValue(FAutoColor);
  else
    SetColorValue(FColorMenu->Items()->GetItem(index)->FColor);
}

// ---- class ----------------------------------------------------------------------------------------

const TClass TkxColorButton::Class =
    TClass::Define<TkxColorButton, TkxCustomButtonControl>(u"TkxColorButton", [](auto& c) {
      using T = TkxColorButton;
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"Width").Default(100);
      c.Inherited(u"Height").Default(35);
      c.Property(u"Animation", &T::Animation, &T::SetAnimation).Default(false);
      c.Property(u"TransparentBackground", &T::TransparentBackground,
                 &T::SetTransparentBackground)
          .Default(true);
      // Idents lets the colour be streamed and shown by its colour name where it has one.
      c.Property(u"ColorValue", &T::ColorValue, &T::SetColorValue)
          .Idents(u"TColor")
          .Default(TColor(0));
      c.Property(u"AutoColor", &T::AutoColor, &T::SetAutoColor).Idents(u"TColor").Default(0);
      c.Property(u"ShowAutoColor", &T::ShowAutoColor, &T::SetShowAutoColor).Default(true);
      c.Property(u"ShowMoreColor", &T::ShowMoreColor, &T::SetShowMoreColor).Default(true);
      c.Property(u"ShowCustomColors", &T::ShowCustomColors, &T::SetShowCustomColors)
          .Default(false);
      c.Property(u"ColorGridType", &T::ColorGridType, &T::SetColorGridType)
          .Default(kxgsExtended);
      c.Property(u"ColorDialog", &T::ColorDialog, &T::SetColorDialog);
      c.Property(u"ColorDialogCustom", &T::ColorDialogCustom, &T::SetColorDialogCustom);
      c.Property(u"MenuFont", &T::MenuFont, &T::SetMenuFont);
      c.Property(u"MoreCaption", &T::MoreCaption, &T::SetMoreCaption)
          .Default(String(u"More colors..."));
      c.Property(u"AutoCaption", &T::AutoCaption, &T::SetAutoCaption)
          .Default(String(u"Automatic"));
      c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxclbPushButton);
      c.Property(u"UseFontColorToStyleColor", &T::UseFontColorToStyleColor,
                 &T::SetUseFontColorToStyleColor)
          .Default(false);
      c.Property(u"MenuBGStyle", &T::MenuBGStyle, &T::SetMenuBGStyle).Default(kxgmPanel);
      c.Property(u"ShowCaption", &T::ShowCaption, &T::SetShowCaption).Default(true);
      c.Property(u"WidthWithCaption", &T::WidthWithCaption, &T::SetWidthWithCaption).Default(0);
      c.Property(u"WidthWithoutCaption", &T::WidthWithoutCaption, &T::SetWidthWithoutCaption)
          .Default(0);
      // The streamed name differs from the accessors it maps to.
      c.Property(u"ShowPopupColorsFromRight", &T::ShowGalleryMenuFromRight,
                 &T::SetShowGalleryMenuFromRight)
          .Default(false);
      c.Property(u"OnChangeColor", &T::OnChangeColor, &T::SetOnChangeColor);
      c.Property(u"SplitButton", &T::SplitButton, &T::SetSplitButton).Default(false);
      c.Property(u"ArrowPosition", &T::ArrowPosition, &T::SetArrowPosition).Default(kxapRight);
      c.Property(u"CanFocused", &T::CanFocused, &T::SetCanFocused).Default(true);
      c.Property(u"Margin", &T::Margin, &T::SetMargin).Default(-1);
      c.Property(u"Spacing", &T::Spacing, &T::SetSpacing).Default(1);
      c.Property(u"Layout", &T::Layout, &T::SetLayout).Default(blGlyphLeft);
      c.Property(u"Images", &T::Images, &T::SetImages);
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"GlowEffect", &T::GlowEffect, &T::SetGlowEffect);
      c.Property(u"ImageGlow", &T::ImageGlow, &T::SetImageGlow).Default(true);
    });

void RegisterColorButtonClasses() {
  // The static local runs its initialiser once, so repeated calls register nothing twice; the base
  // control and dialog classes are registered before this class.
  static const bool done = [] {
    RegisterKxControlClasses();
    RegisterKxColorDialogClasses();
    RegisterClasses({&TkxColorButton::Class});
    return true;
  }();
  (void)done;
}

}  // namespace kx
