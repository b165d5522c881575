// Track bars moved by keys, a dragged thumb and clicks beside it; progress bars filling up to
// their position and never past their range.
#include "host/classes/Filer.h"
#include "host/vcl/RangeControls.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

class RangeControls : public FormsTest {};

TEST_F(RangeControls, ATrackBarFollowsKeysDragsAndClicksWithinItsRange) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Volume: TTrackBar\n    Left = 10\n    Top = 10\n    Width = 226\n    Height = 45\n"
      u"    Max = 20\n    PageSize = 5\n    Position = 4\n    Frequency = 5\n    TabOrder = 0\n  end\nend\n",
      nullptr, u"track.dfm")));
  f->Show();
  Pump();
  auto* t = f->Find<TTrackBar>(u"Volume");
  EXPECT_EQ(t->Position(), 4);
  TCounter changes;
  t->OnChange = changes.Event();
  t->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(t->Position(), 5);
  Key(VK_NEXT);
  EXPECT_EQ(t->Position(), 10);
  Key(VK_END);
  Key(VK_RIGHT);  // stays at Max
  EXPECT_EQ(t->Position(), 20);
  Key(VK_HOME);
  EXPECT_EQ(t->Position(), 0);
  EXPECT_EQ(changes.Count, 4);
  // The thumb dragged to the channel's three quarters, taken off its centre.
  const TRect ch = t->ChannelRect(), thumb = t->ThumbRect();
  const TPoint grab = t->ClientToScreen(TPoint{(thumb.Left + thumb.Right) / 2 + 2, (thumb.Top + thumb.Bottom) / 2});
  Headless().InjectMouseMove(grab.X, grab.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  const TPoint to = t->ClientToScreen(TPoint{ch.Left + ch.Width() * 3 / 4 + 2, 20});
  Headless().InjectMouseMove(to.X, to.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(t->Position(), 15);
  // A click left of the thumb: a page back.
  const TPoint left = t->ClientToScreen(TPoint{ch.Left + 2, (thumb.Top + thumb.Bottom) / 2});
  Headless().InjectClick(left.X, left.Y);
  Pump();
  EXPECT_EQ(t->Position(), 10);
  // Out of range is clamped; a minimum above the maximum is refused.
  t->SetPosition(99);
  EXPECT_EQ(t->Position(), 20);
  t->SetMin(30);
  EXPECT_EQ(t->Min(), 0);
}

TEST_F(RangeControls, AProgressBarFillsToItsPositionAndStopsAtMax) {
  TForm* f = NewForm(100, 100, 300, 100);
  auto* p = new TProgressBar(f);
  p->SetParent(f);
  p->SetBounds(10, 10, 202, 20);
  p->SetPosition(50);
  f->Show();
  Pump();
  EXPECT_EQ(p->FillRect().Width(), 100);
  TRect w;
  GetWindowRect(f->Handle(), &w);
  auto at = [&](int x, int y) {
    const TPoint s = p->ClientToScreen(TPoint{x, y});
    return wintest::PixelAt(f->Handle(), s.X - w.Left, s.Y - w.Top);
  };
  EXPECT_NE(at(50, 10), at(150, 10)) << "filled and empty differ";
  // Not smooth: blocks two thirds of the bar's inner height long (12 of 18), two pixels apart.
  EXPECT_EQ(at(1 + 11, 10), at(50, 10));
  EXPECT_EQ(at(1 + 12, 10), at(150, 10)) << "the trough between blocks";
  EXPECT_EQ(at(1 + 14, 10), at(50, 10));
  p->SetSmooth(true);
  Pump();
  EXPECT_EQ(at(1 + 12, 10), at(50, 10)) << "smooth: one piece";
  p->SetSmooth(false);
  p->StepIt();
  EXPECT_EQ(p->Position(), 60);
  p->StepBy(100);
  EXPECT_EQ(p->Position(), 100);
  EXPECT_EQ(p->FillRect().Width(), 200);
  p->SetMax(0);  // at or below Min: refused
  EXPECT_EQ(p->Max(), 100);
  p->SetOrientation(pbVertical);
  p->SetPosition(25);
  EXPECT_EQ(p->FillRect().Top, 19 - 18 / 4);  // a quarter, from the bottom
  delete f;
}

// A stored BarColor and State colour the fill; a marquee's block sweeps along the bar on its
// interval, stands still while paused and sweeps on when resumed.
TEST_F(RangeControls, AProgressBarsColourStateAndMarquee) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Done: TProgressBar\n    Left = 10\n    Top = 10\n    Width = 202\n    Height = 20\n"
      u"    Position = 50\n    BarColor = clGreen\n    Smooth = True\n  end\n"
      u"  object Busy: TProgressBar\n    Left = 10\n    Top = 40\n    Width = 202\n    Height = 20\n"
      u"    Style = pbstMarquee\n    MarqueeInterval = 50\n  end\nend\n",
      nullptr, u"progress.dfm")));
  f->Show();
  Pump();
  auto* done = f->Find<TProgressBar>(u"Done");
  auto* busy = f->Find<TProgressBar>(u"Busy");
  TRect w;
  GetWindowRect(f->Handle(), &w);
  auto at = [&](TControl* c, int x, int y) {
    const TPoint s = c->ClientToScreen(TPoint{x, y});
    return wintest::PixelAt(f->Handle(), s.X - w.Left, s.Y - w.Top);
  };
  auto rgb = [](TColor c) {
    const COLORREF v = ColorToRGB(c);
    return wintest::Px(GetRValue(v), GetGValue(v), GetBValue(v));
  };
  EXPECT_TRUE(done->Smooth());
  EXPECT_EQ(at(done, 50, 10), rgb(clGreen));
  done->SetState(pbsError);
  Pump();
  const std::uint32_t error = at(done, 50, 10);
  EXPECT_GT(error >> 16, 0xA0u) << "red";
  EXPECT_LT(error & 0xFF, 0x60u);
  done->SetState(pbsPaused);
  Pump();
  EXPECT_NE(at(done, 50, 10), error);
  EXPECT_NE(at(done, 50, 10), rgb(clGreen));

  const int start = busy->MarqueeStep();
  Wait(260);
  const int moved = busy->MarqueeStep();
  EXPECT_GE(moved - start, 4) << "a step every 50 ms";
  EXPECT_LE(moved - start, 6);
  const TRect block = busy->FillRect();
  EXPECT_FALSE(block.IsEmpty());
  EXPECT_LT(block.Width(), busy->ClientWidth() / 3);
  EXPECT_NE(at(busy, (block.Left + block.Right) / 2, 10), at(busy, block.Right + 20, 10)) << "the block shows";
  busy->SetState(pbsPaused);
  Wait(200);
  EXPECT_EQ(busy->MarqueeStep(), moved);
  busy->SetState(pbsNormal);
  Wait(200);
  EXPECT_GT(busy->MarqueeStep(), moved);
}

// tsManual ticks stand at the ends and where SetTick put them; SelStart..SelEnd is marked in
// the channel in the selection colour.
TEST_F(RangeControls, ATrackBarsManualTicksAndMarkedRange) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Level: TTrackBar\n    Left = 10\n    Top = 10\n    Width = 226\n    Height = 45\n"
      u"    Position = 9\n    TickStyle = tsManual\n    SelStart = 2\n    SelEnd = 6\n  end\nend\n",
      nullptr, u"manual.dfm")));
  f->Show();
  auto* t = f->Find<TTrackBar>(u"Level");
  t->SetTick(5);
  t->SetTick(42);  // outside the range: none
  Pump();
  EXPECT_EQ(t->Ticks(), std::vector<int>{5});
  TRect w;
  GetWindowRect(f->Handle(), &w);
  auto at = [&](int x, int y) {
    const TPoint s = t->ClientToScreen(TPoint{x, y});
    return wintest::PixelAt(f->Handle(), s.X - w.Left, s.Y - w.Top);
  };
  auto rgb = [](TColor c) {
    const COLORREF v = ColorToRGB(c);
    return wintest::Px(GetRValue(v), GetGValue(v), GetBValue(v));
  };
  const TRect ch = t->ChannelRect();
  const int tickY = t->ThumbRect().Bottom + 3;
  auto tickAt = [&](int v) { return at(ch.Left + ch.Width() * v / 10, tickY) == rgb(clWindowText); };
  EXPECT_TRUE(tickAt(0));
  EXPECT_TRUE(tickAt(5));
  EXPECT_TRUE(tickAt(10));
  EXPECT_FALSE(tickAt(3)) << "no tick every position";
  const TRect sel = t->SelectionRect();
  EXPECT_EQ(sel.Left, ch.Left + ch.Width() * 2 / 10);
  EXPECT_EQ(at((sel.Left + sel.Right) / 2, (sel.Top + sel.Bottom) / 2), rgb(clHighlight));
  // The range's ends are marked among the ticks: outside it, not inside.
  const int thumbBottom = t->ThumbRect().Bottom;
  auto markAt = [&](int x) { return at(x, thumbBottom + 2) == rgb(clWindowText); };
  EXPECT_TRUE(markAt(sel.Left - 1));
  EXPECT_FALSE(markAt(sel.Left + 2));
  EXPECT_TRUE(markAt(sel.Right + 1));
  EXPECT_FALSE(markAt(sel.Right - 2));
  t->ClearTicks();
  t->SetSelEnd(1);  // before SelStart: nothing marked
  Pump();
  EXPECT_FALSE(tickAt(5));
  EXPECT_TRUE(t->SelectionRect().IsEmpty());
  EXPECT_FALSE(markAt(sel.Left - 1));
}

// TickMarks put the ticks above, below or on both sides, the classic thumb pointing towards a
// single row; ThumbLength sizes the thumb and the channel moves with it.
TEST_F(RangeControls, ATrackBarsTickSidesAndThumbLength) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Level: TTrackBar\n    Left = 10\n    Top = 10\n    Width = 226\n    Height = 60\n"
      u"    Position = 5\n    TickMarks = tmTopLeft\n    ThumbLength = 30\n  end\nend\n",
      nullptr, u"ticks.dfm")));
  f->Show();
  Pump();
  auto* t = f->Find<TTrackBar>(u"Level");
  TRect w;
  GetWindowRect(f->Handle(), &w);
  auto at = [&](int x, int y) {
    const TPoint s = t->ClientToScreen(TPoint{x, y});
    return wintest::PixelAt(f->Handle(), s.X - w.Left, s.Y - w.Top);
  };
  const COLORREF ink = ColorToRGB(clWindowText);
  const std::uint32_t text = wintest::Px(GetRValue(ink), GetGValue(ink), GetBValue(ink));
  const TRect ch = t->ChannelRect();
  // Ticks stand two pixels (at 96 dpi) from the thumb and are three long.
  auto tickAbove = [&] { return at(t->ChannelRect().Left, t->ThumbRect().Top - 3 * t->CurrentPPI() / 96) == text; };
  auto tickBelow = [&] { return at(t->ChannelRect().Left, t->ThumbRect().Bottom + 3 * t->CurrentPPI() / 96) == text; };
  EXPECT_EQ(t->ThumbRect().Height(), 31);
  EXPECT_EQ(t->ThumbRect().Width(), 16);
  EXPECT_TRUE(tickAbove());
  EXPECT_FALSE(tickBelow());
  // The point is up: its corners are background, the flat side's are the thumb's edges.
  const TRect thumb = t->ThumbRect();
  const std::uint32_t back = at(thumb.Left - 2, thumb.Top + 2);
  EXPECT_EQ(at(thumb.Left, thumb.Top), back);
  EXPECT_EQ(at(thumb.Right - 1, thumb.Top), back);
  EXPECT_NE(at(thumb.Left, thumb.Bottom - 1), back);
  EXPECT_NE(at(thumb.Right - 1, thumb.Bottom - 1), back);
  EXPECT_GT(ch.Top, thumb.Top + thumb.Height() / 2) << "the channel in the body, below the point";

  t->SetTickMarks(tmBoth);
  Pump();
  EXPECT_TRUE(tickAbove());
  EXPECT_TRUE(tickBelow());
  EXPECT_NE(at(t->ThumbRect().Left, t->ThumbRect().Top), back) << "a plain block";
  t->SetTickMarks(tmBottomRight);
  t->SetThumbLength(0);  // refused
  Pump();
  EXPECT_EQ(t->ThumbLength(), 30);
  EXPECT_FALSE(tickAbove());
  EXPECT_TRUE(tickBelow());
  EXPECT_EQ(at(t->ThumbRect().Left, t->ThumbRect().Bottom - 1), back) << "pointing down";
  EXPECT_LT(t->ChannelRect().Bottom, t->ThumbRect().Top + t->ThumbRect().Height() / 2);
  // At twice the density the stored length doubles with the bounds.
  f->ScaleForPPI(192);
  Pump();
  EXPECT_EQ(t->ThumbLength(), 60);
  EXPECT_EQ(t->ThumbRect().Height(), 62);
  EXPECT_EQ(t->ThumbRect().Width(), 32);
  EXPECT_TRUE(tickBelow());
}

}  // namespace
}  // namespace vcl::formstest
