// Helpers of the styled-form tests: a fixture with a form carrying a styled form in the "Glow"
// style, and a recorder of the styled form's events.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/kxFormStyleHook.h"
#include "forms/kxStyledForm.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/themes/StyleManager.h"
#include "tests/vcl/FormsTest.h"

namespace formstest {

using namespace vcl;
using namespace vcl::formstest;
using namespace kx;

// What the styled form reported, in order: "before", "scale <factor>", "drop", "close", ...
struct TRecorder : TObject {
  std::vector<std::string> Events;
  void Before(TObject*) { Events.push_back("before"); }
  void Scale(double s) { Events.push_back("scale " + std::to_string(s).substr(0, 4)); }
  void Drop(TCustomForm*, TControl*) { Events.push_back("drop"); }
  void Close(TCustomForm*, TControl*, bool accept) { Events.push_back(accept ? "close+" : "close-"); }
  void Click(TObject*) { Events.push_back("click"); }
  void Down(int i, int, int) { Events.push_back("down " + std::to_string(i)); }
  void Up(int i, int, int) { Events.push_back("up " + std::to_string(i)); }
  void Tab(TObject*) { Events.push_back("tab"); }
  int Count(const std::string& e) const { return int(std::count(Events.begin(), Events.end(), e)); }
};

class StyledFormTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    InitializeStyledForm();
    TStyleManager::SetStyle(u"Glow");
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    FormsTest::TearDown();
  }
  // A form with a styled form, not shown yet.
  TForm* NewStyled(TkxStyledForm*& styled, int left = 100, int top = 100, int cw = 360, int ch = 200) {
    TForm* f = NewForm(left, top, cw, ch);
    f->SetCaption(u"Styled form");
    styled = new TkxStyledForm(f);
    return f;
  }
  static TkxFormStyleHook* HookOf(TWinControl* f) {
    return dynamic_cast<TkxFormStyleHook*>(TStyleManager::StyleHookOf(f));
  }
  static TPoint ScreenOfWindowPoint(TWinControl* f, TPoint p) {
    TRect wr;
    GetWindowRect(f->Handle(), &wr);
    return p + wr.TopLeft();
  }
};

}  // namespace formstest
