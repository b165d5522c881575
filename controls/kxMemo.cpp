// TkxMemo: the composed paint of the library's memo, its triggers, the wheel and the class
// metadata.
#include "controls/kxMemo.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "controls/kxCustomControl.h"
#include "controls/kxEditComposition.h"
#include "controls/kxFluentOpaque.h"
#include "controls/kxLibraryMessages.h"
#include "controls/kxPanels.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintText.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/Graphic.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/ctl/Edit.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

// Only the base memo is set up here: the paint buffer, the parent capture and the wheel remainder
// start empty and are created on first use.
TkxMemo::TkxMemo(TComponent* owner) : TCustomMemo(owner) {}

TkxMemo::~TkxMemo() = default;

// ---- properties ----------------------------------------------------------------------------------

void TkxMemo::SetFluentUIOpaque(bool v) { ChangeFluentUIOpaque(this, FFluentUIOpaque, v); }

bool TkxMemo::IsFluentUIOpaqueActive() const { return FluentUIOpaqueActive(this, FFluentUIOpaque); }

void TkxMemo::SetWallpapers(TkxCustomImageCollection* v) { ReplaceEditImages(this, FWallpapers, v); }

void TkxMemo::SetCustomImages(TkxCustomImageCollection* v) {
  ReplaceEditImages(this, FCustomImages, v);
}

// Only a real change redraws.
void TkxMemo::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  // A memo that is no longer transparent drops the parent's captured background, so the bitmap is
  // freed until transparency comes back.
  if (!v) ParentBGBuffer.reset();
  // Cleared so the next composition takes a new capture of the parent rather than reusing the last
  // one.
  FStopGetParentBG = false;
  RedrawMemo();
}

// Drops the memo's references to a removed image collection, so DrawBackground stops passing a
// collection that is going away.
void TkxMemo::Notification(TComponent* component, TOperation operation) {
  TCustomMemo::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FWallpapers) FWallpapers = nullptr;
  if (component == FCustomImages) FCustomImages = nullptr;
}

// ---- window --------------------------------------------------------------------------------------

void TkxMemo::CreateParams(TCreateParams& params) {
  TCustomMemo::CreateParams(params);
  // WS_EX_TRANSPARENT is removed, and so are CS_HREDRAW and CS_VREDRAW, so that resizing does not
  // invalidate the whole client area; the memo recomposes the area itself.
  params.ExStyle &= ~WS_EX_TRANSPARENT;
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
  AddFluentUIOpaqueParams(params, IsFluentUIOpaqueActive());
}

void TkxMemo::CreateWnd() {
  TCustomMemo::CreateWnd();
  // While FluentUIOpaque is active the memo cannot also be transparent: the flag is forced off and
  // any captured parent background is dropped.
  if (IsFluentUIOpaqueActive()) {
    FTransparent = false;
    ParentBGBuffer.reset();
    StartFluentUIOpaque(this);
  }
}

// ---- composition ---------------------------------------------------------------------------------

bool TkxMemo::PaintFocused() const {
  // True only while this memo's own window holds the keyboard focus. A memo without a handle is
  // never painted as focused.
  return HandleAllocated() && GetFocus() == HandleIfAllocated();
}

void TkxMemo::RedrawMemo() { Redraw(nullptr); }

// Composes `area`, or the whole client area when it is null, straight onto the window. Nothing is
// drawn without a handle, inside Lines.BeginUpdate or while the window is hidden.
void TkxMemo::Redraw(const TRect* area) {
  HWND h = HandleIfAllocated();
  if (!h || LinesUpdating() || !IsWindowVisible(h)) return;
  if (FKeyDepth > 0) {
    FRedrawPending = TPendingRedraw::Whole;  // composed once when the key has been handled
    return;
  }
  // The caret is hidden so that composing does not draw over it. It is shown again only if this
  // call hid it, which keeps the caret's cumulative hide count balanced.
  const bool hid = HideCaret(h);
  TFinally show([h, hid] {
    if (hid) ShowCaret(h);
  });
  HDC dc = GetDC(h);
  TFinally release([h, dc] { ReleaseDC(h, dc); });
  ComposeInto(dc, area);
  // Everything pending is painted (the whole client area, or the key's area, which covers what
  // was marked): a pending repaint would only paint it again.
  ValidateRect(h, nullptr);
}

// Keeps FStopGetParentBG set for the call's duration, so CaptureParent reuses the last capture of
// a correctly sized parent instead of grabbing the parent again.
void TkxMemo::RedrawKeepingBackground(const TRect* area) {
  TFlagScope keep(FStopGetParentBG);
  Redraw(area);
}

// Composes into the reused FPaintBuffer and copies only the requested part to `target`. For a
// client area of (0,0,200,100) and an area of (-10,50,50,150), the part is (0,50,50,100); an area
// that misses the client area draws nothing.
void TkxMemo::ComposeInto(HDC target, const TRect* area) {
  const TRect cr = ClientRect();
  if (cr.IsEmpty() || !target) return;
  TRect part = cr;
  if (area) {
    part = TRect(std::max(cr.Left, area->Left), std::max(cr.Top, area->Top), std::min(cr.Right, area->Right),
                 std::min(cr.Bottom, area->Bottom));
    if (part.Width() <= 0 || part.Height() <= 0) return;
  }
  // With FStopDraw set, the erase and paint messages below draw into the buffer instead of
  // starting another composed redraw.
  TFlagScope composing(FStopDraw);
  if (!FPaintBuffer) FPaintBuffer = std::make_unique<TBitmap>();
  // The buffer is kept one pixel wider and taller than the client area, and it is resized only
  // when that size changes.
  if (FPaintBuffer->Width() != cr.Width() + 1 || FPaintBuffer->Height() != cr.Height() + 1)
    FPaintBuffer->SetSize(cr.Width() + 1, cr.Height() + 1);
  HDC mem = FPaintBuffer->Canvas()->Handle();
  {
    // A part is composed whole within it (background, images, prompt, text): the edit skips
    // the rows outside the clip, so a keystroke costs its rows, not the shown lines.
    if (area) IntersectClipRect(mem, part.Left, part.Top, part.Right, part.Bottom);
    TFinally unclip([mem, area] {
      if (area) SelectClipRgn(mem, nullptr);
    });
    // WMEraseBkgnd recognises the buffer's DC and draws the background, images and prompt. WMPaint
    // then lets the native edit draw its text on top. A disabled memo skips the native paint and
    // draws its lines itself.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    if (Enabled()) Perform(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    else DrawDisabledLines(FPaintBuffer->Canvas());
  }
  // Source and destination use the same coordinates, so the part lands where it was composed.
  BitBlt(target, part.Left, part.Top, part.Width(), part.Height(), mem, part.Left, part.Top, SRCCOPY);
  ++FCompositions;
}

// The capture covers the whole control (Width by Height, frame included), not only the client
// area. When the size is zero the bitmap stays as it is.
void TkxMemo::CaptureParent() {
  const int w = Width(), h = Height();
  if (!ParentBGBuffer) ParentBGBuffer = std::make_unique<TBitmap>();
  const bool sized = ParentBGBuffer->Width() == w && ParentBGBuffer->Height() == h;
  // Typing and text changes reuse the last capture.
  if (FStopGetParentBG && sized && !ParentBGBuffer->Empty()) return;
  if (w <= 0 || h <= 0) return;
  if (!sized) ParentBGBuffer->SetSize(w, h);
  CaptureBackground(this, ParentBGBuffer->Canvas());
}

// Transparent memos copy the parent capture. Other memos fill with the style's window colour when
// the client is styled, else with Color. Images and the prompt are then drawn over the fill.
void TkxMemo::DrawBackground(TCanvas* canvas) {
  const TRect cr = ClientRect();
  if (FTransparent) {
    CaptureParent();
    // The capture is of the whole control; the client area lies inside its frame.
    TPoint origin{0, 0};
    if (HWND h = HandleIfAllocated()) {
      TRect wr;
      GetWindowRect(h, &wr);
      vcl::ClientToScreen(h, &origin);
      // The client origin is made relative to the window's top-left corner, which gives the
      // frame's offset into the capture. With the window at (100,100) and the client at (102,102),
      // copying starts at (2,2).
      origin = {origin.X - wr.Left, origin.Y - wr.Top};
    }
    BitBlt(canvas->Handle(), 0, 0, cr.Width(), cr.Height(), ParentBGBuffer->Canvas()->Handle(), origin.X,
           origin.Y, SRCCOPY);
  } else {
    const TColor fill =
        StyleElements().Contains(seClient) && IsCustomStyle(this) ? ColorToStyleColor(clWindow, this) : Color();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(fill);
    canvas->FillRect(cr);
  }
  // The hot image is the focused memo's: hovering alone does not select it.
  const TkxsCtrlState state = !Enabled() ? kxsDisabled : PaintFocused() ? kxsFocused : kxsNormal;
  DrawEditBackgroundImages(this, canvas, cr,
                           {FCustomImages, FCustomBackgroundImageNormalIndex, FCustomBackgroundImageHotIndex,
                            FCustomBackgroundImageDisabledIndex, FWallpapers, FWallpaperIndex},
                           state);
  DrawPrompt(canvas);
}

// No prompt is drawn when the prompt is empty, when the memo holds any text, or when the memo is
// focused and HidePromptTextIfFocused is set.
void TkxMemo::DrawPrompt(TCanvas* canvas) {
  if (FPromptText.empty()) return;
  // The length alone: the text itself would be copied out whole for each composition.
  if (HWND h = HandleIfAllocated(); h ? GetWindowTextLengthW(h) > 0 : GetTextLen() > 0) return;
  if (PaintFocused() && FHidePromptTextIfFocused) return;
  TRect r = ClientRect();
  // The prompt is inset by 4,1 pixels with a single border and by 3,0 without one.
  const int dx = BorderStyle() == bsSingle ? 4 : 3;
  const int dy = BorderStyle() == bsSingle ? 1 : 0;
  r = TRect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy);
  AssignCanvasFont(canvas, Font());
  canvas->Font()->SetColor(EditPromptColor(this, FPromptTextColor, FTransparent));
  canvas->Brush()->SetStyle(bsClear);
  const bool rtl = BiDiMode() == bdRightToLeft;
  UINT align = Alignment() == taCenter ? DT_CENTER : Alignment() == taRightJustify ? DT_RIGHT : DT_LEFT;
  // Right-to-left reading mirrors left and right alignment; centred text stays centred.
  if (rtl && align != DT_CENTER) align = align == DT_LEFT ? DT_RIGHT : DT_LEFT;
  // Wrapped from the top, where typed text starts.
  DrawTextW(canvas->Handle(), FPromptText.data(), int(FPromptText.size()), &r,
            DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP | align | (rtl ? DT_RTLREADING : 0));
}

// A disabled memo's text is drawn by the memo: the shown lines (wrapped ones included) in the
// disabled text colour, as many as fit whole.
void TkxMemo::DrawDisabledLines(TCanvas* canvas) {
  HWND h = HandleIfAllocated();
  if (!h) return;
  AssignCanvasFont(canvas, Font());
  const bool styled = StyleElements().Contains(seFont) && IsCustomStyle(this);
  canvas->Font()->SetColor(styled ? GetEditTextColor(kxsDisabled, this) : clGrayText);
  canvas->Brush()->SetStyle(bsClear);
  // The line height is measured from the extent of "Wq", with a minimum of 1. A line is drawn only
  // if it fits whole, starting from the edit's first visible line.
  TSize wq{};
  GetTextExtentPoint32W(canvas->Handle(), u"Wq", 2, &wq);
  const int lineHeight = std::max(1, int(wq.cy));
  const int count = int(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
  int line = int(SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0));
  TRect r = ClientRect();
  r = TRect(r.Left + 4, r.Top + 1, r.Right - 1, r.Bottom - 1);
  const UINT align = Alignment() == taCenter ? DT_CENTER : Alignment() == taRightJustify ? DT_RIGHT : DT_LEFT;
  String text;
  for (; line < count && r.Top + lineHeight <= r.Bottom; ++line) {
    const int start = int(SendMessageW(h, EM_LINEINDEX, WPARAM(line), 0));
    // EM_LINELENGTH takes a character index rather than a line number, which is why the line's
    // start is looked up first.
    const int n = int(SendMessageW(h, EM_LINELENGTH, WPARAM(start), 0));
    // EM_GETLINE reads the buffer size from the first character. For a line of 5 characters the
    // buffer holds 6, with the first set to 5. The length is capped at 0xFFFF so the size fits in
    // one character, and the buffer is then cut to the count the edit copied.
    text.assign(size_t(std::clamp(n, 0, 0xFFFF)) + 1, Char(0));
    text[0] = Char(text.size() - 1);
    text.resize(size_t(SendMessageW(h, EM_GETLINE, WPARAM(line), reinterpret_cast<LPARAM>(text.data()))));
    TRect lr = r;
    DrawTextW(canvas->Handle(), text.data(), int(text.size()), &lr, align | DT_NOPREFIX);
    r.Top += lineHeight;
  }
}

// Always answers 1 (erased), so the native edit never erases on its own.
void TkxMemo::WMEraseBkgnd(TMessage& m) {
  m.Result = 1;
  if (!FStopDraw) {
    // Outside a composition the erase is a full composed redraw, unless a paint follows at
    // once (the erase that BeginPaint sends).
    if (!FInSystemPaint) RedrawMemo();
    return;
  }
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  // During a composition, the buffer's DC gets the background on the buffer's canvas. Any other DC
  // is wrapped in a temporary canvas for the duration of the draw.
  if (FPaintBuffer && dc == FPaintBuffer->Canvas()->Handle()) {
    DrawBackground(FPaintBuffer->Canvas());
    return;
  }
  TCanvas local;
  TCanvasBinding bound(&local, dc);
  DrawBackground(&local);
}

// Inside a composition the native edit paints its text. A DC passed in WParam gets a full
// composition. A system paint composes through ComposeInPaint, with FInSystemPaint set so that the
// erase it triggers does not redraw again.
void TkxMemo::WMPaint(TMessage& m) {
  m.Result = 0;
  if (FStopDraw) {
    DefaultHandler(m);  // the native text, transparently over the background
    return;
  }
  if (m.WParam) {
    ComposeInto(reinterpret_cast<HDC>(m.WParam));
    return;
  }
  ComposeInPaint(this, FInSystemPaint, [](TWinControl* c, HDC dc) {
    auto* memo = static_cast<TkxMemo*>(c);
    // Inside Lines.BeginUpdate the paint waits for the update's end.
    if (!memo->LinesUpdating()) memo->ComposeInto(dc);
  });
}

// ---- triggers ------------------------------------------------------------------------------------

void TkxMemo::Change() {
  // The change handler may free the memo, so nothing more is done once that happens.
  TDestroyCheck alive(this);
  TCustomMemo::Change();
  if (alive.Destroyed()) return;
  if (FKeyDepth > 0) {
    // Typed: the edit has marked the rows it changed.
    if (FRedrawPending == TPendingRedraw::None) FRedrawPending = TPendingRedraw::ChangedRows;
    return;
  }
  RedrawKeepingBackground();
}

void TkxMemo::LinesUpdateState(bool updating) {
  TCustomMemo::LinesUpdateState(updating);
  // One composition for the whole update.
  if (!updating) RedrawKeepingBackground();
}

// Scrolling moves the shown lines, so the memo recomposes after the edit has scrolled.
void TkxMemo::CNCommand(TMessage& m) {
  TDestroyCheck alive(this);
  TCustomMemo::CNCommand(m);
  if (alive.Destroyed()) return;
  const WORD code = HIWORD(m.WParam);
  if (code == EN_HSCROLL || code == EN_VSCROLL) RedrawKeepingBackground();
}

// Each 120 of wheel turn (a notch, or a touch pad's fractions summed) scrolls one line; the
// direction follows the sign, and a turn of 0 scrolls nothing.
void TkxMemo::MouseWheel(TMessage& m) {
  m.Result = 0;
  const int delta = GET_WHEEL_DELTA_WPARAM(m.WParam);
  // Turning the wheel back drops any opposite remainder. With a remainder of 60 and a turn of
  // -120, the remainder becomes 0 and then -120, scrolling one line down. Two turns of 60 scroll
  // one line up on the second.
  if ((delta > 0) != (FWheelDelta > 0) && FWheelDelta != 0) FWheelDelta = 0;  // turned back
  FWheelDelta += delta;
  TDestroyCheck alive(this);
  // The loop stops if a scroll handler frees the memo.
  while (std::abs(FWheelDelta) >= WHEEL_DELTA && !alive.Destroyed()) {
    const bool up = FWheelDelta > 0;
    FWheelDelta += up ? -WHEEL_DELTA : WHEEL_DELTA;
    Perform(WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
  }
}

void TkxMemo::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEWHEEL: MouseWheel(m); return;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
      // Whatever the key changed (text, selection, view) is composed once, after it: the rows
      // the edit marked, or everything when more changed (the view scrolled, the prompt came
      // or went).
      TDestroyCheck alive(this);
      // Records the empty state before the key, so the prompt's appearance or disappearance can be
      // detected afterwards.
      const bool wasEmpty = HandleAllocated() && GetWindowTextLengthW(Handle()) == 0;
      {
        // FKeyDepth counts nested key messages; only the outermost one composes, and it does so
        // once.
        TValueScope<int> inKey(FKeyDepth, FKeyDepth + 1);
        TCustomMemo::WndProc(m);
        if (alive.Destroyed()) return;
      }
      HWND h = HandleIfAllocated();
      if (FKeyDepth > 0 || !h) return;
      TPendingRedraw pending = std::exchange(FRedrawPending, TPendingRedraw::None);
      if (pending == TPendingRedraw::ChangedRows && !FPromptText.empty() &&
          wasEmpty != (GetWindowTextLengthW(h) == 0))
        pending = TPendingRedraw::Whole;
      TRect marked;
      // Without a Whole redraw pending, only the area the edit invalidated is composed. Redraw
      // then validates it, so no native repaint follows.
      if (pending == TPendingRedraw::Whole) RedrawKeepingBackground();
      else if (GetUpdateRect(h, &marked, false)) RedrawKeepingBackground(&marked);
      return;
    }
    case WM_NCPAINT: {
      TDestroyCheck alive(this);
      TCustomMemo::WndProc(m);
      if (!alive.Destroyed()) RedrawMemo();
      return;
    }
    case WM_MOUSEMOVE: {
      TDestroyCheck alive(this);
      TCustomMemo::WndProc(m);
      // Only a drag that holds the mouse capture, that is a selection in progress, recomposes, and
      // only when the selection actually moved.
      if (alive.Destroyed() || !HandleAllocated() || GetCapture() != Handle()) return;
      if (SelStart() != FSelPos || SelLength() != FSelLen) {
        FSelPos = SelStart();
        FSelLen = SelLength();
        RedrawKeepingBackground();
      }
      return;
    }
    case WM_LBUTTONUP:
      // Resetting the tracked selection makes the next drag compare against a fresh state. The
      // message then goes on to default processing.
      FSelPos = 0;
      FSelLen = 0;
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED: {
      TDestroyCheck alive(this);
      TCustomMemo::WndProc(m);
      if (!alive.Destroyed()) RedrawKeepingBackground();
      return;
    }
    case WM_SIZE: {
      // A resize needs a new capture of the parent, and FSizeChanging is held while the base
      // handles the resize.
      FStopGetParentBG = false;
      TFlagScope sizing(FSizeChanging);
      TCustomMemo::WndProc(m);
      return;
    }
    case WM_MOVE:
      TCustomMemo::WndProc(m);
      // After a move a transparent memo sits over a different part of the parent, so it
      // recomposes.
      if (FTransparent) RedrawMemo();
      return;
    case WM_PARENTBGCHANGED:
      if (FTransparent) RedrawMemo();
      return;
    case CM_STYLECHANGED:
      TCustomMemo::WndProc(m);
      RedrawMemo();
      return;
    default: break;
  }
  // Only messages that reach this point, not the cases above that return, also pass through the
  // FluentUIOpaque timer handling.
  TCustomMemo::WndProc(m);
  FluentUIOpaqueTimer(this, m, IsFluentUIOpaqueActive());
}

void TkxMemo::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // The native edit's colour requests are answered with the library's text colour, mapped from
    // the font colour or taken from the style text, taking transparency into account.
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
      AnswerEditCtlColor(m, NativeEditTextColor(this,
                                                FUseFontColorToStyleColor ? kxfcFontColorMapped : kxfcStyleText,
                                                FTransparent));
      return;
    default: TCustomMemo::Dispatch(m); return;
  }
}

// ---- class metadata --------------------------------------------------------------------------

const TClass TkxMemo::Class = TClass::Define<TkxMemo, TCustomMemo>(u"TkxMemo", [](auto& c) {
  using T = TkxMemo;
  c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
  c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
  c.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  c.Property(u"Lines", &T::Lines, &T::SetLines);
  c.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).Default(0);
  c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
  c.Property(u"ScrollBars", &T::ScrollBars, &T::SetScrollBars).Default(TScrollStyle::ssNone);
  c.Property(u"WantReturns", &T::WantReturns, &T::SetWantReturns).Default(true);
  c.Property(u"WantTabs", &T::WantTabs, &T::SetWantTabs).Default(false);
  c.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
  c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
  // Inherited entries change only the defaults of properties that the base class already
  // registers.
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
  c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
  c.Property(u"PromptText", &T::PromptText, &T::SetPromptText);
  c.Property(u"HidePromptTextIfFocused", &T::HidePromptTextIfFocused, &T::SetHidePromptTextIfFocused)
      .Default(false);
  c.Property(u"PromptTextColor", &T::PromptTextColor, &T::SetPromptTextColor).Idents(u"TColor").Default(clNone);
  c.Property(u"Wallpapers", &T::Wallpapers, &T::SetWallpapers);
  c.Property(u"WallpaperIndex", &T::WallpaperIndex, &T::SetWallpaperIndex).Default(-1);
  c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
  c.Property(u"CustomBackgroundImageNormalIndex", &T::CustomBackgroundImageNormalIndex,
             &T::SetCustomBackgroundImageNormalIndex)
      .Default(-1);
  c.Property(u"CustomBackgroundImageHotIndex", &T::CustomBackgroundImageHotIndex,
             &T::SetCustomBackgroundImageHotIndex)
      .Default(-1);
  c.Property(u"CustomBackgroundImageDisabledIndex", &T::CustomBackgroundImageDisabledIndex,
             &T::SetCustomBackgroundImageDisabledIndex)
      .Default(-1);
  c.Property(u"UseFontColorToStyleColor", &T::UseFontColorToStyleColor, &T::SetUseFontColorToStyleColor)
      .Default(false);
});

void RegisterKxMemoClasses() {
  // The edit classes are registered before TkxMemo.
  RegisterEditClasses();
  RegisterClass(&TkxMemo::Class);
}

}  // namespace kx
