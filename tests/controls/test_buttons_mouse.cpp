// Button behaviour by mouse: the state shown, clicks and cancelled presses, repeated clicks on
// the virtual clock, grouped and toggle buttons, split parts, drop-down menus and custom
// drop-downs.
#include "ButtonsTest.h"

namespace btntest {
namespace {

class ButtonMouse : public ButtonsTest {};

TEST_F(ButtonMouse, TheStateShownFollowsItsPrecedence) {
  auto* b = Add(20, 20);
  auto* other = Add(20, 80);
  Pump();
  EXPECT_EQ(b->GetCtrlState(), kxsNormal);
  b->SetFocus();
  EXPECT_EQ(b->GetCtrlState(), kxsFocused);
  // The four flags, as the checks read them, are in order: mouse press, key hold, dropped menu and
  // mouse inside. Each call replaces all four.
  b->Force(false, false, false, true);
  EXPECT_EQ(b->GetCtrlState(), kxsHot);
  b->Force(true, false, false, false);
  EXPECT_EQ(b->GetCtrlState(), kxsFocused) << "pressed counts only with the mouse inside";
  b->Force(true, false, false, true);
  EXPECT_EQ(b->GetCtrlState(), kxsPressed);
  b->Force(false, true, false, false);
  EXPECT_EQ(b->GetCtrlState(), kxsPressed) << "held by a key";
  b->Force(false, true, true, true);
  EXPECT_EQ(b->GetCtrlState(), kxsHot) << "the split part dropped its menu";
  b->SetEnabled(false);
  EXPECT_EQ(b->GetCtrlState(), kxsDisabled);
  // Down puts the button in the pressed state even while it is disabled.
  b->SetDown(true);
  EXPECT_EQ(b->GetCtrlState(), kxsPressed) << "down wins over disabled";
  b->SetDown(false);
  b->SetEnabled(true);
  b->Force(false, false, false, false);
  // Not focusable: focus is not shown.
  b->SetCanFocused(false);
  EXPECT_NE(b->GetCtrlState(), kxsFocused);
  b->SetCanFocused(true);
  // The active default button is hot with the mouse away, but not while another button has
  // the focus. (Disabling took the focus away.)
  b->SetFocus();
  // other becomes the default while b has the focus, so other is not active and shows as normal.
  other->SetDefault(true);
  EXPECT_TRUE(b->Focused());
  EXPECT_FALSE(other->Active());
  EXPECT_EQ(other->GetCtrlState(), kxsNormal);
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(200, 20, 100, 24);
  // With an edit focused, the default button is active and shows as hot although the mouse is
  // elsewhere.
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(other->Active());
  EXPECT_EQ(other->GetCtrlState(), kxsHot);
  EXPECT_EQ(b->GetCtrlState(), kxsNormal);
}

TEST_F(ButtonMouse, APressClicksOnReleaseInsideAndFocusesFirst) {
  auto* b = Add(20, 20);
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(200, 20, 100, 24);
  edit->SetFocus();
  Pump();
  MoveTo(b, 50, 17);
  Mouse(true);
  EXPECT_TRUE(b->Focused()) << "focused on the press";
  EXPECT_EQ(b->GetCtrlState(), kxsPressed);
  EXPECT_EQ(Clicks[b], 0);
  Mouse(false);
  EXPECT_EQ(Clicks[b], 1);
  // Released outside: no click; the press is over.
  Mouse(true);
  // x = 150 is beyond the 100 pixel width, so the press no longer shows. The release outside ends
  // it without a click.
  MoveTo(b, 150, 17);
  EXPECT_NE(b->GetCtrlState(), kxsPressed);
  Mouse(false);
  EXPECT_EQ(Clicks[b], 1);
  EXPECT_FALSE(b->IsPressed());
  // The last pixel is inside, the one beyond is not.
  ClickAt(b, 99, 34);
  EXPECT_EQ(Clicks[b], 2);
}

TEST_F(ButtonMouse, ANonFocusableButtonClicksWithoutTakingTheFocus) {
  auto* b = Add(20, 20);
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(200, 20, 100, 24);
  edit->SetFocus();
  b->SetCanFocused(false);
  // Clearing CanFocused also clears TabStop.
  EXPECT_FALSE(b->TabStop());
  Pump();
  ClickAt(b, 50, 17);
  EXPECT_EQ(Clicks[b], 1);
  EXPECT_TRUE(edit->Focused());
}

TEST_F(ButtonMouse, DisabledOrHiddenButtonsIgnoreTheMouse) {
  auto* b = Add(20, 20);
  b->SetEnabled(false);
  ClickAt(b, 50, 17);
  EXPECT_EQ(Clicks[b], 0);
  EXPECT_EQ(b->GetCtrlState(), kxsDisabled);
  b->SetEnabled(true);
  b->SetVisible(false);
  // The point (70, 37) on the form is the middle of the hidden button: its position (20, 20) plus
  // (50, 17). The hidden button must not take the click.
  ClickAt(Form, 70, 37);
  EXPECT_EQ(Clicks[b], 0);
}

TEST_F(ButtonMouse, HoldingRepeatsAfterTheDelayThenAtTheInterval) {
  auto* b = Add(20, 20);
  b->SetRepeatClick(true);
  b->SetRepeatClickInterval(100);
  MoveTo(b, 50, 17);
  Mouse(true);
  // With an interval of 100 the first repeat comes at 500 + 100 = 600 ms, so nothing happens at
  // 599. After that, clicks come at 700 and 800, for a count of 3.
  Advance(599);
  EXPECT_EQ(Clicks[b], 0) << "nothing before 500 + interval ms";
  Advance(1);
  EXPECT_EQ(Clicks[b], 1);
  Advance(200);
  EXPECT_EQ(Clicks[b], 3);
  Mouse(false);
  EXPECT_EQ(Clicks[b], 4) << "one more on release";
  EXPECT_FALSE(b->Repeating());
  Advance(1000);
  EXPECT_EQ(Clicks[b], 4);
}

TEST_F(ButtonMouse, LeavingStopsRepeatingAndComingBackResumesIt) {
  auto* b = Add(20, 20);
  b->SetRepeatClick(true);
  MoveTo(b, 50, 17);
  Mouse(true);
  // Moving outside while holding pauses the repeating: 2000 ms give no click. Coming back restarts
  // it, and the first click arrives within 600 ms.
  MoveTo(b, 150, 17);
  Advance(2000);
  EXPECT_EQ(Clicks[b], 0) << "none after leaving";
  MoveTo(b, 50, 17);
  EXPECT_TRUE(b->Repeating());
  Advance(600);
  EXPECT_EQ(Clicks[b], 1);
  MoveTo(b, 150, 17);
  Mouse(false);
  Advance(1000);
  EXPECT_EQ(Clicks[b], 1) << "released outside: no click";
}

TEST_F(ButtonMouse, AGroupKeepsOneButtonDown) {
  TTestButton* g[3];
  for (int i = 0; i < 3; ++i) {
    // The three buttons sit at x = 20, 130 and 240 and all share group 1.
    g[i] = Add(20 + i * 110, 20);
    g[i]->SetGroupIndex(1);
  }
  ClickAt(g[0], 50, 17);
  EXPECT_TRUE(g[0]->Down());
  EXPECT_EQ(Clicks[g[0]], 1);
  ClickAt(g[1], 50, 17);
  EXPECT_TRUE(g[1]->Down());
  EXPECT_FALSE(g[0]->Down());
  EXPECT_EQ(Clicks[g[0]], 1) << "released without a click";
  EXPECT_EQ(Clicks[g[1]], 1);
  // Without AllowAllUp the down button stays down and does not click again.
  ClickAt(g[1], 50, 17);
  EXPECT_TRUE(g[1]->Down());
  EXPECT_EQ(Clicks[g[1]], 1);
  // With it, pressing the down button releases it and clicks.
  for (auto* b : g) b->SetAllowAllUp(true);
  ClickAt(g[1], 50, 17);
  EXPECT_FALSE(g[1]->Down());
  EXPECT_EQ(Clicks[g[1]], 2);
  // The total of 3 is one click on g[0] and two on g[1]; g[2] has not been clicked yet.
  EXPECT_EQ(Clicks.Total, 3);
  // Another group on the same parent is left alone.
  auto* lone = Add(20, 100);
  // lone is in group 2, so putting g[2] of group 1 down must not release it.
  lone->SetGroupIndex(2);
  lone->SetDown(true);
  ClickAt(g[2], 50, 17);
  EXPECT_TRUE(lone->Down());
  EXPECT_TRUE(g[2]->Down());
}

TEST_F(ButtonMouse, ToggleModeAndDownFromCode) {
  auto* t = Add(20, 20);
  t->SetToggleMode(true);
  ClickAt(t, 50, 17);
  EXPECT_TRUE(t->Down());
  EXPECT_EQ(Clicks[t], 1);
  MoveTo(t, 50, 17);
  Mouse(true);
  // A toggle button that is already down stays down while pressed. It goes up on the release, with
  // its second click.
  EXPECT_TRUE(t->Down()) << "goes up on the release";
  Mouse(false);
  EXPECT_FALSE(t->Down());
  EXPECT_EQ(Clicks[t], 2);
  // By code: down clicks, up does not, unchanged does nothing.
  auto* c = Add(20, 100);
  // c is neither a toggle nor grouped. The second SetDown(true) finds nothing to change and gives
  // no click.
  c->SetDown(true);
  c->SetDown(true);
  EXPECT_EQ(Clicks[c], 1);
  c->SetDown(false);
  EXPECT_EQ(Clicks[c], 1);
}

// The custom drop-down opened by a press, with whether it came from the split part.
struct TDropDowns : TObject {
  int Opened = 0;
  std::vector<bool> Closed;
  void DropDown(TObject*) { ++Opened; }
  // The accept flag of each close-up is recorded in order, to be compared after the loop.
  void CloseUp(TObject*, bool accept) { Closed.push_back(accept); }
};

TEST_F(ButtonMouse, SplitPartsOpenTheDropDownWhereverTheArrowIs) {
  TDropDowns d;
  // The button is 100 by 60. The split strip is 19 pixels wide: on the right in left-to-right it
  // starts at x = 81, mirrored to x ≤ 18 in right-to-left, and at the bottom it starts at y = 41.
  auto* b = Add(20, 20, 100, 60);
  b->SetCustomDropDown(true);
  b->SetSplitButton(true);
  b->SetOnDropDown(TNotifyEvent(&d, &TDropDowns::DropDown));
  b->SetOnCloseUp(TkxButtonCloseUpEvent(&d, &TDropDowns::CloseUp));
  struct Case {
    TkxArrowPosition position;
    TBiDiMode bidi;
    TPoint inSplit, outside;
  } cases[] = {
      {kxapRight, bdLeftToRight, {81, 30}, {80, 30}},
      {kxapRight, bdRightToLeft, {18, 30}, {19, 30}},
      {kxapBottom, bdLeftToRight, {50, 41}, {50, 40}},
      {kxapBottom, bdRightToLeft, {5, 59}, {95, 40}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "position " << k.position << " bidi " << k.bidi);
    b->SetArrowPosition(k.position);
    b->SetBiDiMode(k.bidi);
    // Counts are taken before each case, so each case checks only its own change.
    int opened = d.Opened, clicks = Clicks[b];
    ClickAt(b, k.outside.X, k.outside.Y);
    EXPECT_EQ(d.Opened, opened) << "the main part is a plain button";
    EXPECT_EQ(Clicks[b], clicks + 1);
    ClickAt(b, k.inSplit.X, k.inSplit.Y);
    EXPECT_EQ(d.Opened, opened + 1);
    EXPECT_EQ(Clicks[b], clicks + 1) << "the split part does not click";
    EXPECT_TRUE(b->MenuDroppedDown());
    EXPECT_TRUE(b->MenuTracking());
    EXPECT_EQ(b->GetCtrlState(), kxsHot);
    // Presses while the drop-down is open do nothing.
    ClickAt(b, k.outside.X, k.outside.Y);
    EXPECT_EQ(Clicks[b], clicks + 1);
    // Accepting only in the left-to-right cases yields the pattern true, false, true, false
    // checked after the loop.
    b->CloseUp(k.bidi == bdLeftToRight);
    EXPECT_FALSE(b->MenuDroppedDown());
    EXPECT_FALSE(b->MenuTracking());
    EXPECT_FALSE(b->IsHeldDown());
  }
  EXPECT_EQ(d.Closed, (std::vector<bool>{true, false, true, false}));
  // The strip scales with the control.
  b->ScaleForPPI(192);
  EXPECT_EQ(b->SplitWidth(), 38);
  EXPECT_EQ(b->SplitRect().Height(), 38);
}

TEST_F(ButtonMouse, AWholeButtonDropDownOpensOnThePressAndNeverClicks) {
  TDropDowns d;
  auto* b = Add(20, 20);
  b->SetCustomDropDown(true);
  b->SetOnDropDown(TNotifyEvent(&d, &TDropDowns::DropDown));
  MoveTo(b, 50, 17);
  // A custom drop-down covering the whole button opens on the press. The button stays held down
  // and shows as pressed, while no menu counts as dropped down.
  Mouse(true);
  EXPECT_EQ(d.Opened, 1);
  EXPECT_TRUE(b->IsHeldDown());
  EXPECT_FALSE(b->MenuDroppedDown());
  EXPECT_EQ(b->GetCtrlState(), kxsPressed);
  Mouse(false);
  EXPECT_EQ(Clicks[b], 0);
  b->CloseUp(true);
  // After CloseUp the mouse is still inside, so the button shows as hot.
  EXPECT_EQ(b->GetCtrlState(), kxsHot);
}

class ButtonMenus : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    Menu = new TPopupMenu(Form);
    for (const char16_t* c : {u"&One", u"&Two"}) {
      auto* item = new TMenuItem(Form);
      item->SetCaption(c);
      // Both items report to Items, so a chosen item is counted apart from the button's clicks.
      item->SetOnClick(Items.Event());
      Menu->Items()->Add(item);
    }
    Recorder->Menu = Menu;
    // The recorder stores the menu's PopupPoint on each popup. This gives the screen point where
    // the menu was opened.
    Menu->FOnPopup = TNotifyEvent(Recorder.get(), &TRecorder::Popped);
  }
  // Presses the button at a point while a script closes the menu with Escape (or with
  // `choose`, takes its first item).
  void PressWithMenu(TControl* b, int x, int y, bool choose = false) {
    MenuSteps().push_back([this] { return MenuWindowOf(Menu->Handle()) != nullptr; });
    MenuSteps().push_back([choose] {
      if (choose) {
        wintest::Headless().InjectKey(VK_DOWN, true);
        wintest::Headless().InjectKey(VK_DOWN, false);
        wintest::Headless().InjectKey(VK_RETURN, true);
        wintest::Headless().InjectKey(VK_RETURN, false);
      } else {
        wintest::Headless().InjectKey(VK_ESCAPE, true);
        wintest::Headless().InjectKey(VK_ESCAPE, false);
      }
      return true;
    });
    // Mouse(true) blocks inside the menu's loop, so the timer that runs the script must be set
    // before it and killed after it returns.
    UINT_PTR timer = SetTimer(nullptr, 0, 10, MenuTick);
    MoveTo(b, x, y);
    Mouse(true);
    KillTimer(nullptr, timer);
  }
  struct TRecorder : TObject {
    TPopupMenu* Menu = nullptr;
    std::vector<TPoint> Points;
    void Popped(TObject*) { Points.push_back(Menu->PopupPoint()); }
  };

  // The popup event holds a raw pointer to the recorder, which the fixture owns.
  std::unique_ptr<TRecorder> Recorder = std::make_unique<TRecorder>();
  TPopupMenu* Menu = nullptr;
  TClicks Items;
};

TEST_F(ButtonMenus, AMenuOpensOnThePressAndItsClosingReleaseIsSwallowed) {
  auto* b = Add(20, 20);
  b->SetDropDownMenu(Menu);
  PressWithMenu(b, 50, 17);
  ASSERT_EQ(Recorder->Points.size(), 1u);
  EXPECT_FALSE(b->IsPressed());
  EXPECT_FALSE(b->IsHeldDown());
  EXPECT_TRUE(b->MenuTracking()) << "for 50 ms after the menu returned";
  Mouse(false);
  EXPECT_EQ(Clicks[b], 0) << "the release that closed the menu is not a click";
  // 50 ms after the menu returns, the tracking timer has fired once and ended the tracking.
  Advance(50);
  EXPECT_FALSE(b->MenuTracking());
  EXPECT_EQ(b->TrackingTicks, 1);
  Advance(500);
  EXPECT_EQ(b->TrackingTicks, 1) << "the timer is killed on its first tick";
  // A chosen item runs; the button still does not click.
  PressWithMenu(b, 50, 17, true);
  Mouse(false);
  Advance(60);
  EXPECT_EQ(Items.Total, 1);
  EXPECT_EQ(Clicks[b], 0);
}

TEST_F(ButtonMenus, TheTrackingTimerEndsEvenWhenTrackingWasClearedMeanwhile) {
  auto* b = Add(20, 20);
  b->SetDropDownMenu(Menu);
  PressWithMenu(b, 50, 17);
  Mouse(false);
  // Tracking is cleared before the timer fires. The timer must still end after its single tick
  // instead of ticking on.
  b->CloseUp(false);  // tracking ends before the timer's tick
  Advance(50);
  Advance(500);
  EXPECT_EQ(b->TrackingTicks, 1);
}

TEST_F(ButtonMenus, TheMenuOpensAtTheCornerItsAlignmentAndDirectionChoose) {
  auto* b = Add(20, 20, 100, 35);
  b->SetDropDownMenu(Menu);
  // r is the button's client rectangle in screen coordinates, the same coordinates as the recorded
  // popup points.
  TRect r = b->ClientToScreen(b->ClientRect());
  auto open = [&] {
    PressWithMenu(b, 50, 17);
    Mouse(false);
    Advance(60);
    return Recorder->Points.back();
  };
  EXPECT_EQ(open(), TPoint(r.Left, r.Bottom));
  Menu->SetAlignment(paCenter);
  // The center of the 100 pixel wide button is r.Left + 50.
  EXPECT_EQ(open(), TPoint(r.Left + 50, r.Bottom));
  Menu->SetAlignment(paRight);
  EXPECT_EQ(open(), TPoint(r.Right, r.Bottom));
  Menu->SetAlignment(paLeft);
  b->SetArrowDirection(TkxButtonArrowDirection::kxadRight);
  // With the arrow to the right the menu opens at the top right corner. In right-to-left it opens
  // at the bottom right.
  EXPECT_EQ(open(), TPoint(r.Right, r.Top));
  b->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(open(), TPoint(r.Right, r.Bottom));
}

TEST_F(ButtonMenus, ASplitButtonOpensItsMenuOnlyFromTheArrowPart) {
  auto* b = Add(20, 20);
  b->SetDropDownMenu(Menu);
  b->SetSplitButton(true);
  // x = 40 is in the main part. x = 90 is in the 19 pixel split strip, which starts at 81 on a 100
  // pixel button.
  ClickAt(b, 40, 17);
  EXPECT_EQ(Clicks[b], 1);
  EXPECT_TRUE(Recorder->Points.empty());
  PressWithMenu(b, 90, 17);
  Mouse(false);
  Advance(60);
  EXPECT_EQ(Recorder->Points.size(), 1u);
  EXPECT_EQ(Clicks[b], 1);
}

TEST_F(ButtonMenus, ForgottenMenusAndImageListsAreCleared) {
  auto* b = Add(20, 20);
  b->SetDropDownMenu(Menu);
  auto* images = new TCustomImageList(16, 16, Form);
  b->SetImages(images);
  // Deleting the menu and the image list clears the button's references to them. The button still
  // clicks afterwards.
  delete Menu;
  Menu = nullptr;
  delete images;
  EXPECT_EQ(b->DropDownMenu(), nullptr);
  EXPECT_EQ(b->Images(), nullptr);
  ClickAt(b, 50, 17);
  EXPECT_EQ(Clicks[b], 1);
}

}  // namespace
}  // namespace btntest
