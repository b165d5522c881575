// The colour boxes: TCustomColorBox / TColorBox and TCustomColorListBox / TColorListBox.
#include "host/vcl/ColorBoxes.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ColorDialog.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ListBox.h"

namespace vcl {

namespace {

// Posted when "Custom..." was chosen: the dialog opens once the list has closed and every
// notification of the choice has been answered.
constexpr UINT CM_PICKCUSTOMCOLOR = WM_APP + 0x3C7;

// The list shows these colours in this order.
constexpr TColor kStandard[] = {clBlack, clMaroon, clGreen, clOlive, clNavy,    clPurple, clTeal, clGray,
                                clSilver, clRed,   clLime,  clYellow, clBlue,   clFuchsia, clAqua, clWhite};
constexpr TColor kExtended[] = {clMoneyGreen, clSkyBlue, clCream, clMedGray};
constexpr TColor kSystem[] = {clActiveBorder,  clActiveCaption,     clAppWorkSpace,  clBackground,
                              clBtnFace,       clBtnHighlight,      clBtnShadow,     clBtnText,
                              clCaptionText,   clGradientActiveCaption, clGradientInactiveCaption,
                              clGrayText,      clHighlight,         clHighlightText, clHotLight,
                              clInactiveBorder, clInactiveCaption,  clInactiveCaptionText, clInfoBk,
                              clInfoText,      clMenu,              clMenuBar,       clMenuHighlight,
                              clMenuText,      clScrollBar,         cl3DDkShadow,    cl3DLight,
                              clWindow,        clWindowFrame,       clWindowText};

// "clMoneyGreen", or pretty: "Money Green".
String ColorItemName(TColor c, bool pretty) {
  // Falls back to ColorToString for colours with no identifier. Such text, or any name without the
  // "cl" prefix, is returned unchanged.
  String ident;
  if (!ColorToIdent(c, ident)) ident = ColorToString(c);
  if (!pretty || ident.size() < 3 || ident.compare(0, 2, u"cl") != 0) return ident;
  String out;
  for (size_t i = 2; i < ident.size(); ++i) {
    const Char ch = ident[i];
    // A space goes before each capital that follows a lowercase letter. For example,
    // "cl3DDkShadow" becomes "3DDk Shadow".
    if (i > 2 && ch >= u'A' && ch <= u'Z' && ident[i - 1] >= u'a' && ident[i - 1] <= u'z') out += u' ';
    out += ch;
  }
  return out;
}

constexpr const Char* kCustomCaption = u"Custom...";

TColor Shown(TColor c, TColor defaultColor, TColor noneColor) {
  return c == clDefault ? defaultColor : c == clNone ? noneColor : c;
}

// The item to select for a colour: its own (not "Custom..."), -1 when none.
int FindColor(TStrings* items, TColor c, bool hasCustom) {
  // Starts past item 0 when it is "Custom...", so the custom entry never matches. With duplicates,
  // the first match wins.
  for (int i = hasCustom ? 1 : 0; i < items->Count(); ++i)
    if (ObjectColor(items->Objects(i)) == c) return i;
  return -1;
}

}  // namespace

void ListColors(TStrings* into, TColorBoxStyle style, TColor custom, const std::function<void(TStrings*)>& getColors) {
  into->BeginUpdate();
  // EndUpdate runs on every exit, even if getColors throws.
  TFinally done([into] { into->EndUpdate(); });
  into->Clear();
  const bool pretty = style.Contains(cbPrettyNames);
  auto add = [&](TColor c) { into->AddObject(ColorItemName(c, pretty), ColorObject(c)); };
  // Item order: "Custom..." carrying the custom colour, then None, Default, the standard, extended
  // and system colours, and finally whatever getColors appends.
  if (style.Contains(cbCustomColor)) into->AddObject(kCustomCaption, ColorObject(custom));
  if (style.Contains(cbIncludeNone)) add(clNone);
  if (style.Contains(cbIncludeDefault)) add(clDefault);
  if (style.Contains(cbStandardColors))
    for (TColor c : kStandard) add(c);
  if (style.Contains(cbExtendedColors))
    for (TColor c : kExtended) add(c);
  if (style.Contains(cbSystemColors))
    for (TColor c : kSystem) add(c);
  // The handler is called only when the style asks for custom colours and a handler is set.
  if (style.Contains(cbCustomColors) && getColors) getColors(into);
}

// The swatch and the name: the item inset by one pixel, one more at the left, right and
// bottom; a square swatch at its left framed in the text colour; the name 5 to its right.
void DrawColorItem(TCanvas* canvas, TRect r, TColor color, StringView name, int px) {
  HDC dc = canvas->Handle();
  const COLORREF text = GetTextColor(dc);
  r.Inflate(-px, -px);
  r.Left += px;
  r.Right -= px;
  r.Bottom -= px;
  const int top = r.Top + px;
  TRect swatch(r.Left, top, r.Left + std::max(0, r.Bottom - top), r.Bottom);
  // Too short a row draws neither the swatch nor the name.
  if (swatch.IsEmpty()) return;
  HBRUSH fill = CreateSolidBrush(ColorToRGB(color));
  FillRect(dc, &swatch, fill);
  DeleteObject(fill);
  HBRUSH frame = CreateSolidBrush(text);
  FrameRect(dc, &swatch, frame);
  DeleteObject(frame);
  TRect tr(swatch.Right + 5 * px, r.Top, std::max(swatch.Right + 5 * px, r.Right), r.Bottom);
  // The previous background mode is put back after the name is drawn.
  const int mode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, String(name), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
  SetBkMode(dc, mode);
}

// ---- TColorItemsControl -------------------------------------------------------------------------

template <class TBase, class TSelf>
TColorItemsControl<TBase, TSelf>::TColorItemsControl(TComponent* owner) : TBase(owner) {
  // The list is filled at once with the default style; Loaded fills it again with the stored one.
  PopulateList();
}

// Clears the flag shared with a running PickCustomColor, which checks it after its dialog returns.
template <class TBase, class TSelf>
TColorItemsControl<TBase, TSelf>::~TColorItemsControl() {
  *FAlive = false;
}

template <class TBase, class TSelf>
bool TColorItemsControl<TBase, TSelf>::IsCustomIndex(int index) const {
  return index == 0 && FStyle.Contains(cbCustomColor) && this->Items()->Count() > 0;
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::PopulateList() {
  ListColors(this->Items(), FStyle, FCustom, [this](TStrings* items) {
    if (FOnGetColors) FOnGetColors(static_cast<TSelf*>(this), items);
  });
  ApplySelected();
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::ApplySelected() {
  // While loading, the selection only stays in FSelected; Loaded repopulates the list and applies
  // it.
  if (this->ComponentState().Contains(csLoading)) return;
  TStrings* items = this->Items();
  int i = FindColor(items, FSelected, FStyle.Contains(cbCustomColor));
  // A colour that is not in the list becomes the custom entry's colour and is selected at index 0.
  // Without a custom entry, the result is no selection (-1).
  if (i < 0 && FStyle.Contains(cbCustomColor) && items->Count() > 0) {
    FCustom = FSelected;
    items->SetObjects(0, ColorObject(FCustom));
    i = 0;
  }
  // FRestore is the item to return to when the custom-colour dialog is cancelled.
  FRestore = i;
  if (this->ItemIndex() != i) this->SetItemIndex(i);
  if (this->HandleAllocated()) this->Invalidate();
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::SetStyle(TColorBoxStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  // While loading, the list waits for Loaded.
  if (!this->ComponentState().Contains(csLoading)) PopulateList();
}

template <class TBase, class TSelf>
TColor TColorItemsControl<TBase, TSelf>::Selected() const {
  const int i = this->ItemIndex();
  // With no valid item, or while loading, the remembered FSelected is returned.
  if (i < 0 || i >= this->Items()->Count() || this->ComponentState().Contains(csLoading)) return FSelected;
  return ObjectColor(this->Items()->Objects(i));
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::SetSelected(TColor v) {
  FSelected = v;
  ApplySelected();
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::SetDefaultColorColor(TColor v) {
  if (v == FDefaultColorColor) return;
  FDefaultColorColor = v;
  if (this->HandleAllocated()) this->Invalidate();
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::SetNoneColorColor(TColor v) {
  if (v == FNoneColorColor) return;
  FNoneColorColor = v;
  if (this->HandleAllocated()) this->Invalidate();
}

template <class TBase, class TSelf>
TColor TColorItemsControl<TBase, TSelf>::Colors(int index) const {
  return ObjectColor(this->Items()->Objects(index));
}

template <class TBase, class TSelf>
String TColorItemsControl<TBase, TSelf>::ColorNames(int index) const {
  return this->Items()->Strings(index);
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::SetOnGetColors(const TGetColors& e) {
  FOnGetColors = e;
  // Only a style that includes cbCustomColors calls the handler, so only then does the list need
  // rebuilding.
  if (FStyle.Contains(cbCustomColors) && !this->ComponentState().Contains(csLoading)) PopulateList();
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::Loaded() {
  TBase::Loaded();
  PopulateList();  // the stored style and handlers are known now; then the stored Selected
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::CreateWnd() {
  TBase::CreateWnd();
  // A new window starts with no selection, so the remembered colour is selected again.
  ApplySelected();
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::DestroyWnd() {
  // Before the window goes, the current choice is saved into FSelected so a re-created window
  // shows it. This is skipped when the control itself is being destroyed.
  if (this->HandleAllocated() && !this->ComponentState().Contains(csDestroying)) FSelected = Selected();
  TBase::DestroyWnd();
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  // A user OnDrawItem handler replaces the swatch drawing entirely.
  if (this->OnDrawItem()) {
    TBase::DrawItem(index, rect, state);
    return;
  }
  TCanvas* canvas = this->Canvas();
  canvas->FillRect(rect);
  if (index < 0 || index >= this->Items()->Count()) return;  // the empty field: nothing to show
  const TColor c = Shown(Colors(index), FDefaultColorColor, FNoneColorColor);
  // One pixel scaled to the control's density, at least 1, sets the insets and the name's offset.
  DrawColorItem(canvas, rect, c, this->Items()->Strings(index), std::max(1, this->ScaleValue(1)));
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::PickCustomColor() {
  // A copy of the shared flag stays readable even if the control is freed while the modal dialog
  // runs.
  std::shared_ptr<bool> alive = FAlive;
  TColorDialog dialog(nullptr);
  dialog.SetColor(FCustom);
  const bool ok = dialog.Execute();
  if (!*alive || !this->HandleAllocated()) return;  // freed or re-created meanwhile
  if (!ok) {
    // On cancel, the selection returns to the item chosen before "Custom...".
    if (this->ItemIndex() != FRestore) this->SetItemIndex(FRestore);
    return;
  }
  FCustom = dialog.Color();
  FSelected = FCustom;
  // The custom entry now holds the chosen colour and becomes the item to restore to.
  FRestore = 0;
  this->Items()->SetObjects(0, ColorObject(FCustom));
  if (this->ItemIndex() != 0) this->SetItemIndex(0);
  this->Invalidate();
  // Raises the control's usual selection event: Select for the combo box, Click for the list box.
  CustomColorChosen();
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::PostPickCustomColor() {
  // FPickPosted keeps a second notice from queuing another dialog before the first is handled.
  if (FPickPosted) return;
  FPickPosted = true;
  PostMessageW(this->Handle(), CM_PICKCUSTOMCOLOR, 0, 0);
}

template <class TBase, class TSelf>
void TColorItemsControl<TBase, TSelf>::Dispatch(TMessage& m) {
  if (m.Msg == CM_PICKCUSTOMCOLOR) {
    FPickPosted = false;
    // The dialog opens only if the selection is still on "Custom..." when the posted message
    // arrives.
    if (IsCustomIndex(this->ItemIndex())) PickCustomColor();
    return;
  }
  TBase::Dispatch(m);
}

// The member templates are defined in this file, so the two instantiations the classes use are
// generated here.
template class TColorItemsControl<TCustomComboBox, TCustomColorBox>;
template class TColorItemsControl<TCustomListBox, TCustomColorListBox>;

// ---- TCustomColorBox ----------------------------------------------------------------------------

const TClass TCustomColorBox::Class =
    TClass::Define<TCustomColorBox, TCustomComboBox>(u"TCustomColorBox", [](auto& c) {
      // Registered before the properties that name TColor identifiers.
      RegisterColorIdents();
      using T = TCustomColorBox;
      c.Property(u"Style", &T::Style, &T::SetStyle).Default(DefaultColorBoxStyle);
      c.Property(u"DefaultColorColor", &T::DefaultColorColor, &T::SetDefaultColorColor)
          .Idents(u"TColor")
          .Default(clBlack);
      c.Property(u"NoneColorColor", &T::NoneColorColor, &T::SetNoneColorColor).Idents(u"TColor").Default(clBlack);
      c.Property(u"Selected", &T::Selected, &T::SetSelected).Idents(u"TColor").Default(clBlack);
      c.Property(u"OnGetColors", &T::FOnGetColors);
      // The items follow the style; the selection is stored as Selected.
      c.Inherited(u"Items").Stored(false);
      c.Inherited(u"ItemIndex").Stored(false);
      c.Inherited(u"Text").Stored(false);
    });

const TClass TColorBox::Class = TClass::Define<TColorBox, TCustomColorBox>(u"TColorBox");

TCustomColorBox::TCustomColorBox(TComponent* owner) : TColorItemsControl(owner) {
  // Owner-draw fixed, so DrawItem paints each item's swatch.
  TCustomComboBox::SetStyle(csOwnerDrawFixed);
}

void TCustomColorBox::CustomColorChosen() { Select(); }

void TCustomColorBox::Dispatch(TMessage& m) {
  if (m.Msg == CN_COMMAND) {
    // The high word of WParam carries the combo box's notification code.
    switch (HIWORD(DWORD(m.WParam))) {
      case CBN_SELCHANGE: {
        const int i = ItemIndex();
        if (IsCustomIndex(i)) {
          // Arrowing onto it in the open list only moves there; a choice opens the dialog once
          // the list has closed. No event until the dialog's OK.
          if (!DroppedDown()) PostPickCustomColor();
          // Returning here keeps the restore index on the previous item, so a cancelled dialog
          // goes back to it.
          m.Result = 0;
          return;
        }
        SetRestoreIndex(i);
        break;
      }
      // SELENDOK marks a list closed by a choice. A list dismissed without one gets no SELENDOK,
      // so its close-up opens no dialog.
      case CBN_SELENDOK: FListChose = true; break;
      case CBN_CLOSEUP:
        if (FListChose && IsCustomIndex(ItemIndex())) PostPickCustomColor();
        FListChose = false;
        break;
      default: break;
    }
  }
  TColorItemsControl::Dispatch(m);
}

// ---- TCustomColorListBox ------------------------------------------------------------------------

const TClass TCustomColorListBox::Class =
    TClass::Define<TCustomColorListBox, TCustomListBox>(u"TCustomColorListBox", [](auto& c) {
      RegisterColorIdents();
      using T = TCustomColorListBox;
      c.Property(u"Style", &T::Style, &T::SetStyle).Default(DefaultColorBoxStyle);
      c.Property(u"DefaultColorColor", &T::DefaultColorColor, &T::SetDefaultColorColor)
          .Idents(u"TColor")
          .Default(clBlack);
      c.Property(u"NoneColorColor", &T::NoneColorColor, &T::SetNoneColorColor).Idents(u"TColor").Default(clBlack);
      c.Property(u"Selected", &T::Selected, &T::SetSelected).Idents(u"TColor").Default(clBlack);
      c.Property(u"OnGetColors", &T::FOnGetColors);
      c.Inherited(u"Items").Stored(false);
      c.Inherited(u"ItemIndex").Stored(false);
    });

const TClass TColorListBox::Class = TClass::Define<TColorListBox, TCustomColorListBox>(u"TColorListBox");

TCustomColorListBox::TCustomColorListBox(TComponent* owner) : TColorItemsControl(owner) {
  // Owner-draw fixed, so DrawItem paints each item's swatch.
  TCustomListBox::SetStyle(lbOwnerDrawFixed);
}

void TCustomColorListBox::CustomColorChosen() { Click(); }

void TCustomColorListBox::Dispatch(TMessage& m) {
  if (m.Msg == CN_COMMAND && HIWORD(DWORD(m.WParam)) == LBN_SELCHANGE) {
    const int i = ItemIndex();
    if (IsCustomIndex(i)) {
      // A list box has no drop-down to wait for, so the dialog is posted at once.
      PostPickCustomColor();
      m.Result = 0;
      return;
    }
    SetRestoreIndex(i);
  }
  TColorItemsControl::Dispatch(m);
}

void RegisterColorBoxClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Registers the base control classes before the colour boxes.
    RegisterControlClasses();
    RegisterClasses({&TColorBox::Class, &TColorListBox::Class});
  });
}

}  // namespace vcl
