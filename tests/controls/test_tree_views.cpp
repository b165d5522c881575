// The library's tree view: its item drawing (ShowRoot off, the button's half-size from images
// and from the scale, lines meeting the box, DefaultDraw under a custom style, the selected and
// expanded images with the native image list as source), checking (the hierarchy, the veto by
// OnNodeCheckedChanging, clicks and Space), keys and RightClickSelect.
#include <climits>
#include <memory>
#include <vector>

#include "ControlsTest.h"
#include "controls/kxTreeViews.h"
#include "draw/kxStyledPaintButtons.h"
#include "host/graphics/ImgList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/win/ctl/TreeView.h"

namespace ctltest {
namespace {

// A list of solid 16 x 16 images, one per colour.
std::unique_ptr<TImageList> SolidList(std::vector<std::uint32_t> colours) {
  auto il = std::make_unique<TImageList>(16, 16);
  il->SetColorDepth(cd32Bit);
  for (std::uint32_t c : colours) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) static_cast<std::uint32_t*>(b.ScanLine(y))[x] = 0xFF000000u | c;
    b.SetAlphaFormat(afDefined);
    il->Add(&b, nullptr);
  }
  return il;
}

// Records the check events and refuses changes on request.
class TCheckLog : public TObject {
 public:
  bool Refuse = false;
  std::vector<std::pair<TTreeNode*, bool>> Changed;
  int Asked = 0;
  int TextDraws = 0;
  void NodeChanged(TObject*, TTreeNode* node, bool state) { Changed.emplace_back(node, state); }
  void NodeChanging(TObject*, TTreeNode*, bool, bool& allow) {
    ++Asked;
    if (Refuse) allow = false;
  }
  void ItemText(TCustomTreeView*, TCanvas*, TRect, TTreeNode*, TCustomDrawState, bool&) { ++TextDraws; }
};

class TreeViews : public ControlsTest {
 protected:
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    FRoot = nullptr;
    FOwner.reset();
    if (!FMonitors.empty()) wintest::Headless().SetMonitors(FMonitors);
    wintest::Pump();
    ControlsTest::TearDown();
  }
  // The monitor at another density, and a new test window on it (the default monitor returns
  // at the end).
  void UseDpi(int dpi) {
    platform::MonitorInfo m;
    m.Bounds = {0, 0, 1920, 1080};
    m.WorkArea = {0, 0, 1920, 1040};
    m.Dpi = 96;
    m.Primary = true;
    FMonitors = {m};
    m.Dpi = dpi;
    wintest::Headless().SetMonitors({m});
    wintest::Pump();
    DestroyWindow(FTop);
    FTop = wintest::MakeWindow(WS_POPUP | WS_VISIBLE, Rect(0, 0, 480, 360));
  }
  std::vector<platform::MonitorInfo> FMonitors;
  // A borderless tree at the test window's top-left, on a control of the library (which passes
  // the tree's notifications back to it): client and window coordinates agree.
  TkxTreeView* Tree(int w = 200, int h = 150) {
    Drop();
    FRoot = MakeRoot(240, 180);
    UINT dpi = GetDpiForWindow(FTop);
    if (FRoot->CurrentPPI() != int(dpi)) FRoot->ScaleForPPI(int(dpi));
    auto* t = new TkxTreeView(FOwner.get());
    t->SetBorderStyle(bsNone);
    if (t->CurrentPPI() != int(dpi)) t->ScaleForPPI(int(dpi));
    t->SetBounds(0, 0, w, h);
    t->SetParent(FRoot);
    t->HandleNeeded();
    return t;
  }
  // Frees the last tree with its root.
  void Drop() {
    delete FRoot;
    FRoot = nullptr;
  }
  TPatternControl* FRoot = nullptr;
  void Repaint(TkxTreeView* t) {
    InvalidateRect(t->Handle(), nullptr, true);
    wintest::Pump();
  }
  // The colour of the background under the default look.
  std::uint32_t Back(TkxTreeView* t) {
    COLORREF c = COLORREF(ColorToRGB(t->Color()));
    return wintest::Px(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  void Key(WORD vk) {
    wintest::Headless().InjectKey(vk, true);
    wintest::Headless().InjectKey(vk, false);
    wintest::Pump();
  }
  void Press(TPoint p, platform::MouseButton button = platform::MouseButton::Left) {
    TPoint s = wintest::ScreenOf(FTop, p);
    wintest::Headless().InjectMouseMove(s.X, s.Y);
    wintest::Headless().InjectMouseButton(button, true);
    wintest::Headless().InjectMouseButton(button, false);
    wintest::Pump();
  }
  // The number of pixels of a row of the window, from x0 to x1, that differ from `back`.
  int Marks(int y, int x0, int x1, std::uint32_t back) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += Shown(x, y) != back;
    return n;
  }
};

TEST_F(TreeViews, ShowRootOffPutsTopLevelNodesAtTheLeftEdgeWithoutButtons) {
  TkxTreeView* t = Tree();
  TTreeNode* root = t->Items()->Add(nullptr, u"Root");
  t->Items()->AddChild(root, u"Child");
  wintest::Pump();
  TRect row = root->DisplayRect(false), text = root->DisplayRect(true);
  const int mid = row.Top + row.Height() / 2;
  // With the root shown its button sits in the first indent cell.
  EXPECT_GT(Marks(mid, 0, text.Left, Back(t)), 0);

  t->SetShowRoot(false);
  wintest::Pump();
  root = t->Items()->GetFirstNode();
  row = root->DisplayRect(false);
  text = root->DisplayRect(true);
  EXPECT_EQ(text.Left, 0);
  // Nothing left of the text, and the root's text starts in the first pixels.
  for (int y = row.Top; y < row.Bottom; ++y) EXPECT_EQ(Marks(y, 0, text.Left, Back(t)), 0) << "row y " << y;
  EXPECT_GT(Marks(row.Top + row.Height() / 2, 0, 12, Back(t)), 0);
}

TEST_F(TreeViews, ButtonHalfSizeComesFromTheImagesOrTheScale) {
  TkxTreeView* t = Tree();
  TTreeNode* root = t->Items()->Add(nullptr, u"Root");
  t->Items()->AddChild(root, u"Child");
  wintest::Pump();
  EXPECT_EQ(t->ButtonSize(), 5);

  auto images = SolidList({0xFF0000, 0x0000FF});
  t->SetButtonImages(images.get());
  wintest::Pump();
  EXPECT_EQ(t->ButtonSize(), 8);
  // The collapse image (index 0, red) is centred on the button's place: 16 pixels wide.
  TRect row = root->DisplayRect(false);
  const int mid = row.Top + row.Height() / 2;
  int red = 0;
  for (int x = 0; x < 40; ++x) red += Shown(x, mid) == 0xFF0000;
  EXPECT_EQ(red, 16);
  root->Expand(false);
  wintest::Pump();
  EXPECT_EQ(Shown(row.Left + t->Indent() / 2, mid), 0x0000FFu);

  Drop();
  UseDpi(144);
  t = Tree();
  root = t->Items()->Add(nullptr, u"Root");
  t->Items()->AddChild(root, u"Child");
  Repaint(t);
  EXPECT_EQ(t->ButtonSize(), 8);  // round(1.5 x 5)
}

TEST_F(TreeViews, BoxButtonIsCentredOnTheTreeLines) {
  for (int ppi : {96, 192}) {
    SCOPED_TRACE(ppi);
    if (ppi != 96) UseDpi(ppi);
    TkxTreeView* t = Tree();
    t->SetButtonStyle(kxebsButton);
    TTreeNode* a = t->Items()->Add(nullptr, u"A");
    TTreeNode* b = t->Items()->Add(nullptr, u"B");
    t->Items()->AddChild(b, u"B1");
    t->Items()->Add(nullptr, u"C");
    Repaint(t);
    TRect row = b->DisplayRect(false);
    const int mid = row.Top + row.Height() / 2;
    const std::uint32_t back = Back(t);
    // The box: the run of non-background pixels on the row's middle line inside the first cell.
    int left = -1, right = -1;
    for (int x = 0; x < b->DisplayRect(true).Left; ++x)
      if (Shown(x, mid) != back) {
        if (left < 0) left = x;
        right = x;
      }
    ASSERT_GE(left, 0);
    const int side = 2 * t->ButtonSize() - 1;
    EXPECT_EQ(right - left + 1 >= side, true);
    // Its left edge (a column with nothing but the box) gives its top and bottom: the box is
    // square and odd, so it has one middle line and one middle column.
    int top = -1, bottom = -1;
    for (int y = row.Top; y < row.Bottom; ++y)
      if (Shown(left, y) != back) {
        if (top < 0) top = y;
        bottom = y;
      }
    EXPECT_EQ(bottom - top + 1, side);
    EXPECT_EQ(mid - top, side / 2);  // the row's middle line is the box's middle line
    // The vertical line of the nodes above passes through the box's middle column.
    const int centre = left + side / 2;
    TRect above = a->DisplayRect(false);
    int dots = 0;
    for (int y = above.Top + above.Height() / 2 + 1; y < above.Bottom; ++y) {
      dots += Shown(centre, y) != back;
      EXPECT_EQ(Shown(centre - 1, y), back);
    }
    EXPECT_GT(dots, 0);
    Drop();
  }
}

TEST_F(TreeViews, CheckingPassesDownTheTreeAndCanBeRefused) {
  TkxTreeView* t = Tree();
  TCheckLog log;
  t->SetOnNodeCheckedChanged(TkxTreeViewCheckChangedEvent(&log, &TCheckLog::NodeChanged));
  t->SetOnNodeCheckedChanging(TkxTreeViewCheckChangingEvent(&log, &TCheckLog::NodeChanging));
  t->SetCheckBoxes(true);
  TTreeNode* root = t->Items()->Add(nullptr, u"Root");
  TTreeNode* a = t->Items()->AddChild(root, u"A");
  TTreeNode* b = t->Items()->AddChild(root, u"B");
  TTreeNode* a1 = t->Items()->AddChild(a, u"A1");
  root->Expand(true);
  SetFocus(t->Handle());
  t->SetSelected(root);
  wintest::Pump();

  Key(VK_SPACE);
  EXPECT_TRUE(t->GetChecked(root));
  EXPECT_TRUE(t->GetChecked(a));
  EXPECT_TRUE(t->GetChecked(b));
  EXPECT_TRUE(t->GetChecked(a1));
  ASSERT_EQ(log.Changed.size(), 1u);
  EXPECT_EQ(log.Changed[0], std::make_pair(root, true));
  EXPECT_EQ(log.Asked, 1);  // the subtree was set by the tree itself: nobody was asked

  // A click on a child's box unchecks the child and its subtree; the parent stays checked.
  TRect text = a->DisplayRect(true), row = a->DisplayRect(false);
  Press(TPoint(text.Left - 8, row.Top + row.Height() / 2));
  EXPECT_FALSE(t->GetChecked(a));
  EXPECT_FALSE(t->GetChecked(a1));
  EXPECT_TRUE(t->GetChecked(root));
  EXPECT_TRUE(t->GetChecked(b));
  ASSERT_EQ(log.Changed.size(), 2u);
  EXPECT_EQ(log.Changed[1], std::make_pair(a, false));

  // Refused: nothing changes and nothing is reported.
  log.Refuse = true;
  t->SetSelected(b);
  Key(VK_SPACE);
  Press(TPoint(b->DisplayRect(true).Left - 8, b->DisplayRect(false).Top + 4));
  EXPECT_TRUE(t->GetChecked(b));
  EXPECT_EQ(log.Changed.size(), 2u);

  // Without the hierarchy only the node changes; SetChecked asks nobody.
  log.Refuse = false;
  t->SetCheckHierarchy(false);
  int asked = log.Asked;
  t->SetChecked(a, true);
  EXPECT_TRUE(t->GetChecked(a));
  EXPECT_FALSE(t->GetChecked(a1));
  EXPECT_EQ(log.Asked, asked);
}

// Deletes the node that became selected.
class TDeleter : public TObject {
 public:
  int Deleted = 0;
  void Changed(TObject*, TTreeNode* node) {
    if (!node || node->Text() != u"Doomed") return;
    ++Deleted;
    node->Delete();
  }
};

TEST_F(TreeViews, ANodeDeletedWhileItsPressIsHandledIsLeftAlone) {
  TkxTreeView* t = Tree();
  TDeleter deleter;
  TCheckLog log;
  t->SetOnChange(TTVChangedEvent(&deleter, &TDeleter::Changed));
  t->SetOnNodeCheckedChanged(TkxTreeViewCheckChangedEvent(&log, &TCheckLog::NodeChanged));
  t->SetCheckBoxes(true);
  t->Items()->Add(nullptr, u"Keep");
  TTreeNode* doomed = t->Items()->Add(nullptr, u"Doomed");
  wintest::Pump();
  TRect text = doomed->DisplayRect(true);
  Press(TPoint(text.Left + 3, text.Top + text.Height() / 2));
  EXPECT_EQ(deleter.Deleted, 1);
  EXPECT_EQ(t->Items()->Count(), 1);
  EXPECT_TRUE(log.Changed.empty());
}

TEST_F(TreeViews, SelectedTextKeepsItsSizeAt250Percent) {
  UseDpi(240);
  TkxTreeView* t = Tree(400, 300);
  t->SetHideSelection(false);
  t->SetSelectionStyle(kxstColor);
  t->SetSelectionColor(TColor(0x0000C0));
  t->SetSelectionTextColor(clWhite);
  TTreeNode* n = t->Items()->Add(nullptr, u"Gypsy Wagon");
  TTreeNode* other = t->Items()->Add(nullptr, u"Other");
  t->SetSelected(other);
  // The rightmost pixel of the text and the number of rows it covers: pixels that differ from
  // `back` inside the selection's lines (1 pixel in from the row's top and bottom), where the
  // first of those lines shows `back` (inside the selection, when there is one).
  auto ink = [&](std::uint32_t back, int& right, int& rows) {
    Repaint(t);
    TRect text = n->DisplayRect(true);
    right = -1;
    rows = 0;
    for (int y = text.Top + 1; y < text.Bottom - 1; ++y) {
      bool any = false;
      for (int x = text.Left; x < text.Right + 40; ++x)
        if (Shown(x, text.Top + 1) == back && Shown(x, y) != back) {
          right = std::max(right, x);
          any = true;
        }
      rows += any;
    }
  };
  int plainRight = 0, plainRows = 0, selRight = 0, selRows = 0;
  ink(Back(t), plainRight, plainRows);
  t->SetSelected(n);
  ink(0xC00000, selRight, selRows);
  ASSERT_GT(plainRight, 0);
  EXPECT_NEAR(selRight, plainRight, 1);
  EXPECT_NEAR(selRows, plainRows, 1);
}

TEST_F(TreeViews, AStylesLargerCheckBoxFitsTheRowAndTogglesWherePressed) {
  TStyleManager::SetStyle(u"Tablet Dark");
  TkxTreeView* t = Tree();
  t->SetCheckBoxes(true);
  TTreeNode* a = t->Items()->Add(nullptr, u"A");
  t->Items()->Add(nullptr, u"B");
  wintest::Pump();
  const int size = GetCheckBoxSize(t, 1);
  ASSERT_GT(size, 13);
  TRect box = t->CheckBoxRect(a), row = a->DisplayRect(false);
  EXPECT_EQ(box.Width(), size);
  EXPECT_GE(box.Top, row.Top);  // the whole box inside its row
  EXPECT_LE(box.Bottom, row.Bottom);
  EXPECT_LE(box.Right, a->DisplayRect(true).Left);  // and left of the text
  // Its left edge lies outside the native state icon, and still toggles the node.
  Press(TPoint(box.Left + 1, box.Top + size / 2));
  EXPECT_TRUE(t->GetChecked(a));
  Press(TPoint(box.Right - 2, box.Top + size / 2));
  EXPECT_FALSE(t->GetChecked(a));
}

TEST_F(TreeViews, ArrowsTurnModernOnlyForTheControlsOwnWindowsStyle) {
  TStyleManager::SetStyle(u"Windows10");
  TkxTreeView* t = Tree();
  TTreeNode* root = t->Items()->Add(nullptr, u"Root");
  t->Items()->AddChild(root, u"Child");
  root->Expand(false);
  // The expanded arrow points down from the middle of the first cell: the classic triangle is
  // at most 7 pixels wide, the modern chevron 9, so only the chevron reaches 4 pixels left of
  // the line column.
  auto reachesOut = [&] {
    Repaint(t);
    TRect row = root->DisplayRect(false);
    const int column = t->Indent() / 2 - 1 - 4;
    const std::uint32_t back = Shown(1, row.Top);
    for (int y = row.Top; y < row.Bottom; ++y)
      if (Shown(column, y) != back) return true;
    return false;
  };
  EXPECT_FALSE(reachesOut());  // the active style's name is not the control's
  t->SetStyleName(u"Windows10");
  EXPECT_TRUE(reachesOut());
  t->SetStyleName(u"");
  t->SetButtonStyle(kxebsModernArrow);
  EXPECT_TRUE(reachesOut());
}

TEST_F(TreeViews, DefaultDrawLeavesTheItemsToTheNativeTreeOnlyWithoutACustomStyle) {
  TkxTreeView* t = Tree();
  TCheckLog log;
  t->SetOnCustomDrawItemText(TkxTreeViewCustomDrawItemTextEvent(&log, &TCheckLog::ItemText));
  t->Items()->Add(nullptr, u"One");
  t->Items()->Add(nullptr, u"Two");
  Repaint(t);
  EXPECT_GE(log.TextDraws, 2);

  t->SetDefaultDraw(true);
  log.TextDraws = 0;
  Repaint(t);
  EXPECT_EQ(log.TextDraws, 0);
  EXPECT_FALSE(bool(t->OnAdvancedCustomDrawItem()));

  TStyleManager::SetStyle(u"Sky");
  wintest::Pump();
  log.TextDraws = 0;
  Repaint(t);
  EXPECT_GE(log.TextDraws, 2);

  TStyleManager::SetStyle(u"Windows");
  wintest::Pump();
  log.TextDraws = 0;
  Repaint(t);
  EXPECT_EQ(log.TextDraws, 0);
}

TEST_F(TreeViews, SelectedAndExpandedImagesFromTheNativeImageList) {
  TkxTreeView* t = Tree();
  auto images = SolidList({0xFF0000, 0x00FF00, 0x0000FF});
  t->SetHideSelection(false);
  TTreeNode* n = t->Items()->Add(nullptr, u"Node");
  t->Items()->AddChild(n, u"Child");
  TTreeNode* other = t->Items()->Add(nullptr, u"Other");
  n->SetImageIndex(0);
  n->SetSelectedIndex(1);
  n->SetExpandedIndex(2);
  // The images come from the native tree's own list; the control's Images stays unset.
  t->Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images->Handle()));
  t->SetSelected(other);
  wintest::Pump();
  auto image = [&] {
    Repaint(t);
    TRect row = n->DisplayRect(false);
    return Shown(row.Left + t->Indent() + 4, row.Top + row.Height() / 2);
  };
  EXPECT_EQ(image(), 0xFF0000u);
  t->SetSelected(n);
  EXPECT_EQ(image(), 0x00FF00u);
  n->Expand(false);
  EXPECT_EQ(image(), 0x0000FFu);  // the expanded image wins
  t->SetSelected(other);
  EXPECT_EQ(image(), 0x0000FFu);
  n->SetExpandedIndex(3);  // past the list: the plain image
  EXPECT_EQ(image(), 0xFF0000u);
  n->SetExpandedIndex(2);
  n->Collapse(false);
  EXPECT_EQ(image(), 0xFF0000u);
}

// An image's transparent pixels show the tree's background, a dark one too (a folder's open
// tab is not painted black), whether the native tree or the control's style draws the items.
TEST_F(TreeViews, AnImagesTransparentPartShowsADarkTreesBackground) {
  auto images = SolidList({0xE0A020});
  {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        static_cast<std::uint32_t*>(b.ScanLine(y))[x] = y >= 4 && y < 12 ? 0u : 0xFFE0A020u;
    b.SetAlphaFormat(afDefined);
    images->Replace(0, &b, nullptr);
  }
  for (const char16_t* style : {u"Windows", u"Windows10 Dark"}) {
    SCOPED_TRACE(style[7] ? "Windows10 Dark" : "Windows");
    TStyleManager::SetStyle(style);
    TkxTreeView* t = Tree();
    t->SetColor(TColor(RGB(0x20, 0x28, 0x30)));
    t->SetImages(images.get());
    TTreeNode* n = t->Items()->Add(nullptr, u"Folder");
    n->SetImageIndex(0);
    n->SetSelectedIndex(0);
    t->Items()->Add(nullptr, u"Other")->SetSelected(true);
    Repaint(t);
    const TRect row = n->DisplayRect(false), text = n->DisplayRect(true);
    const int top = row.Top + (row.Height() - 16) / 2;
    const std::uint32_t back = Shown(text.Right + 20, top + 8);
    int image = 0, hole = 0;
    for (int x = row.Left; x < text.Left; ++x)
      if (Shown(x, top + 1) == 0xE0A020u) {
        ++image;
        hole += Shown(x, top + 8) == back;
      }
    EXPECT_EQ(image, 16);
    EXPECT_EQ(hole, 16) << "background " << std::hex << back;
  }
}

TEST_F(TreeViews, ArrowKeysCollapseExpandAndClimbAndRightClickSelects) {
  TkxTreeView* t = Tree();
  TTreeNode* root = t->Items()->Add(nullptr, u"Root");
  TTreeNode* child = t->Items()->AddChild(root, u"Child");
  TTreeNode* next = t->Items()->Add(nullptr, u"Next");
  SetFocus(t->Handle());
  t->SetSelected(root);
  wintest::Pump();
  Key(VK_RIGHT);
  EXPECT_TRUE(root->Expanded());
  Key(VK_RIGHT);
  EXPECT_EQ(t->Selected(), child);
  Key(VK_LEFT);
  EXPECT_EQ(t->Selected(), root);
  Key(VK_LEFT);
  EXPECT_FALSE(root->Expanded());

  TRect r = next->DisplayRect(true);
  TPoint p(r.Left + 3, r.Top + r.Height() / 2);
  Press(p, platform::MouseButton::Right);
  EXPECT_EQ(t->Selected(), root);
  // At once again: the second press of a double click selects as well.
  t->SetRightClickSelect(true);
  Press(p, platform::MouseButton::Right);
  EXPECT_EQ(t->Selected(), next);
}

// The expander's triangle keeps its proportions: 4 x 7 pixels collapsed at 100 %, 6 x 11 at
// 150 % and 8 x 15 at 200 % (pointing down when expanded, turned).
class TreeViewsAtDensity : public TreeViews, public ::testing::WithParamInterface<int> {};

TEST_P(TreeViewsAtDensity, TheExpanderGrowsWithTheDensity) {
  const int dpi = GetParam();
  TStyleManager::SetStyle(u"Glow");
  if (dpi != 96) UseDpi(dpi);
  TkxTreeView* t = Tree();
  TTreeNode* root = t->Items()->Add(nullptr, u"Root");
  t->Items()->AddChild(root, u"Child");
  // The expander's pixels: those of neither background in the row's first cells that touch
  // another such pixel (the dotted lines' pixels touch none).
  auto extent = [&] {
    Repaint(t);
    const TRect row = root->DisplayRect(false);
    const std::uint32_t back = Shown(1, row.Top + 1);
    const int right = root->DisplayRect(true).Left;
    auto ink = [&](int px, int py) { return px >= 0 && px < right && Shown(px, py) != back; };
    TRect e(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int py = row.Top + 1; py < row.Bottom - 1; ++py)
      for (int px = 0; px < right; ++px)
        if (ink(px, py) && (ink(px - 1, py) || ink(px + 1, py) || ink(px, py - 1) || ink(px, py + 1)))
          e = TRect(std::min(e.Left, px), std::min(e.Top, py), std::max(e.Right, px + 1),
                    std::max(e.Bottom, py + 1));
    return e;
  };
  const int rows = dpi == 96 ? 4 : dpi == 144 ? 6 : 8;
  const TRect collapsed = extent();
  EXPECT_EQ(collapsed.Width(), rows);
  EXPECT_EQ(collapsed.Height(), 2 * rows - 1);
  root->Expand(false);
  const TRect expanded = extent();
  EXPECT_EQ(expanded.Width(), 2 * rows - 1);
  EXPECT_EQ(expanded.Height(), rows);
}

INSTANTIATE_TEST_SUITE_P(Densities, TreeViewsAtDensity, ::testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace ctltest
