// A string grid read from a description: the current cell moved by clicks and keys (refusable),
// scrolled into sight, a cell edited in place and kept or dropped, a column sized by dragging
// its edge, and the sizes that differ from the defaults stored again; a range selected by
// Shift with keys or a click and by a drag, a row sized, and rows and columns as string lists.
#include <set>

#include "host/classes/Filer.h"
#include "host/vcl/Grids.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

class Grids : public FormsTest {
 protected:
  struct Refuser : TObject {
    int RefusedCol = -1;
    void Select(TObject*, int col, int, bool& can) { can = col != RefusedCol; }
  };
};

TEST_F(Grids, AStringGridIsNavigatedEditedAndSized) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 220\n  ClientWidth = 320\n"
      u"  Position = poDesigned\n"
      u"  object G: TStringGrid\n    Left = 0\n    Top = 0\n    Width = 300\n    Height = 200\n"
      u"    ColCount = 4\n    DefaultRowHeight = 20\n    FixedColor = clInfoBk\n    RowCount = 30\n"
      u"    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing, goColSizing, goTabs]\n"
      u"    TabOrder = 0\n    ColWidths = (\n      30\n      80\n      80\n      80)\n  end\nend\n",
      nullptr, u"grid.dfm")));
  f->Show();
  Pump();
  auto* g = f->Find<TStringGrid>(u"G");
  EXPECT_EQ(g->FixedColor(), clInfoBk) << "a colour's name is read";
  EXPECT_EQ(g->ColWidth(0), 30);
  EXPECT_EQ(g->ColWidth(2), 80);
  auto clickCell = [&](int col, int row) {
    const TRect r = g->CellRect(col, row);
    const TPoint p = g->ClientToScreen(TPoint{r.Left + 5, r.Top + 5});
    Headless().InjectClick(p.X, p.Y);
    Pump();
  };
  clickCell(2, 3);
  EXPECT_TRUE(g->Focused());
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->Row(), 3);
  // Keys: the far corner scrolls into sight; Tab runs along the row into the next one.
  KeyWith(VK_CONTROL, VK_END);
  EXPECT_EQ(g->Row(), 29);
  EXPECT_EQ(g->Col(), 3);
  EXPECT_GT(g->TopRow(), 1);
  EXPECT_FALSE(g->CellRect(3, 29).IsEmpty());
  Key(VK_TAB);
  EXPECT_EQ(g->Row(), 29) << "no row after the last";
  KeyWith(VK_CONTROL, VK_HOME);
  EXPECT_EQ(g->TopRow(), 1);
  Key(VK_TAB);
  Key(VK_TAB);
  Key(VK_TAB);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 2);
  // A handler refuses column 3: the current cell stays.
  Refuser refuser;
  refuser.RefusedCol = 3;
  g->SetOnSelectCell(TSelectCellEvent(&refuser, &Refuser::Select));
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(g->Col(), 2);
  // Typing starts the editor with the character; Enter keeps the text, Escape drops it.
  Type('H', "H");
  ASSERT_NE(g->InplaceEditor(), nullptr);
  Type('I', "i");
  Key(VK_RETURN);
  EXPECT_EQ(g->InplaceEditor(), nullptr);
  EXPECT_EQ(g->Cell(2, 2), u"Hi");
  EXPECT_TRUE(g->Focused());
  Key(VK_F2);
  ASSERT_NE(g->InplaceEditor(), nullptr);
  EXPECT_EQ(g->InplaceEditor()->Text(), u"Hi");
  Type('X', "x");
  Key(VK_ESCAPE);
  EXPECT_EQ(g->Cell(2, 2), u"Hi");
  // Down from the editor keeps its text and moves on.
  Type('Q', "q");
  Key(VK_DOWN);
  EXPECT_EQ(g->Cell(2, 2), u"q");
  EXPECT_EQ(g->Row(), 3);
  // The right edge of column 1 dragged 30 pixels in the fixed row.
  const TRect head = g->CellRect(1, 0);
  const TPoint from = g->ClientToScreen(TPoint{head.Right, head.Top + 5});
  Headless().InjectMouseMove(from.X, from.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  Headless().InjectMouseMove(from.X + 30, from.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(g->ColWidth(1), 110);
  EXPECT_EQ(g->Row(), 3) << "sizing does not move the current cell";
  // The scroll bar pages the rows.
  SendMessageW(g->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  const int paged = g->TopRow();
  EXPECT_GT(paged, 1);
  // A wheel notch up: three rows back.
  const TPoint mid = CenterOf(g);
  Headless().InjectMouseMove(mid.X, mid.Y);
  Headless().InjectWheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(g->TopRow(), paged - 3);
  // Stored again: the widths that differ from the default.
  const String text = WriteComponentText(f.get());
  EXPECT_NE(text.find(u"ColWidths = (\r\n      30\r\n      110\r\n      80\r\n      80)"), String::npos)
      << StringToUtf8(text);
}

struct TSelectedCells : TObject {
  std::set<std::pair<int, int>> Cells;
  void Draw(TObject*, int col, int row, TRect, TGridDrawState state) {
    if (state.Contains(gdSelected)) Cells.insert({col, row});
  }
};

TEST_F(Grids, ARangeIsStretchedByShiftAndADragAndRowsAreSizedInTheFixedColumn) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 220\n  ClientWidth = 320\n"
      u"  Position = poDesigned\n"
      u"  object G: TStringGrid\n    Left = 0\n    Top = 0\n    Width = 300\n    Height = 200\n"
      u"    DefaultColWidth = 50\n    DefaultRowHeight = 20\n    RowCount = 30\n"
      u"    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goRowSizing]\n"
      u"    TabOrder = 0\n  end\nend\n",
      nullptr, u"grid.dfm")));
  f->Show();
  Pump();
  auto* g = f->Find<TStringGrid>(u"G");
  TSelectedCells drawn;
  g->SetOnDrawCell(TDrawCellEvent(&drawn, &TSelectedCells::Draw));
  TCounter scrolled;
  g->OnTopLeftChanged = scrolled.Event();
  auto at = [&](int col, int row) {
    const TRect r = g->CellRect(col, row);
    return g->ClientToScreen(TPoint{r.Left + 5, r.Top + 5});
  };
  auto click = [&](TPoint p) {
    Headless().InjectClick(p.X, p.Y);
    Pump();
  };
  click(at(1, 1));
  Headless().InjectKey(VK_SHIFT, true);
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Headless().InjectKey(VK_SHIFT, false);
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 2, 3}));
  drawn.Cells.clear();
  g->Repaint();
  EXPECT_EQ(drawn.Cells, (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
  Key(VK_DOWN);  // without Shift: the selection is the current cell again
  EXPECT_EQ(g->Selection(), (TGridRect{2, 4, 2, 4}));
  // Shift+click stretches from the anchor; a drag selects from where it started.
  Headless().InjectKey(VK_SHIFT, true);
  click(at(4, 2));
  Headless().InjectKey(VK_SHIFT, false);
  EXPECT_EQ(g->Selection(), (TGridRect{2, 2, 4, 4}));
  TPoint p = at(3, 5);
  Headless().InjectMouseMove(p.X, p.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  p = at(1, 3);
  Headless().InjectMouseMove(p.X, p.Y);
  Pump();
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(g->Selection(), (TGridRect{1, 3, 3, 5}));
  EXPECT_EQ(g->Col(), 1);
  // Ctrl+End scrolls: OnTopLeftChanged.
  EXPECT_EQ(scrolled.Count, 0);
  KeyWith(VK_CONTROL, VK_END);
  EXPECT_GE(scrolled.Count, 1);
  KeyWith(VK_CONTROL, VK_HOME);
  // The bottom edge of row 2 dragged down in the fixed column.
  const TRect r2 = g->CellRect(0, 2);
  p = g->ClientToScreen(TPoint{r2.Left + 10, r2.Bottom});
  Headless().InjectMouseMove(p.X, p.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  Headless().InjectMouseMove(p.X, p.Y + 10);
  Pump();
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(g->RowHeight(2), 30);
  EXPECT_EQ(g->RowHeight(3), 20);

  // Rows and columns as lists of strings, objects with the cells.
  g->Cols(1)->SetText(u"a\nb\n");
  EXPECT_EQ(g->Cell(1, 0), u"a");
  EXPECT_EQ(g->Rows(1)->Strings(1), u"b");
  EXPECT_EQ(g->Rows(1)->Count(), 5);
  EXPECT_EQ(g->Rows(1)->Add(u"c"), 0) << "the first empty cell";
  EXPECT_THROW(g->Rows(1)->Insert(0, u"x"), EStringListError);
  TObject tag;
  g->SetObjects(2, 3, &tag);
  EXPECT_EQ(g->Rows(3)->Objects(2), &tag);
  EXPECT_EQ(g->Rows(99), nullptr);
}

// Columns and rows dragged by their fixed cells carry sizes, texts, objects and the current
// cell; an editor that always shows is open whenever the grid has the focus.
TEST_F(Grids, ColumnsAndRowsAreDraggedByTheirFixedCellsAndTheEditorAlwaysShows) {
  struct TMoves : TObject {
    std::vector<std::pair<int, int>> Cols, Rows;
    void Col(TObject*, int from, int to) { Cols.emplace_back(from, to); }
    void Row(TObject*, int from, int to) { Rows.emplace_back(from, to); }
  };
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 220\n  ClientWidth = 340\n"
      u"  Position = poDesigned\n"
      u"  object G: TStringGrid\n    Left = 0\n    Top = 0\n    Width = 320\n    Height = 200\n"
      u"    DefaultColWidth = 50\n    DefaultRowHeight = 20\n"
      u"    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowMoving, goColMoving]\n"
      u"    TabOrder = 0\n  end\n"
      u"  object Other: TStringGrid\n    Left = 0\n    Top = 0\n    Width = 10\n    Height = 10\n"
      u"    TabOrder = 1\n  end\nend\n",
      nullptr, u"grid.dfm")));
  f->Show();
  Pump();
  auto* g = f->Find<TStringGrid>(u"G");
  TMoves moves;
  g->OnColumnMoved = TMovedEvent(&moves, &TMoves::Col);
  g->OnRowMoved = TMovedEvent(&moves, &TMoves::Row);
  for (int c = 1; c < 5; ++c) g->SetCell(c, 1, String(1, char16_t(u'A' + c - 1)));
  TObject tag;
  g->SetObjects(1, 2, &tag);
  g->SetColWidth(1, 70);
  g->SetCol(1);
  TRect mark;
  std::uint32_t markPixel = 0;
  auto drag = [&](int col, int row, int toCol, int toRow) {
    const TRect a = g->CellRect(col, row), b = g->CellRect(toCol, toRow);
    TPoint p = g->ClientToScreen(TPoint{(a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2});
    Headless().InjectMouseMove(p.X, p.Y);
    Headless().InjectMouseButton(platform::MouseButton::Left, true);
    Pump();
    p = g->ClientToScreen(TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    Headless().InjectMouseMove(p.X, p.Y);
    Pump();
    // Meanwhile a bar in the selection colour marks where it will land.
    mark = g->MoveMarkRect();
    if (!mark.IsEmpty()) {
      TRect w;
      GetWindowRect(f->Handle(), &w);
      const TPoint m = g->ClientToScreen(TPoint{(mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2});
      markPixel = wintest::PixelAt(f->Handle(), m.X - w.Left, m.Y - w.Top);
    }
    Headless().InjectMouseButton(platform::MouseButton::Left, false);
    Pump();
  };
  const COLORREF highlight = ColorToRGB(clHighlight);
  const std::uint32_t highlightPx = wintest::Px(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight));
  drag(1, 0, 3, 0);  // column A over C's place
  EXPECT_EQ((mark.Left + mark.Right) / 2, g->CellRect(3, 0).Right) << "on the line after C, the side it comes from";
  EXPECT_EQ(mark.Height(), g->ClientHeight());
  EXPECT_EQ(markPixel, highlightPx);
  EXPECT_TRUE(g->MoveMarkRect().IsEmpty()) << "gone with the drop";
  EXPECT_EQ(moves.Cols, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(g->Cell(1, 1) + g->Cell(2, 1) + g->Cell(3, 1) + g->Cell(4, 1), u"BCAD");
  EXPECT_EQ(g->ColWidth(3), 70);
  EXPECT_EQ(g->ColWidth(1), 50);
  EXPECT_EQ(g->Objects(3, 2), &tag);
  EXPECT_EQ(g->Col(), 3) << "the current cell goes with its column";
  drag(0, 2, 0, 1);  // row 2 up over row 1
  EXPECT_EQ((mark.Top + mark.Bottom) / 2, g->CellRect(0, 1).Top - 1) << "on the line above row 1";
  EXPECT_EQ(mark.Width(), g->ClientWidth());
  EXPECT_EQ(moves.Rows, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(g->Objects(3, 1), &tag);
  EXPECT_EQ(g->Cell(3, 2), u"A");
  drag(2, 0, 2, 0);  // dropped where it was taken: no move
  EXPECT_TRUE(mark.IsEmpty()) << "no mark over its own place";
  EXPECT_EQ(moves.Cols.size(), 1u);
  g->MoveColumn(0, 2);  // a fixed column stays
  g->MoveRow(1, 9);
  EXPECT_EQ(moves.Cols.size() + moves.Rows.size(), 2u);

  // goAlwaysShowEditor: focused, the editor is open; Enter keeps and it opens again; moving on
  // opens it on the next cell.
  g->SetOptions(g->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  f->Find<TStringGrid>(u"Other")->SetFocus();
  g->SetFocus();
  Pump();
  ASSERT_TRUE(g->EditorMode());
  EXPECT_EQ(g->InplaceEditor()->Text(), g->Cell(g->Col(), g->Row()));
  EXPECT_EQ(g->Row(), 2) << "the current cell went with its row";
  Type('Q', "q");
  Key(VK_RETURN);
  EXPECT_EQ(g->Cell(3, 2), u"q");
  EXPECT_TRUE(g->EditorMode());
  g->SetCell(3, 3, u"Z");
  Key(VK_DOWN);
  EXPECT_EQ(g->Row(), 3);
  ASSERT_TRUE(g->EditorMode());
  EXPECT_EQ(g->InplaceEditor()->Text(), u"Z");
  Key(VK_ESCAPE);
  EXPECT_TRUE(g->EditorMode());
  f->Find<TStringGrid>(u"Other")->SetFocus();
  EXPECT_FALSE(g->EditorMode());
}

// OnGetEditText gives the editor its text; OnGetEditMask a cell's mask, which shapes what is
// typed (the first key opening the editor too) and what the cell keeps.
struct TEditHooks : TObject {
  String Kept;
  void Text(TObject*, int col, int, String& value) {
    if (col == 1) value = u"edit:" + value;
  }
  void Mask(TObject*, int col, int, String& value) {
    if (col == 2) value = u"!99/99/0000;1;_";
  }
  void Set(TObject*, int, int, const String& value) { Kept = value; }
};

TEST_F(Grids, TheEditorsTextAndMaskComeFromHandlers) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 220\n  ClientWidth = 320\n"
      u"  Position = poDesigned\n"
      u"  object G: TStringGrid\n    Left = 0\n    Top = 0\n    Width = 300\n    Height = 200\n"
      u"    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing]\n"
      u"    TabOrder = 0\n  end\nend\n",
      nullptr, u"grid.dfm")));
  f->Show();
  Pump();
  auto* g = f->Find<TStringGrid>(u"G");
  TEditHooks hooks;
  g->OnGetEditText = TGetEditEvent(&hooks, &TEditHooks::Text);
  g->OnGetEditMask = TGetEditEvent(&hooks, &TEditHooks::Mask);
  g->SetOnSetEditText(TSetEditEvent(&hooks, &TEditHooks::Set));
  g->SetCell(1, 1, u"raw");
  g->SetFocus();
  Key(VK_F2);
  ASSERT_NE(g->InplaceEditor(), nullptr);
  EXPECT_EQ(g->InplaceEditor()->Text(), u"edit:raw");
  Key(VK_ESCAPE);
  EXPECT_EQ(g->Cell(1, 1), u"raw");

  Key(VK_RIGHT);
  Type('A', "a");
  Type('3', "3");
  ASSERT_NE(g->InplaceEditor(), nullptr);
  for (const char* d : {"1", "1", "2", "2", "0", "2", "4"}) Type(WORD(d[0]), d);
  EXPECT_EQ(static_cast<TCustomMaskEdit*>(g->InplaceEditor())->EditText(), u"31/12/2024")
      << "the letter refused, the literals stepped over";
  Key(VK_RETURN);
  EXPECT_EQ(g->Cell(2, 1), u"31/12/2024");
  EXPECT_EQ(hooks.Kept, u"31/12/2024");
  Key(VK_RIGHT);
  Type('Q', "q");
  ASSERT_NE(g->InplaceEditor(), nullptr);
  EXPECT_EQ(g->InplaceEditor()->Text(), u"q") << "an unmasked cell takes any character";
  Key(VK_ESCAPE);
}

}  // namespace
}  // namespace vcl::formstest
