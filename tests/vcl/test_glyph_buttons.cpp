// Bit buttons ending a modal dialog with their kind's result, their glyphs placed by Layout,
// and speed buttons keeping one of a group down, all through real clicks and keys.
#include "host/classes/Filer.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/vcl/Buttons.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

const char* const kDialog =
    "object D: TForm\n  Left = 200\n  Top = 150\n  BorderStyle = bsDialog\n  ClientHeight = 80\n"
    "  ClientWidth = 200\n  Position = poDesigned\n"
    "  object btnOK: TBitBtn\n    Left = 20\n    Top = 40\n    Width = 75\n    Height = 25\n"
    "    Default = True\n    Kind = bkOK\n    NumGlyphs = 2\n    TabOrder = 0\n  end\n"
    "  object btnCancel: TBitBtn\n    Left = 105\n    Top = 40\n    Width = 75\n    Height = 25\n"
    "    Caption = 'Stop'\n    Kind = bkCancel\n    TabOrder = 1\n  end\nend\n";

struct TModalProbe {
  static inline TControl* Target = nullptr;
  static void Click(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    const TPoint p = Target->ClientToScreen(TPoint{Target->Width() / 2, Target->Height() / 2});
    Headless().InjectClick(p.X, p.Y);
  }
  static void Escape(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Headless().InjectKey(VK_ESCAPE, true);
    Headless().InjectKey(VK_ESCAPE, false);
  }
};

class GlyphButtons : public FormsTest {};

TEST_F(GlyphButtons, ABitButtonsKindEndsTheModalDialogAndIsWrittenBackAlone) {
  std::unique_ptr<TForm> d(dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(kDialog), nullptr, u"dlg.dfm")));
  auto* ok = d->Find<TBitBtn>(u"btnOK");
  auto* cancel = d->Find<TBitBtn>(u"btnCancel");
  EXPECT_EQ(ok->Caption(), u"OK");
  EXPECT_EQ(ok->ModalResult(), mrOk);
  EXPECT_EQ(cancel->Caption(), u"Stop") << "a stored caption stays";
  EXPECT_EQ(cancel->ModalResult(), mrCancel);
  TModalProbe::Target = ok;
  ASSERT_NE(SetTimer(nullptr, 0, 100, &TModalProbe::Click), 0u);
  EXPECT_EQ(d->ShowModal(), mrOk);
  // Escape clicks the cancel button a kind made.
  cancel->SetKind(bkCustom);
  cancel->SetKind(bkCancel);
  EXPECT_TRUE(cancel->Cancel());
  EXPECT_EQ(cancel->Caption(), u"Cancel");
  ASSERT_NE(SetTimer(nullptr, 0, 100, &TModalProbe::Escape), 0u);
  EXPECT_EQ(d->ShowModal(), mrCancel);
  // The kind stands for its caption and result: neither is written.
  const std::string out = StringToUtf8(WriteComponentText(d.get()));
  const std::string okText = out.substr(out.find("object btnOK"), out.find("object btnCancel") - out.find("object btnOK"));
  EXPECT_NE(okText.find("Kind = bkOK"), std::string::npos) << okText;
  EXPECT_EQ(okText.find("Caption"), std::string::npos) << okText;
  EXPECT_EQ(okText.find("ModalResult"), std::string::npos) << okText;
}

TEST_F(GlyphButtons, AGlyphStandsWhereLayoutAndMarginPutIt) {
  TForm* f = NewForm(100, 100, 300, 200);
  auto* b = Add<TBitBtn>(f, 10, 10, 120, 60, u"");
  TBitmap glyph(16, 16);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
  glyph.Canvas()->SetPixels(0, 15, clWhite);  // the transparent colour
  b->SetGlyph(&glyph);
  f->Show();
  Pump();
  const std::uint32_t red = wintest::Px(255, 0, 0);
  auto at = [&](int x, int y) {
    TRect w;
    GetWindowRect(f->Handle(), &w);
    const TPoint p = b->ClientToScreen(TPoint{x, y});
    return wintest::PixelAt(f->Handle(), p.X - w.Left, p.Y - w.Top);
  };
  // No caption: centred.
  EXPECT_EQ(at(60, 30), red);
  EXPECT_NE(at(60 - 9, 30), red);
  EXPECT_NE(at(60 - 8, 30 + 7), red) << "the bottom-left colour is keyed out";
  // A caption on the right of it, a margin of 5 from the left edge.
  b->SetCaption(u"Save");
  b->SetMargin(5);
  b->Repaint();
  EXPECT_EQ(at(5, 30), red);
  EXPECT_NE(at(4, 30), red);
  // Above the caption, centred across.
  b->SetLayout(blGlyphTop);
  b->SetMargin(-1);
  b->Repaint();
  EXPECT_EQ(at(60, 20), red);
  EXPECT_NE(at(60, 45), red);
  delete f;
}

TEST_F(GlyphButtons, SpeedButtonsOfAGroupKeepOneDown) {
  TForm* f = NewForm(100, 100, 300, 200);
  TSpeedButton* b[3];
  for (int i = 0; i < 3; ++i) {
    b[i] = new TSpeedButton(f);
    b[i]->SetParent(f);
    b[i]->SetBounds(10 + 30 * i, 10, 25, 25);
    b[i]->SetGroupIndex(1);
  }
  auto* plain = new TSpeedButton(f);
  plain->SetParent(f);
  plain->SetBounds(120, 10, 25, 25);
  TCounter clicks;
  plain->SetOnClick(clicks.Event());
  f->Show();
  Pump();
  ClickOn(b[0]);
  EXPECT_TRUE(b[0]->Down());
  ClickOn(b[1]);
  EXPECT_TRUE(b[1]->Down());
  EXPECT_FALSE(b[0]->Down());
  ClickOn(b[1]);
  EXPECT_TRUE(b[1]->Down()) << "one stays down";
  b[2]->SetAllowAllUp(true);  // for the whole group
  ClickOn(b[1]);
  EXPECT_FALSE(b[1]->Down());
  // A press released outside is no click; outside a group nothing stays down.
  const TPoint p = CenterOf(plain);
  Headless().InjectMouseMove(p.X, p.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  Headless().InjectMouseMove(p.X + 100, p.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(clicks.Count, 0);
  ClickOn(plain);
  EXPECT_EQ(clicks.Count, 1);
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down());
  delete f;
}

}  // namespace
}  // namespace vcl::formstest
