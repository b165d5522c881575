// Painting of the advanced list box: the items area with its clip, group headers in the plain
// and group looks, and normal items with their background, alternate shade, selection, check
// box, title, progress bar, button, detail, image and caption, separators and the one focus
// rectangle of a paint. Painting records each button's rectangle and the width of the check
// zone, which hit testing reads.
#include <algorithm>
#include <cmath>
#include <memory>

#include "advanced/kxAdvancedListBox.h"
#include "controls/kxPanels.h"
#include "draw/kxButtonLayout.h"
#include "draw/kxGlow.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/ImgList.h"
#include "host/themes/StyleManager.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

namespace {

// Narrows the canvas's current clip region to r; it can only shrink the region, so each caller
// here calls it inside a TSavedCanvasDC scope that ends the narrowing.
void ClipTo(TCanvas* canvas, const TRect& r) {
  IntersectClipRect(canvas->Handle(), r.Left, r.Top, r.Right, r.Bottom);
}

// Draws a one-pixel solid horizontal line. GDI's LineTo leaves out its end point, so the line
// covers x0 up to x1 - 1.
void HLine(TCanvas* canvas, int x0, int x1, int y, TColor color) {
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(color);
  canvas->MoveTo(x0, y);
  canvas->LineTo(x1, y);
}

// Measures text with DT_CALCRECT, which only computes a rectangle and draws nothing, and returns
// the measured height. The width is at least 1, so a zero or negative width (for example 0) is
// measured as width 1 and still yields a line height.
int TextHeight(TCanvas* canvas, StringView text, UINT flags, int width) {
  TRect m(0, 0, std::max(width, 1), 0);
  DrawTextW(canvas->Handle(), text, &m, flags | DT_CALCRECT);
  return m.Height();
}

}  // namespace

// One paint of the list's items.
struct TkxListPainter {
  // The list being painted. Painting reads its settings and writes its FCheckOffset,
  // FFocusFrameExist and each button's ButtonRect.
  TkxAdvancedListBox* L;
  TCanvas* Canvas;
  bool Custom;       // a custom style paints the control
  bool StyleFont;    // ... and the font element is styled
  bool StyleClient;  // ... and the client element is styled
  bool Rtl;
  // The list's FScaleFactor; it scales check boxes, custom images, button sizes and the detail
  // margin.
  double Scale;

  // Every style except kxalbsPlain counts as a group look here, while DrawBackground tests for
  // kxalbsGroup itself.
  bool Group() const { return L->FStyle != kxalbsPlain; }

  // The background rows are drawn on.
  TColor RowColor() const {
    // A styled client takes the style's edit colour; otherwise group looks use
    // FGroupBackgroundColor and the plain look uses the control colour.
    if (StyleClient) return GetEditColor(kxsNormal, L);
    return Group() ? L->FGroupBackgroundColor : L->Color();
  }

  // The text colour of an unselected row in a state.
  TColor NormalText(TkxsCtrlState state) const {
    // With a styled font, the check-box text colour is used unless the background style is
    // kxbgsColor. Unstyled disabled rows get clGrayText, or the style's disabled edit colour under
    // a custom style.
    if (StyleFont)
      return L->FBackgroundStyle != kxbgsColor ? GetCheckBoxTextColor(state, L)
                                               : GetEditTextColor(state, L);
    if (state == kxsDisabled) return Custom ? GetEditTextColor(kxsDisabled, L) : clGrayText;
    return L->Font()->Color();
  }

  // Draws the header's decoration for the current look and then its caption. Headers get no
  // separator, selection or focus frame, because DrawItem returns straight after this.
  void DrawHeader(TkxAdvancedListItem* item) {
    TRect r = item->ItemRect;
    const bool hasImage = L->FCustomImages &&
                          L->FCustomImages->IsIndexAvailable(L->FCustomHeaderImageIndex);
    // The header font is assigned before any branch, so each branch only changes its colour, and
    // the caption is measured with this font.
    AssignCanvasFont(Canvas, L->FHeaderFont.get());
    if (Group()) {
      if (L->FHeaderStyle == kxahsCustomImage && hasImage)
        L->FCustomImages->Draw(Canvas, r, L->FCustomHeaderImageIndex, Scale);
      const TColor text = StyleFont ? NormalText(kxsNormal) : L->Font()->Color();
      // In group looks the bottom line is a colour midway between the row background and the text
      // colour.
      HLine(Canvas, r.Left, r.Right, r.Bottom - 1, MiddleColor(RowColor(), text));
      if (Custom && L->FHeaderUseStyleColor)
        Canvas->Font()->SetColor(MiddleColor(GetCheckBoxTextColor(kxsNormal, L),
                                             ColorToStyleColor(clBtnFace, L)));
    } else if (L->FHeaderStyle == kxahsCustomImage) {
      if (hasImage) L->FCustomImages->Draw(Canvas, r, L->FCustomHeaderImageIndex, Scale);
      if (Custom && L->FHeaderUseStyleColor)
        Canvas->Font()->SetColor(ColorToStyleColor(L->FHeaderFont->Color(), L));
    } else if (L->FHeaderStyle == kxahsBottomLine) {
      TColor c;
      if (Custom && L->FHeaderUseStyleColor) {
        c = MiddleColor(GetCheckBoxTextColor(kxsNormal, L), ColorToStyleColor(clBtnFace, L));
        Canvas->Font()->SetColor(c);
      } else {
        c = MiddleColor(clWindowText, clBtnFace);
      }
      // The two lines give a two-pixel rule, inset 2 px from each side.
      HLine(Canvas, r.Left + 2, r.Right - 2, r.Bottom - 1, c);
      HLine(Canvas, r.Left + 2, r.Right - 2, r.Bottom - 2, c);
    } else {
      // Every other header style is drawn as a header section.
      DrawHeaderSection(Canvas, r, kxsNormal, L);
      if (Custom && L->FHeaderUseStyleColor)
        Canvas->Font()->SetColor(GetHeaderTextColor(kxsNormal, L));
    }
    // Keeps the caption 5 px from each side.
    r.Left += 5;
    r.Right -= 5;
    Canvas->Brush()->SetStyle(bsClear);
    // A line-style header puts its caption near the bottom of the row. The top is raised to h + 15
    // (group) or h + 6 above the bottom, and DT_VCENTER then centres the caption in that band.
    // Example: row 100..140 with h 16 in a group gives a top of 109, so the text sits near
    // 116..132. The max stops a short row from pushing the top above the row.
    if (Group() || L->FHeaderStyle == kxahsBottomLine) {
      const int h = TextHeight(Canvas, item->FCaption, DT_SINGLELINE | DT_NOPREFIX, r.Width());
      r.Top = std::max(item->ItemRect.Top, r.Bottom - h - (Group() ? 15 : 6));
    }
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                       (Rtl ? DT_RIGHT | DT_RTLREADING : 0);
    DrawTextW(Canvas->Handle(), item->FCaption.c_str(), int(item->FCaption.size()), &r, flags);
  }

  // Steps 1 to 4: the row's background and selection; returns the text colour.
  TColor DrawBackground(TkxAdvancedListItem* item, bool selected, TColor bg) {
    const TRect& r = item->ItemRect;
    // A background image is used only for the exact kxalbsGroup style, and only when its index is
    // available.
    const bool groupImage =
        L->FStyle == kxalbsGroup && L->FCustomImages &&
        L->FCustomImages->IsIndexAvailable(L->FGroupBackgroundCustomImageIndex);
    if (groupImage) L->FCustomImages->Draw(Canvas, r, L->FGroupBackgroundCustomImageIndex, Scale);
    // In group style without an image, the whole row is filled with bg. In the colour background
    // style, or in group style over an image, only alternate rows are filled, with a shaded bg.
    // Other cases leave the background untouched here.
    if (L->FBackgroundStyle == kxbgsColor || L->FStyle == kxalbsGroup) {
      Canvas->Brush()->SetStyle(bsSolid);
      if (L->FStyle == kxalbsGroup && !groupImage) {
        Canvas->Brush()->SetColor(bg);
        Canvas->FillRect(r);
      } else if (item->AlternateColor && L->FAlternateRow) {
        Canvas->Brush()->SetColor(ShadeColor(bg));
        Canvas->FillRect(r);
      }
    }
    // The item's own colour lies over the group and alternate-row backgrounds, blended into them.
    if (item->FCustomColor != clNone && !selected) {
      Canvas->Brush()->SetStyle(bsSolid);
      Canvas->Brush()->SetColor(ColorToStyleColor(item->FCustomColor, L));
      // An alpha of 255 fills the row solidly; any lower alpha blends the colour over what is
      // already painted.
      if (item->FCustomColorAlpha == 255) Canvas->FillRect(r);
      else AlphaFillRect(Canvas, r, item->FCustomColorAlpha);
    }
    const bool enabled = item->FEnabled && L->Enabled();
    TColor t;
    // Glow selection takes the else branch. Its rows get no fill and keep the normal text colour,
    // and the glow is added later in DrawCaption.
    if (selected && enabled && L->FSelectionStyle != kxastGlow) {
      if (L->FSelectionStyle == kxastColor) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(L->FSelectionColor == clNone
                                      ? ColorToStyleColor(clHighlight, L)
                                      : L->FSelectionColor);
        // An unfocused list without a focus rect blends the selection at alpha 200, so it looks
        // weaker than the focused fill.
        if (L->Focused() || L->FShowFocusRect) Canvas->FillRect(r);
        else AlphaFillRect(Canvas, r, 200);
        // An explicit FSelectionColor brings its own FSelectionTextColor; otherwise the text uses
        // the style's selection text colour, or clHighlightText when unstyled.
        t = L->FSelectionColor != clNone ? L->FSelectionTextColor
            : Custom                     ? GetSelectionTextColor(L)
                                         : TColor(clHighlightText);
      } else {
        TRect s = r;
        // Stops one pixel short so the separator that DrawSeparator paints on the bottom pixel
        // stays visible.
        if (L->FShowLines || Group()) s.Bottom -= 1;
        const bool custom = L->FSelectionStyle == kxastCustomImage ||
                            L->FSelectionStyle == kxastCustomImageWithGlow;
        TkxCustomImageCollection* images = L->FCustomImages;
        // Both selection images must be available even though only one is drawn. If either is
        // missing, the standard item selection is used instead.
        if (custom && images && images->IsIndexAvailable(L->FCustomSelectionImageIndex) &&
            images->IsIndexAvailable(L->FCustomFocusedSelectionImageIndex)) {
          images->Draw(Canvas, s,
                       L->Focused() ? L->FCustomFocusedSelectionImageIndex
                                    : L->FCustomSelectionImageIndex,
                       Scale);
          t = ColorToStyleColor(L->FSelectionTextColor, L);
        } else {
          DrawItemSelection(Canvas, s, L->Focused(), L->FShowFocusRect, L);
          t = GetSelectionTextColor(L);
        }
      }
    } else {
      // Reached for unselected rows, disabled rows and glow-selected rows.
      t = NormalText(enabled ? kxsNormal : kxsDisabled);
      if (!selected && enabled && item->FCustomTextColor != clNone)
        t = ColorToStyleColor(item->FCustomTextColor, L);
    }
    return t;
  }

  // The colour of the title and the detail: their own font's unless the row is selected,
  // disabled or styled.
  TColor PartColor(TkxAdvancedListItem* item, bool selected, TFont* font, TColor t) const {
    // A part keeps its own font colour only on an enabled, unstyled row that is unselected or
    // glow-selected, since glow paints no selection fill. Otherwise it takes the row's text colour
    // t.
    const bool own = item->FEnabled && L->Enabled() && !StyleFont &&
                     (!selected || L->FSelectionStyle == kxastGlow);
    return own ? font->Color() : t;
  }

  // Narrows the content rectangle c through each part in turn: check box, title, progress bar,
  // button, detail, and finally the caption, which gets whatever remains. Moving a call changes
  // how the parts share the row.
  void DrawItem(int index) {
    TkxAdvancedListItem* item = L->FItems->Items(index);
    if (item->FHeader) {
      DrawHeader(item);
      return;
    }
    const bool selected = index == L->FItemIndex;
    const bool enabled = item->FEnabled && L->Enabled();
    const TColor bg = RowColor();
    const TColor t = DrawBackground(item, selected, bg);
    // Also true for kxastCustomImageWithGlow, whose rows get both the selection image in
    // DrawBackground and the caption glow.
    const bool glowSelected = selected && enabled &&
                              (L->FSelectionStyle == kxastGlow ||
                               L->FSelectionStyle == kxastCustomImageWithGlow);

    AssignCanvasFont(Canvas, L->Font());
    Canvas->Font()->SetColor(t);
    Canvas->Brush()->SetStyle(bsClear);
    TRect c = item->ItemRect;
    {
      // The clip to ItemRect lasts only to the end of this block. The separator and the focus
      // frame below are clipped only by the items area.
      TSavedCanvasDC saved(Canvas);
      ClipTo(Canvas, item->ItemRect);
      // Example: FIndent 2 with FIndentMargin 12 moves the leading edge in by 24 px.
      const int indent = item->FIndent * L->FIndentMargin;
      if (Rtl) c.Right -= indent;
      else c.Left += indent;
      c.Inflate(-2, -2);
      // Group looks add another 8 px on the leading side, the right side when Rtl.
      if (Group()) (Rtl ? c.Right : c.Left) += Rtl ? -8 : 8;
      // Glow selection insets by half the scaled glow size so the halo fits inside the row. For
      // example, a size of 10 gives 5 px on each side.
      const int inset =
          L->FSelectionStyle == kxastGlow ? L->FSelectionGlow->ScaledGlowSize() / 2 : 2;
      c.Left += inset;
      c.Right -= inset;

      TkxListBoxButton* button = item->FButton.get();
      // The FOnDrawItem handler replaces all built-in parts and receives the whole row, but the
      // button is still placed and drawn over its output.
      if (L->FOnDrawItem) {
        TRect whole = item->ItemRect;
        L->FOnDrawItem(Canvas, index, whole);
        if (button->Visible()) PlaceButton(item, c);
      } else {
        DrawCheck(item, c);
        DrawTitle(item, selected, t, c);
        DrawProgress(item, c);
        // The button is placed before the detail so that a right-hand detail ends just before the
        // button.
        if (button->Visible()) PlaceButton(item, c);
        DrawDetail(item, selected, t, bg, c);
        DrawCaption(item, glowSelected, enabled, c);
      }
      if (button->Visible()) DrawButton(item, t);
    }
    // Runs after the clip is restored, so the separator is not limited to this row's rectangle.
    DrawSeparator(index, item, selected, bg);
    DrawFocus(item, selected, t);
  }

  // The check zone is a custom image's width + 5, or the check box size + 7, and never less than
  // 20. Example: a 16 px box gives 23, a 13 px box gives 20. The content then starts a + 2 further
  // in.
  void DrawCheck(TkxAdvancedListItem* item, TRect& c) {
    if (!L->FShowCheckBoxes) return;
    TkxCustomImageCollection* images = L->FCustomImages;
    const bool custom = images && images->IsIndexAvailable(L->FCustomCheckedImageIndex);
    int a = custom ? images->GetWidth(L->FCustomCheckedImageIndex, Scale) + 5
                   : GetCheckBoxSize(L, Scale) + 7;
    a = std::max(a, 20);
    const TRect box = Rtl ? TRect(c.Right - a, c.Top, c.Right - 2, c.Bottom)
                          : TRect(c.Left + 2, c.Top, c.Left + a, c.Bottom);
    if (Rtl) c.Right -= a + 2;
    else c.Left += a + 2;
    const bool disabled = !item->FEnabled || !L->Enabled();
    if (custom) {
      // A disabled image replaces the normal one only when its index is not -1.
      int idx = item->FChecked ? L->FCustomCheckedImageIndex : L->FCustomUnCheckedImageIndex;
      if (disabled) {
        const int d = item->FChecked ? L->FCustomCheckedDisabledImageIndex
                                     : L->FCustomUnCheckedDisabledImageIndex;
        if (d != -1) idx = d;
      }
      // The image keeps its own width at the leading edge of the zone and takes the full zone
      // height.
      if (images->IsIndexAvailable(idx)) {
        const int w = images->GetWidth(idx, Scale);
        TRect r = box;
        if (Rtl) r.Left = r.Right - w;
        else r.Right = r.Left + w;
        images->Draw(Canvas, r, idx, Scale);
      }
    } else {
      DrawCheckBox(Canvas, box, disabled ? kxsDisabled : kxsNormal,
                   item->FChecked ? cbChecked : cbUnchecked, L, Scale);
    }
    // Hit testing reads this. It is a + 10 in group looks and a + 2 otherwise, for example 33 or
    // 25 when a is 23. It is only written when check boxes are shown and a row paints.
    L->FCheckOffset = Group() ? a + 10 : a + 2;
  }

  void DrawTitle(TkxAdvancedListItem* item, bool selected, TColor t, TRect& c) {
    if (item->FTitle.empty() || !L->FShowItemTitles) return;
    AssignCanvasFont(Canvas, L->FTitleFont.get());
    Canvas->Font()->SetColor(PartColor(item, selected, L->FTitleFont.get(), t));
    // The height of "Wq" gives a full line height for the title font whatever the title says. The
    // title stays on one line and is cut with an ellipsis.
    const int h = TextHeight(Canvas, u"Wq", DT_SINGLELINE, 100);
    TRect r(c.Left, c.Top, c.Right, c.Top + h);
    DrawTextW(Canvas->Handle(), item->FTitle.c_str(), int(item->FTitle.size()), &r,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS |
                  (Rtl ? DT_RIGHT | DT_RTLREADING : 0));
    c.Top += h;
    // Restores the list font and the row colour for the parts drawn after the title.
    AssignCanvasFont(Canvas, L->Font());
    Canvas->Font()->SetColor(t);
  }

  void DrawProgress(TkxAdvancedListItem* item, TRect& c) {
    if (!L->FShowItemProgressBars) return;
    // The area is the bar height plus 6 at the bottom of c, and the 3 px inset leaves the bar
    // exactly FItemProgressBarHeight tall. Example: height 8 with c.Bottom 60 gives an area of
    // 52..60 and a bar of 55..57. A positive FItemProgressBarWidth fixes the bar's width.
    const TRect area(c.Left, c.Bottom - L->FItemProgressBarHeight - 6, c.Right, c.Bottom);
    TRect bar = area;
    bar.Inflate(-3, -3);
    if (L->FItemProgressBarWidth > 0) bar.Right = bar.Left + L->FItemProgressBarWidth;
    TkxListBoxProgressBar* p = item->FProgressBar.get();
    DrawProgressBar(Canvas, bar, p->Min(), p->Max(), p->Value(), L);
    c.Bottom = area.Top;
  }

  // Only computes and stores the button's rectangle; DrawButton paints it after the other parts.
  void PlaceButton(TkxAdvancedListItem* item, TRect& c) {
    TkxListBoxButton* b = item->FButton.get();
    const int bw = int(std::lround(b->Width() * Scale));
    const int bh = int(std::lround(b->Height() * Scale));
    const int left = Rtl ? c.Left : c.Right - bw - 2;
    const TRect& r = item->ItemRect;
    // The button is centred on the whole row rather than on c. Example: row 100..140 with a 24 px
    // button gives a top of 108.
    const int top = r.Top + r.Height() / 2 - bh / 2;
    b->ButtonRect = TRect(left, top, left + bw, top + bh);
    if (Rtl) c.Left += bw + 4;
    else c.Right = left - 2;
  }

  void DrawDetail(TkxAdvancedListItem* item, bool selected, TColor t, TColor bg, TRect& c) {
    if (!L->FShowItemDetails) return;
    AssignCanvasFont(Canvas, L->FDetailFont.get());
    TColor color = PartColor(item, selected, L->FDetailFont.get(), t);
    // Precedence: an unselected enabled item's own detail colour wins first; then, under a styled
    // font, unselected rows blend t with bg; otherwise PartColor's choice stands.
    if (!selected && item->FEnabled && item->FCustomDetailTextColor != clNone)
      color = ColorToStyleColor(item->FCustomDetailTextColor, L);
    else if (StyleFont && !selected)
      color = MiddleColor(t, MiddleColor(bg, t));
    Canvas->Font()->SetColor(color);
    const String& d = item->FDetail;
    if (L->FDetailPosition == kxlbdRight) {
      const int m = int(std::lround(5 * Scale));
      TRect r;
      // Wrapped detail is measured in a third of the content width (300 → 100), centred
      // vertically, and placed m px from the trailing edge.
      if (L->FDetailWordWrap) {
        TRect meas(0, 0, std::max(c.Width() / 3, 1), 0);
        DrawTextW(Canvas->Handle(), d.c_str(), int(d.size()), &meas,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        const int top = c.Top + (c.Height() - meas.Height()) / 2;
        r = Rtl ? TRect(c.Left + m, top, c.Left + m + meas.Width(), top + meas.Height())
                : TRect(c.Right - m - meas.Width(), top, c.Right - m, top + meas.Height());
        DrawTextW(Canvas->Handle(), d.c_str(), int(d.size()), &r,
                  DT_WORDBREAK | DT_NOPREFIX | (Rtl ? DT_RTLREADING : DT_RIGHT));
      } else {
        // Unwrapped detail takes its text width plus the margin and the full height of c.
        const int w = Canvas->TextWidth(d) + m;
        r = Rtl ? TRect(c.Left, c.Top, c.Left + w, c.Bottom)
                : TRect(c.Right - w, c.Top, c.Right, c.Bottom);
        DrawTextLine(Canvas, d, r, Rtl, true);
      }
      // The caption then stops where the detail begins.
      if (Rtl) c.Left = r.Right;
      else c.Right = r.Left;
    } else {
      TRect r = c;
      if (L->FImages) {
        // Moving past the image width and spacing lines the detail up with the caption text drawn
        // beside an image.
        const int shift = L->FImages->Width() + L->FItemSpacing;
        if (Rtl) r.Right -= shift;
        else r.Left += shift;
      }
      r.Top = c.Bottom - TextHeight(Canvas, u"Wq", DT_SINGLELINE, 100) - 4;
      if (!d.empty())
        DrawTextW(Canvas->Handle(), d.c_str(), int(d.size()), &r,
                  DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS |
                      (Rtl ? DT_RIGHT | DT_RTLREADING : 0));
      // Space for one line plus 4 px stays reserved at the bottom even when the detail is empty.
      c.Bottom = r.Top;
    }
    AssignCanvasFont(Canvas, L->Font());
    Canvas->Font()->SetColor(t);
  }

  TkxGlowParams GlowParams() const {
    TkxGlowParams g = L->FSelectionGlow->GetParams();
    // Unfocused lists without a focus rect get a glow 60 alpha weaker, for example 200 becomes
    // 140. An alpha of 60 or less is left as it is, which keeps the Byte from wrapping.
    if (g.Alpha > 60 && !L->Focused() && !L->FShowFocusRect) g.Alpha = Byte(g.Alpha - 60);
    return g;
  }

  void DrawCaption(TkxAdvancedListItem* item, bool glow, bool enabled, TRect& c) {
    TCustomImageList* images = L->FImages;
    // With a valid image index, the image and the wrapped caption are laid out and drawn together
    // inside c, and the method returns.
    if (images && item->FImageIndex >= 0 && item->FImageIndex < images->Count()) {
      TkxButtonContentOptions o;
      o.Rect = c;
      o.Margin = 0;
      o.Spacing = L->FItemSpacing;
      o.Layout = Rtl ? blGlyphRight : blGlyphLeft;
      o.WordWrap = kxwwWordWrap;
      o.Reading = Rtl ? kxroRightToLeft : kxroLeftToRight;
      o.Look = enabled ? kxglEnabled : kxglDisabled;
      o.Images = images;
      o.ImageIndex = item->FImageIndex;
      o.Text = item->FCaption;
      o.Prefix = kxpmNoPrefix;
      if (glow) {
        // The halos are made afresh for each row.
        std::unique_ptr<TBitmap> textHalo, imageHalo;
        TkxButtonContentGlow g;
        g.Params = GlowParams();
        g.Rebuild = true;
        g.TextBuffer = &textHalo;
        g.ImageBuffer = &imageHalo;
        DrawButtonContentWithGlow(Canvas, o, g);
      } else {
        DrawButtonContent(Canvas, o);
      }
      return;
    }
    // Rows without a valid image still skip the image width + 5 whenever an image list is set, so
    // their captions align with rows that have images.
    if (images) c.Left += images->Width() + 5;
    const String& s = item->FCaption;
    if (s.empty()) return;
    const int h = TextHeight(Canvas, s, DT_WORDBREAK | DT_NOPREFIX, c.Width());
    // The caption is centred but never starts above c.Top. Example: c.Top 10, height 40 and h 16
    // give a top of 22; a taller caption starts at c.Top and is clipped by the row.
    const int top = std::max(c.Top, c.Top + c.Height() / 2 - h / 2);
    TRect r(c.Left, top, c.Right - 2, top + h);
    const UINT flags = DT_WORDBREAK | DT_NOPREFIX | (Rtl ? DT_RIGHT | DT_RTLREADING : 0);
    if (glow) {
      const TkxGlowParams g = GlowParams();
      DrawTextWithGlow(Canvas, r, s, flags, g.Offset, g.Color, g.Size, g.Intensive, g.Alpha, Rtl,
                       true);
    } else {
      DrawTextW(Canvas->Handle(), s.c_str(), int(s.size()), &r, flags);
    }
  }

  void DrawButton(TkxAdvancedListItem* item, TColor t) {
    TkxListBoxButton* b = item->FButton.get();
    // State precedence: disabled, then pressed (needs Down and MouseIn together), then hot, then
    // normal. Disabled buttons also switch t to the disabled text colour.
    const bool disabled = !b->Enabled() || !item->FEnabled || !L->Enabled();
    if (disabled) t = NormalText(kxsDisabled);
    const TkxsCtrlState state = disabled              ? kxsDisabled
                                : b->Down && b->MouseIn ? kxsPressed
                                : b->MouseIn            ? kxsHot
                                                        : kxsNormal;
    AssignCanvasFont(Canvas, L->FButtonFont.get());
    TColor color = L->FButtonFont->Color();
    const TRect& r = b->ButtonRect;
    switch (b->StyleKind()) {
      case kxlbsPushButton:
        DrawPushButtonFace(Canvas, r, state, L, false, Scale);
        color = GetButtonTextColor(state, L);
        break;
      case kxlbsTransparent:
        if (StyleFont || state == kxsDisabled) color = t;
        break;
      case kxlbsCustomImage: {
        TkxCustomImageCollection* images = L->FCustomImages;
        int idx = L->FCustomButtonImageNormalIndex;
        // Each state image falls back to the normal image when its index is -1.
        if (state == kxsHot && L->FCustomButtonImageHotIndex != -1)
          idx = L->FCustomButtonImageHotIndex;
        else if (state == kxsPressed && L->FCustomButtonImagePressedIndex != -1)
          idx = L->FCustomButtonImagePressedIndex;
        else if (state == kxsDisabled && L->FCustomButtonImageDisabledIndex != -1)
          idx = L->FCustomButtonImageDisabledIndex;
        if (images && images->IsIndexAvailable(idx)) images->Draw(Canvas, r, idx, 1);
        color = ColorToStyleColor(L->FButtonFont->Color(), L);
        break;
      }
    }
    Canvas->Font()->SetColor(color);
    Canvas->Brush()->SetStyle(bsClear);
    TCustomImageList* images = L->FButtonImages;
    if (images && b->ImageIndex() >= 0 && b->ImageIndex() < images->Count()) {
      int idx = b->ImageIndex();
      // A valid pressed image is used only in the pressed state, and a valid hot image whenever
      // MouseIn is set; otherwise the button's ImageIndex stays.
      if (state == kxsPressed && b->ImagePressedIndex() >= 0 &&
          b->ImagePressedIndex() < images->Count())
        idx = b->ImagePressedIndex();
      else if (b->MouseIn && b->ImageHotIndex() >= 0 && b->ImageHotIndex() < images->Count())
        idx = b->ImageHotIndex();
      TkxButtonContentOptions o;
      o.Rect = r;
      o.Rect.Inflate(-2, -2);
      o.Margin = -1;
      o.Spacing = 4;
      o.Layout = Rtl ? blGlyphRight : blGlyphLeft;
      o.Reading = Rtl ? kxroRightToLeft : kxroLeftToRight;
      o.Look = state == kxsDisabled ? kxglDisabled : kxglEnabled;
      o.Images = images;
      o.ImageIndex = idx;
      o.Text = b->Caption();
      o.Prefix = kxpmNoPrefix;
      DrawButtonContentCentred(Canvas, o);
    } else if (!b->Caption().empty()) {
      TRect tr = r;
      DrawTextW(Canvas->Handle(), b->Caption().c_str(), int(b->Caption().size()), &tr,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX |
                    (Rtl ? DT_RTLREADING : 0));
    }
    // Restores the list font with t, which is the disabled colour if the button was disabled.
    AssignCanvasFont(Canvas, L->Font());
    Canvas->Font()->SetColor(t);
  }

  void DrawSeparator(int index, TkxAdvancedListItem* item, bool selected, TColor bg) {
    const TRect& r = item->ItemRect;
    const int count = L->FItems->Count();
    TkxAdvancedListItem* next = index + 1 < count ? L->FItems->Items(index + 1) : nullptr;
    // In group looks, the last row before a header, or at the end of the list, gets a full-width
    // line. Rows inside a group get a lighter line, blended again toward bg, and only with
    // FShowLines.
    if (Group()) {
      TColor line = MiddleColor(bg, NormalText(kxsNormal));
      if (next && !next->FHeader) line = MiddleColor(line, bg);
      if (!next || next->FHeader) {
        HLine(Canvas, r.Left, r.Right, r.Bottom - 1, line);
      } else if (L->FShowLines && !(selected && L->FSelectionStyle == kxastColor)) {
        // The inner line starts 25 px in when check boxes are shown and 10 px otherwise, on the
        // leading side.
        const int in = L->FShowCheckBoxes ? 25 : 10;
        if (Rtl) HLine(Canvas, r.Left, r.Right - in, r.Bottom - 1, line);
        else HLine(Canvas, r.Left + in, r.Right, r.Bottom - 1, line);
      }
    } else if (L->FShowLines) {
      TColor line = L->FLineColor;
      // A styled client replaces FLineColor with a blend of the style's window and window-text
      // colours, weighted toward the window colour.
      if (StyleClient) {
        const TColor w = ColorToStyleColor(clWindow, L);
        line = MiddleColor(MiddleColor(w, ColorToStyleColor(clWindowText, L)), w);
      }
      HLine(Canvas, r.Left, r.Right, r.Bottom - 1, line);
    }
  }

  void DrawFocus(TkxAdvancedListItem* item, bool selected, TColor t) {
    // Only one focus frame is drawn per paint: DrawContent clears the flag and the first
    // qualifying row sets it.
    if (L->FFocusFrameExist || !L->Focused()) return;
    // With no item selected, the first non-header row painted takes the frame.
    const bool first = L->FItemIndex == -1;
    if (!(first || selected)) return;
    // The flag is set before the FShowFocusRect check, so no later row tries even when no frame is
    // drawn.
    L->FFocusFrameExist = true;
    if (!L->FShowFocusRect) return;
    TRect f = item->ItemRect;
    if (L->FShowLines) f.Bottom -= 1;
    // Under themed styled selection, the frame is inset by 1 px to sit inside the selection
    // drawing.
    if (!Custom && L->FSelectionStyle == kxastStyled && !IsWindowsXP() &&
        StyleServicesEnabled(ControlStyleServices(L)))
      f.Inflate(-1, -1);
    DrawFocusRectDotted(Canvas, f, t, Scale);
  }
};

// Lays out the items first so every ItemRect is current, clips to FItemsRect, then paints rows in
// list order. Each row paints over what earlier rows drew. Only rows that are both visible and
// filter-visible are painted.
void TkxAdvancedListBox::DrawContent(TCanvas* canvas, const TRect&) {
  LayoutItems();
  TSavedCanvasDC saved(canvas);
  ClipTo(canvas, FItemsRect);
  FFocusFrameExist = false;
  for (int i = 0; i < FItems->Count(); ++i) {
    TkxAdvancedListItem* item = FItems->Items(i);
    if (item->IsVisible && item->IsFilterVisible) DrawItem(i, canvas);
  }
}

void TkxAdvancedListBox::DrawItem(int Index, TCanvas* canvas) {
  // A fresh painter is built for each row, so the style, font, client and reading-direction flags
  // are read anew every time.
  const bool custom = IsCustomStyle(this);
  TkxListPainter p{this,
                   canvas,
                   custom,
                   custom && StyleElements().Contains(seFont),
                   custom && StyleElements().Contains(seClient),
                   IsBiDiRightToLeft(),
                   FScaleFactor};
  p.DrawItem(Index);
}

}  // namespace kx
