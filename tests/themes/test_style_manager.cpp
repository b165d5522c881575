// The style registry: names and order, switching, loading and rejecting style files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "host/rtl/Resources.h"
#include "host/rtl/Streams.h"
#include "host/themes/CustomStyle.h"
#include "host/themes/StyleManager.h"
#include "host/themes/format/StyleFormat.h"

using namespace vcl;

namespace {

// PackedStyle puts the name in a first `style` block, appends the optional body on the lines after
// it and packs the whole source, so each test can load a stream whose style name it chooses.
std::vector<Byte> PackedStyle(const std::string& name, const std::string& body = "") {
  return PackStyleSource("style { name: \"" + name + "\" }\n" + body);
}

// Restores the system style and removes what a test registered.
struct TRegistryGuard {
  // The names are captured when the guard is built, so a guard declared first in a test records
  // the registry as it was before that test loaded anything.
  std::vector<String> Before = TStyleManager::StyleNames();
  ~TRegistryGuard() {
    // The switch back comes before the unregistering loop because UnRegisterStyle refuses the
    // active style. The reporter is cleared so later failures cannot reach a lambda that captured
    // this test's locals.
    TStyleManager::SetStyle(u"Windows");
    TStyleManager::SetErrorReporter(nullptr);
    // Any name missing from Before was registered by the test and is removed.
    for (const String& n : TStyleManager::StyleNames())
      if (std::find(Before.begin(), Before.end(), n) == Before.end())
        TStyleManager::UnRegisterStyle(TStyleManager::Style(n));
  }
};

}  // namespace

TEST(StyleManager, SystemStyleFirstThenEmbeddedStylesInRegistrationOrder) {
  std::vector<String> names = TStyleManager::StyleNames();
  const std::vector<String> expected = {u"Windows", u"Aqua Light Slate", u"Glow", u"Sky",
                                        u"Tablet Dark", u"Windows10", u"Windows10 Dark"};
  EXPECT_EQ(names, expected);
  // The system style is not a VCLSTYLE resource, so the resources count one less than the names.
  EXPECT_EQ(ResourceNames(u"VCLSTYLE").size() + 1, names.size());
  TCustomStyleServices* sys = TStyleManager::SystemStyle();
  EXPECT_TRUE(sys->IsSystemStyle());
  EXPECT_EQ(sys->Name(), u"Windows");
  EXPECT_EQ(TStyleManager::ActiveStyle(), sys);
  EXPECT_EQ(StyleServices(), sys);
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
  // Lookup ignores case: "WINDOWS" finds the style named "Windows".
  EXPECT_EQ(TStyleManager::Style(u"WINDOWS"), sys);
  // Index 0 is the system style, checked above, so the loop covers only the embedded styles.
  for (size_t i = 1; i < names.size(); ++i) {
    TCustomStyleServices* s = TStyleManager::Style(names[i]);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsSystemStyle());
    EXPECT_EQ(s->Name(), names[i]);
  }
}

TEST(StyleManager, SwitchingNotifiesAndUnknownNamesFail) {
  TRegistryGuard guard;
  std::vector<Byte> packed = PackedStyle("Switch Test", "button.push { fill: #010203 }\n");
  TBytesStream stream(packed);
  // Loading registers the style and returns its services without making it active.
  TCustomStyleServices* custom = TStyleManager::LoadFromStream(stream);

  std::vector<std::pair<TCustomStyleServices*, TCustomStyleServices*>> calls;
  int id = TStyleManager::AddStyleChangedHandler(
      [&](TCustomStyleServices* a, TCustomStyleServices* b) { calls.push_back({a, b}); });
  // The lower-case name still selects "Switch Test". The handler receives the previous style and
  // then the new one.
  TStyleManager::SetStyle(u"switch test");
  EXPECT_EQ(TStyleManager::ActiveStyle(), custom);
  EXPECT_TRUE(TStyleManager::IsCustomStyleActive());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, TStyleManager::SystemStyle());
  EXPECT_EQ(calls[0].second, custom);
  TStyleManager::SetStyle(custom);  // already active: no notification
  EXPECT_EQ(calls.size(), 1u);

  // An unknown name raises, names the style and leaves the active style alone.
  try {
    TStyleManager::SetStyle(u"No Such Style");
    ADD_FAILURE() << "no exception";
  } catch (const EStyleEngineException& e) {
    EXPECT_NE(std::string(e.what()).find("No Such Style"), std::string::npos) << e.what();
  }
  EXPECT_EQ(TStyleManager::ActiveStyle(), custom);

  std::vector<String> reported;
  TStyleManager::SetErrorReporter([&](const String& m) { reported.push_back(m); });
  EXPECT_FALSE(TStyleManager::TrySetStyle(u"No Such Style", true));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find(u"No Such Style"), String::npos);
  EXPECT_FALSE(TStyleManager::TrySetStyle(u"No Such Style", false));
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(TStyleManager::ActiveStyle(), custom);
  // The handler is still registered, so this switch back to the system style is the second
  // notification.
  EXPECT_TRUE(TStyleManager::TrySetStyle(u"Windows"));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].second, TStyleManager::SystemStyle());
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());

  // Once the handler is removed, the switch to custom adds nothing to calls.
  TStyleManager::RemoveStyleChangedHandler(id);
  TStyleManager::SetStyle(custom);
  EXPECT_EQ(calls.size(), 2u);
  // The active style cannot be removed; an inactive one can.
  EXPECT_FALSE(TStyleManager::UnRegisterStyle(custom));
  TStyleManager::SetStyle(u"Windows");
  EXPECT_TRUE(TStyleManager::UnRegisterStyle(custom));
  EXPECT_EQ(TStyleManager::Style(u"Switch Test"), nullptr);
  // The system style, active at this point, is refused as well.
  EXPECT_FALSE(TStyleManager::UnRegisterStyle(TStyleManager::SystemStyle()));
}

TEST(StyleManager, LoadingRegistersAtTheEndOrNothingAtAll) {
  TRegistryGuard guard;
  size_t count = TStyleManager::StyleNames().size();
  std::vector<Byte> good = PackedStyle("Loaded One");
  TBytesStream s1(good);
  TStyleInfo info;
  EXPECT_TRUE(TStyleManager::IsValidStyle(s1, &info));
  EXPECT_EQ(info.Name, u"Loaded One");
  EXPECT_EQ(TStyleManager::StyleNames().size(), count);  // checking registers nothing
  s1.SetPosition(0);
  TStyleManager::LoadFromStream(s1);
  // A newly loaded style is appended after every existing name.
  EXPECT_EQ(TStyleManager::StyleNames().back(), u"Loaded One");

  // The same name again, in any case, and the system style's name are refused.
  for (const char* name : {"Loaded One", "LOADED ONE", "Windows"}) {
    std::vector<Byte> dup = PackedStyle(name);
    TBytesStream s(dup);
    EXPECT_THROW(TStyleManager::LoadFromStream(s), EStyleEngineException) << name;
  }
  // Bad data of every kind: nothing registered, the message names the origin.
  std::vector<std::vector<Byte>> bad = {
      {},
      {'V', 'C', 'L'},
      PackedStyle("Broken", "button.push { fill: #zz }\n"),
      PackedStyle("Cycle", "@a like @b\n@b like @a\n"),
  };
  std::vector<Byte> corrupt = good;
  // Inverting every bit of the middle byte of a valid package must be enough to make it
  // unreadable.
  corrupt[corrupt.size() / 2] ^= 0xFF;
  bad.push_back(corrupt);
  for (auto& b : bad) {
    TBytesStream s(b);
    EXPECT_FALSE(TStyleManager::IsValidStyle(s));
    // IsValidStyle consumed the stream, so it is rewound before LoadFromStream reads the same
    // bytes.
    s.SetPosition(0);
    try {
      TStyleManager::LoadFromStream(s);
      ADD_FAILURE() << "accepted " << b.size() << " bytes";
    } catch (const EStyleEngineException& e) {
      // rfind with start 0 tests a prefix: stream loads name their origin as "style stream" at the
      // start of the message.
      EXPECT_EQ(std::string(e.what()).rfind("style stream", 0), 0u) << e.what();
    }
  }
  EXPECT_EQ(TStyleManager::StyleNames().size(), count + 1);

  // Files: a bad file's error names it; a missing file is an error too.
  std::string path = testing::TempDir() + "kx_bad_style.vsf";
  {
    // The bad property sits on the second line of the source, after the name line, so the error is
    // expected to contain the path followed by "(2)".
    std::vector<Byte> b = PackedStyle("File Style", "button.push { size: 1 }\n");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  try {
    TStyleManager::LoadFromFile(Utf8ToString(path));
    ADD_FAILURE() << "accepted a bad file";
  } catch (const EStyleEngineException& e) {
    EXPECT_NE(std::string(e.what()).find(path + "(2)"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(TStyleManager::IsValidStyle(Utf8ToString(path)));
  std::remove(path.c_str());
  // After removal the file is missing, and only the general Exception type is required.
  EXPECT_THROW(TStyleManager::LoadFromFile(Utf8ToString(path)), Exception);
  EXPECT_FALSE(TStyleManager::IsValidStyle(Utf8ToString(path)));
  EXPECT_THROW(TStyleManager::LoadFromResource(u"NoSuchResource"), EStyleEngineException);
  EXPECT_EQ(TStyleManager::StyleNames().size(), count + 1);
}

TEST(StyleManager, EmbeddedStylesAreCompleteAndParseWhenFirstUsed) {
  for (const String& res : ResourceNames(u"VCLSTYLE")) {
    ResourceData data;
    ASSERT_TRUE(FindResource(u"VCLSTYLE", res, data));
    // Each resource is unpacked and parsed with its own name as origin, so a completeness failure
    // reports which resource it was.
    TStyleSource src = ParseStyleSource(UnpackStyle(data.Data, data.Size, res), res);
    EXPECT_TRUE(StyleCompletenessProblems(src).empty()) << StringToUtf8(res);
  }
  ResourceData sys;
  // The system style comes from its own resource type, which is why it is not among the VCLSTYLE
  // names.
  ASSERT_TRUE(FindResource(u"KXSYSSTYLE", u"Windows", sys));
  EXPECT_TRUE(StyleCompletenessProblems(ParseStyleSource(UnpackStyle(sys.Data, sys.Size, u"s"), u"s")).empty());
}

// Embedded styles, the system style among them, are read only as far as their names until
// first used: a program showing one style parses that one alone. A bad embedded source still
// fails with a message naming it, at its first use and again at every later one.
TEST(StyleManager, EmbeddedStylesAreParsedOnFirstUse) {
  // Create reads only the name, and the first colour query triggers the parse.
  std::unique_ptr<TSystemStyle> sys = TSystemStyle::Create();
  EXPECT_EQ(sys->Name(), u"Windows");
  EXPECT_FALSE(sys->Parsed());
  const TColor face = sys->GetStyleColor(scButtonNormal);
  EXPECT_TRUE(sys->Parsed());
  TStyleManager::Initialize();
  // The registry's "Windows" entry must give the same colour as the style parsed directly.
  EXPECT_EQ(face, TStyleManager::Style(u"Windows")->GetStyleColor(scButtonNormal));

  std::vector<Byte> bad = PackedStyle("Broken Later", "button.push { fill: #zz }\n");
  // LoadDeferred takes the name from the first block without parsing the body, so the bad colour
  // is not seen until first use. The origin string passed here is what error messages quote.
  std::unique_ptr<TCustomStyle> style = TCustomStyle::LoadDeferred(bad.data(), bad.size(), u"resource BrokenLater");
  EXPECT_EQ(style->Name(), u"Broken Later");
  EXPECT_FALSE(style->Parsed());
  // A failed parse leaves Parsed false, so the second use parses again and throws again with the
  // same origin.
  for (int use = 0; use < 2; ++use) {
    try {
      style->GetStyleColor(scButtonNormal);
      ADD_FAILURE() << "a bad source was used";
    } catch (const EStyleEngineException& e) {
      EXPECT_NE(std::string(e.what()).find("resource BrokenLater"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(style->Parsed());
  }
  // EnsureParsed forces the same parse directly and fails the same way.
  EXPECT_THROW(style->EnsureParsed(), EStyleEngineException);
}
