// The month calendar that drops down from the host's date-time picker: the library's pop-up
// calendar placed under the picker, the keys the picker passes on, a day click choosing, and
// a press outside closing it without change.
#include "advanced/kxCalendar.h"
#include "advanced/kxPopupMouseHook.h"
#include "host/vcl/DateTimePicker.h"
#include "host/vcl/Screen.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// The picker's colours that differ from their defaults replace the style's.
TkxCalendarColors ColorsOf(const TMonthCalColors* c) {
  using C = TMonthCalColors;
  auto given = [](TColor v, TColor def) { return v == def ? clNone : v; };
  TkxCalendarColors k;
  k.Back = given(c->BackColor(), C::DefaultBackColor);
  k.Text = given(c->TextColor(), C::DefaultTextColor);
  k.TitleBack = given(c->TitleBackColor(), C::DefaultTitleBackColor);
  k.TitleText = given(c->TitleTextColor(), C::DefaultTitleTextColor);
  k.MonthBack = given(c->MonthBackColor(), C::DefaultMonthBackColor);
  return k;
}

class TkxPickerDropDown : public TObject, public TDateTimePickerDropDown {
 public:
  explicit TkxPickerDropDown(TDateTimePicker* picker) : FPicker(picker) {
    // Owned by the picker, so it goes with it; a pop-up the picker parents.
    FCalendar = new TkxPopupMonthCalendar(picker);
    FCalendar->SetVisible(false);
    FCalendar->SetParent(picker);
    FCalendar->SetOnNumberClick(TNotifyEvent(this, &TkxPickerDropDown::NumberClick));
    FCalendar->SetOnMouseUp(TMouseEvent(this, &TkxPickerDropDown::CalendarMouseUp));
    FOldWindowProc = FCalendar->WindowProc();
    FCalendar->SetWindowProc(TWndMethod(this, &TkxPickerDropDown::CalendarWndProc));
  }
  // Runs before the picker frees the calendar it owns.
  ~TkxPickerDropDown() override {
    RemovePopupMouseHook(FCalendar);
    FCalendar->SetWindowProc(FOldWindowProc);
  }

  void Show(const TRect& field, TDate date) override {
    FChosen = false;
    FCalendar->SetColors(ColorsOf(FPicker->CalColors()));
    FCalendar->SetDate(date);
    const int w = FCalendar->Width(), h = FCalendar->Height();
    TRect wa = Screen->WorkAreaRect();
    if (TMonitor* mon = Screen->MonitorFromWindow(FPicker->Handle())) wa = mon->WorkareaRect();
    int x = FPicker->CalAlignment() == dtaRight ? field.Right - w : field.Left, y = field.Bottom;
    if (y + h > wa.Bottom) y = field.Top - h;
    if (x + w > wa.Right) x = wa.Right - w;
    if (x < wa.Left) x = wa.Left;
    FCalendar->SetBounds(x, y, w, h);
    FCalendar->SetVisible(true);
    // Registered on the calendar: the picker's own window procedure stays as it is.
    InstallPopupMouseHook(FCalendar);
  }

  void Hide() override {
    RemovePopupMouseHook(FCalendar);
    FCalendar->SetVisible(false);
  }

  void Key(Word key) override {
    switch (key) {
      case VK_RETURN: FPicker->CloseUp(TDropDownClose::Accept, FCalendar->Date()); break;
      case VK_ESCAPE: FPicker->CloseUp(TDropDownClose::Cancel); break;
      case VK_PRIOR: FCalendar->PriorMonthClick(); break;
      case VK_NEXT: FCalendar->NextMonthClick(); break;
      case VK_LEFT: StepDays(-1); break;
      case VK_RIGHT: StepDays(1); break;
      case VK_UP: StepDays(-7); break;
      case VK_DOWN: StepDays(7); break;
      default: break;
    }
  }

  HWND Window() const override { return FCalendar->HandleAllocated() ? FCalendar->Handle() : nullptr; }

 private:
  void StepDays(int days) {
    const TDateTime d = FCalendar->Date() + days;
    if (d < EncodeDate(1, 1, 1) || d >= EncodeDate(9999, 12, 31) + 1) return;
    FCalendar->SetDate(d);
  }
  void NumberClick(TObject*) { FChosen = true; }
  // A day (or today) is chosen when the button comes up over it.
  void CalendarMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (!FChosen) return;
    FChosen = false;
    FPicker->CloseUp(TDropDownClose::Accept, FCalendar->Date());
  }
  void CalendarWndProc(TMessage& m) {
    if (m.Msg == WM_POPUPMOUSEDOWN) {
      // The picker (its button toggles the calendar itself), the calendar, its arrow buttons
      // and its month menu keep it open; a press anywhere else closes it without change.
      const HWND under = reinterpret_cast<HWND>(m.WParam);
      const bool ours = IsPopupWindowOf(under, FPicker) || IsPopupWindowOf(under, FCalendar);
      if (!ours && !FCalendar->MenuPopup()) FPicker->CloseUp(TDropDownClose::Cancel);
      return;
    }
    FOldWindowProc(m);
  }

  TDateTimePicker* FPicker;
  TkxPopupMonthCalendar* FCalendar = nullptr;
  TWndMethod FOldWindowProc;
  bool FChosen = false;
};

std::unique_ptr<TDateTimePickerDropDown> MakePickerDropDown(TDateTimePicker* picker) {
  return std::make_unique<TkxPickerDropDown>(picker);
}

}  // namespace

void RegisterPickerCalendar() { SetDateTimePickerDropDownFactory(&MakePickerDropDown); }

}  // namespace kx
