// The colour button: the menu it builds for each combination of items and palettes, the
// selection at popup, choosing with the mouse, "More colors..." through a dialog driven by a
// timer, the custom slots, OnChangeColor, the bar and swatch it paints, scaling and streaming.
#include <memory>

#include "advanced/kxColorButton.h"
#include "forms/kxColorDialog.h"
#include "host/classes/Filer.h"
#include "host/graphics/ImgList.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Menus.h"
#include "host/vcl/ColorDialog.h"
#include "tests/controls/ButtonsTest.h"

namespace {

using namespace btntest;

TColor Hex(unsigned rgb) { return TColor(RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb))); }

std::uint32_t Px(TBitmap* b, int x, int y) {
  return static_cast<std::uint32_t*>(b->ScanLine(y))[x] & 0xFFFFFF;
}
// 0xRRGGBB of a host colour.
std::uint32_t Rgb(TColor c) {
  const COLORREF v = ColorToRGB(c);
  return (GetRValue(v) << 16) | (GetGValue(v) << 8) | GetBValue(v);
}

class TTestColorButton : public TkxColorButton {
 public:
  using TkxColorButton::ChangeScale;
  using TkxColorButton::DrawControl;
  using TkxColorButton::FMenuDroppedDown;
  using TkxColorButton::TkxColorButton;
};

// Counts OnChangeColor.
struct TChanges : TObject {
  int Count = 0;
  void Changed(TObject*) { ++Count; }
  TNotifyEvent Event() { return TNotifyEvent(this, &TChanges::Changed); }
};

class ColorButtons : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    InitializeColorDialog();
    RegisterColorButtonClasses();
  }
  TTestColorButton* AddColorButton(int x = 10, int y = 10) {
    auto* b = new TTestColorButton(Form);
    b->SetParent(Form);
    b->SetBounds(x, y, 120, 35);
    b->SetCaption(u"Colour");
    b->SetOnChangeColor(Changes.Event());
    b->SetOnClick(Clicks.Event());
    return b;
  }
  // The colour of the centre pixel of image `index` of the button's swatches.
  static std::uint32_t SwatchAt(TkxColorButton* b, int index) {
    TBitmap bmp;
    if (!b->ColorImages()->GetBitmap(index, &bmp)) return 0xDEAD;
    return Px(&bmp, bmp.Width() / 2, bmp.Height() / 2);
  }
  // The face of a button (one whose DrawControl the test may call) over a white backdrop.
  template <class TButton>
  static std::unique_ptr<TBitmap> Paint(TButton* b, TkxsCtrlState state = kxsNormal) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetSize(b->Width(), b->Height());
    bmp->Canvas()->Brush()->SetColor(clWhite);
    bmp->Canvas()->FillRect(TRect(0, 0, b->Width(), b->Height()));
    b->DrawControl(bmp->Canvas(), state);
    return bmp;
  }
  // Clicks the centre of an item of the open menu.
  static void ClickItem(TkxColorButton* b, int index) {
    TkxGalleryMenuPopupWindow* w = b->ColorMenu()->PopupWindow();
    ASSERT_NE(w, nullptr);
    const TRect r = b->ColorMenu()->Items()->GetItem(index)->ItemRect;
    ClickAt(w, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  TChanges Changes;
};

TEST_F(ColorButtons, MenuHoldsTheItemsAndSwatchesOfEachCombination) {
  auto* b = AddColorButton();
  for (TkxColorGridType grid : {kxgsExtended, kxgsSimple})
    for (int mask = 0; mask < 8; ++mask) {
      const bool autoC = mask & 1, more = mask & 2, custom = mask & 4;
      SCOPED_TRACE(testing::Message() << "grid " << grid << " auto " << autoC << " more " << more
                                      << " custom " << custom);
      b->SetColorGridType(grid);
      b->SetShowAutoColor(autoC);
      b->SetShowMoreColor(more);
      b->SetShowCustomColors(custom);
      b->InitColors();
      const int palette = grid == kxgsExtended ? 40 : 16;
      const bool customShown = more && custom;
      TkxGalleryMenuItems* items = b->ColorMenu()->Items();
      ASSERT_EQ(items->Count(), int(autoC) + palette + int(more) + (customShown ? 8 : 0));
      EXPECT_EQ(b->ColorMenu()->ColumnsCount(), 8);
      EXPECT_EQ(b->ColorImages()->Width(), 12);
      // Image 0 is the "Automatic" swatch or a black placeholder; 1.. the palette.
      EXPECT_EQ(b->ColorImages()->Count(), 1 + palette + (customShown ? 8 : 0));
      EXPECT_EQ(SwatchAt(b, 0), 0u);
      const int first = autoC ? 1 : 0;
      if (autoC) {
        EXPECT_TRUE(items->GetItem(0)->Button());
        EXPECT_EQ(items->GetItem(0)->Caption(), u"Automatic");
      }
      const auto* colours =
          grid == kxgsExtended ? TkxColorButton::ExtendedColors.data() : TkxColorButton::SimpleColors.data();
      for (int i = 0; i < palette; ++i) {
        const TkxGalleryMenuItem* item = items->GetItem(first + i);
        ASSERT_EQ(item->ImageIndex(), i + 1);
        EXPECT_EQ(item->FColor, colours[i]);
        EXPECT_EQ(SwatchAt(b, i + 1), Rgb(colours[i]));
      }
      EXPECT_EQ(b->MoreColorsItemIndex(), more ? first + palette : -1);
      if (more) {
        const TkxGalleryMenuItem* m = items->GetItem(first + palette);
        EXPECT_EQ(m->Caption(), u"More colors...");
        EXPECT_EQ(m->FColor, TkxColorButton::kMoreColorsValue);
        EXPECT_EQ(m->ImageIndex(), -1);
      }
      if (customShown)
        for (int k = 0; k < 8; ++k) {
          const TkxGalleryMenuItem* c = items->GetItem(first + palette + 1 + k);
          EXPECT_EQ(c->ImageIndex(), palette + 1 + k);
          EXPECT_FALSE(c->Enabled()) << "an empty (white) slot";
          EXPECT_TRUE(c->FShowColor);
        }
    }
  // The odd cell of the extended palette stays as written.
  EXPECT_EQ(Rgb(TkxColorButton::ExtendedColors[6]), 0x333335u);
}

TEST_F(ColorButtons, PopupSelectsTheFirstItemShowingTheColour) {
  auto* b = AddColorButton();
  b->SetColorValue(clRed);
  ClickAt(b, 20, 17);
  ASSERT_TRUE(b->ColorMenu()->IsOpen());
  TkxGalleryMenuItem* sel = b->ColorMenu()->SelectedItem();
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(Rgb(sel->FColor), 0xFF0000u);
  EXPECT_EQ(b->ColorMenu()->ItemIndex(), 1 + 16);
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(b->ColorMenu()->IsOpen());

  // A system colour is compared as the colour it stands for (clWindowText is black here);
  // the "Automatic" item wins a tie, being first.
  b->SetAutoColor(Hex(0x000000));
  b->InitColors();
  b->SetColorValue(clWindowText);
  b->SetAutoCaption(u"Default");  // captions are refreshed at every popup
  b->ColorMenuPopup(nullptr);
  EXPECT_EQ(b->ColorMenu()->ItemIndex(), 0);
  EXPECT_EQ(b->ColorMenu()->Items()->GetItem(0)->Caption(), u"Default");
  // Outside the palette: nothing; the "More colors..." value is never matched.
  b->SetColorValue(Hex(0x123456));
  b->ColorMenuPopup(nullptr);
  EXPECT_EQ(b->ColorMenu()->ItemIndex(), -1);
  b->SetColorValue(TkxColorButton::kMoreColorsValue);
  b->ColorMenuPopup(nullptr);
  EXPECT_EQ(b->ColorMenu()->ItemIndex(), -1);
}

TEST_F(ColorButtons, ChoosingAnItemSetsTheColourAndRaisesOnChangeColor) {
  auto* b = AddColorButton();
  b->SetAutoColor(Hex(0x00FF00));
  b->InitColors();
  ClickAt(b, 20, 17);
  ASSERT_TRUE(b->ColorMenu()->IsOpen());
  ClickItem(b, 1 + 27);  // yellow-green row 4: 00FF00 is cell 28
  EXPECT_FALSE(b->ColorMenu()->IsOpen());
  EXPECT_EQ(Rgb(b->ColorValue()), 0x00FF00u);
  EXPECT_EQ(Changes.Count, 1);
  // The "Automatic" item gives AutoColor as it is now, even before a rebuild.
  b->SetAutoColor(Hex(0x0000FF));
  ClickAt(b, 20, 17);
  ClickItem(b, 0);
  EXPECT_EQ(Rgb(b->ColorValue()), 0x0000FFu);
  // Setting the same value again still reports it.
  b->SetColorValue(b->ColorValue());
  EXPECT_EQ(Changes.Count, 3);
  EXPECT_EQ(Clicks.Total, 0) << "the menu opens instead of clicking";
}

TEST_F(ColorButtons, KeysOpenTheMenuAndChooseInIt) {
  auto* b = AddColorButton();
  b->SetFocus();
  Pump();
  Stroke(VK_RETURN);
  ASSERT_TRUE(b->ColorMenu()->IsOpen());
  Stroke(VK_RIGHT);  // from none to the first item: "Automatic"
  Stroke(VK_RIGHT);  // the first palette cell
  Stroke(VK_RETURN);
  EXPECT_FALSE(b->ColorMenu()->IsOpen());
  EXPECT_EQ(Rgb(b->ColorValue()), 0x000000u);
  EXPECT_EQ(Changes.Count, 1);
}

// Drives the open library colour dialog: picks a colour of its basic grid and confirms.
struct TDialogScript {
  static inline TkxColorDialog* Dialog = nullptr;
  static inline TColor Pick = 0;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TkxColorDlgFrm* f = Dialog->DlgFrm();
    if (!f) return;
    f->kxColorGrid1->SetColorValue(Pick);
    f->SetModalResult(mrOk);
  }
  static void Run(TColor pick) {
    Pick = pick;
    SetTimer(nullptr, 0, 50, &Tick);
  }
};

TEST_F(ColorButtons, MoreColorsRunsTheDialogAndRemembersNewColours) {
  auto* b = AddColorButton();
  TkxColorDialog dialog(nullptr);
  b->SetColorDialogCustom(&dialog);
  b->SetShowCustomColors(true);
  TDialogScript::Dialog = &dialog;
  const int more = b->MoreColorsItemIndex();
  const int firstCustom = more + 1;

  // A colour outside the palette: chosen and remembered in the first slot.
  b->SetColorValue(Hex(0x804040));
  Changes.Count = 0;
  ClickAt(b, 20, 17);
  TDialogScript::Run(Hex(0x408080));
  ClickItem(b, more);
  EXPECT_EQ(Rgb(b->ColorValue()), 0x408080u);
  EXPECT_EQ(Changes.Count, 1);
  EXPECT_EQ(Rgb(b->CustomColors[0]), 0x408080u);
  EXPECT_TRUE(b->ColorMenu()->Items()->GetItem(firstCustom)->Enabled());
  EXPECT_EQ(SwatchAt(b, 41), 0x408080u);
  EXPECT_EQ(b->CustomColorCursor(), 1);

  // A palette colour: chosen, not remembered.
  ClickAt(b, 20, 17);
  TDialogScript::Run(Hex(0xFF0000));
  ClickItem(b, more);
  EXPECT_EQ(Rgb(b->ColorValue()), 0xFF0000u);
  EXPECT_EQ(Rgb(b->CustomColors[1]), 0xFFFFFFu);

  // The remembered colour is offered (and selected) at the next popup.
  b->SetColorValue(Hex(0x408080));
  b->ColorMenuPopup(nullptr);
  EXPECT_EQ(b->ColorMenu()->ItemIndex(), firstCustom);
}

// The host's dialog, when assigned, comes before the library's; cancelling it changes nothing.
struct THostDialogScript {
  static inline TColorDialog* Host = nullptr;
  static inline TkxColorDialog* Library = nullptr;
  static inline int HostSeen = 0, LibrarySeen = 0;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (Library->DlgFrm()) {
      ++LibrarySeen;
      Library->DlgFrm()->SetModalResult(mrCancel);
    }
    if (Host->DialogForm()) {
      ++HostSeen;
      Host->DialogForm()->SetModalResult(mrCancel);
    }
  }
};

TEST_F(ColorButtons, MoreColorsPrefersTheHostDialogWhenBothAreAssigned) {
  auto* b = AddColorButton();
  TColorDialog host(nullptr);
  TkxColorDialog library(nullptr);
  b->SetColorDialog(&host);
  b->SetColorDialogCustom(&library);
  THostDialogScript::Host = &host;
  THostDialogScript::Library = &library;
  b->SetColorValue(Hex(0x804040));
  Changes.Count = 0;
  ClickAt(b, 20, 17);
  SetTimer(nullptr, 0, 50, &THostDialogScript::Tick);
  ClickItem(b, b->MoreColorsItemIndex());
  EXPECT_EQ(THostDialogScript::HostSeen, 1);
  EXPECT_EQ(THostDialogScript::LibrarySeen, 0);
  EXPECT_EQ(host.Color(), Hex(0x804040)) << "preset with the button's colour";
  EXPECT_EQ(Changes.Count, 0);
  EXPECT_EQ(Rgb(b->ColorValue()), 0x804040u);
}

TEST_F(ColorButtons, CustomSlotsFillEmptySlotsFirstThenRoundRobin) {
  auto* b = AddColorButton();
  b->SetShowCustomColors(true);
  const int firstCustom = b->MoreColorsItemIndex() + 1;
  for (int i = 0; i < 10; ++i) {
    b->ColorMenuPopup(nullptr);  // each choice comes after a popup
    b->AddCustomColor(Hex(0x010101 * (i + 1)));
  }
  // Slots 1..8 took the first eight; the ninth replaced slot 1, the tenth slot 2.
  EXPECT_EQ(Rgb(b->CustomColors[0]), 0x090909u);
  EXPECT_EQ(Rgb(b->CustomColors[1]), 0x0A0A0Au);
  EXPECT_EQ(Rgb(b->CustomColors[2]), 0x030303u);
  EXPECT_EQ(SwatchAt(b, 41), 0x090909u);
  // A colour already shown is not added again.
  b->AddCustomColor(Hex(0x030303));
  EXPECT_EQ(Rgb(b->CustomColors[2]), 0x030303u);
  EXPECT_EQ(Rgb(b->CustomColors[3]), 0x040404u);

  // An emptied slot before used ones is filled first, whatever the count of used slots.
  b->CustomColors.fill(clWhite);
  b->CustomColors[1] = Hex(0x111111);
  b->CustomColors[2] = Hex(0x222222);
  b->ColorMenuPopup(nullptr);
  EXPECT_FALSE(b->ColorMenu()->Items()->GetItem(firstCustom)->Enabled());
  EXPECT_TRUE(b->ColorMenu()->Items()->GetItem(firstCustom + 1)->Enabled());
  b->AddCustomColor(Hex(0x343434));
  EXPECT_EQ(Rgb(b->CustomColors[0]), 0x343434u);
  EXPECT_EQ(Rgb(b->CustomColors[1]), 0x111111u);
  EXPECT_EQ(Rgb(b->CustomColors[2]), 0x222222u);
}

TEST_F(ColorButtons, AddingACustomColourWithoutCustomItemsLeavesThePaletteAlone) {
  auto* b = AddColorButton();  // "More colors..." shown, custom items not
  auto snapshot = [&] {
    std::vector<std::uint32_t> v;
    for (int i = 0; i < b->ColorMenu()->Items()->Count(); ++i)
      v.push_back(std::uint32_t(b->ColorMenu()->Items()->GetItem(i)->FColor));
    for (int i = 0; i < b->ColorImages()->Count(); ++i) v.push_back(SwatchAt(b, i));
    return v;
  };
  const auto before = snapshot();
  for (int i = 0; i < 3; ++i) b->AddCustomColor(Hex(0x123456 + i));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(Rgb(b->CustomColors[0]), 0x123456u) << "remembered for when the slots are shown";
  EXPECT_EQ(Rgb(b->CustomColors[2]), 0x123458u);
  b->SetShowCustomColors(true);
  EXPECT_EQ(SwatchAt(b, 41), 0x123456u);
  b->SetCustomColorSlot(8, clRed);  // no such slot: nothing changes
  EXPECT_EQ(SwatchAt(b, 41), 0x123456u);
}

TEST_F(ColorButtons, FacePaintsABarUnderTheCaptionOrASolidSwatch) {
  auto* b = AddColorButton();
  b->SetColorValue(Hex(0xFF0000));
  b->SetStyleKind(kxclbTransparent);
  // With a caption: trunc(2 x 1) + 1 = 3 red rows under the text, as wide as it.
  auto img = Paint(b);
  int redRows = 0, redLeft = 1000, redRight = -1;
  for (int y = 0; y < b->Height(); ++y) {
    bool any = false;
    for (int x = 0; x < b->Width(); ++x)
      if (Px(img.get(), x, y) == 0xFF0000u) {
        any = true;
        redLeft = std::min(redLeft, x);
        redRight = std::max(redRight, x);
      }
    redRows += any;
  }
  EXPECT_EQ(redRows, 3);
  EXPECT_GT(redRight - redLeft, 20) << "as wide as the caption";
  EXPECT_LT(redRight - redLeft, 70);
  // Without a caption: the solid rectangle (R.Left + 4, R.Top + 4, R.Right - 2, R.Bottom - 4)
  // of the content rectangle R = (3, 3, 120 - 14 - 3, 32).
  b->SetShowCaption(false);
  img = Paint(b);
  EXPECT_EQ(Px(img.get(), 7, 7), 0xFF0000u);
  EXPECT_EQ(Px(img.get(), 100, 27), 0xFF0000u);
  EXPECT_NE(Px(img.get(), 101, 17), 0xFF0000u);
  EXPECT_NE(Px(img.get(), 50, 28), 0xFF0000u);
  EXPECT_NE(Px(img.get(), 6, 17), 0xFF0000u);
  // Disabled: the swatch still shows the colour.
  b->SetEnabled(false);
  img = Paint(b, kxsDisabled);
  EXPECT_EQ(Px(img.get(), 50, 17), 0xFF0000u);
}

// A low button with its split part at the bottom has no room for caption and bar above the
// part: the bar rises with the caption and is cut, but stays visible and off the separator.
TEST_F(ColorButtons, ALowButtonKeepsItsBarAboveTheSplitPartAtTheBottom) {
  for (const char16_t* style : {u"Windows", u"Glow"}) {
    TStyleManager::SetStyle(style);
    for (int ppi : {96, 144, 192}) {
      SCOPED_TRACE(testing::Message() << StringToUtf8(String(style)) << " ppi " << ppi);
      auto* b = AddColorButton();
      b->SetSplitButton(true);
      b->SetArrowPosition(kxapBottom);
      b->SetStyleKind(kxclbPushButton);
      b->ScaleForPPI(ppi);
      const TRect split = b->SplitRect();
      ASSERT_EQ(split.Bottom, b->Height());
      b->SetColorValue(Hex(0xFF0000));
      auto red = Paint(b);
      b->SetColorValue(Hex(0x0000FF));
      auto blue = Paint(b);
      int barRows = 0, lowest = -1;
      for (int y = 0; y < b->Height(); ++y) {
        int n = 0;
        for (int x = 0; x < b->Width(); ++x) n += Px(red.get(), x, y) == 0xFF0000u;
        if (n > 20) ++barRows, lowest = y;
      }
      EXPECT_GE(barRows, 2) << "the bar shows";
      EXPECT_LT(lowest, split.Top) << "the bar ends above the split part";
      int differing = 0;
      for (int y = split.Top; y < split.Bottom; ++y)
        for (int x = 0; x < b->Width(); ++x)
          differing += Px(red.get(), x, y) != Px(blue.get(), x, y);
      EXPECT_EQ(differing, 0) << "separator and arrow part untouched by the bar";
      delete b;
    }
  }
  TStyleManager::SetStyle(u"Windows");
}

TEST_F(ColorButtons, SplitPartDroppedLeavesTheMainPartAsItIs) {
  const char16_t* styles[] = {u"Windows", u"Windows10 Dark", u"Glow"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "style " << i);
    TStyleManager::SetStyle(styles[i]);
    auto* b = AddColorButton();
    b->SetSplitButton(true);
    b->SetColorValue(Hex(0x00A0FF));
    b->ScaleForPPI(192);
    const int w = b->Width(), h = b->Height(), sw = b->SplitWidth();
    auto hot = Paint(b, kxsHot);
    b->FMenuDroppedDown = true;
    auto dropped = Paint(b, kxsHot);
    b->FMenuDroppedDown = false;
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w - sw; ++x) differing += Px(hot.get(), x, y) != Px(dropped.get(), x, y);
    EXPECT_EQ(differing, 0) << "caption and bar are drawn as without the open split part";
    delete b;
  }
  TStyleManager::SetStyle(u"Windows");
}

// A split colour button's drop-down part (face, arrow and separator) looks like a split push
// button's of the same size: at the right, at the left right to left, and at the bottom, in
// the system style and a custom one, hot and plain, at 96 and 192 dpi.
TEST_F(ColorButtons, SplitPartLooksLikeAPushButtonsSplitPart) {
  class TPlainButton : public TTestButton {
   public:
    using TTestButton::TTestButton;
    using TkxButton::DrawControl;
  };
  auto* menu = new TPopupMenu(Form);
  for (const char16_t* style : {u"Windows", u"Glow"}) {
    TStyleManager::SetStyle(style);
    for (int layout = 0; layout < 3; ++layout) {
      for (int ppi : {96, 192}) {
        // Tall enough that the caption's colour bar keeps clear of a split part at the bottom.
        auto* c = AddColorButton();
        c->SetBounds(10, 10, 120, 60);
        auto* b = Add<TPlainButton>(10, 80, 120, 60);
        b->SetDropDownMenu(menu);
        for (TkxCustomButtonControl* k : {static_cast<TkxCustomButtonControl*>(c),
                                          static_cast<TkxCustomButtonControl*>(b)}) {
          k->SetSplitButton(true);
          if (layout == 1) k->SetBiDiMode(bdRightToLeft);
          if (layout == 2) k->SetArrowPosition(kxapBottom);
          k->ScaleForPPI(ppi);
        }
        const TRect split = c->SplitRect();
        ASSERT_FALSE(split.IsEmpty());
        ASSERT_EQ(split, b->SplitRect());
        for (TkxsCtrlState state : {kxsNormal, kxsHot}) {
          SCOPED_TRACE(testing::Message() << StringToUtf8(String(style)) << " layout " << layout
                                          << " ppi " << ppi << " state " << int(state));
          auto got = Paint(c, state), want = Paint(b, state);
          int differing = 0, arrow = 0;
          const std::uint32_t face = Px(want.get(), split.Left + 3, split.Top + 3);
          for (int y = split.Top; y < split.Bottom; ++y)
            for (int x = split.Left; x < split.Right; ++x) {
              differing += Px(got.get(), x, y) != Px(want.get(), x, y);
              arrow += Px(want.get(), x, y) != face;
            }
          EXPECT_EQ(differing, 0);
          EXPECT_GT(arrow, 0) << "the split part shows an arrow";
        }
        delete b;
        delete c;
      }
    }
  }
  TStyleManager::SetStyle(u"Windows");
}

TEST_F(ColorButtons, SwatchesFollowTheScale) {
  auto* b = AddColorButton();
  b->SetShowCustomColors(true);
  b->CustomColors[0] = Hex(0x00FF00);
  b->ScaleForPPI(192);
  EXPECT_EQ(b->ColorImages()->Width(), 24);
  EXPECT_EQ(b->ColorImages()->Height(), 24);
  EXPECT_EQ(b->ColorImages()->Count(), 1 + 40 + 8);
  TBitmap bmp;
  ASSERT_TRUE(b->ColorImages()->GetBitmap(17, &bmp));
  // Crisp at the new size: a 2-pixel edge halfway to mid grey, then the colour itself.
  EXPECT_EQ(Px(&bmp, 0, 0), 0xBF4040u);
  EXPECT_EQ(Px(&bmp, 1, 12), 0xBF4040u);
  EXPECT_EQ(Px(&bmp, 23, 23), 0xBF4040u);
  EXPECT_EQ(Px(&bmp, 2, 2), 0xFF0000u);
  EXPECT_EQ(Px(&bmp, 21, 21), 0xFF0000u);
  EXPECT_EQ(SwatchAt(b, 41), 0x00FF00u);
  // The menu's cells: 24 + round(10 x 2) wide.
  ClickAt(b, 20, 17);
  ASSERT_TRUE(b->ColorMenu()->IsOpen());
  const TRect cell = b->ColorMenu()->Items()->GetItem(1)->ItemRect;
  EXPECT_EQ(cell.Width(), 44);
  Stroke(VK_ESCAPE);
}

TEST_F(ColorButtons, PropertiesStreamByName) {
  std::unique_ptr<TForm> form(new TForm(nullptr));
  form->SetName(u"Root");
  auto* b = new TkxColorButton(form.get());
  b->SetName(u"kxColorButton1");
  b->SetParent(form.get());
  b->SetCaption(u"kxColorButton1");
  b->SetStyleKind(kxclbSegmentedLeft);
  b->SetColorValue(clRed);
  b->SetImageIndex(17);
  b->SetShowCustomColors(true);
  b->SetColorGridType(kxgsSimple);
  b->SetShowAutoColor(false);
  b->SetSplitButton(true);
  const String text = WriteComponentText(form.get());
  EXPECT_NE(text.find(u"ColorValue = clRed"), String::npos);
  EXPECT_NE(text.find(u"StyleKind = kxclbSegmentedLeft"), String::npos);
  std::unique_ptr<TForm> back(new TForm(nullptr));
  ReadComponentFromText(text, back.get());
  auto* read = dynamic_cast<TkxColorButton*>(back->FindComponent(u"kxColorButton1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ColorValue(), clRed);
  EXPECT_EQ(read->StyleKind(), kxclbSegmentedLeft);
  EXPECT_EQ(read->ImageIndex(), 17);
  EXPECT_TRUE(read->SplitButton());
  // Loading rebuilt the menu once with every stored option.
  EXPECT_EQ(read->ColorMenu()->Items()->Count(), 16 + 1 + 8);
  EXPECT_EQ(read->ColorImages()->Count(), 1 + 16 + 8);
  // As the demo's window stores its colour button.
  std::unique_ptr<TForm> demo(new TForm(nullptr));
  ReadComponentFromText(u"object Root: TForm\n  object kxColorButton1: TkxColorButton\n"
                        u"    Caption = 'kxColorButton1'\n    StyleKind = kxclbPushButton\n"
                        u"    ColorValue = clBlack\n    ImageIndex = 17\n"
                        u"    ShowMoreColor = False\n    ColorGridType = kxgsSimple\n  end\nend\n",
                        demo.get());
  auto* d = dynamic_cast<TkxColorButton*>(demo->FindComponent(u"kxColorButton1"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Caption(), u"kxColorButton1");
  EXPECT_EQ(d->ColorValue(), clBlack);
  EXPECT_EQ(d->ImageIndex(), 17);
  EXPECT_EQ(d->ColorMenu()->Items()->Count(), 1 + 16);
  std::unique_ptr<TForm> bad(new TForm(nullptr));
  EXPECT_THROW(ReadComponentFromText(u"object Root: TForm\n  object X: TkxColorButton\n"
                                     u"    ColorGridType = kxgsHuge\n  end\nend\n",
                                     bad.get()),
               Exception);
}

}  // namespace
