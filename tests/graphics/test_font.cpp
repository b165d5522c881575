// TFont sizes and handles, pens and brushes, colour names.
#include <string>

#include "GraphicsTest.h"
#include "host/gdi/GdiText.h"

using namespace vcl;
using namespace gfxtest;

// Height is the negative pixel height, from Size * PPI / 72 rounded half away from zero. At 96
// PPI, 8 pt gives 10.67, so -11, and 7 pt gives 9.33, so -9. At 144 PPI, 8 pt gives exactly 16.
TEST(Font, SizeAndHeightConvertAtThePixelDensity) {
  TFont f;
  EXPECT_EQ(f.Name(), u"Tahoma");
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  struct Case {
    int ppi, size, height;
  };
  // Height = -MulDiv(Size, PPI, 72), halves away from zero.
  for (Case c : {Case{96, 8, -11}, {96, 9, -12}, {96, 10, -13}, {96, 12, -16}, {96, 7, -9},
                 {144, 8, -16}, {144, 9, -18}, {144, 10, -20}, {144, 11, -22}, {120, 9, -15}}) {
    // The density is set before the size because SetSize converts with the current PPI. At 120
    // PPI, 9 pt gives 9 * 120 / 72 = 15, so -15.
    f.SetPixelsPerInch(c.ppi);
    f.SetSize(c.size);
    EXPECT_EQ(f.Height(), c.height) << c.size << " pt at " << c.ppi;
    EXPECT_EQ(f.Size(), c.size) << c.size << " pt at " << c.ppi;
  }
  // Size = -MulDiv(Height, 72, PPI): -11 px is 5.5 pt at 144 PPI, which rounds to 6.
  f.SetPixelsPerInch(144);
  f.SetHeight(-11);
  EXPECT_EQ(f.Size(), 6);
  f.SetPixelsPerInch(96);
  EXPECT_EQ(f.Height(), -11);  // changing the density keeps the height
  // At 96 PPI the kept -11 px reads back as 11 * 72 / 96 = 8.25, which rounds to 8 pt.
  EXPECT_EQ(f.Size(), 8);
  f.SetHeight(16);  // a cell height reads as a negative size
  // 16 px at 96 PPI is 16 * 72 / 96 = 12 pt, negated because the height was positive.
  EXPECT_EQ(f.Size(), -12);
}

TEST(Font, EveryRealChangeFiresOnChangeOnce) {
  TFont f;
  TCounter n;
  f.SetOnChange(n.Event());
  // Each of these five setters repeats a default shown by the first test or used later (Tahoma,
  // -11, 8 pt, clWindowText, no style), so none of them may notify.
  f.SetName(u"Tahoma");  // unchanged
  f.SetHeight(-11);
  f.SetSize(8);
  f.SetColor(clWindowText);
  f.SetStyle({});
  EXPECT_EQ(n.Count, 0);
  f.SetName(u"DejaVu Sans");
  f.SetSize(12);
  f.SetStyle({fsBold, fsUnderline});
  f.SetColor(clRed);
  f.SetCharset(0);
  f.SetQuality(fqNonAntialiased);
  f.SetOrientation(900);
  f.SetPitch(fpFixed);
  // Eight setters each change one attribute. SetSize(12) also moves the height but still counts
  // once.
  EXPECT_EQ(n.Count, 8);

  TFont g;
  g.SetPixelsPerInch(144);
  g.SetHeight(-24);
  g.SetStyle({fsItalic});
  // Assign copies every attribute from g yet notifies only once.
  f.Assign(&g);
  EXPECT_EQ(n.Count, 9);
  // g's -24 px at 144 PPI becomes 24 * 96 / 144 = 16 px at f's 96 PPI.
  EXPECT_EQ(f.Height(), -16);  // 144 -> 96 PPI
  EXPECT_EQ(f.Style(), TFontStyles{fsItalic});
  // Name and colour come from g's defaults, overwriting f's earlier DejaVu Sans and clRed.
  EXPECT_EQ(f.Name(), u"Tahoma");
  EXPECT_EQ(f.Color(), clWindowText);
  TPen p;
  // Assigning from a pen, which is not a font, is refused with EConvertError.
  EXPECT_THROW(f.Assign(&p), EConvertError);
}

TEST(Font, TheHandleIsMadeFromTheCurrentAttributes) {
  TFont f;
  f.SetName(u"DejaVu Sans");
  f.SetHeight(-15);
  f.SetStyle({fsBold, fsItalic, fsStrikeOut});
  f.SetOrientation(450);
  f.SetQuality(fqClearType);
  f.SetPitch(fpVariable);
  f.SetCharset(SYMBOL_CHARSET);
  LOGFONTW lf;
  ASSERT_TRUE(GetObject(f.Handle(), &lf));
  EXPECT_EQ(String(lf.lfFaceName), u"DejaVu Sans");
  EXPECT_EQ(lf.lfHeight, -15);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfEscapement, 450);
  EXPECT_EQ(lf.lfQuality, CLEARTYPE_QUALITY);
  // Only the low two bits hold the pitch; the family sits in the higher bits, so it is masked off.
  EXPECT_EQ(lf.lfPitchAndFamily & 3, VARIABLE_PITCH);
  EXPECT_EQ(lf.lfCharSet, SYMBOL_CHARSET);
  EXPECT_EQ(f.Handle(), f.Handle());  // made once
  // A style change discards the cached handle, so the next Handle() builds one with normal weight.
  f.SetStyle({});
  ASSERT_TRUE(GetObject(f.Handle(), &lf));
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);

  // Adopting a handle takes over its attributes.
  TFont g;
  // g reads its attributes back from the LOGFONT of the handle, which by now has normal weight.
  g.SetHandle(f.Handle());
  EXPECT_EQ(g.Name(), u"DejaVu Sans");
  EXPECT_EQ(g.Height(), -15);
  EXPECT_EQ(g.Orientation(), 450);
  EXPECT_EQ(g.Pitch(), fpVariable);
}

// The handle depends on the description only: assigning an equal font, or changing the colour,
// keeps it (and still notifies); another description makes a new one.
TEST(Font, AnEqualDescriptionKeepsTheHandle) {
  TFont f;
  f.SetName(u"DejaVu Sans");
  f.SetHeight(-15);
  // Held by a DC, a handle the font lets go of stays alive, so a new one has another address.
  HDC dc = CreateCompatibleDC(nullptr);
  const HFONT first = f.Handle();
  SelectObject(dc, first);
  TCounter n;
  f.SetOnChange(n.Event());
  TFont g;
  g.Assign(&f);
  g.SetColor(clRed);
  f.Assign(&g);
  // Only f has the OnChange counter. g's own changes are not counted, and f.Assign(&g) adds
  // exactly one.
  EXPECT_EQ(n.Count, 1);
  EXPECT_EQ(f.Color(), clRed);
  // Colour is not part of the LOGFONT description, so an assign that only changes the colour keeps
  // the handle.
  EXPECT_EQ(f.Handle(), first);
  f.SetColor(clBlue);
  EXPECT_EQ(n.Count, 2);
  EXPECT_EQ(f.Handle(), first);

  // A height change alters the description, so f must create a second handle on the next assign.
  g.SetHeight(-16);
  f.Assign(&g);
  EXPECT_EQ(n.Count, 3);
  const HFONT second = f.Handle();
  EXPECT_NE(second, first);
  // second is selected so it stays alive while f builds later handles, keeping the inequality at
  // the end meaningful.
  SelectObject(dc, second);
  LOGFONTW lf;
  ASSERT_TRUE(GetObject(second, &lf));
  EXPECT_EQ(lf.lfHeight, -16);
  // A font of another density is compared by its height converted to this one's.
  TFont dense;
  dense.SetPixelsPerInch(192);
  dense.SetName(u"DejaVu Sans");
  // At 192 PPI, -32 px is 32 * 96 / 192 = 16 px at 96 PPI. That equals f's -16, so the handle is
  // kept.
  dense.SetHeight(-32);
  f.Assign(&dense);
  EXPECT_EQ(f.Handle(), second);
  dense.SetStyle({fsBold});
  f.Assign(&dense);
  EXPECT_NE(f.Handle(), second);
  ASSERT_TRUE(GetObject(f.Handle(), &lf));
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // The stock font replaces the selected handle before the DC is deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);
}

TEST(PenAndBrush, HandlesFollowTheProperties) {
  TPen p;
  EXPECT_EQ(p.Color(), clBlack);
  EXPECT_EQ(p.Width(), 1);
  TCounter n;
  p.SetOnChange(n.Event());
  p.SetWidth(3);
  p.SetStyle(psDot);
  p.SetMode(pmXor);
  p.SetColor(clBtnShadow);
  // Repeating the same colour does not notify, so four distinct changes give a count of 4.
  p.SetColor(clBtnShadow);
  EXPECT_EQ(n.Count, 4);
  EXPECT_NE(p.Handle(), nullptr);
  // Pen modes map onto the raster operation codes used by SetROP2.
  EXPECT_EQ(PenModeToRop2(pmXor), R2_XORPEN);
  EXPECT_EQ(PenModeToRop2(pmNotCopy), R2_NOTCOPYPEN);

  TBrush b;
  EXPECT_EQ(b.Color(), clWhite);
  b.SetStyle(bsCross);
  TBitmap t;
  Make32(t, 8, 8, 0xFFFFFFFF);
  t.Canvas()->Brush()->Assign(&b);
  t.Canvas()->Brush()->SetColor(clRed);
  t.Canvas()->Brush()->SetStyle(bsCross);
  t.Canvas()->FillRect(Rect(0, 0, 8, 8));
  int red = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) red += Px(t, x, y) == 0xFFFF0000;
  EXPECT_GT(red, 0);
  EXPECT_LT(red, 64);  // hatched, not solid

  // A pattern brush repeats the bitmap.
  TBitmap pattern;
  // The pattern is one row: blue at x = 0 and green at x = 1.
  Make32(pattern, 2, 1, 0xFF0000FF);
  Px(pattern, 1, 0) = 0xFF00FF00;
  t.Canvas()->Brush()->SetBitmap(&pattern);
  t.Canvas()->FillRect(Rect(0, 0, 8, 8));
  // Tiling from the origin, even columns get blue and odd columns green. Column 5 is therefore
  // green, and row 3 repeats the single row.
  EXPECT_EQ(Px(t, 0, 3), 0xFF0000FFu);
  EXPECT_EQ(Px(t, 5, 3), 0xFF00FF00u);
  t.Canvas()->Brush()->SetBitmap(nullptr);
}

TEST(Colors, NamesOfEveryNamedColour) {
  const std::pair<TColor, const char16_t*> named[] = {
      {clBlack, u"clBlack"}, {clMaroon, u"clMaroon"}, {clGreen, u"clGreen"},
      {clOlive, u"clOlive"}, {clNavy, u"clNavy"}, {clPurple, u"clPurple"}, {clTeal, u"clTeal"},
      {clGray, u"clGray"}, {clSilver, u"clSilver"}, {clRed, u"clRed"}, {clLime, u"clLime"},
      {clYellow, u"clYellow"}, {clBlue, u"clBlue"}, {clFuchsia, u"clFuchsia"},
      {clAqua, u"clAqua"}, {clWhite, u"clWhite"}, {clMoneyGreen, u"clMoneyGreen"},
      {clSkyBlue, u"clSkyBlue"}, {clCream, u"clCream"}, {clMedGray, u"clMedGray"},
      {clScrollBar, u"clScrollBar"}, {clBackground, u"clBackground"},
      {clActiveCaption, u"clActiveCaption"}, {clInactiveCaption, u"clInactiveCaption"},
      {clMenu, u"clMenu"}, {clWindow, u"clWindow"}, {clWindowFrame, u"clWindowFrame"},
      {clMenuText, u"clMenuText"}, {clWindowText, u"clWindowText"},
      {clCaptionText, u"clCaptionText"}, {clActiveBorder, u"clActiveBorder"},
      {clInactiveBorder, u"clInactiveBorder"}, {clAppWorkSpace, u"clAppWorkSpace"},
      {clHighlight, u"clHighlight"}, {clHighlightText, u"clHighlightText"},
      {clBtnFace, u"clBtnFace"}, {clBtnShadow, u"clBtnShadow"}, {clGrayText, u"clGrayText"},
      {clBtnText, u"clBtnText"}, {clInactiveCaptionText, u"clInactiveCaptionText"},
      {clBtnHighlight, u"clBtnHighlight"}, {cl3DDkShadow, u"cl3DDkShadow"},
      {cl3DLight, u"cl3DLight"}, {clInfoText, u"clInfoText"}, {clInfoBk, u"clInfoBk"},
      {clHotLight, u"clHotLight"}, {clGradientActiveCaption, u"clGradientActiveCaption"},
      {clGradientInactiveCaption, u"clGradientInactiveCaption"},
      {clMenuHighlight, u"clMenuHighlight"}, {clMenuBar, u"clMenuBar"}, {clNone, u"clNone"},
      {clDefault, u"clDefault"}};
  // Each named colour must round-trip: the value writes as its name and the name reads back as the
  // value.
  for (auto [color, name] : named) {
    EXPECT_EQ(ColorToString(color), name);
    EXPECT_EQ(StringToColor(name), color) << StringToUtf8(name);
  }
  // Aliases read, the usual names are written.
  EXPECT_EQ(StringToColor(u"clLtGray"), clSilver);
  // Name lookup ignores case.
  EXPECT_EQ(StringToColor(u"CLBTNFACE"), clBtnFace);
  // clDkGray has the same value as clGray, so writing it gives the usual name.
  EXPECT_EQ(ColorToString(clDkGray), u"clGray");
  // A value with no name is written as "$" followed by eight hex digits, and that form reads back.
  EXPECT_EQ(ColorToString(0x123456), u"$00123456");
  EXPECT_EQ(StringToColor(u"$00123456"), 0x123456);
  // A plain decimal number reads as the colour value; 255 equals clRed.
  EXPECT_EQ(StringToColor(u"255"), clRed);
  try {
    StringToColor(u"clBogus");
    ADD_FAILURE() << "accepted";
  } catch (const EConvertError& e) {
    // The error message must quote the name it could not read.
    EXPECT_NE(std::string(e.what()).find("clBogus"), std::string::npos) << e.what();
  }
}
