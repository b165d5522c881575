// The library's list boxes: the item colours in every selection case, the image column, titles
// and tab stops (saturated past the integer range), the selection in a PaintTo copy, the
// background below the last item (also with a scaled-down item height), item heights after a
// DPI change, the MRU list, and the check list box's style-sized glyph under the mouse and the
// keyboard.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "ControlsTest.h"
#include "controls/kxColorBoxes.h"
#include "controls/kxListBoxes.h"
#include "controls/kxScrollingStyleHooks.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "host/classes/Filer.h"
#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/platform/VirtualKeys.h"
#include "host/themes/StyleManager.h"
#include "host/win/ctl/OwnerDraw.h"

namespace ctltest {
namespace {

constexpr std::uint32_t kBack = 0xF0F0E0;  // the lists' Color in these tests
constexpr std::uint32_t kRed = 0xC00000;

TColor Col(std::uint32_t rgb) { return TColor(RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb))); }
std::uint32_t RgbOf(TColor c) {
  COLORREF v = COLORREF(ColorToRGB(c));
  return (std::uint32_t(GetRValue(v)) << 16) | (GetGValue(v) << 8) | GetBValue(v);
}
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}
bool Dark(std::uint32_t c) { return ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128; }

// How far right of its origin the first dark column of `text` lies, drawn black on white in
// `font`: the side bearing that separates a text's ink from where it was placed.
int InkOffset(TFont* font, const char16_t* text) {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(200, 40);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(TRect(0, 0, 200, 40));
  b.Canvas()->Font()->Assign(font);
  b.Canvas()->Font()->SetColor(clBlack);
  b.Canvas()->Brush()->SetStyle(bsClear);
  b.Canvas()->TextOut(0, 0, text);
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 40; ++y)
      if (Dark(std::uint32_t(b.Canvas()->Pixels(x, y)) & 0xFFFFFF)) return x;
  return -1;
}

// A 32-bit list of 16 x 16 opaque squares, one per colour.
std::unique_ptr<TImageList> SolidImages(std::initializer_list<std::uint32_t> colours) {
  auto il = std::make_unique<TImageList>(16, 16);
  il->SetColorDepth(cd32Bit);
  for (std::uint32_t c : colours) {
    TBitmap g;
    g.SetPixelFormat(pf32bit);
    g.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) static_cast<std::uint32_t*>(g.ScanLine(y))[x] = 0xFF000000u | c;
    g.SetAlphaFormat(afDefined);
    il->Add(&g, nullptr);
  }
  return il;
}

// Exposes the scaling step to the tests.
class TScalableList : public TkxListBox {
 public:
  using TkxListBox::TkxListBox;
  using TkxListBox::ChangeScale;
};

// The host's own virtual image list, as the library recognises it: by its class name.
class TVirtualImageList : public TImageList {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  using TImageList::TImageList;
};
const TClass TVirtualImageList::Class =
    TClass::Define<TVirtualImageList, TImageList>(u"TVirtualImageList");

class ListBoxes : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    InitializeDrawUtils();
    Root = MakeRoot(240, 180);
  }
  void TearDown() override {
    FOwner.reset();
    TStyleManager::SetStyle(u"Windows");
    FinalizeDrawUtils();
    ControlsTest::TearDown();
  }
  // A borderless list at (10, 10) of Root (so client and window coordinates agree), 25-pixel
  // items, in kBack.
  template <class T = TkxListBox>
  T* List(std::initializer_list<const char16_t*> items, int w = 150, int h = 131) {
    auto* l = Make<T>(Root, Rect(10, 10, 10 + w, 10 + h));
    l->SetBorderStyle(bsNone);
    l->SetItemHeight(25);
    l->SetColor(Col(kBack));
    for (const char16_t* s : items) l->Items()->Add(s);
    l->HandleNeeded();
    wintest::Pump();
    return l;
  }
  // A pixel of the list at its client point.
  std::uint32_t At(int x, int y) { return Shown(10 + x, 10 + y); }
  // The leftmost dark pixel of rows y0 .. y1 of the list, or -1.
  int FirstDark(int y0, int y1, int x0 = 0, int x1 = 150) {
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (Dark(At(x, y))) return x;
    return -1;
  }
  bool AnyDark(int x0, int x1, int y0, int y1) {
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (Dark(At(x, y))) return true;
    return false;
  }
  void Click(int x, int y) {
    TPoint p = wintest::ScreenOf(FTop, {10 + x, 10 + y});
    wintest::Headless().InjectMouseMove(p.X, p.Y);
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, true);
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, false);
    wintest::Pump();
  }
  TPatternControl* Root = nullptr;
};

// What the built-in drawing hands over: the text colour per item.
struct TColourLog : TObject {
  std::vector<TColor> Text;
  void Draw(TObject*, int index, TOwnerDrawState, TCanvas* canvas, TRect) {
    if (size_t(index) >= Text.size()) Text.resize(size_t(index) + 1);
    Text[size_t(index)] = canvas->Font()->Color();
  }
};

TEST_F(ListBoxes, ColourTableOfTheSelectionLooks) {
  auto* l = List({u"One", u"Two", u"Three"});
  TColourLog log;
  l->SetOnDrawItem(TkxDrawItemEvent(&log, &TColourLog::Draw));
  l->SetSelectionStyle(kxstColor);
  l->SetItemIndex(1);
  SetFocus(l->Handle());
  wintest::Pump();
  ASSERT_TRUE(l->Focused());
  // clNone: the highlight colours; unselected items keep Color and the font colour.
  EXPECT_EQ(At(60, 37), RgbOf(ColorToStyleColor(clHighlight, l)));
  EXPECT_EQ(log.Text[1], ColorToStyleColor(clHighlightText, l));
  EXPECT_EQ(At(60, 12), kBack);
  EXPECT_EQ(log.Text[0], l->Font()->Color());
  // A colour of its own, with its text colour.
  l->SetSelectionColor(Col(kRed));
  l->SetSelectionTextColor(clYellow);
  wintest::Pump();
  EXPECT_EQ(At(60, 37), kRed);
  EXPECT_EQ(log.Text[1], clYellow);
  // Unfocused with a focus rectangle: still solid; without one: a 200-alpha tint over Color.
  SetFocus(FTop);
  wintest::Pump();
  EXPECT_EQ(At(60, 37), kRed);
  l->SetShowFocusRect(false);
  wintest::Pump();
  const std::uint32_t tint = At(60, 37);
  EXPECT_TRUE(Near(tint, wintest::Px(BYTE((0xC0 * 200 + 0xF0 * 55) / 255), BYTE(0xF0 * 55 / 255),
                                     BYTE(0xE0 * 55 / 255))))
      << std::hex << tint;
  // Disabled: gray text; the styled selection takes the style's selected-item text colour.
  l->SetSelectionStyle(kxstStyled);
  wintest::Pump();
  EXPECT_EQ(log.Text[1], GetSelectionTextColor(l));
  l->SetEnabled(false);
  wintest::Pump();
  EXPECT_EQ(log.Text[0], clGrayText);
  // Under a custom style the items take the style's edit colours.
  l->SetEnabled(true);
  TStyleManager::SetStyle(u"Windows10 Dark");
  wintest::Pump();
  EXPECT_EQ(At(60, 12), RgbOf(GetEditColor(kxsNormal, l)));
  EXPECT_EQ(log.Text[0], GetEditTextColor(kxsNormal, l));
}

TEST_F(ListBoxes, ImagesByItemIndexKeepTheirColumnWhenTheyRunOut) {
  auto images = SolidImages({0x2000C0, 0x00A000, 0xA000A0});
  auto* l = List({u"Item0", u"Item1", u"Item2", u"Item3", u"Item4"}, 150, 130);
  l->SetImages(images.get());
  wintest::Pump();
  // T starts 2 pixels in; the 16-pixel image is centred in the 24 rows above the last.
  const std::uint32_t colours[] = {0x2000C0, 0x00A000, 0xA000A0};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At(10, i * 25 + 12), colours[i]) << "item " << i;
  EXPECT_EQ(At(10, 3 * 25 + 12), kBack);
  EXPECT_EQ(At(10, 4 * 25 + 12), kBack);
  // Items without an image still start their text after the column (2 + 16 + 5).
  for (int i = 3; i < 5; ++i) {
    const int x = FirstDark(i * 25, i * 25 + 24);
    EXPECT_GE(x, 23) << "item " << i;
    EXPECT_LE(x, 26) << "item " << i;
  }
  // One image for every item; the list going away leaves the items without images.
  l->SetImageIndex(2);
  wintest::Pump();
  EXPECT_EQ(At(10, 4 * 25 + 12), 0xA000A0u);
  images.reset();
  EXPECT_EQ(l->Images(), nullptr);
  wintest::Pump();
  EXPECT_LT(FirstDark(0, 24), 8);
}

TEST_F(ListBoxes, DisabledListsDimTheHostsVirtualImages) {
  TVirtualImageList images(16, 16);
  images.SetColorDepth(cd32Bit);
  auto solid = SolidImages({0x2000C0});
  images.Assign(solid.get());
  auto* l = List({u"Item0"});
  l->SetImages(&images);
  l->SetEnabled(false);
  wintest::Pump();
  // Blended at alpha 80 over the background.
  const std::uint32_t expect = wintest::Px(BYTE((0x20 * 80 + 0xF0 * 175) / 255),
                                           BYTE((0x00 * 80 + 0xF0 * 175) / 255),
                                           BYTE((0xC0 * 80 + 0xE0 * 175) / 255));
  EXPECT_TRUE(Near(At(10, 12), expect, 3)) << std::hex << At(10, 12);
  // The check list box keeps its images enabled.
  auto* c = List<TkxCheckListBox>({u"Item0"});
  c->SetImages(&images);
  c->SetEnabled(false);
  wintest::Pump();
  EXPECT_EQ(At(c->CheckGlyphSize() + 6 + 1 + 2 + 8, 12), 0x2000C0u);
}

TEST_F(ListBoxes, TitlesAboveTheTextAndTabStops) {
  auto* l = List({u"Name|Detail", u"Plain", u"A\tB"}, 200, 130);
  l->SetItemHeight(40);
  l->SetTitleDivider(u"|");
  wintest::Pump();
  // The bold title in the upper part of the item, the detail below it and 2 pixels further in.
  const int hWq = 13;  // Tahoma -11 at 96 DPI: the line is 13 or 14 pixels high
  EXPECT_TRUE(AnyDark(0, 80, 3, 2 + hWq));
  EXPECT_TRUE(AnyDark(0, 80, 2 + hWq + 2, 39));
  // The bold title's ink and the regular detail's start at different bearings of their faces.
  TFont bold;
  bold.Assign(l->Font());
  bold.SetStyle(TFontStyles{fsBold});
  const int title = FirstDark(2, 2 + hWq) - InkOffset(&bold, u"Name");
  const int detail = FirstDark(2 + hWq + 2, 39) - InkOffset(l->Font(), u"Detail");
  EXPECT_EQ(detail, title + 2);
  // No divider: one line centred in the item.
  EXPECT_FALSE(AnyDark(0, 80, 40, 40 + 12));
  EXPECT_TRUE(AnyDark(0, 80, 40 + 14, 40 + 26));

  // Tab stops in pixels from the start of the text; only the first 10 lines count, and lines
  // that are not numbers count as 0.
  TStringList tabs;
  for (const char16_t* s : {u"60", u"", u"-5", u"x1", u"5", u"6", u"7", u"8", u"9", u"10",
                            u"11", u"12"})
    tabs.Add(s);
  l->SetTabWidths(&tabs);
  EXPECT_EQ(l->TabStopCount(), 10);
  EXPECT_EQ(l->TabStop(0), 60);
  EXPECT_EQ(l->TabStop(2), 0);
  EXPECT_EQ(l->TabStop(3), 0);
  wintest::Pump();
  const int y0 = 80, y1 = 119;
  const int a = FirstDark(y0, y1);  // "A" at T.Left + 2 = 4
  ASSERT_GE(a, 3);
  EXPECT_FALSE(AnyDark(a + 10, a + 58, y0, y1));
  EXPECT_TRUE(AnyDark(a + 60, a + 70, y0, y1));
  // Copies: changing the given list afterwards changes nothing.
  tabs.SetStrings(0, u"100");
  EXPECT_EQ(l->TabStop(0), 60);
  l->TabWidths()->SetStrings(0, u"100");
  EXPECT_EQ(l->TabStop(0), 100);
  // A new density scales the stops in force, the lines stay as given.
  l->ScaleForPPI(192);
  EXPECT_EQ(l->TabStop(0), 200);
  EXPECT_EQ(l->TabStop(4), 10);
  EXPECT_EQ(l->TabWidths()->Strings(0), u"100");
}

TEST_F(ListBoxes, TabStopsPastTheIntegerRangeSaturate) {
  auto* l = List({u"A\tB\tC"});
  l->TabWidths()->Add(u"99999999999999999999");
  l->TabWidths()->Add(u"2147483648");
  l->TabWidths()->Add(u"2147483647");
  EXPECT_EQ(l->TabStop(0), INT_MAX);
  EXPECT_EQ(l->TabStop(1), INT_MAX);
  EXPECT_EQ(l->TabStop(2), INT_MAX);
  l->ScaleForPPI(192);
  EXPECT_EQ(l->TabStop(0), INT_MAX);
  l->ScaleForPPI(96);
  // Painting with the far stops draws the first piece and nothing past the edge.
  l->Invalidate();
  wintest::Pump();
  EXPECT_GE(FirstDark(0, 24), 2);
  EXPECT_FALSE(AnyDark(20, 150, 0, 24));
}

TEST_F(ListBoxes, PaintToShowsTheSelection) {
  auto* l = List({u"One", u"Two", u"Three"});
  l->SetSelectionStyle(kxstColor);
  l->SetSelectionColor(Col(kRed));
  l->SetItemIndex(2);
  wintest::Pump();
  TBitmap copy;
  copy.SetPixelFormat(pf32bit);
  copy.SetSize(150, 131);
  l->PaintTo(copy.Canvas(), 0, 0);
  EXPECT_EQ(Rgb(&copy, 60, 62), kRed);
  EXPECT_EQ(Rgb(&copy, 60, 37), kBack);
  // A copy flags the selected item itself, whatever the window's draw request says.
  TBitmap item;
  item.SetPixelFormat(pf32bit);
  item.SetSize(150, 25);
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_LISTBOX;
  d.itemID = 2;
  d.hwndItem = l->Handle();
  d.hDC = item.Canvas()->Handle();
  d.rcItem = Rect(0, 0, 150, 25);
  l->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
  EXPECT_EQ(Rgb(&item, 60, 12), kBack);
  TControlState copying = l->ControlState();
  copying.Include(csPaintCopy);
  l->SetControlState(copying);
  l->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
  copying.Exclude(csPaintCopy);
  l->SetControlState(copying);
  EXPECT_EQ(Rgb(&item, 60, 12), kRed);
}

TEST_F(ListBoxes, EraseFillsOnlyBelowTheLastItem) {
  auto* l = Make<TScalableList>(Root, Rect(10, 10, 160, 141));
  l->SetBorderStyle(bsNone);
  l->SetItemHeight(25);
  l->SetColor(Col(kBack));
  for (const char16_t* s : {u"One", u"Two", u"Three"}) l->Items()->Add(s);
  l->HandleNeeded();
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(150, 131);
  auto erase = [&] {
    b.Canvas()->Brush()->SetColor(Col(0x123456));
    b.Canvas()->FillRect(Rect(0, 0, 150, 131));
    return l->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(b.Canvas()->Handle()), 0);
  };
  EXPECT_EQ(erase(), 1);
  EXPECT_EQ(Rgb(&b, 5, 74), 0x123456u);  // the items' area is left to the items
  EXPECT_EQ(Rgb(&b, 5, 75), kBack);
  EXPECT_EQ(Rgb(&b, 149, 130), kBack);
  // Scrolled to the end: the visible items count from the top index, the rows below the last
  // whole one are filled.
  for (int i = 0; i < 5; ++i) l->Items()->Add(u"More");
  l->SetTopIndex(5);
  ASSERT_EQ(l->TopIndex(), 3);
  erase();
  EXPECT_EQ(Rgb(&b, 5, 124), 0x123456u);
  EXPECT_EQ(Rgb(&b, 5, 125), kBack);
  // Scaled far down, the item height stays at least 1 and the rule still holds.
  l->SetTopIndex(0);
  l->SetItemHeight(1);
  l->ChangeScale(1, 3, true);
  EXPECT_EQ(l->ItemHeight(), 1);
  erase();
  EXPECT_EQ(Rgb(&b, 2, 7), 0x123456u);
  EXPECT_EQ(Rgb(&b, 2, 8), kBack);
}

TEST_F(ListBoxes, ItemHeightFollowsTheDensity) {
  auto* l = List({u"One", u"Two"});
  l->ScaleForPPI(144);
  EXPECT_EQ(l->ItemHeight(), 38);
  EXPECT_EQ(l->ItemRect(1).Top, 38);
  l->ScaleForPPI(96);
  EXPECT_EQ(l->ItemHeight(), 25);
}

TEST_F(ListBoxes, MRUItemsMoveToTheTopWithTheirState) {
  auto* l = List({u"A", u"B", u"C"});
  l->SetItemIndex(2);
  l->AddMRUItem(u"");
  EXPECT_EQ(l->Count(), 3);
  l->AddMRUItem(u"C");
  EXPECT_EQ(l->Items()->CommaText(), u"C,A,B");
  EXPECT_EQ(l->ItemIndex(), 0);
  l->AddMRUItem(u"D");
  EXPECT_EQ(l->Items()->CommaText(), u"D,C,A,B");
  l->AddMRUItem(u"D");
  EXPECT_EQ(l->Count(), 4);

  auto* c = List<TkxCheckListBox>({u"A", u"B", u"C"});
  c->SetChecked(1, true);
  c->AddMRUItem(u"B");
  EXPECT_EQ(c->Items()->CommaText(), u"B,A,C");
  EXPECT_TRUE(c->Checked(0));
  EXPECT_FALSE(c->Checked(1));
}

TEST_F(ListBoxes, TheStyleSizedCheckGlyphTogglesWhereverItIsPressed) {
  RegisterKxListBoxStyleHooks();
  TStyleManager::SetStyle(u"Tablet Dark");
  auto* c = List<TkxCheckListBox>({u"One", u"Two", u"Three"});
  const int glyph = c->CheckGlyphSize();
  ASSERT_GT(glyph, 17) << "the style's check box is larger than the host's check area";
  EXPECT_EQ(glyph, GetCheckBoxSize(c, 1));
  EXPECT_NE(dynamic_cast<TkxListBoxStyleHook*>(TStyleManager::StyleHookOf(c)), nullptr);
  EXPECT_EQ(c->CheckBoxWidth(), glyph);
  // On the glyph, beyond the host's own check width: toggles.
  Click(glyph + 2, 12);
  EXPECT_TRUE(c->Checked(0));
  // Beside the glyph, on the text: selects without toggling.
  Click(glyph + 12, 37);
  EXPECT_FALSE(c->Checked(1));
  EXPECT_EQ(c->ItemIndex(), 1);
  // Space toggles the current item.
  ASSERT_TRUE(c->Focused());
  wintest::Headless().InjectKey(VK_SPACE, true);
  wintest::Headless().InjectText(" ");
  wintest::Headless().InjectKey(VK_SPACE, false);
  wintest::Pump();
  EXPECT_TRUE(c->Checked(1));
  wintest::Headless().AdvanceClock(1000);  // no double click
  Click(glyph + 2, 12);
  EXPECT_FALSE(c->Checked(0));
  // The glyph follows the density.
  c->ScaleForPPI(192);
  EXPECT_EQ(c->CheckGlyphSize(), GetCheckBoxSize(c, 2));
  FOwner.reset();
  UnregisterKxListBoxStyleHooks();
}

// The root of a description.
class TListRoot : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TListRoot(TComponent* owner = nullptr) : TCustomControl(owner) {}
};
const TClass TListRoot::Class = TClass::Define<TListRoot, TCustomControl>(u"TListRoot");

TEST_F(ListBoxes, DescriptionsRoundTripTheListProperties) {
  RegisterClass(&TListRoot::Class);
  auto root = std::make_unique<TListRoot>();
  const char16_t text[] =
      u"object Root: TListRoot\n"
      u"  object List1: TkxListBox\n"
      u"    ItemHeight = 25\n"
      u"    TitleDivider = '|'\n"
      u"    SelectionStyle = kxstColor\n"
      u"    SelectionColor = clTeal\n"
      u"    ShowFocusRect = False\n"
      u"    ShowLines = True\n"
      u"    TabWidths.Strings = (\n"
      u"      '70'\n"
      u"      '120')\n"
      u"    Items.Strings = (\n"
      u"      'A|a'\n"
      u"      'B|b')\n"
      u"  end\n"
      u"  object Checks1: TkxCheckListBox\n"
      u"    ImageIndex = 2\n"
      u"    WordBreak = True\n"
      u"    Items.Strings = (\n"
      u"      'One')\n"
      u"    CheckStates = (\n"
      u"      1)\n"
      u"  end\n"
      u"end\n";
  ReadComponentFromText(text, root.get(), u"lists.txt");
  auto* l = dynamic_cast<TkxListBox*>(root->FindComponent(u"List1"));
  auto* c = dynamic_cast<TkxCheckListBox*>(root->FindComponent(u"Checks1"));
  ASSERT_TRUE(l && c);
  EXPECT_EQ(l->Style(), lbOwnerDrawFixed);
  EXPECT_EQ(l->TitleDivider(), u"|");
  EXPECT_EQ(l->SelectionStyle(), kxstColor);
  EXPECT_EQ(l->SelectionColor(), clTeal);
  EXPECT_FALSE(l->ShowFocusRect());
  EXPECT_TRUE(l->ShowLines());
  EXPECT_EQ(l->TabStopCount(), 2);
  EXPECT_EQ(l->TabStop(1), 120);
  EXPECT_EQ(c->ImageIndex(), 2);
  EXPECT_TRUE(c->WordBreak());
  EXPECT_TRUE(c->Checked(0));
  const String written = WriteComponentText(root.get());
  EXPECT_EQ(written.find(u" Style = "), String::npos) << "owner-drawn is the default";
  auto again = std::make_unique<TListRoot>();
  ReadComponentFromText(written, again.get(), u"again.txt");
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

// A colour list item 20 pixels high: a 16 x 16 swatch from (2, 2) framed in the text colour,
// the name from x 23; at 200 % all of it doubled, the frame one device pixel.
TEST_F(ListBoxes, ColourListSwatchAndNameAtOneAndTwoTimesTheDensity) {
  auto* l = Make<TkxColorListBox>(Root, Rect(10, 10, 110, 90));
  l->SetBorderStyle(bsNone);
  l->SetStyle(TColorBoxStyle{cbStandardColors});
  l->SetItemHeight(20);
  l->HandleNeeded();
  wintest::Pump();
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    if (k == 2) {
      l->ScaleForPPI(192);
      wintest::Pump();
    }
    ASSERT_EQ(l->ItemHeight(), 20 * k);
    const int x0 = l->Left(), y0 = l->Top() + 20 * k;  // clMaroon, not selected
    auto at = [&](int x, int y) { return Shown(x0 + x, y0 + y); };
    EXPECT_NE(at(2 * k, 10 * k), 0x800000u);  // the frame
    EXPECT_EQ(at(2 * k + 1, 2 * k + 1), 0x800000u);
    EXPECT_EQ(at(18 * k - 2, 18 * k - 2), 0x800000u);
    EXPECT_NE(at(18 * k - 1, 10 * k), 0x800000u);
    int text = -1;
    for (int x = 18 * k + 1; x < 60 * k && text < 0; ++x)
      for (int y = 2 * k; y < 18 * k && text < 0; ++y)
        if (Dark(at(x, y))) text = x;
    EXPECT_GE(text, 23 * k);
    EXPECT_LE(text, 23 * k + 3);
  }
}

}  // namespace
}  // namespace ctltest
