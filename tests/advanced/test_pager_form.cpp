// The advanced pager on a form, driven by real input: Ctrl+Tab from inside a page, the focus
// leaving the page being switched away from, dragging tab 0 onto tab 2, the scroll buttons
// during the settling after a scale change, the strip's controls, and a stored description
// read back with its pages.
#include <memory>

#include "advanced/kxAdvancedPager.h"
#include "host/classes/Filer.h"
#include "host/themes/StyleManager.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

using namespace kx;

// A windowed child of the strip that counts background-change messages.
class TStripChild : public TWinControl {
 public:
  // Each WM_PARENTBGCHANGED is counted before the message goes on to the base class, so the child
  // handles it as usual and the test can still see exactly how many arrived.
  explicit TStripChild(TComponent* owner) : TWinControl(owner) {}
  int BackgroundChanges = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_PARENTBGCHANGED) ++BackgroundChanges;
    TWinControl::Dispatch(m);
  }
};

// A control that takes the focus back whenever it loses it (an entry that must be valid).
class TStubbornChild : public TButton {
 public:
  explicit TStubbornChild(TComponent* owner) : TButton(owner) {}
  bool Refuse = true;
  // The base class handles the message first, so the focus has really left before it is taken
  // back. Handle() is used only while a window exists, so the call never acts on a control without
  // one.
  void Dispatch(TMessage& m) override {
    TButton::Dispatch(m);
    if (m.Msg == WM_KILLFOCUS && Refuse && HandleAllocated()) ::vcl::SetFocus(Handle());
  }
};

class PagerForm : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterAdvancedPagerClasses();
    TStyleManager::SetStyle(u"Windows");
    // The form is 520 by 300 at (100, 100). The pager fills 500 by 260 of it with four tabs, and
    // it is shown and pumped so every test starts with live windows.
    F = NewForm(100, 100, 520, 300);
    P = new TkxAdvancedPager(F);
    P->SetBounds(0, 0, 500, 260);
    P->SetParent(F);
    for (int i = 0; i < 4; ++i) P->Tabs()->Add();
    F->Show();
    Pump();
  }
  TkxAdvancedPagerPage* PageOf(int i) { return P->Tabs()->Items(i)->Page(); }
  // The pager repaints first so that TabRect holds the current layout. The rectangle's centre is
  // then turned into screen coordinates for the injected input.
  TPoint TabOnScreen(int i) {
    P->Repaint();
    Pump();
    const TRect& r = P->Tabs()->Items(i)->TabRect;
    return P->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  TForm* F = nullptr;
  TkxAdvancedPager* P = nullptr;
};

TEST_F(PagerForm, CtrlTabMovesBetweenEnabledTabsFromInsideAPage) {
  P->Tabs()->Items(1)->SetEnabled(false);
  P->SetTabIndex(0);
  auto* inside = Add<TButton>(PageOf(0), 10, 10, 75, 25, u"In");
  inside->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), inside->Handle());
  // Tab 1 is disabled, so from tab 0 the move goes straight to tab 2.
  KeyWith(VK_CONTROL, VK_TAB);
  EXPECT_EQ(P->TabIndex(), 2);  // the disabled tab is skipped
  // The focus left the page that was switched away from, for the pager.
  EXPECT_EQ(GetFocus(), P->Handle());
  // The keys are pressed and released in nested order, as Ctrl+Shift+Tab. This steps backwards
  // from 2 over the disabled 1 to 0.
  Headless().InjectKey(VK_CONTROL, true);
  Headless().InjectKey(VK_SHIFT, true);
  Headless().InjectKey(VK_TAB, true);
  Headless().InjectKey(VK_TAB, false);
  Headless().InjectKey(VK_SHIFT, false);
  Headless().InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(P->TabIndex(), 0);
  // The selection starts at 0, and three steps go 0 to 2, 2 to 3, then 3 wraps to 0.
  KeyWith(VK_CONTROL, VK_TAB);
  KeyWith(VK_CONTROL, VK_TAB);
  KeyWith(VK_CONTROL, VK_TAB);
  EXPECT_EQ(P->TabIndex(), 0);  // round: 2, 3, then back to 0
  // A plain Tab is left to the form.
  P->SetFocus();
  Pump();
  Key(VK_TAB);
  EXPECT_EQ(P->TabIndex(), 0);
}

TEST_F(PagerForm, AFocusedControlThatKeepsTheFocusRefusesTheChange) {
  P->SetTabIndex(0);
  auto* stubborn = Add<TStubbornChild>(PageOf(0), 10, 10, 75, 25, u"Stubborn");
  stubborn->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), stubborn->Handle());
  // The change is refused because the focused control inside page 0 takes the focus back as soon
  // as it loses it. The old page stays shown and keeps the focus.
  P->SetTabIndex(2);
  EXPECT_EQ(P->TabIndex(), 0);
  EXPECT_TRUE(PageOf(0)->Visible());
  EXPECT_EQ(GetFocus(), stubborn->Handle());
  stubborn->Refuse = false;
  P->SetTabIndex(2);
  EXPECT_EQ(P->TabIndex(), 2);
}

TEST_F(PagerForm, ClickingATabFocusesThePagerUnlessAskedNotTo) {
  auto* other = Add<TButton>(F, 10, 270, 75, 25, u"Other");
  other->SetFocus();
  Pump();
  // This flag works for one click only. The first tab click leaves the focus on the other button
  // and clears the flag, so the second click moves the focus to the pager.
  P->SaveFocusOnActiveControl = true;
  ClickOn(P);  // away from the tabs: nothing selected
  Headless().InjectClick(TabOnScreen(1).X, TabOnScreen(1).Y);
  Pump();
  EXPECT_EQ(P->TabIndex(), 1);
  EXPECT_EQ(GetFocus(), other->Handle());
  EXPECT_FALSE(P->SaveFocusOnActiveControl);  // one shot
  const TPoint t2 = TabOnScreen(2);
  Headless().InjectClick(t2.X, t2.Y);
  Pump();
  EXPECT_EQ(P->TabIndex(), 2);
  EXPECT_EQ(GetFocus(), P->Handle());
}

TEST_F(PagerForm, DraggingTabZeroOntoTabTwo) {
  P->SetEnableDragReorderTabs(true);
  TkxAdvancedPagerTab* dragged = P->Tabs()->Items(0);
  TkxAdvancedPagerPage* page = PageOf(0);
  const TPoint from = TabOnScreen(0), to = TabOnScreen(2);
  Headless().InjectMouseMove(from.X, from.Y);
  Pump();
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  // The mouse moves in steps of 8 pixels so the pager sees the moves in between, as a real drag
  // would. A last move lands exactly on tab 2's centre.
  for (int x = from.X; x <= to.X; x += 8) {
    Headless().InjectMouseMove(x, from.Y);
    Pump();
  }
  Headless().InjectMouseMove(to.X, to.Y);
  Pump();
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  // The dragged tab takes its page with it and stays selected at its new index.
  EXPECT_EQ(dragged->Index(), 2);
  EXPECT_EQ(P->TabIndex(), 2);
  EXPECT_EQ(P->ActivePage(), page);
  EXPECT_TRUE(page->Visible());
  EXPECT_EQ(P->DragSourceTab(), nullptr);  // cleared at the drag's end
}

TEST_F(PagerForm, ScrollButtonsWaitForTheScaleToSettle) {
  P->SetWidth(160);
  Pump();
  ASSERT_NE(P->LeftScrollButton(), nullptr);
  TkxTabScrollButton* left = P->LeftScrollButton();
  // At 192 ppi the scale takes time to settle. Until it does, the existing buttons are kept even
  // though 4000 pixels no longer overflow, and they go only after the wait.
  P->ScaleForPPI(192);
  P->SetWidth(4000);  // no overflow any more, but the scale is settling
  Pump();
  EXPECT_EQ(P->LeftScrollButton(), left);
  Wait(120);
  EXPECT_EQ(P->LeftScrollButton(), nullptr);
  EXPECT_FALSE(P->ScrollVisible());
}

TEST_F(PagerForm, StripControlsStayAboveThePagesAndHearOfBackgroundChanges) {
  auto* child = new TStripChild(F);
  // The point (6, 50) lies inside this child (x 2 to 14, y 2 to 62) and below the 30-pixel tab
  // row. Hitting the child there shows it stays above whichever page is shown.
  child->SetBounds(2, 2, 12, 60);  // reaches down over the page area
  child->SetParent(P);
  Pump();
  for (int i : {0, 2, 1}) {
    P->SetTabIndex(i);
    Pump();
    const TPoint p = P->ClientToScreen(TPoint(6, 50));
    EXPECT_EQ(WindowFromPoint(p), child->Handle()) << "after selecting " << i;
  }
  child->BackgroundChanges = 0;
  // A single wallpaper change must reach the strip's child as exactly one background-change
  // message.
  P->SetWallpaperIndex(3);
  EXPECT_EQ(child->BackgroundChanges, 1);
}

TEST_F(PagerForm, AStoredPagerReadsBackWithItsPages) {
  auto* root = new TForm(nullptr);
  std::unique_ptr<TForm> owner(root);
  ReadComponentFromText(u"object Root: TForm\n"
                        u"  object Pager: TkxAdvancedPager\n"
                        u"    Width = 400\n    Height = 200\n"
                        u"    TabHeight = 26\n    ShowCloseButtons = True\n"
                        u"    BorderStyle = kxapbsLine\n"
                        u"    Tabs = <\n"
                        u"      item\n        Caption = 'One'\n        Page = PageOne\n      end\n"
                        u"      item\n        Caption = 'Two'\n        Enabled = False\n"
                        u"        Page = PageTwo\n      end>\n"
                        u"    TabIndex = 1\n"
                        u"    object PageOne: TkxAdvancedPagerPage\n    end\n"
                        u"    object PageTwo: TkxAdvancedPagerPage\n    end\n"
                        u"  end\n"
                        u"end\n",
                        root);
  auto* pager = dynamic_cast<TkxAdvancedPager*>(root->FindComponent(u"Pager"));
  ASSERT_TRUE(pager);
  ASSERT_EQ(pager->Tabs()->Count(), 2);
  EXPECT_EQ(pager->TabIndex(), 1);
  auto* two = dynamic_cast<TkxAdvancedPagerPage*>(root->FindComponent(u"PageTwo"));
  EXPECT_EQ(pager->ActivePage(), two);
  EXPECT_TRUE(two->Visible());
  EXPECT_FALSE(pager->Tabs()->Items(0)->Page()->Visible());
  EXPECT_FALSE(pager->Tabs()->Items(1)->Enabled());
  // TabHeight 26 plus the one-pixel line of kxapbsLine puts the page's top at 27. The line style
  // leaves the full width of 400 and the height down to 200.
  EXPECT_EQ(two->BoundsRect(), Rect(0, 27, 400, 200));
  String text = WriteComponentText(root);
  EXPECT_NE(text.find(u"Page = PageTwo"), String::npos);
  EXPECT_NE(text.find(u"BorderStyle = kxapbsLine"), String::npos);
  // Properties left at their defaults, such as the scroll button width, are not written out.
  EXPECT_EQ(text.find(u"ScrollButtonWidth"), String::npos) << "defaults are not written";
}

}  // namespace
}  // namespace vcl::formstest

namespace vcl::formstest {
namespace {

TEST_F(PagerForm, TheSelectedTabStaysInViewThroughAScaleChange) {
  // A width of 300 is too narrow for four tabs, so the scroll buttons are shown before the scale
  // change.
  P->SetWidth(300);
  P->SetTabIndex(1);
  Pump();
  ASSERT_TRUE(P->ScrollVisible());
  P->ScaleForPPI(192);
  Wait(200);
  P->ArrangeTabs();
  const TRect r = P->Tabs()->Items(1)->TabRect;
  // After the scale settles, tab 1 must lie fully between the inner edges of the two scroll
  // buttons. The left edge is the left offset plus the button width, and the right edge is the
  // width minus the right offset and the button width.
  EXPECT_GE(r.Left, P->TabsLeftOffset() + P->ScrollButtonWidth()) << P->ScrollOffset();
  EXPECT_LE(r.Right, P->Width() - P->TabsRightOffset() - P->ScrollButtonWidth());
}

}  // namespace
}  // namespace vcl::formstest
