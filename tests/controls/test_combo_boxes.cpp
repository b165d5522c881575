// The library combo box: when its face is painted as a push button, the StyleKind limits, item
// heights from the font and from OnMeasureItem, the face keeping its item while the list is
// open (also when OnDropDown refills the items), painting coming back after a failing exit
// handler, and under a custom style the hook's children, button hover and item drawing, and the
// simple list's styled scroll bar (repeats, a lost capture, an empty list); the colour box over
// the same design.
#include <utility>
#include <vector>

#include "ControlsTest.h"
#include "controls/kxColorBoxes.h"
#include "controls/kxComboBoxes.h"
#include "controls/kxLibraryMessages.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxSystem.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Edits.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ListBox.h"

namespace ctltest {
namespace {

// Notes what the item drawing was asked for: (index, face or list).
class TDrawLog : public TObject {
 public:
  struct TEntry {
    int Index;
    bool Face;
    int Count;  // the items there were at the time
    bool HostField;  // the host's field request (not the control's own face)
  };
  std::vector<TEntry> Entries;
  void Draw(TObject* sender, int index, TOwnerDrawState state, TCanvas*, TRect) {
    auto* combo = dynamic_cast<TCustomComboBox*>(sender);
    Entries.push_back({index, state.Contains(odComboBoxEdit) || state == TOwnerDrawState{},
                       combo ? combo->Items()->Count() : -1, state.Contains(odComboBoxEdit)});
  }
  bool AllInRange() const {
    for (const TEntry& e : Entries)
      if (e.Index < 0 || e.Index >= e.Count) return false;
    return true;
  }
  TkxDrawItemEvent Event() { return TkxDrawItemEvent(this, &TDrawLog::Draw); }
};

class THandlers : public TObject {
 public:
  TkxComboBox* Combo = nullptr;
  void Refill(TObject*) {
    Combo->Items()->Clear();
    Combo->Items()->Add(u"Only");
  }
  void Measure(TWinControl*, int index, int& height) {
    if (index == 2) height = 40;
  }
  void FailExit(TObject*) { throw EAbort(u"invalid value"); }
};

class ComboBoxes : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterKxComboBoxStyleHooks();
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    TStyleManager::SetThemesEnabled(true);
    SetWindowsVersion(10, 0, 19045);
    FOwner.reset();
    wintest::Pump();
    ControlsTest::TearDown();
  }
  TkxComboBox* Combo(TComboBoxStyle style, TRect bounds, int items) {
    auto* c = new TkxComboBox(FOwner.get());
    c->SetStyle(style);
    c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    // A control parent: the combo's notifications and item requests come back reflected.
    if (!FRoot) FRoot = MakeRoot(240, 180);
    c->SetParent(FRoot);
    for (int i = 0; i < items; ++i) c->Items()->Add(u"Item " + IntToStr(i));
    c->HandleNeeded();
    wintest::Pump();
    return c;
  }
  void MoveTo(TPoint screen) {
    wintest::Headless().InjectMouseMove(screen.X, screen.Y);
    wintest::Pump();
  }
  void Button(bool down) {
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, down);
    wintest::Pump();
  }
  void Tick(unsigned ms) {
    wintest::AdvanceClock(ms);
    wintest::Pump();
  }
  static TPoint ScreenOfWindowPoint(HWND h, TPoint p) {
    TRect r;
    GetWindowRect(h, &r);
    return TPoint(r.Left + p.X, r.Top + p.Y);
  }
  static TkxComboBoxStyleHook* Hook(TWinControl* c) {
    return dynamic_cast<TkxComboBoxStyleHook*>(TStyleManager::StyleHookOf(c));
  }
  THandlers Handlers;
  TDrawLog Log;
  TPatternControl* FRoot = nullptr;
};

TEST_F(ComboBoxes, TheFaceIsAPushButtonForThemedDropDownListsAndForThePushButtonKind) {
  TkxComboBox* list = Combo(csDropDownList, Rect(5, 5, 125, 30), 3);
  TkxComboBox* edit = Combo(csDropDown, Rect(5, 40, 125, 65), 3);
  TkxComboBox* owner = Combo(csOwnerDrawFixed, Rect(5, 80, 125, 105), 3);
  EXPECT_TRUE(list->FaceSelfPainted());
  EXPECT_FALSE(edit->FaceSelfPainted());
  EXPECT_FALSE(owner->FaceSelfPainted());
  // A face the control does not paint itself is the host's field, drawn as an item.
  owner->SetItemIndex(1);
  owner->SetOnDrawItem(Log.Event());
  wintest::Pump();
  Log.Entries.clear();
  owner->Invalidate();
  wintest::Pump();
  ASSERT_FALSE(Log.Entries.empty());
  for (const TDrawLog::TEntry& e : Log.Entries) EXPECT_TRUE(e.HostField);
  owner->SetStyleKind(kxscbPushButton);
  EXPECT_TRUE(owner->FaceSelfPainted());

  // What the window shows is the push-button face (sampled away from text and arrow).
  MoveTo(wintest::ScreenOf(FTop, {230, 170}));
  list->Invalidate();
  wintest::Pump();
  TBitmap face;
  face.SetSize(list->Width(), list->Height());
  DrawPushButtonFace(face.Canvas(), Rect(0, 0, list->Width(), list->Height()), kxsNormal, list);
  EXPECT_EQ(Shown(5 + 4, 5 + list->Height() - 4), Rgb(&face, 4, list->Height() - 4));

  // Windows XP and the classic look leave the drop-down list to the host.
  SetWindowsVersion(5, 1, 2600);
  EXPECT_FALSE(list->FaceSelfPainted());
  EXPECT_TRUE(owner->FaceSelfPainted());
  SetWindowsVersion(10, 0, 19045);
  TStyleManager::SetThemesEnabled(false);
  EXPECT_FALSE(list->FaceSelfPainted());
}

TEST_F(ComboBoxes, StyleKindPushButtonOnlyForDropDownListStyles) {
  TkxComboBox* c = Combo(csDropDown, Rect(5, 5, 125, 30), 0);
  c->SetStyleKind(kxscbPushButton);
  EXPECT_EQ(c->StyleKind(), kxscbDefault);
  c->SetStyle(csDropDownList);
  c->SetStyleKind(kxscbPushButton);
  EXPECT_EQ(c->StyleKind(), kxscbPushButton);
  c->SetStyle(csSimple);
  EXPECT_EQ(c->StyleKind(), kxscbDefault);
  c->SetItemHeight(0);  // held at one pixel, as a description written elsewhere may hold it
  EXPECT_EQ(c->ItemHeight(), 1);
}

TEST_F(ComboBoxes, ItemHeightFollowsTheFontAndOnMeasureItem) {
  TkxComboBox* c = Combo(csDropDown, Rect(5, 5, 125, 30), 4);
  c->Font()->SetSize(20);
  wintest::Pump();
  TBitmap probe;
  probe.Canvas()->Font()->Assign(c->Font());
  const int expected = probe.Canvas()->TextHeight(u"Wq") + 2;
  EXPECT_GT(expected, 20);
  EXPECT_EQ(c->ItemHeight(), expected);
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 0, 0), expected);
  EXPECT_EQ(c->Items()->Count(), 4);  // the recreated window kept the items

  Handlers.Combo = c;
  c->SetOnMeasureItem(TMeasureItemEvent(&Handlers, &THandlers::Measure));
  c->SetItemHeight(18);
  wintest::Pump();
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 1, 0), 18);
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 2, 0), 40);
}

TEST_F(ComboBoxes, TheFaceKeepsItsItemWhileTheListIsOpen) {
  TkxComboBox* c = Combo(csDropDownList, Rect(5, 5, 125, 30), 6);
  c->SetItemIndex(1);
  c->SetOnDrawItem(Log.Event());
  c->SetFocus();
  wintest::Pump();
  c->SetDroppedDown(true);
  wintest::Pump();
  ASSERT_TRUE(c->DroppedDown());
  EXPECT_EQ(c->TempItemIndex(), 1);
  // Hovering moves the list's highlight (and the native selection) but not the face.
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(c->Handle(), &info));
  const int ih = int(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
  MoveTo(ScreenOfWindowPoint(info.hwndList, {20, 1 + 4 * ih + ih / 2}));
  EXPECT_EQ(c->ItemIndex(), 4);
  Log.Entries.clear();
  c->Invalidate();
  wintest::Pump();
  bool faceDrawn = false;
  for (const TDrawLog::TEntry& e : Log.Entries)
    if (e.Face) {
      faceDrawn = true;
      EXPECT_EQ(e.Index, 1);
    }
  EXPECT_TRUE(faceDrawn);
  // Esc closes the list and keeps the item; the face shows the selection again.
  wintest::Headless().InjectKey(VK_ESCAPE, true);
  wintest::Headless().InjectKey(VK_ESCAPE, false);
  wintest::Pump();
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(c->ItemIndex(), 1);
}

TEST_F(ComboBoxes, F4AndAltDownOpenEscCancelsEnterAccepts) {
  TkxComboBox* c = Combo(csDropDownList, Rect(5, 5, 125, 30), 6);
  c->SetItemIndex(1);
  c->SetFocus();
  wintest::Pump();
  auto press = [](std::uint16_t vk) {
    wintest::Headless().InjectKey(vk, true);
    wintest::Headless().InjectKey(vk, false);
    wintest::Pump();
  };
  press(VK_F4);
  ASSERT_TRUE(c->DroppedDown());
  press(VK_DOWN);
  press(VK_ESCAPE);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(c->ItemIndex(), 1);
  wintest::Headless().InjectKey(VK_MENU, true);
  press(VK_DOWN);
  wintest::Headless().InjectKey(VK_MENU, false);
  wintest::Pump();
  ASSERT_TRUE(c->DroppedDown());
  press(VK_DOWN);
  press(VK_RETURN);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(c->TempItemIndex(), 2);
}

TEST_F(ComboBoxes, ItemsRefilledInOnDropDownDrawNothingPastTheEnd) {
  for (TComboBoxStyle style : {csDropDownList, csOwnerDrawFixed}) {
    // The owner-drawn one is painted by the style hook.
    TStyleManager::SetStyle(style == csOwnerDrawFixed ? u"Windows10 Dark" : u"Windows");
    TkxComboBox* c = Combo(style, Rect(5, 5, 125, 30), 6);
    Handlers.Combo = c;
    c->SetItemIndex(4);
    c->SetOnDropDown(TNotifyEvent(&Handlers, &THandlers::Refill));
    c->SetOnDrawItem(Log.Event());
    wintest::Pump();
    Log.Entries.clear();
    c->SetDroppedDown(true);
    c->Invalidate();
    wintest::Pump();
    EXPECT_EQ(c->TempItemIndex(), 4);
    EXPECT_EQ(c->Items()->Count(), 1);
    EXPECT_FALSE(Log.Entries.empty());
    EXPECT_TRUE(Log.AllInRange());
    c->SetDroppedDown(false);
    delete c;
    wintest::Pump();
  }
}

TEST_F(ComboBoxes, PaintingComesBackWhenAnExitHandlerRaises) {
  auto* before = new TEdit(FOwner.get());
  before->SetBounds(5, 60, 100, 22);
  TkxComboBox* c = Combo(csDropDownList, Rect(5, 5, 125, 30), 3);
  before->SetParent(FRoot);
  ASSERT_TRUE(c->FaceSelfPainted());
  before->SetFocus();
  wintest::Pump();
  before->SetOnExit(TNotifyEvent(&Handlers, &THandlers::FailExit));
  try {
    SetFocus(c->Handle());  // the raise may come back through the focus change
  } catch (const EAbort&) {
  }
  wintest::Pump();
  EXPECT_TRUE(IsWindowVisible(c->Handle()));
  before->SetOnExit(nullptr);
}

TEST_F(ComboBoxes, PaintToDCCopiesTheFaceAtTheGivenPlace) {
  TkxComboBox* c = Combo(csDropDownList, Rect(5, 5, 125, 30), 3);
  c->SetItemIndex(0);
  MoveTo(wintest::ScreenOf(FTop, {230, 170}));
  c->Invalidate();
  wintest::Pump();
  EXPECT_EQ(c->Perform(KXM_PAINTFRAME, 0, 0), KXM_FRAMEPAINTED);
  TBitmap copy;
  copy.SetSize(c->Width() + 20, c->Height() + 20);
  copy.Canvas()->Brush()->SetColor(TColor(0x00FF00));
  copy.Canvas()->FillRect(Rect(0, 0, copy.Width(), copy.Height()));
  c->PaintToDC(copy.Canvas()->Handle(), 10, 10);
  EXPECT_EQ(Rgb(&copy, 5, 5), 0x00FF00u);  // nothing outside the control
  EXPECT_EQ(Rgb(&copy, 10 + c->Width() + 2, 10 + 2), 0x00FF00u);
  for (TPoint p : {TPoint(6, 12), TPoint(60, 4), TPoint(c->Width() - 10, 12)})
    EXPECT_EQ(Rgb(&copy, 10 + p.X, 10 + p.Y), Shown(5 + p.X, 5 + p.Y)) << p.X << "," << p.Y;
}

// ---- under a custom style -----------------------------------------------------------------------

TEST_F(ComboBoxes, TheHookTakesTheListFirstAndTracksTheButton) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  TkxComboBox* c = Combo(csDropDown, Rect(5, 5, 125, 30), 3);
  TkxComboBoxStyleHook* h = Hook(c);
  ASSERT_NE(h, nullptr);
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(c->Handle(), &info));
  EXPECT_EQ(h->ListHandle(), info.hwndList);
  EXPECT_EQ(h->EditHandle(), info.hwndItem);

  MoveTo(ScreenOfWindowPoint(c->Handle(), h->GetButtonRect().CenterPoint()));
  EXPECT_TRUE(h->MouseOnButton());
  // Onto the edit: the hover check of the hook notices.
  MoveTo(ScreenOfWindowPoint(c->Handle(), {10, c->Height() / 2}));
  Tick(TMouseTrackControlStyleHook::HotTrackInterval);
  EXPECT_FALSE(h->MouseOnButton());

  // The closed item of a combo without an edit goes through the control's item drawing.
  TkxComboBox* o = Combo(csOwnerDrawFixed, Rect(5, 40, 125, 65), 3);
  o->SetItemIndex(2);
  o->SetOnDrawItem(Log.Event());
  Log.Entries.clear();
  o->Invalidate();
  wintest::Pump();
  ASSERT_FALSE(Log.Entries.empty());
  EXPECT_EQ(Log.Entries.back().Index, 2);
  EXPECT_TRUE(Log.Entries.back().Face);
}

// The colour box over the combo design: under a custom style the library hook, which asks the
// control how its face is painted, frames it in the style's colours around the selected
// colour's swatch; at 200 % the swatch is twice as wide.
TEST_F(ComboBoxes, ColorBoxShowsItsSwatchUnderTheLibraryHookAtTheDensity) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  FRoot = MakeRoot(240, 180);
  auto* box = Make<TkxColorBox>(FRoot, Rect(5, 5, 105, 27));
  box->SetStyle(TColorBoxStyle{cbStandardColors});
  box->SetSelected(clRed);
  box->HandleNeeded();
  wintest::Pump();
  ASSERT_NE(Hook(box), nullptr);
  TkxComboFaceInfo face;
  ASSERT_EQ(box->Perform(KXM_GETFACEINFO, 0, reinterpret_cast<LPARAM>(&face)), KXM_FACEINFOGIVEN);
  EXPECT_FALSE(face.SelfPainted);
  EXPECT_FALSE(face.HasEdit);
  EXPECT_EQ(face.ShownItem, 9);
  auto dark = [](std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80; };
  auto swatchWidth = [&] {
    const int y = 5 + box->Height() / 2;
    int first = -1, last = -1;
    for (int x = 5; x < 5 + box->Width(); ++x)
      if (Shown(x, y) == 0xFF0000u) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_TRUE(dark(Shown(5 + box->Width() * 3 / 4, y))) << "the style's field behind the name";
    return first < 0 ? 0 : last - first + 1;
  };
  const int w1 = swatchWidth();
  EXPECT_GE(w1, 10);
  box->ScaleForPPI(192);
  wintest::Pump();
  const int w2 = swatchWidth();
  EXPECT_GE(w2, 2 * w1 - 2);
  EXPECT_LE(w2, 2 * w1 + 2);
}

// The host's owner-drawn combos take the colours their window was given for the field (which
// the style answers), not the control's own: a dark style's colour box is not white.
TEST_F(ComboBoxes, HostColorBoxFieldFollowsADarkStyle) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  FRoot = MakeRoot(240, 180);
  auto* box = Make<TColorBox>(FRoot, Rect(5, 5, 155, 27));
  box->SetSelected(clRed);
  box->HandleNeeded();
  wintest::Pump();
  const std::uint32_t field = Shown(5 + 110, 5 + box->Height() / 2);
  EXPECT_LT((field >> 16) & 0xFF, 0x80u) << std::hex << field;
  EXPECT_LT(field & 0xFF, 0x80u) << std::hex << field;
}

class SimpleComboList : public ComboBoxes {
 protected:
  void SetUp() override {
    ComboBoxes::SetUp();
    TStyleManager::SetStyle(u"Windows10");
  }
  TkxComboBoxStyleHook* Simple(int items, int height = 130) {
    FCombo = Combo(csSimple, Rect(5, 5, 125, 5 + height), items);
    TkxComboBoxStyleHook* h = Hook(FCombo);
    EXPECT_NE(h, nullptr);
    EXPECT_NE(h->ListHandle(), nullptr);
    return h;
  }
  int Top() const { return int(SendMessageW(Hook(FCombo)->ListHandle(), LB_GETTOPINDEX, 0, 0)); }
  void PressAt(TkxComboBoxStyleHook* h, TPoint windowPoint) {
    MoveTo(ScreenOfWindowPoint(h->ListHandle(), windowPoint));
    Button(true);
  }
  TkxComboBox* FCombo = nullptr;
};

TEST_F(SimpleComboList, TheDownArrowRepeatsAfter300msThenEvery50ms) {
  TkxComboBoxStyleHook* h = Simple(60);
  ASSERT_TRUE(h->ListBarGeometry().HasThumb);
  PressAt(h, h->ListBarGeometry().Down.CenterPoint());
  EXPECT_EQ(h->DownState(), tsArrowBtnDownPressed);
  EXPECT_EQ(Top(), 1);
  Tick(290);
  EXPECT_EQ(Top(), 1);
  Tick(10);
  EXPECT_EQ(Top(), 2);
  Tick(50);
  EXPECT_EQ(Top(), 3);
  Tick(50);
  EXPECT_EQ(Top(), 4);
  Button(false);
  EXPECT_EQ(h->ListTimerCode(), 0);
  EXPECT_NE(h->DownState(), tsArrowBtnDownPressed);
  Tick(200);
  EXPECT_EQ(Top(), 4);
}

TEST_F(SimpleComboList, PageDownWaitsLikePageUp) {
  TkxComboBoxStyleHook* h = Simple(60);
  auto g = h->ListBarGeometry();
  ASSERT_TRUE(g.HasThumb);
  // Held on the track near the bottom: one page at once, the next after 300 ms.
  PressAt(h, {g.Track.CenterPoint().X, g.Down.Top - 2});
  const int first = Top();
  EXPECT_GT(first, 0);
  Tick(250);
  EXPECT_EQ(Top(), first);
  Tick(50);
  EXPECT_GT(Top(), first);
  Button(false);
}

TEST_F(SimpleComboList, ALostCaptureStopsTheRepeat) {
  TkxComboBoxStyleHook* h = Simple(60);
  PressAt(h, h->ListBarGeometry().Down.CenterPoint());
  ASSERT_NE(h->ListTimerCode(), 0);
  SetCapture(FTop);
  wintest::Pump();
  EXPECT_EQ(h->ListTimerCode(), 0);
  EXPECT_EQ(h->DownState(), tsArrowBtnDownNormal);
  const int top = Top();
  Tick(500);
  EXPECT_EQ(Top(), top);
  ReleaseCapture();
  Button(false);
}

TEST_F(SimpleComboList, EmptyFittingAndCrampedListsHaveNoThumbToDrag) {
  // Empty, all items shown, and a bar too short for a thumb between its arrows.
  for (auto [items, height] : {std::pair{0, 130}, std::pair{2, 130}, std::pair{10, 62}}) {
    TkxComboBoxStyleHook* h = Simple(items, height);
    auto g = h->ListBarGeometry();
    EXPECT_FALSE(g.HasThumb) << items;
    // Pressing and dragging where a bar would be scrolls nothing and starts no repeat.
    TRect w;
    GetWindowRect(h->ListHandle(), &w);
    PressAt(h, {w.Width() - 6, w.Height() / 2});
    MoveTo(ScreenOfWindowPoint(h->ListHandle(), {w.Width() - 6, w.Height() - 3}));
    EXPECT_EQ(h->ListTimerCode(), 0);
    EXPECT_EQ(Top(), 0);
    Button(false);
    delete FCombo;
    wintest::Pump();
  }
}

}  // namespace
}  // namespace ctltest
