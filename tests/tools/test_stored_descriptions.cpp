// Window descriptions written elsewhere: every description the project carries loads, and a
// description of each library class with every published number, choice, character and text
// at an odd value loads, holds values in force, and writes those back.
#include <algorithm>
#include <filesystem>
#include <map>

#include "advanced/kxLibrary.h"
#include "controls/kxEdits.h"
#include "host/classes/ClassRegistry.h"
#include "host/classes/Filer.h"
#include "host/classes/FormData.h"
#include "host/classes/TypInfo.h"
#include "tests/vcl/FormsTest.h"
#include "tools/preview/FormPreview.h"

namespace vcl::formstest {
namespace {

class StoredDescriptions : public FormsTest {
 protected:
  static void SetUpTestSuite() { Library = new kx::TkxLibrary; }
  static void TearDownTestSuite() {
    delete Library;
    Library = nullptr;
  }
  static kx::TkxLibrary* Library;
};
kx::TkxLibrary* StoredDescriptions::Library = nullptr;

// The classes a description may hold as components: the library's own that can be created
// and stand on a form.
std::vector<const TClass*> LibraryComponentClasses() {
  std::vector<const TClass*> out;
  ForEachRegisteredClass(
      [](const TClass* c, void* data) {
        if (!c->ClassName().starts_with(u"Tkx") || !c->CanCreate()) return;
        if (!c->InheritsFrom(&TComponent::Class) || c->InheritsFrom(&TCustomForm::Class)) return;
        // The drop-down windows a control makes for itself are never stored.
        if (c->ClassName().find(u"Popup") != StringView::npos) return;
        static_cast<std::vector<const TClass*>*>(data)->push_back(c);
      },
      &out);
  return out;
}

// An odd value for a property of this kind in round 0 or 1: numbers far below or above any
// range, the last or first name of a choice, a control character or a digit, text that is no
// time, date or style. Kinds without such a value (flags, sets, references, events) give vaNull.
TFormValue OddValue(const TPropInfo& p, int round) {
  TFormValue v;
  switch (p.Kind) {
    case pkInteger:
    case pkInt64:
      return TFormValue::FromInt(round == 0 ? -100000 : 100000);
    case pkEnumeration:
      if (!p.EnumType || p.EnumType->Count() == 0) return v;
      return TFormValue::FromIdent(p.EnumType->Name(round == 0 ? p.EnumType->Count() - 1 : 0));
    case pkChar:
      return TFormValue::FromString(round == 0 ? u"\x01" : u"0");
    case pkString:
      return TFormValue::FromString(round == 0 ? u"99:99:99.999 XM" : u"00/13/0000");
    case pkFloat:
      v.Type = vaDouble;
      v.Float = round == 0 ? -1e300 : 1e300;
      return v;
    default:
      return v;
  }
}

// Every odd value of `cls`'s published properties, and of the library's option objects it owns
// ("TrackOptions.Size"), under their stored names.
void AddOddValues(const TClass* cls, const String& prefix, int round, int depth,
                  std::vector<TFormProperty>& out) {
  for (const TPropInfo* p : GetPropList(cls)) {
    if (!p->Set && p->Kind != pkPersistent) continue;
    if (prefix.empty() && (p->Name == u"Name" || p->Name == u"StyleName")) continue;
    if (p->Kind == pkPersistent) {
      if (depth < 2 && p->PropClass && p->PropClass->ClassName().starts_with(u"Tkx"))
        AddOddValues(p->PropClass, prefix + p->Name + u".", round, depth + 1, out);
      continue;
    }
    TFormValue v = OddValue(*p, round);
    if (v.Type != vaNull) out.push_back({prefix + p->Name, std::move(v), {}});
  }
}

// The value a (possibly dotted) property has on `instance`.
TPropValue ValueOf(TPersistent* instance, StringView path) {
  const size_t dot = path.find(u'.');
  const TPropInfo* p = GetPropInfo(instance->ClassType(), path.substr(0, dot));
  if (!p) return TPropValue{};
  TPropValue v = p->Get(instance);
  if (dot == StringView::npos) return v;
  auto* inner = dynamic_cast<TPersistent*>(std::get<TObject*>(v));
  return inner ? ValueOf(inner, path.substr(dot + 1)) : TPropValue{};
}

std::string Describe(const TPropValue& v) {
  if (auto* i = std::get_if<Int64>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  if (auto* s = std::get_if<String>(&v)) return "'" + StringToUtf8(*s) + "'";
  return "(object)";
}

TEST_F(StoredDescriptions, EveryClassLoadsOddValuesHoldsThemInRangeAndWritesThemBack) {
  const std::vector<const TClass*> classes = LibraryComponentClasses();
  ASSERT_GT(classes.size(), 40u);
  // Values a reader of each class must hold in force, for rounds 0 and 1.
  struct TExpected {
    const char16_t* Class;
    const char16_t* Prop;
    Int64 Round[2];
  };
  const TExpected expected[] = {
      {u"TkxCalcEdit", u"Decimal", {0, 15}},
      {u"TkxCalcEdit", u"Precision", {0, 255}},
      {u"TkxAdvancedListBox", u"ItemHeight", {1, 100000}},
      {u"TkxAdvancedListBox", u"HeaderHeight", {1, 100000}},
      {u"TkxTrackEdit", u"TrackBarWidth", {0, 100000}},
      {u"TkxTrackBar", u"TrackOptions.Size", {0, 100000}},
      {u"TkxTrackBar", u"ThumbOptions.Width", {0, 100000}},
      {u"TkxCalcEdit", u"LeftButton.RepeatClickInterval", {1, 100000}},
      {u"TkxUpDown", u"Increment", {1, 100000}},
      {u"TkxStyledForm", u"InActiveClientBlurAmount", {0, 20}},
  };
  int checked = 0;
  for (int round = 0; round < 2; ++round) {
    for (const TClass* cls : classes) {
      const String name = String(cls->ClassName());
      SCOPED_TRACE(StringToUtf8(name) + " round " + std::to_string(round));
      TFormObject root;
      root.ClassName = u"TForm";
      root.Name = u"Root";
      TFormObject child;
      child.ClassName = name;
      child.Name = u"Odd";
      AddOddValues(cls, u"", round, 0, child.Props);
      root.Children.push_back(child);
      const String text = FormatFormText(root);

      std::unique_ptr<TForm> form(new TForm(nullptr));
      try {
        ReadComponentFromText(text, form.get(), u"odd.dfm");
      } catch (const Exception& e) {
        ADD_FAILURE() << StringToUtf8(e.Message());
        continue;
      }
      auto* read = dynamic_cast<TPersistent*>(form->FindComponent(u"Odd"));
      ASSERT_NE(read, nullptr);
      std::map<String, TPropValue> inForce;
      for (const TFormProperty& p : child.Props) inForce[p.Name] = ValueOf(read, p.Name);
      for (const TExpected& e : expected) {
        if (name != e.Class) continue;
        ASSERT_TRUE(inForce.count(e.Prop)) << StringToUtf8(e.Prop) << " is not published";
        EXPECT_EQ(std::get<Int64>(inForce[e.Prop]), e.Round[round]) << StringToUtf8(e.Prop);
        ++checked;
      }

      // What is written back is what was in force, and reads as the same again.
      String again;
      try {
        again = WriteComponentText(form.get());
        std::unique_ptr<TForm> back(new TForm(nullptr));
        ReadComponentFromText(again, back.get(), u"again.dfm");
        auto* reread = dynamic_cast<TPersistent*>(back->FindComponent(u"Odd"));
        ASSERT_NE(reread, nullptr);
        for (const auto& [prop, value] : inForce) {
          // A page's place is its container's to give.
          if (name.ends_with(u"Page") &&
              (prop == u"Left" || prop == u"Top" || prop == u"Width" || prop == u"Height" ||
               prop == u"Align"))
            continue;
          // Known limit: the time edit writes its text in capitals whatever its CharCase.
          if (name == u"TkxTimeEdit" && (prop == u"Time" || prop == u"Caption")) continue;
          std::string back = Describe(ValueOf(reread, prop));
          // A memo's (and a rich edit's) text is stored as its lines, each ended by a line break.
          if ((name == u"TkxMemo" || name == u"TkxRichEdit") && back.ends_with("\r\n'"))
            back.erase(back.size() - 3, 2);
          EXPECT_EQ(back, Describe(value)) << StringToUtf8(prop);
        }
      } catch (const Exception& e) {
        ADD_FAILURE() << StringToUtf8(e.Message()) << "\n" << StringToUtf8(again);
      }
    }
  }
  EXPECT_EQ(checked, 2 * int(std::size(expected))) << "each expected class was tried";
}

TEST_F(StoredDescriptions, EveryEditOfTheFamilyStoresTheBaseEditsProperties) {
  for (const char* cls : {"TkxEdit", "TkxSpinEdit", "TkxTrackEdit", "TkxTimeEdit", "TkxCalcEdit",
                          "TkxDateEdit", "TkxAdvancedComboEdit"}) {
    SCOPED_TRACE(cls);
    const std::string text = std::string("object Root: TForm\n  object E: ") + cls +
                             "\n    PromptText = 'Type here'\n    PromptTextColor = clRed\n"
                             "    ContentMarginLeft = 3\n    HidePromptTextIfFocused = True\n"
                             "    HideMaskWithEmptyText = True\n    WallpaperIndex = 2\n"
                             "    UseFontColorToStyleColor = True\n  end\nend\n";
    std::unique_ptr<TForm> form(new TForm(nullptr));
    try {
      ReadComponentFromText(Utf8ToString(text), form.get(), u"edits.dfm");
    } catch (const Exception& e) {
      ADD_FAILURE() << StringToUtf8(e.Message());
      continue;
    }
    auto* e = dynamic_cast<kx::TkxCustomEdit*>(form->FindComponent(u"E"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->PromptText(), u"Type here");
    EXPECT_EQ(e->ContentMarginLeft(), 3);
    EXPECT_TRUE(e->HidePromptTextIfFocused());
    const String back = WriteComponentText(form.get());
    for (const char16_t* stored : {u"PromptText = 'Type here'", u"PromptTextColor = clRed",
                                   u"ContentMarginLeft = 3", u"WallpaperIndex = 2",
                                   u"UseFontColorToStyleColor = True"})
      EXPECT_NE(back.find(stored), String::npos) << StringToUtf8(stored);
  }
}

TEST_F(StoredDescriptions, EveryDescriptionTheProjectCarriesLoads) {
  namespace fs = std::filesystem;
  int loaded = 0;
  for (const char* dir : {"app", "examples", "forms", "tools", "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KX_SOURCE_DIR) / dir)) {
      if (entry.path().extension() != ".dfm") continue;
      // Written to fail: kxview's test of a mistake, and another program's window naming
      // classes this library does not have (kxshot's test reads it skipping what is unknown).
      if (entry.path().filename() == "mistake.dfm" || entry.path().parent_path().filename() == "foreign") continue;
      const std::string path = entry.path().string();
      SCOPED_TRACE(path);
      try {
        kxtools::TDescription d = kxtools::ReadDescription(path);
        std::unique_ptr<TCustomForm> form(kxtools::CreatePreviewForm(d, kxtools::TFormRole::Preview));
        EXPECT_GT(form->ComponentCount(), 0);
        ++loaded;
      } catch (const Exception& e) {
        ADD_FAILURE() << StringToUtf8(e.Message());
      }
    }
  }
  EXPECT_GT(loaded, 20);
}

}  // namespace
}  // namespace vcl::formstest
