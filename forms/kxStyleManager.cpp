// The style manager component, the popup-menu hook and the tooltip hook (see the header).
#include "forms/kxStyleManager.h"

#include <algorithm>
#include <cmath>

#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxSystem.h"
#include "forms/kxMainMenuBarStyleHook.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/themes/StyleFonts.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/vcl/Screen.h"
#include "host/win/UiState.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/MenuBitmaps.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

// ---- the component ------------------------------------------------------------------------------------

const TClass TkxStyleManager::Class =
    TClass::Define<TkxStyleManager, TComponent>(u"TkxStyleManager", [](auto& c) {
      using T = TkxStyleManager;
      // Every property is always written.
      c.Property(u"ArrowsType", &T::ArrowsType, &T::SetArrowsType);
      c.Property(u"MenuHookEnabled", &T::MenuHookEnabled, &T::SetMenuHookEnabled);
      c.Property(u"MenuAlphaBlendValue", &T::MenuAlphaBlendValue, &T::SetMenuAlphaBlendValue);
      c.Property(u"MenuImages", &T::MenuImages, &T::SetMenuImages);
      c.Property(u"MenuWallpaperIndex", &T::MenuWallpaperIndex, &T::SetMenuWallpaperIndex);
      c.Property(u"MenuBackgroundIndex", &T::MenuBackgroundIndex, &T::SetMenuBackgroundIndex);
      c.Property(u"MenuBackgroundOverContentIndex", &T::MenuBackgroundOverContentIndex,
                 &T::SetMenuBackgroundOverContentIndex);
      c.Property(u"MenuHeadersSupport", &T::MenuHeadersSupport, &T::SetMenuHeadersSupport);
      c.Property(u"MenuSelectionStyle", &T::MenuSelectionStyle, &T::SetMenuSelectionStyle);
      c.Property(u"ScaleStyles", &T::ScaleStyles, &T::SetScaleStyles);
      c.Property(u"ScaleThemes", &T::ScaleThemes, &T::SetScaleThemes);
      c.Property(u"ScaleResources", &T::ScaleResources, &T::SetScaleResources);
      c.Property(u"ScaleFormBorder", &T::ScaleFormBorder, &T::SetScaleFormBorder);
      c.Property(u"RTLMode", &T::RTLMode, &T::SetRTLMode);
    });

TkxStyleManager::TkxStyleManager(TComponent* AOwner) : TComponent(AOwner) {}

TkxStyleManager::~TkxStyleManager() {
  // Going through the setter also removes the free notification, so the collection keeps no link
  // to this manager once it is gone.
  SetMenuImages(nullptr);
  // Design-time managers never wrote the menu options, so only a run-time manager resets them.
  if (!Designing()) ResetMenuStylingOptions();
}

void TkxStyleManager::SetArrowsType(TkxStyleArrowType v) {
  FStyleArrowType = v;
  // Unlike the menu setters, this writes the shared option at design time too.
  StylingOptions.ModernArrows = v == kxsatModern;
}

void TkxStyleManager::SetMenuAlphaBlendValue(Byte v) {
  FMenuAlphaBlendValue = v;
  // While designing, only the field changes; the shared option is written only at run time.
  if (!Designing()) StylingOptions.MenuAlphaBlendValue = v;
}

void TkxStyleManager::SetMenuImages(TkxCustomImageCollection* v) {
  // Setting the same collection again leaves the notification links as they are.
  if (FMenuImages == v) return;
  if (FMenuImages) FMenuImages->RemoveFreeNotification(this);
  FMenuImages = v;
  if (FMenuImages) FMenuImages->FreeNotification(this);
  // During destruction the shared images are left alone here; the destructor's
  // ResetMenuStylingOptions handles them.
  if (!Designing() && !ComponentState().Contains(csDestroying)) SetStylingMenuImages(v);
}

void TkxStyleManager::SetMenuWallpaperIndex(int v) {
  FMenuWallpaperIndex = v;
  if (!Designing()) StylingOptions.MenuWallpaperIndex = v;
}

void TkxStyleManager::SetMenuBackgroundIndex(int v) {
  FMenuBackgroundIndex = v;
  if (!Designing()) StylingOptions.MenuBackgroundIndex = v;
}

void TkxStyleManager::SetMenuBackgroundOverContentIndex(int v) {
  FMenuBackgroundOverContentIndex = v;
  if (!Designing()) StylingOptions.MenuBackgroundOverContentIndex = v;
}

void TkxStyleManager::SetMenuHeadersSupport(bool v) {
  FMenuHeadersSupport = v;
  if (!Designing()) StylingOptions.MenuHeadersSupport = v;
}

void TkxStyleManager::SetMenuSelectionStyle(TkxMenuSelectionStyle v) {
  // Any other value leaves both the field and the shared option unchanged.
  if (v != kxmssStyled && v != kxmssColor) return;  // only the two defined values are written
  FMenuSelectionStyle = v;
  if (!Designing()) StylingOptions.MenuColorSelection = v == kxmssColor;
}

void TkxStyleManager::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The collection is being freed. Clearing it through the setter also clears the shared pointer
  // at run time, so popup menus stop drawing from it.
  if (Operation == opRemove && AComponent == FMenuImages) SetMenuImages(nullptr);
}

// ---- popup menus ---------------------------------------------------------------------------------------

bool PopupMenuModernArrows(const TComponent* activeForm) {
  // With the option on, chevrons are used whatever the form's style.
  if (StylingOptions.ModernArrows) return true;
  // The form's own style when it names one, else the application's.
  const auto* control = dynamic_cast<const TControl*>(activeForm);
  return IsWindowsStyle(control && !control->StyleName().empty() ? activeForm : nullptr);
}

double PopupMenuArrowScale(double scale, bool modern) {
  // The tolerance matches 120 dpi (120 / 96 = 1.25). Examples: 1.25 becomes 1.1; a modern arrow at
  // 1.5 becomes 1.2 and at 2.0 becomes 1.7; a classic arrow at 1.5 stays 1.5; 0.75 is raised to
  // 1.0.
  if (std::abs(scale - 1.25) < 1e-9) scale = 1.1;
  else if (modern && scale >= 1.5) scale -= 0.3;
  return std::max(1.0, scale);
}

bool PopupMenuCanSetRedraw(int screenPPI, bool composition, bool windows8OrLater) {
  // For example, 144 pixels per inch answers false whatever the system; 96 with composition off
  // before Windows 8 also answers false.
  if (screenPPI > 120) return false;
  return composition || windows8OrLater;
}

bool TkxSysPopupItem::IsHeader() const {
  const String& t = Text();
  // A disabled "-Options-" is a header. A lone "-" fails the length test. "--" passes and gives an
  // empty header text.
  return Disabled() && t.size() > 1 && t.front() == u'-' && t.back() == u'-';
}

String TkxSysPopupItem::HeaderText() const {
  // Expects at least two characters, as IsHeader guarantees. "-&File-" gives "&File", then "File".
  // Only the first "&" goes, so "-A&&B-" gives "A&B".
  String t = Text().substr(1, Text().size() - 2);
  const size_t amp = t.find(u'&');
  if (amp != String::npos) t.erase(amp, 1);
  return t;
}

namespace {

// The framework's item of a menu window's item: the owner-drawn item's data, else the item with
// that command in the menus of the tracking bar's form or of the active form.
TMenuItem* FindVclItem(HMENU menu, int index) {
  MENUITEMINFOW info;
  // Only the command id and the submenu handle are asked for.
  info.fMask = MIIM_ID | MIIM_SUBMENU;
  if (!menu || !GetMenuItemInfoW(menu, UINT(index), true, &info)) return nullptr;
  std::vector<TCustomForm*> forms;
  // The form owning the item the styled menu bar is tracking is searched before the active form. A
  // form reached both ways is searched twice, and the first match wins.
  if (TMenuItem* tracked = TkxMainMenuBarStyleHook::TrackingItem())
    forms.push_back(dynamic_cast<TCustomForm*>(tracked->Owner()));
  if (Screen && Screen->ActiveForm()) forms.push_back(Screen->ActiveForm());
  for (TCustomForm* f : forms) {
    if (!f) continue;
    for (int i = 0; i < f->ComponentCount(); ++i) {
      auto* m = dynamic_cast<TMenu*>(f->Components(i));
      if (!m) continue;
      // An item opening a submenu is matched by that submenu's handle; any other item by its
      // command id.
      TMenuItem* item = info.hSubMenu ? m->FindItem(NativeUInt(info.hSubMenu), fkHandle)
                                      : m->FindItem(NativeUInt(info.wID), fkCommand);
      if (item) return item;
    }
  }
  return nullptr;
}

int ScreenPPI() {
  // Without a Screen object, 96 is assumed.
  return Screen ? Screen->PixelsPerInch() : 96;
}

bool CompositionEnabled() {
  BOOL on = false;
  // The result is an HRESULT, and 0 means success. A failed call counts as composition off.
  return DwmIsCompositionEnabled(&on) == 0 && on;
}

void FillAlpha(HDC dc, const TRect& r, TColor color, Byte alpha) {
  BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, 0};
  HDC mem = CreateCompatibleDC(dc);
  // At least 1×1, so an empty rectangle still gets a bitmap to select.
  HBITMAP bmp = CreateCompatibleBitmap(dc, std::max(1, r.Width()), std::max(1, r.Height()));
  auto old = SelectObject(mem, bmp);
  HBRUSH b = CreateSolidBrush(ColorToRGB(color));
  TRect all(0, 0, r.Width(), r.Height());
  FillRect(mem, &all, b);
  DeleteObject(b);
  // The whole rectangle is blended at one constant opacity: 255 paints the colour solid, 50 a
  // faint tint.
  AlphaBlend(dc, r.Left, r.Top, r.Width(), r.Height(), mem, 0, 0, r.Width(), r.Height(), bf);
  // The previous bitmap is selected back before the bitmap is deleted, so it is never deleted
  // while selected.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

}  // namespace

TkxSysPopupStyleHook::TkxSysPopupStyleHook(HWND AHandle) : TSysPopupStyleHook(AHandle) {
  // Decided once per hooked window, from the screen's pixels per inch rather than the window's
  // DPI.
  FCanSetRedraw = PopupMenuCanSetRedraw(ScreenPPI(), CompositionEnabled(), IsWindows8() || IsWindows10());
  // MN_GETHMENU asks the menu window for its menu. When there is none, the count is 0.
  FMenu = reinterpret_cast<HMENU>(SendMessageW(AHandle, MN_GETHMENU, 0, 0));
  FCount = FMenu ? GetMenuItemCount(FMenu) : 0;
}

bool TkxSysPopupStyleHook::RightToLeft() const {
  // Mirrored layout is read from the window's extended style on every call.
  return (DWORD(GetWindowLongW(Handle(), GWL_EXSTYLE)) & WS_EX_LAYOUTRTL) != 0;
}

TkxSysPopupItem* TkxSysPopupStyleHook::GeTkxSysPopupItem(int Index) {
  // The items are fetched again on every call, so the index range follows what the window shows
  // now.
  const std::vector<TMenuWindowItem> items = GetMenuWindowItems(Handle());
  if (Index < 0 || Index >= int(items.size())) return nullptr;
  // The menu handle is asked for again on each lookup rather than taken from construction.
  FMenu = reinterpret_cast<HMENU>(SendMessageW(Handle(), MN_GETHMENU, 0, 0));
  // The single item object is overwritten, so a pointer from an earlier call now describes this
  // item.
  FSysPopupItem.FIndex = Index;
  FSysPopupItem.FMenu = FMenu;
  FSysPopupItem.FHandle = Handle();
  FSysPopupItem.FSysParent = items[size_t(Index)];
  FSysPopupItem.FVCLMenuItem = FindVclItem(FMenu, Index);
  return &FSysPopupItem;
}

void TkxSysPopupStyleHook::SetLayered() {
  const Byte alpha = StylingOptions.MenuAlphaBlendValue;
  // FAlphaBlend then stays false, which lets selection changes use SetRedraw when allowed.
  if (alpha == 255) return;  // an opaque menu is never layered
  const HWND h = Handle();
  // The layered style is added to the existing extended styles, and one alpha is set for the whole
  // window.
  SetWindowLongW(h, GWL_EXSTYLE, LONG(DWORD(GetWindowLongW(h, GWL_EXSTYLE)) | WS_EX_LAYERED));
  SetLayeredWindowAttributes(h, 0, alpha, LWA_ALPHA);
  FAlphaBlend = true;
}

void TkxSysPopupStyleHook::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    case WM_SHOWWINDOW:
      // A non-zero WParam means the window is being shown. Both show paths may call SetLayered,
      // which only sets the same style and alpha again.
      if (msg.WParam) SetLayered();
      break;
    case WM_WINDOWPOSCHANGED: {
      auto* p = reinterpret_cast<const WINDOWPOS*>(msg.LParam);
      if (p && (p->flags & SWP_SHOWWINDOW)) SetLayered();
      break;
    }
    case MN_SELECTITEM:
      // Before the first paint, selection changes take the default path. After it, the default
      // painting is held back and the hook repaints everything.
      if (FItemsPainted) {
        // The selection moves: the window repaints once, after the default handling.
        const HWND h = Handle();
        // Layered windows, and systems that may not switch redrawing off, lock the window's
        // updates instead.
        if (FAlphaBlend || !FCanSetRedraw) {
          LockWindowUpdate(h);
          CallDefaultProc(msg);
          LockWindowUpdate(nullptr);
        } else {
          SetRedraw(false);
          CallDefaultProc(msg);
          SetRedraw(true);
        }
        // RDW_FRAME repaints the non-client part along with the items.
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        // Returning here keeps the base WndProc from handling the message a second time.
        SetHandled(true);
        return;
      }
      break;
    default: break;
  }
  TSysPopupStyleHook::WndProc(msg);
}

void TkxSysPopupStyleHook::PaintItem(HDC dc, TkxSysPopupItem& item, int dpi, const TPoint& offset) {
  // Element painting may select objects of its own: each item starts from the menu's DC state.
  TSavedDC itemState(dc);
  SetBkMode(dc, TRANSPARENT);
  TCustomStyleServices* s = StyleServices();
  const double scale = dpi / 96.0;
  // Item rectangles are shifted into the DC's coordinates; Paint passes an offset of (0, 0).
  TRect r = item.ItemRect().Offsetted(-offset.X, -offset.Y);
  const bool hot = item.FSysParent.Hot;
  const bool disabled = item.Disabled();
  if (item.Separator()) {
    TRect sep = r;
    // The separator is inset 2 pixels on each side, unscaled.
    sep.Inflate(-2, 0);
    s->DrawElement(dc, GetElementDetails(tmPopupSeparator), sep, nullptr, dpi);
    return;
  }
  if (item.FSysParent.OwnerDraw) {
    TSavedDC saved(dc);
    // The owner's drawing uses window coordinates, so the viewport origin absorbs the offset;
    // `saved` restores it.
    SetViewportOrgEx(dc, -offset.X, -offset.Y, nullptr);
    DrawMenuWindowOwnerItem(Handle(), item.FIndex, dc);
    return;
  }
  const bool custom = IsCustomStyle();
  // With header support off, a header item is painted as an ordinary disabled item.
  if (item.IsHeader() && StylingOptions.MenuHeadersSupport) {
    const TThemedElementDetails header = GetElementDetails(thHeaderItemNormal);
    {
      // The element's drawing state is dropped before the text, so its objects do not reach the
      // caption.
      TSavedDC elementState(dc);
      s->DrawElement(dc, header, r, nullptr, dpi);
    }
    SetBkMode(dc, TRANSPARENT);
    TColor color = clNone;
    // The header section's font colour is used when the element defines no text colour.
    if (!s->GetElementColor(header, ecTextColor, color) || color == clNone)
      color = s->GetStyleFontColor(sfHeaderSectionTextNormal);
    SetTextColor(dc, ColorToRGB(color));
    String text = item.HeaderText();
    DrawTextW(dc, text, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    return;
  }
  if (hot) {
    // Colour selection fills solid for an enabled item and with a tint for a disabled one. Styled
    // selection uses the hot element only for enabled items and the tint for disabled ones.
    if (StylingOptions.MenuColorSelection)
      FillAlpha(dc, r, s->GetSystemColor(clHighlight), disabled ? 50 : 255);
    else if (disabled)
      FillAlpha(dc, r, s->GetSystemColor(clHighlight), 50);
    else
      s->DrawElement(dc, GetElementDetails(tmPopupItemHot), r, nullptr, dpi);
  }
  // Highlight text only over the solid highlight fill; otherwise the style's menu text colour for
  // the item's state.
  TColor textColor = StylingOptions.MenuColorSelection && hot && !disabled
                         ? s->GetSystemColor(clHighlightText)
                         : StyledMenuItemTextColor(s, hot, disabled);
  const bool rtl = RightToLeft();
  // The glyph: the item's bitmap or its image.
  int imageWidth = 0;
  // The image inset is 4 pixels at 100 % under a custom style and 2 otherwise; at 144 dpi that is
  // 6 or 3.
  const int imageLeft = MulDiv(custom ? 4 : 2, dpi, 96);
  TStyledMenuItem styled = StyledMenuItemOf(Handle(), item.FIndex, item.FSysParent);
  styled.Rect = r;
  {
    // The item's own bitmap or check bitmap, drawn as the plain menu draws it.
    const int gutter = StyledMenuGutterWidth(s, dpi);
    // The gutter sits at the right edge in right-to-left menus.
    const TRect column = rtl ? TRect(r.Right - gutter, r.Top, r.Right, r.Bottom)
                             : TRect(r.Left, r.Top, r.Left + gutter, r.Bottom);
    if (DrawStyledMenuItemBitmap(dc, s, styled, column, dpi))
      imageWidth = std::min(gutter, MulDiv(16, dpi, 96));
  }
  // The image list's image is drawn only when no bitmap was drawn.
  if (imageWidth == 0 && item.FSysParent.Images && item.FSysParent.ImageIndex >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(item.FSysParent.Images, &cx, &cy);
    const int x = rtl ? r.Right - imageLeft - cx : r.Left + imageLeft;
    ImageList_Draw(item.FSysParent.Images, item.FSysParent.ImageIndex, dc, x, r.Top + (r.Height() - cy) / 2, ILD_TRANSPARENT);
    imageWidth = cx;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(textColor));
  // The check is drawn only when no bitmap or image takes its place.
  if (item.Checked() && imageWidth == 0) {
    // The check mark or the radio bullet, from the symbol font.
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(10, dpi, 96);
    const String face = u"Marlett";
    // lf is zero-initialised, so the copied face name stays terminated.
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT marlett = CreateFontIndirectW(lf);
    auto old = SelectObject(dc, marlett);
    // The check's box is a square as high as the item, at the leading edge.
    TRect box(r.Left, r.Top, r.Left + r.Height(), r.Bottom);
    if (rtl) box = TRect(r.Right - r.Height(), r.Top, r.Right, r.Bottom);
    DrawTextW(dc, item.RadioCheck() ? String(u"h") : String(u"a"), &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(marlett);
  }
  int textLeft;
  // For example, an image 24 wide at 144 dpi puts the text at 24 + 15 = 39. Under a custom style,
  // a 20-pixel item with a gutter of 24 at 96 dpi gives max(26, 28) = 28.
  if (imageWidth > 16) textLeft = imageWidth + MulDiv(10, dpi, 96);
  else if (custom)
    // Clear of the gutter by 4 pixels at 100 %, whatever the item's height.
    textLeft = std::max(int(std::lround(1.3 * r.Height())),
                        StyledMenuGutterWidth(s, dpi) + MulDiv(4, dpi, 96));
  else textLeft = r.Height();
  TRect text = r;
  if (rtl) text.Right -= textLeft;
  else text.Left += textLeft;
  // Left-to-right text keeps 14 pixels at 100 % free at the right for the arrow. Right-to-left
  // text keeps no such margin on the left.
  text.Right -= rtl ? 0 : MulDiv(14, dpi, 96);
  {
    TSavedDC saved(dc);
    // The default item gets the bold menu font; `saved` restores the previous font afterwards.
    if (item.DefaultItem()) SelectObject(dc, StyleFontHandle(s, sfkMenu, dpi, true));
    UINT format = DT_SINGLELINE | DT_VCENTER | (rtl ? DT_RIGHT | DT_RTLREADING : DT_LEFT);
    // Underlined accelerators only once the menu is used from the keyboard, as the menu window
    // itself paints them.
    if (HidesAccelerators(Handle())) format |= DT_HIDEPREFIX;
    if (styled.BitmapCaption) {
      TSize z = menus::ItemBitmapSize(styled.Bitmap, UINT(dpi));
      // The caption bitmap is clipped to the text area's width and the item's height.
      z = {std::min(z.cx, std::max(0, text.Width())), std::min(z.cy, r.Height())};
      menus::DrawItemBitmap(dc, styled.Bitmap, styled.BitmapData,
                            TRect::FromSize(rtl ? text.Right - z.cx : text.Left,
                                            r.Top + (r.Height() - z.cy) / 2, z.cx, z.cy),
                            UINT(dpi), disabled ? menus::ItemLook::Grayed : menus::ItemLook::Normal,
                            ColorToRGB(textColor));
    } else {
      DrawTextW(dc, item.Text(), &text, format);
    }
    // The shortcut is aligned to the trailing edge, inset by the arrow's width.
    if (!item.FSysParent.ShortCut.empty()) {
      TRect sc = r;
      if (rtl) sc.Left += MulDiv(14, dpi, 96);
      else sc.Right -= MulDiv(14, dpi, 96);
      DrawTextW(dc, item.FSysParent.ShortCut, &sc, DT_SINGLELINE | DT_VCENTER | (rtl ? DT_LEFT : DT_RIGHT) | DT_NOPREFIX);
    }
  }
  if (item.HasSubMenu()) {
    // The arrow look is decided for each item from the active form.
    const bool modern = PopupMenuModernArrows(Screen ? Screen->ActiveForm() : nullptr);
    const double arrowScale = PopupMenuArrowScale(scale, modern);
    const int w = MulDiv(14, dpi, 96);
    TRect arrow = rtl ? TRect(r.Left, r.Top, r.Left + w, r.Bottom) : TRect(r.Right - w, r.Top, r.Right, r.Bottom);
    // A temporary canvas wraps the DC for the glyph helpers, and the handle is cleared again after
    // drawing.
    TCanvas canvas;
    canvas.SetHandle(dc);
    const TkxArrowDirection dir = rtl ? kxadLeft : kxadRight;
    if (modern) DrawChevronGlyph(&canvas, arrow, textColor, arrowScale, dir);
    else DrawArrowGlyph(&canvas, arrow, textColor, arrowScale, dir);
    canvas.SetHandle(nullptr);
  }
}

void TkxSysPopupStyleHook::Paint(TCanvas& canvas) {
  TCustomStyleServices* s = StyleServices();
  // The menu window's own DPI, unlike the screen value used for CanSetRedraw.
  const int dpi = int(GetDpiForWindow(Handle()));
  HDC dc = canvas.Handle();
  TRect client;
  GetClientRect(Handle(), &client);
  // The border and background, then the item area inside the margin the items keep (3 pixels
  // at 100 %), so the gutter lines up with them at every density.
  TRect inner = client;
  const int margin = MulDiv(3, dpi, 96);
  inner.Inflate(-margin, -margin);
  // The full client rectangle is passed too, so the border can be drawn outside the item area.
  DrawStyledMenuBackground(dc, s, inner, dpi, &client);
  TkxCustomImageCollection* images = StylingMenuImages();
  const double scale = dpi / 96.0;
  auto drawLayer = [&](int index) {
    // Having no collection, an index of -1 or an index past the collection's end draws nothing.
    if (images && index >= 0 && index < images->Count()) {
      TCanvas layer;
      layer.SetHandle(dc);
      // Each layer is stretched over the whole client area, margin included.
      images->Draw(&layer, client, index, scale);
      layer.SetHandle(nullptr);
    }
  };
  // Drawing order: background image, wallpaper, the items, then the image over the content.
  drawLayer(StylingOptions.MenuBackgroundIndex);
  drawLayer(StylingOptions.MenuWallpaperIndex);
  TSavedDC saved(dc);
  SelectObject(dc, StyleFontHandle(s, sfkMenu, dpi));
  const int count = int(GetMenuWindowItems(Handle()).size());
  FCount = count;
  for (int i = 0; i < count; ++i)
    if (TkxSysPopupItem* item = GeTkxSysPopupItem(i)) PaintItem(dc, *item, dpi, TPoint{0, 0});
  drawLayer(StylingOptions.MenuBackgroundOverContentIndex);
  // From here on, selection changes go through the repaint in WndProc.
  FItemsPainted = true;
}

// ---- tooltips -------------------------------------------------------------------------------------------

TkxTooltipColors TooltipColors(TCustomStyleServices* style) {
  TkxTooltipColors c{TColor(RGB(118, 118, 118)), TColor(RGB(255, 255, 255)), TColor(RGB(227, 227, 239)),
                     TColor(RGB(87, 87, 87))};
  // Without an enabled style, the defaults are answered unchanged.
  if (!style || !style->Enabled()) return c;
  const TThemedElementDetails d = GetElementDetails(tttStandardNormal);
  TColor v;
  // Each colour is replaced only where the style gives a value other than clNone.
  if (style->GetElementColor(d, ecBorderColor, v) && v != clNone) c.Border = v;
  if (style->GetElementColor(d, ecGradientColor1, v) && v != clNone) c.Gradient1 = v;
  if (style->GetElementColor(d, ecGradientColor2, v) && v != clNone) c.Gradient2 = v;
  if (style->GetElementColor(d, ecTextColor, v) && v != clNone) c.Text = v;
  return c;
}

TkxSysTooltipsStyleHook::TkxSysTooltipsStyleHook(HWND AHandle) : TSysTooltipsStyleHook(AHandle) {}

void TkxSysTooltipsStyleHook::PaintNC(TCanvas& canvas) {
  // The frame (when the window has one) in the border colour.
  const TkxTooltipColors c = TooltipColors(StyleServices());
  TRect wr;
  GetWindowRect(Handle(), &wr);
  // The non-client canvas covers the whole window, so the frame starts at (0, 0).
  TRect all(0, 0, wr.Width(), wr.Height());
  HBRUSH b = CreateSolidBrush(ColorToRGB(c.Border));
  FrameRect(canvas.Handle(), &all, b);
  DeleteObject(b);
}

void TkxSysTooltipsStyleHook::Paint(TCanvas& canvas) {
  const TkxTooltipColors c = TooltipColors(StyleServices());
  HDC dc = canvas.Handle();
  TRect client;
  GetClientRect(Handle(), &client);
  const COLORREF c1 = ColorToRGB(c.Gradient1), c2 = ColorToRGB(c.Gradient2);
  TRIVERTEX v[2];
  v[0].x = client.Left;
  v[0].y = client.Top;
  // Each 8-bit channel becomes the 16-bit value GradientFill expects: 255 << 8 is 0xFF00.
  v[0].Red = COLOR16(GetRValue(c1) << 8);
  v[0].Green = COLOR16(GetGValue(c1) << 8);
  v[0].Blue = COLOR16(GetBValue(c1) << 8);
  v[1].x = client.Right;
  v[1].y = client.Bottom;
  v[1].Red = COLOR16(GetRValue(c2) << 8);
  v[1].Green = COLOR16(GetGValue(c2) << 8);
  v[1].Blue = COLOR16(GetBValue(c2) << 8);
  // One rectangle from vertex 0 to vertex 1, filled vertically from Gradient1 at the top to
  // Gradient2 at the bottom.
  GRADIENT_RECT g{0, 1};
  GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
  HBRUSH b = CreateSolidBrush(ColorToRGB(c.Border));
  FrameRect(dc, &client, b);
  DeleteObject(b);
  // The text rectangle the tooltip itself reports for its window rectangle.
  TRect text;
  GetWindowRect(Handle(), &text);
  // With FALSE, TTM_ADJUSTRECT turns the window rectangle into the text rectangle in screen
  // coordinates. The client origin's screen position then moves it into client coordinates.
  if (SendMessageW(Handle(), TTM_ADJUSTRECT, false, reinterpret_cast<LPARAM>(&text))) {
    TPoint o{0, 0};
    ClientToScreen(Handle(), &o);
    text.Offset(-o.X, -o.Y);
  } else {
    text = client;
    // Fallback: the client area inset 4 pixels sideways and 2 vertically, unscaled.
    text.Inflate(-4, -2);
  }
  TSavedDC saved(dc);
  SelectObject(dc, Font()->Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(c.Text));
  String caption = GetWindowText(Handle());
  // The text wraps at word breaks, and "&" is shown as typed.
  DrawTextW(dc, caption, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// ---- unit -----------------------------------------------------------------------------------------------

void RegisterStyleManagerClasses() {
  static const bool done = [] {
    RegisterClasses({&TkxStyleManager::Class});
    return true;
  }();
  (void)done;
}

void InitializeStyleManager() {
  RegisterStyleManagerClasses();
  // The engine's hooks are removed before the library's are registered, so each class name has
  // only the library's hook.
  TStyleManager::UnRegisterSysStyleHook(u"#32768", SysStyleHookClass<TSysPopupStyleHook>());
  TStyleManager::UnRegisterSysStyleHook(u"tooltips_class32", SysStyleHookClass<TSysTooltipsStyleHook>());
  TStyleManager::RegisterSysStyleHook(u"#32768", SysStyleHookClass<TkxSysPopupStyleHook>());
  TStyleManager::RegisterSysStyleHook(u"tooltips_class32", SysStyleHookClass<TkxSysTooltipsStyleHook>());
}

void FinalizeStyleManager() {
  // The reverse of InitializeStyleManager: the library's hooks come out and the engine's go back.
  TStyleManager::UnRegisterSysStyleHook(u"#32768", SysStyleHookClass<TkxSysPopupStyleHook>());
  TStyleManager::UnRegisterSysStyleHook(u"tooltips_class32", SysStyleHookClass<TkxSysTooltipsStyleHook>());
  TStyleManager::RegisterSysStyleHook(u"#32768", SysStyleHookClass<TSysPopupStyleHook>());
  TStyleManager::RegisterSysStyleHook(u"tooltips_class32", SysStyleHookClass<TSysTooltipsStyleHook>());
}

}  // namespace kx
