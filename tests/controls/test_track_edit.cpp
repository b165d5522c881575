// The track edit: typing and parsing, the pop-up's placement in the work area, and what opens
// and closes it; sub-notch wheel turns in the stepping controls.
#include "EditsTest.h"
#include "controls/kxGalleryMenu.h"
#include "controls/kxSpinEdit.h"
#include "controls/kxTrackEdit.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Screen.h"

namespace {

using namespace edittest;

class TrackEdits : public EditsTest {
 protected:
  TkxTrackEdit* AddTrackEdit(int x, int y, int w = 80, int h = 22) {
    auto* e = new TkxTrackEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(x, y, w, h);
    e->HandleNeeded();
    return e;
  }
  static void Type(TWinControl* e, Char c) { SendMessageW(e->Handle(), WM_CHAR, c, 0); }
  static void Clear(TCustomEdit* e) {
    e->SelectAll();
    Type(e, 8);
  }
  static TRect WindowRect(TWinControl* c) {
    TRect r;
    GetWindowRect(c->Handle(), &r);
    return r;
  }
};

TEST_F(TrackEdits, TypingClampsRewritesAndRefusesWithABeep) {
  auto* e = AddTrackEdit(10, 10);
  e->SetMinValue(10);
  e->SetMaxValue(100);
  e->SetFocus();
  Clear(e);
  Type(e, u'5');
  EXPECT_EQ(e->Text(), u"5");
  EXPECT_EQ(e->Value(), 10);
  Type(e, u'0');
  Type(e, u'0');
  EXPECT_EQ(e->Text(), u"100");
  EXPECT_EQ(e->Value(), 100);

  // A negative number below a positive minimum cannot recover: rewritten to the minimum.
  e->SetSelStart(0);
  Type(e, u'-');
  EXPECT_EQ(e->Text(), u"10");
  EXPECT_EQ(e->Value(), 10);

  const UINT beeps = MessageBeepCount();
  e->SetMinValue(-50);
  Clear(e);
  Type(e, u'-');
  Type(e, u'5');
  EXPECT_EQ(e->Value(), -5);
  Type(e, u'-');
  Type(e, u'x');
  Type(e, u'\r');
  EXPECT_EQ(e->Text(), u"-5");
  EXPECT_EQ(MessageBeepCount(), beeps + 2);

  // Digits beyond any integer read safely and clamp.
  EXPECT_NO_THROW(e->SetText(u"999999999999999999999999"));
  EXPECT_EQ(e->Value(), 100);
  EXPECT_EQ(e->Text(), u"100");
  e->SetMinValue(0);
  e->SetMaxValue(0);
  EXPECT_NO_THROW(e->SetText(u"-999999999999999999999999"));
  EXPECT_EQ(e->Value(), INT_MIN);
}

TEST_F(TrackEdits, PopupOpensBelowOrAboveInsideTheWorkArea) {
  auto* e = AddTrackEdit(10, 10, 80, 22);
  e->SetMinValue(0);
  e->SetMaxValue(50);
  e->SetValue(20);
  e->SetTrackBarWidth(120);
  e->SetFocus();
  Pump();
  e->DropDown();
  Pump();
  ASSERT_TRUE(e->DroppedDown());
  TkxPopupTrackBar* p = e->PopupTrackBar();
  EXPECT_EQ(p->TrackEdit, e);
  EXPECT_EQ(p->MaxValue(), 50);
  EXPECT_EQ(p->Value(), 20);
  const TRect er = WindowRect(e);
  TRect pr = WindowRect(p);
  EXPECT_EQ(pr.Left, er.Left);
  EXPECT_EQ(pr.Top, er.Bottom);
  EXPECT_EQ(pr.Width(), 120);
  EXPECT_EQ(pr.Height(), 22 + 5);
  EXPECT_TRUE(e->Focused()) << "the focus stays in the edit";
  e->CloseUp();

  // Near the work area's bottom-right corner: flipped above and pulled inside.
  const TRect wa = TkxGalleryMenuPopupWindow::PopupWorkArea();
  Form->SetBounds(wa.Right - 100, wa.Bottom - 80, 300, 200);
  Pump();
  e->DropDown();
  Pump();
  const TRect er2 = WindowRect(e);
  pr = WindowRect(p);
  EXPECT_EQ(pr.Bottom, er2.Top);
  EXPECT_EQ(pr.Right, wa.Right);
}

TEST_F(TrackEdits, PopupClosesOnEscapeFocusLossAndCancelMode) {
  auto* other = AddTrackEdit(10, 60);
  auto* e = AddTrackEdit(10, 10);
  e->SetFocus();
  Pump();
  // Alt+Down opens it, the focus staying in the edit; the popup's own cancel notice keeps it.
  Key(VK_MENU, true);
  Stroke(VK_DOWN);
  Key(VK_MENU, false);
  ASSERT_TRUE(e->DroppedDown());
  EXPECT_TRUE(e->Focused());
  e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(e->PopupTrackBar()));
  EXPECT_TRUE(e->DroppedDown());
  Stroke(VK_DOWN);
  EXPECT_EQ(e->PopupTrackBar()->Value(), 0) << "Down steps the open pop-up (clamped at 0)";
  Stroke(VK_UP);
  EXPECT_EQ(e->Value(), 1) << "the pop-up's change reaches the edit";
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(e->DroppedDown());

  e->DropDown();
  e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(other));
  EXPECT_FALSE(e->DroppedDown());

  e->DropDown();
  other->SetFocus();
  Pump();
  EXPECT_FALSE(e->DroppedDown());

  // Read-only: keys and wheel leave the value alone.
  e->SetReadOnly(true);
  e->SetFocus();
  Pump();
  Stroke(VK_UP);
  e->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  EXPECT_EQ(e->Value(), 1);
  // ... and so does dragging its pop-up's thumb, which then shows the edit's value again.
  e->DropDown();
  TkxPopupTrackBar* bar = e->PopupTrackBar();
  bar->CalcGeometry();
  const TPoint thumb = bar->ClientToScreen(bar->ThumbRect().CenterPoint());
  const TPoint end = bar->ClientToScreen(TPoint(bar->Width() - 4, bar->ThumbRect().CenterPoint().Y));
  wintest::Headless().InjectMouseMove(thumb.X, thumb.Y);
  wintest::Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  wintest::Headless().InjectMouseMove(end.X, end.Y);
  Pump();
  wintest::Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(e->Value(), 1);
  EXPECT_EQ(bar->Value(), 1);
  e->CloseUp();
  e->SetReadOnly(false);
  e->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  EXPECT_EQ(e->Value(), 2) << "a backward turn adds";
}

}  // namespace

namespace {

using namespace edittest;

// Touch pads send parts of a notch: the stepping controls add them up to one step per notch.
TEST_F(TrackEdits, SubNotchWheelTurnsAddUpToOneStepPerNotch) {
  auto* track = AddTrackEdit(10, 10);
  auto* spin = new TkxSpinEdit(Form);
  spin->SetParent(Form);
  spin->SetBounds(10, 40, 80, 22);
  auto* bar = new TkxTrackBar(Form);
  bar->SetParent(Form);
  bar->SetBounds(10, 70, 150, 30);
  Pump();
  auto turn = [](TWinControl* c, int delta, int times) {
    for (int i = 0; i < times; ++i) c->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(delta))), 0);
  };
  const int barStart = int(bar->Value());
  turn(track, -40, 3);
  turn(spin, 40, 3);
  turn(bar, -40, 3);  // a horizontal thumb moves right, towards larger values
  EXPECT_EQ(track->Value(), 1);
  EXPECT_EQ(spin->Value(), 1);
  EXPECT_EQ(bar->Value(), barStart + 1);
  turn(spin, 40, 2);
  turn(spin, -40, 2);
  EXPECT_EQ(spin->Value(), 1) << "a turn back starts afresh";
}

}  // namespace
