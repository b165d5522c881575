// The composition pieces shared by the library's edit and memo.
#include "controls/kxEditComposition.h"

#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintText.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Graphics.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

void DrawEditBackgroundImages(TControl* control, TCanvas* canvas, const TRect& r,
                              const TkxEditBackgroundImages& images, TkxsCtrlState state) {
  // The scale is the control's pixels per inch over 96, so at 144 PPI both images are drawn at
  // 1.5.
  const double scale = control->CurrentPPI() / 96.0;
  if (images.CustomImages) {
    // Disabled takes DisabledIndex, any state other than normal (hot, focused, pressed) takes
    // HotIndex, and normal takes NormalIndex; the chosen index is drawn only when the collection
    // has it.
    const int index = state == kxsDisabled ? images.DisabledIndex
                      : state != kxsNormal ? images.HotIndex
                                           : images.NormalIndex;
    if (images.CustomImages->IsIndexAvailable(index)) images.CustomImages->Draw(canvas, r, index, scale);
  }
  // The wallpaper is drawn second, so it lies over the state image.
  if (images.Wallpapers && images.Wallpapers->IsIndexAvailable(images.WallpaperIndex))
    images.Wallpapers->Draw(canvas, r, images.WallpaperIndex, scale);
}

TColor NativeEditTextColor(TControl* control, TkxFontColorUse use, bool transparent) {
  const bool enabled = control->Enabled();
  // The style decides only when the control leaves its font to the style and a custom style is
  // active; a disabled control never gets the mapped Font.Color here.
  if (control->StyleElements().Contains(seFont) && IsCustomStyle(control)) {
    if (use == kxfcFontColorMapped && enabled) return ColorToStyleColor(control->Font()->Color(), control);
    const TkxsCtrlState state = enabled ? kxsNormal : kxsDisabled;
    return transparent ? GetCheckBoxTextColor(state, control) : GetEditTextColor(state, control);
  }
  return enabled ? control->Font()->Color() : clGrayText;
}

void AnswerEditCtlColor(TMessage& m, TColor color) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  SetTextColor(dc, COLORREF(ColorToRGB(color)));
  SetBkMode(dc, TRANSPARENT);
  // With the null brush the native edit fills nothing behind its text, so the composed pixels stay
  // as they are.
  m.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

TColor EditPromptColor(TControl* control, TColor promptColor, bool transparent) {
  if (promptColor != clNone) return ColorToStyleColor(promptColor, control);
  if (control->StyleElements().Contains(seFont) && IsCustomStyle(control))
    return transparent ? GetCheckBoxTextColor(kxsDisabled, control) : GetEditTextColor(kxsDisabled, control);
  return clGrayText;
}

bool ReplaceEditImages(vcl::TControl* control, TkxCustomImageCollection*& field,
                       TkxCustomImageCollection* value) {
  if (field == value) return false;
  // The old collection stops notifying this control before the new one starts, so freeing the old
  // one no longer reaches the control.
  if (field) field->RemoveFreeNotification(control);
  field = value;
  if (value) value->FreeNotification(control);
  control->Invalidate();
  return true;
}

void ComposeInPaint(vcl::TWinControl* control, bool& inSystemPaint,
                    void (*compose)(vcl::TWinControl* control, HDC dc)) {
  HWND h = control->HandleIfAllocated();
  if (!h) return;
  PAINTSTRUCT ps;
  HDC dc = nullptr;
  {
    // The flag is set only around BeginPaint, so the erase that BeginPaint may send sees it, while
    // compose runs with it cleared.
    TFlagScope inPaint(inSystemPaint);
    dc = BeginPaint(h, &ps);
  }
  // EndPaint runs even when compose raises.
  TFinally end([h, &ps] { EndPaint(h, &ps); });
  compose(control, dc);
}

}  // namespace kx
