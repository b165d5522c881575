// The frame and the composed painting of the edit with buttons: non-client sizes and frames per
// border kind, the composed background (fill or the image beneath the edit, a state image, a
// wallpaper), the buttons' faces, the prompt text, and the native text painted transparently on
// top, all in one memory bitmap copied to the window in one step.
#include <algorithm>
#include <optional>

#include "controls/kxCustomControl.h"
#include "controls/kxEditComposition.h"
#include "controls/kxEdits.h"
#include "controls/kxLibraryMessages.h"
#include "controls/kxPanels.h"
#include "draw/kxGlow.h"
#include "draw/kxImageListGlyphs.h"
#include "draw/kxPaintCommon.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleServices.h"
#include "host/win/ctl/Edit.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;
using detail::FillSolid;
using detail::FrameSolid;

namespace {

// Marks a control csPaintCopy for the lifetime of the guard (and restores what it was).
class TPaintCopyMark {
 public:
  // Remembers whether csPaintCopy was already set, so a guard nested inside another copy leaves
  // the outer mark in place when it ends.
  explicit TPaintCopyMark(TControl* control)
      : FControl(control), FWas(control->ControlState().Contains(csPaintCopy)) {
    TControlState s = control->ControlState();
    s.Include(csPaintCopy);
    control->SetControlState(s);
  }
  // Not copyable: two guards restoring one state would clear the mark twice.
  TPaintCopyMark(const TPaintCopyMark&) = delete;
  TPaintCopyMark& operator=(const TPaintCopyMark&) = delete;
  ~TPaintCopyMark() {
    if (FWas) return;
    TControlState s = FControl->ControlState();
    s.Exclude(csPaintCopy);
    FControl->SetControlState(s);
  }

 private:
  TControl* FControl;
  bool FWas;
};

// DrawButton uses this to keep the ellipses off these four kinds, as well as off the drop-down
// kind.
bool IsSpinKind(TkxButtonStyleKind k) {
  return k == kxbsUpSpinButton || k == kxbsDownSpinButton || k == kxbsLeftSpinButton ||
         k == kxbsRightSpinButton;
}

}  // namespace

// ---- state -----------------------------------------------------------------------------------------

bool TkxCustomEdit::PaintFocused() const {
  // A copy being painted never counts as focused, and the focus window must be this edit's own
  // handle.
  return !ControlState().Contains(csPaintCopy) && HandleAllocated() &&
         GetFocus() == HandleIfAllocated();
}

TkxsCtrlState TkxCustomEdit::EditState() const {
  // Disabled takes precedence over focused, and focused over hot; the hover look is left out of
  // copies.
  if (!Enabled()) return kxsDisabled;
  if (PaintFocused()) return kxsFocused;
  if (FMouseIn && !ControlState().Contains(csPaintCopy)) return kxsHot;
  return kxsNormal;
}

// ---- the frame -------------------------------------------------------------------------------------

// With a single border the edit's frame is its whole non-client area: a BorderWidth set on it
// is not taken off (known limit, see docs/limits.md).
void TkxCustomEdit::WMNCCalcSize(TMessage& m) {
  // Only a single border computes its own frame; other border styles keep the host edit's
  // calculation.
  if (BorderStyle() != bsSingle) {
    TCustomMaskEdit::Dispatch(m);
    return;
  }
  // With WParam set, LParam points to NCCALCSIZE_PARAMS, whose first rectangle becomes the client
  // area; otherwise it points to a plain rectangle.
  TRect* r = m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0]
                      : reinterpret_cast<TRect*>(m.LParam);
  if (r) {
    if (FBorderKind == kxebBottomLine || FBorderKind == kxebBottomActiveLine) {
      // The bottom-line kinds give up only one scaled row at the bottom; std::max keeps Bottom
      // from rising above Top on a very short window.
      r->Bottom = std::max(r->Top, r->Bottom - ScaleValue(1));
    } else {
      // The frame's painting covers exactly its width, which grows with the density.
      const int f = FrameWidth();
      // Example: f = 2 on a 100 by 24 window at 0,0 leaves the client from 2,2 to 98,22.
      r->Left += f;
      r->Top += f;
      r->Right = std::max(r->Left, r->Right - f);
      r->Bottom = std::max(r->Top, r->Bottom - f);
    }
  }
  // Zero keeps the adjusted rectangle as the new client area.
  m.Result = 0;
}

void TkxCustomEdit::PaintFrame(HDC dc) {
  if (BorderStyle() != bsSingle || !dc) return;
  const int w = Width(), h = Height();
  // Active means focused or hovered, with hover not counting in a copy; it picks the colour
  // frames' colour and the active bottom line's colour.
  const bool active = PaintFocused() || (FMouseIn && !ControlState().Contains(csPaintCopy));
  // The saved DC undoes the clip exclusion below when painting ends.
  TSavedDC saved(dc);
  TCanvas canvas;
  TCanvasBinding bound(&canvas, dc);
  const int f = FrameWidth(), line = ScaleValue(1);
  switch (FBorderKind) {
    case kxebFrame: {
      // Clipping out the client part confines the themed border to the ring of width f.
      ExcludeClipRect(dc, f, f, w - f, h - f);
      TkxsCtrlState state = !Enabled() ? kxsDisabled
                            : PaintFocused() ? kxsFocused
                            : FMouseIn && !ControlState().Contains(csPaintCopy) ? kxsHot
                                                                                 : kxsNormal;
      DrawEditBorder(&canvas, TRect(0, 0, w, h), state, this, CurrentPPI() / 96.0);
      TkxEditButton* b = FRightButton.get();
      if (b->Visible() && b->ComboButton() && MergesComboButton()) {
        // The themed combo button merges with the frame, as in native combo boxes.
        const int bw = b->Width();
        const bool rtl = BiDiMode() == bdRightToLeft;
        // The merged button covers the button's column plus the frame beside it, stopping one
        // pixel inside the window's edge and one pixel from the top and bottom; in right-to-left
        // it mirrors to the left side.
        TRect r = rtl ? TRect(1, 1, bw + f, h - 1) : TRect(w - bw - f, 1, w - 1, h - 1);
        // A held or dropped-down button shows pressed before hover, and hover wins over disabled
        // here.
        TkxsCtrlState s = (b->Down || b->FDropDown) ? kxsPressed
                          : b->MouseIn              ? kxsHot
                          : !b->Enabled() || !Enabled() ? kxsDisabled
                                                    : kxsNormal;
        DrawDropDownButton(&canvas, r, s, this, CurrentPPI() / 96.0, rtl);
      }
      break;
    }
    case kxebColorFrame:
    case kxebColorFrame2: {
      const TColor c = ColorToStyleColor(active ? FFrameActiveColor : FFrameColor, this);
      // f nested one-pixel rectangles, each one step further in, fill the frame ring, so f = 2
      // draws two.
      for (int i = 0; i < f; ++i) FrameSolid(dc, TRect(i, i, w - i, h - i), c);
      break;
    }
    case kxebBottomLine:
    case kxebBottomActiveLine: {
      // Without the active state or a custom style, the stored FFrameColor is filled as it is,
      // unmapped.
      TColor c = FFrameColor;
      if (FBorderKind == kxebBottomActiveLine && active) {
        c = ColorToStyleColor(FFrameActiveColor, this);
      } else if (StyleElements().Contains(seBorder) && IsCustomStyle(this)) {
        // Between the face and the check-box caption, nearer the face: M(B, M(B, T)).
        const TColor face = ColorToStyleColor(clBtnFace, this);
        c = MiddleColor(face, MiddleColor(face, GetCheckBoxTextColor(kxsNormal, this)));
      }
      // The line fills the last `line` rows of the window across its full width.
      FillSolid(dc, TRect(0, h - line, w, h), c);
      break;
    }
  }
}

void TkxCustomEdit::WMNCPaint(TMessage& m) {
  // In a copy, WParam carries the DC that PaintToDC passed, already offset to the control.
  m.Result = 0;
  if (BorderStyle() != bsSingle) {
    TCustomMaskEdit::Dispatch(m);
    return;
  }
  if (ControlState().Contains(csPaintCopy)) {
    PaintFrame(reinterpret_cast<HDC>(m.WParam));
    return;
  }
  HWND h = HandleIfAllocated();
  if (!h) return;
  // The window DC covers the non-client area, where the frame lies.
  HDC dc = GetWindowDC(h);
  {
    TFinally release([h, dc] { ReleaseDC(h, dc); });
    PaintFrame(dc);
  }
  // The client area is then composed and validated as well.
  RedrawEdit();
}

// Paints the frame alone, outside WM_NCPAINT; the colour setters, focus, hover, enabling and
// resizing use it.
void TkxCustomEdit::RedrawFrame() {
  HWND h = HandleIfAllocated();
  if (!h || BorderStyle() != bsSingle) return;
  HDC dc = GetWindowDC(h);
  TFinally release([h, dc] { ReleaseDC(h, dc); });
  PaintFrame(dc);
}

// ---- the composed paint ----------------------------------------------------------------------------

void TkxCustomEdit::ComposeBackground() {
  const int w = Width(), h = Height();
  if (!ParentBGBuffer) ParentBGBuffer = std::make_unique<TBitmap>();
  // The buffer keeps the control's full size and is resized only when that size changes;
  // FStopGetParentBG, set by Change around its redraw, allows the reuse below.
  const bool sized = ParentBGBuffer->Width() == w && ParentBGBuffer->Height() == h;
  // Typing and text changes reuse the last composed background.
  if (FStopGetParentBG && sized && !ParentBGBuffer->Empty()) return;
  if (!sized) ParentBGBuffer->SetSize(w, h);
  TCanvas* canvas = ParentBGBuffer->Canvas();
  const TRect all(0, 0, w, h);
  const TkxsCtrlState state = EditState();
  if (FTransparent) {
    // When transparent, the background is captured from what lies behind the control.
    CaptureBackground(this, canvas);
  } else {
    // The style's edit colour depends only on enabled; hover and focus change the images, not the
    // fill.
    const bool styled = StyleElements().Contains(seClient) && IsCustomStyle(this);
    FillSolid(canvas->Handle(), all,
              styled ? GetEditColor(Enabled() ? kxsNormal : kxsDisabled, this) : Color());
  }
  DrawEditBackgroundImages(this, canvas, all,
                           {FCustomImages, FCustomBackgroundImageNormalIndex, FCustomBackgroundImageHotIndex,
                            FCustomBackgroundImageDisabledIndex, FWallpapers, FWallpaperIndex},
                           state);
}

void TkxCustomEdit::ComposeInto(HDC target) {
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0 || !target) return;
  // Set exactly while the composition runs, also when a step raises.
  TFlagScope composing(FStopDraw);
  // The buffer is one pixel wider and taller than the control and is resized only when the
  // control's size changes.
  if (!FPaintBuffer) FPaintBuffer = std::make_unique<TBitmap>();
  if (FPaintBuffer->Width() != w + 1 || FPaintBuffer->Height() != h + 1)
    FPaintBuffer->SetSize(w + 1, h + 1);
  HDC mem = FPaintBuffer->Canvas()->Handle();
  const WPARAM wp = reinterpret_cast<WPARAM>(mem);
  // Both messages take the buffer's DC with FStopDraw set. The erase lays down the composed
  // background, buttons and prompt, and the paint then puts the native text over them; if they
  // were swapped, the background would cover the text.
  Perform(WM_ERASEBKGND, wp, 0);
  Perform(WM_PAINT, wp, 0);
  const TRect cr = ClientRect();
  // Only the client-sized top-left part of the buffer reaches the target.
  BitBlt(target, 0, 0, cr.Width(), cr.Height(), mem, 0, 0, SRCCOPY);
}

void TkxCustomEdit::RedrawEdit() {
  HWND h = HandleIfAllocated();
  if (!h) return;
  // The caret is inverted onto the window: it goes away while the window is painted over.
  const bool hid = HideCaret(h);
  TFinally show([h, hid] {
    if (hid) ShowCaret(h);
  });
  HDC dc = GetDC(h);
  // The client DC is released even when the composition raises.
  TFinally release([h, dc] { ReleaseDC(h, dc); });
  ComposeInto(dc);
  // The whole client area is painted: a pending repaint of it would only paint it again.
  ValidateRect(h, nullptr);
}

void TkxCustomEdit::WMEraseBkgnd(TMessage& m) {
  // Result 1 tells the system the background is erased, so it fills nothing.
  m.Result = 1;
  if (!FStopDraw) {
    // Outside a composition the erase is a full composed redraw, unless a paint follows at
    // once (the erase that BeginPaint sends).
    if (!FInSystemPaint) RedrawEdit();
    return;
  }
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  ComposeBackground();
  TCanvas local;
  // The buffer's own DC is drawn through its canvas; any other DC gets a local canvas bound only
  // for this call, released when the optional goes out of scope.
  const bool own = FPaintBuffer && dc == FPaintBuffer->Canvas()->Handle();
  std::optional<TCanvasBinding> bound;
  if (!own) bound.emplace(&local, dc);
  TCanvas* canvas = own ? FPaintBuffer->Canvas() : &local;
  // The layers go down in this order, each over the last: background, the two buttons, the
  // background event, the prompt.
  BitBlt(dc, 0, 0, ParentBGBuffer->Width(), ParentBGBuffer->Height(),
         ParentBGBuffer->Canvas()->Handle(), 0, 0, SRCCOPY);
  DrawButton(canvas, FLeftButton.get());
  DrawButton(canvas, FRightButton.get());
  if (FOnDrawBackgroundEvent) {
    TRect r;
    // The event gets the edit rectangle, which is the client area less margins, buttons and frame
    // insets; GetEditRect also places the buttons again.
    GetEditRect(r);
    FOnDrawBackgroundEvent(this, canvas, r, EditState());
  }
  DrawPrompt(canvas);
}

void TkxCustomEdit::WMPaint(TMessage& m) {
  m.Result = 0;
  if (FStopDraw) {
    // The native text, transparently over the composed background.
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    // A focused edit always gets the native paint; when unfocused, DrawCustomText may paint the
    // text itself, and a hidden mask paints no text at all.
    if (!PaintFocused() && (DrawCustomText(dc) || MaskedTextHidden())) return;
    DefaultHandler(m);
    return;
  }
  // A DC in WParam, as from PaintToDC, is composed into directly.
  if (m.WParam) {
    ComposeInto(reinterpret_cast<HDC>(m.WParam));
    return;
  }
  ComposeInPaint(this, FInSystemPaint,
                 [](TWinControl* c, HDC dc) { static_cast<TkxCustomEdit*>(c)->ComposeInto(dc); });
}

// Paints the whole control, frame and client, into a foreign DC at x, y in its resting look.
void TkxCustomEdit::PaintToDC(HDC dc, int x, int y) {
  if (!dc) return;
  HandleNeeded();
  TPaintCopyMark copying(this);
  TSavedDC saved(dc);
  // The origin shift puts the control's top-left at x, y, and the clip keeps drawing inside the
  // control's size.
  OffsetViewportOrgEx(dc, x, y, nullptr);
  IntersectClipRect(dc, 0, 0, Width(), Height());
  // The mouse counts as outside while the copy is painted.
  TValueScope<bool> outside(FMouseIn, false);
  const int frame = FrameWidth();
  if (BorderStyle() == bsSingle) {
    Perform(WM_NCPAINT, reinterpret_cast<WPARAM>(dc), 0);
    // After the frame, the origin moves by the frame width so the client area lines up; the
    // bottom-line kinds have width 0 and move nothing.
    OffsetViewportOrgEx(dc, frame, frame, nullptr);
  }
  IntersectClipRect(dc, 0, 0, ClientWidth(), ClientHeight());
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}

bool TkxCustomEdit::MaskedTextHidden() const {
  // Only an unfocused masked edit with FHideMaskWithEmptyText hides the mask.
  if (PaintFocused() || !IsMasked() || !FHideMaskWithEmptyText) return false;
  const String empty = FormatMaskText(EditMask(), u"");
  const String shown = EditText();
  // The mask formatted over empty text is what an empty masked edit shows; the text counts as
  // hidden when it starts with exactly that form.
  return shown.compare(0, empty.size(), empty) == 0;
}

// ---- text colour -----------------------------------------------------------------------------------

void TkxCustomEdit::CNCtlColor(TMessage& m) {
  // FTextColor is kept for DrawButton, whose flat arrows and ellipses use the same colour as the
  // native text.
  FTextColor = NativeEditTextColor(this, FUseFontColorToStyleColor ? kxfcFontColorMapped : kxfcStyleText,
                                   FTransparent);
  AnswerEditCtlColor(m, FTextColor);
}

// ---- prompt ----------------------------------------------------------------------------------------

void TkxCustomEdit::DrawPrompt(TCanvas* canvas) {
  // The prompt shows only when there is prompt text, the text is empty or mask-hidden, and focus
  // does not hide it.
  if (FPromptText.empty()) return;
  if (!(GetText().empty() || MaskedTextHidden())) return;
  if (PaintFocused() && FHidePromptTextIfFocused) return;
  TRect r = TextRect();
  if (BorderStyle() == bsSingle) {
    // A single border takes one more pixel from each side.
    r.Left += 1;
    r.Right -= 1;
  }
  // Where typed text would start: the native edit keeps its margins inside the rectangle.
  if (HWND h = HandleIfAllocated()) {
    const LRESULT margins = SendMessageW(h, EM_GETMARGINS, 0, 0);
    // EM_GETMARGINS answers the left margin in the low word and the right margin in the high word.
    r.Left += LOWORD(margins);
    r.Right -= HIWORD(margins);
  }
  AssignCanvasFont(canvas, Font());
  TSize zero{};
  // The height of a '0' in the font gives one line; TextRect has already centred its top, so the
  // prompt takes exactly that line.
  GetTextExtentPoint32W(canvas->Handle(), u"0", 1, &zero);
  r.Bottom = r.Top + zero.cy;
  canvas->Font()->SetColor(EditPromptColor(this, FPromptTextColor, FTransparent));
  // A clear brush leaves the composed background behind the prompt.
  canvas->Brush()->SetStyle(bsClear);
  DrawTextAligned(canvas, FPromptText, r, Alignment(), BiDiMode() == bdRightToLeft, true);
}

// ---- buttons ---------------------------------------------------------------------------------------

void TkxCustomEdit::DrawButton(TCanvas* canvas, TkxEditButton* button) {
  if (!button->Visible()) return;
  const TRect r = button->ButtonRect;
  // A visible button with an empty rectangle has no place to draw in.
  if (r.IsEmpty()) return;
  const bool enabled = button->Enabled() && Enabled();
  const bool copy = ControlState().Contains(csPaintCopy);
  // In a copy, a disabled button shows disabled before anything else; live, pressed and hover win
  // over disabled.
  const TkxsCtrlState state = copy && !enabled                    ? kxsDisabled
                              : (button->Down || button->FDropDown) ? kxsPressed
                              : button->MouseIn                     ? kxsHot
                              : !enabled                            ? kxsDisabled
                                                                    : kxsNormal;
  const double scale = CurrentPPI() / 96.0;
  const bool rtl = BiDiMode() == bdRightToLeft;
  const bool custom = IsCustomStyle(this);
  const bool themed = StyleServicesEnabled(ControlStyleServices(this));
  TCustomImageList* images = FButtonImages;
  // An image counts only when the list exists and ImageIndex lies within its count.
  const bool hasImage =
      images && button->ImageIndex() >= 0 && button->ImageIndex() < images->Count();

  // A combo button without an image: the drop-down button, or a flat arrow off the style frame.
  if (button->ComboButton() && !hasImage) {
    // Off the themed frame, the combo button is a bare arrow in the native text colour, blended
    // toward the button face when disabled.
    if (FBorderKind != kxebFrame) {
      TColor c = FTextColor;
      if (state == kxsDisabled) c = MiddleColor(c, ColorToStyleColor(clBtnFace, this));
      DrawDropDownArrow(canvas, r, c, scale);
      return;
    }
    TRect br = r;
    // Under native theming (not XP) the button grows one pixel up, down and outward; under a
    // custom style it gives up one pixel on its inner side.
    if (!custom && themed && !IsWindowsXP()) {
      br.Top -= 1;
      br.Bottom += 1;
      if (rtl) br.Left -= 1;
      else br.Right += 1;
    } else if (custom) {
      if (rtl) br.Right -= 1;
      else br.Left += 1;
    }
    DrawDropDownButton(canvas, br, state, this, scale, rtl);
    return;
  }

  const TColor plain = GetEditTextColor(enabled ? kxsNormal : kxsDisabled, this);
  // The transparent push and tool kinds draw a face only while hot or pressed.
  const bool faceState = state == kxsHot || state == kxsPressed;
  const TkxButtonStyleKind kind = button->StyleKind();
  auto customImage = [&] {
    if (!FCustomImages) return;
    // Focused and normal both take the normal index; the image is drawn only when the collection
    // has that index.
    const int index = state == kxsHot        ? button->CustomImageHotIndex()
                      : state == kxsPressed  ? button->CustomImagePressedIndex()
                      : state == kxsDisabled ? button->CustomImageDisabledIndex()
                                             : button->CustomImageNormalIndex();
    if (FCustomImages->IsIndexAvailable(index)) FCustomImages->Draw(canvas, r, index, scale);
  };
  // The caption colour starts as the plain edit text colour; a drawn face replaces it with that
  // face's text colour.
  TColor caption = plain;
  switch (kind) {
    case kxbsPushButton:
      DrawPushButtonFace(canvas, r, state, this, false, scale);
      caption = GetButtonTextColor(state, this);
      break;
    case kxbsToolButton:
      DrawToolButtonFace(canvas, r, state, this);
      caption = GetToolButtonTextColor(state, this);
      break;
    case kxbsPushButtonTransparent:
      if (faceState) {
        DrawPushButtonFace(canvas, r, state, this, false, scale);
        caption = GetButtonTextColor(state, this);
      }
      break;
    case kxbsToolButtonTransparent:
      if (faceState) {
        DrawToolButtonFace(canvas, r, state, this);
        caption = GetToolButtonTextColor(state, this);
      }
      break;
    case kxbsHeaderSection:
      // The style's header-cell face, with its own right and bottom edge lines (they show
      // inside the edit at every density; see docs/limits.md).
      DrawHeaderSection(canvas, r, state, this);
      caption = GetHeaderTextColor(state, this);
      break;
    case kxbsUpSpinButton: DrawUpButton(canvas, r, state, this, scale); break;
    case kxbsDownSpinButton: DrawDownButton(canvas, r, state, this, scale); break;
    case kxbsLeftSpinButton: DrawLeftButton(canvas, r, state, this, scale); break;
    case kxbsRightSpinButton: DrawRightButton(canvas, r, state, this, scale); break;
    case kxbsDropDownButton: DrawDropDownButton(canvas, r, state, this, scale, false); break;
    case kxbsCustomImage:
      customImage();
      caption = GetButtonTextColor(state, this);
      break;
    default: break;  // transparent, link, image over content and the rest: no face
  }

  // Ellipses go on every kind except the four spin kinds and the drop-down kind.
  if (button->ShowEllipses() && !IsSpinKind(kind) && kind != kxbsDropDownButton) {
    TColor c = caption;
    const bool toolKind = kind == kxbsToolButton || kind == kxbsToolButtonTransparent;
    // The native text colour replaces the caption colour for the transparent kind, for the
    // transparent push and tool kinds at rest (no face drawn), and for tool kinds under native
    // theming.
    if (kind == kxbsTransparent ||
        ((kind == kxbsPushButtonTransparent || kind == kxbsToolButtonTransparent) &&
         state == kxsNormal) ||
        (toolKind && !custom && themed))
      c = FTextColor;
    AssignCanvasFont(canvas, Font());
    canvas->Font()->SetColor(c);
    canvas->Brush()->SetStyle(bsClear);
    TRect tr = r;
    DrawTextW(canvas->Handle(), u"...", 3, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

  if (hasImage) {
    int index = button->ImageIndex();
    const int count = images->Count();
    // The pressed image needs the button held with the mouse on it, and the hot image needs the
    // mouse on it; an index out of range falls back to ImageIndex.
    if (button->Down && button->MouseIn && button->ImagePressedIndex() >= 0 &&
        button->ImagePressedIndex() < count)
      index = button->ImagePressedIndex();
    else if (button->MouseIn && button->ImageHotIndex() >= 0 && button->ImageHotIndex() < count)
      index = button->ImageHotIndex();
    // The image is centred: a rectangle at Left 80, 18 wide, with a 16-pixel image gives x = 80 +
    // 9 - 8 = 81.
    const int x = r.Left + r.Width() / 2 - images->Width() / 2;
    const int y = r.Top + r.Height() / 2 - images->Height() / 2;
    // When the pressed index equals the normal one, a press is shown by drawing that image at
    // alpha 200 instead.
    if (!enabled)
      DrawImageListGlyph(canvas, x, y, index, images, kxglDisabled);
    else if (state == kxsPressed && button->ImagePressedIndex() == button->ImageIndex())
      DrawImageWithAlpha(canvas, x, y, 200, index, images);
    else
      images->Draw(canvas, x, y, index);
  }
  // This kind's custom image comes last, over the face, the dots and the image.
  if (kind == kxbsCustomImageOverContent) customImage();
}

// ---- message routing -------------------------------------------------------------------------------

void TkxCustomEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_NCCALCSIZE: WMNCCalcSize(m); return;
    case WM_NCPAINT: WMNCPaint(m); return;
    case KXM_PAINTFRAME:
      if (BorderStyle() == bsSingle) {
        // The frame is painted into the sender's DC as a copy, with the DC's state restored
        // afterwards, and KXM_FRAMEPAINTED tells the sender it was drawn; without a single border
        // the message goes on to the host.
        TSavedDC saved(reinterpret_cast<HDC>(m.WParam));
        TPaintCopyMark copying(this);
        PaintFrame(reinterpret_cast<HDC>(m.WParam));
        m.Result = KXM_FRAMEPAINTED;
        return;
      }
      break;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC: CNCtlColor(m); return;
    case WM_MOVE:
      TCustomMaskEdit::Dispatch(m);
      // A transparent edit shows what lies behind it, which changes as it moves.
      if (FTransparent) RedrawEdit();
      return;
    case WM_PARENTBGCHANGED: RedrawEdit(); return;
    case CM_ENABLEDCHANGED:
      TCustomMaskEdit::Dispatch(m);
      // Enabling or disabling changes both the frame's colours and the client's colours.
      RedrawFrame();
      RedrawEdit();
      return;
    default: break;
  }
  TCustomMaskEdit::Dispatch(m);
}

}  // namespace kx
