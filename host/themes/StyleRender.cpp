/*
 * Paints theme element recipes with cairo. PaintRecipe converts a recipe's insets, border width,
 * corner radii and glow width from design units to device pixels using the scale s. It then draws
 * the fill, the border, the inner glow and highlight lines, and finally a glyph, all clipped to
 * the element's rectangle. ShapePath builds the outline that fills, strokes and clips all share,
 * and SetPaint picks either a solid colour or a linear gradient across the box. PaintGlyph draws
 * the small symbols on whole-pixel rows and lines. RecipeHasTransparentParts and RecipeRegionRects
 * answer two questions about the same recipe: whether the background can show through it, and
 * which pixel rows its shape covers.
 */
#include "host/themes/StyleRender.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vcl {
namespace {

// Red comes from bits 16–23, green from bits 8–15 and blue from bits 0–7, each divided by 255 to
// fit cairo's 0–1 range; an RGB part of 0x336699 gives 0.2, 0.4, 0.6. Alpha comes from AlphaOf.
void SetSource(cairo_t* cr, TArgb c) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        AlphaOf(c) / 255.0);
}

// A colour with zero alpha counts as absent: the glyph colour falls back to the text colour, and
// the border, glow and highlight are skipped.
bool Visible(TArgb c) { return AlphaOf(c) != 0; }

// A box in device coordinates with fractional values allowed: X and Y are the top-left corner, W
// and H the size.
struct TBox {
  double X, Y, W, H;
  // Shrinks the box by d on all four sides. A d above half a side gives a negative size, which
  // Empty reports.
  TBox Deflated(double d) const { return {X + d, Y + d, W - 2 * d, H - 2 * d}; }
  bool Empty() const { return W <= 0 || H <= 0; }
};

// The outline of a shape in a box, with corner radii reduced by `shrink` (for inner paths).
void ShapePath(cairo_t* cr, TShapeKind shape, const TBox& b, const double radii[4], double shrink) {
  // Starts from an empty path, so any earlier path is dropped; every caller fills, strokes or
  // clips right after.
  cairo_new_path(cr);
  switch (shape) {
    case TShapeKind::Ellipse: {
      // The path keeps the coordinates it was built in, so restoring the matrix after the arc
      // still leaves an ellipse filling the box, while later strokes are not scaled.
      cairo_save(cr);
      cairo_translate(cr, b.X + b.W / 2, b.Y + b.H / 2);
      cairo_scale(cr, b.W / 2, b.H / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
      return;
    }
    case TShapeKind::ThumbUp:
    case TShapeKind::ThumbDown:
    case TShapeKind::ThumbLeft:
    case TShapeKind::ThumbRight: {
      // A bar ending in a point. Outline in (along, across) terms, along measured from the
      // flat base towards the tip, then mapped onto the box for the tip's direction.
      const bool vertical = shape == TShapeKind::ThumbUp || shape == TShapeKind::ThumbDown;
      // forward puts the tip at the box's bottom or right edge; otherwise the along distance is
      // mirrored so the tip lands at the top or left.
      const bool forward = shape == TShapeKind::ThumbDown || shape == TShapeKind::ThumbRight;
      // The point is half the shorter side long. ThumbRight in a 20×10 box gives tip 5 and the
      // outline (0,0), (0,10), (15,10), (20,5), (15,0): a bar to x 15 and a point at the middle of
      // the right edge.
      const double tip = std::min(b.W / 2, b.H / 2);
      const double len = vertical ? b.H : b.W, wid = vertical ? b.W : b.H;
      const double outline[5][2] = {{0, 0}, {0, wid}, {len - tip, wid}, {len, wid / 2}, {len - tip, 0}};
      for (const auto& pt : outline) {
        const double along = forward ? pt[0] : len - pt[0];
        const double x = vertical ? b.X + pt[1] : b.X + along;
        const double y = vertical ? b.Y + along : b.Y + pt[1];
        cairo_line_to(cr, x, y);  // the first call starts the path (no current point)
      }
      cairo_close_path(cr);
      return;
    }
    default:
      break;
  }
  // Radius order: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
  double r[4];
  double limit = std::min(b.W, b.H) / 2;
  // Each radius is clamped to half the shorter side and never drops below zero, even for an empty
  // box. A radius of 8 with shrink 1.5 in a 10×6 box gives min(6.5, 3) = 3.
  for (int i = 0; i < 4; ++i) r[i] = std::clamp(radii[i] - shrink, 0.0, std::max(0.0, limit));
  if (r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0) {
    cairo_rectangle(cr, b.X, b.Y, b.W, b.H);
    return;
  }
  const double pi = std::numbers::pi;
  // The arcs run clockwise from the top of the top-right corner. cairo joins each arc to the
  // previous one's end with a straight line, which draws the right, bottom and left edges, and
  // close_path adds the top edge.
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.X + b.W - r[1], b.Y + r[1], r[1], -pi / 2, 0);
  cairo_arc(cr, b.X + b.W - r[2], b.Y + b.H - r[2], r[2], 0, pi / 2);
  cairo_arc(cr, b.X + r[3], b.Y + b.H - r[3], r[3], pi / 2, pi);
  cairo_arc(cr, b.X + r[0], b.Y + r[0], r[0], pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// Only Colors[0] is used for a solid fill; every other kind is drawn as a linear gradient.
void SetPaint(cairo_t* cr, const TPaint& p, const TBox& b) {
  if (p.Kind == TFillKind::Solid) {
    SetSource(cr, p.Colors[0]);
    return;
  }
  // Angle is in degrees: 0 runs left to right, and 90 runs top to bottom because cairo's y axis
  // points down.
  double a = p.Angle * std::numbers::pi / 180.0;
  double dx = std::cos(a), dy = std::sin(a);
  // half is the box's half-extent projected onto the direction, so the gradient's ends reach the
  // outermost corners. Angle 0 in a 100×40 box gives half 50, running from X to X+100; angle 45
  // gives (50+20)·0.707 ≈ 49.5.
  double half = std::abs(b.W / 2 * dx) + std::abs(b.H / 2 * dy);
  double cx = b.X + b.W / 2, cy = b.Y + b.H / 2;
  cairo_pattern_t* pat = cairo_pattern_create_linear(cx - dx * half, cy - dy * half, cx + dx * half, cy + dy * half);
  for (int i = 0; i < p.StopCount; ++i) {
    TArgb c = p.Colors[i];
    // Offsets are percentages, so 50 becomes 0.5.
    cairo_pattern_add_color_stop_rgba(pat, p.Offsets[i] / 100.0, ((c >> 16) & 0xFF) / 255.0,
                                      ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, AlphaOf(c) / 255.0);
  }
  cairo_set_source(cr, pat);
  // cairo_set_source holds its own reference, so releasing ours here leaves the source in place.
  cairo_pattern_destroy(pat);
}

// Centre of a stroke of width w along a pixel edge at integer coordinate v: crisp when w is whole.
double Snap(double v, double w) {
  // For v 10.3, width 1 gives 10.5, so the line covers exactly pixel row 10; width 2 gives 10,
  // covering rows 9 and 10.
  double iw = std::round(w);
  return std::round(v) + (int(iw) % 2 ? 0.5 : 0.0);
}

void PaintGlyph(cairo_t* cr, const TRecipe& rc, const TBox& area, double s) {
  TArgb color = Visible(rc.GlyphColor) ? rc.GlyphColor : rc.Text;
  if (!Visible(color) || area.Empty()) return;
  // Scaled GlyphSize, at least 1; without a size, half of the area's shorter side rounded down, so
  // a 16×12 area gives 6.
  double g = rc.GlyphSize > 0 ? std::max(1.0, std::round(rc.GlyphSize * s)) : std::floor(std::min(area.W, area.H) * 0.5);
  if (g < 1) return;
  // Scaled GlyphWeight, at least 1; otherwise an eighth of the size, also at least 1: size 6 gives
  // 1 and size 20 gives round(2.5) = 3.
  double w = rc.GlyphWeight > 0 ? std::max(1.0, std::round(rc.GlyphWeight * s)) : std::max(1.0, std::round(g / 8));
  // Centre on the pixel grid: whole coordinates for even sizes, half for odd ones.
  double cx = area.X + std::floor(area.W / 2) + rc.GlyphOffset[0] * s;
  double cy = area.Y + std::floor(area.H / 2) + rc.GlyphOffset[1] * s;
  // Rounding puts the centre on whole pixels, so gx and gy below are whole for any g; with cx 20
  // and g 7 the glyph spans 17 to 24.
  cx = std::round(cx);
  cy = std::round(cy);
  // Half the glyph size, used as the half-width of the chevrons.
  double h = g / 2;
  SetSource(cr, color);
  // Butt caps and miter joins apply to the stroked glyphs; Check and Help change the join or cap
  // for their own strokes.
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_new_path(cr);
  auto line = [&](double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  };
  // Box of the glyph, whole-pixel aligned.
  double gx = cx - std::floor(g / 2), gy = cy - std::floor(g / 2);
  switch (rc.Glyph) {
    case TGlyphKind::None:
      return;
    case TGlyphKind::Check:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_move_to(cr, gx + g * 0.10, gy + g * 0.52);
      cairo_line_to(cr, gx + g * 0.38, gy + g * 0.80);
      cairo_line_to(cr, gx + g * 0.92, gy + g * 0.22);
      cairo_stroke(cr);
      return;
    case TGlyphKind::Mixed:
      // Mixed fills the whole glyph box.
      cairo_rectangle(cr, gx, gy, g, g);
      cairo_fill(cr);
      return;
    case TGlyphKind::Dot:
      cairo_arc(cr, gx + g / 2, gy + g / 2, g / 2, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
      return;
    case TGlyphKind::ArrowUp:
    case TGlyphKind::ArrowDown:
    case TGlyphKind::ArrowLeft:
    case TGlyphKind::ArrowRight: {
      // A filled triangle g wide and ceil(g / 2) deep, built from whole-pixel rows: each row
      // one pixel shorter at both ends than the one before, so the edges are crisp steps at
      // every density rather than blended slopes (1 pixel at the tip for odd sizes, 2 for even).
      const int depth = int(std::ceil(g / 2));
      const double bx = gx + g / 2, by = gy + g / 2;
      // The first row (the base) and the step to the next, along the arrow's axis.
      double base = 0;
      int step = 1;
      switch (rc.Glyph) {
        // The base is the wide row. With g 7 and gy whole, ArrowDown starts at round(gy+1.5) =
        // gy+2 and steps down to gy+5. ArrowUp starts at round(gy+5.5)−1 = gy+5 and steps up, so
        // both occupy the same rows.
        case TGlyphKind::ArrowDown: base = std::round(by - depth / 2.0); break;
        case TGlyphKind::ArrowUp: base = std::round(by + depth / 2.0) - 1; step = -1; break;
        case TGlyphKind::ArrowRight: base = std::round(bx - depth / 2.0); break;
        // This branch is ArrowLeft.
        default: base = std::round(bx + depth / 2.0) - 1; step = -1; break;
      }
      const bool vertical = rc.Glyph == TGlyphKind::ArrowDown || rc.Glyph == TGlyphKind::ArrowUp;
      // Row i starts i pixels further along the cross axis and is 2i shorter, which keeps every
      // row centred.
      const double across = vertical ? gx : gy;
      // Antialiasing is off so each whole-pixel row fills with hard edges; it is set back to the
      // default afterwards.
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      for (int i = 0; i < depth; ++i) {
        const double len = g - 2.0 * i;
        if (len <= 0) break;
        const double along = base + step * i;
        if (vertical) cairo_rectangle(cr, across + i, along, len, 1);
        else cairo_rectangle(cr, along, across + i, 1, len);
      }
      cairo_fill(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
      return;
    }
    case TGlyphKind::ChevronUp:
    case TGlyphKind::ChevronDown:
    case TGlyphKind::ChevronLeft:
    case TGlyphKind::ChevronRight: {
      // A V shape g wide and g/2 deep, centred on the glyph box; ChevronDown has its point at
      // by+q.
      double q = g / 4;
      double bx = gx + g / 2, by = gy + g / 2;
      switch (rc.Glyph) {
        case TGlyphKind::ChevronDown:
          cairo_move_to(cr, bx - h, by - q);
          cairo_line_to(cr, bx, by + q);
          cairo_line_to(cr, bx + h, by - q);
          break;
        case TGlyphKind::ChevronUp:
          cairo_move_to(cr, bx - h, by + q);
          cairo_line_to(cr, bx, by - q);
          cairo_line_to(cr, bx + h, by + q);
          break;
        case TGlyphKind::ChevronRight:
          cairo_move_to(cr, bx - q, by - h);
          cairo_line_to(cr, bx + q, by);
          cairo_line_to(cr, bx - q, by + h);
          break;
        default:
          cairo_move_to(cr, bx + q, by - h);
          cairo_line_to(cr, bx - q, by);
          cairo_line_to(cr, bx + q, by + h);
          break;
      }
      cairo_stroke(cr);
      return;
    }
    case TGlyphKind::Close:
      // Two diagonals from corner to corner; butt caps end them square at the box corners.
      line(gx, gy, gx + g, gy + g);
      line(gx + g, gy, gx, gy + g);
      cairo_stroke(cr);
      return;
    case TGlyphKind::Minimize: {
      double y = Snap(gy + g / 2, w);
      line(gx, y, gx + g, y);
      cairo_stroke(cr);
      return;
    }
    case TGlyphKind::Maximize:
      // Pixel box [gx, gx + g): the stroke runs w / 2 inside it, on whole pixels.
      cairo_rectangle(cr, gx + w / 2, gy + w / 2, g - w, g - w);
      cairo_stroke(cr);
      return;
    case TGlyphKind::Restore: {
      // A front window at the bottom left and the edges of one behind it at the top right.
      double o = std::max(2.0, std::round(g * 0.25));
      double side = g - o;
      cairo_rectangle(cr, gx + w / 2, gy + o + w / 2, side - w, side - w);
      cairo_move_to(cr, gx + o + w / 2, gy + o);
      cairo_line_to(cr, gx + o + w / 2, gy + w / 2);
      cairo_line_to(cr, gx + g - w / 2, gy + w / 2);
      cairo_line_to(cr, gx + g - w / 2, gy + side - w / 2);
      cairo_line_to(cr, gx + side, gy + side - w / 2);
      cairo_stroke(cr);
      return;
    }
    case TGlyphKind::Help: {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // The hook arcs from 1.05π to 2.35π, which runs clockwise over the top in y-down
      // coordinates, then a line drops to the stem's end at 0.68g. Round caps soften both ends.
      double r = g * 0.28;
      double ax = gx + g / 2, ay = gy + g * 0.32;
      cairo_arc(cr, ax, ay, r, std::numbers::pi * 1.05, std::numbers::pi * 2.35);
      cairo_line_to(cr, ax, gy + g * 0.68);
      cairo_stroke(cr);
      // The stroke cleared the path, so the dot starts a fresh circle with no connecting line; its
      // radius is at least 0.8.
      cairo_arc(cr, ax, gy + g * 0.92, std::max(w * 0.6, 0.8), 0, 2 * std::numbers::pi);
      cairo_fill(cr);
      return;
    }
    case TGlyphKind::Plus:
    case TGlyphKind::Minus: {
      // Both bars are snapped so that their width lands on whole pixels.
      double y = Snap(gy + g / 2, w);
      line(gx, y, gx + g, y);
      if (rc.Glyph == TGlyphKind::Plus) {
        double x = Snap(gx + g / 2, w);
        line(x, gy, x, gy + g);
      }
      cairo_stroke(cr);
      return;
    }
    case TGlyphKind::SizeGrip: {
      // Six dots in a triangle at the bottom-right corner of the area.
      double d = std::max(1.0, std::round(2 * s));
      double step = d * 2;
      double right = area.X + area.W - d, bottom = area.Y + area.H - d;
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          if (row + col >= 2)
            cairo_rectangle(cr, std::round(right - (2 - col) * step - d), std::round(bottom - (2 - row) * step - d), d, d);
      cairo_fill(cr);
      return;
    }
    case TGlyphKind::GripperHorz:
    case TGlyphKind::GripperVert: {
      // A dotted line along the area's axis (glyph-size long when given, else the whole
      // extent): square dots of the weight, one dot apart, centred.
      bool vert = rc.Glyph == TGlyphKind::GripperVert;
      double d = w;
      double len = rc.GlyphSize > 0 ? g : (vert ? area.H : area.W);
      // As many dots as fit: len 20 with d 2 gives (22)/4 = 5 dots spanning 18 pixels, starting at
      // round(centre − 9).
      int count = std::max(1, int((len + d) / (2 * d)));
      double span = count * 2 * d - d;
      double start = std::round((vert ? cy : cx) - span / 2);
      double across = std::round((vert ? cx : cy) - d / 2);
      for (int i = 0; i < count; ++i) {
        double along = start + i * 2 * d;
        if (vert) cairo_rectangle(cr, across, along, d, d);
        else cairo_rectangle(cr, along, across, d, d);
      }
      cairo_fill(cr);
      return;
    }
    case TGlyphKind::Window: {
      // A small window: outline with a solid title bar.
      double top = gy + std::round(g * 0.1), height = std::round(g * 0.8);
      cairo_rectangle(cr, gx + w / 2, top + w / 2, g - w, height - w);
      cairo_stroke(cr);
      cairo_rectangle(cr, gx, top, g, std::max(w, std::round(g * 0.2)));
      cairo_fill(cr);
      return;
    }
    case TGlyphKind::Line:
    case TGlyphKind::TicksVert: {
      // Line and TicksVert both draw a horizontal bar w thick centred on cy, g long when a size is
      // given and otherwise the area's full width. LineVert and Ticks below draw the vertical
      // counterpart.
      double y = std::round(cy - w / 2);
      double len = rc.GlyphSize > 0 ? g : area.W;
      cairo_rectangle(cr, std::round(cx - len / 2), y, std::round(len), w);
      cairo_fill(cr);
      return;
    }
    case TGlyphKind::LineVert:
    case TGlyphKind::Ticks: {
      double x = std::round(cx - w / 2);
      double len = rc.GlyphSize > 0 ? g : area.H;
      cairo_rectangle(cr, x, std::round(cy - len / 2), w, std::round(len));
      cairo_fill(cr);
      return;
    }
  }
}

}  // namespace

// Returns 0 for a zero or negative length; otherwise the nearest whole number, at least 1, so thin
// lines survive small scales: 0.4 at scale 1 gives 1, not 0.
int ScaleLength(double len, double scale) {
  if (len <= 0) return 0;
  return std::max(1, int(std::lround(len * scale)));
}

void PaintRecipe(cairo_t* cr, const TRecipe& rc, const TRect& r, double s) {
  if (r.IsEmpty()) return;
  // Insets are left, top, right and bottom, each scaled and rounded on its own; an empty result
  // draws nothing.
  TRect ir{r.Left + int(std::lround(rc.Inset[0] * s)), r.Top + int(std::lround(rc.Inset[1] * s)),
           r.Right - int(std::lround(rc.Inset[2] * s)), r.Bottom - int(std::lround(rc.Inset[3] * s))};
  if (ir.IsEmpty()) return;
  TBox box{double(ir.Left), double(ir.Top), double(ir.Width()), double(ir.Height())};
  double bw = (Visible(rc.BorderColor) && rc.BorderWidth > 0) ? ScaleLength(rc.BorderWidth, s) : 0;
  // The border is capped at half the shorter side, rounded down: a 10×5 box with width 4 gets 2.
  // This keeps the deflated boxes below from becoming negative.
  bw = std::min(bw, std::floor(std::min(box.W, box.H) / 2));
  double radii[4];
  for (int i = 0; i < 4; ++i) radii[i] = std::round(rc.Radius[i] * s);
  // Paired with the restore at the end, so the clip, source, line width, join and antialias
  // setting all revert.
  cairo_save(cr);
  // Nothing leaves the element's rectangle (miter joins of pointed shapes would).
  cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(cr);
  bool hasFill = rc.Fill.Kind != TFillKind::None;
  if (rc.Shape != TShapeKind::None) {
    // Separate sides apply only to Rect, and the corner radii are ignored there.
    if (rc.Sides != SideAll && rc.Shape == TShapeKind::Rect) {
      // Separate sides: a plain rectangle with a strip per side.
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      if (hasFill) {
        SetPaint(cr, rc.Fill, box);
        cairo_rectangle(cr, box.X, box.Y, box.W, box.H);
        cairo_fill(cr);
      }
      if (bw > 0) {
        SetSource(cr, rc.BorderColor);
        // All strips go into one path and are filled once under cairo's winding rule, so the
        // corners where strips overlap are not painted twice with a translucent colour.
        if (rc.Sides & SideLeft) cairo_rectangle(cr, box.X, box.Y, bw, box.H);
        if (rc.Sides & SideRight) cairo_rectangle(cr, box.X + box.W - bw, box.Y, bw, box.H);
        if (rc.Sides & SideTop) cairo_rectangle(cr, box.X, box.Y, box.W, bw);
        if (rc.Sides & SideBottom) cairo_rectangle(cr, box.X, box.Y + box.H - bw, box.W, bw);
        cairo_fill(cr);
      }
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    } else {
      bool square = rc.Shape == TShapeKind::Rect && radii[0] == 0 && radii[1] == 0 && radii[2] == 0 && radii[3] == 0;
      if (square) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      if (bw > 0) {
        // mid is the border's centre line. Stroking it bw wide covers bw pixels inward from the
        // box edge, and radii shrunk by bw/2 keep the stroke's outer edge on the requested radius.
        // A 20×20 box with bw 2 and radius 6 strokes a radius-5 path from 1 to 19.
        TBox mid = box.Deflated(bw / 2);
        if (hasFill) {
          // The fill runs to the border's centre line, and the stroke drawn after it covers the
          // fill's edge.
          ShapePath(cr, rc.Shape, mid, radii, bw / 2);
          SetPaint(cr, rc.Fill, box);
          cairo_fill(cr);
        }
        ShapePath(cr, rc.Shape, mid, radii, bw / 2);
        SetSource(cr, rc.BorderColor);
        cairo_set_line_width(cr, bw);
        // Shapes from ThumbUp on in the enum get bevel joins, which blunt the sharp tip.
        cairo_set_line_join(cr, rc.Shape >= TShapeKind::ThumbUp ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
      } else if (hasFill) {
        ShapePath(cr, rc.Shape, box, radii, 0);
        SetPaint(cr, rc.Fill, box);
        cairo_fill(cr);
      }
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
      // Inner lines: glow (fading inwards) and highlight, clipped to the inside of the border.
      bool glow = rc.HasProp(rpGlow) && Visible(rc.Glow) && rc.GlowWidth > 0;
      bool hilite = rc.HasProp(rpHighlight) && Visible(rc.Highlight);
      if (glow || hilite) {
        // inner is the area inside the border; glow and highlight are skipped when the border
        // leaves nothing.
        TBox inner = box.Deflated(bw);
        if (!inner.Empty()) {
          cairo_save(cr);
          // Clipping to the inner shape, with radii shrunk by bw, keeps the rings and highlight
          // inside the border's inner edge.
          ShapePath(cr, rc.Shape, inner, radii, bw);
          cairo_clip(cr);
          if (glow) {
            double gw = std::max(1.0, rc.GlowWidth * s);
            // Draws n one-pixel rings, with ring i centred i+0.5 inside the edge; alpha falls with
            // the square of 1 − i/gw. GlowWidth 3 at s 1 with alpha 200 gives 200, 89 and 22.
            int n = int(std::ceil(gw));
            cairo_set_line_width(cr, 1);
            for (int i = 0; i < n; ++i) {
              double f = 1.0 - double(i) / gw;
              // Keeps the RGB part and replaces the top byte with the faded alpha.
              TArgb c = (rc.Glow & 0x00FFFFFFu) | (TArgb(std::lround(AlphaOf(rc.Glow) * f * f)) << 24);
              ShapePath(cr, rc.Shape, inner.Deflated(i + 0.5), radii, bw + i + 0.5);
              SetSource(cr, c);
              cairo_stroke(cr);
            }
          }
          if (hilite) {
            SetSource(cr, rc.Highlight);
            cairo_set_line_width(cr, 1);
            switch (rc.HighlightMode) {
              case THighlightMode::All:
                // All strokes a one-pixel ring just inside the border. Top and Bottom fill one
                // pixel row along the inner edge, and the clip trims it at rounded corners.
                ShapePath(cr, rc.Shape, inner.Deflated(0.5), radii, bw + 0.5);
                cairo_stroke(cr);
                break;
              case THighlightMode::Top:
                cairo_rectangle(cr, inner.X, inner.Y, inner.W, 1);
                cairo_fill(cr);
                break;
              case THighlightMode::Bottom:
                cairo_rectangle(cr, inner.X, inner.Y + inner.H - 1, inner.W, 1);
                cairo_fill(cr);
                break;
            }
          }
          cairo_restore(cr);
        }
      }
    }
  }
  if (rc.Glyph != TGlyphKind::None) {
    // The glyph is drawn after the shape, even when Shape is None, inside the border, and it stays
    // under the clip to r.
    PaintGlyph(cr, rc, box.Deflated(bw), s);
  }
  cairo_restore(cr);
}

bool RecipeHasTransparentParts(const TRecipe& rc) {
  // Any shape other than Rect, including None, counts as transparent; insets leave an unpainted
  // margin.
  if (rc.Shape != TShapeKind::Rect) return true;
  if (rc.Inset[0] > 0 || rc.Inset[1] > 0 || rc.Inset[2] > 0 || rc.Inset[3] > 0) return true;
  // Radii count only with all sides on, matching PaintRecipe, which draws a separate-sides Rect
  // square. The border is not checked because it is painted inside the box over the fill.
  bool round = rc.Sides == SideAll && (rc.Radius[0] > 0 || rc.Radius[1] > 0 || rc.Radius[2] > 0 || rc.Radius[3] > 0);
  if (round) return true;
  if (rc.Fill.Kind == TFillKind::None) return true;
  // At least Colors[0] is checked, so a solid fill with StopCount 0 is still judged by its colour.
  for (int i = 0; i < std::max<int>(1, rc.Fill.StopCount); ++i)
    if (AlphaOf(rc.Fill.Colors[i]) < 255) return true;
  return false;
}

std::vector<TRect> RecipeRegionRects(const TRecipe& rc, const TRect& r, double s) {
  // Holds the pixels the shape covers as rectangles in r's coordinate space; it stays empty for an
  // empty inset rectangle or Shape None.
  std::vector<TRect> out;
  if (r.IsEmpty()) return out;
  TRect ir{r.Left + int(std::lround(rc.Inset[0] * s)), r.Top + int(std::lround(rc.Inset[1] * s)),
           r.Right - int(std::lround(rc.Inset[2] * s)), r.Bottom - int(std::lround(rc.Inset[3] * s))};
  if (ir.IsEmpty() || rc.Shape == TShapeKind::None) return out;
  // Rasterise the outline into an A8 mask and collect, per row, the run of covered pixels.
  int w = ir.Width(), h = ir.Height();
  // The mask matches the inset rectangle. cairo image surfaces start cleared, so uncovered pixels
  // read 0.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(mask);
  double radii[4];
  for (int i = 0; i < 4; ++i) radii[i] = std::round(rc.Radius[i] * s);
  // Treats separate-sides rectangles as square, the same way PaintRecipe does.
  if (rc.Sides != SideAll && rc.Shape == TShapeKind::Rect) radii[0] = radii[1] = radii[2] = radii[3] = 0;
  // Without antialiasing every pixel is 0 or 255, so the threshold of 128 only separates the two.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  ShapePath(cr, rc.Shape, TBox{0, 0, double(w), double(h)}, radii, 0);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Flushes pending drawing before the pixel data is read directly.
  cairo_surface_flush(mask);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  // Rows can be padded, so the stride is used rather than the width.
  int stride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = data + size_t(y) * size_t(stride);
    int x = 0;
    // Skips uncovered pixels, then takes the run of covered ones; each run becomes a band one
    // pixel high.
    while (x < w) {
      while (x < w && row[x] < 128) ++x;
      int start = x;
      while (x < w && row[x] >= 128) ++x;
      if (x > start) {
        TRect band{ir.Left + start, ir.Top + y, ir.Left + x, ir.Top + y + 1};
        // A band extends the last rectangle when it has the same left and right edges and lies
        // directly below it. Only the last rectangle is checked, so rows with several runs do not
        // merge. A rounded rectangle gives short bands at its corner rows and one tall rectangle
        // in the middle.
        if (!out.empty() && out.back().Left == band.Left && out.back().Right == band.Right &&
            out.back().Bottom == band.Top)
          out.back().Bottom = band.Bottom;
        else
          out.push_back(band);
      }
    }
  }
  // The pixel data belongs to the surface, so the surface is destroyed only after the scan.
  cairo_surface_destroy(mask);
  return out;
}

}  // namespace vcl
