// The shadowed borderless form under desktop composition: moved, sized and maximised by real
// input through the application's caption and the resize frame around it; the accent, corner
// preference and frame extension it gives the composition service, and composition going away
// and coming back.
#include "tests/forms/FormsLayerTest.h"

#include "draw/kxSystem.h"
#include "forms/kxHitTestWnd.h"
#include "host/classes/Filer.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/PlatformFacts.h"

using namespace formstest;

namespace {

// The application's caption: the form's top 30 pixels.
struct TCaptionStrip : TObject {
  // Only a client hit above Y 30 becomes a caption hit, so a point at Y 10 drags the window while
  // Y 40 stays client; any other result, such as a resize-frame hit, passes through unchanged.
  void HitTest(TPoint p, LRESULT& result) {
    if (result == HTCLIENT && p.Y < 30) result = HTCAPTION;
  }
};

// Each test starts on an emulated Windows 10 build 19045 with desktop composition available, and
// the drawing utilities are initialised after both are set so they read that version.
class ShadowedForm : public StyledFormTest {
 protected:
  TCaptionStrip strip;
  void SetUp() override {
    StyledFormTest::SetUp();
    SetEmulatedWindowsVersion(10, 0, 19045);
    SetDwmCompositionAvailable(true);
    InitializeDrawUtils();  // the version and the optional functions, found as at start-up
  }
  // Composition is switched off before the base teardown and the emulated version is reset
  // afterwards, so a test that moved to another version through Version does not carry it into the
  // next test.
  void TearDown() override {
    SetDwmCompositionAvailable(false);
    StyledFormTest::TearDown();
    FinalizeDrawUtils();
    SetEmulatedWindowsVersion(10, 0, 19045);
  }
  // Sets both the version the drawing code reads and the one the emulated platform reports, so the
  // form sees one consistent version when it is switched in the middle of a test.
  static void Version(int major, int minor, int build) {
    SetWindowsVersion(major, minor, build);
    SetEmulatedWindowsVersion(DWORD(major), DWORD(minor), DWORD(build));
  }
  // The hit-test handler and the shadow hit-test option are set before the shadow mode is turned
  // on, and the form is shown and pumped so that its window and the resize frame exist on return.
  TForm* NewShadowed(TkxStyledForm*& s) {
    TForm* f = NewStyled(s, 100, 100, 360, 200);
    s->OnHitTest = TkxNCHitTestEvent(&strip, &TCaptionStrip::HitTest);
    s->SetDWMClientShadowHitTest(true);
    s->SetDWMClientShadow(true);
    f->Show();
    Pump();
    return f;
  }
  static TRect WindowRect(HWND h) {
    TRect r;
    GetWindowRect(h, &r);
    return r;
  }
  // Pumping after the press, the move and the release lets the move or size loop started by the
  // press see each step in turn.
  static void Drag(TPoint from, TPoint to) {
    Headless().InjectMouseMove(from.X, from.Y);
    Headless().InjectMouseButton(platform::MouseButton::Left, true);
    Pump();
    Headless().InjectMouseMove(to.X, to.Y);
    Pump();
    Headless().InjectMouseButton(platform::MouseButton::Left, false);
    Pump();
  }
};

TEST_F(ShadowedForm, IsMovedSizedAndMaximisedByInjectedInput) {
  TkxStyledForm* s;
  TForm* f = NewShadowed(s);
  ASSERT_TRUE(s->DWMClientShadow());
  const HWND h = f->Handle();
  const TRect start = WindowRect(h);
  EXPECT_EQ(f->ClientWidth(), start.Width()) << "the whole window is client area";
  ASSERT_NE(s->HitTestWnd(), nullptr);
  const HWND frame = s->HitTestWnd()->Handle();
  // The resize frame is a separate window 5 pixels wider than the form on every side.
  EXPECT_EQ(WindowRect(frame), TRect(start.Left - 5, start.Top - 5, start.Right + 5, start.Bottom + 5));

  // Moved by the application's caption.
  Drag(start.TopLeft() + TPoint(150, 10), start.TopLeft() + TPoint(200, 40));
  TRect r = WindowRect(h);
  // The window moves by the drag's own offset: from (150, 10) to (200, 40) is 50 right and 30
  // down.
  EXPECT_EQ(r, start.Offsetted(50, 30));

  // The frame takes the mouse only once its timer has run.
  const TPoint corner(r.Right + 2, r.Bottom + 2);
  EXPECT_NE(WindowFromPoint(corner), frame) << "transparent to the mouse at first";
  Wait(100);
  EXPECT_EQ(WindowFromPoint(corner), frame);
  EXPECT_EQ(WindowRect(frame), TRect(r.Left - 5, r.Top - 5, r.Right + 5, r.Bottom + 5)) << "it followed the move";

  // Sized by the corner of the frame; the left edge against a minimum width keeps the right one.
  Drag(corner, corner + TPoint(40, 20));
  EXPECT_EQ(WindowRect(h), TRect(r.Left, r.Top, r.Right + 40, r.Bottom + 20));
  r = WindowRect(h);
  f->Constraints()->SetMinWidth(300);
  Wait(60);
  Drag(TPoint(r.Left - 2, r.Top + 100), TPoint(r.Left + 200, r.Top + 100));
  // Dragging the left edge 202 pixels to the right would make the window narrower than 300, so the
  // left edge stops at Right - 300 and the right edge stays where it was.
  EXPECT_EQ(WindowRect(h), TRect(r.Right - 300, r.Top, r.Right, r.Bottom));
  Wait(60);
  r = WindowRect(h);
  EXPECT_EQ(WindowRect(frame), TRect(r.Left - 5, r.Top - 5, r.Right + 5, r.Bottom + 5));

  // Maximised and restored by a double click on the caption.
  const TPoint cap = r.TopLeft() + TPoint(100, 10);
  Headless().InjectClick(cap.X, cap.Y);
  Headless().InjectClick(cap.X, cap.Y);
  Pump();
  EXPECT_TRUE(s->IsDWMClientMaximized());
  EXPECT_EQ(WindowRect(h), TRect(0, 0, 1920, 1040)) << "the work area";
  // The rectangle from before maximising is kept, and the second double click restores exactly
  // this rectangle.
  EXPECT_EQ(s->DWMClientNormalRect(), r);
  EXPECT_FALSE(IsWindowVisible(frame)) << "no resize frame while maximised";
  MARGINS m;
  GetWindowFrameExtension(h, &m);
  EXPECT_EQ(m.cyTopHeight, 0);
  f->SetBounds(10, 10, 300, 300);
  EXPECT_EQ(WindowRect(h), TRect(0, 0, 1920, 1040)) << "pinned while maximised";
  // These are screen coordinates: the maximised window sits at (0, 0), so this point lies inside
  // the 30-pixel caption.
  Headless().InjectClick(100, 10);
  Headless().InjectClick(100, 10);
  Pump();
  EXPECT_FALSE(s->IsDWMClientMaximized());
  EXPECT_EQ(WindowRect(h), r);
  GetWindowFrameExtension(h, &m);
  EXPECT_EQ(m.cyTopHeight, 1);
  EXPECT_TRUE(IsWindowVisible(frame));
}

TEST_F(ShadowedForm, DraggingAMaximisedFormRestoresItUnderTheCursor) {
  TkxStyledForm* s;
  TForm* f = NewShadowed(s);
  const TRect normal = WindowRect(f->Handle());
  f->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_TRUE(s->IsDWMClientMaximized()) << "the system command maximises the library's way";
  Headless().InjectMouseMove(960, 10);
  Pump();
  s->DWMClientStartDrag();
  Headless().InjectMouseMove(980, 20);
  Pump();
  s->DWMClientDrag();
  EXPECT_FALSE(s->IsDWMClientMaximized());
  // The restored window keeps the cursor at the same fraction of its width. With a normal width of
  // 360, 980 * 360 / 1920 = 183.75, which rounds to 184, so left = 796.
  const int left = 980 - int(std::lround(980.0 * normal.Width() / 1920));
  EXPECT_EQ(WindowRect(f->Handle()), TRect(left, 0, left + normal.Width(), normal.Height()));
  Headless().InjectMouseMove(990, 50);
  Pump();
  s->DWMClientDrag();
  // The cursor moved from (980, 20) to (990, 50), so the window moves by (10, 30) from (left, 0).
  EXPECT_EQ(WindowRect(f->Handle()).TopLeft(), TPoint(left + 10, 30)) << "the drag goes on";
  // After the drag has ended, further DWMClientDrag calls leave the window where it is.
  s->DWMClientEndDrag();
  Headless().InjectMouseMove(1200, 300);
  Pump();
  s->DWMClientDrag();
  EXPECT_EQ(WindowRect(f->Handle()).TopLeft(), TPoint(left + 10, 30));
}

TEST_F(ShadowedForm, TheModeReachesTheCompositionServiceAndFollowsIt) {
  TkxStyledForm* s;
  TForm* f = NewStyled(s);
  s->SetFluentUIBackground(kxfuibAcrylic);
  s->SetFluentUIAcrylicColor(TColor(0x123456));
  s->SetFluentUIAcrylicColorAlpha(80);
  s->SetDWMClientShadow(true);
  f->Show();
  Pump();
  const HWND h = f->Handle();
  EXPECT_EQ(DWORD(GetWindowLongW(h, GWL_STYLE)) & (WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX),
            WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX);
  ACCENT_POLICY a;
  WINDOWCOMPOSITIONATTRIBDATA data;
  data.Attrib = WCA_ACCENT_POLICY;
  data.pvData = &a;
  data.cbData = sizeof a;
  ASSERT_TRUE(GetWindowCompositionAttribute(h, &data));
  EXPECT_EQ(a.AccentState, ACCENT_ENABLE_ACRYLICBLURBEHIND);
  EXPECT_EQ(a.AccentFlags, 480u);
  // The alpha of 80 (0x50) goes in the top byte and the colour value 0x123456 follows as given;
  // below, an alpha of 200 gives 0xC8.
  EXPECT_EQ(a.GradientColor, 0x50123456u);
  EXPECT_EQ(f->Color(), clBlack);
  s->SetFluentUIAcrylicColorAlpha(200);
  GetWindowCompositionAttribute(h, &data);
  EXPECT_EQ(a.GradientColor, 0xC8123456u) << "a new alpha is applied at once";

  // Builds 18362-21999: a move drops the frame extension of an acrylic form.
  MARGINS m;
  // The top extension is set to 7 so that the check after the move shows the form reset it, rather
  // than reading a zero that was never changed.
  m.cyTopHeight = 7;
  DwmExtendFrameIntoClientArea(h, &m);
  f->SetBounds(f->Left() + 10, f->Top(), f->Width(), f->Height());
  GetWindowFrameExtension(h, &m);
  EXPECT_EQ(m.cyTopHeight, 0);

  // Windows 11: the border comes from the system, square corners by the corner preference.
  Version(10, 0, 22631);
  s->SetFluentUIBackground(kxfuibNone);
  s->SetDWMClientRoundedCornersType(kxDWMRoundedCornersOff);
  // The value is preset to one that no corner preference is expected to have, so a read that
  // failed and left it unchanged would not pass.
  DWORD pref = 9;
  DwmGetWindowAttribute(h, DWMWA_WINDOW_CORNER_PREFERENCE, &pref, sizeof pref);
  EXPECT_EQ(pref, DWMWCP_DONOTROUND);
  GetWindowFrameExtension(h, &m);
  EXPECT_EQ(m.cyTopHeight, 1);
  s->SetDWMClientRoundedCornersType(kxDWMRoundedCornersDefault);
  DwmGetWindowAttribute(h, DWMWA_WINDOW_CORNER_PREFERENCE, &pref, sizeof pref);
  EXPECT_EQ(pref, DWMWCP_DEFAULT);

  // Composition switched off and on again: the mode goes and comes back.
  SetDwmCompositionAvailable(false);
  // The settings-change message makes the form re-check composition: without it, it drops the
  // shadow mode and its caption and frame styles; with it again, they are restored.
  SendMessageW(h, WM_SETTINGCHANGE, 0, 0);
  EXPECT_FALSE(s->DWMClientShadow());
  EXPECT_EQ(DWORD(GetWindowLongW(h, GWL_STYLE)) & (WS_CAPTION | WS_THICKFRAME), 0u);
  SetDwmCompositionAvailable(true);
  SendMessageW(h, WM_SETTINGCHANGE, 0, 0);
  EXPECT_TRUE(s->DWMClientShadow());
  EXPECT_NE(DWORD(GetWindowLongW(h, GWL_STYLE)) & WS_THICKFRAME, 0u);
  EXPECT_EQ(f->ClientWidth(), f->Width());
}

TEST_F(ShadowedForm, AStoredShadowedFormTakesTheModeWhenItsWindowIsMade) {
  // The shadow flags are read from the stored text before any window exists, so the mode has to be
  // applied when Show creates the handle.
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 200\n  Top = 150\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Styled: TkxStyledForm\n    DWMClientShadow = True\n    DWMClientShadowHitTest = True\n  end\n"
      u"end\n",
      nullptr, u"shadowed.txt")));
  ASSERT_TRUE(f);
  TkxStyledForm* s = FindStyledForm(f.get());
  ASSERT_TRUE(s && s->DWMClientShadow());
  f->Show();
  Pump();
  const HWND h = f->Handle();
  EXPECT_NE(DWORD(GetWindowLongW(h, GWL_STYLE)) & WS_THICKFRAME, 0u);
  EXPECT_EQ(f->ClientWidth(), f->Width());
  ASSERT_NE(s->HitTestWnd(), nullptr);
  EXPECT_TRUE(IsWindowVisible(s->HitTestWnd()->Handle()));
  MARGINS m;
  GetWindowFrameExtension(h, &m);
  EXPECT_EQ(m.cyTopHeight, 1);
}

}  // namespace
