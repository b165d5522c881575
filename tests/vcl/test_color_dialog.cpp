// The host's colour dialog: a basic colour chosen with the mouse and the arrows, red typed in,
// "Add to Custom Colors", OK and Cancel, driven inside the modal loop by a timer.
#include "host/classes/StringList.h"
#include "host/vcl/ColorDialog.h"
#include "host/vcl/Edits.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

struct TDialogScript {
  static inline TColorDialog* Dialog = nullptr;
  static inline bool Accept = true;
  template <class T>
  static std::vector<T*> All(TForm* f) {
    std::vector<T*> found;
    for (int i = 0; i < f->ControlCount(); ++i)
      if (auto* c = dynamic_cast<T*>(f->Controls(i))) found.push_back(c);
    return found;
  }
  static void Click(TControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen(TPoint(x, y));
    Headless().InjectClick(p.X, p.Y);
  }
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TForm* f = Dialog->DialogForm();
    ASSERT_NE(f, nullptr);
    auto grids = All<TCustomControl>(f);  // the basic grid first, then the custom grid
    std::vector<TCustomControl*> swatches;
    for (auto* g : grids)
      if (!dynamic_cast<TButton*>(g) && !dynamic_cast<TCustomPanel*>(g)) swatches.push_back(g);
    ASSERT_EQ(swatches.size(), 2u);
    auto buttons = All<TButton>(f);
    ASSERT_EQ(buttons.size(), 3u);  // add, OK, Cancel
    // The first cell of row 2 (red), then one to the right (yellow) with the arrow.
    Click(swatches[0], 5, 22 + 5);
    Headless().InjectKey(VK_RIGHT, true);
    Headless().InjectKey(VK_RIGHT, false);
    Application->ProcessMessages();
    // Red typed over: 77.
    auto edits = All<TEdit>(f);
    ASSERT_EQ(edits.size(), 3u);
    edits[0]->SetFocus();
    edits[0]->SelectAll();
    Headless().InjectText("77");
    Application->ProcessMessages();
    Click(buttons[0], 10, 10);  // add to the custom colours
    Application->ProcessMessages();
    if (Accept) Click(buttons[1], 10, 10);
    else Click(buttons[2], 10, 10);
  }
};

TEST_F(FormsTest, HostColorDialogPicksTypesAddsAndReturnsOnOkOnly) {
  TColorDialog d(nullptr);
  d.SetColor(clBlack);
  d.CustomColors()->Add(u"ColorC=123456");
  TDialogScript::Dialog = &d;
  TDialogScript::Accept = false;
  SetTimer(nullptr, 0, 100, &TDialogScript::Tick);
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(d.Color(), clBlack);
  EXPECT_EQ(d.CustomColors()->Count(), 1);
  EXPECT_EQ(d.DialogForm(), nullptr);

  TDialogScript::Accept = true;
  SetTimer(nullptr, 0, 100, &TDialogScript::Tick);
  EXPECT_TRUE(d.Execute());
  // Yellow (255, 255, 0) with red typed as 77.
  EXPECT_EQ(d.Color(), TColor(RGB(77, 255, 0)));
  ASSERT_EQ(d.CustomColors()->Count(), 16);
  EXPECT_EQ(d.CustomColors()->Values(u"ColorA"), u"00FF4D");  // the added colour, blue first
  EXPECT_EQ(d.CustomColors()->Values(u"ColorC"), u"123456");  // kept
  EXPECT_EQ(d.CustomColors()->Values(u"ColorB"), u"FFFFFF");  // empty slots show white
}

// At 192 pixels per inch every control of the dialog, its labels included, is twice its 96-dpi
// size and its texts are drawn in the doubled font.
struct TScaleProbe {
  static inline TColorDialog* Dialog = nullptr;
  static inline std::vector<TRect> Labels;
  static inline std::vector<int> LabelFontHeights;
  static inline int FormFontHeight = 0;
  static inline TRect OkBounds;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TForm* f = Dialog->DialogForm();
    FormFontHeight = f->Font()->Height();
    for (auto* l : TDialogScript::All<TLabel>(f)) {
      Labels.push_back(l->BoundsRect());
      LabelFontHeights.push_back(l->Font()->Height());
    }
    OkBounds = TDialogScript::All<TButton>(f)[1]->BoundsRect();
    Headless().InjectKey(VK_ESCAPE, true);
    Headless().InjectKey(VK_ESCAPE, false);
  }
};

TEST_F(FormsTest, HostColorDialogScalesItsLabelsAt192Dpi) {
  platform::MonitorInfo a;
  a.Bounds = {0, 0, 1920, 1080};
  a.WorkArea = {0, 0, 1920, 1040};
  a.Dpi = 192;
  a.Primary = true;
  Headless().SetMonitors({a});
  Pump();
  TColorDialog d(nullptr);
  TScaleProbe::Dialog = &d;
  SetTimer(nullptr, 0, 100, &TScaleProbe::Tick);
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(TScaleProbe::FormFontHeight, -22);
  EXPECT_EQ(TScaleProbe::OkBounds, TRect(416, 458, 416 + 150, 458 + 50));
  ASSERT_EQ(TScaleProbe::Labels.size(), 5u);
  EXPECT_EQ(TScaleProbe::Labels[0].TopLeft(), TPoint(16, 16));  // "Basic colors:"
  EXPECT_EQ(TScaleProbe::Labels[2].TopLeft(), TPoint(416, 196));  // "Red:"
  for (const TRect& r : TScaleProbe::Labels) EXPECT_GE(r.Height(), 26);
  for (int h : TScaleProbe::LabelFontHeights) EXPECT_EQ(h, -22);
}

}  // namespace
}  // namespace vcl::formstest
