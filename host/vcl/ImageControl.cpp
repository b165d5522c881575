// TImage.
#include "host/vcl/ImageControl.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/Picture.h"
#include "host/vcl/Icons.h"

namespace vcl {

// The properties stored in descriptions; Picture has no default, so it is always compared by
// content.
const TClass TImage::Class = TClass::Define<TImage, TGraphicControl>(u"TImage", [](auto& c) {
  c.Property(u"Center", &TImage::Center, &TImage::SetCenter).Default(false);
  c.Property(u"Picture", &TImage::Picture, &TImage::SetPicture);
  c.Property(u"Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
  c.Property(u"Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  c.Property(u"Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
});

void RegisterImageClasses() {
  // Registration runs once even when called from several places or threads; the graphics classes
  // are registered first.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterGraphicsClasses();
    RegisterClasses({&TImage::Class, &TIcon::Class});
  });
}

// The default size is 105 × 105. Every change of the picture goes through PictureChanged: it
// re-applies transparency, autosizes and repaints.
TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
  FControlStyle.Include(csReplicatable);
  FWidth = 105;
  FHeight = 105;
  FPicture->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
}

// The handler is detached because the picture is destroyed after this body runs and must not call
// back into this image.
TImage::~TImage() { FPicture->SetOnChange(TNotifyEvent()); }

// The picture's content is copied; FPicture stays the same object, so its change handler remains
// attached.
void TImage::SetPicture(TPicture* v) { FPicture->Assign(v); }

void TImage::PictureChanged(TObject*) {
  ApplyTransparent();
  // Autosizing is skipped for an empty picture, which keeps the control's size.
  if (FAutoSize && FPicture->Width() > 0) AdjustSize();
  Invalidate();
}

void TImage::SetCenter(bool v) {
  if (v == FCenter) return;
  FCenter = v;
  Invalidate();
}

void TImage::SetStretch(bool v) {
  if (v == FStretch) return;
  FStretch = v;
  Invalidate();
}

void TImage::SetProportional(bool v) {
  if (v == FProportional) return;
  FProportional = v;
  Invalidate();
}

void TImage::SetTransparent(bool v) {
  if (v == FTransparent) return;
  FTransparent = v;
  ApplyTransparent();
  Invalidate();
}

void TImage::ApplyTransparent() {
  // A bitmap keys out its transparent colour only when asked; PNG pictures and icons always
  // show their alpha.
  if (auto* bitmap = dynamic_cast<TBitmap*>(FPicture->Graphic()); bitmap && bitmap->Transparent() != FTransparent)
    bitmap->SetTransparent(FTransparent);
}

bool TImage::CanAutoSize(int& newWidth, int& newHeight) {
  // An empty picture leaves the proposed size as it is but still allows the resize.
  if (FPicture->Width() <= 0 || FPicture->Height() <= 0) return true;
  newWidth = FPicture->Width();
  newHeight = FPicture->Height();
  return true;
}

TRect TImage::DestRect() const {
  const int cw = ClientWidth(), ch = ClientHeight();
  int w = FPicture->Width(), h = FPicture->Height();
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  // Proportional without Stretch scales only pictures larger than the client; smaller ones keep
  // their size.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional) {
      // The larger scale that fits both sides.
      if (Int64(cw) * h <= Int64(ch) * w) {
        h = int(Int64(h) * cw / w);
        w = cw;
      } else {
        w = int(Int64(w) * ch / h);
        h = ch;
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r = TRect::FromSize(0, 0, w, h);
  // Without scaling, a picture larger than the client gets a negative offset and is cut equally on
  // both sides.
  if (FCenter) r.Offset((cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  TCanvas* c = Canvas();
  TGraphic* g = FPicture->Graphic();
  if (!g || g->Empty()) return;
  // StretchDraw scales the graphic only when DestRect differs from its own size.
  c->StretchDraw(DestRect(), g);
}

}  // namespace vcl
