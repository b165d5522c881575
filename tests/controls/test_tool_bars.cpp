// The library's tool bar: stored buttons keeping their order with a combo box in a separator
// slot, Down both ways and AllowAllUp through native clicks, MenuItem buttons, 144-DPI button
// sizes, and under a custom style: flat bars' idle buttons without a face, the arrow held
// pressed while the drop-down menu runs, and a menu handler freeing the bar.
#include <functional>
#include <memory>

#include "ControlsTest.h"
#include "controls/kxToolBars.h"
#include "host/classes/Filer.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ComboBoxes.h"
#include "host/vcl/ControlMessages.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/Menus.h"
#include "host/win/ctl/ToolBar.h"

namespace ctltest {
namespace {

class TRecorder : public TObject {
 public:
  std::vector<String> Clicks;
  std::function<void()> OnPopupDo;
  void Click(TObject* sender) { Clicks.push_back(static_cast<TComponent*>(sender)->Name()); }
  void Popup(TObject*) {
    if (OnPopupDo) OnPopupDo();
  }
};

class ToolBars : public ControlsTest {
 protected:
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    wintest::Pump();
    ControlsTest::TearDown();
  }
  TRecorder Recorder;  // outlives the bars, which keep it as their handler
  TForm* Form = nullptr;

  TkxToolBar* MakeBar() {
    Form = new TForm(FOwner.get());
    Form->SetBounds(100, 100, 400, 200);
    auto* bar = new TkxToolBar(Form);
    bar->SetParent(Form);
    Form->Show();
    wintest::Pump();
    return bar;
  }
  TToolButton* Add(TToolBar* bar, StringView name, TToolButtonStyle style = tbsButton) {
    auto* b = new TToolButton(Form);
    b->SetName(name);
    b->SetStyle(style);
    b->SetOnClick(TNotifyEvent(&Recorder, &TRecorder::Click));
    b->SetParent(bar);
    return b;
  }
  static TRect NativeRect(TToolBar* bar, int index) {
    TRect r;
    SendMessageW(bar->Handle(), TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static void ClickNative(TToolBar* bar, TPoint p) {
    SendMessageW(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(p));
    SendMessageW(bar->Handle(), WM_LBUTTONUP, 0, PointToLParam(p));
  }
  static void ClickNative(TToolBar* bar, int index) { ClickNative(bar, NativeRect(bar, index).CenterPoint()); }
};

TEST_F(ToolBars, StoredButtonsKeepTheirOrderAndAComboTakesASlotOfItsWidth) {
  const char16_t* text =
      u"object T: TkxToolBar\n"
      u"  ShowCaptions = True\n"
      u"  object Second: TToolButton\n    Left = 60\n    Caption = 'Second'\n    ImageIndex = 1\n  end\n"
      u"  object Sep: TToolButton\n    Left = 0\n    Style = tbsSeparator\n    Width = 8\n  end\n"
      u"  object Combo: TComboBox\n    Left = 10\n    Width = 80\n  end\n"
      u"  object First: TToolButton\n    Left = 0\n    Caption = 'First'\n    Style = tbsCheck\n    Down = True\n  end\n"
      u"end\n";
  std::unique_ptr<TComponent> read(ReadComponentFromText(text, nullptr));
  auto* bar = dynamic_cast<TkxToolBar*>(read.get());
  ASSERT_NE(bar, nullptr);
  bar->SetParentWindow(FTop);
  bar->HandleNeeded();
  ASSERT_EQ(bar->ButtonCount(), 4);
  EXPECT_EQ(bar->Buttons(0)->Name(), u"Second");
  EXPECT_EQ(bar->Buttons(3)->Name(), u"First");
  HWND h = bar->Handle();
  ASSERT_EQ(SendMessageW(h, TB_BUTTONCOUNT, 0, 0), 4);
  TBBUTTON slot;
  SendMessageW(h, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&slot));
  EXPECT_EQ(slot.fsStyle, BTNS_SEP);
  EXPECT_EQ(slot.iBitmap, 80);
  auto* combo = dynamic_cast<TControl*>(bar->FindComponent(u"Combo"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Left(), NativeRect(bar, 2).Left);
  EXPECT_EQ(bar->Buttons(0)->BoundsRect(), NativeRect(bar, 0));
  EXPECT_TRUE(SendMessageW(h, TB_ISBUTTONCHECKED, 3, 0));

  std::unique_ptr<TComponent> again(ReadComponentFromText(WriteComponentText(bar), nullptr));
  auto* copy = static_cast<TkxToolBar*>(again.get());
  ASSERT_EQ(copy->ButtonCount(), 4);
  EXPECT_EQ(copy->Buttons(0)->Name(), u"Second");
  EXPECT_EQ(copy->IndexOf(dynamic_cast<TControl*>(copy->FindComponent(u"Combo"))), 2);
  EXPECT_TRUE(copy->Buttons(3)->Down());
  EXPECT_EQ(copy->Buttons(0)->ImageIndex(), 1);
}

TEST_F(ToolBars, DownFollowsClicksBothWaysAndAllowAllUpLetsTheGroupUp) {
  TkxToolBar* bar = MakeBar();
  TToolButton* a = Add(bar, u"A", tbsCheck);
  TToolButton* b = Add(bar, u"B", tbsCheck);
  a->SetGrouped(true);
  b->SetGrouped(true);
  b->SetAllowAllUp(true);
  a->SetDown(true);
  EXPECT_TRUE(SendMessageW(bar->Handle(), TB_ISBUTTONCHECKED, 0, 0));
  ClickNative(bar, 1);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  ClickNative(bar, 1);  // AllowAllUp: the second click lets it up
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(SendMessageW(bar->Handle(), TB_ISBUTTONCHECKED, 1, 0));
  ClickNative(bar, 0);
  ClickNative(bar, 0);  // no AllowAllUp: stays down
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(Recorder.Clicks, (std::vector<String>{u"B", u"B", u"A", u"A"}));
  EXPECT_NE(GetFocus(), bar->Handle());

  // Alt and a shown caption's letter clicks too.
  b->SetCaption(u"&Bold");
  TMessage key{CM_DIALOGCHAR, WPARAM(u'b'), 0, 0};
  bar->Dispatch(key);
  EXPECT_EQ(key.Result, 0) << "captions hidden";
  bar->SetShowCaptions(true);
  bar->Dispatch(key);
  EXPECT_EQ(key.Result, 1);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(SendMessageW(bar->Handle(), TB_ISBUTTONCHECKED, 1, 0));
}

TEST_F(ToolBars, AMenuItemButtonTakesTheItemsCaptionImageAndState) {
  TkxToolBar* bar = MakeBar();
  auto* item = new TMenuItem(Form);
  item->SetCaption(u"&File");
  item->SetImageIndex(2);
  item->SetEnabled(false);
  TToolButton* b = Add(bar, u"FileButton");
  b->SetMenuItem(item);
  EXPECT_EQ(b->Caption(), u"&File");
  EXPECT_EQ(b->ImageIndex(), 2);
  EXPECT_FALSE(b->Enabled());
  EXPECT_FALSE(SendMessageW(bar->Handle(), TB_ISBUTTONENABLED, 0, 0));
  delete item;  // the button forgets it
  EXPECT_EQ(b->MenuItem(), nullptr);
}

// A press on a menu button drops its sub-menu with the button pressed; moving the mouse onto
// the next menu button closes it and opens that one's, and choosing there clicks its item.
WNDPROC sBarProc = nullptr;
std::function<void()> sOnIdle;
TEST_F(ToolBars, MovingOntoTheNextMenuButtonSwitchesMenus) {
  TkxToolBar* bar = MakeBar();
  bar->SetShowCaptions(true);
  TToolButton* buttons[2];
  for (int i = 0; i < 2; ++i) {
    auto* top = new TMenuItem(Form);
    top->SetCaption(i == 0 ? u"File" : u"Edit");
    auto* sub = new TMenuItem(Form);
    sub->SetName(i == 0 ? u"OpenItem" : u"CutItem");
    sub->SetCaption(i == 0 ? u"Open" : u"Cut");
    sub->SetOnClick(TNotifyEvent(&Recorder, &TRecorder::Click));
    top->Add(sub);
    buttons[i] = Add(bar, i == 0 ? u"FileButton" : u"EditButton");
    buttons[i]->SetMenuItem(top);
  }
  wintest::Pump();
  std::vector<int> pressed;  // which button is pressed at each idle of the menu loop
  int idles = 0;
  sOnIdle = [&] {
    HWND h = bar->Handle();
    pressed.push_back(SendMessageW(h, TB_ISBUTTONPRESSED, 0, 0) ? 0 : SendMessageW(h, TB_ISBUTTONPRESSED, 1, 0) ? 1 : -1);
    if (++idles == 1) {
      TPoint p = bar->ClientToScreen(NativeRect(bar, 1).CenterPoint());
      wintest::Headless().InjectMouseMove(p.X, p.Y);
    } else if (idles == 2) {
      wintest::Headless().InjectKey(VK_DOWN, true);  // the first item, Cut
      wintest::Headless().InjectKey(VK_RETURN, true);
    } else {
      EndMenu();
    }
  };
  sBarProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(bar->Handle(), GWLP_WNDPROC));
  SetWindowLongPtrW(bar->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_ENTERIDLE && sOnIdle) sOnIdle();
    return CallWindowProcW(sBarProc, h, m, w, l);
  }));
  SendMessageW(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(NativeRect(bar, 0).CenterPoint()));
  SetWindowLongPtrW(bar->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sBarProc));
  sOnIdle = nullptr;
  ASSERT_GE(pressed.size(), 2u);
  EXPECT_EQ(pressed[0], 0);
  EXPECT_EQ(pressed[1], 1);
  EXPECT_EQ(Recorder.Clicks, (std::vector<String>{u"CutItem"}));
  EXPECT_FALSE(SendMessageW(bar->Handle(), TB_ISBUTTONPRESSED, 1, 0));
}

TEST_F(ToolBars, ButtonSizesScaleWithTheDensity) {
  TkxToolBar bar(nullptr);
  bar.SetButtonWidth(23);
  bar.SetButtonHeight(22);
  bar.ChangeScale(144, 96, true);
  EXPECT_EQ(bar.ButtonWidth(), 35);
  EXPECT_EQ(bar.ButtonHeight(), 33);
  bar.SetButtonWidth(-5);  // kept in range, no raise
  EXPECT_EQ(bar.ButtonWidth(), 1);
}

// Pixels of a button's rectangle that differ from the bar's background right of every button.
int FacePixels(TToolBar* bar, const TRect& r) {
  TBitmap shot;
  shot.SetPixelFormat(pf32bit);
  shot.SetSize(bar->Width(), bar->Height());
  bar->PaintTo(shot.Canvas()->Handle(), 0, 0);
  int changed = 0;
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
    for (int x = r.Left + 1; x < r.Right - 1; ++x)
      if (Rgb(&shot, x, y) != Rgb(&shot, bar->Width() - 3, y)) ++changed;
  return changed;
}

TEST_F(ToolBars, FlatIdleButtonsHaveNoFaceAndTheArrowStaysPressedUnderTheMenu) {
  TStyleManager::SetStyle(u"Sky");
  TkxToolBar* bar = MakeBar();
  bar->SetFlat(true);
  TToolButton* plain = Add(bar, u"Plain");
  TToolButton* drop = Add(bar, u"Drop", tbsDropDown);
  auto* menu = new TPopupMenu(Form);  // no items: OnPopup runs, nothing is tracked
  menu->FOnPopup = TNotifyEvent(&Recorder, &TRecorder::Popup);
  drop->SetDropdownMenu(menu);
  wintest::Pump();
  TRect arrow;
  ASSERT_TRUE(SendMessageW(bar->Handle(), TB_GETITEMDROPDOWNRECT, 1, reinterpret_cast<LPARAM>(&arrow)));
  EXPECT_EQ(FacePixels(bar, plain->BoundsRect()), 0);
  const int glyph = FacePixels(bar, arrow);  // the arrow glyph alone

  int during = -1;
  Recorder.OnPopupDo = [&] { during = FacePixels(bar, arrow); };
  ClickNative(bar, arrow.CenterPoint());
  EXPECT_GT(during, glyph + arrow.Width());
  EXPECT_EQ(menu->PopupComponent(), drop);
  EXPECT_EQ(FacePixels(bar, arrow), glyph) << "popped up again";

  // A menu handler may free the bar and its form.
  Recorder.OnPopupDo = [&] { delete Form; };
  HWND h = bar->Handle();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(arrow.CenterPoint()));
  EXPECT_FALSE(IsWindow(h));
  wintest::Pump();
  Recorder.OnPopupDo = nullptr;
}

}  // namespace
}  // namespace ctltest
