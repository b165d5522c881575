// The parts of the native controls drawn through the style of their control: themed under the
// system style with themes on, classic with themes off, the custom style's elements and
// highlight under a custom style.
#include <set>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ComCtrls.h"
#include "host/vcl/ComboBoxes.h"
#include "host/vcl/ListCtrls.h"
#include "host/vcl/TreeCtrls.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListBox.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

// Each test starts under the "Windows" style with themes on, and TearDown puts back the same pair,
// so a test that turns themes off or picks a custom style hands no style state to the next test.
class ControlParts : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    RegisterListControlClasses();
    RegisterComboBoxClasses();
    RegisterTreeControlClasses();
    RegisterComCtrlClasses();
    TStyleManager::SetStyle(u"Windows");
    TStyleManager::SetThemesEnabled(true);
  }
  void TearDown() override {
    TStyleManager::SetThemesEnabled(true);
    TStyleManager::SetStyle(u"Windows");
    VclTest::TearDown();
  }
  // Invalidates and erases the client and the frame (RDW_FRAME) and paints at once
  // (RDW_UPDATENOW), then pumps what the painting queued; tests call it after a style change so
  // the screen shows the new look before pixels are read.
  void Repaint(TWinControl* c) {
    RedrawWindow(c->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
  }
  // The colours (0xRRGGBB) inside a client rectangle of a control.
  static std::set<std::uint32_t> Colours(TWinControl* c, const TRect& r) {
    TRect s = r;
    // Treats the rectangle as its two corner points and maps both from the control's client
    // coordinates to the screen's.
    MapWindowPoints(c->Handle(), nullptr, reinterpret_cast<TPoint*>(&s), 2);
    // The whole screen is captured on every call, so each call sees what is on screen at that
    // moment, not an earlier picture.
    platform::PixelBuffer b = wintest::Headless().CaptureScreen();
    std::set<std::uint32_t> out;
    for (int y = s.Top; y < s.Bottom; ++y)
      for (int x = s.Left; x < s.Right; ++x) out.insert(b.At(x - b.Left, y - b.Top) & 0xFFFFFF);
    return out;
  }
  // A 1 x 1 rectangle gives a set of one colour, so its first element is that pixel.
  static std::uint32_t At(TWinControl* c, int x, int y) { return *Colours(c, TRect(x, y, x + 1, y + 1)).begin(); }
  // Puts a system colour index into the form the screen colours are compared in.
  static std::uint32_t Sys(int index) { return Rgb(TColor(GetSysColor(index))); }
  // A style without the colour fails the test through EXPECT_TRUE but still returns, with clNone's
  // conversion as its value.
  static std::uint32_t ElementColour(TThemedElementDetails d, TElementColor kind) {
    TColor c = clNone;
    EXPECT_TRUE(StyleServices()->GetElementColor(d, kind, c));
    return Rgb(StyleServices()->ColorToRGB(c));
  }
};

TEST_F(ControlParts, UpDownAndComboButtonsAreThemedWithThemesAndClassicWithout) {
  TTestRoot* root = MakeRoot();
  auto* spin = Make<TUpDown>(root, TRect(10, 10, 27, 44));
  auto* combo = Make<TComboBox>(root, TRect(40, 10, 200, 31));
  combo->SetStyle(csDropDownList);
  combo->Items()->Add(u"a");
  Pump();
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
  // rcButton is in the combo's client coordinates, so this point lies 3 pixels inside the
  // drop-down button's top-left corner.
  TPoint inButton(info.rcButton.Left + 3, info.rcButton.Top + 3);
  // Themed: the spin button's face and the flat drop-down button over the field.
  std::uint32_t face = ElementColour(GetElementDetails(tsUpNormal), ecFillColor);
  EXPECT_EQ(At(spin, 3, 3), face);
  EXPECT_EQ(At(combo, inButton.X, inButton.Y), Sys(COLOR_WINDOW));
  // The combo's leftmost 3 columns over its full 21-pixel height: the dark shadow here would mean
  // a classic sunken edge.
  EXPECT_FALSE(Colours(combo, TRect(0, 0, 3, 21)).count(Sys(COLOR_3DDKSHADOW)));
  // Classic: the button face of DrawFrameControl and the sunken edge.
  TStyleManager::SetThemesEnabled(false);
  Repaint(spin);
  Repaint(combo);
  EXPECT_EQ(At(spin, 3, 3), Sys(COLOR_3DFACE));
  // Shows that the classic face and the themed face are different colours, so the two looks can be
  // told apart.
  EXPECT_NE(At(spin, 3, 3), face);
  EXPECT_EQ(At(combo, inButton.X, inButton.Y), Sys(COLOR_3DFACE));
  EXPECT_TRUE(Colours(combo, TRect(0, 0, 3, 21)).count(Sys(COLOR_3DDKSHADOW)));
  // A custom style: its own spin face.
  TStyleManager::SetThemesEnabled(true);
  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  Repaint(spin);
  // Evaluated after the style switch, the same query as the themed one now returns the custom
  // style's face.
  EXPECT_EQ(At(spin, 3, 3), ElementColour(GetElementDetails(tsUpNormal), ecFillColor));
  EXPECT_NE(At(spin, 3, 3), face);
}

TEST_F(ControlParts, CheckBoxesAndTreeButtonsFollowTheStyle) {
  TTestRoot* root = MakeRoot();
  auto* checks = Make<TCheckListBox>(root, TRect(10, 10, 150, 80));
  checks->Items()->Add(u"one");
  checks->SetChecked(0, true);
  auto* tree = Make<TTreeView>(root, TRect(160, 10, 360, 120));
  tree->SetCheckBoxes(true);
  TTreeNode* top = tree->Items()->AddChild(nullptr, u"top");
  tree->Items()->AddChild(top, u"child");
  Pump();
  TRect item;
  ASSERT_NE(SendMessageW(checks->Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  // Item 0's row cut down to its first CheckWidth columns, where the check box is drawn.
  TRect checkArea(item.Left, item.Top, item.Left + checks->CheckWidth(), item.Bottom);
  // DisplayRect(false) spans the whole row and DisplayRect(true) the text only, so the part left
  // of the text holds the expand button and the check box.
  TRect row = top->DisplayRect(false), text = top->DisplayRect(true);
  TRect treeLeft(row.Left, row.Top, text.Left, row.Bottom);  // button and check box
  std::uint32_t border = ElementColour(GetElementDetails(tbCheckBoxCheckedNormal), ecBorderColor);
  std::uint32_t shadow = Sys(COLOR_BTNSHADOW);
  // The counts that follow only tell themed from classic when these two colours differ.
  ASSERT_NE(border, shadow);
  auto themed = Colours(checks, checkArea), themedTree = Colours(tree, treeLeft);
  EXPECT_TRUE(themed.count(border));
  EXPECT_FALSE(themed.count(shadow));
  EXPECT_TRUE(themedTree.count(border));
  EXPECT_FALSE(themedTree.count(shadow));  // no classic plus box, no sunken check box
  TStyleManager::SetThemesEnabled(false);
  Repaint(checks);
  Repaint(tree);
  auto classic = Colours(checks, checkArea), classicTree = Colours(tree, treeLeft);
  EXPECT_TRUE(classic.count(shadow));
  EXPECT_TRUE(classicTree.count(shadow));
  EXPECT_FALSE(classicTree.count(border));
}

TEST_F(ControlParts, HeaderSectionsTakeTheStylesFaceAndTextColour) {
  TTestRoot* root = MakeRoot();
  auto* host = Make<TListBox>(root, TRect(10, 10, 310, 110));
  // A raw header window, child of the list box, at (0, 0) in its client area, so the host's client
  // coordinates are the header's too.
  HWND header = CreateWindowExW(0, u"SysHeader32", u"", WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 0, 0, 300, 24,
                                host->Handle(), ChildId(9), nullptr, nullptr);
  HDITEMW item;
  item.mask = HDI_WIDTH | HDI_TEXT;
  item.cxy = 120;
  String text = u"Name";
  item.pszText = text.data();
  SendMessageW(header, HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  TStyleManager::SetThemesEnabled(false);
  Pump();
  RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  // The single section is 120 wide and the header 300 wide by 24 high, so x from 140 to 290 and y
  // from 2 to 20 lie on face with no section.
  TRect empty(140, 2, 290, 20);  // right of the only section: an empty face
  auto classic = Colours(host, empty);
  EXPECT_TRUE(classic.count(Sys(COLOR_BTNFACE)));
  // With themes off the part has no style colour, and the default passed in comes back unchanged.
  EXPECT_EQ(PartTextColor(header, TControlPart::HeaderItem, cpsNormal, 0x123456), 0x123456u);
  TStyleManager::SetThemesEnabled(true);
  TStyleManager::SetStyle(u"Sky");
  Pump();
  RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_NE(Colours(host, empty), classic);
  TColor styled = clNone;
  // The text colour is compared only when the style defines one for the header item.
  if (StyleServices()->GetElementColor(GetElementDetails(thHeaderItemNormal), ecTextColor, styled)) {
    EXPECT_EQ(Rgb(TColor(PartTextColor(header, TControlPart::HeaderItem, cpsNormal, 0x123456))),
              Rgb(StyleServices()->ColorToRGB(styled)));
  }
}

TEST_F(ControlParts, SelectedItemsTakeTheCustomStylesHighlight) {
  TTestRoot* root = MakeRoot();
  auto* list = Make<TListBox>(root, TRect(10, 10, 150, 80));
  auto* checks = Make<TCheckListBox>(root, TRect(160, 10, 300, 80));
  for (TCustomListBox* l : std::initializer_list<TCustomListBox*>{list, checks}) {
    l->Items()->Add(u"one");
    l->Items()->Add(u"two");
    l->SetItemIndex(0);
  }
  Pump();
  TRect item;
  SendMessageW(list->Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  // Three pixels left of item 0's right edge and halfway down it, clear of the short caption; the
  // same client point is read in both lists.
  TPoint p(item.Right - 3, item.Top + item.Height() / 2);  // right of the text
  EXPECT_EQ(At(list, p.X, p.Y), Sys(COLOR_HIGHLIGHT));
  EXPECT_EQ(At(checks, p.X, p.Y), Sys(COLOR_HIGHLIGHT));
  TStyleManager::SetStyle(u"Sky");
  Pump();
  // clHighlight resolved through Sky's colours, not the system's.
  std::uint32_t high = Rgb(StyleServices()->ColorToRGB(clHighlight));
  ASSERT_NE(high, Sys(COLOR_HIGHLIGHT));
  Repaint(list);
  Repaint(checks);
  EXPECT_EQ(At(list, p.X, p.Y), high);
  EXPECT_EQ(At(checks, p.X, p.Y), high);
}

TEST_F(ControlParts, AStandAloneScrollBarTakesTheCustomStylesTrack) {
  TTestRoot* root = MakeRoot();
  auto* bar = Make<TScrollBar>(root, TRect(10, 10, 27, 210));
  bar->SetKind(sbVertical);  // swaps the width and the height
  // Set after the kind so the bar ends up 17 wide and 200 high.
  bar->SetBounds(10, 10, 17, 200);
  bar->SetPageSize(10);
  bar->SetPosition(0);
  Pump();
  TPoint track(8, 190);  // below the thumb, above the down arrow
  // The system style's track colour, kept before the switch so the dark one can be checked to
  // differ from it.
  std::uint32_t system = At(bar, track.X, track.Y);
  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  Repaint(bar);
  std::uint32_t dark = ElementColour(GetElementDetails(tsUpperTrackVertNormal), ecFillColor);
  ASSERT_NE(dark, system);
  EXPECT_EQ(At(bar, track.X, track.Y), dark);
}

TEST_F(ControlParts, UpDownArrowsAndComboFollowTheMouseWithTheirHotState) {
  TTestRoot* root = MakeRoot();
  auto* spin = Make<TUpDown>(root, TRect(10, 10, 27, 44));
  auto* combo = Make<TComboBox>(root, TRect(40, 10, 200, 31));
  combo->SetStyle(csDropDownList);
  Pump();
  // Moves the real pointer to a point given in the control's client coordinates and pumps, so
  // hover tracking and the repaint it causes happen before colours are read.
  auto moveTo = [this](TWinControl* c, int x, int y) {
    TPoint p(x, y);
    ClientToScreen(c->Handle(), &p);
    wintest::Headless().InjectMouseMove(p.X, p.Y);
    Pump();
  };
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
  TRect button = info.rcButton;
  // The 17 x 34 spin split into its two 17-pixel halves.
  TRect up(0, 0, 17, 17), down(0, 17, 17, 34);
  // Under the themed system style the combo has no hook: the class draws its hot button itself.
  moveTo(combo, 300, 300);
  auto comboNormal = Colours(combo, button);
  moveTo(combo, button.Left + 2, button.Top + 2);
  EXPECT_NE(Colours(combo, button), comboNormal);
  moveTo(combo, 300, 300);
  EXPECT_EQ(Colours(combo, button), comboNormal);
  // Under a custom style: only the arrow under the mouse turns hot, and it cools on leaving.
  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  moveTo(spin, 100, 100);
  // Repainted with the pointer away so the baseline shows both arrows in their normal state under
  // the new style.
  Repaint(spin);
  auto upNormal = Colours(spin, up), downNormal = Colours(spin, down);
  // (8, 8) lies in the up half and (8, 25) below in the down half, so each move makes one arrow
  // hot and the other normal.
  moveTo(spin, 8, 8);
  EXPECT_TRUE(Colours(spin, up).count(ElementColour(GetElementDetails(tsUpHot), ecFillColor)));
  EXPECT_NE(Colours(spin, up), upNormal);
  EXPECT_EQ(Colours(spin, down), downNormal);
  moveTo(spin, 8, 25);
  EXPECT_EQ(Colours(spin, up), upNormal);
  EXPECT_NE(Colours(spin, down), downNormal);
  moveTo(spin, 100, 100);
  EXPECT_EQ(Colours(spin, down), downNormal);
}

}  // namespace
}  // namespace vcl::vcltest
