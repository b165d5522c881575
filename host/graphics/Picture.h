// TPicture: a holder of any picture class (bitmap, PNG, icon ...), stored in window
// descriptions as "Picture.Data": the class name (a length byte, then the name) followed by
// that class's own stored data.
#pragma once
#include <memory>

#include "host/classes/Persistent.h"

namespace vcl {

class TGraphic;

class TPicture : public TPersistent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  TPicture();
  ~TPicture() override;

  // The picture held (owned), or nullptr.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // A copy of `v` (nullptr: none).
  void SetGraphic(TGraphic* v);
  int Width() const;
  int Height() const;
  // From another picture or a graphic.
  void Assign(TPersistent* source) override;
  // A file whose signature tells PNG from a bitmap; failures name the file.
  void LoadFromFile(const String& fileName);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& e) { FOnChange = e; }

  // "Data", written when a picture is held. A class that is not a registered picture class
  // raises EReadError naming it.
  void DefineProperties(TFiler* filer) override;

 private:
  void Take(std::unique_ptr<TGraphic> graphic);
  void GraphicChanged(TObject* sender);
  std::unique_ptr<TGraphic> FGraphic;
  TNotifyEvent FOnChange;
};

}  // namespace vcl
