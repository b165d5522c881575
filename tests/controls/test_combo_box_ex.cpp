// The library's extended combo box: item geometry (indent steps, the image column kept for an
// item without an image), the push-button face and DrawSelectionWithStyles under a custom
// style, redraw brackets that nest and come back whatever happens meanwhile, and an open box
// restyled, re-created and freed with the control's and the hook's subclasses on its inner
// combo (AddressSanitizer watches the chain); the host's extended combo under a dark style.
#include <memory>

#include "ControlsTest.h"
#include "controls/kxComboBoxEx.h"
#include "draw/kxStyledPaintButtons.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/Edits.h"
#include "host/themes/ComboStyleHook.h"
#include "host/themes/StyleManager.h"
#include "host/win/ctl/ComboBoxEx.h"

namespace ctltest {
namespace {

std::unique_ptr<TImageList> Solid(std::uint32_t colour) {
  auto il = std::make_unique<TImageList>(16, 16);
  il->SetColorDepth(cd32Bit);
  TBitmap g;
  g.SetPixelFormat(pf32bit);
  g.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) static_cast<std::uint32_t*>(g.ScanLine(y))[x] = 0xFF000000u | colour;
  g.SetAlphaFormat(afDefined);
  il->Add(&g, nullptr);
  return il;
}

bool Dark(std::uint32_t c) { return ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128; }

class ComboBoxEx : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterKxComboBoxExClasses();
    RegisterKxComboBoxExStyleHooks();
    FRoot = MakeRoot(240, 180);
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    FOwner.reset();
    wintest::Pump();
    UnregisterKxComboBoxExStyleHooks();
    ControlsTest::TearDown();
  }
  TkxComboBoxEx* Box(TComboBoxExStyle style) {
    auto* c = Make<TkxComboBoxEx>(FRoot, Rect(5, 5, 155, 27));
    c->SetStyle(style);
    c->ItemsEx()->AddItem(u"First", 0, -1, -1, 2);
    c->ItemsEx()->AddItem(u"Second", -1);
    c->HandleNeeded();
    wintest::Pump();
    return c;
  }
  TPatternControl* FRoot = nullptr;
};

// At 96 DPI: margin 5, 10 per indent step, the image, 5, the caption; an item without an
// image keeps the column.
TEST_F(ComboBoxEx, IndentTwoPutsTheImageAt25AndAMissingImageKeepsItsColumn) {
  auto images = Solid(0x2000C0);
  TkxComboBoxEx* c = Box(csExDropDownList);
  c->SetImages(images.get());
  TBitmap item;
  item.SetSize(120, 20);
  c->DrawListItem(item.Canvas()->Handle(), Rect(0, 0, 120, 20), false, false, 0);
  EXPECT_NE(Rgb(&item, 24, 10), 0x2000C0u);
  EXPECT_EQ(Rgb(&item, 25, 10), 0x2000C0u);
  EXPECT_EQ(Rgb(&item, 40, 10), 0x2000C0u);
  // The field shows no indent.
  c->DrawListItem(item.Canvas()->Handle(), Rect(0, 0, 120, 20), false, true, 0);
  EXPECT_EQ(Rgb(&item, 5, 10), 0x2000C0u);

  c->DrawListItem(item.Canvas()->Handle(), Rect(0, 0, 120, 20), false, false, 1);
  int text = -1;
  for (int x = 0; x < 120 && text < 0; ++x)
    for (int y = 0; y < 20 && text < 0; ++y)
      if (Dark(Rgb(&item, x, y))) text = x;
  EXPECT_GE(text, 26);
  EXPECT_LE(text, 29);
  // Nothing drawn for an index outside the items.
  item.Canvas()->Brush()->SetColor(TColor(0x00FF00));
  item.Canvas()->FillRect(Rect(0, 0, 120, 20));
  c->DrawListItem(item.Canvas()->Handle(), Rect(0, 0, 120, 20), true, false, 2);
  EXPECT_EQ(Rgb(&item, 60, 10), 0x00FF00u);
}

// The drop-down list shows the push-button face on a themed system and under a custom style;
// with DrawSelectionWithStyles the custom style's combo face instead.
TEST_F(ComboBoxEx, DrawSelectionWithStylesShowsTheStyledFaceUnderACustomStyle) {
  TkxComboBoxEx* c = Box(csExDropDownList);
  c->SetItemIndex(0);
  wintest::Headless().InjectMouseMove(230, 170);
  wintest::Pump();
  ASSERT_TRUE(c->IsSelfDrawn());
  ASSERT_NE(c->ComboBoxHandle(), nullptr);
  auto faceAt = [&](int x, int y) {
    c->Invalidate();
    RedrawWindow(c->ComboBoxHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    wintest::Pump();
    return Shown(5 + x, 5 + y);
  };
  const int bottom = c->Height() - 4;
  TBitmap face;
  face.SetSize(c->Width(), c->Height());
  DrawComboButtonFace(face.Canvas(), Rect(0, 0, c->Width(), c->Height()), kxsNormal, c);
  EXPECT_EQ(faceAt(4, bottom), Rgb(&face, 4, bottom));

  TStyleManager::SetStyle(u"Windows10 Dark");
  wintest::Pump();
  const std::uint32_t button = faceAt(4, bottom);
  DrawComboButtonFace(face.Canvas(), Rect(0, 0, c->Width(), c->Height()), kxsNormal, c);
  EXPECT_EQ(button, Rgb(&face, 4, bottom));
  c->SetDrawSelectionWithStyles(true);
  const std::uint32_t styled = faceAt(4, bottom);
  EXPECT_NE(styled, button);
  EXPECT_TRUE(Dark(styled)) << std::hex << styled;
}

// Nested updates switch redrawing off once and on once; the last EndUpdate switches it on
// although the window counted as hidden meanwhile; a raising exit handler cannot leave it off.
TEST_F(ComboBoxEx, RedrawingComesBackAfterNestedUpdatesAndARaisingExit) {
  TkxComboBoxEx* c = Box(csExDropDownList);
  const HWND inner = c->ComboBoxHandle();
  ASSERT_TRUE(IsWindowVisible(inner));
  c->BeginUpdate();
  c->BeginUpdate();
  EXPECT_FALSE(IsWindowVisible(inner));
  c->EndUpdate();
  EXPECT_FALSE(IsWindowVisible(inner));
  c->EndUpdate();
  EXPECT_TRUE(IsWindowVisible(inner));
  c->EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(c->UpdateCount(), 0);

  struct THandler : TObject {
    void Fail(TObject*) { throw EAbort(u"invalid value"); }
  } handler;
  auto* after = Make<TEdit>(FRoot, Rect(5, 60, 105, 82));
  after->HandleNeeded();
  SetFocus(c->Handle());
  wintest::Pump();
  c->SetOnExit(TNotifyEvent(&handler, &THandler::Fail));
  try {
    SetFocus(after->Handle());  // the raise may come back through the focus change
  } catch (const EAbort&) {
  }
  wintest::Pump();
  c->SetOnExit(nullptr);
  EXPECT_TRUE(IsWindowVisible(inner));
  EXPECT_EQ(c->UpdateCount(), 0);
}

// An open box restyled to a custom style and back, re-created, then freed while open: each
// subclass leaves with its owner, and a click still reaches the re-created inner combo.
TEST_F(ComboBoxEx, AnOpenBoxRestyledRecreatedAndFreedLeavesNothingChained) {
  for (TComboBoxExStyle style : {csExDropDownList, csExDropDown}) {
    SCOPED_TRACE(int(style));
    TkxComboBoxEx* c = Box(style);
    c->SetDroppedDown(true);
    wintest::Pump();
    TStyleManager::SetStyle(u"Windows10 Dark");
    wintest::Pump();
    auto* hook = dynamic_cast<TkxComboBoxExStyleHook*>(TStyleManager::StyleHookOf(c));
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->ComboBoxHandle(), c->ComboBoxHandle());
    TStyleManager::SetStyle(u"Windows");
    wintest::Pump();
    c->SetDroppedDown(false);
    c->RecreateWnd();
    c->HandleNeeded();
    wintest::Pump();
    EXPECT_EQ(c->ComboBoxHandle(), c->ComboHandle());
    c->SetDroppedDown(true);
    wintest::Pump();
    EXPECT_TRUE(c->DroppedDown());
    TStyleManager::SetStyle(u"Windows10 Dark");
    wintest::Pump();
    delete c;
    wintest::Pump();
    TStyleManager::SetStyle(u"Windows");
    wintest::Pump();
  }
}

// The host's extended combo under a dark style: the field takes the style's colours and the
// inner combo its frame; freed while styled, its hook lets go of the inner combo.
TEST_F(ComboBoxEx, TheHostBoxFollowsADarkStyle) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  auto* c = Make<TComboBoxEx>(FRoot, Rect(5, 5, 155, 27));
  c->SetStyle(csExDropDownList);
  c->ItemsEx()->AddItem(u"First");
  c->HandleNeeded();
  c->SetItemIndex(0);
  wintest::Pump();
  auto* hook = dynamic_cast<TComboBoxExStyleHook*>(TStyleManager::StyleHookOf(c));
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->ComboHandle(), c->ComboHandle());
  const std::uint32_t field = Shown(5 + 110, 5 + c->Height() / 2);
  EXPECT_TRUE(Dark(field)) << std::hex << field;
  delete c;
  wintest::Pump();
}

}  // namespace
}  // namespace ctltest
