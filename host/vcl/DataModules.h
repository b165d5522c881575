// TDataModule: a container without a window for the non-visual components of a program
// (actions, image lists, timers, menus, dialogs), built from its stored description like a
// form (Application->CreateForm or TDataModule::Create<T>), with OnCreate and OnDestroy.
// A data module is a global root: descriptions of other forms and modules name its components
// as "DataModule1.Action1", whichever of them is created first.
#pragma once
#include "host/classes/Component.h"
#include "host/rtl/ScopeGuards.h"
#include "host/gdi/Types.h"

namespace vcl {

class TDataModule : public TComponent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  // A module without content: a module class with a stored description reads it in
  // AfterConstruction (which Application->CreateForm and Create<T> call).
  explicit TDataModule(TComponent* owner);
  // Reads the stored descriptions of the module's class and its ancestors (the embedded
  // resources named like the classes), then raises OnCreate. Runs once.
  void AfterConstruction();
  // Raises OnDestroy while the module and its components are whole.
  void BeforeDestruction() override;
  // A module of class T, constructed and built from its stored description.
  template <class T>
  static T* Create(TComponent* owner) {
    T* m = new T(owner);
    TOnFailure freeOnFailure([m] { delete m; });
    m->AfterConstruction();
    return m;
  }

  // Where and how large a designer showed the module (kept for writing it back).
  TPoint DesignOffset() const { return FDesignOffset; }
  void SetDesignOffset(TPoint v) { FDesignOffset = v; }
  TPoint DesignSize() const { return FDesignSize; }
  void SetDesignSize(TPoint v);
  // The density the module was designed at; a module has no coordinates of its own to scale.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int v);
  // Kept for writing the module back: OnCreate runs once the description is read, OnDestroy
  // before the module's class is torn down, whatever its value (as for forms).
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool v) { FOldCreateOrder = v; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 protected:
  void DefineProperties(TFiler* filer) override;
  virtual void DoCreate();
  virtual void DoDestroy();

 private:
  TPoint FDesignOffset;
  TPoint FDesignSize{215, 150};
  int FPixelsPerInch = 96;
  bool FOldCreateOrder = false;
  bool FConstructed = false;
  bool FBuilt = false;  // its description was read
};

// Registers TDataModule with the class registry.
void RegisterDataModuleClasses();

}  // namespace vcl
