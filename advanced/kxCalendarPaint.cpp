// The paint of the month calendar: the arrows of its buttons, and over the panel's background
// and border the header, the weekday names, the separator, the week numbers, the day grid with
// the selected day's cell and the today line. Text extents are kept between paints while the
// font and the scale stay the same.
#include <algorithm>
#include <cmath>

#include "advanced/kxCalendar.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/Graphic.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/SysUtils.h"

namespace kx {

using namespace vcl;

namespace {

// The mean of a colour's red, green and blue.
int Mean(TColor color) {
  const COLORREF c = ColorToRGB(color);
  return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

void SetBold(TCanvas* canvas, TFontStyles base, bool bold) {
  TFontStyles style = base;
  if (bold) style.Include(fsBold);
  else style.Exclude(fsBold);
  if (canvas->Font()->Style() != style) canvas->Font()->SetStyle(style);
}

}  // namespace

// ---- TkxCalButton ------------------------------------------------------------------------------

void TkxCalButton::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  TkxButton::DrawControl(canvas, state);
  if (!canvas || !canvas->Handle()) return;
  const TColor color = canvas->Font()->Color();
  const double scale = CurrentScaleFactor();
  const int w = Width(), h = Height();
  const TRect whole(0, 0, w, h);
  const TRect left(5, 0, w / 2, h), right(w / 2, 0, w - 5, h);
  switch (DrawCode) {
    case 0: DrawArrowGlyph(canvas, whole, color, scale, kxadLeft); break;
    case 1: DrawArrowGlyph(canvas, whole, color, scale, kxadRight); break;
    case 2:
      DrawArrowGlyph(canvas, left, color, scale, kxadLeft);
      DrawArrowGlyph(canvas, right, color, scale, kxadLeft);
      break;
    case 3:
      DrawArrowGlyph(canvas, left, color, scale, kxadRight);
      DrawArrowGlyph(canvas, right, color, scale, kxadRight);
      break;
    default: break;
  }
}

// ---- TkxMonthCalendar --------------------------------------------------------------------------

TSize TkxMonthCalendar::Extent(TCanvas* canvas, StringView text) {
  const bool bold = canvas->Font()->Style().Contains(fsBold);
  auto& cache = FExtents[bold ? 1 : 0];
  if (auto it = cache.find(String(text)); it != cache.end()) return it->second;
  ++FMeasureCount;
  TSize size{};
  GetTextExtentPoint32W(canvas->Handle(), text.data(), int(text.size()), &size);
  cache.emplace(String(text), size);
  return size;
}

size_t TkxMonthCalendar::DayNameLength(const std::array<String, 7>& names, int cellWidth) {
  TNameLengthKey key{FExtentKey, cellWidth, names};
  key.Font.Month = 0;
  if (key == FNameLengthKey) return FNameLength;
  FNameLengthKey = key;
  size_t longest = 0;
  for (const String& n : names) longest = std::max(longest, n.size());
  // The bold font and the cell at 100 %: the names keep 2 pixels clear on either side there.
  const int ppi = std::max(1, Font()->PixelsPerInch());
  TBitmap measure;
  TCanvas* c = measure.Canvas();
  c->Font()->Assign(Font());
  c->Font()->SetPixelsPerInch(96);
  c->Font()->SetHeight(MulDiv(Font()->Height(), 96, ppi));
  TFontStyles bold = Font()->Style();
  bold.Include(fsBold);
  c->Font()->SetStyle(bold);
  const int room = MulDiv(cellWidth, 96, ppi) - 4;
  auto fits = [&](size_t length) {
    return std::all_of(names.begin(), names.end(), [&](const String& n) {
      return c->TextWidth(n.substr(0, std::min(length, n.size()))) <= room;
    });
  };
  while (longest > 1 && !fits(longest)) --longest;
  FNameLength = longest;
  return longest;
}

void TkxMonthCalendar::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  TkxPanel::DrawControl(canvas, state);
  if (canvas && canvas->Handle()) DrawCalendar(canvas);
}

void TkxMonthCalendar::DrawCurrentDayCell(const TRect& rect, TCanvas* canvas) {
  TColor text;
  {
    TSavedCanvasDC saved(canvas);
    if (FStyleKind == kxpsEdit) {
      DrawItemSelection(canvas, rect, true, true, this);
      text = GetSelectionTextColor(this);
    } else {
      DrawToolButtonFace(canvas, rect, kxsPressed, this);
      text = GetToolButtonTextColor(kxsPressed, this);
    }
  }
  canvas->Font()->SetColor(text);
}

void TkxMonthCalendar::DrawCalendar(TCanvas* canvas) {
  const double scale = CurrentScaleFactor();
  const int width = Width();

  // 1. Colours.
  CalFontColor = FStyleKind == kxpsEdit ? GetEditTextColor(kxsNormal, this)
                                        : GetCheckBoxTextColor(kxsNormal, this);
  const TColor highlight = ColorToStyleColor(clHighlight, this);
  const bool dark = Mean(ColorToStyleColor(clBtnFace, this)) < 128;
  CalActiveFontColor = dark ? LighterColor(highlight, 30) : DarkerColor(highlight, 30);
  if (FColors.Text != clNone) CalFontColor = ColorToStyleColor(FColors.Text, this);
  FWeekColor = Mean(ColorToStyleColor(CalFontColor, this)) >= 127 ? DarkerColor(CalFontColor, 40)
                                                                  : LighterColor(CalFontColor, 40);

  // 2. The grid rectangle and the font; the kept extents go when the font, the scale or the
  //    month shown changed (each month has its own header text: kept across months they
  //    would grow with every month visited).
  AssignCanvasFont(canvas, Font());
  const TFontStyles base = Font()->Style();
  TExtentKey key{Font()->Name(), Font()->Height(), Font()->PixelsPerInch(), base, scale,
                 YearOf(FDate) * 12 + MonthOf(FDate)};
  if (!(key == FExtentKey)) {
    FExtentKey = key;
    FExtents[0].clear();
    FExtents[1].clear();
  }
  canvas->Brush()->SetStyle(bsClear);
  TRect r(0, 0, width, Height());
  if (FWeekNumbers) r.Left += width / 8;
  SetBold(canvas, base, false);
  const int lineH = Extent(canvas, u"Wq").cy;
  // The distances below are given at 100 % and scaled once each, so that the names, the
  // separator and the rows keep their places at every density.
  auto px = [scale](int v) { return int(std::lround(v * scale)); };
  BottomOffset = FShowToday ? lineH + px(7) : 0;
  r.Bottom -= BottomOffset;

  // The given backgrounds: the face, the header band down to just above the weekday names and
  //    the month beneath it down to the today line; the border goes over them again.
  const int namesY = r.Top + px(23 + 10);
  if (FColors.Back != clNone || FColors.TitleBack != clNone || FColors.MonthBack != clNone) {
    const int bandBottom = namesY - px(3);
    auto fill = [&](const TRect& area, TColor color) {
      if (color == clNone) return;
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(ColorToStyleColor(color, this));
      canvas->FillRect(area);
    };
    fill(TRect(0, 0, width, Height()), FColors.Back);
    fill(TRect(0, 0, width, bandBottom), FColors.TitleBack);
    fill(TRect(r.Left, bandBottom, width, r.Bottom), FColors.MonthBack);
    DrawBorder(canvas);
    canvas->Brush()->SetStyle(bsClear);
  }

  // 3. The header, centred on the whole control and, at least 5 pixels down, on the buttons'
  //    row (a fixed offset would leave it high beside the buttons at higher densities).
  SetBold(canvas, base, true);
  canvas->Font()->SetColor(FColors.TitleText != clNone ? ColorToStyleColor(FColors.TitleText, this)
                                                       : CalFontColor);
  const String header = FormatDateTime(u"MMMM, YYYY", FDate);
  const TSize headerSize = Extent(canvas, header);
  const int buttonsTop = FBtns[0]->Top(), buttonsH = FBtns[0]->Height();
  const int headerY = std::max(r.Top + 5, buttonsTop + (buttonsH - headerSize.cy) / 2);
  canvas->TextOut(width / 2 - headerSize.cx / 2, headerY, header);

  // 4. The weekday names, still bold.
  CellW = (r.Width() - 2) / 7;
  canvas->Font()->SetColor(CalFontColor);
  const TFormatSettings& fs = FormatSettings();
  int x = r.Left + 1;
  std::array<String, 7> names;
  for (int i = 0; i < 7; ++i) {
    String& name = names[size_t(i)];
    name = fs.ShortDayNames[(int(FFirstDayOfWeek) + i) % 7 + 1];
    if (FIsChina) {
      // "星期一" and the like: the third character alone tells the day.
      if (name.size() > 2) name = name.substr(2, 1);
    } else if (name.size() > 4) {
      name.resize(4);
    }
  }
  // One length of name for the row, the same at every density; should the names still be
  // wider than the cells here, they lose characters until they keep a pixel (at 100 %) clear on
  // either side, so they never run together.
  size_t longest = DayNameLength(names, CellW);
  for (String& n : names)
    if (n.size() > longest) n.resize(longest);
  const int nameRoom = CellW - 2 * std::max(1, int(std::lround(scale)));
  auto tooWide = [&] {
    return std::any_of(names.begin(), names.end(),
                       [&](const String& n) { return Extent(canvas, n).cx > nameRoom; });
  };
  while (longest > 1 && tooWide()) {
    --longest;
    for (String& n : names)
      if (n.size() > longest) n.resize(longest);
  }
  for (const String& name : names) {
    canvas->TextOut(x + CellW / 2 - Extent(canvas, name).cx / 2, namesY, name);
    x += CellW;
  }

  // 5. The separator under the names and the week-number line.
  BevelTop = namesY + lineH + px(1);
  RowsTop = BevelTop + px(3);
  canvas->Brush()->SetColor(CalFontColor);
  AlphaFillRect(canvas, TRect(r.Left + 5, BevelTop, width - 5, BevelTop + px(1)), 50);
  if (FWeekNumbers)
    AlphaFillRect(canvas, TRect(r.Left - 1, BevelTop + 5, r.Left, r.Bottom - 5), 50);
  canvas->Brush()->SetStyle(bsClear);

  // 6. and 7. The today line, bold with BoldDays.
  SetBold(canvas, base, FBoldDays);
  if (FShowToday) {
    const int tx = r.Left + 10 + (FWeekNumbers ? 0 : 5);
    const int ty = r.Bottom + px(2);
    const String today = DateToStr(vcl::Date());
    canvas->Font()->SetColor(FInTodayR ? CalActiveFontColor : CalFontColor);
    canvas->TextOut(tx, ty, today);
    const TSize e = Extent(canvas, today);
    FTodayR = TRect(tx, ty, tx + e.cx, ty + e.cy);
    const int grow = int(std::lround(scale));
    FTodayR.Inflate(grow, grow);
  } else {
    FTodayR = TRect();
  }

  // 8. and 9. The rows: week number, then the days.
  CellH = (r.Bottom - BevelTop - px(4)) / 6;
  const int year = YearOf(FDate), month = MonthOf(FDate), selected = DayOf(FDate);
  const int first = CalendarFirstCellDay(year, month, FFirstDayOfWeek);
  const int days = CalendarDaysInMonth(year, month);
  const bool focused = !FPopupMode && HandleAllocated() && Focused();
  std::array<int, 6> weeks{};
  if (FWeekNumbers) weeks = CalendarWeekNumbers(year, month, FFirstDayOfWeek);
  for (int row = 1; row <= 6; ++row) {
    const int b = RowsTop + row * CellH;
    if (FWeekNumbers && weeks[size_t(row - 1)] > 0) {
      SetBold(canvas, base, false);
      canvas->Font()->SetColor(FWeekColor);
      const String text = IntToStr(weeks[size_t(row - 1)]);
      const TSize e = Extent(canvas, text);
      canvas->TextOut(r.Left + 1 + CellW / 2 - e.cx / 2 - CellW - 2, b - CellH / 2 - e.cy / 2,
                      text);
    }
    for (int c = 0; c < 7; ++c) {
      const int d = first + c + 7 * (row - 1);
      if (d < 1 || d > days) continue;
      const int cx = r.Left + 1 + c * CellW;
      canvas->Font()->SetColor(CalFontColor);
      const bool isSelected = d == selected;
      const TRect cell(cx, b - CellH, cx + CellW, b + 1);
      if (isSelected) DrawCurrentDayCell(cell, canvas);
      SetBold(canvas, base, isSelected);
      const String text = IntToStr(d);
      const TSize e = Extent(canvas, text);
      canvas->TextOut(cx + CellW / 2 - e.cx / 2, b - CellH / 2 - e.cy / 2, text);
      // A focused calendar marks the day its keys move, in the colour of the day's number.
      if (isSelected && focused) DrawFocusRectDotted(canvas, cell, canvas->Font()->Color(), scale);
    }
  }
  canvas->Font()->SetColor(CalFontColor);
}

}  // namespace kx
