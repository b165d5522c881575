// TkxTrackEdit: typing filter, parsing, keys and wheel, and the pop-up track bar's placement
// and closing.
#include "controls/kxTrackEdit.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "controls/kxAccessPopup.h"
#include "controls/kxGalleryMenu.h"
#include "controls/kxHint.h"
#include "draw/kxStyleUtils.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Menus.h"

namespace kx {

using namespace vcl;

// The initial "0" is written with StopCheck raised, so Change does not parse it. The pop-up is a
// child of the edit with a back pointer to it, and its changes come back through PopupChanged.
TkxTrackEdit::TkxTrackEdit(TComponent* owner) : TkxCustomEdit(owner) {
  {
    TFlagScope fromValue(StopCheck);
    SetText(u"0");
  }
  FPopupTrackBar = new TkxPopupTrackBar(this);
  FPopupTrackBar->SetVisible(false);
  FPopupTrackBar->SetParent(this);
  FPopupTrackBar->TrackEdit = this;
  FPopupTrackBar->SetOnChange(TNotifyEvent(this, &TkxTrackEdit::PopupChanged));
  // The button shows a drop-down arrow: it opens the pop-up below.
  RightButton()->SetStyleKind(kxbsDropDownButton);
  RightButton()->SetVisible(true);
  SetOnRightButtonClick(TNotifyEvent(this, &TkxTrackEdit::ButtonClick));
}

// The pop-up's size in pixels; a negative one is taken as 0 (the automatic size).
void TkxTrackEdit::SetTrackBarWidth(int v) { FTrackBarWidth = std::max(v, 0); }

// Same rule as the width: for example, -3 is stored as 0, which means the automatic height.
void TkxTrackEdit::SetTrackBarHeight(int v) { FTrackBarHeight = std::max(v, 0); }

// The range clamp applies only when the bounds differ; the result is then forced into int.
// Examples: with 0..100, 250 gives 100; with 5..5, 250 stays 250; with 5..5, 3000000000 gives
// INT_MAX.
int TkxTrackEdit::CheckValue(Int64 v) const {
  if (FMinValue != FMaxValue) {
    if (v < FMinValue) v = FMinValue;
    else if (v > FMaxValue) v = FMaxValue;
  }
  return int(std::clamp<Int64>(v, INT_MIN, INT_MAX));
}

// StopCheck stops Change from parsing text that was produced from FValue itself, so the value is
// not read back in.
void TkxTrackEdit::WriteText(const String& text) {
  TFlagScope fromValue(StopCheck);
  SetText(text);
}

void TkxTrackEdit::SetValue(int v) {
  FValue = CheckValue(v);
  WriteText(IntToStr(FValue));
  // A closed pop-up is not updated here, because DropDown copies FValue into it when it opens.
  if (DroppedDown()) FPopupTrackBar->SetValue(FValue);
}

// Accepts an optional leading '-' followed only by digits, such as "-07". An empty string, a lone
// "-" and "12-3" are rejected.
bool TkxTrackEdit::IsNumText(const String& text) {
  if (text.empty() || text == u"-") return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c >= u'0' && c <= u'9') continue;
    if (c == u'-' && i == 0) continue;
    return false;
  }
  return true;
}

void TkxTrackEdit::Change() {
  // FromEdit is raised while this method rewrites the text itself, so the nested Change it
  // triggers returns at once.
  if (FromEdit) return;
  const String text = Text();
  if (!StopCheck && IsNumText(text)) {
    // Digits beyond the 64-bit range read as that range's end: the clamp below settles them.
    Int64 v = 0;
    if (!TryStrToInt64(text, v)) v = text[0] == u'-' ? LLONG_MIN : LLONG_MAX;
    const Int64 c = CheckValue(v);
    // FValue always takes the clamped number, even while the text still shows the typed one.
    FValue = int(c);
    // The text is corrected only when typing more digits cannot bring the value back into range.
    // With 5..100, typing "2" keeps "2", since "20" is still reachable, although FValue becomes 5.
    // Typing "250" is rewritten to "100" with the caret at the end.
    const bool cannotRecover = (c < 0 && v < 0 && v < c) || (!(c < 0 && v < 0) && c < v) ||
                               (FMinValue > 0 && v < 0) || (FMinValue < 0 && v > 0);
    if (cannotRecover && c != v) {
      TFlagScope own(FromEdit);
      const String t = IntToStr(c);
      SetText(t);
      SetSelStart(int(t.size()));
    }
  }
  // The inherited Change still runs for text written under StopCheck or with an unreadable number.
  TkxCustomEdit::Change();
}

void TkxTrackEdit::KeyPress(Char& key) {
  // Control characters other than Enter always pass. A '-' is accepted only while the text
  // contains none.
  const bool control = key < 32 && key != u'\r';
  bool accepted = control || (key >= u'0' && key <= u'9') ||
                  (key == u'-' && Text().find(u'-') == String::npos);
  // A read-only edit accepts only control keys, and not Backspace (8).
  if (ReadOnly()) accepted = control && key != 8;
  if (!accepted) {
    key = 0;
    MessageBeep(0);
  }
  TkxCustomEdit::KeyPress(key);
}

void TkxTrackEdit::StepBy(int delta) {
  // A read-only edit refuses the user's steps, as it refuses typing.
  if (ReadOnly()) return;
  // The sum is formed in 64 bits and clamped to int, so a step at INT_MAX cannot overflow. While
  // the pop-up is open, its value is stepped instead of FValue.
  if (DroppedDown()) FPopupTrackBar->SetValue(int(std::clamp<Int64>(
                         Int64(FPopupTrackBar->Value()) + delta, INT_MIN, INT_MAX)));
  else SetValue(int(std::clamp<Int64>(Int64(FValue) + delta, INT_MIN, INT_MAX)));
}

void TkxTrackEdit::KeyDown(Word& key, TShiftState shift) {
  // Alt+Down opens or closes the pop-up; the focus stays here.
  if (key == VK_DOWN && shift.Contains(ssAlt)) {
    if (DroppedDown()) CloseUp();
    else DropDown();
    // Zeroing the key keeps the inherited KeyDown from handling it.
    key = 0;
    return;
  }
  // The inherited handler runs first; the value is stepped only if the key is still Up or Down
  // afterwards.
  TkxCustomEdit::KeyDown(key, shift);
  if (!FSupportUpDownKeys) return;
  if (key == VK_UP) StepBy(FIncrement);
  else if (key == VK_DOWN) StepBy(-FIncrement);
}

void TkxTrackEdit::ButtonClick(TObject*) {
  if (DroppedDown()) CloseUp();
  else DropDown();
}

void TkxTrackEdit::PopupChanged(TObject*) {
  // Returning on an equal value ends the round trip in which SetValue pushes the value back into
  // the open pop-up.
  if (FPopupTrackBar->Value() == FValue) return;
  // A read-only edit shows its value in the pop-up but never takes one from it.
  if (ReadOnly()) FPopupTrackBar->SetValue(FValue);
  else SetValue(FPopupTrackBar->Value());
}

void TkxTrackEdit::DropDown() {
  if (!HandleAllocated() || DroppedDown()) return;
  // Example: at 144 PPI the scale is 1.5, so an edit 21 pixels high gives an automatic height of
  // lround(28.5) = 29, or 36 under a custom style.
  const double scale = CurrentPPI() / 96.0;
  const int w = FTrackBarWidth ? FTrackBarWidth : Width();
  const int h = FTrackBarHeight ? FTrackBarHeight
                                : int(std::lround(Height() + scale * (IsCustomStyle(this) ? 10 : 5)));
  FPopupTrackBar->SetMinValue(FMinValue);
  FPopupTrackBar->SetMaxValue(FMaxValue);
  FPopupTrackBar->SetValue(FValue);
  TRect r;
  GetWindowRect(Handle(), &r);
  // With kxtbpLeft and a different width, the pop-up's right edge lines up with the edit's right
  // edge.
  int x = FPopupKind == kxtbpLeft && w != Width() ? r.Right - w : r.Left;
  int y = r.Bottom;
  const TRect wa = TkxGalleryMenuPopupWindow::PopupWorkArea();
  // The pop-up is kept inside the work area horizontally. If it would cross the bottom, it opens
  // above the edit instead.
  if (x + w > wa.Right) x = wa.Right - w;
  else if (x < wa.Left) x = wa.Left;
  if (y + h > wa.Bottom) y = r.Top - h;
  FPopupTrackBar->SetBounds(x, y, w, h);
  FPopupTrackBar->SetVisible(true);
  // The button's FDropDown flag is set and the edit invalidated so that they repaint in the open
  // state.
  RightButton()->FDropDown = true;
  Invalidate();
}

void TkxTrackEdit::CloseUp() {
  if (!DroppedDown()) return;
  FPopupTrackBar->SetVisible(false);
  RightButton()->FDropDown = false;
  Invalidate();
}

void TkxTrackEdit::ChangeScale(int M, int D, bool isDpiChange) {
  // Only explicit sizes are scaled; 0 stays automatic. For example, a width of 120 at M=144, D=96
  // becomes 180.
  if (FTrackBarWidth) FTrackBarWidth = MulDiv(FTrackBarWidth, M, D);
  if (FTrackBarHeight) FTrackBarHeight = MulDiv(FTrackBarHeight, M, D);
  TkxCustomEdit::ChangeScale(M, D, isDpiChange);
}

void TkxTrackEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_CHAR:
      // Escape closes the pop-up and is still passed on to the edit.
      if (m.WParam == VK_ESCAPE && DroppedDown()) CloseUp();
      break;
    case CM_CANCELMODE:
      // A cancel-mode notice whose LParam is the pop-up itself leaves the pop-up open.
      if (m.LParam != reinterpret_cast<LPARAM>(FPopupTrackBar)) CloseUp();
      break;
    case WM_KILLFOCUS: {
      // The inherited handling may destroy the edit, so it is checked before the edit is touched
      // again.
      TDestroyCheck alive(this);
      TkxCustomEdit::WndProc(m);
      if (alive.Destroyed()) return;
      CloseUp();
      // Rewriting the text from FValue replaces a partial entry, such as "-" or an out-of-range
      // number, with the stored value.
      WriteText(IntToStr(FValue));
      return;
    }
    case WM_LBUTTONDBLCLK:
      if (FDblClickShowTrackBar && !DroppedDown()) DropDown();
      break;
    case WM_GETOBJECT:
      TkxCustomEdit::WndProc(m);  // the edit's text first
      if (m.LParam == OBJID_KXINFO && m.WParam) {
        // Its value can be read and set; the pop-up track bar opens as a drop-down would.
        auto& info = *reinterpret_cast<TAccessibleInfo*>(m.WParam);
        std::function<void(double)> set;
        // A setter is offered only when the edit is editable and enabled; incoming values are
        // rounded to the nearest integer.
        if (!ReadOnly() && Enabled()) set = [this](double x) { SetValue(int(std::lround(x))); };
        info.Value.Fill(FValue, FMinValue, FMaxValue, FIncrement, std::move(set));
        DescribePopup(info, DroppedDown(), [this] {
          if (DroppedDown()) CloseUp();
          else DropDown();
        });
      }
      return;
    case WM_MOUSEWHEEL: {
      // A backward turn adds, a forward turn subtracts, a step per completed notch.
      if (const int way = FWheel.Add(short(HIWORD(m.WParam)))) StepBy(way < 0 ? FIncrement : -FIncrement);
      // The message is marked handled and not passed on, so the inherited control does not also
      // use the wheel.
      m.Result = 1;
      return;
    }
    default: break;
  }
  TkxCustomEdit::WndProc(m);
}

const TClass TkxTrackEdit::Class =
    TClass::Define<TkxTrackEdit, TkxCustomEdit>(u"TkxTrackEdit", [](auto& c) {
      using T = TkxTrackEdit;
      c.Property(u"Increment", &T::Increment, &T::SetIncrement).Default(1);
      c.Property(u"DblClickShowTrackBar", &T::DblClickShowTrackBar, &T::SetDblClickShowTrackBar)
          .Default(false);
      c.Property(u"SupportUpDownKeys", &T::SupportUpDownKeys, &T::SetSupportUpDownKeys)
          .Default(true);
      c.Property(u"PopupKind", &T::PopupKind, &T::SetPopupKind).Default(kxtbpRight);
      // This property is stored in the pop-up track bar, not in the edit, and has no declared
      // default.
      c.Property(u"JumpWhenClick", &T::JumpWhenClick, &T::SetJumpWhenClick);
      c.Property(u"TrackBarWidth", &T::TrackBarWidth, &T::SetTrackBarWidth).Default(0);
      c.Property(u"TrackBarHeight", &T::TrackBarHeight, &T::SetTrackBarHeight).Default(0);
      c.Property(u"MinValue", &T::MinValue, &T::SetMinValue).Default(0);
      c.Property(u"MaxValue", &T::MaxValue, &T::SetMaxValue).Default(100);
      c.Property(u"Value", &T::Value, &T::SetValue).Default(0);
      c.Property(u"LeftButton", &T::LeftButton, &T::SetLeftButton);
      c.Property(u"RightButton", &T::RightButton, &T::SetRightButton);
      c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
      c.Property(u"BorderKind", &T::BorderKind, &T::SetBorderKind).Default(kxebFrame);
      c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
      // The buttons' hints go through it, as in the edit with buttons.
      c.Property(u"HintComponent", &T::HintComponent, &T::SetHintComponent);
      c.Property(u"EditMask", &T::EditMask, &T::SetEditMask);
      c.Property(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
      // AutoSize is inherited, but with its stream default changed to true.
      c.Inherited(u"AutoSize").Default(true);
      c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
      c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
      c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
    });

// Adds the class to the streaming registry so that TkxTrackEdit can be created by name when
// streams are read.
void RegisterKxTrackEditClasses() { RegisterClasses({&TkxTrackEdit::Class}); }

}  // namespace kx
