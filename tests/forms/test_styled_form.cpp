// The styled form: scale tracking across densities, drop-down forms (placement, one at a time,
// closing, the opener's caption, a fade-in driven by the clock), the design client size and the
// platform answers about composition.
#include "tests/forms/FormsLayerTest.h"

#include "host/classes/Filer.h"
#include "host/rtl/Streams.h"
#include "host/themes/format/StyleFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/PlatformFacts.h"

using namespace formstest;

namespace {

// Test fixture that wires the styled form's scale callbacks into a recorder, so each test can
// check which notifications came, in what order and with what factor.
class ScaleTracking : public StyledFormTest {
 protected:
  TRecorder rec;
  // Call this after NewStyled and before Show; otherwise the scale reported on the first show is
  // not recorded.
  void Bind(TkxStyledForm* s) {
    s->OnBeforeChangeScale = TNotifyEvent(&rec, &TRecorder::Before);
    s->OnChangeScale = TkxOnChangeScaleEvent(&rec, &TRecorder::Scale);
  }
};

// The factor is the new density over 96: 144 / 96 = 1.5. ScaleInt then scales pixel values by it,
// so 30 becomes 45.
TEST_F(ScaleTracking, MovingToA144DpiMonitorRaisesBeforeThenOnePointFive) {
  Monitors({96, 144});
  TkxStyledForm* s;
  TForm* f = NewStyled(s);
  Bind(s);
  f->Show();
  Pump();
  EXPECT_TRUE(rec.Events.empty()) << "a form shown at 96 dpi reports nothing";
  EXPECT_EQ(s->ScaleFactor(), 1.0);
  // Moves the form to x = 2200, which this test expects to lie on the 144 dpi monitor. Width and
  // height are kept, so only the move triggers the rescale.
  f->SetBounds(2200, 100, f->Width(), f->Height());
  Pump();
  ASSERT_GE(rec.Events.size(), 2u);
  EXPECT_EQ(rec.Events.front(), "before");
  EXPECT_GE(rec.Count("scale 1.50"), 1);
  // A scale event may also come before the host rescales. The last recorded event must still be
  // the scale, after the host has finished.
  EXPECT_EQ(rec.Events.back(), "scale 1.50") << "raised again after the host rescaled";
  EXPECT_DOUBLE_EQ(s->ScaleFactor(), 1.5);
  EXPECT_EQ(s->ScaleInt(30), 45);
}

// A first show already at 120 dpi reports 120 / 96 = 1.25 once. No "before" event comes, because
// the form never had another scale.
TEST_F(ScaleTracking, AFirstShowAt120DpiReportsOnePointTwoFive) {
  Monitors({120});
  TkxStyledForm* s;
  TForm* f = NewStyled(s);
  Bind(s);
  f->Show();
  Pump();
  EXPECT_EQ(rec.Count("scale 1.25"), 1);
  EXPECT_EQ(rec.Count("before"), 0);
  EXPECT_DOUBLE_EQ(s->ScaleFactor(), 1.25);
}

TEST_F(ScaleTracking, LowerDensitiesStoreOneButThePercentageIsKept) {
  // 96 -> 72 -> 144: the factor never goes below 1, yet the way back up lands on 1.5.
  Monitors({96, 72, 144});
  TkxStyledForm* s;
  TForm* f = NewStyled(s);
  Bind(s);
  f->Show();
  Pump();
  f->SetBounds(2000, 100, f->Width(), f->Height());
  Pump();
  // At 72 dpi the factor would be 72 / 96 = 0.75. It is stored as 1.0 and no "scale 0.75" event is
  // raised.
  EXPECT_EQ(f->PixelsPerInch(), 72);
  EXPECT_DOUBLE_EQ(s->ScaleFactor(), 1.0);
  EXPECT_EQ(rec.Count("scale 0.75"), 0);
  f->SetBounds(4000, 100, f->Width(), f->Height());
  Pump();
  // Going back up to 144 gives 144 / 96 = 1.5, taken from the kept density. Scaling the stored 1.0
  // by 144 / 72 would instead give 2.0.
  EXPECT_EQ(f->PixelsPerInch(), 144);
  EXPECT_DOUBLE_EQ(s->ScaleFactor(), 1.5);
}

// ---- drop-downs ---------------------------------------------------------------------------------

class DropDowns : public StyledFormTest {
 protected:
  TForm* opener = nullptr;
  TkxStyledForm* openerStyled = nullptr;
  TForm* dd = nullptr;
  TkxStyledForm* ddStyled = nullptr;
  TRecorder rec;
  // The opener is shown and pumped first. The drop-down starts at 0,0 with size 200 x 120 and is
  // marked as a drop-down. Its open and close-up events go to the recorder as "drop" and "close…".
  void SetUp() override {
    StyledFormTest::SetUp();
    opener = NewStyled(openerStyled, 100, 100, 400, 200);
    opener->Show();
    Pump();
    dd = NewStyled(ddStyled, 0, 0, 200, 120);
    ddStyled->SetDropDownForm(true);
    ddStyled->OnDropDown = TkxOnFormDropDownEvent(&rec, &TRecorder::Drop);
    ddStyled->OnCloseUp = TkxOnFormCloseUpEvent(&rec, &TRecorder::Close);
  }
};

TEST_F(DropDowns, ADropDownIsBorderlessFramedAndKeptInTheWorkArea) {
  // Asked for at 1900,1030, the 200 x 120 form would reach 2100,1150. It must be pushed back so
  // its right edge is 1920 and its bottom is 1040.
  ddStyled->DropDown(opener, 1900, 1030);
  Pump();
  EXPECT_EQ(TkxStyledForm::CurrentDropDownForm(), dd);
  EXPECT_EQ(TkxStyledForm::CurrentDropDownOpener(), opener);
  EXPECT_TRUE(IsWindowVisible(dd->Handle()));
  TRect r;
  GetWindowRect(dd->Handle(), &r);
  EXPECT_EQ(r.Right, 1920);
  EXPECT_EQ(r.Bottom, 1040) << "the work area's bottom, not the monitor's";
  EXPECT_TRUE(GetWindowLongW(dd->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // A one-pixel frame around the client area.
  EXPECT_EQ(dd->ClientWidth(), r.Width() - 2);
  EXPECT_EQ(rec.Events, std::vector<std::string>{"drop"});
  // The opener's caption stays active while the drop-down is open.
  EXPECT_TRUE(HookOf(opener)->FormActive());
}

// s2 is a second drop-down that is never shown. Opening it must close dd, which was opened through
// the opener's caption button.
TEST_F(DropDowns, OnlyOneIsOpenAndTheSameButtonTwiceClosesIt) {
  TkxStyledForm* s2;
  NewStyled(s2, 0, 0, 100, 100);
  s2->SetDropDownForm(true);
  TkxNCButtonItem* button = openerStyled->Buttons()->Add();
  ddStyled->DropDown(opener, button, 300, 300, false);
  Pump();
  s2->DropDown(opener, 320, 320);
  Pump();
  EXPECT_FALSE(IsWindowVisible(dd->Handle())) << "opening another closes the first";
  // When another drop-down takes over, the first one's close is recorded as "close-". After
  // CloseUp(true) it is recorded as "close+".
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"drop", "close-"}));
  ddStyled->DropDown(opener, button, 300, 300, false);
  Pump();
  EXPECT_EQ(TkxStyledForm::CurrentDropDownForm(), dd);
  // The same button and the same form a second time toggle the drop-down shut instead of reopening
  // it.
  ddStyled->DropDown(opener, button, 300, 300, false);
  Pump();
  EXPECT_EQ(TkxStyledForm::CurrentDropDownForm(), nullptr) << "the second click on the same button closes it";
  EXPECT_FALSE(IsWindowVisible(dd->Handle()));
}

TEST_F(DropDowns, FreeingTheOpenerOrTheDropDownForgetsBoth) {
  ddStyled->DropDown(opener, 300, 300);
  Pump();
  // The pointer is cleared after the delete so the fixture does not keep a dangling opener.
  delete opener;
  opener = nullptr;
  Pump();
  EXPECT_EQ(TkxStyledForm::CurrentDropDownForm(), nullptr);
  EXPECT_EQ(TkxStyledForm::CurrentDropDownOpener(), nullptr);
  EXPECT_FALSE(IsWindowVisible(dd->Handle()));

  // A fresh opener is used because the first one was freed. This half checks the opposite case:
  // freeing the drop-down itself.
  TForm* other;
  TkxStyledForm* os;
  other = NewStyled(os, 100, 100, 200, 100);
  other->Show();
  Pump();
  ddStyled->DropDown(other, 300, 300);
  Pump();
  delete dd;
  dd = nullptr;
  Pump();
  EXPECT_EQ(TkxStyledForm::CurrentDropDownForm(), nullptr);
  EXPECT_EQ(TkxStyledForm::CurrentDropDownOpener(), nullptr);
}

TEST_F(DropDowns, TheFadeInFollowsTheClockAndStopsWhenClosed) {
  ddStyled->SetDropDownAnimation(true);
  dd->SetAlphaBlendValue(200);
  ddStyled->DropDown(opener, 300, 300);  // returns at once: nothing spins on the clock
  EXPECT_TRUE(ddStyled->FadingIn());
  // Right after DropDown the alpha is still near its start. It rises only as timer ticks are
  // pumped by Wait.
  EXPECT_LT(dd->AlphaBlendValue(), 60);
  Wait(40);
  const int mid = dd->AlphaBlendValue();
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 200);
  Wait(200);
  EXPECT_FALSE(ddStyled->FadingIn());
  EXPECT_EQ(dd->AlphaBlendValue(), 200);
  // When the fade ends it reaches the requested 200, and AlphaBlend is switched back off to the
  // form's own value.
  EXPECT_FALSE(dd->AlphaBlend()) << "the form's own setting comes back";

  // Closed half-way: the fade stops and leaves the form's setting as it was.
  ddStyled->DropDown(opener, 300, 300);
  // Waiting 20 ms stops the fade part-way, so CloseUp interrupts it.
  Wait(20);
  ddStyled->CloseUp(true);
  EXPECT_FALSE(ddStyled->FadingIn());
  EXPECT_EQ(dd->AlphaBlendValue(), 200);
  // The extra wait proves that no timer tick changes the alpha after the close.
  Wait(100);
  EXPECT_EQ(dd->AlphaBlendValue(), 200);
  EXPECT_EQ(rec.Count("close+"), 1);
}

TEST_F(DropDowns, FreeingAFadingDropDownStopsItsTimer) {
  ddStyled->SetDropDownAnimation(true);
  ddStyled->DropDown(opener, 300, 300);
  Wait(20);
  delete dd;
  dd = nullptr;
  Wait(200);  // a timer left behind would reach freed memory
  EXPECT_EQ(TkxStyledForm::CurrentDropDownForm(), nullptr);
}

// ---- client size, composition ------------------------------------------------------------------

TEST_F(StyledFormTest, RestoreClientSizeGivesTheHeightOneMorePixel) {
  TkxStyledForm* s;
  TForm* f = NewStyled(s);
  f->SetBorderStyle(bsSingle);
  f->Show();
  Pump();
  // Sets the design client size that RestoreClientSize reapplies. For a bsSingle form the height
  // comes back one pixel larger: 150 becomes 151.
  s->SetClientWidth(300);
  s->SetClientHeight(150);
  s->RestoreClientSize();
  EXPECT_EQ(f->ClientWidth(), 300);
  EXPECT_EQ(f->ClientHeight(), 151);
  // A sizeable form is left alone.
  f->SetBorderStyle(bsSizeable);
  f->SetClientHeight(140);
  s->RestoreClientSize();
  EXPECT_EQ(f->ClientHeight(), 140);
  // The blur amount is capped, so 21 is stored as 20.
  s->SetInActiveClientBlurAmount(21);
  EXPECT_EQ(s->InActiveClientBlurAmount(), 20);
}

// A style whose caption has rounded top corners shapes the window outside maximise; maximised,
// the window is cut to its monitor instead; a style of square parts takes the shape away.
TEST_F(StyledFormTest, AShapedStyleRoundsTheWindowOutsideMaximise) {
  // A packed style whose caption has 8-pixel rounded top corners and square bottom corners. The
  // frame is 4 pixels wide on the left, right and bottom.
  std::vector<Byte> packed = PackStyleSource(
      "style { name: \"Round Caption\" }\n"
      "window.caption { fill: #336699; radius: 8 8 0 0; size: 0 30 }\n"
      "window.frame { fill: #224466 }\n"
      "window.frame.left { size: 4 0 }\nwindow.frame.right { size: 4 0 }\nwindow.frame.bottom { size: 0 4 }\n");
  TBytesStream stream(packed);
  TCustomStyleServices* round = TStyleManager::LoadFromStream(stream);
  ASSERT_NE(round, nullptr);
  TStyleManager::SetStyle(round);
  TkxStyledForm* s;
  TForm* f = NewStyled(s);
  f->Show();
  Pump();
  HWND h = f->Handle();
  TRect wr;
  GetWindowRect(h, &wr);
  // An empty region that serves as the output buffer for every GetWindowRgn call below. It is
  // deleted once at the end.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(h, rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));                        // the corner is cut
  EXPECT_FALSE(PtInRegion(rgn, wr.Width() - 1, 0));
  EXPECT_TRUE(PtInRegion(rgn, wr.Width() / 2, 0));            // the caption's top edge
  EXPECT_TRUE(PtInRegion(rgn, 0, 40));                        // the frame below the caption
  EXPECT_TRUE(PtInRegion(rgn, wr.Width() - 1, wr.Height() - 1));

  f->SetWindowState(wsMaximized);
  Pump();
  GetWindowRect(h, &wr);
  ASSERT_NE(GetWindowRgn(h, rgn), ERROR);
  // The window region is in window coordinates. For a maximised window, (-Left, -Top) is the
  // screen origin, which must lie inside the region.
  EXPECT_TRUE(PtInRegion(rgn, -wr.Left, -wr.Top)) << "the monitor's top-left corner shows";
  f->SetWindowState(wsNormal);
  Pump();
  GetWindowRect(h, &wr);
  ASSERT_NE(GetWindowRgn(h, rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));

  TStyleManager::SetStyle(u"Glow");
  Pump();
  // GetWindowRgn returns ERROR when the window has no region, so switching to Glow must remove the
  // shape.
  EXPECT_EQ(GetWindowRgn(h, rgn), ERROR) << "square parts need no region";
  DeleteObject(rgn);
  delete f;
  // The loaded style is unregistered after the form is freed.
  TStyleManager::UnRegisterStyle(round);
}

TEST_F(StyledFormTest, WithoutCompositionTheShadowModeSwitchesItselfOff) {
  TkxStyledForm* s;
  TForm* f = NewStyled(s);
  s->SetFluentUIBackground(kxfuibAcrylic);
  // Composition is unavailable here, so the request is refused. The Fluent UI background choice is
  // still stored.
  s->SetDWMClientShadow(true);
  EXPECT_FALSE(s->DWMClientShadow());
  EXPECT_EQ(f->BorderStyle(), bsSizeable);
  EXPECT_FALSE(s->IsFluentUIAvailable());
  EXPECT_FALSE(s->IsFluentUIEnabled());
  EXPECT_EQ(s->FluentUIBackground(), kxfuibAcrylic) << "the stored value stays";
  BOOL shadow = true;
  SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &shadow, 0);
  EXPECT_FALSE(shadow) << "no drop shadow is drawn here";

  // With composition the mode takes: borderless, no styled border, no non-client area.
  SetDwmCompositionAvailable(true);
  // The guard restores the unavailable state on every exit from the test, including when an ASSERT
  // returns early.
  TFinally off([] { SetDwmCompositionAvailable(false); });
  s->SetDWMClientShadow(true);
  EXPECT_TRUE(s->DWMClientShadow());
  EXPECT_FALSE(f->StyleElements().Contains(seBorder));
  f->Show();
  Pump();
  // With composition the form has no non-client area, so its client width equals its window width.
  EXPECT_EQ(f->ClientWidth(), f->Width());
}

TEST_F(StyledFormTest, TheInactiveOverlayIsPaintedFromTheControls) {
  TkxStyledForm* s;
  TForm* f = NewStyled(s, 100, 100, 200, 100);
  f->SetColor(clRed);
  f->Show();
  Pump();
  s->SetInActiveClientColor(clBlue);
  s->SetInActiveClientColorAlpha(255);
  s->SetInActiveClientBlurAmount(0);
  // Something covering the form on the screen must not end up in the overlay.
  TForm* cover = NewForm(100, 100, 300, 200);
  cover->SetColor(clLime);
  cover->Show();
  Pump();
  // At alpha 0 the buffer shows only the form's red. At alpha 255 it shows only the blue overlay
  // colour.
  s->SetInActiveClientColorAlpha(0);
  s->ShowClientInActiveEffect();
  ASSERT_NE(s->InActivePanel(), nullptr);
  TBitmap* b = s->InActivePanel()->Buffer();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Width(), f->ClientWidth());
  EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(50, 50)), ColorToRGB(TColor(clRed)));
  s->SetInActiveClientColorAlpha(255);
  s->ShowClientInActiveEffect();
  EXPECT_EQ(ColorToRGB(s->InActivePanel()->Buffer()->Canvas()->Pixels(50, 50)), ColorToRGB(TColor(clBlue)));
  // Hiding the effect frees the panel.
  s->HideClientInActiveEffect();
  EXPECT_EQ(s->InActivePanel(), nullptr);
}

}  // namespace

namespace {

// Only ShowIcon has a stream default: every other property is written even at its initial value.
TEST_F(StyledFormTest, EveryPropertyButShowIconIsWritten) {
  TkxStyledForm* s;
  TForm* f = NewStyled(s);
  f->SetName(u"Host");
  s->SetName(u"Styled");
  TkxNCButtonItem* b = s->Buttons()->Add();
  b->SetCaption(u"Go");
  // Writes the form and its components in text form. The checks below look for property lines,
  // including defaults such as TabIndex = 0 and CaptionWallpaperIndex = -1.
  const String text = WriteComponentText(f);
  for (StringView p : {u"ShowButtons = True", u"TabIndex = 0", u"CaptionWallpaperIndex = -1", u"StylesMenuCaption = 'Styles'",
                       u"InActiveClientBlurAmount = 5", u"DropDownBorderColor = clBtnShadow", u"Caption = 'Go'",
                       u"Style = kxncToolButtonTransparent", u"MarginTop = 2"})
    EXPECT_NE(text.find(p), String::npos) << StringToUtf8(String(p));
  // ShowIcon at its initial value is left out. It appears only once it is set to False.
  EXPECT_EQ(text.find(u"ShowIcon"), String::npos);
  s->SetShowIcon(false);
  EXPECT_NE(WriteComponentText(f).find(u"ShowIcon = False"), String::npos);
}

}  // namespace
