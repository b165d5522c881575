// Non-client areas: hit testing, the default frame and caption (the unstyled system look),
// borders of child windows, caption buttons, system commands and the move/size tracking.
#include <algorithm>

#include "host/win/TitleBarInfo.h"
#include "host/win/WinHelp.h"
#include "host/win/WinInternal.h"

namespace vcl {

namespace {

// Colours of the system look.
constexpr COLORREF kCaptionBack = RGB(255, 255, 255);
// Caption text is black when active and grey when inactive, on the white caption background. The
// hot and pressed colours apply only to enabled caption buttons.
constexpr COLORREF kCaptionText = RGB(0, 0, 0);
constexpr COLORREF kCaptionTextInactive = RGB(153, 153, 153);
constexpr COLORREF kBorderActive = RGB(112, 112, 112);
constexpr COLORREF kBorderInactive = RGB(170, 170, 170);
constexpr COLORREF kButtonHot = RGB(229, 229, 229);
constexpr COLORREF kButtonPressed = RGB(202, 202, 202);
// The close button alone turns red when hot and light red when pressed, with a white glyph in both
// states.
constexpr COLORREF kCloseHot = RGB(232, 17, 35);
constexpr COLORREF kClosePressed = RGB(241, 112, 122);

// Both bits of WS_CAPTION (border and dialog frame) must be set. A window with only one of them
// has no caption.
bool HasCaption(const WindowObject* w) { return (w->Style & WS_CAPTION) == WS_CAPTION; }

}  // namespace

// Every rectangle is in window coordinates, with the origin at the window's top-left. A window
// without a caption gets an all-empty layout. Buttons are placed from the right: close first, then
// maximize and minimize as a pair, or help instead of that pair.
CaptionLayout GetCaptionLayout(const WindowObject* w) {
  CaptionLayout l;
  if (!HasCaption(w)) return l;
  UINT dpi = w->Dpi;
  // The insets leave out scroll bars and client edges, so only the outer frame is measured. Its
  // left inset serves as the frame width on all sides.
  TRect in = NonClientInsets(w->Style & ~(WS_VSCROLL | WS_HSCROLL), w->ExStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), dpi, false);
  int frame = in.Left;
  bool tool = (w->ExStyle & WS_EX_TOOLWINDOW) != 0;
  int ch = GetSystemMetricsForDpi(tool ? SM_CYSMCAPTION : SM_CYCAPTION, dpi);
  int width = w->WindowRect.Width();
  l.Caption = TRect(frame, frame, width - frame, frame + ch);
  int bw = GetSystemMetricsForDpi(tool ? SM_CXSMSIZE : SM_CXSIZE, dpi);
  int right = l.Caption.Right;
  if (w->Style & WS_SYSMENU) {
    l.Close = TRect(right - bw, l.Caption.Top, right, l.Caption.Bottom);
    right -= bw;
    // Tool windows get only the close button. When either box style is set, both minimize and
    // maximize are placed, and the missing one is shown disabled.
    if (!tool && (w->Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
      l.Max = TRect(right - bw, l.Caption.Top, right, l.Caption.Bottom);
      right -= bw;
      l.Min = TRect(right - bw, l.Caption.Top, right, l.Caption.Bottom);
      right -= bw;
      l.MinEnabled = (w->Style & WS_MINIMIZEBOX) != 0;
      l.MaxEnabled = (w->Style & WS_MAXIMIZEBOX) != 0;
    } else if (!tool && (w->ExStyle & WS_EX_CONTEXTHELP)) {
      l.Help = TRect(right - bw, l.Caption.Top, right, l.Caption.Bottom);
      right -= bw;
    }
    // Tool windows and dialog-modal frames have no icon. The system-menu area runs from the
    // caption's left edge to half a pad past the icon.
    if (!tool && !(w->ExStyle & WS_EX_DLGMODALFRAME)) {
      int icon = GetSystemMetricsForDpi(SM_CXSMICON, dpi);
      // 8 pixels at 96 dpi, scaled: 12 at 144 dpi and 16 at 192 dpi.
      int pad = MulDiv(8, int(dpi), 96);
      int top = l.Caption.Top + (ch - icon) / 2;
      l.Icon = TRect::FromSize(l.Caption.Left + pad, top, icon, icon);
      l.SysMenu = TRect(l.Caption.Left, l.Caption.Top, l.Icon.Right + pad / 2, l.Caption.Bottom);
    }
  }
  int textLeft = l.SysMenu.IsEmpty() ? l.Caption.Left + MulDiv(8, int(dpi), 96)
                                     : l.SysMenu.Right + MulDiv(2, int(dpi), 96);
  // The max keeps the text rectangle at zero width or more when the buttons reach past textLeft.
  l.Text = TRect(textLeft, l.Caption.Top, std::max(textLeft, right), l.Caption.Bottom);
  return l;
}

// The caption's buttons as WM_GETTITLEBARINFOEX tells them: where they are, whether shown,
// enabled and pressed.
LRESULT DefTitleBarInfo(HWND hwnd, LPARAM lp) {
  // The slot indices follow TITLEBARINFOEX: 0 title bar, 1 reserved (always invisible), 2
  // minimize, 3 maximize, 4 help, 5 close. The result is 0 for a dead window, a null pointer or a
  // cbSize that is too small.
  auto* info = reinterpret_cast<TITLEBARINFOEX*>(lp);
  const WindowObject* w = Live(hwnd);
  if (!w || !info || info->cbSize < sizeof(TITLEBARINFOEX)) return 0;
  const CaptionLayout l = GetCaptionLayout(w);
  const TPoint origin = ScreenWindowRect(w).TopLeft();
  auto place = [&](int index, const TRect& r, bool enabled, LRESULT hit) {
    info->rgstate[index] = r.IsEmpty() ? STATE_SYSTEM_INVISIBLE : 0;
    if (r.IsEmpty()) return;
    // Layout rectangles are moved by the window's screen origin, so the rectangles come back in
    // screen coordinates.
    info->rgrect[index] = r.Offsetted(origin.X, origin.Y);
    if (!enabled) info->rgstate[index] |= STATE_SYSTEM_UNAVAILABLE;
    // Only a button whose hit code equals PressedNcButton is marked pressed. The title bar passes
    // 0 and is never pressed.
    if (hit && w->PressedNcButton == int(hit)) info->rgstate[index] |= STATE_SYSTEM_PRESSED;
  };
  place(0, l.Caption, true, 0);
  info->rcTitleBar = info->rgrect[0];
  info->rgstate[1] = STATE_SYSTEM_INVISIBLE;
  place(2, l.Min, l.MinEnabled, HTMINBUTTON);
  place(3, l.Max, l.MaxEnabled, HTMAXBUTTON);
  place(4, l.Help, true, HTHELP);
  place(5, l.Close, !(w->Class->Style & CS_NOCLOSE), HTCLOSE);
  return 1;
}

// ---- Hit testing ------------------------------------------------------------------------------------

LRESULT DefNcHitTest(WindowObject* w, TPoint screen) {
  // Tests run in a fixed order: desktop, outside, minimized (the whole window acts as caption),
  // client, frame, caption, menu bar, scroll bars, size box. Anything else is HTBORDER.
  if (w == Wm().Desktop) return HTCLIENT;
  TRect wr = ScreenWindowRect(w);
  if (!wr.Contains(screen)) return HTNOWHERE;
  if (w->Style & WS_MINIMIZE) return HTCAPTION;
  TPoint p = screen - wr.TopLeft();  // window coordinates
  TRect client = ClientRectInWindow(w);
  if (client.Contains(p)) return HTCLIENT;
  int W = wr.Width(), H = wr.Height();

  // Frame.
  TRect in = NonClientInsets(w->Style & ~(WS_VSCROLL | WS_HSCROLL), w->ExStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), w->Dpi, false);
  int frame = in.Left;
  // A maximized window's thick frame gives only HTBORDER, so it cannot be resized from the edge.
  bool thick = (w->Style & WS_THICKFRAME) && !(w->Style & WS_MAXIMIZE);
  if (frame > 0 && (p.X < frame || p.Y < frame || p.X >= W - frame || p.Y >= H - frame)) {
    if (!thick) return HTBORDER;
    // Corner zones reach a small-icon width past the frame along each edge. For example, with
    // frame 8 and icon 16, a point on the top frame with x below 24 gives HTTOPLEFT.
    int corner = frame + GetSystemMetricsForDpi(SM_CXSMICON, w->Dpi);
    bool left = p.X < corner, right = p.X >= W - corner;
    bool top = p.Y < corner, bottom = p.Y >= H - corner;
    if (p.Y < frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.Y >= H - frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.X < frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }

  // Caption.
  CaptionLayout l = GetCaptionLayout(w);
  if (!l.Caption.IsEmpty() && l.Caption.Contains(p)) {
    if (l.Close.Contains(p)) return HTCLOSE;
    if (l.Max.Contains(p)) return HTMAXBUTTON;
    if (l.Min.Contains(p)) return HTMINBUTTON;
    if (l.Help.Contains(p)) return HTHELP;
    if (l.SysMenu.Contains(p)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (MenuBarLine(w).Contains(p)) return HTMENU;

  // Scroll bars and the size box between them.
  TRect vs = ScrollBarRect(w, SB_VERT), hs = ScrollBarRect(w, SB_HORZ);
  if (!vs.IsEmpty() && vs.Contains(p)) return HTVSCROLL;
  if (!hs.IsEmpty() && hs.Contains(p)) return HTHSCROLL;
  // The size box is the square where the vertical bar's column meets the horizontal bar's row. It
  // sizes the window only when the window has a thick frame.
  if (!vs.IsEmpty() && !hs.IsEmpty() && p.Y >= hs.Top && p.Y < hs.Bottom) {
    bool leftBar = (w->ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    bool inBox = leftBar ? (p.X >= vs.Left && p.X < vs.Right) : (p.X >= vs.Left && p.X < vs.Right);
    if (inBox) return (w->Style & WS_THICKFRAME) ? (leftBar ? HTBOTTOMLEFT : HTBOTTOMRIGHT) : HTSIZE;
  }
  return HTBORDER;
}

// ---- Painting -------------------------------------------------------------------------------------

namespace {

void Fill(HDC dc, const TRect& r, COLORREF c) { WmFillSolid(dc, r, c); }

// The side strips leave out the rows already covered by the top and bottom strips.
void FrameLine(HDC dc, const TRect& r, COLORREF c, int t) {
  Fill(dc, TRect(r.Left, r.Top, r.Right, r.Top + t), c);
  Fill(dc, TRect(r.Left, r.Bottom - t, r.Right, r.Bottom), c);
  Fill(dc, TRect(r.Left, r.Top + t, r.Left + t, r.Bottom - t), c);
  Fill(dc, TRect(r.Right - t, r.Top + t, r.Right, r.Bottom - t), c);
}

// A classic two-tone edge `t` pixels wide: top/left in one colour, bottom/right in the other.
void Edge(HDC dc, TRect& r, COLORREF topLeft, COLORREF bottomRight, int t = 1) {
  // The top-left strips stop t short of the far corners, which the bottom-right strips fill. The
  // shrink at the end lets successive edges nest inward.
  Fill(dc, TRect(r.Left, r.Top, r.Right - t, r.Top + t), topLeft);
  Fill(dc, TRect(r.Left, r.Top + t, r.Left + t, r.Bottom - t), topLeft);
  Fill(dc, TRect(r.Left, r.Bottom - t, r.Right, r.Bottom), bottomRight);
  Fill(dc, TRect(r.Right - t, r.Top, r.Right, r.Bottom - t), bottomRight);
  r.Inflate(-t, -t);
}

// The client edge covers the whole band the insets give it (SM_CXEDGE at the window's DPI):
// at 144 dpi three pixels, one outer and two inner, at 192 dpi two and two. Left unpainted,
// the inner pixels would keep whatever the window's surface held there before.
void SunkenEdge(HDC dc, TRect& r, UINT dpi) {
  const int width = GetSystemMetricsForDpi(SM_CXEDGE, dpi);
  // The outer part takes half the width rounded down, and at least 1. The inner part takes the
  // rest, and at least 1. For example, width 2 gives one outer and one inner pixel.
  const int outer = std::max(1, width / 2);
  Edge(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), outer);
  Edge(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT), std::max(1, width - outer));
}

void RaisedEdge(HDC dc, TRect& r) {
  // Two 1-pixel edges, light outside, shrink r by 2 on each side.
  Edge(dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  Edge(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// Caption button glyphs, drawn as pixel-exact 1-pixel strokes.
void GlyphLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF c, int t) {
  // Steps along the longer axis with integer interpolation and stamps a t by t square at each
  // step. Equal endpoints (n 0) stamp one square.
  int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= n; ++i) {
    int x = x0 + (n ? (x1 - x0) * i / n : 0), y = y0 + (n ? (y1 - y0) * i / n : 0);
    Fill(dc, TRect::FromSize(x, y, t, t), c);
  }
}

void DrawCaptionButton(HDC dc, const TRect& r, LRESULT kind, bool hot, bool pressed, bool active,
                       bool enabled, bool maximized, UINT dpi) {
  bool close = kind == HTCLOSE;
  COLORREF back = kCaptionBack, glyph = active ? kCaptionText : kCaptionTextInactive;
  // Pressed wins over hot, and both need the button to be enabled. A disabled button always gets a
  // grey glyph.
  if (enabled && pressed) {
    back = close ? kClosePressed : kButtonPressed;
    if (close) glyph = RGB(255, 255, 255);
  } else if (enabled && hot) {
    back = close ? kCloseHot : kButtonHot;
    if (close) glyph = RGB(255, 255, 255);
  }
  if (!enabled) glyph = RGB(204, 204, 204);
  Fill(dc, r, back);
  // The glyph box is 10 pixels at 96 dpi (15 at 144 dpi), centred in the button. The stroke is the
  // whole-number dpi ratio: 1 at 144 dpi, 2 at 192 dpi.
  int g = MulDiv(10, int(dpi), 96);
  int t = std::max(1, int(dpi) / 96);
  TPoint c = r.CenterPoint();
  int x = c.X - g / 2, y = c.Y - g / 2;
  switch (kind) {
    case HTCLOSE:
      GlyphLine(dc, x, y, x + g - t, y + g - t, glyph, t);
      GlyphLine(dc, x + g - t, y, x, y + g - t, glyph, t);
      break;
    case HTMAXBUTTON:
      // The restore glyph is a front square shifted down by 2t, plus strokes along the top and
      // right of the back square.
      if (maximized) {
        int s = g - 2 * t;
        FrameLine(dc, TRect::FromSize(x, y + 2 * t, s, s), glyph, t);
        Fill(dc, TRect(x + 2 * t, y, x + g, y + t), glyph);
        Fill(dc, TRect(x + g - t, y, x + g, y + s), glyph);
      } else {
        FrameLine(dc, TRect::FromSize(x, y, g, g), glyph, t);
      }
      break;
    case HTMINBUTTON: Fill(dc, TRect(x, c.Y, x + g, c.Y + t), glyph); break;
    case HTHELP: {
      // A question mark from strokes.
      Fill(dc, TRect(x + t, y, x + g - t, y + t), glyph);
      Fill(dc, TRect(x + g - 2 * t, y + t, x + g - t, y + g / 2), glyph);
      Fill(dc, TRect(c.X - t / 2, y + g / 2, c.X - t / 2 + t, y + g - 3 * t), glyph);
      Fill(dc, TRect(c.X - t / 2, y + g - t, c.X - t / 2 + t, y + g), glyph);
      break;
    }
    default: break;
  }
}

void DrawCaption(WindowObject* w, HDC dc, const TRect& whole) {
  CaptionLayout l = GetCaptionLayout(w);
  if (l.Caption.IsEmpty()) return;
  bool active = w->NcActive;
  Fill(dc, l.Caption, kCaptionBack);
  if (!l.Icon.IsEmpty()) DrawWindowIcon(w, dc, l.Icon);
  if (!w->Text.empty()) DrawCaptionText(dc, l.Text, w->Text, active ? kCaptionText : kCaptionTextInactive, w->Dpi);
  bool maximized = (w->Style & WS_MAXIMIZE) != 0;
  auto button = [&](const TRect& r, LRESULT kind, bool enabled) {
    if (r.IsEmpty()) return;
    DrawCaptionButton(dc, r, kind, w->HotNcButton == kind, w->PressedNcButton == kind, active,
                      enabled, maximized, w->Dpi);
  };
  button(l.Close, HTCLOSE, !(w->Class->Style & CS_NOCLOSE));
  button(l.Max, HTMAXBUTTON, l.MaxEnabled);
  button(l.Min, HTMINBUTTON, l.MinEnabled);
  button(l.Help, HTHELP, true);
  (void)whole;
}

}  // namespace

// The client rectangle is excluded from the clip, so no fill touches the client area. r shrinks
// inward layer by layer: frame, menu bar, client edge, static edge. The scroll bars and the square
// between them are drawn last, at their own positions.
void DrawNonClient(WindowObject* w, HDC dc) {
  if (w == Wm().Desktop) return;
  TRect whole(0, 0, w->WindowRect.Width(), w->WindowRect.Height());
  TRect client = ClientRectInWindow(w);
  if (client == whole) return;
  int saved = SaveDC(dc);
  ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
  TRect r = whole;
  DWORD st = w->Style, ex = w->ExStyle;
  UINT dpi = w->Dpi;
  bool top = IsTopLevel(w);
  // The frame alone, without caption, scroll bars or client edges. Of the extended styles only
  // WS_EX_DLGMODALFRAME is kept.
  TRect frameIn = NonClientInsets(st & ~(WS_VSCROLL | WS_HSCROLL | WS_CAPTION), ex & WS_EX_DLGMODALFRAME, dpi, false);
  // Captioned windows and top-level thick frames get the flat system look. Other framed windows
  // get a raised 3-D edge with the rest of the frame in button face.
  if (HasCaption(w) || (top && (st & WS_THICKFRAME))) {
    // The system look: a flat frame in the caption's colour with a thin outer line.
    TRect in = NonClientInsets(st & ~(WS_VSCROLL | WS_HSCROLL), ex & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), dpi, false);
    Fill(dc, TRect(r.Left, r.Top, r.Right, r.Top + in.Top), kCaptionBack);
    Fill(dc, TRect(r.Left, r.Bottom - in.Bottom, r.Right, r.Bottom), kCaptionBack);
    Fill(dc, TRect(r.Left, r.Top + in.Top, r.Left + in.Left, r.Bottom - in.Bottom), kCaptionBack);
    Fill(dc, TRect(r.Right - in.Right, r.Top + in.Top, r.Right, r.Bottom - in.Bottom), kCaptionBack);
    FrameLine(dc, r, w->NcActive ? kBorderActive : kBorderInactive, GetSystemMetricsForDpi(SM_CXBORDER, dpi));
    DrawCaption(w, dc, whole);
    r = TRect(r.Left + in.Left, r.Top + in.Top, r.Right - in.Right, r.Bottom - in.Bottom);
  } else if (st & WS_THICKFRAME) {
    RaisedEdge(dc, r);
    TRect inner = whole;
    // Uses the Left and Top insets for all four sides.
    inner.Inflate(-frameIn.Left, -frameIn.Top);
    Fill(dc, TRect(r.Left, r.Top, r.Right, inner.Top), GetSysColor(COLOR_BTNFACE));
    Fill(dc, TRect(r.Left, inner.Bottom, r.Right, r.Bottom), GetSysColor(COLOR_BTNFACE));
    Fill(dc, TRect(r.Left, inner.Top, inner.Left, inner.Bottom), GetSysColor(COLOR_BTNFACE));
    Fill(dc, TRect(inner.Right, inner.Top, r.Right, inner.Bottom), GetSysColor(COLOR_BTNFACE));
    r = inner;
  } else if ((st & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
    RaisedEdge(dc, r);
    TRect inner = whole;
    inner.Inflate(-frameIn.Left, -frameIn.Top);
    Fill(dc, TRect(r.Left, r.Top, r.Right, inner.Top), GetSysColor(COLOR_BTNFACE));
    Fill(dc, TRect(r.Left, inner.Bottom, r.Right, r.Bottom), GetSysColor(COLOR_BTNFACE));
    Fill(dc, TRect(r.Left, inner.Top, inner.Left, inner.Bottom), GetSysColor(COLOR_BTNFACE));
    Fill(dc, TRect(inner.Right, inner.Top, r.Right, inner.Bottom), GetSysColor(COLOR_BTNFACE));
    r = inner;
  } else if (st & WS_BORDER) {
    int b = GetSystemMetricsForDpi(SM_CXBORDER, dpi);
    FrameLine(dc, r, GetSysColor(COLOR_WINDOWFRAME), b);
    r.Inflate(-b, -b);
  }
  // The menu bar lies between the frame and the client edge.
  if (TRect bar = MenuBarLine(w); !bar.IsEmpty()) {
    PaintMenuBar(w, dc);
    // The client edge starts below the menu bar.
    r.Top = std::max(r.Top, bar.Bottom);
  }
  if (ex & WS_EX_CLIENTEDGE) {
    SunkenEdge(dc, r, dpi);
  }
  if (ex & WS_EX_STATICEDGE)
    Edge(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
         GetSystemMetricsForDpi(SM_CXBORDER, dpi));
  TRect vs = ScrollBarRect(w, SB_VERT), hs = ScrollBarRect(w, SB_HORZ);
  if (!vs.IsEmpty()) DrawScrollBar(w, dc, SB_VERT, vs, true);
  if (!hs.IsEmpty()) DrawScrollBar(w, dc, SB_HORZ, hs, false);
  // The square where the two scroll bars meet is filled with button face.
  if (!vs.IsEmpty() && !hs.IsEmpty())
    Fill(dc, TRect(vs.Left, hs.Top, vs.Right, hs.Bottom), GetSysColor(COLOR_BTNFACE));
  RestoreDC(dc, saved);
}

void DefNcPaint(WindowObject* w, HRGN clip) {
  if (!IsVisibleTree(w)) return;
  HDC dc;
  // Clip values 0 and 1 mean the whole frame. A larger value is a real region, and it is copied
  // because the DC takes ownership of a region passed to GetDCEx with DCX_INTERSECTRGN, which
  // leaves the caller's region untouched.
  if (reinterpret_cast<std::uintptr_t>(clip) > 1) {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, clip, nullptr, RGN_COPY);
    dc = GetDCEx(w, copy, DCX_WINDOW | DCX_INTERSECTRGN | DCX_USESTYLE);
  } else {
    dc = GetWindowDC(w);
  }
  // A repaint of one scroll bar (scrolling, hot tracking) draws only that bar.
  TRect box;
  if (reinterpret_cast<std::uintptr_t>(clip) > 1 && GetRgnBox(clip, &box) != NULLREGION) {
    TPoint o = WindowOrigin(w);
    // The region's bounding box is in screen coordinates and is moved to window coordinates to
    // compare with the scroll-bar rectangles.
    box.Offset(-o.X, -o.Y);
    for (int bar : {SB_VERT, SB_HORZ}) {
      TRect r = ScrollBarRect(w, bar);
      // Only a box lying wholly inside one bar takes the fast path. Anything that spans more is
      // drawn in full by DrawNonClient.
      if (!r.IsEmpty() && TRect::Intersect(box, r) == box) {
        DrawScrollBar(w, dc, bar, r, bar == SB_VERT);
        ReleaseDC(w, dc);
        return;
      }
    }
  }
  DrawNonClient(w, dc);
  ReleaseDC(w, dc);
}

namespace {

void InvalidateFrame(WindowObject* w, bool now) {
  if (!IsVisibleTree(w)) return;
  TRect whole(0, 0, w->WindowRect.Width(), w->WindowRect.Height());
  TRect client = ClientRectInWindow(w);
  // The invalid region is the whole window minus the client rectangle, in window coordinates, and
  // child windows are left alone.
  cairo_rectangle_int_t all{0, 0, whole.Width(), whole.Height()};
  cairo_region_t* nc = cairo_region_create_rectangle(&all);
  cairo_rectangle_int_t c{client.Left, client.Top, client.Width(), client.Height()};
  cairo_region_subtract_rectangle(nc, &c);
  RedrawWindowInternal(w, nc, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN | (now ? RDW_ERASENOW : 0));
  cairo_region_destroy(nc);
}

}  // namespace

void RedrawFrameNow(WindowObject* w) { InvalidateFrame(w, true); }

void DefNcActivate(WindowObject* w, bool active) {
  // Nothing happens when the state is unchanged. Windows without the system-look frame store the
  // flag but have nothing to repaint.
  if (w->NcActive == active) return;
  w->NcActive = active;
  if (!HasCaption(w) && !(IsTopLevel(w) && (w->Style & WS_THICKFRAME))) return;
  // A frame already waiting for WM_NCPAINT (a window being shown) is drawn then, once.
  InvalidateFrame(w, !w->FrameNeeded);
}

// ---- Caption buttons ---------------------------------------------------------------------------------

namespace {

// Non-button hit codes give an empty rectangle, so Contains is false and ButtonEnabled gives
// false.
TRect ButtonRect(const CaptionLayout& l, LRESULT hit) {
  switch (hit) {
    case HTCLOSE: return l.Close;
    case HTMAXBUTTON: return l.Max;
    case HTMINBUTTON: return l.Min;
    case HTHELP: return l.Help;
    default: return {};
  }
}

bool ButtonEnabled(const WindowObject* w, const CaptionLayout& l, LRESULT hit) {
  switch (hit) {
    case HTCLOSE: return !(w->Class->Style & CS_NOCLOSE);
    case HTMAXBUTTON: return l.MaxEnabled;
    case HTMINBUTTON: return l.MinEnabled;
    case HTHELP: return true;
    default: return false;
  }
}

// While the button is held, pressed and hot follow the pointer: leaving the button unpresses it,
// but tracking continues. Releasing inside sends the matching WM_SYSCOMMAND. Escape ends tracking
// without a command.
struct CaptionButtonTracker final : Tracker {
  LRESULT Button = 0;
  bool OnMessage(const MSG& msg) override {
    WindowObject* w = Live(Hwnd);
    if (!w) return false;
    switch (TrackedMessage(msg.message)) {
      case WM_MOUSEMOVE: {
        CaptionLayout l = GetCaptionLayout(w);
        TPoint p = msg.pt - WindowOrigin(w);
        int pressed = ButtonRect(l, Button).Contains(p) ? int(Button) : 0;
        if (pressed != w->PressedNcButton) {
          w->PressedNcButton = pressed;
          w->HotNcButton = pressed;
          RedrawFrameNow(w);
        }
        return true;
      }
      case WM_LBUTTONUP: {
        // Read before Finish, which clears PressedNcButton and destroys this tracker, so the
        // button and handle are kept in locals.
        bool inside = w->PressedNcButton == Button;
        LRESULT b = Button;
        HWND h = Hwnd;
        Finish();  // deletes this
        if (!inside || !Live(h)) return true;
        // Maximize becomes SC_RESTORE when the window is already maximized.
        WPARAM cmd = b == HTCLOSE ? SC_CLOSE
                     : b == HTMINBUTTON ? SC_MINIMIZE
                     : b == HTHELP ? SC_CONTEXTHELP
                     : (w->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
        SendMessageW(w, WM_SYSCOMMAND, cmd, PointToLParam(msg.pt));
        return true;
      }
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) {
          Finish();
          return true;
        }
        return false;
      default:
        // Other mouse messages are swallowed while tracking. Non-mouse messages are passed on.
        return (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
               (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK);
    }
  }
  void Finish() {
    // The handle is copied because resetting ActiveTracker destroys this object. After the reset
    // only locals are used.
    HWND h = Hwnd;
    Wm().ActiveTracker.reset();  // deletes this
    if (WindowObject* w = Live(h)) {
      w->PressedNcButton = 0;
      w->HotNcButton = 0;
      if (GetCapture() == w) ReleaseCapture();
      if (Live(h)) RedrawFrameNow(w);
    }
  }
  void Cancel() override { Finish(); }
};

}  // namespace

LRESULT DefNcMouseMove(WindowObject* w, WPARAM hit, LPARAM lp) {
  int bar = LRESULT(hit) == HTVSCROLL ? SB_VERT : LRESULT(hit) == HTHSCROLL ? SB_HORZ : -1;
  // A hot scroll bar is also updated when the pointer has left both bars (bar -1), so its hot
  // state clears.
  if (bar >= 0 || w->ScrollHot) {
    ScrollHotTrack(w, bar, LParamToPoint(lp));
    if (bar >= 0) {
      TRACKMOUSEEVENT tme;
      tme.dwFlags = TME_LEAVE | TME_NONCLIENT;
      tme.hwndTrack = w;
      TrackMouseEvent(&tme);
    }
  }
  if (!HasCaption(w)) return 0;
  CaptionLayout l = GetCaptionLayout(w);
  // Only a visible, enabled button can become hot. Any other hit clears the hot state.
  int hot = (!ButtonRect(l, LRESULT(hit)).IsEmpty() && ButtonEnabled(w, l, LRESULT(hit))) ? int(hit) : 0;
  if (hot != w->HotNcButton) {
    w->HotNcButton = hot;
    RedrawFrameNow(w);
  }
  if (hot) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE | TME_NONCLIENT;
    tme.hwndTrack = w;
    TrackMouseEvent(&tme);
  }
  return 0;
}

void DefNcMouseLeave(WindowObject* w) {
  if (w->ScrollHot) ScrollHotTrack(w, -1, {});
  // A pressed button keeps its hot state, because the tracker owns it until release.
  if (w->HotNcButton && !w->PressedNcButton) {
    w->HotNcButton = 0;
    RedrawFrameNow(w);
  }
}

LRESULT DefNcLButtonDown(WindowObject* w, WPARAM hit, LPARAM lp) {
  WinState& s = Wm();
  switch (LRESULT(hit)) {
    // Each drag and menu hit becomes a WM_SYSCOMMAND with the hit code in the low four bits and
    // the screen point in lParam.
    case HTCAPTION: return SendMessageW(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lp);
    case HTSYSMENU: {
      // The icon opens the system menu beneath itself.
      CaptionLayout l = GetCaptionLayout(w);
      // The whole system-menu area gives the left edge, or the icon when that area is empty. The
      // menu opens at the caption's bottom, in screen coordinates.
      TRect icon = l.SysMenu.IsEmpty() ? l.Icon : l.SysMenu;
      TPoint at = TPoint{icon.Left, l.Caption.Bottom} + WindowOrigin(w);
      return SendMessageW(w, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(WORD(at.X), WORD(at.Y)));
    }
    case HTMENU: return SendMessageW(w, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lp);
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    // The hit codes HTLEFT to HTBOTTOMRIGHT are 10 to 17, so subtracting 9 gives WMSZ_LEFT to
    // WMSZ_BOTTOMRIGHT (1 to 8). For example, HTBOTTOMRIGHT gives SC_SIZE plus 8.
    case HTBOTTOMRIGHT: return SendMessageW(w, WM_SYSCOMMAND, SC_SIZE + (hit - 9), lp);
    case HTVSCROLL: return SendMessageW(w, WM_SYSCOMMAND, SC_VSCROLL + hit, lp);
    case HTHSCROLL: return SendMessageW(w, WM_SYSCOMMAND, SC_HSCROLL + hit, lp);
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP: {
      CaptionLayout l = GetCaptionLayout(w);
      if (!ButtonEnabled(w, l, LRESULT(hit)) || ButtonRect(l, LRESULT(hit)).IsEmpty()) return 0;
      // Any earlier tracker is cancelled first, so ActiveTracker holds at most one.
      CancelTracking();
      auto t = std::make_unique<CaptionButtonTracker>();
      t->Hwnd = w;
      t->Button = LRESULT(hit);
      s.ActiveTracker = std::move(t);
      w->PressedNcButton = int(hit);
      w->HotNcButton = int(hit);
      SetCapture(w);
      RedrawFrameNow(w);
      return 0;
    }
    default: return 0;
  }
}

LRESULT DefNcLButtonDblClk(WindowObject* w, WPARAM hit, LPARAM lp) {
  switch (LRESULT(hit)) {
    case HTCAPTION:
      // A double click on the caption restores a minimized or maximized top-level window and
      // maximizes any other, but only when it has a maximize box.
      if ((w->Style & WS_MAXIMIZEBOX) && IsTopLevel(w))
        SendMessageW(w, WM_SYSCOMMAND, (w->Style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lp);
      return 0;
    case HTSYSMENU:
      if (!(w->Class->Style & CS_NOCLOSE)) SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, lp);
      return 0;
    case HTVSCROLL:
    case HTHSCROLL:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    // A second press on a button or scroll bar acts as a fresh press.
    case HTHELP: return DefNcLButtonDown(w, hit, lp);  // a quick second press still counts
    default: return 0;
  }
}

// ---- Moving and sizing --------------------------------------------------------------------------------

namespace {

struct MoveSizeTracker final : Tracker {
  // Orig is in parent coordinates. WM_MOVING and WM_SIZING get the rectangle in screen
  // coordinates, the handler may change it, and it is moved back before positioning.
  int Edge = 0;  // 0: move; WMSZ_xxx: size
  TPoint Start;
  TRect Orig;    // parent coordinates
  MINMAXINFO Mmi;

  bool OnMessage(const MSG& msg) override {
    WindowObject* w = Live(Hwnd);
    if (!w) return false;
    // Losing capture ends the drag as a cancel, restoring Orig, and the message is passed on.
    if (GetCapture() != w) {
      Finish(false);
      return false;
    }
    switch (TrackedMessage(msg.message)) {
      case WM_MOUSEMOVE: Track(w, msg.pt); return true;
      case WM_LBUTTONUP:
        Track(w, msg.pt);
        Finish(true);
        return true;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (msg.wParam == VK_ESCAPE) {
          Finish(false);
          return true;
        }
        if (msg.wParam == VK_RETURN) {
          Finish(true);
          return true;
        }
        // Any other key is swallowed while dragging.
        return true;
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR: return true;
      default:
        return (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
               (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK);
    }
  }

  void Track(WindowObject* w, TPoint pt) {
    // Offsets are measured from the start point and applied to Orig every time, so each move
    // computes the result afresh.
    int dx = pt.X - Start.X, dy = pt.Y - Start.Y;
    TRect r = Orig;
    TPoint origin = IsTopLevel(w) ? TPoint{} : ClientOrigin(w->Parent);
    if (Edge == 0) {
      r.Offset(dx, dy);
      TRect sr = r.Offsetted(origin.X, origin.Y);
      SendMessageW(w, WM_MOVING, 0, reinterpret_cast<LPARAM>(&sr));
      if (!Live(w)) return;
      r = sr.Offsetted(-origin.X, -origin.Y);
      SetWindowPosInternal(w, nullptr, r.Left, r.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    bool left = Edge == WMSZ_LEFT || Edge == WMSZ_TOPLEFT || Edge == WMSZ_BOTTOMLEFT;
    bool right = Edge == WMSZ_RIGHT || Edge == WMSZ_TOPRIGHT || Edge == WMSZ_BOTTOMRIGHT;
    bool top = Edge == WMSZ_TOP || Edge == WMSZ_TOPLEFT || Edge == WMSZ_TOPRIGHT;
    bool bottom = Edge == WMSZ_BOTTOM || Edge == WMSZ_BOTTOMLEFT || Edge == WMSZ_BOTTOMRIGHT;
    // Width and height stay within the MINMAXINFO track sizes, and the edge opposite the dragged
    // one stays fixed. For example, dragging the left edge with Orig width 300, dx 250 and minimum
    // 200: clampW(50) gives 200, so Left becomes Right minus 200.
    auto clampW = [&](int v) { return std::clamp(v, Mmi.ptMinTrackSize.X, Mmi.ptMaxTrackSize.X); };
    auto clampH = [&](int v) { return std::clamp(v, Mmi.ptMinTrackSize.Y, Mmi.ptMaxTrackSize.Y); };
    if (left) r.Left = r.Right - clampW(Orig.Width() - dx);
    if (right) r.Right = r.Left + clampW(Orig.Width() + dx);
    if (top) r.Top = r.Bottom - clampH(Orig.Height() - dy);
    if (bottom) r.Bottom = r.Top + clampH(Orig.Height() + dy);
    TRect sr = r.Offsetted(origin.X, origin.Y);
    SendMessageW(w, WM_SIZING, WPARAM(Edge), reinterpret_cast<LPARAM>(&sr));
    if (!Live(w)) return;
    r = sr.Offsetted(-origin.X, -origin.Y);
    SetWindowPosInternal(w, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void Finish(bool accept) {
    HWND h = Hwnd;
    TRect orig = Orig;
    Wm().ActiveTracker.reset();  // deletes this
    WindowObject* w = Live(h);
    if (!w) return;
    // A cancel puts the window back at the rectangle it had at the start.
    if (!accept)
      SetWindowPosInternal(w, nullptr, orig.Left, orig.Top, orig.Width(), orig.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    if (Live(w) && GetCapture() == w) ReleaseCapture();
    // WM_EXITSIZEMOVE is sent whether the drag was accepted or cancelled, after capture has been
    // released.
    if (Live(w)) SendMessageW(w, WM_EXITSIZEMOVE, 0, 0);
  }
  void Cancel() override { Finish(false); }
};

void StartMoveSize(WindowObject* w, int edge, TPoint pt) {
  WinState& s = Wm();
  // Maximized or minimized windows cannot be dragged, and sizing needs a thick frame.
  if (w->Style & (WS_MAXIMIZE | WS_MINIMIZE)) return;
  if (edge && !(w->Style & WS_THICKFRAME)) return;
  CancelTracking();
  auto t = std::make_unique<MoveSizeTracker>();
  t->Hwnd = w;
  t->Edge = edge;
  t->Start = pt;
  t->Orig = w->WindowRect;
  // The size limits are read once, at the start, and every Track uses them.
  GetMinMaxInfo(w, &t->Mmi);
  if (!Live(w)) return;
  SendMessageW(w, WM_ENTERSIZEMOVE, 0, 0);
  if (!Live(w)) return;
  // The tracker is installed only if the window survived GetMinMaxInfo and WM_ENTERSIZEMOVE.
  s.ActiveTracker = std::move(t);
  SetCapture(w);
}

}  // namespace

LRESULT DefSysCommand(WindowObject* w, WPARAM cmd, LPARAM lp) {
  if (w->Style & WS_DISABLED) return 0;  // a disabled window takes no commands (nor closes)
  WindowLock lock(w);
  // The low four bits carry a hit code or edge and are masked off here. SC_SIZE reads them back as
  // the edge.
  switch (cmd & 0xFFF0) {
    case SC_MOVE: StartMoveSize(w, 0, LParamToPoint(lp)); return 0;
    case SC_SIZE: StartMoveSize(w, int(cmd & 0x0F), LParamToPoint(lp)); return 0;
    case SC_MINIMIZE: ShowWindow(w, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(w, SW_MAXIMIZE); return 0;
    case SC_RESTORE:
      // Restoring a window that is neither minimized nor maximized does nothing.
      if (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) ShowWindow(w, SW_RESTORE);
      return 0;
    case SC_CLOSE:
      if (!(w->Class->Style & CS_NOCLOSE)) SendMessageW(w, WM_CLOSE, 0, 0);
      return 0;
    case SC_VSCROLL: StartScrollTracking(w, SB_VERT, LParamToPoint(lp)); return 0;
    case SC_HSCROLL: StartScrollTracking(w, SB_HORZ, LParamToPoint(lp)); return 0;
    case SC_MOUSEMENU: PressMenuBar(w, LParamToPoint(lp)); return 0;
    // The caption's help button: help about the window itself (there is no help mode in
    // which a later click picks a control).
    case SC_CONTEXTHELP: SendHelpRequest(w); return 0;
    case SC_KEYMENU:
      // Alt+Space: the system menu under the caption's left end; Alt or F10 (0) and Alt with a
      // character: the menu bar.
      if (lp == ' ') {
        if (!HasCaption(w)) return 0;
        CaptionLayout l = GetCaptionLayout(w);
        TPoint at = TPoint{l.Caption.Left, l.Caption.Bottom} + WindowOrigin(w);
        TrackSystemMenuAt(w, at);
        return 0;
      }
      // Any other lParam is passed on as the character that selects a menu-bar item, with 0 for
      // Alt or F10 alone.
      KeyMenuBar(w, Char(lp));
      return 0;
    default: return 0;
  }
}

void CancelTracking() {
  WinState& s = Wm();
  // Cancel ends through the tracker's Finish, which resets ActiveTracker. Without a tracker this
  // does nothing.
  if (s.ActiveTracker) s.ActiveTracker->Cancel();
}

}  // namespace vcl
