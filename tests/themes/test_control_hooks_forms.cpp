// The engine's form hook: a form in a custom style gets the style's frame (pixels, metrics,
// hit-testing), its caption buttons light up, press and carry out their commands; forms whose
// border does not follow the style keep the system frame. The scroll-bar hook of scroll boxes
// paints their bars in the style that applies to each box.
#include "host/themes/FormStyleHook.h"
#include "host/themes/ScrollingStyleHook.h"
#include "tests/themes/ThemesTestSupport.h"
#include "tests/vcl/FormsTest.h"

using namespace vcl;
using namespace vcl::formstest;
using vcl::test::TCanvasBitmap;
using wintest::PixelAt;

namespace {

// Looks up the style that SetUp makes current; tests compare window pixels against what this style
// draws itself.
TCustomStyleServices* Glow() { return TStyleManager::GetStyle(u"Glow"); }

// Counts OnClose calls, so a test can tell whether a close command reached the form.
struct TCloseCounter : TObject {
  int Closes = 0;
  void FormClose(TObject*, TCloseAction&) { ++Closes; }
};

class FormHook : public FormsTest {
 protected:
  // Each test starts with Glow active, so every form it creates is given the form hook.
  void SetUp() override {
    FormsTest::SetUp();
    TStyleManager::SetStyle(u"Glow");
  }
  // The current style and the manager's form-border setting are global, so both go back to
  // defaults before the next test.
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    TStyleManager::SetFormBorderStyle(TStyleManager::fbsCurrentStyle);
    FormsTest::TearDown();
  }
  // Showing and pumping lets the hook attach and the frame paint before a test reads any pixel.
  TForm* ShownForm(StringView caption = u"Styled form") {
    TForm* f = NewForm(100, 100, 360, 220);
    f->SetCaption(caption);
    f->Show();
    Pump();
    return f;
  }
  // Answers null when the form has no hook or has a hook of another type.
  static TFormStyleHook* HookOf(TWinControl* f) { return dynamic_cast<TFormStyleHook*>(TStyleManager::StyleHookOf(f)); }
  // AdjustWindowRectEx grows an empty rectangle by the system frame: 8 px per side gives Left -8
  // and Right 8, so Width() is the whole horizontal frame, 16.
  static TRect SystemFrame(TWinControl* f) {
    TRect in(0, 0, 0, 0);
    AdjustWindowRectEx(&in, DWORD(GetWindowLongW(f->Handle(), GWL_STYLE)), false,
                       DWORD(GetWindowLongW(f->Handle(), GWL_EXSTYLE)));
    return in;
  }
};

TEST_F(FormHook, AFormInACustomStyleHasTheStylesFrame) {
  TForm* f = ShownForm();
  TFormStyleHook* hook = HookOf(f);
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->Form(), f);
  EXPECT_TRUE(hook->BorderFollowsStyle());
  // The client area is what the style's frame leaves.
  TStyledFrameMetrics m = GetStyledFrameMetrics(Glow(), false, true, 96);
  // The client size is the window size less the style's frame on each side.
  EXPECT_EQ(f->ClientWidth(), f->Width() - m.Left - m.Right);
  EXPECT_EQ(f->ClientHeight(), f->Height() - m.Top - m.Bottom);

  // The window shows exactly the frame the style paints: caption bar, text, buttons, borders.
  TStyledFrameInfo info = hook->FrameInfo();
  EXPECT_EQ(info.Caption, u"Styled form");
  EXPECT_TRUE(info.Active);
  // Draws the frame off-screen from the same info, so caption pixels can be compared one for one.
  TCanvasBitmap expected(f->Width(), f->Height());
  DrawStyledFrame(expected.Dc(), Glow(), info);
  TStyledFrameLayout l = GetStyledFrameLayout(Glow(), info);
  // Masks the bitmap pixel to 0xRRGGBB before comparing it with the window pixel.
  auto same = [&](int x, int y) { return PixelAt(f->Handle(), x, y) == (expected.Pixel(x, y) & 0xFFFFFF); };
  int differing = 0, text = 0;
  COLORREF tc = ColorToRGB(StyledCaptionTextColor(Glow(), true, false));
  std::uint32_t textColour = wintest::Px(GetRValue(tc), GetGValue(tc), GetBValue(tc));
  // Every caption row is checked in full; below it the side borders are sampled every 7 rows, plus
  // one bottom pixel.
  for (int y = 0; y < m.Top; ++y)
    for (int x = 0; x < f->Width(); ++x) {
      differing += !same(x, y);
      // Counts pixels inside the text rectangle that have the caption text colour; more than 40
      // shows that text was drawn.
      text += l.Text.Contains(TPoint(x, y)) && PixelAt(f->Handle(), x, y) == textColour;
    }
  EXPECT_EQ(differing, 0) << "the caption bar is the style's";
  EXPECT_GT(text, 40) << "the caption text in the style's caption colour";
  for (int y = m.Top; y < f->Height(); y += 7) {
    EXPECT_TRUE(same(0, y)) << y;
    EXPECT_TRUE(same(f->Width() - 1, y)) << y;
  }
  EXPECT_TRUE(same(f->Width() / 2, f->Height() - 1));
  // Glow's caption is dark, the system caption is not.
  std::uint32_t caption = PixelAt(f->Handle(), l.Caption.Left + 200, l.Caption.Top + 5);
  // The top byte of 0xRRGGBB is red.
  EXPECT_LT(caption >> 16, 0x50u);

  // The client area in the style's version of the form's colour.
  auto rgb = [](TColor c) {
    COLORREF v = ColorToRGB(c);
    return wintest::Px(GetRValue(v), GetGValue(v), GetBValue(v));
  };
  // Window coordinates (m.Left + 100, m.Top + 100) fall 100 px inside the client area.
  EXPECT_EQ(PixelAt(f->Handle(), m.Left + 100, m.Top + 100), rgb(Glow()->GetSystemColor(clBtnFace)));
  EXPECT_NE(rgb(Glow()->GetSystemColor(clBtnFace)), rgb(clBtnFace));

  // Hit-testing follows the style's layout.
  TRect wr;
  GetWindowRect(f->Handle(), &wr);
  // WM_NCHITTEST takes screen coordinates, so window-relative layout points are offset by the
  // window's origin.
  auto hit = [&](TPoint p) { return SendMessageW(f->Handle(), WM_NCHITTEST, 0, PointToLParam(p + wr.TopLeft())); };
  EXPECT_EQ(hit(l.Buttons[scbClose].CenterPoint()), HTCLOSE);
  EXPECT_EQ(hit(l.Buttons[scbMax].CenterPoint()), HTMAXBUTTON);
  EXPECT_EQ(hit(l.Buttons[scbMin].CenterPoint()), HTMINBUTTON);
  EXPECT_EQ(hit(TPoint(l.Text.Left + 5, l.Text.CenterPoint().Y)), HTCAPTION);
  EXPECT_EQ(hit(TPoint(f->Width() - 1, f->Height() - 1)), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(TPoint(0, f->Height() / 2)), HTLEFT);
  EXPECT_EQ(hit(TPoint(f->Width() / 2, f->Height() / 2)), HTCLIENT);

  // Back to the system style: the system frame again.
  TStyleManager::SetStyle(u"Windows");
  Pump();
  // Switching to the system style removes the hook entirely.
  EXPECT_EQ(TStyleManager::StyleHookOf(f), nullptr);
  TRect sys = SystemFrame(f);
  EXPECT_EQ(f->ClientWidth(), f->Width() - sys.Width());
  EXPECT_EQ(f->ClientHeight(), f->Height() - sys.Height());
  EXPECT_NE(PixelAt(f->Handle(), l.Caption.Left + 200, l.Caption.Top + 5), caption);
  // PixelAt takes window coordinates, so the client origin is converted from screen to window.
  TPoint origin = f->ClientToScreen(TPoint(0, 0)) - wr.TopLeft();
  EXPECT_EQ(PixelAt(f->Handle(), origin.X + 100, origin.Y + 100), rgb(clBtnFace));
  delete f;
}

TEST_F(FormHook, AFormKeepsTheClientSizeItWasGivenInsideTheStylesFrame) {
  TForm* f = NewForm(100, 100, 360, 220);
  // The client size is set before Show; the hook's larger frame must widen the window instead of
  // shrinking the client.
  f->SetClientWidth(300);
  f->SetClientHeight(180);
  f->Show();
  Pump();
  ASSERT_NE(HookOf(f), nullptr);
  EXPECT_EQ(f->ClientWidth(), 300);
  EXPECT_EQ(f->ClientHeight(), 180);
  TRect client;
  // The window's own client rectangle has to agree with the VCL properties.
  GetClientRect(f->Handle(), &client);
  EXPECT_EQ(client.Width(), 300);
  EXPECT_EQ(client.Height(), 180);
}

TEST_F(FormHook, CaptionButtonsLightUpPressAndCarryOutTheirCommands) {
  TForm* f = ShownForm();
  TCloseCounter counter;
  f->OnClose = TCloseEvent(&counter, &TCloseCounter::FormClose);
  TFormStyleHook* hook = HookOf(f);
  ASSERT_NE(hook, nullptr);
  TStyledFrameLayout l = GetStyledFrameLayout(Glow(), hook->FrameInfo());
  TRect wr;
  GetWindowRect(f->Handle(), &wr);
  TPoint close = l.Buttons[scbClose].CenterPoint() + wr.TopLeft();
  TPoint max = l.Buttons[scbMax].CenterPoint() + wr.TopLeft();
  // Probes 3 px inside the close button's left edge, on its face rather than its glyph.
  TPoint probe(l.Buttons[scbClose].Left + 3, l.Buttons[scbClose].CenterPoint().Y);
  std::uint32_t normal = PixelAt(f->Handle(), probe.X, probe.Y);

  // Hovering alone makes the button hot and changes its pixels.
  MoveTo(close);
  EXPECT_EQ(hook->HotButton(), HTCLOSE);
  std::uint32_t hot = PixelAt(f->Handle(), probe.X, probe.Y);
  EXPECT_NE(hot, normal);
  // The press is injected at the current cursor position, which is over the close button.
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  EXPECT_EQ(hook->PressedButton(), HTCLOSE);
  EXPECT_NE(PixelAt(f->Handle(), probe.X, probe.Y), hot) << "pressed looks different from hot";
  // Moving off while pressed shows it released; releasing there does nothing.
  MoveTo(TPoint(wr.Left + 150, wr.Top + 150));
  EXPECT_EQ(hook->HotButton(), 0);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  // Releasing away from the button sends no command, so the form stays open.
  EXPECT_EQ(counter.Closes, 0);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(PixelAt(f->Handle(), probe.X, probe.Y), normal) << "leaving puts it out";

  // The maximise button maximises and restores.
  Headless().InjectClick(max.X, max.Y);
  Pump();
  EXPECT_TRUE(IsZoomed(f->Handle()));
  EXPECT_EQ(f->WindowState(), wsMaximized);
  EXPECT_TRUE(hook->FrameInfo().Maximized);
  // Maximising moves the buttons, so the layout and window rectangle are fetched again before
  // clicking restore.
  TStyledFrameLayout zl = GetStyledFrameLayout(Glow(), hook->FrameInfo());
  GetWindowRect(f->Handle(), &wr);
  TPoint restore = zl.Buttons[scbMax].CenterPoint() + wr.TopLeft();
  Headless().InjectClick(restore.X, restore.Y);
  Pump();
  EXPECT_FALSE(IsZoomed(f->Handle()));

  // A click on the close button closes the form (WM_SYSCOMMAND SC_CLOSE, then OnClose).
  Headless().InjectClick(close.X, close.Y);
  Pump();
  EXPECT_EQ(counter.Closes, 1);
  EXPECT_FALSE(f->Visible());
  delete f;
}

TEST_F(FormHook, FormsWhoseBorderDoesNotFollowTheStyleKeepTheSystemFrame) {
  TForm* f = ShownForm();
  TForm* g = ShownForm(u"Second");
  // Without seBorder the hook stays but leaves the frame to the system.
  g->SetStyleElements({seFont, seClient});
  Pump();
  TFormStyleHook* hook = HookOf(g);
  ASSERT_NE(hook, nullptr) << "the hook stays for client and font";
  EXPECT_FALSE(hook->BorderFollowsStyle());
  TRect sys = SystemFrame(g);
  EXPECT_EQ(g->ClientWidth(), g->Width() - sys.Width());
  TStyledFrameMetrics m = GetStyledFrameMetrics(Glow(), false, true, 96);
  // The first form is untouched and keeps the style's frame.
  EXPECT_EQ(f->ClientWidth(), f->Width() - m.Left - m.Right);

  // The style manager's setting gives every form the system frame.
  TStyleManager::SetFormBorderStyle(TStyleManager::fbsSystemStyle);
  Pump();
  EXPECT_EQ(f->ClientWidth(), f->Width() - SystemFrame(f).Width());
  EXPECT_EQ(f->ClientHeight(), f->Height() - SystemFrame(f).Height());
  // Switching the setting back brings the style's frame back without recreating the form.
  TStyleManager::SetFormBorderStyle(TStyleManager::fbsCurrentStyle);
  Pump();
  EXPECT_EQ(f->ClientHeight(), f->Height() - m.Top - m.Bottom);
  delete g;
  delete f;
}

TEST_F(FormHook, FormsWithoutWindowsHearOfASwitchOnceToo) {
  // Counts CM_STYLECHANGED messages as the form dispatches them.
  struct TCountingForm : TForm {
    using TForm::TForm;
    int StyleChanges = 0;
    void Dispatch(TMessage& m) override {
      if (m.Msg == CM_STYLECHANGED) ++StyleChanges;
      TForm::Dispatch(m);
    }
  };
  auto* shown = new TCountingForm(nullptr);
  shown->Show();
  auto* unshown = new TCountingForm(nullptr);
  auto* child = new TCountingForm(nullptr);  // a form inside a form, without a window either
  child->SetParent(unshown);
  Pump();
  // With no handle, the notification cannot have come through window messages.
  ASSERT_FALSE(unshown->HandleAllocated());
  TStyleManager::SetStyle(u"Sky");
  TStyleManager::SetStyle(u"Windows");
  // Two switches give two notifications each; a form inside another form receives one per switch,
  // not one per route.
  EXPECT_EQ(shown->StyleChanges, 2);
  EXPECT_EQ(unshown->StyleChanges, 2);
  EXPECT_EQ(child->StyleChanges, 2);
  delete unshown;
  delete shown;
}

TEST_F(FormHook, ToolWindowsAndDialogsGetTheirFrames) {
  TForm* tool = NewForm(100, 100, 200, 120);
  tool->SetBorderStyle(bsToolWindow);
  tool->Show();
  TForm* dialog = NewForm(400, 100, 200, 120);
  dialog->SetBorderStyle(bsDialog);
  dialog->Show();
  Pump();
  // Metrics are asked with the first flag set, unlike the normal forms above, and they match the
  // tool window's vertical frame.
  TStyledFrameMetrics mt = GetStyledFrameMetrics(Glow(), true, true, 96);
  EXPECT_EQ(tool->Height() - tool->ClientHeight(), mt.Top + mt.Bottom);
  // Fixed borders are borders, not sizing edges.
  TRect wr;
  GetWindowRect(dialog->Handle(), &wr);
  // A point on a dialog's left edge, 60 px down, hits a plain border, so the dialog cannot be
  // resized there.
  EXPECT_EQ(SendMessageW(dialog->Handle(), WM_NCHITTEST, 0, PointToLParam(TPoint(wr.Left, wr.Top + 60))), HTBORDER);
  delete tool;
  delete dialog;
}

TEST_F(FormHook, AScrollBoxPaintsItsBarInTheStyleThatAppliesToIt) {
  TForm* f = ShownForm();
  // Panels 600 px tall inside 150-px boxes make the vertical scroll bar appear.
  auto* own = Add<TScrollBox>(f, 10, 10, 120, 150);
  auto* follows = Add<TScrollBox>(f, 150, 10, 120, 150);
  for (TScrollBox* b : {own, follows}) {
    auto* tall = Add<TPanel>(b, 0, 0, 60, 600);
    (void)tall;
  }
  // One box names its own style; the other follows the application's style.
  own->SetStyleName(u"Windows10 Dark");
  Pump();
  ASSERT_NE(dynamic_cast<TScrollingStyleHook*>(TStyleManager::StyleHookOf(own)), nullptr);
  ASSERT_TRUE(GetWindowLongW(own->Handle(), GWL_STYLE) & WS_VSCROLL);
  // A point on the bar's track below the thumb, in form-window coordinates.
  auto trackPixel = [&](TScrollBox* b) {
    SCROLLBARINFO sbi;
    GetScrollBarInfo(b->Handle(), OBJID_VSCROLL, &sbi);
    TRect fw;
    GetWindowRect(f->Handle(), &fw);
    // The bar's horizontal middle, 3 px above the bottom arrow button; the thumb is at the top
    // because the box is not scrolled, and sbi's rectangle is in screen coordinates.
    TPoint p((sbi.rcScrollBar.Left + sbi.rcScrollBar.Right) / 2, sbi.rcScrollBar.Bottom - sbi.dxyLineButton - 3);
    return PixelAt(f->Handle(), p.X - fw.Left, p.Y - fw.Top);
  };
  // Paints the style's vertical track element into a bitmap and reads its middle as the reference
  // colour.
  auto trackColour = [](StringView style) {
    TCanvasBitmap bmp(20, 40);
    TCustomStyleServices* s = TStyleManager::GetStyle(style);
    s->DrawElement(bmp.Dc(), s->GetElementDetails(tsUpperTrackVertNormal), TRect(0, 0, 20, 40), nullptr, 96);
    return bmp.Pixel(10, 20) & 0xFFFFFF;
  };
  EXPECT_EQ(trackPixel(own), trackColour(u"Windows10 Dark"));
  EXPECT_EQ(trackPixel(follows), trackColour(u"Glow"));
  // A new application style repaints the box that follows it but leaves the box with its own
  // style.
  TStyleManager::SetStyle(u"Sky");
  Pump();
  EXPECT_EQ(trackPixel(own), trackColour(u"Windows10 Dark")) << "its own style stays";
  EXPECT_EQ(trackPixel(follows), trackColour(u"Sky"));
  TStyleManager::SetStyle(u"Windows");
  Pump();
  // With the system style active, even the box with its own style name loses its hook and its
  // styled bar.
  EXPECT_EQ(TStyleManager::StyleHookOf(own), nullptr);
  EXPECT_NE(trackPixel(own), trackColour(u"Windows10 Dark"));
  delete f;
}

TEST_F(FormHook, TheFormsBorderWidthIsAStripInTheStylesWindowColourInsideTheFrame) {
  TForm* f = ShownForm();
  // Without seClient the client area is painted in the form's own colour, red.
  f->SetStyleElements({seFont, seBorder});
  f->SetColor(clRed);
  // A border width of 6 adds 12 px to each dimension, 6 on every side.
  f->SetBorderWidth(6);
  f->SetClientWidth(360);
  f->SetClientHeight(220);
  Pump();
  ASSERT_TRUE(HookOf(f)->BorderFollowsStyle());
  TStyledFrameMetrics m = GetStyledFrameMetrics(Glow(), false, true, 96);
  EXPECT_EQ(f->ClientWidth(), 360);
  // For example, with frame sides of 8 px the width would be 360 + 12 + 16 = 388.
  EXPECT_EQ(f->Width(), 360 + 12 + m.Left + m.Right);
  EXPECT_EQ(f->Height(), 220 + 12 + m.Top + m.Bottom);
  TRect wr;
  GetWindowRect(f->Handle(), &wr);
  // The client begins after the style's frame plus the 6-px strip.
  EXPECT_EQ(f->ClientOrigin(), wr.TopLeft() + TPoint(m.Left + 6, m.Top + 6));
  COLORREF w = ColorToRGB(Glow()->GetStyleColor(scWindow));
  const std::uint32_t window = wintest::Px(GetRValue(w), GetGValue(w), GetBValue(w));
  ASSERT_NE(window, 0xFF0000u);
  // l, t, r and b are the inner edges of the style's frame in window coordinates, so the strip
  // covers l to l + 5 and r - 6 to r - 1.
  const int l = m.Left, t = m.Top, r = f->Width() - m.Right, b = f->Height() - m.Bottom;
  // Each point lies inside the 6-px strip, and b - 6 is its first bottom row.
  for (TPoint p : {TPoint(l, t), TPoint(l + 5, (t + b) / 2), TPoint(r - 1, b - 1), TPoint((l + r) / 2, t + 5),
                   TPoint((l + r) / 2, b - 6)})
    EXPECT_EQ(PixelAt(f->Handle(), p.X, p.Y), window) << p.X << "," << p.Y;
  // l + 6, t + 6 is the first client pixel and r - 7, b - 7 the last.
  for (TPoint p : {TPoint(l + 6, t + 6), TPoint(r - 7, b - 7)})
    EXPECT_EQ(PixelAt(f->Handle(), p.X, p.Y), 0xFF0000u) << "the client in the form's colour";
  // l - 1 is the innermost column of the frame itself.
  EXPECT_NE(PixelAt(f->Handle(), l - 1, (t + b) / 2), window) << "the frame is the style's";

  // With the system frame the strip is painted in the form's colour.
  TStyleManager::SetFormBorderStyle(TStyleManager::fbsSystemStyle);
  Pump();
  const TRect frame = SystemFrame(f);
  // Setting the client width again makes the window width follow the system frame.
  f->SetClientWidth(360);
  Pump();
  EXPECT_EQ(f->Width(), 360 + 12 + frame.Width());
  // Two pixels inside the system frame's inner left edge, in window coordinates, is strip, now
  // red.
  EXPECT_EQ(PixelAt(f->Handle(), -frame.Left + 2, -frame.Top + 50), 0xFF0000u);
  // BoundsRect's top-left is the window origin, so the client starts after the system frame plus
  // the 6-px strip.
  EXPECT_EQ(f->ClientOrigin(), f->BoundsRect().TopLeft() + TPoint(-frame.Left + 6, -frame.Top + 6));
}

}  // namespace
