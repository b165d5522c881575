// Hover repaints of the styled form's caption: a system caption button or a caption object that
// turns hot or normal repaints only its own rectangle, and what that leaves on screen is the
// same as a repaint of the whole non-client area in the same state (wallpaper, caption and
// object compose identically), at 96 and 144 dpi.
#include "tests/forms/FormsLayerTest.h"

#include "host/gdi/GdiInternal.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "images/kxImageCollection.h"

using namespace formstest;

namespace {

// A wallpaper whose colour changes with the position, so a misplaced partial paint shows.
class TStripedWallpaper : public TkxCustomImageCollection {
 public:
  using TkxCustomImageCollection::TkxCustomImageCollection;
  int GetCount() const override { return 1; }
  bool IsIndexAvailable(int i) const override { return i == 0; }
  void Draw(TCanvas* c, const TRect& r, int, double) override {
    for (int x = r.Left; x < r.Right; x += 7) {
      c->Brush()->SetColor(TColor(RGB(BYTE(x * 5), BYTE(120 + x % 90), BYTE(200 - x % 50))));
      c->FillRect(TRect(x, r.Top, std::min(x + 7, int(r.Right)), r.Bottom));
    }
  }
};

// The window pixels of a rectangle (window coordinates), row by row, as 0xRRGGBB.
std::vector<std::uint32_t> Pixels(HWND h, const TRect& r) {
  std::vector<std::uint32_t> out;
  HDC dc = GetWindowDC(h);
  if (cairo_surface_t* s = dc->BeginDraw()) {
    const TPoint o = dc->DcOrg;
    int stride;
    const std::uint32_t* px = SurfacePixels(s, stride);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        out.push_back(px[size_t(y + o.Y) * size_t(stride) + size_t(x + o.X)] & 0xFFFFFF);
  }
  ReleaseDC(h, dc);
  return out;
}

constexpr std::uint32_t kSentinel = 0x13579B;

class CaptionRepaint : public StyledFormTest, public ::testing::WithParamInterface<int> {
 protected:
  TForm* f = nullptr;
  TkxStyledForm* s = nullptr;
  TStripedWallpaper wallpaper{nullptr};

  void SetUp() override {
    StyledFormTest::SetUp();
    platform::MonitorInfo m;
    m.Bounds = {0, 0, 1920 * GetParam() / 96, 1080 * GetParam() / 96};
    m.WorkArea = m.Bounds;
    m.Dpi = GetParam();
    m.Primary = true;
    Headless().SetMonitors({m});
    Pump();
    f = NewStyled(s, 100, 100, 520, 200);
    s->Buttons()->Add()->SetCaption(u"Push");
    s->Tabs()->Add()->SetCaption(u"Home");
    s->Tabs()->Add()->SetCaption(u"View");
    s->SetCaptionWallpapers(&wallpaper);
    s->SetCaptionWallpaperIndex(0);
    f->Show();
    SetActiveWindow(f->Handle());
    Pump();
    ASSERT_TRUE(HookOf(f)->LayoutCaptionObjects());
    ASSERT_DOUBLE_EQ(s->BorderScaleFactor(), GetParam() / 96.0);
  }
  void TearDown() override {
    s->SetCaptionWallpapers(nullptr);
    StyledFormTest::TearDown();
  }
  HWND H() const { return f->Handle(); }
  TStyledFrameLayout Layout() const { return GetStyledFrameLayout(TStyleManager::ActiveStyle(), HookOf(f)->FrameInfo()); }
  TRect Caption() const { return Layout().Caption; }
  void MoveTo(TPoint windowPoint) {
    const TPoint p = ScreenOfWindowPoint(f, windowPoint);
    const LRESULT hit = SendMessageW(H(), WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y));
    SendMessageW(H(), WM_NCMOUSEMOVE, WPARAM(hit), MAKELPARAM(p.X, p.Y));
  }
  // A point of the caption clear of the objects, the icon, the text and the buttons.
  TPoint FreeCaption() const {
    const TRect c = HookOf(f)->CaptionRect();
    return TPoint(c.Right - 3, c.Height() / 2);
  }
  std::vector<std::uint32_t> Full() {
    SendMessageW(H(), WM_NCPAINT, 1, 0);
    return Pixels(H(), Caption());
  }
  void PaintSentinel() {
    HDC dc = GetWindowDC(H());
    wintest::FillDc(dc, Caption(), RGB(0x13, 0x57, 0x9B));
    ReleaseDC(H(), dc);
  }
  // After `hover`, what changed on a sentinel-covered caption lies inside `object`, and some
  // of the object was painted.
  void ExpectOnlyInside(const TRect& object, const std::function<void()>& hover) {
    PaintSentinel();
    ASSERT_EQ(Pixels(H(), Caption()), std::vector<std::uint32_t>(size_t(Caption().Width() * Caption().Height()), kSentinel));
    hover();
    const TRect c = Caption();
    const std::vector<std::uint32_t> px = Pixels(H(), c);
    int inside = 0, outside = 0;
    for (int y = c.Top; y < c.Bottom; ++y)
      for (int x = c.Left; x < c.Right; ++x) {
        if (px[size_t(y - c.Top) * size_t(c.Width()) + size_t(x - c.Left)] == kSentinel) continue;
        (object.Contains(TPoint(x, y)) ? inside : outside)++;
      }
    EXPECT_GT(inside, object.Width() * object.Height() / 2);
    EXPECT_EQ(outside, 0);
  }
};

TEST_P(CaptionRepaint, ACaptionButtonsHoverRepaintMatchesAFullRepaint) {
  const TRect close = Layout().Buttons[scbClose];
  ASSERT_FALSE(close.IsEmpty());
  MoveTo(FreeCaption());
  const std::vector<std::uint32_t> normal = Full();
  MoveTo(close.CenterPoint());
  ASSERT_EQ(HookOf(f)->HotButton(), HTCLOSE);
  const std::vector<std::uint32_t> hot = Pixels(H(), Caption());
  EXPECT_NE(hot, normal) << "the hot button looks different";
  EXPECT_EQ(hot, Full());
  MoveTo(FreeCaption());
  EXPECT_EQ(HookOf(f)->HotButton(), 0);
  EXPECT_EQ(Pixels(H(), Caption()), normal);
}

TEST_P(CaptionRepaint, ACaptionObjectsHoverRepaintMatchesAFullRepaint) {
  TkxNCObject* push = s->Buttons()->Items(0)->NCObject.get();
  TkxNCObject* tab = s->Tabs()->Items(1)->NCObject.get();
  ASSERT_FALSE(push->ObjectRect.IsEmpty());
  ASSERT_FALSE(tab->ObjectRect.IsEmpty());
  MoveTo(FreeCaption());
  const std::vector<std::uint32_t> normal = Full();
  for (TkxNCObject* o : {push, tab}) {
    MoveTo(o->ObjectRect.CenterPoint());
    ASSERT_EQ(HookOf(f)->ActiveNCObject(), o);
    const std::vector<std::uint32_t> hot = Pixels(H(), Caption());
    EXPECT_NE(hot, normal) << "the hot object looks different";
    EXPECT_EQ(hot, Full());
    MoveTo(FreeCaption());
    EXPECT_EQ(Pixels(H(), Caption()), normal);
  }
}

TEST_P(CaptionRepaint, AHoverRepaintTouchesOnlyItsObject) {
  MoveTo(FreeCaption());
  const TRect close = Layout().Buttons[scbClose];
  ExpectOnlyInside(close, [&] { MoveTo(close.CenterPoint()); });
  ExpectOnlyInside(close, [&] { MoveTo(FreeCaption()); });
  TkxNCObject* push = s->Buttons()->Items(0)->NCObject.get();
  ExpectOnlyInside(push->ObjectRect, [&] { MoveTo(push->ObjectRect.CenterPoint()); });
  ExpectOnlyInside(push->ObjectRect, [&] { MoveTo(FreeCaption()); });
}

INSTANTIATE_TEST_SUITE_P(Dpi, CaptionRepaint, ::testing::Values(96, 144));

}  // namespace
