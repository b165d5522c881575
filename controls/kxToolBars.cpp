// TkxToolBar and TkxToolBarStyleHook.
//
// The hook draws every button from the native bar's geometry and states (TB_GETITEMRECT,
// TB_GETBUTTON, TB_GETITEMDROPDOWNRECT), so faces sit exactly where the native bar takes the
// mouse. Offsets are 96-DPI values scaled to the bar's density. While a drop-down menu is open
// (inside TBN_DROPDOWN) the hook shows the arrow pressed; the menu may free the bar or switch
// the style, so nothing of the bar is touched after it unless the bar is still there.
#include "controls/kxToolBars.h"

#include <algorithm>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/ImgList.h"
#include "host/themes/StyleManager.h"
#include "host/themes/StyleServices.h"
#include "host/win/ctl/ToolBar.h"

namespace kx {

using namespace vcl;

// The toolbar is registered under its own name, with no properties added.
const TClass TkxToolBar::Class = TClass::Define<TkxToolBar, TToolBar>(u"TkxToolBar");

namespace {

// Converts a 96-DPI length to the given density, as used for offsets and arrow widths.
int Scale(int v, int dpi) { return MulDiv(v, dpi, 96); }

enum class TFaceKind { Plain, WholeDropDown };

// The state table: the element of a button's face.
TThemedToolBar FaceElement(TFaceKind kind, bool disabled, bool pressed, bool hot, bool checked) {
  // Whole drop-down buttons have their own elements. In both tables disabled wins over every
  // state, and checked wins over pressed and hot, which only pick its hot variant.
  if (kind == TFaceKind::WholeDropDown) {
    if (disabled) return ttbDropDownButtonDisabled;
    if (checked) return (hot || pressed) ? ttbDropDownButtonCheckedHot : ttbDropDownButtonChecked;
    if (pressed) return ttbDropDownButtonPressed;
    if (hot) return ttbDropDownButtonHot;
    return ttbDropDownButtonNormal;
  }
  if (disabled) return ttbButtonDisabled;
  if (checked) return (hot || pressed) ? ttbButtonCheckedHot : ttbButtonChecked;
  if (pressed) return ttbButtonPressed;
  if (hot) return ttbButtonHot;
  return ttbButtonNormal;
}

// The list a button's image comes from, nullptr when none holds the index.
TCustomImageList* ImagesFor(TToolBar* bar, TCustomImageList* native, int index, bool disabled, bool hot) {
  // A list counts only if it exists and the index is below its Count.
  auto holds = [index](TCustomImageList* l) { return l && index < l->Count(); };
  if (bar) {
    // A disabled button uses DisabledImages and an enabled hot one uses HotImages, each only if
    // that list holds the index. Otherwise Images is used, and nullptr means no image.
    if (disabled && holds(bar->DisabledImages())) return bar->DisabledImages();
    if (hot && !disabled && holds(bar->HotImages())) return bar->HotImages();
    return holds(bar->Images()) ? bar->Images() : nullptr;
  }
  // A bar that is not a VCL toolbar uses the wrapper around its native image list.
  return holds(native) ? native : nullptr;
}

}  // namespace

TkxToolBarStyleHook::TkxToolBarStyleHook(TWinControl* control) : TMouseTrackControlStyleHook(control) {
  // The hook paints the client area, the non-client edges and the background itself.
  SetOverridePaint(true);
  SetOverridePaintNC(true);
  SetOverrideEraseBkgnd(true);
  TCustomStyleServices* system = TStyleManager::SystemStyle();
  // The system style's enabled state decides below whether separators are drawn narrowed.
  FRuntimeThemesEnabled = system && system->Enabled();
}

TkxToolBarStyleHook::~TkxToolBarStyleHook() = default;

void TkxToolBarStyleHook::SetHot(int index) {
  // Repainting happens only when the hot button actually changes.
  if (index == FHotButtonIndex) return;
  FHotButtonIndex = index;
  Invalidate();
}

void TkxToolBarStyleHook::MouseLeave() {
  TMouseTrackControlStyleHook::MouseLeave();
  // Leaving the bar clears the hot button.
  SetHot(-1);
}

void TkxToolBarStyleHook::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT: {
      TControl::TDestroyCheck alive(Control());
      // As in the status bar hook, the flag makes erasing inside a paint a no-op, and it is
      // cleared only if the bar survived.
      FFromWMPaint = true;
      TMouseTrackControlStyleHook::WndProc(m);
      if (!alive.Destroyed()) FFromWMPaint = false;
      return;
    }
    case WM_ERASEBKGND:
      // Outside WM_PAINT (a copy of the bar) the whole bar goes into the given DC.
      if (!FFromWMPaint && m.WParam && StyleServices()->Available()) PaintBar(reinterpret_cast<HDC>(m.WParam));
      m.Result = 1;
      SetHandled(true);
      return;
    case TB_SETIMAGELIST:
      // Dropping the wrapper makes the next paint wrap the new native list.
      FImages.reset();  // the wrapper only: the list is the caller's
      TMouseTrackControlStyleHook::WndProc(m);
      Invalidate();
      return;
    case WM_MOUSEMOVE: {
      TMouseTrackControlStyleHook::WndProc(m);
      TPoint p = LParamToPoint(m.LParam);
      int hot = -1;
      int count = int(SendMessageW(Handle(), TB_BUTTONCOUNT, 0, 0));
      // The first enabled, non-separator button under the mouse becomes hot. Any other position
      // clears it.
      for (int i = 0; i < count && hot < 0; ++i) {
        TRect r;
        TBBUTTON b;
        if (!SendMessageW(Handle(), TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)) || !r.Contains(p)) continue;
        if (SendMessageW(Handle(), TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b)) &&
            (b.fsState & TBSTATE_ENABLED) && !(b.fsStyle & BTNS_SEP))
          hot = i;
      }
      SetHot(hot);
      return;
    }
    case CN_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
      // Only drop-down notifications from this bar are handled here. All others reach the base
      // handling.
      if (!hdr || hdr->code != TBN_DROPDOWN || hdr->hwndFrom != Handle()) break;
      // The arrow stays pressed while the menu runs; the menu may free the bar, its form, or
      // this hook's place on the bar (a style switch): the hook itself lives until the
      // message returns, the bar is checked before it is touched.
      int index = int(SendMessageW(Handle(), TB_COMMANDTOINDEX, WPARAM(reinterpret_cast<NMTOOLBARW*>(hdr)->iItem), 0));
      // The handle is kept so the cleanup can check the window even if the control object is gone.
      HWND h = Handle();
      TControl::TDestroyCheck alive(Control());
      FArrowDownButtonIndex = index;
      FHotButtonIndex = -1;
      StopHotTrackTimer();  // the menu takes the mouse; its loop waits on nothing of ours
      Invalidate();
      struct Reset {
        TkxToolBarStyleHook* Hook;
        TControl::TDestroyCheck& Alive;
        HWND H;
        // Runs after the default processing, so also when it raises. It always clears the arrow
        // index, but repaints only if the bar and its window still exist.
        ~Reset() {
          Hook->FArrowDownButtonIndex = -1;
          if (!Alive.Destroyed() && IsWindow(H)) InvalidateRect(H, nullptr, true);
        }
      } reset{this, alive, h};
      // The native default processing runs the notification, so the drop-down menu runs inside
      // this call.
      m.Result = CallDefaultProc(m);
      SetHandled(true);
      return;
    }
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(m);
}

void TkxToolBarStyleHook::Paint(TCanvas& canvas) {
  if (!StyleServices()->Available()) {
    // With no style available, the native bar prints its own client area into the canvas.
    CallDefaultProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    return;
  }
  PaintBar(canvas.Handle());
}

void TkxToolBarStyleHook::PaintNC(TCanvas& canvas) {
  // Only TToolWindow descendants have edges drawn, with the style's highlight and shadow colours.
  auto* bar = dynamic_cast<TToolWindow*>(Control());
  if (!bar || !StyleServices()->Available()) return;
  TCustomStyleServices* style = StyleServices();
  bar->DrawEdges(canvas.Handle(), style->GetSystemColor(clBtnHighlight), style->GetSystemColor(clBtnShadow));
}

void TkxToolBarStyleHook::PaintBar(HDC dc) {
  TCustomStyleServices* style = StyleServices();
  TWinControl* control = Control();
  const int dpi = control->CurrentPPI();
  auto* bar = dynamic_cast<TToolBar*>(control);
  const HWND h = Handle();
  const DWORD winStyle = DWORD(GetWindowLongW(h, GWL_STYLE));
  // Gradient drawing applies only to a VCL toolbar set to dsGradient.
  const bool gradient = bar && bar->DrawingStyle() == TTBDrawingStyle::dsGradient;
  const bool flat = (winStyle & TBSTYLE_FLAT) || (bar && bar->Flat());
  const bool list = winStyle & TBSTYLE_LIST;
  const bool rtl = DWORD(GetWindowLongW(h, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL;
  TRect client;
  GetClientRect(h, &client);

  // Background.
  if (gradient) {
    // ColorToRGB resolves style and system colours to plain RGB before the channels are split.
    TColor from = style->ColorToRGB(style->GetStyleColor(scToolBarGradientBase));
    TColor to = style->ColorToRGB(style->GetStyleColor(scToolBarGradientEnd));
    auto vertex = [](int x, int y, TColor c) {
      TRIVERTEX v;
      v.x = x;
      v.y = y;
      // TColor keeps red in its low byte. Each 8-bit channel moves into the high byte of a 16-bit
      // one, so pure red gives Red = 0xFF00.
      v.Red = COLOR16((c & 0xFF) << 8);
      v.Green = COLOR16(((c >> 8) & 0xFF) << 8);
      v.Blue = COLOR16(((c >> 16) & 0xFF) << 8);
      return v;
    };
    TRIVERTEX v[2] = {vertex(client.Left, client.Top, from), vertex(client.Right, client.Bottom, to)};
    GRADIENT_RECT g;
    g.LowerRight = 1;
    GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
  } else {
    const TThemedElementDetails root = TCustomStyleServices::GetElementDetails(ttbToolBarRoot);
    // Transparent parts of the root element need the parent's background painted under them first.
    if (style->HasTransparentParts(root)) style->DrawParentBackground(h, dc, &root, false, &client);
    style->DrawElement(dc, root, client, nullptr, dpi);
  }

  // A native image list is wrapped once and shared, so the wrapper never destroys the native
  // handle.
  if (!bar && !FImages) {
    if (auto native = reinterpret_cast<HIMAGELIST>(SendMessageW(h, TB_GETIMAGELIST, 0, 0))) {
      FImages = std::make_unique<TCustomImageList>(nullptr);
      FImages->SetShareImages(true);
      FImages->SetHandle(native);
    }
  }

  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(control->Font()->Handle()));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  const TColor btnText = style->GetSystemColor(clBtnText);
  // Without a VCL bar, captions count as shown when the native bar has at least one text row.
  const bool showCaptions = bar ? bar->ShowCaptions() : SendMessageW(h, TB_GETTEXTROWS, 0, 0) > 0;
  TCanvas canvas;
  canvas.SetHandle(dc);
  // The canvas selects its font whenever it draws (an image list drawing through it, say):
  // it carries the bar's font at the bar's density.
  canvas.Font()->SetPixelsPerInch(dpi);
  canvas.Font()->Assign(control->Font());
  // Hot tracking counts only while the mouse is inside the bar.
  const bool mouseIn = MouseInControl();
  int count = int(SendMessageW(h, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON b;
    TRect r;
    if (!SendMessageW(h, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b)) || (b.fsState & TBSTATE_HIDDEN)) continue;
    if (!SendMessageW(h, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r))) continue;
    if (b.fsStyle & BTNS_SEP) {
      // A wrapped separator on a bar without the wrap style becomes a line across the bar. An
      // unwrapped one becomes a separator element. A wrapped one on a wrapping bar draws nothing.
      if ((b.fsState & TBSTATE_WRAP) && !(winStyle & TBSTYLE_WRAPABLE)) {
        // A wrapped separator of a bar that does not wrap: a 3D line across the bar.
        int line = std::max(1, Scale(1, dpi)), y = (r.Top + r.Bottom) / 2 - line;
        TRect shadow(client.Left, y, client.Right, y + line), light(client.Left, y + line, client.Right, y + 2 * line);
        canvas.Brush()->SetColor(style->GetSystemColor(clBtnShadow));
        canvas.FillRect(shadow);
        canvas.Brush()->SetColor(style->GetSystemColor(clBtnHighlight));
        canvas.FillRect(light);
      } else if (!(b.fsState & TBSTATE_WRAP)) {
        TRect strip = r;
        if (FRuntimeThemesEnabled) {
          // With themes enabled the separator is narrowed to 4 pixels at 96 DPI, centred in its
          // rectangle.
          int w = Scale(4, dpi);
          strip.Left = r.Left + (r.Width() - w) / 2;
          strip.Right = strip.Left + w;
        }
        style->DrawElement(dc, TCustomStyleServices::GetElementDetails(ttbSeparatorNormal), strip, nullptr, dpi);
      }
      continue;
    }
    const bool disabled = !(b.fsState & TBSTATE_ENABLED);
    const bool arrowDown = i == FArrowDownButtonIndex;
    const bool dropDown = b.fsStyle & BTNS_DROPDOWN;
    const bool whole = b.fsStyle & BTNS_WHOLEDROPDOWN;
    const bool pressedState = b.fsState & TBSTATE_PRESSED;
    // While its menu is open, a whole drop-down shows pressed. A split button does not: its arrow
    // shows pressed and its face shows hot, as set on the next line.
    const bool pressed = !disabled && (pressedState || (arrowDown && whole)) && !(arrowDown && dropDown && !whole);
    const bool hot = !disabled && ((mouseIn && i == FHotButtonIndex) || (arrowDown && !whole));
    const bool checked = b.fsState & TBSTATE_CHECKED;
    // Flat and gradient bars draw a face only in a pressed, checked, hot or menu-open state. Other
    // bars always draw one.
    const bool wanted = (!flat && !gradient) || pressed || checked || hot || arrowDown;
    TFaceKind kind = whole ? TFaceKind::WholeDropDown : TFaceKind::Plain;
    TThemedElementDetails face = TCustomStyleServices::GetElementDetails(FaceElement(kind, disabled, pressed, hot, checked));
    TRect faceRect = r;
    bool faceDrawn = false;
    if (dropDown && !whole) {
      TRect arrow;
      // When the bar gives no arrow rectangle, the arrow takes 15 pixels at 96 DPI at the button's
      // end edge.
      if (!SendMessageW(h, TB_GETITEMDROPDOWNRECT, WPARAM(i), reinterpret_cast<LPARAM>(&arrow))) {
        arrow = r;
        if (rtl) arrow.Right = r.Left + Scale(15, dpi);
        else arrow.Left = r.Right - Scale(15, dpi);
      }
      if (rtl) faceRect.Left = arrow.Right;  // the arrow at the button's left end
      else faceRect.Right = arrow.Left;
      if (wanted) {
        style->DrawElement(dc, face, faceRect, nullptr, dpi);
        faceDrawn = true;
      }
      // The open menu or a pressed state shows a pressed arrow. Disabled and hot come next. An
      // arrow with no face around it gets the plain glyph.
      TThemedToolBar arrowPart = (arrowDown || pressedState) ? ttbSplitButtonDropDownPressed
                                 : disabled                  ? ttbSplitButtonDropDownDisabled
                                 : hot                       ? ttbSplitButtonDropDownHot
                                 : wanted                    ? ttbSplitButtonDropDownNormal
                                                             : ttbDropDownButtonGlyphNormal;
      // On gradient bars the idle and disabled arrows become the plain glyph, moved one pixel
      // toward the face.
      if (gradient && (arrowPart == ttbSplitButtonDropDownDisabled || arrowPart == ttbSplitButtonDropDownNormal ||
                       arrowPart == ttbDropDownButtonGlyphNormal)) {
        arrowPart = ttbDropDownButtonGlyphNormal;
        arrow.Offset(rtl ? 1 : -1, 0);
      }
      style->DrawElement(dc, TCustomStyleServices::GetElementDetails(arrowPart), arrow, nullptr, dpi);
    } else if (whole || wanted) {
      style->DrawElement(dc, face, r, nullptr, dpi);
      faceDrawn = true;
    }
    if (whole) {
      // The arrow inside the face; the content keeps clear of it.
      TRect arrow;
      if (!SendMessageW(h, TB_GETITEMDROPDOWNRECT, WPARAM(i), reinterpret_cast<LPARAM>(&arrow))) {
        arrow = r;
        if (rtl) arrow.Right = r.Left + Scale(15, dpi);
        else arrow.Left = r.Right - Scale(15, dpi);
      }
      // The arrow stays inside the face, while faceRect shrinks so the image and caption keep
      // clear of it.
      if (rtl) faceRect.Left = arrow.Right;  // the arrow at the button's left end
      else faceRect.Right = arrow.Left;
      TThemedToolBar glyph = disabled ? ttbDropDownButtonGlyphDisabled
                             : pressed ? ttbDropDownButtonGlyphPressed
                             : hot     ? ttbDropDownButtonGlyphHot
                                       : ttbDropDownButtonGlyphNormal;
      style->DrawElement(dc, TCustomStyleServices::GetElementDetails(glyph), arrow, nullptr, dpi);
    }

    // Caption and image.
    TBBUTTONINFOW info;
    Char text[256] = {};
    // The caption and image index are read by position, with up to 256 characters of text.
    info.dwMask = TBIF_TEXT | TBIF_IMAGE | TBIF_BYINDEX;
    info.pszText = text;
    info.cchText = 256;
    SendMessageW(h, TB_GETBUTTONINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&info));
    String caption = text;
    // A VCL bar with AllowTextButtons shows the caption of a BTNS_SHOWTEXT button even when
    // captions are off.
    bool textButton = bar && bar->AllowTextButtons() && (b.fsStyle & BTNS_SHOWTEXT);
    bool drawText = !caption.empty() && (showCaptions || textButton);
    TCustomImageList* images = b.iBitmap >= 0 ? ImagesFor(bar, FImages.get(), b.iBitmap, disabled, hot) : nullptr;
    TSize img = images ? TSize(images->Width(), images->Height()) : TSize(0, 0);
    TRect content = faceRect;
    TRect textRect;
    if (drawText) {
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(canvas.Font()->Handle()));
      // Measuring at the content width gives the wrapped caption's height, with Top at 0.
      textRect = TRect(0, 0, content.Width(), 0);
      DrawTextW(dc, caption, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    }
    int imgX = content.Left + (content.Width() - img.cx) / 2;
    int imgY = content.Top + (content.Height() - img.cy) / 2;
    // In list style the image and caption sit side by side. For example, left to right at 96 DPI
    // with a 16-pixel image, the image is at content.Left + 5 and the text starts at content.Left
    // + 24.
    if (list && images) {
      // Image, then caption, from the button's start edge (its right one right to left).
      const int textTop = content.Top + (content.Height() - textRect.Height()) / 2 - textRect.Top;
      if (rtl) {
        imgX = content.Right - Scale(5, dpi) - img.cx;
        if (drawText) textRect.Offset(imgX - Scale(3, dpi) - textRect.Right, textTop);
      } else {
        imgX = content.Left + Scale(5, dpi);
        if (drawText) textRect.Offset(imgX + img.cx + Scale(3, dpi) - textRect.Left, textTop);
      }
    } else if (drawText) {
      // Otherwise the text is centred horizontally and moved down half the image height, while the
      // image moves up half the text height, so both are centred as one stack.
      textRect.Offset(content.Left + (content.Width() - textRect.Width()) / 2 - textRect.Left,
                      content.Top + (content.Height() - textRect.Height()) / 2 + img.cy / 2 - textRect.Top);
      imgY -= textRect.Height() / 2;
    }
    // Images are drawn in their normal look when the button is enabled, or when they come from
    // DisabledImages, which already look disabled.
    if (images) images->Draw(&canvas, imgX, imgY, b.iBitmap, !disabled || images == (bar ? bar->DisabledImages() : nullptr));
    if (drawText) {
      // The font is selected again because drawing the image through the canvas may have changed
      // the DC's font.
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(canvas.Font()->Handle()));
      // Long captions are cut at their button.
      textRect.Right = std::min(textRect.Right, content.Right);
      textRect.Left = std::max(textRect.Left, content.Left);
      UINT flags = DT_WORDBREAK | DT_CENTER | DT_END_ELLIPSIS | control->DrawTextBiDiModeFlagsReadingOnly();
      // Over a drawn face, clNone lets the style use the face's own text colour. On a bare bar the
      // text uses grey or button text.
      if (faceDrawn) style->DrawText(dc, face, caption, textRect, flags, clNone, dpi);
      else style->DrawText(dc, face, caption, textRect, flags, disabled ? style->GetSystemColor(clGrayText) : btnText, dpi);
    }
  }
  // The canvas is detached before the DC's original font and background mode are restored.
  canvas.SetHandle(nullptr);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// ---- registration -------------------------------------------------------------------------------

void RegisterKxToolBarClasses() {
  // The host's toolbar classes are registered before this one, which derives from them.
  RegisterToolBarClasses();
  RegisterClasses({&TkxToolBar::Class});
}

void RegisterKxToolBarStyleHooks() {
  // The hook is registered only when a different hook class or none is in place, so repeated calls
  // register it once.
  if (TStyleManager::StyleHookClassOf(TkxToolBar::Class) != StyleHookClass<TkxToolBarStyleHook>())
    TStyleManager::RegisterStyleHook(TkxToolBar::Class, StyleHookClass<TkxToolBarStyleHook>());
}

void UnregisterKxToolBarStyleHooks() {
  TStyleManager::UnRegisterStyleHook(TkxToolBar::Class, StyleHookClass<TkxToolBarStyleHook>());
}

}  // namespace kx
