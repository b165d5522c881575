// The SDL backend's back buffers over the window framebuffers (dummy video driver): drawing
// lands in the framebuffer itself, and resizes, hiding and the copying fallback keep pixels.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "PlatformTestUtil.h"
#include "SdlTestUtil.h"
#include "host/platform/sdl/SdlBackend.h"

namespace vcl::platform {
namespace {

using test::Drain;
using test::Fill;
using test::FramebufferPixel;
using test::OfType;
using test::StartSdl;

void FillRect(cairo_surface_t* back, Rect r, std::uint32_t rgb) {
  cairo_t* cr = cairo_create(back);
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
  cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
  cairo_fill(cr);
  cairo_destroy(cr);
}

// A red square at (30,20)-(40,30) on blue, and a green pixel column at x = 0: a wrong pitch
// or a lost row shows up as a misplaced edge.
void DrawPattern(cairo_surface_t* back) {
  FillRect(back, Rect{0, 0, 10000, 10000}, 0x0000FF);
  FillRect(back, Rect{30, 20, 40, 30}, 0xFF0000);
  FillRect(back, Rect{0, 0, 1, 50}, 0x00FF00);
}
void DrawPattern(SdlBackend& b, SurfaceId s) { DrawPattern(b.BackBuffer(s)); }

void ExpectPattern(SDL_Window* w) {
  EXPECT_EQ(FramebufferPixel(w, 30, 20), 0xFF0000u);
  EXPECT_EQ(FramebufferPixel(w, 39, 29), 0xFF0000u);
  EXPECT_EQ(FramebufferPixel(w, 29, 25), 0x0000FFu);
  EXPECT_EQ(FramebufferPixel(w, 40, 25), 0x0000FFu);
  EXPECT_EQ(FramebufferPixel(w, 35, 19), 0x0000FFu);
  EXPECT_EQ(FramebufferPixel(w, 35, 30), 0x0000FFu);
  EXPECT_EQ(FramebufferPixel(w, 0, 49), 0x00FF00u);
  EXPECT_EQ(FramebufferPixel(w, 1, 49), 0x0000FFu);
}

void ExpectOverFramebuffer(SdlBackend& b, SurfaceId s, int w, int h) {
  cairo_surface_t* back = b.BackBuffer(s);
  SDL_Surface* fb = SDL_GetWindowSurface(b.NativeWindow(s));
  ASSERT_NE(fb, nullptr);
  EXPECT_TRUE(b.DrawsIntoFramebuffer(s));
  EXPECT_EQ(cairo_image_surface_get_data(back), fb->pixels);
  EXPECT_EQ(cairo_image_surface_get_stride(back), fb->pitch);
  EXPECT_EQ(cairo_image_surface_get_width(back), w);
  EXPECT_EQ(cairo_image_surface_get_height(back), h);
  EXPECT_EQ(fb->w, w);
  EXPECT_EQ(fb->h, h);
}

TEST(PlatformSdlFramebuffer, DrawsIntoTheFramebufferAndKeepsPixelsOverHideAndShow) {
  auto b = StartSdl();
  if (!b) GTEST_SKIP() << "SDL video cannot start here";
  SurfaceId s = test::MakeSurface(*b, Rect::FromSize(10, 10, 100, 80), SurfaceKind::Normal,
                                  false);
  SDL_Window* w = b->NativeWindow(s);
  // Before the first show already.
  ExpectOverFramebuffer(*b, s, 100, 80);
  DrawPattern(*b, s);
  b->Present(s);
  b->Show(s);
  ExpectPattern(w);
  EXPECT_EQ(FramebufferPixel(w, 99, 79), 0x0000FFu);

  cairo_surface_t* back = b->BackBuffer(s);
  b->Hide(s);
  FillRect(b->BackBuffer(s), Rect{60, 60, 70, 70}, 0xFFFF00);  // drawn while hidden
  b->Present(s);
  b->Show(s);
  EXPECT_EQ(b->BackBuffer(s), back);
  ExpectOverFramebuffer(*b, s, 100, 80);
  ExpectPattern(w);
  EXPECT_EQ(FramebufferPixel(w, 65, 65), 0xFFFF00u);
  b->DestroySurface(s);
}

TEST(PlatformSdlFramebuffer, BackendResizeMovesOntoTheNewFramebuffer) {
  auto b = StartSdl();
  if (!b) GTEST_SKIP() << "SDL video cannot start here";
  SurfaceId s = test::MakeSurface(*b, Rect::FromSize(10, 10, 100, 80));
  SDL_Window* w = b->NativeWindow(s);
  DrawPattern(*b, s);
  b->Present(s);

  b->SetBounds(s, Rect::FromSize(10, 10, 163, 91));  // an odd width: pitch != 4 * width?
  ExpectOverFramebuffer(*b, s, 163, 91);
  ExpectPattern(w);
  EXPECT_EQ(FramebufferPixel(w, 162, 90), 0u);  // new area: black
  FillRect(b->BackBuffer(s), Rect{150, 80, 163, 91}, 0xFFFFFF);
  Rect corner = Rect::FromSize(150, 80, 13, 11);
  b->Present(s, std::span<const Rect>(&corner, 1));
  EXPECT_EQ(FramebufferPixel(w, 162, 90), 0xFFFFFFu);

  b->SetBounds(s, Rect::FromSize(10, 10, 45, 55));  // smaller: the kept area survives
  ExpectOverFramebuffer(*b, s, 45, 55);
  ExpectPattern(w);

  // A zero-sized surface is a 1 x 1 window: nothing to draw into, and back again.
  b->SetBounds(s, Rect::FromSize(10, 10, 0, 0));
  EXPECT_FALSE(b->DrawsIntoFramebuffer(s));
  b->Present(s);
  b->SetBounds(s, Rect::FromSize(10, 10, 50, 50));
  ExpectOverFramebuffer(*b, s, 50, 50);
  DrawPattern(*b, s);
  ExpectPattern(w);
}

TEST(PlatformSdlFramebuffer, SystemResizeKeepsTheOldBufferAliveUntilFetchedAgain) {
  auto b = StartSdl();
  if (!b) GTEST_SKIP() << "SDL video cannot start here";
  SurfaceId s = test::MakeSurface(*b, Rect::FromSize(10, 10, 100, 80));
  SDL_Window* w = b->NativeWindow(s);
  DrawPattern(*b, s);
  b->Present(s);
  Drain(*b);
  // The owner's hold on the back buffer, as the window manager keeps it.
  cairo_surface_t* held = cairo_surface_reference(b->BackBuffer(s));

  SDL_SetWindowSize(w, 140, 60);  // as if the user dragged the window's edge
  auto ev = Drain(*b);
  ASSERT_EQ(OfType(ev, EventType::Resized).size(), 1u);
  EXPECT_EQ(b->Bounds(s), Rect::FromSize(10, 10, 140, 60));
  // Until the owner fetches the new back buffer, the old one must still be safe to draw into
  // (under ASan: no use of freed framebuffer memory), and presents wait.
  FillRect(held, Rect{0, 0, 100, 80}, 0x123456);
  cairo_surface_flush(held);
  // Read here rather than in cairo: only instrumented code has its accesses checked.
  const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(held));
  EXPECT_EQ(px[0] & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(px[size_t(79) * (cairo_image_surface_get_stride(held) / 4) + 99] & 0xFFFFFF,
            0x123456u);
  b->Present(s);

  ExpectOverFramebuffer(*b, s, 140, 60);
  cairo_surface_destroy(held);
  ExpectPattern(w);  // as it was when resized: later drawing into the old buffer is dropped
  EXPECT_EQ(FramebufferPixel(w, 139, 59), 0u);
  FillRect(b->BackBuffer(s), Rect{130, 50, 140, 60}, 0xFFFFFF);
  b->Present(s);
  EXPECT_EQ(FramebufferPixel(w, 139, 59), 0xFFFFFFu);
}

TEST(PlatformSdlFramebuffer, FramebufferReplacedAtTheSameSizeAsksForAFetch) {
  auto b = StartSdl();
  if (!b) GTEST_SKIP() << "SDL video cannot start here";
  SurfaceId s = test::MakeSurface(*b, Rect::FromSize(10, 10, 100, 80));
  SDL_Window* w = b->NativeWindow(s);
  Drain(*b);
  cairo_surface_t* held = cairo_surface_reference(b->BackBuffer(s));

  // As when X11 reports sizes the window has already left: SDL replaces the framebuffer,
  // ending at the size it had.
  SDL_SetWindowSize(w, 101, 80);
  SDL_SetWindowSize(w, 100, 80);
  auto ev = OfType(Drain(*b), EventType::Resized);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].Bounds, Rect::FromSize(10, 10, 100, 80));
  // The owner draws into the buffer it holds before it handles the report: kept.
  DrawPattern(held);
  cairo_surface_flush(held);
  EXPECT_NE(b->BackBuffer(s), held);
  cairo_surface_destroy(held);
  ExpectOverFramebuffer(*b, s, 100, 80);
  ExpectPattern(w);
}

TEST(PlatformSdlFramebuffer, CopyingFallbackShowsOnlyWhatIsPresented) {
  auto b = StartSdl();
  if (!b) GTEST_SKIP() << "SDL video cannot start here";
  b->SetFramebufferUse(SdlBackend::FramebufferUse::Copy);
  SurfaceId s = test::MakeSurface(*b, Rect::FromSize(10, 10, 100, 80));
  SDL_Window* w = b->NativeWindow(s);
  EXPECT_FALSE(b->DrawsIntoFramebuffer(s));
  DrawPattern(*b, s);
  b->Present(s);
  EXPECT_NE(cairo_image_surface_get_data(b->BackBuffer(s)), SDL_GetWindowSurface(w)->pixels);
  ExpectPattern(w);

  Fill(*b, s, 0xAA0000);
  Rect part = Rect::FromSize(0, 0, 10, 10);
  b->Present(s, std::span<const Rect>(&part, 1));
  EXPECT_EQ(FramebufferPixel(w, 5, 5), 0xAA0000u);
  EXPECT_EQ(FramebufferPixel(w, 35, 25), 0xFF0000u);  // not presented: still the old pixels

  // After a system resize the new framebuffer is filled wholly on the next present.
  SDL_SetWindowSize(w, 120, 90);
  Drain(*b);
  EXPECT_FALSE(b->DrawsIntoFramebuffer(s));
  b->Present(s, std::span<const Rect>(&part, 1));
  EXPECT_EQ(FramebufferPixel(w, 50, 50), 0xAA0000u);
  EXPECT_EQ(FramebufferPixel(w, 119, 89), 0u);

  // Switching back applies from the next resize on.
  b->SetFramebufferUse(SdlBackend::FramebufferUse::Direct);
  b->SetBounds(s, Rect::FromSize(10, 10, 100, 100));
  ExpectOverFramebuffer(*b, s, 100, 100);
  EXPECT_EQ(FramebufferPixel(w, 50, 50), 0xAA0000u);
}

}  // namespace
}  // namespace vcl::platform
