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
  String ident;
  if (!ColorToIdent(c, ident)) ident = ColorToString(c);
  if (!pretty || ident.size() < 3 || ident.compare(0, 2, u"cl") != 0) return ident;
  String out;
  for (size_t i = 2; i < ident.size(); ++i) {
    const Char ch = ident[i];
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
  for (int i = hasCustom ? 1 : 0; i < items->Count(); ++i)
    if (ObjectColor(items->Objects(i)) == c) return i;
  return -1;
}

}  // namespace

void ListColors(TStrings* into, TColorBoxStyle style, TColor custom, const std::function<void(TStrings*)>& getColors) {
  into->BeginUpdate();
  TFinally done([into] { into->EndUpdate(); });
  into->Clear();
  const bool pretty = style.Contains(cbPrettyNames);
  auto add = [&](TColor c) { into->AddObject(ColorItemName(c, pretty), ColorObject(c)); };
  if (style.Contains(cbCustomColor)) into->AddObject(kCustomCaption, ColorObject(custom));
  if (style.Contains(cbIncludeNone)) add(clNone);
  if (style.Contains(cbIncludeDefault)) add(clDefault);
  if (style.Contains(cbStandardColors))
    for (TColor c : kStandard) add(c);
  if (style.Contains(cbExtendedColors))
    for (TColor c : kExtended) add(c);
  if (style.Contains(cbSystemColors))
    for (TColor c : kSystem) add(c);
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
  if (swatch.IsEmpty()) return;
  HBRUSH fill = CreateSolidBrush(ColorToRGB(color));
  FillRect(dc, &swatch, fill);
  DeleteObject(fill);
  HBRUSH frame = CreateSolidBrush(text);
  FrameRect(dc, &swatch, frame);
  DeleteObject(frame);
  TRect tr(swatch.Right + 5 * px, r.Top, std::max(swatch.Right + 5 * px, r.Right), r.Bottom);
  const int mode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, String(name), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
  SetBkMode(dc, mode);
}

// ---- TCustomColorBox ----------------------------------------------------------------------------

const TClass TCustomColorBox::Class =
    TClass::Define<TCustomColorBox, TCustomComboBox>(u"TCustomColorBox", [](auto& c) {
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

TCustomColorBox::TCustomColorBox(TComponent* owner) : TCustomComboBox(owner) {
  TCustomComboBox::SetStyle(csOwnerDrawFixed);
  PopulateList();
}

TCustomColorBox::~TCustomColorBox() { *FState.Alive = false; }

bool TCustomColorBox::IsCustomIndex(int index) const {
  return index == 0 && FState.Style.Contains(cbCustomColor) && Items()->Count() > 0;
}

void TCustomColorBox::PopulateList() {
  ListColors(Items(), FState.Style, FState.Custom, [this](TStrings* items) {
    if (FOnGetColors) FOnGetColors(this, items);
  });
  ApplySelected();
}

void TCustomColorBox::ApplySelected() {
  if (ComponentState().Contains(csLoading)) return;
  int i = FindColor(Items(), FState.Selected, FState.Style.Contains(cbCustomColor));
  if (i < 0 && FState.Style.Contains(cbCustomColor)) {
    FState.Custom = FState.Selected;
    Items()->SetObjects(0, ColorObject(FState.Custom));
    i = 0;
  }
  FState.Restore = i;
  if (ItemIndex() != i) SetItemIndex(i);
  if (HandleAllocated()) Invalidate();
}

void TCustomColorBox::SetStyle(TColorBoxStyle v) {
  if (v == FState.Style) return;
  FState.Style = v;
  if (!ComponentState().Contains(csLoading)) PopulateList();
}

TColor TCustomColorBox::Selected() const {
  const int i = ItemIndex();
  if (i < 0 || i >= Items()->Count() || ComponentState().Contains(csLoading)) return FState.Selected;
  return ObjectColor(Items()->Objects(i));
}

void TCustomColorBox::SetSelected(TColor v) {
  FState.Selected = v;
  ApplySelected();
}

void TCustomColorBox::SetDefaultColorColor(TColor v) {
  if (v == FDefaultColorColor) return;
  FDefaultColorColor = v;
  if (HandleAllocated()) Invalidate();
}

void TCustomColorBox::SetNoneColorColor(TColor v) {
  if (v == FNoneColorColor) return;
  FNoneColorColor = v;
  if (HandleAllocated()) Invalidate();
}

TColor TCustomColorBox::Colors(int index) const { return ObjectColor(Items()->Objects(index)); }
String TCustomColorBox::ColorNames(int index) const { return Items()->Strings(index); }

void TCustomColorBox::SetOnGetColors(const TGetColorsEvent& e) {
  FOnGetColors = e;
  if (FState.Style.Contains(cbCustomColors) && !ComponentState().Contains(csLoading)) PopulateList();
}

void TCustomColorBox::Loaded() {
  TCustomComboBox::Loaded();
  PopulateList();  // the stored style and handlers are known now; then the stored Selected
}

void TCustomColorBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  ApplySelected();
}

void TCustomColorBox::DestroyWnd() {
  if (HandleAllocated() && !ComponentState().Contains(csDestroying)) FState.Selected = Selected();
  TCustomComboBox::DestroyWnd();
}

void TCustomColorBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem()) {
    TCustomComboBox::DrawItem(index, rect, state);
    return;
  }
  Canvas()->FillRect(rect);
  if (index < 0 || index >= Items()->Count()) return;  // the empty field: nothing to show
  const TColor c = Shown(ObjectColor(Items()->Objects(index)), FDefaultColorColor, FNoneColorColor);
  DrawColorItem(Canvas(), rect, c, Items()->Strings(index), std::max(1, ScaleValue(1)));
}

void TCustomColorBox::PickCustomColor() {
  std::shared_ptr<bool> alive = FState.Alive;
  TColorDialog dialog(nullptr);
  dialog.SetColor(FState.Custom);
  const bool ok = dialog.Execute();
  if (!*alive || !HandleAllocated()) return;  // freed or re-created meanwhile
  if (!ok) {
    if (ItemIndex() != FState.Restore) SetItemIndex(FState.Restore);
    return;
  }
  FState.Custom = dialog.Color();
  FState.Selected = FState.Custom;
  FState.Restore = 0;
  Items()->SetObjects(0, ColorObject(FState.Custom));
  if (ItemIndex() != 0) SetItemIndex(0);
  Invalidate();
  Select();
}

void TCustomColorBox::Dispatch(TMessage& m) {
  if (m.Msg == CM_PICKCUSTOMCOLOR) {
    FState.PickPosted = false;
    if (IsCustomIndex(ItemIndex())) PickCustomColor();
    return;
  }
  if (m.Msg != CN_COMMAND) {
    TCustomComboBox::Dispatch(m);
    return;
  }
  auto postPick = [this] {
    if (FState.PickPosted) return;
    FState.PickPosted = true;
    PostMessageW(Handle(), CM_PICKCUSTOMCOLOR, 0, 0);
  };
  switch (HIWORD(DWORD(m.WParam))) {
    case CBN_SELCHANGE: {
      const int i = ItemIndex();
      if (IsCustomIndex(i)) {
        // Arrowing onto it in the open list only moves there; a choice opens the dialog once
        // the list has closed. No event until the dialog's OK.
        if (!DroppedDown()) postPick();
        m.Result = 0;
        return;
      }
      FState.Restore = i;
      break;
    }
    case CBN_SELENDOK: FListChose = true; break;
    case CBN_CLOSEUP:
      if (FListChose && IsCustomIndex(ItemIndex())) postPick();
      FListChose = false;
      break;
    default: break;
  }
  TCustomComboBox::Dispatch(m);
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

TCustomColorListBox::TCustomColorListBox(TComponent* owner) : TCustomListBox(owner) {
  TCustomListBox::SetStyle(lbOwnerDrawFixed);
  PopulateList();
}

TCustomColorListBox::~TCustomColorListBox() { *FState.Alive = false; }

bool TCustomColorListBox::IsCustomIndex(int index) const {
  return index == 0 && FState.Style.Contains(cbCustomColor) && Items()->Count() > 0;
}

void TCustomColorListBox::PopulateList() {
  ListColors(Items(), FState.Style, FState.Custom, [this](TStrings* items) {
    if (FOnGetColors) FOnGetColors(this, items);
  });
  ApplySelected();
}

void TCustomColorListBox::ApplySelected() {
  if (ComponentState().Contains(csLoading)) return;
  int i = FindColor(Items(), FState.Selected, FState.Style.Contains(cbCustomColor));
  if (i < 0 && FState.Style.Contains(cbCustomColor)) {
    FState.Custom = FState.Selected;
    Items()->SetObjects(0, ColorObject(FState.Custom));
    i = 0;
  }
  FState.Restore = i;
  if (ItemIndex() != i) SetItemIndex(i);
  if (HandleAllocated()) Invalidate();
}

void TCustomColorListBox::SetStyle(TColorBoxStyle v) {
  if (v == FState.Style) return;
  FState.Style = v;
  if (!ComponentState().Contains(csLoading)) PopulateList();
}

TColor TCustomColorListBox::Selected() const {
  const int i = ItemIndex();
  if (i < 0 || i >= Items()->Count() || ComponentState().Contains(csLoading)) return FState.Selected;
  return ObjectColor(Items()->Objects(i));
}

void TCustomColorListBox::SetSelected(TColor v) {
  FState.Selected = v;
  ApplySelected();
}

void TCustomColorListBox::SetDefaultColorColor(TColor v) {
  if (v == FDefaultColorColor) return;
  FDefaultColorColor = v;
  if (HandleAllocated()) Invalidate();
}

void TCustomColorListBox::SetNoneColorColor(TColor v) {
  if (v == FNoneColorColor) return;
  FNoneColorColor = v;
  if (HandleAllocated()) Invalidate();
}

TColor TCustomColorListBox::Colors(int index) const { return ObjectColor(Items()->Objects(index)); }
String TCustomColorListBox::ColorNames(int index) const { return Items()->Strings(index); }

void TCustomColorListBox::SetOnGetColors(const TLBGetColorsEvent& e) {
  FOnGetColors = e;
  if (FState.Style.Contains(cbCustomColors) && !ComponentState().Contains(csLoading)) PopulateList();
}

void TCustomColorListBox::Loaded() {
  TCustomListBox::Loaded();
  PopulateList();
}

void TCustomColorListBox::CreateWnd() {
  TCustomListBox::CreateWnd();
  ApplySelected();
}

void TCustomColorListBox::DestroyWnd() {
  if (HandleAllocated() && !ComponentState().Contains(csDestroying)) FState.Selected = Selected();
  TCustomListBox::DestroyWnd();
}

void TCustomColorListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem()) {
    TCustomListBox::DrawItem(index, rect, state);
    return;
  }
  Canvas()->FillRect(rect);
  if (index < 0 || index >= Items()->Count()) return;
  const TColor c = Shown(ObjectColor(Items()->Objects(index)), FDefaultColorColor, FNoneColorColor);
  DrawColorItem(Canvas(), rect, c, Items()->Strings(index), std::max(1, ScaleValue(1)));
}

void TCustomColorListBox::PickCustomColor() {
  std::shared_ptr<bool> alive = FState.Alive;
  TColorDialog dialog(nullptr);
  dialog.SetColor(FState.Custom);
  const bool ok = dialog.Execute();
  if (!*alive || !HandleAllocated()) return;
  if (!ok) {
    if (ItemIndex() != FState.Restore) SetItemIndex(FState.Restore);
    return;
  }
  FState.Custom = dialog.Color();
  FState.Selected = FState.Custom;
  FState.Restore = 0;
  Items()->SetObjects(0, ColorObject(FState.Custom));
  Invalidate();
  Click();
}

void TCustomColorListBox::Dispatch(TMessage& m) {
  if (m.Msg == CM_PICKCUSTOMCOLOR) {
    FState.PickPosted = false;
    if (IsCustomIndex(ItemIndex())) PickCustomColor();
    return;
  }
  if (m.Msg == CN_COMMAND && HIWORD(DWORD(m.WParam)) == LBN_SELCHANGE) {
    const int i = ItemIndex();
    if (IsCustomIndex(i)) {
      if (!FState.PickPosted) {
        FState.PickPosted = true;
        PostMessageW(Handle(), CM_PICKCUSTOMCOLOR, 0, 0);
      }
      m.Result = 0;
      return;
    }
    FState.Restore = i;
  }
  TCustomListBox::Dispatch(m);
}

void RegisterColorBoxClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterClasses({&TColorBox::Class, &TColorListBox::Class});
  });
}

}  // namespace vcl
