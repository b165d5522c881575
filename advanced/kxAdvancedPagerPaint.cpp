// Painting of the advanced pager: background, the border of the page area, the strip's
// images, and each tab with its background element, image, caption, glow, focus rectangle
// and close button.
#include <algorithm>
#include <iterator>

#include "advanced/kxAdvancedPager.h"
#include "controls/kxPanels.h"
#include "draw/kxBitmapUtils.h"
#include "draw/kxButtonLayout.h"
#include "draw/kxGlow.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/ImgList.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

namespace {

// Paints the advanced pager in layers. DrawControl fills the page and tab strip, draws the page
// border, then the strip's background and wallpaper images. It then finds the visible neighbours
// of the selected tab and hands each visible tab that meets the clip box to
// TkxPagerPainter::DrawTab; an over-content image goes on top last. DrawTab reads the pager's
// fields directly, picks the tab's state, and draws its background element, content, glow, focus
// rectangle and close button, setting the pager's tab index when it is unset and each tab's
// close-button rectangle. Glowing text and images are cached per tab and state through HaloOf,
// keyed on everything that changes their look, and ClipTo narrows a canvas's clip region to a
// rectangle, undone by the TSavedCanvasDC scopes around it.
void ClipTo(TCanvas* canvas, const TRect& r) {
  IntersectClipRect(canvas->Handle(), r.Left, r.Top, r.Right, r.Bottom);
}

}  // namespace

// What one tab paint needs beyond the pager's fields.
struct TkxPagerPainter {
  // The pager being painted; DrawTab reads its private fields directly and may write its tab
  // index.
  TkxAdvancedPager* P;
  TCanvas* Canvas;
  // Set when a custom style is in force; with seFont it chooses between the style's tab and
  // check-box text colours.
  bool Custom;

  // The tab's kept halos for a state; rebuild is set when they no longer match what is drawn
  // (a changed caption, image, font, glow or size).
  TkxAdvancedPagerTab::THalo& HaloOf(TkxAdvancedPagerTab* tab, TkxsCtrlState state,
                                     const TRect& r, const TkxGlowParams& g, bool& rebuild) {
    // The key holds every input that changes the halo bitmaps: caption, image, font, glow
    // parameters, rectangle size and DPI. The rectangle's position is left out, so a tab that only
    // moves keeps its halos.
    TFont* f = Canvas->Font();
    TkxAdvancedPagerTab::THaloKey key{tab->FCaption, tab->FImageIndex, P->FTabImages,
                                      f->Name(),     f->Height(),       f->Style(),
                                      f->Color(),    g.Color,           g.Size,
                                      g.Offset,      int(g.Alpha),      g.Intensive,
                                      r.Width(),     r.Height(),        P->CurrentPPI()};
    // One halo is kept per state; a state seen for the first time gets an entry with empty buffers
    // and is always built.
    auto it = std::find_if(tab->FHalos.begin(), tab->FHalos.end(),
                           [&](const TkxAdvancedPagerTab::THalo& h) { return h.State == state; });
    if (it == tab->FHalos.end()) {
      tab->FHalos.push_back({state, key, nullptr, nullptr});
      it = std::prev(tab->FHalos.end());
      rebuild = true;
    } else {
      // An existing entry is rebuilt only when some part of its key differs; the new key is stored
      // either way, so the next paint compares against this one.
      rebuild = !(it->Key == key);
      it->Key = std::move(key);
    }
    if (rebuild) ++tab->FHaloBuilds;
    return *it;
  }

  void DrawTab(int index, TkxTabEdge edge) {
    TkxAdvancedPagerTab* tab = P->FTabs->Items(index);
    // Picks up a tab index not yet set: the first enabled, visible tab drawn that shows the active
    // page becomes the selected index.
    if (tab->FPage && tab->FPage == P->FActivePage && tab->FEnabled && tab->FVisible &&
        P->FTabIndex == -1)
      P->FTabIndex = index;
    TkxsCtrlState state = kxsNormal;
    // Order decides: the active page's tab is focused, else a tab marked Active is hot, else a
    // disabled tab is disabled. A disabled tab on the active page therefore falls through to hot
    // or disabled.
    if (P->FActivePage && tab->FPage == P->FActivePage && tab->FEnabled && tab->FVisible)
      state = kxsFocused;
    else if (tab->Active)
      state = kxsHot;
    else if (!tab->FEnabled)
      state = kxsDisabled;

    AssignCanvasFont(Canvas, P->Font());
    TColor textColor = P->Font()->Color();
    // With custom style font colours, tabs drawn with a tab background (hot, focused, or all of
    // them when inactive tabs are shown) use the tab text colour; the others use the check-box
    // colour.
    if (P->StyleElements().Contains(seFont) && Custom) {
      if (state == kxsHot || state == kxsFocused || P->FShowInActiveTab)
        textColor = GetTabTextColor(state, P);
      else
        textColor = GetCheckBoxTextColor(state, P);
    } else if (!Custom && state == kxsDisabled) {
      textColor = GetTabTextColor(kxsDisabled, P);
    }

    TRect r = tab->TabRect;
    // Inactive tabs with backgrounds sit 2 pixels lower than the selected one. The nearest
    // neighbours of the selected tab are drawn 2 pixels wider toward it and clipped back to r, so
    // their border on that side falls outside. Example: r from 100 to 200 before the selected tab
    // gives r2 to 202, clipped at 200.
    if (state != kxsFocused && P->FShowInActiveTab) {
      r.Top += 2;
      TRect r2 = r;
      if (index == P->FTabIndexBeforeFocused) r2.Right += 2;
      else if (index == P->FTabIndexAfterFocused) r2.Left -= 2;
      TSavedCanvasDC saved(Canvas);
      // The edge facing the selected tab is cut off.
      if (r2.Width() > r.Width()) ClipTo(Canvas, r);
      DrawPagerTabItem(Canvas, r2, state, edge, P);
    } else if (state == kxsFocused || state == kxsHot) {
      TRect e = r;
      if (state == kxsFocused) e.Bottom += 2;  // covers the page area's top border
      TSavedCanvasDC saved(Canvas);
      DrawPagerTabItem(Canvas, e, state, edge, P);
    }

    TkxButtonGlowEffect* glow = P->FTabGlowEffect.get();
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(textColor);
    const bool rtl = P->IsBiDiRightToLeft();
    // Content keeps FTabMargin from the leading edge, the right one in right-to-left layout; r
    // keeps the 2-pixel drop of inactive tabs.
    TRect text = r;
    if (rtl) text.Right -= P->FTabMargin;
    else text.Left += P->FTabMargin;
    // With the pager unfocused the selected tab's content, glow and draw-params event use the
    // pressed state; its background was already drawn as focused, and the focus rectangle below is
    // skipped.
    if (!P->Focused() && state == kxsFocused) state = kxsPressed;
    // The handler can change the canvas font or colours just before the content is drawn.
    if (P->FOnGetTabDrawParams) P->FOnGetTabDrawParams(index, state, Canvas);
    TkxGlowParams glowParams;
    // Glow applies only when the effect is on for this state and yields parameters for it.
    const bool glowing =
        glow->Enabled() && glow->States().Contains(state) && glow->GetStateParams(state, glowParams);

    // An image index outside the list's count draws the caption alone, through the branch below.
    const bool hasImage = P->FTabImages && tab->FImageIndex >= 0 &&
                          tab->FImageIndex < P->FTabImages->Count();
    if (hasImage) {
      TkxButtonContentOptions o;
      o.Rect = text;
      o.Margin = 0;
      o.Spacing = P->FTabSpacing;
      o.Layout = rtl ? blGlyphRight : blGlyphLeft;
      o.WordWrap = kxwwWordWrap;
      o.Reading = rtl ? kxroRightToLeft : kxroLeftToRight;
      o.Look = tab->FEnabled && P->Enabled() ? kxglEnabled : kxglDisabled;
      o.Images = P->FTabImages;
      o.ImageIndex = tab->FImageIndex;
      o.Text = tab->FCaption;
      o.Prefix = kxpmNoPrefix;
      if (glowing) {
        TkxButtonContentGlow g;
        g.Params = glowParams;
        // The halo is keyed on the whole content rectangle; g.Rebuild tells the drawer whether the
        // cached buffers must be redrawn.
        TkxAdvancedPagerTab::THalo& halo = HaloOf(tab, state, text, glowParams, g.Rebuild);
        g.TextBuffer = &halo.Text;
        g.ImageBuffer = &halo.Image;
        DrawButtonContentWithGlow(Canvas, o, g);
      } else {
        DrawButtonContent(Canvas, o);
      }
    } else if (!tab->FCaption.empty()) {
      // Measures one line of the caption: DT_CALCRECT fills in its height, and the width of at
      // least 1 keeps the measuring rectangle from being empty.
      TRect m(0, 0, std::max(text.Width(), 1), 0);
      DrawTextW(Canvas->Handle(), tab->FCaption.c_str(), int(tab->FCaption.size()), &m,
                DT_CALCRECT | DT_SINGLELINE);
      const int h = m.Height();
      // Centres the line on the tab's height but never above its top. Example: r.Top 2, height 30,
      // line height 15: top = 2 + 15 - 7 = 10.
      const int top = std::max(r.Top + r.Height() / 2 - h / 2, r.Top);
      TRect t(text.Left, top, text.Right - 2, top + h);
      // A caption without an image is drawn with prefix processing: "&File" underlines the F.
      const UINT flags = DT_SINGLELINE | (rtl ? DT_RIGHT | DT_RTLREADING : 0);
      if (glowing) {
        bool rebuild = false;
        // Here the halo is keyed on t, the measured line, rather than the whole content area.
        TkxAdvancedPagerTab::THalo& halo = HaloOf(tab, state, t, glowParams, rebuild);
        DrawTextWithGlowCached(halo.Text, rebuild, Canvas, t, tab->FCaption, flags,
                               glowParams.Offset, glowParams.Color, glowParams.Size,
                               glowParams.Intensive, glowParams.Alpha, rtl, false);
      } else
        DrawTextW(Canvas->Handle(), tab->FCaption.c_str(), int(tab->FCaption.size()), &t, flags);
    }

    if (P->Focused() && state == kxsFocused && P->FShowFocusRect) {
      // Inside the tab's border by 4 pixels at 100 %, whatever the density.
      TRect f = tab->TabRect;
      const int in = P->ScaleValue(4);
      f.Inflate(-in, -in);
      // The bottom comes back down by one scaled pixel, so at 100 % the rectangle is inset 4
      // pixels on three sides and 3 at the bottom.
      f.Bottom += P->ScaleValue(1);
      DrawFocusRectDotted(Canvas, f, textColor, P->CurrentScaleFactor());
    }

    if (P->FShowCloseButtons && tab->FShowCloseButton) {
      TSavedCanvasDC saved(Canvas);
      TRect area = tab->TabRect;
      // The close button follows the tab's 2-pixel drop only when the tab is inactive; a pressed
      // tab is the selected one shown without focus.
      if (state != kxsFocused && state != kxsPressed && P->FShowInActiveTab) area.Top += 2;
      const int s = P->FCloseButtonSize;
      // A slot s + 15 wide sits at the trailing end of the tab, and the button, s + 2 wide and s +
      // 1 high, is centred in it. Example: s 10, tab from x 100 to 200 and y 0 to 30, left to
      // right: slot from 175, cx 187, cy 15, button (182, 10, 194, 21).
      if (rtl) area.Right = area.Left + s + 15;
      else area.Left = area.Right - (s + 15);
      const int cx = (area.Left + area.Right) / 2, cy = (area.Top + area.Bottom) / 2;
      TRect b(cx - s / 2, cy - s / 2, cx - s / 2 + s + 2, cy - s / 2 + s + 1);
      // Stored on every paint, so it matches the button as last drawn.
      tab->CloseButtonRect = b;
      TColor glyph = textColor;
      // Mouse down wins over hover; with neither, no face is drawn and the cross takes the tab's
      // text colour.
      if (tab->CloseButtonMouseDown) {
        DrawToolButtonFace(Canvas, b, kxsPressed, P);
        glyph = GetToolButtonTextColor(kxsPressed, P);
      } else if (tab->CloseButtonMouseIn) {
        DrawToolButtonFace(Canvas, b, kxsHot, P);
        glyph = GetToolButtonTextColor(kxsHot, P);
      }
      DrawCloseGlyph(Canvas, b, glyph, P->CurrentScaleFactor());
    }
  }
};

void TkxAdvancedPager::DrawControl(TCanvas* canvas, TkxsCtrlState) {
  // The strip is the top FTabHeight rows; the page area is everything below it.
  const TRect strip(0, 0, Width(), FTabHeight), page(0, FTabHeight, Width(), Height());
  const bool custom = IsCustomStyle(this);
  // A transparent pager paints no fill, leaving whatever lies beneath.
  if (!FTransparentBackground) {
    TColor c = StyleElements().Contains(seClient) ? ColorToStyleColor(Color(), this) : Color();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(c);
    canvas->FillRect(page);
    canvas->FillRect(strip);
  }
  switch (FBorderStyle) {
    case kxapbsFrame: DrawTabSheetBody(canvas, page, this); break;
    case kxapbsLine:
    case kxapbsLine2: {
      // Only the top rows of the sheet body show, as a line.
      const int n = FBorderStyle == kxapbsLine ? 1 : 2;
      TSavedCanvasDC saved(canvas);
      ClipTo(canvas, TRect(page.Left, page.Top, page.Right, page.Top + n));
      // The body is drawn 6 pixels wider on both sides and 6 deeper, so its side and bottom
      // borders fall outside the 1- or 2-row clip and only its top border shows.
      DrawTabSheetBody(canvas, TRect(page.Left - 6, page.Top, page.Right + 6, page.Top + n + 6),
                       this);
      break;
    }
    case kxapbsNone: break;
  }
  // The custom background image is drawn over the strip first, then the wallpaper over it.
  if (FCustomImages && FCustomImages->IsIndexAvailable(FCustomBackgroundImageIndex))
    FCustomImages->Draw(canvas, strip, FCustomBackgroundImageIndex, FScaleFactor);
  if (FWallpapers && FWallpapers->IsIndexAvailable(FWallpaperIndex))
    FWallpapers->Draw(canvas, strip, FWallpaperIndex, FScaleFactor);

  // Finds the nearest visible tab on each side of the selected one for DrawTab's widened
  // neighbours. Both stay -1 when there is no such tab or FTabIndex is out of range.
  FTabIndexBeforeFocused = FTabIndexAfterFocused = -1;
  for (int i = FTabIndex - 1; i >= 0 && FTabIndex < FTabs->Count(); --i)
    if (FTabs->Items(i)->FVisible) {
      FTabIndexBeforeFocused = i;
      break;
    }
  if (FTabIndex >= 0)
    for (int i = FTabIndex + 1; i < FTabs->Count(); ++i)
      if (FTabs->Items(i)->FVisible) {
        FTabIndexAfterFocused = i;
        break;
      }

  // With FGetControlBG set only the background layers are painted, without tabs.
  if (!FGetControlBG) {
    TSavedCanvasDC saved(canvas);
    ArrangeTabs();
    // Tabs are clipped between the strip's offsets; the two extra rows let the focused tab's
    // background reach over the page's top border.
    ClipTo(canvas, TRect(FTabsLeftOffset, 0, Width() - FTabsRightOffset, FTabHeight + 2));
    TkxPagerPainter painter{this, canvas, custom};
    // A paint of a few tabs (a hover) leaves the others alone.
    TRect clip;
    if (GetClipBox(canvas->Handle(), &clip) == NULLREGION) clip = TRect();
    bool firstDone = false;
    for (int i = 0; i < FTabs->Count(); ++i) {
      TkxAdvancedPagerTab* tab = FTabs->Items(i);
      if (!tab->FVisible) continue;
      const bool selected = i == FTabIndex;
      // Only the first visible tab can take the left edge through firstDone, and only when it is
      // not the selected enabled tab; either way firstDone is then set. Every later tab keeps the
      // position test (no left offset, at x 0) when FShowInActiveTab is set, and otherwise gets
      // the left edge only when unselected under a non-custom style.
      bool leftEdge = FTabsLeftOffset == 0 && tab->TabRect.Left == 0;
      if (!firstDone && ((selected && !tab->FEnabled) || !selected)) {
        leftEdge = true;
        firstDone = true;
      } else if (!FShowInActiveTab) {
        leftEdge = !selected && !custom;
      }
      if (selected && tab->FEnabled) firstDone = true;
      const TRect& t = tab->TabRect;
      // Each tab is tested with 2 extra pixels on both sides and below, the room a widened
      // neighbour or a focused background takes.
      if (TRect(t.Left - 2, t.Top, t.Right + 2, t.Bottom + 2).IntersectsWith(clip))
        painter.DrawTab(i, leftEdge ? kxteLeftEdge : kxteInner);
    }
  }
  // Drawn last, over the tabs and the other images.
  if (FCustomImages && FCustomImages->IsIndexAvailable(FCustomOverContentImageIndex))
    FCustomImages->Draw(canvas, strip, FCustomOverContentImageIndex, FScaleFactor);
}

// ---- TkxTabScrollButton -----------------------------------------------------------------------

void TkxTabScrollButton::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  // The base button paints first; only a custom style, with the button placed in a parent, adds
  // the separating line.
  TkxButton::DrawControl(canvas, state);
  if (!IsCustomStyle(this) || !Parent()) return;
  // A style's scroll arrow may be filled with the tab row's own colour: a line on the side
  // facing the tabs keeps the chevron apart from the clipped text of the last tab.
  const int line = ScaleValue(1), w = Width(), h = Height();
  // The button counts as at the left end when its centre lies in the left half of the parent, and
  // the line then goes on its right side, toward the tabs. Example: parent 400 wide, button at 0
  // and 20 wide: 10 < 200, so the line spans x 19 to 20 at 100 %.
  const bool atLeftEnd = Left() + w / 2 < Parent()->ClientWidth() / 2;
  const TRect edge = atLeftEnd ? TRect(w - line, 0, w, h) : TRect(0, 0, line, h);
  canvas->Brush()->SetStyle(bsSolid);
  // Between the face and the text, nearer the face, as the edit's bottom line.
  const TColor face = ColorToStyleColor(clBtnFace, this);
  const TColor text = ColorToStyleColor(clBtnText, this);
  canvas->Brush()->SetColor(MiddleColor(face, MiddleColor(face, text)));
  canvas->FillRect(edge);
}

}  // namespace kx
