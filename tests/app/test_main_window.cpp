// The demo's main window as the program builds it from its description: the style list and
// switching (pages 1 and 2 keep their own styles), the style list's place, the image lists
// across densities, drawing during a density change, the stored bounds of the pages' controls at 96, 144 and 192 DPI, the
// size limit, the exit item, the caption wallpapers, the disabled list item and the link.
#include "tests/app/DemoWindowTest.h"

#include "advanced/kxAdvancedListBox.h"
#include "advanced/kxAdvancedPager.h"
#include "controls/kxButtons.h"
#include "controls/kxCheckBoxes.h"
#include "controls/kxComboBoxes.h"
#include "forms/kxDialogs.h"
#include "forms/kxStyledForm.h"
#include "host/vcl/Edits.h"
#include "host/graphics/ImgList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/vcl/Menus.h"
#include "host/win/WinInternal.h"
#include "images/kxGPVirtualImageList.h"

using namespace demotest;
using namespace kx;

namespace {

TEST_F(DemoWindow, ListsEveryStyleWithGlowSelectedAndANoneSelectionChangesNothing) {
  Start();
  auto* combo = Get<TkxComboBox>(u"kxComboBox1");
  std::vector<String> names = TStyleManager::StyleNames();
  ASSERT_EQ(combo->Items()->Count(), int(names.size()));
  EXPECT_EQ(combo->Items()->Strings(0), u"Windows");
  for (int i = 0; i < int(names.size()); ++i) EXPECT_EQ(combo->Items()->Strings(i), names[i]);
  ASSERT_GE(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Items()->Strings(combo->ItemIndex()), u"Glow");
  EXPECT_EQ(TStyleManager::ActiveStyle()->Name(), u"Glow");
  // No selection: the click handler leaves the style alone.
  combo->SetItemIndex(-1);
  combo->OnClick()(combo);
  EXPECT_EQ(TStyleManager::ActiveStyle()->Name(), u"Glow");
}

TEST_F(DemoWindow, AStyleThatFailsLeavesTheListOnTheStyleInForce) {
  Start();
  auto* combo = Get<TkxComboBox>(u"kxComboBox1");
  combo->Items()->Add(u"Missing");  // listed, but no style of that name is registered
  std::string errors;
  Application->OnException = TExceptionEvent([&](TObject*, const std::exception& e) { errors += e.what(); });
  combo->SetFocus();
  Pump();
  while (combo->ItemIndex() != combo->Items()->Count() - 1) {
    const int before = combo->ItemIndex();
    Key(VK_DOWN);
    if (combo->ItemIndex() == before) break;
  }
  Pump();
  Application->OnException = nullptr;
  EXPECT_NE(errors.find("Missing"), std::string::npos) << errors;
  ASSERT_GE(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Items()->Strings(combo->ItemIndex()), TStyleManager::ActiveStyle()->Name());
  EXPECT_NE(combo->Text(), u"Missing");
}

// Probes of what each style paints: the caption, the tab strip, and each page's background.
struct TProbes {
  std::uint32_t Caption, Strip, Page1, Page2, Page3;
};

class StyleSwitching : public DemoWindow {
 protected:
  TProbes Probe() {
    auto* pager = Get<TkxAdvancedPager>(u"kxAdvancedPager1");
    TProbes p;
    // Beside the caption's text, clear of its tabs and buttons.
    p.Caption = WindowPixel(app::Form1->Width() - 160, 6);
    // Between kxButton1 and the first tab.
    p.Strip = PixelOf(pager, {117, 3});
    const TPoint empty{700, 300};  // a page point no control covers
    pager->SetTabIndex(0);
    Pump();
    p.Page1 = PixelOf(Get<TControl>(u"kxAdvancedPagerPage1"), empty);
    pager->SetTabIndex(1);
    Pump();
    p.Page2 = PixelOf(Get<TControl>(u"kxAdvancedPagerPage2"), empty);
    pager->SetTabIndex(2);
    Pump();
    p.Page3 = PixelOf(Get<TControl>(u"kxAdvancedPagerPage3"), empty);
    return p;
  }
  // Chooses the style in the combo box as a user does: focused, then arrow keys.
  void Choose(StringView name) {
    auto* combo = Get<TkxComboBox>(u"kxComboBox1");
    int target = combo->Items()->IndexOf(name);
    ASSERT_GE(target, 0);
    combo->SetFocus();
    Pump();
    while (combo->ItemIndex() != target) {
      int before = combo->ItemIndex();
      Key(before < target ? VK_DOWN : VK_UP);
      ASSERT_NE(combo->ItemIndex(), before) << "the arrow key did not move the selection";
    }
    Pump();
    ASSERT_EQ(TStyleManager::ActiveStyle()->Name(), String(name));
  }
};

TEST_F(StyleSwitching, RestylesFrameStripAndPage3WhilePage1And2KeepTheirStyles) {
  Start();
  Choose(u"Windows");
  TProbes windows = Probe();
  std::vector<TProbes> styled;
  for (StringView s : {u"Sky", u"Glow", u"Windows10 Dark"}) {
    Choose(s);
    styled.push_back(Probe());
  }
  for (size_t i = 0; i < styled.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(styled[i].Page1, windows.Page1) << "page 1 stays in the system look";
    EXPECT_EQ(styled[i].Page2, styled[0].Page2) << "page 2 stays in Windows10 Dark";
    for (size_t j = 0; j < i; ++j) {
      EXPECT_NE(styled[i].Caption, styled[j].Caption);
      EXPECT_NE(styled[i].Strip, styled[j].Strip);
      EXPECT_NE(styled[i].Page3, styled[j].Page3);
    }
  }
  // Page 2's own style is dark whatever the application style; page 1 is light. With the
  // application in "Windows" every window, page 2 included, shows the unstyled system look.
  auto luma = [](std::uint32_t c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255); };
  EXPECT_LT(luma(styled[0].Page2), 3 * 100);
  EXPECT_GT(luma(windows.Page1), 3 * 180);
  EXPECT_EQ(windows.Page2, windows.Page1);
  // Back to the system look: page 3 and the strip look like page 1's style again.
  Choose(u"Windows");
  TProbes again = Probe();
  EXPECT_EQ(again.Page3, windows.Page3);
  EXPECT_EQ(again.Caption, windows.Caption);
}

class ComboPlacement : public DemoWindow, public ::testing::WithParamInterface<int> {};

TEST_P(ComboPlacement, FollowsTheRightTabOffsetWhenTheWindowIsResized) {
  const int dpi = GetParam();
  Monitors({dpi});
  Start();
  auto* pager = Get<TkxAdvancedPager>(u"kxAdvancedPager1");
  auto* combo = Get<TkxComboBox>(u"kxComboBox1");
  EXPECT_EQ(pager->Width(), app::Form1->ClientWidth());
  EXPECT_EQ(pager->TabsRightOffset(), MulDiv(200, dpi, 96));
  const int top = combo->Top(), width = combo->Width(), height = combo->Height();
  EXPECT_EQ(combo->Left(), pager->Width() - pager->TabsRightOffset() + 10);
  if (dpi == 96) {
    EXPECT_EQ(combo->Left(), 592);
  }
  for (int grow : {150, -200}) {
    app::Form1->SetWidth(app::Form1->Width() + grow);
    Pump();
    EXPECT_EQ(combo->Left(), pager->Width() - pager->TabsRightOffset() + 10) << grow;
    EXPECT_EQ(combo->Top(), top);
    EXPECT_EQ(combo->Width(), width);
    EXPECT_EQ(combo->Height(), height);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, ComboPlacement, ::testing::Values(96, 192));

// Counts the rebuilds a virtual image list announces to its users.
struct TRebuilds : TObject {
  std::vector<int> Sizes;
  TChangeLink Link;
  TkxGPVirtualImageList* List = nullptr;
  explicit TRebuilds(TkxGPVirtualImageList* l) : List(l) {
    Link.SetOnChange(TNotifyEvent(this, &TRebuilds::Changed));
    l->RegisterChanges(&Link);
  }
  ~TRebuilds() override {
    if (Link.Sender()) Link.Sender()->UnRegisterChanges(&Link);
  }
  void Changed(TObject*) { Sizes.push_back(List->Width() * 1000 + List->Height()); }
};

TEST_F(DemoWindow, ADensityChangeRebuildsBothImageListsOnceAtTheNewSize) {
  Monitors({96, 144, 192});
  app::TForm1* f = Start();
  auto* l1 = Get<TkxGPVirtualImageList>(u"kxGPVirtualImageList1");
  auto* l2 = Get<TkxGPVirtualImageList>(u"kxGPVirtualImageList2");
  EXPECT_EQ(l1->Width(), 24);
  EXPECT_EQ(l2->Width(), 16);
  TRebuilds r1(l1), r2(l2);
  for (int monitor : {1, 2, 0}) {
    f->SetBounds(monitor * 1920 + 100, 100, f->Width(), f->Height());
    Pump();
  }
  EXPECT_EQ(r1.Sizes, (std::vector<int>{36036, 48048, 24024}));
  EXPECT_EQ(r2.Sizes, (std::vector<int>{24024, 32032, 16016}));
}

// Counts the paints of a control's window (WM_PAINT from the window manager, not the prints
// into a DC that captures of backgrounds ask for), its window procedure wrapped.
struct TPaintCount : TObject {
  TControl* Control;
  TWndMethod Old;
  int Paints = 0;
  explicit TPaintCount(TControl* c) : Control(c), Old(c->WindowProc()) {
    c->SetWindowProc(TWndMethod(this, &TPaintCount::Proc));
  }
  ~TPaintCount() override { Control->SetWindowProc(Old); }
  void Proc(TMessage& m) {
    if (m.Msg == WM_PAINT && !m.WParam) ++Paints;
    Old(m);
  }
};

void CountPaints(TWinControl* parent, std::vector<std::unique_ptr<TPaintCount>>& out) {
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) {
      out.push_back(std::make_unique<TPaintCount>(w));
      CountPaints(w, out);
    }
}

std::vector<std::uint32_t> WindowPixels() {
  return wintest::Headless().CaptureSurface(app::Form1->Handle()->Surface->Id).Pixels;
}

// Rescaled, moved and resized, every control would draw many times over; the window's
// drawing waits for the end of the change, when each control is drawn once at the new density
// (one WM_PAINT at most), and what it shows then is what a full repaint shows.
TEST_F(DemoWindow, ADensityChangeDrawsEachControlOnceAndLeavesNothingStale) {
  Monitors({96, 144});
  app::TForm1* f = Start();
  for (int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    Get<TkxAdvancedPager>(u"kxAdvancedPager1")->SetTabIndex(tab);
    Pump();
    for (int monitor : {1, 0}) {
      std::vector<std::unique_ptr<TPaintCount>> counts;
      CountPaints(f, counts);
      f->SetBounds(monitor * 1920 + 100, 100, f->Width(), f->Height());
      Pump();
      ASSERT_EQ(f->PixelsPerInch(), monitor ? 144 : 96);
      for (const auto& c : counts) {
        if (!c->Control->IsShowing()) continue;
        EXPECT_LE(c->Paints, 1) << StringToUtf8(c->Control->Name());
      }
      counts.clear();
      const std::vector<std::uint32_t> shown = WindowPixels();
      RedrawWindow(f->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      Pump();
      const std::vector<std::uint32_t> repainted = WindowPixels();
      ASSERT_EQ(shown.size(), repainted.size());
      size_t differing = 0;
      for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != repainted[i];
      EXPECT_EQ(differing, 0u) << "pixels that a full repaint changes";
    }
  }
}

// Names, classes and stored bounds of the pages' controls (Left, Top, Width, Height at 96
// dpi; -1: a size the control takes for its caption).
struct TStored {
  const char16_t* Name;
  int Left, Top, Width, Height;
};
constexpr TStored kStored[] = {
    {u"kxButton1", 5, 5, 110, 30},
    {u"kxListBox1", 16, 54, 153, 131},
    {u"kxCheckListBox1", 16, 204, 153, 131},
    {u"kxAdvancedListBox1", 185, 53, 262, 282},
    {u"kxCheckBox1", 475, 51, 113, 28},
    {u"kxRadioButton1", 475, 98, 113, 28},
    {u"kxRadioButton2", 475, 138, 113, 28},
    {u"kxCheckBox2", 475, 177, 278, 28},
    {u"kxButton2", 475, 224, 100, 35},
    {u"kxColorButton1", 595, 224, 122, 35},
    {u"kxButton3", 474, 293, 100, 35},
    {u"kxLabel2", 20, 370, -1, -1},
    {u"kxSpinEdit2", 12, 25, 80, 21},
    {u"kxCalcEdit2", 132, 25, 143, 21},
    {u"kxDateEdit1", 12, 72, 136, 21},
    {u"kxTimeEdit1", 169, 71, 106, 21},
    {u"kxMonthCalendar1", 12, 123, 224, 157},
    {u"kxAdvancedComboEdit1", 303, 25, 153, 21},
    {u"kxAdvancedComboEdit2", 303, 71, 153, 21},
    {u"kxAdvancedComboBox1", 257, 122, 202, 65},
    {u"kxTreeView1", 479, 25, 233, 162},
    {u"kxLabel1", 271, 234, 189, 38},
    {u"kxLabel3", 20, 370, -1, -1},
    {u"kxLabel28", 12, 13, 186, 37},
    {u"kxLabel4", 20, 69, -1, -1},
    {u"kxButton10", 68, 58, 146, 36},
};

class StoredBounds : public DemoWindow, public ::testing::WithParamInterface<int> {};

TEST_P(StoredBounds, EveryControlSitsWhereStoredScaledToTheDensity) {
  const int dpi = GetParam();
  Monitors({dpi});
  Start();
  auto s = [dpi](int v) { return MulDiv(v, dpi, 96); };
  for (const TStored& c : kStored) {
    SCOPED_TRACE(StringToUtf8(c.Name));
    auto* ctl = Get<TControl>(c.Name);
    if (!ctl) continue;
    // The host scales edges, so that neighbours stay flush: a size is the difference of the
    // scaled edges.
    EXPECT_EQ(ctl->Left(), s(c.Left));
    EXPECT_EQ(ctl->Top(), s(c.Top));
    if (c.Width >= 0) {
      EXPECT_EQ(ctl->Width(), s(c.Left + c.Width) - s(c.Left));
    }
    // An auto-sized edit takes its font's line and a scaled border allowance, its stored height
    // at 96 dpi (the other densities are checked with the layout tests).
    if (c.Height >= 0 && (dpi == 96 || !ctl->AutoSize())) {
      EXPECT_EQ(ctl->Height(), s(c.Top + c.Height) - s(c.Top));
    }
  }
  // The pages fill the pager below its 40-pixel strip; the tool bar spans page 1 within its
  // margins, its buttons 34 pixels square.
  auto* pager = Get<TkxAdvancedPager>(u"kxAdvancedPager1");
  const char16_t* pages[] = {u"kxAdvancedPagerPage1", u"kxAdvancedPagerPage2",
                             u"kxAdvancedPagerPage3"};
  for (int i : {2, 1, 0}) {
    SCOPED_TRACE(StringToUtf8(pages[i]));
    pager->SetTabIndex(i);  // a page is laid out when it is shown
    Pump();
    auto* page = Get<TControl>(pages[i]);
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(page->Parent(), pager);
    EXPECT_EQ(pager->TabHeight(), s(40));
    EXPECT_EQ(page->Left(), 0);
    EXPECT_EQ(page->Top(), pager->TabHeight() + 1);
    EXPECT_EQ(page->Width(), pager->Width());
    EXPECT_EQ(page->Height(), pager->Height() - page->Top());
  }
  auto* bar = Get<TControl>(u"kxPanel1");
  EXPECT_EQ(bar->Left(), s(3));
  EXPECT_EQ(bar->Top(), s(3));
  EXPECT_EQ(bar->Width(), pager->Width() - 2 * s(3));
  EXPECT_EQ(bar->Height(), s(40));
  for (const char16_t* name : {u"kxButton4", u"kxButton5", u"kxButton9", u"kxButton12"}) {
    auto* b = Get<TControl>(name);
    EXPECT_EQ(b->Parent(), bar);
    EXPECT_EQ(b->Width(), s(34));
    EXPECT_EQ(b->Height(), bar->Height() - 2 * s(3));
  }
  EXPECT_EQ(Get<TControl>(u"kxButton12")->Left(), bar->Width() - s(3) - s(34));
  // The strip's controls are the pager's own children, inside its left and right offsets.
  auto* b1 = Get<TControl>(u"kxButton1");
  auto* combo = Get<TControl>(u"kxComboBox1");
  EXPECT_EQ(b1->Parent(), pager);
  EXPECT_EQ(combo->Parent(), pager);
  EXPECT_LE(b1->Left() + b1->Width(), pager->TabsLeftOffset());
  EXPECT_GE(combo->Left(), pager->Width() - pager->TabsRightOffset());
  EXPECT_LE(combo->Left() + combo->Width(), pager->Width());
}

INSTANTIATE_TEST_SUITE_P(Dpi, StoredBounds, ::testing::Values(96, 144, 192));

TEST_F(DemoWindow, IsCentredLimitedTo400By300AndEndsByItsExitItem) {
  app::TForm1* f = Start();
  EXPECT_EQ(f->Caption(), u"Kexora VCL - HighDPI - Per-Control Styling - Demo");
  EXPECT_EQ(f->ClientWidth(), 782);
  EXPECT_EQ(f->ClientHeight(), 450);
  TRect r, work;
  GetWindowRect(f->Handle(), &r);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(r.Left, work.Left + (work.Width() - r.Width()) / 2);
  EXPECT_EQ(r.Top, work.Top + (work.Height() - r.Height()) / 2);
  f->SetBounds(r.Left, r.Top, 100, 100);
  GetWindowRect(f->Handle(), &r);
  EXPECT_EQ(r.Width(), 400);
  EXPECT_EQ(r.Height(), 300);
  // The menu that kxButton1 and the caption's push button drop ends the program by "E&xit".
  auto* menu = Get<TPopupMenu>(u"PopupMenu1");
  EXPECT_EQ(Get<TkxButton>(u"kxButton1")->DropDownMenu(), menu);
  EXPECT_EQ(Get<TkxStyledForm>(u"kxStyledForm1")->Buttons()->Items(0)->PopupMenu(), menu);
  ASSERT_EQ(menu->Items()->Count(), 9);
  EXPECT_EQ(menu->Items()->Items(8)->Caption(), u"E&xit");
  Get<TMenuItem>(u"Exit1")->Click();
  Pump();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(DemoWindow, TheWallpaperBoxShowsBothWallpapersInTurnAndRemovesThem) {
  app::TForm1* f = Start();
  auto* styled = Get<TkxStyledForm>(u"kxStyledForm1");
  auto* box = Get<TkxCheckBox>(u"kxCheckBox2");
  EXPECT_EQ(styled->CaptionWallpaperIndex(), -1);
  EXPECT_EQ(styled->CaptionWallpaperInActiveIndex(), -1);
  // A caption point the wallpaper covers, clear of text and buttons.
  auto caption = [&] { return WindowPixel(f->Width() - 160, 6); };
  const std::uint32_t plain = caption();
  ClickOn(box);
  ASSERT_TRUE(box->Checked());
  EXPECT_EQ(styled->CaptionWallpaperIndex(), 0);
  EXPECT_EQ(styled->CaptionWallpaperInActiveIndex(), 1);
  const std::uint32_t active = caption();
  EXPECT_NE(active, plain) << "wallpaper 0 shows on the active caption at once";
  // Another window takes the activation: the inactive caption shows wallpaper 1.
  TForm* other = NewForm(1500, 700, 200, 100);
  other->Show();
  Pump();
  const std::uint32_t inactive = caption();
  EXPECT_NE(inactive, active);
  ClickOn(box);  // activates the window again and unticks
  Pump();
  ASSERT_FALSE(box->Checked());
  EXPECT_EQ(styled->CaptionWallpaperIndex(), -1);
  EXPECT_EQ(styled->CaptionWallpaperInActiveIndex(), -1);
  EXPECT_EQ(caption(), plain);
  other->Show();
  other->SetFocus();
  Pump();
  EXPECT_NE(caption(), inactive) << "no wallpaper on the inactive caption either";
}

TEST_F(DemoWindow, TheDisabledListItemCannotBeSelectedByMouseOrKeyboard) {
  Start();
  auto* list = Get<TkxAdvancedListBox>(u"kxAdvancedListBox1");
  const int disabled = 3;
  ASSERT_EQ(list->Items()->Items(disabled)->Caption(), u"Item3 - Disabled");
  ASSERT_FALSE(list->Items()->Items(disabled)->Enabled());
  ClickOn(list);  // focus; the click lands on some enabled item
  list->SetItemIndex(2);
  list->ScrollToItem(disabled);
  list->Repaint();
  Pump();
  const TRect r = list->Items()->Items(disabled)->ItemRect;
  ASSERT_FALSE(r.IsEmpty());
  TPoint p = list->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  Headless().InjectClick(p.X, p.Y);
  Pump();
  EXPECT_EQ(list->ItemIndex(), 2) << "a click on the disabled item selects nothing";
  Key(VK_DOWN);
  EXPECT_NE(list->ItemIndex(), disabled);
  EXPECT_GT(list->ItemIndex(), 2) << "the arrow key passes over the disabled item";
  Key(VK_UP);
  EXPECT_NE(list->ItemIndex(), disabled);
}

TEST_F(DemoWindow, TheLinkButtonOpensExactlyTheProductAddressItShows) {
  Start();
  auto* link = Get<TkxButton>(u"kxButton10");
  EXPECT_EQ(link->Caption(), app::ProductWebAddress);
  Get<TkxAdvancedPager>(u"kxAdvancedPager1")->SetTabIndex(2);
  Pump();
  const size_t before = Headless().OpenedUrls().size();
  ClickOn(link);
  ASSERT_EQ(Headless().OpenedUrls().size(), before + 1);
  EXPECT_EQ(Headless().OpenedUrls().back(), StringToUtf8(app::ProductWebAddress));
}

// Acts on the message dialog once its modal loop runs: notes what is shown, copies it with
// Ctrl+C, then presses Enter.
struct TDialogScript {
  static inline bool SawLibraryDialog = false;
  static inline bool MainWindowDisabled = false;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SawLibraryDialog = dynamic_cast<TMessageForm*>(Screen->ActiveForm()) != nullptr;
    MainWindowDisabled = !IsWindowEnabled(app::Form1->Handle());
    Headless().InjectKey(VK_CONTROL, true);
    Headless().InjectKey('C', true);
    Headless().InjectKey('C', false);
    Headless().InjectKey(VK_CONTROL, false);
    Headless().InjectKey(VK_RETURN, true);
    Headless().InjectKey(VK_RETURN, false);
  }
};

TEST_F(DemoWindow, TheMessageButtonShowsTheStyledDialogModallyAndEnterClosesIt) {
  Start();
  Clipboard().SetAsText(u"before");
  const int forms = Screen->FormCount();
  SetTimer(nullptr, 0, 50, &TDialogScript::Tick);
  ClickOn(Get<TkxButton>(u"kxButton3"));
  // The click returns once Enter has closed the dialog, which is freed.
  EXPECT_TRUE(TDialogScript::SawLibraryDialog);
  EXPECT_TRUE(TDialogScript::MainWindowDisabled);
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_TRUE(IsWindowEnabled(app::Form1->Handle()));
  const String text = Clipboard().AsText();
  EXPECT_NE(text.find(u"Confirm"), String::npos);
  EXPECT_NE(text.find(u"Use kxMessageDlg or kxMessageDlgEx methods in your Application!"),
            String::npos);
  EXPECT_NE(text.find(u"OK"), String::npos);
}

}  // namespace
