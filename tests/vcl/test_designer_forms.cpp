// Window descriptions as designers write them: the properties every designer stores load with
// their meaning (density, help, the 3-D look, the icon, the task bar) or are read and dropped
// (explicit bounds, design sizes, designer versions), and the form writes back what it keeps.
#include "host/classes/Filer.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Icons.h"
#include "host/vcl/Timers.h"
#include "host/win/WinHelp.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

using DesignerForms = FormsTest;

// A two-by-two 32-bit icon: red, green / half blue, transparent.
constexpr const char* kIcon =
    "0000010001000202000001002000400000001600000028000000020000000400000001002000000000000000000000"
    "000000000000000000000000000000FF000080000000000000FFFF00FF00FF0000000000000000";

// Every call returns the same dialog and changes only the density line, so two loads can differ in
// nothing but how they give their PPI. Name carries a designer's Explicit bounds and Ctl3D off,
// Path carries anchors with a DesignSize, and Tick is a non-visual timer placed only by Left and
// Top.
std::string Description(const char* density) {
  return std::string("object Dlg: TForm\n"
                     "  Left = 0\n  Top = 0\n  BorderStyle = bsDialog\n  Caption = 'Options'\n"
                     "  ClientHeight = 200\n  ClientWidth = 300\n  Color = clBtnFace\n"
                     "  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n"
                     "  Font.Height = -12\n  Font.Name = 'Segoe UI'\n  Font.Style = []\n"
                     "  Icon.Data = {") + kIcon + "}\n"
         "  OldCreateOrder = False\n  Position = poDesigned\n  ShowInTaskBar = stAlways\n"
         "  HelpType = htKeyword\n  HelpKeyword = 'options'\n  LCLVersion = '2.2.6.0'\n"
         "  TransparentColorValue = clFuchsia\n"
         "  " + density + "\n  TextHeight = 15\n"
         "  object Name: TEdit\n    Left = 12\n    Top = 24\n    Width = 150\n    Height = 23\n"
         "    Ctl3D = False\n    HelpContext = 7\n    TabOrder = 0\n"
         "    ExplicitLeft = 10\n    ExplicitTop = 20\n    ExplicitWidth = 140\n    ExplicitHeight = 21\n  end\n"
         "  object Path: TEdit\n    Left = 12\n    Top = 60\n    Width = 150\n    Height = 23\n"
         "    Anchors = [akLeft, akTop, akRight]\n    TabOrder = 1\n    DesignSize = (\n      150\n      23)\n  end\n"
         "  object Tick: TTimer\n    Left = 264\n    Top = 8\n  end\n"
         "end\n";
}

// Timer and edit classes are registered before reading because the description names TEdit and
// TTimer. The dynamic_cast gives null if the root read is not a TForm.
TForm* Load(const std::string& text, StringView name) {
  RegisterTimerClasses();
  RegisterEditClasses();
  return dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(text), nullptr, name));
}

// Both forms are brought down from 144 to 96, so every scaled length is multiplied by 96/144 =
// 2/3. The two ways of stating the density must give identical results.
TEST_F(DesignerForms, EveryDesignTimePropertyLoadsAndDesignTimePPIScalesAsPixelsPerInch) {
  std::unique_ptr<TForm> byPPI(Load(Description("PixelsPerInch = 144"), u"ppi.dfm"));
  std::unique_ptr<TForm> byDesign(Load(Description("DesignTimePPI = 144"), u"design.dfm"));
  ASSERT_TRUE(byPPI && byDesign);
  byPPI->ScaleForPPI(96);
  byDesign->ScaleForPPI(96);
  auto* e1 = byPPI->Find<TEdit>(u"Path");
  auto* e2 = byDesign->Find<TEdit>(u"Path");
  // Path was stored at Left 12, Top 60 and Width 150, which scale to 12*2/3 = 8, 60*2/3 = 40 and
  // 150*2/3 = 100.
  EXPECT_EQ(e1->BoundsRect().TopLeft(), TPoint(8, 40));
  EXPECT_EQ(e1->Width(), 100);
  EXPECT_EQ(e2->BoundsRect(), e1->BoundsRect());
  EXPECT_EQ(e2->Font()->Height(), e1->Font()->Height());
  EXPECT_EQ(byDesign->ClientWidth(), byPPI->ClientWidth());
  // Once scaled, the form reports the density it now has (96), not the stored 144.
  EXPECT_EQ(byDesign->DesignTimePPI(), 96);

  TForm* f = byDesign.get();
  EXPECT_EQ(f->TextHeight(), 15);
  EXPECT_EQ(f->ShowInTaskBar(), stAlways);
  EXPECT_EQ(f->TransparentColorValue(), clFuchsia);
  EXPECT_EQ(f->Icon()->Width(), 2);
  EXPECT_EQ(f->HelpType(), htKeyword);
  // The explicit bounds a designer stored do not move the edit.
  EXPECT_EQ(f->Find<TEdit>(u"Name")->Left(), 8);
  // DesignInfo packs Top into the high 16 bits and Left into the low 16. The timer keeps its
  // stored 264, 8 unscaled, giving (8 << 16) | 264.
  EXPECT_EQ(f->Find<TComponent>(u"Tick")->DesignInfo(), (8 << 16) | 264);

  // The icon reaches the frame; the form has its own task bar button; Ctl3D off flattens.
  f->Show();
  Pump();
  // The big icon the frame answers with must be the very handle that the Icon property holds.
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(f->Handle(), WM_GETICON, ICON_BIG, 0)), f->Icon()->Handle());
  // ShowInTaskBar = stAlways appears as WS_EX_APPWINDOW on the frame.
  EXPECT_TRUE(GetWindowLongW(f->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  HWND flat = f->Find<TEdit>(u"Name")->Handle();
  // With Ctl3D off, Name has no sunken client edge but a plain WS_BORDER. Path keeps the default
  // 3-D look and so keeps WS_EX_CLIENTEDGE.
  EXPECT_FALSE(GetWindowLongW(flat, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(GetWindowLongW(flat, GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongW(f->Find<TEdit>(u"Path")->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

  // Written back: what the form keeps, none of what only a designer reads.
  const std::string out = StringToUtf8(WriteComponentText(f));
  // Left = 264 and Top = 8 are the timer's design position written back.
  for (const char* kept : {"TextHeight = 15", "ShowInTaskBar = stAlways", "Icon.Data = {", "HelpKeyword = 'options'",
                           "Ctl3D = False", "Left = 264", "Top = 8"})
    EXPECT_NE(out.find(kept), std::string::npos) << kept;
  // "Explicit" matches every Explicit property at once.
  for (const char* dropped : {"Explicit", "DesignSize", "LCLVersion", "DesignTimePPI"})
    EXPECT_EQ(out.find(dropped), std::string::npos) << dropped;
}

// F1 goes to Application->OnHelp for the focused control. Name has HelpContext 7, so a context
// call with 7 is expected. Path has no help of its own and falls back to the form's HelpKeyword as
// a HELP_COMMAND.
TEST_F(DesignerForms, F1AsksForTheNearestControlsHelpByContextOrKeyword) {
  std::unique_ptr<TForm> f(Load(Description("PixelsPerInch = 96"), u"help.dfm"));
  struct THelp : TObject {
    std::vector<std::pair<Word, String>> Calls;
    bool OnHelp(Word command, NativeInt data, bool& callHelp) {
      // For HELP_COMMAND the data is a pointer to the keyword text; for the other commands it is
      // the context number.
      Calls.emplace_back(command, command == HELP_COMMAND ? String(reinterpret_cast<const Char*>(data))
                                                           : IntToStr(Int64(data)));
      // Setting callHelp false and returning true keep the host's help system from being started.
      callHelp = false;
      return true;
    }
  } help;
  Application->OnHelp = THelpEvent(&help, &THelp::OnHelp);
  f->Show();
  Pump();
  f->Find<TEdit>(u"Name")->SetFocus();
  Key(VK_F1);
  f->Find<TEdit>(u"Path")->SetFocus();
  Key(VK_F1);
  // The handler is cleared before help leaves scope, since the event holds that object's address.
  Application->OnHelp = nullptr;
  ASSERT_EQ(help.Calls.size(), 2u);
  EXPECT_EQ(help.Calls[0], std::make_pair(HELP_CONTEXT, String(u"7")));
  EXPECT_EQ(help.Calls[1], std::make_pair(HELP_COMMAND, String(u"options")));  // the form's keyword
}

// Only the icon directory's image count is changed, so the read fails inside the icon data.
TEST_F(DesignerForms, ACorruptIconNamesTheFileAndOffset) {
  std::string text = Description("PixelsPerInch = 96");
  text.replace(text.find("00000100010002"), 14, "00000100090002");  // nine images in 86 bytes
  try {
    Load(text, u"bad.dfm");
    // This line is reached only if the corrupt description loaded without throwing.
    FAIL() << "read";
  } catch (const EReadError& e) {
    // The message must name the file, the property and the part of the icon data that was wrong.
    const std::string m = StringToUtf8(e.Message());
    EXPECT_NE(m.find("bad.dfm"), std::string::npos) << m;
    EXPECT_NE(m.find("Icon"), std::string::npos) << m;
    EXPECT_NE(m.find("image directory"), std::string::npos) << m;
  }
}

}  // namespace
}  // namespace vcl::formstest
