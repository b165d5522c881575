// The "BUTTON", "STATIC" and dialog classes: clicks and checks, colours from the parent, dialogs
// made from templates, the dialog manager's keys and the modal loop.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/Button.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/Dialog.h"
#include "host/win/ctl/Edit.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// An in-memory dialog template: the header, then items each on a DWORD boundary.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, short cx, short cy, const char16_t* title) {
    Dword(style | DS_SETFONT);
    Dword(0);
    FCountAt = FWords.size();
    Word(0);
    for (short v : {short(10), short(10), cx, cy}) Word(WORD(v));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    Word(8);
    Text(u"Tahoma");
  }
  TemplateBuilder& Item(WORD classOrdinal, const char16_t* text, WORD id, DWORD style, short x, short y, short cx,
                        short cy) {
    if (FWords.size() % 2) Word(0);
    Dword(style | WS_VISIBLE);
    Dword(0);
    for (short v : {x, y, cx, cy}) Word(WORD(v));
    Word(id);
    Word(0xFFFF);
    Word(classOrdinal);
    Text(text);
    Word(0);  // no creation data
    ++FWords[FCountAt];
    return *this;
  }
  const DLGTEMPLATE* Get() { return reinterpret_cast<const DLGTEMPLATE*>(FWords.data()); }

 private:
  void Word(WORD w) { FWords.push_back(w); }
  void Dword(DWORD d) {
    Word(WORD(d & 0xFFFF));
    Word(WORD(d >> 16));
  }
  void Text(const char16_t* s) {
    for (; *s; ++s) Word(WORD(*s));
    Word(0);
  }
  std::vector<WORD> FWords;  // heap storage: DWORD aligned
  size_t FCountAt = 0;
};

constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;

std::vector<std::pair<int, WORD>> gCommands;  // (id, notification) the dialog procedure heard
LPARAM gInitParam = 0;
HWND gInitFocus = nullptr;
HBRUSH gStaticBrush = nullptr;

INT_PTR CALLBACK_Dlg(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      gInitParam = lp;
      gInitFocus = reinterpret_cast<HWND>(wp);
      return 1;
    case WM_COMMAND:
      gCommands.emplace_back(LOWORD(wp), HIWORD(wp));
      if (LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK) EndDialog(h, LOWORD(wp));
      return 1;
    case WM_CTLCOLORSTATIC: return gStaticBrush ? reinterpret_cast<INT_PTR>(gStaticBrush) : 0;
    default: return 0;
  }
}

class Dialogs : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    gCommands.clear();
    gInitParam = 0;
    gInitFocus = nullptr;
    gStaticBrush = nullptr;
  }
  // Delivers what is queued through the dialog manager.
  void PumpDialog(HWND dlg) {
    MSG m;
    for (int n = 0; n < 1000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++n)
      if (!IsDialogMessageW(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
  }
  void Key(HWND dlg, WORD vk, WORD modifier = 0) {
    if (modifier) Headless().InjectKey(modifier, true);
    Headless().InjectKey(vk, true);
    PumpDialog(dlg);
    Headless().InjectKey(vk, false);
    if (modifier) Headless().InjectKey(modifier, false);
    PumpDialog(dlg);
  }
  // A letter key with the character it types.
  void Letter(HWND dlg, char c) {
    Headless().InjectKey(WORD(c - 'a' + 'A'), true);
    Headless().InjectText(std::string(1, c));
    PumpDialog(dlg);
    Headless().InjectKey(WORD(c - 'a' + 'A'), false);
    PumpDialog(dlg);
  }
  // A dialog with a label and an edit, a group of three automatic radio buttons, a check box,
  // a disabled button, and OK (the default) and Cancel.
  HWND MakeDialog() {
    FTemplate = std::make_unique<TemplateBuilder>(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, 200, 120,
                                                  u"Options");
    FTemplate->Item(kStatic, u"&Name:", 10, 0, 5, 5, 40, 10)
        .Item(kEdit, u"", 11, WS_TABSTOP | WS_BORDER, 50, 5, 100, 12)
        .Item(kButton, u"&Red", 20, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 25, 60, 10)
        .Item(kButton, u"&Green", 21, BS_AUTORADIOBUTTON, 5, 37, 60, 10)
        .Item(kButton, u"&Blue", 22, BS_AUTORADIOBUTTON, 5, 49, 60, 10)
        .Item(kButton, u"&Wrap", 30, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 5, 65, 60, 10)
        .Item(kButton, u"&Off", 31, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 5, 80, 50, 14)
        .Item(kButton, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 90, 100, 50, 14)
        .Item(kButton, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 145, 100, 50, 14);
    HWND dlg = CreateDialogIndirectParamW(nullptr, FTemplate->Get(), nullptr, CALLBACK_Dlg, 1234);
    PumpDialog(dlg);
    return dlg;
  }
  std::unique_ptr<TemplateBuilder> FTemplate;
};

TEST_F(Dialogs, TemplatesMakeTheControlsInDialogUnitsAndTheDefaultButton) {
  HWND dlg = MakeDialog();
  ASSERT_TRUE(dlg);
  EXPECT_EQ(GetClassName(dlg), u"#32770");
  EXPECT_EQ(GetWindowText(dlg), u"Options");
  EXPECT_EQ(gInitParam, 1234);
  EXPECT_EQ(gInitFocus, GetDlgItem(dlg, 11));  // the first tab stop
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 11));
  EXPECT_EQ(GetClassName(GetDlgItem(dlg, 20)), u"BUTTON");
  EXPECT_EQ(GetClassName(GetDlgItem(dlg, 10)), u"STATIC");

  TRect units(50, 5, 150, 17), edit;
  ASSERT_TRUE(MapDialogRect(dlg, &units));
  GetWindowRect(GetDlgItem(dlg, 11), &edit);
  MapWindowPoints(nullptr, dlg, &edit);
  EXPECT_EQ(edit, units);
  EXPECT_GT(units.Width(), 100);  // a dialog unit is a quarter of a character, not a pixel

  EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  SendMessageW(dlg, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
  EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_TYPEMASK, LONG(BS_PUSHBUTTON));
  EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, LONG(BS_DEFPUSHBUTTON));
  Key(dlg, VK_RETURN);  // Enter in the edit clicks the default button
  ASSERT_FALSE(gCommands.empty());
  EXPECT_EQ(gCommands.back(), std::make_pair(IDCANCEL, BN_CLICKED));
}

TEST_F(Dialogs, TheDialogManagerMovesByTabArrowsAndMnemonics) {
  HWND dlg = MakeDialog();
  ASSERT_TRUE(dlg);
  HWND edit = GetDlgItem(dlg, 11), red = GetDlgItem(dlg, 20), green = GetDlgItem(dlg, 21),
       blue = GetDlgItem(dlg, 22), wrap = GetDlgItem(dlg, 30), ok = GetDlgItem(dlg, IDOK);
  Key(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), red);
  Key(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), wrap);
  Key(dlg, VK_TAB);  // the disabled button is passed over
  EXPECT_EQ(GetFocus(), ok);
  Key(dlg, VK_TAB, VK_SHIFT);
  EXPECT_EQ(GetFocus(), wrap);

  SetFocus(red);
  Key(dlg, VK_DOWN);  // arrows move within the group and check automatic radio buttons
  EXPECT_EQ(GetFocus(), green);
  EXPECT_EQ(SendMessageW(green, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
  Key(dlg, VK_DOWN);
  Key(dlg, VK_DOWN);  // wraps within the group, never into the check box
  EXPECT_EQ(GetFocus(), red);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 20), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 21) + IsDlgButtonChecked(dlg, 22), 0u);
  // The checked radio button is the group's tab stop.
  EXPECT_TRUE(GetWindowLongW(red, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongW(blue, GWL_STYLE) & WS_TABSTOP);

  Letter(dlg, 'n');  // a label's mnemonic focuses the control after it
  EXPECT_EQ(GetFocus(), edit);
  SetFocus(ok);
  Letter(dlg, 'w');  // a check box's mnemonic clicks it
  EXPECT_EQ(IsDlgButtonChecked(dlg, 30), BST_CHECKED);
  EXPECT_EQ(GetFocus(), wrap);
  Letter(dlg, 'o');  // a disabled control's mnemonic does nothing
  EXPECT_EQ(GetFocus(), wrap);

  gCommands.clear();
  Key(dlg, VK_ESCAPE);
  ASSERT_EQ(gCommands.size(), 1u);
  EXPECT_EQ(gCommands[0].first, IDCANCEL);
}

TEST_F(Dialogs, TabAndArrowsEnterControlParents) {
  HWND dlg = MakeDialog();
  ASSERT_TRUE(dlg);
  HWND wrap = GetDlgItem(dlg, 30), ok = GetDlgItem(dlg, IDOK);
  // A panel after the check box holding a button and a group of two radio buttons.
  HWND panel = MakeWindow(WS_CHILD | WS_VISIBLE | WS_TABSTOP, TRect(200, 10, 300, 100), dlg, WS_EX_CONTROLPARENT);
  SetWindowPos(panel, wrap, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  auto make = [&](DWORD style, int y) {
    return CreateWindowExW(0, u"BUTTON", u"x", WS_CHILD | WS_VISIBLE | style, 0, y, 80, 20, panel, ChildId(y + 1),
                           nullptr, nullptr);
  };
  HWND apply = make(BS_PUSHBUTTON | WS_TABSTOP, 0), one = make(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 30),
       two = make(BS_AUTORADIOBUTTON, 60);
  SetFocus(wrap);
  Key(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), apply);  // into the panel, never onto it
  Key(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), one);
  Key(dlg, VK_DOWN);  // the arrows stay in the panel's group
  EXPECT_EQ(GetFocus(), two);
  EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
  Key(dlg, VK_DOWN);
  EXPECT_EQ(GetFocus(), one);
  EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
  Key(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), ok);  // out past the disabled button
  Key(dlg, VK_TAB, VK_SHIFT);
  EXPECT_EQ(GetFocus(), one);  // back in by Shift+Tab
  EXPECT_EQ(GetNextDlgTabItem(dlg, one, true), apply);
  // A hidden panel is passed over whole.
  ShowWindow(panel, SW_HIDE);
  SetFocus(wrap);
  Key(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), ok);
}

TEST_F(Dialogs, ButtonsClickToggleAndNotifyAsWin32) {
  std::vector<std::pair<int, WORD>> notes;
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 300, 200), nullptr, 0,
                        [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
                          if (m == WM_COMMAND) notes.emplace_back(LOWORD(wp), HIWORD(wp));
                          return false;
                        });
  auto make = [&](DWORD style, int id, int y) {
    return CreateWindowExW(0, u"BUTTON", u"b", WS_CHILD | WS_VISIBLE | style, 10, y, 100, 20, top, ChildId(id),
                           nullptr, nullptr);
  };
  HWND tri = make(BS_AUTO3STATE, 1, 10);
  HWND push = make(BS_PUSHBUTTON, 2, 40);
  HWND check = make(BS_CHECKBOX, 3, 70);
  for (WPARAM want : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
    SendMessageW(tri, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(tri, BM_GETCHECK, 0, 0), LRESULT(want));
  }
  EXPECT_EQ(notes.size(), 3u);
  SendMessageW(check, BM_CLICK, 0, 0);  // not automatic: notifies, leaves the check to the parent
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
  SendMessageW(check, BM_SETCHECK, BST_INDETERMINATE, 0);  // two states only
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
  EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessageW(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);

  // Pressed inside, released outside: no click; Space clicks.
  notes.clear();
  TPoint in = ScreenOf(push, TPoint(50, 10)), out = ScreenOf(push, TPoint(50, 60));
  Headless().InjectMouseMove(in.X, in.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  EXPECT_TRUE(SendMessageW(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  Headless().InjectMouseMove(out.X, out.Y);
  Pump();
  EXPECT_FALSE(SendMessageW(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(GetFocus(), push);
  Headless().InjectKey(VK_SPACE, true);
  Pump();
  Headless().InjectKey(VK_SPACE, false);
  Pump();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], std::make_pair(2, BN_CLICKED));
}

// A style that fills every part it is asked for in green, recording part and state; installed
// for its own lifetime.
class GreenParts final : public TControlPartPainter {
 public:
  GreenParts() { SetControlPartPainter(this); }
  ~GreenParts() override { SetControlPartPainter(nullptr); }
  std::vector<std::pair<TControlPart, UINT>> Drawn;
  bool DrawPart(const TControlPartPaint& p) override {
    Drawn.emplace_back(p.Part, p.State);
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(p.Dc, &p.Rect, green);
    DeleteObject(green);
    return true;
  }
  bool SelectedItemColors(HWND, TItemKind, TItemColors&) override { return false; }
};

TEST_F(Dialogs, ButtonsDrawTheirPartsThroughTheStyleAndShowTheirImages) {
  GreenParts style;
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 300, 200));
  auto make = [&](DWORD style, int id, int y) {
    return CreateWindowExW(0, u"BUTTON", u"b", WS_CHILD | WS_VISIBLE | style, 10, y, 100, 24, top, ChildId(id),
                           nullptr, nullptr);
  };
  make(BS_DEFPUSHBUTTON, 1, 10);
  HWND radio = make(BS_AUTORADIOBUTTON, 2, 40);
  SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
  HWND pictured = make(BS_PUSHBUTTON | BS_BITMAP, 3, 70);
  void* bits = nullptr;
  HBITMAP red = CreateDIB32(8, 8, &bits);
  for (int i = 0; i < 64; ++i) static_cast<std::uint32_t*>(bits)[i] = 0xFFFF0000u;
  SendMessageW(pictured, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red));
  HWND iconic = make(BS_AUTOCHECKBOX | BS_ICON, 4, 100);
  SendMessageW(iconic, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_APPLICATION)));
  SetWindowPos(iconic, nullptr, 0, 0, 100, 40, SWP_NOMOVE | SWP_NOZORDER);
  UpdateWindow(top);
  Pump();
  auto drew = [&](TControlPart part, UINT state) {
    return std::find(style.Drawn.begin(), style.Drawn.end(), std::make_pair(part, state)) != style.Drawn.end();
  };
  EXPECT_TRUE(drew(TControlPart::PushButton, cpsDefault));
  EXPECT_TRUE(drew(TControlPart::RadioButton, cpsChecked));
  EXPECT_TRUE(drew(TControlPart::PushButton, cpsNormal));
  EXPECT_TRUE(drew(TControlPart::CheckBox, cpsNormal));
  const std::uint32_t green = Px(0, 200, 0);
  EXPECT_EQ(PixelAt(top, 12, 12), green);  // the face, no classic bevel over it
  EXPECT_EQ(PixelAt(top, 10 + MulDiv(13, int(GetDpiForWindow(top)), 96) / 2, 52), green);  // the circle
  // The bitmap in the middle of the face instead of the text; the icon after the box.
  EXPECT_EQ(PixelAt(top, 60, 82), Px(255, 0, 0));
  int ink = 0;
  for (int y = 104; y < 136; ++y)
    for (int x = 30; x < 62; ++x) ink += PixelAt(top, x, y) != PixelAt(top, 100, 104);
  EXPECT_GT(ink, 50);
  // Disabled, both images are embossed: the shape in the shadow colour over its highlight copy
  // one pixel right and down, no colour of the image left.
  EnableWindow(pictured, false);
  EnableWindow(iconic, false);
  UpdateWindow(top);
  Pump();
  auto sys = [](int i) { return Px(GetRValue(GetSysColor(i)), GetGValue(GetSysColor(i)), GetBValue(GetSysColor(i))); };
  const std::uint32_t shadow = sys(COLOR_BTNSHADOW), light = sys(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(PixelAt(top, 60, 82), shadow);
  EXPECT_EQ(PixelAt(top, 64, 86), light);
  int shaded = 0, other = 0;
  for (int y = 104; y < 136; ++y)
    for (int x = 30; x < 62; ++x) {
      std::uint32_t p = PixelAt(top, x, y);
      if (p == shadow) ++shaded;
      else if (p != light && p != PixelAt(top, 100, 104)) ++other;
    }
  EXPECT_GT(shaded, 50);
  EXPECT_EQ(other, 0);
  DestroyWindow(top);
  DeleteObject(red);
}

TEST_F(Dialogs, StaticsTakeTheParentsColoursAndLetTheMouseThrough) {
  const COLORREF teal = RGB(0, 128, 128);
  HBRUSH brush = CreateSolidBrush(teal);
  std::vector<WORD> notes;
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 300, 200), nullptr, 0,
                        [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
                          if (m == WM_COMMAND) notes.push_back(HIWORD(wp));
                          if (m != WM_CTLCOLORSTATIC) return false;
                          r = reinterpret_cast<LRESULT>(brush);
                          return true;
                        });
  HWND label = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 80, 20, top, ChildId(1),
                               nullptr, nullptr);
  HWND notify = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10, 50, 80, 20, top,
                                ChildId(2), nullptr, nullptr);
  UpdateWindow(top);
  EXPECT_EQ(PixelAt(top, 40, 20), Px(0, 128, 128));
  EXPECT_EQ(WindowFromPoint(ScreenOf(label, TPoint(5, 5))), top);
  EXPECT_EQ(WindowFromPoint(ScreenOf(notify, TPoint(5, 5))), notify);
  TPoint p = ScreenOf(notify, TPoint(5, 5));
  Headless().InjectClick(p.X, p.Y);
  Pump();
  EXPECT_EQ(notes, std::vector<WORD>{STN_CLICKED});
  DestroyWindow(top);
  DeleteObject(brush);
}

// The dialog procedure's brush is the answer itself, not DWLP_MSGRESULT; the modal loop keeps
// the owner disabled and ends with EndDialog's result.
TEST_F(Dialogs, DialogBoxRunsModallyUntilEndDialog) {
  bool ownerDisabledMeanwhile = false;
  int idles = 0;
  HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 400, 300), nullptr, 0,
                          [&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT&) {
                            if (m != WM_ENTERIDLE) return false;
                            ownerDisabledMeanwhile = !IsWindowEnabled(h);
                            HWND dlg = reinterpret_cast<HWND>(lp);
                            HDC dc = GetDC(dlg);
                            EXPECT_EQ(SendMessageW(dlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0),
                                      reinterpret_cast<LRESULT>(gStaticBrush));
                            ReleaseDC(dlg, dc);
                            if (++idles == 1) {
                              Headless().InjectKey(VK_ESCAPE, true);
                              Headless().InjectKey(VK_ESCAPE, false);
                            } else {
                              EndDialog(dlg, 99);  // Escape did not end it: stop the loop anyway
                            }
                            return false;
                          });
  gStaticBrush = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  TemplateBuilder t(WS_POPUP | WS_CAPTION, 100, 50, u"Modal");
  t.Item(kButton, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14);
  const INT_PTR result = DialogBoxIndirectParamW(nullptr, t.Get(), owner, CALLBACK_Dlg, 0);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(idles, 1);
  EXPECT_TRUE(ownerDisabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(FindWindowW(u"#32770", u"Modal"));
}

}  // namespace
