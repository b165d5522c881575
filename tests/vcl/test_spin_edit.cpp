// A spin edit read from a description: stepped by its buttons, keys and wheel within its range,
// typed into with digits only, and its text put right when the focus leaves.
#include "host/classes/Filer.h"
#include "host/vcl/Spin.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

class SpinEdit : public FormsTest {};

TEST_F(SpinEdit, StepsStayInRangeAndTypingTakesDigitsOnly) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Count: TSpinEdit\n    Left = 10\n    Top = 10\n    Width = 100\n    Height = 24\n"
      u"    Increment = 2\n    MaxValue = 30\n    MinValue = -5\n    TabOrder = 0\n    Value = 40\n  end\n"
      u"  object Other: TEdit\n    Left = 10\n    Top = 50\n    TabOrder = 1\n  end\nend\n",
      nullptr, u"spin.dfm")));
  f->Show();
  Pump();
  auto* s = f->Find<TSpinEdit>(u"Count");
  EXPECT_EQ(s->Value(), 30) << "a stored value past MaxValue is brought into range";
  EXPECT_EQ(s->Text(), u"30");
  TCounter changes;
  s->SetOnChange(changes.Event());
  // The buttons: the lower half steps down, the upper half up (and stops at MaxValue).
  TUpDown* b = s->Button();
  EXPECT_EQ(b->Left() + b->Width(), s->ClientWidth());
  const TPoint down = b->ClientToScreen(TPoint{b->Width() / 2, b->Height() - 3});
  const TPoint up = b->ClientToScreen(TPoint{b->Width() / 2, 3});
  Headless().InjectClick(down.X, down.Y);
  Pump();
  EXPECT_EQ(s->Value(), 28);
  EXPECT_TRUE(s->Focused()) << "a click on the buttons focuses the edit";
  Headless().InjectClick(up.X, up.Y);
  Headless().InjectClick(up.X, up.Y);
  Pump();
  EXPECT_EQ(s->Value(), 30);
  // Keys: arrows by Increment, pages by ten of them, never past MinValue.
  Key(VK_DOWN);
  EXPECT_EQ(s->Value(), 28);
  Key(VK_NEXT);
  Key(VK_NEXT);
  EXPECT_EQ(s->Value(), -5);
  Key(VK_PRIOR);
  EXPECT_EQ(s->Value(), 15);
  EXPECT_GE(changes.Count, 5);
  // Typing: digits and (the range being below zero) a minus; letters are refused.
  s->SelectAll();
  Type('1', "1");
  Type('X', "x");
  Type('2', "2");
  EXPECT_EQ(s->Text(), u"12");
  s->SelectAll();
  Type('9', "9");
  Type('9', "9");
  EXPECT_EQ(s->Text(), u"99");
  EXPECT_EQ(s->Value(), 30);
  // Leaving puts the text right; text that is no number becomes MinValue.
  Key(VK_TAB);
  EXPECT_EQ(s->Text(), u"30");
  s->SetText(u"-");
  EXPECT_EQ(s->Value(), -5);
  // Read-only: the keys no longer step. A range set later pulls the value in.
  s->SetFocus();
  s->SetReadOnly(true);
  Key(VK_UP);
  EXPECT_EQ(s->Value(), -5);
  s->SetMinValue(3);
  EXPECT_EQ(s->Text(), u"3");
  s->SetIncrement(0);
  EXPECT_EQ(s->Increment(), 1);
}

}  // namespace
}  // namespace vcl::formstest
