// TPicture.
#include "host/graphics/Picture.h"

#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/Codecs.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/PngImage.h"
#include "host/rtl/Streams.h"
#include "host/rtl/SysUtils.h"

namespace vcl {

const TClass TPicture::Class = TClass::Define<TPicture, TPersistent>(u"TPicture");

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }
int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

// Replaces and destroys any previous graphic. It routes the new graphic's OnChange through
// GraphicChanged, then announces the change once, even when the new graphic is null.
void TPicture::Take(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  if (FGraphic) FGraphic->SetOnChange(TNotifyEvent(this, &TPicture::GraphicChanged));
  GraphicChanged(this);
}

// Sends the picture, not the graphic, as the sender.
void TPicture::GraphicChanged(TObject*) { FOnChange(this); }

void TPicture::SetGraphic(TGraphic* v) {
  if (v == FGraphic.get()) return;
  if (!v) {
    Take(nullptr);
    return;
  }
  // Builds a new object of v's own class and assigns v into it, so the picture owns a copy and
  // never the caller's object.
  std::unique_ptr<TGraphic> copy(dynamic_cast<TGraphic*>(v->ClassType()->Create()));
  if (!copy) throw EInvalidGraphic(u"Cannot copy a picture of class " + String(v->ClassName()));
  copy->Assign(v);
  Take(std::move(copy));
}

void TPicture::Assign(TPersistent* source) {
  if (!source) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<TPicture*>(source)) {
    // Assigning a picture to itself changes nothing and fires no change.
    if (p != this) SetGraphic(p->Graphic());
  } else if (auto* g = dynamic_cast<TGraphic*>(source)) {
    SetGraphic(g);
  } else {
    TPersistent::Assign(source);
  }
}

void TPicture::LoadFromFile(const String& fileName) {
  std::unique_ptr<TGraphic> g;
  {
    // The probe stream is scoped so that the file is closed before LoadFromFile opens it again.
    // Files shorter than 8 bytes give a smaller n, which the signature checks receive.
    TFileStream probe(fileName, fmOpenRead);
    Byte head[8] = {};
    const Int64 n = probe.Read(head, sizeof head);
    if (IsPngSignature(head, size_t(n))) g = std::make_unique<TPngImage>();
    else if (IsBmpSignature(head, size_t(n)) || (n >= 2 && head[0] == 'B' && head[1] == 'M')) g = std::make_unique<TBitmap>();
    else throw EInvalidGraphic(fileName + u": not a PNG or bitmap picture");
  }
  g->LoadFromFile(fileName);
  Take(std::move(g));
}

void TPicture::DefineProperties(TFiler* filer) {
  // The property is written only when a non-empty graphic is present. Its data is one length byte,
  // that many bytes of UTF-8 class name, then the graphic's own data.
  filer->DefineBinaryProperty(
      u"Data",
      [this](TStream& s) {
        Byte length = 0;
        // A zero length byte counts as a missing class name.
        if (s.Read(&length, 1) != 1 || length == 0) throw EReadError("Picture data without a class name");
        std::string name(length, '\0');
        if (s.Read(name.data(), length) != length) throw EReadError("Picture data cut short in its class name");
        const String className = Utf8ToString(name);
        const TClass* cls = GetClass(className);
        // The class must be registered, derive from TGraphic and be creatable; otherwise
        // EReadError is raised before any object is created.
        if (!cls || !cls->InheritsFrom(&TGraphic::Class) || !cls->CanCreate())
          throw EReadError(u"Picture class " + className + u" is not a registered picture class");
        std::unique_ptr<TGraphic> g(dynamic_cast<TGraphic*>(cls->Create()));
        if (!g) throw EReadError(u"Picture class " + className + u" made no picture");
        g->ReadData(&s);
        Take(std::move(g));
      },
      [this](TStream& s) {
        const std::string name = StringToUtf8(FGraphic->ClassName());
        const Byte length = Byte(name.size());
        s.WriteBuffer(&length, 1);
        s.WriteBuffer(name.data(), length);
        FGraphic->WriteData(&s);
      },
      FGraphic && !FGraphic->Empty());
}

}  // namespace vcl
