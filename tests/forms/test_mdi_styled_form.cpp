// Styled multiple-document forms: closing a child (asked first, hidden while it closes, shown
// again when it stays), the shapes of child frames, minimised children brought back into the
// client, and the bounds a child is restored to.
#include "host/rtl/Streams.h"
#include "host/themes/format/StyleFormat.h"
#include "host/win/Mdi.h"
#include "tests/forms/FormsLayerTest.h"

namespace formstest {
namespace {

struct TCloseLog : TObject {
  bool Allow = true;
  TCloseAction Action = caNone;
  int Queries = 0, Closes = 0;
  bool VisibleWhileClosing = true;
  HWND Window = nullptr;
  void Query(TObject*, bool& can) {
    ++Queries;
    can = Allow;
  }
  void Close(TObject*, TCloseAction& action) {
    ++Closes;
    VisibleWhileClosing = IsWindowVisible(Window);
    action = Action;
  }
};

class MdiStyledForm : public StyledFormTest {
 protected:
  TForm* Frame() {
    TForm* f = Application->CreateForm<TForm>();
    f->SetPosition(poDesigned);
    f->SetBounds(50, 50, 800, 600);
    f->SetCaption(u"Frame");
    f->SetFormStyle(fsMDIForm);
    new TkxStyledForm(f);
    f->Show();
    Pump();
    return f;
  }
  static TForm* Child(StringView caption, int left = 10, int top = 10) {
    auto* c = new TForm(Application);
    c->SetCaption(caption);
    c->SetPosition(poDesigned);
    c->SetFormStyle(fsMDIChild);
    c->SetBounds(left, top, 300, 200);
    new TkxStyledForm(c);
    c->Show();
    Pump();
    return c;
  }
  static TRect Bounds(TForm* f) { return f->BoundsRect(); }
};

}  // namespace

TEST_F(MdiStyledForm, ClosingAChildAsksFirstHidesItWhileItClosesAndKeepsWhatStaysOpen) {
  TForm* frame = Frame();
  TForm* c = Child(u"Report");
  TCloseLog log;
  log.Window = c->Handle();
  c->OnCloseQuery = TCloseQueryEvent(&log, &TCloseLog::Query);
  c->OnClose = TCloseEvent(&log, &TCloseLog::Close);

  // Refused: nothing happens to the window.
  log.Allow = false;
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_EQ(log.Queries, 1);
  EXPECT_EQ(log.Closes, 0);
  EXPECT_TRUE(IsWindowVisible(c->Handle()));

  // Allowed, but OnClose keeps the form: hidden while closing, then shown again.
  log.Allow = true;
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_EQ(log.Closes, 1);
  EXPECT_EQ(log.Queries, 2) << "asked once for this close";
  EXPECT_FALSE(log.VisibleWhileClosing);
  EXPECT_TRUE(IsWindowVisible(c->Handle()));
  EXPECT_FALSE(IsIconic(c->Handle()));

  // A child that only minimises on closing stays in view as a caption bar; closing it again
  // while another child is active leaves it there.
  log.Action = caMinimize;
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_TRUE(IsIconic(c->Handle()));
  EXPECT_TRUE(IsWindowVisible(c->Handle()));
  TForm* other = Child(u"Other", 200, 100);
  EXPECT_EQ(frame->ActiveMDIChild(), other);
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_TRUE(IsIconic(c->Handle()) && IsWindowVisible(c->Handle()));
  EXPECT_FALSE(HookOf(c)->FormActive());
  EXPECT_EQ(frame->ActiveMDIChild(), other);

  // Freed on closing: it goes.
  log.Action = caFree;
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_EQ(frame->MDIChildCount(), 1);
}

// A form that asks in its own CloseQuery ("save changes?").
class TAskingForm : public TForm {
 public:
  using TForm::TForm;
  int Asked = 0;
  bool CloseQuery() override {
    ++Asked;
    return TForm::CloseQuery();
  }
};

TEST_F(MdiStyledForm, AFormAskingInItsOwnCloseQueryIsAskedOncePerClose) {
  Frame();
  auto* c = new TAskingForm(Application);
  c->SetPosition(poDesigned);
  c->SetFormStyle(fsMDIChild);
  c->SetBounds(10, 10, 300, 200);
  new TkxStyledForm(c);
  c->Show();
  Pump();
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_EQ(c->Asked, 1);
  EXPECT_TRUE(IsIconic(c->Handle())) << "the close went on: a child minimises";
  // The next close through Close() itself asks again.
  c->Close();
  EXPECT_EQ(c->Asked, 2);
}

TEST_F(MdiStyledForm, ChildFramesTakeTheStylesShapeExceptWhenNothingOfTheFrameShows) {
  // A style whose caption has rounded top corners.
  std::vector<Byte> packed = PackStyleSource(
      "style { name: \"Round Child\" }\n"
      "window.caption { fill: #336699; radius: 8 8 0 0; size: 0 30 }\n"
      "window.frame { fill: #224466 }\n"
      "window.frame.left { size: 4 0 }\nwindow.frame.right { size: 4 0 }\nwindow.frame.bottom { size: 0 4 }\n");
  TBytesStream stream(packed);
  TCustomStyleServices* round = TStyleManager::LoadFromStream(stream);
  ASSERT_NE(round, nullptr);
  TStyleManager::SetStyle(round);
  Frame();
  TForm* c = Child(u"Shaped");
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(c->Handle(), rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0)) << "a rounded corner";
  EXPECT_TRUE(PtInRegion(rgn, c->Width() / 2, c->Height() / 2));

  // Maximised, its frame lies outside the client: no shape.
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump();
  EXPECT_EQ(GetWindowRgn(c->Handle(), rgn), ERROR);
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();

  // Borderless, it is cut to its own rectangle.
  SetWindowLongW(c->Handle(), GWL_STYLE, GetWindowLongW(c->Handle(), GWL_STYLE) & ~LONG(WS_CAPTION | WS_THICKFRAME));
  SetWindowPos(c->Handle(), nullptr, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Pump();
  ASSERT_NE(GetWindowRgn(c->Handle(), rgn), ERROR);
  TRect box;
  EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
  EXPECT_EQ(box, TRect(0, 0, 250, 150));
  DeleteObject(rgn);
  TStyleManager::SetStyle(u"Glow");
  TStyleManager::UnRegisterStyle(round);
}

TEST_F(MdiStyledForm, MinimisedChildrenComeBackIntoTheClientAndChildrenRestoreInsideIt) {
  TForm* frame = Frame();
  HWND client = frame->ClientHandle();
  TRect area;
  GetClientRect(client, &area);

  // A minimised child reaching below the client moves up by as much, nothing else changes.
  TForm* icon = Child(u"Icon");
  SendMessageW(icon->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  const TSize size = Bounds(icon).Size();
  SetWindowPos(icon->Handle(), nullptr, 40, area.Bottom - size.cy + 15, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  TForm* active = Child(u"Active", 300, 50);
  SendMessageW(frame->Handle(), KXM_MDICHILDRENINVIEW, 0, 0);
  EXPECT_EQ(Bounds(icon), TRect::FromSize(40, area.Bottom - size.cy, size.cx, size.cy));
  EXPECT_EQ(frame->ActiveMDIChild(), active);

  // Bounds kept over a maximise are put back inside the client.
  active->SetBounds(-20, -10, 300, 200);
  const TSize kept = Bounds(active).Size();
  SendMessageW(active->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  SendMessageW(active->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  SendMessageW(active->Handle(), KXM_RESTOREBOUNDS, 0, 0);
  EXPECT_EQ(Bounds(active), TRect::FromSize(0, 0, kept.cx, kept.cy));

  // A child that comes maximised keeps the bounds it will be restored to.
  SendMessageW(active->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump();
  TForm* late = Child(u"Late", 60, 70);
  ASSERT_TRUE(IsZoomed(late->Handle()));
  SendMessageW(late->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
  const TRect normal = Bounds(late);
  late->SetBounds(100, 120, 200, 100);
  SendMessageW(late->Handle(), KXM_RESTOREBOUNDS, 0, 0);
  EXPECT_EQ(Bounds(late), normal);
}

}  // namespace formstest
