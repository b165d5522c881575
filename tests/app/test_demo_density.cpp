// The demo window as one design at two densities: each page shown at 96 and at 192 dpi, the
// 192 picture halved, and every control's edges and the rows of what it draws (its text's
// baselines, its lines) agreeing within one pixel. The worst control of the page is printed.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/app/DemoWindowTest.h"

#include "advanced/kxAdvancedPager.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinInternal.h"

using namespace demotest;

namespace {

// A picture of the window's client area, 0xRRGGBB per pixel.
struct TPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Px;
  std::uint32_t At(int x, int y) const { return Px[size_t(y) * size_t(Width) + size_t(x)]; }
};

// A page at one density: the client area's picture and the bounds of its named controls.
struct TShot {
  TPicture Client;
  std::map<std::string, TRect> Bounds;
  std::map<std::string, bool> AutoSized;  // sized to their text, whose width does not scale exactly
};

// The picture halved: each pixel the mean of a 2 x 2 block.
TPicture Halved(const TPicture& p) {
  TPicture h;
  h.Width = p.Width / 2;
  h.Height = p.Height / 2;
  h.Px.resize(size_t(h.Width) * size_t(h.Height));
  for (int y = 0; y < h.Height; ++y)
    for (int x = 0; x < h.Width; ++x) {
      std::uint32_t out = 0;
      for (int sh = 0; sh <= 16; sh += 8) {
        int sum = 0;
        for (int k = 0; k < 4; ++k) sum += (p.At(2 * x + (k & 1), 2 * y + k / 2) >> sh) & 0xFF;
        out |= std::uint32_t((sum + 2) / 4) << sh;
      }
      h.Px[size_t(y) * size_t(h.Width) + size_t(x)] = out;
    }
  return h;
}

int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int sh = 0; sh <= 16; sh += 8)
    d = std::max(d, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
  return d;
}

// How much of the control's drawing lies on each row of r: the distance of each pixel from
// the background colour, summed.
std::vector<long> RowProfile(const TPicture& p, const TRect& r, std::uint32_t background) {
  std::vector<long> out(size_t(r.Height()), 0);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) out[size_t(y - r.Top)] += Distance(p.At(x, y), background);
  return out;
}

// The shift of b against a (-3 to 3) under which their profiles agree best.
int BestShift(const std::vector<long>& a, const std::vector<long>& b) {
  int best = 0;
  double bestCost = 0;
  for (int d = -3; d <= 3; ++d) {
    double cost = 0;
    int n = 0;
    for (int i = 3; i + 3 < int(a.size()); ++i) {
      cost += double(std::abs(a[size_t(i)] - b[size_t(i + d)]));
      ++n;
    }
    if (n == 0) return 0;
    cost /= n;
    if (d == -3 || cost < bestCost - 1e-9 || (cost <= bestCost + 1e-9 && std::abs(d) < std::abs(best))) {
      best = d;
      bestCost = cost;
    }
  }
  return best;
}

// The most frequent colour in r.
std::uint32_t Background(const TPicture& p, const TRect& r) {
  std::map<std::uint32_t, int> counts;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) ++counts[p.At(x, y)];
  return std::max_element(counts.begin(), counts.end(),
                          [](auto& a, auto& b) { return a.second < b.second; })
      ->first;
}

class DemoDensity : public DemoWindow, public ::testing::WithParamInterface<int> {
 protected:
  // Shows the page at a density and takes its picture and the bounds of its visible controls.
  TShot Shoot(int dpi) {
    Monitors({dpi});
    app::TForm1* f = Start();
    Get<kx::TkxAdvancedPager>(u"kxAdvancedPager1")->SetTabIndex(GetParam());
    Pump();
    TShot s;
    TRect wr;
    GetWindowRect(f->Handle(), &wr);
    const TPoint origin = f->ClientToScreen(TPoint(0, 0));
    const platform::PixelView v = wintest::Headless().SurfacePixels(f->Handle()->Surface->Id);
    s.Client.Width = f->ClientWidth();
    s.Client.Height = f->ClientHeight();
    s.Client.Px.resize(size_t(s.Client.Width) * size_t(s.Client.Height));
    const int ox = origin.X - wr.Left, oy = origin.Y - wr.Top;
    for (int y = 0; y < s.Client.Height; ++y)
      for (int x = 0; x < s.Client.Width; ++x)
        s.Client.Px[size_t(y) * size_t(s.Client.Width) + size_t(x)] =
            v.Pixels[size_t(y + oy) * size_t(v.StrideWords) + size_t(x + ox)] & 0xFFFFFF;
    static const char16_t* const kPages[] = {u"kxAdvancedPagerPage1", u"kxAdvancedPagerPage2",
                                             u"kxAdvancedPagerPage3"};
    auto* page = Get<TWinControl>(kPages[GetParam()]);
    Collect(page, origin, s);
    delete app::Form1;
    app::Form1 = nullptr;
    Pump();
    return s;
  }

 private:
  static void Collect(TWinControl* parent, TPoint origin, TShot& s) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      if (!c->Visible() || c->Name().empty()) continue;
      TPoint p = parent->ClientToScreen(TPoint(c->Left(), c->Top()));
      s.AutoSized[StringToUtf8(c->Name())] = c->AutoSize();
      s.Bounds[StringToUtf8(c->Name())] =
          TRect(p.X - origin.X, p.Y - origin.Y, p.X - origin.X + c->Width(), p.Y - origin.Y + c->Height());
      if (auto* w = dynamic_cast<TWinControl*>(c)) Collect(w, origin, s);
    }
  }
};

TEST_P(DemoDensity, EdgesAndTextAgreeWithinAPixelAt96And192) {
  const TShot lo = Shoot(96);
  const TShot hi = Shoot(192);
  ASSERT_EQ(hi.Client.Width, 2 * lo.Client.Width);
  const TPicture halved = Halved(hi.Client);
  ASSERT_GE(lo.Bounds.size(), 3u);
  struct TWorst {
    std::string Name, What;
    double By = 0;
  } worst;
  const TRect client(0, 0, lo.Client.Width, lo.Client.Height);
  for (const auto& [name, r] : lo.Bounds) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(hi.Bounds.count(name));
    const TRect h = hi.Bounds.at(name);
    const double edges[] = {h.Left / 2.0 - r.Left, h.Top / 2.0 - r.Top, h.Right / 2.0 - r.Right,
                            h.Bottom / 2.0 - r.Bottom};
    for (int i = 0; i < 4; ++i) {
      if (i >= 2 && lo.AutoSized.at(name)) continue;  // right and bottom follow the text
      const double e = edges[i];
      EXPECT_LE(std::abs(e), 1.0) << "edges at 192 halved: " << h.Left / 2.0 << ", " << h.Top / 2.0
                                  << " - " << h.Right / 2.0 << ", " << h.Bottom / 2.0 << " at 96: "
                                  << r.Left << ", " << r.Top << " - " << r.Right << ", " << r.Bottom;
      if (std::abs(e) > worst.By) worst = {name, "an edge", std::abs(e)};
    }
    // The drawing inside: its rows line up (text baselines, glyphs, lines).
    const TRect in = TRect::Intersect(r, client);
    if (in.Width() < 8 || in.Height() < 8) continue;
    const std::uint32_t bg = Background(lo.Client, in);
    const int d = BestShift(RowProfile(lo.Client, in, bg), RowProfile(halved, in, bg));
    EXPECT_LE(std::abs(d), 1) << "rows shifted by " << d;
    if (std::abs(d) > worst.By) worst = {name, "its rows", double(std::abs(d))};
  }
  std::cout << "page " << GetParam() + 1 << ": worst " << (worst.Name.empty() ? "none" : worst.Name)
            << " (" << worst.What << ", " << worst.By << " px)\n";
}

INSTANTIATE_TEST_SUITE_P(Page, DemoDensity, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Page" + std::to_string(info.param + 1);
                         });

}  // namespace
