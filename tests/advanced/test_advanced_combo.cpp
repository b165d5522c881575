// The advanced combo box and combo edit: drop-down size and placement, accepting and
// cancelling by keys and mouse, checked-list mode, prefix and filter typing, the wheel, and
// the outside-click hook with a combo's list open.
#include "advanced/kxAdvancedComboBox.h"

#include <algorithm>

#include "advanced/kxPopupMouseHook.h"
#include "controls/kxButtons.h"
#include "host/access/Accessible.h"
#include "host/classes/Filer.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ComCtrls.h"
#include "host/vcl/Screen.h"
#include "images/kxImageCollection.h"
#include "tests/controls/EditsTest.h"

namespace {

using namespace edittest;

struct TComboEvents : TObject {
  std::vector<std::string> Log;
  void CloseUp(TObject*) { Log.push_back("closeup"); }
  void Click(TObject*) { Log.push_back("click"); }
  void Change(TObject*) { Log.push_back("change"); }
};

class AdvCombo : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    RegisterAdvancedComboClasses();
  }
  TkxAdvancedComboBox* AddCombo(int x, int y, int items, int w = 120, int h = 30) {
    auto* c = new TkxAdvancedComboBox(Form);
    c->SetParent(Form);
    c->SetBounds(x, y, w, h);
    for (int i = 0; i < items; ++i) c->Add(String(1, Char(u'A' + i)));
    c->HandleNeeded();
    return c;
  }
  TkxAdvancedComboEdit* AddComboEdit(int x, int y) {
    auto* e = new TkxAdvancedComboEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(x, y, 120, 22);
    for (auto s : {u"apple", u"apricot", u"banana", u"blueberry", u"cherry"}) e->Items()->Add()->SetCaption(s);
    e->HandleNeeded();
    return e;
  }
  void Hook(TkxAdvancedComboBox* c, TComboEvents& ev) {
    c->OnCloseUp = TNotifyEvent(&ev, &TComboEvents::CloseUp);
    c->OnClick = TNotifyEvent(&ev, &TComboEvents::Click);
    c->OnChange = TNotifyEvent(&ev, &TComboEvents::Change);
  }
  static TRect ScreenRect(TWinControl* c) {
    TRect r;
    GetWindowRect(c->Handle(), &r);
    return r;
  }
};

TEST_F(AdvCombo, DropDownHeightIsRowsPlusFrameAndOpensAboveAtTheWorkAreaBottom) {
  auto* few = AddCombo(10, 10, 3);
  few->DropDown();
  ASSERT_TRUE(few->IsPopupVisible());
  EXPECT_EQ(few->ListBox()->Height(), 3 * 30 + 4);
  EXPECT_EQ(ScreenRect(few->ListBox()).Top, ScreenRect(few).Bottom);
  EXPECT_EQ(ScreenRect(few->ListBox()).Right, ScreenRect(few).Right);
  few->CloseUp(false);

  auto* many = AddCombo(10, 60, 20);
  many->SetListBoxWidth(200);
  many->DropDown();
  EXPECT_EQ(many->ListBox()->Height(), 7 * 30 + 4);
  EXPECT_EQ(many->ListBox()->Width(), 200);
  // Right edges meet: the wider list reaches 80 pixels to the left of the control.
  EXPECT_EQ(ScreenRect(many->ListBox()).Left, ScreenRect(many).Left - 80);
  many->CloseUp(false);

  // Near the bottom of the work area the list opens above the control.
  const TRect wa = vcl::Screen->WorkAreaRect();
  TRect fr = ScreenRect(Form);
  SetWindowPos(Form->Handle(), nullptr, fr.Left, wa.Bottom - fr.Height(), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  many->SetTop(Form->ClientHeight() - many->Height());
  many->DropDown();
  EXPECT_EQ(ScreenRect(many->ListBox()).Bottom, ScreenRect(many).Top);
  many->CloseUp(false);

  // Nothing to show: no list; negative row counts are ignored.
  auto* empty = AddCombo(150, 10, 0);
  empty->DropDown();
  EXPECT_FALSE(empty->IsPopupVisible());
  empty->SetDropDownCount(-3);
  EXPECT_EQ(empty->DropDownCount(), 7);
}

TEST_F(AdvCombo, ArrowKeysCommitMouseTrackingIsUndoneByEscape) {
  auto* c = AddCombo(10, 10, 5);
  TComboEvents ev;
  Hook(c, ev);
  c->SetItemIndex(0);
  c->SetFocus();
  c->DropDown();
  Stroke(VK_DOWN);
  Stroke(VK_DOWN);
  EXPECT_EQ(c->ItemIndex(), 2);
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 2);

  // The mouse over the open list tracks without committing: Escape restores.
  c->DropDown();
  ev.Log.clear();
  MoveTo(c->ListBox(), 20, 30 * 3 + 10);
  EXPECT_EQ(c->ListBox()->ItemIndex(), 3);
  Stroke(VK_ESCAPE);
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_TRUE(ev.Log.empty());

  // Enter accepts and reports, also when nothing changed.
  c->DropDown();
  Stroke(VK_RETURN);
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"closeup", "click", "change"}));
  EXPECT_EQ(GetFocus(), c->Handle());
}

// A screen reader reads a combo box with the chosen item as its text; "open" opens the list,
// which is then among its children, and closes it again without a choice.
TEST_F(AdvCombo, ReadsAsAComboBoxWithTheChosenItemAndOpensAndClosesItsList) {
  auto* c = AddCombo(10, 10, 3);
  c->SetItemIndex(1);
  TAccessible acc = TAccessible::FromWindow(c->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_COMBOBOX);
  EXPECT_EQ(info.Text.Text, u"B");
  EXPECT_TRUE(info.States & STATE_SYSTEM_COLLAPSED);
  ASSERT_EQ(info.Actions.size(), 1u);
  EXPECT_EQ(info.Actions[0].Name, u"open");
  ASSERT_TRUE(acc.DoAction(0));
  ASSERT_TRUE(c->IsPopupVisible());
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_TRUE(info.States & STATE_SYSTEM_EXPANDED);
  EXPECT_TRUE(std::any_of(info.Children.begin(), info.Children.end(),
                          [&](const TAccessibleInfo& e) { return e.Window == c->ListBox()->Handle(); }));
  ASSERT_TRUE(acc.DoAction(0));
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 1);
}

TEST_F(AdvCombo, ASecondPressOnTheControlClosesWithoutAccepting) {
  auto* c = AddCombo(10, 10, 5);
  TComboEvents ev;
  Hook(c, ev);
  c->SetItemIndex(1);
  ev.Log.clear();
  ClickAt(c, 110, 15);
  ASSERT_TRUE(c->IsPopupVisible());
  EXPECT_EQ(GetFocus(), c->Handle());
  MoveTo(c->ListBox(), 20, 30 * 4 + 10);
  EXPECT_EQ(c->ListBox()->ItemIndex(), 4);
  // Back on the arrow and pressed again: closed at once, the old choice kept.
  ClickAt(c, 110, 15);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_TRUE(ev.Log.empty());

  // A press in the list and a release there accept the item under the mouse.
  ClickAt(c, 110, 15);
  ClickAt(c->ListBox(), 20, 30 * 3 + 10);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 3);
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"closeup", "click", "change"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(AdvCombo, CheckedListClicksToggleAndKeepTheListOpen) {
  auto* c = AddCombo(10, 10, 3, 200);
  c->SetCheckedListMode(true);
  EXPECT_TRUE(c->ListBox()->ShowCheckBoxes());
  ClickAt(c, 190, 15);
  ASSERT_TRUE(c->IsPopupVisible());
  ClickAt(c->ListBox(), 60, 10);
  ClickAt(c->ListBox(), 60, 70);
  EXPECT_TRUE(c->IsPopupVisible());
  EXPECT_TRUE(c->Items()->Items(0)->Checked());
  EXPECT_FALSE(c->Items()->Items(1)->Checked());
  EXPECT_TRUE(c->Items()->Items(2)->Checked());
  EXPECT_EQ(c->CheckedText(), u"A; C");
  ClickAt(c->ListBox(), 60, 70);
  EXPECT_EQ(c->CheckedText(), u"A");
  // Space toggles the tracked item.
  EXPECT_EQ(GetFocus(), c->Handle());
  EXPECT_EQ(c->ListBox()->ItemIndex(), 2);
  Stroke(VK_SPACE);
  EXPECT_EQ(c->CheckedText(), u"A; C");
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(c->IsPopupVisible());
}

TEST_F(AdvCombo, TheWheelMovesTheListWhileOpenAndTheSelectionWhileClosed) {
  auto* c = AddCombo(10, 10, 5);
  TComboEvents ev;
  Hook(c, ev);
  c->SetItemIndex(0);
  ev.Log.clear();
  c->SetFocus();
  SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"click", "change"}));
  c->DropDown();
  ev.Log.clear();
  SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  EXPECT_EQ(c->ListBox()->ItemIndex(), 3);
  EXPECT_TRUE(ev.Log.empty());
  Stroke(VK_ESCAPE);
  EXPECT_EQ(c->ItemIndex(), 1);

  auto* e = AddComboEdit(10, 60);
  e->SetFocus();
  SendMessageW(e->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  EXPECT_EQ(e->ItemIndex(), 0);
  EXPECT_EQ(e->Text(), u"apple");
}

// A key move in the open list chooses the item: closing with Escape afterwards leaves text and
// index on the same item.
TEST_F(AdvCombo, ComboEditKeyMovesInTheOpenListWriteTheIndex) {
  auto* e = AddComboEdit(10, 10);
  e->SetFocus();
  e->SetItemIndex(0);
  e->DropDown();
  ASSERT_TRUE(e->IsPopupVisible());
  Stroke(VK_DOWN);
  Stroke(VK_DOWN);
  EXPECT_EQ(e->ItemIndex(), 2);
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(e->Text(), u"banana");
  EXPECT_EQ(e->ItemIndex(), 2);
  e->DropDown();
  Stroke(VK_NEXT);
  const int paged = e->ItemIndex();
  EXPECT_GT(paged, 2);
  Stroke(VK_ESCAPE);
  EXPECT_EQ(e->Text(), e->Items()->Items(paged)->Caption());
}

TEST_F(AdvCombo, ComboEditSelectsByPrefixOrFilters) {
  auto* e = AddComboEdit(10, 10);
  e->SetFocus();
  e->SetText(u"banana");
  EXPECT_EQ(e->ItemIndex(), 2);
  e->DropDown();
  ASSERT_TRUE(e->IsPopupVisible());
  EXPECT_EQ(e->ListBox()->ItemIndex(), 2);
  e->SetText(u"bl");
  EXPECT_EQ(e->ListBox()->ItemIndex(), 3);
  Stroke(VK_RETURN);
  EXPECT_EQ(e->Text(), u"blueberry");
  EXPECT_EQ(e->ItemIndex(), 3);

  e->SetUseFilter(true);
  e->SetText(u"ap");
  e->DropDown();
  EXPECT_EQ(e->ListBox()->Filter(), u"ap");
  // Two rows pass the filter ("apple", "apricot"): the list is two rows high.
  EXPECT_EQ(e->ListBox()->Height(), 2 * e->ListBox()->ItemHeight() + 4);
  e->SetText(u"apr");
  EXPECT_EQ(e->ListBox()->Filter(), u"apr");
  // Only the filtered item is selectable.
  Stroke(VK_DOWN);
  EXPECT_EQ(e->ListBox()->ItemIndex(), 1);
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(e->ListBox()->Filter(), u"");
}

// A disabled item is never chosen by the combo edit: not preselected by its exact text, not
// tracked by a typed prefix or on dropping down, not accepted by Enter.
TEST_F(AdvCombo, ComboEditNeverChoosesADisabledItem) {
  auto* e = AddComboEdit(10, 10);
  e->Items()->Items(1)->SetEnabled(false);  // "apricot"
  e->SetFocus();
  e->SetText(u"apricot");
  EXPECT_EQ(e->ItemIndex(), -1);
  e->DropDown();
  ASSERT_TRUE(e->IsPopupVisible());
  EXPECT_EQ(e->ListBox()->ItemIndex(), -1);
  e->SetText(u"apr");
  EXPECT_EQ(e->ListBox()->ItemIndex(), -1);
  Stroke(VK_RETURN);
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(e->Text(), u"apr");
  EXPECT_EQ(e->ItemIndex(), -1);
  e->DropDown();
  e->SetText(u"ap");
  EXPECT_EQ(e->ListBox()->ItemIndex(), 0);  // "apple": the first that can be chosen
  Stroke(VK_ESCAPE);
}

// With Animation, dropping down while a hover fade runs shows the dropped look at once, as it
// stands once every fade is over.
TEST_F(AdvCombo, DropDownStopsARunningHoverFade) {
  auto* c = AddCombo(10, 10, 3);
  c->SetAnimation(true);
  auto face = [&] {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < c->Height(); y += 2)
      for (int x = 0; x < c->Width(); x += 2) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        TRect top;
        GetWindowRect(Form->Handle(), &top);
        px.push_back(wintest::PixelAt(Form->Handle(), p.X - top.Left, p.Y - top.Top));
      }
    return px;
  };
  MoveTo(c, 300, 300);
  Advance(kx::TkxCustomActiveControl::kTransitionWindow + 20);
  MoveTo(c, 20, 10);  // the hover fade starts
  Advance(20);
  c->DropDown();
  ASSERT_TRUE(c->IsPopupVisible());
  Pump();
  const auto dropped = face();
  Advance(kx::TkxCustomActiveControl::kTransitionWindow + kx::TkxCustomActiveControl::kFadeDuration + 20);
  c->Invalidate();
  Pump();
  EXPECT_EQ(dropped, face());
  c->CloseUp(false);
}

// The pop-up list is framed flat (a shadow line, a window line inside) whatever its
// BorderStyle says.
TEST_F(AdvCombo, ThePopupListIsFramedFlat) {
  auto* c = AddCombo(10, 10, 3);
  c->ListBox()->SetBorderStyle(kxbsNone);
  c->DropDown();
  ASSERT_TRUE(c->IsPopupVisible());
  Pump();
  HWND list = c->ListBox()->Handle();
  const int y = c->ListBox()->Height() / 2;
  EXPECT_EQ(wintest::PixelAt(list, 0, y), Rgb(TColor(GetSysColor(COLOR_BTNSHADOW))));
  EXPECT_EQ(wintest::PixelAt(list, 1, y), Rgb(TColor(GetSysColor(COLOR_WINDOW))));
  c->CloseUp(false);
}

TEST_F(AdvCombo, TheHookKeepsTheListOpenForItsOwnWindowsOnly) {
  auto* c = AddCombo(10, 10, 20);
  auto* other = AddCombo(10, 150, 3);
  c->SetFocus();
  c->DropDown();
  ASSERT_TRUE(c->IsPopupVisible());
  EXPECT_EQ(PopupMouseHookControl(), c);
  ASSERT_TRUE(c->ListBox()->HasVertBar());
  // The list's scroll bar.
  TScrollBar* bar = c->ListBox()->VertScrollBar();
  SendMessageW(c->Handle(), WM_POPUPMOUSEDOWN, WPARAM(bar->Handle()), 0);
  EXPECT_TRUE(c->IsPopupVisible());
  SendMessageW(c->Handle(), WM_POPUPMOUSEDOWN, WPARAM(c->ListBox()->Handle()), 0);
  SendMessageW(c->Handle(), WM_POPUPMOUSEDOWN, WPARAM(c->Handle()), 0);
  EXPECT_TRUE(c->IsPopupVisible());
  // A press on the form closes it.
  ClickAt(Form, 350, 230);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(PopupMouseHookControl(), nullptr);

  // A second drop-down takes over; the first one's late close-up leaves it registered.
  c->DropDown();
  other->DropDown();
  EXPECT_EQ(PopupMouseHookControl(), other);
  c->CloseUp(false);
  EXPECT_EQ(PopupMouseHookControl(), other);
  other->CloseUp(false);

  // Freed while open: unregistered, and later presses reach nobody.
  c->DropDown();
  delete c;
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  ClickAt(Form, 350, 230);
  auto* e = AddComboEdit(150, 10);
  e->DropDown();
  EXPECT_EQ(PopupMouseHookControl(), e);
  delete e;
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  ClickAt(Form, 350, 230);
}

TEST_F(AdvCombo, ButtonAndItemAreasNeverOverlapAndMirror) {
  auto* c = AddCombo(10, 10, 3, 120, 30);
  c->SetItemIndex(0);
  c->Repaint();
  EXPECT_LE(c->ItemRect().Right, c->ButtonRect().Left);
  EXPECT_EQ(c->ButtonRect().Right, 119);
  c->SetBiDiMode(bdRightToLeft);
  c->Repaint();
  EXPECT_EQ(c->ButtonRect().Left, 1);
  EXPECT_GE(c->ItemRect().Left, c->ButtonRect().Right);
  c->SetWidth(10);
  c->Repaint();
  EXPECT_GE(c->ItemRect().Width(), 0);
}

}  // namespace

namespace {

// A press in the list dragged below it scrolls the list down: every 50 ms in the combo box,
// every 25 ms in the combo edit; moving back into the list stops it, and a release outside
// the list closes without accepting.
TEST_F(AdvCombo, DraggingBelowTheListAutoScrollsAtEachControlsPace) {
  auto* c = AddCombo(10, 10, 20);
  c->SetItemIndex(0);
  c->SetFocus();
  c->DropDown();
  TkxAdvancedPopupListBox* list = c->ListBox();
  MoveTo(list, 20, 10);
  Mouse(true);
  EXPECT_EQ(GetCapture(), c->Handle());
  const int start = list->ItemIndex();
  MoveTo(list, 20, list->Height() + 5);
  Advance(200);
  const int boxSteps = list->ItemIndex() - start;
  EXPECT_GE(boxSteps, 3);
  EXPECT_LE(boxSteps, 5);
  MoveTo(list, 20, 40);
  const int stopped = list->ItemIndex();
  Advance(200);
  EXPECT_EQ(list->ItemIndex(), stopped);
  MoveTo(Form, 350, 230);
  Mouse(false);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 0);

  auto* e = AddComboEdit(150, 10);
  for (int i = 0; i < 15; ++i) e->Items()->Add()->SetCaption(u"more");
  e->SetFocus();
  e->DropDown();
  MoveTo(e->ListBox(), 20, 5);
  Mouse(true);
  const int editStart = e->ListBox()->ItemIndex();
  MoveTo(e->ListBox(), 20, e->ListBox()->Height() + 5);
  Advance(200);
  // Ticks land on the clock's 10 ms steps: every 30 ms here, against every 50 ms in the box.
  EXPECT_GE(e->ListBox()->ItemIndex() - editStart, boxSteps + 2);
  MoveTo(Form, 350, 230);
  Mouse(false);
  EXPECT_FALSE(e->IsPopupVisible());
}

}  // namespace

namespace {

// An image collection that paints each image as a solid colour and reports fixed sizes and
// content margins, so that the skinned looks can be checked pixel by pixel.
class TSolidImages : public TkxCustomImageCollection {
 public:
  using TkxCustomImageCollection::TkxCustomImageCollection;
  std::vector<TColor> Colors;
  TRect Margins;  // content margins of image 0 and 1 (the skins)
  int GetCount() const override { return int(Colors.size()); }
  bool IsIndexAvailable(int i) const override { return i >= 0 && i < GetCount(); }
  int GetWidth(int, double scale) const override { return int(8 * scale); }
  int GetHeight(int, double scale) const override { return int(8 * scale); }
  TRect GetContentMargins(int i, double) const override { return i <= 1 ? Margins : TRect(); }
  void Draw(TCanvas* canvas, const TRect& r, int i, double) override {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Colors[size_t(i)]);
    canvas->FillRect(r);
  }
};

class AdvComboLooks : public AdvCombo {
 protected:
  static std::unique_ptr<TBitmap> Shot(TWinControl* c) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(c->Width(), c->Height());
    c->PaintTo(b->Canvas()->Handle(), 0, 0);
    return b;
  }
};

// The colour look fills the box with the options' colour of the state and frames it in their
// frame colour and width; the text takes their font colour.
TEST_F(AdvComboLooks, ColorLookFillsAndFramesFromItsOptions) {
  auto* c = AddCombo(10, 10, 3, 120, 30);
  c->SetItemIndex(0);
  c->SetStyle(kxcbColorCombo);
  TkxButtonColorOptions* o = c->ColorOptions();
  o->SetStyleColors(false);
  o->SetNormalColor(clYellow);
  o->SetFrameNormalColor(clBlue);
  o->SetFrameWidth(3);
  o->SetFontNormalColor(clRed);
  auto b = Shot(c);
  EXPECT_EQ(Px(b.get(), 1, 15), Rgb(clBlue));
  EXPECT_EQ(Px(b.get(), 60, 28), Rgb(clBlue));
  EXPECT_EQ(Px(b.get(), 60, 4), Rgb(clYellow));
  EXPECT_GT(Count(b.get(), c->ItemRect(), clRed), 0) << "the caption in the font colour";
  // A frame colour of clNone leaves the fill to the edge.
  o->SetFrameNormalColor(clNone);
  b = Shot(c);
  EXPECT_EQ(Px(b.get(), 1, 15), Rgb(clYellow));
}

// The skin of the state is drawn over the box; its content margins place the arrow and the
// item inside it (mirrored right to left); the focused skin takes over while focused, the
// arrow image replaces the glyph, and the over-content look draws its skin last.
TEST_F(AdvComboLooks, CustomImageSkinsShapeTheAreas) {
  auto* images = new TSolidImages(Form);
  images->Colors = {clLime, clAqua, clFuchsia};
  images->Margins = TRect(10, 4, 20, 6);
  auto* c = AddCombo(10, 10, 3, 120, 30);
  c->SetItemIndex(0);
  c->SetCustomImages(images);
  c->SetCustomImageNormalIndex(0);
  c->SetCustomImageFocusedIndex(1);
  c->SetCustomArrowImageNormalIndex(2);
  c->SetStyle(kxcbCustomImage);
  auto b = Shot(c);
  const int I = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  EXPECT_EQ(c->ButtonRect(), TRect(120 - 10 - I - 1, 4, 120 - 10, 30 - 6));
  EXPECT_EQ(c->ItemRect(), TRect(10, 4, c->ButtonRect().Left - 1, 30 - 6));
  EXPECT_EQ(Px(b.get(), 2, 2), Rgb(clLime));
  const TRect br = c->ButtonRect();
  EXPECT_EQ(Px(b.get(), (br.Left + br.Right) / 2, (br.Top + br.Bottom) / 2), Rgb(clFuchsia));

  c->SetFocus();
  b = Shot(c);
  EXPECT_EQ(Px(b.get(), 2, 2), Rgb(clAqua));

  c->SetBiDiMode(bdRightToLeft);
  b = Shot(c);
  EXPECT_EQ(c->ButtonRect().Left, 10 / 2);
  EXPECT_EQ(c->ItemRect().Left, c->ButtonRect().Right + 1);

  // Over content: the skin covers the item drawn before it.
  c->SetBiDiMode(bdLeftToRight);
  c->SetStyle(kxcbCustomImageOverContent);
  b = Shot(c);
  EXPECT_EQ(Count(b.get(), c->ItemRect(), clAqua), c->ItemRect().Width() * c->ItemRect().Height());

  // The collection going away leaves the look without skins, not with a dangling pointer.
  delete images;
  EXPECT_EQ(c->CustomImages(), nullptr);
  b = Shot(c);
}

// Typed characters accumulate while they follow within a second; silence starts a new word.
// Off (the default), each character cycles through the captions starting with it.
TEST_F(AdvCombo, AutoCompleteAccumulatesUntilASecondOfSilence) {
  auto* c = AddCombo(10, 10, 0);
  for (auto s : {u"apple", u"banana", u"Brick", u"rose"}) c->Add(s);
  c->SetFocus();
  auto type = [&](wchar_t ch) { SendMessageW(c->Handle(), WM_CHAR, WPARAM(ch), 0); };
  EXPECT_FALSE(c->AutoComplete());
  type(L'b');
  EXPECT_EQ(c->ItemIndex(), 1);
  type(L'b');
  EXPECT_EQ(c->ItemIndex(), 2);

  c->SetAutoComplete(true);
  c->SetItemIndex(0);
  TComboEvents ev;
  Hook(c, ev);
  type(L'b');
  EXPECT_EQ(c->ItemIndex(), 1);
  Advance(500);
  type(L'r');
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(c->SearchString(), u"br");
  EXPECT_FALSE(ev.Log.empty()) << "a closed box selects with its events";
  type(L' ');  // space does not search
  EXPECT_EQ(c->SearchString(), u"br");
  Advance(1100);
  EXPECT_EQ(c->SearchString(), u"");
  type(L'r');
  EXPECT_EQ(c->ItemIndex(), 3);

  // While open only the list's tracked item moves.
  Advance(1100);
  c->DropDown();
  type(L'a');
  EXPECT_EQ(c->ListBox()->ItemIndex(), 0);
  EXPECT_EQ(c->ItemIndex(), 0);
  Stroke(VK_ESCAPE);
  EXPECT_EQ(c->ItemIndex(), 3);
}

// The list's options stream under the names the combo controls publish, reach the list, and
// the list wears the combo's wallpapers and style elements when it drops.
TEST_F(AdvCombo, ForwardedListOptionsStreamAndReachTheList) {
  auto* root = new TForm(nullptr);
  std::unique_ptr<TForm> owner(root);
  ReadComponentFromText(
      u"object Root: TForm\n"
      u"  object Box: TkxAdvancedComboBox\n"
      u"    Style = kxcbColorCombo\n"
      u"    AutoComplete = True\n"
      u"    ListBoxShowLines = True\n"
      u"    ListBoxHeaderHeight = 26\n"
      u"    ListBoxSelectionStyle = kxastColor\n"
      u"    ListBoxLineColor = clRed\n"
      u"    ListBoxWallpaperIndex = 2\n"
      u"    AlternateRow = True\n"
      u"    DetailPosition = kxlbdRight\n"
      u"    ColorOptions.NormalColor = clYellow\n"
      u"    CustomImageHotIndex = 4\n"
      u"    TitleFont.Height = -20\n"
      u"  end\n"
      u"  object Edit: TkxAdvancedComboEdit\n"
      u"    ListBoxIndentMargin = 14\n"
      u"    ListBoxShowItemDetails = True\n"
      u"    ListBoxDetailPosition = kxlbdRight\n"
      u"    AlternateRow = True\n"
      u"  end\n"
      u"end\n",
      root);
  auto* box = dynamic_cast<TkxAdvancedComboBox*>(root->FindComponent(u"Box"));
  auto* edit = dynamic_cast<TkxAdvancedComboEdit*>(root->FindComponent(u"Edit"));
  ASSERT_TRUE(box && edit);
  EXPECT_TRUE(box->AutoComplete());
  EXPECT_TRUE(box->ListBox()->ShowLines());
  EXPECT_EQ(box->ListBox()->HeaderHeight(), 26);
  EXPECT_EQ(box->ListBox()->SelectionStyle(), kxastColor);
  EXPECT_EQ(box->ListBox()->LineColor(), clRed);
  EXPECT_TRUE(box->ListBox()->AlternateRow());
  EXPECT_EQ(box->ListBox()->DetailPosition(), kxlbdRight);
  EXPECT_EQ(box->ColorOptions()->NormalColor(), clYellow);
  EXPECT_EQ(box->CustomImageHotIndex(), 4);
  EXPECT_EQ(box->ListBox()->TitleFont()->Height(), -20);
  EXPECT_EQ(edit->ListBox()->IndentMargin(), 14);
  EXPECT_TRUE(edit->ListBox()->ShowItemDetails());
  EXPECT_EQ(edit->ListBox()->DetailPosition(), kxlbdRight);
  EXPECT_TRUE(edit->ListBox()->AlternateRow());
  const String text = WriteComponentText(root);
  EXPECT_NE(text.find(u"ListBoxShowLines = True"), String::npos);
  EXPECT_NE(text.find(u"ListBoxIndentMargin = 14"), String::npos);
  EXPECT_EQ(text.find(u"ListBoxHeaderStyle"), String::npos) << "defaults are not written";

  // A box and a list that are no tab stops stay so through a stored form.
  box->SetTabStop(false);
  RegisterAdvancedControlClasses();
  auto* list = new TkxAdvancedListBox(root);
  list->SetName(u"List");
  list->SetParent(root);
  list->SetTabStop(false);
  const String stored = WriteComponentText(root);
  auto* again = new TForm(nullptr);
  std::unique_ptr<TForm> owner2(again);
  ReadComponentFromText(stored, again);
  EXPECT_FALSE(dynamic_cast<TWinControl*>(again->FindComponent(u"Box"))->TabStop());
  EXPECT_FALSE(dynamic_cast<TWinControl*>(again->FindComponent(u"List"))->TabStop());
  EXPECT_TRUE(dynamic_cast<TWinControl*>(again->FindComponent(u"Edit"))->TabStop());

  // At drop-down the list takes the wallpapers and the style elements.
  auto* walls = new TSolidImages(Form);
  walls->Colors = {clRed, clGreen, clBlue};
  auto* c = AddCombo(10, 10, 3);
  c->SetListBoxWallpapers(walls);
  c->SetListBoxWallpaperIndex(1);
  c->SetStyleElements(TStyleElements{seFont});
  c->DropDown();
  EXPECT_EQ(c->ListBox()->Wallpapers(), walls);
  EXPECT_EQ(c->ListBox()->WallpaperIndex(), 1);
  EXPECT_EQ(c->ListBox()->StyleElements(), TStyleElements{seFont});
  c->CloseUp(false);
  delete walls;
  EXPECT_EQ(c->ListBoxWallpapers(), nullptr);
}

}  // namespace

namespace {

// The closed box shows the selected item's detail where the list shows it: at the right of
// the caption, or on the last line; only while both the box and the list show details.
TEST_F(AdvComboLooks, TheShownItemCarriesItsDetail) {
  auto* c = AddCombo(10, 10, 0, 200, 40);
  c->Add(u"a")->SetDetail(u"WWWW");
  c->SetItemIndex(0);
  c->DetailFont()->SetColor(clRed);
  c->SetListBoxShowItemDetails(true);
  Shot(c);  // lays the areas out
  const TRect item = c->ItemRect();
  // Pixels of the red detail text (anti-aliased: clearly red rather than exactly red).
  auto red = [&](const TRect& r) {
    auto b = Shot(c);
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const std::uint32_t p = Px(b.get(), x, y);
        if ((p >> 16) > 160 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90) ++n;
      }
    return n;
  };
  const int midX = (item.Left + item.Right) / 2, midY = (item.Top + item.Bottom) / 2;
  EXPECT_EQ(red(item), 0) << "ShowItemDetail is off";
  c->SetShowItemDetail(true);
  c->SetDetailPosition(kxlbdRight);
  EXPECT_GT(red(TRect(midX, item.Top, item.Right, item.Bottom)), 0);
  EXPECT_EQ(red(TRect(item.Left, item.Top, midX, item.Bottom)), 0);
  c->SetDetailPosition(kxlbdBottom);
  EXPECT_GT(red(TRect(item.Left, midY, item.Right, item.Bottom)), 0);
  EXPECT_EQ(red(TRect(item.Left, item.Top, item.Right, item.Top + 4)), 0);
  c->SetListBoxShowItemDetails(false);
  EXPECT_EQ(red(c->ItemRect()), 0);
}

// The shown item takes an enabled item's own text colour; a checked list lets OnDrawItem draw
// it; a bottom line under a style with the border element takes the style's colours.
TEST_F(AdvComboLooks, TheShownItemAndTheBottomLineTakeTheirColours) {
  auto* c = AddCombo(10, 10, 0, 200, 40);
  c->Add(u"WWWW")->SetCustomTextColor(clRed);
  c->SetItemIndex(0);
  Shot(c);
  auto red = [&] {
    auto b = Shot(c);
    int n = 0;
    const TRect r = c->ItemRect();
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const std::uint32_t p = Px(b.get(), x, y);
        if ((p >> 16) > 160 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90) ++n;
      }
    return n;
  };
  EXPECT_GT(red(), 0);
  c->Items()->Items(0)->SetEnabled(false);
  EXPECT_EQ(red(), 0);

  struct Draws : TObject {
    std::vector<int> Indexes;
    void Draw(TCanvas*, int index, TRect&) { Indexes.push_back(index); }
  } draws;
  c->OnDrawItem = TkxDrawAdvancedListItemEvent(&draws, &Draws::Draw);
  c->SetCheckedListMode(true);
  Shot(c);
  EXPECT_FALSE(draws.Indexes.empty());
  c->SetCheckedListMode(false);
  c->OnDrawItem = TkxDrawAdvancedListItemEvent();

  c->SetStyle(kxcbTransparentActiveBottomLine);
  c->SetBottomLineColor(clRed);
  EXPECT_EQ(Px(Shot(c).get(), 60, c->Height() - 1), Rgb(clRed));
  TStyleManager::SetStyle(u"Windows10 Dark");
  EXPECT_NE(Px(Shot(c).get(), 60, c->Height() - 1), Rgb(clRed));
  TStyleManager::SetStyle(u"Windows");
}

// With the glow selection look the focused combo's shown item glows (caption alone, and glyph
// with caption); unfocused, or with HideSelection, it is drawn plain.
TEST_F(AdvComboLooks, TheGlowLookMakesTheFocusedShownItemGlow) {
  auto* c = AddCombo(10, 10, 0, 200, 40);
  c->Add(u"WWWW");
  c->SetItemIndex(0);
  c->SetSelectionStyle(kxastGlow);
  c->SelectionGlow()->SetStyleColors(false);
  c->SelectionGlow()->SetColor(clLime);
  c->SelectionGlow()->SetAlphaValue(255);
  auto* other = AddCombo(10, 60, 1);
  auto green = [&] {
    auto b = Shot(c);
    const TRect r = c->ItemRect();
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const std::uint32_t p = Px(b.get(), x, y);
        if (((p >> 8) & 0xFF) > 120 && ((p >> 8) & 0xFF) > (p >> 16) + 40 && ((p >> 8) & 0xFF) > (p & 0xFF) + 40) ++n;
      }
    return n;
  };
  other->SetFocus();
  EXPECT_EQ(green(), 0) << "unfocused";
  c->SetFocus();
  EXPECT_GT(green(), 20) << "focused, caption alone";
  c->SetHideSelection(true);
  EXPECT_EQ(green(), 0) << "HideSelection";
  c->SetHideSelection(false);
  // With a glyph the caption (and the glyph) glow through the layout routine.
  TImageList images(16, 16);
  images.SetColorDepth(cd32Bit);
  TBitmap square;
  square.SetPixelFormat(pf32bit);
  square.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) static_cast<std::uint32_t*>(square.ScanLine(y))[x] = 0xFF0000FFu;
  square.SetAlphaFormat(afDefined);
  images.Add(&square, nullptr);
  c->SetImages(&images);
  c->Items()->Items(0)->SetImageIndex(0);
  EXPECT_GT(green(), 20) << "focused, glyph and caption";
  c->SetImages(nullptr);
}

// The shown item's title is drawn in the title font (not in whatever font the box drew last):
// a title font twice as high as the box's font gives red rows over most of the title's line.
TEST_F(AdvComboLooks, TheShownItemsTitleIsDrawnInTheTitleFont) {
  auto* c = AddCombo(10, 10, 0, 200, 70);
  c->Add(u"a")->SetTitle(u"WWWW");
  c->SetItemIndex(0);
  c->SetListBoxShowItemTitles(true);
  c->TitleFont()->SetColor(clRed);
  c->TitleFont()->SetHeight(-30);
  auto b = Shot(c);
  int top = -1, bottom = -1;
  for (int y = 0; y < c->Height(); ++y)
    for (int x = 0; x < c->Width(); ++x) {
      const std::uint32_t p = Px(b.get(), x, y);
      if ((p >> 16 & 0xFF) > 160 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
  ASSERT_GE(top, 0) << "no title drawn in the title font's colour";
  EXPECT_GE(bottom - top + 1, 18);  // capitals of a 30-pixel font; the box's font gives 8
}

}  // namespace
