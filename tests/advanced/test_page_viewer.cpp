// The page viewer on a form: deleting items around the selection, pages freed by other code,
// items assigned by page name, selections that must change nothing, the focus leaving (or
// refusing to leave) the page being switched away from, a stored viewer read back, bounds of
// pages that are not client-aligned, and the empty viewer's background.
#include <cstdint>
#include <memory>
#include <string>

#include "advanced/kxModernControls.h"
#include "draw/kxStyleUtils.h"
#include "host/classes/Filer.h"
#include "host/themes/StyleManager.h"
#include "tests/vcl/FormsTest.h"
#include "tests/win/WinTestUtil.h"

namespace vcl::formstest {
namespace {

using namespace kx;

// A control that takes the focus back whenever it loses it.
class TStubbornEntry : public TButton {
 public:
  explicit TStubbornEntry(TComponent* owner) : TButton(owner) {}
  bool Refuse = true;
  void Dispatch(TMessage& m) override {
    TButton::Dispatch(m);
    if (m.Msg == WM_KILLFOCUS && Refuse && HandleAllocated()) ::vcl::SetFocus(Handle());
  }
};

class TChangeCounter : public TObject {
 public:
  int Changes = 0;
  void Changed(TObject*) { ++Changes; }
};

class PageViewer : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    InitializeModernControls();
    TStyleManager::SetStyle(u"Windows");
    F = NewForm(100, 100, 420, 320);
    V = new TkxPageViewer(F);
    V->SetBounds(10, 10, 360, 260);
    V->SetParent(F);
    F->Show();
    Pump();
  }
  void AddItems(int n) {
    for (int i = 0; i < n; ++i) V->Pages()->Add();
    Pump();
  }
  TkxPageViewerPage* PageOf(int i) { return V->Pages()->Items(i)->Page(); }
  // The colour shown at (x, y) of the viewer.
  std::uint32_t ColourAt(int x, int y) {
    TRect w, f;
    GetWindowRect(V->Handle(), &w);
    GetWindowRect(F->Handle(), &f);
    return wintest::PixelAt(F->Handle(), w.Left - f.Left + x, w.Top - f.Top + y);
  }
  // Which pages show, as a string of 0 and 1.
  std::string Shown() {
    std::string s;
    for (int i = 0; i < V->Pages()->Count(); ++i)
      s += PageOf(i) && PageOf(i)->Visible() ? '1' : '0';
    return s;
  }
  TForm* F = nullptr;
  TkxPageViewer* V = nullptr;
};

TEST_F(PageViewer, DefaultsAndNewPages) {
  auto* fresh = new TkxPageViewer(F);
  EXPECT_EQ(fresh->Width(), 300);
  EXPECT_EQ(fresh->Height(), 300);
  EXPECT_FALSE(fresh->TabStop());
  EXPECT_EQ(fresh->PageIndex(), -1);
  AddItems(3);
  // Names take the smallest free number; the last added page is the one shown.
  delete PageOf(0);
  V->Pages()->Add();
  EXPECT_EQ(PageOf(2)->Name(), u"kxPageViewerPage1");
  EXPECT_EQ(V->PageIndex(), 2);
  EXPECT_EQ(Shown(), "001");
  EXPECT_EQ(PageOf(2)->Align(), alClient);
  EXPECT_EQ(PageOf(2)->BoundsRect(), Rect(0, 0, 360, 260));
}

TEST_F(PageViewer, DeletingFirstMiddleAndLastKeepsTheSelectionOnItsPage) {
  AddItems(4);
  V->SetPageIndex(2);
  TkxPageViewerPage* selected = PageOf(2);
  V->Pages()->Delete(0);  // before the selected one: the index follows its page
  EXPECT_EQ(V->PageIndex(), 1);
  EXPECT_EQ(V->ActivePage(), selected);
  V->Pages()->Delete(1);  // the selected middle one: the item that moved into its place
  EXPECT_EQ(V->PageIndex(), 1);
  EXPECT_EQ(V->ActivePage(), PageOf(1));
  EXPECT_EQ(Shown(), "01");
  V->Pages()->Delete(1);  // the selected last one: the new last
  EXPECT_EQ(V->PageIndex(), 0);
  EXPECT_EQ(Shown(), "1");
  V->Pages()->Delete(5);  // out of range: nothing
  V->Pages()->Delete(0);
  EXPECT_EQ(V->PageIndex(), -1);
  EXPECT_EQ(V->ActivePage(), nullptr);
  EXPECT_EQ(V->ControlCount(), 0);
}

TEST_F(PageViewer, APageFreedElsewhereTakesItsItemAlong) {
  AddItems(3);
  V->SetPageIndex(1);
  delete PageOf(1);
  ASSERT_EQ(V->Pages()->Count(), 2);
  EXPECT_EQ(V->PageIndex(), 1);
  EXPECT_EQ(Shown(), "01");
  delete PageOf(0);
  EXPECT_EQ(V->PageIndex(), 0);
  EXPECT_EQ(V->ActivePage(), PageOf(0));
}

TEST_F(PageViewer, SelectionsThatChangeNothing) {
  AddItems(2);
  V->SetPageIndex(0);
  TChangeCounter counter;
  V->SetOnChangePage(TNotifyEvent(&counter, &TChangeCounter::Changed));
  V->SetPageIndex(-1);
  V->SetPageIndex(2);
  // A bare page owned by no item is neither selected nor shown over the active one.
  TkxPageViewerPage* loose = V->CreatePage();
  EXPECT_FALSE(loose->Visible());
  V->SetActivePage(loose);
  EXPECT_EQ(V->PageIndex(), 0);
  EXPECT_EQ(V->ActivePage(), PageOf(0));
  EXPECT_EQ(counter.Changes, 0);
  // Selecting an item without a page leaves no hidden page active.
  V->Pages()->Items(1)->SetPage(nullptr);
  V->SetPageIndex(1);
  EXPECT_EQ(counter.Changes, 1);
  EXPECT_EQ(V->ActivePage(), nullptr);
  EXPECT_FALSE(PageOf(0)->Visible());
}

TEST_F(PageViewer, AssigningItemsTakesThePagesOfTheSameName) {
  AddItems(3);
  TkxPageViewerPage* pages[3] = {PageOf(0), PageOf(1), PageOf(2)};
  {
    TkxPageViewerItems saved(V);
    saved.Assign(V->Pages());
    V->Pages()->Clear();  // the items go, their pages stay
    EXPECT_EQ(V->PageIndex(), -1);
    EXPECT_EQ(V->ActivePage(), nullptr);
    EXPECT_FALSE(pages[2]->Visible());
    V->SetPages(&saved);
  }  // the copy's end leaves the viewer alone
  ASSERT_EQ(V->Pages()->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PageOf(i), pages[i]);
  EXPECT_EQ(V->PageIndex(), 2);
  EXPECT_EQ(V->ActivePage(), pages[2]);
  EXPECT_EQ(Shown(), "001");
  V->Pages()->Delete(2);
  EXPECT_EQ(V->PageIndex(), 1);
  EXPECT_EQ(Shown(), "01");
}

TEST_F(PageViewer, TheFocusLeavesThePageForTheFormUnlessAControlKeepsIt) {
  AddItems(3);
  V->SetPageIndex(0);
  auto* stubborn = Add<TStubbornEntry>(PageOf(0), 10, 10, 75, 25, u"Stubborn");
  stubborn->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), stubborn->Handle());
  V->SetPageIndex(2);
  EXPECT_EQ(V->PageIndex(), 0);
  EXPECT_EQ(Shown(), "100");
  stubborn->Refuse = false;
  V->SetPageIndex(2);
  EXPECT_EQ(V->PageIndex(), 2);
  EXPECT_EQ(Shown(), "001");
  EXPECT_EQ(GetFocus(), F->Handle());
}

TEST_F(PageViewer, AStoredViewerShowsOnlyItsActivePage) {
  auto* root = new TForm(nullptr);
  std::unique_ptr<TForm> owner(root);
  TChangeCounter counter;
  // PageIndex stands before the items it names.
  ReadComponentFromText(u"object Root: TForm\n"
                        u"  object Viewer: TkxPageViewer\n"
                        u"    Width = 200\n    Height = 120\n"
                        u"    PageIndex = 1\n"
                        u"    Pages = <\n"
                        u"      item\n        Page = PageA\n      end\n"
                        u"      item\n        Page = PageB\n      end>\n"
                        u"    object PageA: TkxPageViewerPage\n    end\n"
                        u"    object PageB: TkxPageViewerPage\n      Align = alNone\n"
                        u"      Left = 7\n      Width = 50\n    end\n"
                        u"  end\n"
                        u"end\n",
                        root);
  auto* viewer = dynamic_cast<TkxPageViewer*>(root->FindComponent(u"Viewer"));
  ASSERT_TRUE(viewer);
  auto* a = dynamic_cast<TkxPageViewerPage*>(root->FindComponent(u"PageA"));
  auto* b = dynamic_cast<TkxPageViewerPage*>(root->FindComponent(u"PageB"));
  EXPECT_EQ(viewer->PageIndex(), 1);
  EXPECT_EQ(viewer->ActivePage(), b);
  EXPECT_FALSE(a->Visible());
  EXPECT_TRUE(b->Visible());
  // Not client-aligned, and still the viewer's whole area, also after a resize.
  EXPECT_EQ(b->BoundsRect(), Rect(0, 0, 200, 120));
  viewer->SetParent(root);
  viewer->HandleNeeded();
  viewer->SetBounds(0, 0, 150, 90);
  EXPECT_EQ(b->BoundsRect(), Rect(0, 0, 150, 90));
  String text = WriteComponentText(root);
  EXPECT_NE(text.find(u"Page = PageB"), String::npos);
  EXPECT_NE(text.find(u"PageIndex = 1"), String::npos);
}

TEST_F(PageViewer, AnEmptyViewerPaintsItsColourAndAPageCoversIt) {
  V->SetColor(TColor(0x00336699));
  V->Repaint();
  Pump();
  EXPECT_EQ(ColourAt(5, 5), wintest::Px(0x99, 0x66, 0x33));
  EXPECT_EQ(ColourAt(359, 259), wintest::Px(0x99, 0x66, 0x33));
  // A page covers the viewer to its last pixel.
  AddItems(1);
  V->Repaint();
  Pump();
  EXPECT_NE(ColourAt(0, 0), wintest::Px(0x99, 0x66, 0x33));
  EXPECT_NE(ColourAt(359, 259), wintest::Px(0x99, 0x66, 0x33));
  // Through a custom style the empty viewer's colour is the style's.
  V->Pages()->Delete(0);
  TStyleManager::SetStyle(u"Tablet Dark");
  V->SetColor(clBtnFace);
  V->Repaint();
  Pump();
  const TColor styled = ColorToRGB(ColorToStyleColor(clBtnFace, V));
  EXPECT_EQ(ColourAt(5, 5),
            wintest::Px(GetRValue(styled), GetGValue(styled), GetBValue(styled)));
  TStyleManager::SetStyle(u"Windows");
}

}  // namespace
}  // namespace vcl::formstest
