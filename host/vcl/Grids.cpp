// TDrawGrid and TStringGrid: geometry, scrolling, the current cell, keys and mouse, column
// sizing, the in-place editor, painting and the stored column widths and row heights.
#include "host/vcl/Grids.h"

#include <algorithm>
#include <utility>
#include <mutex>

#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ControlParts.h"

namespace vcl {

namespace {

// Where index i lands when the line at `from` moves to `to`.
int MovedIndex(int i, int from, int to) {
  if (i == from) return to;
  if (from < to && i > from && i <= to) return i - 1;
  if (to < from && i >= to && i < from) return i + 1;
  return i;
}

// A size list follows a moved line (an empty list: all default).
void MoveSize(std::vector<int>& sizes, int from, int to) {
  // An empty list means every line has the default size, so there is nothing to move; a list too
  // short to hold either index is left alone too.
  if (int(sizes.size()) <= std::max(from, to)) return;
  const int v = sizes[size_t(from)];
  // The value is copied out before the erase. Inserting at `to` in the shortened list puts it at
  // `to` in the final one. For example, [a,b,c,d] moved from 1 to 3 becomes [a,c,d] and then
  // [a,c,d,b].
  sizes.erase(sizes.begin() + from);
  sizes.insert(sizes.begin() + to, v);
}

// Cell-keyed contents follow a moved column (or row).
template <class M>
void MoveKeys(M& cells, bool column, int from, int to) {
  // A fresh map is built because rewriting keys in place would collide. Moving column 1 to 3 gives
  // column 2's cells the key of column 1 while column 1's cells are still stored. MovedIndex maps
  // indexes one-to-one, so no two entries end up on one key in `out`.
  M out;
  for (auto& [key, value] : cells) {
    auto k = key;
    (column ? k.first : k.second) = MovedIndex(column ? k.first : k.second, from, to);
    out.emplace(k, std::move(value));
  }
  // After the swap the old map sits in `out` and is destroyed on return; its values have already
  // been moved out.
  cells.swap(out);
}

// Binds each published name to a TDrawGrid getter and setter on the class builder passed in by
// TClass::Define, with Default where one is given. The four handlers without a setter are
// registered with a getter only.
template <class C>
void PublishGrid(C& c) {
  c.Property(u"ColCount", &TDrawGrid::ColCount, &TDrawGrid::SetColCount).Default(5);
  c.Property(u"DefaultColWidth", &TDrawGrid::DefaultColWidth, &TDrawGrid::SetDefaultColWidth).Default(64);
  c.Property(u"DefaultDrawing", &TDrawGrid::DefaultDrawing, &TDrawGrid::SetDefaultDrawing).Default(true);
  c.Property(u"DefaultRowHeight", &TDrawGrid::DefaultRowHeight, &TDrawGrid::SetDefaultRowHeight).Default(24);
  c.Property(u"FixedColor", &TDrawGrid::FixedColor, &TDrawGrid::SetFixedColor).Idents(u"TColor").Default(clBtnFace);
  c.Property(u"FixedCols", &TDrawGrid::FixedCols, &TDrawGrid::SetFixedCols).Default(1);
  c.Property(u"FixedRows", &TDrawGrid::FixedRows, &TDrawGrid::SetFixedRows).Default(1);
  c.Property(u"GridLineWidth", &TDrawGrid::GridLineWidth, &TDrawGrid::SetGridLineWidth).Default(1);
  c.Property(u"Options", &TDrawGrid::Options, &TDrawGrid::SetOptions)
      .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
  c.Property(u"RowCount", &TDrawGrid::RowCount, &TDrawGrid::SetRowCount).Default(5);
  c.Property(u"ScrollBars", &TDrawGrid::ScrollBars, &TDrawGrid::SetScrollBars).Default(TScrollStyle::ssBoth);
  // These defaults match what the constructor sets: a tab stop and no parent colour.
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
  c.Property(u"OnDrawCell", &TDrawGrid::OnDrawCell, &TDrawGrid::SetOnDrawCell);
  c.Property(u"OnSelectCell", &TDrawGrid::OnSelectCell, &TDrawGrid::SetOnSelectCell);
  c.Property(u"OnSetEditText", &TDrawGrid::OnSetEditText, &TDrawGrid::SetOnSetEditText);
  c.Property(u"OnGetEditText", &TDrawGrid::OnGetEditText);
  c.Property(u"OnGetEditMask", &TDrawGrid::OnGetEditMask);
  c.Property(u"OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged);
  c.Property(u"OnColumnMoved", &TDrawGrid::OnColumnMoved);
  c.Property(u"OnRowMoved", &TDrawGrid::OnRowMoved);
}

// Leaves the canvas brush solid and coloured, so Paint clears the brush style again before the
// cell's own drawing.
void Fill(TCanvas* c, const TRect& r, TColor color) {
  c->Brush()->SetColor(color);
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(r);
}

constexpr int kSizingZone = 3;  // pixels either side of a column's edge that start sizing it

}  // namespace

const TClass TDrawGrid::Class = TClass::Define<TDrawGrid, TCustomControl>(u"TDrawGrid", [](auto& c) { PublishGrid(c); });
// TStringGrid is defined on TDrawGrid with no publishing function of its own.
const TClass TStringGrid::Class = TClass::Define<TStringGrid, TDrawGrid>(u"TStringGrid");

// The editor over the current cell: Enter keeps, Escape drops what was typed, Up and Down keep
// it and move the current cell.
class TDrawGrid::TInplaceEdit : public TCustomMaskEdit {
 public:
  // Owned by the grid but not yet parented; SetEditorMode gives it the grid as parent. It has no
  // border or auto size because PlaceEditor sizes it to fit inside the cell.
  explicit TInplaceEdit(TDrawGrid* grid) : TCustomMaskEdit(grid), FGrid(grid) {
    SetBorderStyle(bsNone);
    SetAutoSize(false);
    SetTabStop(false);
  }
  void Dispatch(TMessage& m) override {
    // Asks for every key, so that Enter, Escape, Tab and the arrows reach KeyDown below instead of
    // moving focus in a dialog.
    if (m.Msg == WM_GETDLGCODE) {
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
      return;
    }
    // When focus leaves for some other window while editing, the text is kept and the editor
    // closes. Focus moving to the grid itself leaves the editor open here. CloseEditor clears
    // FEditing first, so the kill-focus it causes does not close twice.
    if (m.Msg == WM_KILLFOCUS && FGrid->FEditing) {
      TCustomMaskEdit::Dispatch(m);
      if (HWND(m.WParam) != FGrid->HandleIfAllocated()) FGrid->CloseEditor(true);
      return;
    }
    TCustomMaskEdit::Dispatch(m);
  }
  // A cell's mask shapes what is typed; a cell left unfinished keeps what it has (no error
  // while the focus moves on).
  void ValidateEdit() override {}

 protected:
  void KeyDown(Word& key, TShiftState shift) override {
    // The mask edit handles the key first; a key it has cleared to 0 falls through to the default
    // case.
    TCustomMaskEdit::KeyDown(key, shift);
    switch (key) {
      case VK_RETURN:
      case VK_ESCAPE:
        // Kept or dropped; an editor that always shows opens again on the cell's text.
        FGrid->CloseEditor(key == VK_RETURN);
        // CloseEditor hands focus back to the grid when the editor had it, which is what lets
        // ShowEditorIfAlways reopen the editor on the cell's stored text.
        FGrid->ShowEditorIfAlways();
        key = 0;
        break;
      case VK_UP:
      case VK_DOWN:
      case VK_TAB: {
        // The key is copied because the grid's KeyDown takes it by reference and zeroes it. The
        // editor is closed first, so its text goes to the cell it was opened on before the grid
        // moves the current cell. Without goTabs the grid ignores Tab, but the editor has still
        // been closed.
        Word k = key;
        FGrid->CloseEditor(true);
        FGrid->KeyDown(k, shift);
        key = 0;
        break;
      }
      default: break;
    }
  }
  // Enter, Escape and Tab were dealt with in KeyDown; their characters arrive afterwards and are
  // zeroed so they are not typed into the text.
  void KeyPress(Char& key) override {
    if (key == u'\r' || key == 27 || key == u'\t') key = 0;  // handled as keys
    TCustomMaskEdit::KeyPress(key);
  }

 private:
  TDrawGrid* FGrid;
};

TDrawGrid::TDrawGrid(TComponent* owner) : TCustomControl(owner) {
  // The grid takes mouse capture while a button is held, receives double clicks, and paints its
  // whole area itself.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque};
  FWidth = 320;
  FHeight = 120;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
}

TDrawGrid::~TDrawGrid() = default;

void TDrawGrid::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  // Keeps the grid's painting from drawing over the in-place editor, which is a child window.
  p.Style |= WS_CLIPCHILDREN;
  if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth) p.Style |= WS_VSCROLL;
  if (FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth) p.Style |= WS_HSCROLL;
  p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDrawGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  // UpdateScrollBars does nothing without a window handle, so the bars are set up once the window
  // exists.
  UpdateScrollBars();
}

// ---- shape --------------------------------------------------------------------------------------

void TDrawGrid::SetColCount(int v) {
  // At least one scrolling column must remain. For example, with one fixed column, SetColCount(1)
  // is ignored.
  if (v < 1 || v <= FFixedCols) return;
  FColCount = v;
  // The width list exists only once a width has been set. Growing pads it with the default width;
  // shrinking drops the trailing widths.
  if (!FColWidths.empty()) FColWidths.resize(size_t(v), FDefaultColWidth);
  FCol = std::min(FCol, v - 1);
  FAnchorCol = std::min(FAnchorCol, v - 1);
  // The first shown column stays a scrolling column inside the new range. The current and anchor
  // columns are only capped from above.
  FLeftCol = std::clamp(FLeftCol, FFixedCols, v - 1);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetRowCount(int v) {
  if (v < 1 || v <= FFixedRows) return;
  FRowCount = v;
  if (!FRowHeights.empty()) FRowHeights.resize(size_t(v), FDefaultRowHeight);
  FRow = std::min(FRow, v - 1);
  FAnchorRow = std::min(FAnchorRow, v - 1);
  FTopRow = std::clamp(FTopRow, FFixedRows, v - 1);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetFixedCols(int v) {
  // At least one scrolling column must remain after the fixed ones. Resetting the anchor as well
  // collapses the selection to the new current cell.
  if (v < 0 || v >= FColCount) return;
  FFixedCols = v;
  FCol = FLeftCol = FAnchorCol = v;  // the first scrolling column becomes current and the first shown
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetFixedRows(int v) {
  if (v < 0 || v >= FRowCount) return;
  FFixedRows = v;
  FRow = FTopRow = FAnchorRow = v;
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetDefaultColWidth(int v) {
  FDefaultColWidth = std::max(0, v);
  // Clearing the list drops every per-column width, so all columns take the new default.
  FColWidths.clear();
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int v) {
  FDefaultRowHeight = std::max(0, v);
  FRowHeights.clear();
  UpdateScrollBars();
  Invalidate();
}

int TDrawGrid::ColWidth(int col) const {
  if (col < 0 || col >= FColCount) return 0;
  // An index out of range gives 0. An empty list means every column has the default width.
  return FColWidths.empty() ? FDefaultColWidth : FColWidths[size_t(col)];
}

void TDrawGrid::SetColWidth(int col, int v) {
  if (col < 0 || col >= FColCount) return;
  // The first width set fills the list with defaults for every column, so that it can be indexed
  // by column from then on.
  if (FColWidths.empty()) FColWidths.assign(size_t(FColCount), FDefaultColWidth);
  FColWidths[size_t(col)] = std::max(0, v);
  UpdateScrollBars();
  // The open editor follows the cell's new size.
  PlaceEditor();
  Invalidate();
}

int TDrawGrid::RowHeight(int row) const {
  if (row < 0 || row >= FRowCount) return 0;
  return FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[size_t(row)];
}

void TDrawGrid::SetRowHeight(int row, int v) {
  if (row < 0 || row >= FRowCount) return;
  if (FRowHeights.empty()) FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
  FRowHeights[size_t(row)] = std::max(0, v);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TDrawGrid::SetGridLineWidth(int v) {
  // A width of 0 turns the lines off, because LineWidth then returns 0.
  FGridLineWidth = std::clamp(v, 0, 16);
  Invalidate();
}

void TDrawGrid::SetOptions(TGridOptions v) {
  FOptions = v;
  // Turning goEditing off closes an open editor and keeps what was typed.
  if (!v.Contains(goEditing)) CloseEditor(true);
  Invalidate();
}

void TDrawGrid::SetFixedColor(TColor v) {
  FFixedColor = v;
  Invalidate();
}

void TDrawGrid::SetScrollBars(TScrollStyle v) {
  if (FScrollBars == v) return;
  FScrollBars = v;
  // The bars are window styles chosen in CreateParams, so the window has to be made again.
  RecreateWnd();
}

// Sizes are device pixels: a new density scales them all.
void TDrawGrid::ChangeScale(int M, int D, bool isDpiChange) {
  TCustomControl::ChangeScale(M, D, isDpiChange);
  if (M == D) return;
  // MulDiv rounds. For example, 64 at M=144 and D=96 becomes 96. The grid line width is not stored
  // scaled: LineWidth scales it each time from the current density.
  auto scale = [&](int v) { return MulDiv(v, M, D); };
  FDefaultColWidth = scale(FDefaultColWidth);
  FDefaultRowHeight = scale(FDefaultRowHeight);
  for (int& w : FColWidths) w = scale(w);
  for (int& h : FRowHeights) h = scale(h);
  UpdateScrollBars();
}

// Column widths and row heights that differ from the defaults are stored as lists.
void TDrawGrid::DefineProperties(TFiler* filer) {
  TCustomControl::DefineProperties(filer);
  auto define = [&](StringView name, std::vector<int>& sizes, int& count, int def) {
    // differs is false for an empty list or a list holding only the default. For example,
    // [64,64,80] with default 64 gives true.
    const bool differs = std::any_of(sizes.begin(), sizes.end(), [def](int v) { return v != def; });
    filer->DefineProperty(
        name,
        [this, &sizes, &count, def, name = String(name)](TReader& reader) {
          std::vector<int> read;
          reader.ReadListBegin();
          while (!reader.EndOfList()) {
            const Integer v = reader.ReadInteger();
            // A negative value rejects the whole list and names the grid, the list and the index
            // it was found at.
            if (v < 0)
              throw EReadError(u"Grid '" + Name() + u"': " + name + u" value " + IntToStr(v) + u" at index " +
                               IntToStr(int(read.size())) + u" is below 0");
            read.push_back(v);
          }
          reader.ReadListEnd();
          // The list is cut or padded to the count. For example, three widths read for ColCount 5
          // gain two default entries.
          read.resize(size_t(count), def);
          sizes = std::move(read);
          Invalidate();
        },
        [&sizes](TWriter& writer) {
          writer.WriteListBegin();
          for (int v : sizes) writer.WriteInteger(v);
          writer.WriteListEnd();
        },
        differs);
  };
  define(u"ColWidths", FColWidths, FColCount, FDefaultColWidth);
  define(u"RowHeights", FRowHeights, FRowCount, FDefaultRowHeight);
}

// ---- geometry -----------------------------------------------------------------------------------

int TDrawGrid::LineWidth() const {
  // Scaled from 96 dots per inch and never below 1 unless turned off. For example, width 1 at 144
  // dots per inch gives MulDiv(1,144,96) = 2.
  return FGridLineWidth ? std::max(1, MulDiv(FGridLineWidth, CurrentPPI(), 96)) : 0;
}

int TDrawGrid::FixedWidth() const {
  int x = 0;
  // Each fixed column adds its width plus the grid line to its right.
  for (int c = 0; c < FFixedCols; ++c) x += ColWidth(c) + LineWidth();
  return x;
}

int TDrawGrid::FixedHeight() const {
  int y = 0;
  for (int r = 0; r < FFixedRows; ++r) y += RowHeight(r) + LineWidth();
  return y;
}

TRect TDrawGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= FColCount || row < 0 || row >= FRowCount) return TRect();
  // Scrolling columns or rows before the first shown one are scrolled out and get an empty rect.
  if ((col >= FFixedCols && col < FLeftCol) || (row >= FFixedRows && row < FTopRow)) return TRect();
  const int lw = LineWidth();
  int x = 0;
  // x sums the fixed columns and the shown scrolling ones before col, each with its line. For
  // example, with one fixed column, LeftCol 3, widths of 64 and line width 1, column 4 starts at
  // 65 + 65 = 130.
  for (int c = 0; c < col; ++c)
    if (c < FFixedCols || c >= FLeftCol) x += ColWidth(c) + lw;
  int y = 0;
  for (int r = 0; r < row; ++r)
    if (r < FFixedRows || r >= FTopRow) y += RowHeight(r) + lw;
  const TRect client = ClientRect();
  // Only a cell that starts past the client edge is empty. A partly shown cell keeps its full size
  // and is not clipped here.
  if (x >= client.Right || y >= client.Bottom) return TRect();
  return TRect(x, y, x + ColWidth(col), y + RowHeight(row));
}

bool TDrawGrid::MouseToCell(int x, int y, int& col, int& row) const {
  col = row = -1;
  const int lw = LineWidth();
  for (int c = 0, cx = 0; c < FColCount; ++c) {
    if (c >= FFixedCols && c < FLeftCol) continue;
    // The hit zone includes the grid line after the cell, so a click on a line picks the cell to
    // its left or above it.
    if (x >= cx && x < cx + ColWidth(c) + lw) {
      col = c;
      break;
    }
    cx += ColWidth(c) + lw;
  }
  for (int r = 0, cy = 0; r < FRowCount; ++r) {
    if (r >= FFixedRows && r < FTopRow) continue;
    if (y >= cy && y < cy + RowHeight(r) + lw) {
      row = r;
      break;
    }
    cy += RowHeight(r) + lw;
  }
  // A point must hit both a column and a row; otherwise both come back as -1 and the result is
  // false.
  if (col < 0 || row < 0) col = row = -1;
  return col >= 0;
}

int TDrawGrid::VisibleColCount() const {
  // Counts only whole scrolling columns from the first shown one; a partly shown last column is
  // left out. For example, 235 pixels of room with columns taking 65 each fit 3. The result is at
  // least 1, so paging always moves.
  int room = ClientWidth() - FixedWidth(), n = 0;
  for (int c = FLeftCol; c < FColCount; ++c) {
    room -= ColWidth(c) + LineWidth();
    if (room < 0) break;
    ++n;
  }
  return std::max(1, n);
}

int TDrawGrid::VisibleRowCount() const {
  int room = ClientHeight() - FixedHeight(), n = 0;
  for (int r = FTopRow; r < FRowCount; ++r) {
    room -= RowHeight(r) + LineWidth();
    if (room < 0) break;
    ++n;
  }
  return std::max(1, n);
}

// ---- scrolling ----------------------------------------------------------------------------------

void TDrawGrid::SetLeftCol(int v) {
  // Clamped to the scrolling columns; the handler runs only on a real change.
  v = std::clamp(v, FFixedCols, FColCount - 1);
  if (v == FLeftCol) return;
  FLeftCol = v;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
  OnTopLeftChanged(this);
}

void TDrawGrid::SetTopRow(int v) {
  v = std::clamp(v, FFixedRows, FRowCount - 1);
  if (v == FTopRow) return;
  FTopRow = v;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
  OnTopLeftChanged(this);
}

void TDrawGrid::MakeVisible(int col, int row) {
  if (col < FLeftCol) SetLeftCol(col);
  while (col >= FLeftCol + VisibleColCount() && FLeftCol < col) SetLeftCol(FLeftCol + 1);
  if (row < FTopRow) SetTopRow(row);
  while (row >= FTopRow + VisibleRowCount() && FTopRow < row) SetTopRow(FTopRow + 1);
}

// Scroll bars count in columns and rows: the range is the scrolling ones, the page those that fit.
void TDrawGrid::UpdateScrollBars() {
  HWND h = HandleIfAllocated();
  // With no window yet there is nothing to set; CreateWnd calls this again.
  if (!h) return;
  auto set = [h](int bar, int count, int page, int pos) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;  // a bar with nothing to scroll hides
    si.nMin = 0;
    // Positions count scrolling lines from 0. For example, RowCount 20 with one fixed row gives a
    // range of 0..18, a page of the visible row count, and a position of TopRow - 1.
    si.nMax = std::max(0, count - 1);
    si.nPage = UINT(page);
    si.nPos = pos;
    SetScrollInfo(h, bar, &si, true);
  };
  if (FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth)
    set(SB_HORZ, FColCount - FFixedCols, VisibleColCount(), FLeftCol - FFixedCols);
  if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth)
    set(SB_VERT, FRowCount - FFixedRows, VisibleRowCount(), FTopRow - FFixedRows);
}

void TDrawGrid::Scroll(int bar, int code) {
  const bool horz = bar == SB_HORZ;
  const int first = horz ? FLeftCol : FTopRow, fixed = horz ? FFixedCols : FFixedRows;
  const int page = horz ? VisibleColCount() : VisibleRowCount();
  int to = first;
  switch (code) {
    case SB_LINEUP: to = first - 1; break;
    case SB_LINEDOWN: to = first + 1; break;
    case SB_PAGEUP: to = first - page; break;
    case SB_PAGEDOWN: to = first + page; break;
    case SB_TOP: to = fixed; break;
    case SB_BOTTOM: to = (horz ? FColCount : FRowCount) - 1; break;
    case SB_THUMBTRACK:
      // Without goThumbTracking, dragging the thumb does not scroll; the grid moves only when
      // SB_THUMBPOSITION arrives on release.
      if (!FOptions.Contains(goThumbTracking)) return;
      [[fallthrough]];
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(Handle(), bar, &si);
      // Scroll positions leave out the fixed lines, so the fixed count is added back.
      to = fixed + si.nTrackPos;
      break;
    }
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
  }
  // Never scroll past the point where the last column or row is at the far edge.
  const int count = horz ? FColCount : FRowCount;
  int room = (horz ? ClientWidth() - FixedWidth() : ClientHeight() - FixedHeight()), last = count;
  // Walks back from the end while whole lines still fit, leaving `last` at the first line of the
  // final page. For example, with 10 rows of 24+1 pixels, one fixed row and 100 pixels of room,
  // rows 9 to 6 use the room and `last` becomes 6.
  while (last > fixed && room - ((horz ? ColWidth(last - 1) : RowHeight(last - 1)) + LineWidth()) >= 0)
    room -= (horz ? ColWidth(--last) : RowHeight(--last)) + LineWidth();
  // The lower bound keeps the result a scrolling line even when not one line fits.
  to = std::min(to, std::max(fixed, last));
  if (horz) SetLeftCol(to);
  else SetTopRow(to);
}

void TDrawGrid::Resize() {
  TCustomControl::Resize();
  // A new size changes how many columns and rows fit, and where the editor's cell now lies.
  UpdateScrollBars();
  PlaceEditor();
}

// ---- the current cell ---------------------------------------------------------------------------

bool TDrawGrid::SelectCell(int col, int row) {
  // Moving is allowed unless the OnSelectCell handler clears `can`.
  bool can = true;
  FOnSelectCell(this, col, row, can);
  return can;
}

bool TDrawGrid::FocusCell(int col, int row) { return MoveTo(col, row, TCellMove::Jump); }

bool TDrawGrid::MoveTo(int col, int row, TCellMove how) {
  // Targets are clamped to the scrolling cells, so a key pressed at an edge stays on the edge
  // cell.
  col = std::clamp(col, FFixedCols, FColCount - 1);
  row = std::clamp(row, FFixedRows, FRowCount - 1);
  // Extending is honoured only with goRangeSelect; otherwise the move is a jump that collapses the
  // selection.
  const bool extend = how == TCellMove::Extend && FOptions.Contains(goRangeSelect);
  if (col != FCol || row != FRow) {
    // On a veto the current cell stays, and an editor that always shows is opened again.
    if (!SelectCell(col, row)) {
      ShowEditorIfAlways();
      return false;
    }
    // The editor closes before the current cell changes, so its text is stored in the cell it was
    // opened on.
    CloseEditor(true);
    FCol = col;
    FRow = row;
  }
  // A jump resets the anchor to the new cell; an extend keeps the old anchor as the selection's
  // other corner.
  if (!extend && (FAnchorCol != col || FAnchorRow != row)) {
    FAnchorCol = col;
    FAnchorRow = row;
  }
  MakeVisible(col, row);
  Invalidate();
  ShowEditorIfAlways();
  return true;
}

TGridRect TDrawGrid::Selection() const {
  // Anchor and current cell are put in order, so the rect is the same whichever way the selection
  // was stretched.
  TGridRect r{std::min(FAnchorCol, FCol), std::min(FAnchorRow, FRow), std::max(FAnchorCol, FCol),
              std::max(FAnchorRow, FRow)};
  // With goRowSelect the selection spans all scrolling columns of its rows.
  if (FOptions.Contains(goRowSelect)) r.Left = FFixedCols, r.Right = FColCount - 1;
  return r;
}

void TDrawGrid::SetSelection(const TGridRect& r) {
  const int l = std::clamp(std::min(r.Left, r.Right), FFixedCols, FColCount - 1);
  const int t = std::clamp(std::min(r.Top, r.Bottom), FFixedRows, FRowCount - 1);
  // Jumps to the top-left corner first, then extends to the bottom-right, so the current cell ends
  // at the bottom-right. A veto of the first move leaves everything as it was.
  if (!MoveTo(l, t, TCellMove::Jump)) return;
  MoveTo(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom), TCellMove::Extend);
}

// ---- editing ------------------------------------------------------------------------------------

bool TDrawGrid::EditorMode() const { return FEditing; }
TCustomEdit* TDrawGrid::InplaceEditor() const { return FEditing ? FEditor : nullptr; }

void TDrawGrid::SetEditorMode(bool v) {
  if (!v) {
    CloseEditor(true);
    return;
  }
  // An open editor stays as it is. No editor opens without goEditing, or when whole rows are
  // selected.
  if (FEditing || !FOptions.Contains(goEditing) || FOptions.Contains(goRowSelect)) return;
  if (!FEditor) {
    // Made once and kept; closing only hides it.
    FEditor = new TInplaceEdit(this);
    FEditor->SetParent(this);
  }
  FEditing = true;
  FEditor->SetFont(Font());
  // The mask is set before the text, and the text comes through EditTextOf, so an OnGetEditText
  // handler can change it.
  FEditor->SetEditMask(GetEditMask(FCol, FRow));
  FEditor->SetText(EditTextOf(FCol, FRow));
  PlaceEditor();
  FEditor->Show();
  if (Focused() || FEditor->CanFocus()) FEditor->SetFocus();
  // Everything is selected so that typing replaces the cell's text.
  FEditor->SelectAll();
}

void TDrawGrid::PlaceEditor() {
  if (!FEditing || !FEditor) return;
  const TRect r = CellRect(FCol, FRow);
  if (r.IsEmpty()) {
    FEditor->SetBounds(-1000, -1000, 10, 10);  // scrolled out of sight: kept, but not shown
    return;
  }
  // The editor sits inside the cell, inset by 2 scaled pixels and at least 1. For example, a 64 by
  // 24 cell at 96 dots per inch gets a 60 by 20 editor at (Left+2, Top+2).
  const int m = std::max(1, ScaleValue(2));
  FEditor->SetBounds(r.Left + m, r.Top + m, r.Width() - 2 * m, r.Height() - 2 * m);
}

void TDrawGrid::CloseEditor(bool keep) {
  if (!FEditing) return;
  // FEditing is cleared first, so a kill-focus raised while hiding or refocusing comes back here
  // and returns at once.
  FEditing = false;
  const String text = FEditor->Text();
  // Text and focus are read before Hide, since hiding moves the focus away.
  const bool hadFocus = FEditor->Focused();
  FEditor->Hide();
  // Stored only when kept and different from what the cell shows, so closing without a change does
  // not call SetEditText.
  if (keep && text != EditTextOf(FCol, FRow)) SetEditText(FCol, FRow, text);
  // Focus returns to the grid only when the editor had it.
  if (hadFocus && CanFocus()) SetFocus();
  Invalidate();
}

void TDrawGrid::SetEditText(int col, int row, const String& value) { FOnSetEditText(this, col, row, value); }

String TDrawGrid::EditTextOf(int col, int row) {
  // OnGetEditText sees the cell's edit text and may replace it.
  String v = GetEditText(col, row);
  OnGetEditText(this, col, row, v);
  return v;
}

String TDrawGrid::GetEditMask(int col, int row) {
  String mask;
  OnGetEditMask(this, col, row, mask);
  return mask;
}

void TDrawGrid::ShowEditorIfAlways() {
  // Needs a window and focus, so an unfocused grid never opens the editor here.
  if (FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor) && !FEditing && HandleAllocated() &&
      Focused())
    SetEditorMode(true);
}

// ---- moving columns and rows --------------------------------------------------------------------

void TDrawGrid::MoveColumn(int fromIndex, int toIndex) {
  // Both ends must be scrolling columns in range; the same column or a fixed one changes nothing.
  if (fromIndex == toIndex || std::min(fromIndex, toIndex) < FFixedCols || std::max(fromIndex, toIndex) >= FColCount)
    return;
  // Closed before indexes shift, so the text goes to the cell it was opened on.
  CloseEditor(true);
  MoveSize(FColWidths, fromIndex, toIndex);
  // The current and anchor columns follow the moved column. The first shown column is left as it
  // was.
  FCol = MovedIndex(FCol, fromIndex, toIndex);
  FAnchorCol = MovedIndex(FAnchorCol, fromIndex, toIndex);
  ColumnMoved(fromIndex, toIndex);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::MoveRow(int fromIndex, int toIndex) {
  if (fromIndex == toIndex || std::min(fromIndex, toIndex) < FFixedRows || std::max(fromIndex, toIndex) >= FRowCount)
    return;
  CloseEditor(true);
  MoveSize(FRowHeights, fromIndex, toIndex);
  FRow = MovedIndex(FRow, fromIndex, toIndex);
  FAnchorRow = MovedIndex(FAnchorRow, fromIndex, toIndex);
  RowMoved(fromIndex, toIndex);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::ColumnMoved(int fromIndex, int toIndex) { OnColumnMoved(this, fromIndex, toIndex); }
void TDrawGrid::RowMoved(int fromIndex, int toIndex) { OnRowMoved(this, fromIndex, toIndex); }

int TDrawGrid::MoveTargetCol(int x) const {
  int c, r;
  // The pointer is held inside the scrolling area and tested on the top row, so only its x decides
  // the column.
  if (MouseToCell(std::clamp(x, FixedWidth(), std::max(0, ClientWidth() - 1)), 0, c, r) && c >= FFixedCols) return c;
  // Past the last column: the last one in sight.
  return x < FixedWidth() ? FLeftCol : std::min(FColCount - 1, FLeftCol + VisibleColCount() - 1);
}

TRect TDrawGrid::MoveMarkRect() const {
  const int from = FMovingCol >= 0 ? FMovingCol : FMovingRow;
  // No mark while nothing is being moved, or while the target is where the line already is.
  if (from < 0 || FMoveTarget < 0 || FMoveTarget == from) return TRect();
  const bool col = FMovingCol >= 0;
  const TRect cell = col ? CellRect(FMoveTarget, FTopRow) : CellRect(FLeftCol, FMoveTarget);
  if (cell.IsEmpty()) return TRect();
  // Two lines of the density wide, centred on the grid line it lands on.
  const int w = std::max(2, ScaleValue(2)), lw = LineWidth();
  // Moving forward marks the far edge of the target, where the line will follow it; moving back
  // marks the near edge. For example, with a line width of 3 the mark is centred 1 pixel past the
  // right edge, or 2 pixels before the left edge.
  const int edge = FMoveTarget > from ? (col ? cell.Right : cell.Bottom) + lw / 2 : (col ? cell.Left : cell.Top) - (lw + 1) / 2;
  const TRect client = ClientRect();
  return col ? TRect(edge - w / 2, client.Top, edge - w / 2 + w, client.Bottom)
             : TRect(client.Left, edge - w / 2, client.Right, edge - w / 2 + w);
}

int TDrawGrid::MoveTargetRow(int y) const {
  int c, r;
  if (MouseToCell(0, std::clamp(y, FixedHeight(), std::max(0, ClientHeight() - 1)), c, r) && r >= FFixedRows) return r;
  return y < FixedHeight() ? FTopRow : std::min(FRowCount - 1, FTopRow + VisibleRowCount() - 1);
}

// ---- input --------------------------------------------------------------------------------------

void TDrawGrid::KeyDown(Word& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  const bool ctrl = shift.Contains(ssCtrl);
  // Shift stretches the selection with every key that moves the cell but Tab.
  TCellMove how = shift.Contains(ssShift) && key != VK_TAB ? TCellMove::Extend : TCellMove::Jump;
  int c = FCol, r = FRow;
  switch (key) {
    case VK_LEFT: --c; break;
    case VK_RIGHT: ++c; break;
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_PRIOR: r -= VisibleRowCount(); break;
    case VK_NEXT: r += VisibleRowCount(); break;
    // Home goes to the first scrolling column; with Ctrl it goes to the first scrolling row as
    // well. End does the same toward the last ones.
    case VK_HOME: c = FFixedCols; if (ctrl) r = FFixedRows; break;
    case VK_END: c = FColCount - 1; if (ctrl) r = FRowCount - 1; break;
    case VK_TAB:
      if (!FOptions.Contains(goTabs)) return;
      if (shift.Contains(ssShift)) {
        // Shift+Tab before the first scrolling column wraps to the last column of the row above.
        // Tab past the last column wraps to the first scrolling column of the row below.
        if (--c < FFixedCols) c = FColCount - 1, --r;
      } else if (++c >= FColCount) {
        c = FFixedCols, ++r;
      }
      // Tab at the very first or last cell is left unhandled, and the key is not cleared.
      if (r < FFixedRows || r >= FRowCount) return;
      break;
    case VK_F2:
    case VK_RETURN:
      SetEditorMode(true);
      key = 0;
      return;
    default: return;
  }
  key = 0;
  // MoveTo clamps, so Left at the first scrolling column or Page Down near the end stops at the
  // edge.
  MoveTo(c, r, how);
}

// A character typed while goEditing starts the editor with it, in place of the cell's text.
void TDrawGrid::KeyPress(Char& key) {
  TCustomControl::KeyPress(key);
  // Control characters never start the editor.
  if (key < u' ' || FEditing || !FOptions.Contains(goEditing)) return;
  SetEditorMode(true);
  // SetEditorMode can refuse, for example under goRowSelect, so FEditing is checked again.
  if (FEditing && FEditor->IsMasked()) {
    // The first character goes through the cell's mask like the rest, into an empty text.
    FEditor->SetText(String());
    FEditor->SetSelStart(0);
    FEditor->SetSelLength(0);
    // Sending the character as a WM_CHAR makes the mask edit take it exactly as if it had been
    // typed.
    FEditor->Perform(WM_CHAR, WPARAM(key), 0);
  } else if (FEditing) {
    // Without a mask the character replaces the text and the caret goes after it.
    FEditor->SetText(String(1, key));
    FEditor->SetSelStart(1);
  }
  key = 0;
}

int TDrawGrid::SizingColAt(int x, int y) const {
  // Sizing starts only in the band of fixed rows. With no fixed rows that band is empty and
  // nothing sizes.
  if (!FOptions.Contains(goColSizing) || y >= FixedHeight()) return -1;
  for (int c = 0; c < FColCount; ++c) {
    const TRect r = CellRect(c, 0);
    // Scrolled-out columns give empty rects and are skipped; an empty rect after them lies past
    // the client edge and ends the search.
    if (r.IsEmpty() && c >= FLeftCol) break;
    // Matches within kSizingZone scaled pixels of the middle of the line after the cell. For
    // example, an edge at 64 with line width 1 catches x from 61 to 67 at 96 dots per inch.
    if (!r.IsEmpty() && std::abs(x - (r.Right + LineWidth() / 2)) <= ScaleValue(kSizingZone)) return c;
  }
  return -1;
}

int TDrawGrid::SizingRowAt(int x, int y) const {
  if (!FOptions.Contains(goRowSizing) || x >= FixedWidth()) return -1;
  for (int r = 0; r < FRowCount; ++r) {
    const TRect cell = CellRect(0, r);
    if (cell.IsEmpty() && r >= FTopRow) break;
    if (!cell.IsEmpty() && std::abs(y - (cell.Bottom + LineWidth() / 2)) <= ScaleValue(kSizingZone)) return r;
  }
  return -1;
}

void TDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus() && !Focused()) SetFocus();
  if (button == mbLeft) {
    FSizingCol = SizingColAt(x, y);
    // Where a column edge and a row edge meet, sizing the column wins.
    FSizingRow = FSizingCol < 0 ? SizingRowAt(x, y) : -1;
    if (FSizingCol >= 0) {
      FSizingStart = x;
      // MouseMove sizes from the pointer's offset to this start and the size at the start.
      // FSizingWidth also holds a row's starting height.
      FSizingWidth = ColWidth(FSizingCol);
    } else if (FSizingRow >= 0) {
      FSizingStart = y;
      FSizingWidth = RowHeight(FSizingRow);
    } else {
      int c, r;
      const bool cell = MouseToCell(x, y, c, r);
      // A fixed cell of a scrolling column (or row) takes it for a move.
      if (cell && r < FFixedRows && c >= FFixedCols && FOptions.Contains(goColMoving)) {
        FMovingCol = c;
        FMoveTarget = c;
      } else if (cell && c < FFixedCols && r >= FFixedRows && FOptions.Contains(goRowMoving)) {
        FMovingRow = r;
        FMoveTarget = r;
      } else if (cell && c >= FFixedCols && r >= FFixedRows) {
        // Read before MoveTo changes the current cell.
        const bool same = c == FCol && r == FRow;
        const bool extend = shift.Contains(ssShift);
        MoveTo(c, r, extend ? TCellMove::Extend : TCellMove::Jump);
        // Lets a drag stretch the selection in MouseMove; whole-row selection does not drag.
        FSelecting = FOptions.Contains(goRangeSelect) && !FOptions.Contains(goRowSelect);
        // A double click on the cell that was already current opens the editor.
        if (same && !extend && FOptions.Contains(goEditing) && shift.Contains(ssDouble)) SetEditorMode(true);
      }
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TDrawGrid::MouseMove(TShiftState shift, int x, int y) {
  int c, r;
  if (FSizingCol >= 0) {
    // For example, a start at x=100 with width 64 and the pointer at 120 gives 84; a drag far left
    // stops at 0.
    SetColWidth(FSizingCol, std::max(0, FSizingWidth + x - FSizingStart));
  } else if (FSizingRow >= 0) {
    SetRowHeight(FSizingRow, std::max(0, FSizingWidth + y - FSizingStart));
  } else if (FMovingCol >= 0 || FMovingRow >= 0) {
    SetCursor(FMovingCol >= 0 ? crHSplit : crVSplit);
    const int target = FMovingCol >= 0 ? MoveTargetCol(x) : MoveTargetRow(y);
    if (target != FMoveTarget) {
      // The mark moves: its old place and its new one are painted again.
      TRect old = MoveMarkRect();
      FMoveTarget = target;
      TRect now = MoveMarkRect();
      // Only the two mark strips are repainted, with no background erase.
      if (!old.IsEmpty()) InvalidateRect(Handle(), &old, false);
      if (!now.IsEmpty()) InvalidateRect(Handle(), &now, false);
    }
  } else if (FSelecting && shift.Contains(ssLeft)) {
    // A drag stretches the selection (a point past the edge takes the nearest cell).
    if (!MouseToCell(x, y, c, r)) {
      // A point outside the cells is held inside the scrolling area. Any fixed cell found is
      // clamped by MoveTo to a scrolling one.
      MouseToCell(std::clamp(x, FixedWidth(), ClientWidth() - 1), std::clamp(y, FixedHeight(), ClientHeight() - 1), c, r);
    }
    if (c >= 0 && r >= 0) MoveTo(c, r, TCellMove::Extend);
  } else {
    // With no drag under way, the cursor shows where an edge can be sized.
    SetCursor(SizingColAt(x, y) >= 0 ? crHSplit : SizingRowAt(x, y) >= 0 ? crVSplit : crDefault);
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TDrawGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A column or row dropped where the pointer is.
  if (const TRect mark = MoveMarkRect(); !mark.IsEmpty()) InvalidateRect(Handle(), &mark, false);
  FMoveTarget = -1;
  // The state is cleared before the move, so that a repaint during it shows no mark; only a
  // left-button release drops the line.
  const int movingCol = std::exchange(FMovingCol, -1), movingRow = std::exchange(FMovingRow, -1);
  if (button == mbLeft && movingCol >= 0) MoveColumn(movingCol, MoveTargetCol(x));
  if (button == mbLeft && movingRow >= 0) MoveRow(movingRow, MoveTargetRow(y));
  FSizingCol = -1;
  FSizingRow = -1;
  FSelecting = false;
  TCustomControl::MouseUp(button, shift, x, y);
}

// The wheel scrolls three rows a notch (a fine wheel's turns add up to notches).
bool TDrawGrid::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // A handler in the base class gets the wheel first. Deltas add up, and what is left over waits
  // for the next turn. For example, two turns of 60 make one notch of 120, which scrolls three
  // rows up. The result is always true.
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  FWheel += wheelDelta;
  const int notches = FWheel / WHEEL_DELTA;
  FWheel -= notches * WHEEL_DELTA;
  for (int i = 0; i < 3 * std::abs(notches); ++i) Scroll(SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
  return true;
}

void TDrawGrid::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      // Arrows and characters come to the grid; Tab comes only with goTabs, which lets KeyDown
      // wrap across rows.
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FOptions.Contains(goTabs) ? DLGC_WANTTAB : 0);
      return;
    // The low word holds the scroll code.
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(DWORD(m.WParam))); m.Result = 0; return;
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(DWORD(m.WParam))); m.Result = 0; return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(m);
      // Focus changes the focused cell's frame and the highlight of the selection, so everything
      // is repainted.
      Invalidate();
      // Focused from elsewhere (not its own editor closing), the editor that always shows opens.
      if (m.Msg == WM_SETFOCUS && !(FEditor && HWND(m.WParam) == FEditor->HandleIfAllocated())) ShowEditorIfAlways();
      return;
    default: break;
  }
  TCustomControl::Dispatch(m);
}

// ---- painting -----------------------------------------------------------------------------------

void TDrawGrid::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
  // The base grid draws nothing of its own; the cell is left to OnDrawCell.
  FOnDrawCell(this, col, row, rect, state);
}

void TDrawGrid::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  const int lw = LineWidth();
  // Colours go through StyleColor so they follow the active style.
  const TColor window = StyleColor(Color(), seClient);
  const TColor fixedLine = StyleColor(clBtnShadow, seClient);
  const TColor line = StyleColor(clBtnFace, seClient);
  // The background is filled first; the area past the last cell keeps the window colour.
  Fill(c, client, window);
  const TGridRect sel = Selection();
  for (int row = 0; row < FRowCount; ++row) {
    for (int col = 0; col < FColCount; ++col) {
      // Scrolled-out cells and cells past the client edge have empty rects and are skipped.
      const TRect r = CellRect(col, row);
      if (r.IsEmpty()) continue;
      const bool fixed = col < FFixedCols || row < FFixedRows;
      const bool current = col == FCol && row == FRow;
      TGridDrawState state;
      if (fixed) state.Include(gdFixed);
      // Fixed cells are never drawn as selected.
      if (!fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom)
        state.Include(gdSelected);
      if (current && Focused()) state.Include(gdFocused);
      // The lines right of and below the cell.
      const bool vert = FOptions.Contains(fixed ? goFixedVertLine : goVertLine);
      const bool horz = FOptions.Contains(fixed ? goFixedHorzLine : goHorzLine);
      // The vertical line runs on past the bottom by the line width, so it also covers the corner
      // where it meets the horizontal line.
      if (lw && vert) Fill(c, TRect(r.Right, r.Top, r.Right + lw, r.Bottom + lw), fixed ? fixedLine : line);
      if (lw && horz) Fill(c, TRect(r.Left, r.Bottom, r.Right + lw, r.Bottom + lw), fixed ? fixedLine : line);
      c->Font()->Assign(Font());
      if (fixed) {
        // The themed header part is drawn when it can be, with a plain fill in the fixed colour
        // otherwise.
        if (!DrawControlPart({Handle(), c->Handle(), r, TControlPart::HeaderItem, cpsNormal}))
          Fill(c, r, StyleColor(FFixedColor, seClient));
        c->Font()->SetColor(StyleColor(clBtnText, seFont));
      } else if (state.Contains(gdSelected) && (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) ||
                                                 FOptions.Contains(goRowSelect) || !Focused())) {
        Fill(c, r, StyleColor(clHighlight, seClient));
        c->Font()->SetColor(StyleColor(clHighlightText, seFont));
      } else {
        c->Font()->SetColor(StyleColor(Font()->Color(), seFont));
      }
      // No frame while the editor covers the cell.
      if (state.Contains(gdFocused) && !FEditing) {
        c->DrawFocusRect(r);
      }
      // With DefaultDrawing, or with no handler, the virtual DrawCell runs, and it calls the
      // handler itself. Otherwise only the handler runs, so a subclass's own drawing, such as
      // TStringGrid's text, is left out.
      if (FDefaultDrawing || !FOnDrawCell) {
        // A clear brush lets text go over the fill without a background of its own.
        c->Brush()->SetStyle(bsClear);
        DrawCell(col, row, r, state);
      } else {
        FOnDrawCell(this, col, row, r, state);
      }
    }
  }
  // Drawn last, so the move mark lies over the cells and lines.
  if (const TRect mark = MoveMarkRect(); !mark.IsEmpty()) Fill(c, mark, StyleColor(clHighlight, seClient));
}

// ---- TStringGrid --------------------------------------------------------------------------------

// A row's or a column's cells seen as a list of strings.
class TStringGrid::TLineStrings : public TStrings {
 public:
  TLineStrings(TStringGrid* grid, bool column, int index) : FGrid(grid), FColumn(column), FIndex(index) {}
  // A column has one string per row, and a row one string per column.
  int Count() const override { return FColumn ? FGrid->RowCount() : FGrid->ColCount(); }
  String Strings(int i) const override { return FGrid->Cell(ColOf(i), RowOf(i)); }
  void SetStrings(int i, StringView v) override { FGrid->SetCell(ColOf(i), RowOf(i), String(v)); }
  TObject* Objects(int i) const override { return FGrid->Objects(ColOf(i), RowOf(i)); }
  void SetObjects(int i, TObject* v) override { FGrid->SetObjects(ColOf(i), RowOf(i), v); }
  // Takes the first empty cell of the line, or gives -1 when every cell has text.
  int Add(StringView s) override {
    for (int i = 0; i < Count(); ++i)
      if (Strings(i).empty()) {
        SetStrings(i, s);
        return i;
      }
    return -1;
  }
  // Insert and Delete throw, since the number of cells follows the grid's size.
  void Insert(int, StringView) override { Fixed(); }
  void Delete(int) override { Fixed(); }
  // Empties every cell of the line and drops its objects.
  void Clear() override {
    for (int i = 0; i < Count(); ++i) SetStrings(i, u""), SetObjects(i, nullptr);
  }

 private:
  int Check(int i) const {
    // An index outside the line throws, naming the grid.
    if (i < 0 || i >= Count())
      throw EStringListError(u"Grid " + FGrid->Name() + u": cell index " + IntToStr(i) + u" out of bounds");
    return i;
  }
  int ColOf(int i) const { return FColumn ? FIndex : Check(i); }
  int RowOf(int i) const { return FColumn ? Check(i) : FIndex; }
  [[noreturn]] void Fixed() const {
    throw EStringListError(u"Grid " + FGrid->Name() + u": a row or column has a fixed number of cells");
  }
  TStringGrid* FGrid;
  bool FColumn;
  int FIndex;
};

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) {}

TStringGrid::~TStringGrid() = default;

TObject* TStringGrid::Objects(int col, int row) const {
  auto it = FObjects.find({col, row});
  // A cell with no object gives nullptr.
  return it == FObjects.end() ? nullptr : it->second;
}

void TStringGrid::SetObjects(int col, int row, TObject* value) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  // Setting null erases the entry, so the map holds only cells that have objects.
  if (value) FObjects[{col, row}] = value;
  else FObjects.erase({col, row});
}

TStrings* TStringGrid::Rows(int row) {
  if (row < 0 || row >= RowCount()) return nullptr;
  // One list per line, made on first use and kept in FLines keyed by whether it is a column and by
  // its index; later calls return the same pointer.
  auto& line = FLines[{false, row}];
  if (!line) line = std::make_unique<TLineStrings>(this, false, row);
  return line.get();
}

TStrings* TStringGrid::Cols(int col) {
  if (col < 0 || col >= ColCount()) return nullptr;
  auto& line = FLines[{true, col}];
  if (!line) line = std::make_unique<TLineStrings>(this, true, col);
  return line.get();
}

String TStringGrid::Cell(int col, int row) const {
  auto it = FCells.find({col, row});
  // A cell with nothing stored reads as an empty string.
  return it == FCells.end() ? String() : it->second;
}

void TStringGrid::SetCell(int col, int row, const String& value) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  // An empty value erases the entry, so FCells holds only cells that have text.
  if (value.empty())
    FCells.erase({col, row});
  else
    FCells[{col, row}] = value;
  // Only that cell is repainted, and only when there is a window and the cell is shown.
  const TRect r = CellRect(col, row);
  if (HWND h = HandleIfAllocated(); h && !r.IsEmpty()) InvalidateRect(h, &r, false);
}

void TStringGrid::ColumnMoved(int fromIndex, int toIndex) {
  // Text and objects follow the move before the event, so the handler already sees the moved
  // contents.
  MoveKeys(FCells, true, fromIndex, toIndex);
  MoveKeys(FObjects, true, fromIndex, toIndex);
  TDrawGrid::ColumnMoved(fromIndex, toIndex);
}

void TStringGrid::RowMoved(int fromIndex, int toIndex) {
  MoveKeys(FCells, false, fromIndex, toIndex);
  MoveKeys(FObjects, false, fromIndex, toIndex);
  TDrawGrid::RowMoved(fromIndex, toIndex);
}

void TStringGrid::SetEditText(int col, int row, const String& value) {
  // The text is stored in the cell, and then OnSetEditText is raised.
  SetCell(col, row, value);
  TDrawGrid::SetEditText(col, row, value);
}

// The text, clipped to the cell, two pixels in; then OnDrawCell over it.
void TStringGrid::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
  const String text = Cell(col, row);
  if (!text.empty()) {
    TCanvas* c = Canvas();
    // The height of a sample string centres the text vertically; TextRect clips it to the cell.
    const int h = c->TextHeight(u"Wg");
    c->TextRect(rect, rect.Left + ScaleValue(2), rect.Top + (rect.Height() - h) / 2, text);
  }
  TDrawGrid::DrawCell(col, row, rect, state);
}

void RegisterGridClasses() {
  // Runs once even if called from several threads. The edit classes are registered before the two
  // grid classes.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterEditClasses();
    RegisterClasses({&TDrawGrid::Class, &TStringGrid::Class});
  });
}

}  // namespace vcl
