// The gallery menu: layout, keys, the order of events when it closes, reopening while open,
// the button that drops it, and freeing the menu, its pop-up or its opener at awkward times.
#include <string>
#include <vector>

#include "controls/kxGalleryMenu.h"
#include "controls/kxHint.h"
#include "host/access/Accessible.h"
#include "tests/controls/ButtonsTest.h"

namespace {

using namespace btntest;

// Solid 16 x 16 pictures.
std::unique_ptr<TImageList> Pictures(int count) {
  auto il = std::make_unique<TImageList>(16, 16);
  il->SetColorDepth(cd32Bit);
  for (int i = 0; i < count; ++i) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        static_cast<std::uint32_t*>(b.ScanLine(y))[x] = 0xFF000000u | std::uint32_t(0x203040 * (i + 1));
    b.SetAlphaFormat(afDefined);
    il->Add(&b, nullptr);
  }
  return il;
}

// Writes down the events of a menu in the order they come.
class TLog : public TObject {
 public:
  std::vector<std::string> Events;
  std::function<void()> OnItem;
  void Change(TObject*) { Events.push_back("Change"); }
  void InternalChange(TObject*) { Events.push_back("InternalChange"); }
  void Popup(TObject*) { Events.push_back("Popup"); }
  void Close(TObject*) { Events.push_back("Close"); }
  void InternalClose(TObject*) { Events.push_back("InternalClose"); }
  void ItemClick(TObject*) { Events.push_back("ItemClick"); }
  void Item(TObject*) {
    Events.push_back("Item");
    if (OnItem) OnItem();
  }
  void Watch(TkxGalleryMenu* m) {
    m->OnChange = TNotifyEvent(this, &TLog::Change);
    m->OnInternalChange = TNotifyEvent(this, &TLog::InternalChange);
    m->OnMenuPopup = TNotifyEvent(this, &TLog::Popup);
    m->OnMenuClose = TNotifyEvent(this, &TLog::Close);
    m->OnInternalMenuClose = TNotifyEvent(this, &TLog::InternalClose);
    m->OnItemClick = TNotifyEvent(this, &TLog::ItemClick);
    for (int i = 0; i < m->Items()->Count(); ++i)
      m->Items()->GetItem(i)->SetOnClick(TNotifyEvent(this, &TLog::Item));
  }
  std::string Joined() const {
    std::string s;
    for (const auto& e : Events) s += (s.empty() ? "" : " ") + e;
    return s;
  }
};

// An application message handler that only counts: what the pop-up must give back.
class TAppWatcher : public TObject {
 public:
  int Seen = 0;
  void Message(MSG&, bool&) { ++Seen; }
};

class GalleryMenuTest : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    List = Pictures(6);
    Menu = new TkxGalleryMenu(Form);
    Menu->SetImages(List.get());
    Menu->SetColumnsCount(3);
  }
  void TearDown() override {
    Pump();
    ButtonsTest::TearDown();
    List.reset();
  }
  // Items: 'i' image, 'h' header, 'b' button, 'd' disabled image.
  void Fill(const std::string& kinds) {
    Menu->Items()->Clear();
    for (char k : kinds) {
      TkxGalleryMenuItem* it = Menu->Items()->Add();
      it->SetImageIndex(Menu->Items()->Count() % 6);
      it->SetCaption(u"Item");
      it->SetHeader(k == 'h');
      it->SetButton(k == 'b');
      it->SetEnabled(k != 'd');
    }
    Log.Watch(Menu);
  }
  TkxGalleryMenuPopupWindow* Open() {
    Menu->Popup(300, 200);
    Pump();
    return Menu->PopupWindow();
  }
  TRect Cell(int i) { return Menu->Items()->GetItem(i)->ItemRect; }
  // Clicks a point of the open pop-up's client area.
  void ClickPopup(int x, int y) {
    ClickAt(Menu->PopupWindow(), x, y);
  }

  std::unique_ptr<TImageList> List;
  TkxGalleryMenu* Menu = nullptr;
  TLog Log;
};

TEST_F(GalleryMenuTest, LaysOutCellsHeadersAndButtonsInRows) {
  Fill("iiiii");
  TkxGalleryMenuPopupWindow* p = Open();
  ASSERT_TRUE(p);
  // Three 26-pixel columns of 16-pixel pictures: an 82-pixel window, rows at 2 and 29.
  EXPECT_EQ(p->Width(), 82);
  EXPECT_EQ(p->Height(), 57);
  EXPECT_EQ(Cell(0), TRect(2, 2, 28, 28));
  EXPECT_EQ(Cell(2), TRect(54, 2, 80, 28));
  EXPECT_EQ(Cell(3), TRect(2, 29, 28, 55));
  EXPECT_EQ(Cell(4), TRect(28, 29, 54, 55));
  Menu->Hide();

  // A header after two cells starts a new row; a button has a full-width row of its own.
  Fill("iihbi");
  Open();
  EXPECT_EQ(Cell(2), TRect(2, 29, 80, 54));
  EXPECT_EQ(Cell(3), TRect(2, 55, 80, 81));
  EXPECT_EQ(Cell(4), TRect(2, 82, 28, 108));
  EXPECT_EQ(Menu->PopupWindow()->Height(), 108 - 2 + 4);
  Menu->Hide();

  // At twice the size the padding doubles: 36-pixel cells.
  Menu->SetScaleFactor(2);
  Fill("ii");
  Open();
  EXPECT_EQ(Cell(1), TRect(38, 2, 74, 38));
  EXPECT_EQ(Menu->PopupWindow()->Width(), 36 * 3 + 4);
}

// A screen reader reads the open pop-up as a menu: items named by caption or hint, the header
// read but never chosen, the disabled item unavailable; "click" chooses as a click does.
TEST_F(GalleryMenuTest, ReadsAsAMenuWhoseItemsAreChosenThroughTheirAction) {
  Fill("hiid");
  Menu->Items()->GetItem(2)->SetCaption(u"");
  Menu->Items()->GetItem(2)->SetHint(u"Red");
  TkxGalleryMenuPopupWindow* p = Open();
  ASSERT_TRUE(p);
  TAccessible acc = TAccessible::FromWindow(p->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_MENUPOPUP);
  ASSERT_GE(info.Children.size(), 4u);
  EXPECT_EQ(info.Children[0].Role, ROLE_SYSTEM_STATICTEXT);
  EXPECT_TRUE(info.Children[0].Actions.empty());
  EXPECT_EQ(info.Children[1].Role, ROLE_SYSTEM_MENUITEM);
  EXPECT_EQ(info.Children[2].Name, u"Red");
  EXPECT_TRUE(info.Children[3].States & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(info.Children[3].Actions.empty());
  Log.Events.clear();
  ASSERT_TRUE(acc.Child(2).DoAction(0));
  EXPECT_EQ(Menu->ItemIndex(), 2);
  EXPECT_FALSE(p->Shown());
  EXPECT_NE(Log.Joined().find("Item"), std::string::npos);
}

TEST_F(GalleryMenuTest, PaintsTheChoicePressedTheHotItemHotAndDisabledPicturesFaded) {
  Fill("iiid");
  Menu->SetItemIndex(1);
  TkxGalleryMenuPopupWindow* p = Open();
  HWND h = p->Handle();
  // A cell's corner shows the face only when the cell is pressed or hot.
  auto corner = [&](int i) { return wintest::PixelAt(h, Cell(i).Left + 1, Cell(i).Top + 1); };
  auto centre = [&](int i) {
    return wintest::PixelAt(h, Cell(i).Left + 13, Cell(i).Top + 13);
  };
  const std::uint32_t plain = corner(0);
  const std::uint32_t pressed = corner(1);
  EXPECT_NE(pressed, plain);
  Stroke(VK_RIGHT);  // item 0 becomes hot
  Pump();
  EXPECT_NE(corner(0), plain);
  EXPECT_NE(corner(0), pressed);
  // The picture sits centred (item i shows picture i + 1, of colour 0x203040 x (i + 2)); the
  // disabled one is blended over the background.
  EXPECT_EQ(centre(0), 0x203040u * 2);
  EXPECT_NE(centre(3), 0x203040u * 5);
  EXPECT_NE(centre(3), plain);
}

TEST_F(GalleryMenuTest, ItemHintsGoThroughTheHintComponent) {
  Fill("iii");
  Menu->Items()->GetItem(1)->SetHint(u"Second picture");
  auto* hint = new TkxHint(Form);
  Menu->SetHintComponent(hint);
  TkxGalleryMenuPopupWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MoveTo(w, Cell(1).CenterPoint().X, Cell(1).CenterPoint().Y);
  Advance(Application->HintPause() + 50);
  ASSERT_TRUE(hint->IsVisible());
  EXPECT_EQ(hint->HintWindow()->Caption(), u"Second picture");
  EXPECT_NE(GetFocus(), hint->HintWindow()->Handle());
  MoveTo(w, Cell(0).CenterPoint().X, Cell(0).CenterPoint().Y);
  EXPECT_FALSE(hint->IsVisible()) << "another item hides it";
  Menu->Hide();
  delete hint;
  EXPECT_EQ(Menu->HintComponent(), nullptr) << "a freed component is forgotten";
}

TEST_F(GalleryMenuTest, StaysInsideTheWorkArea) {
  Fill("iiiii");
  const TRect wa = TkxGalleryMenuPopupWindow::PopupWorkArea();
  // Past the right edge: moved left to fit.
  Menu->PopupFromRect(TRect(wa.Right - 10, 100, wa.Right, 120));
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->PopupWindow()->Left(), wa.Right - 82);
  EXPECT_EQ(Menu->PopupWindow()->Top(), 120);
  // Above a rectangle near the top there is no room: below it after all.
  Menu->PopupFromRectExt(TRect(200, wa.Top + 5, 260, wa.Top + 25), true, false);
  EXPECT_EQ(Menu->PopupWindow()->Top(), wa.Top + 25);
  // Right-aligned to the rectangle, and above it near the bottom.
  Menu->PopupFromRectExt(TRect(200, wa.Bottom - 30, 300, wa.Bottom - 10), false, true);
  EXPECT_EQ(Menu->PopupWindow()->Left(), 300 - 82);
  EXPECT_EQ(Menu->PopupWindow()->Top(), wa.Bottom - 30 - 57);
  // The plain pop-up under a rectangle or at a point near the bottom opens above it as well.
  Menu->PopupFromRect(TRect(200, wa.Bottom - 30, 300, wa.Bottom - 10));
  EXPECT_EQ(Menu->PopupWindow()->Top(), wa.Bottom - 30 - 57);
  Menu->Popup(200, wa.Bottom - 20);
  EXPECT_EQ(Menu->PopupWindow()->Top(), wa.Bottom - 20 - 57);
  Menu->Hide();
}

TEST_F(GalleryMenuTest, HitTestIncludesEveryEdgeAndSkipsHeadersAndDisabledItems) {
  Fill("idhi");
  TkxGalleryMenuPopupWindow* p = Open();
  EXPECT_EQ(p->ItemAtPoint(2, 2), 0);
  EXPECT_EQ(p->ItemAtPoint(28, 28), 0);  // the shared edge belongs to the first item
  EXPECT_EQ(p->ItemAtPoint(40, 10), -1);  // disabled
  EXPECT_EQ(p->ItemAtPoint(40, 40), -1);  // header
  EXPECT_EQ(p->ItemAtPoint(1, 1), -1);
}

TEST_F(GalleryMenuTest, ArrowsMoveOverSelectableItemsAndWrap) {
  Fill("hiiiiid");
  TkxGalleryMenuPopupWindow* p = Open();
  // Right starts on the first selectable item (the header is skipped).
  Stroke(VK_RIGHT);
  EXPECT_EQ(p->MouseInItem, 1);
  // Left from the first wraps to the last selectable one (not the disabled last item).
  Stroke(VK_LEFT);
  EXPECT_EQ(p->MouseInItem, 5);
  // Right from there wraps to the first.
  Stroke(VK_RIGHT);
  EXPECT_EQ(p->MouseInItem, 1);
  // Down keeps the column, up comes back.
  Stroke(VK_DOWN);
  EXPECT_EQ(p->MouseInItem, 4);
  Stroke(VK_DOWN);
  EXPECT_EQ(p->MouseInItem, 4);  // the cell below is disabled: no move
  Stroke(VK_UP);
  EXPECT_EQ(p->MouseInItem, 1);
  // The keys never reached the focused control.
  EXPECT_TRUE(Menu->IsOpen());
}

TEST_F(GalleryMenuTest, ArrowsWithNothingSelectableStayPut) {
  // One header and one disabled item: nothing to land on, and no item 1 to invent.
  Fill("hd");
  TkxGalleryMenuPopupWindow* p = Open();
  for (int vk : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
    Stroke(vk);
    EXPECT_EQ(p->MouseInItem, -1);
  }
  Fill("h");
  Menu->Hide();
  p = Open();
  ASSERT_TRUE(p);
  Stroke(VK_RIGHT);
  Stroke(VK_DOWN);
  EXPECT_EQ(p->MouseInItem, -1);
  // Enter closes without a choice.
  Stroke(VK_RETURN);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Menu->ItemIndex(), -1);
}

TEST_F(GalleryMenuTest, EnterNeverChoosesAHeaderOrDisabledItem) {
  Fill("hdi");
  TkxGalleryMenuPopupWindow* p = Open();
  for (int bad : {0, 1}) {
    p->MouseInItem = bad;
    Stroke(VK_RETURN);
    EXPECT_TRUE(Menu->IsOpen());
    EXPECT_EQ(Menu->ItemIndex(), -1);
  }
}

TEST_F(GalleryMenuTest, ChoosingByClickRaisesEventsInOrder) {
  Fill("iiii");
  Open();
  Log.Events.clear();
  const TRect c = Cell(2);
  ClickPopup(c.Left + 5, c.Top + 5);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Menu->ItemIndex(), 2);
  // The setter's change, the close, the item's and the menu's click, the close's change.
  EXPECT_EQ(Log.Joined(),
            "InternalChange Change InternalClose Close Item ItemClick InternalChange Change");

  // The selected item again: clicks, no change.
  Open();
  Log.Events.clear();
  ClickPopup(c.Left + 5, c.Top + 5);
  EXPECT_EQ(Log.Joined(), "InternalClose Close Item ItemClick");
}

TEST_F(GalleryMenuTest, EscapeOutsideClickAndEnterWithoutHotItem) {
  Fill("iii");
  Menu->SetItemIndex(1);
  Open();
  Log.Events.clear();
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Log.Joined(), "InternalClose Close");

  // A press outside the pop-up (over the form) closes it without a choice and reaches
  // nothing else.
  TkxButton* b = Add(10, 200);
  Open();
  Log.Events.clear();
  ClickAt(b, 10, 10);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Log.Joined(), "InternalClose Close");
  EXPECT_EQ(Clicks[b], 0);

  // Enter with no hot item closes with the current choice's click events.
  Open();
  Log.Events.clear();
  Stroke(VK_RETURN);
  EXPECT_EQ(Log.Joined(), "InternalClose Close Item ItemClick");
}

TEST_F(GalleryMenuTest, PopupWhileOpenClosesTheFirstAndGivesBackTheHandler) {
  TAppWatcher watcher;
  Application->OnMessage = TMessageEvent(&watcher, &TAppWatcher::Message);
  Fill("iii");
  TkxGalleryMenuPopupWindow* first = Open();
  Log.Events.clear();
  TkxGalleryMenuPopupWindow* second = Open();
  EXPECT_EQ(Log.Joined(), "InternalClose Close Popup");
  EXPECT_TRUE(Menu->IsOpen());
  EXPECT_NE(first, second);
  EXPECT_EQ(GetCapture(), second->Handle());
  Stroke(VK_ESCAPE);
  EXPECT_TRUE(Application->OnMessage == TMessageEvent(&watcher, &TAppWatcher::Message));
  EXPECT_EQ(GetCapture(), nullptr);
  const int seen = watcher.Seen;
  Pump();
  Stroke(VK_RIGHT);
  EXPECT_GT(watcher.Seen, seen);
  Application->OnMessage = nullptr;
}

TEST_F(GalleryMenuTest, RefusesToOpenWithoutItemsOrPictures) {
  Fill("");
  Menu->Popup(300, 200);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Log.Joined(), "Popup");  // raised all the same
  Fill("i");
  List->Clear();
  Menu->Popup(300, 200);
  EXPECT_FALSE(Menu->IsOpen());
}

TEST_F(GalleryMenuTest, ItemIndexRefusesHeadersAndOutOfRangeAndClearsOnNegatives) {
  Fill("ihi");
  Menu->SetItemIndex(2);
  Menu->SetItemIndex(1);  // header
  EXPECT_EQ(Menu->ItemIndex(), 2);
  Menu->SetItemIndex(3);
  EXPECT_EQ(Menu->ItemIndex(), 2);
  Menu->SetItemIndex(-7);
  EXPECT_EQ(Menu->ItemIndex(), -1);
  EXPECT_EQ(Menu->SelectedItem(), nullptr);
}

TEST_F(GalleryMenuTest, MenuFreedByItsOwnClickHandler) {
  Fill("ii");
  Open();
  Log.OnItem = [this] {
    delete Menu;
    Menu = nullptr;
  };
  ClickPopup(Cell(1).Left + 3, Cell(1).Top + 3);
  EXPECT_EQ(Menu, nullptr);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(Application->OnMessage == TMessageEvent());
}

TEST_F(GalleryMenuTest, MenuFreedWhileOpenGivesBackHandlerAndCapture) {
  TAppWatcher watcher;
  Application->OnMessage = TMessageEvent(&watcher, &TAppWatcher::Message);
  Fill("ii");
  Open();
  delete Menu;
  Menu = nullptr;
  EXPECT_TRUE(Application->OnMessage == TMessageEvent(&watcher, &TAppWatcher::Message));
  EXPECT_EQ(GetCapture(), nullptr);
  Pump();
  Application->OnMessage = nullptr;
}

TEST_F(GalleryMenuTest, ButtonDropsTheGalleryAndShowsTheChoice) {
  Fill("iiii");
  auto* b = Add<TTestButton>(20, 20, 120, 35);
  b->SetGalleryMenu(Menu);
  b->SetUseGalleryMenuCaption(true);
  Menu->Items()->GetItem(1)->SetCaption(u"Second");
  // What the button's face shows, row by row.
  auto face = [&] {
    TRect wr, br;
    GetWindowRect(Form->Handle(), &wr);
    GetWindowRect(b->Handle(), &br);
    std::vector<std::uint32_t> v;
    for (int y = br.Top; y < br.Bottom; ++y)
      for (int x = br.Left; x < br.Right; ++x)
        v.push_back(wintest::PixelAt(Form->Handle(), x - wr.Left, y - wr.Top));
    return v;
  };
  b->SetFocus();
  Park();
  const auto before = face();
  ClickAt(b, 10, 10);
  ASSERT_TRUE(Menu->IsOpen());
  TkxGalleryMenuPopupWindow* p = Menu->PopupWindow();
  EXPECT_EQ(Menu->Control(), b);
  EXPECT_TRUE(b->MenuTracking());
  EXPECT_EQ(b->GetCtrlState(), kxsPressed);
  // Below the button, owned by its form, which keeps the activation and the focus.
  TPoint below = b->ClientToScreen(TPoint{0, b->Height()});
  EXPECT_EQ(p->Left(), below.X);
  EXPECT_EQ(p->Top(), below.Y);
  EXPECT_EQ(GetWindow(p->Handle(), GW_OWNER), Form->Handle());
  EXPECT_EQ(GetActiveWindow(), Form->Handle());
  EXPECT_EQ(GetFocus(), b->Handle());
  // Keys go to the gallery, not to the focused button.
  Stroke(VK_RIGHT);
  Stroke(VK_RIGHT);
  Stroke(VK_SPACE);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Menu->ItemIndex(), 1);
  EXPECT_EQ(Clicks[b], 0);
  EXPECT_FALSE(b->MenuTracking());
  EXPECT_FALSE(b->IsHeldDown());
  // The chosen item's caption stands for the button's own.
  Park();
  EXPECT_NE(face(), before);
  b->SetUseGalleryMenuCaption(false);
  Pump();
  EXPECT_EQ(face(), before);

  // Opening above it with ShowGalleryMenuFromTop.
  b->SetShowGalleryMenuFromTop(true);
  Park();
  Key(VK_DOWN, true);
  Key(VK_DOWN, false);
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->PopupWindow()->Top() + Menu->PopupWindow()->Height(),
            b->ClientToScreen(TPoint{0, 0}).Y);
  Stroke(VK_ESCAPE);
}

TEST_F(GalleryMenuTest, OpenerFreedWhileOpenClosesTheGalleryFirst) {
  TAppWatcher watcher;
  Application->OnMessage = TMessageEvent(&watcher, &TAppWatcher::Message);
  Fill("iii");
  auto* b = Add<TTestButton>(20, 20);
  b->SetGalleryMenu(Menu);
  ClickAt(b, 10, 10);
  ASSERT_TRUE(Menu->IsOpen());
  delete b;
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Menu->Control(), nullptr);
  EXPECT_TRUE(Application->OnMessage == TMessageEvent(&watcher, &TAppWatcher::Message));
  EXPECT_EQ(GetCapture(), nullptr);
  Pump();
  // The menu no longer calls into the freed button.
  Menu->SetItemIndex(2);
  Application->OnMessage = nullptr;
}

TEST_F(GalleryMenuTest, MenuFreedUnderAnOpenButtonEndsItsTracking) {
  Fill("ii");
  auto* b = Add<TTestButton>(20, 20);
  b->SetGalleryMenu(Menu);
  ClickAt(b, 10, 10);
  ASSERT_TRUE(b->MenuTracking());
  delete Menu;
  Menu = nullptr;
  EXPECT_EQ(b->GalleryMenu(), nullptr);
  EXPECT_FALSE(b->MenuTracking());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GalleryMenuTest, AMenuSharedByTwoButtonsReleasesTheOneThatOpenedIt) {
  Fill("iii");
  auto* first = Add<TTestButton>(20, 20);
  auto* second = Add<TTestButton>(20, 70);
  first->SetGalleryMenu(Menu);
  second->SetGalleryMenu(Menu);  // attached last
  for (TTestButton* b : {first, second, first}) {
    ClickAt(b, 10, 10);
    ASSERT_TRUE(Menu->IsOpen());
    EXPECT_TRUE(b->MenuTracking());
    Stroke(VK_ESCAPE);
    EXPECT_FALSE(Menu->IsOpen());
    EXPECT_FALSE(b->MenuTracking()) << "the opener is released when its menu closes";
    EXPECT_FALSE(b->IsHeldDown());
    Park();
    EXPECT_NE(b->GetCtrlState(), kxsPressed);
  }
  // The first still opens by keyboard too, and the second, freed, leaves the menu working.
  delete second;
  first->SetFocus();
  Park();
  Stroke(VK_DOWN);
  ASSERT_TRUE(Menu->IsOpen());
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(first->MenuTracking());
}

}  // namespace
