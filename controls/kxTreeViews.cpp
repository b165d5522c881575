// TkxCustomTreeView and TkxTreeView: the item drawing in the advanced custom-draw hook (lines,
// expand buttons, check boxes, images, text and selection), checking with its propagation
// and veto, colours, and the class metadata and registration of the tree.
#include "controls/kxTreeViews.h"

#include <algorithm>
#include <vector>

#include "controls/kxFluentOpaque.h"
#include "controls/kxScrollingStyleHooks.h"
#include "draw/kxImageListGlyphs.h"
#include "draw/kxPaintCommon.h"
#include "draw/kxPixels.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Graphics.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/TreeView.h"

namespace kx {

using namespace vcl;
using detail::Round;

namespace {

bool IsLight(TColor color) {
  COLORREF c = COLORREF(ColorToRGB(color));
  return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3 >= 128;
}

// One pixel of a dotted line.
void Dot(TCanvas* canvas, int x, int y, TColor color) { SetPixelV(canvas->Handle(), x, y, COLORREF(ColorToRGB(color))); }

// Dotted lines: every second pixel, on a fixed phase (`phase` is a coordinate on the line that
// carries a dot), so the pieces drawn row by row join into one line and meet at their corners.
void DottedVert(TCanvas* canvas, int x, int y0, int y1, int phase, TColor color) {
  for (int y = y0 + ((y0 - phase) & 1); y < y1; y += 2) Dot(canvas, x, y, color);
}
void DottedHorz(TCanvas* canvas, int y, int x0, int x1, int phase, TColor color) {
  for (int x = x0 + ((x0 - phase) & 1); x < x1; x += 2) Dot(canvas, x, y, color);
}

// A filled triangle pointing right or down, centred on (cx, cy): the rows of the arrow glyphs'
// sizing rule growing by 2 pixels, as deep before the centre as behind it (the tip takes the
// odd line); the edge pixels of every line and the whole base in `edge`, the inside in `fill`.
void DrawTreeArrow(TCanvas* canvas, int cx, int cy, double scale, TkxArrowDirection direction,
                   TColor fill, TColor edge) {
  const int lines = ArrowGlyphMetrics(scale).Rows;
  const int tip = lines / 2;
  for (int k = 0; k < lines; ++k) {
    const bool base = k == lines - 1;
    // Line k runs across the arrow from -k to +k around the centre line.
    for (int j = -k; j <= k; ++j) {
      TColor c = base || j == -k || j == k ? edge : fill;
      if (direction == kxadRight) detail::FillSolid(canvas, TRect(cx + tip - k, cy + j, cx + tip - k + 1, cy + j + 1), c);
      else detail::FillSolid(canvas, TRect(cx + j, cy + tip - k, cx + j + 1, cy + tip - k + 1), c);
    }
  }
}

// The classic box of an expand button, its centre pixel at (cx, cy) and its side 2 x half - 1:
// a one-pixel frame (thicker from scale 2 on) in `frame` around `back`, with a minus, and for
// a collapsed node a plus, in `glyph`.
void DrawTreeBox(TCanvas* canvas, int cx, int cy, int half, double scale, bool expanded,
                 TColor frame, TColor back, TColor glyph) {
  TRect box(cx - half + 1, cy - half + 1, cx + half, cy + half);
  const int t = std::max(1, int(scale));
  detail::FillSolid(canvas, box, frame);
  detail::FillSolid(canvas, TRect(box.Left + t, box.Top + t, box.Right - t, box.Bottom - t), back);
  const int arm = std::max(1, half - t - std::max(1, int(scale)) - 1);
  const int g = scale >= 2.5 ? 1 : 0;  // half the glyph's stroke beyond its centre line
  detail::FillSolid(canvas, TRect(cx - arm, cy - g, cx + arm + 1, cy + g + 1), glyph);
  if (!expanded) detail::FillSolid(canvas, TRect(cx - g, cy - arm, cx + g + 1, cy + arm + 1), glyph);
}

}  // namespace

// The colours of one item: text, background (B) and the mid colour of lines and glyphs (M).
struct TkxCustomTreeView::TItemColors {
  TColor Text = clWindowText;
  TColor Back = clWindow;
  TColor Mid = clGray;
};

// ---- construction and window ---------------------------------------------------------------------

TkxCustomTreeView::TkxCustomTreeView(TComponent* owner) : TCustomTreeView(owner) {
  UpdateDrawHandler();
}

TkxCustomTreeView::~TkxCustomTreeView() {
  if (FButtonImages) FButtonImages->RemoveFreeNotification(this);
}

void TkxCustomTreeView::UpdateDrawHandler() {
  if (FDefaultDraw && !IsCustomStyle(this)) SetOnAdvancedCustomDrawItem(nullptr);
  else SetOnAdvancedCustomDrawItem(TTVAdvancedCustomDrawItemEvent(this, &TkxCustomTreeView::AdvancedCustomDrawItem));
}

void TkxCustomTreeView::CreateParams(TCreateParams& params) {
  TCustomTreeView::CreateParams(params);
  AddFluentUIOpaqueParams(params, IsFluentUIOpaqueActive());
}

void TkxCustomTreeView::CreateWnd() {
  TCustomTreeView::CreateWnd();
  UpdateDrawHandler();
  UpdateBrush();
  UpdateItemHeight();
  if (IsFluentUIOpaqueActive()) StartFluentUIOpaque(this);
}

void TkxCustomTreeView::UpdateBrush() {
  if (StyleElements().Contains(seClient)) Brush()->SetColor(ColorToStyleColor(Color(), this));
}

bool TkxCustomTreeView::IsFluentUIOpaqueActive() const { return FluentUIOpaqueActive(this, FFluentUIOpaque); }

void TkxCustomTreeView::SetFluentUIOpaque(bool value) { ChangeFluentUIOpaque(this, FFluentUIOpaque, value); }

void TkxCustomTreeView::FullRedraw() {
  if (!HandleAllocated()) return;
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void TkxCustomTreeView::Notification(TComponent* component, TOperation operation) {
  TCustomTreeView::Notification(component, operation);
  if (operation == opRemove && component == FButtonImages) {
    FButtonImages = nullptr;
    Invalidate();
  }
}

// ---- properties ------------------------------------------------------------------------------------

void TkxCustomTreeView::SetInt(int& field, int value) {
  if (field == value) return;
  field = value;
  Invalidate();
}

void TkxCustomTreeView::SetColorField(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  Invalidate();
}

void TkxCustomTreeView::SetButtonImages(TCustomImageList* value) {
  if (value == FButtonImages) return;
  if (FButtonImages) FButtonImages->RemoveFreeNotification(this);
  FButtonImages = value;
  if (FButtonImages) FButtonImages->FreeNotification(this);
  Invalidate();
}

void TkxCustomTreeView::SetSelectionStyle(TkxSelectionStyle value) {
  if (value == FSelectionStyle) return;
  FSelectionStyle = value;
  Invalidate();
}

void TkxCustomTreeView::SetButtonStyle(TkxExpandButtonStyle value) {
  if (value == FButtonStyle) return;
  FButtonStyle = value;
  Invalidate();
}

void TkxCustomTreeView::SetDefaultDraw(bool value) {
  if (value == FDefaultDraw) return;
  FDefaultDraw = value;
  if (ComponentState().Contains(csDesigning) || !IsCustomStyle(this)) {
    UpdateDrawHandler();
    Invalidate();
  }
}

// ---- checking ----------------------------------------------------------------------------------------

bool TkxCustomTreeView::GetChecked(TTreeNode* node) {
  if (!node || !HandleAllocated() || !node->ItemId()) return node && node->StateIndex() == 2;
  UINT native = STATEIMAGEMASKTOINDEX(UINT(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node->ItemId()), TVIS_STATEIMAGEMASK)));
  if (native == 2) return true;
  if (native == 0 && node->StateIndex() == 2) {
    // The node says checked while the window shows no state: the window follows the node, and
    // the node is checked.
    SetStateQuietly(node, true);
    return true;
  }
  return false;
}

void TkxCustomTreeView::SetStateQuietly(TTreeNode* node, bool checked) {
  TFlagScope setting(FCheckSetting);
  node->SetStateIndex(checked ? 2 : 1);
}

void TkxCustomTreeView::SetChecked(TTreeNode* node, bool value) {
  if (!node || GetChecked(node) == value) return;
  SetStateQuietly(node, value);
  PropagateCheck(node);
}

void TkxCustomTreeView::PropagateCheck(TTreeNode* node) {
  if (FCheckingTree || !FCheckHierarchy || !node) return;
  TFlagScope checking(FCheckingTree);
  const bool checked = GetChecked(node);
  std::vector<TTreeNode*> pending;
  for (TTreeNode* c = node->getFirstChild(); c; c = c->getNextSibling()) pending.push_back(c);
  while (!pending.empty()) {
    TTreeNode* n = pending.back();
    pending.pop_back();
    SetStateQuietly(n, checked);
    for (TTreeNode* c = n->getFirstChild(); c; c = c->getNextSibling()) pending.push_back(c);
  }
}

void TkxCustomTreeView::DoNodeCheckedChanged(TTreeNode* node, bool newState) {
  SetStateQuietly(node, newState);
  PropagateCheck(node);
  FOnNodeCheckedChanged(this, node, newState);
}

void TkxCustomTreeView::DoNodeCheckedChanging(TTreeNode* node, bool newState, bool& allowChanges) {
  FOnNodeCheckedChanging(this, node, newState, allowChanges);
}

void TkxCustomTreeView::HandleCheckInput(TMessage& m, TTreeNode* node) {
  const bool before = node ? GetChecked(node) : false;
  // A handler run by the press may delete the node: its deletion notice clears the watch.
  TValueScope<TTreeNode*> watch(FCheckInputNode, node);
  TCustomTreeView::WndProc(m);
  if (!FCheckInputNode || !HandleAllocated()) return;
  const bool after = GetChecked(node);
  if (after != before) DoNodeCheckedChanged(node, after);
}

void TkxCustomTreeView::CNNotify(TMessage& m) {
  auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
  if (hdr && hdr->code == TVN_DELETEITEMW && FCheckInputNode &&
      reinterpret_cast<NMTREEVIEWW*>(hdr)->itemOld.lParam == reinterpret_cast<LPARAM>(FCheckInputNode))
    FCheckInputNode = nullptr;
  if (hdr && hdr->code == TVN_ITEMCHANGINGW && CheckBoxes() && !FCheckSetting) {
    auto* nm = reinterpret_cast<NMTVITEMCHANGE*>(hdr);
    UINT before = STATEIMAGEMASKTOINDEX(nm->uStateOld), after = STATEIMAGEMASKTOINDEX(nm->uStateNew);
    if (before != after) {
      if (auto* node = reinterpret_cast<TTreeNode*>(nm->lParam)) {
        bool allow = true;
        DoNodeCheckedChanging(node, after == 2, allow);
        if (!allow) {
          m.Result = 1;
          return;
        }
      }
    }
  }
  TCustomTreeView::CNNotify(m);
}

// ---- messages ------------------------------------------------------------------------------------------

void TkxCustomTreeView::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (CheckBoxes() && HandleAllocated()) {
        TPoint p = LParamToPoint(m.LParam);
        TTreeNode* node = GetNodeAt(p.X, p.Y);
        // A style's box may be wider than the native state icon: a press anywhere on the box
        // is passed on as one in the middle of the icon.
        if (node && CheckBoxRect(node).Contains(p)) {
          TRect row = node->DisplayRect(false);
          row.Left -= GetScrollPos(Handle(), SB_HORZ);
          const int x0 = row.Left + (node->Level() - (ShowRoot() ? 0 : 1)) * NativeIndent();
          m.LParam = PointToLParam(TPoint(x0 + NativeIndent() + ScaleValue(16) / 2, p.Y));
        }
        HandleCheckInput(m, node);
        return;
      }
      break;
    case WM_KEYDOWN:
      if (m.WParam == VK_SPACE && CheckBoxes() && HandleAllocated()) {
        HandleCheckInput(m, Selected());
        return;
      }
      break;
    case CM_COLORCHANGED:
      TCustomTreeView::WndProc(m);
      if (StyleElements().Contains(seClient)) {
        UpdateBrush();
        Invalidate();
      }
      return;
    case CM_STYLECHANGED:
      TCustomTreeView::WndProc(m);
      UpdateBrush();
      UpdateDrawHandler();
      UpdateItemHeight();
      if (HandleAllocated()) {
        InvalidateRect(Handle(), nullptr, true);
        UpdateWindow(Handle());
      }
      return;
    default: break;
  }
  TCustomTreeView::WndProc(m);
  if (m.Msg == WM_TIMER) FluentUIOpaqueTimer(this, m, IsFluentUIOpaqueActive());
}

// ---- item drawing --------------------------------------------------------------------------------------

TRect TkxCustomTreeView::CheckCell(const TRect& row, int x0, int indent) const {
  const double scale = ScaleFactor();
  // Placed 5 scaled pixels into the content and moved back by as much, 3 pixels on.
  return TRect::FromSize(x0 + indent + Round(scale * 5) + Round(scale * -5) + 3, row.Top, Round(scale * 13),
                         row.Height());
}

TRect TkxCustomTreeView::CheckBoxRect(TTreeNode* node) {
  TRect row = node->DisplayRect(false);
  if (row.IsEmpty() || !HandleAllocated()) return TRect();
  row.Left -= GetScrollPos(Handle(), SB_HORZ);
  const int indent = NativeIndent();
  const TRect cell = CheckCell(row, row.Left + (node->Level() - (ShowRoot() ? 0 : 1)) * indent, indent);
  // The style's box, centred in the cell (moved left where it is wider), as DrawTreeViewCheckBox
  // places it.
  const int size = GetCheckBoxSize(this, ScaleFactor());
  int left = cell.Left + (cell.Width() - size) / 2;
  if (left + size > cell.Right) left = cell.Right - size;
  return TRect::FromSize(left, row.Top + (row.Height() - size) / 2, size, size);
}

void TkxCustomTreeView::UpdateItemHeight() {
  if (!HandleAllocated()) return;
  // The native height first; a style whose check box is taller gets rows that hold it.
  Send(TVM_SETITEMHEIGHT, WPARAM(-1));
  if (!CheckBoxes()) return;
  const int needed = GetCheckBoxSize(this, ScaleFactor()) + 2;
  if (int(Send(TVM_GETITEMHEIGHT)) < needed) Send(TVM_SETITEMHEIGHT, WPARAM(needed));
}

int TkxCustomTreeView::NativeIndent() const {
  return HandleAllocated() ? std::max(1, int(Send(TVM_GETINDENT))) : ScaleValue(Indent());
}

void TkxCustomTreeView::AdvancedCustomDrawItem(TCustomTreeView*, TTreeNode* node, TCustomDrawState state,
                                               TCustomDrawStage stage, bool&, bool& defaultDraw) {
  if (stage != cdPrePaint || !node) return;
  // With DefaultDraw and no custom style the native tree draws.
  if (FDefaultDraw && !IsCustomStyle(this)) return;
  defaultDraw = false;
  DrawItem(node, state);
}

void TkxCustomTreeView::DrawItem(TTreeNode* node, TCustomDrawState state) {
  TRect row = node->DisplayRect(false);
  if (row.IsEmpty()) return;
  row.Left -= GetScrollPos(Handle(), SB_HORZ);
  TCanvas* canvas = Canvas();
  const double scale = ScaleFactor();
  const int checkSize = Round(scale * 13);
  const bool custom = IsCustomStyle(this);
  TCustomStyleServices* services = ControlStyleServices(this);

  // Colours: the text, the background B and the mid colour M of lines and glyphs.
  TItemColors colors;
  canvas->Font()->Assign(Font());
  colors.Text = Font()->Color();
  if (custom && StyleElements().Contains(seFont)) colors.Text = services->GetStyleFontColor(sfEditBoxTextNormal);
  colors.Back = custom && StyleElements().Contains(seClient) ? ColorToStyleColor(Color(), this) : Color();
  if (!Enabled()) colors.Text = custom ? services->GetStyleFontColor(sfEditBoxTextDisabled) : clGrayText;
  colors.Mid = MiddleColor(colors.Text, colors.Back);
  detail::FillSolid(canvas, row, colors.Back);
  if (state.Contains(cdsSelected))
    colors.Text = FSelectionStyle == kxstColor ? ColorToStyleColor(clHighlightText, this) : GetSelectionTextColor(this);

  const int indent = NativeIndent();
  const int level = node->Level() - (ShowRoot() ? 0 : 1);
  const int x0 = row.Left + level * indent;
  DrawLinesAndButton(canvas, node, row, x0, indent, colors);

  const TRect text0 = node->DisplayRect(true);
  int content = x0 + indent + FButtonSize;
  if (CheckBoxes()) {
    content = x0 + indent + Round(scale * 5) + checkSize + 5;
    DrawTreeViewCheckBox(canvas, CheckCell(row, x0, indent), kxsNormal, GetChecked(node), this, scale);
  }
  DrawImage(canvas, node, state, row, content - FButtonSize, text0);

  // The text rectangle: as wide as the text and 2 pixels, 1 pixel inside the row at the top and
  // the bottom.
  TRect text = text0;
  text.Right = text.Left + canvas->TextWidth(node->Text()) + 2;
  if (text.Width() < 1) return;
  text.Top += 1;
  text.Bottom -= 1;
  DrawText(canvas, node, state, text, colors);
}

void TkxCustomTreeView::DrawLinesAndButton(TCanvas* canvas, TTreeNode* node, const TRect& row, int x0,
                                           int indent, const TItemColors& colors) {
  const double scale = ScaleFactor();
  if (FButtonImages) FButtonSize = std::max(FButtonImages->Width(), FButtonImages->Height()) / 2;
  else FButtonSize = Round(scale * 5);
  const int s = FButtonSize;
  // The lines run through the pixel column x and the pixel row y; the button is centred on
  // them, so they meet it in its middle.
  const int x = x0 + indent / 2 - 1;
  const int y = row.Top + row.Height() / 2;
  const bool hasChildren = node->HasChildren();
  // Top-level nodes have no button while the root is not shown.
  const bool button = hasChildren && ShowButtons() && (node->Level() > 0 || ShowRoot());
  if (ShowLines()) {
    const TColor m = colors.Mid;
    const int right = x0 + indent + (hasChildren ? s - 5 : 0);
    const int from = button ? x + s : x;
    DottedHorz(canvas, y, from, right, x, m);
    const bool first = !node->Parent() && !node->getPrevSibling();
    if (!first) DottedVert(canvas, x, row.Top, y, y, m);
    if (node->getNextSibling()) DottedVert(canvas, x, y, row.Bottom, y, m);
    int ax = x;
    for (TTreeNode* a = node->Parent(); a; a = a->Parent()) {
      ax -= indent;
      if (a->getNextSibling()) DottedVert(canvas, ax, row.Top, row.Bottom, y, m);
    }
  }
  if (!button) return;
  const bool expanded = node->Expanded();
  if (FButtonImages) {
    int index = expanded ? FButtonExpandImageIndex : FButtonCollapseImageIndex;
    if (index >= 0 && index < FButtonImages->Count())
      DrawImageListGlyph(canvas, x + 1 - s, y - s, index, FButtonImages, kxglEnabled);
    return;
  }
  if (FButtonStyle == kxebsButton) {
    if (FButtonColor == clNone) DrawTreeBox(canvas, x, y, s, scale, expanded, colors.Mid, colors.Back, colors.Mid);
    else DrawTreeBox(canvas, x, y, s, scale, expanded, FButtonColor, FButtonColor, FButtonGlyphColor);
    return;
  }
  detail::FillSolid(canvas, TRect(x - s + 1, y - s + 1, x + s, y + s), colors.Back);
  // The arrow's colour A and the colour of its edge.
  TColor arrow = FButtonColor, edge = FButtonColor;
  if (FButtonColor == clNone) {
    arrow = colors.Mid;
    if (expanded) {
      if (IsWindows10()) arrow = MiddleColor(arrow, ColorToStyleColor(clWindowText, this));
    } else {
      arrow = MiddleColor(arrow, ColorToStyleColor(clWindow, this));
      if (IsWindows10()) arrow = MiddleColor(arrow, colors.Mid);
    }
    const TColor face = ColorToStyleColor(clBtnFace, this), window = ColorToStyleColor(clWindow, this);
    const TColor btnText = ColorToStyleColor(clBtnText, this);
    edge = IsLight(face) || (!IsLight(face) && !IsLight(window)) ? MiddleColor(btnText, MiddleColor(btnText, face))
                                                                  : arrow;
  }
  // The glyph routines centre on left + width div 2: a rectangle whose middle is (x, y).
  const TRect glyph(x - s, y - s, x + s, y + s);
  if (FButtonStyle == kxebsModernArrow || IsWindowsStyle(this)) {
    if (expanded) DrawDropDownArrow(canvas, glyph, arrow, scale);
    else DrawChevronGlyph(canvas, glyph, arrow, scale, kxadRight);
  } else {
    DrawTreeArrow(canvas, x, y, scale, expanded ? kxadDown : kxadRight, arrow, edge);
  }
}

void TkxCustomTreeView::DrawImage(TCanvas* canvas, TTreeNode* node, TCustomDrawState state, const TRect& row,
                                  int x, const TRect& text) {
  int count = 0, width = 0, height = 0;
  TCustomImageList* images = Images();
  if (images) {
    count = images->Count();
    width = images->Width();
    height = images->Height();
  } else {
    // The native tree's own list, when somebody gave it one directly.
    FThirdImages = reinterpret_cast<HIMAGELIST>(Send(TVM_GETIMAGELIST, TVSIL_NORMAL));
    FThirdImageWidth = FThirdImageHeight = FThirdImagesCount = 0;
    if (!FThirdImages) return;
    ImageList_GetIconSize(FThirdImages, &FThirdImageWidth, &FThirdImageHeight);
    FThirdImagesCount = ImageList_GetImageCount(FThirdImages);
    count = FThirdImagesCount;
    width = FThirdImageWidth;
    height = FThirdImageHeight;
  }
  int index = node->ImageIndex();
  if (state.Contains(cdsSelected) && node->SelectedIndex() >= 0 && node->SelectedIndex() < count)
    index = node->SelectedIndex();
  if (node->Expanded() && node->ExpandedIndex() >= 0 && node->ExpandedIndex() < count) index = node->ExpandedIndex();
  if (index < 0 || index >= count) return;
  if (CheckBoxes()) x += (text.Left - x - width) / 2;
  const int y = row.Top + (row.Height() - height) / 2;
  if (images) DrawImageListGlyph(canvas, x, y, index, images, kxglEnabled);
  else ImageList_DrawEx(FThirdImages, index, canvas->Handle(), x, y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
}

void TkxCustomTreeView::DrawText(TCanvas* canvas, TTreeNode* node, TCustomDrawState state, const TRect& text,
                                 const TItemColors& colors) {
  const bool selected = state.Contains(cdsSelected);
  const bool rtl = UseRightToLeftReading();
  if (!selected && !FOnCustomDrawItemText) {
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(colors.Text);
    DrawTextLine(canvas, node->Text(), TRect(text.Left + 1, text.Top, text.Right, text.Bottom), rtl, true);
    canvas->Brush()->SetStyle(bsSolid);
    return;
  }
  // Selected items and items drawn by the handler are composed in a bitmap of the text
  // rectangle's size.
  if (!FItemBitmap) FItemBitmap = std::make_unique<TBitmap>();
  TBitmap* bitmap = FItemBitmap.get();
  detail::Make32(*bitmap, text.Width(), text.Height());
  TCanvas* bc = bitmap->Canvas();
  // The same font at the control's density as the row's canvas, so the text measures alike.
  bc->Font()->SetPixelsPerInch(CurrentPPI());
  bc->Font()->Assign(Font());
  const TRect r(0, 0, text.Width(), text.Height());
  bc->Font()->SetColor(colors.Text);
  detail::FillSolid(bc, r, colors.Back);
  if (selected) {
    const bool focused = Focused();
    if (FSelectionStyle == kxstColor) {
      TColor back = FSelectionColor == clNone ? ColorToStyleColor(clHighlight, this) : FSelectionColor;
      bc->Font()->SetColor(FSelectionColor == clNone ? ColorToStyleColor(clHighlightText, this) : FSelectionTextColor);
      if (focused || FShowFocusRect) {
        detail::FillSolid(bc, r, back);
      } else {
        bc->Brush()->SetColor(back);
        AlphaFillRect(bc, r, 200);
      }
    } else {
      bc->Font()->SetColor(GetSelectionTextColor(this));
      DrawItemSelection(bc, r, state.Contains(cdsFocused) && focused, false, this);
    }
    if (focused && state.Contains(cdsFocused) && FShowFocusRect) DrawFocusRectDotted(bc, r, ScaleFactor());
  }
  bool defaultDraw = true;
  FOnCustomDrawItemText(this, bc, r, node, state, defaultDraw);
  if (defaultDraw) {
    bc->Brush()->SetStyle(bsClear);
    DrawTextLine(bc, node->Text(), TRect(1, 0, r.Right, r.Bottom), rtl, true);
    bc->Brush()->SetStyle(bsSolid);
  }
  canvas->Draw(text.Left, text.Top, bitmap);
}

// ---- class metadata and registration ------------------------------------------------------------------

const TClass TkxCustomTreeView::Class =
    TClass::Define<TkxCustomTreeView, TCustomTreeView>(u"TkxCustomTreeView", [](auto& c) {
      using T = TkxCustomTreeView;
      c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
      c.Property(u"ButtonCollapseImageIndex", &T::ButtonCollapseImageIndex, &T::SetButtonCollapseImageIndex)
          .Default(0);
      c.Property(u"ButtonExpandImageIndex", &T::ButtonExpandImageIndex, &T::SetButtonExpandImageIndex).Default(1);
      c.Property(u"ButtonStyle", &T::ButtonStyle, &T::SetButtonStyle).Default(kxebsArrow);
      c.Property(u"ButtonColor", &T::ButtonColor, &T::SetButtonColor).Default(clNone);
      c.Property(u"ButtonGlyphColor", &T::ButtonGlyphColor, &T::SetButtonGlyphColor).Default(clBtnFace);
      c.Property(u"CheckHierarchy", &T::CheckHierarchy, &T::SetCheckHierarchy).Default(true);
      c.Property(u"DefaultDraw", &T::DefaultDraw, &T::SetDefaultDraw).Default(false);
      c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
      c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxstStyled);
      c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor).Default(clNone);
      c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
          .Default(clHighlightText);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"OnCustomDrawItemText", &T::FOnCustomDrawItemText);
      c.Property(u"OnNodeCheckedChanged", &T::FOnNodeCheckedChanged);
      c.Property(u"OnNodeCheckedChanging", &T::FOnNodeCheckedChanging);
    });

const TClass TkxTreeView::Class = TClass::Define<TkxTreeView, TkxCustomTreeView>(u"TkxTreeView");

void RegisterKxTreeViewClasses() {
  RegisterTreeControlClasses();
  RegisterClasses({&TkxCustomTreeView::Class, &TkxTreeView::Class});
}

void RegisterKxTreeViewStyleHooks() {
  if (TStyleManager::StyleHookClassOf(TkxTreeView::Class) != StyleHookClass<TkxTreeViewStyleHook>())
    TStyleManager::RegisterStyleHook(TkxTreeView::Class, StyleHookClass<TkxTreeViewStyleHook>());
}

void UnregisterKxTreeViewStyleHooks() {
  TStyleManager::UnRegisterStyleHook(TkxTreeView::Class, StyleHookClass<TkxTreeViewStyleHook>());
}

}  // namespace kx
