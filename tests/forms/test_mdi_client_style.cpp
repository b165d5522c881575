// An MDI frame under a custom style: the client's background in the style, and styled scroll-bar
// controls standing in for the client's own bars, scrolling every child, minimised ones too.
#include "host/win/Mdi.h"
#include "tests/forms/FormsLayerTest.h"

namespace formstest {
namespace {

class MdiClientStyle : public StyledFormTest {
 protected:
  // The visible scroll-bar controls among the frame's own child windows.
  std::vector<HWND> Bars(HWND frame) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(frame, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
      if (GetClassName(h) == u"SCROLLBAR" && IsWindowVisible(h) &&
          !(GetWindowLongW(h, GWL_STYLE) & SBS_SIZEBOX))
        out.push_back(h);
    return out;
  }
  static String GetClassName(HWND h) {
    Char name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
  }
  static TRect Placed(HWND h) {
    TRect r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), &r);
    return r;
  }
};

TEST_F(MdiClientStyle, StyledBarsStandInForTheClientsOwnAndScrollEveryChild) {
  TForm* frame = Application->CreateForm<TForm>();
  frame->SetPosition(poDesigned);
  frame->SetBounds(40, 40, 600, 420);
  frame->SetFormStyle(fsMDIForm);
  new TkxStyledForm(frame);
  frame->Show();
  Pump();
  HWND client = frame->ClientHandle();
  ASSERT_TRUE(IsWindow(client));
  TRect area;
  GetClientRect(client, &area);
  TRect onFrame = area;
  MapWindowPoints(client, frame->Handle(), &onFrame);
  // The background is the style's window face, not the system's workspace colour.
  TRect wr;
  GetWindowRect(frame->Handle(), &wr);
  auto pixel = [&](TPoint clientPoint) {
    TPoint p = clientPoint;
    ClientToScreen(client, &p);
    return wintest::PixelAt(frame->Handle(), p.X - wr.Left, p.Y - wr.Top);
  };
  const TColor face = StyleServices()->ColorToRGB(clBtnFace);
  EXPECT_EQ(pixel(area.CenterPoint()), wintest::Px(GetRValue(face), GetGValue(face), GetBValue(face)));

  auto child = [](StringView caption, TRect at) {
    auto* c = new TForm(Application);
    c->SetCaption(caption);
    c->SetFormStyle(fsMDIChild);
    c->Show();
    c->SetBounds(at.Left, at.Top, at.Width(), at.Height());
    Pump();
    return c;
  };
  TForm* icon = child(u"Icon", TRect::FromSize(20, 20, 200, 120));
  icon->SetWindowState(wsMinimized);
  TForm* wide = child(u"Wide", TRect::FromSize(area.Right - 100, 30, 200, 120));
  Pump();
  // One bar along the bottom edge, with the system's thickness, and the icon moved up above it
  // (not hidden under it, which would call for a vertical bar too); the client's own stay off.
  std::vector<HWND> bars = Bars(frame->Handle());
  ASSERT_EQ(bars.size(), 1u);
  const int bh = GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_EQ(Placed(bars[0]), TRect(onFrame.Left, onFrame.Bottom - bh, onFrame.Right, onFrame.Bottom));
  EXPECT_EQ(GetWindowLongW(client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
  EXPECT_EQ(Placed(icon->Handle()).Bottom, area.Bottom - bh);
  // In the style: the bar's middle has neither the system's track colour nor the background's.
  const TRect bar = Placed(bars[0]);
  TPoint mid = bar.CenterPoint();
  ClientToScreen(frame->Handle(), &mid);
  const std::uint32_t track = wintest::PixelAt(frame->Handle(), mid.X - wr.Left, mid.Y - wr.Top);
  EXPECT_NE(track, 0xF0F0F0u);
  EXPECT_NE(track, pixel(area.CenterPoint()));

  // The right arrow moves both children a line left, the minimised one too.
  const TRect iconWas = Placed(icon->Handle()), wideWas = Placed(wide->Handle());
  TPoint arrow{bar.Right - bh / 2, bar.CenterPoint().Y};
  ClientToScreen(frame->Handle(), &arrow);
  Headless().InjectClick(arrow.X, arrow.Y);
  Pump();
  const int line = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(Placed(wide->Handle()).Left, wideWas.Left - line);
  EXPECT_EQ(Placed(icon->Handle()).Left, iconWas.Left - line);
  EXPECT_TRUE(IsIconic(icon->Handle()));

  // None while a child is maximised.
  wide->SetWindowState(wsMaximized);
  Pump();
  EXPECT_TRUE(Bars(frame->Handle()).empty());
  wide->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(Bars(frame->Handle()).size(), 1u);

  // Back to the system's look: the stand-ins go and the client shows its own bar.
  TStyleManager::SetStyle(u"Windows");
  Pump();
  EXPECT_TRUE(Bars(frame->Handle()).empty());
  EXPECT_EQ(GetWindowLongW(client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL);
}

}  // namespace
}  // namespace formstest
