// Colours of styled parts, colour arithmetic, and single-line text helpers.
#include "draw/kxStyledPaintText.h"

#include <algorithm>

#include "draw/kxBitmapUtils.h"
#include "draw/kxPaintCommon.h"
#include "draw/kxSystem.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"

namespace kx {

using namespace vcl;
using detail::FourState;
using detail::PaintStyleOf;
using detail::TPaintStyle;

namespace {

// The classic text colour of a caption: clGrayText when disabled, else clBtnText.
TColor ClassicText(TkxsCtrlState state) {
  return state == kxsDisabled ? clGrayText : clBtnText;
}

// The text colour of an element while the style is themed, else `classic`. A style that
// names none gives `classic` as the style shows it.
TColor ElementText(const TPaintStyle& style, const TThemedElementDetails& d, TColor classic) {
  if (!style.Enabled) return classic;
  return style.TextColor(d, style.Color(classic));
}

TColor Channels(int r, int g, int b) { return TColor(RGB(BYTE(r), BYTE(g), BYTE(b))); }

}  // namespace

// ---- colours of parts -------------------------------------------------------------------------

TColor GetEditColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  // Only a custom style supplies an edit background; the themed system look and the classic look
  // both give clWindow.
  if (!style.Custom) return clWindow;
  return style.Services->GetStyleColor(state == kxsDisabled ? scEditDisabled : scEdit);
}

TColor GetEditTextColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  // Unlike GetEditColor, this asks the style services whenever the style is enabled, so the themed
  // system style supplies edit text colours too.
  if (!style.Enabled) return state == kxsDisabled ? clGrayText : clWindowText;
  return style.Services->GetStyleFontColor(state == kxsDisabled ? sfEditBoxTextDisabled
                                                                : sfEditBoxTextNormal);
}

TColor GetButtonTextColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  // Only custom styles look up a button element; the themed system look keeps the classic caption
  // colours.
  if (!style.Custom) return ClassicText(state);
  TThemedButton part = tbPushButtonNormal;
  switch (state) {
    case kxsHot: part = tbPushButtonHot; break;
    case kxsPressed: part = tbPushButtonPressed; break;
    // The focused state maps to the defaulted push-button element, the button that Enter would
    // press.
    case kxsFocused: part = tbPushButtonDefaulted; break;
    case kxsDisabled: part = tbPushButtonDisabled; break;
    default: break;
  }
  return ElementText(style, GetElementDetails(part), ClassicText(state));
}

TColor GetToolButtonTextColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  // Through ElementText, the tool-button colour comes from the style whenever it is enabled, not
  // only for custom styles.
  return ElementText(style,
                     GetElementDetails(FourState(state, ttbButtonNormal, ttbButtonHot,
                                                 ttbButtonPressed, ttbButtonDisabled)),
                     ClassicText(state));
}

TColor GetCheckBoxTextColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  return ElementText(style,
                     GetElementDetails(FourState(state, tbCheckBoxUncheckedNormal,
                                                 tbCheckBoxUncheckedHot,
                                                 tbCheckBoxUncheckedPressed,
                                                 tbCheckBoxUncheckedDisabled)),
                     ClassicText(state));
}

TColor GetHeaderTextColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  TThemedElementDetails d = GetElementDetails(tgFixedCellNormal);
  switch (state) {
    case kxsHot:
    case kxsFocused: d = GetElementDetails(tgFixedCellHot); break;
    case kxsPressed: d = GetElementDetails(tgFixedCellPressed); break;
    // A disabled header takes its text colour from the disabled unchecked check-box element, as
    // there is no grid cell state used here for it.
    case kxsDisabled: d = GetElementDetails(tbCheckBoxUncheckedDisabled); break;
    default: break;
  }
  return ElementText(style, d, ClassicText(state));
}

TColor GetTabTextColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  TThemedTab part = ttTabItemNormal;
  switch (state) {
    case kxsHot: part = ttTabItemHot; break;
    // A focused tab uses the selected tab item; pressed falls through to the normal item.
    case kxsFocused: part = ttTabItemSelected; break;
    case kxsDisabled: part = ttTabItemDisabled; break;
    default: break;
  }
  return ElementText(style, GetElementDetails(part), ClassicText(state));
}

TColor GetTabButtonTextColor(TkxsCtrlState state, const TComponent* control) {
  // A pressed tab button is shown with the selected tab's text colour, through the focused mapping
  // of GetTabTextColor.
  return GetTabTextColor(state == kxsPressed ? kxsFocused : state, control);
}

TColor GetSelectionTextColor(const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  // The order matters: the classic look and Windows XP without a custom style are settled first,
  // so the Windows 11 rule below only sees enabled, non-custom, non-XP styles.
  if (!style.Enabled || (IsWindowsXP() && !style.Custom)) return clHighlightText;
  if (style.System() && IsWindows11()) return clWindowText;
  return ElementText(style, GetElementDetails(tgCellSelected), clHighlightText);
}

TColor GetCaptionTextColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  const bool inactive = state == kxsDisabled;
  // A disabled caption is taken as the caption of an inactive window, in the style and
  // classically.
  return ElementText(style, GetElementDetails(inactive ? twCaptionInactive : twCaptionActive),
                     inactive ? clInactiveCaptionText : clCaptionText);
}

TColor GetMenuItemTextColor(TkxsCtrlState state, const TComponent* control) {
  TPaintStyle style = PaintStyleOf(control);
  TThemedMenu part = tmPopupItemNormal;
  TColor classic = clBtnText;
  // Hot and pressed items share the hot element; classically both get clHighlightText.
  if (state == kxsHot || state == kxsPressed) {
    part = tmPopupItemHot;
    classic = clHighlightText;
  } else if (state == kxsDisabled) {
    part = tmPopupItemDisabled;
    classic = clGrayText;
  }
  return ElementText(style, GetElementDetails(part), classic);
}

// ---- colour arithmetic ----------------------------------------------------------------------

TColor DarkerColor(TColor color, int percent) {
  // The percent is clamped to 0..100 and each channel moves that share towards 0 with MulDiv's
  // rounding. For example, a channel of 200 at 10 % loses MulDiv(200, 10, 100) = 20 and becomes
  // 180, and no channel can leave 0..255.
  const int p = std::clamp(percent, 0, 100);
  COLORREF c = vcl::ColorToRGB(color);
  auto down = [p](int v) { return v - MulDiv(v, p, 100); };
  return Channels(down(GetRValue(c)), down(GetGValue(c)), down(GetBValue(c)));
}

TColor LighterColor(TColor color, int percent) {
  const int p = std::clamp(percent, 0, 100);
  COLORREF c = vcl::ColorToRGB(color);
  // Each channel moves that share of its distance to 255. For example, 200 at 10 % gains
  // MulDiv(55, 10, 100) = 6, which rounds 5.5 up, and becomes 206.
  auto up = [p](int v) { return v + MulDiv(255 - v, p, 100); };
  return Channels(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

TColor MiddleColor(TColor color1, TColor color2) {
  COLORREF a = vcl::ColorToRGB(color1), b = vcl::ColorToRGB(color2);
  // Integer division truncates, so 255 and 0 average to 127.
  return Channels((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                  (GetBValue(a) + GetBValue(b)) / 2);
}

TColor ShadeColor(TColor color) {
  COLORREF c = vcl::ColorToRGB(color);
  // Brightness is the largest channel as a rounded percentage, and colours at 50 or more are
  // darkened by 10 %, the others lightened. For example, 127 gives round(49.8) = 50 and darkens,
  // while 126 gives 49 and lightens.
  const int top = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
  const int brightness = detail::Round(top / 255.0 * 100);
  return brightness >= 50 ? DarkerColor(color, 10) : LighterColor(color, 10);
}

// ---- geometry -------------------------------------------------------------------------------

TRect RectVCenter(const TRect& r, const TRect& bounds) {
  // The result keeps r's size and the left of bounds. If r is taller than bounds, the offset is
  // negative and the rectangle rises above bounds.Top. For example, a height of 7 in a height of
  // 20 gives a top offset of 13 / 2 = 6.
  const int top = bounds.Top + (bounds.Height() - r.Height()) / 2;
  return TRect::FromSize(bounds.Left, top, r.Width(), r.Height());
}

bool PointInRect(const TPoint& p, const TRect& r) {
  // Right and Bottom are inclusive here, so a point on the right or bottom edge counts as inside.
  return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

// ---- filling and text -----------------------------------------------------------------------

void AlphaFillRect(TCanvas* canvas, const TRect& rect, Byte alpha) {
  if (!canvas) return;
  // The blend uses the canvas's current brush colour, so set the brush before calling.
  detail::BlendColor(canvas, rect, canvas->Brush()->Color(), alpha);
}

void DrawTextLine(TCanvas* canvas, StringView text, const TRect& rect, bool rightToLeft,
                  bool noPrefix) {
  if (!canvas || text.empty()) return;
  // DT_VCENTER only takes effect together with DT_SINGLELINE. DT_NOCLIP lets text run past the
  // rectangle rather than being cut.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
  if (noPrefix) flags |= DT_NOPREFIX;
  // DrawTextW takes a writable rectangle, so a copy is passed.
  TRect r = rect;
  if (HDC dc = canvas->Handle()) DrawTextW(dc, text, &r, DrawTextBiDiFlags(flags, rightToLeft));
}

void DrawTextAligned(TCanvas* canvas, StringView text, const TRect& rect, TAlignment alignment,
                     bool rightToLeft, bool endEllipsis) {
  if (!canvas || text.empty()) return;
  // Ampersands are always drawn literally here. taLeftJustify adds no flag, because left alignment
  // is DrawText's default.
  UINT flags = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
  if (alignment == taRightJustify) flags |= DT_RIGHT;
  if (alignment == taCenter) flags |= DT_CENTER;
  if (endEllipsis) flags |= DT_END_ELLIPSIS;
  TRect r = rect;
  if (HDC dc = canvas->Handle()) DrawTextW(dc, text, &r, DrawTextBiDiFlags(flags, rightToLeft));
}

void TruncateTextToWidth(TCanvas* canvas, String& text, int width) {
  // Text that already fits is left untouched. Otherwise the loop drops one character per pass,
  // measuring rest plus "..." each time, until it fits. If nothing fits, the result is "..."
  // alone, which may still be wider than width.
  if (!canvas || canvas->TextWidth(text) <= width) return;
  static constexpr StringView kEllipsis = u"...";
  String rest = text;
  while (!rest.empty()) {
    size_t cut = rest.size() - 1;
    // Remove a surrogate pair as one character.
    if (cut > 0 && rest[cut] >= 0xDC00 && rest[cut] <= 0xDFFF && rest[cut - 1] >= 0xD800 &&
        rest[cut - 1] <= 0xDBFF)
      --cut;
    rest.resize(cut);
    if (canvas->TextWidth(rest + String(kEllipsis)) <= width) break;
  }
  text = rest + String(kEllipsis);
}

StringView FitTextToWidth(TCanvas* canvas, const String& text, int width, String& buffer) {
  // The returned view points into `text` when it fits, else into `buffer`, so it is valid only
  // while that string lives unchanged.
  if (!canvas || canvas->TextWidth(text) <= width) return text;
  buffer = text;
  TruncateTextToWidth(canvas, buffer, width);
  return buffer;
}

}  // namespace kx
