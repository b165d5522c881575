// TkxCoolBar and TkxCoolBarStyleHook.
//
// The hook draws each band where the native bar lays it (RB_GETRECT, RB_GETBANDBORDERS), so a
// vertical bar and a band without a control are drawn like any other; hidden bands are
// skipped. Offsets are 96-DPI values scaled to the bar's density.
#include "controls/kxCoolBars.h"

#include <algorithm>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/ImgList.h"
#include "host/themes/StyleManager.h"
#include "host/themes/StyleServices.h"
#include "host/win/ctl/ReBar.h"
#include "host/win/ctl/StatusBar.h"

namespace kx {

using namespace vcl;

// These defaults must match the values the constructor sets below, so a bar left at them is
// described with nothing stored for these properties.
const TClass TkxCoolBar::Class = TClass::Define<TkxCoolBar, TCoolBar>(u"TkxCoolBar", [](auto& c) {
  c.Inherited(u"BandBorderStyle").Default(bsNone);
  c.Inherited(u"BevelEdges").Default(TBevelEdges{});
  c.Inherited(u"EdgeBorders").Default(TEdgeBorders{});
  c.Inherited(u"EdgeInner").Default(esNone);
  c.Inherited(u"EdgeOuter").Default(esNone);
});

// The bar starts flat, with no bevels, band borders or edges.
TkxCoolBar::TkxCoolBar(TComponent* owner) : TCoolBar(owner) {
  SetBevelEdges(TBevelEdges{});
  SetBandBorderStyle(bsNone);
  SetEdgeBorders(TEdgeBorders{});
  SetEdgeInner(esNone);
  SetEdgeOuter(esNone);
}

void TkxCoolBar::Dispatch(TMessage& m) {
  if (m.Msg != WM_SIZE) {
    TCoolBar::Dispatch(m);
    return;
  }
  // The host handling can destroy the control, and alive reports it afterwards so nothing touches
  // a freed object.
  TControl::TDestroyCheck alive(this);
  TCoolBar::Dispatch(m);
  if (alive.Destroyed() || !HandleAllocated()) return;
  TCustomStyleServices* style = TStyleManager::ActiveStyle();
  // This path runs only with no active style or with the system style: the bar and all its
  // children are erased and repainted at once. Under a custom style, the hook's own WM_SIZE
  // invalidation takes over instead.
  if (!style || style->IsSystemStyle())
    RedrawWindow(HandleIfAllocated(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

namespace {
// MulDiv rounds the product; for example, Scale(10, 144) gives 15.
int Scale(int v, int dpi) { return MulDiv(v, dpi, 96); }
}  // namespace

TkxCoolBarStyleHook::TkxCoolBarStyleHook(TWinControl* control) : TStyleHook(control) {
  SetOverridePaint(true);
  SetOverridePaintNC(true);
  SetOverrideEraseBkgnd(true);
}

void TkxCoolBarStyleHook::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_ERASEBKGND:
      // The erase is reported as done without drawing anything, because PaintBar fills the whole
      // background itself.
      m.Result = 1;
      SetHandled(true);
      return;
    case WM_SIZE:
      TStyleHook::WndProc(m);
      // A size change can move every band, so the whole bar is repainted.
      Invalidate();
      return;
    default: TStyleHook::WndProc(m); return;
  }
}

void TkxCoolBarStyleHook::PaintNC(TCanvas& canvas) {
  // Only tool windows have DrawEdges; anything else gets no frame.
  auto* bar = dynamic_cast<TToolWindow*>(Control());
  if (!bar || !StyleServices()->Available()) return;
  TCustomStyleServices* style = StyleServices();
  bar->DrawEdges(canvas.Handle(), style->GetSystemColor(clBtnHighlight), style->GetSystemColor(clBtnShadow));
}

void TkxCoolBarStyleHook::Paint(TCanvas& canvas) {
  if (!StyleServices()->Available()) {
    // With no style services, the native bar paints its own client area into the canvas.
    CallDefaultProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    return;
  }
  PaintBar(canvas.Handle());
}

void TkxCoolBarStyleHook::PaintBar(HDC dc) {
  TCustomStyleServices* style = StyleServices();
  TWinControl* control = Control();
  const int dpi = control->CurrentPPI();
  const HWND h = Handle();
  auto* bar = dynamic_cast<TCoolBar*>(control);
  const DWORD winStyle = DWORD(GetWindowLongW(h, GWL_STYLE));
  const bool vertical = winStyle & CCS_VERT;
  // A horizontal bar of a right-to-left window runs from the right: each band's header (gripper,
  // image, text) lies at its right end.
  const bool mirrored = !vertical && (DWORD(GetWindowLongW(h, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL);
  TRect client;
  GetClientRect(h, &client);
  TRect back = client;
  // The fill reaches 2 pixels past the client rectangle on every side.
  back.Inflate(2, 2);
  HBRUSH face = CreateSolidBrush(COLORREF(style->ColorToRGB(style->GetSystemColor(clBtnFace))));
  FillRect(dc, &back, face);
  DeleteObject(face);

  // The canvas only borrows dc; the handle is cleared at the end so the canvas never owns or frees
  // it.
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Font()->SetPixelsPerInch(dpi);
  canvas.Font()->Assign(control->Font());
  canvas.Font()->SetColor(style->GetSystemColor(clBtnText));
  canvas.Brush()->SetStyle(bsClear);
  // A first pass counts the bands that are not hidden, because the gripper rule below depends on
  // that count.
  const int count = int(SendMessageW(h, RB_GETBANDCOUNT, 0, 0));
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    REBARBANDINFOW info;
    info.fMask = RBBIM_STYLE;
    if (SendMessageW(h, RB_GETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&info)) && !(info.fStyle & RBBS_HIDDEN)) ++shown;
  }
  for (int i = 0; i < count; ++i) {
    REBARBANDINFOW info;
    // Band text longer than the 256-character buffer is cut off.
    Char text[256] = {};
    info.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_IMAGE;
    info.lpText = text;
    info.cch = 256;
    TRect r;
    // Hidden bands have no rectangle: nothing of them is drawn.
    if (!SendMessageW(h, RB_GETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&info)) || (info.fStyle & RBBS_HIDDEN) ||
        !SendMessageW(h, RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)))
      continue;
    TRect borders;
    // The borders give the header size: Left for a horizontal band, Top for a vertical one.
    SendMessageW(h, RB_GETBANDBORDERS, WPARAM(i), reinterpret_cast<LPARAM>(&borders));
    r.Inflate(1, 1);
    IntersectRect(r, r, client);
    // The clip keeps each band's drawing inside its own rectangle, and RestoreDC lifts it before
    // the next band.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    // Header pieces are placed from the band's start edge, then mirrored within the band.
    auto side = [&](const TRect& x) {
      // Reflects x across the band. For a band from 100 to 300, a piece at 110..130 moves to
      // 270..290.
      return mirrored ? TRect(r.Left + r.Right - x.Right, x.Top, r.Left + r.Right - x.Left, x.Bottom) : x;
    };
    // In a horizontal band, the header runs from 10 scaled pixels past the band's start to the end
    // of its left border. In a vertical band, it is the strip of the top border's height.
    TRect caption = vertical ? TRect(r.Left, r.Top, r.Right, r.Top + borders.Top)
                             : TRect(r.Left + Scale(10, dpi), r.Top, r.Left + borders.Left, r.Bottom);
    TCustomImageList* images = bar ? bar->Images() : nullptr;
    // An image is drawn only when its index is inside the list's range.
    if (images && info.iImage >= 0 && info.iImage < images->Count()) {
      if (vertical) {
        images->Draw(&canvas, r.Left + (r.Width() - images->Width()) / 2, r.Top + Scale(10, dpi), info.iImage);
        // Moving the caption down has no visible effect, because text is drawn only for horizontal
        // bars.
        caption.Top += images->Height() + Scale(5, dpi);
      } else {
        // The image is centred vertically in the header, and the caption then starts 3 scaled
        // pixels after it.
        int top = caption.Top + (caption.Height() - images->Height()) / 2;
        TRect at = side(TRect(caption.Left, top, caption.Left + images->Width(), top + images->Height()));
        images->Draw(&canvas, at.Left, at.Top, info.iImage);
        caption.Left += images->Width() + Scale(3, dpi);
      }
    }
    String caption_text = text;
    if (!caption_text.empty() && !vertical) {
      TRect shown = side(caption);
      // A mirrored caption is right-aligned, so its text ends at the header's right edge.
      int x = mirrored ? shown.Right - canvas.TextWidth(caption_text) : shown.Left;
      canvas.TextRect(shown, x, shown.Top + (shown.Height() - canvas.TextHeight(caption_text)) / 2, caption_text);
    }
    // Fixed-size and no-gripper bands never get a gripper. Any other band gets one when more than
    // one band is shown, or when it asks for RBBS_GRIPPERALWAYS.
    bool gripper = !(info.fStyle & (RBBS_FIXEDSIZE | RBBS_NOGRIPPER)) && (shown > 1 || (info.fStyle & RBBS_GRIPPERALWAYS));
    if (gripper) {
      TRect g;
      if (vertical) {
        bool bordered = winStyle & RBS_BANDBORDERS;
        // With band borders, the gripper spans 3 to 7 scaled pixels below the band's top; without
        // them, it spans 0 to 4.
        int from = bordered ? Scale(3, dpi) : 0, to = bordered ? Scale(7, dpi) : Scale(4, dpi);
        g = TRect(r.Left + Scale(2, dpi), r.Top + from, r.Right - Scale(2, dpi), r.Top + to);
        style->DrawElement(dc, TCustomStyleServices::GetElementDetails(trGripperVert), g, nullptr, dpi);
      } else {
        // The gripper is a 4-pixel-wide strip starting 2 scaled pixels from the band's start edge,
        // inset 2 at the top and bottom, and mirrored when the bar is.
        g = side(TRect(r.Left + Scale(2, dpi), r.Top + Scale(2, dpi), r.Left + Scale(6, dpi), r.Bottom - Scale(2, dpi)));
        style->DrawElement(dc, TCustomStyleServices::GetElementDetails(trGripper), g, nullptr, dpi);
      }
    }
    RestoreDC(dc, saved);
  }
  canvas.SetHandle(nullptr);
}

// ---- registration -------------------------------------------------------------------------------

void RegisterKxCoolBarClasses() {
  RegisterCoolBarClasses();
  RegisterClasses({&TkxCoolBar::Class});
}

void RegisterKxCoolBarStyleHooks() {
  // Registers the hook only when the class does not already have it, so repeated calls do nothing.
  if (TStyleManager::StyleHookClassOf(TkxCoolBar::Class) != StyleHookClass<TkxCoolBarStyleHook>())
    TStyleManager::RegisterStyleHook(TkxCoolBar::Class, StyleHookClass<TkxCoolBarStyleHook>());
}

void UnregisterKxCoolBarStyleHooks() {
  TStyleManager::UnRegisterStyleHook(TkxCoolBar::Class, StyleHookClass<TkxCoolBarStyleHook>());
}

}  // namespace kx
