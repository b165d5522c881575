// What the library's edit and memo share in composing their paint: the images drawn over the
// background and the setters of their collections, the paint that composes through BeginPaint,
// the colour the native text is asked to use (the CN_CTLCOLOR answer), and the prompt's colour.
#pragma once
#include "draw/kxStates.h"
#include "host/vcl/Controls.h"

namespace vcl {
class TCanvas;
}

namespace kx {

class TkxCustomImageCollection;

// The background images of an edit or memo.
struct TkxEditBackgroundImages {
  // The collection of the state images; nullptr for none.
  TkxCustomImageCollection* CustomImages = nullptr;
  // The state images' indexes in CustomImages; -1 for none (Hot and Disabled fall back to Normal).
  int NormalIndex = -1;
  int HotIndex = -1;  // any state but normal and disabled
  // See NormalIndex.
  int DisabledIndex = -1;
  // The collection of the wallpaper drawn over the state image; nullptr for none.
  TkxCustomImageCollection* Wallpapers = nullptr;
  // The wallpaper's index in Wallpapers; -1 for none.
  int WallpaperIndex = -1;
};

// Draws the state's image and then the wallpaper over `r`, at the control's scale; an index
// the collection lacks draws nothing.
void DrawEditBackgroundImages(vcl::TControl* control, vcl::TCanvas* canvas, const vcl::TRect& r,
                              const TkxEditBackgroundImages& images, TkxsCtrlState state);

// Points `field` of `control` at another image collection, moving the free notification to it
// and repainting; false when nothing changed.
bool ReplaceEditImages(vcl::TControl* control, TkxCustomImageCollection*& field,
                       TkxCustomImageCollection* value);

// WM_PAINT without a DC in WParam: composes into BeginPaint's DC (compose(dc)), with
// `inSystemPaint` set while BeginPaint runs (its erase and frame messages must not recompose).
void ComposeInPaint(vcl::TWinControl* control, bool& inSystemPaint,
                    void (*compose)(vcl::TWinControl* control, vcl::HDC dc));

// How the native text of an edit takes its colour.
enum TkxFontColorUse { kxfcStyleText, kxfcFontColorMapped };

// The native text's colour: under a custom style with seFont, Font.Color mapped through the
// style (kxfcFontColorMapped, enabled), else the caption colour over a transparent background
// or the style's edit text colour; otherwise Font.Color (clGrayText when disabled).
vcl::TColor NativeEditTextColor(vcl::TControl* control, TkxFontColorUse use, bool transparent);

// Answers CN_CTLCOLOREDIT / CN_CTLCOLORSTATIC: text in `color` on a transparent background with
// the null brush, so the native text lies over the composed background.
void AnswerEditCtlColor(vcl::TMessage& message, vcl::TColor color);

// The prompt's colour: `promptColor` mapped through the style when set, else the disabled text
// colour of the style (over a transparent background the caption's), else clGrayText.
vcl::TColor EditPromptColor(vcl::TControl* control, vcl::TColor promptColor, bool transparent);

}  // namespace kx
