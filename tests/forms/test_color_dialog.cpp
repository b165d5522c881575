// The colour controls and the colour dialog: the HSL conversions, the grids' layout and
// slots, the field's marker and reports, the luminance slider's positions, the dialog kept in
// step through real input, and Execute with OK and with Cancel.
#include <algorithm>
#include <memory>
#include <vector>

#include "controls/kxButtons.h"
#include "controls/kxTrackEdit.h"
#include "draw/kxStylingOptions.h"
#include "forms/kxColorDialog.h"
#include "host/access/Accessible.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/win/WinUser.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

using namespace kx;

constexpr TColor RGBc(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

class ColorDialogTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterKxColorDialogClasses();
    TStyleManager::SetStyle(u"Windows");
  }
  // 0xRRGGBB of what a control shows at a point of its own.
  static std::uint32_t Shown(TWinControl* c, int x, int y) {
    return wintest::PixelAt(c->Handle(), x, y);
  }
  static std::uint32_t Px(TColor c) {
    return wintest::Px(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  template <class T>
  T* OnForm(TForm* f, int x, int y, int w, int h) {
    auto* c = new T(f);
    c->SetParent(f);
    c->SetBounds(x, y, w, h);
    return c;
  }
  static void Press(TControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen(TPoint(x, y));
    Headless().InjectMouseMove(p.X, p.Y);
    Headless().InjectMouseButton(platform::MouseButton::Left, true);
    Pump();
  }
  static void DragTo(TControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen(TPoint(x, y));
    Headless().InjectMouseMove(p.X, p.Y);
    Pump();
  }
  static void Release() {
    Headless().InjectMouseButton(platform::MouseButton::Left, false);
    Pump();
  }
};

TEST_F(ColorDialogTest, HslExamplesRoundTripsAndOutOfRangeValues) {
  EXPECT_EQ(HSLToColor(0, 0, 240), RGBc(255, 255, 255));
  EXPECT_EQ(HSLToColor(0, 0, 0), RGBc(0, 0, 0));
  EXPECT_EQ(HSLToColor(0, 240, 120), RGBc(255, 0, 0));
  int h, s, l;
  ColorToHSL(RGBc(255, 255, 255), h, s, l);
  EXPECT_EQ((std::array{h, s, l}), (std::array{0, 0, 240}));
  ColorToHSL(RGBc(255, 0, 0), h, s, l);
  EXPECT_EQ((std::array{h, s, l}), (std::array{0, 240, 120}));
  // Ties go to even: luminance 8 is the grey 8.5, which rounds to 8; 120 gives 127.5 -> 128.
  EXPECT_EQ(HSLToColor(0, 0, 8), RGBc(8, 8, 8));
  EXPECT_EQ(HSLToColor(0, 0, 120), RGBc(128, 128, 128));
  // Every basic colour comes back within half a hue step (255 x 6 / 239 / 2 per channel),
  // and a second trip changes nothing.
  for (TColor c : BasicColors) {
    ColorToHSL(c, h, s, l);
    const TColor back = HSLToColor(h, s, l);
    EXPECT_NEAR(GetRValue(back), GetRValue(c), 3) << std::hex << c;
    EXPECT_NEAR(GetGValue(back), GetGValue(c), 3) << std::hex << c;
    EXPECT_NEAR(GetBValue(back), GetBValue(c), 3) << std::hex << c;
    int h2, s2, l2;
    ColorToHSL(back, h2, s2, l2);
    EXPECT_EQ(HSLToColor(h2, s2, l2), back) << std::hex << c;
  }
  // Greys and red (hue 0) come back exactly; other hues are 1/239 of a turn apart.
  for (TColor c : {RGBc(0, 0, 0), RGBc(128, 128, 128), RGBc(255, 255, 255), RGBc(255, 0, 0),
                   RGBc(128, 0, 0)}) {
    ColorToHSL(c, h, s, l);
    EXPECT_EQ(HSLToColor(h, s, l), c) << std::hex << c;
  }
  // Out-of-range values are clamped (saturation, luminance) or wrap (hue) and never leave
  // the 24 colour bits.
  EXPECT_EQ(HSLToColor(0, 999, 999), RGBc(255, 255, 255));
  EXPECT_EQ(HSLToColor(0, -5, -5), RGBc(0, 0, 0));
  for (int hue : {-1000, -300, -1, 240, 478, 5000}) {
    const TColor c = HSLToColor(hue, 240, 120);
    EXPECT_EQ(c & ~0xFFFFFF, 0) << hue;
    EXPECT_EQ(c, HSLToColor(((hue % 239) + 239) % 239, 240, 120)) << hue;
  }
}

TEST_F(ColorDialogTest, BasicGridCellsAreCentredAndPaintedAndHit) {
  TForm* f = NewForm(100, 100, 300, 300);
  auto* g = OnForm<TkxColorGrid>(f, 10, 10, 190, 240);
  g->SetColCount(6);
  g->SetRowCount(8);
  f->Show();
  Pump();
  TkxColorGridLayout l = g->Layout();
  EXPECT_EQ(l.CellW, 29);
  EXPECT_EQ(l.CellH, 28);
  // A 186 x 240 block two pixels from the left; cells start one pixel inside it.
  EXPECT_EQ(l.Cell(0), TRect(3, 1, 32, 29));
  EXPECT_EQ(l.Cell(7), TRect(34, 31, 63, 59));
  // Row counts below 1 are ignored like column counts.
  g->SetRowCount(0);
  g->SetColCount(-3);
  EXPECT_EQ(g->RowCount(), 8);
  EXPECT_EQ(g->ColCount(), 6);

  TCounter changes;
  g->SetOnChange(changes.Event());
  // A press in the gap between two cells changes nothing; one inside cell 27 selects it.
  const TRect gapLeft = l.Cell(26);
  Press(g, gapLeft.Right, gapLeft.Top + 5);
  Release();
  EXPECT_EQ(changes.Count, 0);
  const int hit = 27;
  Press(g, l.Cell(hit).Left + 5, l.Cell(hit).Top + 5);
  Release();
  EXPECT_EQ(g->ColorValue(), BasicColors[size_t(hit)]);
  EXPECT_EQ(changes.Count, 1);
  // The selected cell: a double frame in the button-text colour one pixel outside the cell,
  // the swatch inside; unselected swatches start two pixels in.
  const TRect sel = l.Cell(hit);
  EXPECT_EQ(Shown(g, sel.Left - 1, sel.Top + 10), Px(TColor(ColorToRGB(clBtnText))));
  EXPECT_EQ(Shown(g, sel.Left + 10, sel.Top + 10), Px(g->ColorValue()));
  const TRect other = l.Cell(0);
  EXPECT_EQ(Shown(g, other.Left + 2, other.Top + 10), Px(TColor(ColorToRGB(clBtnShadow))));
  EXPECT_EQ(Shown(g, other.Left + 3, other.Top + 10), Px(BasicColors[0]));
  // Arrows move the selection (the grid took the focus with the click).
  ASSERT_EQ(GetFocus(), g->Handle());
  Key(VK_RIGHT);
  EXPECT_EQ(g->ColorValue(), BasicColors[size_t(hit + 1)]);
  Key(VK_DOWN);
  EXPECT_EQ(g->ColorValue(), BasicColors[size_t(hit + 7)]);
  // A colour that is no basic colour is kept silently and selects nothing.
  changes.Count = 0;
  g->SetColorValue(RGBc(1, 2, 3));
  EXPECT_EQ(changes.Count, 0);
  EXPECT_EQ(g->ColorValue(), RGBc(1, 2, 3));

  // Cells without area draw and hit nothing.
  g->SetBounds(10, 10, 8, 8);
  Pump();
  EXPECT_FALSE(g->Layout().Usable());
  g->SetColorValue(BasicColors[0]);
  ClickOn(g);
  EXPECT_EQ(g->ColorValue(), BasicColors[0]);
}

TEST_F(ColorDialogTest, CustomSlotsFillTheFirstEmptyThenWrap) {
  TkxCustomColorGrid g(nullptr);
  TCounter changes;
  g.SetOnChange(changes.Event());
  g.AddColor(RGBc(1, 1, 1));
  g.AddColor(RGBc(2, 2, 2));
  EXPECT_EQ(g.CustomColorValues[1], RGBc(1, 1, 1));
  EXPECT_EQ(g.CustomColorValues[2], RGBc(2, 2, 2));
  EXPECT_EQ(g.FColorsCount, 2);
  g.AddColor(RGBc(1, 1, 1));  // present: nothing changes
  EXPECT_EQ(g.CustomColorValues[3], clNone);
  for (int i = 3; i <= 12; ++i) g.AddColor(RGBc(i, i, i));
  EXPECT_EQ(g.FColorsCount, 12);
  g.AddColor(RGBc(13, 13, 13));
  EXPECT_EQ(g.CustomColorValues[1], RGBc(13, 13, 13));
  g.AddColor(RGBc(14, 14, 14));
  EXPECT_EQ(g.CustomColorValues[2], RGBc(14, 14, 14));
  EXPECT_EQ(g.CustomColorValues[3], RGBc(3, 3, 3));
  EXPECT_EQ(changes.Count, 0);
  EXPECT_EQ(g.ColorIndex(), 0);
  g.CustomColorValues[13] = RGBc(9, 9, 9);  // no such slot: dropped, and reads empty
  EXPECT_EQ(g.CustomColorValues[13], clNone);
  EXPECT_EQ(g.CustomColorValues[0], clNone);
}

TEST_F(ColorDialogTest, FieldMarkerDoublesAboveOneAndAHalf) {
  TForm* f = NewForm(100, 100, 500, 500);
  auto* p = OnForm<TkxHSColorPicker>(f, 10, 10, 240, 240);
  f->Show();
  Pump();
  p->SetSelectedColor(RGBc(64, 128, 128));  // saturation 80: the marker well inside
  Pump();
  auto barAt = [&](int dx, int dy) {
    return Shown(p, p->MousePos().X + dx, p->MousePos().Y + dy) == 0;
  };
  // Small marker: the left bar spans x - 10 .. x - 6 at y - 2 .. y.
  EXPECT_TRUE(barAt(-9, -1));
  EXPECT_FALSE(barAt(-18, -3));
  p->ScaleForPPI(144);
  p->SetSelectedColor(RGBc(64, 128, 128));
  Pump();
  EXPECT_EQ(p->MarkerHalfSize(), 10);
  EXPECT_TRUE(barAt(-9, -1));
  EXPECT_FALSE(barAt(-18, -3));
  p->ScaleForPPI(168);
  p->SetSelectedColor(RGBc(64, 128, 128));
  Pump();
  EXPECT_EQ(p->MarkerHalfSize(), 20);
  // Large marker: the left bar spans x - 20 .. x - 11 at y - 4 .. y + 1.
  EXPECT_TRUE(barAt(-18, -3));
  EXPECT_FALSE(barAt(-9, -8));
}

TEST_F(ColorDialogTest, FieldPressReadsThePictureAndRepaintsReportOnlyChanges) {
  TForm* f = NewForm(100, 100, 300, 300);
  auto* p = OnForm<TkxHSColorPicker>(f, 10, 10, 240, 240);
  TCounter changes;
  p->SetOnChange(changes.Event());
  f->Show();
  Pump();
  EXPECT_EQ(changes.Count, 1);  // the first paint reports the colour
  // A press on the spot the old marker's bar covers picks the field's colour, not black.
  const TPoint m = p->MousePos();
  const TPoint bar(m.X + 12, m.Y);
  const TColor expected = p->GetColorAtPoint(bar.X, bar.Y);
  ASSERT_NE(expected, TColor(0));
  Press(p, bar.X, bar.Y);
  Release();
  EXPECT_EQ(p->SelectedColor(), expected);
  EXPECT_EQ(changes.Count, 2);
  // Repaints of an unchanged colour report nothing.
  p->Repaint();
  Pump();
  p->Invalidate();
  Pump();
  EXPECT_EQ(changes.Count, 2);
  // Setting the colour asks for one report even when it is the same colour.
  p->SetSelectedColor(expected);
  Pump();
  EXPECT_EQ(changes.Count, 3);
  // The arrows move the marker and pick the colour there.
  ASSERT_EQ(GetFocus(), p->Handle());
  const int x0 = p->MousePos().X;
  Key(VK_RIGHT);
  EXPECT_EQ(p->MousePos().X, x0 + 1);
  EXPECT_EQ(p->SelectedColor(), p->GetColorAtPoint(x0 + 1, p->MousePos().Y));
}

TEST_F(ColorDialogTest, SliderPositionsMeetThePictureEndsAtEveryDensity) {
  TForm* f = NewForm(100, 100, 300, 600);
  auto* s = OnForm<TkxLColorPicker>(f, 10, 10, 22, 252);
  f->Show();
  Pump();
  EXPECT_EQ(s->PosOfLum(240), 0);
  EXPECT_EQ(s->PosOfLum(0), 240);
  EXPECT_EQ(s->LumOfPos(0), 240);
  EXPECT_EQ(s->LumOfPos(240), 0);
  // A drag through real input: the top sets 240, the change is reported at the next paint.
  TCounter changes;
  s->SetOnChange(changes.Event());
  Press(s, 5, 6 + 40);
  EXPECT_EQ(s->Luminance(), 200);
  DragTo(s, 5, 6 - 30);
  Release();
  EXPECT_EQ(s->Luminance(), 240);
  EXPECT_GE(changes.Count, 2);
  // The arrow keys step it.
  Key(VK_DOWN);
  EXPECT_EQ(s->Luminance(), 239);
  // At 200 % the arrows' margins double and the positions still span the picture.
  s->ScaleForPPI(192);
  s->Repaint();
  Pump();
  EXPECT_EQ(s->Height(), 504);
  EXPECT_EQ(s->PosOfLum(240) + s->TrackW, s->PickRect().Top);
  EXPECT_EQ(s->PosOfLum(0) + s->TrackW, s->PickRect().Bottom);
  // A slider too short for positions keeps its value.
  s->ScaleForPPI(96);
  s->SetBounds(10, 10, 22, 12);
  s->SetLuminance(77);
  Pump();
  Press(s, 5, 2);
  Release();
  EXPECT_EQ(s->Luminance(), 77);
}

TEST_F(ColorDialogTest, TheLibrarysRightToLeftModeTurnsTheDialogAround) {
  TValueScope<bool> rtl(StylingOptions.RTLMode, true);
  std::unique_ptr<TkxColorDlgFrm> f(TCustomForm::Create<TkxColorDlgFrm>(nullptr));
  EXPECT_EQ(f->BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(f->OKButton->UseRightToLeftAlignment()) << "its controls follow the form";
}

// The dialog form shown without a modal loop, for driving it with input.
class ColorDialogForm : public ColorDialogTest {
 protected:
  void SetUp() override {
    ColorDialogTest::SetUp();
    F = TCustomForm::Create<TkxColorDlgFrm>(nullptr);
    F->SetPosition(poDesigned);
    F->SetLeft(100);
    F->SetTop(50);
    F->Show();
    Pump();
  }
  TColor Current() { return F->CurrentColor(); }
  void ExpectEditsShow(TColor c) {
    int h, s, l;
    ColorToHSL(c, h, s, l);
    EXPECT_EQ(F->REdit->Value(), GetRValue(c));
    EXPECT_EQ(F->GEdit->Value(), GetGValue(c));
    EXPECT_EQ(F->BEdit->Value(), GetBValue(c));
    EXPECT_EQ(F->HEdit->Value(), h);
    EXPECT_EQ(F->SEdit->Value(), s);
    EXPECT_EQ(F->LEdit->Value(), l);
  }
  void RepaintAll() {
    F->Invalidate();
    for (TWinControl* c : {static_cast<TWinControl*>(F->kxHSColorPicker1),
                           static_cast<TWinControl*>(F->kxLColorPicker1),
                           static_cast<TWinControl*>(F->kxColorGrid1)})
      c->Repaint();
    Pump();
  }
  TkxColorDlgFrm* F = nullptr;
};

TEST_F(ColorDialogForm, DescriptionGivesTheLayoutAndTabOrder) {
  EXPECT_EQ(F->Caption(), u"Color");
  EXPECT_EQ(F->ClientWidth(), 485);
  EXPECT_EQ(F->ClientHeight(), 400);
  EXPECT_EQ(F->kxColorGrid1->BoundsRect(), TRect(8, 12, 198, 252));
  EXPECT_EQ(F->kxHSColorPicker1->BoundsRect(), TRect(207, 13, 447, 253));
  EXPECT_EQ(F->OKButton->TabOrder(), 0);
  EXPECT_EQ(F->kxButton1->TabOrder(), 8);
  EXPECT_EQ(F->REdit->TabOrder(), 13);
  EXPECT_EQ(F->kxCustomColorGrid1->TabOrder(), 16);
  EXPECT_EQ(F->kxHSColorPicker1->TabOrder(), 19);
  EXPECT_EQ(F->HEdit->MaxValue(), 239);
  EXPECT_EQ(F->BEdit->MaxValue(), 255);
}

// Collects the names of the focusable objects below `a` (an unnamed one as "?" with its role).
void FocusableNames(const TAccessible& a, std::vector<String>& out) {
  for (int i = 0; i < a.ChildCount(); ++i) {
    TAccessible c = a.Child(i);
    TAccessibleInfo info;
    if (!c.Describe(info)) continue;
    if (info.States & STATE_SYSTEM_FOCUSABLE)
      out.push_back(info.Name.empty() ? u"? " + Utf8ToString(AccRoleName(info.Role)) : info.Name);
    FocusableNames(c, out);
  }
}

TEST_F(ColorDialogForm, AssistiveTechnologiesReadEveryFieldByItsLabelOrName) {
  std::vector<String> names;
  FocusableNames(TAccessible::FromWindow(F->Handle()), names);
  for (const String& n : names) EXPECT_NE(n[0], u'?') << StringToUtf8(n);
  for (const Char* n : {u"R:", u"L:", u"Add to custom colors", u"Hue and saturation", u"Basic colors"})
    EXPECT_NE(std::find(names.begin(), names.end(), String(n)), names.end()) << StringToUtf8(n);
}

TEST_F(ColorDialogForm, InputKeepsEveryControlInStepAndRepaintsRevertNothing) {
  // A click on the red cell of the basic grid.
  const TkxColorGridLayout l = F->kxColorGrid1->Layout();
  const TRect red = l.Cell(4);
  Press(F->kxColorGrid1, red.Left + 10, red.Top + 10);
  Release();
  EXPECT_EQ(Current(), RGBc(255, 0, 0));
  ExpectEditsShow(RGBc(255, 0, 0));
  EXPECT_EQ(F->kxLColorPicker1->SelectedColor(), RGBc(255, 0, 0));
  EXPECT_EQ(F->kxHSColorPicker1->SelectedColor(), RGBc(255, 0, 0));

  // A drag of the slider to luminance 200.
  TkxLColorPicker* s = F->kxLColorPicker1;
  Press(s, 5, 6 + s->PosOfLum(160));
  DragTo(s, 5, 6 + s->PosOfLum(200));
  Release();
  const TColor light = HSLToColor(0, 240, 200);
  EXPECT_EQ(Current(), light);
  ExpectEditsShow(light);
  // The field stays where it was, and repainting it does not undo the luminance.
  EXPECT_EQ(F->kxHSColorPicker1->SelectedColor(), RGBc(255, 0, 0));
  RepaintAll();
  EXPECT_EQ(Current(), light);
  EXPECT_EQ(F->LEdit->Value(), 200);

  // Typing into R.
  F->REdit->SetFocus();
  Pump();
  F->REdit->SelectAll();
  Type('1', "1");
  Type('0', "0");
  const TColor typed = RGBc(10, GetGValue(light), GetBValue(light));
  EXPECT_EQ(Current(), typed);
  ExpectEditsShow(typed);
  EXPECT_EQ(F->kxHSColorPicker1->SelectedColor(), typed);
  RepaintAll();
  EXPECT_EQ(Current(), typed);
  EXPECT_EQ(F->REdit->Value(), 10);

  // "+" keeps the colour in the first user slot; a click there brings it back.
  ClickOn(F->kxButton1);
  EXPECT_EQ(F->kxCustomColorGrid1->CustomColorValues[1], typed);
  Press(F->kxColorGrid1, red.Left + 10, red.Top + 10);
  Release();
  EXPECT_EQ(Current(), RGBc(255, 0, 0));
  const TRect slot1 = F->kxCustomColorGrid1->Layout().Cell(0);
  Press(F->kxCustomColorGrid1, slot1.Left + 5, slot1.Top + 5);
  Release();
  EXPECT_EQ(Current(), typed);
  ExpectEditsShow(typed);
}

// Runs Execute with a timer acting on the open dialog.
struct TScript {
  static inline TkxColorDialog* Dialog = nullptr;
  static inline bool Accept = true;
  static inline bool AddFirst = false;
  static inline bool ClickOk = true;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TkxColorDlgFrm* f = Dialog->DlgFrm();
    if (!f) return;
    if (AddFirst) f->kxButton1Click(nullptr);
    if (Accept && ClickOk) {
      const TPoint p = f->OKButton->ClientToScreen(TPoint(10, 10));
      Headless().InjectClick(p.X, p.Y);
    } else if (Accept) {
      // Enter presses the default button wherever the focus is (here in an edit).
      f->REdit->SetFocus();
      Headless().InjectKey(VK_RETURN, true);
      Headless().InjectKey(VK_RETURN, false);
    } else {
      Headless().InjectKey(VK_ESCAPE, true);
      Headless().InjectKey(VK_ESCAPE, false);
    }
  }
};

TEST_F(ColorDialogTest, ExecuteWithOkAndWithCancel) {
  TkxColorDialog d(nullptr);
  d.SetColor(RGBc(18, 52, 86));
  d.CustomColors[5] = RGBc(7, 7, 7);
  TCounter shows, closes, changes;
  d.FOnShow = shows.Event();
  d.FOnClose = closes.Event();
  d.FOnChange = changes.Event();
  TScript::Dialog = &d;

  // OK without a change.
  TScript::Accept = true;
  TScript::AddFirst = true;
  SetTimer(nullptr, 0, 100, &TScript::Tick);
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.Color(), RGBc(18, 52, 86));
  EXPECT_EQ(changes.Count, 0);
  EXPECT_EQ(shows.Count, 1);
  EXPECT_EQ(closes.Count, 1);
  EXPECT_EQ(d.DlgFrm(), nullptr);
  EXPECT_EQ(d.CustomColors[1], RGBc(18, 52, 86));  // "+" took the colour into slot 1
  EXPECT_EQ(d.CustomColors[5], RGBc(7, 7, 7));

  // Cancel after "+": nothing is kept.
  const TkxCustomColorValues before = d.CustomColors;
  d.SetColor(RGBc(200, 10, 10));
  TScript::Accept = false;
  SetTimer(nullptr, 0, 100, &TScript::Tick);
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(d.CustomColors == before);
  EXPECT_EQ(closes.Count, 2);
  EXPECT_EQ(changes.Count, 0);
  // Enter closes it with OK; the colour the user chose in the grid is returned and reported.
  TScript::Accept = true;
  TScript::AddFirst = false;
  TScript::ClickOk = false;
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TkxColorDlgFrm* f = TScript::Dialog->DlgFrm();
    const TRect cell = f->kxColorGrid1->Layout().Cell(26);  // (0, 0, 255)
    const TPoint p = f->kxColorGrid1->ClientToScreen(TPoint(cell.Left + 5, cell.Top + 5));
    Headless().InjectClick(p.X, p.Y);
    SetTimer(nullptr, 0, 50, &TScript::Tick);
  });
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.Color(), RGBc(0, 0, 255));
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(closes.Count, 3);
  // No dialog form is left behind.
  for (int i = 0; i < Screen->FormCount(); ++i)
    EXPECT_EQ(dynamic_cast<TkxColorDlgFrm*>(Screen->Forms(i)), nullptr);
}

// The client area the dialog shows while it is open.
struct TClientProbe {
  static inline TkxColorDialog* Dialog = nullptr;
  static inline TSize Client;
  static inline bool HasStyledForm = false;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TkxColorDlgFrm* f = Dialog->DlgFrm();
    if (!f) return;
    Client = TSize{f->ClientWidth(), f->ClientHeight()};
    HasStyledForm = f->kxStyledForm1 != nullptr;
    Headless().InjectKey(VK_ESCAPE, true);
    Headless().InjectKey(VK_ESCAPE, false);
  }
};

class ColorDialogDensity : public ColorDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(ColorDialogDensity, UnderACustomStyleTheClientIsTheDesignSizeScaled) {
  // The styled caption is taller than the system's: the styled form restores the design
  // client size (485 x 400) scaled, so nothing of the dialog is cut off or scrolled, and no
  // room is left over where a scroll bar showed while the frame was worked out again.
  const int dpi = GetParam();
  platform::MonitorInfo m;
  m.Bounds = {0, 0, 1920, 1080};
  m.WorkArea = {0, 0, 1920, 1040};
  m.Dpi = dpi;
  m.Primary = true;
  Headless().SetMonitors({m});
  Pump();
  TStyleManager::SetStyle(u"Windows10 Dark");
  TkxColorDialog d(nullptr);
  TClientProbe::Dialog = &d;
  SetTimer(nullptr, 0, 100, &TClientProbe::Tick);
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(TClientProbe::HasStyledForm);
  EXPECT_EQ(TClientProbe::Client.cx, dpi == 144 ? 728 : 970);  // 485 x 1.5 rounded
  EXPECT_EQ(TClientProbe::Client.cy, dpi == 144 ? 600 : 800);
  TStyleManager::SetStyle(u"Windows");
}

INSTANTIATE_TEST_SUITE_P(Dpi, ColorDialogDensity, ::testing::Values(144, 192));

}  // namespace
}  // namespace vcl::formstest
