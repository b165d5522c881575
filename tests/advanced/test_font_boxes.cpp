// The font boxes: filters over the installed families, Reset's OnClick, a family kept by name
// through a changed font set (WM_FONTCHANGE reaching the form, the screen's list read again),
// FontName written before the window or while loading, the TrueType mark on whole device
// pixels, and the size box: sizes of TrueType and bitmap families, the kept text, the typed
// keys and SizeValue.
#include <memory>

#include "advanced/kxFontBoxes.h"
#include "advanced/kxTimeEdit.h"
#include "host/classes/Filer.h"
#include "host/gdi/FontEnum.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/Canvas.h"
#include "host/vcl/Screen.h"
#include "host/win/ctl/ComboBox.h"
#include "tests/support/BdfFonts.h"
#include "tests/vcl/FormsTest.h"
#include "tests/win/WinTestUtil.h"

namespace vcl::formstest {
namespace {

using namespace kx;

// The family item drawing open to the test.
class TMarkedList : public TkxFontListBox {
 public:
  using TkxFontListBox::TkxFontListBox;
  using TkxFontListBox::DrawFamilyItem;
};

class FontBoxes : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    InitializeExtControls();
    F = NewForm(100, 100, 400, 300);
    F->Show();
    Pump();
  }
  void TearDown() override {
    FinalizeExtControls();
    FormsTest::TearDown();
  }
  template <class T>
  T* Add(int top) {
    auto* c = new T(F);
    c->SetBounds(10, top, 200, c->Height());
    c->SetParent(F);
    c->HandleNeeded();
    return c;
  }
  static bool Lists(TStrings* items, StringView family) { return items->IndexOf(family) >= 0; }
  TForm* F = nullptr;
};

// The bitmap family the size and filter tests share (added once per process).
const kxtest::TBdfFamily& Raster() {
  static kxtest::TBdfFamily* family = [] {
    auto* f = new kxtest::TBdfFamily("KxBoxRaster");
    f->Add({16, 13, 4});
    f->Add({10, 8, 3});
    f->Add({13, 11, 3});
    f->Add({13, 11, 3, true});
    return f;
  }();
  return *family;
}

TEST_F(FontBoxes, FiltersAndResetsOnClick) {
  Raster();
  auto* list = Add<TkxFontListBox>(10);
  TStrings* items = list->Items();
  ASSERT_TRUE(Lists(items, u"KxBoxRaster"));
  ASSERT_TRUE(Lists(items, u"Marlett"));
  ASSERT_TRUE(Lists(items, u"DejaVu Sans Condensed"));
  const int all = items->Count();

  TCounter clicks;
  list->SetOnClick(clicks.Event());
  list->SetFontName(u"dejavu sans mono");
  EXPECT_EQ(list->FontName(), u"DejaVu Sans Mono");
  EXPECT_EQ(clicks.Count, 1);

  // The selected family stays listed: no OnClick.
  list->SetOptions({foNoSymbolFonts});
  EXPECT_FALSE(Lists(items, u"Marlett"));
  EXPECT_LT(items->Count(), all);
  for (int i = 0; i < items->Count(); ++i)
    EXPECT_TRUE(reinterpret_cast<std::uintptr_t>(items->Objects(i)) & kxFontNotSymbol);
  list->SetTrueTypeOnly(true);
  EXPECT_FALSE(Lists(items, u"KxBoxRaster"));
  list->SetOptions({foFixedPitchOnly});
  EXPECT_TRUE(Lists(items, u"DejaVu Sans Mono"));
  EXPECT_TRUE(Lists(items, u"KxBoxRaster"));
  EXPECT_FALSE(Lists(items, u"DejaVu Sans"));
  list->SetOptions({foScalableOnly});
  EXPECT_FALSE(Lists(items, u"KxBoxRaster"));
  EXPECT_EQ(list->FontName(), u"DejaVu Sans Mono");
  EXPECT_EQ(clicks.Count, 1);
  list->SetOptions({foOEMFontsOnly});
  EXPECT_EQ(items->Count(), 0);
  // The family vanished: one OnClick.
  EXPECT_EQ(list->FontName(), u"");
  EXPECT_EQ(clicks.Count, 2);
  list->SetOptions({});
  EXPECT_EQ(items->Count(), all);
  EXPECT_EQ(clicks.Count, 2);

  // An unknown name keeps the selection and still clicks.
  list->SetFontName(u"KxBoxRaster");
  list->SetFontName(u"No Such Family");
  EXPECT_EQ(list->FontName(), u"KxBoxRaster");
  EXPECT_EQ(clicks.Count, 4);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(items->Objects(items->IndexOf(u"KxBoxRaster"))),
            RASTER_FONTTYPE | kxFontNotSymbol);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(items->Objects(items->IndexOf(u"Marlett"))), TRUETYPE_FONTTYPE);
}

// A family added later sorts before the selected one: the form hears WM_FONTCHANGE, the screen
// reads its list again, and the combo keeps its family by name.
TEST_F(FontBoxes, ChangedFontSetKeepsTheFamilyByName) {
  auto* combo = Add<TkxFontComboBox>(10);
  combo->SetFontName(u"DejaVu Serif");
  const int before = combo->ItemIndex();
  TCounter clicks;
  combo->SetOnClick(clicks.Event());
  EXPECT_FALSE(Lists(Screen->Fonts(), u"AaKxEarly"));
  kxtest::TBdfFamily early("AaKxEarly");
  ASSERT_EQ(early.Add({12, 10, 2}), 1);
  EXPECT_TRUE(Lists(Screen->Fonts(), u"AaKxEarly"));
  EXPECT_TRUE(Lists(combo->Items(), u"AaKxEarly"));
  EXPECT_EQ(combo->ItemIndex(), before + 1);
  EXPECT_EQ(combo->FontName(), u"DejaVu Serif");
  EXPECT_EQ(clicks.Count, 0);
}

TEST_F(FontBoxes, FontNameWaitsForTheWindowAndForLoading) {
  auto* combo = new TkxFontComboBox(F);
  combo->SetFontName(u"DejaVu Sans Mono");
  EXPECT_EQ(combo->FontName(), u"DejaVu Sans Mono");
  combo->SetParent(F);
  combo->HandleNeeded();
  ASSERT_GE(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Items()->Strings(combo->ItemIndex()), u"DejaVu Sans Mono");

  auto* root = new TForm(nullptr);
  std::unique_ptr<TForm> owner(root);
  ReadComponentFromText(u"object Root: TForm\n"
                        u"  object Fonts: TkxFontListBox\n"
                        u"    FontName = 'DejaVu Serif'\n"
                        u"    Options = [foNoSymbolFonts]\n"
                        u"  end\n"
                        u"end\n",
                        root);
  auto* list = dynamic_cast<TkxFontListBox*>(root->FindComponent(u"Fonts"));
  ASSERT_NE(list, nullptr);
  list->HandleNeeded();
  EXPECT_EQ(list->FontName(), u"DejaVu Serif");
  EXPECT_GE(list->ItemIndex(), 0);
  EXPECT_FALSE(Lists(list->Items(), u"Marlett"));
}

// The mark's strokes are whole device pixels at 200 %: the bar two rows, nothing half-covered.
TEST_F(FontBoxes, TrueTypeMarkOnWholeDevicePixels) {
  auto* list = Add<TMarkedList>(10);
  list->ScaleForPPI(192);
  const int index = list->Items()->IndexOf(u"DejaVu Sans");
  ASSERT_GE(index, 0);
  TBitmap bmp;
  bmp.SetPixelFormat(pf32bit);
  bmp.SetSize(200, 40);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(TRect(0, 0, 200, 40));
  bmp.Canvas()->Font()->SetColor(clBlack);
  list->DrawFamilyItem(bmp.Canvas(), TRect(0, 0, 200, 40), index);
  auto px = [&](int x, int y) { return static_cast<std::uint32_t*>(bmp.ScanLine(y))[x] & 0xFFFFFF; };
  const int x = 2, y = 20 - 12;  // the first glyph; the second 8 pixels further right and down
  const std::uint32_t mid = px(x + 4, y);
  EXPECT_EQ(mid & 0xFF, (mid >> 8) & 0xFF);
  EXPECT_GT(mid & 0xFF, 0x60u);
  EXPECT_LT(mid & 0xFF, 0xA0u);
  EXPECT_EQ(px(x + 4, y + 1), mid);
  EXPECT_EQ(px(x + 4, y + 2), 0xFFFFFFu);
  EXPECT_EQ(px(x + 4, y - 1), 0xFFFFFFu);
  EXPECT_EQ(px(x + 12, y + 8), 0u);
  EXPECT_EQ(px(x + 12, y + 9), 0u);
  EXPECT_EQ(px(x + 12, y + 10), 0xFFFFFFu);
  EXPECT_EQ(px(x + 14, y + 12), 0u) << "the second glyph's stem";
  EXPECT_EQ(list->FamilyFonts().Count(), 1u);
}

TEST_F(FontBoxes, SizeBoxListsKeepsItsTextAndTakesDigitsOnly) {
  Raster();
  auto* sizes = Add<TkxFontSizeComboBox>(10);
  TCounter clicks;
  sizes->SetOnClick(clicks.Event());
  sizes->SetFontName(u"DejaVu Sans");
  ASSERT_EQ(sizes->Items()->Count(), 16);
  EXPECT_EQ(sizes->Items()->Strings(0), u"8");
  EXPECT_EQ(sizes->Items()->Strings(15), u"72");
  EXPECT_EQ(clicks.Count, 1);

  sizes->SetText(u"13");
  sizes->SetFontName(u"KxBoxRaster");
  ASSERT_EQ(sizes->Items()->Count(), 3);  // 10, 13 and 16 pixels at 96 DPI; the bold 13 again
  EXPECT_EQ(sizes->Items()->Strings(0), u"8");
  EXPECT_EQ(sizes->Items()->Strings(1), u"10");
  EXPECT_EQ(sizes->Items()->Strings(2), u"12");
  EXPECT_EQ(sizes->Text(), u"13") << "the size typed before stays";
  EXPECT_EQ(sizes->ItemIndex(), -1);
  EXPECT_EQ(sizes->SizeValue(), 13);
  EXPECT_EQ(clicks.Count, 2);
  sizes->SetText(u"12");
  sizes->SetFontName(u"DejaVu Serif");
  EXPECT_EQ(sizes->Items()->Strings(sizes->ItemIndex()), u"12");

  for (const auto& [text, value] : std::initializer_list<std::pair<const char16_t*, int>>{
           {u"", 0}, {u"-", 0}, {u"-12", -12}, {u"1-2", 0}, {u"12a", 0}, {u"2147483647", 2147483647},
           {u"2147483648", 0}, {u"99999999999999999999999", 0}}) {
    sizes->SetText(text);
    EXPECT_EQ(sizes->SizeValue(), value) << StringToUtf8(text);
  }

  // Typing: "0" first beeps, "10" is taken, a letter beeps.
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(sizes->Handle(), &info) && info.hwndItem);
  sizes->SetText(u"");
  const UINT beeps = MessageBeepCount();
  SendMessageW(info.hwndItem, WM_CHAR, u'0', 0);
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  SendMessageW(info.hwndItem, WM_CHAR, u'1', 0);
  SendMessageW(info.hwndItem, WM_CHAR, u'0', 0);
  SendMessageW(info.hwndItem, WM_CHAR, u'x', 0);
  SendMessageW(info.hwndItem, WM_CHAR, VK_RETURN, 0);
  EXPECT_EQ(sizes->Text(), u"10");
  EXPECT_EQ(MessageBeepCount(), beeps + 3);
}

}  // namespace
}  // namespace vcl::formstest
