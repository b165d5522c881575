#include "host/themes/StyledFrame.h"

#include <algorithm>
#include <utility>

#include "host/gdi/GdiText.h"
#include "host/themes/StyleFonts.h"
#include "host/win/TitleBarInfo.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

int Px(int v96, int dpi) { return MulDiv(v96, dpi, 96); }

TThemedElementDetails Detail(TThemedWindow w) { return GetElementDetails(w); }

TThemedElementDetails CaptionDetail(const TStyledFrameInfo& info) {
  if (info.ToolWindow) return Detail(info.Active ? twSmallCaptionActive : twSmallCaptionInactive);
  return Detail(info.Active ? twCaptionActive : twCaptionInactive);
}

// The first (normal) detail of a caption button; its hot, pushed and disabled details follow.
TThemedWindow ButtonBase(const TStyledFrameInfo& info, int button) {
  switch (button) {
    case scbClose: return info.ToolWindow ? twSmallCloseButtonNormal : twCloseButtonNormal;
    case scbMax: return info.Maximized ? twRestoreButtonNormal : twMaxButtonNormal;
    case scbMin: return info.Minimized ? twRestoreButtonNormal : twMinButtonNormal;
    default: return twHelpButtonNormal;
  }
}

// Where a caption button goes: a minimised window's minimise button keeps its place under the
// restore glyph.
TThemedWindow ButtonSlot(const TStyledFrameInfo& info, int button) {
  return button == scbMin ? twMinButtonNormal : ButtonBase(info, button);
}

// Which buttons are shown: a tool window has only its close button, and help goes only where
// neither minimise nor maximise is.
void ShownButtons(const TStyledFrameInfo& info, bool shown[StyledCaptionButtonCount]) {
  for (int i = 0; i < StyledCaptionButtonCount; ++i) shown[i] = info.HasCaption && info.Buttons[i];
  if (info.ToolWindow) shown[scbMax] = shown[scbMin] = shown[scbHelp] = false;
  if (shown[scbMax] || shown[scbMin]) shown[scbHelp] = false;
}

int ElementHeight(TCustomStyleServices* s, const TThemedElementDetails& d, int dpi) {
  TSize z;
  return s->GetElementSize(nullptr, d, esActual, z, dpi) ? z.cy : 0;
}

int ElementWidth(TCustomStyleServices* s, const TThemedElementDetails& d, int dpi) {
  TSize z;
  return s->GetElementSize(nullptr, d, esActual, z, dpi) ? z.cx : 0;
}

}  // namespace

TStyledFrameMetrics GetStyledFrameMetrics(TCustomStyleServices* s, bool toolWindow, bool hasCaption,
                                          int dpi, int overhang) {
  TStyledFrameMetrics m;
  if (dpi <= 0) dpi = 96;
  m.Left = ElementWidth(s, Detail(toolWindow ? twSmallFrameLeftActive : twFrameLeftActive), dpi);
  m.Right = ElementWidth(s, Detail(toolWindow ? twSmallFrameRightActive : twFrameRightActive), dpi);
  m.Bottom = ElementHeight(s, Detail(toolWindow ? twSmallFrameBottomActive : twFrameBottomActive), dpi);
  if (hasCaption) {
    m.Top = ElementHeight(s, Detail(toolWindow ? twSmallCaptionActive : twCaptionActive), dpi);
    if (m.Top <= 0) m.Top = GetSystemMetricsForDpi(toolWindow ? SM_CYSMCAPTION : SM_CYCAPTION, UINT(dpi));
  } else {
    m.Top = m.Bottom;
  }
  if (overhang > 0) {
    // A maximised window: what hangs over the monitor is frame, and the caption keeps all but
    // its top line (whole device pixels: two at 200 %) in view.
    const int line = std::max(1, dpi / 96);
    m.Left = std::max(m.Left, overhang);
    m.Right = std::max(m.Right, overhang);
    m.Bottom = std::max(m.Bottom, overhang);
    m.Top = hasCaption ? m.Top + std::max(0, overhang - line) : std::max(m.Top, overhang);
  }
  return m;
}

TStyledFrameLayout GetStyledFrameLayout(TCustomStyleServices* s, const TStyledFrameInfo& info) {
  TStyledFrameLayout l;
  int dpi = info.Dpi > 0 ? info.Dpi : 96;
  int W = info.Size.cx, H = info.Size.cy;
  TStyledFrameMetrics& m = l.Metrics;
  const int overhang = info.Maximized ? std::max(0, info.Overhang) : 0;
  m = GetStyledFrameMetrics(s, info.ToolWindow, info.HasCaption, dpi, overhang);
  // A minimised child frame is as high as the window manager makes it: its caption takes what
  // the bottom border leaves.
  if (info.Minimized && info.HasCaption) m.Top = std::clamp(H - m.Bottom, 1, std::max(1, m.Top));
  l.Client = TRect(m.Left, m.Top, std::max(m.Left, W - m.Right), std::max(m.Top, H - m.Bottom));
  l.FrameLeft = TRect(0, m.Top, m.Left, std::max(m.Top, H - m.Bottom));
  l.FrameRight = TRect(W - m.Right, m.Top, W, std::max(m.Top, H - m.Bottom));
  l.FrameBottom = TRect(0, std::max(m.Top, H - m.Bottom), W, H);
  if (!info.HasCaption) return l;
  l.Caption = TRect(0, 0, W, m.Top);
  l.CaptionElement = l.Caption;
  if (overhang > 0) {
    // The caption element goes where the window shows, its side frame over the overhang, its
    // top line the only part of it above the monitor.
    const TStyledFrameMetrics own = GetStyledFrameMetrics(s, info.ToolWindow, true, dpi);
    l.CaptionElement = TRect(std::max(0, overhang - own.Left), m.Top - own.Top, W - std::max(0, overhang - own.Right),
                             m.Top);
  }
  const TRect& bar = l.CaptionElement;

  bool shown[StyledCaptionButtonCount];
  ShownButtons(info, shown);
  int leftmost = W;
  TRect maxSlot;
  s->GetElementContentRect(nullptr, Detail(ButtonBase(info, scbMax)), bar, maxSlot, dpi);
  for (int b = 0; b < StyledCaptionButtonCount; ++b) {
    if (!shown[b]) continue;
    TRect r;
    s->GetElementContentRect(nullptr, Detail(ButtonSlot(info, b)), bar, r, dpi);
    // Minimise alone takes maximise's place (help always does, it shares that slot).
    if (b == scbMin && !shown[scbMax]) r = maxSlot;
    if (r.Left < 0 || r.IsEmpty()) continue;  // too narrow a window
    l.Buttons[b] = r;
    leftmost = std::min(leftmost, r.Left);
  }
  if (overhang > 0) {
    // Buttons that a style sets over its own frame are moved inside the part that shows.
    int right = 0;
    for (const TRect& r : l.Buttons) right = std::max(right, r.Right);
    if (const int dx = right - (W - overhang); dx > 0) {
      for (TRect& r : l.Buttons)
        if (!r.IsEmpty()) r.Offset(-dx, 0);
      leftmost -= dx;
    }
  }
  if (info.ShowIcon && !info.ToolWindow) {
    TRect icon;
    s->GetElementContentRect(nullptr, Detail(twSysButtonNormal), bar, icon, dpi);
    if (icon.Right <= leftmost) l.Icon = icon;
  }
  TRect content;
  s->GetElementContentRect(nullptr, CaptionDetail(info), bar, content, dpi);
  int left = l.Icon.IsEmpty() ? std::max(content.Left, std::max(bar.Left, m.Left) + Px(4, dpi)) : l.Icon.Right + Px(6, dpi);
  int right = std::min(content.Right, leftmost - Px(4, dpi));
  l.Text = TRect(left, bar.Top, std::max(left, right), bar.Bottom);
  return l;
}

TColor StyledCaptionTextColor(TCustomStyleServices* s, bool active, bool toolWindow) {
  TColor c;
  TThemedWindow d = toolWindow ? (active ? twSmallCaptionActive : twSmallCaptionInactive)
                               : (active ? twCaptionActive : twCaptionInactive);
  if (s->GetElementColor(Detail(d), ecTextColor, c)) return c;
  if (toolWindow) return s->GetStyleFontColor(active ? sfSmCaptionTextNormal : sfSmCaptionTextInactive);
  return s->GetStyleFontColor(active ? sfCaptionTextNormal : sfCaptionTextInactive);
}

void DrawStyledFrame(HDC dc, TCustomStyleServices* s, const TStyledFrameInfo& info) {
  if (!dc || !s || info.Size.cx <= 0 || info.Size.cy <= 0) return;
  int dpi = info.Dpi > 0 ? info.Dpi : 96;
  TStyledFrameLayout l = GetStyledFrameLayout(s, info);
  bool small = info.ToolWindow;
  // A repaint clipped to part of the frame (a caption button turning hot) draws only the parts
  // that reach into the clip; what it draws composes exactly as in a whole repaint.
  auto visible = [dc](const TRect& r) { return !r.IsEmpty() && RectVisible(dc, &r); };
  auto frame = [&](TThemedWindow active, TThemedWindow inactive, const TRect& r) {
    if (visible(r)) s->DrawElement(dc, Detail(info.Active ? active : inactive), r, nullptr, dpi);
  };
  frame(small ? twSmallFrameLeftActive : twFrameLeftActive, small ? twSmallFrameLeftInactive : twFrameLeftInactive,
        l.FrameLeft);
  frame(small ? twSmallFrameRightActive : twFrameRightActive,
        small ? twSmallFrameRightInactive : twFrameRightInactive, l.FrameRight);
  frame(small ? twSmallFrameBottomActive : twFrameBottomActive,
        small ? twSmallFrameBottomInactive : twFrameBottomInactive, l.FrameBottom);
  if (!info.HasCaption) {
    // No caption: the top border is the caption element, as thin as the bottom border.
    s->DrawElement(dc, CaptionDetail(info), TRect(0, 0, info.Size.cx, l.Metrics.Top), nullptr, dpi);
    return;
  }
  if (!visible(l.Caption)) return;
  // Over the overhang (cut off by the window's region, or beyond the monitor) the caption
  // element is drawn across the whole bar, under the part that shows.
  if (l.CaptionElement != l.Caption) s->DrawElement(dc, CaptionDetail(info), l.Caption, nullptr, dpi);
  s->DrawElement(dc, CaptionDetail(info), l.CaptionElement, nullptr, dpi);
  if (info.PaintCaptionBackground) info.PaintCaptionBackground(dc, l.CaptionElement);
  if (visible(l.Icon)) {
    // The window's icon; else the style's system-button glyph; else (a style without one, such
    // as the classic look) the generic application icon.
    bool drawn = !info.Icon && s->DrawElement(dc, Detail(info.Active ? twSysButtonNormal : twSysButtonDisabled),
                                              l.Icon, nullptr, dpi);
    if (!drawn) {
      HICON icon = info.Icon ? info.Icon : LoadIconW(nullptr, IDI_APPLICATION);
      DrawIconEx(dc, l.Icon.Left, l.Icon.Top, icon, l.Icon.Width(), l.Icon.Height(), 0, nullptr, DI_NORMAL);
    }
  }
  if (!info.Caption.empty() && visible(l.Text)) {
    int saved = SaveDC(dc);
    SelectObject(dc, StyleFontHandle(s, small ? sfkSmallCaption : sfkCaption, dpi));
    TRect t = l.Text;
    s->DrawText(dc, CaptionDetail(info), info.Caption, t,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX,
                StyledCaptionTextColor(s, info.Active, small), dpi);
    RestoreDC(dc, saved);
  }
  for (int b = 0; b < StyledCaptionButtonCount; ++b) {
    if (!visible(l.Buttons[b])) continue;
    int state = std::clamp(int(info.States[b]), 0, 3);
    // The window elements have no inactive buttons: an inactive window's buttons at rest are
    // drawn as disabled ones, which every style makes legible on its inactive caption. (Classic
    // buttons carry their own face and look the same either way.)
    if (!info.Active && state == sbsNormal && s->Enabled()) state = sbsDisabled;
    s->DrawElement(dc, Detail(TThemedWindow(ButtonBase(info, b) + state)), l.Buttons[b], nullptr, dpi);
  }
}

HRGN StyledFrameRegion(TCustomStyleServices* s, const TStyledFrameInfo& info) {
  if (!s || info.Size.cx <= 0 || info.Size.cy <= 0) return nullptr;
  const int dpi = info.Dpi > 0 ? info.Dpi : 96;
  TStyledFrameLayout l = GetStyledFrameLayout(s, info);
  const bool small = info.ToolWindow;
  const TRect top = info.HasCaption ? l.Caption : TRect(0, 0, info.Size.cx, l.Metrics.Top);
  const std::pair<TThemedWindow, TRect> parts[] = {
      {small ? twSmallCaptionActive : twCaptionActive, top},
      {small ? twSmallFrameLeftActive : twFrameLeftActive, l.FrameLeft},
      {small ? twSmallFrameRightActive : twFrameRightActive, l.FrameRight},
      {small ? twSmallFrameBottomActive : twFrameBottomActive, l.FrameBottom}};
  HRGN shape = CreateRectRgnIndirect(l.Client);
  bool shaped = false;
  for (const auto& [element, r] : parts) {
    if (r.IsEmpty()) continue;
    HRGN part = nullptr;
    if (s->GetElementRegion(nullptr, Detail(element), r, part, dpi) && part) shaped = true;
    else part = CreateRectRgnIndirect(r);
    CombineRgn(shape, shape, part, RGN_OR);
    DeleteObject(part);
  }
  if (shaped) return shape;
  DeleteObject(shape);
  return nullptr;
}

LRESULT StyledFrameHitTest(TCustomStyleServices* s, const TStyledFrameInfo& info, TPoint pt) {
  int W = info.Size.cx, H = info.Size.cy;
  if (!TRect(0, 0, W, H).Contains(pt)) return HTNOWHERE;
  TStyledFrameLayout l = GetStyledFrameLayout(s, info);
  static constexpr LRESULT Codes[StyledCaptionButtonCount] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP};
  for (int b = 0; b < StyledCaptionButtonCount; ++b)
    if (l.Buttons[b].Contains(pt)) return Codes[b];
  if (l.Icon.Contains(pt)) return HTSYSMENU;
  if (l.Client.Contains(pt)) return HTCLIENT;
  const TStyledFrameMetrics& m = l.Metrics;
  if (info.Sizeable && !info.Maximized) {
    // The top sizing strip is as high as the left border is wide; corners reach a little way
    // along the edges so they are easy to grab.
    bool left = pt.X < m.Left, right = pt.X >= W - m.Right;
    bool top = pt.Y < m.Left, bottom = pt.Y >= H - m.Bottom;
    int grip = Px(16, info.Dpi > 0 ? info.Dpi : 96);
    if (top || bottom) {
      if (pt.X < grip) return top ? HTTOPLEFT : HTBOTTOMLEFT;
      if (pt.X >= W - grip) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
      return top ? HTTOP : HTBOTTOM;
    }
    if (left || right) {
      if (pt.Y < grip) return left ? HTTOPLEFT : HTTOPRIGHT;
      if (pt.Y >= H - grip) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
      return left ? HTLEFT : HTRIGHT;
    }
  }
  if (l.Caption.Contains(pt)) return HTCAPTION;
  return HTBORDER;
}

// ---- scroll bars ------------------------------------------------------------------------------

namespace {

// The state offset (normal, hot, pressed, disabled) of a part of a scroll bar.
int PartState(const SCROLLBARINFO& info, int part) {
  if ((info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) || (info.rgstate[part] & STATE_SYSTEM_UNAVAILABLE)) return 3;
  if (info.rgstate[part] & STATE_SYSTEM_PRESSED) return 2;
  if (info.rgstate[part] & STATE_SYSTEM_HOTTRACKED) return 1;
  return 0;
}

TThemedElementDetails Bar(TThemedScrollBar base, int state) {
  return GetElementDetails(TThemedScrollBar(base + state));
}

}  // namespace

void DrawStyledScrollBar(HDC dc, TCustomStyleServices* s, const TRect& bar, const SCROLLBARINFO& info,
                         bool vertical, int dpi) {
  if (!dc || !s || bar.IsEmpty()) return;
  int len = vertical ? bar.Height() : bar.Width();
  int arrow = std::clamp(info.dxyLineButton, 0, len / 2);
  auto seg = [&](int a, int b) {
    return vertical ? TRect(bar.Left, bar.Top + a, bar.Right, bar.Top + b)
                    : TRect(bar.Left + a, bar.Top, bar.Left + b, bar.Bottom);
  };
  bool thumb = !(info.rgstate[3] & STATE_SYSTEM_INVISIBLE) && info.xyThumbBottom > info.xyThumbTop;
  int t0 = thumb ? std::clamp(info.xyThumbTop, arrow, len - arrow) : len - arrow;
  int t1 = thumb ? std::clamp(info.xyThumbBottom, t0, len - arrow) : len - arrow;
  // The track before the thumb (towards the first arrow) and after it.
  TRect lower = seg(arrow, t0), upper = seg(t1, len - arrow);
  if (!lower.IsEmpty())
    s->DrawElement(dc, Bar(vertical ? tsLowerTrackVertNormal : tsLowerTrackHorzNormal, PartState(info, 2)), lower,
                   nullptr, dpi);
  if (!upper.IsEmpty())
    s->DrawElement(dc, Bar(vertical ? tsUpperTrackVertNormal : tsUpperTrackHorzNormal, PartState(info, 4)), upper,
                   nullptr, dpi);
  if (arrow > 0) {
    s->DrawElement(dc, Bar(vertical ? tsArrowBtnUpNormal : tsArrowBtnLeftNormal, PartState(info, 1)), seg(0, arrow),
                   nullptr, dpi);
    s->DrawElement(dc, Bar(vertical ? tsArrowBtnDownNormal : tsArrowBtnRightNormal, PartState(info, 5)),
                   seg(len - arrow, len), nullptr, dpi);
  }
  if (thumb && t1 > t0) {
    TRect tr = seg(t0, t1);
    int state = PartState(info, 3);
    // A thumb narrower than the bar (a style's inset or rounded thumb) shows the track beside it.
    s->DrawElement(dc, Bar(vertical ? tsUpperTrackVertNormal : tsUpperTrackHorzNormal, PartState(info, 4)), tr,
                   nullptr, dpi);
    s->DrawElement(dc, Bar(vertical ? tsThumbBtnVertNormal : tsThumbBtnHorzNormal, state), tr, nullptr, dpi);
    int cross = vertical ? bar.Width() : bar.Height();
    if (t1 - t0 >= cross)
      s->DrawElement(dc, Bar(vertical ? tsGripperVertNormal : tsGripperHorzNormal, state), tr, nullptr, dpi);
  }
}

void DrawStyledScrollBars(HDC dc, HWND hwnd, TCustomStyleServices* s) {
  if (!dc || !s || !IsWindow(hwnd)) return;
  int dpi = int(GetDpiForWindow(hwnd));
  TRect wr;
  GetWindowRect(hwnd, &wr);
  TRect bars[2];
  const LONG ids[2] = {OBJID_VSCROLL, OBJID_HSCROLL};
  for (int i = 0; i < 2; ++i) {
    SCROLLBARINFO sbi;
    if (!GetScrollBarInfo(hwnd, ids[i], &sbi) || (sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE)) continue;
    bars[i] = sbi.rcScrollBar.Offsetted(-wr.Left, -wr.Top);
    DrawStyledScrollBar(dc, s, bars[i], sbi, i == 0, dpi);
  }
  if (!bars[0].IsEmpty() && !bars[1].IsEmpty()) {
    TRect corner(bars[0].Left, bars[1].Top, bars[0].Right, bars[1].Bottom);
    DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD ex = DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE));
    // The size grip only where the corner is the window's sizing corner.
    bool grip = (style & WS_THICKFRAME) && !(style & WS_MAXIMIZE);
    auto d = grip ? GetElementDetails((ex & WS_EX_LEFTSCROLLBAR) ? tsSizeBoxLeftAlign : tsSizeBoxRightAlign)
                  : GetElementDetails(tsUpperTrackVertNormal);
    s->DrawElement(dc, d, corner, nullptr, dpi);
  }
}

// ---- the frame of a window -------------------------------------------------------------------

const LRESULT StyledCaptionButtonCodes[StyledCaptionButtonCount] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP};

int StyledCaptionButtonOf(LRESULT hit) {
  for (int b = 0; b < StyledCaptionButtonCount; ++b)
    if (StyledCaptionButtonCodes[b] == hit) return b;
  return -1;
}

int MaximizedOverhang(HWND h) {
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE)), ex = DWORD(GetWindowLongW(h, GWL_EXSTYLE));
  if (!(style & WS_MAXIMIZE) || (style & WS_CHILD)) return 0;
  // The window manager places a maximised window with its system frame beyond the monitor.
  TRect r;
  AdjustWindowRectExForDpi(&r, style & ~(WS_VSCROLL | WS_HSCROLL), false, ex, GetDpiForWindow(h));
  return std::max(0, -r.Left);
}

bool IsMDIChildWindow(HWND h) { return (DWORD(GetWindowLongW(h, GWL_EXSTYLE)) & WS_EX_MDICHILD) != 0; }

bool IsZoomedMDIChild(HWND h) { return IsMDIChildWindow(h) && IsZoomed(h); }

namespace {
// The system frame a maximised MDI child is placed with (outside its MDI client): the widths
// of its left, top, right and bottom parts.
TStyledFrameMetrics ZoomedMDIChildFrame(HWND h) {
  TRect sys(0, 0, 0, 0);
  AdjustWindowRectExForDpi(&sys, DWORD(GetWindowLongW(h, GWL_STYLE)) & ~(WS_VSCROLL | WS_HSCROLL), false,
                           DWORD(GetWindowLongW(h, GWL_EXSTYLE)), GetDpiForWindow(h));
  return {-sys.Left, -sys.Top, sys.Right, sys.Bottom};
}
}  // namespace

bool HasStyledWindowFrame(HWND h) {
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  if ((style & WS_CHILD) && !IsMDIChildWindow(h)) return false;
  return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
}

TStyledFrameInfo StyledWindowFrameInfo(HWND h, bool active, LRESULT hot, LRESULT pressed) {
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE)), ex = DWORD(GetWindowLongW(h, GWL_EXSTYLE));
  TStyledFrameInfo f;
  TRect wr;
  GetWindowRect(h, &wr);
  f.Size = wr.Size();
  f.Caption = GetWindowText(h);
  f.HasCaption = (style & WS_CAPTION) == WS_CAPTION;
  f.ToolWindow = (ex & WS_EX_TOOLWINDOW) != 0;
  f.Active = active;
  f.Maximized = (style & WS_MAXIMIZE) != 0;
  f.Minimized = (style & WS_MINIMIZE) && (ex & WS_EX_MDICHILD);
  f.Overhang = MaximizedOverhang(h);
  f.Sizeable = (style & WS_THICKFRAME) && !(style & WS_MINIMIZE);  // an icon is not sized
  f.Dpi = int(GetDpiForWindow(h));
  bool sys = (style & WS_SYSMENU) != 0;
  // Dialogs and tool windows show no icon.
  f.ShowIcon = sys && !(ex & WS_EX_DLGMODALFRAME) && !f.ToolWindow;
  f.Icon = reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_SMALL, 0));
  if (!f.Icon) f.Icon = reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_BIG, 0));
  if (!f.Icon) f.Icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICONSM));
  bool minmax = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  f.Buttons[scbClose] = sys;
  f.Buttons[scbMax] = f.Buttons[scbMin] = sys && minmax && !f.ToolWindow;
  f.Buttons[scbHelp] = sys && (ex & WS_EX_CONTEXTHELP);
  bool enabled[StyledCaptionButtonCount] = {!(GetClassLongPtrW(h, GCL_STYLE) & CS_NOCLOSE),
                                            (style & WS_MAXIMIZEBOX) != 0, (style & WS_MINIMIZEBOX) != 0, true};
  for (int b = 0; b < StyledCaptionButtonCount; ++b) {
    LRESULT code = StyledCaptionButtonCodes[b];
    if (!enabled[b]) f.States[b] = sbsDisabled;
    else if (pressed == code && hot == code) f.States[b] = sbsPressed;
    else if (hot == code) f.States[b] = sbsHot;
  }
  return f;
}

LRESULT StyledWindowTitleBarInfo(HWND h, TCustomStyleServices* style, const TStyledFrameInfo& info, LPARAM lp) {
  auto* out = reinterpret_cast<TITLEBARINFOEX*>(lp);
  if (!out || out->cbSize < sizeof(TITLEBARINFOEX)) return 0;
  TRect wr;
  GetWindowRect(h, &wr);
  const TStyledFrameLayout l = GetStyledFrameLayout(style, info);
  out->rcTitleBar = out->rgrect[0] = l.Caption.Offsetted(wr.Left, wr.Top);
  out->rgstate[0] = l.Caption.IsEmpty() ? STATE_SYSTEM_INVISIBLE : 0;
  out->rgstate[1] = STATE_SYSTEM_INVISIBLE;
  // The frame's buttons (close, maximise, minimise, help) in the message's places.
  static constexpr int kPlace[StyledCaptionButtonCount] = {5, 3, 2, 4};
  for (int b = 0; b < StyledCaptionButtonCount; ++b) {
    const int k = kPlace[b];
    if (!info.Buttons[b] || l.Buttons[b].IsEmpty()) {
      out->rgstate[k] = STATE_SYSTEM_INVISIBLE;
      continue;
    }
    out->rgrect[k] = l.Buttons[b].Offsetted(wr.Left, wr.Top);
    out->rgstate[k] = info.States[b] == sbsDisabled ? STATE_SYSTEM_UNAVAILABLE
                      : info.States[b] == sbsPressed ? STATE_SYSTEM_PRESSED
                                                      : 0;
  }
  return 1;
}

LRESULT StyledWindowHitTest(HWND h, TCustomStyleServices* style, const TStyledFrameInfo& info, TPoint screen) {
  TRect wr;
  GetWindowRect(h, &wr);
  if (IsZoomedMDIChild(h)) {
    // Its frame lies outside its MDI client: only the client area (and its bars) shows.
    const TStyledFrameMetrics f = ZoomedMDIChildFrame(h);
    const TRect inner(wr.Left + f.Left, wr.Top + f.Top, wr.Right - f.Right, wr.Bottom - f.Bottom);
    if (!wr.Contains(screen)) return HTNOWHERE;
    if (!inner.Contains(screen)) return HTBORDER;
  } else if (LRESULT hit = StyledFrameHitTest(style, info, screen - wr.TopLeft()); hit != HTCLIENT) {
    return hit;
  }
  // Inside the frame: the scroll bars, then the client area.
  const LONG ids[2] = {OBJID_VSCROLL, OBJID_HSCROLL};
  TRect bars[2];
  for (int i = 0; i < 2; ++i) {
    SCROLLBARINFO sbi;
    if (GetScrollBarInfo(h, ids[i], &sbi) && !(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE)) bars[i] = sbi.rcScrollBar;
    if (bars[i].Contains(screen)) return i == 0 ? HTVSCROLL : HTHSCROLL;
  }
  if (!bars[0].IsEmpty() && !bars[1].IsEmpty() &&
      TRect(bars[0].Left, bars[1].Top, bars[0].Right, bars[1].Bottom).Contains(screen))
    return (GetWindowLongW(h, GWL_STYLE) & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTSIZE;
  return HTCLIENT;
}

void StyledWindowCalcClientRect(HWND h, TCustomStyleServices* s, TRect& r, int frameDpi) {
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE)), ex = DWORD(GetWindowLongW(h, GWL_EXSTYLE));
  UINT dpi = frameDpi > 0 ? UINT(frameDpi) : GetDpiForWindow(h);
  TStyledFrameMetrics m = GetStyledFrameMetrics(s, (ex & WS_EX_TOOLWINDOW) != 0,
                                                (style & WS_CAPTION) == WS_CAPTION, int(dpi), MaximizedOverhang(h));
  if ((ex & WS_EX_MDICHILD) && (style & WS_MAXIMIZE)) {
    // A maximised MDI child is placed with the system frame outside its MDI client: its client
    // area is what that frame leaves, so it fills the MDI client exactly (a wider style border
    // would leave an unpainted strip inside it).
    m = ZoomedMDIChildFrame(h);
  } else if ((ex & WS_EX_MDICHILD) && (style & WS_MINIMIZE)) {
    // A minimised MDI child is its caption bar only.
    m.Top = std::max(0, r.Height() - m.Bottom);
  }
  r.Left += m.Left;
  r.Top += m.Top;
  r.Right -= m.Right;
  r.Bottom -= m.Bottom;
  int cxv = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi), cyh = GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
  if ((style & WS_VSCROLL) && r.Width() >= cxv) {
    if (ex & WS_EX_LEFTSCROLLBAR) r.Left += cxv;
    else r.Right -= cxv;
  }
  if ((style & WS_HSCROLL) && r.Height() >= cyh) r.Bottom -= cyh;
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
}

}  // namespace vcl
