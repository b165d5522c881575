// Page and tab controls read from a description, switched by real clicks and keys, their tabs
// laid out on every side.
#include "host/classes/Filer.h"
#include "host/classes/StringList.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/Edits.h"
#include "host/vcl/TabControls.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

const char* const kPages =
    "object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 220\n  ClientWidth = 320\n"
    "  Position = poDesigned\n  PixelsPerInch = 96\n"
    "  object Pages: TPageControl\n    Left = 8\n    Top = 8\n    Width = 300\n    Height = 200\n"
    "    ActivePage = Second\n    TabOrder = 0\n"
    "    object First: TTabSheet\n      Caption = '&General'\n      ExplicitLeft = 4\n"
    "      object Name: TEdit\n        Left = 8\n        Top = 8\n        Width = 100\n        Height = 21\n"
    "        TabOrder = 0\n      end\n    end\n"
    "    object Second: TTabSheet\n      Caption = 'View'\n      ImageIndex = 1\n"
    "      object Zoom: TEdit\n        Left = 8\n        Top = 8\n        Width = 100\n        Height = 21\n"
    "        TabOrder = 0\n      end\n    end\n"
    "    object Hidden: TTabSheet\n      Caption = 'Hidden'\n      TabVisible = False\n    end\n"
    "    object Third: TTabSheet\n      Caption = 'Advanced'\n"
    "      object Depth: TEdit\n        Left = 8\n        Top = 8\n        Width = 100\n        Height = 21\n"
    "        TabOrder = 0\n      end\n    end\n  end\nend\n";

struct TRefuser : TObject {
  bool Allow = true;
  int Asked = 0;
  void Changing(TObject*, bool& allow) {
    ++Asked;
    allow = Allow;
  }
};

std::uint32_t Rgb(TColor c) {
  const COLORREF v = ColorToRGB(c);
  return wintest::Px(GetRValue(v), GetGValue(v), GetBValue(v));
}

class TabControls : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterEditClasses();
  }
  static void CtrlTab(bool back) {
    Headless().InjectKey(VK_CONTROL, true);
    if (back) Headless().InjectKey(VK_SHIFT, true);
    Headless().InjectKey(VK_TAB, true);
    Headless().InjectKey(VK_TAB, false);
    if (back) Headless().InjectKey(VK_SHIFT, false);
    Headless().InjectKey(VK_CONTROL, false);
    Pump();
  }
  static void ClickTab(TCustomTabControl* c, int index) {
    const TRect r = c->TabRect(index);
    const TPoint p = c->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Headless().InjectClick(p.X, p.Y);
    Pump();
  }
};

TEST_F(TabControls, APageControlSwitchesByCtrlTabAndClicksAndItsHandlerMayRefuse) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(kPages), nullptr, u"pages.dfm")));
  f->Show();
  Pump();
  auto* pages = f->Find<TPageControl>(u"Pages");
  auto* second = f->Find<TTabSheet>(u"Second");
  auto* third = f->Find<TTabSheet>(u"Third");
  ASSERT_EQ(pages->PageCount(), 4);
  EXPECT_EQ(pages->ActivePage(), second);  // the stored reference, resolved after the sheets
  EXPECT_EQ(pages->TabCount(), 3);
  EXPECT_EQ(pages->TabIndex(), 1);
  EXPECT_FALSE(f->Find<TTabSheet>(u"First")->Visible());
  // The shown sheet fills the area inside the pane, below the tabs.
  EXPECT_EQ(second->BoundsRect(), pages->DisplayRect());
  EXPECT_GT(second->Top(), pages->TabRect(0).Bottom - 3);

  TCounter changes;
  TRefuser refuser;
  pages->OnChange = changes.Event();
  pages->OnChanging = TTabChangingEvent(&refuser, &TRefuser::Changing);
  f->Find<TEdit>(u"Zoom")->SetFocus();
  CtrlTab(false);  // past the sheet without a tab, wrapping round
  EXPECT_EQ(pages->ActivePage(), third);
  EXPECT_TRUE(f->Find<TEdit>(u"Depth")->Focused()) << "the focus follows into the page shown";
  EXPECT_FALSE(second->Visible());
  CtrlTab(false);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  CtrlTab(true);
  EXPECT_EQ(pages->ActivePage(), third);
  EXPECT_EQ(changes.Count, 3);
  refuser.Allow = false;
  CtrlTab(true);
  ClickTab(pages, 0);
  EXPECT_EQ(pages->ActivePage(), third);
  EXPECT_EQ(refuser.Asked, 5);
  EXPECT_EQ(changes.Count, 3);
  refuser.Allow = true;
  ClickTab(pages, 1);
  EXPECT_EQ(pages->ActivePage(), second);
  EXPECT_TRUE(pages->Focused());
  Key(VK_RIGHT);  // the arrows while the tabs have the focus
  EXPECT_EQ(pages->TabIndex(), 2);
  KeyWith(VK_MENU, 'G');  // a caption's accelerator
  EXPECT_EQ(pages->TabIndex(), 0);
  EXPECT_EQ(changes.Count, 6);
  // Code raises no events; a sheet losing its tab gives the page to the next.
  pages->SetActivePage(third);
  third->SetTabVisible(false);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(changes.Count, 6);
  // Written back as a designer writes it: no places or visibility of sheets.
  const std::string out = StringToUtf8(WriteComponentText(f.get()));
  EXPECT_NE(out.find("ActivePage = First"), std::string::npos) << out;
  EXPECT_NE(out.find("TabVisible = False"), std::string::npos) << out;
  const size_t sheet = out.find("object Second: TTabSheet");
  const std::string sheetText = out.substr(sheet, out.find("object Zoom") - sheet);
  EXPECT_EQ(sheetText.find("Visible"), std::string::npos) << sheetText;
  EXPECT_EQ(sheetText.find("Left"), std::string::npos) << sheetText;
  // A sheet freed goes from the control; freeing the control frees its sheets.
  delete f->Find<TTabSheet>(u"First");
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->ActivePage(), second);
}

TEST_F(TabControls, ControlsAnchoredOnASheetNotShownKeepTheirDesignedMargins) {
  // A sheet read while another is shown must have the pane's size before its controls are
  // read, or the right-anchored ones stretch by what the sheet grows when it is first shown.
  const char* text =
      "object F: TForm\n  ClientHeight = 220\n  ClientWidth = 320\n  PixelsPerInch = 96\n"
      "  object Pages: TPageControl\n    Left = 8\n    Top = 8\n    Width = 300\n    Height = 200\n"
      "    ActivePage = Shown\n"
      "    object Shown: TTabSheet\n      Caption = 'Shown'\n"
      "      object A: TEdit\n        Left = 8\n        Top = 8\n        Width = 200\n        Height = 21\n"
      "        Anchors = [akLeft, akTop, akRight]\n      end\n    end\n"
      "    object Later: TTabSheet\n      Caption = 'Later'\n"
      "      object B: TEdit\n        Left = 8\n        Top = 8\n        Width = 200\n        Height = 21\n"
      "        Anchors = [akLeft, akTop, akRight]\n      end\n    end\n  end\nend\n";
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(text), nullptr, u"sheets.dfm")));
  f->Show();
  Pump();
  auto* pages = f->Find<TPageControl>(u"Pages");
  pages->SetActivePage(f->Find<TTabSheet>(u"Later"));
  Pump();
  auto* a = f->Find<TEdit>(u"A");
  auto* b = f->Find<TEdit>(u"B");
  EXPECT_EQ(b->Parent()->ClientWidth(), a->Parent()->ClientWidth());
  EXPECT_EQ(b->Width(), a->Width());
}

TEST_F(TabControls, TabsStandOnEverySideWithThePaneBesideThem) {
  TForm* f = NewForm(100, 100, 360, 260);
  auto* tabs = new TTabControl(f);
  tabs->SetParent(f);
  tabs->SetBounds(10, 10, 300, 200);
  tabs->Tabs()->Add(u"One");
  tabs->Tabs()->Add(u"Two words");
  auto* inner = new TPanel(f);
  inner->SetParent(tabs);
  inner->SetAlign(alClient);
  f->Show();
  Pump();
  EXPECT_EQ(tabs->TabIndex(), 0);  // the first tab is taken as soon as there is one
  for (TTabPosition side : {tpTop, tpBottom, tpLeft, tpRight}) {
    SCOPED_TRACE(int(side));
    tabs->SetTabPosition(side);
    Pump();
    const TRect one = tabs->TabRect(1), pane = tabs->PaneRect();
    ASSERT_FALSE(one.IsEmpty());
    switch (side) {
      case tpTop: EXPECT_LE(one.Bottom, pane.Top); break;
      case tpBottom: EXPECT_GE(one.Top, pane.Bottom); break;
      case tpLeft: EXPECT_LE(one.Right, pane.Left); break;
      case tpRight: EXPECT_GE(one.Left, pane.Right); break;
    }
    // The longer caption makes the longer tab along the side.
    const TRect zero = tabs->TabRect(0);
    const bool across = side == tpLeft || side == tpRight;
    EXPECT_GT(across ? one.Height() : one.Width(), across ? zero.Height() : zero.Width());
    // Children fill the area inside the pane.
    EXPECT_EQ(inner->BoundsRect(), tabs->DisplayRect());
    EXPECT_EQ(tabs->IndexOfTabAt((one.Left + one.Right) / 2, (one.Top + one.Bottom) / 2), 1);
    // Classic: the pane in a raised frame, lit from the top left; the selected tab, open
    // towards the pane, covers the pane's edge where it meets it.
    const TRect sel = tabs->TabRect(0);
    const TPoint sm((sel.Left + sel.Right) / 2, (sel.Top + sel.Bottom) / 2);
    EXPECT_EQ(At(tabs, pane.Left, (pane.Top + pane.Bottom) / 2), Rgb(clBtnHighlight));
    EXPECT_EQ(At(tabs, pane.Right - 1, (pane.Top + pane.Bottom) / 2), Rgb(cl3DDkShadow));
    const TPoint edge = side == tpTop ? TPoint(sm.X, pane.Top) : side == tpBottom ? TPoint(sm.X, pane.Bottom - 1)
                      : side == tpLeft ? TPoint(pane.Left, sm.Y) : TPoint(pane.Right - 1, sm.Y);
    EXPECT_EQ(At(tabs, edge.X, edge.Y), Rgb(clBtnFace));
  }
  // Focused, the arrows move along the tabs without wrapping; removing tabs keeps an index.
  tabs->SetFocus();
  Key(VK_DOWN);
  EXPECT_EQ(tabs->TabIndex(), 1);
  Key(VK_DOWN);
  EXPECT_EQ(tabs->TabIndex(), 1);
  tabs->SetTabIndex(5);
  EXPECT_EQ(tabs->TabIndex(), 1);
  tabs->Tabs()->Delete(1);
  EXPECT_EQ(tabs->TabIndex(), 0);
  delete f;
}

// Twelve tabs in a narrow control: a row that scrolls by its arrows (clicked) and follows the
// selection, Ctrl+Page Down from inside wrapping round, then rows of tabs read from a description.
// Buttons stand apart without a pane frame and the selected one keeps its place; images lead
// the captions; owner-drawn tabs are drawn by OnDrawTab over their faces, the selected one
// told, also after a click chose another.
struct TTabDraws : TObject {
  std::vector<std::pair<int, bool>> Calls;
  void Draw(TCustomTabControl* control, int index, const TRect& r, bool active) {
    Calls.emplace_back(index, active);
    TCanvas* c = control->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clLime);
    c->FillRect(TRect(r.Left + 4, r.Top + 4, r.Left + 8, r.Top + 8));
  }
};

TEST_F(TabControls, ButtonsImagesAndOwnerDrawnTabs) {
  const char* text =
      "object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 200\n  ClientWidth = 320\n"
      "  Position = poDesigned\n  PixelsPerInch = 96\n"
      "  object Tabs: TTabControl\n    Left = 8\n    Top = 8\n    Width = 300\n    Height = 180\n"
      "    Style = tsButtons\n    Tabs.Strings = (\n      'One'\n      'Two'\n      'Three')\n"
      "    TabIndex = 0\n  end\nend\n";
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(text), nullptr, u"buttons.dfm")));
  f->Show();
  Pump();
  auto* tabs = f->Find<TTabControl>(u"Tabs");
  EXPECT_EQ(tabs->Style(), tsButtons);
  EXPECT_LT(tabs->TabRect(0).Right, tabs->TabRect(1).Left) << "buttons stand apart";
  EXPECT_EQ(tabs->TabRect(0).Height(), tabs->TabRect(1).Height()) << "the selected one keeps its place";
  EXPECT_EQ(tabs->DisplayRect(), tabs->PaneRect()) << "no pane frame";

  TImageList images(nullptr);
  images.SetSize(16, 16);
  TBitmap red;
  red.SetSize(16, 16);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(TRect(0, 0, 16, 16));
  images.Add(&red, nullptr);
  images.Add(&red, nullptr);
  const int plain = tabs->TabRect(1).Width();
  tabs->SetImages(&images);
  Pump();
  const TRect one = tabs->TabRect(1);
  EXPECT_GE(one.Width(), plain + 16);
  EXPECT_EQ(At(tabs, one.Left + 6 + 8, (one.Top + one.Bottom) / 2), Rgb(clRed)) << "tab 1's image";
  const TRect three = tabs->TabRect(2);
  EXPECT_NE(At(tabs, three.Left + 6 + 8, (three.Top + three.Bottom) / 2), Rgb(clRed))
      << "the list has no third image";
  // A handler picks the images instead: the first for tab 3, none for tab 1.
  struct TImageChoice : TObject {
    void Get(TObject*, int tab, int& image) { image = tab == 2 ? 0 : tab == 1 ? -1 : image; }
  } choice;
  tabs->OnGetImageIndex = TTabGetImageEvent(&choice, &TImageChoice::Get);
  tabs->Invalidate();
  Pump();
  EXPECT_EQ(At(tabs, three.Left + 6 + 8, (three.Top + three.Bottom) / 2), Rgb(clRed));
  EXPECT_NE(At(tabs, one.Left + 6 + 8, (one.Top + one.Bottom) / 2), Rgb(clRed));
  tabs->OnGetImageIndex = TTabGetImageEvent();

  TTabDraws draws;
  tabs->OnDrawTab = TDrawTabEvent(&draws, &TTabDraws::Draw);
  tabs->SetOwnerDraw(true);
  Pump();
  ASSERT_EQ(draws.Calls.size(), 3u);
  EXPECT_EQ(std::count(draws.Calls.begin(), draws.Calls.end(), std::make_pair(0, true)), 1);
  EXPECT_EQ(At(tabs, one.Left + 5, one.Top + 5), Rgb(clLime));
  EXPECT_NE(At(tabs, one.Left + 6 + 8, (one.Top + one.Bottom) / 2), Rgb(clRed)) << "no image of its own";
  draws.Calls.clear();
  ClickTab(tabs, 2);
  EXPECT_EQ(tabs->TabIndex(), 2);
  EXPECT_NE(std::find(draws.Calls.begin(), draws.Calls.end(), std::make_pair(2, true)), draws.Calls.end());
  tabs->SetImages(nullptr);
}

// A scroll arrow held down steps again after a pause, pauses while the pointer is off it and
// stops when the button comes up (also outside the control).
TEST_F(TabControls, AHeldScrollArrowRepeatsUntilReleased) {
  const char* text =
      "object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 200\n  ClientWidth = 260\n"
      "  Position = poDesigned\n  PixelsPerInch = 96\n"
      "  object Tabs: TTabControl\n    Left = 8\n    Top = 8\n    Width = 200\n    Height = 180\n"
      "    Tabs.Strings = (\n      'Tab 1'\n      'Tab 2'\n      'Tab 3'\n      'Tab 4'\n      'Tab 5'\n"
      "      'Tab 6'\n      'Tab 7'\n      'Tab 8'\n      'Tab 9'\n      'Tab 10'\n      'Tab 11'\n"
      "      'Tab 12')\n    TabIndex = 0\n  end\nend\n";
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(text), nullptr, u"held.dfm")));
  f->Show();
  Pump();
  auto* tabs = f->Find<TTabControl>(u"Tabs");
  const TRect arrows = tabs->ScrollArrowsRect();
  ASSERT_FALSE(arrows.IsEmpty());
  const TPoint fwd = tabs->ClientToScreen(TPoint{arrows.Right - 3, (arrows.Top + arrows.Bottom) / 2});
  Headless().InjectMouseMove(fwd.X, fwd.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  EXPECT_EQ(tabs->FirstVisibleTab(), 1);
  Wait(300);
  EXPECT_EQ(tabs->FirstVisibleTab(), 1) << "a pause before the repeat";
  Wait(350);
  const int held = tabs->FirstVisibleTab();
  EXPECT_GE(held, 3);
  // Off the arrow (here outside the control) it pauses; released there, it stops.
  const TPoint away = tabs->ClientToScreen(TPoint{tabs->Width() + 20, arrows.Top});
  Headless().InjectMouseMove(away.X, away.Y);
  Wait(300);
  EXPECT_EQ(tabs->FirstVisibleTab(), held);
  Headless().InjectMouseMove(fwd.X, fwd.Y);
  Wait(150);
  EXPECT_GT(tabs->FirstVisibleTab(), held) << "back on the arrow it goes on";
  Headless().InjectMouseMove(away.X, away.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  const int released = tabs->FirstVisibleTab();
  Headless().InjectMouseMove(fwd.X, fwd.Y);
  Wait(600);
  EXPECT_EQ(tabs->FirstVisibleTab(), released);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TabControls, TabsThatDoNotFitScrollByArrowsOrStandInRows) {
  const char* text =
      "object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 200\n  ClientWidth = 260\n"
      "  Position = poDesigned\n  PixelsPerInch = 96\n"
      "  object Tabs: TTabControl\n    Left = 8\n    Top = 8\n    Width = 200\n    Height = 180\n"
      "    Tabs.Strings = (\n      'Tab 1'\n      'Tab 2'\n      'Tab 3'\n      'Tab 4'\n      'Tab 5'\n"
      "      'Tab 6'\n      'Tab 7'\n      'Tab 8'\n      'Tab 9'\n      'Tab 10'\n      'Tab 11'\n"
      "      'Tab 12')\n    TabIndex = 0\n"
      "    object Inner: TEdit\n      Left = 8\n      Top = 40\n      Width = 100\n      Height = 21\n"
      "    end\n  end\nend\n";
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(text), nullptr, u"rows.dfm")));
  f->Show();
  Pump();
  auto* tabs = f->Find<TTabControl>(u"Tabs");
  TCounter changes;
  tabs->OnChange = changes.Event();
  const TRect arrows = tabs->ScrollArrowsRect();
  ASSERT_FALSE(arrows.IsEmpty());
  EXPECT_EQ(arrows.Right, tabs->ClientWidth());
  EXPECT_LE(arrows.Bottom, tabs->PaneRect().Top);
  EXPECT_TRUE(tabs->TabRect(11).IsEmpty());
  EXPECT_EQ(tabs->IndexOfTabAt(arrows.Left + 2, arrows.Top + 2), -1);
  // Classic arrows: the back one (nothing before the first tab) greyed, the forward one black.
  auto darkIn = [&](bool forward) {
    const int mid = (arrows.Left + arrows.Right) / 2;
    int n = 0;
    for (int y = arrows.Top; y < arrows.Bottom; ++y)
      for (int x = forward ? mid : arrows.Left; x < (forward ? arrows.Right : mid); ++x)
        n += At(tabs, x, y) == Rgb(clBtnText);
    return n;
  };
  EXPECT_EQ(darkIn(false), 0);
  EXPECT_GT(darkIn(true), 2);
  const TPoint fwd = tabs->ClientToScreen(TPoint{arrows.Right - 3, (arrows.Top + arrows.Bottom) / 2});
  Headless().InjectClick(fwd.X, fwd.Y);
  Pump();
  EXPECT_EQ(tabs->FirstVisibleTab(), 1);
  EXPECT_TRUE(tabs->TabRect(0).IsEmpty());
  EXPECT_EQ(tabs->TabIndex(), 0) << "the arrows scroll, they do not select";
  EXPECT_GT(darkIn(false), 2);
  // The selection brings its tab into sight, wholly before the arrows.
  tabs->SetFocus();
  Key(VK_END);
  EXPECT_EQ(tabs->TabIndex(), 11);
  const TRect last = tabs->TabRect(11);
  ASSERT_FALSE(last.IsEmpty());
  EXPECT_LE(last.Right, arrows.Left);
  EXPECT_EQ(darkIn(true), 0) << "at the end the forward arrow is greyed";
  f->Find<TEdit>(u"Inner")->SetFocus();
  KeyWith(VK_CONTROL, VK_NEXT);
  EXPECT_EQ(tabs->TabIndex(), 0);
  EXPECT_EQ(tabs->FirstVisibleTab(), 0);
  EXPECT_TRUE(f->Find<TEdit>(u"Inner")->Focused());
  Headless().InjectKey(VK_CONTROL, true);
  Key(VK_PRIOR);
  Key(VK_PRIOR);
  Headless().InjectKey(VK_CONTROL, false);
  EXPECT_EQ(tabs->TabIndex(), 10);
  EXPECT_EQ(changes.Count, 4);

  // Rows: every tab in sight, the rows filled to the edge, the selected tab's row next to the
  // pane, the area for children below all the rows.
  const int oneRowTop = tabs->DisplayRect().Top;
  tabs->SetMultiLine(true);
  Pump();
  EXPECT_TRUE(tabs->ScrollArrowsRect().IsEmpty());
  ASSERT_GE(tabs->RowCount(), 3);
  EXPECT_EQ(tabs->DisplayRect().Top - oneRowTop, (tabs->RowCount() - 1) * tabs->TabRect(0).Height());
  const TRect pane = tabs->PaneRect();
  EXPECT_EQ(tabs->TabRect(11).Bottom, pane.Top);  // the last row holds the selected tab 10
  EXPECT_LT(tabs->TabRect(0).Bottom, pane.Top);
  EXPECT_EQ(tabs->TabRect(0).Left, 2);
  int rowEnd = 0;
  for (int i = 0; i < 12; ++i) {
    const TRect r = tabs->TabRect(i);
    ASSERT_FALSE(r.IsEmpty()) << i;
    if (r.Top == tabs->TabRect(0).Top) rowEnd = std::max(rowEnd, r.Right);
  }
  EXPECT_EQ(rowEnd, tabs->ClientWidth() - 2);
  ClickTab(tabs, 0);
  EXPECT_EQ(tabs->TabIndex(), 0);
  EXPECT_EQ(tabs->TabRect(1).Bottom, pane.Top) << "the first row comes next to the pane";
  EXPECT_LT(tabs->TabRect(11).Bottom, pane.Top);
  // Ragged rows keep the tabs' own sizes.
  tabs->SetRaggedRight(true);
  EXPECT_LT(tabs->TabRect(1).Right - tabs->TabRect(1).Left, rowEnd / 3);
  const std::string out = StringToUtf8(WriteComponentText(f.get()));
  EXPECT_NE(out.find("MultiLine = True"), std::string::npos) << out;
}

}  // namespace
// With ScrollOpposite the rows before the selected tab's move across the pane, nearest first;
// the rows keep their order, and the pane and the sheet move between them.
TEST_F(TabControls, RowsBeforeTheSelectedOneMoveToTheOppositeSide) {
  std::string text =
      "object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 260\n  ClientWidth = 260\n"
      "  Position = poDesigned\n  PixelsPerInch = 96\n"
      "  object Pages: TPageControl\n    Left = 8\n    Top = 8\n    Width = 200\n    Height = 240\n"
      "    MultiLine = True\n    ScrollOpposite = True\n";
  for (int i = 0; i < 12; ++i)
    text += "    object Sheet" + std::to_string(i) + ": TTabSheet\n      Caption = 'Page " + std::to_string(i) +
            "'\n" + (i == 0 ? "      object Inner: TEdit\n        Left = 4\n        Top = 4\n        Width = 80\n"
                               "        Height = 21\n      end\n"
                             : "") +
            "    end\n";
  text += "  end\nend\n";
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(text), nullptr, u"opposite.dfm")));
  f->Show();
  Pump();
  auto* pages = f->Find<TPageControl>(u"Pages");
  ASSERT_GE(pages->RowCount(), 3);
  EXPECT_TRUE(pages->ScrollOpposite());
  const int thick = pages->TabRect(1).Height();
  const TRect first = pages->PaneRect();
  EXPECT_EQ(pages->TabRect(1).Bottom, first.Top) << "the first row is selected: every row above";
  EXPECT_EQ(first.Bottom, pages->ClientHeight());
  // A tab of the last row clicked: the rows before it go below the pane, the nearest first.
  ClickTab(pages, 11);
  ASSERT_EQ(pages->ActivePageIndex(), 11);
  const TRect pane = pages->PaneRect();
  const int rows = pages->RowCount();
  EXPECT_EQ(pane.Top, first.Top - (rows - 1) * thick);
  EXPECT_EQ(pane.Bottom, pages->ClientHeight() - (rows - 1) * thick - 2);
  EXPECT_EQ(pages->TabRect(0).Top, pages->ClientHeight() - 2 - thick) << "the first row farthest";
  int before = pages->ClientHeight();  // the row just before the selected one, right under the pane
  for (int i = 0; i < 11; ++i)
    if (pages->TabRect(i).Top > pane.Top) before = std::min(before, pages->TabRect(i).Top);
  EXPECT_EQ(before, pane.Bottom);
  // The sheet follows the pane; a tab across the pane is clicked as any other.
  auto* sheet = f->Find<TTabSheet>(u"Sheet11");
  EXPECT_EQ(sheet->Top(), pages->DisplayRect().Top);
  EXPECT_LE(sheet->Top() + sheet->Height(), pane.Bottom);
  ClickTab(pages, 0);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(pages->PaneRect(), first);
  EXPECT_EQ(f->Find<TTabSheet>(u"Sheet0")->Top(), pages->DisplayRect().Top);
  const std::string out = StringToUtf8(WriteComponentText(f.get()));
  EXPECT_NE(out.find("ScrollOpposite = True"), std::string::npos);
}

}  // namespace vcl::formstest
