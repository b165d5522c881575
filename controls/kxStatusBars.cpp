// TkxStatusBar and TkxStatusBarStyleHook.
//
// The hook draws the bar from the native bar's geometry (SB_GETRECT, SB_GETBORDERS), so panes
// sit exactly where the native bar puts them and clicks keep matching what is seen. Offsets are
// 96-DPI values scaled to the bar's density.
#include "controls/kxStatusBars.h"

#include <algorithm>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/CanvasBinding.h"
#include "host/themes/StyleServices.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Screen.h"
#include "host/win/ctl/StatusBar.h"

namespace kx {

using namespace vcl;

// ---- TkxStatusBar -------------------------------------------------------------------------------

const TClass TkxStatusBar::Class = TClass::Define<TkxStatusBar, TStatusBar>(u"TkxStatusBar", [](auto& c) {
  // The stored default matches the constructor, which turns the system font off.
  c.Inherited(u"UseSystemFont").Default(false);
});

TkxStatusBar::TkxStatusBar(TComponent* owner) : TStatusBar(owner) {
  // csAcceptsControls lets child controls be placed on the bar. csOpaque marks the bar as painting
  // all of its area.
  FControlStyle.Include(csAcceptsControls).Include(csOpaque);
  SetUseSystemFont(false);
}

// Only WM_SIZE gets the extra realign. Every other message goes straight to the base class.
void TkxStatusBar::Dispatch(TMessage& m) {
  if (m.Msg != WM_SIZE) {
    TStatusBar::Dispatch(m);
    return;
  }
  // The base sizing may free the bar, so the realign runs only if the bar is still alive.
  TControl::TDestroyCheck alive(this);
  TStatusBar::Dispatch(m);
  if (!alive.Destroyed() && ControlCount() > 0) Realign();
}

void TkxStatusBar::ChangeScale(int M, int D, bool isDpiChange) {
  // The panel that tells whether the host scaled the panels is one the scale changes: a width
  // the scale leaves alone (1 at 125 %) would pass as unscaled and get scaled twice.
  int probe = -1, probeWidth = 0;
  // A panel qualifies only if the scale changes its width. For example, at 120/96 a width of 1
  // stays 1 and is skipped, while 100 becomes 125 and is chosen as the probe. Equal or nonpositive
  // factors skip the search.
  for (int i = 0; M != D && M > 0 && D > 0 && i < Panels()->Count(); ++i) {
    int w = Panels()->Items(i)->Width();
    if (w > 0 && MulDiv(w, M, D) != w) {
      probe = i;
      probeWidth = w;
      break;
    }
  }
  // The font height is captured before the base scaling, so a change in it shows that the base
  // scaled the font.
  int fontHeight = Font()->Height();
  TStatusBar::ChangeScale(M, D, isDpiChange);
  // If the probe still has its old width, the base class did not scale the panels, so every width
  // is scaled here within one update.
  if (probe >= 0 && probe < Panels()->Count() && Panels()->Items(probe)->Width() == probeWidth) {
    Panels()->BeginUpdate();
    for (int i = 0; i < Panels()->Count(); ++i) {
      TStatusPanel* p = Panels()->Items(i);
      p->SetWidth(MulDiv(p->Width(), M, D));
    }
    Panels()->EndUpdate();
  }
  // If the base left the height alone, the system font is applied again so that it follows the new
  // scale.
  if (UseSystemFont() && Font()->Height() == fontHeight) SyncToSystemFont();
}

// ---- TkxStatusBarStyleHook ----------------------------------------------------------------------

namespace {

// Converts a 96-DPI length to the given density. For example, 5 at 192 DPI gives 10.
int Scale(int v, int dpi) { return MulDiv(v, dpi, 96); }

UINT AlignFlags(TAlignment a) {
  switch (a) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    // Any alignment other than right or centre draws at the left.
    default: return DT_LEFT;
  }
}

}  // namespace

TkxStatusBarStyleHook::TkxStatusBarStyleHook(TWinControl* control) : TStyleHook(control) {
  // The hook paints the whole client area and answers background erasing itself.
  SetOverridePaint(true);
  SetOverrideEraseBkgnd(true);
}

void TkxStatusBarStyleHook::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT: {
      TControl::TDestroyCheck alive(Control());
      // The flag is cleared only if the bar survived the paint. While it is set, WM_ERASEBKGND
      // draws nothing.
      FFromWMPaint = true;
      TStyleHook::WndProc(m);
      if (!alive.Destroyed()) FFromWMPaint = false;
      return;
    }
    case WM_ERASEBKGND:
      // Outside WM_PAINT (a copy of the bar) the whole bar goes into the given DC; in a paint
      // WM_PAINT covers every pixel.
      if (!FFromWMPaint && m.WParam && StyleServices()->Available())
        PaintBar(reinterpret_cast<HDC>(m.WParam));
      // Erasing is always reported as done, so the native bar never erases over the styled
      // painting.
      m.Result = 1;
      SetHandled(true);
      return;
    default: TStyleHook::WndProc(m); return;
  }
}

void TkxStatusBarStyleHook::Paint(TCanvas& canvas) {
  if (!StyleServices()->Available()) {
    // Nothing to draw with: the native bar paints itself.
    CallDefaultProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    return;
  }
  PaintBar(canvas.Handle());
}

bool TkxStatusBarStyleHook::GripShown() const {
  // The grip is shown only if the window has the size-grip style, sits directly on a form that is
  // not maximized, and, for a VCL bar, its SizeGrip is on. The form must also be sizeable.
  if (!(DWORD(GetWindowLongW(Handle(), GWL_STYLE)) & SBARS_SIZEGRIP)) return false;
  auto* form = dynamic_cast<TCustomForm*>(Control()->Parent());
  if (!form || form->WindowState() == wsMaximized) return false;
  auto* bar = dynamic_cast<TStatusBar*>(Control());
  if (bar && !bar->SizeGrip()) return false;
  TFormBorderStyle b = form->BorderStyle();
  return b == bsSizeable || b == bsSizeToolWin;
}

void TkxStatusBarStyleHook::PaintGrip(HDC dc, int dpi) {
  if (!GripShown()) return;
  TRect c;
  GetClientRect(Handle(), &c);
  // The grip is 17 pixels at 96 DPI, in the bottom corner at the far end, which is the left corner
  // when right to left.
  int size = MulDiv(17, dpi, 96);
  bool rtl = Control()->UseRightToLeftAlignment();
  TRect g = rtl ? TRect(c.Left, c.Bottom - size, c.Left + size, c.Bottom)
                : TRect(c.Right - size, c.Bottom - size, c.Right, c.Bottom);
  StyleServices()->DrawElement(dc, TCustomStyleServices::GetElementDetails(tsGripper), g, nullptr, dpi);
}

bool TkxStatusBarStyleHook::PaintBar(HDC dc) {
  TCustomStyleServices* style = StyleServices();
  TWinControl* control = Control();
  const int dpi = control->CurrentPPI();
  TRect client;
  GetClientRect(Handle(), &client);
  // The root element is painted over the whole client area before any pane.
  style->DrawElement(dc, TCustomStyleServices::GetElementDetails(tsStatusRoot), client, nullptr, dpi);
  const TThemedElementDetails pane = TCustomStyleServices::GetElementDetails(tsPane);
  const TColor textColor = style->GetStyleFontColor(control->Enabled() ? sfStatusPanelTextNormal
                                                                       : sfStatusPanelTextDisabled);
  const bool rtl = control->UseRightToLeftAlignment();
  // Reading-order flags only: the horizontal alignment is chosen separately for each pane.
  const UINT rtlFlags = control->DrawTextBiDiModeFlagsReadingOnly();
  const int extra = Scale(5, dpi);
  auto* bar = dynamic_cast<TStatusBar*>(control);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(control->Font()->Handle()));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  // The font and background mode are put back by this destructor on every exit, including the
  // early return after an owner-draw handler.
  struct Restore {
    HDC Dc;
    HGDIOBJ Font;
    int Mode;
    ~Restore() {
      SetBkMode(Dc, Mode);
      SelectObject(Dc, Font);
    }
  } restore{dc, oldFont, oldMode};
  // The last pane runs past the edge, so no pane border shows there.
  auto extend = [&](TRect& r) {
    // extra is 5 pixels at 96 DPI past the client's end edge, which is the left edge when right to
    // left.
    if (rtl) r.Left = client.Left - extra;
    else r.Right = client.Right + extra;
  };

  // In simple mode one pane spans the bar, inset by the native borders: borders[0] horizontal and
  // borders[1] vertical.
  if (SendMessageW(Handle(), SB_ISSIMPLE, 0, 0)) {
    int borders[3] = {0, 0, 0};
    SendMessageW(Handle(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    TRect r(client.Left + borders[0], client.Top + borders[1], client.Right - borders[0],
            client.Bottom - borders[1]);
    extend(r);
    style->DrawElement(dc, pane, r, nullptr, dpi);
    PaintGrip(dc, dpi);
    String text;
    if (bar) {
      text = bar->SimpleText();
    } else {
      Char buffer[256];
      // A bar that is not a VCL status bar has its simple text read through the control, up to 256
      // characters.
      SendMessageW(Handle(), SB_GETTEXTW, MAKEWPARAM(SB_SIMPLEID, 256), reinterpret_cast<LPARAM>(buffer));
      text = buffer;
    }
    TRect tr = r;
    // The text is inset 2 pixels at 96 DPI at each side and kept clear of the grip.
    tr.Inflate(-Scale(2, dpi), 0);
    if (GripShown()) {
      int grip = MulDiv(17, dpi, 96);
      if (rtl) tr.Left = std::max(tr.Left, client.Left + grip);
      else tr.Right = std::min(tr.Right, client.Right - grip);
    }
    style->DrawText(dc, pane, text, tr, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | rtlFlags, textColor, dpi);
    return true;
  }

  // The VCL panel count is used when there is one, otherwise the native part count.
  int count = bar ? bar->Panels()->Count() : int(SendMessageW(Handle(), SB_GETPARTS, 0, 0));
  for (int i = 0; i < count; ++i) {
    TRect r;
    // Parts whose rectangle cannot be read, or is empty, are skipped.
    if (!SendMessageW(Handle(), SB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)) || r.IsEmpty()) continue;
    const bool last = i == count - 1;
    if (last) extend(r);
    style->DrawElement(dc, pane, r, nullptr, dpi);
    if (last) PaintGrip(dc, dpi);
    TRect tr = r;
    tr.Inflate(-1, -1);
    if (last) {  // cut long texts at the client's edge or the grip, not past them
      // Without a grip, the last pane's text still stops one pixel inside the client edge.
      int edge = GripShown() ? MulDiv(17, dpi, 96) : 1;
      if (rtl) tr.Left = std::max(tr.Left, client.Left + edge);
      else tr.Right = std::min(tr.Right, client.Right - edge);
    }
    if (!bar) {
      LRESULT info = SendMessageW(Handle(), SB_GETTEXTLENGTHW, WPARAM(i), 0);
      // For an owner-drawn native part the text field does not hold its text, so nothing is drawn
      // in it.
      if (HIWORD(DWORD(info)) & SBT_OWNERDRAW) continue;
      // The buffer holds the reported length plus the terminator, which is then cut off.
      String text(size_t(LOWORD(DWORD(info))) + 1, u'\0');
      SendMessageW(Handle(), SB_GETTEXTW, MAKEWPARAM(i, WORD(text.size())), reinterpret_cast<LPARAM>(text.data()));
      text.resize(text.size() - 1);
      tr.Inflate(-Scale(2, dpi), 0);
      style->DrawText(dc, pane, text, tr, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | rtlFlags, textColor, dpi);
      continue;
    }
    TStatusPanel* panel = bar->Panels()->Items(i);
    if (panel->Style() == psOwnerDraw) {
      // An owner-drawn panel with no handler is left as just its pane.
      if (!bar->OnDrawPanel) continue;
      TControl::TDestroyCheck alive(bar);
      {
        // Unbound and unlocked again even when the handler raises.
        TCanvasBinding binding(bar->Canvas(), dc);
        // The density is set before Assign, so the bar's font is taken at this DPI. The colour
        // comes from the style, and the brush is clear over the pane.
        bar->Canvas()->Font()->SetPixelsPerInch(dpi);
        bar->Canvas()->Font()->Assign(bar->Font());
        bar->Canvas()->Font()->SetColor(textColor);
        bar->Canvas()->Brush()->SetStyle(bsClear);
        bar->OnDrawPanel(bar, panel, tr);
        // A handler that freed the bar ends painting at once, and false reports that.
        if (alive.Destroyed()) return false;
      }
      // Deleted panels shorten the loop, so later indexes never reach past the panel list.
      count = std::min(count, bar->Panels()->Count());  // a handler may delete panels
      continue;
    }
    if (panel->Text().empty()) continue;
    tr.Inflate(-Scale(2, dpi), 0);
    UINT align = AlignFlags(panel->Alignment());
    // Right to left swaps left and right alignment, while centre stays.
    if (rtl && align != DT_CENTER) align = align == DT_LEFT ? DT_RIGHT : DT_LEFT;
    style->DrawText(dc, pane, panel->Text(), tr,
                    DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | align | rtlFlags, textColor, dpi);
  }
  return true;
}

// ---- registration -------------------------------------------------------------------------------

void RegisterKxStatusBarClasses() {
  // The host's status bar classes are registered before this one, which derives from them.
  RegisterStatusBarClasses();
  RegisterClasses({&TkxStatusBar::Class});
}

void RegisterKxStatusBarStyleHooks() {
  // The hook is registered only when a different hook class or none is in place, so repeated calls
  // register it once.
  if (TStyleManager::StyleHookClassOf(TkxStatusBar::Class) != StyleHookClass<TkxStatusBarStyleHook>())
    TStyleManager::RegisterStyleHook(TkxStatusBar::Class, StyleHookClass<TkxStatusBarStyleHook>());
}

void UnregisterKxStatusBarStyleHooks() {
  TStyleManager::UnRegisterStyleHook(TkxStatusBar::Class, StyleHookClass<TkxStatusBarStyleHook>());
}

}  // namespace kx
