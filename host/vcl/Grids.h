// Grids: TDrawGrid (rows and columns of cells its owner paints, with fixed rows and columns
// that stay in place while the rest scrolls) and TStringGrid (a draw grid that holds a string
// per cell and edits it in place).
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "host/vcl/Mask.h"

namespace vcl {

enum TGridOption {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
  goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
  goAlwaysShowEditor, goThumbTracking, goFixedColClick, goFixedRowClick, goFixedHotTrack
};
constexpr TEnumNames EnumNames(TGridOption) {
  return {u"TGridOption",
          u"goFixedVertLine goFixedHorzLine goVertLine goHorzLine goRangeSelect goDrawFocusSelected "
          u"goRowSizing goColSizing goRowMoving goColMoving goEditing goTabs goRowSelect "
          u"goAlwaysShowEditor goThumbTracking goFixedColClick goFixedRowClick goFixedHotTrack"};
}
using TGridOptions = TSet<TGridOption>;
enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed, gdHotTrack, gdPressed };
constexpr TEnumNames EnumNames(TGridDrawStateItem) {
  return {u"TGridDrawStateItem", u"gdSelected gdFocused gdFixed gdHotTrack gdPressed"};
}
using TGridDrawState = TSet<TGridDrawStateItem>;

using TDrawCellEvent = TEvent<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = TEvent<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
// A block of cells, corners included.
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

using TSetEditEvent = TEvent<void(TObject* Sender, int ACol, int ARow, const String& Value)>;
// Asked for a cell's editor text or edit mask: Value comes in as the grid has it.
using TGetEditEvent = TEvent<void(TObject* Sender, int ACol, int ARow, String& Value)>;
// A column or row moved from one index to another.
using TMovedEvent = TEvent<void(TObject* Sender, int FromIndex, int ToIndex)>;

class TDrawGrid : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TDrawGrid(TComponent* owner);
  ~TDrawGrid() override;

  // ---- shape ----
  // At least one column and row; the fixed ones stay below the counts (a count that would leave
  // no room for them is refused).
  int ColCount() const { return FColCount; }
  void SetColCount(int v);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int v);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int v);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int v);
  // Sizes in pixels at the control's density; a column or row without a size of its own has
  // the default. Sizes below 0 are taken as 0 (a hidden column or row).
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int v);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int v);
  int ColWidth(int col) const;
  void SetColWidth(int col, int v);
  int RowHeight(int row) const;
  void SetRowHeight(int row, int v);
  // The width of the lines between cells (0: none).
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int v);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions v);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor v);
  // Off, cells are left to OnDrawCell alone (the background still filled).
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool v) { FDefaultDrawing = v; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v);

  // ---- the current cell and scrolling ----
  int Col() const { return FCol; }
  void SetCol(int v) { FocusCell(v, FRow); }
  int Row() const { return FRow; }
  void SetRow(int v) { FocusCell(FCol, v); }
  // The first scrolling column and row shown.
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int v);
  int TopRow() const { return FTopRow; }
  void SetTopRow(int v);
  // Columns and rows (past the fixed ones) that fit wholly in the client area, at least one.
  int VisibleColCount() const;
  int VisibleRowCount() const;
  // A cell's rectangle in client coordinates; empty when it is scrolled out of sight.
  TRect CellRect(int col, int row) const;
  // The cell under a client point: false (and -1, -1) outside every cell.
  bool MouseToCell(int x, int y, int& col, int& row) const;
  // Moves the current cell there (kept past the fixed ones) when OnSelectCell allows it, and
  // scrolls it into sight; the selection becomes that cell. Returns whether the current cell
  // is now there.
  bool FocusCell(int col, int row);
  // The selected block: from the cell where a range selection started to the current cell
  // (with goRangeSelect, Shift with the arrow keys or a click, or a drag, stretch it); with
  // goRowSelect whole rows. Setting it (kept inside the scrolling cells) makes its top-left
  // the anchor and its bottom-right the current cell.
  TGridRect Selection() const;
  void SetSelection(const TGridRect& r);

  // ---- in-place editing (goEditing) ----
  bool EditorMode() const;
  // Shows the editor over the current cell with the cell's text, or closes it, keeping what
  // was typed.
  void SetEditorMode(bool v);
  // The in-place editor while it shows, else nullptr.
  TCustomEdit* InplaceEditor() const;

  // ---- moving columns and rows (goColMoving / goRowMoving: dragged by their fixed cell) ----
  // Moves a scrolling column or row to another index, its size and contents with it; the
  // others between shift by one. Out of range or fixed: nothing. Raises OnColumnMoved /
  // OnRowMoved.
  void MoveColumn(int fromIndex, int toIndex);
  void MoveRow(int fromIndex, int toIndex);
  // While a column or row is dragged, the bar marking where it will land (on the edge of the
  // cell it would take the place of, on the side it comes from); empty otherwise.
  TRect MoveMarkRect() const;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;

  const TDrawCellEvent& OnDrawCell() const { return FOnDrawCell; }
  void SetOnDrawCell(const TDrawCellEvent& e) { FOnDrawCell = e; }
  const TSelectCellEvent& OnSelectCell() const { return FOnSelectCell; }
  void SetOnSelectCell(const TSelectCellEvent& e) { FOnSelectCell = e; }
  const TSetEditEvent& OnSetEditText() const { return FOnSetEditText; }
  void SetOnSetEditText(const TSetEditEvent& e) { FOnSetEditText = e; }
  // The text the editor opens with (a string grid's cell comes in), and the edit mask it
  // follows (see TEditMaskInfo; empty: none).
  TGetEditEvent OnGetEditText;
  TGetEditEvent OnGetEditMask;
  // Raised when LeftCol or TopRow changes.
  TNotifyEvent OnTopLeftChanged;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void DefineProperties(TFiler* filer) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(Char& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  // Whether the current cell may move there; raises OnSelectCell.
  virtual bool SelectCell(int col, int row);
  // Paints a cell: the default look, then OnDrawCell.
  virtual void DrawCell(int col, int row, TRect rect, TGridDrawState state);
  // The text the editor starts with, and takes what it holds when it closes.
  virtual String GetEditText(int col, int row) { return String(); }
  virtual void SetEditText(int col, int row, const String& value);
  // The edit mask of a cell's editor: OnGetEditMask's answer.
  virtual String GetEditMask(int col, int row);
  // A column or row has moved (sizes and the current cell done); raises the event. A grid
  // holding contents moves them first.
  virtual void ColumnMoved(int fromIndex, int toIndex);
  virtual void RowMoved(int fromIndex, int toIndex);

 private:
  class TInplaceEdit;
  int LineWidth() const;
  // Where the scrolling part starts (past the fixed columns / rows), in client pixels.
  int FixedWidth() const;
  int FixedHeight() const;
  void MakeVisible(int col, int row);
  void UpdateScrollBars();
  void Scroll(int bar, int code);
  void CloseEditor(bool keep);
  // GetEditText, then OnGetEditText.
  String EditTextOf(int col, int row);
  void PlaceEditor();
  // The column whose right edge is within a few pixels of x in the fixed rows (goColSizing),
  // or the row whose bottom edge is near y in the fixed columns (goRowSizing); -1 for none.
  int SizingColAt(int x, int y) const;
  int SizingRowAt(int x, int y) const;
  // Moves the current cell; Extend keeps the anchor, so the selection stretches.
  enum class TCellMove { Jump, Extend };
  bool MoveTo(int col, int row, TCellMove how);
  // With goEditing and goAlwaysShowEditor, opens the editor while the grid has the focus.
  void ShowEditorIfAlways();
  // The index a column or row of a drag lands on: the one under the point, kept scrolling.
  int MoveTargetCol(int x) const;
  int MoveTargetRow(int y) const;

  int FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
  int FDefaultColWidth = 64, FDefaultRowHeight = 24, FGridLineWidth = 1;
  std::vector<int> FColWidths, FRowHeights;  // empty: all default
  TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TColor FFixedColor = clBtnFace;
  bool FDefaultDrawing = true;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  int FCol = 1, FRow = 1, FLeftCol = 1, FTopRow = 1;
  TInplaceEdit* FEditor = nullptr;
  bool FEditing = false;
  int FSizingCol = -1, FSizingRow = -1, FSizingStart = 0, FSizingWidth = 0;
  int FAnchorCol = 1, FAnchorRow = 1;
  bool FSelecting = false;  // a drag stretching the selection
  int FMovingCol = -1, FMovingRow = -1;  // a column or row being dragged by its fixed cell
  int FMoveTarget = -1;                  // where it would land now
  int FWheel = 0;  // wheel turns short of a notch
  TDrawCellEvent FOnDrawCell;
  TSelectCellEvent FOnSelectCell;
  TSetEditEvent FOnSetEditText;
};

class TStringGrid : public TDrawGrid {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TStringGrid(TComponent* owner);
  ~TStringGrid() override;

  // The text of a cell (empty for one never written; out of the grid: empty, and not kept).
  String Cell(int col, int row) const;
  void SetCell(int col, int row, const String& value);
  // An object kept with a cell (not owned, not stored); nullptr for none.
  TObject* Objects(int col, int row) const;
  void SetObjects(int col, int row, TObject* value);
  // A row's or a column's cells as a list of strings that reads and writes the grid: as many
  // lines as cells; Add fills the first empty cell (-1 when none is left), Clear empties them
  // all, Insert and Delete raise EStringListError. nullptr out of the grid.
  TStrings* Rows(int row);
  TStrings* Cols(int col);

 protected:
  void DrawCell(int col, int row, TRect rect, TGridDrawState state) override;
  String GetEditText(int col, int row) override { return Cell(col, row); }
  void SetEditText(int col, int row, const String& value) override;
  void ColumnMoved(int fromIndex, int toIndex) override;
  void RowMoved(int fromIndex, int toIndex) override;

 private:
  class TLineStrings;
  std::map<std::pair<int, int>, String> FCells;
  std::map<std::pair<int, int>, TObject*> FObjects;
  std::map<std::pair<bool, int>, std::unique_ptr<TLineStrings>> FLines;  // (column?, index)
};

void RegisterGridClasses();

}  // namespace vcl
