// The icon font and GDI+ text: TkxGPFontAwesome draws single glyphs of the embedded icon font
// (raw-data resource "fontawesome", family "FontAwesome", glyph i at U+F000 + i) from a private
// font collection; SharedIconFont is the process's one instance. GPDrawText draws or measures
// text through GDI+ with the DrawText flags a control uses for its caption.
#pragma once
#include <memory>

#include "host/gdi/Gdi.h"
#include "host/rtl/System.h"

namespace vcl {
class TCanvas;
class TGPFont;
class TGPGraphics;
class TGPPrivateFontCollection;
struct TGPRectF;
}

namespace kx {

// The resource the icon font is embedded as, and the family it holds.
inline constexpr vcl::StringView kxIconFontResource = u"fontawesome";
inline constexpr vcl::StringView kxIconFontFamily = u"FontAwesome";  // see kxIconFontResource
// The first code point of the font's private-use block: glyph index i is kxIconFontFirstChar + i.
inline constexpr vcl::Char kxIconFontFirstChar = 0xF000;

// The embedded icon font, loaded once into a private font collection and drawn through GDI+.
class TkxGPFontAwesome {
 public:
  // Loads the embedded font into a private collection; EResNotFound when the resource is
  // missing, EInvalidOperation when it holds no usable font.
  TkxGPFontAwesome();
  ~TkxGPFontAwesome();
  TkxGPFontAwesome(const TkxGPFontAwesome&) = delete;
  TkxGPFontAwesome& operator=(const TkxGPFontAwesome&) = delete;

  // Glyph AIndex in AColor at AColorAlpha, centred in ARect, AFontHeight pixels high (0: nine
  // tenths of the rectangle's smaller side). Smoothing high quality, pixel offset half.
  void Draw(vcl::TCanvas* ACanvas, vcl::TColor AColor, vcl::Byte AColorAlpha, const vcl::TRect& ARect,
            int AFontHeight, int AIndex);
  // The same on a caller's graphics object with an ARGB colour. The glyph is laid out in a
  // band AFontHeight high, vertically centred in ARect, centred horizontally and not clipped.
  // Nothing is drawn when the height comes out as 0 or less.
  void Draw(vcl::TGPGraphics* AGraphics, vcl::DWORD AColor, const vcl::TGPRectF& ARect,
            int AFontHeight, int AIndex);

  // The private collection holding the loaded font (owned by this object).
  vcl::TGPPrivateFontCollection* FontCollection() const { return FPrivateFontCollection.get(); }

 private:
  std::unique_ptr<vcl::TGPPrivateFontCollection> FPrivateFontCollection;
};

// The shared icon font: created when the icon-font unit starts, freed when it ends (nullptr
// outside that time).
TkxGPFontAwesome* SharedIconFont();
void InitializeGPFontControls();
void FinalizeGPFontControls();

// Draws AText with GDI+ into ARect, or with DT_CALCRECT measures it and sets ARect's right and
// bottom. AGraphics: a graphics object to draw on (its pixel offset mode is set to the default
// for the call), or nullptr for one on the canvas. AFont: the font, or nullptr for the canvas
// font. The brush is the canvas font colour at AAlpha (255 when AAlpha is 0 or less or above
// 255). Flags honoured: DT_WORDBREAK (else one line), DT_RTLREADING, DT_NOPREFIX (else "&"
// marks an accelerator), DT_RIGHT / DT_CENTER, DT_VCENTER, DT_END_ELLIPSIS, DT_CALCRECT. The
// text is never clipped to the rectangle. An empty text draws nothing and measures empty.
void GPDrawText(vcl::TGPGraphics* AGraphics, vcl::TGPFont* AFont, vcl::TCanvas* ACanvas, int AAlpha,
                vcl::UINT AFlags, const vcl::String& AText, vcl::TRect& ARect);

}  // namespace kx
