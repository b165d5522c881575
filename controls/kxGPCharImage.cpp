// TkxGPCharImage: properties, painting of the frame and glyph, the spin timer and scaling.
#include "controls/kxGPCharImage.h"

#include <algorithm>
#include <cstdlib>

#include "draw/kxStyleUtils.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiPlus.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/vcl/Timers.h"
#include "images/kxGPFontControls.h"
#include "images/kxGPUtils.h"

namespace kx {

using namespace vcl;

namespace {

constexpr Cardinal kSpinInterval = 40;  // ms between the steps of a steady spin

// The frame's outline as a path: an ellipse, a rounded rectangle (four quarter arcs of
// diameter 2 x radius; below a rectangle taller than that the bottom arcs are one pixel
// wider, which closes the seam the pen would otherwise leave) or a plain rectangle.
void AddFrameShape(TGPGraphicsPath& path, const TGPRectF& r, TkxGPImageClipFrame frame, int radius) {
  if (frame == kxgpcfEllipse) {
    path.AddEllipse(r);
  } else if (radius != 0) {
    const REAL d = REAL(2 * radius);
    // With radius 10 the arcs have diameter d = 20; in a 103-pixel-tall rectangle the bottom arcs
    // use db = 21, while a rectangle 20 pixels tall or less keeps 20.
    const REAL db = r.Height > d ? d + 1 : d;
    // Each arc sweeps 90 degrees, starting top-left at 180, then top-right at 270, bottom-right at
    // 0 and bottom-left at 90, so the four corners join clockwise into one figure.
    path.AddArc(r.X, r.Y, d, d, 180, 90);
    path.AddArc(r.GetRight() - d, r.Y, d, d, 270, 90);
    path.AddArc(r.GetRight() - db, r.GetBottom() - db, db, db, 0, 90);
    path.AddArc(r.X, r.GetBottom() - db, db, db, 90, 90);
    path.CloseFigure();
  } else {
    path.AddRectangle(r);
  }
}

}  // namespace

// Starts transparent and 105 by 105 pixels, keeping the position the owner gave.
TkxGPCharImage::TkxGPCharImage(TComponent* owner) : TkxPanel(owner) {
  FStyleKind = kxpsTransparent;
  FTransparentBackground = true;
  FControlStyle.Include(csReplicatable);
  FControlStyle.Include(csPannable);
  SetBounds(Left(), Top(), 105, 105);
}

TkxGPCharImage::~TkxGPCharImage() = default;

void TkxGPCharImage::ImageChanged() {
  RePaintControl();
  UpdateControls();
}

void TkxGPCharImage::FrameChanged() {
  // No repaint without a frame, because the frame-less drawing path never reads the fill, outline,
  // width or radius fields.
  if (FFrame != kxgpcfNone) RePaintControl();
}

void TkxGPCharImage::SetTransparent(bool value) {
  if (FTransparent == value) return;
  FTransparent = value;
  RePaintControl();
}

// Goes through ImageChanged because the frame decides both whether a frame is drawn and how far
// the glyph rectangle is inset.
void TkxGPCharImage::SetFrame(TkxGPImageClipFrame value) {
  if (FFrame == value) return;
  FFrame = value;
  ImageChanged();
}

void TkxGPCharImage::SetFrameRadius(int value) {
  // A radius of 0 makes AddFrameShape draw a rounded-rectangle frame as a plain rectangle.
  if (value < 0 || FFrameRadius == value) return;
  FFrameRadius = value;
  FrameChanged();
}

void TkxGPCharImage::SetFrameFillColor(TColor value) {
  if (FFrameFillColor == value) return;
  FFrameFillColor = value;
  FrameChanged();
}

void TkxGPCharImage::SetFrameFillColorAlpha(Byte value) {
  if (FFrameFillColorAlpha == value) return;
  FFrameFillColorAlpha = value;
  FrameChanged();
}

void TkxGPCharImage::SetFrameColor(TColor value) {
  if (FFrameColor == value) return;
  FFrameColor = value;
  FrameChanged();
}

// The width also insets the glyph by twice its value on each side, which shows only while a frame
// is drawn, so FrameChanged is enough.
void TkxGPCharImage::SetFrameWidth(int value) {
  if (FFrameWidth == value) return;
  FFrameWidth = value;
  FrameChanged();
}

void TkxGPCharImage::SetRotationAngle(int value) {
  // Values equal to the current angle are dropped, so a timer step that lands on the same angle
  // causes no repaint.
  if (value < -360 || value > 360 || FRotationAngle == value) return;
  FRotationAngle = value;
  ImageChanged();
}

void TkxGPCharImage::SetRotateAnimation(bool value) {
  if (FRotateAnimation == value) return;
  FRotateAnimation = value;
  // The timer has no owner; the unique_ptr owns it, and reset() destroys it, which stops the
  // ticks.
  if (value) {
    FAnimationTimer = std::make_unique<TTimer>(nullptr);
    FAnimationTimer->SetInterval(kSpinInterval);
    FAnimationTimer->SetOnTimer(TNotifyEvent(this, &TkxGPCharImage::AnimationTimerTick));
    FAnimationTimer->SetEnabled(true);
  } else {
    FAnimationTimer.reset();
  }
  ImageChanged();
}

void TkxGPCharImage::SetImageIndex(int value) {
  if (FImageIndex == value) return;
  FImageIndex = value;
  ImageChanged();
}

void TkxGPCharImage::SetImageSize(int value) {
  if (value < 0 || FImageSize == value) return;
  FImageSize = value;
  ImageChanged();
}

void TkxGPCharImage::SetImageColor(TColor value) {
  if (FImageColor == value) return;
  FImageColor = value;
  ImageChanged();
}

void TkxGPCharImage::SetImageColorAlpha(Byte value) {
  if (FImageColorAlpha == value) return;
  FImageColorAlpha = value;
  ImageChanged();
}

// One step of the spin. Steady: 10 degrees every 40 ms. Accelerated: the interval grows with
// the angle (a thirtieth of a circle per ms, at least 5 ms); while it is 20 ms or less the
// glyph turns by 10 degrees a step, beyond that by 5.
void TkxGPCharImage::AnimationTimerTick(TObject*) {
  // Guards against a tick arriving while the timer pointer is empty.
  if (!FAnimationTimer) return;
  int angle = FRotationAngle;
  if (!FAnimationAcceleration) {
    FAnimationTimer->SetInterval(kSpinInterval);
    angle += 10;
    if (angle > 350) angle = 0;
  } else {
    // The interval is taken from the angle before stepping: angle 120 gives 10 ms and a step of
    // 10; angle 300 gives 25 ms and a step of 5; angle 0 gives 0, which is raised to the 5 ms
    // floor.
    const int interval = std::max(std::abs(kxRound(angle / 360.0 * 30)), 5);
    FAnimationTimer->SetInterval(Cardinal(interval));
    if (interval <= 20) {
      angle += 10;
      if (angle > 350) angle = 0;
    } else {
      angle += 5;
      if (angle > 355) angle = 0;
    }
  }
  // The setter stores the angle and repaints through ImageChanged.
  SetRotationAngle(angle);
}

// Before the inherited scaling, frame width, radius and a non-zero glyph size are scaled by M/D;
// for example, width 2 at 144/96 becomes 3. A size of 0 stays 0, so the glyph keeps sizing itself
// from the control.
void TkxGPCharImage::ChangeScale(int M, int D, bool isDpiChange) {
  FFrameWidth = MulDiv(FFrameWidth, M, D);
  FFrameRadius = MulDiv(FFrameRadius, M, D);
  if (FImageSize != 0) FImageSize = MulDiv(FImageSize, M, D);
  TkxPanel::ChangeScale(M, D, isDpiChange);
}

void TkxGPCharImage::DrawPanelContent(TCanvas* canvas, const TRect&, bool& handled, TkxsCtrlState) {
  TkxGPFontAwesome* font = SharedIconFont();
  // The font is fetched first but used only if it is non-null; without a canvas handle nothing is
  // drawn.
  if (!canvas || !canvas->Handle()) return;
  const TRect client(0, 0, Width(), Height());
  const DWORD imageColor = ColorToGPColor(ColorToStyleColor(FImageColor, this), FImageColorAlpha);
  TGPGraphics g(canvas->Handle());
  // Spinning draws one degree further than the angle the timer stepped to.
  const int angle = FRotateAnimation ? FRotationAngle + 1 : FRotationAngle;
  auto rotate = [&] {
    // An angle of 0 skips the transform even while spinning, so at 0 the glyph is drawn unrotated
    // rather than at 1 degree.
    if (FRotationAngle == 0) return;
    TGPMatrix m;
    m.RotateAt(REAL(angle), TGPPointF{REAL(Width()) / 2, REAL(Height()) / 2});
    g.SetTransform(&m);
  };

  // Without a frame the glyph fills the whole client area, with no smoothing mode set and no
  // caption drawn.
  if (FFrame == kxgpcfNone) {
    g.SetPixelOffsetMode(PixelOffsetModeHighQuality);
    g.SetInterpolationMode(InterpolationModeHighQuality);
    rotate();
    if (font) font->Draw(&g, imageColor, RectToGPRectF(client), FImageSize, FImageIndex);
    return;
  }

  g.SetSmoothingMode(SmoothingModeHighQuality);
  g.SetPixelOffsetMode(PixelOffsetModeHighQuality);
  g.SetInterpolationMode(InterpolationModeHighQuality);
  // The fill sits 1 pixel inside the client; the outline rectangle is inset by half the pen width,
  // so the centred stroke stays inside. With width 2 on 105 pixels the outline runs from 1 to 104.
  TGPRectF fillRect = RectToGPRectF(client);
  InflateGPRectF(fillRect, -1, -1);
  TGPRectF outlineRect = RectToGPRectF(client);
  if (FFrameWidth > 0) InflateGPRectF(outlineRect, -REAL(FFrameWidth) / 2, -REAL(FFrameWidth) / 2);

  {
    TGPGraphicsPath fill;
    AddFrameShape(fill, fillRect, FFrame, FFrameRadius);
    TGPSolidBrush brush(ColorToGPColor(ColorToStyleColor(FFrameFillColor, this), FFrameFillColorAlpha));
    g.FillPath(&brush, &fill);
  }
  // The rotation starts after the fill and is reset before the outline, so only the glyph turns,
  // never the frame.
  rotate();
  TGPRectF glyphRect = fillRect;
  // On a 105-pixel control with width 2, the fill spans 1..104 and the glyph rectangle is inset 4
  // more on each side, spanning 5..100 (95 wide).
  if (FFrameWidth > 0) InflateGPRectF(glyphRect, -2.0f * REAL(FFrameWidth), -2.0f * REAL(FFrameWidth));
  if (font) font->Draw(&g, imageColor, glyphRect, FImageSize, FImageIndex);
  g.ResetTransform();

  // The outline is drawn last, over the glyph, and always opaque; FrameFillColorAlpha affects only
  // the fill.
  if (FFrameColor != clNone) {
    TGPGraphicsPath outline;
    AddFrameShape(outline, outlineRect, FFrame, FFrameRadius);
    TGPPen pen(ColorToGPColor(ColorToStyleColor(FFrameColor, this), 255), REAL(FFrameWidth));
    g.DrawPath(&pen, &outline);
  }

  // The caption is drawn here only in GDI+ text mode, and only on the frame path, since the
  // frame-less path has already returned.
  if (FDrawTextMode == kxdtmGDIPlus && FShowCaption) {
    String caption;
    GetCaptionText(caption);
    AssignCanvasFont(canvas, Font());
    canvas->Font()->SetColor(GetCaptionColor());
    // FAlignment is clamped to 0..2 before indexing, so an out-of-range value picks the first or
    // last entry.
    static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // The caption box is inset 3 pixels from each client edge.
    TRect r(3, 3, Width() - 3, Height() - 3);
    GPDrawText(&g, nullptr, canvas, 255,
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | kAlign[std::clamp(int(FAlignment), 0, 2)],
               caption, r);
    handled = true;
  }
}

const TClass TkxGPCharImage::Class =
    TClass::Define<TkxGPCharImage, TkxPanel>(u"TkxGPCharImage", [](auto& c) {
      using T = TkxGPCharImage;
      // The stored defaults match the field initialisers, so unchanged values are not written out.
      c.Inherited(u"StyleKind").Default(kxpsTransparent);  // as the constructor sets it
      c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
      c.Property(u"Frame", &T::Frame, &T::SetFrame).Default(kxgpcfNone);
      c.Property(u"FrameRadius", &T::FrameRadius, &T::SetFrameRadius).Default(10);
      c.Property(u"FrameFillColor", &T::FrameFillColor, &T::SetFrameFillColor)
          .Idents(u"TColor")
          .Default(clWindow);
      c.Property(u"FrameFillColorAlpha", &T::FrameFillColorAlpha, &T::SetFrameFillColorAlpha)
          .Default(Byte(255));
      c.Property(u"FrameColor", &T::FrameColor, &T::SetFrameColor).Idents(u"TColor").Default(clBtnFace);
      c.Property(u"FrameWidth", &T::FrameWidth, &T::SetFrameWidth).Default(2);
      c.Property(u"RotationAngle", &T::RotationAngle, &T::SetRotationAngle).Default(0);
      c.Property(u"RotateAnimation", &T::RotateAnimation, &T::SetRotateAnimation).Default(false);
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(2);
      c.Property(u"ImageSize", &T::ImageSize, &T::SetImageSize).Default(0);
      c.Property(u"AnimationAcceleration", &T::AnimationAcceleration, &T::SetAnimationAcceleration)
          .Default(false);
      c.Property(u"ImageColor", &T::ImageColor, &T::SetImageColor).Idents(u"TColor").Default(clBtnText);
      c.Property(u"ImageColorAlpha", &T::ImageColorAlpha, &T::SetImageColorAlpha).Default(Byte(255));
      // DrawTextMode is registered through lambdas over the inherited accessors; with its default
      // of kxdtmGDI this class draws no caption itself.
      c.Property(u"DrawTextMode", [](const T& t) { return t.DrawTextMode(); },
                 [](T& t, TkxDrawTextMode v) { t.SetDrawTextMode(v); })
          .Default(kxdtmGDI);
    });

}  // namespace kx
