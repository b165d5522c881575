/*
 * Makes GDI fonts for the style's font kinds. The system's non-client font of that kind at the
 * given DPI is the base. When the style gives a size, the style's face, size, weight and italic
 * replace the base values. Handles are cached by the resulting attributes, so each distinct font
 * is created once for the life of the process.
 */
#include "host/themes/StyleFonts.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "host/gdi/GdiText.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

using TFontKey = std::tuple<String, int, int, bool, int>;  // face, height, weight, italic, quality

LOGFONTW SystemFont(TStyleFontKind kind, int dpi) {
  NONCLIENTMETRICSW m;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0, UINT(dpi));
  switch (kind) {
    case sfkCaption: return m.lfCaptionFont;
    case sfkSmallCaption: return m.lfSmCaptionFont;
    case sfkMenu: return m.lfMenuFont;
    case sfkHint: return m.lfStatusFont;
    default: return m.lfMessageFont;
  }
}

}  // namespace

HFONT StyleFontHandle(TCustomStyleServices* style, TStyleFontKind kind, int dpi, bool bold) {
  // A DPI of zero or less falls back to 96.
  if (dpi <= 0) dpi = 96;
  LOGFONTW lf = SystemFont(kind, dpi);
  TStyleFontSpec font = style ? style->GetStyleFont(kind) : TStyleFontSpec{};
  if (font.Size > 0) {
    // The face is cut to LF_FACESIZE - 1 characters, and the array is zeroed first, so the name
    // always ends in a zero.
    size_t n = std::min(font.Face.size(), size_t(LF_FACESIZE - 1));
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), Char(0));
    std::copy_n(font.Face.begin(), n, lf.lfFaceName);
    // Points become a negative pixel height, which asks for the character height. For example, 9
    // pt at 120 DPI gives MulDiv(9,120,72) = 15, so the height is -15.
    lf.lfHeight = -MulDiv(font.Size, dpi, 72);
    lf.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.Italic ? 1 : 0;
  }
  if (bold) lf.lfWeight = FW_BOLD;
  lf.lfQuality = ANTIALIASED_QUALITY;
  static auto* cache = new std::map<TFontKey, HFONT>;  // process lifetime
  TFontKey key{String(lf.lfFaceName), int(lf.lfHeight), int(lf.lfWeight), lf.lfItalic != 0, int(lf.lfQuality)};
  auto it = cache->find(key);
  // The same handle is returned to every later call that produces the same key; the cache never
  // deletes it.
  if (it != cache->end()) return it->second;
  HFONT f = CreateFontIndirectW(lf);
  cache->emplace(key, f);
  return f;
}

}  // namespace vcl
