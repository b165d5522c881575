// The edit with buttons by behaviour: the text rectangle and the buttons' places, the buttons'
// hit codes, presses, releases, repeats and menus, the keys, paste, and the cancel-mode
// message a press sends to the focused control.
#include "EditsTest.h"
#include "controls/kxHint.h"

#include "host/vcl/Hints.h"
#include "host/vcl/Menus.h"
#include "host/win/ctl/Edit.h"

namespace edittest {
namespace {

// Records OnKeyPress calls.
struct TKeys : TObject {
  // Each character OnKeyPress delivered, in arrival order; the Enter and Escape test reads it by
  // index and by size before and after a stroke.
  std::vector<Char> Keys;
  void Pressed(TObject*, Char& key) { Keys.push_back(key); }
  // The returned event is bound to this object's Pressed, so the TKeys has to stay alive while an
  // edit holds the event.
  TKeyPressEvent Event() { return TKeyPressEvent(this, &TKeys::Pressed); }
};

// Two stacked buttons in one column with a one-pixel row between them, as the time edit
// lays them out.
class TStackedEdit : public TTestEdit {
 public:
  using TTestEdit::TTestEdit;
  // The base computes the text rectangle first, then both button rectangles are overwritten. With
  // exclusive right and bottom edges, the right button covers rows 0 to 9 and the left covers rows
  // 11 to 20, both in columns 80 to 99. Row 10 stays uncovered, and the hit test reports it as
  // kxHitButtonSeam.
  void GetEditRect(TRect& r) override {
    TTestEdit::GetEditRect(r);
    RightButton()->ButtonRect = TRect(80, 0, 100, 10);
    LeftButton()->ButtonRect = TRect(80, 11, 100, 21);
  }
};

// A plain rename of EditsTest, so these tests report under their own suite name.
class Edits : public EditsTest {};

// Worked numbers: a width of 104 with the standard frame leaves a client of 100. With two 18-pixel
// buttons the left one spans 0 to 18 and the right one 82 to 100. The text then runs from 20 to
// 80, leaving a 2-pixel gap beside each button.
TEST_F(Edits, TheTextRectangleLiesBetweenTheButtons) {
  auto* e = AddEdit(10, 10, 104, 25);  // kxebFrame: a 100-pixel client
  ASSERT_EQ(e->ClientWidth(), 100);
  e->LeftButton()->SetVisible(true);
  e->RightButton()->SetVisible(true);
  TRect r;
  e->GetEditRect(r);
  EXPECT_EQ(e->LeftButton()->ButtonRect, TRect(0, 0, 18, e->ClientHeight()));
  EXPECT_EQ(e->RightButton()->ButtonRect, TRect(82, 0, 100, e->ClientHeight()));
  EXPECT_EQ(r.Left, 20);
  EXPECT_EQ(r.Right, 80);
  // The native edit lays its text out in the same columns, inside its client edge and margins.
  TRect native;
  // EM_GETRECT gives the native formatting rectangle. EM_GETMARGINS packs the left margin in the
  // low word and the right margin in the high word.
  SendMessageW(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&native));
  const LRESULT margins = SendMessageW(e->Handle(), EM_GETMARGINS, 0, 0);
  // & binds tighter than ?:, so edge is 1 exactly when the extended style includes
  // WS_EX_CLIENTEDGE, and 0 otherwise.
  const int edge = GetWindowLongW(e->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE ? 1 : 0;
  EXPECT_GE(LOWORD(margins), 1);
  EXPECT_EQ(native.Left, 20 + edge + LOWORD(margins));
  EXPECT_EQ(native.Right, 80 - edge - HIWORD(margins));
  EXPECT_GE(native.Top, 0);
  EXPECT_LE(native.Bottom, e->ClientHeight());

  // Right to left: the right button at the left end.
  e->LeftButton()->SetWidth(24);
  e->SetBiDiMode(bdRightToLeft);
  e->GetEditRect(r);
  EXPECT_EQ(e->RightButton()->ButtonRect.Left, 0);
  EXPECT_EQ(e->RightButton()->ButtonRect.Right, 18);
  EXPECT_EQ(e->LeftButton()->ButtonRect.Left, 76);
  EXPECT_EQ(r.Left, 20);
  EXPECT_EQ(r.Right, 74);
  e->SetBiDiMode(bdLeftToRight);

  // Content margins count only without AutoSize.
  e->SetContentMarginLeft(5);
  e->SetContentMarginTop(2);
  // The negative value is ignored, so the left margin stays 5. The buttons therefore start at (5,
  // 2) in the next layout.
  e->SetContentMarginLeft(-3);  // refused
  e->GetEditRect(r);
  EXPECT_EQ(e->LeftButton()->ButtonRect.Left, 5);
  EXPECT_EQ(e->LeftButton()->ButtonRect.Top, 2);
  // With AutoSize on, the content margins are dropped and the left button returns to column 0.
  e->SetAutoSize(true);
  e->GetEditRect(r);
  EXPECT_EQ(e->LeftButton()->ButtonRect.Left, 0);
}

TEST_F(Edits, TheFrameKindsAdjustTheTextRectangle) {
  auto* e = AddEdit(10, 10, 104, 25);
  TRect plain;
  e->GetEditRect(plain);
  // rectWith returns the inset of the text rectangle from the client rectangle on each side, as
  // (left, top, right, bottom). HandleNeeded comes before ClientRect is read, so the new border is
  // already applied to the window.
  auto rectWith = [&](TkxEditBorderKind kind, TBorderStyle style) {
    e->SetBorderKind(kind);
    e->SetBorderStyle(style);
    e->HandleNeeded();
    TRect client = e->ClientRect();
    TRect r;
    e->GetEditRect(r);
    return TRect(r.Left - client.Left, r.Top - client.Top, client.Right - r.Right,
                 client.Bottom - r.Bottom);
  };
  EXPECT_EQ(rectWith(kxebFrame, bsSingle), TRect(0, 0, 0, 0));
  // The line kinds push the text 1 pixel down. ColorFrame gives 1 pixel on every side, and the
  // standard frame with bsNone gives 2, 3 and 2 with nothing at the bottom.
  EXPECT_EQ(rectWith(kxebBottomLine, bsSingle), TRect(0, 1, 0, 0));
  EXPECT_EQ(rectWith(kxebBottomActiveLine, bsSingle), TRect(0, 1, 0, 0));
  EXPECT_EQ(rectWith(kxebColorFrame, bsSingle), TRect(1, 1, 1, 1));
  EXPECT_EQ(rectWith(kxebColorFrame2, bsSingle), TRect(0, 0, 0, 0));
  EXPECT_EQ(rectWith(kxebFrame, bsNone), TRect(2, 3, 2, 0));
}

TEST_F(Edits, ButtonWidthsRefuseSmallValuesAndComboButtonsFollowTheSystem) {
  auto* e = AddEdit(10, 10);
  TkxEditButton* b = e->RightButton();
  // A width of 10 is refused and the 18-pixel default stays, while 11 is accepted. The boundary
  // between refused and accepted widths therefore lies between these two values.
  b->SetWidth(10);
  EXPECT_EQ(b->Width(), 18);
  b->SetWidth(11);
  EXPECT_EQ(b->Width(), 11);
  b->SetComboButton(true);
  // A combo button reports the system's vertical scroll bar width at 96 DPI, or that width less 2.
  // StoredWidth keeps the value that was set, for when combo mode ends.
  const int bar = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  EXPECT_TRUE(b->Width() == bar || b->Width() == bar - 2) << b->Width();
  b->SetWidth(40);
  EXPECT_EQ(b->StoredWidth(), 40);
  EXPECT_NE(b->Width(), 40) << "a combo button reads the system width";
  // Scaling doubles widths through the same rule.
  b->SetComboButton(false);
  b->SetVisible(true);
  e->SetContentMarginRight(3);
  e->ScaleForPPI(192);
  EXPECT_EQ(b->Width(), 80);
  EXPECT_EQ(e->ContentMarginRight(), 6);
  // Lets pending work run before the native rectangle is read.
  Advance(10);
  TRect native;
  SendMessageW(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&native));
  const int inset = HIWORD(SendMessageW(e->Handle(), EM_GETMARGINS, 0, 0)) +
                    (GetWindowLongW(e->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE ? 1 : 0);
  // Expected right edge of the native text: client width − 6 margin − 80 button − 2 gap − the
  // edit's own inset (right margin plus client edge).
  EXPECT_EQ(native.Right, e->ClientWidth() - 6 - 80 - 2 - inset) << "the text rectangle after scaling";
}

TEST_F(Edits, ButtonsHitTestAsTheirOwnCodes) {
  auto* e = AddEdit(10, 10, 104, 25);
  e->LeftButton()->SetVisible(true);
  e->RightButton()->SetVisible(true);
  // With a 100-pixel client and 18-pixel buttons, x = 3 is in the left button (0 to 18) and x = 90
  // in the right one (82 to 100). x = 19 falls in the gap between 18 and 20.
  EXPECT_EQ(HitAt(e, 3, 5), kxHitLeftButton);
  EXPECT_EQ(HitAt(e, 90, 5), kxHitRightButton);
  EXPECT_EQ(HitAt(e, 50, 5), HTCLIENT);
  EXPECT_EQ(HitAt(e, 19, 5), HTCLIENT) << "the 2-pixel gap belongs to the text";
  EXPECT_TRUE(e->MouseInControl()) << "the first hit test marks the mouse inside";
  e->RightButton()->SetVisible(false);
  EXPECT_EQ(HitAt(e, 90, 5), HTCLIENT);

  // Built directly rather than through AddEdit, because the subclass replaces the button layout.
  // AutoSize is off so the 25-pixel height holds the 21 rows the buttons use.
  auto* s = new TStackedEdit(Form);
  s->SetParent(Form);
  s->SetAutoSize(false);
  s->SetBounds(10, 60, 104, 25);
  s->LeftButton()->SetVisible(true);
  s->RightButton()->SetVisible(true);
  EXPECT_EQ(HitAt(s, 85, 5), kxHitRightButton);
  EXPECT_EQ(HitAt(s, 85, 15), kxHitLeftButton);
  EXPECT_EQ(HitAt(s, 85, 10), kxHitButtonSeam);
  // Column 79 lies just left of the button column that starts at 80.
  EXPECT_EQ(HitAt(s, 79, 10), HTCLIENT);
}

TEST_F(Edits, APlainButtonClicksOnReleaseOverItAComboButtonOnThePress) {
  auto* e = AddEdit(10, 10, 104, 25);
  auto* other = AddEdit(10, 60);
  // Another edit takes the focus first, so the press has to move it.
  other->SetFocus();
  e->RightButton()->SetVisible(true);
  e->SetOnRightButtonClick(Clicks.Event());
  Pump();
  MoveTo(e, 90, 8);
  Mouse(true);
  EXPECT_TRUE(e->RightButton()->Down);
  EXPECT_TRUE(e->Focused()) << "a press focuses the edit";
  EXPECT_EQ(Clicks[e], 0);
  Mouse(false);
  EXPECT_EQ(Clicks[e], 1);
  EXPECT_FALSE(e->RightButton()->Down);
  // Released off the button (over the text): no click.
  Mouse(true);
  // The button is still held when the pointer leaves, and that move releases its Down state. The
  // later release is then over the text and gives no click.
  MoveTo(e, 40, 8);
  EXPECT_FALSE(e->RightButton()->Down) << "moving off ends the press";
  Mouse(false);
  EXPECT_EQ(Clicks[e], 1);
  EXPECT_EQ(e->Text(), u"") << "the native edit never saw the button's clicks";

  e->RightButton()->SetComboButton(true);
  MoveTo(e, 95, 8);
  Mouse(true);
  // Column 95 is inside the right button's 82 to 100.
  EXPECT_EQ(Clicks[e], 2) << "a combo button fires on the press";
  Mouse(false);
  EXPECT_EQ(Clicks[e], 2) << "and not again on the release";

  // A disabled button neither presses nor clicks.
  e->RightButton()->SetEnabled(false);
  Mouse(true);
  Mouse(false);
  EXPECT_EQ(Clicks[e], 2);
}

// Timeline: the press starts repeating. At 500 ms there are still no clicks; at 600 ms there is
// one, and 700 and 800 ms bring the total to 3.
TEST_F(Edits, AHeldButtonRepeatsAfterTheDelayThenAtItsInterval) {
  auto* e = AddEdit(10, 10, 104, 25);
  TkxEditButton* b = e->LeftButton();
  b->SetVisible(true);
  b->SetRepeatClick(true);
  b->SetRepeatClickInterval(100);
  e->SetOnLeftButtonClick(Clicks.Event());
  MoveTo(e, 5, 8);
  Mouse(true);
  EXPECT_TRUE(e->Repeating());
  Advance(500);
  EXPECT_EQ(Clicks[e], 0) << "the 500 ms tick only switches to the interval";
  Advance(100);
  EXPECT_EQ(Clicks[e], 1);
  Advance(200);
  EXPECT_EQ(Clicks[e], 3);
  // Moving off the button stops the repeats; no click follows the release.
  MoveTo(e, 50, 8);
  EXPECT_FALSE(e->Repeating());
  Advance(300);
  Mouse(false);
  EXPECT_EQ(Clicks[e], 3);
}

// Builds a popup menu with one item. Items counts the item's clicks and Popups counts OnPopup
// calls; the handler is assigned to the field directly.
class EditMenus : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    Menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Form);
    item->SetCaption(u"&One");
    item->SetOnClick(Items.Event());
    Menu->Items()->Add(item);
    Menu->FOnPopup = TNotifyEvent(&Popups, &TClicks::Clicked);
  }
  // The steps are queued before the press and run from a 10 ms timer, because the press does not
  // return while the menu is open. The first step reports done only once the menu window exists.
  // The second closes the menu with Escape or, when choose is set, presses Down and then Enter to
  // pick the first item.
  void PressWithMenu(TControl* e, int x, int y, bool choose = false) {
    MenuSteps().push_back([this] { return MenuWindowOf(Menu->Handle()) != nullptr; });
    MenuSteps().push_back([choose] {
      int vk = choose ? VK_RETURN : VK_ESCAPE;
      if (choose) {
        wintest::Headless().InjectKey(VK_DOWN, true);
        wintest::Headless().InjectKey(VK_DOWN, false);
      }
      wintest::Headless().InjectKey(std::uint16_t(vk), true);
      wintest::Headless().InjectKey(std::uint16_t(vk), false);
      return true;
    });
    UINT_PTR timer = SetTimer(nullptr, 0, 10, MenuTick);
    MoveTo(e, x, y);
    Mouse(true);
    KillTimer(nullptr, timer);
  }
  TPopupMenu* Menu = nullptr;
  TClicks Items;
  TClicks Popups;
};

TEST_F(EditMenus, AButtonMenuOpensBelowTheEditAndItsClosingPressIsSwallowed) {
  auto* e = AddEdit(10, 10, 104, 25);
  e->RightButton()->SetVisible(true);
  e->RightButton()->SetDropDownMenu(Menu);
  e->SetOnRightButtonClick(Clicks.Event());
  PressWithMenu(e, 90, 8);
  ASSERT_EQ(Popups.Total, 1);
  // The menu opens at the edit's bottom-left corner, client point (0, Height), in screen
  // coordinates.
  EXPECT_EQ(Menu->PopupPoint(), e->ClientToScreen(TPoint{0, e->Height()}));
  EXPECT_FALSE(e->RightButton()->Down) << "cleared when the menu closed";
  EXPECT_TRUE(e->MenuTracking());
  // A press while the pause runs opens nothing.
  Mouse(false);
  Mouse(true);
  Mouse(false);
  EXPECT_EQ(Popups.Total, 1);
  Advance(10);
  EXPECT_FALSE(e->MenuTracking());
  // A button with a drop-down menu does not fire OnRightButtonClick for the press that opened the
  // menu.
  EXPECT_EQ(Clicks[e], 0);
  // Removing the menu clears the reference.
  delete Menu;
  EXPECT_EQ(e->RightButton()->DropDownMenu(), nullptr);
  // Reset so that nothing later in the fixture uses the deleted menu.
  Menu = nullptr;
}

TEST_F(EditMenus, AMenuCommandThatFreesTheEditEndsThePressSafely) {
  auto* e = AddEdit(10, 10, 104, 25);
  e->RightButton()->SetVisible(true);
  e->RightButton()->SetDropDownMenu(Menu);
  bool freed = false;
  // The menu command deletes the edit while the press that opened the menu is still in progress.
  // The release and 20 ms of timers then run with the edit gone, and the item fires once.
  Items.OnEach = [&](TObject*) {
    delete e;
    freed = true;
  };
  PressWithMenu(e, 90, 8, true);
  Mouse(false);
  Advance(20);
  EXPECT_TRUE(freed);
  EXPECT_EQ(Items.Total, 1);
}

TEST_F(Edits, AHandlerThatFreesTheEditOnAPressEndsItSafely) {
  auto* e = AddEdit(10, 10, 104, 25);
  e->RightButton()->SetVisible(true);
  e->RightButton()->SetComboButton(true);
  e->RightButton()->SetRepeatClick(true);
  // Combo and repeat together: the click fires on the press and deletes the edit. The release and
  // 600 ms, past the 500 ms repeat delay, must then add no click.
  Clicks.OnEach = [&](TObject*) { delete e; };
  e->SetOnRightButtonClick(Clicks.Event());
  MoveTo(e, 95, 8);
  Mouse(true);
  Mouse(false);
  Advance(600);
  EXPECT_EQ(Clicks.Total, 1);
}

TEST_F(Edits, AButtonsHintShowsThroughTheApplication) {
  auto* e = AddEdit(10, 10, 104, 25);
  e->SetShowHint(true);
  e->RightButton()->SetVisible(true);
  e->RightButton()->SetHint(u"Open the list");
  e->RightButton()->SetShowHint(true);
  MoveTo(e, 95, 8);
  // The hint reaches the application's hint window. The edit, not the button, is reported as the
  // HintControl, and the window shows the button's hint text.
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_EQ(Application->HintControl(), e);
  EXPECT_EQ(Application->HintWindow()->Caption(), u"Open the list");
  EXPECT_TRUE(IsWindowVisible(Application->HintWindow()->Handle()));
  MoveTo(e, 40, 8);
  EXPECT_FALSE(IsWindowVisible(Application->HintWindow()->Handle()))
      << "leaving the button hides its hint";
}

TEST_F(Edits, AButtonsHintGoesThroughTheHintComponentWhenOneIsSet) {
  auto* hint = new TkxHint(Form);
  auto* e = AddEdit(10, 10, 104, 25);
  e->SetShowHint(true);
  e->SetHint(u"The edit's own hint");
  e->SetHintComponent(hint);
  e->RightButton()->SetVisible(true);
  e->RightButton()->SetHint(u"Open the list");
  e->RightButton()->SetShowHint(true);
  MoveTo(e, 95, 8);
  // With a hint component, nothing shows until Application->HintPause has passed.
  EXPECT_FALSE(hint->IsVisible()) << "shown after the hint pause";
  Advance(Application->HintPause() + 50);
  ASSERT_TRUE(hint->IsVisible());
  EXPECT_EQ(hint->HintWindow()->Caption(), u"Open the list");
  EXPECT_TRUE(!Application->HintWindow() || !IsWindowVisible(Application->HintWindow()->Handle()))
      << "the application's window stays away";
  MoveTo(e, 40, 8);
  EXPECT_FALSE(hint->IsVisible()) << "leaving the button hides its hint";
  MoveTo(e, 95, 8);
  // The pointer is put back on the button before the component is deleted. The deletion clears the
  // edit's reference, and the pointer is moved off and back so the hint starts over through the
  // application.
  delete hint;
  EXPECT_EQ(e->HintComponent(), nullptr);
  MoveTo(e, 40, 8);
  MoveTo(e, 95, 8);
  Advance(Application->HintPause() + 50);
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_EQ(Application->HintWindow()->Caption(), u"Open the list")
      << "without a component the application shows it again";
}

TEST_F(Edits, EnterAndEscapeReachTheFormsButtonsNeverTheText) {
  // ok is the form's default button and cancel its cancel button; Clicks counts each one.
  auto* ok = Add<btntest::TTestButton>(200, 20);
  ok->SetDefault(true);
  auto* cancel = Add<btntest::TTestButton>(200, 70);
  cancel->SetCancel(true);
  auto* e = AddEdit(10, 10);
  TKeys keys;
  e->SetOnKeyPress(keys.Event());
  e->SetText(u"ab");
  e->SetFocus();
  Pump();
  // Enter clicks ok and still reaches OnKeyPress as character 13. It leaves the text unchanged,
  // and EM_GETLINECOUNT below confirms that no line break was inserted.
  Stroke(VK_RETURN);
  EXPECT_EQ(Clicks[ok], 1);
  EXPECT_EQ(e->Text(), u"ab");
  ASSERT_EQ(keys.Keys.size(), 1u);
  EXPECT_EQ(keys.Keys[0], Char(13));
  Stroke(VK_ESCAPE);
  EXPECT_EQ(Clicks[cancel], 1);
  ASSERT_EQ(keys.Keys.size(), 2u) << "OnKeyPress once for Escape";
  EXPECT_EQ(keys.Keys[1], Char(27));
  EXPECT_EQ(e->Text(), u"ab");
  EXPECT_EQ(SendMessageW(e->Handle(), EM_GETLINECOUNT, 0, 0), 1);

  // Escape in a masked edit also restores the text it had on focus.
  auto* m = AddEdit(10, 60);
  // Three required digits with the literals kept and '_' as the blank. After typing "12", Text
  // shows the empty third place as a space.
  m->SetEditMask(u"000;1;_");
  m->SetOnKeyPress(keys.Event());
  m->SetFocus();
  Pump();
  wintest::Headless().InjectText("12");
  Pump();
  EXPECT_EQ(m->Text(), u"12 ");
  Stroke(VK_ESCAPE);
  EXPECT_EQ(m->Text(), u"   ");
  EXPECT_EQ(keys.Keys.back(), Char(27));
  EXPECT_EQ(Clicks[cancel], 2);

  // With the host's own key handling Enter reaches OnKeyPress but still no line break.
  e->FInheritedKeys = true;
  e->SetFocus();
  Pump();
  const size_t before = keys.Keys.size();
  Stroke(VK_RETURN);
  EXPECT_EQ(keys.Keys.size(), before + 1);
  EXPECT_EQ(e->Text(), u"ab");
  EXPECT_EQ(Clicks[ok], 1) << "not a dialog key then";
}

TEST_F(Edits, TabMovesOnAndCtrlASelectsAll) {
  auto* e = AddEdit(10, 10);
  auto* next = AddEdit(10, 60);
  e->SetText(u"hello");
  e->SetFocus();
  Pump();
  // The caret is placed at 1, so Ctrl+A has to widen the selection to all 5 characters.
  SendMessageW(e->Handle(), EM_SETSEL, 1, 1);
  Key(VK_CONTROL, true);
  Stroke('A');
  Key(VK_CONTROL, false);
  EXPECT_EQ(e->SelStart(), 0);
  EXPECT_EQ(e->SelLength(), 5);
  Stroke(VK_TAB);
  EXPECT_TRUE(next->Focused());
  EXPECT_EQ(e->Text(), u"hello");
  // Shift+Home and Ctrl+C, Ctrl+V work as in any edit.
  next->SetFocus();
  next->SetText(u"xyz");
  Pump();
  // With the caret at 3, Shift+Home selects all 3 characters. Ctrl+C copies them, and pasting at
  // the end gives "xyzxyz".
  SendMessageW(next->Handle(), EM_SETSEL, 3, 3);
  Key(VK_SHIFT, true);
  Stroke(VK_HOME);
  Key(VK_SHIFT, false);
  EXPECT_EQ(next->SelLength(), 3);
  Key(VK_CONTROL, true);
  Stroke('C');
  Key(VK_CONTROL, false);
  SendMessageW(next->Handle(), EM_SETSEL, 3, 3);
  Key(VK_CONTROL, true);
  Stroke('V');
  Key(VK_CONTROL, false);
  EXPECT_EQ(next->Text(), u"xyzxyz");
  Key(VK_CONTROL, true);
  Stroke('Z');
  Key(VK_CONTROL, false);
  EXPECT_EQ(next->Text(), u"xyz") << "Ctrl+Z takes the paste back";
}

TEST_F(Edits, PasteStripsEveryLineBreakAndKeepsTheLimits) {
  auto* e = AddEdit(10, 10);
  e->SetFocus();
  Clipboard().SetAsText(u"ab\r\ncd");
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), u"abcd");
  e->Clear();
  Clipboard().SetAsText(u"x\ny\rz");
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), u"xyz") << "lone LF and CR are stripped too";
  EXPECT_EQ(SendMessageW(e->Handle(), EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(e->SelStart(), 3) << "the caret after the insertion";

  e->Clear();
  e->SetMaxLength(4);
  // The line breaks are removed before the limit applies. Clipping the raw "12\r\n3456" to 4
  // characters would leave "12"; the stripped "123456" gives "1234".
  Clipboard().SetAsText(u"12\r\n3456");
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), u"1234") << "MaxLength holds";

  e->SetReadOnly(true);
  Clipboard().SetAsText(u"zz");
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), u"1234");

  auto* m = AddEdit(10, 60);
  m->SetEditMask(u"000;1;_");
  m->SetFocus();
  SendMessageW(m->Handle(), EM_SETSEL, 0, 0);
  // After stripping, the text is "45x6". The mask accepts 4 and 5, refuses x and stops there, so
  // the 6 is never inserted.
  Clipboard().SetAsText(u"4\r\n5x6");
  m->PasteFromClipboard();
  EXPECT_EQ(m->Text(), u"45 ") << "the mask refuses the letter and stops";
  // Line breaks from code stay out as well.
  e->SetReadOnly(false);
  e->Clear();
  // SetSelText is stripped the same way as a paste.
  e->SetSelText(u"p\r\nq");
  EXPECT_EQ(e->Text(), u"pq");
}

TEST_F(Edits, APressSendsCancelModeToTheFocusedControl) {
  auto* e = AddEdit(10, 10);
  // A panel does not take the focus: the edit keeps it while the press is handled.
  auto* b = new TPanel(Form);
  b->SetParent(Form);
  b->SetBounds(200, 20, 80, 40);
  e->SetFocus();
  Pump();
  // The panel does not take the focus, so the edit stays focused. The edit counts the cancel-mode
  // message, and CancelSender holds the pressed control's TControl pointer passed as LPARAM.
  ClickAt(b, 20, 10);
  EXPECT_EQ(e->CancelModes, 1);
  EXPECT_EQ(e->CancelSender, reinterpret_cast<LPARAM>(static_cast<TControl*>(b)));
  // The focused control hears of presses on itself too, with itself as the sender.
  e->SetFocus();
  Pump();
  // A press on the focused edit counts as well, with the edit itself as the sender.
  ClickAt(e, 40, 8);
  EXPECT_EQ(e->CancelModes, 2);
  EXPECT_EQ(e->CancelSender, reinterpret_cast<LPARAM>(static_cast<TControl*>(e)));
}

}  // namespace
}  // namespace edittest
