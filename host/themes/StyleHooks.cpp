/*
 * Implements the message pre-filter that style hooks share. HandleMessage runs WndProc with a
 * fresh handled flag. WndProc sends the painting messages to DoPaint, DoPaintNC and DoEraseBkgnd
 * only when the matching override flag is set; these bind a canvas to the DC and call the virtual
 * Paint, PaintNC or PaintBackground. Colours and brush are set together by SetColors, while the
 * font is read when first needed and marked stale by WM_SETFONT and style changes. TSysStyleHook's
 * default processing calls the saved window procedure, or DefWindowProcW when none is saved.
 */
#include "host/themes/StyleHooks.h"

#include "host/graphics/Canvas.h"
#include "host/themes/StyleManager.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

// A window's client rectangle in its window coordinates, and the window's size.
void ClientInWindow(HWND h, TRect& window, TRect& client) {
  TRect wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  TPoint o{0, 0};
  ClientToScreen(h, &o);
  window = TRect(0, 0, wr.Width(), wr.Height());
  // ClientToScreen of the point (0,0) gives the client's top-left on screen; subtracting the
  // window's top-left gives the client's place inside the window.
  client = cr.Offsetted(o.X - wr.Left, o.Y - wr.Top);
}

// A canvas bound to a DC for the length of a paint call.
struct TBoundCanvas {
  TCanvas Canvas;
  explicit TBoundCanvas(HDC dc) { Canvas.SetHandle(dc); }
  // The handle is detached before the canvas is destroyed, so the DC stays with whoever owns it.
  ~TBoundCanvas() { Canvas.SetHandle(nullptr); }
};

}  // namespace

TStyleHookBase::TStyleHookBase(HWND handle)
    : FHandle(handle), FFont(std::make_unique<TFont>()), FBrush(std::make_unique<TBrush>()) {
  // A call made in the constructor reaches only this class's UpdateColors, so a derived hook's
  // colours need its own call.
  UpdateColors();
}

TStyleHookBase::~TStyleHookBase() = default;

bool TStyleHookBase::HandleMessage(TMessage& msg) {
  // The outer flag is saved and restored, so a message sent to the window while another is being
  // handled does not overwrite the outer message's handled state.
  bool outer = FHandled;
  FHandled = false;
  WndProc(msg);
  bool handled = FHandled;
  FHandled = outer;
  return handled;
}

LRESULT TStyleHookBase::CallDefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  return CallDefaultProc(m);
}

void TStyleHookBase::Invalidate() {
  if (IsWindow(FHandle)) InvalidateRect(FHandle, nullptr, true);
}

void TStyleHookBase::InvalidateNC() {
  if (!IsWindow(FHandle)) return;
  TRect window, client;
  ClientInWindow(FHandle, window, client);
  // The frame in client coordinates, as RedrawWindow takes it.
  window.Offset(-client.Left, -client.Top);
  client.Offset(-client.Left, -client.Top);
  HRGN frame = CreateRectRgnIndirect(window);
  HRGN inner = CreateRectRgnIndirect(client);
  CombineRgn(frame, frame, inner, RGN_DIFF);
  // RDW_NOCHILDREN keeps child windows from being invalidated with the frame.
  RedrawWindow(FHandle, nullptr, frame, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  DeleteObject(inner);
  DeleteObject(frame);
}

void TStyleHookBase::Repaint() {
  Invalidate();
  InvalidateNC();
  // UpdateWindow paints what was just invalidated at once instead of waiting for the message
  // queue.
  if (IsWindow(FHandle)) UpdateWindow(FHandle);
}

// The message goes to the window's own handling and bypasses this hook's WndProc.
void TStyleHookBase::SetRedraw(bool redraw) { CallDefaultProc(WM_SETREDRAW, redraw ? 1 : 0, 0); }

TCustomStyleServices* TStyleHookBase::StyleServices() const { return TStyleManager::ActiveStyle(); }

void TStyleHookBase::UpdateColors() {
  TCustomStyleServices* s = StyleServices();
  SetColors(s->GetStyleColor(scWindow), s->GetStyleFontColor(sfWindowTextNormal));
}

void TStyleHookBase::SetColors(TColor color, TColor fontColor) {
  FColor = color;
  FFontColor = fontColor;
  FBrush->SetColor(FColor);
  FFont->SetColor(FFontColor);
}

TFont* TStyleHookBase::Font() const {
  // The flag is set before UpdateFont runs; the const_cast lets a const reader fill the font on
  // first use.
  if (!FFontValid) {
    FFontValid = true;
    const_cast<TStyleHookBase*>(this)->UpdateFont();
  }
  return FFont.get();
}

void TStyleHookBase::UpdateFont() {
  auto font = reinterpret_cast<HFONT>(IsWindow(FHandle) ? SendMessageW(FHandle, WM_GETFONT, 0, 0) : 0);
  // When the window has no font, the style's default face and size are used if the style gives a
  // size; otherwise FFont keeps its earlier settings.
  if (font) {
    FFont->SetHandle(font);
  } else {
    TStyleFontSpec fontSpec = StyleServices()->GetStyleFont(sfkDefault);
    if (fontSpec.Size > 0) {
      FFont->SetName(fontSpec.Face);
      FFont->SetSize(fontSpec.Size);
    }
  }
  FFont->SetColor(FFontColor);
}

void TStyleHookBase::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (FOverridePaint) DoPaint(msg);
      break;
    case WM_NCPAINT:
      if (FOverridePaintNC) DoPaintNC(msg);
      break;
    case WM_ERASEBKGND:
      if (FOverrideEraseBkgnd) DoEraseBkgnd(msg);
      break;
    // Only the cached font is marked stale; the message is not marked handled, so the window still
    // receives it.
    case WM_SETFONT: FFontValid = false; break;
    case CM_STYLECHANGED:
      UpdateColors();
      FFontValid = false;
      Invalidate();
      InvalidateNC();
      break;
    default: break;
  }
}

void TStyleHookBase::DoPaint(TMessage& msg) {
  // When the message carries a DC (WM_PRINTCLIENT, or WM_PAINT sent with one), painting goes into
  // it without BeginPaint.
  auto given = reinterpret_cast<HDC>(msg.WParam);
  if (given) {
    TBoundCanvas c(given);
    // The background is painted first only for WM_PRINTCLIENT with PRF_ERASEBKGND, and only when
    // the hook takes over erasing.
    if (msg.Msg == WM_PRINTCLIENT && (msg.LParam & PRF_ERASEBKGND) && FOverrideEraseBkgnd)
      PaintBackground(c.Canvas);
    Paint(c.Canvas);
  } else {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle, &ps);
    if (dc) {
      TBoundCanvas c(dc);
      Paint(c.Canvas);
    }
    // EndPaint is called even when BeginPaint returned no DC.
    EndPaint(FHandle, &ps);
  }
  msg.Result = 0;
  SetHandled(true);
}

void TStyleHookBase::DoPaintNC(TMessage& msg) {
  auto clip = reinterpret_cast<HRGN>(msg.WParam);
  HDC dc;
  // A WParam of 1 means the whole frame, and larger values are a region handle. GetDCEx with
  // DCX_INTERSECTRGN takes over the region it is given, so a copy is passed and the message's own
  // region stays with the caller.
  if (reinterpret_cast<std::uintptr_t>(clip) > 1) {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, clip, nullptr, RGN_COPY);
    dc = GetDCEx(FHandle, copy, DCX_WINDOW | DCX_INTERSECTRGN | DCX_USESTYLE);
  } else {
    dc = GetWindowDC(FHandle);
  }
  if (dc) {
    TRect window, client;
    ClientInWindow(FHandle, window, client);
    // The client area is clipped out so frame painting cannot draw over the client.
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    {
      TBoundCanvas c(dc);
      PaintNC(c.Canvas);
    }
    // PaintNCInner gets the same DC, with the client area still excluded, after the canvas has
    // released it.
    PaintNCInner(dc);
    ReleaseDC(FHandle, dc);
  }
  msg.Result = 0;
  SetHandled(true);
}

void TStyleHookBase::DoEraseBkgnd(TMessage& msg) {
  if (auto dc = reinterpret_cast<HDC>(msg.WParam)) {
    TBoundCanvas c(dc);
    PaintBackground(c.Canvas);
  }
  // A result of 1 tells the system the background is erased, even when no DC came with the
  // message.
  msg.Result = 1;
  SetHandled(true);
}

void TStyleHookBase::Paint(TCanvas&) {}

void TStyleHookBase::PaintNC(TCanvas&) {}

void TStyleHookBase::PaintBackground(TCanvas& canvas) {
  TRect r;
  GetClientRect(FHandle, &r);
  // The fill uses the brush coloured by SetColors and covers the whole client rectangle.
  canvas.Brush()->Assign(FBrush.get());
  canvas.FillRect(r);
}

// ---- TSysStyleHook ------------------------------------------------------------------------------

TSysStyleHook::TSysStyleHook(HWND handle) : TStyleHookBase(handle) {}

TSysStyleHook::~TSysStyleHook() = default;

LRESULT TSysStyleHook::CallDefaultProc(TMessage& msg) {
  // Without a saved procedure (FDefProc null) the message goes to DefWindowProcW.
  msg.Result = FDefProc ? CallWindowProcW(FDefProc, Handle(), msg.Msg, msg.WParam, msg.LParam)
                        : DefWindowProcW(Handle(), msg.Msg, msg.WParam, msg.LParam);
  return msg.Result;
}

}  // namespace vcl
