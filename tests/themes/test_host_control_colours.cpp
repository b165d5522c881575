// Host controls that paint with system colours (labels, check boxes, panels, the swatch grids of
// the host's colour dialog) show them as the style that paints them: the dark style's face and
// text under a dark style, the system colours under the system style and where the control's
// StyleElements leave its client or font alone.
#include "host/themes/StyleManager.h"
#include "host/vcl/ColorDialog.h"
#include "host/classes/StringList.h"
#include "host/vcl/Edits.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/GroupBoxes.h"
#include "host/vcl/StaticText.h"
#include "host/vcl/TabControls.h"
#include "host/vcl/Buttons.h"
#include "host/vcl/RangeControls.h"
#include "host/vcl/DateTimePicker.h"
#include "host/vcl/Grids.h"
#include "host/vcl/ImageControl.h"
#include "host/graphics/Picture.h"
#include "host/vcl/Spin.h"
#include "host/vcl/Splitter.h"
#include "host/vcl/ToolBars.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "tests/themes/ThemesTestSupport.h"
#include "tests/vcl/FormsTest.h"

using namespace vcl;
using namespace vcl::formstest;
using wintest::PixelAt;

namespace {

std::uint32_t Rgb(TColor c) {
  const COLORREF v = ColorToRGB(c);
  return wintest::Px(GetRValue(v), GetGValue(v), GetBValue(v));
}

// The pixel (x, y) of the element drawn into a w x h bitmap.
std::uint32_t ElementPixel(TCustomStyleServices* s, TThemedElementDetails d, int w, int h, int x, int y) {
  void* bits = nullptr;
  HBITMAP bmp = CreateDIB32(w, h, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dc, bmp);
  s->DrawElement(dc, d, TRect(0, 0, w, h));
  GdiFlush();
  const std::uint32_t px = static_cast<std::uint32_t*>(bits)[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
  return px;
}

class HostControlColours : public FormsTest {
 protected:
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    FormsTest::TearDown();
  }
  // Makes `name` the application's style and lets the form repaint in it.
  TCustomStyleServices* ShowInStyle(TForm* f, const char16_t* name) {
    TStyleManager::SetStyle(name);
    f->Repaint();
    Pump();
    return TStyleManager::ActiveStyle();
  }
};

TEST_F(HostControlColours, LabelsCheckBoxesAndPanelsTakeTheStylesFaceAndText) {
  TForm* f = NewForm(100, 100, 360, 220);
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 200, 20);
  label->SetCaption(u"Label text");
  auto* plain = new TLabel(f);  // the style may not touch its client or font
  plain->SetParent(f);
  plain->SetAutoSize(false);
  plain->SetBounds(10, 40, 200, 20);
  plain->SetCaption(u"Plain text");
  plain->SetStyleElements(TStyleElements{seBorder});
  auto* check = new TCheckBox(f);
  check->SetParent(f);
  check->SetBounds(10, 70, 200, 20);
  check->SetCaption(u"Check text");
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(10, 100, 200, 60);
  panel->SetParentBackground(false);
  panel->SetCaption(u"Panel text");
  f->Show();
  Pump();

  for (const char16_t* name : {u"Windows10 Dark", u"Tablet Dark", u"Glow", u"Windows"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    const std::uint32_t face = Rgb(s->GetSystemColor(clBtnFace));
    if (String(name) != u"Windows") {
      ASSERT_NE(face, Rgb(clBtnFace)) << "a style that maps the face";
    }
    // Backgrounds away from the text, and the text itself.
    EXPECT_EQ(At(label, 195, 10), face);
    EXPECT_GT(Count(label, Rgb(s->GetSystemColor(label->Font()->Color()))), 10);
    EXPECT_EQ(At(check, 195, 10), face);
    EXPECT_GT(Count(check, Rgb(s->GetSystemColor(check->Font()->Color()))), 10);
    EXPECT_EQ(At(panel, 10, 30), face);
    EXPECT_GT(Count(panel, Rgb(s->GetSystemColor(panel->Font()->Color()))), 10);
    // The label that keeps the style out: the system colours in every style.
    EXPECT_EQ(At(plain, 195, 10), Rgb(clBtnFace));
    EXPECT_GT(Count(plain, Rgb(clWindowText)), 10);
  }
}

// Bevels, group boxes, radio groups and static text take the style's face, edges and text too
// (a group box's frame is the style's element).
TEST_F(HostControlColours, GroupingControlsTakeTheStylesFaceEdgesAndText) {
  TForm* f = NewForm(100, 100, 360, 220);
  auto* bevel = new TBevel(f);
  bevel->SetParent(f);
  bevel->SetBounds(10, 10, 60, 40);
  auto* box = new TGroupBox(f);
  box->SetParent(f);
  box->SetBounds(80, 10, 120, 80);
  box->SetCaption(u"Group caption");
  auto* group = new TRadioGroup(f);
  group->SetParent(f);
  group->SetBounds(210, 10, 140, 100);
  group->Items()->Add(u"First choice");
  group->Items()->Add(u"Second choice");
  group->SetItemIndex(0);
  auto* note = new TStaticText(f);
  note->SetParent(f);
  note->SetBounds(10, 120, 100, 20);
  note->SetCaption(u"Static text");
  f->Show();
  Pump();
  for (const char16_t* name : {u"Windows10 Dark", u"Windows"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    const std::uint32_t face = Rgb(s->GetSystemColor(clBtnFace));
    const std::uint32_t text = Rgb(s->GetSystemColor(clWindowText));
    EXPECT_EQ(At(bevel, 0, 20), Rgb(s->GetSystemColor(clBtnShadow)));
    EXPECT_EQ(At(bevel, 59, 20), Rgb(s->GetSystemColor(clBtnHighlight)));
    EXPECT_EQ(At(box, 60, 60), face);
    EXPECT_GT(Count(box, text), 10) << "the caption";
    // The frame is the style's group box, its top through the middle of the caption.
    TRect line(0, 0, 0, 0);
    HDC dc = GetDC(box->Handle());
    SelectObject(dc, box->Font()->Handle());
    DrawTextW(dc, u"0", &line, DT_CALCRECT | DT_SINGLELINE);
    ReleaseDC(box->Handle(), dc);
    const int top = line.Height() / 2;
    EXPECT_EQ(At(box, 0, 50), ElementPixel(s, GetElementDetails(tbGroupBoxNormal), 120, 80 - top, 0, 50 - top));
    EXPECT_GT(Count(group->Buttons(1), text), 10);
    EXPECT_GT(Count(note, text), 10);
    EXPECT_EQ(At(note, 98, 10), face);
  }
}

// The host's colour dialog under a dark style: its labels and swatch grids on the style's face,
// unchanged under the system style.
struct TDialogProbe {
  static inline TColorDialog* Dialog = nullptr;
  static inline std::uint32_t LabelBack = 0, GridBack = 0;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TForm* f = Dialog->DialogForm();
    TControl* label = nullptr;
    TControl* grid = nullptr;
    for (int i = 0; i < f->ControlCount(); ++i) {
      TControl* c = f->Controls(i);
      if (!label && dynamic_cast<TLabel*>(c)) label = c;  // "Basic colors:"
      if (!grid && dynamic_cast<TCustomControl*>(c) && !dynamic_cast<TButton*>(c) &&
          !dynamic_cast<TCustomPanel*>(c))
        grid = c;  // the basic colours
    }
    if (label && grid) {
      f->Repaint();
      TRect wr;
      GetWindowRect(f->Handle(), &wr);
      auto at = [&](TControl* c, int x, int y) {
        const TPoint p = c->ClientToScreen(TPoint(x, y)) - wr.TopLeft();
        return PixelAt(f->Handle(), p.X, p.Y);
      };
      LabelBack = at(label, label->Width() - 2, label->Height() / 2);
      GridBack = at(grid, 0, 0);  // the face between the wells
    }
    Headless().InjectKey(VK_ESCAPE, true);
    Headless().InjectKey(VK_ESCAPE, false);
  }
};

TEST_F(HostControlColours, TheHostColourDialogIsOnTheStylesFace) {
  for (const char16_t* name : {u"Windows10 Dark", u"Windows"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TStyleManager::SetStyle(name);
    TColorDialog d(nullptr);
    TDialogProbe::Dialog = &d;
    TDialogProbe::LabelBack = TDialogProbe::GridBack = 0x123456;
    SetTimer(nullptr, 0, 100, &TDialogProbe::Tick);
    EXPECT_FALSE(d.Execute());
    const std::uint32_t face = Rgb(TStyleManager::ActiveStyle()->GetSystemColor(clBtnFace));
    EXPECT_EQ(TDialogProbe::LabelBack, face);
    EXPECT_EQ(TDialogProbe::GridBack, face);
  }
  EXPECT_EQ(TDialogProbe::LabelBack, Rgb(clBtnFace)) << "the system style's face";
}

}  // namespace

// An edit's client edge under a style whose border draws only its outer line ("Sky"): the rest
// of the band shows the edit's background, not what the parent showed there before the edit.
TEST_F(HostControlColours, AnEditsClientEdgeBandShowsTheEditsBackground) {
  TStyleManager::SetStyle(u"Sky");
  TForm* f = NewForm(100, 100, 300, 160);
  auto* back = new TPanel(f);
  back->SetParent(f);
  back->SetAlign(alClient);
  back->SetParentBackground(false);
  back->SetStyleElements(TStyleElements{seFont, seBorder});  // its yellow stays yellow
  back->SetColor(clYellow);
  f->Show();
  Pump();
  auto* edit = new TEdit(f);
  edit->SetParent(back);
  edit->SetBounds(20, 20, 200, 24);
  Pump();
  ASSERT_EQ(GetWindowLongW(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
  const std::uint32_t yellow = Rgb(clYellow);
  ASSERT_EQ(At(back, 10, 10), yellow);
  // One pixel outside the client area on each side: inside the band, under the border line.
  for (const TPoint p : {TPoint(100, -1), TPoint(-1, 10), TPoint(edit->ClientWidth(), 10),
                         TPoint(100, edit->ClientHeight())})
    EXPECT_NE(At(edit, p.X, p.Y), yellow) << p.X << "," << p.Y;
}

// Page and tab controls draw the style's pane and tabs: a pixel of each where the control
// shows it is the pixel the style draws for the element, a bottom tab the top one turned over.
TEST_F(HostControlColours, TabsAndPanesAreTheStylesElements) {
  TForm* f = NewForm(100, 100, 360, 240);
  auto* pages = new TPageControl(f);
  pages->SetParent(f);
  pages->SetBounds(10, 10, 160, 120);
  for (const char16_t* caption : {u"First", u"Second"}) {
    auto* sheet = new TTabSheet(f);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  auto* tabs = new TTabControl(f);
  tabs->SetParent(f);
  tabs->SetBounds(180, 10, 160, 120);
  tabs->SetTabPosition(tpBottom);
  tabs->Tabs()->Add(u"One");
  tabs->Tabs()->Add(u"Two");
  f->Show();
  Pump();
  std::uint32_t panes[2];
  int k = 0;
  for (const char16_t* name : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    // The pane shows through the sheet, in the middle and near its edge.
    const TRect pane = pages->PaneRect();
    const TPoint mid((pane.Left + pane.Right) / 2, (pane.Top + pane.Bottom) / 2);
    panes[k] = At(pages->ActivePage(), mid.X - pages->ActivePage()->Left(), mid.Y - pages->ActivePage()->Top());
    EXPECT_EQ(panes[k], ElementPixel(s, GetElementDetails(ttPane), pane.Width(), pane.Height(), mid.X - pane.Left,
                                mid.Y - pane.Top));
    EXPECT_EQ(At(pages, pane.Left + 1, mid.Y), ElementPixel(s, GetElementDetails(ttPane), pane.Width(), pane.Height(), 1,
                                                       mid.Y - pane.Top));
    // An unselected tab at the top, three pixels in from its outer corner; at the bottom the
    // same pixel of the tab turned over.
    const TRect top = pages->TabRect(1), bottom = tabs->TabRect(1);
    EXPECT_EQ(At(pages, top.Left + 3, top.Top + 3),
              ElementPixel(s, GetElementDetails(ttTabItemNormal), top.Width(), top.Height(), 3, 3));
    EXPECT_EQ(At(tabs, bottom.Left + 3, bottom.Bottom - 4),
              ElementPixel(s, GetElementDetails(ttTabItemNormal), bottom.Width(), bottom.Height(), 3, 3));
    ++k;
  }
  EXPECT_LT(panes[0] & 0xFF, panes[1] & 0xFF) << "the dark style's pane is the darker";
}

// Flat tab buttons: the selected one is the style's checked tool button, the others show the
// form's background, with the style's colours in a dark and a light style.
TEST_F(HostControlColours, FlatTabButtonsAreTheStylesToolButtons) {
  TForm* f = NewForm(100, 100, 300, 120);
  auto* tabs = new TTabControl(f);
  tabs->SetParent(f);
  tabs->SetBounds(10, 10, 260, 90);
  tabs->SetStyle(tsFlatButtons);
  tabs->Tabs()->Add(u"One");
  tabs->Tabs()->Add(u"Two");
  tabs->SetTabIndex(0);
  f->Show();
  Pump();
  for (const char16_t* name : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    const TRect sel = tabs->TabRect(0), other = tabs->TabRect(1);
    const int y = (sel.Top + sel.Bottom) / 2;
    EXPECT_EQ(At(tabs, sel.Left + 2, y),
              ElementPixel(s, GetElementDetails(ttbButtonChecked), sel.Width(), sel.Height(), 2, y - sel.Top));
    const TRect pane = tabs->PaneRect();
    EXPECT_EQ(At(tabs, other.Left + 2, y), At(tabs, pane.Left + 2, pane.Bottom - 3)) << "no face";
    EXPECT_EQ(At(tabs, pane.Left + 2, pane.Bottom - 3), Rgb(s->GetSystemColor(clBtnFace))) << "no pane";
  }
}

// A row of tabs too long for its control ends in the style's horizontal spin arrows, the back
// one disabled while the first tab is in sight.
TEST_F(HostControlColours, ATabRowThatScrollsEndsInTheStylesArrows) {
  TForm* f = NewForm(100, 100, 300, 160);
  auto* tabs = new TTabControl(f);
  tabs->SetParent(f);
  tabs->SetBounds(10, 10, 160, 120);
  for (const char16_t* caption : {u"First", u"Second", u"Third", u"Fourth", u"Fifth"}) tabs->Tabs()->Add(caption);
  f->Show();
  Pump();
  for (const char16_t* name : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    const TRect a = tabs->ScrollArrowsRect();
    ASSERT_FALSE(a.IsEmpty());
    // Down the middle of each arrow, through its glyph.
    const int w = a.Width() / 2, h = a.Height();
    for (int y = 1; y < h - 1; ++y) {
      ASSERT_EQ(At(tabs, a.Left + w / 2, a.Top + y),
                ElementPixel(s, GetElementDetails(tsDownHorzDisabled), w, h, w / 2, y)) << y;
      ASSERT_EQ(At(tabs, a.Left + w + w / 2, a.Top + y),
                ElementPixel(s, GetElementDetails(tsUpHorzNormal), a.Width() - w, h, w / 2, y)) << y;
    }
    // Under the pointer the forward arrow is the style's hot one, and normal again after.
    const TPoint on = tabs->ClientToScreen(TPoint{a.Left + w + w / 2, a.Top + h / 2});
    Headless().InjectMouseMove(on.X, on.Y);
    Pump();
    const int aw = a.Width() - w;
    int differ = 0;  // anywhere in the arrow, so that the look can tell the two apart
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < aw; ++x)
        differ += ElementPixel(s, GetElementDetails(tsUpHorzHot), aw, h, x, y) !=
                  ElementPixel(s, GetElementDetails(tsUpHorzNormal), aw, h, x, y);
    ASSERT_GT(differ, 0) << "the style's hot arrow differs from its normal one";
    int hotShown = 0;  // and where they differ, but in the corners (rounded in some styles), the screen is hot
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < aw; ++x) {
        if ((x < 3 || x >= aw - 3) && (y < 3 || y >= h - 3)) continue;
        const std::uint32_t hot = ElementPixel(s, GetElementDetails(tsUpHorzHot), aw, h, x, y);
        if (hot == ElementPixel(s, GetElementDetails(tsUpHorzNormal), aw, h, x, y)) continue;
        ASSERT_EQ(At(tabs, a.Left + w + x, a.Top + y), hot) << x << "," << y;
        ++hotShown;
      }
    EXPECT_GT(hotShown, 0);
    const TPoint off = f->ClientToScreen(TPoint{280, 150});
    Headless().InjectMouseMove(off.X, off.Y);
    Pump();
    EXPECT_EQ(At(tabs, a.Left + w + w / 2, a.Top + h / 2),
              ElementPixel(s, GetElementDetails(tsUpHorzNormal), a.Width() - w, h, w / 2, h / 2));
  }
}

// A bit button's glyph and a speed button that is down, under a dark and a light style: the
// glyph on the style's face, the down button in the style's checked tool-button face.
TEST_F(HostControlColours, GlyphButtonsShowTheirGlyphOnTheStylesFace) {
  TForm* f = NewForm(100, 100, 300, 120);
  auto* bit = new TBitBtn(f);
  bit->SetParent(f);
  bit->SetBounds(10, 10, 100, 30);
  bit->SetCaption(u"Apply");
  TBitmap glyph(16, 16);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
  glyph.Canvas()->SetPixels(0, 15, clWhite);
  bit->SetGlyph(&glyph);
  TSpeedButton* speed[2];
  for (int i = 0; i < 2; ++i) {
    speed[i] = new TSpeedButton(f);
    speed[i]->SetParent(f);
    speed[i]->SetBounds(130 + 40 * i, 10, 30, 30);
    speed[i]->SetGroupIndex(1);
  }
  speed[1]->SetDown(true);
  f->Show();
  Pump();
  for (const char16_t* name : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    EXPECT_GE(Count(bit, wintest::Px(255, 0, 0)), 16 * 16 - 16) << "the glyph";
    TColor text = clNone;
    ASSERT_TRUE(s->GetElementColor(GetElementDetails(tbPushButtonNormal), ecTextColor, text));
    EXPECT_GT(Count(bit, Rgb(s->ColorToRGB(text))), 10) << "the caption in the element's colour";
    // Down and up differ by the style's faces.
    EXPECT_NE(At(speed[0], 15, 15), At(speed[1], 15, 15));
  }
}

// Progress and track bars under a dark and a light style: the fill and the channel are the
// style's elements.
TEST_F(HostControlColours, ProgressAndTrackBarsAreTheStylesElements) {
  TForm* f = NewForm(100, 100, 300, 120);
  auto* progress = new TProgressBar(f);
  progress->SetParent(f);
  progress->SetBounds(10, 10, 200, 20);
  progress->SetPosition(50);
  auto* track = new TTrackBar(f);
  track->SetParent(f);
  track->SetBounds(10, 40, 200, 45);
  track->SetPosition(8);
  f->Show();
  Pump();
  for (const char16_t* name : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    const TRect fill = progress->FillRect();
    EXPECT_EQ(At(progress, fill.Left + 5, fill.Top + fill.Height() / 2),
              ElementPixel(s, GetElementDetails(tpChunk), fill.Width(), fill.Height(), 5, fill.Height() / 2));
    const TRect ch = track->ChannelRect();
    EXPECT_EQ(At(track, ch.Left + 3, ch.Top + ch.Height() / 2),
              ElementPixel(s, GetElementDetails(ttbTrack), ch.Width(), ch.Height(), 3, ch.Height() / 2));
    // A BarColor of its own is the fill over the style's trough.
    progress->SetBarColor(clGreen);
    Pump();
    EXPECT_EQ(At(progress, fill.Left + 5, fill.Top + fill.Height() / 2), Rgb(clGreen));
    EXPECT_EQ(At(progress, fill.Right + 5, fill.Top + fill.Height() / 2),
              ElementPixel(s, GetElementDetails(tpBar), progress->Width(), progress->Height(), fill.Right + 5,
                           fill.Top + fill.Height() / 2));
    progress->SetBarColor(clDefault);
    // Smooth: the style's whole fill where it has one, else its chunk.
    progress->SetSmooth(true);
    Pump();
    HDC scratch = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIB32(4, 4, nullptr), old = SelectObject(scratch, bmp);
    const bool whole = s->DrawElement(scratch, GetElementDetails(tpFillNormal), TRect(0, 0, 4, 4));
    SelectObject(scratch, old);
    DeleteDC(scratch);
    DeleteObject(bmp);
    EXPECT_EQ(At(progress, fill.Left + 5, fill.Top + fill.Height() / 2),
              ElementPixel(s, GetElementDetails(whole ? tpFillNormal : tpChunk), fill.Width(), fill.Height(), 5,
                           fill.Height() / 2));
    progress->SetSmooth(false);
    // A thumb pointing up, and one between two rows of ticks, are the style's such thumbs.
    ASSERT_TRUE(track->Focused());
    for (const TTickMark marks : {tmTopLeft, tmBoth}) {
      track->SetTickMarks(marks);
      Pump();
      const TRect thumb = track->ThumbRect();
      const int cx = thumb.Width() / 2, cy = thumb.Height() / 2;
      EXPECT_EQ(At(track, thumb.Left + cx, thumb.Top + cy),
                ElementPixel(s, GetElementDetails(marks == tmBoth ? ttbThumbFocused : ttbThumbTopFocused),
                             thumb.Width(), thumb.Height(), cx, cy));
    }
    track->SetTickMarks(tmBottomRight);
  }
}

// A spin edit under a dark and a light style: its buttons are the style's spin arrows, the text
// beside them on the style's edit background.
TEST_F(HostControlColours, SpinEditButtonsAreTheStylesSpinArrows) {
  TForm* f = NewForm(100, 100, 300, 120);
  auto* spin = new TSpinEdit(f);
  spin->SetParent(f);
  spin->SetBounds(10, 10, 120, 26);
  f->Show();
  Pump();
  for (const char16_t* name : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    TUpDown* b = spin->Button();
    const int w = b->Width(), h = b->Height() / 2;
    EXPECT_EQ(At(b, w / 2, 1), ElementPixel(s, GetElementDetails(tsUpNormal), w, h, w / 2, 1));
    EXPECT_EQ(At(b, w / 2, b->Height() - 2),
              ElementPixel(s, GetElementDetails(tsDownNormal), w, b->Height() - h, w / 2, b->Height() - h - 2));
    TColor back = clNone;
    ASSERT_TRUE(s->GetElementColor(GetElementDetails(teEditTextNormal), ecFillColor, back));
    EXPECT_EQ(At(spin, spin->ClientWidth() - w - 2, spin->ClientHeight() / 2), Rgb(s->ColorToRGB(back)));
  }
}

// A date picker under a dark and a light style: the style's edit background, and the field the
// keys edit in the style's selection colour.
TEST_F(HostControlColours, ADatePickersFaceAndSelectedFieldAreTheStyles) {
  TForm* f = NewForm(100, 100, 300, 120);
  auto* picker = new TDateTimePicker(f);
  picker->SetParent(f);
  picker->SetBounds(10, 10, 186, 26);
  f->Show();
  Pump();
  picker->SetFocus();
  for (const char16_t* name : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    TColor back = clNone;
    ASSERT_TRUE(s->GetElementColor(GetElementDetails(teEditTextNormal), ecFillColor, back));
    EXPECT_EQ(At(picker, 1, 1), Rgb(s->ColorToRGB(back)));
    const TRect field = picker->FieldRect(picker->FieldIndex());
    EXPECT_EQ(At(picker, field.Left, field.Top), Rgb(s->GetSystemColor(clHighlight)));
    EXPECT_GT(Count(picker, Rgb(s->GetSystemColor(clHighlightText))), 5) << "the field's digits";
  }
}

// A string grid under a dark and a light style: fixed cells are the style's header items, the
// current row the style's selection, the other cells its window colour.
TEST_F(HostControlColours, GridCellsAreTheStylesHeaderSelectionAndWindow) {
  TForm* f = NewForm(100, 100, 320, 200);
  auto* grid = new TStringGrid(f);
  grid->SetParent(f);
  grid->SetBounds(10, 10, 290, 150);
  TGridOptions options = grid->Options();
  options.Include(goRowSelect);
  grid->SetOptions(options);
  f->Show();
  Pump();
  for (const char16_t* name : {u"Windows10 Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    TCustomStyleServices* s = ShowInStyle(f, name);
    const TRect head = grid->CellRect(2, 0);
    EXPECT_EQ(At(grid, head.Left + 4, head.Top + head.Height() / 2),
              ElementPixel(s, GetElementDetails(thHeaderItemNormal), head.Width(), head.Height(), 4,
                           head.Height() / 2));
    const TRect sel = grid->CellRect(3, 1), plain = grid->CellRect(3, 2);
    EXPECT_EQ(At(grid, sel.Left + 4, sel.Top + 4), Rgb(s->GetSystemColor(clHighlight)));
    EXPECT_EQ(At(grid, plain.Left + 4, plain.Top + 4), Rgb(s->GetSystemColor(clWindow)));
  }
}

// A tool bar's edges under a dark style are the style's light and shadow lines, not the
// system's white.
TEST_F(HostControlColours, AToolBarsEdgesAreTheStylesLines) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  TCustomStyleServices* s = TStyleManager::ActiveStyle();
  TForm* f = NewForm(100, 100, 300, 120);
  auto* bar = new TToolBar(f);
  bar->SetParent(f);
  f->Show();
  Pump();
  const std::uint32_t light = Rgb(s->GetSystemColor(clBtnHighlight));
  ASSERT_NE(light, Rgb(clBtnHighlight));
  EXPECT_EQ(At(bar, 20, -1), light) << "the raised inner line along the top";
  EXPECT_EQ(At(bar, 20, -2), Rgb(s->GetSystemColor(clBtnShadow))) << "the lowered outer line";
}

// A check box and a parent-coloured or transparent label on a tab sheet show the sheet's pane
// round their text, in the plain look and under dark and light styles, not a band of the
// button face; a label with a colour of its own fills it. A splitter in the parent's colour,
// and an image round its picture, show the pane too.
TEST_F(HostControlColours, ACheckBoxAndLabelsOnATabSheetShowThePane) {
  TForm* f = NewForm(100, 100, 300, 200);
  auto* pages = new TPageControl(f);
  pages->SetParent(f);
  pages->SetBounds(10, 10, 260, 160);
  auto* sheet = new TTabSheet(f);
  sheet->SetPageControl(pages);
  sheet->SetCaption(u"General");
  auto* check = new TCheckBox(f);
  check->SetParent(sheet);
  check->SetBounds(10, 10, 200, 20);
  check->SetCaption(u"On");
  TLabel* labels[3];
  for (int i = 0; i < 3; ++i) {
    labels[i] = new TLabel(f);
    labels[i]->SetParent(sheet);
    labels[i]->SetAutoSize(false);
    labels[i]->SetBounds(10, 40 + 24 * i, 200, 20);
    labels[i]->SetCaption(u"Name:");
  }
  labels[1]->SetTransparent(true);
  labels[2]->SetColor(clYellow);
  auto* split = new TSplitter(f);
  split->SetParent(sheet);
  split->SetAlign(alRight);
  split->SetWidth(6);
  TBitmap red;  // a picture smaller than its image control, centred: the pane round it
  red.SetSize(4, 4);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(TRect(0, 0, 4, 4));
  auto* image = new TImage(f);
  image->SetParent(sheet);
  image->SetBounds(212, 40, 30, 30);
  image->SetCenter(true);
  image->Picture()->SetGraphic(&red);
  f->Show();
  Pump();
  for (const char16_t* name : {u"Windows", u"Windows10 Dark", u"Tablet Dark", u"Sky"}) {
    SCOPED_TRACE(StringToUtf8(String(name)));
    ShowInStyle(f, name);
    const std::uint32_t pane = At(sheet, 230, 110);
    EXPECT_EQ(At(check, 150, 10), pane) << "right of the caption";
    EXPECT_EQ(At(check, 150, 1), pane);
    EXPECT_EQ(At(labels[0], 150, 10), pane) << "parent-coloured";
    EXPECT_EQ(At(labels[1], 150, 10), pane) << "transparent";
    EXPECT_EQ(At(split, 3, 50), pane) << "a splitter in its parent's colour";
    EXPECT_EQ(At(image, 15, 15), Rgb(clRed));
    EXPECT_EQ(At(image, 3, 3), pane) << "round the picture";
    EXPECT_EQ(At(labels[2], 150, 10), Rgb(TStyleManager::ActiveStyle()->GetSystemColor(clYellow)));
  }
  // Given back its parent's colour, the yellow label is erased to the pane.
  labels[2]->SetParentColor(true);
  Pump();
  EXPECT_EQ(At(labels[2], 150, 10), At(sheet, 230, 110));
}
