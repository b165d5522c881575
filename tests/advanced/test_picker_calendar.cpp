// The host's date-time picker dropping the library's calendar: opened by its button, Alt+Down
// and F4; a day click or Enter choosing with one change (the time of day kept); Escape and a
// press elsewhere closing without one.
#include "advanced/kxCalendar.h"
#include "advanced/kxPopupMouseHook.h"
#include "host/vcl/DateTimePicker.h"
#include "tests/controls/EditsTest.h"

namespace {

using namespace edittest;

class TChanges : public TObject {
 public:
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

class PickerCalendar : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    RegisterPickerCalendar();
  }
  // The calendar a picker dropped.
  static TkxPopupMonthCalendar* CalendarOf(TDateTimePicker* p) {
    for (int i = 0; i < p->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TkxPopupMonthCalendar*>(p->Components(i))) return c;
    return nullptr;
  }
  static TPoint DayPoint(TkxPopupMonthCalendar* c, int day) {
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x)
        if (c->DayAtPoint(x, y) == day) return TPoint(x + 2, y + 2);
    ADD_FAILURE() << "day " << day << " not shown";
    return TPoint(0, 0);
  }
};

TEST_F(PickerCalendar, ChoosingADayChangesOnceAndEscapeOrAnOutsidePressChangesNothing) {
  auto* p = new TDateTimePicker(Form);
  p->SetParent(Form);
  p->SetBounds(10, 10, 186, 24);
  p->SetDateTime(EncodeDate(2024, 3, 15) + 0.5);
  auto* other = AddEdit(10, 200);
  TChanges changes;
  p->OnChange = TNotifyEvent(&changes, &TChanges::Changed);
  Pump();
  ASSERT_TRUE(p->HasDropDown());
  EXPECT_FALSE(p->Button()->Visible()) << "the drop-down button takes the up/down buttons' place";

  // The button drops the calendar under the field; a day click chooses and closes.
  const TRect b = p->DropButtonRect();
  ClickAt(p, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  ASSERT_TRUE(p->DroppedDown());
  TkxPopupMonthCalendar* c = CalendarOf(p);
  ASSERT_TRUE(c && c->Visible());
  EXPECT_EQ(c->Date(), EncodeDate(2024, 3, 15));
  EXPECT_GE(c->ClientToScreen(TPoint{0, 0}).Y, p->ClientToScreen(TPoint{0, p->ClientHeight()}).Y);
  Pump();
  const TPoint day = DayPoint(c, 20);
  ClickAt(c, day.X, day.Y);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_FALSE(c->Visible());
  EXPECT_EQ(p->DateTime(), EncodeDate(2024, 3, 20) + 0.5) << "the time of day is kept";
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(GetFocus(), p->Handle());
  EXPECT_EQ(PopupMouseHookControl(), nullptr);

  // Alt+Down opens, the arrows move the calendar's day, Escape drops the move.
  Key(VK_MENU, true);
  Stroke(VK_DOWN);
  Key(VK_MENU, false);
  ASSERT_TRUE(p->DroppedDown());
  Stroke(VK_RIGHT);
  Stroke(VK_DOWN);
  EXPECT_EQ(c->Date(), EncodeDate(2024, 3, 28));
  EXPECT_EQ(p->Date(), EncodeDate(2024, 3, 20)) << "nothing is chosen while it shows";
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->Date(), EncodeDate(2024, 3, 20));
  EXPECT_EQ(changes.Count, 1);

  // F4 opens, Enter takes the moved day.
  Stroke(VK_F4);
  ASSERT_TRUE(p->DroppedDown());
  Stroke(VK_LEFT);
  Stroke(VK_RETURN);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->Date(), EncodeDate(2024, 3, 19));
  EXPECT_EQ(changes.Count, 2);

  // A press on another control closes without a change.
  Stroke(VK_F4);
  Stroke(VK_UP);
  ClickAt(other, 5, 5);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->Date(), EncodeDate(2024, 3, 19));
  EXPECT_EQ(changes.Count, 2);
  EXPECT_EQ(PopupMouseHookControl(), nullptr);

  // Aligned right, the calendar's right edge is the picker's.
  p->SetCalAlignment(dtaRight);
  p->SetFocus();
  Stroke(VK_F4);
  ASSERT_TRUE(p->DroppedDown());
  TRect pw, cw;
  GetWindowRect(p->Handle(), &pw);
  GetWindowRect(c->Handle(), &cw);
  EXPECT_EQ(cw.Right, pw.Right);
  EXPECT_NE(cw.Left, pw.Left);
  Stroke(VK_ESCAPE);

  // Freed while it shows: no registration is left behind.
  Stroke(VK_F4);
  ASSERT_EQ(PopupMouseHookControl(), c);
  delete p;
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
}

}  // namespace
