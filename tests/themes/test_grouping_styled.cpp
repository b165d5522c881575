// The group box's frame and the radio button's and check box's glyphs are the style's own
// elements under a light and a dark style at 100 and 200 %, the captions in the elements' text
// colour; with themes off they are the classic etched frame and buttons.
#include "host/classes/StringList.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/GroupBoxes.h"
#include "host/vcl/StaticText.h"
#include "tests/themes/ThemesTestSupport.h"
#include "tests/vcl/FormsTest.h"

using namespace vcl;
using namespace vcl::formstest;
using wintest::PixelAt;

namespace {

std::uint32_t Rgb(COLORREF v) { return wintest::Px(GetRValue(v), GetGValue(v), GetBValue(v)); }

class GroupingStyled : public FormsTest {
 protected:
  void TearDown() override {
    TStyleManager::SetThemesEnabled(true);
    TStyleManager::SetStyle(u"Windows");
    FormsTest::TearDown();
  }
  static void Monitor(int dpi) {
    platform::MonitorInfo m;
    m.Bounds = {0, 0, 1920, 1080};
    m.WorkArea = {0, 0, 1920, 1040};
    m.Dpi = dpi;
    m.Primary = true;
    Headless().SetMonitors({m});
    Pump();
  }
  // The pixel (x, y) of the element drawn at `dpi` into a w x h bitmap over `under`.
  static std::uint32_t ElementPixel(TCustomStyleServices* s, TThemedElementDetails d, int w, int h, int x, int y,
                                    int dpi, std::uint32_t under) {
    void* bits = nullptr;
    HBITMAP bmp = CreateDIB32(w, h, &bits);
    auto* px = static_cast<std::uint32_t*>(bits);
    std::fill(px, px + size_t(w) * size_t(h), 0xFF000000u | under);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP old = SelectObject(dc, bmp);
    s->DrawElement(dc, d, TRect(0, 0, w, h), nullptr, dpi);
    GdiFlush();
    const std::uint32_t v = px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return v;
  }
};

TEST_F(GroupingStyled, GroupBoxFrameRadioAndCheckGlyphsAreTheStylesElementsOrClassicWithoutThemes) {
  for (int dpi : {96, 192}) {
    Monitor(dpi);
    TForm* f = NewForm(100, 100, 300, 160);
    auto* box = new TGroupBox(f);
    box->SetParent(f);
    box->SetBounds(10, 10, 200, 120);
    box->SetCaption(u"Group caption");
    auto* radio = new TRadioButton(box);
    radio->SetParent(box);
    radio->SetBounds(10, 30, 150, 20);
    radio->SetCaption(u"Chosen");
    radio->SetChecked(true);
    auto* check = new TCheckBox(box);
    check->SetParent(box);
    check->SetBounds(10, 60, 150, 20);
    check->SetCaption(u"Ticked");
    check->SetChecked(true);
    f->Show();
    Pump();
    if (f->CurrentPPI() != dpi) f->ScaleForPPI(dpi);
    Pump();
    ASSERT_EQ(box->CurrentPPI(), dpi);
    for (const char16_t* name : {u"Sky", u"Tablet Dark"}) {
      SCOPED_TRACE(testing::Message() << StringToUtf8(String(name)) << " at " << dpi);
      TStyleManager::SetStyle(name);
      TCustomStyleServices* s = TStyleManager::ActiveStyle();
      f->Repaint();
      Pump();
      const std::uint32_t face = Rgb(s->ColorToRGB(clBtnFace));
      // The frame's left edge halfway down is the element's (the frame's top runs through the
      // middle of the caption's line).
      TRect frame = box->ClientRect();
      TRect probe(0, 0, 0, 0);
      HDC dc = GetDC(box->Handle());
      SelectObject(dc, box->Font()->Handle());
      DrawTextW(dc, u"0", &probe, DT_CALCRECT | DT_SINGLELINE);
      ReleaseDC(box->Handle(), dc);
      frame.Top += probe.Height() / 2;
      const int midY = frame.Top + frame.Height() / 2;
      EXPECT_EQ(At(box, 0, midY),
                ElementPixel(s, GetElementDetails(tbGroupBoxNormal), frame.Width(), frame.Height(), 0,
                             midY - frame.Top, dpi, face));
      // The caption, in the element's text colour, breaks the frame's top edge.
      TColor text = clNone;
      ASSERT_TRUE(s->GetElementColor(GetElementDetails(tbGroupBoxNormal), ecTextColor, text));
      EXPECT_GT(Count(box, Rgb(s->ColorToRGB(text))), 10 * dpi / 96);
      // Inside the caption's place, before its first letter.
      const int gapX = MulDiv(8, dpi, 96) - MulDiv(2, dpi, 96) + 1;
      EXPECT_EQ(At(box, gapX, frame.Top), face);
      EXPECT_NE(At(box, box->Width() - MulDiv(12, dpi, 96), frame.Top), face) << "the top edge beside the caption";
      // The checked radio button's circle, its centre the style's dot.
      const int size = MulDiv(13, dpi, 96);
      const int y0 = (radio->ClientHeight() - size) / 2;
      EXPECT_EQ(At(radio, size / 2, y0 + size / 2),
                ElementPixel(s, GetElementDetails(tbRadioButtonCheckedNormal), size, size, size / 2, size / 2, dpi,
                             face));
      // A check box beside it has the style's box too.
      EXPECT_EQ(At(check, size / 2, y0 + size / 2),
                ElementPixel(s, GetElementDetails(tbCheckBoxCheckedNormal), size, size, size / 2, size / 2, dpi,
                             face));
      TColor radioText = clNone;
      ASSERT_TRUE(s->GetElementColor(GetElementDetails(tbRadioButtonCheckedNormal), ecTextColor, radioText));
      EXPECT_GT(Count(radio, Rgb(s->ColorToRGB(radioText))), 10 * dpi / 96);
    }
    // Without themes: the classic etched frame in the shadow colour, the caption in the
    // window text colour.
    TStyleManager::SetStyle(u"Windows");
    TStyleManager::SetThemesEnabled(false);
    f->Repaint();
    Pump();
    TRect frame = box->ClientRect();
    EXPECT_EQ(At(box, 0, frame.Height() * 2 / 3), Rgb(ColorToRGB(clBtnShadow)));
    EXPECT_GT(Count(radio, Rgb(ColorToRGB(clWindowText))), 10 * dpi / 96);
    TStyleManager::SetThemesEnabled(true);
    delete f;
  }
}

}  // namespace

namespace {

// A sunken static text's edge is the style's shadow and highlight, not the system's.
TEST_F(GroupingStyled, ASunkenStaticTextsEdgeIsTheStylesShadowAndHighlight) {
  Monitor(96);
  TForm* f = NewForm(100, 100, 300, 100);
  auto* note = new TStaticText(f);
  note->SetParent(f);
  note->SetLeft(10);
  note->SetTop(10);
  note->SetBorderStyle(sbsSunken);
  note->SetCaption(u"Sunken note");
  f->Show();
  Pump();
  for (const char16_t* name : {u"Sky", u"Tablet Dark"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TStyleManager::SetStyle(name);
    TCustomStyleServices* s = TStyleManager::ActiveStyle();
    f->Repaint();
    Pump();
    TRect wr, fr;
    GetWindowRect(note->Handle(), &wr);
    GetWindowRect(f->Handle(), &fr);
    const int x = wr.Left - fr.Left, y = wr.Top - fr.Top;
    EXPECT_EQ(PixelAt(f->Handle(), x, y + wr.Height() / 2), Rgb(s->ColorToRGB(clBtnShadow)));
    EXPECT_EQ(PixelAt(f->Handle(), x + wr.Width() / 2, y + wr.Height() - 1), Rgb(s->ColorToRGB(clBtnHighlight)));
  }
}

}  // namespace
