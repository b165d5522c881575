// The library's combo box: owner-drawn items, the self-painted push-button face, item heights,
// selection tracking for the face, scaling and copies.
#include "controls/kxComboBoxes.h"

#include <algorithm>

#include "controls/kxCustomControl.h"
#include "controls/kxFluentOpaque.h"
#include "controls/kxLibraryMessages.h"
#include "draw/kxBitmapUtils.h"
#include "draw/kxImageListGlyphs.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ColorBoxes.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/PaintMessage.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/OwnerDraw.h"

namespace kx {

using namespace vcl;

// The lambda declares the streamed properties with their defaults; each reads and writes through
// the control's getter and setter, apart from the two events, which bind straight to their fields.
const TClass TkxCustomComboBox::Class =
    TClass::Define<TkxCustomComboBox, TCustomComboBox>(u"TkxCustomComboBox", [](auto& c) {
      using T = TkxCustomComboBox;
      // Style first: csDropDown sets ItemHeight, which the stored value then replaces.
      c.Property(u"Style", [](const T& t) { return t.Style(); },
                 [](T& t, TComboBoxStyle v) { t.SetStyle(v); })
          .Default(csDropDown);
      // SetItemHeight raises any value below one to one and rebuilds the window, so a loaded
      // height takes effect only after the Style property has run.
      c.Property(u"ItemHeight", &T::ItemHeight, &T::SetItemHeight).Default(16);
      c.Property(u"Images", &T::Images, &T::SetImages);
      // With -1, DrawItemContent gives each item the image at its own index; any other value puts
      // that one image on every item.
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"WordBreak", &T::WordBreak, &T::SetWordBreak).Default(false);
      // When the divider is found in an item's text, the part before it is drawn in bold as a
      // title line and the rest is drawn below it.
      c.Property(u"TitleDivider", &T::TitleDivider, &T::SetTitleDivider);
      // kxstStyled draws the themed selection; kxstColor fills selected items with SelectionColor
      // and SelectionTextColor instead.
      c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxstStyled);
      // clNone makes a kxstColor selection take the style's highlight and highlight-text colours,
      // and SelectionTextColor is then not used.
      c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor)
          .Idents(u"TColor")
          .Default(clNone);
      c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
          .Idents(u"TColor")
          .Default(clHighlightText);
      // For drop-down and simple styles, SetStyleKind stores kxscbDefault whatever value it is
      // given.
      c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxscbDefault);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
      c.Property(u"OnDrawItem", &T::FOnDrawItem);
      c.Property(u"OnGetDrawItemParams", &T::FOnGetDrawItemParams);
    });

// The concrete class adds no properties of its own, so it streams exactly the set declared above.
const TClass TkxComboBox::Class = TClass::Define<TkxComboBox, TkxCustomComboBox>(u"TkxComboBox");

// The two bitmaps are reused as back buffers, one for list items and one for the self-painted
// face, so no bitmap is made on each paint.
template <class TBase>
TkxComboBoxControl<TBase>::TkxComboBoxControl(TComponent* owner)
    : TBase(owner),
      FItemBuffer(std::make_unique<TBitmap>()),
      FFaceBuffer(std::make_unique<TBitmap>()) {}

template <class TBase>
TkxComboBoxControl<TBase>::~TkxComboBoxControl() = default;

// ---- properties -----------------------------------------------------------------------------------

template <class TBase>
void TkxComboBoxControl<TBase>::InvalidateIfShown() {
  // A control without a window yet has nothing to repaint, and asking for a repaint would only
  // force the window to be created.
  if (this->HandleAllocated()) this->Invalidate();
}

template <class TBase>
void TkxComboBoxControl<TBase>::SetImages(TCustomImageList* value) {
  // Returning on an equal value keeps the free notification from being removed and then added
  // again for the same list.
  if (value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  // Registering for free notification makes Notification run when the image list is destroyed, so
  // the pointer is never left dangling.
  if (FImages) FImages->FreeNotification(this);
  InvalidateIfShown();
}

template <class TBase>
void TkxComboBoxControl<TBase>::Notification(TComponent* component, TOperation operation) {
  TBase::Notification(component, operation);
  // Only the image list this control holds is cleared; other removed components are left to the
  // base class.
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    InvalidateIfShown();
  }
}

// Each generated setter ignores an unchanged value and repaints only when the window exists.
#define KX_COMBO_SETTER(Name, Type)                      \
  template <class TBase>                                 \
  void TkxComboBoxControl<TBase>::Set##Name(Type value) { \
    if (value == F##Name) return;                        \
    F##Name = value;                                     \
    InvalidateIfShown();                                 \
  }
KX_COMBO_SETTER(ImageIndex, int)
KX_COMBO_SETTER(WordBreak, bool)
KX_COMBO_SETTER(SelectionStyle, TkxSelectionStyle)
KX_COMBO_SETTER(SelectionColor, TColor)
KX_COMBO_SETTER(SelectionTextColor, TColor)
#undef KX_COMBO_SETTER

template <class TBase>
void TkxComboBoxControl<TBase>::SetTitleDivider(const String& value) {
  if (value == FTitleDivider) return;
  FTitleDivider = value;
  InvalidateIfShown();
}

template <class TBase>
void TkxComboBoxControl<TBase>::SetStyleKind(TkxComboStyleKind value) {
  // A combo with an edit has no face of its own to paint as a button.
  if (ComboStyle() == csDropDown || ComboStyle() == csSimple) value = kxscbDefault;
  // The comparison follows the forcing above, so asking an edit-style combo for a push-button face
  // changes nothing and causes no repaint.
  if (value == FStyleKind) return;
  FStyleKind = value;
  InvalidateIfShown();
}

// The field is handed to the shared helper, which stores the new value and applies the opaque
// effect itself.
template <class TBase>
void TkxComboBoxControl<TBase>::SetFluentUIOpaque(bool value) { ChangeFluentUIOpaque(this, FFluentUIOpaque, value); }

template <class TBase>
void TkxComboBoxControl<TBase>::SetItemHeight(int value) {
  value = std::max(value, 1);  // an item is at least one pixel high
  if (value == FItemHeight) return;
  FItemHeight = value;
  // Item heights are measured and set while the window is created, so rebuilding the window is the
  // way to make the list use the new height.
  if (this->HandleAllocated()) this->RecreateWnd();
}

template <class TBase>
int TkxComboBoxControl<TBase>::TextHeight(StringView text) const {
  // A 1×1 bitmap gives a canvas to measure on without drawing on the control; the font is set to
  // the control's PPI before taking the control's font, so the height matches what is painted.
  TBitmap probe;
  probe.SetSize(1, 1);
  probe.Canvas()->Font()->SetPixelsPerInch(this->CurrentPPI());
  probe.Canvas()->Font()->Assign(this->Font());
  return probe.Canvas()->TextHeight(text);
}

template <class TBase>
void TkxComboBoxControl<TBase>::SetComboStyle(TComboBoxStyle value) {
  if (value == csDropDown) {
    // "Wq" spans a tall capital and a descender; if that text is 15 pixels high, the field height
    // becomes 17. A drop-down combo also loses any push-button face here.
    FItemHeight = TextHeight(u"Wq") + 2;
    FStyleKind = kxscbDefault;
  } else if (value == csSimple) {
    FStyleKind = kxscbDefault;
  }
  // The base class's own setter is called, which passes the style on to the window.
  this->TCustomComboBox::SetStyle(value);
}

template <class TBase>
void TkxComboBoxControl<TBase>::FontChanged() {
  // Only drop-down combos tie their item height to the font; the other styles keep the ItemHeight
  // they were given.
  if (ComboStyle() != csDropDown) return;
  int height = TextHeight(u"Wq") + 2;
  if (height == FItemHeight) return;
  FItemHeight = height;
  if (this->HandleAllocated()) this->RecreateWnd();
}

template <class TBase>
bool TkxComboBoxControl<TBase>::FaceSelfPainted() const {
  TComboBoxStyle style = ComboStyle();
  if (FStyleKind == kxscbPushButton && style != csDropDown && style != csSimple) return true;
  return style == csDropDownList && !IsWindowsXP() && StyleServicesEnabled(TStyleManager::SystemStyle());
}

// While the list is open, the face shows the index captured at the last drop-down or selection
// change, not the live ItemIndex.
template <class TBase>
int TkxComboBoxControl<TBase>::ShownItemIndex() const { return this->DroppedDown() ? FTempItemIndex : this->ItemIndex(); }

template <class TBase>
void TkxComboBoxControl<TBase>::AddMRUItem(const String& value) {
  // An empty value is ignored and a value already first is left as is; otherwise it moves or is
  // added to the front, so with items A, B, C adding C gives C, A, B.
  if (value.empty()) return;
  int at = this->Items()->IndexOf(value);
  if (at == 0) return;
  if (at > 0) this->Items()->Delete(at);
  this->Items()->Insert(0, value);
}

// ---- the window -------------------------------------------------------------------------------------

template <class TBase>
void TkxComboBoxControl<TBase>::CreateParams(TCreateParams& params) {
  TBase::CreateParams(params);
  // Every item is measured and drawn by the control, whatever the style.
  params.Style = (params.Style & ~CBS_OWNERDRAWFIXED) | CBS_OWNERDRAWVARIABLE;
  // The opaque flags are added only when the Fluent opaque mode is active for this control.
  AddFluentUIOpaqueParams(params, FluentUIOpaqueActive(this, FFluentUIOpaque));
}

template <class TBase>
void TkxComboBoxControl<TBase>::CreateWnd() {
  TBase::CreateWnd();
  // The field was measured while the window was made, before it was known as this control's.
  if (ComboStyle() != csSimple) this->Send(CB_SETITEMHEIGHT, WPARAM(-1), FItemHeight);
  if (FluentUIOpaqueActive(this, FFluentUIOpaque)) StartFluentUIOpaque(this);
}

template <class TBase>
void TkxComboBoxControl<TBase>::ChangeScale(int M, int D, bool isDpiChange) {
  // The scaled height is taken before the base class scales the control; at M = 144 and D = 96 a
  // height of 16 becomes 24, and a zero or negative M or D keeps the height unchanged.
  int height = (M > 0 && D > 0) ? std::max(1, MulDiv(FItemHeight, M, D)) : FItemHeight;
  int oldHeight = this->Height();
  TBase::ChangeScale(M, D, isDpiChange);
  // A drop-down combo's items follow its (scaled) font; a simple combo's list items scale
  // like those of the list styles, else their text would overlap at a higher density.
  bool followsFont = ComboStyle() == csDropDown;
  // Drop-down combos normally get their height from the scaled font through FontChanged; they take
  // the computed height only while loading and only if the base scaling left the control's height
  // as it was.
  if (!followsFont || (this->ComponentState().Contains(csLoading) && this->Height() == oldHeight)) SetItemHeight(height);
}

template <class TBase>
void TkxComboBoxControl<TBase>::PaintToDC(HDC dc, int x, int y) {
  // The DC's origin and clip are restored when saved goes out of scope, and csPaintCopy is cleared
  // by the finally guard even if painting raises.
  if (!this->HandleAllocated() || !dc) return;
  TSavedDC saved(dc);
  this->FControlState.Include(csPaintCopy);
  TFinally copyDone([this] { this->FControlState.Exclude(csPaintCopy); });
  OffsetWindowOrgEx(dc, -x, -y, nullptr);
  IntersectClipRect(dc, 0, 0, this->Width(), this->Height());
  // The DC goes in WParam, so PaintFaceMessage or the base class paints into it instead of calling
  // BeginPaint.
  this->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}

// ---- messages ---------------------------------------------------------------------------------------

template <class TBase>
void TkxComboBoxControl<TBase>::RedrawNow() {
  // RDW_UPDATENOW paints at once instead of waiting for the next WM_PAINT, so the face never shows
  // a stale state.
  if (this->HandleAllocated()) RedrawWindow(this->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

template <class TBase>
void TkxComboBoxControl<TBase>::RedrawBracketed(TMessage& m) {
  // Only a window on screen is bracketed: switching redrawing on again shows the window.
  if (!FaceSelfPainted() || !this->HandleAllocated() || !IsWindowVisible(this->Handle())) {
    TBase::Dispatch(m);
    return;
  }
  // With redrawing off, the default painting done by the base handler for focus or selection
  // changes does not flash over the self-painted face.
  this->Send(WM_SETREDRAW, 0);
  {
    // The focus messages run OnEnter / OnExit, which may raise (a validating exit): the
    // control paints again however they leave.
    TFinally redraw([this] {
      if (this->HandleAllocated()) this->Send(WM_SETREDRAW, 1);
    });
    TBase::Dispatch(m);
  }
  // A single synchronous redraw after redrawing is switched back on paints the face in its final
  // state.
  RedrawNow();
}

template <class TBase>
void TkxComboBoxControl<TBase>::PaintFaceMessage(TMessage& m) {
  // A DC passed in WParam, as PaintToDC does, is painted directly; otherwise the update region is
  // validated through BeginPaint and EndPaint.
  if (m.WParam) {
    PaintFace(reinterpret_cast<HDC>(m.WParam));
  } else {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(this->Handle(), &ps);
    TFinally end([&] { EndPaint(this->Handle(), &ps); });
    PaintFace(dc);
  }
  m.Result = 0;
}

template <class TBase>
void TkxComboBoxControl<TBase>::CNMeasureItem(TMessage& m) {
  // Result 1 tells the sender that the item was measured.
  auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
  m.Result = 1;
  if (!mi) return;
  int height = FItemHeight;
  // A negative item ID, which is the selection field, keeps the stored height; list items go
  // through MeasureItem, which may change the height.
  if (int(mi->itemID) >= 0) this->MeasureItem(int(mi->itemID), height);
  // A handler that returns zero or less still yields a one-pixel item.
  mi->itemHeight = UINT(std::max(1, height));
}

template <class TBase>
void TkxComboBoxControl<TBase>::CNCommand(TMessage& m) {
  WORD code = HIWORD(DWORD(m.WParam));
  // The index is captured before the base handles the notification, so the face shows the new
  // choice while the list is still open.
  if (code == CBN_DROPDOWN || code == CBN_SELCHANGE) {
    FTempItemIndex = this->ItemIndex();
    RedrawNow();
  }
  TBase::Dispatch(m);
}

template <class TBase>
void TkxComboBoxControl<TBase>::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_MEASUREITEM: CNMeasureItem(m); return;
    case CN_COMMAND: CNCommand(m); return;
    // Painting the whole face during erase and answering 1 stops the default background from being
    // drawn between erase and paint.
    case WM_ERASEBKGND:
      if (FaceSelfPainted()) {
        if (m.WParam) PaintFace(reinterpret_cast<HDC>(m.WParam));
        m.Result = 1;
        return;
      }
      break;
    case WM_PAINT:
      if (FaceSelfPainted()) {
        PaintFaceMessage(m);
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    // Focus and selection changes make the base repaint, so they are wrapped by RedrawBracketed.
    case CB_SETCURSEL: RedrawBracketed(m); return;
    case CM_ENABLEDCHANGED:
      TBase::Dispatch(m);
      InvalidateIfShown();
      return;
    case CM_FONTCHANGED:
      TBase::Dispatch(m);
      FontChanged();
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      TBase::Dispatch(m);
      if (FaceSelfPainted()) InvalidateIfShown();
      return;
    // The message is not passed to the base; a self-painted face is redrawn at once so that its
    // captured parent background stays current.
    case WM_PARENTBGCHANGED:
      if (FaceSelfPainted()) RedrawNow();
      return;
    case WM_TIMER:
      TBase::Dispatch(m);
      FluentUIOpaqueTimer(this, m, FluentUIOpaqueActive(this, FFluentUIOpaque));
      return;
    // The reply says the frame is already painted, and nothing is drawn here.
    case KXM_PAINTFRAME: m.Result = KXM_FRAMEPAINTED; return;
    case KXM_GETFACEINFO:
      // A null LParam gets no reply value, so the sender can tell that no information was given.
      if (auto* face = reinterpret_cast<TkxComboFaceInfo*>(m.LParam)) {
        face->SelfPainted = FaceSelfPainted();
        face->HasEdit = ComboStyle() == csDropDown || ComboStyle() == csSimple;
        face->ShownItem = ShownItemIndex();
        m.Result = KXM_FACEINFOGIVEN;
      }
      return;
    case KXM_PAINTFACE: {
      COMBOBOXINFO info;
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      // The edit child is painted only when the combo has a separate edit window, and it is
      // shifted 3 pixels to match where it sits in the combo.
      if (dc && this->HandleAllocated() && GetComboBoxInfo(this->Handle(), &info) && info.hwndItem && info.hwndItem != this->Handle()) {
        TSavedDC saved(dc);
        OffsetWindowOrgEx(dc, -3, -3, nullptr);
        SendMessageW(info.hwndItem, WM_PAINT, m.WParam, 0);
      }
      return;
    }
    default: break;
  }
  TBase::Dispatch(m);
}

// ---- the face ---------------------------------------------------------------------------------------

template <class TBase>
TkxsCtrlState TkxComboBoxControl<TBase>::FaceState() const {
  // States are checked in order: pressed while open, then focused, then hot when the cursor is
  // over this window at run time, then normal or disabled.
  if (this->DroppedDown()) return kxsPressed;
  const HWND h = this->HandleIfAllocated();
  // Focused is reported only for a custom style with the focus rectangle turned off, so the style
  // marks focus in its place.
  if (h && GetFocus() == h && !FShowFocusRect && IsCustomStyle(this)) return kxsFocused;
  if (!this->ComponentState().Contains(csDesigning) && h) {
    TPoint p;
    GetCursorPos(&p);
    if (WindowFromPoint(p) == h) return kxsHot;
  }
  return this->Enabled() ? kxsNormal : kxsDisabled;
}

template <class TBase>
void TkxComboBoxControl<TBase>::PaintFace(HDC dc) {
  const int w = this->Width(), h = this->Height();
  // A control with no area, or a null DC, is not painted at all.
  if (w <= 0 || h <= 0 || !dc) return;
  const double scale = this->ScaleFactor();
  TBitmap* bmp = FFaceBuffer.get();
  bmp->SetSize(w, h);
  TCanvas* canvas = bmp->Canvas();
  // The parent background is copied in first, so parts the button face leaves clear match what
  // lies behind the control.
  CaptureBackground(this, canvas);

  const TkxsCtrlState state = FaceState();
  const bool custom = IsCustomStyle(this);
  DrawPushButtonFace(canvas, Rect(0, 0, w, h), state, this, false, scale);
  canvas->Font()->SetPixelsPerInch(this->CurrentPPI());
  canvas->Font()->Assign(this->Font());
  const TColor textColor = GetButtonTextColor(state, this);
  canvas->Font()->SetColor(textColor);

  // With a width of 120 and an arrow 17 pixels wide, the arrow spans 101 to 118, the focus
  // rectangle 2 to 101, and the text 4 to 99.
  TRect r = Rect(2, 2, w - 2, h - 2);
  const int arrowWidth = GetSystemMetricsForDpi(SM_CXVSCROLL, UINT(this->CurrentPPI()));
  const bool rtl = this->UseRightToLeftAlignment();
  TRect arrow;
  if (rtl) {
    arrow = Rect(2, r.Top, r.Left + arrowWidth, r.Bottom);
    r.Left += arrowWidth;
  } else {
    arrow = Rect(r.Right - arrowWidth, r.Top, w - 2, r.Bottom);
    r.Right -= arrowWidth;
  }
  const TRect focus = r;
  r.Left += 2;
  r.Right -= 2;
  canvas->Brush()->SetStyle(bsClear);

  // The index may have been captured before OnDropDown refilled the items: an index past the
  // end shows nothing.
  const int shown = ShownItemIndex();
  if (shown >= 0 && shown < this->Items()->Count()) {
    // The face passes an empty owner-draw state, so handlers draw it the way they draw an
    // unselected, unfocused item.
    if (FOnDrawItem) FOnDrawItem(this, shown, TOwnerDrawState{}, canvas, r);
    else DrawItemContent(canvas, r, kxcipFace, TOwnerDrawState{}, shown);
  }

  const bool focused = this->HandleAllocated() && GetFocus() == this->Handle();
  // No focus rectangle is drawn while the list is open, and a custom style draws one only when
  // ShowFocusRect is set.
  if (focused && state != kxsPressed && (FShowFocusRect || !custom)) {
    TRect f = focus;
    InflateRect(f, -1, -1);
    DrawFocusRectDotted(canvas, f, textColor, scale);
  }

  // A plain arrow glyph is drawn under custom styles, with no style services, or on XP; otherwise
  // the system's themed drop-down button is drawn.
  if (custom || !StyleServicesEnabled(TStyleManager::SystemStyle()) || IsWindowsXP())
    DrawDropDownArrow(canvas, arrow, textColor, scale);
  else
    DrawDropDownButton(canvas, arrow, this->Enabled() ? kxsNormal : kxsDisabled, this, scale, rtl);

  // The finished face is copied in one blit so the control never shows a half-drawn state.
  BitBlt(dc, 0, 0, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

// ---- items ------------------------------------------------------------------------------------------

template <class TBase>
void TkxComboBoxControl<TBase>::CNDrawItem(TMessage& m) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
  // Result 1 marks the item as drawn, even when nothing is painted.
  m.Result = 1;
  if (!d) return;
  const int index = int(d->itemID);
  const TRect item = d->rcItem;
  if (index < 0) {
    // The empty field with the focus.
    if (d->itemState & ODS_FOCUS) {
      bool styled = this->StyleElements().Contains(seFont) && IsCustomStyle(this);
      TColor color = styled ? ColorToStyleColor(clWindowText, this) : this->Font()->Color();
      DrawFocusRectDottedDC(d->hDC, item, color, this->ScaleFactor());
    }
    return;
  }
  // An empty rectangle or an index past the item count draws nothing.
  if (item.IsEmpty() || index >= this->Items()->Count()) return;

  TOwnerDrawState state = OwnerDrawStateOf(d->itemState);
  // odComboBoxEdit marks the item as drawn in the selection field rather than in the open list.
  if (d->itemState & ODS_COMBOBOXEDIT) state.Include(odComboBoxEdit);
  const bool selected = state.Contains(odSelected);
  const bool enabled = this->Enabled();
  const bool custom = IsCustomStyle(this);
  const TStyleElements elements = this->StyleElements();

  TBitmap* bmp = FItemBuffer.get();
  bmp->SetSize(item.Width(), item.Height());
  TCanvas* canvas = bmp->Canvas();
  canvas->Font()->SetPixelsPerInch(this->CurrentPPI());
  canvas->Font()->Assign(this->Font());
  const TRect r = Rect(0, 0, item.Width(), item.Height());

  TColor fore, back;
  // Colours come from, in order: the selection colours for kxstColor, the style's edit colours
  // when client styling applies, or the control's own font colour and Color.
  if (FSelectionStyle == kxstColor && selected) {
    if (FSelectionColor == clNone) {
      fore = ColorToStyleColor(clHighlightText, this);
      back = ColorToStyleColor(clHighlight, this);
    } else {
      fore = FSelectionTextColor;
      back = FSelectionColor;
    }
  } else if (elements.Contains(seClient) && custom) {
    fore = !enabled                        ? GetEditTextColor(kxsDisabled, this)
           : elements.Contains(seFont)     ? GetEditTextColor(kxsNormal, this)
                                           : this->Font()->Color();
    back = GetEditColor(enabled ? kxsNormal : kxsDisabled, this);
  } else {
    fore = this->Font()->Color();
    back = this->Color();
    // A disabled item without a custom style is drawn in clGrayText.
    if (!enabled) fore = custom ? GetEditTextColor(kxsDisabled, this) : clGrayText;
  }
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(back);
  canvas->FillRect(r);
  // The background is filled first; the styled selection is then drawn over it and its text colour
  // replaces the one chosen above.
  if (selected && FSelectionStyle == kxstStyled) {
    fore = GetSelectionTextColor(this);
    // The selection looks focused only while the list is closed, that is, in the selection field.
    DrawItemSelection(canvas, r, state.Contains(odFocused) && !this->DroppedDown(), false, this);
  }
  canvas->Font()->SetColor(fore);
  canvas->Brush()->SetStyle(bsClear);
  // An OnDrawItem handler replaces the default image and text drawing, but the background and
  // selection are already painted.
  if (FOnDrawItem) FOnDrawItem(this, index, state, canvas, r);
  else DrawItemContent(canvas, r, kxcipList, state, index);
  // The item is built off-screen and copied to the list DC in one blit.
  BitBlt(d->hDC, item.Left, item.Top, item.Width(), item.Height(), canvas->Handle(), 0, 0, SRCCOPY);
}

template <class TBase>
void TkxComboBoxControl<TBase>::DrawItemContent(TCanvas* canvas, const TRect& rect, TkxComboItemPlace,
                                        TOwnerDrawState state, int index) {
  if (index < 0 || index >= this->Items()->Count()) return;
  TCustomImageList* images = FImages;
  int imageIndex = -1;
  // The handler may change the image list or choose the image index; -1 keeps the default choice.
  if (FOnGetDrawItemParams) FOnGetDrawItemParams(this, index, state, canvas, images, imageIndex);
  const bool rtl = this->UseRightToLeftAlignment();
  TRect t = rect;
  t.Left += 2;
  t.Right -= 2;
  if (images) {
    const int iw = images->Width(), ih = images->Height();
    // The image is centred vertically and placed at the leading edge, which is the right edge in
    // right-to-left layout.
    const int y = t.Top + t.Height() / 2 - ih / 2;
    const int x = rtl ? t.Right - iw : t.Left;
    // With ImageIndex -1, item 3 shows image 3; with ImageIndex 5, every item shows image 5.
    if (imageIndex == -1) imageIndex = FImageIndex == -1 ? index : FImageIndex;
    // An index outside the list draws no image, but the image's width plus a 5-pixel gap is still
    // set aside, so text stays aligned.
    if (imageIndex >= 0 && imageIndex < images->Count())
      DrawImageListGlyph(canvas, x, y, imageIndex, images, this->Enabled() ? kxglEnabled : kxglDisabled);
    if (rtl) t.Right -= iw + 5;
    else t.Left += iw + 5;
  }
  String text = this->Items()->Strings(index);
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, COLORREF(ColorToRGB(canvas->Font()->Color())));
  // With divider "|", the text "Name|detail" draws "Name" in bold at the top and "detail" below
  // it, indented 2 pixels more.
  if (!FTitleDivider.empty()) {
    const size_t at = text.find(FTitleDivider);
    if (at != String::npos) {
      String title = text.substr(0, at);
      text = text.substr(at + FTitleDivider.size());
      TFontStyles styles = canvas->Font()->Style();
      canvas->Font()->SetStyle(styles + TFontStyles{fsBold});
      // The title row starts 2 pixels below the top and is one bold "Wq" line high; the rest of
      // the text begins under it.
      TRect tr = Rect(t.Left, t.Top + 2, t.Right, t.Top + 2 + canvas->TextHeight(u"Wq"));
      DrawTextW(canvas->Handle(), title, &tr,
                DrawTextBiDiFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP, rtl));
      canvas->Font()->SetStyle(styles);
      t.Top = tr.Bottom;
      t.Left += 2;
    }
  }
  // The handle is fetched again after the font style changes, and drawing continues on it.
  dc = canvas->Handle();
  if (FWordBreak) {
    TRect measure = Rect(0, 0, t.Width(), 0);
    // DT_CALCRECT only measures the wrapped height for the given width; nothing is drawn in this
    // call.
    DrawTextW(dc, text, &measure, DT_WORDBREAK | DT_CALCRECT);
    // The wrapped block is centred: in a 40-pixel area with 30 pixels of text, it starts 5 pixels
    // below the top.
    const int top = t.Top + t.Height() / 2 - measure.Height() / 2;
    TRect block = Rect(t.Left, top, t.Right, top + measure.Height());
    DrawTextW(dc, text, &block, DrawTextBiDiFlags(DT_WORDBREAK | DT_NOCLIP, rtl));
  } else {
    DrawTextW(dc, text, &t, DrawTextBiDiFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP, rtl));
  }
}

// Both the plain combo base and the colour box base are instantiated here, so their member
// definitions can stay in this source file.
template class TkxComboBoxControl<TCustomComboBox>;
template class TkxComboBoxControl<TCustomColorBox>;

void RegisterKxComboBoxClasses() {
  // The function-local static runs the registration once, however often the function is called;
  // the base combo classes are registered first.
  static const bool done = [] {
    RegisterComboBoxClasses();
    RegisterClasses({&TkxCustomComboBox::Class, &TkxComboBox::Class});
    return true;
  }();
  (void)done;
}

}  // namespace kx
