// TkxCustomListView and TkxListView: the item drawing at the item post-paint stage (background
// and alternate tints, selection, caption, sub-items with their progress and check cells, check
// box, image, grid lines), colours and messages, and the class metadata and registration.
#include "controls/kxListViews.h"

#include <algorithm>

#include "controls/kxFluentOpaque.h"
#include "draw/kxImageListGlyphs.h"
#include "draw/kxPaintCommon.h"
#include "draw/kxPixels.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Graphics.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListView.h"

namespace kx {

using namespace vcl;
using detail::Round;

int ProgressCellPosition(StringView text) {
  int value = 0;
  for (Char c : text) {
    if (c < u'0' || c > u'9') return 0;
    // Saturates: a long string of digits never overflows.
    value = std::min(100, value * 10 + int(c - u'0'));
  }
  return value;
}

// What one item's drawing shares between its steps.
struct TkxCustomListView::TPaintContext {
  TListItem* Item = nullptr;
  int Index = 0;
  TCustomDrawState State;
  TViewStyle View = vsIcon;
  double Scale = 1;
  int CheckSize = 13;
  TColor Text = clWindowText;  // the font colour F
  TColor Back = clWindow;      // B
  TColor Alternate = clWindow;  // A
  TColor Grid = clGray;        // G
  TColor Row = clWindow;       // the row's background: A for a tinted row, else B
  TRect Bounds, Icon, Label;   // D, I, L
  bool Selected = false;
  bool WholeSelected = false;  // icon view: the item is selected as a whole (W)
  int ClientWidth = 0;
};

// ---- construction and window ---------------------------------------------------------------------

TkxCustomListView::TkxCustomListView(TComponent* owner)
    : TCustomListView(owner), FAlive(std::make_shared<bool>(true)) {}

TkxCustomListView::~TkxCustomListView() {
  *FAlive = false;
  FDrawing = nullptr;
}

bool TkxCustomListView::LibraryDraws() const { return !FDefaultDraw || IsCustomStyle(this); }

bool TkxCustomListView::IsCustomDrawn() const { return LibraryDraws() || TCustomListView::IsCustomDrawn(); }

void TkxCustomListView::CreateParams(TCreateParams& params) {
  TCustomListView::CreateParams(params);
  AddFluentUIOpaqueParams(params, IsFluentUIOpaqueActive());
}

void TkxCustomListView::CreateWnd() {
  TCustomListView::CreateWnd();
  UpdateBrush();
  if (IsFluentUIOpaqueActive()) StartFluentUIOpaque(this);
}

void TkxCustomListView::Loaded() {
  TCustomListView::Loaded();
  // Windows XP's list view flickers with double buffering switched on from outside.
  if (IsWindowsXP() && DoubleBuffered()) SetDoubleBuffered(false);
}

void TkxCustomListView::UpdateBrush() {
  if (StyleElements().Contains(seClient)) Brush()->SetColor(ColorToStyleColor(Color(), this));
}

bool TkxCustomListView::IsFluentUIOpaqueActive() const { return FluentUIOpaqueActive(this, FFluentUIOpaque); }

void TkxCustomListView::SetFluentUIOpaque(bool value) { ChangeFluentUIOpaque(this, FFluentUIOpaque, value); }

void TkxCustomListView::FullRedraw() {
  if (!HandleAllocated()) return;
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

// ---- properties ------------------------------------------------------------------------------------

void TkxCustomListView::SetFlag(bool& field, bool value) {
  if (field == value) return;
  field = value;
  Invalidate();
}

void TkxCustomListView::SetColorField(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  Invalidate();
}

void TkxCustomListView::SetSelectionStyle(TkxSelectionStyle value) {
  if (value == FSelectionStyle) return;
  FSelectionStyle = value;
  Invalidate();
}

void TkxCustomListView::SetAlternateRow(bool value) { SetFlag(FAlternateRow, value); }
void TkxCustomListView::SetExtendedColumnDraw(bool value) { SetFlag(FExtendedColumnDraw, value); }
void TkxCustomListView::SetSelectionColor(TColor value) { SetColorField(FSelectionColor, value); }
void TkxCustomListView::SetSelectionTextColor(TColor value) { SetColorField(FSelectionTextColor, value); }

void TkxCustomListView::SetGridLines(bool value) {
  if (value == FGridLines) return;
  FGridLines = value;
  if (ViewStyle() == vsReport) Invalidate();
}

void TkxCustomListView::SetDefaultDraw(bool value) {
  if (value == FDefaultDraw) return;
  FDefaultDraw = value;
  // IsCustomDrawn follows the flag; under a custom style the library keeps drawing.
  if (ComponentState().Contains(csDesigning) || !IsCustomStyle(this)) Invalidate();
}

// ---- messages ------------------------------------------------------------------------------------

void TkxCustomListView::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CM_COLORCHANGED:
      TCustomListView::WndProc(m);
      if (StyleElements().Contains(seClient)) {
        UpdateBrush();
        Invalidate();
      }
      return;
    case CM_STYLECHANGED: {
      std::shared_ptr<bool> alive = FAlive;
      TCustomListView::WndProc(m);
      if (!*alive || ComponentState().Contains(csLoading)) return;
      UpdateBrush();
      // The columns take the new style's metrics and colours.
      if (ViewStyle() == vsReport) UpdateColumns();
      if (HandleAllocated()) InvalidateRect(Handle(), nullptr, true);
      return;
    }
    default: break;
  }
  TCustomListView::WndProc(m);
  if (m.Msg == WM_TIMER) FluentUIOpaqueTimer(this, m, IsFluentUIOpaqueActive());
}

void TkxCustomListView::CNNotify(TMessage& m) {
  auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
  if (hdr && hdr->code == NM_CUSTOMDRAW) {
    // The record tells the item's index to the drawing (no search through the items). A
    // handler may free the control meanwhile: nothing of it is touched then.
    std::shared_ptr<bool> alive = FAlive;
    FDrawRecord = reinterpret_cast<const NMLVCUSTOMDRAW*>(hdr);
    TCustomListView::CNNotify(m);
    if (*alive) FDrawRecord = nullptr;
    return;
  }
  TCustomListView::CNNotify(m);
}

void TkxCustomListView::Deletion(TListItem* item) {
  if (item == FDrawing) {
    FDrawing = nullptr;
    FDrawnItemDeleted = true;
  }
  TCustomListView::Deletion(item);
}

// An item that is not selected is filled whole (the row's last line is the grid line's) before
// the library draws it, so the window's own drawing of it would never show.
bool TkxCustomListView::PostPaintCoversItem(TListItem*, TCustomDrawState state) const {
  if (!LibraryDraws() || state.Contains(cdsSelected)) return false;
  return !FGridLines || (ViewStyle() == vsReport && Columns()->Count() > 0);
}

bool TkxCustomListView::StillDrawing() const { return FDrawing && HandleAllocated(); }

bool TkxCustomListView::CustomDrawItem(TListItem* item, TCustomDrawState state, TCustomDrawStage stage) {
  if (stage == cdPostPaint && LibraryDraws() && item) {
    std::shared_ptr<bool> alive = FAlive;
    const int index = FDrawRecord ? int(FDrawRecord->nmcd.dwItemSpec) : item->Index();
    FDrawnItemDeleted = false;
    FDrawing = item;
    DrawItem(item, index, state);
    // A handler run by the drawing freed the control or deleted the item: nothing more.
    if (!*alive) return false;
    FDrawing = nullptr;
    if (!HandleAllocated() || FDrawnItemDeleted) return false;
  }
  // The application's own events come after the library, so they may draw over it.
  return TCustomListView::CustomDrawItem(item, state, stage);
}

TRect TkxCustomListView::ItemRect(int index, int code) const {
  TRect r;
  r.Left = code;
  if (!Send(LVM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r))) return TRect();
  return r;
}

void TkxCustomListView::UpdateThirdImages() {
  FThirdImages = reinterpret_cast<HIMAGELIST>(
      Send(LVM_GETIMAGELIST, ViewStyle() == vsIcon ? LVSIL_NORMAL : LVSIL_SMALL));
  FThirdImageWidth = FThirdImageHeight = FThirdImagesCount = 0;
  if (!FThirdImages) return;
  ImageList_GetIconSize(FThirdImages, &FThirdImageWidth, &FThirdImageHeight);
  FThirdImagesCount = ImageList_GetImageCount(FThirdImages);
}

// ---- item drawing --------------------------------------------------------------------------------------

void TkxCustomListView::DrawItem(TListItem* item, int index, TCustomDrawState state) {
  std::shared_ptr<bool> alive = FAlive;
  TCanvas* canvas = Canvas();
  TPaintContext pc;
  pc.Item = item;
  pc.Index = index;
  pc.State = state;
  pc.View = ViewStyle();
  pc.Scale = ScaleFactor();
  pc.CheckSize = GetCheckBoxSize(this, pc.Scale);
  pc.ClientWidth = ClientWidth();
  pc.Bounds = ItemRect(index, LVIR_BOUNDS);
  if (pc.Bounds.IsEmpty()) return;
  pc.Icon = ItemRect(index, LVIR_ICON);
  pc.Label = ItemRect(index, LVIR_LABEL);

  // Colours: the text F, the background B, the alternate tint A and the grid colour G.
  const bool custom = IsCustomStyle(this);
  canvas->Font()->SetPixelsPerInch(CurrentPPI());
  canvas->Font()->Assign(Font());
  pc.Text = Font()->Color();
  if (custom && StyleElements().Contains(seFont)) pc.Text = GetEditTextColor(kxsNormal, this);
  if (!Enabled()) pc.Text = custom ? GetEditTextColor(kxsDisabled, this) : clGrayText;
  pc.Back = custom && StyleElements().Contains(seClient) ? ColorToStyleColor(Color(), this) : Color();
  pc.Alternate = ShadeColor(pc.Back);
  pc.Grid = MiddleColor(MiddleColor(MiddleColor(pc.Text, pc.Back), pc.Back), pc.Back);
  const bool alternate = pc.View == vsReport && FAlternateRow;
  pc.Row = alternate && (index & 1) ? pc.Alternate : pc.Back;
  canvas->Font()->SetColor(pc.Text);
  if (!SmallImages() && !LargeImages()) UpdateThirdImages();

  // The label: in list view as wide as the caption and 2 pixels, but never past the item.
  const String& caption = item->Caption();
  if (pc.View == vsList)
    pc.Label.Right = std::min(pc.Bounds.Right, pc.Label.Left + canvas->TextWidth(caption) + 2);
  else if (pc.View == vsIcon)
    pc.Label.Offset(2, 0);

  // The selection rectangle S.
  pc.Selected = state.Contains(cdsSelected);
  TRect sel;
  if (pc.View == vsIcon) {
    sel = pc.Label;
    if (!custom && StyleServicesEnabled(ControlStyleServices(this)) && !IsWindowsXP() &&
        FSelectionStyle == kxstStyled) {
      sel = pc.Bounds;
      pc.WholeSelected = pc.Selected;
    }
  } else if (pc.View == vsList) {
    sel = pc.Label;
    sel.Right = std::min(pc.Bounds.Right, sel.Right + (caption.empty() ? 20 : 4));
  } else {
    sel = ItemRect(index, LVIR_SELECTBOUNDS);
    sel.Left = pc.Label.Left;
  }
  if (pc.View == vsReport && FGridLines) {
    sel.Right -= 1;
    sel.Bottom -= 1;
  }

  if (pc.Selected && !sel.IsEmpty()) {
    if (alternate) {
      TRect row = pc.Bounds;
      row.Left = std::min(row.Left, 0);
      row.Right = std::max(row.Right, pc.ClientWidth);
      if (FGridLines) row.Bottom -= 1;
      detail::FillSolid(canvas, row, pc.Row);
    }
    if (!FItemBitmap) FItemBitmap = std::make_unique<TBitmap>();
    TBitmap* bitmap = FItemBitmap.get();
    detail::Make32(*bitmap, sel.Width(), sel.Height());
    TCanvas* bc = bitmap->Canvas();
    bc->Font()->SetPixelsPerInch(CurrentPPI());
    bc->Font()->Assign(Font());
    const TRect r(0, 0, sel.Width(), sel.Height());
    const bool focused = Focused();
    if (FSelectionStyle == kxstColor) {
      const TColor back = ColorToStyleColor(FSelectionColor == clNone ? clHighlight : FSelectionColor, this);
      bc->Font()->SetColor(
          ColorToStyleColor(FSelectionColor == clNone ? clHighlightText : FSelectionTextColor, this));
      if (focused || FShowFocusRect) {
        detail::FillSolid(bc, r, back);
      } else {
        detail::FillSolid(bc, r, pc.Back);
        bc->Brush()->SetColor(back);
        AlphaFillRect(bc, r, 200);
      }
    } else {
      detail::FillSolid(bc, r, pc.Back);
      bc->Font()->SetColor(GetSelectionTextColor(this));
      // With several selected items only the focused one has the focused look.
      DrawItemSelection(bc, r, focused && (!MultiSelect() || state.Contains(cdsFocused)), false, this);
    }
    if (focused && (state.Contains(cdsFocused) || !MultiSelect()) && FShowFocusRect) {
      TRect f = r;
      if (StyleServicesEnabled(ControlStyleServices(this)) && !IsWindowsXP() && !custom &&
          FSelectionStyle == kxstStyled)
        f.Inflate(-1, -1);
      DrawFocusRectDotted(bc, f, pc.Scale);
    }
    bc->Brush()->SetStyle(bsClear);
    TRect label = pc.Label;
    label.Offset(-sel.Left, -sel.Top);
    DrawCaption(bc, pc, label, true);
    bool still = true;
    if (pc.View == vsReport && RowSelect()) still = DrawSubItems(bc, pc, TPoint(-sel.Left, -sel.Top), false);
    if (!still || !*alive || !StillDrawing()) return;
    bc->Brush()->SetStyle(bsSolid);
    canvas->Draw(sel.Left, sel.Top, bitmap);
    // Without RowSelect the sub-items keep the row's background.
    if (pc.View == vsReport && !RowSelect() && !DrawSubItems(canvas, pc, TPoint(), true)) return;
  } else {
    TRect row = pc.Bounds;
    row.Bottom -= 1;
    if (alternate) {
      row.Left = std::min(row.Left, 0);
      row.Right = std::max(row.Right, pc.ClientWidth);
    }
    if (!FGridLines) row.Bottom = pc.Bounds.Bottom;
    detail::FillSolid(canvas, row, pc.Row);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(pc.Text);
    DrawCaption(canvas, pc, pc.Label, false);
    const bool still = pc.View != vsReport || DrawSubItems(canvas, pc, TPoint(), false);
    if (!still) return;
    canvas->Brush()->SetStyle(bsSolid);
  }
  if (!DrawImageAndCheck(canvas, pc)) return;
  if (pc.View == vsReport && FGridLines) DrawGridLines(canvas, pc);
}

void TkxCustomListView::DrawCaption(TCanvas* canvas, const TPaintContext& pc, TRect label, bool selected) {
  if (pc.View == vsReport) {
    DrawReportCaption(canvas, pc, label, selected);
    return;
  }
  const String& text = pc.Item->Caption();
  if (pc.View == vsIcon && IconOptions()->WrapText()) {
    label.Right -= 4;
    DrawWrappedCaption(canvas, text, label, selected);
    return;
  }
  // Cut to what lies right of the 2-pixel indent, so the text never leaves the item.
  String cut;
  DrawTextLine(canvas, FitTextToWidth(canvas, text, label.Width() - 2, cut), TRect(label.Left + 2, label.Top, label.Right, label.Bottom), UseRightToLeftReading(),
               true);
}

void TkxCustomListView::DrawReportCaption(TCanvas* canvas, const TPaintContext& pc, TRect label, bool selected) {
  const String& text = pc.Item->Caption();
  if (FExtendedColumnDraw && Columns()->Count() > 0) {
    const NativeInt tag = Columns()->Items(0)->Tag();
    if (tag == 1 || tag == 2) {
      TRect r = label;
      if (tag == 1) {
        r.Inflate(-2, -2);
        if (!selected) r.Left += 1;
      }
      DrawExtendedCell(canvas, pc, tag, text, r);
      return;
    }
  }
  // One line when it fits, else wrapped when that fits the row, else one line with an ellipsis.
  HDC dc = canvas->Handle();
  TRect r(label.Left + 3, label.Top, label.Right, label.Bottom);
  if (r.Width() <= 0 || text.empty()) return;
  UINT format = DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE;
  if (canvas->TextWidth(text) > r.Width()) {
    TRect wrapped = r;
    DrawTextW(dc, text, &wrapped, DT_NOPREFIX | DT_WORDBREAK | DT_CALCRECT);
    if (wrapped.Height() <= r.Height() && wrapped.Width() <= r.Width()) {
      r.Top += (r.Height() - wrapped.Height()) / 2;
      format = DT_NOPREFIX | DT_WORDBREAK;
    } else {
      format |= DT_END_ELLIPSIS;
    }
  }
  if (UseRightToLeftReading()) format |= DT_RTLREADING | DT_RIGHT;
  DrawTextW(dc, text, &r, format);
}

void TkxCustomListView::DrawWrappedCaption(TCanvas* canvas, String text, TRect label, bool selected) {
  HDC dc = canvas->Handle();
  if (label.Width() <= 0 || text.empty()) return;
  UINT format = DT_NOPREFIX | DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL;
  if (UseRightToLeftReading()) format |= DT_RTLREADING;
  // The height and width the text takes, wrapped at the label's width.
  auto measure = [&](StringView s) {
    TRect m(0, 0, label.Width(), 0);
    DrawTextW(dc, s, &m, format | DT_CALCRECT);
    return m;
  };
  auto fits = [&](StringView s) {
    const TRect m = measure(s);
    return m.Height() <= label.Height() && m.Width() <= label.Width();
  };
  if (!selected && !fits(text)) {
    // The longest prefix that still fits with "..." after it: the fit only shrinks as the
    // prefix grows, so a binary search finds it.
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
      const int mid = (lo + hi + 1) / 2;
      if (fits(text.substr(0, size_t(mid)) + u"...")) lo = mid;
      else hi = mid - 1;
    }
    // Never half of a surrogate pair.
    if (lo > 0 && lo < int(text.size()) && (text[size_t(lo)] & 0xFC00) == 0xDC00) --lo;
    text = text.substr(0, size_t(lo)) + u"...";
  }
  TRect r = label;
  DrawTextW(dc, text, &r, format);
}

bool TkxCustomListView::DrawExtendedCell(TCanvas* canvas, const TPaintContext& pc, NativeInt tag, StringView text,
                                         TRect rect) {
  if (tag != 1 && tag != 2) return false;
  if (text == u"-") return true;
  if (tag == 1) {
    DrawProgressBar(canvas, rect, 0, 100, ProgressCellPosition(text), this);
  } else {
    DrawListCheckBox(canvas, rect, kxsNormal, text == u"1" ? cbChecked : cbUnchecked, Enabled(), this, pc.Scale);
  }
  return true;
}

bool TkxCustomListView::DrawSubItems(TCanvas* canvas, const TPaintContext& pc, TPoint offset, bool fill) {
  std::shared_ptr<bool> alive = FAlive;
  TListItem* item = pc.Item;
  const int columns = Columns()->Count();
  const bool rtl = UseRightToLeftReading();
  for (int i = 0; i + 1 < columns; ++i) {
    if (i >= item->SubItems()->Count()) break;
    // The cell as the header shows it: cells follow the columns' display order.
    TRect cell;
    cell.Top = i + 1;
    cell.Left = LVIR_BOUNDS;
    if (!Send(LVM_GETSUBITEMRECT, WPARAM(pc.Index), reinterpret_cast<LPARAM>(&cell))) continue;
    cell.Offset(offset.X, offset.Y);
    if (fill) {
      TRect f = cell;
      if (FGridLines) f.Bottom -= 1;
      detail::FillSolid(canvas, f, pc.Row);
      canvas->Brush()->SetStyle(bsClear);
    }
    TRect content(cell.Left + 3, cell.Top, cell.Right - 3, cell.Bottom - (FGridLines ? 1 : 0));
    if (content.Width() <= 0) continue;
    TListColumn* column = Columns()->Items(i + 1);
    const String& text = item->SubItemText(i);
    if (FOnDrawSubItem) {
      FOnDrawSubItem(this, item, i + 1, pc.State, canvas, content);
      if (!*alive || !StillDrawing()) return false;
      continue;
    }
    const NativeInt tag = FExtendedColumnDraw ? column->Tag() : 0;
    if (tag == 1 || tag == 2) {
      TRect r = content;
      if (tag == 1) {
        r.Left -= 1;
        r.Top += 2;
        r.Bottom -= FGridLines ? 1 : 2;
      }
      DrawExtendedCell(canvas, pc, tag, text, r);
      continue;
    }
    TCustomImageList* images = SmallImages();
    const int image = item->SubItemImages(i);
    if (images && image >= 0 && image < images->Count()) {
      DrawImageListGlyph(canvas, content.Left, content.Top + (content.Height() - images->Height()) / 2, image,
                         images, Enabled() ? kxglEnabled : kxglDisabled);
      content.Left += images->Width() + 3;
    }
    String cut;
    DrawTextAligned(canvas, FitTextToWidth(canvas, text, content.Width(), cut), content, column->Alignment(), rtl, false);
  }
  return true;
}

bool TkxCustomListView::DrawImageAndCheck(TCanvas* canvas, const TPaintContext& pc) {
  std::shared_ptr<bool> alive = FAlive;
  TListItem* item = pc.Item;
  const int c = pc.CheckSize;
  TRect icon = pc.Icon;
  if (Checkboxes() && !IsWindowsXP()) {
    if (pc.View == vsSmallIcon) icon.Left += c + 3;
    else if (pc.View == vsIcon) icon.Left += c / 2 + 1;
  }
  // The image; in icon view `x` is where it starts (-1: no image).
  int x = -1;
  TCustomImageList* images = pc.View == vsIcon ? LargeImages() : SmallImages();
  const int index = item->ImageIndex();
  if (FOnDrawItemImage) {
    FOnDrawItemImage(item, canvas, icon);
    if (!*alive || !StillDrawing()) return false;
  } else {
    int width = 0, height = 0, count = 0;
    if (images) {
      width = images->Width();
      height = images->Height();
      count = images->Count();
    } else if (!SmallImages() && !LargeImages() && FThirdImages) {
      width = FThirdImageWidth;
      height = FThirdImageHeight;
      count = FThirdImagesCount;
    }
    if (index >= 0 && index < count) {
      int y;
      if (pc.View == vsIcon) {
        x = icon.Left + icon.Width() / 2 - width / 2;
        y = icon.Top + 2;
      } else {
        x = icon.Left;
        y = images ? icon.Top + (icon.Height() - height) / 2 : icon.Top;
      }
      // The native image (and its highlight) is covered, unless the item is selected as a whole.
      if (!pc.WholeSelected) detail::FillSolid(canvas, TRect::FromSize(x, y, width, height), pc.Row);
      if (images)
        DrawImageListGlyph(canvas, x, y, index, images, Enabled() ? kxglEnabled : kxglDisabled);
      else
        ImageList_DrawEx(FThirdImages, index, canvas->Handle(), x, y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
      if (pc.View != vsIcon) x = -1;
    }
  }
  if (!Checkboxes()) return true;
  TRect box;
  if (pc.View != vsIcon) {
    box = TRect(icon.Left - c - 2, pc.Bounds.Top, icon.Left - 1, pc.Bounds.Bottom);
  } else if (x >= 0) {
    box = IsWindowsXP() ? TRect(x - c - 3, pc.Label.Top - c - 3, x - 3, pc.Label.Top)
                        : TRect(x - c - 3, icon.Top, x - 3, pc.Label.Top);
  } else {
    const int mid = (pc.Bounds.Left + pc.Bounds.Right) / 2;
    box = TRect(mid - (c + 3) / 2, pc.Bounds.Top, mid - (c + 3) / 2 + c + 3, pc.Label.Top);
  }
  // The window's state image at the known index (the item's own Checked would look for its
  // index among all the items).
  const UINT stateImage = UINT(Send(LVM_GETITEMSTATE, WPARAM(pc.Index), LVIS_STATEIMAGEMASK)) >> 12;
  const TCheckBoxState check = stateImage == 2 ? cbChecked : cbUnchecked;
  if (pc.View == vsReport) {
    box.Offset(-std::min(2, std::max(0, box.Left)), 0);
    // The native box under it goes: the slot takes the row's background first.
    TRect slot = box;
    if (FGridLines) slot.Bottom -= 1;
    detail::FillSolid(canvas, slot, pc.Row);
    DrawListCheckBox(canvas, box, kxsNormal, check, Enabled(), this, pc.Scale);
  } else {
    if (!pc.WholeSelected) detail::FillSolid(canvas, box, pc.Back);
    DrawCheckBox(canvas, box, Enabled() ? kxsNormal : kxsDisabled, check, this, pc.Scale);
  }
  return true;
}

TRect TkxCustomListView::CheckBoxRect(TListItem* item) {
  if (!item || !Checkboxes() || !HandleAllocated()) return TRect();
  const int index = item->Index();
  const TRect bounds = ItemRect(index, LVIR_BOUNDS);
  if (bounds.IsEmpty()) return TRect();
  const int size = GetCheckBoxSize(this, ScaleFactor());
  const int c = size;
  TRect icon = ItemRect(index, LVIR_ICON);
  const TViewStyle view = ViewStyle();
  if (view == vsSmallIcon && !IsWindowsXP()) icon.Left += c + 3;
  if (view == vsIcon) return TRect();  // placed by the image; see DrawImageAndCheck
  TRect box(icon.Left - c - 2, bounds.Top, icon.Left - 1, bounds.Bottom);
  if (view == vsReport) box.Offset(-std::min(2, std::max(0, box.Left)), 0);
  // The style's box inside the slot, as the check-box routines place it.
  int left = box.Left;
  if (left + size > box.Right) left = box.Right - size;
  return TRect::FromSize(left, box.Top + (box.Height() - size) / 2, size, size);
}

void TkxCustomListView::DrawGridLines(TCanvas* canvas, const TPaintContext& pc) {
  const int columns = Columns()->Count();
  if (!columns) return;
  auto line = [&](const TRect& r) { detail::FillSolid(canvas, r, pc.Grid); };
  // A vertical line at each column's right edge, in the header's order.
  for (int k = 0; k < columns; ++k) {
    TRect cell;
    cell.Top = k;
    cell.Left = LVIR_BOUNDS;
    if (k == 0) {
      // Column 0's bounds are the whole row: its cell ends where the label does.
      cell = pc.Label;
    } else if (!Send(LVM_GETSUBITEMRECT, WPARAM(pc.Index), reinterpret_cast<LPARAM>(&cell))) {
      continue;
    }
    line(TRect(cell.Right - 1, pc.Bounds.Top, cell.Right, pc.Bounds.Bottom));
  }
  const int left = std::min(pc.Bounds.Left, 0), right = std::max(pc.Bounds.Right, pc.ClientWidth);
  line(TRect(left, pc.Bounds.Bottom - 1, right, pc.Bounds.Bottom));
  if (pc.Index == 0) line(TRect(left, pc.Bounds.Top - 1, right, pc.Bounds.Top));
}

// ---- class metadata and registration ------------------------------------------------------------------

const TClass TkxCustomListView::Class =
    TClass::Define<TkxCustomListView, TCustomListView>(u"TkxCustomListView", [](auto& c) {
      using T = TkxCustomListView;
      c.Property(u"AlternateRow", &T::AlternateRow, &T::SetAlternateRow).Default(false);
      c.Property(u"DefaultDraw", &T::DefaultDraw, &T::SetDefaultDraw).Default(false);
      c.Property(u"ExtendedColumnDraw", &T::ExtendedColumnDraw, &T::SetExtendedColumnDraw).Default(false);
      c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
      c.Property(u"GridLines", &T::GridLines, &T::SetGridLines).Default(false);
      c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxstStyled);
      c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor).Default(clNone);
      c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
          .Default(clHighlightText);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"OnDrawSubItem", &T::FOnDrawSubItem);
      c.Property(u"OnDrawItemImage", &T::FOnDrawItemImage);
    });

const TClass TkxListView::Class = TClass::Define<TkxListView, TkxCustomListView>(u"TkxListView");

void RegisterKxListViewClasses() {
  RegisterListViewClasses();
  RegisterClasses({&TkxCustomListView::Class, &TkxListView::Class});
}

}  // namespace kx
