// Data modules: built from their stored descriptions by Application->CreateForm, holding the
// program's non-visual components, and named by the descriptions of forms made before or
// after them.
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/Resources.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/DataModules.h"
#include "host/vcl/Menus.h"
#include "host/vcl/Timers.h"
#include "host/vcl/ToolBars.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

// A module as a program declares one: its handlers are bound by the description.
class TShopModule : public TDataModule {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TShopModule(TComponent* owner) : TDataModule(owner) {}
  static inline int Created = 0;
  static inline int Destroyed = 0;
  static inline int ComponentsAtCreate = -1;
  void ModuleCreate(TObject*) {
    ++Created;
    ComponentsAtCreate = ComponentCount();
  }
  void ModuleDestroy(TObject*) {
    // Its components are still there.
    if (FindComponent(u"Save")) ++Destroyed;
  }
};
const TClass TShopModule::Class = TClass::Define<TShopModule, TDataModule>(u"TShopModule", [](auto& c) {
  c.Method(u"ModuleCreate", &TShopModule::ModuleCreate);
  c.Method(u"ModuleDestroy", &TShopModule::ModuleDestroy);
});

// As a designer writes it: the module's own design properties, and its components' places.
const char kShopModule[] =
    "object Shop: TShopModule\n"
    "  OldCreateOrder = False\n  OnCreate = ModuleCreate\n  OnDestroy = ModuleDestroy\n"
    "  Height = 300\n  Width = 420\n  PixelsPerInch = 120\n"
    "  object Glyphs: TImageList\n    Left = 40\n    Top = 16\n  end\n"
    "  object Actions: TActionList\n    Images = Glyphs\n    Left = 120\n    Top = 16\n"
    "    object Save: TAction\n      Caption = '&Save'\n      Hint = 'Save the order'\n    end\n"
    "  end\n"
    "  object Menu: TMainMenu\n    Images = Glyphs\n    Left = 200\n    Top = 16\n"
    "    object FileItem: TMenuItem\n      Caption = '&File'\n"
    "      object SaveItem: TMenuItem\n        Action = Save\n      end\n    end\n  end\n"
    "  object Clock: TTimer\n    Enabled = False\n    Left = 280\n    Top = 16\n  end\n"
    "end\n";

// A module whose description fails once its OnDestroy has been bound.
class TBrokenModule : public TDataModule {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TBrokenModule(TComponent* owner) : TDataModule(owner) {}
  static inline int Destroyed = 0;
  void ModuleDestroy(TObject*) { ++Destroyed; }
};
const TClass TBrokenModule::Class = TClass::Define<TBrokenModule, TDataModule>(u"TBrokenModule", [](auto& c) {
  c.Method(u"ModuleDestroy", &TBrokenModule::ModuleDestroy);
});
const char kBrokenModule[] =
    "object Broken: TBrokenModule\n  OnDestroy = ModuleDestroy\n"
    "  object Acts: TActionList\n    Images = Nowhere\n  end\nend\n";

// The window of the program, naming the module's components.
const char16_t kOrderForm[] =
    u"object Orders: TForm\n  Caption = 'Orders'\n  ClientHeight = 120\n  ClientWidth = 240\n"
    u"  Menu = Shop.Menu\n"
    u"  object Bar: TToolBar\n    Images = Shop.Glyphs\n  end\n"
    u"  object SaveButton: TButton\n    Left = 8\n    Top = 40\n    Action = Shop.Save\n  end\n"
    u"end\n";

class DataModules : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    static const bool registered = [] {
      RegisterGraphicsClasses();
      RegisterActionClasses();
      RegisterMenuClasses();
      RegisterTimerClasses();
      RegisterToolBarClasses();
      RegisterDataModuleClasses();
      RegisterResource("RCDATA", "TSHOPMODULE", reinterpret_cast<const Byte*>(kShopModule), sizeof kShopModule - 1);
      RegisterResource("RCDATA", "TBROKENMODULE", reinterpret_cast<const Byte*>(kBrokenModule),
                       sizeof kBrokenModule - 1);
      return true;
    }();
    (void)registered;
    TShopModule::Created = TShopModule::Destroyed = 0;
    TShopModule::ComponentsAtCreate = -1;
  }
  static TForm* OrderForm() { return dynamic_cast<TForm*>(ReadComponentFromText(kOrderForm, nullptr, u"orders.dfm")); }
};

TEST_F(DataModules, CreateFormBuildsTheModuleRaisesItsEventsAndWritesItBack) {
  TShopModule* shop = reinterpret_cast<TShopModule*>(1);
  Application->CreateForm(shop);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Owner(), static_cast<TComponent*>(Application));
  EXPECT_EQ(Application->MainForm(), nullptr) << "a module never becomes the main form";
  EXPECT_EQ(TShopModule::Created, 1);
  EXPECT_EQ(TShopModule::ComponentsAtCreate, 7) << "OnCreate runs once the components are read";
  auto* save = dynamic_cast<TAction*>(shop->FindComponent(u"Save"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Owner(), static_cast<TComponent*>(shop));
  EXPECT_EQ(dynamic_cast<TMenuItem*>(shop->FindComponent(u"SaveItem"))->Caption(), u"&Save");
  EXPECT_EQ(shop->DesignSize(), TPoint(420, 300));
  EXPECT_EQ(shop->PixelsPerInch(), 120);
  EXPECT_EQ(shop->FindComponent(u"Clock")->DesignInfo(), (16 << 16) | 280);

  String text = WriteComponentText(shop);
  for (const char16_t* line : {u"OnCreate = ModuleCreate", u"Height = 300", u"Width = 420",
                               u"PixelsPerInch = 120", u"object Clock: TTimer", u"Action = Save"})
    EXPECT_NE(text.find(line), String::npos) << StringToUtf8(line) << " in\n" << StringToUtf8(text);

  delete shop;
  EXPECT_EQ(TShopModule::Destroyed, 1) << "OnDestroy runs while the components are there";

  // A description that fails: the module is freed, the reference cleared, and OnDestroy
  // (named before the error) is not raised for a module that never saw OnCreate.
  TBrokenModule* broken = reinterpret_cast<TBrokenModule*>(1);
  EXPECT_THROW(Application->CreateForm(broken), EReadError);
  EXPECT_EQ(broken, nullptr);
  EXPECT_EQ(TBrokenModule::Destroyed, 0);
  EXPECT_EQ(FindGlobalComponent(u"Broken"), nullptr);
}

TEST_F(DataModules, AFormNamesTheModulesComponentsWhicheverIsMadeFirst) {
  // The module first: the references resolve as the form is read.
  auto* shop = TDataModule::Create<TShopModule>(nullptr);
  std::unique_ptr<TForm> before(OrderForm());
  auto* save = shop->Find<TAction>(u"Save");
  EXPECT_EQ(before->Find<TButton>(u"SaveButton")->Action(), save);
  EXPECT_EQ(before->Menu(), shop->FindComponent(u"Menu"));
  delete shop;
  // Freed, the module's components leave the form's properties.
  EXPECT_EQ(before->Find<TButton>(u"SaveButton")->Action(), nullptr);
  EXPECT_EQ(before->Menu(), nullptr);
  EXPECT_EQ(before->Find<TToolBar>(u"Bar")->Images(), nullptr);

  // The form first: its references wait for the module, and are set when it is read.
  std::unique_ptr<TForm> after(OrderForm());
  std::vector<String> pending = PendingGlobalReferences();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0], u"orders.dfm: line 5, column 10: Orders.Menu = Shop.Menu");
  EXPECT_EQ(after->Find<TButton>(u"SaveButton")->Action(), nullptr);
  // A form freed meanwhile takes its waiting references with it.
  delete OrderForm();
  EXPECT_EQ(PendingGlobalReferences().size(), 3u);

  shop = TDataModule::Create<TShopModule>(nullptr);
  EXPECT_TRUE(PendingGlobalReferences().empty());
  auto* button = after->Find<TButton>(u"SaveButton");
  EXPECT_EQ(button->Action(), shop->FindComponent(u"Save"));
  EXPECT_EQ(button->Caption(), u"&Save") << "the action's caption reached the button";
  EXPECT_EQ(after->Find<TToolBar>(u"Bar")->Images(), shop->Find<TCustomImageList>(u"Glyphs"));
  EXPECT_EQ(after->Menu(), shop->FindComponent(u"Menu"));
  delete shop;
}

TEST_F(DataModules, AReferenceToAComponentTheModuleLacksIsReportedAndAPlainUnknownNameStillFails) {
  std::unique_ptr<TForm> form(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object Orders: TForm\n  object B: TButton\n    Action = Shop.Nothing\n  end\nend\n", nullptr, u"o.dfm")));
  std::unique_ptr<TShopModule> shop(TDataModule::Create<TShopModule>(nullptr));
  ASSERT_EQ(PendingGlobalReferences().size(), 1u);
  EXPECT_EQ(PendingGlobalReferences()[0], u"o.dfm: line 3, column 14: B.Action = Shop.Nothing");
  form.reset();
  EXPECT_TRUE(PendingGlobalReferences().empty());
  EXPECT_THROW(ReadComponentFromText(u"object F: TForm\n  object B: TButton\n    Action = Nothing\n  end\nend\n",
                                     nullptr, u"p.dfm"),
               EReadError);
}

}  // namespace
}  // namespace vcl::formstest
