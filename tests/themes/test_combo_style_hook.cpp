// The combo box under a custom style: the engine's hook attaches, the field, the edit and the
// open list take the style's combo colours, and the frame follows the style.
#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/ComboStyleHook.h"
#include "host/vcl/ComboBoxes.h"
#include "host/win/ctl/ComboBox.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

class ComboStyleHook : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    RegisterComboBoxClasses();
    TStyleManager::SetStyle(u"Windows");
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    VclTest::TearDown();
  }
  // The screen pixel at a client point of a window, 0xRRGGBB.
  static std::uint32_t ScreenPixel(HWND h, TPoint p) {
    ClientToScreen(h, &p);
    platform::PixelBuffer b = wintest::Headless().CaptureScreen();
    return b.At(p.X - b.Left, p.Y - b.Top) & 0xFFFFFF;
  }
};

TEST_F(ComboStyleHook, ACustomStyleColoursTheFieldTheEditAndTheOpenList) {
  TTestRoot* root = MakeRoot();
  auto* list = Make<TComboBox>(root, TRect(10, 10, 160, 31));
  list->SetStyle(csDropDownList);
  auto* edit = Make<TComboBox>(root, TRect(10, 50, 160, 71));
  for (TComboBox* c : {list, edit}) {
    c->Items()->Add(u"a");
    c->Items()->Add(u"b");
  }
  Pump();
  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  auto* hook = dynamic_cast<TComboBoxStyleHook*>(TStyleManager::StyleHookOf(list));
  ASSERT_NE(hook, nullptr);
  std::uint32_t back = Rgb(ColorToRGB(hook->StyleServices()->GetStyleColor(scComboBox)));
  ASSERT_NE(back, Rgb(ColorToRGB(clWindow)));
  for (TComboBox* c : {list, edit}) InvalidateRect(c->Handle(), nullptr, true);
  Pump();
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(edit->Handle(), &info));
  TPoint inEdit(info.rcItem.Right - 4, info.rcItem.Top + info.rcItem.Height() / 2);
  EXPECT_EQ(ScreenPixel(edit->Handle(), inEdit), back);
  ASSERT_TRUE(GetComboBoxInfo(list->Handle(), &info));
  TPoint inField(info.rcItem.Right - 4, info.rcItem.Top + info.rcItem.Height() / 2);
  EXPECT_EQ(ScreenPixel(list->Handle(), inField), back);
  // The frame is the style's, not the classic sunken edge.
  EXPECT_NE(ScreenPixel(list->Handle(), TPoint(0, 10)), Rgb(ColorToRGB(clBtnShadow)));
  list->SetDroppedDown(true);
  Pump();
  TRect c;
  GetClientRect(info.hwndList, &c);
  EXPECT_EQ(ScreenPixel(info.hwndList, TPoint(c.Right - 3, c.Bottom - 3)), back);
  list->SetDroppedDown(false);
}

}  // namespace
}  // namespace vcl::vcltest
