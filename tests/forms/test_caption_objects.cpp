// Caption buttons and tabs and the form style hook that places them: widths, overflow, groups,
// split and drop-down parts, tabs, presses, double clicks, an item deleted by its own handler,
// the caption at 1.5, hit codes, the wallpaper, a maximised window's region, forms without a
// styled border.
#include "tests/forms/FormsLayerTest.h"

#include "draw/kxStyledPaintButtons.h"
#include "host/access/Accessible.h"
#include "host/gdi/Gdi.h"
#include "host/graphics/ImgList.h"
#include "host/themes/StyledFrame.h"
#include "host/win/TitleBarInfo.h"
#include "host/win/WinEvent.h"
#include "host/win/WinInternal.h"
#include "images/kxImageCollection.h"

using namespace formstest;

namespace {

// A wallpaper collection painting item 0 red and item 1 blue.
class TSolidWallpapers : public TkxCustomImageCollection {
 public:
  using TkxCustomImageCollection::TkxCustomImageCollection;
  int GetCount() const override { return 2; }
  bool IsIndexAvailable(int i) const override { return i == 0 || i == 1; }
  void Draw(TCanvas* c, const TRect& r, int i, double) override {
    c->Brush()->SetColor(i == 0 ? clRed : clBlue);
    c->FillRect(r);
  }
};

class CaptionObjects : public StyledFormTest {
 protected:
  TForm* f = nullptr;
  TkxStyledForm* s = nullptr;
  TRecorder rec;
  void Make(int cw = 500) {
    f = NewStyled(s, 100, 100, cw, 200);
  }
  void ShowIt() {
    f->Show();
    Pump();
    ASSERT_NE(HookOf(f), nullptr);
    ASSERT_TRUE(HookOf(f)->LayoutCaptionObjects());
  }
  TkxNCButtonItem* Button(StringView caption, TkxNCButtonPosition pos = kxbpLeft) {
    TkxNCButtonItem* b = s->Buttons()->Add();
    b->SetCaption(String(caption));
    b->SetPosition(pos);
    b->OnMouseDown = TkxNCMouseXYEvent(&rec, &TRecorder::Down);
    b->OnMouseUp = TkxNCMouseXYEvent(&rec, &TRecorder::Up);
    b->OnClick = TNotifyEvent(&rec, &TRecorder::Click);
    return b;
  }
  int TextWidth(StringView text, TFont* font, double scale = 1) {
    TBitmap b;
    b.Canvas()->Font()->Assign(font);
    b.Canvas()->Font()->SetHeight(int(std::lround(scale * font->Height())));
    return b.Canvas()->TextWidth(String(text));
  }
  void ClickAt(TPoint windowPoint) {
    TPoint p = ScreenOfWindowPoint(f, windowPoint);
    Headless().InjectClick(p.X, p.Y);
    Pump();
  }
};

TEST_F(CaptionObjects, WidthsFollowCaptionImageAndDropDownPart) {
  Make();
  TkxNCButtonItem* b = Button(u"Open");
  ShowIt();
  const int text = TextWidth(u"Open", s->ButtonFont());
  TBitmap bmp;
  bmp.Canvas()->Font()->Assign(s->ButtonFont());
  EXPECT_EQ(b->NCObject->MeasureWidth(10, bmp.Canvas()), text + 6);
  EXPECT_EQ(b->NCObject->MeasureWidth(500, bmp.Canvas()), 500) << "never below the proposal";
  EXPECT_EQ(b->NCObject->ObjectRect.Width(), text + 6);
  b->SetCustomDropDown(true);
  EXPECT_EQ(b->NCObject->MeasureWidth(10, bmp.Canvas()), text + 6 + 13);
  b->SetSplitButton(true);
  EXPECT_EQ(b->NCObject->MeasureWidth(10, bmp.Canvas()), text + 6 + 17);

  // A tab with image and caption, Spacing 5, ContentMargin 2: the margin counts unscaled.
  TImageList images(16, 16);
  s->SetTabImages(&images);
  TkxNCTabItem* t = s->Tabs()->Add();
  t->SetCaption(u"Tab");
  t->SetImageIndex(0);
  t->SetContentMargin(2);
  const int tab = TextWidth(u"Tab", s->TabFont());
  bmp.Canvas()->Font()->Assign(s->TabFont());
  EXPECT_EQ(t->NCObject->MeasureWidth(0, bmp.Canvas()), 16 + tab + 5 + 4 + 14);
  s->SetTabImages(nullptr);
  EXPECT_EQ(t->NCObject->MeasureWidth(0, bmp.Canvas()), tab + 4 + 14);
  // Values below the least are raised to it rather than refused.
  b->SetSpacing(-1);
  b->SetMargin(-2);
  b->SetWidth(-5);
  EXPECT_EQ(b->Spacing(), 0);
  EXPECT_EQ(b->Margin(), -1);
  EXPECT_EQ(b->Width(), 0);
  t->SetWidth(-3);
  t->SetContentMargin(-1);
  EXPECT_EQ(t->Width(), 0);
  EXPECT_EQ(t->ContentMargin(), 0);
}

TEST_F(CaptionObjects, AtOnePointFiveTheCaptionTheProposalAndTheDropDownPartScale) {
  FormsTest::OneMonitor();
  platform::MonitorInfo m;
  m.Bounds = {0, 0, 1920, 1080};
  m.WorkArea = {0, 0, 1920, 1040};
  m.Dpi = 144;
  m.Primary = true;
  Headless().SetMonitors({m});
  Pump();
  Make();
  TkxNCButtonItem* b = Button(u"");
  b->SetWidth(40);
  TkxNCButtonItem* menu = Button(u"Go");
  menu->SetCustomDropDown(true);
  ShowIt();
  ASSERT_DOUBLE_EQ(s->BorderScaleFactor(), 1.5);
  // The style's caption at round(1.5 x 96) dpi: one and a half times its height at 96.
  TStyledFrameMetrics m96 = GetStyledFrameMetrics(TStyleManager::ActiveStyle(), false, true, 96);
  TStyledFrameMetrics m144 = GetStyledFrameMetrics(TStyleManager::ActiveStyle(), false, true, 144);
  EXPECT_EQ(m144.Top, int(std::lround(1.5 * m96.Top)));
  TRect wr, cr;
  GetWindowRect(f->Handle(), &wr);
  EXPECT_EQ(f->ClientHeight(), wr.Height() - m144.Top - m144.Bottom);
  EXPECT_EQ(b->NCObject->ObjectRect.Width(), 60) << "Width 40 proposed at 1.5";
  const int text = TextWidth(u"Go", s->ButtonFont(), 1.5);
  EXPECT_EQ(menu->NCObject->ObjectRect.Width(), text + 9 + 20)
      << "round(1.5 x 6) beside the text, round(1.5 x 13) for the arrow";
  (void)cr;
}

// The caption's distances grow with the density: the gap between the groups (5 on either side
// of a group), the buttons' margins and the room buttons and tabs give their text are given at
// 100 %, so a layout at 150 and 200 % is the one at 100 % scaled.
class CaptionObjectsAtDensity : public CaptionObjects, public ::testing::WithParamInterface<int> {};

TEST_P(CaptionObjectsAtDensity, GapsMarginsAndTabRoomScale) {
  const int dpi = GetParam();
  const double sc = dpi / 96.0;
  if (dpi != 96) {
    platform::MonitorInfo m;
    m.Bounds = {0, 0, 1920, 1080};
    m.WorkArea = {0, 0, 1920, 1040};
    m.Dpi = dpi;
    m.Primary = true;
    Headless().SetMonitors({m});
    Pump();
  }
  Make(1200);
  TkxNCButtonItem* b = Button(u"Open the file");
  b->SetMarginLeft(2);
  b->SetMarginRight(4);
  TkxNCTabItem* t1 = s->Tabs()->Add();
  t1->SetCaption(u"One");
  TkxNCTabItem* t2 = s->Tabs()->Add();
  t2->SetCaption(u"Two");
  ShowIt();
  ASSERT_DOUBLE_EQ(s->BorderScaleFactor(), sc);
  const TRect button = b->NCObject->ObjectRect, one = t1->NCObject->ObjectRect,
              two = t2->NCObject->ObjectRect;
  ASSERT_FALSE(button.IsEmpty());
  ASSERT_FALSE(one.IsEmpty());
  // The button's right margin and two group gaps: 4 + 5 + 5 at 100 %.
  EXPECT_EQ(one.Left - button.Right, dpi == 96 ? 14 : dpi == 144 ? 21 : 28);
  EXPECT_EQ(two.Left, one.Right);
  // The tab's width beside its text: 14 at 100 %.
  EXPECT_EQ(one.Width() - TextWidth(u"One", s->TabFont(), sc), dpi == 96 ? 14 : dpi == 144 ? 21 : 28);
  // The button's room beside its text (6) scales too.
  EXPECT_EQ(button.Width() - TextWidth(u"Open the file", s->ButtonFont(), sc), dpi == 96 ? 6 : dpi == 144 ? 9 : 12);
  // The title follows the last tab after a group's gap (5 at 100 %), and the side bearing of
  // its first letter.
  const platform::PixelView px = Headless().SurfacePixels(f->Handle()->Surface->Id);
  const COLORREF tc = ColorToRGB(StyledCaptionTextColor(TStyleManager::ActiveStyle(), true, false));
  auto nearText = [&](std::uint32_t p) {
    return std::abs(int((p >> 16) & 0xFF) - GetRValue(tc)) + std::abs(int((p >> 8) & 0xFF) - GetGValue(tc)) +
               std::abs(int(p & 0xFF) - GetBValue(tc)) < 120;
  };
  int title = -1;
  for (int x = two.Right; x < px.Width && title < 0; ++x)
    for (int y = two.Top; y < two.Bottom && title < 0; ++y)
      if (nearText(px.Pixels[size_t(y) * size_t(px.StrideWords) + size_t(x)])) title = x;
  ASSERT_GE(title, 0);
  EXPECT_GE(title - two.Right, MulDiv(5, dpi, 96));
  EXPECT_LE(title - two.Right, MulDiv(7, dpi, 96));
}

INSTANTIATE_TEST_SUITE_P(Densities, CaptionObjectsAtDensity, ::testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(CaptionObjects, ObjectsThatDoNotFitAreNeitherDrawnNorHit) {
  Make(200);
  TkxNCButtonItem* fits = Button(u"A", kxbpRight);
  TkxNCButtonItem* wide = Button(u"A very wide caption button that cannot fit", kxbpRight);
  TkxNCButtonItem* tall = Button(u"B");
  tall->SetMarginTop(200);  // no height left
  ShowIt();
  EXPECT_FALSE(fits->NCObject->ObjectRect.IsEmpty());
  EXPECT_TRUE(wide->NCObject->ObjectRect.IsEmpty());
  EXPECT_TRUE(tall->NCObject->ObjectRect.IsEmpty()) << "a height below 1 gives an empty rectangle";
  // The caption where the wide one would have been is plain caption: the press moves nothing.
  const TRect r = fits->NCObject->ObjectRect;
  EXPECT_EQ(s->ObjectAtPoint(r.CenterPoint()), fits->NCObject.get());
  TPoint scr = ScreenOfWindowPoint(f, r.CenterPoint());
  EXPECT_EQ(SendMessageW(f->Handle(), WM_NCHITTEST, 0, MAKELPARAM(scr.X, scr.Y)), HTCAPTION);
  // OnHitTest has the last word.
  struct THit : TObject {
    void Hit(TPoint, LRESULT& r) { r = HTCLIENT; }
  } hit;
  s->OnHitTest = TkxNCHitTestEvent(&hit, &THit::Hit);
  EXPECT_EQ(SendMessageW(f->Handle(), WM_NCHITTEST, 0, MAKELPARAM(scr.X, scr.Y)), HTCLIENT);
}

TEST_F(CaptionObjects, GroupsDownReleasesTheRestWithoutTheirRepaint) {
  Make();
  TkxNCButtonItem* a = Button(u"A");
  TkxNCButtonItem* b = Button(u"B");
  TkxNCButtonItem* c = Button(u"C");
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  ShowIt();
  a->SetDown(true);
  b->NCObject->MouseDown(0, 0);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"down 1", "click"}));
  rec.Events.clear();
  b->NCObject->MouseDown(0, 0);  // already down, no AllowAllUp
  b->NCObject->MouseUp(0, 0);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"down 1"}));
  // AllowAllUp: the press that finds it down lets it up on release.
  b->SetAllowAllUp(true);
  rec.Events.clear();
  b->NCObject->MouseDown(0, 0);
  b->NCObject->MouseUp(0, 0);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"down 1", "click"}));
  // Group 0 counts too.
  c->SetDown(true);
  TkxNCButtonItem* d = Button(u"D");
  d->SetDown(true);
  EXPECT_FALSE(c->Down());
}

TEST_F(CaptionObjects, ASplitButtonDropsOnlyFromItsArrowPart) {
  Make();
  TkxNCButtonItem* b = Button(u"Split");
  b->SetSplitButton(true);
  b->SetCustomDropDown(true);
  int drops = 0;
  struct TDrop : TObject {
    int* n;
    void Drop(int, int, int) { ++*n; }
  } drop;
  drop.n = &drops;
  b->OnDropDown = TkxNCButtonDropDownEvent(&drop, &TDrop::Drop);
  ShowIt();
  const TRect r = b->NCObject->ObjectRect;
  ASSERT_EQ(b->NCObject->SplitPartWidth(), 17);
  b->NCObject->MouseDown(r.Right - 18, r.Top + 2);
  b->NCObject->MouseUp(r.Right - 18, r.Top + 2);
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"down 0", "up 0", "click"}));
  rec.Events.clear();
  b->NCObject->MouseDown(r.Right - 17, r.Top + 2);
  EXPECT_EQ(drops, 1);
  EXPECT_TRUE(b->NCObject->FDroppedDown);
  EXPECT_TRUE(rec.Events.empty()) << "a split button's drop-down is no click";
  b->NCObject->CloseUp(false);
  EXPECT_FALSE(b->NCObject->FDroppedDown);
}

TEST_F(CaptionObjects, ADroppedSplitButtonShowsAPressedArrowBesideAHotMainPart) {
  Make();
  TkxNCButtonItem* b = Button(u"Split");
  b->SetStyle(kxncPushButton);
  b->SetSplitButton(true);
  b->SetCustomDropDown(true);
  ShowIt();
  const TRect r = b->NCObject->ObjectRect;
  b->NCObject->MouseDown(r.Right - 10, r.Top + 2);
  ASSERT_TRUE(b->NCObject->FDroppedDown);
  auto shoot = [&](auto draw) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetSize(r.Right + 2, r.Bottom + 2);
    draw(bmp->Canvas());
    return bmp;
  };
  auto shown = shoot([&](TCanvas* c) { b->NCObject->Draw(c); });
  auto hot = shoot([&](TCanvas* c) { DrawPushButtonFace(c, r, kxsHot, f, false, 1); });
  auto pressed = shoot([&](TCanvas* c) { DrawPushButtonFace(c, r, kxsPressed, f, false, 1); });
  auto px = [](TBitmap* bmp, int x, int y) {
    return static_cast<std::uint32_t*>(bmp->ScanLine(y))[x] & 0xFFFFFF;
  };
  const int main = r.Left + 3, arrow = r.Right - 3, y = r.Top + r.Height() / 2;
  ASSERT_NE(px(hot.get(), main, y), px(pressed.get(), main, y)) << "the style tells hot from pressed";
  EXPECT_EQ(px(shown.get(), main, y), px(hot.get(), main, y));
  EXPECT_EQ(px(shown.get(), arrow, y), px(pressed.get(), arrow, y));
  b->NCObject->CloseUp(false);
}

TEST_F(CaptionObjects, TabsChangeOnceAndTabIndexIsNotRangeChecked) {
  Make();
  TkxNCTabItem* t0 = s->Tabs()->Add();
  t0->SetCaption(u"One");
  TkxNCTabItem* t1 = s->Tabs()->Add();
  t1->SetCaption(u"Two");
  s->OnTabChanged = TNotifyEvent(&rec, &TRecorder::Tab);
  t1->OnMouseDown = TkxNCMouseXYEvent(&rec, &TRecorder::Down);
  ShowIt();
  EXPECT_LT(t0->NCObject->ObjectRect.Right, t1->NCObject->ObjectRect.Left + 1);
  ClickAt(t1->NCObject->ObjectRect.CenterPoint());
  EXPECT_EQ(s->TabIndex(), 1);
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"tab", "down 1"}));
  rec.Events.clear();
  ClickAt(t1->NCObject->ObjectRect.CenterPoint());
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"down 1"})) << "the active tab only reports the press";
  s->SetTabIndex(7);
  Pump();
  EXPECT_FALSE(t0->NCObject->IsActive());
  EXPECT_FALSE(t1->NCObject->IsActive());
  // Tabs on the right sit right of the caption text, before the system buttons.
  s->SetTabsPosition(kxtpRight);
  HookOf(f)->LayoutCaptionObjects();
  EXPECT_GT(t0->NCObject->ObjectRect.Left, f->Width() / 2);
  EXPECT_LT(t0->NCObject->ObjectRect.Right, t1->NCObject->ObjectRect.Left + 1);
}

TEST_F(CaptionObjects, AssistiveTechnologiesReadButtonsAndTabsAndPressThemAsAClickDoes) {
  Make();
  Button(u"&Open");
  TkxNCButtonItem* glyph = Button(u"");
  glyph->SetHint(u"Pin");
  glyph->SetGroupIndex(1);
  glyph->SetAllowAllUp(true);
  for (const Char* c : {u"One", u"Two"}) s->Tabs()->Add()->SetCaption(c);
  s->OnTabChanged = TNotifyEvent(&rec, &TRecorder::Tab);
  ShowIt();
  TAccessible form = TAccessible::FromWindow(f->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(form.Describe(info));
  // The caption objects come before the frame's own caption buttons.
  int n = int(info.Children.size());
  while (n > 0 && info.Children[size_t(n - 1)].ObjectId == OBJID_TITLEBAR) --n;
  ASSERT_GE(n, 3);
  const TAccessibleInfo& open = info.Children[size_t(n - 3)];
  const TAccessibleInfo& pin = info.Children[size_t(n - 2)];
  const TAccessibleInfo& tabs = info.Children[size_t(n - 1)];
  EXPECT_EQ(open.Role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(open.Name, u"Open");
  EXPECT_EQ(pin.Name, u"Pin") << "a glyph button is named by its hint";
  EXPECT_TRUE(pin.States & STATE_KX_CHECKABLE);
  ASSERT_EQ(tabs.Role, ROLE_SYSTEM_PAGETABLIST);
  ASSERT_EQ(tabs.Children.size(), 2u);
  EXPECT_EQ(tabs.Children[1].Name, u"Two");
  EXPECT_TRUE(tabs.Children[0].States & STATE_SYSTEM_SELECTED);
  EXPECT_TRUE(form.Child(n - 3).DoAction(0));
  EXPECT_EQ(rec.Count("click"), 1);
  EXPECT_TRUE(form.Child(n - 2).DoAction(0));
  EXPECT_TRUE(glyph->Down());
  EXPECT_TRUE(form.Child(n - 2).DoAction(0));
  EXPECT_FALSE(glyph->Down()) << "toggles up again as a second click does";
  EXPECT_TRUE(form.Child(n - 1).Child(1).DoAction(0));
  EXPECT_EQ(s->TabIndex(), 1);
  EXPECT_EQ(rec.Count("tab"), 1);
  ASSERT_TRUE(form.Describe(info));
  ASSERT_GT(info.Children.size(), size_t(n - 1));
  ASSERT_EQ(info.Children[size_t(n - 1)].Children.size(), 2u);
  EXPECT_TRUE(info.Children[size_t(n - 1)].Children[1].States & STATE_SYSTEM_SELECTED);
}

struct CaptionEvent {
  DWORD Event;
  HWND Window;
  LONG Child;
};
std::vector<CaptionEvent>& CaptionEvents() {
  static std::vector<CaptionEvent> events;
  return events;
}

// A tab chosen and a grouped button pressed (its mate going up) are told with the child ids
// that name those objects, from the setters, whoever calls them.
TEST_F(CaptionObjects, ListenersHearATabChosenAndGroupedButtonsChangingByTheObjectsChildIds) {
  Make();
  TkxNCButtonItem* a = Button(u"A");
  TkxNCButtonItem* b = Button(u"B");
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  a->SetDown(true);
  for (const Char* c : {u"One", u"Two"}) s->Tabs()->Add()->SetCaption(c);
  ShowIt();
  CaptionEvents().clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SELECTION, EVENT_OBJECT_STATECHANGE, nullptr,
                                       [](HWINEVENTHOOK, DWORD event, HWND hwnd, LONG, LONG child, DWORD, DWORD) {
                                         CaptionEvents().push_back({event, hwnd, child});
                                       },
                                       0, 0, 0);
  b->SetDown(true);
  s->SetTabIndex(1);
  UnhookWinEvent(hook);
  std::vector<std::pair<DWORD, String>> told;
  for (const CaptionEvent& e : CaptionEvents()) {
    TAccessibleInfo info;
    told.push_back({e.Event, TAccessible::FromEvent(e.Window, e.Child).Describe(info) ? info.Name : u"?"});
  }
  EXPECT_EQ(told, (std::vector<std::pair<DWORD, String>>{
                      {EVENT_OBJECT_STATECHANGE, u"B"}, {EVENT_OBJECT_STATECHANGE, u"A"}, {EVENT_OBJECT_SELECTION, u"Two"}}));
}

TEST_F(CaptionObjects, ADoubleClickOnAnObjectPressesAgainAndNeverMaximises) {
  Make();
  TkxNCButtonItem* b = Button(u"Press");
  ShowIt();
  const TPoint c = ScreenOfWindowPoint(f, b->NCObject->ObjectRect.CenterPoint());
  Headless().InjectClick(c.X, c.Y);
  Headless().InjectClick(c.X, c.Y);
  Pump();
  EXPECT_FALSE(IsZoomed(f->Handle()));
  EXPECT_EQ(rec.Count("down 0"), 2);
  EXPECT_EQ(rec.Count("click"), 2);
  // The free caption still maximises on a double click.
  TRect caption = HookOf(f)->CaptionRect();
  TPoint free = ScreenOfWindowPoint(f, TPoint(caption.Right - 10, caption.CenterPoint().Y));
  Headless().InjectClick(free.X, free.Y);
  Headless().InjectClick(free.X, free.Y);
  Pump();
  EXPECT_TRUE(IsZoomed(f->Handle()));
}

TEST_F(CaptionObjects, AnItemDeletedByItsOwnHandlerIsForgotten) {
  Make();
  Button(u"Gone");
  TkxNCButtonItem* keep = Button(u"Keep");
  struct TKiller : TObject {
    TkxStyledForm* s;
    void Down(int i, int, int) { s->Buttons()->Delete(i); }
  } killer;
  killer.s = s;
  s->Buttons()->Items(0)->OnMouseDown = TkxNCMouseXYEvent(&killer, &TKiller::Down);
  ShowIt();
  const TPoint p = ScreenOfWindowPoint(f, s->Buttons()->Items(0)->NCObject->ObjectRect.CenterPoint());
  Headless().InjectMouseMove(p.X, p.Y);
  Pump();
  Headless().InjectClick(p.X, p.Y);  // the press deletes the item; move and release follow
  Headless().InjectMouseMove(p.X + 3, p.Y);
  Pump();
  EXPECT_EQ(s->Buttons()->Count(), 1);
  EXPECT_EQ(HookOf(f)->CapturedNCObject(), nullptr);
  // What the mouse is over now is the remaining button (it moved into the deleted one's place) or
  // nothing, never the freed object.
  TkxNCObject* active = HookOf(f)->ActiveNCObject();
  EXPECT_TRUE(active == nullptr || active == keep->NCObject.get());
}

TEST_F(CaptionObjects, AStyledFormFreedBeforeItsFormIsForgottenByTheHook) {
  Make();
  TkxNCButtonItem* b = Button(u"Gone");
  ShowIt();
  const TPoint p = ScreenOfWindowPoint(f, b->NCObject->ObjectRect.CenterPoint());
  Headless().InjectMouseMove(p.X, p.Y);
  Pump();
  delete s;
  s = nullptr;
  EXPECT_EQ(HookOf(f)->StyledForm(), nullptr);
  Headless().InjectMouseMove(p.X + 2, p.Y);
  Headless().InjectClick(p.X + 2, p.Y);
  RedrawWindow(f->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(HookOf(f)->ActiveNCObject(), nullptr);
}

TEST_F(CaptionObjects, TheWallpaperFillsItsMarginsActiveAndInactive) {
  Make();
  TSolidWallpapers wp(nullptr);
  s->SetCaptionWallpapers(&wp);
  s->SetCaptionWallpaperIndex(0);
  s->SetCaptionWallpaperInActiveIndex(1);
  s->SetCaptionWallpaperLeftMargin(20);
  s->SetCaptionWallpaperTopMargin(4);
  ShowIt();
  SetActiveWindow(f->Handle());
  Pump();
  const TRect caption = HookOf(f)->CaptionRect();
  // Probes inside the margins, clear of the icon and the text: at the right of the text area.
  const TPoint in(caption.Right - 4, 6);
  EXPECT_EQ(wintest::PixelAt(f->Handle(), in.X, in.Y), 0xFF0000u);
  EXPECT_NE(wintest::PixelAt(f->Handle(), 10, 2), 0xFF0000u) << "the top margin stays caption";
  TForm* other = NewForm(700, 500, 100, 100);
  other->Show();
  Pump();
  EXPECT_FALSE(HookOf(f)->FormActive());
  EXPECT_EQ(wintest::PixelAt(f->Handle(), in.X, in.Y), 0x0000FFu);
}

TEST_F(CaptionObjects, AMaximisedWindowsRegionCutsItsOverhang) {
  Make();
  ShowIt();
  f->SetWindowState(wsMaximized);
  Pump();
  TRect wr;
  GetWindowRect(f->Handle(), &wr);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(f->Handle(), rgn), ERROR);
  TRect box;
  GetRgnBox(rgn, &box);
  DeleteObject(rgn);
  EXPECT_EQ(box.Offsetted(wr.Left, wr.Top), TRect::Intersect(TRect(0, 0, 1920, 1040), wr)) << wr.Left << "," << wr.Top;
  f->SetWindowState(wsNormal);
  Pump();
  rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(f->Handle(), rgn), ERROR) << "no region once restored";
  DeleteObject(rgn);
}

TEST_F(CaptionObjects, WithoutSeBorderNoObjectIsShown) {
  Make();
  TkxNCButtonItem* b = Button(u"Hidden");
  f->SetStyleElements(TStyleElements{seFont, seClient});
  f->Show();
  Pump();
  EXPECT_FALSE(HookOf(f)->LayoutCaptionObjects());
  EXPECT_TRUE(b->NCObject->ObjectRect.IsEmpty());
}

}  // namespace
