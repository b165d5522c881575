/*
 * Styles two kinds of system windows, pop-up menus and tooltips, through hooks that take over
 * their painting, and registers those hooks by window class name. The pop-up hook draws the menu
 * background, then each item: items marked owner-draw are left to their owner, and every other
 * item is drawn with the style. The items come either from one item source shared by the whole
 * process or, when none is set, from the menu window itself. The tooltip hook leaves balloon tips
 * to the system and draws other tips with the style's tooltip element. When the window has a
 * frame, that element spans the whole window.
 */
#include "host/themes/SysDefaultHooks.h"

#include "host/graphics/Canvas.h"
#include "host/themes/StyleFonts.h"
#include "host/themes/StyleManager.h"
#include "host/themes/StyleSwitch.h"
#include "host/win/UiState.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Menus.h"

namespace vcl {

namespace {

// One item source shared by every pop-up hook in the process. It is a function-local static, so it
// exists before the first SetItemSource or Items call, and it stays empty until SetItemSource
// fills it.
TSysPopupStyleHook::TItemSource& ItemSource() {
  static TSysPopupStyleHook::TItemSource source;
  return source;
}

// Whether the window has a frame of its own around the client area.
bool HasFrame(HWND h) {
  TRect wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  // Compares sizes only. For example, a 200x100 window with a 196x96 client area counts as framed.
  // With equal sizes the border has to be drawn inside the client area.
  return wr.Width() != cr.Width() || wr.Height() != cr.Height();
}

// Gives the window rectangle moved to the origin, for drawing in window coordinates. A window at
// (300,200)-(500,300) gives (0,0)-(200,100).
TRect WindowArea(HWND h) {
  TRect wr;
  GetWindowRect(h, &wr);
  return TRect(0, 0, wr.Width(), wr.Height());
}

// The window's rectangle in its client coordinates.
TRect WindowInClient(HWND h) {
  TRect wr;
  GetWindowRect(h, &wr);
  TPoint o{0, 0};
  ClientToScreen(h, &o);
  // Shifting by the client origin's screen position puts the frame at negative offsets. With the
  // window at (300,200) and the client origin at (302,202), the result starts at (-2,-2).
  return wr.Offsetted(-o.X, -o.Y);
}

}  // namespace

// ---- popup menus ------------------------------------------------------------------------------

TSysPopupStyleHook::TSysPopupStyleHook(HWND handle) : TSysStyleHook(handle) {
  SetOverridePaint(true);
  SetOverridePaintNC(true);
  SetOverrideEraseBkgnd(true);
}

// Replaces the source for every pop-up hook, existing ones included; their next Items or Paint
// call uses it.
void TSysPopupStyleHook::SetItemSource(TItemSource source) { ItemSource() = std::move(source); }

std::vector<TStyledMenuItem> TSysPopupStyleHook::Items() const {
  const TItemSource& source = ItemSource();
  // A set source alone decides the items; the window's own items and its accelerator hiding are
  // not consulted.
  if (source) return source(Handle());
  std::vector<TStyledMenuItem> items;
  const bool hideAccel = HidesAccelerators(Handle());
  for (const TMenuWindowItem& w : GetMenuWindowItems(Handle())) {
    // The index passed is the item's position, which matches its index among the window's items
    // because items are appended in order.
    items.push_back(StyledMenuItemOf(Handle(), int(items.size()), w));
    items.back().HideAccel = hideAccel;
  }
  return items;
}

void TSysPopupStyleHook::UpdateFont() {
  Font()->SetHandle(StyleFontHandle(StyleServices(), sfkMenu, int(GetDpiForWindow(Handle()))));
}

void TSysPopupStyleHook::Paint(TCanvas& canvas) {
  TCustomStyleServices* s = StyleServices();
  int dpi = int(GetDpiForWindow(Handle()));
  HDC dc = canvas.Handle();
  TRect client;
  GetClientRect(Handle(), &client);
  if (HasFrame(Handle())) {
    DrawStyledMenuBackground(dc, s, client, dpi);
  } else {
    // The border is part of the client area.
    TRect inner = client;
    // For example, a border width of 2 and a client area of (0,0,150,80) give an inner rectangle
    // of (2,2,148,78). The full client rectangle is passed as well.
    int b = StyledMenuBorderWidth(s, dpi);
    inner.Inflate(-b, -b);
    DrawStyledMenuBackground(dc, s, inner, dpi, &client);
  }
  HFONT font = Font()->Handle();
  std::vector<TStyledMenuItem> items = Items();
  // Items a menu window's owner draws itself get only the background here.
  std::vector<TMenuWindowItem> own = ItemSource() ? std::vector<TMenuWindowItem>{} : GetMenuWindowItems(Handle());
  for (size_t i = 0; i < items.size(); ++i) {
    // The bounds check covers the two separate GetMenuWindowItems calls returning lists of
    // different lengths.
    if (i < own.size() && own[i].OwnerDraw) DrawMenuWindowOwnerItem(Handle(), int(i), dc);
    else DrawStyledMenuItem(dc, s, items[i], dpi, font);
  }
}

void TSysPopupStyleHook::PaintNC(TCanvas& canvas) {
  TRect window = WindowArea(Handle());
  StyleServices()->DrawElement(canvas.Handle(), GetElementDetails(tmPopupBorders), window, nullptr,
                               int(GetDpiForWindow(Handle())));
}

// Does nothing, because Paint covers the whole client area itself.
void TSysPopupStyleHook::PaintBackground(TCanvas&) {}

// ---- tooltips ---------------------------------------------------------------------------------

TSysTooltipsStyleHook::TSysTooltipsStyleHook(HWND handle) : TSysStyleHook(handle) {
  SetOverridePaint(true);
  SetOverridePaintNC(true);
  SetOverrideEraseBkgnd(true);
}

void TSysTooltipsStyleHook::WndProc(TMessage& msg) {
  // The style is read on every message, so a window that gains or loses TTS_BALLOON is handled
  // accordingly from then on.
  bool balloon = (DWORD(GetWindowLongW(Handle(), GWL_STYLE)) & TTS_BALLOON) != 0;
  if (balloon && (msg.Msg == WM_PAINT || msg.Msg == WM_PRINTCLIENT || msg.Msg == WM_NCPAINT ||
                  msg.Msg == WM_ERASEBKGND))
    return;  // the system painting
  TSysStyleHook::WndProc(msg);
}

void TSysTooltipsStyleHook::UpdateFont() {
  TSysStyleHook::UpdateFont();
  // The hint font replaces the base font only when the tooltip has no font of its own, that is,
  // when WM_GETFONT returns null.
  if (!SendMessageW(Handle(), WM_GETFONT, 0, 0))
    Font()->SetHandle(StyleFontHandle(StyleServices(), sfkHint, int(GetDpiForWindow(Handle()))));
}

void TSysTooltipsStyleHook::Paint(TCanvas& canvas) {
  TCustomStyleServices* s = StyleServices();
  int dpi = int(GetDpiForWindow(Handle()));
  HDC dc = canvas.Handle();
  TRect client;
  GetClientRect(Handle(), &client);
  // SaveDC and RestoreDC undo the font selection and the clip region before the canvas is handed
  // back.
  int saved = SaveDC(dc);
  SelectObject(dc, Font()->Handle());
  if (HasFrame(Handle())) {
    // The element spans the whole window, its border falling on the frame (PaintNC).
    IntersectClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    // WindowInClient starts at negative offsets, so the element is laid out at the full window
    // size and the clip keeps only its client part.
    DrawStyledToolTip(dc, s, WindowInClient(Handle()), GetWindowText(Handle()), dpi);
  } else {
    DrawStyledToolTip(dc, s, client, GetWindowText(Handle()), dpi);
  }
  RestoreDC(dc, saved);
}

void TSysTooltipsStyleHook::PaintNC(TCanvas& canvas) {
  StyleServices()->DrawElement(canvas.Handle(), GetElementDetails(tttStandardNormal), WindowArea(Handle()),
                               nullptr, int(GetDpiForWindow(Handle())));
}

void TSysTooltipsStyleHook::PaintBackground(TCanvas&) {}

namespace detail {

void RegisterDefaultSysStyleHooks() {
  // "#32768" is the system's pop-up menu window class, and "tooltips_class32" the common-controls
  // tooltip class.
  TStyleManager::RegisterSysStyleHook(u"#32768", SysStyleHookClass<TSysPopupStyleHook>());
  TStyleManager::RegisterSysStyleHook(u"tooltips_class32", SysStyleHookClass<TSysTooltipsStyleHook>());
}

}  // namespace detail

}  // namespace vcl
