// Check boxes and radio buttons: the check cycle and its clicks from the user and from code,
// the click guard, radio groups per parent, the box side, the custom images and their
// fallbacks, the caption's place, loading from a description, and mouse and keyboard input.
#include <memory>
#include <stdexcept>
#include <vector>

#include "ControlsTest.h"
#include "controls/kxCheckBoxes.h"
#include "controls/kxPanels.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxSystem.h"
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/vcl/ActnList.h"
#include "images/kxImageCollection.h"

namespace ctltest {
namespace {

TColor Col(std::uint32_t rgb) { return TColor(RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb))); }

// Solid 16 x 16 images, one per colour.
class TSolidCollection : public TkxCustomImageCollection {
 public:
  explicit TSolidCollection(TComponent* owner) : TkxCustomImageCollection(owner) {}
  std::vector<std::uint32_t> Colours;
  int GetCount() const override { return int(Colours.size()); }
  bool IsIndexAvailable(int i) const override { return i >= 0 && i < GetCount(); }
  int GetWidth(int i, double scale) const override {
    return IsIndexAvailable(i) ? int(16 * scale + 0.5) : 0;
  }
  int GetHeight(int i, double scale) const override { return GetWidth(i, scale); }
  void Draw(TCanvas* canvas, const TRect& r, int i, double) override {
    if (!IsIndexAvailable(i)) return;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Col(Colours[i]));
    canvas->FillRect(r);
  }
};

// Counts the clicks of the controls it handles and can act inside them.
class TClickLog : public TComponent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TClickLog(TComponent* owner = nullptr) : TComponent(owner) {}
  std::vector<TObject*> Clicks;
  std::function<void(TObject*)> Inside;
  void Clicked(TObject* sender) {
    Clicks.push_back(sender);
    if (Inside) Inside(sender);
  }
  int Of(TObject* c) const { return int(std::count(Clicks.begin(), Clicks.end(), c)); }
  TNotifyEvent Event() { return TNotifyEvent(this, &TClickLog::Clicked); }
};
const TClass TClickLog::Class = TClass::Define<TClickLog, TComponent>(u"TClickLog", [](auto& c) {
  c.Method(u"Clicked", &TClickLog::Clicked);
});

// The root of a description, with the handler its controls bind.
class TClickRoot : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TClickRoot(TComponent* owner = nullptr) : TCustomControl(owner) {}
  std::vector<TObject*> Clicks;
  void Clicked(TObject* sender) { Clicks.push_back(sender); }
};
const TClass TClickRoot::Class = TClass::Define<TClickRoot, TCustomControl>(u"TClickRoot", [](auto& c) {
  c.Method(u"Clicked", &TClickRoot::Clicked);
});

// A check box whose paint can be called for any state into a bitmap.
template <class B>
class TPaintable : public B {
 public:
  explicit TPaintable(TComponent* owner) : B(owner) {}
  using B::DrawControl;
  using B::GetCtrlState;
};

class CheckBoxes : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    InitializeDrawUtils();
    Root = MakeRoot(240, 180);
  }
  void TearDown() override {
    FOwner.reset();
    FinalizeDrawUtils();
    ControlsTest::TearDown();
  }
  void MoveTo(int x, int y) {
    TPoint p = wintest::ScreenOf(FTop, {x, y});
    wintest::Headless().InjectMouseMove(p.X, p.Y);
    wintest::Pump();
  }
  void Button(bool down) {
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, down);
    wintest::Pump();
  }
  void Key(Word vk, bool down) {
    wintest::Headless().InjectKey(vk, down);
    wintest::Pump();
  }
  // The box's colour in a painted bitmap of the control in a state.
  template <class C>
  std::uint32_t Paint(C* c, TkxsCtrlState state, int x, int y) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(c->Width(), c->Height());
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(TRect(0, 0, c->Width(), c->Height()));
    c->DrawControl(b.Canvas(), state);
    return Rgb(&b, x, y);
  }
  TPatternControl* Root = nullptr;
  TClickLog Log;
};

TEST_F(CheckBoxes, ClicksFollowTheCycleAndFireOnClickOnceEach) {
  auto* c = Make<TkxCheckBox>(Root, Rect(10, 10, 150, 40));
  c->SetOnClick(Log.Event());
  std::vector<TCheckBoxState> seen;
  for (int i = 0; i < 4; ++i) {
    c->ButtonClick();
    seen.push_back(c->State());
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked, cbUnchecked}));
  EXPECT_EQ(Log.Of(c), 4);

  c->SetAllowGrayed(true);
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    c->ButtonClick();
    seen.push_back(c->State());
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  EXPECT_EQ(Log.Of(c), 7);
}

TEST_F(CheckBoxes, ChangesFromCodeClickOnceUnlessTheGuardIsSet) {
  auto* c = Make<TkxCheckBox>(Root, Rect(10, 10, 150, 40));
  c->SetOnClick(Log.Event());
  c->SetState(cbGrayed);  // also while AllowGrayed is off
  EXPECT_EQ(Log.Of(c), 1);
  c->SetChecked(true);
  EXPECT_EQ(c->State(), cbChecked);
  EXPECT_EQ(Log.Of(c), 2);
  c->SetChecked(true);
  c->SetState(cbChecked);
  EXPECT_EQ(Log.Of(c), 2) << "the same value fires nothing";
  c->SetClickDisabled(true);
  c->SetChecked(false);
  c->SetClickDisabled(false);
  EXPECT_FALSE(c->Checked());
  EXPECT_EQ(Log.Of(c), 2);
  EXPECT_FALSE(c->ClickDisabled());
}

TEST_F(CheckBoxes, AHandlerThatChangesTheStateOrRaisesLeavesTheControlWorking) {
  auto* c = Make<TkxCheckBox>(Root, Rect(10, 10, 150, 40));
  c->SetOnClick(Log.Event());
  // A handler that turns every change into "checked" does not click again from inside.
  Log.Inside = [c](TObject*) { c->SetState(cbChecked); };
  c->ButtonClick();  // unchecked -> checked
  c->ButtonClick();  // checked -> unchecked, then the handler checks it again
  EXPECT_EQ(c->State(), cbChecked);
  EXPECT_EQ(Log.Of(c), 2);
  EXPECT_FALSE(c->ClickDisabled());
  // A handler that raises: the guard is restored and the next click still fires.
  Log.Inside = [](TObject*) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(c->ButtonClick(), std::runtime_error);
  EXPECT_FALSE(c->ClickDisabled());
  Log.Inside = nullptr;
  c->SetState(cbGrayed);
  EXPECT_EQ(Log.Of(c), 4);
  // The same for a radio button.
  auto* r = Make<TkxRadioButton>(Root, Rect(10, 50, 150, 80));
  r->SetOnClick(Log.Event());
  Log.Inside = [](TObject*) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(r->ButtonClick(), std::runtime_error);
  EXPECT_TRUE(r->Checked());
  EXPECT_FALSE(r->ClickDisabled());
}

TEST_F(CheckBoxes, ALinkedActionRunsInPlaceOfOnClickOncePerChange) {
  auto* c = Make<TkxCheckBox>(Root, Rect(10, 10, 150, 40));
  auto* action = new TAction(FOwner.get());
  TClickLog executed;
  action->SetOnExecute(executed.Event());
  action->SetCaption(u"From the action");
  c->SetOnClick(Log.Event());
  c->SetAction(action);
  EXPECT_EQ(c->Caption(), u"From the action");
  c->ButtonClick();
  c->SetState(cbGrayed);
  EXPECT_EQ(c->State(), cbGrayed);
  EXPECT_EQ(executed.Of(action), 2);
  EXPECT_TRUE(Log.Clicks.empty());
}

TEST_F(CheckBoxes, RadioButtonsOfOneParentFormAGroup) {
  auto* panel = Make<TkxPanel>(Root, Rect(0, 0, 120, 180));
  auto* other = Make<TkxPanel>(Root, Rect(120, 0, 240, 180));
  Make<TSolidGraphic>(panel, Rect(0, 0, 10, 10), clRed);  // a graphic sibling in the list
  auto* a = Make<TkxRadioButton>(panel, Rect(10, 10, 110, 40));
  auto* b = Make<TkxRadioButton>(panel, Rect(10, 50, 110, 80));
  auto* c = Make<TkxRadioButton>(panel, Rect(10, 90, 110, 120));
  auto* d = Make<TkxRadioButton>(other, Rect(10, 10, 110, 40));
  for (TkxRadioButton* r : {a, b, c, d}) r->SetOnClick(Log.Event());
  d->SetChecked(true);
  a->SetChecked(true);
  EXPECT_TRUE(Log.Clicks.empty()) << "checking from code fires nothing";
  b->ButtonClick();
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(c->Checked());
  EXPECT_TRUE(d->Checked()) << "another parent's radio button keeps its state";
  EXPECT_EQ(Log.Clicks, std::vector<TObject*>{static_cast<TObject*>(b)});
  // A checked radio button does nothing when clicked.
  b->ButtonClick();
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(Log.Clicks.size(), 1u);
  // Unchecked only by code.
  b->SetChecked(false);
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(Log.Clicks.size(), 1u);
}

TEST_F(CheckBoxes, TheBoxSideFollowsAlignmentAndReadingOrder) {
  auto* c = Make<TkxCheckBox>(Root, Rect(0, 0, 150, 30));
  struct Case {
    TAlignment align;
    TBiDiMode bidi;
    bool right;
  } cases[] = {{taRightJustify, bdLeftToRight, false},
               {taLeftJustify, bdLeftToRight, true},
               {taRightJustify, bdRightToLeft, true},
               {taLeftJustify, bdRightToLeft, false}};
  const int g = GetCheckBoxSize(c, 1) + 5;
  for (const Case& k : cases) {
    c->SetAlignment(k.align);
    c->SetBiDiMode(k.bidi);
    EXPECT_EQ(c->BoxAtRight(), k.right) << int(k.align) << "/" << int(k.bidi);
    EXPECT_EQ(c->CaptionRect(), k.right ? Rect(0, 0, 150 - g, 30) : Rect(g, 0, 150, 30));
  }
  const TAlignment before = c->Alignment();
  c->SetAlignment(taCenter);  // no such place for the box: the alignment in force stays
  EXPECT_EQ(c->Alignment(), before);

  // Right to left the control is the mirror of left to right: the box at the right edge, the
  // caption ending beside it with the same room between them.
  auto* p = new TPaintable<TkxCheckBox>(FOwner.get());
  p->SetBounds(0, 0, 150, 30);
  p->SetCaption(u"Ab");
  p->SetShowFocusRect(false);
  auto inked = [&](TBiDiMode bidi) {
    p->SetBiDiMode(bidi);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(150, 30);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(TRect(0, 0, 150, 30));
    p->DrawControl(b.Canvas(), kxsNormal);
    std::vector<bool> column(150, false);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 150; ++x)
        if (Rgb(&b, x, y) != 0xFFFFFFu) column[x] = true;
    return column;
  };
  const auto ltr = inked(bdLeftToRight);
  const auto rtl = inked(bdRightToLeft);
  int ltrEnd = 0, rtlStart = 150;
  for (int x = g; x < 150; ++x)
    if (ltr[x]) ltrEnd = x;
  for (int x = 150 - g - 1; x >= 0; --x)
    if (rtl[x]) rtlStart = x;
  EXPECT_TRUE(ltr[0]) << "the box at the left edge";
  EXPECT_TRUE(rtl[149]) << "the box at the right edge";
  EXPECT_FALSE(rtl[150 - g]) << "the room lies between box and caption";
  EXPECT_TRUE(rtl[150 - g - 1] || rtl[150 - g - 2] || rtl[150 - g - 3])
      << "the caption ends beside the box";
  EXPECT_GT(rtlStart, 150 - ltrEnd - 4) << "the caption is not left at the far side";
}

TEST_F(CheckBoxes, CustomImagesFollowStateWithTheirFallbacks) {
  auto* images = new TSolidCollection(FOwner.get());
  images->Colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
  auto* c = new TPaintable<TkxCheckBox>(FOwner.get());
  c->SetBounds(0, 0, 150, 30);
  c->SetCustomImages(images);
  c->SetCustomUnCheckedImageIndex(0);
  c->SetCustomUnCheckedImageHotIndex(1);
  c->SetCustomGrayedImageIndex(4);
  // Without the checked image the style's box is drawn and the caption keeps its place.
  c->SetCustomCheckedImageIndex(7);
  EXPECT_FALSE(c->UsesCustomImages());
  EXPECT_NE(Paint(c, kxsNormal, 4, 15), 0xFF0000u);
  EXPECT_EQ(c->CaptionRect().Left, GetCheckBoxSize(c, 1) + 5);

  c->SetCustomCheckedImageIndex(2);
  ASSERT_TRUE(c->UsesCustomImages());
  EXPECT_EQ(c->CaptionRect().Left, 16 + 7);
  EXPECT_EQ(Paint(c, kxsNormal, 4, 15), 0xFF0000u);
  EXPECT_EQ(Paint(c, kxsHot, 4, 15), 0x00FF00u);
  EXPECT_EQ(Paint(c, kxsPressed, 4, 15), 0xFF0000u) << "no pressed image: the normal one";
  EXPECT_EQ(Paint(c, kxsDisabled, 4, 15), 0xFF0000u) << "no disabled image: the normal one";
  EXPECT_EQ(Paint(c, kxsFocused, 4, 15), 0xFF0000u);
  EXPECT_EQ(Paint(c, kxsNormal, 4, 2), 0xFFFFFFu) << "drawn at its size, centred, not stretched";
  c->SetClickDisabled(true);
  c->SetState(cbChecked);
  EXPECT_EQ(Paint(c, kxsHot, 4, 15), 0x0000FFu);
  c->SetState(cbGrayed);
  EXPECT_EQ(Paint(c, kxsDisabled, 4, 15), 0x00FFFFu);
  // A normal index the collection lacks draws no box at all.
  c->SetCustomGrayedImageIndex(40);
  EXPECT_EQ(Paint(c, kxsNormal, 4, 15), 0xFFFFFFu);
  // Box at the right: the image keeps to the right edge, the room of its part (W + 5) lies
  // towards the caption.
  c->SetAlignment(taLeftJustify);
  c->SetState(cbChecked);
  EXPECT_EQ(Paint(c, kxsNormal, 150 - 16 + 2, 15), 0x0000FFu);
  EXPECT_EQ(Paint(c, kxsNormal, 150 - 21 + 2, 15), 0xFFFFFFu);
  EXPECT_EQ(c->CaptionRect().Right, 150 - 16 - 7);
  c->SetBounds(0, 0, 150, 10);
  EXPECT_EQ(Paint(c, kxsNormal, 150 - 21 + 2, 5), 0x0000FFu)
      << "an image higher than the control is drawn into the box, not cut";

  // The radio button keeps W + 5 for its caption; freeing the collection clears it.
  auto* r = new TPaintable<TkxRadioButton>(FOwner.get());
  r->SetBounds(0, 0, 150, 30);
  r->SetCustomImages(images);
  r->SetCustomCheckedImageIndex(2);
  EXPECT_EQ(r->CaptionRect().Left, 16 + 5);
  delete images;
  EXPECT_EQ(r->CustomImages(), nullptr);
  EXPECT_EQ(c->CustomImages(), nullptr);
  EXPECT_FALSE(r->UsesCustomImages());
}

// The room between box and caption grows with the density: 5 pixels at 100 %, 8 at 150 %, 10
// at 200 %, after the style's box and after custom images alike (whose check-box gap of 7 and
// radio gap of 5 scale too).
class CheckBoxesAtDensity : public CheckBoxes, public ::testing::WithParamInterface<int> {};

TEST_P(CheckBoxesAtDensity, TheGapBesideTheBoxScales) {
  const int dpi = GetParam();
  const double s = dpi / 96.0;
  auto* images = new TSolidCollection(FOwner.get());
  images->Colours = {0xFF0000};
  auto* c = new TkxCheckBox(FOwner.get());
  auto* r = new TkxRadioButton(FOwner.get());
  auto* ci = new TkxCheckBox(FOwner.get());
  auto* ri = new TkxRadioButton(FOwner.get());
  int y = 0;
  for (TkxCustomCheckBox* b : std::initializer_list<TkxCustomCheckBox*>{c, r, ci, ri}) {
    b->SetBounds(0, y, 150, 30);
    b->SetParent(Root);
    y += 30;
  }
  for (TkxCustomCheckBox* b : std::initializer_list<TkxCustomCheckBox*>{ci, ri}) {
    b->SetCustomImages(images);
    b->SetCustomCheckedImageIndex(0);
  }
  if (dpi != 96) Root->ScaleForPPI(dpi);
  ASSERT_DOUBLE_EQ(c->CurrentScaleFactor(), s);
  const int gap = dpi == 96 ? 5 : dpi == 144 ? 8 : 10;
  EXPECT_EQ(c->CaptionRect().Left - GetCheckBoxSize(c, s), gap);
  EXPECT_EQ(r->CaptionRect().Left - GetCheckBoxSize(r, s), gap);
  const int w = images->GetWidth(0, s);
  EXPECT_EQ(ci->CaptionRect().Left - w, dpi == 96 ? 7 : dpi == 144 ? 11 : 14);
  EXPECT_EQ(ri->CaptionRect().Left - w, gap);
}

INSTANTIATE_TEST_SUITE_P(Densities, CheckBoxesAtDensity, ::testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(CheckBoxes, NeverFocusedAndPaintKeepsTheStoredMargin) {
  auto* c = new TPaintable<TkxCheckBox>(FOwner.get());
  c->SetBounds(10, 10, 150, 30);
  c->SetParent(Root);
  c->SetMargin(6);
  c->SetCaption(u"Option");
  c->SetFocus();
  wintest::Pump();
  ASSERT_TRUE(c->Focused());
  EXPECT_EQ(c->GetCtrlState(), kxsNormal);
  c->SetEnabled(false);
  EXPECT_EQ(c->GetCtrlState(), kxsDisabled);
  Paint(c, kxsNormal, 0, 0);
  EXPECT_EQ(c->Margin(), 6);
  c->SetLayout(blGlyphTop);
  Paint(c, kxsNormal, 0, 0);
  EXPECT_EQ(c->Margin(), 6);
}

TEST_F(CheckBoxes, MouseReleaseInsideClicksOutsideDoesNot) {
  auto* c = Make<TkxCheckBox>(Root, Rect(10, 10, 150, 40));
  c->SetOnClick(Log.Event());
  MoveTo(30, 25);
  Button(true);
  EXPECT_TRUE(c->Focused());
  EXPECT_EQ(c->IsPressed(), true);
  Button(false);
  EXPECT_TRUE(c->Checked());
  EXPECT_EQ(Log.Of(c), 1);
  Button(true);
  MoveTo(200, 150);
  Button(false);
  EXPECT_TRUE(c->Checked());
  EXPECT_EQ(Log.Of(c), 1);
}

TEST_F(CheckBoxes, SpaceClicksOnReleaseAndEnterOnPress) {
  auto* c = Make<TkxCheckBox>(Root, Rect(10, 10, 150, 40));
  auto* r = Make<TkxRadioButton>(Root, Rect(10, 50, 150, 80));
  c->SetOnClick(Log.Event());
  r->SetOnClick(Log.Event());
  c->SetFocus();
  wintest::Pump();
  ASSERT_TRUE(c->Focused());
  Key(VK_SPACE, true);
  EXPECT_FALSE(c->Checked());
  EXPECT_TRUE(c->IsHeldDown());
  Key(VK_SPACE, false);
  EXPECT_TRUE(c->Checked());
  EXPECT_EQ(Log.Of(c), 1);
  Key(VK_RETURN, true);
  EXPECT_FALSE(c->Checked());
  Key(VK_RETURN, false);
  EXPECT_EQ(Log.Of(c), 2);
  r->SetFocus();
  wintest::Pump();
  Key(VK_SPACE, true);
  Key(VK_SPACE, false);
  Key(VK_SPACE, true);
  Key(VK_SPACE, false);
  EXPECT_TRUE(r->Checked());
  EXPECT_EQ(Log.Of(r), 1) << "the second press finds it checked";
}

TEST_F(CheckBoxes, LoadingCheckedThenStateFiresNothingAndRoundTrips) {
  auto hold = std::make_unique<TClickRoot>();
  TClickRoot* root = hold.get();
  RegisterClass(&TClickRoot::Class);
  const char16_t text[] =
      u"object Log: TClickRoot\n"
      u"  object CheckBox1: TkxCheckBox\n"
      u"    Caption = 'Option'\n"
      u"    Alignment = taLeftJustify\n"
      u"    AllowGrayed = True\n"
      u"    Checked = True\n"
      u"    State = cbChecked\n"
      u"    CustomCheckedImageIndex = 3\n"
      u"    GlowEffect.GlowSize = 7\n"
      u"    OnClick = Clicked\n"
      u"  end\n"
      u"  object RadioButton1: TkxRadioButton\n"
      u"    Checked = True\n"
      u"    OnClick = Clicked\n"
      u"  end\n"
      u"end\n";
  ReadComponentFromText(text, root, u"checks.txt");
  auto* c = dynamic_cast<TkxCheckBox*>(root->FindComponent(u"CheckBox1"));
  auto* r = dynamic_cast<TkxRadioButton*>(root->FindComponent(u"RadioButton1"));
  ASSERT_TRUE(c && r);
  EXPECT_TRUE(root->Clicks.empty());
  EXPECT_EQ(c->State(), cbChecked);
  EXPECT_TRUE(c->AllowGrayed());
  EXPECT_EQ(c->Alignment(), taLeftJustify);
  EXPECT_EQ(c->CustomCheckedImageIndex(), 3);
  EXPECT_TRUE(r->Checked());
  c->ButtonClick();
  EXPECT_EQ(root->Clicks.size(), 1u) << "after loading the click is bound";

  String written = WriteComponentText(root);
  auto again = std::make_unique<TClickRoot>();
  ReadComponentFromText(written, again.get(), u"again.txt");
  EXPECT_EQ(WriteComponentText(again.get()), written);
  EXPECT_TRUE(again->Clicks.empty());

  const char16_t bad[] =
      u"object Log: TClickRoot\n"
      u"  object CheckBox1: TkxCheckBox\n"
      u"    Alignment = taCenter\n"
      u"  end\n"
      u"end\n";
  // A centred box (a description written elsewhere) loads with the default side.
  auto third = std::make_unique<TClickRoot>();
  ReadComponentFromText(bad, third.get(), u"bad.txt");
  auto* centred = dynamic_cast<TkxCheckBox*>(third->FindComponent(u"CheckBox1"));
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->Alignment(), taRightJustify);
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// The rows holding dark (caption) pixels right of the box in a painted check box.
int CaptionInkHeight(TkxCheckBox* c, int fromX) {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(c->Width(), c->Height());
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(TRect(0, 0, c->Width(), c->Height()));
  static_cast<TPaintable<TkxCheckBox>*>(c)->DrawControl(b.Canvas(), kxsNormal);
  int top = -1, bottom = -1;
  for (int y = 0; y < c->Height(); ++y)
    for (int x = fromX; x < c->Width(); ++x)
      if ((Rgb(&b, x, y) & 0xFF) < 0x80) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(CheckBoxes, TheCaptionIsDrawnAtTheControlsDensity) {
  auto* c = new TPaintable<TkxCheckBox>(FOwner.get());
  c->SetBounds(10, 10, 150, 30);
  c->SetParent(Root);
  c->SetCaption(u"Hg");
  const int at96 = CaptionInkHeight(c, 16);
  ASSERT_GT(at96, 4);
  Root->ScaleForPPI(192);
  const int at192 = CaptionInkHeight(c, 30);
  EXPECT_GE(at192, 2 * at96 - 2) << "the caption follows the font's own density";
  EXPECT_LE(at192, 2 * at96 + 2);
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// The halo of a glowing check box is made once for what it shows: hovering blends the kept
// halo, a changed caption, glow or reading order makes it again.
TEST_F(CheckBoxes, TheHaloIsKeptOnHoverAndRemadeForItsInputs) {
  auto* c = new TPaintable<TkxCheckBox>(FOwner.get());
  c->SetParent(Root);
  c->SetBounds(0, 0, 140, 30);
  c->SetCaption(u"Glowing");
  auto* glow = c->GlowEffect();
  glow->SetEnabled(true);
  glow->SetStates(TkxsCtrlStates{kxsNormal, kxsHot});
  Paint(c, kxsNormal, 0, 0);
  ASSERT_NE(c->GlowBuffer(), nullptr);
  // A mark no halo has: it survives only while the halo is not made again.
  auto mark = [&] { const_cast<TBitmap*>(c->GlowBuffer())->SetSize(1, 1); };
  auto remade = [&] { return c->GlowBuffer() && c->GlowBuffer()->Width() != 1; };
  mark();
  Paint(c, kxsHot, 0, 0);
  Paint(c, kxsNormal, 0, 0);
  EXPECT_FALSE(remade()) << "hover blends the kept halo";
  struct TChange {
    const char* What;
    std::function<void()> Do;
  } changes[] = {
      {"caption", [&] { c->SetCaption(u"Glowing more"); }},
      {"colour", [&] { glow->SetColor(clRed); }},
      {"size", [&] { glow->SetGlowSize(9); }},
      {"intensive", [&] { glow->SetIntensive(!glow->Intensive()); }},
      {"offset", [&] { glow->SetOffset(2); }},
      {"reading order", [&] { c->SetBiDiMode(bdRightToLeft); }},
      {"font", [&] { c->Font()->SetHeight(-15); }},
  };
  for (auto& k : changes) {
    SCOPED_TRACE(k.What);
    mark();
    k.Do();
    Paint(c, kxsNormal, 0, 0);
    EXPECT_TRUE(remade());
  }
}

}  // namespace
}  // namespace ctltest
