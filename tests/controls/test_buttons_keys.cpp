// Button behaviour by keyboard and the faults around clicking: exact click counts for Space
// and Enter, default and cancel buttons, accelerators, modal results, repeating that must
// stop, buttons freed by their own events, and click handlers that raise. Also the property
// logic that is not painting: width swaps, image indexes, scaling.
#include "ButtonsTest.h"

#include <stdexcept>

#include "controls/kxCheckBoxes.h"
#include "host/classes/Filer.h"
#include "host/vcl/ActnList.h"

namespace btntest {
namespace {

class ButtonKeys : public ButtonsTest {
 protected:
  // Focuses the button and counts what one stroke of a key does to it.
  int ClicksOfStroke(TkxButton* b, int vk) {
    b->SetFocus();
    Pump();
    int before = Clicks[b];
    Stroke(vk);
    return Clicks[b] - before;
  }
};

TEST_F(ButtonKeys, SpaceAndEnterClickPlainButtonsOnce) {
  auto* b = Add(20, 20);
  // Space presses the button on key-down and clicks only on key-up. Enter clicks on key-down, so
  // its key-up must add nothing. Ending at kxsFocused shows that no press or hold is left behind.
  b->SetFocus();
  Key(VK_SPACE, true);
  EXPECT_EQ(Clicks[b], 0) << "Space clicks on release";
  EXPECT_EQ(b->GetCtrlState(), kxsPressed);
  Key(VK_SPACE, false);
  EXPECT_EQ(Clicks[b], 1);
  Key(VK_RETURN, true);
  EXPECT_EQ(Clicks[b], 2) << "Enter clicks at once";
  Key(VK_RETURN, false);
  EXPECT_EQ(Clicks[b], 2);
  EXPECT_EQ(b->GetCtrlState(), kxsFocused);
}

// Only a key hold of the button's own clicks: Space pressed while another control had the
// focus and released over the button is a stray release.
TEST_F(ButtonKeys, SpaceReleasedWithoutItsOwnPressDoesNotClick) {
  auto* b = Add(20, 20);
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(200, 20, 100, 24);
  edit->SetFocus();
  Pump();
  // The press starts while the edit owns the focus. The button then gains the focus before the
  // release, so the release is not part of a press the button saw.
  Key(VK_SPACE, true);
  b->SetFocus();
  Pump();
  Key(VK_SPACE, false);
  EXPECT_EQ(Clicks[b], 0);
  // Besides giving no click, the stray release must not leave the button marked as held.
  EXPECT_FALSE(b->IsHeldDown());
  EXPECT_EQ(ClicksOfStroke(b, VK_SPACE), 1) << "its own stroke still clicks";
}

TEST_F(ButtonKeys, ToggleAndGroupButtonsClickOncePerChange) {
  // Each stroke of either key flips Down once and gives exactly one click. The four strokes leave
  // the button up again, as it started.
  auto* t = Add(20, 20);
  t->SetToggleMode(true);
  EXPECT_EQ(ClicksOfStroke(t, VK_SPACE), 1);
  EXPECT_TRUE(t->Down());
  EXPECT_EQ(ClicksOfStroke(t, VK_SPACE), 1);
  EXPECT_FALSE(t->Down());
  EXPECT_EQ(ClicksOfStroke(t, VK_RETURN), 1);
  EXPECT_TRUE(t->Down());
  EXPECT_EQ(ClicksOfStroke(t, VK_RETURN), 1);
  EXPECT_FALSE(t->Down());

  auto* g1 = Add(20, 80);
  auto* g2 = Add(130, 80);
  // All three buttons share group index 3.
  for (auto* g : {g1, g2}) g->SetGroupIndex(3);
  EXPECT_EQ(ClicksOfStroke(g1, VK_SPACE), 1);
  // Pressing g2 puts it down and releases g1 without a click to g1, as the final count of 1 on g1
  // shows.
  EXPECT_EQ(ClicksOfStroke(g2, VK_RETURN), 1);
  EXPECT_FALSE(g1->Down());
  EXPECT_EQ(ClicksOfStroke(g2, VK_SPACE), 0) << "down, without AllowAllUp";
  EXPECT_TRUE(g2->Down());
  // AllowAllUp lets the down button of the group come up, and that change is a click.
  g2->SetAllowAllUp(true);
  EXPECT_EQ(ClicksOfStroke(g2, VK_SPACE), 1);
  EXPECT_FALSE(g2->Down());
  EXPECT_EQ(Clicks[g1], 1);
}

// DropDown has the TNotifyEvent signature, so it can serve as OnDropDown. It only counts openings.
struct TOpenCounter : TObject {
  int Opened = 0;
  void DropDown(TObject*) { ++Opened; }
};

TEST_F(ButtonKeys, SpaceOpensACustomDropDownAndClicksOnlyOnce) {
  TOpenCounter d;
  auto* b = Add(20, 20);
  b->SetCustomDropDown(true);
  b->SetOnDropDown(TNotifyEvent(&d, &TOpenCounter::DropDown));
  // Space opens the custom drop-down on key-down and clicks once in all. The key-up, arriving
  // while the drop-down is open, must not add a second click.
  EXPECT_EQ(ClicksOfStroke(b, VK_SPACE), 1) << "the key-up must not click again";
  EXPECT_EQ(d.Opened, 1);
  // Closing the drop-down lets the next stroke open it again instead of finding it already open.
  b->CloseUp(true);
  // Enter opens it without a click.
  EXPECT_EQ(ClicksOfStroke(b, VK_RETURN), 0);
  EXPECT_EQ(d.Opened, 2);
  b->CloseUp(false);
  // A split button's keys press its main part.
  b->SetSplitButton(true);
  EXPECT_EQ(ClicksOfStroke(b, VK_SPACE), 1);
  EXPECT_EQ(ClicksOfStroke(b, VK_RETURN), 1);
  // The count stays at 2, so neither key opened the drop-down of the split button.
  EXPECT_EQ(d.Opened, 2);
}

TEST_F(ButtonKeys, ArrowKeysOpenTheDropDownMenu) {
  auto* menu = new TPopupMenu(Form);
  auto* item = new TMenuItem(Form);
  item->SetCaption(u"Item");
  menu->Items()->Add(item);
  auto* b = Add(20, 20);
  auto* next = Add(20, 80);
  b->SetDropDownMenu(menu);
  b->SetFocus();
  Pump();
  // CM_WANTSPECIALKEY answers 1 only for a button with a drop-down menu. That button keeps the
  // arrow key for itself; the other one lets it move the focus on.
  EXPECT_EQ(b->Perform(CM_WANTSPECIALKEY, VK_DOWN, 0), 1);
  EXPECT_EQ(next->Perform(CM_WANTSPECIALKEY, VK_DOWN, 0), 0) << "no menu: arrows move on";
  // These steps are run by MenuTick while the menu's modal loop is running. The first waits until
  // the menu window exists. The second closes the menu with Escape and returns true to end the
  // script.
  MenuSteps().push_back([menu] { return MenuWindowOf(menu->Handle()) != nullptr; });
  MenuSteps().push_back([] {
    wintest::Headless().InjectKey(VK_ESCAPE, true);
    wintest::Headless().InjectKey(VK_ESCAPE, false);
    return true;
  });
  // The timer must be set before the key-down, because Key(VK_DOWN, true) does not return until
  // the menu has closed. It is killed right after.
  UINT_PTR timer = SetTimer(nullptr, 0, 10, MenuTick);
  Key(VK_DOWN, true);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(MenuSteps().empty()) << "the menu was shown";
  EXPECT_TRUE(b->DropDownCall());
  Key(VK_DOWN, false);
  EXPECT_TRUE(b->Focused());
  // Opening the menu by arrow gives no click, and the focus stays on the button.
  EXPECT_EQ(Clicks[b], 0);
}

TEST_F(ButtonKeys, DefaultAndCancelButtonsTakeEnterAndEscapeFromOtherControls) {
  auto* ok = Add(20, 20, 100, 35, u"OK");
  auto* cancel = Add(130, 20, 100, 35, u"Cancel");
  ok->SetDefault(true);
  cancel->SetCancel(true);
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(20, 100, 100, 24);
  edit->SetFocus();
  Pump();
  Stroke(VK_RETURN);
  EXPECT_EQ(Clicks[ok], 1);
  Stroke(VK_ESCAPE);
  EXPECT_EQ(Clicks[cancel], 1);
  // A total of 2 shows that Enter and Escape clicked nothing else, the focused edit included.
  EXPECT_EQ(Clicks.Total, 2);
  // With another button focused, Enter is that button's.
  cancel->SetFocus();
  Pump();
  // A default button is not active while another button has the focus, so Enter belongs to the
  // focused cancel button.
  EXPECT_FALSE(ok->Active());
  Stroke(VK_RETURN);
  EXPECT_EQ(Clicks[cancel], 2);
  EXPECT_EQ(Clicks[ok], 1);
  // A disabled default button swallows Enter without clicking; a non-focusable one leaves the
  // keys alone.
  edit->SetFocus();
  Pump();
  ok->SetEnabled(false);
  Stroke(VK_RETURN);
  EXPECT_EQ(Clicks[ok], 1);
  ok->SetEnabled(true);
  // Once cancel cannot take the focus, Escape no longer reaches it, and its count stays at 2.
  cancel->SetCanFocused(false);
  Stroke(VK_ESCAPE);
  EXPECT_EQ(Clicks[cancel], 2);
}

TEST_F(ButtonKeys, AcceleratorsFocusAndClick) {
  auto* b = Add(20, 20, 100, 35, u"&Go");
  auto* quiet = Add(20, 80, 100, 35, u"&Quiet");
  quiet->SetCanFocused(false);
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(200, 20, 100, 24);
  edit->SetFocus();
  Pump();
  // CM_DIALOGCHAR answers 1 when an accelerator takes the character. The lowercase 'g' matches
  // "&Go" and the uppercase 'Q' matches "&Quiet", so case does not matter.
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'g', 0), 1);
  EXPECT_EQ(Clicks[b], 1);
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'Q', 0), 1);
  EXPECT_EQ(Clicks[quiet], 1);
  EXPECT_TRUE(b->Focused()) << "a non-focusable button clicks without the focus";
  // No control has the accelerator x, so the form reports the character as not handled.
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'x', 0), 0);
}

TEST_F(ButtonKeys, ANonFocusableButtonIgnoresKeys) {
  auto* b = Add(20, 20);
  b->SetFocus();
  Pump();
  // The focus is given first and the flag is cleared afterwards. The stroke therefore reaches a
  // focused button that may no longer act on keys.
  b->SetCanFocused(false);
  Stroke(VK_SPACE);
  EXPECT_EQ(Clicks[b], 0);
}

TEST_F(ButtonKeys, AModalResultClosesTheFormOnlyWithModalSetting) {
  auto* b = Add(20, 20);
  b->SetModalResult(mrOk);
  // The point (50, 17) is the middle of a button of the default size, 100 by 35, whose last pixel
  // is tested at (99, 34) in the mouse tests.
  ClickAt(b, 50, 17);
  EXPECT_EQ(Clicks[b], 1);
  // Without ModalSetting the button clicks but leaves the form's modal result alone.
  EXPECT_EQ(Form->ModalResult(), mrNone);
  b->SetModalSetting(true);
  ClickAt(b, 50, 17);
  EXPECT_EQ(Form->ModalResult(), mrOk);
}

// ---- what must stop, and what must survive ---------------------------------------------------

TEST_F(ButtonKeys, RepeatingStopsWhenTheButtonCannotBeReleased) {
  auto* b = Add(20, 20);
  b->SetRepeatClick(true);
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(200, 20, 100, 24);
  // Each case stops the button in a way that leaves it unable to receive the mouse release.
  struct Case {
    const char* what;
    std::function<void()> stop;
  } cases[] = {
      {"disabled", [&] { b->SetEnabled(false); }},
      {"hidden", [&] { b->SetVisible(false); }},
      {"cancel mode", [&] { b->Perform(WM_CANCELMODE, 0, 0); }},
      {"focus lost", [&] { edit->SetFocus(); }},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The previous case may have left the button disabled or hidden, so both are restored before
    // each round.
    b->SetEnabled(true);
    b->SetVisible(true);
    Pump();
    MoveTo(b, 50, 17);
    Mouse(true);
    // 600 ms on the virtual clock brings exactly one repeated click.
    Advance(600);
    int clicks = Clicks[b];
    EXPECT_EQ(clicks, 1);
    // The handler stops the button from within a repeated click.
    Clicks.OnEach = [&](TObject*) { k.stop(); };
    // Within the next 100 ms a repeated click fires and its handler stops the button. That click
    // still counts, which is why the expected count is clicks + 1.
    Advance(100);
    Clicks.OnEach = nullptr;
    EXPECT_FALSE(b->Repeating());
    Advance(2000);
    EXPECT_EQ(Clicks[b], clicks + 1) << "no clicks after the stop";
    Mouse(false);
    EXPECT_EQ(Clicks[b], clicks + 1) << "the lost press gives no click on release";
    // The counts are cleared so that the next case again expects one click after 600 ms.
    Clicks.Count.clear();
  }
  // A key hold stops on focus loss too.
  b->SetEnabled(true);
  b->SetVisible(true);
  b->SetFocus();
  Key(VK_SPACE, true);
  Advance(600);
  EXPECT_EQ(Clicks[b], 1);
  // Losing the focus in the middle of a Space hold ends the repeating. The later key-up then gives
  // no click either.
  edit->SetFocus();
  Advance(1000);
  Key(VK_SPACE, false);
  EXPECT_EQ(Clicks[b], 1);
}

TEST_F(ButtonKeys, AButtonFreedByItsOwnClickIsNotTouchedAgain) {
  // By mouse, by Space, by Enter, by a repeated click: the handler frees the button.
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    auto* b = Add(20, 20);
    b->SetRepeatClick(way == 3);
    // The weak token expires when the button is destroyed. This proves the deletion without
    // touching the freed object.
    std::weak_ptr<bool> life = b->LifeToken();
    Clicks.OnEach = [](TObject* s) { delete static_cast<TkxButton*>(s); };
    if (way == 0) {
      ClickAt(b, 50, 17);
    } else if (way == 1 || way == 2) {
      b->SetFocus();
      Pump();
      Stroke(way == 1 ? VK_SPACE : VK_RETURN);
    } else {
      MoveTo(b, 50, 17);
      Mouse(true);
      // At 700 ms a repeated click has fired, and its handler has freed the button. The release
      // that follows must not reach it.
      Advance(700);
      Mouse(false);
    }
    Clicks.OnEach = nullptr;
    EXPECT_TRUE(life.expired());
    // Clicks.Total accumulates across rounds, so a total of way + 1 means each way gave exactly
    // one click before the button was gone.
    EXPECT_EQ(Clicks.Total, way + 1);
  }
}

TEST_F(ButtonKeys, AButtonFreedByItsMenusItemIsNotTouchedAgain) {
  auto* menu = new TPopupMenu(Form);
  auto* item = new TMenuItem(Form);
  item->SetCaption(u"&Remove");
  menu->Items()->Add(item);
  auto* b = Add(20, 20);
  b->SetDropDownMenu(menu);
  std::weak_ptr<bool> life = b->LifeToken();
  // A separate counter belongs to the menu item, so its handler can free the button without being
  // counted as a button click.
  TClicks items;
  items.OnEach = [b](TObject*) { delete b; };
  item->SetOnClick(items.Event());
  MenuSteps().push_back([menu] { return MenuWindowOf(menu->Handle()) != nullptr; });
  MenuSteps().push_back([] {
    // Down then Return chooses the first item, whose handler deletes the button.
    for (int vk : {VK_DOWN, VK_RETURN}) {
      wintest::Headless().InjectKey(std::uint16_t(vk), true);
      wintest::Headless().InjectKey(std::uint16_t(vk), false);
    }
    return true;
  });
  UINT_PTR timer = SetTimer(nullptr, 0, 10, MenuTick);
  MoveTo(b, 50, 17);
  // Mouse(true) returns only after the menu's loop has ended, by which time the button is already
  // freed.
  Mouse(true);
  KillTimer(nullptr, timer);
  EXPECT_EQ(items.Total, 1);
  EXPECT_TRUE(life.expired());
  // The release and the time that follows, which covers the tracking timer, must not reach the
  // freed button.
  Mouse(false);
  Advance(100);
}

TEST_F(ButtonKeys, AClickHandlerThatRaisesLeavesTheButtonWorking) {
  auto* b = Add(20, 20);
  int raised = 0;
  Clicks.OnEach = [&](TObject*) {
    // Only the first call throws; later calls pass through.
    if (raised++ == 0) throw std::runtime_error("refused");
  };
  try {
    b->ButtonClick();
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(raised, 1);
  // A button that is neither grouped nor toggling clicks when put down from code. raised reaching
  // 2 shows that click handling still runs after the exception.
  b->SetDown(true);  // a click from code after the failed one
  EXPECT_EQ(raised, 2);
  Clicks.OnEach = nullptr;
  b->SetDown(false);
  EXPECT_FALSE(b->Down());
  ClickAt(b, 50, 17);
  // Three clicks are counted: the one whose handler raised, the one from SetDown and the mouse
  // click. So a click is counted even when its handler throws.
  EXPECT_EQ(Clicks[b], 3);
}

// ---- property logic ------------------------------------------------------------------------------

TEST_F(ButtonKeys, ShowCaptionSwapsTheWidths) {
  auto* b = Add(20, 20, 120, 35);
  // Only the width without the caption is set, so showing the caption again has no width to
  // restore.
  b->SetWidthWithoutCaption(30);
  b->SetShowCaption(false);
  EXPECT_EQ(b->Width(), 30);
  b->SetShowCaption(true);
  EXPECT_EQ(b->Width(), 30) << "no width with the caption: left as it is";
  // With both widths known, hiding and showing the caption switches between 30 and 90.
  b->SetWidthWithCaption(90);
  b->SetShowCaption(false);
  b->SetShowCaption(true);
  EXPECT_EQ(b->Width(), 90);
}

TEST_F(ButtonKeys, TheImageOfAStateFallsBackToTheHotOneThenToImageIndex) {
  auto* b = Add(20, 20);
  b->SetImageIndex(1);
  // With only ImageIndex set, every state draws image 1.
  for (auto s : {kxsNormal, kxsHot, kxsPressed, kxsFocused, kxsDisabled})
    EXPECT_EQ(b->GetImageIndex(s), 1);
  // Pressed and focused fall back to the hot image. Normal and disabled skip it and go straight to
  // ImageIndex.
  b->SetHotImageIndex(2);
  EXPECT_EQ(b->GetImageIndex(kxsHot), 2);
  EXPECT_EQ(b->GetImageIndex(kxsPressed), 2);
  EXPECT_EQ(b->GetImageIndex(kxsFocused), 2);
  EXPECT_EQ(b->GetImageIndex(kxsNormal), 1);
  b->SetPressedImageIndex(3);
  b->SetFocusedImageIndex(4);
  EXPECT_EQ(b->GetImageIndex(kxsPressed), 3);
  EXPECT_EQ(b->GetImageIndex(kxsFocused), 4);
  EXPECT_EQ(b->GetImageIndex(kxsDisabled), 1);
}

TEST_F(ButtonKeys, ScalingScalesTheButtonsPixelMetrics) {
  auto* b = Add(20, 20);
  b->SetImageMargin(-5);
  EXPECT_EQ(b->ImageMargin(), 0) << "negative margins are refused";
  b->SetImageMargin(20);
  b->SetMargin(4);
  b->SetSpacing(3);
  b->SetWidthWithCaption(80);
  int title = b->TitleFont()->Height();
  // 192 doubles the pixel metrics. SplitWidth goes from 19 to 38, the image margin from 20 to 40,
  // the caption width from 80 to 160, and the title font height doubles.
  b->ScaleForPPI(192);
  EXPECT_EQ(b->SplitWidth(), 38);
  EXPECT_EQ(b->ImageMargin(), 40);
  EXPECT_EQ(b->WidthWithCaption(), 160);
  EXPECT_EQ(b->TitleFont()->Height(), title * 2);
  EXPECT_EQ(b->Margin(), 4) << "margin and spacing only with ScaleMarginAndSpacing";
  EXPECT_EQ(b->Spacing(), 3);
  b->SetScaleMarginAndSpacing(true);
  // Going back to 96 halves them: SplitWidth goes from 38 to 19 and the image margin from 40 to
  // 20. Margin, now scaled as well, goes from 4 to 2.
  b->ScaleForPPI(96);
  EXPECT_EQ(b->Margin(), 2);
  EXPECT_EQ(b->SplitWidth(), 19);
  EXPECT_EQ(b->ImageMargin(), 20);
}

TEST_F(ButtonKeys, ColorOptionsAnswerForTheirStateAndNotifyOncePerAssign) {
  auto* b = Add(20, 20);
  TkxButtonColorOptions other;
  other.SetStyleColors(false);
  other.SetHotColor(TColor(0x123456));
  other.SetFrameWidth(3);
  TClicks changes;
  b->ColorOptions()->SetOnChange(changes.Event());
  b->ColorOptions()->Assign(&other);
  EXPECT_EQ(changes.Total, 1);
  // FState selects which state GetColor answers for; here it is the hot color set on the source.
  b->ColorOptions()->FState = kxsHot;
  EXPECT_EQ(b->ColorOptions()->GetColor(), TColor(0x123456));
  EXPECT_EQ(b->ColorOptions()->FrameWidth(), 3);
  // Assigning the same values again changes nothing, so no second change event fires.
  b->ColorOptions()->Assign(&other);
  EXPECT_EQ(changes.Total, 1) << "nothing changed";
}

TEST_F(ButtonKeys, AStoredButtonReadsBackItsBehaviour) {
  const char* text =
      "object Button1: TkxButton\n"
      "  Left = 10\n  Top = 10\n"
      "  GroupIndex = 2\n  AllowAllUp = True\n  Down = True\n"
      "  ArrowDirection = kxadRight\n  ArrowPosition = kxapBottom\n"
      "  StyleKind = kxbsLink\n  ImageMargin = 12\n"
      "end\n";
  // The button is read from stored text with no owner. The unique_ptr frees it at the end of the
  // test.
  std::unique_ptr<TComponent> c(ReadComponentFromText(Utf8ToString(text), nullptr));
  auto* b = dynamic_cast<TkxButton*>(c.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GroupIndex(), 2);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(b->ArrowDirection(), TkxButtonArrowDirection::kxadRight);
  EXPECT_EQ(b->ArrowPosition(), kxapBottom);
  EXPECT_EQ(b->StyleKind(), kxbsLink);
  EXPECT_EQ(b->ImageMargin(), 12);
  // Down = True read from the stream does not click, unlike SetDown(true) called from code.
  EXPECT_EQ(Clicks[b], 0);
  // An enumeration value that does not exist makes reading fail with EReadError.
  EXPECT_THROW(ReadComponentFromText(u"object B: TkxButton\n  StyleKind = kxbsNope\nend\n", nullptr),
               EReadError);
  // A menu opens below or to the right: the glyphs' other directions are no value here, and
  // the error names the property.
  try {
    // The delete frees the button in case the value is accepted, so the failure is reported
    // without a leak.
    delete ReadComponentFromText(u"object B: TkxButton\n  ArrowDirection = kxadUp\nend\n",
                                 nullptr);
    ADD_FAILURE() << "kxadUp was accepted";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find(u"ArrowDirection"), String::npos) << StringToUtf8(e.Message());
  }
}

}  // namespace
}  // namespace btntest

namespace btntest {
namespace {

class ButtonActions : public ButtonsTest {};

TEST_F(ButtonActions, TheActionRunsInsteadOfOnClickAndLendsItsImages) {
  auto* list = new TActionList(Form);
  auto* images = new TCustomImageList(16, 16, Form);
  // A 48 by 16 strip in a 16 by 16 list adds three images, indexes 0 to 2, so index 2 is the last
  // valid one.
  TBitmap strip;
  strip.SetPixelFormat(pf32bit);
  strip.SetSize(48, 16);
  images->Add(&strip, nullptr);
  list->SetImages(images);
  auto* action = new TAction(Form);
  action->SetActionList(list);
  action->SetImageIndex(2);
  TClicks executed;
  action->SetOnExecute(executed.Event());
  auto* b = Add(20, 20);
  b->SetAction(action);
  EXPECT_EQ(b->Images(), images);
  EXPECT_EQ(b->ImageIndex(), 2);
  ClickAt(b, 50, 17);
  EXPECT_EQ(executed.Total, 1);
  EXPECT_EQ(Clicks[b], 0) << "the action replaces OnClick";
  // OnClick that is the action's own handler runs once, as OnClick.
  b->SetOnClick(action->OnExecute());
  ClickAt(b, 50, 17);
  EXPECT_EQ(executed.Total, 2);
  // An index the list does not have is not taken; UseImageIndexFromAction off keeps ours.
  action->SetImageIndex(7);
  EXPECT_EQ(b->ImageIndex(), 2);
  b->SetUseImageIndexFromAction(false);
  action->SetImageIndex(0);
  EXPECT_EQ(b->ImageIndex(), 2);
  // Freeing the action clears the button's link to it. The OnClick handler then runs again on a
  // click.
  delete action;
  EXPECT_EQ(b->Action(), nullptr);
  b->SetOnClick(Clicks.Event());
  ClickAt(b, 50, 17);
  EXPECT_EQ(Clicks[b], 1);
}

TEST_F(ButtonKeys, RadioButtonsMoveWithTheArrowsAndTabStopsAtTheCheckedOne) {
  auto* before = Add(20, 10, 100, 30);
  std::vector<TkxRadioButton*> r;
  for (int i = 0; i < 3; ++i) {
    auto* b = Add<TkxRadioButton>(20, 50 + 35 * i, 150, 30, u"Choice");
    r.push_back(b);
  }
  auto* after = Add(20, 160, 100, 30);
  // None checked: Tab from the button before stops at the first, and Tab goes on past them all.
  before->SetFocus();
  Pump();
  // With no button of the group checked, Tab stops at the first one. The next Tab leaves the
  // group.
  Stroke(VK_TAB);
  EXPECT_TRUE(r[0]->Focused());
  Stroke(VK_TAB);
  EXPECT_TRUE(after->Focused());
  // The arrows move the focus and the check inside the group, wrapping, each with its click.
  r[0]->SetFocus();
  Pump();
  Stroke(VK_DOWN);
  EXPECT_TRUE(r[1]->Focused());
  EXPECT_TRUE(r[1]->Checked());
  // Right moves from r[1] to r[2]. Down from r[2] then wraps to r[0].
  Stroke(VK_RIGHT);
  Stroke(VK_DOWN);
  EXPECT_TRUE(r[0]->Focused());
  EXPECT_TRUE(r[0]->Checked());
  // Up from r[0] wraps to r[2], and checking r[2] unchecks r[0].
  Stroke(VK_UP);
  EXPECT_TRUE(r[2]->Checked());
  EXPECT_FALSE(r[0]->Checked());
  // Down, Right, Down and Up are four moves, and each checks a new button with one click.
  EXPECT_EQ(Clicks[r[0]] + Clicks[r[1]] + Clicks[r[2]], 4);
  // Tab in either direction stops only at the checked one.
  before->SetFocus();
  Pump();
  Stroke(VK_TAB);
  EXPECT_TRUE(r[2]->Focused());
  after->SetFocus();
  Pump();
  // Shift held around the Tab makes it a backward Tab. Coming from the button after the group, it
  // still lands on the checked r[2].
  Key(VK_SHIFT, true);
  Stroke(VK_TAB);
  Key(VK_SHIFT, false);
  EXPECT_TRUE(r[2]->Focused());
  EXPECT_EQ(Clicks[r[0]] + Clicks[r[1]] + Clicks[r[2]], 4) << "Tab checks nothing";
}

}  // namespace
}  // namespace btntest
