// The library's extended combo box: the control (item drawing, the push-button face on the
// inner combo, counted redraw brackets) and TkxComboBoxExStyleHook (the inner combo painted in
// a custom style). Both reach the inner combo through its subclass chain, each under its own
// id, so neither can unchain the other and nothing stays chained to a freed object.
#include "controls/kxComboBoxEx.h"

#include <algorithm>
#include <iterator>

#include "controls/kxLibraryMessages.h"
#include "draw/kxBitmapUtils.h"
#include "draw/kxImageListGlyphs.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "controls/kxCustomControl.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/Subclass.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ComboBoxEx.h"
#include "host/win/ctl/OwnerDraw.h"

namespace kx {

using namespace vcl;

// ---- TkxCustomComboBoxEx --------------------------------------------------------------------------

const TClass TkxCustomComboBoxEx::Class =
    TClass::Define<TkxCustomComboBoxEx, TCustomComboBoxEx>(u"TkxCustomComboBoxEx", [](auto& c) {
      using T = TkxCustomComboBoxEx;
      // Describes the custom extended combo for window descriptions, with the defaults the fields
      // start with: styled selection, no own selection colour, clHighlightText, no style-drawn
      // selection, focus rectangle shown and the default style kind.
      c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxstStyled);
      c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor).Idents(u"TColor").Default(clNone);
      c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
          .Idents(u"TColor")
          .Default(clHighlightText);
      c.Property(u"DrawSelectionWithStyles", &T::DrawSelectionWithStyles, &T::SetDrawSelectionWithStyles)
          .Default(false);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxscbDefault);
    });

// TkxComboBoxEx adds no properties of its own to those of TkxCustomComboBoxEx.
const TClass TkxComboBoxEx::Class = TClass::Define<TkxComboBoxEx, TkxCustomComboBoxEx>(u"TkxComboBoxEx");

// The control's subclass of the inner combo (the control is its id and its data).
LRESULT KxComboExInnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  // ref is the control that AttachInner passed as the subclass data.
  auto* c = reinterpret_cast<TkxCustomComboBoxEx*>(ref);
  // A window other than the recorded inner combo, for example after WM_NCDESTROY cleared the
  // record, goes straight down the chain without touching the control's state.
  if (c->FComboBoxHandle != h) return DefSubclassProc(h, msg, wp, lp);
  return c->InnerProc(msg, wp, lp);
}

// Two off-screen bitmaps, one for list items and one for the face; each paint resizes and reuses
// them.
TkxCustomComboBoxEx::TkxCustomComboBoxEx(TComponent* owner)
    : TCustomComboBoxEx(owner), FItemBuffer(std::make_unique<TBitmap>()), FFaceBuffer(std::make_unique<TBitmap>()) {}

// Unchains the subclass so the inner combo never calls back into a freed control.
TkxCustomComboBoxEx::~TkxCustomComboBoxEx() { DetachInner(); }

// While attached, the inner combo is invalidated without erasing, because the face covers it.
// Otherwise the control's own window is invalidated if it has one, and with neither nothing
// happens.
void TkxCustomComboBoxEx::InvalidateInner() {
  if (FComboBoxHandle) InvalidateRect(FComboBoxHandle, nullptr, false);
  else if (HandleAllocated()) Invalidate();
}

// Each generated setter ignores an unchanged value; a new one is stored and the inner combo
// repaints.
#define KX_COMBOEX_SETTER(Name, Type)                \
  void TkxCustomComboBoxEx::Set##Name(Type value) { \
    if (value == F##Name) return;                   \
    F##Name = value;                                \
    InvalidateInner();                              \
  }
KX_COMBOEX_SETTER(SelectionStyle, TkxSelectionStyle)
KX_COMBOEX_SETTER(SelectionColor, TColor)
KX_COMBOEX_SETTER(SelectionTextColor, TColor)
KX_COMBOEX_SETTER(DrawSelectionWithStyles, bool)
KX_COMBOEX_SETTER(ShowFocusRect, bool)
KX_COMBOEX_SETTER(StyleKind, TkxComboStyleKind)
#undef KX_COMBOEX_SETTER

bool TkxCustomComboBoxEx::IsSelfDrawn() const {
  // Only the drop-down list style is ever self-drawn; csExDropDown and csExSimple keep their edit.
  if (Style() != csExDropDownList) return false;
  if (FStyleKind == kxscbPushButton) return true;
  // Without the push-button style kind, the face is self-drawn only when the system style's
  // services are enabled and the system is not Windows XP.
  return !IsWindowsXP() && StyleServicesEnabled(TStyleManager::SystemStyle());
}

bool TkxCustomComboBoxEx::ItemDrawingActive() const {
  // Items are owner-drawn whenever the face is self-drawn. They also are for every combo style
  // when system style services are on outside XP, and WM_DRAWITEM also accepts them under a custom
  // style.
  return IsSelfDrawn() || (StyleServicesEnabled(TStyleManager::SystemStyle()) && !IsWindowsXP());
}

// While the list is open, the face shows FTempItemIndex, which CN_COMMAND sets on drop-down and on
// each selection change.
int TkxCustomComboBoxEx::ShownItemIndex() const { return DroppedDown() ? FTempItemIndex : ItemIndex(); }

// ---- the inner combo --------------------------------------------------------------------------------

void TkxCustomComboBoxEx::CreateWnd() {
  // The base creates the windows first, so ComboHandle exists when AttachInner asks for it.
  TCustomComboBoxEx::CreateWnd();
  AttachInner();
}

void TkxCustomComboBoxEx::DestroyWnd() {
  // The subclass is removed while the inner combo still exists, before the base destroys the
  // windows.
  DetachInner();
  TCustomComboBoxEx::DestroyWnd();
}

// Attached on every system; on Windows XP nothing is self-drawn unless StyleKind asks, so the
// subclass only passes messages on there (the XP frame handling of the hook is not built).
void TkxCustomComboBoxEx::AttachInner() {
  // Detaching first means a recreated window never leaves a second chain entry or a stale handle.
  DetachInner();
  HWND inner = ComboHandle();
  // With no inner combo, FComboBoxHandle stays nullptr and InvalidateInner falls back to the
  // control's own window.
  if (!inner) return;
  FComboBoxHandle = inner;
  // The control is both the subclass id and its data. The id lets DetachInner remove exactly this
  // entry while the hook's entry, whose id is the hook, stays.
  SetWindowSubclass(inner, KxComboExInnerProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
}

void TkxCustomComboBoxEx::DetachInner() {
  // Removed by identity: the hook's subclass, or anyone else's, stays.
  if (FComboBoxHandle && IsWindow(FComboBoxHandle))
    RemoveWindowSubclass(FComboBoxHandle, KxComboExInnerProc, reinterpret_cast<UINT_PTR>(this));
  FComboBoxHandle = nullptr;
  FRedrawOff = nullptr;  // that window goes: nothing to switch on again
  FMouseIn = false;
}

// Counted: only the outermost BeginUpdate switches redrawing off, and nested calls only count.
// Begin, Begin, End, End switches it off at the first Begin and on at the second End.
void TkxCustomComboBoxEx::BeginUpdate() {
  if (FUpdateCount++ > 0) return;
  // A missing or hidden inner combo is not switched off, and FRedrawOff stays nullptr, so
  // EndUpdate leaves it alone.
  if (FComboBoxHandle && IsWindowVisible(FComboBoxHandle)) {
    FRedrawOff = FComboBoxHandle;
    SendMessageW(FComboBoxHandle, WM_SETREDRAW, 0, 0);
  }
}

void TkxCustomComboBoxEx::EndUpdate() {
  // An EndUpdate at a count of 0 does nothing, so the count never goes below zero.
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  // Redrawing off makes the window count as hidden: whether to switch it on again is what was
  // switched off, not what shows now.
  HWND h = FRedrawOff;
  FRedrawOff = nullptr;
  // The window must still be the attached inner combo. After a detach or a destroy, FRedrawOff is
  // nullptr and nothing is switched on.
  if (!h || h != FComboBoxHandle) return;
  SendMessageW(h, WM_SETREDRAW, 1, 0);
  // Paints at once, children included, so whatever the bracket suppressed is shown in one pass.
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

LRESULT TkxCustomComboBoxEx::Bracketed(UINT msg, WPARAM wp, LPARAM lp) {
  // The window is read before the bracket opens; DefSubclassProc needs the window the message came
  // for.
  HWND h = FComboBoxHandle;
  BeginUpdate();
  // The focus messages run OnEnter / OnExit, which may raise: redrawing comes back anyway.
  TFinally done([this] { EndUpdate(); });
  return DefSubclassProc(h, msg, wp, lp);
}

// Only a change of the hover flag acts, so a stream of WM_MOUSEMOVE asks for leave tracking once
// per entry.
void TkxCustomComboBoxEx::TrackMouse(bool in) {
  if (in == FMouseIn) return;
  FMouseIn = in;
  if (in) {
    TRACKMOUSEEVENT t;
    // TME_LEAVE asks for one WM_MOUSELEAVE; it clears FMouseIn, so the next move arms tracking
    // again.
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = FComboBoxHandle;
    TrackMouseEvent(&t);
  }
  // Hover changes only the self-drawn face, through the kxsHot state.
  if (IsSelfDrawn()) InvalidateInner();
}

LRESULT TkxCustomComboBoxEx::InnerProc(UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = FComboBoxHandle;
  switch (msg) {
    // Hover is tracked before the custom-style check, so FMouseIn stays right whichever subclass
    // paints.
    case WM_MOUSEMOVE: TrackMouse(true); break;
    case WM_MOUSELEAVE: TrackMouse(false); break;
    case WM_NCDESTROY:
      // The chain drops every subclass of the window after this message.
      FComboBoxHandle = nullptr;
      FRedrawOff = nullptr;
      FMouseIn = false;
      return DefSubclassProc(h, msg, wp, lp);
    default: break;
  }
  // Under a custom style the hook paints the inner combo.
  if (IsCustomStyle(this)) return DefSubclassProc(h, msg, wp, lp);
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CB_SETCURSEL:
      // In the drop-down list style, focus and selection changes are handled with redrawing off,
      // then repainted once by EndUpdate. The bracket only counts when the inner combo is visible.
      if (Style() == csExDropDownList) return Bracketed(msg, wp, lp);
      break;
    case WM_PAINT:
      if (!IsSelfDrawn()) break;
      // A WM_PAINT that carries a DC in wParam is drawn into it. Otherwise BeginPaint validates
      // the update region, and EndPaint runs even if drawing raises.
      if (wp) {
        PaintFaceTo(reinterpret_cast<HDC>(wp));
      } else {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        TFinally end([&] { EndPaint(h, &ps); });
        PaintFaceTo(dc);
      }
      return 0;
    case WM_ERASEBKGND:
      if (!IsSelfDrawn()) break;
      if (wp) PaintFaceTo(reinterpret_cast<HDC>(wp));
      // Returns 1 so the default erase is skipped; the buffered face covers the whole client area.
      return 1;
    default: break;
  }
  return DefSubclassProc(h, msg, wp, lp);
}

// ---- the face ---------------------------------------------------------------------------------------

TkxsCtrlState TkxCustomComboBoxEx::FaceState() const {
  // Order of precedence: dropped down gives pressed; then focused without a focus rectangle, where
  // the state shows the focus; then hover; then enabled or disabled. Focused, with ShowFocusRect
  // on and the pointer over the control, gives kxsHot, and DrawFace adds the dotted rectangle.
  if (DroppedDown()) return kxsPressed;
  const HWND focus = GetFocus();
  // Focus on either the inner combo or the outer control counts as focused.
  const bool focused = focus && (focus == FComboBoxHandle || focus == HandleIfAllocated());
  if (focused && !FShowFocusRect) return kxsFocused;
  if (FMouseIn) return kxsHot;
  return Enabled() ? kxsNormal : kxsDisabled;
}

void TkxCustomComboBoxEx::PaintFaceTo(HDC dc) {
  if (!dc || !FComboBoxHandle) return;
  TRect c;
  vcl::GetClientRect(FComboBoxHandle, &c);
  if (c.IsEmpty()) return;
  // The buffer is sized to the client area and copied in one BitBlt, so the window never shows a
  // half-drawn face.
  FFaceBuffer->SetSize(c.Width(), c.Height());
  DrawFace(FFaceBuffer->Canvas());
  BitBlt(dc, 0, 0, c.Width(), c.Height(), FFaceBuffer->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TkxCustomComboBoxEx::DrawFace(TCanvas* canvas) {
  TRect c;
  // The client area is read again because the hook also calls DrawFace directly with its own
  // canvas.
  if (!FComboBoxHandle || !vcl::GetClientRect(FComboBoxHandle, &c) || c.IsEmpty()) return;
  const int w = c.Width(), h = c.Height();
  // At the control's scale, as the hook draws it: a style switch at 200 % does not jump.
  const double scale = ScaleFactor();
  CaptureBackground(this, canvas);
  const TkxsCtrlState state = FaceState();
  DrawComboButtonFace(canvas, Rect(0, 0, w, h), state, this, false, scale);
  canvas->Font()->SetPixelsPerInch(CurrentPPI());
  canvas->Font()->Assign(Font());
  const TColor text = GetButtonTextColor(state, this);
  canvas->Font()->SetColor(text);

  // The content is inset two pixels. The arrow takes one vertical-scrollbar width at the control's
  // DPI on the right, or on the left when right-to-left, and the field takes the rest. With a
  // 120×24 client and an arrow width of 17: r is (2,2,118,22), the arrow (101,2,118,22) and the
  // field (0,2,101,22).
  const TRect r = Rect(2, 2, w - 2, h - 2);
  const int arrowWidth = GetSystemMetricsForDpi(SM_CXVSCROLL, UINT(CurrentPPI()));
  const bool rtl = UseRightToLeftAlignment();
  TRect arrow = rtl ? Rect(r.Left, r.Top, r.Left + arrowWidth, r.Bottom) : Rect(r.Right - arrowWidth, r.Top, r.Right, r.Bottom);
  TRect field = rtl ? Rect(arrow.Right, r.Top, w, r.Bottom) : Rect(0, r.Top, arrow.Left, r.Bottom);
  // A clear brush lets the item's text and glyphs lie on the face just drawn.
  canvas->Brush()->SetStyle(bsClear);
  DrawFaceItem(canvas, field, ShownItemIndex(), text);

  const HWND focus = GetFocus();
  const bool focused = focus && (focus == FComboBoxHandle || focus == HandleIfAllocated());
  // No focus rectangle while dropped down. It spans r without the arrow, one pixel further in: in
  // the example above, (2,2,101,22) becomes (3,3,100,21).
  if (focused && state != kxsPressed && FShowFocusRect) {
    TRect f = rtl ? Rect(arrow.Right, r.Top, r.Right, r.Bottom) : Rect(r.Left, r.Top, arrow.Left, r.Bottom);
    InflateRect(f, -1, -1);
    DrawFocusRectDotted(canvas, f, text, scale);
  }
  // Under a custom style, without system styling, or on XP, a plain arrow in the text colour is
  // drawn. Otherwise a themed drop-down button is drawn, enabled or disabled only.
  if (IsCustomStyle(this) || !StyleServicesEnabled(TStyleManager::SystemStyle()) || IsWindowsXP())
    DrawDropDownArrow(canvas, arrow, text, scale);
  else
    DrawDropDownButton(canvas, arrow, Enabled() ? kxsNormal : kxsDisabled, this, scale, rtl);
}

void TkxCustomComboBoxEx::DrawFaceItem(TCanvas* canvas, const TRect& rect, int index, TColor textColor) {
  if (index < 0 || index >= ItemsEx()->Count()) return;  // an index from before a refill
  TComboExItem* item = ItemsEx()->Items(index);
  const bool rtl = UseRightToLeftAlignment();
  // Every offset here scales with the control.
  const int margin = ScaleValue(5);
  TRect t = rect;
  // Images only: a native image list set with CBEM_SETIMAGELIST behind the wrapper's back is
  // not drawn by the library (the host's own drawing shows it).
  if (TCustomImageList* images = Images()) {
    const int iw = images->Width(), ih = images->Height();
    // The image stands one margin in from the leading edge, centred vertically but never above the
    // top. With t.Top 2, a height of 20 and ih 16, y is 4; with ih 24, y is max(2, 0), that is 2.
    const int x = rtl ? t.Right - margin - iw : t.Left + margin;
    const int y = std::max(t.Top, t.Top + (t.Height() - ih) / 2);
    const TkxGlyphLook look = Enabled() ? kxglEnabled : kxglDisabled;
    DrawImageListGlyph(canvas, x, y, item->ImageIndex(), images, look);
    // The overlay is drawn at the same position, over the image.
    DrawImageListGlyph(canvas, x, y, item->OverlayImageIndex(), images, look);
    // The text then starts past a margin, the image and another margin; with iw 16 and a margin of
    // 5, the edge moves by 26.
    if (rtl) t.Right -= 2 * margin + iw;
    else t.Left += 2 * margin + iw;
  } else if (rtl) {
    t.Right -= margin;
  } else {
    t.Left += margin;
  }
  if (Style() == csExDropDown) return;  // its edit shows the text
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, COLORREF(ColorToRGB(textColor)));
  // One line, vertically centred, & shown as written and an ellipsis when too long, with the flags
  // adjusted by DrawTextBiDiFlags for right-to-left.
  DrawTextW(dc, item->Caption(), &t,
            DrawTextBiDiFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, rtl));
}

// ---- items ------------------------------------------------------------------------------------------

void TkxCustomComboBoxEx::DrawListItem(HDC dc, const TRect& rect, bool selected, bool field, int index) {
  // Nothing is drawn without a DC, for an empty rectangle, or for an index outside the items; an
  // itemID of -1 for an empty combo converts to -1.
  if (!dc || rect.IsEmpty() || index < 0 || index >= ItemsEx()->Count()) return;
  TComboExItem* item = ItemsEx()->Items(index);
  const int w = rect.Width(), h = rect.Height();
  TBitmap* bmp = FItemBuffer.get();
  // The item is drawn off-screen at its own size and copied at the end, so the fill, glyph and
  // text appear together.
  bmp->SetSize(w, h);
  TCanvas* canvas = bmp->Canvas();
  canvas->Font()->SetPixelsPerInch(CurrentPPI());
  canvas->Font()->Assign(Font());
  const TRect r = Rect(0, 0, w, h);
  const bool enabled = Enabled();
  const bool custom = IsCustomStyle(this);
  const TStyleElements elements = StyleElements();

  TColor fore, back;
  // The colour look with SelectionColor clNone uses the highlight pair mapped to the style;
  // otherwise it uses the control's own pair.
  if (selected && FSelectionStyle == kxstColor) {
    if (FSelectionColor == clNone) {
      fore = ColorToStyleColor(clHighlightText, this);
      back = ColorToStyleColor(clHighlight, this);
    } else {
      fore = FSelectionTextColor;
      back = FSelectionColor;
    }
  } else {
    // Under a custom style with seClient the background is the style's edit colour; otherwise it
    // is Color. Text under a custom style with seFont is the edit text colour. Otherwise it is the
    // font colour when enabled, and when disabled the style's disabled edit text under a custom
    // style or else clGrayText.
    back = custom && elements.Contains(seClient) ? GetEditColor(enabled ? kxsNormal : kxsDisabled, this) : Color();
    fore = custom && elements.Contains(seFont) ? GetEditTextColor(enabled ? kxsNormal : kxsDisabled, this)
           : enabled                           ? Font()->Color()
                                               : (custom ? GetEditTextColor(kxsDisabled, this) : clGrayText);
  }
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(back);
  canvas->FillRect(r);
  // The styled selection is drawn over the plain background and replaces the text colour.
  if (selected && FSelectionStyle == kxstStyled) {
    fore = GetSelectionTextColor(this);
    DrawItemSelection(canvas, r, false, false, this);
  }

  // Margin, indent (list items only; kept within 0 .. 255 steps), the image column whenever
  // there are images, the caption: all at the control's density.
  const bool rtl = UseRightToLeftAlignment();
  const int margin = ScaleValue(5);
  // The edit field (ODS_COMBOBOXEDIT) gets no indent. An item with Indent 2 unscaled starts at 5 +
  // 20 = 25.
  int left = margin + (field ? 0 : ScaleValue(10 * item->Indent()));
  if (TCustomImageList* images = Images()) {
    const int iw = images->Width(), ih = images->Height();
    // A selected item shows SelectedImageIndex when it is set (0 or more), otherwise ImageIndex.
    const int image = selected && item->SelectedImageIndex() >= 0 ? item->SelectedImageIndex() : item->ImageIndex();
    // Right-to-left mirrors the image position from the right edge.
    const int x = rtl ? w - left - iw : left;
    const int y = std::max(0, (h - ih) / 2);
    const TkxGlyphLook look = enabled ? kxglEnabled : kxglDisabled;
    DrawImageListGlyph(canvas, x, y, image, images, look);
    DrawImageListGlyph(canvas, x, y, item->OverlayImageIndex(), images, look);
    left += iw + margin;
  }
  // In csExDropDown the field's own edit shows the text, so only the image is drawn there.
  if (!(field && Style() == csExDropDown)) {
    TRect t = rtl ? Rect(margin, 0, w - left, h) : Rect(left, 0, w, h);
    HDC bdc = canvas->Handle();
    SetBkMode(bdc, TRANSPARENT);
    SetTextColor(bdc, COLORREF(ColorToRGB(fore)));
    DrawTextW(bdc, item->Caption(), &t,
              DrawTextBiDiFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, rtl));
  }
  // The finished bitmap is copied to the item's position in the target DC.
  BitBlt(dc, rect.Left, rect.Top, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

void TkxCustomComboBoxEx::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
      // Only combo owner-draw items are handled, and only while item drawing is active or a custom
      // style is on; Result 1 marks the item as drawn. Everything else goes to the base.
      if (!d || d->CtlType != ODT_COMBOBOX || !(ItemDrawingActive() || IsCustomStyle(this))) break;
      DrawListItem(d->hDC, d->rcItem, (d->itemState & ODS_SELECTED) != 0, (d->itemState & ODS_COMBOBOXEDIT) != 0,
                   int(d->itemID));
      m.Result = 1;
      return;
    }
    case CN_COMMAND: {
      const WORD code = HIWORD(DWORD(m.WParam));
      // The index is taken when the list opens and on each selection change, before the base's
      // handling, so ShownItemIndex follows it while dropped down.
      if (code == CBN_DROPDOWN || code == CBN_SELCHANGE) FTempItemIndex = ItemIndex();
      TCustomComboBoxEx::Dispatch(m);
      if (IsSelfDrawn() || IsCustomStyle(this)) InvalidateInner();
      return;
    }
    // Answers the combo hook: KXM_FRAMEPAINTED when the face is self-drawn, otherwise 0.
    case KXM_PAINTFRAME: m.Result = IsSelfDrawn() ? KXM_FRAMEPAINTED : 0; return;
    case KXM_PAINTFACE:
      // Paints the face into the DC the sender passes; without a DC nothing is painted.
      if (m.WParam) PaintFaceTo(reinterpret_cast<HDC>(m.WParam));
      return;
    case KXM_GETFACEINFO:
      if (auto* face = reinterpret_cast<TkxComboFaceInfo*>(m.LParam)) {
        // The inner combo covers the container: the combo hook leaves the container alone.
        face->SelfPainted = true;
        // HasEdit is true for csExDropDown and csExSimple.
        face->HasEdit = Style() != csExDropDownList;
        face->ShownItem = ShownItemIndex();
        // The result tells the sender the info was filled; a null pointer leaves Result unset.
        m.Result = KXM_FACEINFOGIVEN;
      }
      return;
    case WM_PARENTBGCHANGED:
      // A self-drawn face is repainted at once when the parent's background changes.
      if (IsSelfDrawn() && FComboBoxHandle)
        RedrawWindow(FComboBoxHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      return;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
    case CM_STYLECHANGED:
      // The base handles the change first, so the new enabled state, font or style is in place
      // before the repaint.
      TCustomComboBoxEx::Dispatch(m);
      InvalidateInner();
      return;
    default: break;
  }
  TCustomComboBoxEx::Dispatch(m);
}

// ---- TkxComboBoxExStyleHook -------------------------------------------------------------------------

// The hook's subclass of the inner combo (the hook is its id and its data).
LRESULT KxComboExHookInnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  // ref is the hook that Attach passed as the subclass data.
  auto* hook = reinterpret_cast<TkxComboBoxExStyleHook*>(ref);
  // Any window other than the recorded one goes straight down the chain.
  if (hook->FComboBoxHandle != h) return DefSubclassProc(h, msg, wp, lp);
  return hook->InnerProc(msg, wp, lp);
}

TkxComboBoxExStyleHook::TkxComboBoxExStyleHook(TWinControl* control)
    : TkxComboBoxStyleHook(control), FFace(std::make_unique<TBitmap>()) {}

// Unchains so the inner combo never calls into a freed hook.
TkxComboBoxExStyleHook::~TkxComboBoxExStyleHook() { Detach(); }

void TkxComboBoxExStyleHook::Attach() {
  // Nothing happens when already attached, while attaching, or before the control has a window.
  if (FComboBoxHandle || FAttaching || !Control()->HandleAllocated()) return;
  TFlagScope attaching(FAttaching);  // the request below comes through WndProc again
  // The ComboBoxEx answers with its inner combo window.
  HWND inner = reinterpret_cast<HWND>(SendMessageW(Handle(), CBEM_GETCOMBOCONTROL, 0, 0));
  if (!inner) return;
  FComboBoxHandle = inner;
  // The hook's own id lets it coexist with the control's entry. Under a custom style the control's
  // subclass passes everything on, so painting is left to the hook.
  SetWindowSubclass(inner, KxComboExHookInnerProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
  // Repaints so the hook's face replaces whatever was shown.
  InvalidateRect(inner, nullptr, false);
}

void TkxComboBoxExStyleHook::Detach() {
  HWND inner = FComboBoxHandle;
  // The state is cleared before any check, so even an already destroyed window leaves the hook
  // reset.
  FComboBoxHandle = nullptr;
  FInnerHot = FOnButton = false;
  if (!inner || !IsWindow(inner)) return;
  // Removed by identity: the control's own subclass stays and paints again.
  if (RemoveWindowSubclass(inner, KxComboExHookInnerProc, reinterpret_cast<UINT_PTR>(this)))
    InvalidateRect(inner, nullptr, false);
}

void TkxComboBoxExStyleHook::RedrawInner() {
  if (FComboBoxHandle) RedrawWindow(FComboBoxHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The drop-down button: the client area inset by 2, one pixel narrower than the scrollbar width at
// the control's DPI, on the right or on the left when right-to-left. With a 120×24 client and a
// width of 17 − 1, it is (102,2,118,22).
TRect TkxComboBoxExStyleHook::InnerButtonRect() const {
  TRect r;
  if (!FComboBoxHandle || !vcl::GetClientRect(FComboBoxHandle, &r)) return TRect();
  InflateRect(r, -2, -2);
  const int w = GetSystemMetricsForDpi(SM_CXVSCROLL, UINT(Control()->CurrentPPI())) - 1;
  if (Control()->UseRightToLeftAlignment()) r.Right = r.Left + w;
  else r.Left = r.Right - w;
  return r;
}

void TkxComboBoxExStyleHook::WndProc(TMessage& m) {
  // Destroy messages detach before the base sees them. While unattached, any other message tries
  // to attach, so the hook attaches once the control has a window.
  if (m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) {
    Detach();
  } else if (!FComboBoxHandle) {
    Attach();
  }
  TkxComboBoxStyleHook::WndProc(m);
  // After the base, the drop-down and close-up notifications keep FDroppedDown, and each listed
  // notification repaints the inner combo at once.
  if (m.Msg == CN_COMMAND || m.Msg == WM_COMMAND) {
    switch (HIWORD(DWORD(m.WParam))) {
      case CBN_DROPDOWN: FDroppedDown = true; RedrawInner(); break;
      case CBN_CLOSEUP: FDroppedDown = false; RedrawInner(); break;
      case CBN_SELCHANGE:
      case CBN_SETFOCUS:
      case CBN_KILLFOCUS:
      case CBN_SELENDOK: RedrawInner(); break;
      default: break;
    }
  }
}

LRESULT TkxComboBoxExStyleHook::InnerProc(UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = FComboBoxHandle;
  // Null when the control is not a TkxCustomComboBoxEx; then nothing is bracketed and PaintFace
  // draws nothing.
  auto* ex = dynamic_cast<TkxCustomComboBoxEx*>(Control());
  switch (msg) {
    // The record is cleared so a later Detach skips the window; the message still goes down the
    // chain.
    case WM_NCDESTROY: FComboBoxHandle = nullptr; return DefSubclassProc(h, msg, wp, lp);
    case WM_PAINT:
      if (wp) {
        PaintFace(reinterpret_cast<HDC>(wp));
      } else {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        TFinally end([&] { EndPaint(h, &ps); });
        PaintFace(dc);
      }
      return 0;
    case WM_ERASEBKGND: return 1;  // the face covers everything
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CB_SETCURSEL:
      // The bracket uses the control's counted BeginUpdate, so one bracket with the control's own
      // subclass counts as one.
      if (ex && ex->Style() == csExDropDownList) {
        ex->BeginUpdate();
        TFinally done([ex] { ex->EndUpdate(); });
        return DefSubclassProc(h, msg, wp, lp);
      }
      break;
    case WM_MOUSEMOVE: {
      // The first move after entering arms leave tracking and repaints the whole face for the hot
      // border.
      if (!FInnerHot) {
        FInnerHot = true;
        TRACKMOUSEEVENT t;
        t.dwFlags = TME_LEAVE;
        t.hwndTrack = h;
        TrackMouseEvent(&t);
        InvalidateRect(h, nullptr, false);
      }
      const TPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      const TRect button = InnerButtonRect();
      // Only the button area repaints when the pointer crosses its edge.
      const bool on = button.Contains(p);
      if (on != FOnButton) {
        FOnButton = on;
        InvalidateRect(h, &button, false);
      }
      break;
    }
    case WM_MOUSELEAVE:
      // Leaving clears both hover flags and repaints the whole face.
      FInnerHot = FOnButton = false;
      InvalidateRect(h, nullptr, false);
      break;
    default: break;
  }
  return DefSubclassProc(h, msg, wp, lp);
}

void TkxComboBoxExStyleHook::PaintFace(HDC dc) {
  auto* ex = dynamic_cast<TkxCustomComboBoxEx*>(Control());
  const HWND h = FComboBoxHandle;
  TRect c;
  // Nothing is drawn without the control, a DC, the window and a non-empty client area.
  if (!ex || !dc || !h || !GetClientRect(h, &c) || c.IsEmpty()) return;
  FFace->SetSize(c.Width(), c.Height());
  TCanvas* canvas = FFace->Canvas();
  const TComboBoxExStyle style = ex->Style();
  // The drop-down list style without DrawSelectionWithStyles reuses the control's push-button
  // face; everything else is drawn from style elements.
  if (style == csExDropDownList && !ex->DrawSelectionWithStyles()) {
    ex->DrawFace(canvas);
  } else {
    TCustomStyleServices* s = StyleServices();
    const int dpi = ex->CurrentPPI();
    const double scale = ex->ScaleFactor();
    const bool enabled = IsWindowEnabled(h);
    const HWND focus = GetFocus();
    COMBOBOXINFO info;
    const bool hasInfo = GetComboBoxInfo(h, &info);
    // The combo's item window counts only when it is not the combo itself.
    const HWND innerEdit = hasInfo && info.hwndItem != h ? info.hwndItem : nullptr;
    // Focus on the combo, the control's edit or the inner edit makes the face focused.
    const bool focused = focus && (focus == h || focus == ex->EditHandle() || focus == innerEdit);
    const bool dropped = SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0) != 0;
    TRect inner = c;
    InflateRect(inner, -2, -2);
    // The background is the style's combo colour, or its disabled one, while StyleElements has
    // seClient; otherwise it is the control's Color.
    canvas->Brush()->SetColor(StyleElementsContain(seClient) ? s->GetStyleColor(enabled ? scComboBox : scComboBoxDisabled)
                                                             : ex->Color());
    canvas->FillRect(c);
    // The border's order of precedence: disabled, focused, hot, normal.
    const TThemedComboBox border = !enabled ? tcBorderDisabled : focused ? tcBorderFocused : FInnerHot ? tcBorderHot : tcBorderNormal;
    HDC cdc = canvas->Handle();
    {
      TSavedDC saved(cdc);
      // Excluding the inner rectangle inside this block keeps the border element to the two-pixel
      // frame.
      ExcludeClipRect(cdc, inner.Left, inner.Top, inner.Right, inner.Bottom);
      s->DrawElement(cdc, s->GetElementDetails(border), c, nullptr, dpi);
    }
    const TRect button = InnerButtonRect();
    // A simple combo has no drop-down button.
    if (style != csExSimple) {
      // The button's order of precedence: disabled, dropped (pressed), pointer over the button
      // (hot), normal.
      const TThemedComboBox b = !enabled  ? tcDropDownButtonDisabled
                                : dropped ? tcDropDownButtonPressed
                                : FOnButton ? tcDropDownButtonHot
                                          : tcDropDownButtonNormal;
      s->DrawElement(cdc, s->GetElementDetails(b), button, nullptr, dpi);
    }
    canvas->Font()->SetPixelsPerInch(dpi);
    canvas->Font()->Assign(ex->Font());
    TColor text = StyleElementsContain(seFont) ? s->GetStyleFontColor(enabled ? sfComboBoxItemNormal : sfComboBoxItemDisabled)
                                               : ex->Font()->Color();
    // The item area is the client area inset by 3, ending one pixel before the button, or starting
    // one after it when right-to-left. With the button at (102,2,118,22), it is (3,3,101,21).
    TRect item = c;
    InflateRect(item, -3, -3);
    if (ex->UseRightToLeftAlignment()) item.Left = button.Right + 1;
    else item.Right = button.Left - 1;
    const int shown = ex->ShownItemIndex();
    const bool hasItem = shown >= 0 && shown < ex->ItemsEx()->Count();
    // The selection look shows only in the drop-down list style while focused and closed. With no
    // item it is a dotted rectangle; otherwise it is the styled selection or the colour pair, and
    // the text colour follows it.
    if (style == csExDropDownList && focused && !dropped) {
      if (!hasItem) {
        DrawFocusRectDotted(canvas, item, text, scale);
      } else if (ex->SelectionStyle() == kxstStyled) {
        DrawItemSelection(canvas, item, true, false, ex);
        text = GetSelectionTextColor(ex);
      } else {
        const bool own = ex->SelectionColor() != clNone;
        canvas->Brush()->SetColor(own ? ex->SelectionColor() : ColorToStyleColor(clHighlight, ex));
        canvas->FillRect(item);
        text = own ? ex->SelectionTextColor() : ColorToStyleColor(clHighlightText, ex);
      }
    }
    if (style != csExSimple) {
      TRect field = item;
      field.Left -= 3;  // the image stands 5 pixels in from the face's edge, as on the push button
      canvas->Brush()->SetStyle(bsClear);
      // For csExDropDown, DrawFaceItem stops before the caption, so only the image is drawn.
      ex->DrawFaceItem(canvas, field, shown, text);
    }
  }
  // The clipping below applies to the target DC for this copy.
  TSavedDC saved(dc);
  // The edits and a simple combo's list paint themselves.
  COMBOBOXINFO info;
  const bool hasInfo = GetComboBoxInfo(h, &info);
  // The control's edit, the combo's item window and a simple combo's list are left out of the
  // copy; each must be a visible direct child of the inner combo.
  for (HWND child : {ex->EditHandle(), hasInfo && info.hwndItem != h ? info.hwndItem : nullptr,
                     style == csExSimple && hasInfo ? info.hwndList : nullptr}) {
    if (!child || GetParent(child) != h || !IsWindowVisible(child)) continue;
    TRect r;
    // The child's screen rectangle is converted to the inner combo's client coordinates corner by
    // corner.
    GetWindowRect(child, &r);
    TPoint tl(r.Left, r.Top), br(r.Right, r.Bottom);
    ScreenToClient(h, &tl);
    ScreenToClient(h, &br);
    ExcludeClipRect(dc, tl.X, tl.Y, br.X, br.Y);
  }
  // The face is copied everywhere except the excluded children.
  BitBlt(dc, 0, 0, c.Width(), c.Height(), canvas->Handle(), 0, 0, SRCCOPY);
}

// ---- registration ------------------------------------------------------------------------------------

namespace {
// The classes that get the hook.
const TClass* const HookedClasses[] = {&TkxCustomComboBoxEx::Class, &TkxComboBoxEx::Class};
}  // namespace

void RegisterKxComboBoxExClasses() {
  // The function-local static runs the registration once, on the first call.
  static const bool done = [] {
    RegisterComboBoxExClasses();
    RegisterClasses({&TkxCustomComboBoxEx::Class, &TkxComboBoxEx::Class});
    return true;
  }();
  (void)done;
}

void RegisterKxComboBoxExStyleHooks() {
  // A class is registered only when its hook is not already this one, so repeated calls do not
  // register twice.
  for (const TClass* c : HookedClasses)
    if (TStyleManager::StyleHookClassOf(*c) != StyleHookClass<TkxComboBoxExStyleHook>())
      TStyleManager::RegisterStyleHook(*c, StyleHookClass<TkxComboBoxExStyleHook>());
}

void UnregisterKxComboBoxExStyleHooks() {
  // Unregisters in the reverse order of registration.
  for (auto it = std::rbegin(HookedClasses); it != std::rend(HookedClasses); ++it)
    TStyleManager::UnRegisterStyleHook(**it, StyleHookClass<TkxComboBoxExStyleHook>());
}

}  // namespace kx
