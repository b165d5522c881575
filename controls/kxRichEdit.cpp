// TkxRichEdit and TkxRichEditStyleHook (see kxRichEdit.h).
#include "controls/kxRichEdit.h"

#include <cstring>

#include "draw/kxStyleUtils.h"
#include "host/classes/TypInfo.h"
#include "host/themes/StyleServices.h"
#include "host/win/ctl/RichEdit.h"

using namespace vcl;

namespace kx {

// ---- TkxRichEdit -----------------------------------------------------------------------------

const TClass TkxRichEdit::Class = TClass::Define<TkxRichEdit, TRichEdit>(u"TkxRichEdit", [](auto& c) {
  // Declares StyleColors as a published property whose default, true, matches the initial value of
  // FStyleColors.
  c.Property(u"StyleColors", &TkxRichEdit::StyleColors, &TkxRichEdit::SetStyleColors).Default(true);
});

TkxRichEdit::TkxRichEdit(TComponent* owner) : TRichEdit(owner) {}

void TkxRichEdit::SetStyleColors(bool v) {
  // An unchanged value returns at once. Without a window handle the value is only stored.
  if (FStyleColors == v) return;
  FStyleColors = v;
  if (!HandleAllocated()) return;
  // The background colour is sent again and the text recoloured. RecolorText's EM_SETCHARFORMAT
  // passes through the style hook, which checks StyleColors through Styled, so the new setting
  // takes effect at once.
  SendBackgroundColor();
  RecolorText();
}

void TkxRichEdit::CreateParams(TCreateParams& params) {
  TRichEdit::CreateParams(params);
  // The class repaints the whole window whenever its width or height changes. This is needed
  // because WndProc never erases the background.
  params.WindowClass.style |= CS_HREDRAW | CS_VREDRAW;
}

void TkxRichEdit::RecolorText() {
  HWND h = HandleIfAllocated();
  if (!h) return;
  CHARFORMAT2W cf;  // the long record: a style hook gives it the back colour as well
  cf.dwMask = CFM_COLOR;
  // The colour is styled only when a custom style applies and the font follows it (seFont). In
  // that case it is the style's normal edit-box text colour.
  const bool styled = IsCustomStyle(this) && StyleElements().Contains(seFont);
  const TColor color = styled ? ControlStyleServices(this)->GetStyleFontColor(sfEditBoxTextNormal) : Font()->Color();
  // Without the style, the default window text colour (or clDefault) becomes CFE_AUTOCOLOR, so the
  // rich edit follows the system colour rather than a fixed RGB value.
  if (!styled && (color == clWindowText || color == clDefault)) cf.dwEffects = CFE_AUTOCOLOR;
  else cf.crTextColor = ColorToRGB(color);
  // Back to automatic back colours when the style no longer colours the text.
  if (!styled) {
    cf.dwMask |= CFM_BACKCOLOR;
    cf.dwEffects |= CFE_AUTOBACKCOLOR;
  }
  // SCF_ALL applies the format to all the text. When Styled is true, the style hook rewrites this
  // record into the style's colours.
  SendMessageW(h, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
}

void TkxRichEdit::WndProc(TMessage& m) {
  if (m.Msg == WM_ERASEBKGND) {
    // Reporting the background as erased without painting anything avoids a flash of the window
    // colour under the rich edit's own painting.
    m.Result = 1;  // the rich edit paints its whole client
    return;
  }
  TRichEdit::WndProc(m);
  // The text is recoloured after the inherited handling, so the new style is already in use. It is
  // skipped while the control is loading.
  if (m.Msg == CM_STYLECHANGED && !ComponentState().Contains(csLoading)) RecolorText();
}

// ---- TkxRichEditStyleHook --------------------------------------------------------------------

TkxRichEditStyleHook::TkxRichEditStyleHook(TWinControl* control) : TkxScrollingStyleHook(control) {
  // The rich edit paints its whole client itself.
  SetOverrideEraseBkgnd(false);
}

bool TkxRichEditStyleHook::Styled() const {
  // A TkxRichEdit follows its StyleColors. Any other rich edit is styled when its client follows
  // the style.
  if (auto* r = dynamic_cast<TkxRichEdit*>(Control())) return r->StyleColors();
  return StyleElementsContain(seClient);
}

void TkxRichEditStyleHook::WndProc(TMessage& m) {
  switch (m.Msg) {
    case EM_SETBKGNDCOLOR:
      if (Styled() && StyleElementsContain(seClient)) {
        // A WParam of 0 makes the rich edit use the colour in LParam, not the system colour. The
        // requested colour is replaced by the style's edit colour, or its disabled edit colour.
        m.WParam = 0;
        m.LParam = LPARAM(ColorToRGB(StyleServices()->GetStyleColor(Control()->Enabled() ? scEdit : scEditDisabled)));
      }
      break;
    case EM_SETCHARFORMAT: {
      const auto* given = reinterpret_cast<const CHARFORMATW*>(m.LParam);
      // Only colour-setting calls with a record, on a styled rich edit, are rewritten. Everything
      // else passes on unchanged.
      if (!given || !Styled() || !(given->dwMask & CFM_COLOR)) break;
      // Only the two known record sizes are copied, which also keeps the copy within cf.
      if (given->cbSize != sizeof(CHARFORMATW) && given->cbSize != sizeof(CHARFORMAT2W)) break;
      // A copy in the style's colours goes to the rich edit; the caller's record stays as it was.
      CHARFORMAT2W cf;
      // cbSize is copied along with the record, so the check below can still tell a short
      // CHARFORMATW from a CHARFORMAT2W.
      std::memcpy(static_cast<void*>(&cf), given, given->cbSize);
      const bool enabled = Control()->Enabled();
      if (StyleElementsContain(seFont))
        cf.crTextColor = ColorToRGB(StyleServices()->GetStyleFontColor(enabled ? sfEditBoxTextNormal : sfEditBoxTextDisabled));
      // Automatic text colour is cleared even without seFont, so the record's crTextColor is
      // always used. Only the longer record also carries a back colour, which is set to the
      // style's edit colour.
      cf.dwEffects &= ~CFE_AUTOCOLOR;
      if (cf.cbSize == sizeof(CHARFORMAT2W)) {
        cf.dwMask |= CFM_BACKCOLOR;
        cf.crBackColor = ColorToRGB(StyleServices()->GetStyleColor(enabled ? scEdit : scEditDisabled));
        cf.dwEffects &= ~CFE_AUTOBACKCOLOR;
      }
      m.Result = CallDefaultProc(EM_SETCHARFORMAT, m.WParam, reinterpret_cast<LPARAM>(&cf));
      // The rewritten copy has already reached the rich edit, so the original message is not
      // passed on.
      SetHandled(true);
      return;
    }
    default: break;
  }
  TkxScrollingStyleHook::WndProc(m);
  switch (m.Msg) {
    case CM_STYLEELEMENTSCHANGED:
    // Keeps erasing off after these notifications, as the constructor set it.
    case CM_COLORCHANGED: SetOverrideEraseBkgnd(false); break;
    case WM_WINDOWPOSCHANGED:
      // A move without a resize leaves the scroll bars alone. Only a size change repaints them.
      if (const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam); wp && !(wp->flags & SWP_NOSIZE))
        RepaintScrollBars();
      break;
    case CN_NOTIFY:
      if (const auto* nm = reinterpret_cast<const NMHDR*>(m.LParam); nm && nm->code == EN_SELCHANGE)
        RepaintScrollBars();
      break;
    default: break;
  }
}

void RegisterKxRichEditClasses() {
  // Registers the host's rich edit classes first, then TkxRichEdit.
  RegisterRichEditClasses();
  RegisterClass(&TkxRichEdit::Class);
}

}  // namespace kx
