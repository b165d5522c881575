// The host's date-time picker dropping the library's calendar: opened by its button, Alt+Down
// and F4; a day click or Enter choosing with one change (the time of day kept); Escape and a
// press elsewhere closing without one.
#include "advanced/kxCalendar.h"
#include "advanced/kxPopupMouseHook.h"
#include "host/classes/Filer.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/DateTimePicker.h"
#include "tests/win/WinTestUtil.h"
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

// CalColors read from a description paint the dropped calendar over a light and a dark style:
// the header band, the month behind the days and the day numbers; put back to their defaults,
// the style's colours return.
TEST_F(PickerCalendar, TheDroppedCalendarTakesThePickersCalColors) {
  const String date = IntToStr(int(EncodeDate(2024, 3, 15)));
  RegisterDateTimePickerClass();
  auto* p = dynamic_cast<TDateTimePicker*>(ReadComponentFromText(
      u"object Due: TDateTimePicker\n  Left = 10\n  Top = 10\n  Width = 186\n  Height = 24\n"
      u"  Date = " + date + u".0\n  CalColors.TitleBackColor = clNavy\n"
      u"  CalColors.TitleTextColor = clYellow\n  CalColors.MonthBackColor = 13434879\n"
      u"  CalColors.TextColor = clMaroon\nend\n",
      nullptr, u"picker.dfm"));
  ASSERT_TRUE(p);
  Form->InsertComponent(p);
  p->SetParent(Form);
  Pump();
  EXPECT_EQ(p->CalColors()->BackColor(), clWindow) << "not stored: its default";
  constexpr TColor cream = TColor(13434879);
  auto count = [](HWND w, int width, int height, TColor colour) {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += wintest::PixelAt(w, x, y) == Rgb(colour);
    return n;
  };
  for (const char16_t* style : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(style)));
    TStyleManager::SetStyle(style);
    p->SetFocus();
    Stroke(VK_F4);
    ASSERT_TRUE(p->DroppedDown());
    TkxPopupMonthCalendar* c = CalendarOf(p);
    c->Repaint();
    Pump();
    const HWND w = c->Handle();
    EXPECT_EQ(wintest::PixelAt(w, c->Width() / 2, 3), Rgb(clNavy)) << "the header band";
    EXPECT_EQ(wintest::PixelAt(w, c->Width() - 4, c->BevelTop + 2), Rgb(cream)) << "behind the days";
    EXPECT_GT(count(w, c->Width(), c->Height(), clMaroon), 20) << "the day numbers";
    EXPECT_GT(count(w, c->Width(), c->BevelTop, clYellow), 5) << "the month and year";
    Stroke(VK_ESCAPE);

    // Defaults again: the style's own colours.
    TMonthCalColors plain;
    const std::unique_ptr<TMonthCalColors> kept(new TMonthCalColors);
    kept->Assign(p->CalColors());
    p->SetCalColors(&plain);
    Stroke(VK_F4);
    c->Repaint();
    Pump();
    EXPECT_NE(wintest::PixelAt(w, c->Width() / 2, 3), Rgb(clNavy));
    EXPECT_NE(wintest::PixelAt(w, c->Width() - 4, c->BevelTop + 2), Rgb(cream));
    EXPECT_EQ(count(w, c->Width(), c->Height(), clMaroon), 0);
    Stroke(VK_ESCAPE);
    p->SetCalColors(kept.get());
  }
  TStyleManager::SetStyle(u"Windows");
}

}  // namespace
