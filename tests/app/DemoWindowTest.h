// Helpers of the demo window tests: the program started as it starts (units, "Glow", the main
// window from its description), virtual monitors of chosen densities, and finding the
// window's components by name.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "host/themes/StyleManager.h"
#include "tests/vcl/FormsTest.h"

namespace demotest {

using namespace vcl;
using namespace vcl::formstest;

class DemoWindow : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    FUnits = std::make_unique<kx::TkxUnitsScope>(app::ProgramUnits());
  }
  void TearDown() override {
    delete app::Form1;
    app::Form1 = nullptr;
    TStyleManager::SetStyle(u"Windows");
    FormsTest::TearDown();
    FUnits.reset();
  }

  // Starts the program as main() does and shows its window.
  app::TForm1* Start() {
    app::StartProgram();
    app::Form1->Show();
    Pump();
    return app::Form1;
  }

  template <class T = TComponent>
  static T* Get(StringView name) {
    auto* c = dynamic_cast<T*>(app::Form1->FindComponent(name));
    EXPECT_NE(c, nullptr) << "no " << StringToUtf8(String(name)) << " of that class";
    return c;
  }

  // The window's back-buffer pixel at a point of a control's client area.
  static std::uint32_t PixelOf(TControl* c, TPoint p) {
    TPoint s = c->ClientToScreen(p);
    TRect wr;
    GetWindowRect(app::Form1->Handle(), &wr);
    return wintest::PixelAt(app::Form1->Handle(), s.X - wr.Left, s.Y - wr.Top);
  }
  // The window's back-buffer pixel at a point of the window (frame included).
  static std::uint32_t WindowPixel(int x, int y) {
    return wintest::PixelAt(app::Form1->Handle(), x, y);
  }

 private:
  std::unique_ptr<kx::TkxUnitsScope> FUnits;
};

}  // namespace demotest
