// A date and time picker read from a description: fields picked by a click and the arrow keys,
// stepped by keys and buttons (wrapping within the field, a day kept inside its month), typed
// into digit by digit, and a date kept inside MinDate .. MaxDate.
#include "host/classes/Filer.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/DateTimePicker.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

class DateTimePicker : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Saved = FormatSettings();
    FormatSettings().ShortDateFormat = u"dd/MM/yyyy";
    FormatSettings().DateSeparator = u'/';
    FormatSettings().LongTimeFormat = u"hh:nn:ss";
  }
  void TearDown() override {
    FormatSettings() = Saved;
    FormsTest::TearDown();
  }
  TFormatSettings Saved;
};

TEST_F(DateTimePicker, FieldsAreSteppedAndTypedWithinTheCalendar) {
  const String date = IntToStr(int(EncodeDate(2024, 2, 29)));
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Due: TDateTimePicker\n    Left = 10\n    Top = 10\n    Width = 186\n    Height = 24\n"
      u"    Date = " + date + u".000000000000000000\n    Time = 0.5\n    TabOrder = 0\n  end\nend\n",
      nullptr, u"picker.dfm")));
  f->Show();
  Pump();
  auto* p = f->Find<TDateTimePicker>(u"Due");
  EXPECT_EQ(p->DisplayText(), u"29/02/2024");
  EXPECT_EQ(p->Time(), 0.5);
  TCounter changes;
  p->OnChange = changes.Event();
  // A click on the month picks it; Left goes back to the day.
  const TRect month = p->FieldRect(1);
  const TPoint at = p->ClientToScreen(TPoint{(month.Left + month.Right) / 2, (month.Top + month.Bottom) / 2});
  Headless().InjectClick(at.X, at.Y);
  Pump();
  EXPECT_TRUE(p->Focused());
  EXPECT_EQ(p->FieldKind(p->FieldIndex()), u'm');
  Key(VK_LEFT);
  Key(VK_UP);  // the 29th of a leap February is its last day: round to the 1st
  EXPECT_EQ(p->Date(), EncodeDate(2024, 2, 1));
  // Typing: "3" may still become 31, "30" completes the day (past February's end: its last
  // day) and moves on; "2" can only be February.
  Key(VK_HOME);
  Type('3', "3");
  EXPECT_EQ(p->FieldKind(p->FieldIndex()), u'd');
  Type('0', "0");
  EXPECT_EQ(p->Date(), EncodeDate(2024, 2, 29));
  Type('1', "1");
  Type('2', "2");
  EXPECT_EQ(p->Date(), EncodeDate(2024, 12, 29));
  EXPECT_EQ(p->FieldKind(p->FieldIndex()), u'y');
  Type('2', "2");
  Type('0', "0");
  Type('2', "2");
  Type('3', "3");
  EXPECT_EQ(p->Date(), EncodeDate(2023, 12, 29));
  Key(VK_HOME);
  Key(VK_RIGHT);
  Type('2', "2");  // February 2023 has 28 days: the 29th becomes the 28th
  EXPECT_EQ(p->Date(), EncodeDate(2023, 2, 28));
  // The lower button steps the selected field (the year, after a full month) down.
  TUpDown* b = p->Button();
  const TPoint down = b->ClientToScreen(TPoint{b->Width() / 2, b->Height() - 3});
  Headless().InjectClick(down.X, down.Y);
  Pump();
  EXPECT_EQ(p->Date(), EncodeDate(2022, 2, 28));
  EXPECT_EQ(p->Time(), 0.5) << "the time is left alone";
  EXPECT_GE(changes.Count, 8);
  // The time: hours wrap round the day.
  p->SetKind(dtkTime);
  EXPECT_EQ(p->DisplayText(), u"12:00:00");
  Key(VK_HOME);
  Type('0', "0");
  Type('7', "7");
  Type('4', "4");
  Type('5', "5");
  EXPECT_EQ(p->DisplayText(), u"07:45:00");
  Key(VK_HOME);
  for (int i = 0; i < 8; ++i) Key(VK_DOWN);
  EXPECT_EQ(p->DisplayText(), u"23:45:00");
  EXPECT_EQ(p->Date(), EncodeDate(2022, 2, 28)) << "stepping the hour never changes the day";
  // A range: the date is pulled in, an empty range refused; a stored date past a stored range
  // is brought into it.
  std::unique_ptr<TDateTimePicker> stored(dynamic_cast<TDateTimePicker*>(ReadComponentFromText(
      u"object P: TDateTimePicker\n  Date = " + date + u".0\n  MinDate = " +
          IntToStr(int(EncodeDate(2024, 3, 1))) + u".0\nend\n",
      nullptr, u"range.dfm")));
  EXPECT_EQ(stored->Date(), EncodeDate(2024, 3, 1));
  p->SetMinDate(EncodeDate(2023, 1, 1));
  EXPECT_EQ(p->Date(), EncodeDate(2023, 1, 1));
  p->SetMaxDate(EncodeDate(2020, 1, 1));
  EXPECT_EQ(p->MaxDate(), 0.0);
}

TEST_F(DateTimePicker, TheCheckBoxIsToggledByAClickAndSpaceAndAnEditChecksIt) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Due: TDateTimePicker\n    Left = 10\n    Top = 10\n    Width = 186\n    Height = 24\n"
      u"    ShowCheckbox = True\n    Checked = False\n    TabOrder = 0\n  end\nend\n",
      nullptr, u"picker.dfm")));
  f->Show();
  Pump();
  auto* p = f->Find<TDateTimePicker>(u"Due");
  EXPECT_FALSE(p->Checked());
  TCounter changes;
  p->OnChange = changes.Event();
  // The fields move right of the box; a click on the box checks.
  const TRect day = p->FieldRect(0);
  EXPECT_GE(day.Left, p->ScaleValue(3 + 13));
  const TPoint box = p->ClientToScreen(TPoint{p->ScaleValue(3 + 6), p->ClientHeight() / 2});
  Headless().InjectClick(box.X, box.Y);
  Pump();
  EXPECT_TRUE(p->Checked());
  EXPECT_EQ(changes.Count, 1);
  Type(VK_SPACE, " ");
  EXPECT_FALSE(p->Checked());
  EXPECT_EQ(p->FieldIndex(), 0) << "Space toggles instead of moving on";
  const TDate before = p->Date();
  Key(VK_UP);
  EXPECT_TRUE(p->Checked()) << "stepping a field checks the box";
  EXPECT_NE(p->Date(), before);
  EXPECT_EQ(changes.Count, 3);
}

// A picture of the picker's own: names and quoted text shown, not edited; a 12-hour hour
// typed keeps the half of the day, t's letter flips it; the picture written back.
TEST_F(DateTimePicker, AFormatOfItsOwnShowsNamesAndAnHourOfTwelve) {
  const String date = IntToStr(int(EncodeDate(2024, 2, 29)));
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 360\n"
      u"  Position = poDesigned\n"
      u"  object Due: TDateTimePicker\n    Left = 10\n    Top = 10\n    Width = 300\n    Height = 24\n"
      u"    Date = " + date + u".000000000000000000\n    Time = 0.5451388888888889\n"
      u"    Format = 'ddd d MMM yyyy ''at'' h:mm tt'\n    CalAlignment = dtaRight\n    TabOrder = 0\n  end\nend\n",
      nullptr, u"picker.dfm")));
  f->Show();
  Pump();
  auto* p = f->Find<TDateTimePicker>(u"Due");
  const TFormatSettings& fs = FormatSettings();
  EXPECT_EQ(p->DisplayText(), fs.ShortDayNames[5] + u" 29 " + fs.ShortMonthNames[2] + u" 2024 at 1:05 " +
                                  fs.TimePMString);  // 13:05 on a Thursday (names count from 1, Sunday)
  EXPECT_EQ(p->CalAlignment(), dtaRight);
  ASSERT_EQ(p->FieldCount(), 7);
  EXPECT_EQ(p->FieldKind(0), 0);  // the day's name is not edited
  p->SetFocus();
  Key(VK_HOME);
  EXPECT_EQ(p->FieldIndex(), 1);
  Key(VK_RIGHT);
  Key(VK_UP);  // a month by name steps as a number
  EXPECT_EQ(p->Date(), EncodeDate(2024, 3, 29));
  Key(VK_RIGHT);
  Key(VK_RIGHT);  // the hour
  EXPECT_EQ(p->FieldKind(p->FieldIndex()), u'h');
  Type('3', "3");  // afternoon stays afternoon
  EXPECT_EQ(p->DisplayText().substr(p->DisplayText().size() - 6 - fs.TimePMString.size()),
            u" 3:05 " + fs.TimePMString);
  Key(VK_END);
  Type('A', "a");
  Word h, mi, sec, ms;
  DecodeTime(p->Time(), h, mi, sec, ms);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(mi, 5);
  // A 24-hour picture steps the hour round the whole day.
  p->SetFormat(u"HH:mm");
  EXPECT_EQ(p->DisplayText(), u"03:05");
  Key(VK_HOME);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(p->DisplayText(), u"23:05");
  const std::string out = StringToUtf8(WriteComponentText(f.get()));
  EXPECT_NE(out.find("Format = 'HH:mm'"), std::string::npos) << out;
  EXPECT_NE(out.find("CalAlignment = dtaRight"), std::string::npos) << out;
}

}  // namespace
}  // namespace vcl::formstest
