// The library's list boxes: the owner-drawn item (colours, selection, separator, focus
// rectangle, content), the background below the last item, the check glyph of the check list
// box and its hit area, the classes' metadata and the style hook registration.
#include "controls/kxListBoxes.h"

#include <algorithm>
#include <climits>

#include "controls/kxColorBoxes.h"
#include "controls/kxFluentOpaque.h"
#include "controls/kxScrollingStyleHooks.h"
#include "draw/kxBitmapUtils.h"
#include "draw/kxImageListGlyphs.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/OwnerDraw.h"

namespace kx {

using namespace vcl;

namespace {

// A TabWidths line as a tab stop: all digits, saturated at the largest integer; anything else
// (empty, a sign, spaces, letters) is 0.
int TabStopOf(StringView line) {
  // An empty line gives 0 before the loop, so the loop only handles at least one character; for
  // example "0042" gives 42, while "12x" and "-5" give 0.
  if (line.empty()) return 0;
  long long v = 0;
  for (Char c : line) {
    if (c < u'0' || c > u'9') return 0;
    // Each step is capped at INT_MAX, so v never passes INT_MAX and v * 10 always fits in a long
    // long; "99999999999" therefore ends as INT_MAX instead of wrapping.
    v = std::min<long long>(v * 10 + (c - u'0'), INT_MAX);
  }
  return int(v);
}

}  // namespace

// ---- TkxListBoxControl ---------------------------------------------------------------------------

template <class TBase>
TkxListBoxControl<TBase>::TkxListBoxControl(TComponent* owner)
    : TBase(owner), FTabWidths(std::make_unique<TStringList>()),
      FItemBuffer(std::make_unique<TBitmap>()) {
  // Any change to the owned list, whether from Assign, Clear or a direct edit through TabWidths(),
  // runs TabWidthsChanged. That keeps FTabStops in step with the lines.
  FTabWidths->SetOnChange(TNotifyEvent(this, &TkxListBoxControl::TabWidthsChanged));
  // The item bitmap is fixed at 32-bit pixels once, before any item is drawn into it.
  FItemBuffer->SetPixelFormat(pf32bit);
  this->TCustomListBox::SetStyle(lbOwnerDrawFixed);  // the colour list hides it behind its colour style
}

template <class TBase>
TkxListBoxControl<TBase>::~TkxListBoxControl() {
  // Stops the image list's free notification reaching a list that no longer exists.
  if (FImages) FImages->RemoveFreeNotification(this);
}

template <class TBase>
void TkxListBoxControl<TBase>::Changed() {
  // Every property setter ends here, so a change costs only one repaint of the whole client.
  this->Invalidate();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetImages(TCustomImageList* value) {
  // Assigning the list already held returns early, so its notification is not removed and added
  // again.
  if (FImages == value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (FImages) FImages->FreeNotification(this);
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::Notification(TComponent* component, TOperation operation) {
  TBase::Notification(component, operation);
  // The image list is being freed, so the pointer is dropped and no later paint reaches it.
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    Changed();
  }
}

template <class TBase>
void TkxListBoxControl<TBase>::SetImageIndex(int value) {
  if (FImageIndex == value) return;
  FImageIndex = value;
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetWordBreak(bool value) {
  if (FWordBreak == value) return;
  FWordBreak = value;
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetTitleDivider(StringView value) {
  if (FTitleDivider == value) return;
  FTitleDivider = String(value);
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetShowLines(bool value) {
  if (FShowLines == value) return;
  FShowLines = value;
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetLineColor(TColor value) {
  if (FLineColor == value) return;
  FLineColor = value;
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetSelectionStyle(TkxSelectionStyle value) {
  if (FSelectionStyle == value) return;
  FSelectionStyle = value;
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetShowFocusRect(bool value) {
  if (FShowFocusRect == value) return;
  FShowFocusRect = value;
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetSelectionColor(TColor value) {
  if (FSelectionColor == value) return;
  FSelectionColor = value;
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetSelectionTextColor(TColor value) {
  if (FSelectionTextColor == value) return;
  FSelectionTextColor = value;
  Changed();
}

template <class TBase>
TStrings* TkxListBoxControl<TBase>::TabWidths() const {
  return FTabWidths.get();
}

template <class TBase>
void TkxListBoxControl<TBase>::SetTabWidths(TStrings* value) {
  // Assigning fires the list's change, which parses the stops and repaints.
  if (value) FTabWidths->Assign(value);
  else FTabWidths->Clear();
}

template <class TBase>
void TkxListBoxControl<TBase>::TabWidthsChanged(TObject*) {
  // Parsed once per change, not per item.
  FTabStopCount = std::min(FTabWidths->Count(), kxMaxTabStops);
  for (int i = 0; i < FTabStopCount; ++i) FTabStops[std::size_t(i)] = TabStopOf(FTabWidths->Strings(i));
  Changed();
}

template <class TBase>
void TkxListBoxControl<TBase>::ChangeScale(int M, int D, bool isDpiChange) {
  TBase::ChangeScale(M, D, isDpiChange);
  // An unchanged density leaves the stops as they are. A zero or negative M or D also returns
  // early, which keeps the division below away from zero.
  if (M == D || M <= 0 || D <= 0) return;
  for (int i = 0; i < FTabStopCount; ++i) {
    int& stop = FTabStops[std::size_t(i)];
    // Rounds to the nearest pixel: a stop of 50 scaled from 96 to 144 gives (7200 + 48) / 96 = 75.
    // The result is capped at INT_MAX.
    stop = int(std::min<long long>((static_cast<long long>(stop) * M + D / 2) / D, INT_MAX));
  }
}

template <class TBase>
void TkxListBoxControl<TBase>::AddMRUItem(StringView value) {
  if (value.empty()) return;
  TStrings* items = this->Items();
  const int index = items->IndexOf(value);
  // Already on top: nothing is moved and the selection is left as it was.
  if (index == 0) return;
  if (index < 0) {
    items->Insert(0, value);
    return;
  }
  // Moving deletes and inserts: the item's selection and check state are carried over.
  const bool selected = this->TCustomListBox::Selected(index);
  const bool current = !this->MultiSelect() && this->ItemIndex() == index;
  TCheckBoxState check = cbUnchecked;
  // Only check list box bases have a check state, so other bases skip this at compile time.
  if constexpr (std::is_base_of_v<TCheckListBox, TBase>) check = this->State(index);
  items->Move(index, 0);
  if constexpr (std::is_base_of_v<TCheckListBox, TBase>) this->SetState(0, check);
  if (current) this->SetItemIndex(0);
  else if (selected && this->MultiSelect()) this->TCustomListBox::SetSelected(0, true);
}

template <class TBase>
TColor TkxListBoxControl<TBase>::ItemBackColor() const {
  // Under a custom style that paints the client, a disabled list takes the style's disabled edit
  // colour.
  if (this->StyleElements().Contains(seClient) && IsCustomStyle(this))
    return GetEditColor(this->Enabled() ? kxsNormal : kxsDisabled, this);
  return this->Color();
}

template <class TBase>
TCanvas* TkxListBoxControl<TBase>::ItemCanvas(int width, int height) {
  // The bitmap is resized only when the item size changes, so lists with fixed item heights reuse
  // one buffer for every item.
  if (FItemBuffer->Width() != width || FItemBuffer->Height() != height)
    FItemBuffer->SetSize(width, height);
  TCanvas* canvas = FItemBuffer->Canvas();
  // The font's density is set before the list's font is copied in.
  canvas->Font()->SetPixelsPerInch(this->CurrentPPI());
  canvas->Font()->Assign(this->Font());
  canvas->Brush()->SetStyle(bsSolid);
  return canvas;
}

template <class TBase>
TRect TkxListBoxControl<TBase>::PrepareItem(TCanvas*, const TRect& item, TOwnerDrawState, int) {
  return item;
}

template <class TBase>
void TkxListBoxControl<TBase>::CNDrawItem(TMessage& m) {
  // The message counts as handled even when one of the early returns below skips drawing.
  m.Result = 1;
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
  // An empty item rectangle or a missing DC returns before the bitmap is touched.
  if (!d || d->rcItem.IsEmpty() || !d->hDC) return;
  const int index = int(d->itemID);
  TOwnerDrawState state = OwnerDrawStateOf(d->itemState);
  // A copy (PaintTo) shows the selection although the window did not flag it.
  if (this->ControlState().Contains(csPaintCopy) && index >= 0 && index < this->Count()) {
    const bool selected =
        this->MultiSelect() ? this->TCustomListBox::Selected(index) : index == this->ItemIndex();
    if (selected) state.Include(odSelected);
  }
  const TRect item = d->rcItem;
  TCanvas* canvas = ItemCanvas(item.Width(), item.Height());
  // The bitmap is only as large as the item, so item-local coordinates starting at 0,0 are used.
  // PrepareItem may shrink the rectangle that the background, selection and content then use.
  TRect r = PrepareItem(canvas, TRect(0, 0, item.Width(), item.Height()), state, index);
  PaintItem(canvas, r, state, index);
  // The finished item is copied in one step to its place in the window's DC.
  BitBlt(d->hDC, item.Left, item.Top, item.Width(), item.Height(), canvas->Handle(), 0, 0,
         SRCCOPY);
}

template <class TBase>
void TkxListBoxControl<TBase>::PaintItem(TCanvas* canvas, TRect r, TOwnerDrawState state,
                                         int index) {
  const bool enabled = this->Enabled();
  const bool selected = state.Contains(odSelected);
  const bool focused = this->Focused();
  const bool custom = IsCustomStyle(this);
  const bool colorSelection = FSelectionStyle == kxstColor && selected;
  // The text colour F and the fill B.
  TColor f, b;
  // With kxstColor and SelectionColor left at clNone, the style's highlight pair is used;
  // otherwise the two selection properties are used, both set by the caller.
  if (colorSelection) {
    if (FSelectionColor == clNone) {
      f = ColorToStyleColor(clHighlightText, this);
      b = ColorToStyleColor(clHighlight, this);
    } else {
      f = FSelectionTextColor;
      b = FSelectionColor;
    }
  } else if (this->StyleElements().Contains(seClient) && custom) {
    if (!enabled) f = GetEditTextColor(kxsDisabled, this);
    else if (this->StyleElements().Contains(seFont)) f = GetEditTextColor(kxsNormal, this);
    else f = this->Font()->Color();
    b = GetEditColor(enabled ? kxsNormal : kxsDisabled, this);
  } else {
    f = this->Font()->Color();
    b = this->Color();
    // Without a custom style, disabled text is the system grey text colour.
    if (!enabled) f = custom ? GetEditTextColor(kxsDisabled, this) : clGrayText;
  }
  if (colorSelection && !focused && !FShowFocusRect) {
    // Unfocused and without a focus rectangle: a lighter tint over the list's background.
    canvas->Brush()->SetColor(ItemBackColor());
    canvas->FillRect(r);
    canvas->Brush()->SetColor(b);
    AlphaFillRect(canvas, r, 200);
  } else {
    canvas->Brush()->SetColor(b);
    canvas->FillRect(r);
  }
  // The separator runs across the whole bitmap from x = 0, not only across r. In the check list
  // box it therefore also passes under the check glyph.
  if (FShowLines && !selected) {
    const int y = r.Bottom - 1;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(ColorToStyleColor(FLineColor, this));
    canvas->MoveTo(0, y);
    canvas->LineTo(FItemBuffer->Width(), y);
  }
  // The styled selection replaces the text colour chosen above with the style's selection text
  // colour.
  if (selected && FSelectionStyle == kxstStyled) {
    f = GetSelectionTextColor(this);
    DrawItemSelection(canvas, r, state.Contains(odFocused) && focused, FShowFocusRect, this);
  }
  canvas->Font()->SetColor(f);
  // An item with a negative index still gets the focus rectangle when it has the focus, even while
  // ShowFocusRect is off.
  if (focused && state.Contains(odFocused) && (FShowFocusRect || index < 0)) {
    TRect fr = r;
    // The themed system selection has an edge of its own: the rectangle goes inside it.
    if (StyleServicesEnabled(ControlStyleServices(this)) && !IsWindowsXP() && !custom &&
        FSelectionStyle == kxstStyled)
      fr.Inflate(-1, -1);
    DrawFocusRectDotted(canvas, fr, ScaleFactor());
  }
  canvas->Brush()->SetStyle(bsClear);
  const int shrink = ContentShrink();
  r.Left += shrink;
  r.Right -= shrink;
  // The background, selection and focus are drawn for every item, but content only for an index
  // within Items.
  if (index < 0 || index >= this->Count()) return;
  if (FOnDrawItem) FOnDrawItem(this, index, state, canvas, r);
  else DrawItemContent(canvas, r, state, index);
}

template <class TBase>
void TkxListBoxControl<TBase>::DrawItemContent(TCanvas* canvas, const TRect& rect,
                                               TOwnerDrawState state, int index) {
  TCustomImageList* images = FImages;
  int imageIndex = -1;
  if (FOnGetDrawItemParams) FOnGetDrawItemParams(this, index, state, canvas, images, imageIndex);
  const bool rtl = this->BiDiMode() == bdRightToLeft;
  TRect t(rect.Left + 2, rect.Top, rect.Right - 2, rect.Bottom - 1);
  if (images) {
    const int w = images->Width(), h = images->Height();
    const int y = t.Top + t.Height() / 2 - h / 2;
    const int x = rtl ? t.Right - w : t.Left;
    if (imageIndex == -1) imageIndex = FImageIndex == -1 ? index : FImageIndex;
    if (imageIndex >= 0 && imageIndex < images->Count()) {
      const bool disabled = !this->Enabled() && DisabledImages();
      DrawImageListGlyph(canvas, x, y, imageIndex, images, disabled ? kxglDisabled : kxglEnabled);
    }
    // The text keeps the image column whether this item has an image or not.
    if (rtl) t.Right -= w + 5;
    else t.Left += w + 5;
  }
  String s = this->Items()->Strings(index);
  if (!FTitleDivider.empty()) {
    // Only the first divider splits the item: "A|B|C" with "|" gives the title "A" and the text
    // "B|C".
    const std::size_t at = s.find(FTitleDivider);
    if (at != String::npos) {
      const String title = s.substr(0, at);
      s.erase(0, at + FTitleDivider.size());
      TFont* font = canvas->Font();
      const TFontStyles plain = font->Style();
      TFontStyles bold = plain;
      bold.Include(fsBold);
      font->SetStyle(bold);
      // The plain style comes back when this block ends, even if the title drawing throws, so the
      // text below is not drawn in bold.
      TFinally restore([font, plain] { font->SetStyle(plain); });
      // The title line is one line high in the bold font, two pixels below the top. The text then
      // starts under it and is indented two more pixels.
      TRect tr(t.Left, t.Top + 2, t.Right, t.Top + 2 + canvas->TextHeight(u"Wq"));
      DrawTextLine(canvas, title, tr, rtl, true);
      t.Top = tr.Bottom;
      t.Left += 2;
    }
  }
  DrawItemText(canvas, s, t);
}

template <class TBase>
void TkxListBoxControl<TBase>::DrawItemText(TCanvas* canvas, const String& s, const TRect& t) {
  const bool rtl = this->BiDiMode() == bdRightToLeft;
  // Tab stops take precedence over WordBreak: with any stop in force, the text is drawn on one
  // line at the tab positions.
  if (FTabStopCount > 0) {
    if (s.empty()) return;
    HDC dc = canvas->Handle();
    const int x = t.Left + 2;
    const int y = t.Top + (t.Height() - canvas->TextHeight(u"Wq")) / 2;
    // The stops are measured from x, the text's own start, not from the item's left edge.
    TabbedTextOutW(dc, x, y, s.c_str(), int(s.size()), FTabStopCount, FTabStops.data(), x);
    return;
  }
  if (FWordBreak) {
    if (s.empty()) return;
    HDC dc = canvas->Handle();
    const bool prefixes = WrapWithPrefixes();
    // Unless WrapWithPrefixes is true, "&" is drawn as itself and the text is not clipped to the
    // block.
    const UINT flags = DT_WORDBREAK | (prefixes ? 0 : DT_NOPREFIX | DT_NOCLIP);
    TRect block(t.Left, 0, t.Right, 0);
    // The first call only measures the wrapped text's height at the item's width. The second call
    // draws it, centred vertically in t.
    DrawTextW(dc, s, &block, flags | DT_CALCRECT);
    const int h = block.Height();
    block = TRect(t.Left, t.Top + t.Height() / 2 - h / 2, t.Right, 0);
    block.Bottom = block.Top + h;
    DrawTextW(dc, s, &block, DrawTextBiDiFlags(flags, rtl));
    return;
  }
  DrawTextLine(canvas, s, t, rtl, true);
}

template <class TBase>
void TkxListBoxControl<TBase>::WMEraseBkgnd(TMessage& m) {
  // Multi-column lists keep the host's erase.
  if (this->Columns() != 0) {
    TBase::WMEraseBkgnd(m);
    return;
  }
  // Items paint themselves: only the part below the last visible item is filled, so the list
  // never shows a flash of background under its items.
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  // A result of 1 tells Windows the background is erased, even when nothing needs filling.
  m.Result = 1;
  if (!dc) return;
  const TRect c = this->ClientRect();
  const int itemHeight = std::max(1, this->ItemHeight());
  const int count = this->Count(), top = this->TopIndex();
  // Counts the visible items, including a partly shown last one. For example, with 3 items, top 0,
  // height 100 and item height 16, min(2, 6) - 0 + 1 = 3, so rows 48 to 100 are filled. With 10
  // items, 7 rows reach 112 and nothing is left below.
  const int visible = count == 0 ? 0 : std::min(count - 1, c.Height() / itemHeight + top) - top + 1;
  const TRect below(0, std::max(0, visible) * itemHeight, c.Width(), c.Height());
  if (below.IsEmpty()) return;
  // The brush is created per erase and freed right after the fill.
  HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(ColorToStyleColor(ItemBackColor(), this))));
  FillRect(dc, &below, brush);
  DeleteObject(brush);
}

template <class TBase>
void TkxListBoxControl<TBase>::WMSize(TMessage& m) {
  TBase::WMSize(m);
  // Item rectangles span the client width and the area below the items depends on the height, so
  // the whole client is repainted at once at the new size.
  if (this->HandleAllocated()) {
    this->Invalidate();
    this->Update();
  }
}

template <class TBase>
void TkxListBoxControl<TBase>::CMEnabledChanged(TMessage& m) {
  TBase::CMEnabledChanged(m);
  // Both the colours and the disabled images depend on Enabled, so every item is repainted.
  this->Invalidate();
}

template <class TBase>
void TkxListBoxControl<TBase>::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // The message is not passed to the base, so the host never draws the item itself.
    case CN_DRAWITEM:
      // The whole item, check glyph included, is drawn here.
      CNDrawItem(m);
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TBase::Dispatch(m);
      // Every selected item of a multi-selection list shows whether the list has the focus;
      // the window repaints only its caret item.
      if (this->MultiSelect() && this->HandleAllocated()) this->Invalidate();
      return;
    default: TBase::Dispatch(m); return;
  }
}

// The design's code is generated here for each of the three bases it is built for.
template class TkxListBoxControl<TCustomListBox>;
template class TkxListBoxControl<TCheckListBox>;
template class TkxListBoxControl<TCustomColorListBox>;

// ---- TkxCustomListBox ------------------------------------------------------------------------------

TkxCustomListBox::TkxCustomListBox(TComponent* owner) : TkxListBoxControl<TCustomListBox>(owner) {}

bool TkxCustomListBox::IsFluentUIOpaqueActive() const {
  return FluentUIOpaqueActive(this, FFluentUIOpaque);
}

void TkxCustomListBox::SetFluentUIOpaque(bool value) {
  ChangeFluentUIOpaque(this, FFluentUIOpaque, value);
}

void TkxCustomListBox::CreateParams(TCreateParams& params) {
  TkxListBoxControl::CreateParams(params);
  // The extra window parameters are added only while the opaque mode is active.
  AddFluentUIOpaqueParams(params, IsFluentUIOpaqueActive());
}

void TkxCustomListBox::CreateWnd() {
  TkxListBoxControl::CreateWnd();
  // Starts only after the window exists; a window rebuilt later starts it again.
  if (IsFluentUIOpaqueActive()) StartFluentUIOpaque(this);
}

void TkxCustomListBox::WndProc(TMessage& m) {
  TkxListBoxControl::WndProc(m);
  // Every message goes to the helper after normal handling, together with whether the mode is
  // active.
  FluentUIOpaqueTimer(this, m, IsFluentUIOpaqueActive());
}

// ---- TkxCheckListBox -------------------------------------------------------------------------------

TkxCheckListBox::TkxCheckListBox(TComponent* owner) : TkxListBoxControl<TCheckListBox>(owner) {}

int TkxCheckListBox::CheckGlyphSize() const {
  return std::max(1, GetCheckBoxSize(this, ScaleFactor()));
}

TRect TkxCheckListBox::PrepareItem(TCanvas* canvas, const TRect& item, TOwnerDrawState,
                                   int index) {
  // The glyph width is taken again at each paint, so a change of density or style takes effect at
  // the next paint.
  FCheckBoxWidth = CheckGlyphSize();
  canvas->Brush()->SetColor(ItemBackColor());
  // The whole item, check area included, gets the unselected background. The selection painted
  // later covers only the rectangle returned here.
  canvas->FillRect(item);
  const bool rtl = UseRightToLeftAlignment();
  TRect check = rtl ? TRect(item.Right - FCheckBoxWidth - 4, item.Top, item.Right - 2, item.Bottom)
                    : TRect(item.Left + 2, item.Top, item.Left + FCheckBoxWidth + 4, item.Bottom);
  if (index >= 0 && index < Count())
    DrawListCheckBox(canvas, check, kxsNormal, State(index), Enabled(), this, ScaleFactor());
  TRect r = item;
  if (rtl) r.Right = item.Right - FCheckBoxWidth - 6;
  else r.Left = item.Left + FCheckBoxWidth + 6;
  return r;
}

void TkxCheckListBox::KeyPress(Char& key) {
  // Read before the base call, which may change the key.
  const bool space = key == u' ';
  TkxListBoxControl::KeyPress(key);
  if (space && IsWindowsXP() && ItemIndex() >= 0 && HandleAllocated()) {
    TRect r = ItemRect(ItemIndex());
    InvalidateRect(Handle(), &r, false);
  }
}

void TkxCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Only a left press on an existing item is sent through the glyph handling below.
  const int index = button == mbLeft ? ItemAtPos(TPoint(x, y), true) : -1;
  if (index < 0) {
    TkxListBoxControl::MouseDown(button, shift, x, y);
    return;
  }
  // The host toggles an item for a press within its own fixed check width; the glyph drawn here
  // may be wider or narrower. A press on the glyph's area reaches the host well inside its
  // check width; a press beside the glyph only reaches the list.
  const TRect r = ItemRect(index);
  const int glyph = CheckGlyphSize();
  const bool rtl = UseRightToLeftAlignment();
  // For a 13-pixel glyph left to right, a press at x < Left + 17 counts as on the glyph.
  const bool onGlyph = rtl ? x > r.Right - glyph - 4 : x < r.Left + glyph + 4;
  if (onGlyph) {
    TDestroyCheck alive(this);
    // The press is handed on at 10 pixels inside the item's check side, so the host's own
    // check-width test sees a press on its check and toggles the item.
    TkxListBoxControl::MouseDown(button, shift, rtl ? r.Right - 10 : r.Left + 10, y);
    if (alive.Destroyed()) return;  // freed by OnClickCheck
    if (IsWindowsXP() && HandleAllocated()) InvalidateRect(Handle(), &r, false);
  } else {
    // Skips the check list box's own handling, so a press beside the glyph only selects and never
    // toggles.
    TCustomListBox::MouseDown(button, shift, x, y);
  }
}

// ---- class metadata and registration ---------------------------------------------------------------

namespace {

template <class T>
void PublishListProperties(TClassBuilder<T>& c) {
  // The defaults given here match the field initialisers and the style the constructor sets.
  c.Inherited(u"Style").Default(lbOwnerDrawFixed);
  c.Property(u"Images", &T::Images, &T::SetImages);
  c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  c.Property(u"WordBreak", &T::WordBreak, &T::SetWordBreak).Default(false);
  c.Property(u"TitleDivider", &T::TitleDivider, &T::SetTitleDivider).Default(String());
  c.Property(u"LineColor", &T::LineColor, &T::SetLineColor).Idents(u"TColor").Default(clBtnFace);
  c.Property(u"ShowLines", &T::ShowLines, &T::SetShowLines).Default(false);
  c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxstStyled);
  c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
  c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor)
      .Idents(u"TColor")
      .Default(clNone);
  c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
      .Idents(u"TColor")
      .Default(clHighlightText);
  c.Property(u"TabWidths", &T::TabWidths, &T::SetTabWidths);
  c.Property(u"OnDrawItem", &T::OnDrawItem, &T::SetOnDrawItem);
  c.Property(u"OnGetDrawItemParams", &T::OnGetDrawItemParams, &T::SetOnGetDrawItemParams);
}

}  // namespace

const TClass TkxCustomListBox::Class =
    TClass::Define<TkxCustomListBox, TCustomListBox>(u"TkxCustomListBox", [](auto& c) {
      PublishListProperties(c);
      // Only the plain list box publishes FluentUIOpaque; the check list box definition leaves it
      // out.
      c.Property(u"FluentUIOpaque", &TkxCustomListBox::FluentUIOpaque,
                 &TkxCustomListBox::SetFluentUIOpaque)
          .Default(false);
    });

// TkxListBox adds no properties of its own and gets all of them from TkxCustomListBox's
// definition.
const TClass TkxListBox::Class = TClass::Define<TkxListBox, TkxCustomListBox>(u"TkxListBox");

const TClass TkxCheckListBox::Class =
    TClass::Define<TkxCheckListBox, TCheckListBox>(u"TkxCheckListBox", [](auto& c) {
      PublishListProperties(c);
    });

void RegisterKxListBoxClasses() {
  // RegisterListControlClasses runs before the three list box classes are added.
  RegisterListControlClasses();
  RegisterClasses({&TkxCustomListBox::Class, &TkxListBox::Class, &TkxCheckListBox::Class});
}

namespace {
// The colour list box gets the same hook, although this file does not register it as a class.
const TClass* const HookedClasses[] = {&TkxCustomListBox::Class, &TkxListBox::Class,
                                       &TkxCheckListBox::Class, &TkxColorListBox::Class};
bool HooksRegistered = false;
}  // namespace

void RegisterKxListBoxStyleHooks() {
  // A second start of the unit keeps the one registration.
  if (HooksRegistered) return;
  for (const TClass* c : HookedClasses)
    TStyleManager::RegisterStyleHook(*c, StyleHookClass<TkxListBoxStyleHook>());
  HooksRegistered = true;
}

void UnregisterKxListBoxStyleHooks() {
  // Unregistering without a prior register does nothing. Clearing the flag lets a later register
  // attach the hook again.
  if (!HooksRegistered) return;
  for (const TClass* c : HookedClasses)
    TStyleManager::UnRegisterStyleHook(*c, StyleHookClass<TkxListBoxStyleHook>());
  HooksRegistered = false;
}

}  // namespace kx
