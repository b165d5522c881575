// BorderWidth as a non-client strip: the client rectangle of a windowed control and of a form
// lies inside it, aligned children fill what is left, the strip is painted in the control's
// colour, it scales with the density, and a panel keeps its own border inside its client area.
#include "host/classes/Filer.h"
#include "host/gdi/GdiDraw.h"
#include "tests/vcl/FormsTest.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

using BorderWidthControl = VclTest;

TEST_F(BorderWidthControl, TheStripIsNonClientAndPaintedInTheControlsColour) {
  TTestRoot* root = MakeRoot(200, 100);
  auto* c = Make<TLogControl>(root, Bounds(20, 10, 60, 40));
  c->SetColor(clLime);
  auto* fill = Make<TLogControl>(c, Bounds(3, 3, 1, 1));
  fill->SetColor(clBlue);
  fill->SetAlign(alClient);
  Pump();
  EXPECT_EQ(c->ClientRect(), Rect(0, 0, 60, 40)) << "without a strip nothing is taken";
  EXPECT_EQ(fill->BoundsRect(), Rect(0, 0, 60, 40));
  // (20, 10) is c's top-left pixel in root; with no strip, the blue child covers it.
  EXPECT_EQ(Pixel(root, 20, 10), Rgb(clBlue));

  c->SetBorderWidth(5);
  Pump();
  EXPECT_EQ(c->BoundsRect(), Bounds(20, 10, 60, 40)) << "the window keeps its size";
  EXPECT_EQ(c->ClientRect(), Rect(0, 0, 50, 30));
  EXPECT_EQ(c->ClientWidth(), 50);
  // The client origin moves in by the 5-pixel strip, to 20 + 5 and 10 + 5 in root's client
  // coordinates.
  EXPECT_EQ(c->ClientOrigin(), root->ClientToScreen(TPoint(25, 15)));
  EXPECT_EQ(fill->BoundsRect(), Rect(0, 0, 50, 30)) << "the aligned child starts at the client origin";
  // The strip on all four sides in the control's colour, the child right inside it.
  for (TPoint p : {TPoint(20, 10), TPoint(24, 30), TPoint(50, 14), TPoint(79, 30), TPoint(50, 49), TPoint(79, 49)})
    EXPECT_EQ(Pixel(root, p.X, p.Y), Rgb(clLime)) << p.X << "," << p.Y;
  // The blue child covers 25..74 by 15..44: these are its first pixel, its last (25 + 50 - 1, 15 +
  // 30 - 1) and one in the middle.
  for (TPoint p : {TPoint(25, 15), TPoint(74, 44), TPoint(50, 30)})
    EXPECT_EQ(Pixel(root, p.X, p.Y), Rgb(clBlue)) << p.X << "," << p.Y;

  // A new colour repaints the strip; a wider strip moves the client edge again.
  c->SetColor(clRed);
  Pump();
  // (22, 30) lies in the left strip, columns 20 to 24.
  EXPECT_EQ(Pixel(root, 22, 30), Rgb(clRed));
  c->SetBorderWidth(8);
  Pump();
  // Eight pixels on each side leave 60 - 16 by 40 - 16.
  EXPECT_EQ(fill->BoundsRect(), Rect(0, 0, 44, 24));
  // (27, 17) is the strip's last pixel at 20 + 7 and 10 + 7; (28, 18) is the child's first.
  EXPECT_EQ(Pixel(root, 27, 17), Rgb(clRed));
  EXPECT_EQ(Pixel(root, 28, 18), Rgb(clBlue));
  // Back to none: the whole window is client area again.
  c->SetBorderWidth(0);
  Pump();
  EXPECT_EQ(c->ClientRect(), Rect(0, 0, 60, 40));
  EXPECT_EQ(fill->BoundsRect(), Rect(0, 0, 60, 40));
  EXPECT_EQ(Pixel(root, 20, 10), Rgb(clBlue));
}

TEST_F(BorderWidthControl, TheStripComesInsideTheWindowsOwnFrameAndNeverBelowEmpty) {
  TTestRoot* root = MakeRoot(200, 100);
  auto* c = Make<TLogControl>(root, Bounds(10, 10, 60, 40));
  SetWindowLongW(c->Handle(), GWL_EXSTYLE, GetWindowLongW(c->Handle(), GWL_EXSTYLE) | LONG(WS_EX_CLIENTEDGE));
  // SWP_FRAMECHANGED makes the window recompute its frame after the style change, so the client
  // edge takes effect.
  SetWindowPos(c->Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  c->SetColor(clYellow);
  Pump();
  const int edge = GetSystemMetrics(SM_CXEDGE);
  EXPECT_EQ(c->ClientWidth(), 60 - 2 * edge);
  c->SetBorderWidth(4);
  Pump();
  EXPECT_EQ(c->ClientWidth(), 60 - 2 * edge - 8);
  // The strip lies inside the edge: the client starts after both, edge plus 4, on each side.
  EXPECT_EQ(c->ClientOrigin(), root->ClientToScreen(TPoint(10 + edge + 4, 10 + edge + 4)));
  EXPECT_EQ(Pixel(root, 10 + edge, 25), Rgb(clYellow)) << "the strip starts where the edge ends";
  EXPECT_NE(Pixel(root, 10, 25), Rgb(clYellow)) << "the edge is still the window's";
  // A strip wider than half the window leaves an empty client area, not a negative one.
  c->SetBorderWidth(50);
  Pump();
  // 60 - 2*edge - 100 and 40 - 2*edge - 100 are both clamped to zero.
  EXPECT_EQ(c->ClientWidth(), 0);
  EXPECT_EQ(c->ClientHeight(), 0);
}

TEST_F(BorderWidthControl, WithoutAWindowTheClientSizeLeavesTheStripOutToo) {
  auto* c = new TLogControl(nullptr);
  c->SetBounds(0, 0, 100, 50);
  c->SetBorderWidth(6);
  EXPECT_FALSE(c->HandleAllocated());
  // Six pixels come off each side, 100 - 12 by 50 - 12, even though no native window exists to
  // measure.
  EXPECT_EQ(c->ClientRect(), Rect(0, 0, 88, 38));
  c->SetClientWidth(70);
  // Setting the client width adds the strip back: 70 + 12.
  EXPECT_EQ(c->Width(), 82);
  delete c;
}

TEST_F(BorderWidthControl, ADensityChangeScalesTheStrip) {
  TTestRoot* root = MakeRoot(400, 300);
  auto* c = Make<TLogControl>(root, Bounds(10, 10, 100, 60));
  c->SetBorderWidth(3);
  auto* fill = Make<TLogControl>(c, Bounds(0, 0, 1, 1));
  fill->SetAlign(alClient);
  Pump();
  // Twice the design density doubles bounds and strip alike: the strip becomes 6, the window 200
  // by 120, and the client 200 - 12 by 120 - 12.
  c->ScaleForPPI(192);
  Pump();
  EXPECT_EQ(c->BorderWidth(), 6);
  EXPECT_EQ(c->BoundsRect(), Bounds(20, 20, 200, 120));
  EXPECT_EQ(c->ClientRect(), Rect(0, 0, 188, 108));
  EXPECT_EQ(fill->BoundsRect(), Rect(0, 0, 188, 108));
  // Scaling back halves everything again with nothing left over from rounding: the client is 100 -
  // 6 by 60 - 6.
  c->ScaleForPPI(96);
  Pump();
  EXPECT_EQ(c->BorderWidth(), 3);
  EXPECT_EQ(c->ClientRect(), Rect(0, 0, 94, 54));
}

TEST_F(BorderWidthControl, APanelsBorderStaysInsideItsClientAreaBetweenTheBevels) {
  TTestRoot* root = MakeRoot(200, 100);
  auto* panel = new TPanel(nullptr);
  panel->SetBounds(10, 10, 100, 60);
  panel->SetBorderWidth(4);
  panel->SetParent(root);
  auto* client = Make<TLogGraphic>(panel, Bounds(0, 0, 1, 1));
  client->SetAlign(alClient);
  Pump();
  EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 100, 60)) << "no non-client strip";
  // Read through the base class, the panel reports no non-client strip; its own BorderWidth is
  // kept apart from it.
  EXPECT_EQ(static_cast<TWinControl*>(panel)->BorderWidth(), 0);
  // Each side loses 5: the 4 of the border plus the 1 the bevel takes.
  EXPECT_EQ(client->BoundsRect(), Rect(5, 5, 95, 55)) << "bevel and border inside";
  panel->ScaleForPPI(192);
  // The panel's own border scales with the density as the strip does.
  EXPECT_EQ(panel->BorderWidth(), 8);
}

}  // namespace
}  // namespace vcl::vcltest

namespace vcl::formstest {
namespace {

using BorderWidthForm = FormsTest;

// AdjustWindowRectExForDpi grows an empty rect by the frame for the window's styles at its
// density, with no menu. Left and Top come out negative, so Width() and Height() are the whole
// frame, and -Left and -Top are its left and top parts.
TRect StandardFrame(TWinControl* f) {
  TRect in(0, 0, 0, 0);
  AdjustWindowRectExForDpi(&in, DWORD(GetWindowLongW(f->Handle(), GWL_STYLE)), false,
                           DWORD(GetWindowLongW(f->Handle(), GWL_EXSTYLE)), GetDpiForWindow(f->Handle()));
  return in;
}

TEST_F(BorderWidthForm, TheClientSizeOfAFormExcludesTheStripPaintedInTheFormsColour) {
  TForm* f = NewForm(100, 100, 300, 200);
  f->SetColor(clRed);
  auto* panel = Add<TPanel>(f, 0, 0, 10, 10);
  panel->SetAlign(alClient);
  panel->SetBevelOuter(bvNone);
  panel->SetParentBackground(false);
  panel->SetColor(clBlue);
  f->Show();
  Pump();
  // Measured before the strip is set, so it holds the frame alone.
  const TRect frame = StandardFrame(f);
  f->SetBorderWidth(7);
  Pump();
  EXPECT_EQ(f->Width(), 300 + frame.Width()) << "the window keeps its size";
  // The outer size is unchanged, so the 7-pixel strip comes out of the client: 300 - 14 by 200 -
  // 14.
  EXPECT_EQ(f->ClientWidth(), 300 - 14);
  EXPECT_EQ(f->ClientHeight(), 200 - 14);
  // Setting the client size sizes the window round client, strip and frame.
  f->SetClientWidth(300);
  f->SetClientHeight(200);
  Pump();
  // Outer size is client plus 2 * 7 plus the frame.
  EXPECT_EQ(f->Width(), 300 + 14 + frame.Width());
  EXPECT_EQ(f->Height(), 200 + 14 + frame.Height());
  EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 300, 200));
  const TPoint origin(-frame.Left, -frame.Top);  // the client area in window coordinates, less the strip
  EXPECT_EQ(f->ClientOrigin(), f->BoundsRect().TopLeft() + origin + TPoint(7, 7));
  const std::uint32_t red = 0xFF0000, blue = 0x0000FF;
  // The red points, relative to the native client area, are its corner, the left, top and right
  // strips, and the last pixel at (300 + 14 - 1, 200 + 14 - 1).
  for (TPoint p : {TPoint(0, 0), TPoint(6, 100), TPoint(150, 6), TPoint(313, 213), TPoint(307, 100)})
    EXPECT_EQ(wintest::PixelAt(f->Handle(), origin.X + p.X, origin.Y + p.Y), red) << p.X << "," << p.Y;
  // The blue points are the panel's first pixel at (7, 7), its last at (7 + 300 - 1, 7 + 200 - 1),
  // and one in the middle.
  for (TPoint p : {TPoint(7, 7), TPoint(306, 206), TPoint(150, 100)})
    EXPECT_EQ(wintest::PixelAt(f->Handle(), origin.X + p.X, origin.Y + p.Y), blue) << p.X << "," << p.Y;
}

TEST_F(BorderWidthForm, AStoredFormKeepsItsClientSizeAndItsChildrenTheirPlaces) {
  const char* text =
      "object F: TForm\n"
      "  Left = 100\n  Top = 100\n  BorderWidth = 6\n  ClientHeight = 150\n  ClientWidth = 250\n"
      "  Position = poDesigned\n"
      "  object B: TButton\n    Left = 10\n    Top = 20\n    Width = 75\n    Height = 25\n  end\n"
      "end\n";
  auto* f = dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(text), nullptr, u"inline.dfm"));
  ASSERT_NE(f, nullptr);
  // The stored client size comes out as written, even though BorderWidth was read before it and
  // the form has not been shown yet.
  EXPECT_EQ(f->ClientWidth(), 250);
  EXPECT_EQ(f->ClientHeight(), 150);
  f->Show();
  Pump();
  EXPECT_EQ(f->ClientWidth(), 250);
  EXPECT_EQ(f->ClientHeight(), 150);
  const TRect frame = StandardFrame(f);
  // Outer width is 250 of client, 6 of strip on each side, and the frame.
  EXPECT_EQ(f->Width(), 250 + 12 + frame.Width());
  auto* b = dynamic_cast<TButton*>(f->FindComponent(u"B"));
  ASSERT_NE(b, nullptr);
  // The button's client origin is the form's corner plus the frame, the 6-pixel strip, and the
  // button's stored Left and Top.
  EXPECT_EQ(b->ClientOrigin(), f->BoundsRect().TopLeft() + TPoint(-frame.Left + 6 + 10, -frame.Top + 6 + 20));
}

TEST_F(BorderWidthForm, MovingToADoubleDensityMonitorDoublesTheStrip) {
  Monitors({96, 192});
  TForm* f = NewForm(100, 100, 300, 200);
  f->SetBorderWidth(5);
  f->SetClientWidth(300);
  f->SetClientHeight(200);
  auto* panel = Add<TPanel>(f, 0, 0, 10, 10);
  panel->SetAlign(alClient);
  f->Show();
  Pump();
  EXPECT_EQ(f->ClientWidth(), 300);
  const TRect outer = f->BoundsRect();
  // Only the position changes; at x = 2100 the assertion below shows the density is 192.
  f->SetBounds(2100, 100, outer.Width(), outer.Height());
  Pump();
  ASSERT_EQ(f->CurrentPPI(), 192);
  EXPECT_EQ(f->BorderWidth(), 10);
  TRect wr, cr;
  GetWindowRect(f->Handle(), &wr);
  GetClientRect(f->Handle(), &cr);
  const TRect frame = StandardFrame(f);
  EXPECT_EQ(cr.Width(), wr.Width() - frame.Width() - 20) << "the strip is 10 pixels on each side";
  // The client origin is the native client corner plus the doubled 10-pixel strip.
  EXPECT_EQ(f->ClientOrigin(), wr.TopLeft() + TPoint(-frame.Left + 10, -frame.Top + 10));
  EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, cr.Width(), cr.Height()));
  // And back: the exact client size again.
  f->SetBounds(100, 100, wr.Width(), wr.Height());
  Pump();
  EXPECT_EQ(f->CurrentPPI(), 96);
  EXPECT_EQ(f->BorderWidth(), 5);
  EXPECT_EQ(f->ClientWidth(), 300);
  EXPECT_EQ(f->ClientHeight(), 200);
}

}  // namespace
}  // namespace vcl::formstest
