// The advanced list box: layout and scroll information, the bar made and freed, filtering,
// scrolling into view, selection on every path (headers and disabled items never), events of
// index writes against mouse tracking, Page Down past a header, incremental search on the
// virtual clock, a stable sort, the check zone in both reading orders, refused row heights,
// an index past the end, bulk updates that fail, the selection through deletions, the scroll
// range, and painting checked through pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "advanced/kxAdvancedListBox.h"
#include "draw/kxStyledPaintText.h"
#include "host/access/Accessible.h"
#include "draw/kxSystem.h"
#include "host/classes/StringList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/SysUtils.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ComCtrls.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"
#include "tests/win/WinTestUtil.h"

namespace {

using namespace vcl;
using namespace kx;

class TEvents : public TObject {
 public:
  std::string Log;
  void ItemClick(TObject*) { Log += "click "; }
  void CheckClick(TObject*) { Log += "check "; }
  void ButtonClick(TObject*) { Log += "button "; }
  void Draw(TCanvas* canvas, int index, TRect& r) {
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(r);
    Log += "draw" + std::to_string(index) + " ";
  }
};

// Lets the tests reach the painting state.
class TTestList : public TkxAdvancedListBox {
 public:
  using TkxAdvancedListBox::TkxAdvancedListBox;
  using TkxAdvancedListBox::FCheckOffset;
  using TkxAdvancedListBox::SetVertScrollInfo;
  int Captures = 0;

 protected:
  void GetParentBG() override {
    ++Captures;
    TkxAdvancedListBox::GetParentBG();
  }
};

class AdvList : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    RegisterAdvancedControlClasses();
    TStyleManager::SetStyle(u"Windows");
    FTop = wintest::MakeWindow(WS_POPUP | WS_VISIBLE, Rect(0, 0, 400, 300));
    FOwner = std::make_unique<TComponent>(nullptr);
    L = new TTestList(FOwner.get());
    L->SetBounds(0, 0, 150, 150);
    L->SetParentWindow(FTop);
    L->HandleNeeded();
    L->SetOnItemClick(TNotifyEvent(&Ev, &TEvents::ItemClick));
    L->SetOnItemCheckClick(TNotifyEvent(&Ev, &TEvents::CheckClick));
    L->SetOnItemButtonClick(TNotifyEvent(&Ev, &TEvents::ButtonClick));
  }
  void TearDown() override {
    FOwner.reset();
    TStyleManager::SetStyle(u"Windows");
    WinTest::TearDown();
  }
  void AddItems(int n, const char* prefix = "Item") {
    for (int i = 0; i < n; ++i) L->Add(Utf8ToString(prefix + std::to_string(i)));
  }
  TkxAdvancedListItem* It(int i) { return L->Items()->Items(i); }
  void Mouse(UINT msg, TPoint p) {
    SendMessageW(L->Handle(), msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                 MAKELPARAM(p.X, p.Y));
  }
  void Click(TPoint p) {
    Mouse(WM_MOUSEMOVE, p);
    Mouse(WM_LBUTTONDOWN, p);
    Mouse(WM_LBUTTONUP, p);
  }
  void Key(WPARAM vk) { SendMessageW(L->Handle(), WM_KEYDOWN, vk, 0); }
  void Char_(wchar_t c) { SendMessageW(L->Handle(), WM_CHAR, WPARAM(c), 0); }
  TPoint Centre(int i) {
    const TRect r = It(i)->ItemRect;
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  std::uint32_t Px(int x, int y) {
    L->Repaint();
    wintest::Pump();
    return wintest::PixelAt(FTop, x, y);
  }
  static std::uint32_t Rgb(TColor c) {
    const COLORREF v = ColorToRGB(c);
    return wintest::Px(GetRValue(v), GetGValue(v), GetBValue(v));
  }

  HWND FTop = nullptr;
  std::unique_ptr<TComponent> FOwner;
  TTestList* L = nullptr;
  TEvents Ev;
};

TEST_F(AdvList, TenRowsNeedABarFourDoNotAndTheBarGoesWithThem) {
  AddItems(10);
  int aMin, aMax, page, pos;
  L->GetScrollInfo(aMin, aMax, page, pos);
  EXPECT_EQ(L->ItemsRect().Height(), 146);
  EXPECT_EQ(aMin, 0);
  EXPECT_EQ(aMax, 299);
  EXPECT_EQ(page, 146);
  ASSERT_NE(L->VertScrollBar(), nullptr);
  EXPECT_EQ(L->VertScrollBar()->Max(), 299);
  EXPECT_EQ(L->VertScrollBar()->PageSize(), 146);
  EXPECT_EQ(L->VertScrollBar()->SmallChange(), 30);
  // The bar sits inside the frame at the right; the rows end where it begins.
  EXPECT_EQ(L->VertScrollBar()->Left() + L->VertScrollBar()->Width(), 148);
  EXPECT_EQ(It(0)->ItemRect.Right, L->VertScrollBar()->Left());

  for (int i = 9; i >= 4; --i) L->Delete(i);
  L->GetScrollInfo(aMin, aMax, page, pos);
  EXPECT_EQ(aMax, 0);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(L->VertScrollBar(), nullptr);
  EXPECT_EQ(It(0)->ItemRect.Right, 148);

  // Scrolling by the bar moves the rows; the wheel moves it by one row.
  AddItems(6, "More");
  L->VertScrollBar()->SetPosition(45);
  EXPECT_EQ(L->ScrollOffset(), 45);
  EXPECT_EQ(It(0)->ItemRect.Top, 2 - 45);
  SendMessageW(L->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  EXPECT_EQ(L->ScrollOffset(), 75);
}

TEST_F(AdvList, FilterLooksAtShownPartsAndKeepsHeaders) {
  L->Add(u"Group")->SetHeader(true);
  L->Add(u"CABIN");
  L->Add(u"plain")->SetTitle(u"Abbey");
  L->Add(u"other")->SetDetail(u"drab");
  L->Add(u"none");
  AddItems(10);
  L->Scroll(60);
  L->SetFilter(u"aB");
  L->LayoutItems();
  EXPECT_EQ(L->ScrollOffset(), 0);
  EXPECT_TRUE(It(0)->IsFilterVisible);
  EXPECT_TRUE(It(1)->IsFilterVisible);
  EXPECT_TRUE(It(2)->IsFilterVisible);   // the title shows by default
  EXPECT_FALSE(It(3)->IsFilterVisible);  // details are hidden
  EXPECT_FALSE(It(4)->IsFilterVisible);
  EXPECT_TRUE(It(3)->ItemRect.IsEmpty());
  EXPECT_EQ(It(2)->ItemRect.Top, It(1)->ItemRect.Bottom);
  L->SetShowItemDetails(true);
  L->SetShowItemTitles(false);
  L->LayoutItems();
  EXPECT_FALSE(It(2)->IsFilterVisible);
  EXPECT_TRUE(It(3)->IsFilterVisible);
  // Filtered rows take no room: the rest fit, so no bar.
  L->SetFilter(u"Group-less");
  EXPECT_EQ(L->VertScrollBar(), nullptr);
}

// Case is ignored alike for ASCII and for letters beyond it (Latin-1, Latin Extended-A, Greek,
// Cyrillic); characters without case, and lookalikes from other scripts, match only themselves.
TEST_F(AdvList, FilterIgnoresCaseInsideAndOutsideAscii) {
  L->Add(u"Bremen");            // 0
  L->Add(u"\u00C4RGER");        // 1  ÄRGER
  L->Add(u"\u0141\u00F3d\u017A"); // 2  Łódź
  L->Add(u"\u0391\u0398\u0389\u039D\u0391");  // 3  ΑΘΉΝΑ
  L->Add(u"\u041C\u041E\u0421\u041A\u0412\u0410");  // 4  МОСКВА
  L->Add(u"Moscow");            // 5
  L->Add(u"x \u00D7 y");        // 6  the multiplication sign has no case
  auto shown = [&](const String& filter) {
    L->SetFilter(filter);
    L->LayoutItems();
    std::string r;
    for (int i = 0; i < L->Items()->Count(); ++i) r += It(i)->IsFilterVisible ? '1' : '0';
    return r;
  };
  EXPECT_EQ(shown(u"EME"), "1000000");
  EXPECT_EQ(shown(u"\u00E4rg"), "0100000");         // är
  EXPECT_EQ(shown(u"\u0142\u00D3D\u0179"), "0010000");  // łÓDŹ
  EXPECT_EQ(shown(u"\u03AE\u03BD"), "0001000");     // ήν
  EXPECT_EQ(shown(u"\u043C\u043E\u0441"), "0000100");  // мос
  EXPECT_EQ(shown(u"mos"), "0000010");  // the Latin letters do not meet the Cyrillic ones
  EXPECT_EQ(shown(u"\u00F7"), "0000000");  // ÷ is not × lowered
  EXPECT_EQ(shown(u"\u00D7"), "0000001");
  EXPECT_EQ(L->IndexOfCaption(u"\u00E4rger", false), 1);
}

TEST_F(AdvList, ScrollingIntoViewFromBothSides) {
  L->Add(u"Head")->SetHeader(true);
  AddItems(20);
  L->SetItemIndex(12);
  // The row's bottom meets the bottom of the area.
  EXPECT_EQ(It(12)->ItemRect.Bottom, L->ItemsRect().Bottom);
  L->SetItemIndex(5);
  EXPECT_EQ(It(5)->ItemRect.Top, L->ItemsRect().Top);
  // The first row under a leading header brings the header along.
  L->SetItemIndex(1);
  EXPECT_EQ(L->ScrollOffset(), 0);
  EXPECT_EQ(It(0)->ItemRect.Top, 2);
  L->ScrollToItem(99);  // nothing for an index out of range
  L->ScrollToItem(-1);
  EXPECT_EQ(L->ScrollOffset(), 0);
}

TEST_F(AdvList, HeadersAndDisabledItemsAreNeverSelected) {
  L->Add(u"Head")->SetHeader(true);
  L->Add(u"alpha");
  L->Add(u"bravo")->SetEnabled(false);
  L->Add(u"charlie");
  L->SetItemIndex(0);
  EXPECT_EQ(L->ItemIndex(), -1);
  L->SetItemIndex(2);
  EXPECT_EQ(L->ItemIndex(), -1);
  Click(Centre(0));
  EXPECT_EQ(L->ItemIndex(), -1);
  Click(Centre(2));
  EXPECT_EQ(L->ItemIndex(), -1);
  Key(VK_DOWN);
  EXPECT_EQ(L->ItemIndex(), 1);
  Key(VK_DOWN);
  EXPECT_EQ(L->ItemIndex(), 3);
  Key(VK_UP);
  EXPECT_EQ(L->ItemIndex(), 1);
  Key(VK_UP);  // only a header above
  EXPECT_EQ(L->ItemIndex(), 1);
  Char_(L'b');  // the only "b" is disabled
  EXPECT_EQ(L->ItemIndex(), 1);
  L->SetAutoComplete(false);
  Char_(L'b');
  EXPECT_EQ(L->ItemIndex(), 1);
  Char_(L'c');
  EXPECT_EQ(L->ItemIndex(), 3);
  EXPECT_EQ(L->NextIndex(u"h"), -1);  // headers never answer
}

// What a screen reader reads: items named by their parts, the header and a disabled item not
// selectable, checks and progress; the actions go through the list as a click would.
TEST_F(AdvList, ItemsReadAsListItemsNamedByTheirPartsWithTheirStatesAndProgress) {
  L->SetShowCheckBoxes(true);
  L->SetShowItemProgressBars(true);
  L->Add(u"Head")->SetHeader(true);
  TkxAdvancedListItem* a = L->Add(u"alpha");
  a->SetTitle(u"First");
  a->SetDetail(u"more");
  a->ProgressBar()->SetValue(40);
  L->Add(u"bravo")->SetEnabled(false);
  L->Add(u"charlie")->SetChecked(true);
  L->SetItemIndex(3);
  Ev.Log.clear();
  TAccessible acc = TAccessible::FromWindow(L->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_LIST);
  ASSERT_GE(info.Children.size(), 4u);
  const auto& c = info.Children;
  EXPECT_EQ(c[0].Name, u"Head");
  EXPECT_FALSE(c[0].States & STATE_SYSTEM_SELECTABLE);
  EXPECT_EQ(c[1].Name, u"First, alpha, more");
  EXPECT_EQ(c[1].Role, ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(c[1].Value.Current, 40);
  EXPECT_EQ(c[1].Value.Maximum, 100);
  EXPECT_FALSE(c[1].Value.Set);
  EXPECT_TRUE(c[2].States & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(c[2].Actions.empty());
  EXPECT_EQ(c[3].States & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_CHECKED | STATE_KX_CHECKABLE),
            STATE_SYSTEM_SELECTED | STATE_SYSTEM_CHECKED | STATE_KX_CHECKABLE);
  ASSERT_EQ(c[1].Actions.size(), 2u);
  EXPECT_EQ(c[1].Actions[1].Name, u"toggle");
  ASSERT_TRUE(acc.Child(1).DoAction(1));
  EXPECT_TRUE(a->Checked());
  EXPECT_EQ(Ev.Log, "check ");
  ASSERT_TRUE(acc.Child(1).DoAction(0));
  EXPECT_EQ(L->ItemIndex(), 1);
  EXPECT_EQ(Ev.Log, "check click ");
}

TEST_F(AdvList, IndexWritesFireEventsMouseTrackingDoesNot) {
  AddItems(4);
  L->SetItemIndex(2);
  EXPECT_EQ(Ev.Log, "click ");
  L->SetItemIndex(2);  // unchanged
  L->InitItemIndex(1);
  EXPECT_EQ(Ev.Log, "click ");
  EXPECT_TRUE(It(1)->Active);
  EXPECT_FALSE(It(2)->Active);
  Ev.Log.clear();
  // A press selects silently; moving with the button down tracks silently; the release
  // reports once.
  Mouse(WM_LBUTTONDOWN, Centre(0));
  EXPECT_EQ(L->ItemIndex(), 0);
  Mouse(WM_MOUSEMOVE, Centre(3));
  EXPECT_EQ(L->ItemIndex(), 3);
  EXPECT_EQ(Ev.Log, "");
  Mouse(WM_LBUTTONUP, Centre(3));
  EXPECT_EQ(Ev.Log, "click ");
  // Released over another row without a move in between: still one report.
  Ev.Log.clear();
  Mouse(WM_LBUTTONDOWN, Centre(0));
  Mouse(WM_LBUTTONUP, Centre(2));
  EXPECT_EQ(L->ItemIndex(), 2);
  EXPECT_EQ(Ev.Log, "click ");
  // Without a press the mouse does not move the selection unless asked to.
  Mouse(WM_MOUSEMOVE, Centre(1));
  EXPECT_EQ(L->ItemIndex(), 2);
  L->SetMouseMoveChangeIndex(true);
  Mouse(WM_MOUSEMOVE, Centre(1));
  EXPECT_EQ(L->ItemIndex(), 1);
  EXPECT_EQ(Ev.Log, "click ");
}

TEST_F(AdvList, PageKeysStopAfterAHeader) {
  L->SetStyle(kxalbsGroup);
  L->Add(u"G1")->SetHeader(true);
  AddItems(2, "a");
  L->Add(u"G2")->SetHeader(true);
  AddItems(6, "b");
  L->SetItemIndex(1);
  Key(VK_NEXT);
  EXPECT_EQ(L->ItemIndex(), 4);  // the first selectable row after the next header
  Key(VK_NEXT);                  // no header within the page: the farthest row
  EXPECT_EQ(L->ItemIndex(), 9);
  Key(VK_PRIOR);
  EXPECT_EQ(L->ItemIndex(), 4);
  Key(VK_PRIOR);  // a header passed going up: the next row at once
  EXPECT_EQ(L->ItemIndex(), 2);
}

TEST_F(AdvList, TypedSearchJoinsWithinASecondAndStartsAfresh) {
  L->Add(u"apple");
  L->Add(u"banana");
  L->Add(u"Brick");
  L->Add(u"rose");
  Char_(L'b');
  EXPECT_EQ(L->ItemIndex(), 1);
  wintest::AdvanceClock(500);
  wintest::Pump();
  Char_(L'r');
  EXPECT_EQ(L->ItemIndex(), 2);
  EXPECT_EQ(L->SearchString(), u"br");
  Char_(L'x');  // "brx" matches nothing: the selection stays
  EXPECT_EQ(L->ItemIndex(), 2);
  wintest::AdvanceClock(1100);
  wintest::Pump();
  EXPECT_EQ(L->SearchString(), u"");
  Char_(L'r');
  EXPECT_EQ(L->ItemIndex(), 3);
  Char_(L' ');  // space does not search
  EXPECT_EQ(L->SearchString(), u"r");
}

TEST_F(AdvList, SortIsStableAndOrdinal) {
  const char16_t* caps[] = {u"b", u"a", u"B", u"a", u"c", u"b"};
  for (int i = 0; i < 6; ++i) {
    L->Add(caps[i])->SetData(reinterpret_cast<void*>(std::intptr_t(i)));
  }
  L->SetItemIndex(4);  // "c"
  L->Sort();
  std::string order;
  for (int i = 0; i < 6; ++i)
    order += StringToUtf8(It(i)->Caption()) + std::to_string(reinterpret_cast<std::intptr_t>(It(i)->Data())) + " ";
  EXPECT_EQ(order, "B2 a1 a3 b0 b5 c4 ");
  EXPECT_EQ(L->ItemIndex(), 5);  // the selection follows its item
  EXPECT_TRUE(It(5)->Active);
}

// A large list in a scrambled order, with group headers among the items: every caption in
// ascending ordinal order afterwards (headers sorted by their captions like any item), equal
// captions in their former order, and the selection still on its item.
TEST_F(AdvList, SortOfALargeListWithHeaders) {
  const int n = 1500;
  L->BeginUpdateItems();
  for (int i = 0; i < n; ++i) {
    const int key = (i * 7919) % 211;  // repeats, scrambled
    TkxAdvancedListItem* item = L->Add((key % 2 ? u"K" : u"k") + IntToStr(key % 97));
    item->SetHeader(i % 50 == 0);
    item->SetData(reinterpret_cast<void*>(std::intptr_t(i)));
  }
  L->EndUpdateItems();
  L->SetItemIndex(7);
  TkxAdvancedListItem* selected = It(7);
  L->Sort();
  ASSERT_EQ(L->Items()->Count(), n);
  int headers = 0;
  for (int i = 0; i < n; ++i) {
    if (It(i)->Header()) ++headers;
    if (i == 0) continue;
    const int c = It(i - 1)->Caption().compare(It(i)->Caption());
    ASSERT_LE(c, 0) << i;
    if (c == 0) {
      ASSERT_LT(reinterpret_cast<std::intptr_t>(It(i - 1)->Data()),
                reinterpret_cast<std::intptr_t>(It(i)->Data()))
          << i;
    }
  }
  EXPECT_EQ(headers, n / 50);
  EXPECT_EQ(It(L->ItemIndex()), selected);
  EXPECT_TRUE(selected->Active);
}

TEST_F(AdvList, CheckZoneFromTheIndentInBothDirections) {
  L->SetShowCheckBoxes(true);
  AddItems(3);
  It(1)->SetIndent(2);
  L->Repaint();  // the zone's width comes from painting
  wintest::Pump();
  ASSERT_GT(L->FCheckOffset, 0);
  const TRect r = It(1)->ItemRect;
  Click(TPoint(r.Left + 20 + 5, Centre(1).Y));
  EXPECT_TRUE(It(1)->Checked());
  EXPECT_EQ(Ev.Log, "click check ");
  Click(TPoint(r.Left + 20 + L->FCheckOffset + 10, Centre(1).Y));  // on the caption
  EXPECT_TRUE(It(1)->Checked());
  Click(TPoint(r.Left + 5, Centre(1).Y));  // inside the indent
  EXPECT_TRUE(It(1)->Checked());

  L->SetBiDiMode(bdRightToLeft);
  L->Repaint();
  wintest::Pump();
  Click(TPoint(It(1)->ItemRect.Right - 20 - 5, Centre(1).Y));
  EXPECT_FALSE(It(1)->Checked());
  Click(TPoint(It(1)->ItemRect.Left + 25, Centre(1).Y));
  EXPECT_FALSE(It(1)->Checked());
  // Space toggles the selected item.
  SendMessageW(L->Handle(), WM_KEYUP, VK_SPACE, 0);
  EXPECT_TRUE(It(1)->Checked());
}

TEST_F(AdvList, RowHeightsAbove0AndAnIndexPastTheEnd) {
  L->SetItemHeight(0);
  L->SetHeaderHeight(-3);
  EXPECT_EQ(L->ItemHeight(), 1);
  EXPECT_EQ(L->HeaderHeight(), 1);
  L->SetItemHeight(30);
  L->SetIndentMargin(4);
  EXPECT_EQ(L->IndentMargin(), 10);
  AddItems(3);
  L->SetShowCheckBoxes(true);
  L->SetItemIndex(7);  // kept, selecting nothing
  EXPECT_EQ(L->ItemIndex(), 7);
  EXPECT_EQ(L->SelectedItem(), nullptr);
  EXPECT_EQ(Ev.Log, "");
  SendMessageW(L->Handle(), WM_KEYUP, VK_SPACE, 0);
  Key(VK_NEXT);  // nothing below the end
  EXPECT_EQ(L->ItemIndex(), 7);
  Key(VK_UP);  // the last item is the nearest above
  EXPECT_EQ(L->ItemIndex(), 2);
  EXPECT_FALSE(It(2)->Checked());
  L->InitItemIndex(9);
  Mouse(WM_LBUTTONUP, Centre(0));
  L->Repaint();
  wintest::Pump();
  SUCCEED();
}

// Fails on the third string.
class TFailingStrings : public TStringList {
 public:
  String Strings(int index) const override {
    if (index == 2) throw EListError("bad string");
    return TStringList::Strings(index);
  }
};

TEST_F(AdvList, AFailedBulkAddLeavesRedrawingOn) {
  TFailingStrings s;
  s.Add(u"a");
  s.Add(u"b");
  s.Add(u"c");
  EXPECT_THROW(L->Add(&s), EListError);
  EXPECT_TRUE(IsWindowVisible(L->Handle()));
  EXPECT_EQ(L->Items()->Count(), 2);
  AddItems(10);
  EXPECT_NE(L->VertScrollBar(), nullptr);  // the updates are not held back any more
  L->SetItemIndex(3);
  L->Clear();
  EXPECT_EQ(L->ItemIndex(), -1);
  EXPECT_EQ(L->VertScrollBar(), nullptr);
  EXPECT_TRUE(IsWindowVisible(L->Handle()));
}

TEST_F(AdvList, BackgroundStyleSwitchesTransparencyWithAFreshCapture) {
  EXPECT_FALSE(L->TransparentBackground());
  EXPECT_EQ(L->ContentRect(), Rect(2, 2, 148, 148));
  const int before = L->Captures;
  L->SetBackgroundStyle(kxbgsTransparent);
  EXPECT_TRUE(L->TransparentBackground());
  EXPECT_GT(L->Captures, before);
  const int mid = L->Captures;
  L->SetBackgroundStyle(kxbgsFormBackground);
  EXPECT_FALSE(L->TransparentBackground());
  EXPECT_GT(L->Captures, mid);
  const int after = L->Captures;
  L->SetBackgroundStyle(kxbgsColor);  // neither side transparent: no capture
  EXPECT_EQ(L->Captures, after);
  L->SetBorderStyle(kxbsNone);
  EXPECT_EQ(L->ContentRect(), Rect(0, 0, 150, 150));
  EXPECT_EQ(L->ClientRect(), Rect(0, 0, 150, 150));
}

TEST_F(AdvList, ScrollInfoPagePanningAndGrowing) {
  AddItems(10);
  ASSERT_NE(L->VertScrollBar(), nullptr);
  // A maximum below the current page: the page goes first, so the bar takes the range.
  EXPECT_NO_THROW(L->SetVertScrollInfo(0, 100, 0, 50));
  EXPECT_EQ(L->VertScrollBar()->Max(), 100);
  EXPECT_EQ(L->VertScrollBar()->PageSize(), 50);
  L->Scroll(0);
  L->PanBegin(TPoint(10, 100));
  L->PanMove(TPoint(10, 70));
  EXPECT_EQ(L->ScrollOffset(), 30);
  L->PanMove(TPoint(10, 80));
  EXPECT_EQ(L->ScrollOffset(), 20);
  // Scrolled to the end, the list grows: the rows move down to fill it.
  L->SetItemIndex(9);
  EXPECT_EQ(L->ScrollOffset(), 300 - 146);
  L->SetBounds(0, 0, 150, 250);
  EXPECT_EQ(It(9)->ItemRect.Bottom, L->ItemsRect().Bottom);
  EXPECT_EQ(L->ScrollOffset(), 300 - 246);
  L->SetBounds(0, 0, 150, 320);
  EXPECT_EQ(L->ScrollOffset(), 0);
  EXPECT_EQ(L->VertScrollBar(), nullptr);
}

TEST_F(AdvList, AFingerPansTheRowsByItsDistanceAndATapStillSelects) {
  AddItems(10);  // 300 pixels of rows in 146
  ASSERT_NE(L->VertScrollBar(), nullptr);
  wintest::Pump();
  auto& h = wintest::Headless();
  const TPoint o = L->ClientOrigin();
  auto touch = [&](void (platform::HeadlessBackend::*step)(std::int64_t, int, int), int y) {
    (h.*step)(1, o.X + 50, o.Y + y);
    wintest::Pump();
  };
  const int index = L->ItemIndex();
  touch(&platform::HeadlessBackend::InjectTouchDown, 120);
  touch(&platform::HeadlessBackend::InjectTouchMove, 118);  // within the drag distance
  EXPECT_EQ(L->ScrollOffset(), 0);
  // Once it pans, the rows follow the finger from where it went down.
  touch(&platform::HeadlessBackend::InjectTouchMove, 100);
  EXPECT_EQ(L->ScrollOffset(), 20);
  touch(&platform::HeadlessBackend::InjectTouchMove, 60);
  EXPECT_EQ(L->ScrollOffset(), 60);
  touch(&platform::HeadlessBackend::InjectTouchMove, 90);  // and back
  EXPECT_EQ(L->ScrollOffset(), 30);
  touch(&platform::HeadlessBackend::InjectTouchUp, 85);
  EXPECT_EQ(L->ScrollOffset(), 35);
  EXPECT_EQ(L->VertScrollBar()->Position(), 35);
  // The finger pressed nothing on the way.
  EXPECT_EQ(L->ItemIndex(), index);
  EXPECT_EQ(Ev.Log, "");
  // Far past the end: the rows stop at the last one.
  touch(&platform::HeadlessBackend::InjectTouchDown, 140);
  touch(&platform::HeadlessBackend::InjectTouchMove, -900);
  touch(&platform::HeadlessBackend::InjectTouchUp, -900);
  EXPECT_EQ(L->ScrollOffset(), 300 - 146);
  // A tap is a click: it selects the row under it.
  const TPoint c = Centre(8);
  ASSERT_GT(c.Y, 0);
  h.InjectTouchDown(1, o.X + c.X, o.Y + c.Y);
  h.InjectTouchUp(1, o.X + c.X + 1, o.Y + c.Y);
  wintest::Pump();
  EXPECT_EQ(L->ItemIndex(), 8);
  EXPECT_EQ(Ev.Log, "click ");
}

TEST_F(AdvList, AssignCopiesTheListedFieldsOnly) {
  AddItems(2);
  TkxAdvancedListItem* a = It(0);
  a->SetTitle(u"T");
  a->SetDetail(u"D");
  a->SetIndent(3);
  a->SetHeader(true);
  a->SetCustomColor(clRed);
  a->SetCustomColorAlpha(100);
  a->Button()->SetVisible(true);
  a->Button()->SetStyleKind(kxlbsTransparent);
  a->Button()->SetWidth(10);  // refused: 10 and below
  EXPECT_EQ(a->Button()->Width(), 50);
  a->Button()->SetWidth(70);
  It(1)->Assign(a);
  EXPECT_EQ(It(1)->Title(), u"T");
  EXPECT_EQ(It(1)->Caption(), u"Item0");
  EXPECT_TRUE(It(1)->Header());
  EXPECT_EQ(It(1)->CustomColor(), clRed);
  EXPECT_EQ(It(1)->CustomColorAlpha(), 100);
  EXPECT_EQ(It(1)->Detail(), u"");
  EXPECT_EQ(It(1)->Indent(), 0);
  EXPECT_FALSE(It(1)->Button()->Visible());
  It(1)->Button()->Assign(a->Button());
  EXPECT_TRUE(It(1)->Button()->Visible());
  EXPECT_EQ(It(1)->Button()->Width(), 70);
  EXPECT_EQ(It(1)->Button()->StyleKind(), kxlbsPushButton);
  a->SetIndent(-1);
  EXPECT_EQ(a->Indent(), 3);
}

TEST_F(AdvList, AClickTakesTheFocusFirst) {
  AddItems(3);
  auto* other = new TTestList(FOwner.get());
  other->SetBounds(200, 0, 100, 100);
  other->SetParentWindow(FTop);
  other->HandleNeeded();
  SetFocus(other->Handle());
  ASSERT_FALSE(L->Focused());
  Click(Centre(1));
  EXPECT_TRUE(L->Focused());
  EXPECT_EQ(L->ItemIndex(), 1);
}

// ---- painting -------------------------------------------------------------------------------

TEST_F(AdvList, AlternateRowsAndCustomColours) {
  AddItems(4);
  L->SetAlternateRow(true);
  L->SetColor(clWhite);
  EXPECT_EQ(Px(100, Centre(1).Y), Rgb(DarkerColor(clWhite, 10)));
  EXPECT_EQ(Px(100, Centre(0).Y), Rgb(clWhite));
  L->SetColor(clBlack);
  EXPECT_EQ(Px(100, Centre(1).Y), Rgb(LighterColor(clBlack, 10)));
  L->SetColor(clWhite);
  It(2)->SetCustomColor(clLime);
  EXPECT_EQ(Px(100, Centre(2).Y), Rgb(clLime));
  // The group look fills every row with the group colour; an item's own colour lies over it.
  L->SetStyle(kxalbsGroup);
  EXPECT_EQ(Px(100, Centre(2).Y), Rgb(clLime));
  EXPECT_EQ(Px(100, Centre(0).Y), Rgb(clWindow));
}

// Deleting, freeing or inserting items around the selection keeps ItemIndex on the item it
// named; losing the selected item selects nothing and says so once.
TEST_F(AdvList, TheSelectionStaysWithItsItemAndLosingItFiresOnChange) {
  AddItems(6);
  int changes = 0;
  L->SetOnChange([&changes](TObject*) { ++changes; });
  L->SetItemIndex(3);
  EXPECT_EQ(changes, 1);
  L->Delete(1);
  EXPECT_EQ(L->ItemIndex(), 2);
  EXPECT_EQ(L->SelectedItem()->Caption(), u"Item3");
  L->Items()->Insert(0)->SetCaption(u"New");
  EXPECT_EQ(L->SelectedItem()->Caption(), u"Item3");
  EXPECT_EQ(changes, 1);
  L->Delete(L->ItemIndex());
  EXPECT_EQ(L->ItemIndex(), -1);
  EXPECT_EQ(changes, 2);
  for (int i = 0; i < L->Items()->Count(); ++i) EXPECT_FALSE(It(i)->Active) << i;
  // Freed by other code, and the whole list cleared: one report each.
  L->SetItemIndex(1);
  delete It(1);
  EXPECT_EQ(L->ItemIndex(), -1);
  EXPECT_EQ(changes, 4);
  L->SetItemIndex(2);
  L->Clear();
  EXPECT_EQ(changes, 6);
}

TEST_F(AdvList, ScrollIsKeptWithinTheRange) {
  AddItems(10);  // 300 pixels of rows in 146
  L->Scroll(1000);
  EXPECT_EQ(L->ScrollOffset(), 300 - 146);
  EXPECT_EQ(It(9)->ItemRect.Bottom, L->ItemsRect().Bottom);
  L->Scroll(-20);
  EXPECT_EQ(L->ScrollOffset(), 0);
  L->Clear();
  AddItems(2);
  L->Scroll(50);
  EXPECT_EQ(L->ScrollOffset(), 0);
}

// The image over the content is drawn at the control's scale, as the images under it are.
TEST_F(AdvList, TheOverContentImageFollowsTheScale) {
  class TScaleNoting : public TkxCustomImageCollection {
   public:
    using TkxCustomImageCollection::TkxCustomImageCollection;
    double Scales[2] = {0, 0};
    int GetCount() const override { return 2; }
    bool IsIndexAvailable(int i) const override { return i == 0 || i == 1; }
    void Draw(TCanvas*, const TRect&, int i, double scale) override { Scales[i] = scale; }
  };
  auto* images = new TScaleNoting(FOwner.get());
  L->SetCustomImages(images);
  L->SetCustomBackgroundImageIndex(0);
  L->SetCustomOverContentImageIndex(1);
  L->ScaleForPPI(192);
  L->Repaint();
  wintest::Pump();
  EXPECT_EQ(images->Scales[0], 2.0);
  EXPECT_EQ(images->Scales[1], 2.0);
}

TEST_F(AdvList, BeforeWindows8TheBorderIsFlatUnlessAStyleDrawsIt) {
  const int major = WindowsMajorVersion(), minor = WindowsMinorVersion();
  const int build = WindowsBuildNumber();
  SetWindowsVersion(6, 1, 0);
  const std::uint32_t outer = Px(40, 0), inner = Px(40, 1);
  // A custom style draws its edit border: one colour over both rings in a style with a
  // 2-pixel field border, where the flat border would put the style's window colour inside.
  TStyleManager::SetStyle(u"Tablet Dark");
  const std::uint32_t styledOuter = Px(40, 0), styledInner = Px(40, 1);
  SetWindowsVersion(major, minor, build);
  EXPECT_EQ(outer, Rgb(clBtnShadow));
  EXPECT_EQ(inner, Rgb(clWindow));
  EXPECT_EQ(styledOuter, styledInner);
}

TEST_F(AdvList, AnUnfocusedColourSelectionIsBlended) {
  AddItems(3);
  L->SetSelectionStyle(kxastColor);
  L->SetSelectionColor(clBlue);
  L->SetItemIndex(1);
  EXPECT_EQ(Px(100, Centre(1).Y), Rgb(clBlue));
  L->SetShowFocusRect(false);
  // 200 of 255 blue over white.
  const std::uint32_t p = Px(100, Centre(1).Y);
  EXPECT_EQ(p & 0xFF, 0xFFu);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 255 - 200, 2);
}

TEST_F(AdvList, OneFocusRectangleAndOwnerDrawingKeepsTheRest) {
  L->Add(u"Head")->SetHeader(true);
  AddItems(3);
  SetFocus(L->Handle());
  ASSERT_TRUE(L->Focused());
  L->Repaint();
  wintest::Pump();
  EXPECT_TRUE(L->FocusFrameExist());
  // With nothing selected the first row that is no header has it: dots along its top edge.
  const TRect r1 = It(1)->ItemRect;
  int dots = 0;
  for (int x = r1.Left + 4; x < r1.Left + 40; ++x)
    if (Px(x, r1.Top + 1) != Px(x, r1.Top + 5)) ++dots;
  EXPECT_GT(dots, 5);
  int others = 0;
  const TRect r2 = It(2)->ItemRect;
  for (int x = r2.Left + 4; x < r2.Left + 40; ++x)
    if (wintest::PixelAt(FTop, x, r2.Top + 1) != wintest::PixelAt(FTop, x, r2.Top + 5))
      ++others;
  EXPECT_EQ(others, 0);

  // The handler draws the content; the button and the separator are still the list's.
  L->SetOnDrawItem(TkxDrawAdvancedListItemEvent(&Ev, &TEvents::Draw));
  L->SetShowLines(true);
  L->SetLineColor(clLime);
  It(2)->Button()->SetVisible(true);
  It(2)->Button()->SetCaption(u"Go");
  Ev.Log.clear();
  L->Repaint();
  wintest::Pump();
  EXPECT_NE(Ev.Log.find("draw2"), std::string::npos);
  EXPECT_EQ(Ev.Log.find("draw0"), std::string::npos);  // headers are the list's own
  const TRect b = It(2)->Button()->ButtonRect;
  ASSERT_FALSE(b.IsEmpty());
  EXPECT_NE(wintest::PixelAt(FTop, (b.Left + b.Right) / 2, b.Top + 3), Rgb(clRed));
  EXPECT_EQ(wintest::PixelAt(FTop, 10, It(2)->ItemRect.Bottom - 1), Rgb(clLime));
  EXPECT_EQ(wintest::PixelAt(FTop, 10, It(2)->ItemRect.Top + 5), Rgb(clRed));
}

TEST_F(AdvList, ButtonRectIsScaledCentredAndMirrored) {
  AddItems(3);
  It(1)->Button()->SetVisible(true);
  L->Repaint();
  wintest::Pump();
  TRect b = It(1)->Button()->ButtonRect;
  const TRect r = It(1)->ItemRect;
  EXPECT_EQ(b.Width(), 50);
  EXPECT_EQ(b.Height(), 25);
  EXPECT_EQ(b.Right, r.Right - 2 - 2 - 2);
  EXPECT_EQ(b.Top, r.Top + r.Height() / 2 - 25 / 2);
  L->SetBiDiMode(bdRightToLeft);
  L->Repaint();
  wintest::Pump();
  b = It(1)->Button()->ButtonRect;
  EXPECT_EQ(b.Left, r.Left + 2 + 2);
  // The click on the button reports it.
  Click(TPoint(b.Left + 5, b.Top + 5));
  EXPECT_NE(Ev.Log.find("button"), std::string::npos);
  L->ScaleForPPI(192);
  L->Repaint();
  wintest::Pump();
  b = It(1)->Button()->ButtonRect;
  EXPECT_EQ(b.Width(), 100);
  EXPECT_EQ(b.Height(), 50);
  EXPECT_EQ(L->ItemHeight(), 60);
}

}  // namespace

namespace {

using namespace vcl;
using namespace kx;

// Where the text of a row lands, at 96 and 192 pixels per inch: the caption of a plain row
// centred in the row, a title on the row's first line with the caption centred below it, a
// bottom detail on the row's last line.
class AdvListPlacement : public AdvList, public ::testing::WithParamInterface<int> {
 protected:
  // The first and last pixel rows between `top` and `bottom` that hold ink (anything other than
  // the list's white background) inside the row's horizontal extent.
  std::pair<int, int> Ink(const TRect& r, int top, int bottom) {
    int first = -1, last = -1;
    const std::uint32_t white = Rgb(clWhite);
    for (int y = top; y < bottom; ++y)
      for (int x = r.Left + 3; x < r.Right - 3; ++x)
        if (wintest::PixelAt(FTop, x, y) != white) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return {first, last};
  }
};

TEST_P(AdvListPlacement, CaptionTitleAndDetailPlacement) {
  const int ppi = GetParam();
  const double k = ppi / 96.0;
  // Three rows that still fit the 300-pixel test window at 192 dpi.
  L->SetBounds(0, 0, 200, 130);
  L->SetItemHeight(40);
  L->SetShowFocusRect(false);
  L->Add(u"Wq");
  L->Add(u"Wq")->SetTitle(u"Title");
  L->Add(u"Wq")->SetDetail(u"Detail");
  if (ppi != 96) L->ScaleForPPI(ppi);
  L->Repaint();
  wintest::Pump();
  ASSERT_EQ(L->ItemHeight(), int(std::lround(40 * k)));

  // The plain caption: its ink centred on the row, give or take the glyphs' own asymmetry.
  TRect r = It(0)->ItemRect;
  auto [top0, bottom0] = Ink(r, r.Top + 1, r.Bottom - 1);
  ASSERT_GE(top0, 0);
  EXPECT_NEAR((top0 + bottom0) / 2.0, (r.Top + r.Bottom) / 2.0, 3 * k);

  // Title on top, caption below it and below the middle of the row.
  r = It(1)->ItemRect;
  auto [top1, bottom1] = Ink(r, r.Top + 1, r.Bottom - 1);
  EXPECT_LE(top1 - r.Top, 6 * k);
  EXPECT_GT(bottom1, (r.Top + r.Bottom) / 2);

  // Without details shown the detail is not drawn: the caption stays centred.
  r = It(2)->ItemRect;
  auto [top2, bottom2] = Ink(r, r.Top + 1, r.Bottom - 1);
  EXPECT_NEAR((top2 + bottom2) / 2.0, (r.Top + r.Bottom) / 2.0, 3 * k);
  // With details at the bottom: the detail's ink ends near the row's bottom, the caption moves
  // up into the space above it.
  L->SetShowItemDetails(true);
  L->Repaint();
  wintest::Pump();
  r = It(2)->ItemRect;
  auto [top3, bottom3] = Ink(r, r.Top + 1, r.Bottom - 1);
  EXPECT_GE(bottom3, r.Bottom - 10 * k);
  EXPECT_LT(top3, top2);
}

INSTANTIATE_TEST_SUITE_P(Densities, AdvListPlacement, ::testing::Values(96, 144, 192));

}  // namespace
