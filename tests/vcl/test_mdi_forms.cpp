// Multiple-document forms: the frame's client window beside its aligned controls, child forms
// inside it with their activation, arrangement and closing, and the errors (or their absence)
// for a child without a frame.
#include <gtest/gtest.h>

#include "host/rtl/Resources.h"
#include "host/vcl/Menus.h"
#include "host/win/Mdi.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

class TStoredChild : public TForm {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TStoredChild(TComponent* owner) : TForm(owner) {}
};
const TClass TStoredChild::Class = TClass::Define<TStoredChild, TForm>(u"TStoredChild");
const char kStoredChild[] =
    "object StoredChild: TStoredChild\n  Caption = 'Stored'\n  FormStyle = fsMDIChild\n  Visible = True\nend\n";

class MdiForms : public FormsTest {
 protected:
  TForm* Frame() {
    TForm* f = Application->CreateForm<TForm>();
    f->SetPosition(poDesigned);
    f->SetBounds(50, 50, 800, 600);
    f->SetCaption(u"Frame");
    f->SetFormStyle(fsMDIForm);
    auto* menu = new TMainMenu(f);
    WindowItem = new TMenuItem(f);
    WindowItem->SetCaption(u"&Window");
    auto* tile = new TMenuItem(f);
    tile->SetCaption(u"&Tile");
    WindowItem->Add(tile);
    menu->Items()->Add(WindowItem);
    f->SetMenu(menu);
    f->SetWindowMenu(WindowItem);
    Bar = new TPanel(f);
    Bar->SetParent(f);
    Bar->SetHeight(40);
    Bar->SetAlign(alTop);
    f->Show();
    Pump();
    return f;
  }
  static TForm* ChildForm(StringView caption) {
    auto* c = new TForm(Application);
    c->SetCaption(caption);
    c->SetFormStyle(fsMDIChild);
    c->SetBounds(0, 0, 300, 200);
    c->Show();
    Pump();
    return c;
  }
  TPanel* Bar = nullptr;
  TMenuItem* WindowItem = nullptr;
  int Activated = 0, Deactivated = 0;
};

TEST_F(MdiForms, ChildFormsLiveInTheFramesClientBesideItsAlignedControls) {
  TForm* frame = Frame();
  HWND client = frame->ClientHandle();
  ASSERT_NE(client, nullptr);
  // The client fills what the top panel leaves of the form's client area.
  TRect r;
  GetWindowRect(client, &r);
  MapWindowPoints(nullptr, frame->Handle(), &r);
  EXPECT_EQ(r, TRect(0, 40, frame->ClientWidth(), frame->ClientHeight()));

  TForm* a = ChildForm(u"A");
  a->OnActivate = [this](TObject*) { ++Activated; };
  a->OnDeactivate = [this](TObject*) { ++Deactivated; };
  TForm* b = ChildForm(u"B");
  EXPECT_EQ(GetParent(a->Handle()), client);
  EXPECT_EQ(frame->MDIChildCount(), 2);
  EXPECT_EQ(frame->ActiveMDIChild(), b);
  EXPECT_EQ(frame->MDIChildren(0), b);
  EXPECT_EQ(frame->MDIChildren(1), a);
  EXPECT_EQ(Deactivated, 1);
  EXPECT_TRUE(b->Active());
  EXPECT_FALSE(a->Active());

  // The window menu lists the children when it opens (its items are rebuilt then); choosing
  // one activates it.
  HMENU wm = WindowItem->Handle();
  SendMessageW(frame->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(wm), 1);
  ASSERT_EQ(GetMenuItemCount(wm), 4);
  EXPECT_EQ(GetMenuString(wm, 3, MF_BYPOSITION), u"&2 B");
  EXPECT_TRUE(GetMenuState(wm, 3, MF_BYPOSITION) & MF_CHECKED);
  SendMessageW(frame->Handle(), WM_COMMAND, GetMenuItemID(wm, 2), 0);
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  frame->Next();
  EXPECT_EQ(frame->ActiveMDIChild(), b);
  // Next goes to A; a click on B's client area comes back to it.
  frame->Next();
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  EXPECT_EQ(Activated, 2);
  frame->SetTileMode(tbVertical);
  frame->Tile();
  TRect ra, rb;
  GetWindowRect(a->Handle(), &ra);
  GetWindowRect(b->Handle(), &rb);
  EXPECT_EQ(ra.Top, rb.Top) << "side by side";
  ClickOn(b);
  EXPECT_EQ(frame->ActiveMDIChild(), b);

  // Maximised, the child's caption joins the frame's title.
  b->SetWindowState(wsMaximized);
  EXPECT_EQ(GetWindowText(frame->Handle()), u"Frame - [B]");
  // Ctrl+F6 through the application's loop goes on to the next child, and back.
  KeyWith(VK_CONTROL, VK_F6);
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  KeyWith(VK_CONTROL, VK_F6);
  EXPECT_EQ(frame->ActiveMDIChild(), b);
  // Closing a child minimises it by default; caFree frees it.
  a->Close();
  EXPECT_TRUE(IsIconic(a->Handle()));
  b->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  SendMessageW(b->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_EQ(frame->MDIChildCount(), 1);
  // The remaining child takes the activation and the maximised state over.
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  EXPECT_TRUE(IsZoomed(a->Handle()));
  EXPECT_EQ(GetWindowText(frame->Handle()), u"Frame - [A]");
  a->SetWindowState(wsNormal);
  EXPECT_EQ(GetWindowText(frame->Handle()), u"Frame");
}

TEST_F(MdiForms, TheActiveChildsMenuMergesIntoTheFramesBarAndItsCommandsReachTheChild) {
  TForm* frame = Frame();
  HMENU bar = GetMenu(frame->Handle());
  ASSERT_NE(bar, nullptr);
  TForm* a = ChildForm(u"A");
  auto* menu = new TMainMenu(a);
  auto* report = new TMenuItem(a);
  report->SetCaption(u"&Report");
  report->SetGroupIndex(1);
  auto* print = new TMenuItem(a);
  print->SetCaption(u"&Print");
  int printed = 0;
  print->FOnClick = [&](TObject*) { ++printed; };
  report->Add(print);
  menu->Items()->Add(report);
  a->SetMenu(menu);
  TForm* b = ChildForm(u"B");  // no menu of its own
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  // A activated: its item stands after the frame's Window item (group 0); a command from the
  // frame's bar runs the child's handler.
  SendMessageW(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->Handle()), 0);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetMenuString(bar, 1, MF_BYPOSITION), u"&Report");
  SendMessageW(frame->Handle(), WM_COMMAND, print->Command(), 0);
  EXPECT_EQ(printed, 1);
  // Maximised, the child's icon and buttons join the merged bar.
  a->SetWindowState(wsMaximized);
  EXPECT_EQ(GetMenuItemCount(bar), 6);
  EXPECT_EQ(GetMenuString(bar, 2, MF_BYPOSITION), u"&Report");
  a->SetWindowState(wsNormal);
  // B activated: the frame's own items only; A freed while active takes its items along.
  SendMessageW(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b->Handle()), 0);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  SendMessageW(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->Handle()), 0);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  delete a;
  Pump();
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(frame->Menu()->MergedMenu(), nullptr);
}

TEST_F(MdiForms, AChildWithoutAFrameFailsOnlyWhenMadeInCode) {
  TForm* main = Application->CreateForm<TForm>();
  main->Show();
  auto* loose = new TForm(Application);
  loose->SetFormStyle(fsMDIChild);
  EXPECT_THROW(loose->Show(), EInvalidOperation);
  // A stored child style loads and shows as an ordinary form.
  static bool registered = [] {
    RegisterResource("RCDATA", "TSTOREDCHILD", reinterpret_cast<const Byte*>(kStoredChild), sizeof kStoredChild - 1);
    return true;
  }();
  (void)registered;
  TStoredChild* stored = nullptr;
  EXPECT_NO_THROW(Application->CreateForm(stored));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->FormStyle(), fsMDIChild);
  EXPECT_TRUE(IsWindowVisible(stored->Handle()));
  EXPECT_FALSE(GetWindowLongW(stored->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD);
}

}  // namespace
}  // namespace vcl::formstest
