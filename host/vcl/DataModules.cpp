// TDataModule: see DataModules.h.
#include "host/vcl/DataModules.h"

#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/vcl/Controls.h"

namespace vcl {

const TClass TDataModule::Class = TClass::Define<TDataModule, TComponent>(u"TDataModule", [](auto& c) {
  c.Property(u"OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder)
      .Default(false);
  c.Property(u"OnCreate", &TDataModule::OnCreate);
  c.Property(u"OnDestroy", &TDataModule::OnDestroy);
  c.Property(
      u"Height", [](const TDataModule& m) { return m.FDesignSize.Y; },
      [](TDataModule& m, int v) { m.SetDesignSize({m.FDesignSize.X, v}); });
  c.Property(
      u"Width", [](const TDataModule& m) { return m.FDesignSize.X; },
      [](TDataModule& m, int v) { m.SetDesignSize({v, m.FDesignSize.Y}); });
  c.Property(u"PixelsPerInch", &TDataModule::PixelsPerInch, &TDataModule::SetPixelsPerInch).Default(96);
});

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {
  // Descriptions of other roots may name this module's components.
  RegisterGlobalRoot(this);
}

void TDataModule::AfterConstruction() {
  if (FConstructed) return;
  FConstructed = true;
  InitInheritedComponent(this, &TDataModule::Class);
  FBuilt = true;
  DoCreate();
}

void TDataModule::BeforeDestruction() {
  // A module whose description failed never saw OnCreate, and sees no OnDestroy either.
  if (FBuilt && !ComponentState().Contains(csDestroying)) DoDestroy();
  TComponent::BeforeDestruction();
}

void TDataModule::SetDesignSize(TPoint v) {
  // A size no designer could show is not kept.
  if (v.X < 0 || v.Y < 0) return;
  FDesignSize = v;
}

void TDataModule::SetPixelsPerInch(int v) {
  if (v > 0) FPixelsPerInch = v;
}

void TDataModule::DefineProperties(TFiler* filer) {
  // Left and Top (the design offset of older designers) are the component's DesignInfo.
  TComponent::DefineProperties(filer);
  // The offset other designers store under their own names, and their version.
  auto offset = [this](bool horizontal) {
    return [this, horizontal](TReader& r) {
      int v = r.ReadInteger();
      (horizontal ? FDesignOffset.X : FDesignOffset.Y) = v;
    };
  };
  auto writeOffset = [this](bool horizontal) {
    return [this, horizontal](TWriter& w) { w.WriteInteger(horizontal ? FDesignOffset.X : FDesignOffset.Y); };
  };
  const bool stored = FDesignOffset.X != 0 || FDesignOffset.Y != 0;
  filer->DefineProperty(u"HorizontalOffset", offset(true), writeOffset(true), stored);
  filer->DefineProperty(u"VerticalOffset", offset(false), writeOffset(false), stored);
  filer->DefineProperty(u"LCLVersion", nullptr, nullptr, false);
}

void TDataModule::DoCreate() { OnCreate(this); }
void TDataModule::DoDestroy() { OnDestroy(this); }

void RegisterDataModuleClasses() {
  static const bool done = [] {
    RegisterClass(&TDataModule::Class);
    return true;
  }();
  (void)done;
}

}  // namespace vcl
