// TkxCalcEdit: value, clamping, the typing filter, the currency display, and the calculator
// pop-up (TkxPopupCalculatorForm): its window, opening, placement, accepting and closing.
#include "advanced/kxCalcEdit.h"

#include <algorithm>
#include <cmath>

#include "advanced/kxPopupMouseHook.h"
#include "controls/kxAccessPopup.h"
#include "controls/kxCustomControl.h"
#include "controls/kxLabels.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "images/kxImageCollection.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Screen.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

// ---- TkxPopupCalculatorForm ----------------------------------------------------------------------

TkxPopupCalculatorForm::TkxPopupCalculatorForm(TComponent* owner) : TkxPanel(owner) {
  // Implements a numeric edit that keeps a clamped double value in step with its text, filters
  // keys so only numeric text can be typed, can paint the value as currency, and opens a
  // calculator in a pop-up window below itself. The edit owns the pop-up (TkxPopupCalculatorForm),
  // a display strip above a calculator panel, which calls back into the edit through CalcEdit on
  // OK and Cancel. DropDown configures, sizes and places the pop-up and registers the popup mouse
  // hook; CloseUp hides it and unregisters. The StopCheck and FromEdit flags, set for a scope,
  // keep Change from re-parsing text the edit writes itself.
  SetBorderStyle(kxpbsFlat);
  SetShowCaption(false);
  FControlStyle.Include(csNoDesignVisible);
  FControlStyle.Include(csReplicatable);
  // The display strip, 25 pixels high and right-aligned, starts at "0" and is handed to the
  // calculator panel as its display control.
  FDisplayLabel = new TkxPanel(this);
  FDisplayLabel->SetParent(this);
  FDisplayLabel->SetAlign(alTop);
  FDisplayLabel->SetHeight(25);
  FDisplayLabel->SetStyleKind(kxpsEdit);
  FDisplayLabel->SetAlignment(taRightJustify);
  FDisplayLabel->SetShowCaption(true);
  FDisplayLabel->SetText(u"0");
  FCalcPanel = new TCalculatorPanel(this);
  FCalcPanel->SetParent(this);
  // Below the display strip: controls aligned to the same edge keep their order by position.
  FCalcPanel->SetTop(FDisplayLabel->Height());
  FCalcPanel->SetAlign(alTop);
  FCalcPanel->SetDisplayControl(FDisplayLabel);
  // OK hands the panel's value to the edit; Cancel only closes.
  FCalcPanel->SetOnOk(TNotifyEvent(this, &TkxPopupCalculatorForm::Accept));
  FCalcPanel->SetOnCancel(TNotifyEvent(this, &TkxPopupCalculatorForm::Cancel));
}

void TkxPopupCalculatorForm::CreateParams(TCreateParams& params) {
  TkxPanel::CreateParams(params);
  // A window of its own above the form (owned by the parent's top-level window), placed in
  // screen coordinates; it never takes the activation, so the edit keeps focus and caret.
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOOLWINDOW;
  if (UseRightToLeftReading()) params.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftScrollBar()) params.ExStyle |= WS_EX_LEFTSCROLLBAR;
  if (UseRightToLeftAlignment()) params.ExStyle |= WS_EX_RIGHT;
  // Class styles: the screen under the pop-up is saved while it shows, and it casts a drop shadow.
  params.WindowClass.style = CS_SAVEBITS | CS_DROPSHADOW;
}

void TkxPopupCalculatorForm::WMMouseActivate(TMessage& m) { m.Result = MA_NOACTIVATE; }

// X and Y are the screen coordinates worked out in DropDown; the size set there is kept.
void TkxPopupCalculatorForm::Show(int X, int Y) {
  SetBounds(X, Y, Width(), Height());
  SetVisible(true);
}

void TkxPopupCalculatorForm::Hide() { SetVisible(false); }

// CalcEdit is the back-pointer the owning edit sets; without it OK and Cancel do nothing.
void TkxPopupCalculatorForm::Accept(TObject*) {
  if (CalcEdit) CalcEdit->AcceptCalculator();
}

void TkxPopupCalculatorForm::Cancel(TObject*) {
  if (CalcEdit) CalcEdit->CloseUp();
}

// ---- TkxCalcEdit -----------------------------------------------------------------------------------

TkxCalcEdit::TkxCalcEdit(TComponent* owner) : TkxCustomEdit(owner) {
  FCalcFont = std::make_unique<TFont>();
  FCalcFont->Assign(Font());
  {
    // The initial "0" is written with StopCheck set, so Change leaves the value alone.
    TFlagScope fromValue(StopCheck);
    SetText(u"0");
  }
  SetWidth(120);
  SetHeight(20);
  // The pop-up is owned by the edit; it gets the edit as parent only outside design time.
  FCalc = new TkxPopupCalculatorForm(this);
  FCalc->CalcEdit = this;
  FCalc->SetVisible(false);
  if (!ComponentState().Contains(csDesigning)) FCalc->SetParent(this);
  RightButton()->SetShowEllipses(true);
  RightButton()->SetVisible(true);
  // The right button, shown with ellipses, toggles the pop-up.
  SetOnRightButtonClick(TNotifyEvent(this, &TkxCalcEdit::ButtonClick));
}

TkxCalcEdit::~TkxCalcEdit() {
  // Never left registered: the hook would send to freed memory.
  RemovePopupMouseHook(this);
}

void TkxCalcEdit::SetDisplayType(TkxNumEditDisplayType v) {
  FDisplayType = v;
  // Currency display forces two decimal places; switching back leaves Decimal at 2.
  if (v == kxedtCurrency) FDecimal = 2;
  Invalidate();
}

// Precision is held within 0 .. 255 digits, decimal places within 0 .. 15.
void TkxCalcEdit::SetPrecision(int v) { FPrecision = std::clamp(v, 0, 255); }

void TkxCalcEdit::SetDecimal(int v) { FDecimal = std::clamp(v, 0, 15); }

void TkxCalcEdit::SetValueType(TkxValueType v) {
  FValueType = v;
  // Integer values step by whole numbers: the increment is rounded half away from zero (2.5 to 3),
  // and a result of 0 becomes 1 (0.4 to 0 to 1).
  if (v == kxvtInteger) {
    FIncrement = std::round(FIncrement);
    if (FIncrement == 0) FIncrement = 1;
  }
}

void TkxCalcEdit::SetCalcWallpapers(TkxCustomImageCollection* v) {
  if (FCalcWallpapers == v) return;
  if (FCalcWallpapers) FCalcWallpapers->RemoveFreeNotification(this);
  FCalcWallpapers = v;
  // Free notification makes Notification clear the pointer when the collection is destroyed.
  if (v) v->FreeNotification(this);
}

void TkxCalcEdit::Notification(TComponent* component, TOperation operation) {
  TkxCustomEdit::Notification(component, operation);
  if (operation != opRemove) return;
  // A removed collection is dropped from the edit and from the calculator panel, which received it
  // in DropDown.
  if (component == FCalcWallpapers) {
    FCalcWallpapers = nullptr;
    if (FCalc) FCalc->FCalcPanel->SetWallpapers(nullptr);
  }
  // Once the pop-up is gone FCalc is null, which the pop-up paths test before use.
  if (component == FCalc) FCalc = nullptr;
}

double TkxCalcEdit::CheckValue(double v) const {
  // Equal limits (both 0 by default) mean no range. Example: limits 10 and 20 turn 25 into 20 and
  // 5 into 10.
  if (FMinValue != FMaxValue) {
    if (v < FMinValue) return FMinValue;
    if (v > FMaxValue) return FMaxValue;
  }
  return v;
}

String TkxCalcEdit::ValueText(double v) const {
  // Float values show FDecimal fixed places.
  if (FValueType == kxvtFloat) return FloatToStrF(v, ffFixed, 15, FDecimal);
  // Rounded and held inside the 64-bit range, so that a huge value never overflows.
  const double r = std::clamp(std::nearbyint(v), -9.2e18, 9.2e18);
  // std::nearbyint above rounds half to even under the default rounding mode, so 2.5 shows as 2.
  return IntToStr(Int64(r));
}

void TkxCalcEdit::WriteText(const String& text) {
  // StopCheck keeps Change from re-parsing text the edit writes from its value.
  TFlagScope fromValue(StopCheck);
  SetText(text);
}

void TkxCalcEdit::SetValue(double x) {
  if (!std::isfinite(x)) return;  // NaN or an infinity: the value in force stays
  const double v = CheckValue(x);
  // The read-only check is armed only by AcceptCalculator; a read-only edit then refuses only a
  // value that differs from the current one.
  if (FCheckIsReadOnly && IsReadOnly() && v != FValue) return;
  FValue = v;
  WriteText(ValueText(v));
}

// Accepts digits, a leading minus and, for floats, one decimal separator that is not first: "-5"
// and "5." pass, while "-", ".5" and "1.2.3" fail.
bool TkxCalcEdit::IsNumText(const String& text) const {
  if (text.empty() || text == u"-") return false;
  const Char sep = FormatSettings().DecimalSeparator;
  int seps = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c >= u'0' && c <= u'9') continue;
    if (c == u'-' && i == 0) continue;
    if (FValueType == kxvtFloat && c == sep && i > 0 && ++seps == 1) continue;
    return false;
  }
  return true;
}

void TkxCalcEdit::Change() {
  // FromEdit marks the rewrite made below, which must not be handled again.
  if (FromEdit) return;
  const String text = Text();
  double v = 0;
  // A number in the making ("-" or "5" on the way to "50") is left as typed: the text is
  // rewritten only when typing on cannot bring it into the range.
  if (!StopCheck && IsNumText(text) && TryStrToFloat(text, v) && std::isfinite(v)) {
    if (FValueType == kxvtInteger) v = std::nearbyint(v);
    const double c = CheckValue(v);
    // The value follows the clamped number even while the text stays as typed; FocusLost later
    // makes the two agree.
    if (c != FValue) FValue = c;
    // Examples: limits 10 to 20, "5" stays (typing on can give 15), "25" becomes "20"; limits -20
    // to -10, "-5" stays, "-25" becomes "-20"; with a positive minimum a negative entry is
    // rewritten at once.
    const bool cannotRecover = ((c >= 0 || v >= 0) && v > c) || (c < 0 && v < 0 && v < c) ||
                               (FMinValue > 0 && v < 0) || (FMaxValue < 0 && v > 0);
    if (cannotRecover && c != v) {
      TFlagScope own(FromEdit);
      const String t = ValueText(c);
      SetText(t);
      // The caret goes to the end of the rewritten text.
      SetSelStart(int(t.size()));
    }
  }
  TkxCustomEdit::Change();
}

bool TkxCalcEdit::RejectsChar(Char c) {
  const Char sep = FormatSettings().DecimalSeparator;
  const bool control = c < 32 && c != u'\r';
  const bool digit = c >= u'0' && c <= u'9';
  // Control keys pass, except backspace in a read-only edit.
  if (control) return ReadOnly() && c == 8;
  if (ReadOnly()) return true;
  // Only digits, a minus and, for floats, the decimal separator can be typed.
  if (!(digit || c == u'-' || (FValueType == kxvtFloat && c == sep))) return true;
  // Judged on the text the key would make: the selection replaced by it.
  const String text = Text();
  // Selection start and length are held inside the text before the would-be text is built.
  const size_t start = std::min(size_t(std::max(SelStart(), 0)), text.size());
  const size_t len = std::min(size_t(std::max(SelLength(), 0)), text.size() - start);
  const String rest = text.substr(0, start) + text.substr(start + len);
  // A second separator, or one in first place, is refused; a minus is allowed only once and only
  // in first place.
  if (c == sep) return rest.find(sep) != String::npos || start == 0;
  if (c == u'-') return rest.find(u'-') != String::npos || start != 0;
  // A digit: no more decimals than Decimal, and nothing before a leading "-".
  if (start == 0 && !rest.empty() && rest[0] == u'-') return true;
  if (FValueType == kxvtFloat) {
    const size_t p = rest.find(sep);
    // Counts the separator together with the decimals after it. Example: Decimal 2, rest "1.25": p
    // = 1 and 4 - 1 = 3 > 2, refused; rest "1.2" gives 2, so a second decimal is allowed.
    if (p != String::npos && start > p && int(rest.size() - p) > FDecimal) return true;
  }
  return false;
}

void TkxCalcEdit::KeyPress(Char& key) {
  // A refused key becomes 0, with a beep, before the base class sees it.
  if (key != 0 && RejectsChar(key)) {
    key = 0;
    MessageBeep(0);
  }
  TkxCustomEdit::KeyPress(key);
}

void TkxCalcEdit::KeyDown(Word& key, TShiftState shift) {
  // Escape closes an open calculator and is consumed; otherwise it goes on as usual.
  if (key == VK_ESCAPE && IsPopupVisible()) {
    CloseUp();
    key = 0;
    return;
  }
  TkxCustomEdit::KeyDown(key, shift);
}

bool TkxCalcEdit::DrawCustomText(HDC dc) {
  if (FDisplayType != kxedtCurrency) return TkxCustomEdit::DrawCustomText(dc);
  // Currency is painted from FValue rather than from the text; true tells the base class the text
  // is drawn.
  DrawCurrencyText(this, dc, FValue);
  return true;
}

void TkxCalcEdit::ChangeScale(int M, int D, bool isDpiChange) {
  TkxCustomEdit::ChangeScale(M, D, isDpiChange);
  // Only a real change of scale resizes the calc font, and its pixels per inch follow only on a
  // DPI change. Example: height -12 going from 96 to 144 becomes -18.
  if (M == D || M <= 0 || D <= 0) return;
  if (isDpiChange) FCalcFont->SetPixelsPerInch(MulDiv(FCalcFont->PixelsPerInch(), M, D));
  FCalcFont->SetHeight(MulDiv(FCalcFont->Height(), M, D));
}

bool TkxCalcEdit::IsPopupVisible() const { return FCalc && FCalc->Visible(); }

void TkxCalcEdit::ButtonClick(TObject*) {
  if (IsPopupVisible()) CloseUp();
  else DropDown();
}

void TkxCalcEdit::DropDown() {
  // Needs the pop-up, a window handle for placement, and the pop-up not already shown.
  if (!FCalc || IsPopupVisible() || !HandleAllocated()) return;
  TCalculatorPanel* panel = FCalc->FCalcPanel;
  // Every opening reapplies the edit's calculator settings, so property changes show on the next
  // drop-down.
  const TkxPanelStyleKind kind = FCalcBackgroundStyle == kxcbsPanel ? kxpsPanel : kxpsFormBackground;
  panel->SetWallpapers(FCalcWallpapers);
  panel->SetWallpaperIndex(FCalcWallpaperIndex);
  panel->SetStyleKind(kind);
  FCalc->SetStyleKind(kind);
  FCalc->FDisplayLabel->Font()->Assign(FCalcFont.get());
  if (TkxLabel* m = panel->MemoryLabel()) m->Font()->Assign(FCalcFont.get());
  for (int i = 0; i < panel->ControlCount(); ++i) {
    auto* key = dynamic_cast<TCalcButton*>(panel->Controls(i));
    if (!key) continue;
    key->Font()->Assign(FCalcFont.get());
    key->SetStyleKind(FCalcButtonStyle == kxcbsPushButton ? kxbsPushButton : kxbsToolButtonTransparent);
  }
  panel->SetButtonAnimation(FCalcButtonAnimation);
  panel->SetMemory(FMemory);
  // The panel gets at least 2 digits of precision.
  panel->SetPrecision(std::max(FPrecision, 2));
  // The drop-down calculator stays silent; errors show in its display.
  panel->SetBeepOnError(false);
  // A non-zero value is loaded into the display with status csFirst and operator '='; a zero value
  // leaves the panel's display as it was.
  if (FValue != 0) {
    panel->SetStatus(csFirst);
    panel->SetDisplayValue(FValue);
    panel->SetOperator(u'=');
  }

  const double scale = CurrentPPI() / 96.0;
  // Width is 210 pixels at 96 DPI plus 10; height is the panel plus the display plus 2. Example:
  // at 144 PPI, 210 × 1.5 = 315, + 10 = 325.
  const int w = int(std::lround(210 * scale)) + 10;
  const int h = panel->Height() + FCalc->FDisplayLabel->Height() + 2;
  FCalc->SetBounds(FCalc->Left(), FCalc->Top(), w, h);
  // The keys read right to left as the edit does (the pop-up takes the edit's BiDiMode).
  panel->SetMirrored(UseRightToLeftAlignment());
  TRect r;
  GetWindowRect(Handle(), &r);
  // The work area of the monitor showing the edit is used when there is one, else the screen's.
  TRect wa = Screen->WorkAreaRect();
  if (TMonitor* mon = Screen->MonitorFromWindow(Handle())) wa = mon->WorkareaRect();
  // Below the edit by default, above it when the bottom would overflow; shifted left to fit the
  // right edge, then held at the left edge, which wins on a too-narrow area.
  int x = r.Left, y = r.Bottom;
  if (y + h > wa.Bottom) y = r.Top - h;
  if (x + w > wa.Right) x = wa.Right - w;
  if (x < wa.Left) x = wa.Left;
  FCalc->Show(x, y);
  // The right button shows the dropped-down look while the pop-up is open.
  RightButton()->FDropDown = true;
  Invalidate();
  // Registered after the pop-up is shown; CloseUp removes it.
  InstallPopupMouseHook(this);
}

void TkxCalcEdit::CloseUp() {
  // The hook is removed before the visibility test, so a call with the pop-up already hidden still
  // unregisters.
  RemovePopupMouseHook(this);
  if (!IsPopupVisible()) return;
  FCalc->Hide();
  RightButton()->FDropDown = false;
  Invalidate();
}

void TkxCalcEdit::AcceptCalculator() {
  if (FCalc) {
    // The flag makes SetValue refuse a changed value on a read-only edit; a NaN or infinite
    // display value is dropped, and the pop-up closes in every case.
    TFlagScope readOnly(FCheckIsReadOnly);
    const double v = FCalc->FCalcPanel->DisplayValue();
    if (std::isfinite(v)) SetValue(v);
  }
  CloseUp();
}

void TkxCalcEdit::FocusLost() {
  CloseUp();
  // A number left in the making (below the minimum, or "-") shows the value it stands for.
  if (Text() != ValueText(FValue)) WriteText(ValueText(FValue));
}

void TkxCalcEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETOBJECT:
      TkxCustomEdit::WndProc(m);  // the edit's text first
      // OBJID_KXINFO with a non-null WParam asks for the pop-up's accessible description; its
      // action toggles the pop-up.
      if (m.LParam == OBJID_KXINFO && m.WParam)
        DescribePopup(*reinterpret_cast<TAccessibleInfo*>(m.WParam), IsPopupVisible(), [this] {
          if (IsPopupVisible()) CloseUp();
          else DropDown();
        });
      return;
    case WM_POPUPMOUSEDOWN: {
      const HWND under = reinterpret_cast<HWND>(m.WParam);
      // Closes on a press anywhere but the edit's own window or the pop-up's.
      const bool inside = HandleAllocated() && under == Handle();
      if (!inside && !IsPopupWindowOf(under, FCalc)) CloseUp();
      return;
    }
    case CM_CANCELMODE: {
      // Presses on the edit itself and in the calculator leave it open.
      auto* sender = reinterpret_cast<TControl*>(m.LParam);
      bool ours = sender == this;
      // Walks up from the sender through its parents to find the pop-up.
      for (TControl* c = sender; c && !ours; c = c->Parent()) ours = c == FCalc;
      if (!ours) CloseUp();
      break;
    }
    case WM_CHAR:
      // Typing goes on in the edit; the calculator closes.
      if (IsPopupVisible()) CloseUp();
      break;
    case WM_KILLFOCUS: {
      // The base handler can free the edit, so FocusLost runs only if it survives.
      TDestroyCheck alive(this);
      TkxCustomEdit::WndProc(m);
      if (!alive.Destroyed()) FocusLost();
      return;
    }
    default: break;
  }
  TkxCustomEdit::WndProc(m);
}

// ---- class metadata ------------------------------------------------------------------------------

const TClass TkxPopupCalculatorForm::Class =
    TClass::Define<TkxPopupCalculatorForm, TkxPanel>(u"TkxPopupCalculatorForm");

// Publishes the properties by name with getter, setter and default; Inherited entries only give a
// property the base class publishes a new default.
const TClass TkxCalcEdit::Class =
    TClass::Define<TkxCalcEdit, TkxCustomEdit>(u"TkxCalcEdit", [](auto& c) {
      using T = TkxCalcEdit;
      c.Property(u"DisplayType", &T::DisplayType, &T::SetDisplayType).Default(kxedtNumeric);
      c.Property(u"Precision", &T::Precision, &T::SetPrecision).Default(15);
      c.Property(u"Decimal", &T::Decimal, &T::SetDecimal).Default(2);
      c.Property(u"MinValue", &T::MinValue, &T::SetMinValue).Default(0.0);
      c.Property(u"MaxValue", &T::MaxValue, &T::SetMaxValue).Default(0.0);
      c.Property(u"Increment", &T::Increment, &T::SetIncrement).Default(1.0);
      c.Property(u"ValueType", &T::ValueType, &T::SetValueType).Default(kxvtFloat);
      c.Property(u"Value", &T::Value, &T::SetValue).Default(0.0);
      c.Property(u"CalcButtonAnimation", &T::CalcButtonAnimation, &T::SetCalcButtonAnimation)
          .Default(false);
      c.Property(u"CalcBackgroundStyle", &T::CalcBackgroundStyle, &T::SetCalcBackgroundStyle)
          .Default(kxcbsPanel);
      c.Property(u"CalcButtonStyle", &T::CalcButtonStyle, &T::SetCalcButtonStyle)
          .Default(kxcbsPushButton);
      c.Property(u"CalcWallpapers", &T::CalcWallpapers, &T::SetCalcWallpapers);
      c.Property(u"CalcWallpaperIndex", &T::CalcWallpaperIndex, &T::SetCalcWallpaperIndex)
          .Default(-1);
      c.Property(u"CalcFont", &T::CalcFont, &T::SetCalcFont);
      c.Property(u"LeftButton", &T::LeftButton, &T::SetLeftButton);
      c.Property(u"RightButton", &T::RightButton, &T::SetRightButton);
      c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
      c.Property(u"BorderKind", &T::BorderKind, &T::SetBorderKind).Default(kxebFrame);
      c.Property(u"FrameColor", &T::FrameColor, &T::SetFrameColor)
          .Idents(u"TColor")
          .Default(clBtnShadow);
      c.Property(u"FrameActiveColor", &T::FrameActiveColor, &T::SetFrameActiveColor)
          .Idents(u"TColor")
          .Default(clHighlight);
      c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
      c.Property(u"OnLeftButtonClick", &T::OnLeftButtonClick, &T::SetOnLeftButtonClick);
      c.Property(u"OnRightButtonClick", &T::OnRightButtonClick, &T::SetOnRightButtonClick);
      c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
      c.Property(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
      c.Inherited(u"AutoSize").Default(true);
      c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
      c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
      c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
      c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
    });

void RegisterKxCalcEditClasses() {
  // The static local runs the lambda once, so later calls do nothing; the base control classes are
  // registered before TkxCalcEdit.
  static const bool done = [] {
    RegisterKxControlClasses();
    RegisterClasses({&TkxCalcEdit::Class});
    return true;
  }();
  (void)done;
}

void InitializeCalcEdit() { RegisterKxCalcEditClasses(); }
void FinalizeCalcEdit() {}

}  // namespace kx
