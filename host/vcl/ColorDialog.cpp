/*
 * Builds and runs the colour dialog as a modal host form: two swatch grids (48 basic colours and
 * 16 custom ones), red, green and blue edits, and a preview panel, all kept in step by a
 * TColorDialogForm living on Execute's stack. Selecting a swatch calls Show, which writes the
 * colour to the preview and the edits while Updating is set, so EditChanged ignores those writes.
 * Typing in the edits goes the other way and rebuilds Current. Custom colours are read from
 * CustomColors as "ColorX=hex" lines and written back only after OK. Execute builds every control
 * before the first Show, because Show touches the preview and all three edits.
 */
#include "host/vcl/ColorDialog.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ControlMessages.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Screen.h"
#include "host/vcl/StdCtrls.h"

namespace vcl {

namespace {

// Red goes in the low byte, green in the next and blue above it, so C(255, 128, 0) gives 0x0080FF.
constexpr TColor C(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr int kCustomCount = 16;

// A grid of colour swatches in the classic look: each cell a sunken well, the selected one
// ringed in the window-text colour, a focus rectangle round it while the grid has the focus.
// Face and ring are the system colours as the style that paints the grid shows them.
class TSwatchGrid : public TCustomControl {
 public:
  // Every cell starts white. Select and Paint only index inside FColors, which holds cols x rows
  // entries.
  TSwatchGrid(TComponent* owner, int cols, int rows) : TCustomControl(owner), FCols(cols), FRows(rows) {
    FTabStop = true;
    FColors.assign(size_t(cols * rows), clWhite);
  }
  std::vector<TColor> FColors;
  int Selected = -1;
  std::function<void(int)> OnSelect;

  // Integer division leaves any spare pixels at the right and bottom outside every cell. With
  // width 184 and 8 columns, cells are 23 wide, so cell 9 of an 8 x 6 grid 132 high is (23, 22,
  // 46, 44).
  TRect Cell(int i) const {
    const int cw = Width() / FCols, ch = Height() / FRows;
    const int x = (i % FCols) * cw, y = (i / FCols) * ch;
    return TRect(x, y, x + cw, y + ch);
  }
  // An index outside FColors is ignored. Reselecting the same cell still calls OnSelect.
  void Select(int i) {
    if (i < 0 || i >= int(FColors.size())) return;
    Selected = i;
    Invalidate();
    if (OnSelect) OnSelect(i);
  }
  // Answers 1 to claim the four arrow keys so KeyDown can move the selection with them. Every
  // other message goes to the base control.
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_WANTSPECIALKEY) {
      const Word k = KeyCharCode(m);
      if (k == VK_LEFT || k == VK_RIGHT || k == VK_UP || k == VK_DOWN) {
        m.Result = 1;
        return;
      }
    }
    TCustomControl::Dispatch(m);
  }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    const TColor face = StyleColor(clBtnFace, seClient);
    const TColor ring = StyleColor(clWindowText, seFont);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(face);
    c->FillRect(TRect(0, 0, Width(), Height()));
    // The inset is about 2 pixels at scale 1 (3 at 1.5) and never less than 1.
    const int inset = std::max(1, int(ScaleFactor() * 2 + 0.5));
    for (int i = 0; i < int(FColors.size()); ++i) {
      TRect r = Cell(i);
      r.Inflate(-inset, -inset);
      // A cell too small to survive the inset is not drawn.
      if (r.IsEmpty()) continue;
      // The ring is the full cell framed in the brush colour, drawn before the well so the well
      // sits inside it.
      if (i == Selected) {
        TRect outline = r;
        outline.Inflate(inset, inset);
        c->Brush()->SetColor(ring);
        c->FrameRect(outline);
      }
      TRect well = r;
      // BF_ADJUST shrinks well to the inside of the sunken edge, so the fill below leaves the edge
      // visible.
      DrawEdge(c->Handle(), &well, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      c->Brush()->SetColor(FColors[size_t(i)]);
      c->FillRect(well);
      // The focus rectangle surrounds the whole cell, drawn with the face and ring colours set.
      if (i == Selected && Focused()) {
        TRect f = Cell(i);
        c->Font()->SetColor(ring);
        c->Brush()->SetColor(face);
        c->DrawFocusRect(f);
      }
    }
  }
  // Takes the focus before the base handler runs. Only a left click inside a cell selects; a click
  // in the spare margin selects nothing.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    if (CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    for (int i = 0; i < int(FColors.size()); ++i)
      if (Cell(i).Contains(TPoint(x, y))) return Select(i);
  }
  // With no selection, moving starts from cell 0 and is clamped, so Left gives 0. With a
  // selection, a move off either end is dropped: in 8 columns, Up from cell 3 gives -5 and nothing
  // happens. Right from the end of a row goes to the next row.
  void KeyDown(Word& key, TShiftState shift) override {
    TCustomControl::KeyDown(key, shift);
    const int n = int(FColors.size());
    int next = Selected < 0 ? 0 : Selected;
    switch (key) {
      case VK_LEFT: next -= 1; break;
      case VK_RIGHT: next += 1; break;
      case VK_UP: next -= FCols; break;
      case VK_DOWN: next += FCols; break;
      default: return;
    }
    if (Selected >= 0 && (next < 0 || next >= n)) return;
    Select(std::clamp(next, 0, n - 1));
  }
  void WMSetFocus(TMessage& m) override {
    TCustomControl::WMSetFocus(m);
    Invalidate();
  }
  void WMKillFocus(TMessage& m) override {
    TCustomControl::WMKillFocus(m);
    Invalidate();
  }

 private:
  int FCols;
  int FRows;
};

// The dialog's form and what keeps its parts in step.
struct TColorDialogForm : TObject {
  TForm* Form = nullptr;
  TSwatchGrid* Basic = nullptr;
  TSwatchGrid* Custom = nullptr;
  TPanel* Preview = nullptr;
  TEdit* Edits[3] = {};
  // The colour OK returns.
  TColor Current = 0;
  // The custom slot the next add fills when no custom cell is selected.
  int NextCustom = 0;
  // Set while Show writes the edits.
  bool Updating = false;
  // Nothing here changes it, so S returns layout numbers unchanged. The monitor's density is
  // applied later by ScaleForPPI.
  int Ppi = 96;

  // Layout numbers are at 96 pixels per inch; the form is at its monitor's density.
  int S(int v) const { return MulDiv(v, Ppi, 96); }
  template <class T, class... A>
  T* Add(int x, int y, int w, int h, StringView caption = {}, A... args) {
    auto* c = new T(Form, args...);
    c->SetParent(Form);
    c->SetBounds(S(x), S(y), S(w), S(h));
    if (!caption.empty()) c->SetCaption(caption);
    return c;
  }

  void Show(TColor color) {
    Current = color;
    Preview->SetColor(color);
    TFlagScope updating(Updating);
    const int v[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    for (int i = 0; i < 3; ++i) Edits[i]->SetText(IntToStr(v[i]));
  }
  // If any edit is not yet a whole number, Current is left unchanged. Values are clamped, so "300"
  // counts as 255.
  void EditChanged(TObject*) {
    if (Updating) return;
    int v[3];
    for (int i = 0; i < 3; ++i) {
      Integer n = 0;
      if (!TryStrToInt(Edits[i]->Text(), n)) return;  // a number in the making
      v[i] = std::clamp(int(n), 0, 255);
    }
    Current = C(v[0], v[1], v[2]);
    Preview->SetColor(Current);
  }
  // After slot 15 the next round slot is 0. Clearing the selection makes the following add use the
  // round order.
  void AddCustom(TObject*) {
    // The selected custom slot, else the next one round.
    int slot = Custom->Selected >= 0 ? Custom->Selected : NextCustom;
    Custom->FColors[size_t(slot)] = Current;
    NextCustom = (slot + 1) % kCustomCount;
    Custom->Selected = -1;
    Custom->Invalidate();
  }
};

// The text is read as hex. Anything unreadable, negative or above 0xFFFFFF gives white.
TColor ReadCustom(const String& text) {
  Integer v = 0;
  if (!TryStrToInt(u"$" + text, v) || v < 0 || v > 0xFFFFFF) return clWhite;
  return TColor(v);
}

}  // namespace

const std::array<TColor, 48> TColorDialog::BasicColors = {
    C(255, 128, 128), C(255, 255, 128), C(128, 255, 128), C(0, 255, 128),
    C(128, 255, 255), C(0, 128, 255),   C(255, 128, 192), C(255, 128, 255),
    C(255, 0, 0),     C(255, 255, 0),   C(128, 255, 0),   C(0, 255, 64),
    C(0, 255, 255),   C(0, 128, 192),   C(128, 128, 192), C(255, 0, 255),
    C(128, 64, 64),   C(255, 128, 64),  C(0, 255, 0),     C(0, 128, 128),
    C(0, 64, 128),    C(128, 128, 255), C(128, 0, 64),    C(255, 0, 128),
    C(128, 0, 0),     C(255, 128, 0),   C(0, 128, 0),     C(0, 128, 64),
    C(0, 0, 255),     C(0, 0, 160),     C(128, 0, 128),   C(128, 0, 255),
    C(64, 0, 0),      C(128, 64, 0),    C(0, 64, 0),      C(0, 64, 64),
    C(0, 0, 128),     C(0, 0, 64),      C(64, 0, 64),     C(64, 0, 128),
    C(0, 0, 0),       C(128, 128, 0),   C(128, 128, 64),  C(128, 128, 128),
    C(64, 128, 128),  C(192, 192, 192), C(64, 64, 64),    C(255, 255, 255),
};

TColorDialog::TColorDialog(TComponent* owner)
    : TComponent(owner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

// Null empties the list.
void TColorDialog::SetCustomColors(TStrings* value) {
  if (value) FCustomColors->Assign(value);
  else FCustomColors->Clear();
}

bool TColorDialog::Execute() {
  TColorDialogForm d;
  // Built at 96 pixels per inch, then scaled with its controls and fonts to the density of
  // the monitor it opens on.
  std::unique_ptr<TForm> form(new TForm(nullptr));
  d.Form = form.get();
  FForm = form.get();
  // Clears FForm on every way out of Execute, including an exception.
  TFinally clear([this] { FForm = nullptr; });
  form->Font()->SetName(u"Tahoma");
  form->Font()->SetHeight(-11);
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(TBorderIcons{biSystemMenu});
  form->SetCaption(u"Color");
  form->SetPosition(poScreenCenter);
  form->SetClientWidth(d.S(372));
  form->SetClientHeight(d.S(262));

  auto* basicLabel = d.Add<TLabel>(8, 8, 170, 15, u"&Basic colors:");
  d.Basic = d.Add<TSwatchGrid>(8, 24, 184, 132, {}, 8, 6);
  d.Basic->FColors.assign(BasicColors.begin(), BasicColors.end());
  basicLabel->SetFocusControl(d.Basic);
  auto* customLabel = d.Add<TLabel>(8, 164, 170, 15, u"&Custom colors:");
  d.Custom = d.Add<TSwatchGrid>(8, 180, 184, 44, {}, 8, 2);
  customLabel->SetFocusControl(d.Custom);
  // The slots are named ColorA to ColorP. A missing line leaves its slot white.
  for (int i = 0; i < kCustomCount; ++i) {
    const String line = FCustomColors->Values(String(u"Color") + Char(u'A' + i));
    d.Custom->FColors[size_t(i)] = line.empty() ? clWhite : ReadCustom(line);
  }

  d.Preview = d.Add<TPanel>(208, 24, 156, 60);
  d.Preview->SetBevelOuter(bvLowered);
  d.Preview->SetParentBackground(false);
  const char16_t* names[3] = {u"&Red:", u"&Green:", u"Bl&ue:"};
  for (int i = 0; i < 3; ++i) {
    auto* label = d.Add<TLabel>(208, 98 + i * 28, 50, 15, names[i]);
    d.Edits[i] = d.Add<TEdit>(264, 95 + i * 28, 60, 21);
    label->SetFocusControl(d.Edits[i]);
    d.Edits[i]->SetOnChange(TNotifyEvent(&d, &TColorDialogForm::EditChanged));
  }
  auto* add = d.Add<TButton>(208, 190, 156, 25, u"&Add to Custom Colors");
  add->SetOnClick(TNotifyEvent(&d, &TColorDialogForm::AddCustom));
  auto* ok = d.Add<TButton>(208, 229, 75, 25, u"OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = d.Add<TButton>(289, 229, 75, 25, u"Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);

  // The handlers capture d by reference, so they are valid only while Execute runs.
  d.Basic->OnSelect = [&d](int i) { d.Show(d.Basic->FColors[size_t(i)]); };
  d.Custom->OnSelect = [&d](int i) { d.Show(d.Custom->FColors[size_t(i)]); };
  // ColorToRGB turns system colours into plain RGB before the match against the basic grid, which
  // preselects only an exact match.
  const TColor start = TColor(ColorToRGB(FColor));
  for (size_t i = 0; i < BasicColors.size(); ++i)
    if (BasicColors[i] == start) d.Basic->Selected = int(i);
  d.Show(start);
  // Scaling happens after every control exists, so fonts and bounds built at 96 pixels per inch
  // scale together.
  if (TMonitor* monitor = form->Monitor()) {
    const int ppi = monitor->PixelsPerInch();
    if (ppi != form->CurrentPPI()) form->ScaleForPPI(ppi);
  }

  const bool ok_ = form->ShowModal() == mrOk;
  // Cancel leaves both Color and CustomColors untouched.
  if (ok_) {
    FColor = d.Current;
    FCustomColors->Clear();
    // All 16 slots are written as six hex digits, replacing any lines that were there before.
    for (int i = 0; i < kCustomCount; ++i)
      FCustomColors->Add(String(u"Color") + Char(u'A' + i) + u"=" +
                         IntToHex(Integer(d.Custom->FColors[size_t(i)]), 6));
  }
  return ok_;
}

const TClass TColorDialog::Class = TClass::Define<TColorDialog, TComponent>(u"TColorDialog", [](auto& c) {
  using T = TColorDialog;
  // Color defaults to 0.
  c.Property(u"Color", &T::Color, &T::SetColor).Idents(u"TColor").Default(0);
  c.Property(u"CustomColors", &T::CustomColors, &T::SetCustomColors);
});

void RegisterColorDialogClasses() { RegisterClasses({&TColorDialog::Class}); }

}  // namespace vcl
