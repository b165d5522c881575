// Drawing the items of TkxGPImageCollection: the placement styles, the choice between slicing
// and placement, and the canvas entry points.
#include <memory>

#include "host/gdi/GdiPlus.h"
#include "host/graphics/Canvas.h"
#include "images/kxGPImageCollection.h"
#include "images/kxGPImageSizeCache.h"

namespace kx {

using namespace vcl;

namespace {

// The rectangles of one item's placement, issued to a draw target.
class TPlacer {
 public:
  TPlacer(TkxGPDrawTarget& g, TGPBitmap* b) : G(g), B(b) {
    // Full is the bitmap's whole pixel area, so every Put draws the entire picture scaled into the
    // given rectangle. Positions and sizes arrive as doubles and reach GDI+ as floats, unrounded.
    Full = {0, 0, float(b->GetWidth()), float(b->GetHeight())};
  }
  void Put(double x, double y, double w, double h) {
    G.DrawImage(B, {float(x), float(y), float(w), float(h)}, Full);
  }

 private:
  TkxGPDrawTarget& G;
  TGPBitmap* B;
  TGPRectF Full;
};

// These classify draw styles by the edge they keep to, and are used to place a three-slice band.
// The centre styles match none of them.
bool IsTopAligned(TkxImageDrawStyle s) {
  return s == idsTopLeft || s == idsTopRight || s == idsTopTile || s == idsTopStretch;
}
bool IsBottomAligned(TkxImageDrawStyle s) {
  return s == idsBottomLeft || s == idsBottomRight || s == idsBottomTile || s == idsBottomStretch;
}
bool IsLeftAligned(TkxImageDrawStyle s) {
  return s == idsTopLeft || s == idsBottomLeft || s == idsLeftTile || s == idsLeftStretch;
}
bool IsRightAligned(TkxImageDrawStyle s) {
  return s == idsTopRight || s == idsBottomRight || s == idsRightTile || s == idsRightStretch;
}

}  // namespace

// Draws item AIndex into ARect on G. A sliced item (left and right margins both at least 1, or top
// and bottom both at least 1) goes to GPDrawBitmapWithOptions. Any other item is placed whole,
// once or tiled, by its DrawStyle. Nothing is drawn for an unavailable index, an empty rectangle
// or a GPB without pixels.
void TkxGPImageCollection::DrawToTarget(TkxGPDrawTarget& G, const TRect& ARect, int AIndex,
                                        double AScaleFactor) {
  if (!IsIndexAvailable(AIndex) || ARect.IsEmpty()) return;
  TkxGPImageCollectionItem* item = Item(AIndex);
  TGPBitmap* gpb = item->NeedGPB();
  if (!gpb || gpb->GetWidth() == 0 || gpb->GetHeight() == 0) return;
  // s is the item's drawing scale, or 1 for an unscaled item; W and H are the item's size measured
  // at s.
  double s = item->Scaled() ? ItemScale(item, AScaleFactor) : 1;

  const int X = ARect.Left, Y = ARect.Top, Wr = ARect.Width(), Hr = ARect.Height();
  const int Right = X + Wr, Bottom = Y + Hr;
  const int W = GetWidth(AIndex, s), H = GetHeight(AIndex, s);
  const int iw = int(gpb->GetWidth()), ih = int(gpb->GetHeight());
  // Tiles of an opaque image overlap by about one scaled pixel, so no seams show.
  const int ex = item->Transparent() ? 0 : kxRound(double(W) / iw);
  const int ey = item->Transparent() ? 0 : kxRound(double(H) / ih);
  const TkxImageDrawStyle style = item->DrawStyle();
  const TkxGPBitmapOptions* o = item->Options();
  // A margin pair counts only when both sides are at least 1. A single margin, such as left 4 with
  // right 0, slices nothing, and the item is placed by its style.
  const bool lr = o->LeftMargin() >= 1 && o->RightMargin() >= 1;
  const bool tb = o->TopMargin() >= 1 && o->BottomMargin() >= 1;

  if (lr || tb) {
    // d starts as the whole destination. Nine slices fill all of ARect, and so does a three-slice
    // item whose style names no matching edge or centre.
    TGPRectF d = RectToGPRectF(ARect);
    if (lr && !tb) {
      // Three slices side by side, placed vertically by the style.
      if (IsTopAligned(style))
        d = {float(X), float(Y), float(Wr), float(H)};
      else if (IsBottomAligned(style))
        d = {float(X), float(Bottom - H), float(Wr), float(H)};
      else if (style == idsCenter || style == idsHorzCenterStretch)
        d = {float(X), float(kxRound(Y + (Hr / 2) - H / 2.0)), float(Wr), float(H)};
    } else if (tb && !lr) {
      // Three slices stacked, placed horizontally by the style.
      if (IsLeftAligned(style))
        d = {float(X), float(Y), float(W), float(Hr)};
      else if (IsRightAligned(style))
        d = {float(Right - W), float(Y), float(W), float(Hr)};
      else if (style == idsCenter || style == idsVertCenterStretch)
        d = {float(kxRound(X + (Wr / 2) - W / 2.0)), float(Y), float(W), float(Hr)};
    }
    // The slices replace the placement styles entirely; none of the tiling, stretching or centring
    // below applies to a sliced item.
    GPDrawBitmapWithOptions(G, gpb, o, s, item->VirtualWidth(), item->VirtualHeight(), d);
    return;
  }

  TPlacer p(G, gpb);
  // Example: X=0, Wr=100, W=31 gives round(34.5) = 34, since halves go to even. X=1 gives
  // round(35.5) = 36. So the offset inside ARect moves from 34 to 35 with the parity of X.
  const int cx = kxRound(X + Wr / 2.0 - W / 2.0);
  const int cy = kxRound(Y + Hr / 2.0 - H / 2.0);
  const int ox = kxRound(s * item->TileOffsetX());
  const int oy = kxRound(s * item->TileOffsetY());
  // Extra columns and rows of the tiling styles; a step of 0 or less tiles nothing.
  const int stepX = kxRound(s * item->TileOffsetX() + W);
  const int stepY = kxRound(s * item->TileOffsetY() + H);
  const int nx = stepX > 0 ? Wr / stepX : -1;
  const int ny = stepY > 0 ? Hr / stepY : -1;
  const bool prop = item->Proportional();
  // Proportional heights and widths of the edge-stretch styles.
  const int H2 = prop && W > 0 ? kxTrunc(double(H) * Wr / W) : H;
  const int W2 = prop && H > 0 ? kxTrunc(double(W) * Hr / H) : W;
  // row and column draw nx+1 or ny+1 tiles along one edge. With a count of -1 their loops run zero
  // times, so a step of 0 or less draws nothing.
  auto row = [&](double y, double h) {
    for (int i = 0; i <= nx; ++i) p.Put(X + double(i) * W + ox, y, W + ex, h);
  };
  auto column = [&](double x, double w) {
    for (int j = 0; j <= ny; ++j) p.Put(x, Y + double(j) * H + oy, w, H + ey);
  };

  switch (style) {
    case idsTile:
      if (nx < 0 || ny < 0) break;
      for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
          p.Put(X + double(i) * W + ox, Y + double(j) * H + oy, W + ex, H + ey);
      break;
    case idsStretch:
      // Without Proportional the picture fills ARect exactly. Otherwise it is fitted inside and
      // centred: W=20, H=10 into 100x40 first tries 100x50, which is too tall, so it becomes 80x40
      // at X+10.
      if (!prop || W <= 0 || H <= 0) {
        p.Put(X, Y, Wr, Hr);
      } else {
        int w2, h2;
        if (W <= H) {
          h2 = Hr;
          w2 = kxTrunc(double(Hr) * W / H);
          if (w2 > Wr) w2 = Wr, h2 = kxTrunc(double(Wr) * H / W);
        } else {
          w2 = Wr;
          h2 = kxTrunc(double(Wr) * H / W);
          if (h2 > Hr) h2 = Hr, w2 = kxTrunc(double(Hr) * W / H);
        }
        p.Put(kxRound(X + Wr / 2.0 - w2 / 2.0), kxRound(Y + Hr / 2.0 - h2 / 2.0), w2, h2);
      }
      break;
    case idsCenter: p.Put(cx, cy, W, H); break;
    case idsTopLeft: p.Put(X, Y, W, H); break;
    case idsTopRight: p.Put(Right - W, Y, W, H); break;
    case idsBottomLeft: p.Put(X, Bottom - H, W, H); break;
    case idsBottomRight: p.Put(Right - W, Bottom - H, W, H); break;
    case idsTopTile: row(Y, H + ey); break;
    case idsLeftTile: column(X, W + ex); break;
    case idsRightTile: column(Right - W, W + ex); break;
    case idsBottomTile: row(Bottom - H, H + ey); break;
    case idsTopStretch: p.Put(X, Y, Wr, H2); break;
    case idsLeftStretch: p.Put(X, Y, W2, Hr); break;
    case idsRightStretch: p.Put(Right - W2, Y, W2, Hr); break;
    case idsBottomStretch: p.Put(X, Bottom - H2, Wr, H2); break;
    // These tile along one axis and stretch across the other. Each tile is W plus overlap wide and
    // the whole Hr (or Wr) plus overlap long.
    case idsHorzStretchTile: row(Y, Hr + ey); break;
    case idsVertStretchTile: column(X, Wr + ex); break;
    case idsHorzCenterStretch: p.Put(X, kxRound(Y + Hr / 2.0 - H2 / 2.0), Wr, H2); break;
    case idsVertCenterStretch: p.Put(kxRound(X + Wr / 2.0 - W2 / 2.0), Y, W2, Hr); break;
    case idsLeftCenter: p.Put(X, cy, W, H); break;
    case idsTopCenter: p.Put(cx, Y, W, H); break;
    case idsRightCenter: p.Put(Right - W, cy, W, H); break;
    case idsBottomCenter: p.Put(cx, Bottom - H, W, H); break;
    case idsHorzCenterTile: row(cy, H + ey); break;
    case idsVertCenterTile: column(cx, W + ex); break;
  }
}

void TkxGPImageCollection::DrawToGraphic(TGPGraphics* G, const TRect& ARect, int AIndex,
                                         double AScaleFactor) {
  // The target's destructor, at the end of this call, ends any clip the slicing set.
  if (!G) return;
  TkxGPGraphicsTarget target(G);
  DrawToTarget(target, ARect, AIndex, AScaleFactor);
}

void TkxGPImageCollection::Draw(TCanvas* ACanvas, const TRect& ARect, int AIndex,
                                double AScaleFactor) {
  if (!ACanvas || !IsIndexAvailable(AIndex)) return;
  TkxGPImageCollectionItem* item = Item(AIndex);
  HDC dc = ACanvas->Handle();
  if (!dc) return;
  // render draws into whatever DC and rectangle it is given: the canvas when drawing directly, or
  // a DC the cache supplies when it renders a missing size. Each call makes a fresh GDI+ graphics
  // object carrying the item's two quality modes.
  auto render = [&](HDC target, const TRect& r) {
    TGPGraphics g(target);
    g.SetPixelOffsetMode(item->PixelOffsetModeHighQuality() ? PixelOffsetModeHighQuality
                                                            : PixelOffsetModeDefault);
    g.SetInterpolationMode(item->InterpolationModeHighQuality() ? InterpolationModeHighQuality
                                                                : InterpolationModeDefault);
    DrawToGraphic(&g, r, AIndex, AScaleFactor);
  };
  if (ARect.IsEmpty() || !item->NeedGPB()) return;
  // Tiles are not clipped to ARect, so a tiling placement that is not sliced may paint
  // beyond it: those are drawn directly unless the DC's clip keeps the paint inside ARect
  // anyway (a caption's wallpaper); everything else goes through the per-size cache.
  const TkxGPBitmapOptions* o = item->Options();
  const bool sliced = (o->LeftMargin() >= 1 && o->RightMargin() >= 1) || (o->TopMargin() >= 1 && o->BottomMargin() >= 1);
  switch (item->DrawStyle()) {
    case idsTile: case idsTopTile: case idsLeftTile: case idsRightTile: case idsBottomTile:
    case idsHorzStretchTile: case idsVertStretchTile: case idsHorzCenterTile: case idsVertCenterTile:
      if (!sliced) {
        TRect clip;
        // Example: a clip box of 0,0,50,50 inside ARect 0,0,100,100 lets the cache serve the
        // tiles, since any overhang would be clipped anyway. A failed GetClipBox, or a clip
        // reaching past ARect, draws directly, because a cached rendering holds only ARect's
        // pixels.
        const int kind = GetClipBox(dc, &clip);
        if (kind == NULLREGION) return;  // nothing would show
        if ((kind != SIMPLEREGION && kind != COMPLEXREGION) || !ARect.Contains(clip)) {
          render(dc, ARect);
          return;
        }
      }
      break;
    default: break;
  }
  // The cache is created on the first Draw that reaches it. A false answer means the rendering was
  // not fully opaque, and it is drawn straight onto the canvas instead.
  if (!FSizeCache) FSizeCache = std::make_unique<TkxImageSizeCache>();
  if (!FSizeCache->Draw(dc, ARect, SizeKey(AIndex, ARect, AScaleFactor), render)) render(dc, ARect);
}

// The key holds the raw AScaleFactor (not the item scale), the collection's FScaled flag, and 18
// item and option properties in a fixed order, with bools as 0 or 1.
TkxImageSizeKey TkxGPImageCollection::SizeKey(int AIndex, const TRect& ARect, double AScaleFactor) const {
  const TkxGPImageCollectionItem* item = Item(AIndex);
  const TkxGPBitmapOptions* o = item->Options();
  TkxImageSizeKey k;
  k.Image = item->ImageGeneration();
  k.Width = ARect.Width();
  k.Height = ARect.Height();
  // Only the parity of the position is kept, because placement rounds halves to even: a centred
  // picture lands one pixel differently at an odd left than at an even one. Two positions share a
  // rendering only when their parities match.
  k.ParityX = ARect.Left & 1;
  k.ParityY = ARect.Top & 1;
  k.Scale = AScaleFactor;
  k.Props = {int(item->DrawStyle()), item->TileOffsetX(), item->TileOffsetY(), item->VirtualWidth(),
             item->VirtualHeight(), item->Proportional(), item->Scaled(), FScaled,
             item->PixelOffsetModeHighQuality(), item->InterpolationModeHighQuality(),
             o->LeftMargin(), o->TopMargin(), o->RightMargin(), o->BottomMargin(), o->Stretch(),
             o->StretchBorder(), o->DrawOnlyBorder(), o->DrawOnlyClient()};
  return k;
}

void TkxGPImageCollection::DrawRect(TCanvas* ACanvas, const TRect& ADestRect, const TRect& ASrcRect,
                                    int AIndex) {
  // Only a source of zero width or height is refused. The destination is used as given, with no
  // draw style, scale or slicing.
  if (!ACanvas || !IsIndexAvailable(AIndex) || ASrcRect.Width() == 0 || ASrcRect.Height() == 0)
    return;
  TkxGPImageCollectionItem* item = Item(AIndex);
  TGPBitmap* gpb = item->NeedGPB();
  if (!gpb || gpb->GetWidth() == 0 || gpb->GetHeight() == 0) return;
  HDC dc = ACanvas->Handle();
  if (!dc) return;
  TGPGraphics g(dc);
  g.SetSmoothingMode(SmoothingModeHighQuality);
  // Pixel offset stays at the graphics object's default, and interpolation is raised only when the
  // item asks; smoothing is always high quality.
  if (item->InterpolationModeHighQuality()) g.SetInterpolationMode(InterpolationModeHighQuality);
  g.DrawImage(gpb, RectToGPRectF(ADestRect), float(ASrcRect.Left), float(ASrcRect.Top),
              float(ASrcRect.Width()), float(ASrcRect.Height()), UnitPixel);
}

}  // namespace kx
