// The hint component and its window: requests and their timer, the window's sizing, placing,
// fade-in and painting, the cursor margin, and the switch of the application's hint window
// class.
#include "controls/kxHint.h"

#include <algorithm>
#include <vector>

#include "draw/kxStyleUtils.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/themes/ThemedElements.h"
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Screen.h"
#include "host/vcl/Timers.h"
#include "host/win/PlatformFacts.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// The components that switched the application's hint window class, and the class the
// application had before the first of them did.
std::vector<TkxHint*>& ApplicationHints() {
  // Never destroyed, so LeaveApplicationHints, called from every ~TkxHint, still finds a valid
  // list however late a component is freed.
  static auto* list = new std::vector<TkxHint*>;  // process lifetime
  return *list;
}
// Saved only by the first component to join an empty list, and only when the class was not already
// TkxHintWindow; nullptr again once restored.
const TClass* gHostHintWindowClass = nullptr;

// Drops `hint` from the list; a hint that is not in it changes nothing, so calling this twice is
// harmless.
void LeaveApplicationHints(TkxHint* hint) {
  auto& list = ApplicationHints();
  auto it = std::find(list.begin(), list.end(), hint);
  if (it == list.end()) return;
  list.erase(it);
  // Only the last component to leave restores the class, and only while the class is still
  // TkxHintWindow; a class set by other code in the meantime is left alone. THintWindow stands in
  // when no class was saved.
  if (list.empty() && HintWindowClass == &TkxHintWindow::Class) {
    HintWindowClass = gHostHintWindowClass ? gHostHintWindowClass : &THintWindow::Class;
    gHostHintWindowClass = nullptr;
  }
}

// The monitor of the active form, or nullptr without one.
TMonitor* ActiveFormMonitor() {
  TCustomForm* form = Screen->ActiveForm();
  // A form without a handle counts as none, so asking for its monitor never creates a window.
  if (!form || !form->HandleAllocated()) return nullptr;
  return Screen->MonitorFromWindow(form->Handle());
}

// The monitor a hint is shown on: the active form's, else the one under the cursor (hints
// also show while no form of the application is active).
TMonitor* HintMonitor() {
  if (TMonitor* m = ActiveFormMonitor()) return m;
  TPoint p;
  // nullptr when the cursor position cannot be read.
  return GetCursorPos(&p) ? Screen->MonitorFromPoint(p) : nullptr;
}

// The pixel density the hint is shown at: that of its monitor, else the screen's.
int HintPPI() {
  TMonitor* m = HintMonitor();
  return m ? m->PixelsPerInch() : Screen->PixelsPerInch();
}

// The work area a hint is kept in (see TkxHintWindow::ShowAt).
TRect HintWorkArea() {
  // Tried in order: the active form's monitor, the visible main form's monitor, then the whole
  // primary screen as Screen reports it.
  if (TMonitor* m = ActiveFormMonitor()) return m->WorkareaRect();
  TCustomForm* main = Application->MainForm();
  if (main && main->Visible() && main->HandleAllocated())
    if (TMonitor* m = Screen->MonitorFromWindow(main->Handle())) return m->WorkareaRect();
  return TRect(0, 0, Screen->Width(), Screen->Height());
}

// The control the hint is for: the one under the cursor (whose hint it is), else the active
// form; the hint is painted in its style.
const TControl* HintStyleSource() {
  TPoint p;
  if (GetCursorPos(&p))
    if (TControl* c = FindDragTarget(p, true)) return c;
  // May be nullptr, which gives the hint an empty style name.
  return Screen->ActiveForm();
}

// N of the cursor margin: the stretch's length less one, less one for each byte from its start
// whose pixel bits all equal the fill (bits past the mask's width in a row do not count).
int CountMaskBytes(const BYTE* bytes, int length, int rowBytes, int width, BYTE fill) {
  // `n` starts at the index of the last byte and drops by one per matching leading byte, so a
  // stretch wholly equal to the fill gives 0 (the last byte is never tested). Example: 32-pixel
  // rows (4 bytes), 128 bytes, the first 40 all 0xFF: the loop stops at byte 40 with n = 127 - 40
  // = 87.
  int n = length - 1;
  for (int i = 0; n > 0; ++i, --n) {
    // The byte's place in its row, times 8, is the column of its first pixel.
    int firstPixel = (i % rowBytes) * 8;
    int pixels = std::clamp(width - firstPixel, 0, 8);
    // Example: width 20, rowBytes 4: byte 2 starts at pixel 16, has 4 pixels and masks 0xF0; byte
    // 3 is padding with 0 pixels, masks 0x00 and always matches.
    BYTE used = BYTE(0xFF00 >> pixels);  // the byte's leading `pixels` bits
    if ((bytes[i] & used) != (fill & used)) break;
  }
  return n;
}

}  // namespace

// ---- the cursor margin ---------------------------------------------------------------------

int GetHintCursorMargin() {
  // Kept when the cursor's mask cannot be read.
  int result = GetSystemMetrics(SM_CYCURSOR);
  ICONINFO info;
  if (GetIconInfo(GetCursor(), &info)) {
    // GetIconInfo hands back bitmaps the caller must delete; the guard deletes them on every path
    // out.
    TFinally deleteBitmaps([&info] {
      if (info.hbmMask) DeleteObject(info.hbmMask);
      if (info.hbmColor) DeleteObject(info.hbmColor);
    });
    auto header = std::make_unique<BITMAPINFO>();
    // Only a 1-bit mask of positive width is read; anything else keeps the system cursor height.
    if (GetDIBits(nullptr, info.hbmMask, 0, 0, nullptr, header.get(), DIB_RGB_COLORS) > 0 &&
        header->bmiHeader.biBitCount == 1 && header->bmiHeader.biWidth > 0) {
      const int width = header->bmiHeader.biWidth;
      // abs() also accepts a header that reports top-down rows.
      const int height = std::abs(header->bmiHeader.biHeight);
      header->bmiHeader.biHeight = height;  // bottom-up: the AND mask's rows come last
      // Rows are padded to whole 32-bit words: width 20 gives 4 bytes, width 48 gives 8.
      const int rowBytes = ((width + 31) / 32) * 4;
      std::vector<BYTE> bits(size_t(rowBytes) * size_t(height));
      // Only a copy of every row is used.
      if (GetDIBits(nullptr, info.hbmMask, 0, UINT(height), bits.data(), header.get(),
                    DIB_RGB_COLORS) == height) {
        // The AND mask is square, but never longer than the bitmap.
        const int rows = std::min(width, height);
        const int length = rows * rowBytes;
        // In bottom-up order the last `length` bytes are the bitmap's top `rows` rows, so the scan
        // starts at the mask's bottom row and climbs.
        const BYTE* andMask = bits.data() + bits.size() - size_t(length);
        // A set AND bit leaves the screen pixel unchanged, so 0xFF bytes are transparent rows
        // below the shape.
        int n = CountMaskBytes(andMask, length, rowBytes, width, 0xFF);
        // A mask drawn wholly by inversion: its XOR mask, just before, shows the shape.
        if (n == 0 && height >= 2 * width)
          n = CountMaskBytes(andMask - length, length, rowBytes, width, 0x00);
        // Bytes become the top-down index of the lowest drawn row, measured from the hot spot and
        // never negative. Example: n = 87, rowBytes 4, hot spot row 0: margin 21.
        result = std::max(0, n / rowBytes - int(info.yHotspot));
      }
    }
  }
  // Scaled from the screen's density to the hint monitor's: 20 at 96 on a 144 monitor gives 30.
  if (TMonitor* m = HintMonitor()) result = MulDiv(result, m->PixelsPerInch(), Screen->PixelsPerInch());
  return result;
}

TkxHint* FindApplicationHint() {
  // Only components owned directly by the main form are searched; the first one with
  // ActiveForApplication wins.
  TCustomForm* main = Application->MainForm();
  if (!main) return nullptr;
  for (int i = 0; i < main->ComponentCount(); ++i)
    if (auto* hint = dynamic_cast<TkxHint*>(main->Components(i)))
      if (hint->ActiveForApplication()) return hint;
  return nullptr;
}

// ---- TkxHintWindow -------------------------------------------------------------------------

TkxHintWindow::TkxHintWindow(TComponent* owner) : THintWindow(owner) {}

TkxHintWindow::~TkxHintWindow() {
  // The fade timer belongs to the handle, so it is stopped while the handle still exists.
  if (HandleAllocated()) KillTimer(Handle(), kAnimationTimer);
  // Both setters drop the free notifications this window asked for.
  SetHintComponent(nullptr);
  SetImages(nullptr);
}

void TkxHintWindow::CreateParams(TCreateParams& params) {
  THintWindow::CreateParams(params);
  params.Style &= ~WS_BORDER;  // the edge is part of the painting
}

void TkxHintWindow::SetHintComponent(TkxHint* hint) {
  if (FHint == hint) return;
  // The component's own window is owned by it; any other window watches its component.
  if (FHint && FHint != Owner()) FHint->RemoveFreeNotification(this);
  FHint = hint;
  if (FHint && FHint != Owner()) FHint->FreeNotification(this);
}

void TkxHintWindow::SetImages(TCustomImageList* images) {
  if (FImages == images) return;
  // The image list tells this window when it is freed, so FImages never outlives it.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = images;
  if (FImages) FImages->FreeNotification(this);
}

void TkxHintWindow::Notification(TComponent* component, TOperation operation) {
  THintWindow::Notification(component, operation);
  if (operation != opRemove) return;
  // A freed image list leaves the hint without its image; the repaint shows that.
  if (component == FImages) {
    FImages = nullptr;
    Invalidate();
  }
  if (component == FHint) {
    // An application window looks its component up again at the next show.
    FHint = nullptr;
    // Takes the window down, which also stops the fade timer through ReleaseHandle below.
    ReleaseHandle();
  }
}

// Design pixels at 96 to the hint's density: 6 at 144 gives 9.
int TkxHintWindow::Scaled(int value) const { return MulDiv(value, FPPI, 96); }

void TkxHintWindow::ApplyHintFont(TFont* font) const {
  TFont* hintFont = Screen->HintFont();
  font->Assign(hintFont);
  // The screen's hint font keeps the density it was made for (the system's at that time),
  // whatever the monitors are now.
  font->SetHeight(MulDiv(hintFont->Height(), FPPI, hintFont->PixelsPerInch()));
}

TSize TkxHintWindow::MeasureText(StringView text, bool bold) {
  // A 1x1 bitmap gives a canvas to measure on without the window's own handle.
  TBitmap probe(1, 1);
  TCanvas* canvas = probe.Canvas();
  ApplyHintFont(canvas->Font());
  if (bold) {
    TFontStyles style = canvas->Font()->Style();
    style.Include(fsBold);
    canvas->Font()->SetStyle(style);
  }
  TRect r(0, 0, 0, 0);
  // DT_CALCRECT only grows `r` to the text; without DT_SINGLELINE each line break counts, so the
  // height covers every line.
  DrawTextW(canvas->Handle(), text, &r, DT_CALCRECT | DT_NOPREFIX);
  return {r.Width(), r.Height()};
}

bool TkxHintWindow::HasImage() const {
  // An index outside the list is shown as no image rather than failing.
  return FImages && FImageIndex >= 0 && FImageIndex < FImages->Count();
}

TSize TkxHintWindow::CalcHintSize() {
  TSize text = MeasureText(Caption(), false);
  // Example at 96: text 100x16 gives a window of 106x20.
  return {text.cx + Scaled(6), text.cy + Scaled(4)};
}

TSize TkxHintWindow::CalcHintSizeEx() {
  TSize text = MeasureText(Caption(), false);
  int w = text.cx, h = text.cy, titleHeight = 0;
  if (!FTitle.empty()) {
    TSize title = MeasureText(FTitle, true);
    titleHeight = title.cy;
    // The title sits above the text with 10 design pixels between them.
    h += title.cy + Scaled(10);
    w = std::max(w, title.cx);
  }
  if (HasImage()) {
    w += FImages->Width() + Scaled(10);
    // Example at 96: text 100x16, bold title 60x16, 16x16 images: h = 42, w = 126, window 132x46.
    h = std::max(h, FImages->Height() + titleHeight + Scaled(5));
  } else {
    w += Scaled(4);
  }
  return {w + Scaled(6), h + Scaled(4)};
}

bool TkxHintWindow::PrepareShow(StringView hint) {
  // Without a component there are no settings, and the caller shows nothing.
  if (!FHint) return false;
  HWND h = Handle();
  // Cleared whenever alpha is on now or was on at the last show, so a hint that dropped AlphaBlend
  // is opaque again; ShowAt sets it once more when needed.
  if (FHint->AlphaBlend() || FOldAlphaBlend)
    SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
  FOldAlphaBlend = FHint->AlphaBlend();
  // Read before the font and every Scaled size, so all of them follow the monitor the hint appears
  // on now.
  FPPI = HintPPI();
  ApplyHintFont(Font());
  SetCaption(TkxHint::ReplaceLineSeparators(hint, FHint->LineSeparator()));
  // The style of the control the hint is for (an application window has it set already).
  if (!AppHintFlag) {
    const TControl* source = HintStyleSource();
    SetStyleName(source ? StringView(EffectiveStyleName(source)) : StringView());
  }
  return true;
}

void TkxHintWindow::ShowAt(TPoint pos, TSize size) {
  TRect r(pos.X, pos.Y, pos.X + size.cx, pos.Y + size.cy);
  // Off the work area's right or bottom edge the window goes to the other side of the point,
  // each once.
  TRect work = HintWorkArea();
  // Example: work area right at 1920, point at 1850, width 200: the window moves to 1648..1848,
  // ending 2 pixels left of the point. The left and top edges are not checked.
  if (r.Right > work.Right) r.Offset(-(size.cx + 2), 0);
  if (r.Bottom > work.Bottom) r.Offset(0, -(size.cy + 2));
  HWND h = Handle();
  // A fade still running from the last show would otherwise keep raising the new window's alpha.
  KillTimer(h, kAnimationTimer);
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
  const bool fade = FHint->AlphaBlend() && FHint->AlphaBlendAnimation();
  if (FHint->AlphaBlend()) {
    SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | LONG(WS_EX_LAYERED));
    // A fading window starts fully transparent; otherwise it starts at its final value.
    SetLayeredWindowAttributes(h, 0, fade ? 0 : FHint->AlphaBlendValue(), LWA_ALPHA);
  }
  // HWND_TOPMOST with SWP_NOACTIVATE keeps the hint above other windows without taking the
  // activation; SWP_NOSIZE keeps the size set just before.
  SetWindowPos(h, HWND_TOPMOST, r.Left, r.Top, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  FVisible = true;
  FShowing = true;  // so that hiding takes it down again
  Invalidate();
  if (fade) {
    FAnimationAlpha = 0;
    // Example: value 255 steps by 36, reaching 252 after seven ticks and 255 on the eighth; values
    // below 7 step by 1.
    FAnimationStep = std::max(1, FHint->AlphaBlendValue() / 7);
    SetTimer(h, kAnimationTimer, kAnimationInterval, nullptr);
  } else {
    // Records the final opacity; a window that is not layered counts as 255.
    FAnimationAlpha = FHint->AlphaBlend() ? FHint->AlphaBlendValue() : 255;
  }
}

void TkxHintWindow::AnimationTick() {
  // Without a handle there is no window to fade; the timer went with it.
  if (!HandleAllocated()) return;
  if (!FHint) {
    KillTimer(Handle(), kAnimationTimer);
    return;
  }
  const int target = FHint->AlphaBlendValue();
  FAnimationAlpha = std::min(FAnimationAlpha + FAnimationStep, target);
  Invalidate();
  SetLayeredWindowAttributes(Handle(), 0, Byte(FAnimationAlpha), LWA_ALPHA);
  // Stopped once the target is reached or the window was hidden mid-fade.
  if (FAnimationAlpha >= target || !IsWindowVisible(Handle())) KillTimer(Handle(), kAnimationTimer);
}

void TkxHintWindow::ActivateHint(const TRect& rect, StringView hint) {
  // Reset first, so even a call that shows nothing leaves Paint on the plain layout.
  FExtendedStyle = false;
  if (!FHint) {
    // Made by the application: the settings of its ActiveForApplication component.
    SetHintComponent(FindApplicationHint());
    AppHintFlag = true;
  }
  if (!FHint) return;
  TPoint pos = rect.TopLeft();
  if (AppHintFlag) {
    TPoint cursor;
    // Application windows keep the rectangle's x but drop below the cursor's shape.
    if (GetCursorPos(&cursor)) pos.Y = cursor.Y + GetHintCursorMargin();
  }
  // For a component's own window, a title or image list left by TkxHint::ActivateHintEx selects
  // the extended layout.
  if (!AppHintFlag && (!FHint->FHintTitle.empty() || FHint->FHintImageList)) {
    ActivateHintEx(rect, FHint->FHintTitle, hint, FHint->FHintImageIndex, FHint->FHintImageList);
    return;
  }
  FTitle.clear();
  // Also drops the free notification on an earlier hint's image list.
  SetImages(nullptr);
  if (!PrepareShow(hint)) return;
  ShowAt(pos, CalcHintSize());
}

void TkxHintWindow::ActivateHintEx(const TRect& rect, StringView title, StringView hint,
                                   int imageIndex, TCustomImageList* images) {
  // Set before the component check, so a call that shows nothing still switches Paint to the
  // extended layout.
  FExtendedStyle = true;
  if (!FHint) return;
  FTitle = String(title);
  FImageIndex = imageIndex;
  SetImages(images);
  if (!PrepareShow(hint)) return;
  ShowAt(rect.TopLeft(), CalcHintSizeEx());
}

void TkxHintWindow::ActivateHintFromRect(const TRect& rect, StringView hint, bool top) {
  FExtendedStyle = false;
  if (!FHint) return;
  FTitle.clear();
  SetImages(nullptr);
  if (!PrepareShow(hint)) return;
  TSize size = CalcHintSize();
  // Integer division rounds toward zero, as for negative widths.
  int left = rect.Left + rect.Width() / 2 - size.cx / 2;
  // Above the rectangle its bottom edge meets rect.Top; otherwise it starts at rect.Bottom.
  int y = top ? rect.Top - size.cy : rect.Bottom;
  ShowAt({left, y}, size);
}

void TkxHintWindow::ReleaseHandle() {
  // The fade timer is tied to the handle and must stop before the handle goes.
  if (HandleAllocated()) KillTimer(Handle(), kAnimationTimer);
  THintWindow::ReleaseHandle();
}

void TkxHintWindow::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      // Everything, the edge included, is drawn by Paint.
      message.Result = 1;
      return;
    case WM_TIMER:
      THintWindow::Dispatch(message);
      // The base class handles the message first; the fade then advances on the animation timer's
      // ticks.
      if (message.WParam == kAnimationTimer) AnimationTick();
      return;
    default: break;
  }
  THintWindow::Dispatch(message);
}

void TkxHintWindow::PaintBackground(TCanvas* canvas, TCustomStyleServices* services,
                                    TColor& textColor) {
  TRect client = ClientRect();
  if (!StyleServicesEnabled(services)) {
    // The classic look: the application's hint colour.
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    return;
  }
  TRect area = client;
  // The element is drawn 4 pixels past each side; for the styled element it is clipped to the
  // client.
  area.Inflate(4, 4);
  HDC dc = canvas->Handle();
  // The system style on systems whose major version is above 5 uses the tooltip element.
  if (services->IsSystemStyle() && TOSVersion::Major() > 5) {
    services->DrawElement(dc, TCustomStyleServices::GetElementDetails(tttStandardNormal), area,
                          &client, FPPI);
    return;
  }
  auto details = TCustomStyleServices::GetElementDetails(thHintNormal);
  auto elementColor = [&](TElementColor kind, TColor fallback) {
    TColor c;
    // A colour the style lacks, or gives as clNone, falls back to the system's.
    if (!services->GetElementColor(details, kind, c) || c == clNone) return fallback;
    return c;
  };
  TColor from = services->ColorToRGB(elementColor(ecGradientColor1, clInfoBk));
  TColor to = services->ColorToRGB(elementColor(ecGradientColor2, clInfoBk));
  auto vertex = [](int x, int y, TColor color) {
    COLORREF c = COLORREF(color);
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    // TRIVERTEX channels are 16-bit; shifting by 8 puts the byte in the high half: 0xFF becomes
    // 0xFF00.
    v.Red = COLOR16(GetRValue(c) << 8);
    v.Green = COLOR16(GetGValue(c) << 8);
    v.Blue = COLOR16(GetBValue(c) << 8);
    return v;
  };
  TRIVERTEX v[2] = {vertex(area.Left, area.Top, from), vertex(area.Right, area.Bottom, to)};
  GRADIENT_RECT mesh{0, 1};
  // A vertical gradient from the first colour at the top to the second at the bottom.
  GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  TColor text;
  if (services->GetElementColor(details, ecTextColor, text) && text != clNone)
    textColor = services->ColorToRGB(text);
}

void TkxHintWindow::PaintEdge(TCanvas* canvas, TCustomStyleServices* services) {
  TRect r = ClientRect();
  if (!StyleServicesEnabled(services)) {
    // Without styles, the system's raised outer edge.
    DrawEdge(canvas->Handle(), &r, BDR_RAISEDOUTER, BF_RECT);
    return;
  }
  // The style's raised outer edge of a window: light at the top and left, shadow at the
  // bottom and right.
  auto details = TCustomStyleServices::GetElementDetails(twWindowRoot);
  auto color = [&](TElementColor kind, TColor system) {
    TColor c;
    if (!services->GetElementColor(details, kind, c) || c == clNone) c = system;
    // GetSystemColor lets the style map a system colour to its own.
    return services->ColorToRGB(services->GetSystemColor(c));
  };
  TColor light = color(ecEdgeHighLightColor, clBtnHighlight);
  TColor shadow = color(ecEdgeShadowColor, clBtnShadow);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(light);
  canvas->FillRect(TRect(r.Left, r.Top, r.Right, r.Top + 1));
  canvas->FillRect(TRect(r.Left, r.Top, r.Left + 1, r.Bottom));
  canvas->Brush()->SetColor(shadow);
  canvas->FillRect(TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  canvas->FillRect(TRect(r.Right - 1, r.Top, r.Right, r.Bottom));
}

void TkxHintWindow::Paint() {
  TRect client = ClientRect();
  if (client.IsEmpty()) return;
  // Painting goes to a bitmap and reaches the screen in one Draw, avoiding flicker.
  TBitmap buffer(client.Width(), client.Height());
  TCanvas* canvas = buffer.Canvas();
  TCustomStyleServices* services = ControlStyleServices(this);
  ApplyHintFont(canvas->Font());
  TColor textColor = Screen->HintFont()->Color();
  // Under a style, system colour values become real RGB.
  if (services) textColor = services->ColorToRGB(textColor);
  PaintBackground(canvas, services, textColor);
  canvas->Font()->SetColor(textColor);
  // Clear, so text does not paint its own background over the gradient.
  canvas->Brush()->SetStyle(bsClear);
  if (FExtendedStyle) {
    PaintEx(canvas, services);
  } else {
    TRect r = client;
    // The text starts 2 design pixels in; CalcHintSize left 6 across and 4 down around it.
    r.Left += Scaled(2);
    r.Top += Scaled(2);
    DrawTextW(canvas->Handle(), Caption(), &r,
              DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
  }
  // Last, so the fills above cannot cover it.
  PaintEdge(canvas, services);
  Canvas()->Draw(0, 0, &buffer);
}

void TkxHintWindow::PaintEx(TCanvas* canvas, TCustomStyleServices*) {
  HDC dc = canvas->Handle();
  TRect content = ClientRect();
  bool hasTitle = !FTitle.empty();
  if (hasTitle) {
    TSize title = MeasureText(FTitle, true);
    TFontStyles style = canvas->Font()->Style();
    TFontStyles bold = style;
    bold.Include(fsBold);
    canvas->Font()->SetStyle(bold);
    // The title's box at (5, 3), bold, sized by MeasureText so it is drawn on one line.
    TRect r(Scaled(5), Scaled(3), Scaled(5) + title.cx, Scaled(3) + title.cy);
    DrawTextW(dc, FTitle, &r, DT_NOPREFIX);
    canvas->Font()->SetStyle(style);
    // The space below the title (its height plus 7) is where the image and the text are centred.
    content.Top += title.cy + Scaled(7);
  }
  int textLeft = Scaled(5);
  if (HasImage()) {
    // The image is centred vertically in the content and placed 5 design pixels from the left.
    int y = content.Top + content.Height() / 2 - FImages->Height() / 2;
    FImages->Draw(canvas, Scaled(5), y, FImageIndex, true);
    textLeft = FImages->Width() + Scaled(10);
  }
  TSize text = MeasureText(Caption(), false);
  int top = content.Top + content.Height() / 2 - text.cy / 2;
  // With a title the text sits 2 design pixels higher.
  if (hasTitle) top -= Scaled(2);
  TRect r(textLeft, top, textLeft + text.cx, top + text.cy);
  DrawTextW(dc, Caption(), &r, DT_NOPREFIX);
}

// ---- TkxHint -------------------------------------------------------------------------------

TkxHint::TkxHint(TComponent* owner) : TComponent(owner) {
  // Owned by this component, so SetHintComponent asks no free notification of it.
  HW = new TkxHintWindow(this);
  HW->SetHintComponent(this);
  HintTimer = new TTimer(this);
  // Idle until a request starts it.
  HintTimer->SetEnabled(false);
}

TkxHint::~TkxHint() {
  // Leaving first restores the host's hint window class when this was the last user.
  LeaveApplicationHints(this);
  HintTimer->SetEnabled(false);
  SetHintImageList(nullptr);
  delete HW;
  HW = nullptr;
}

String TkxHint::ReplaceLineSeparators(StringView text, StringView separator) {
  String result(text);
  // An empty separator returns the text unchanged.
  if (separator.empty()) return result;
  static constexpr Char kBreak[] = {u'\n', u'\r'};
  for (size_t at = result.find(separator); at != String::npos;
       at = result.find(separator, at + 2))
    result.replace(at, separator.size(), kBreak, 2);
  return result;
}

void TkxHint::SetActiveForApplication(bool value) {
  FActiveForApplication = value;
  // At design time only the flag is stored; the class is not switched.
  if (value && !ComponentState().Contains(csDesigning)) {
    auto& list = ApplicationHints();
    // Already registered: nothing changes.
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    // Only the first registration saves the class to restore.
    if (list.empty() && HintWindowClass != &TkxHintWindow::Class) gHostHintWindowClass = HintWindowClass;
    list.push_back(this);
    HintWindowClass = &TkxHintWindow::Class;
  } else if (!value) {
    LeaveApplicationHints(this);
  }
}

void TkxHint::SetHintImageList(TCustomImageList* images) {
  if (FHintImageList == images) return;
  if (FHintImageList) FHintImageList->RemoveFreeNotification(this);
  FHintImageList = images;
  if (FHintImageList) FHintImageList->FreeNotification(this);
}

void TkxHint::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // A freed image list leaves the component with none.
  if (operation == opRemove && component == FHintImageList) FHintImageList = nullptr;
}

// False while there is no window.
bool TkxHint::IsVisible() const { return HW && HW->Visible(); }

// The same timer waits to show and then to hide, so this is also true while a shown hint counts
// down to hiding.
bool TkxHint::Pending() const { return HintTimer->Enabled(); }

void TkxHint::Request(TRequest kind, StringView hint) {
  // Stopped first, so a new request replaces any pending one and restarts the wait.
  HintTimer->SetEnabled(false);
  HintText = String(hint);
  FRequest = kind;
  // A negative HintPause counts as 0.
  HintTimer->SetInterval(Cardinal(std::max(0, Application->HintPause())));
  HintTimer->SetOnTimer(TNotifyEvent(this, &TkxHint::ShowTimerTick));
  HintTimer->SetEnabled(true);
}

void TkxHint::ActivateHint(StringView hint) {
  FHintTitle.clear();
  SetHintImageList(nullptr);
  // Cleared with the title and image list so the tick shows the plain hint.
  FHintImageIndex = 0;
  Request(TRequest::Cursor, hint);
}

void TkxHint::ActivateHint(const TRect& fromRect, StringView hint, bool top) {
  FHintTitle.clear();
  SetHintImageList(nullptr);
  FHintImageIndex = 0;
  // Kept for the tick, which shows relative to this rectangle.
  FromRect = fromRect;
  Top = top;
  Request(TRequest::FromRect, hint);
}

void TkxHint::ActivateHintEx(StringView title, StringView hint, int imageIndex,
                             TCustomImageList* images) {
  FHintTitle = String(title);
  FHintImageIndex = imageIndex;
  SetHintImageList(images);
  Request(TRequest::CursorEx, hint);
}

// Shown at once, without the timer and without the cursor margin.
void TkxHint::ActivateHint(TPoint p, StringView hint) {
  FHintTitle.clear();
  SetHintImageList(nullptr);
  HW->ActivateHint(TRect(p.X, p.Y, p.X, p.Y), hint);
}

void TkxHint::ActivateHintEx(TPoint p, StringView title, StringView hint, int imageIndex,
                             TCustomImageList* images) {
  // Shown at once; the title and images are not kept in the component.
  HW->ActivateHintEx(TRect(p.X, p.Y, p.X, p.Y), title, hint, imageIndex, images);
}

void TkxHint::ShowTimerTick(TObject*) {
  // Stopped at once so the handler runs only once per request.
  HintTimer->SetEnabled(false);
  if (FRequest == TRequest::FromRect) {
    HW->ActivateHintFromRect(FromRect, HintText, Top);
  } else {
    TPoint p;
    // Read at the tick, so the hint follows the cursor's position after the pause, not the
    // request's.
    GetCursorPos(&p);
    FCursorHeight = GetHintCursorMargin();
    TRect r(p.X, p.Y + FCursorHeight, p.X, p.Y + FCursorHeight);
    if (FRequest == TRequest::Cursor) HW->ActivateHint(r, HintText);
    else HW->ActivateHintEx(r, FHintTitle, HintText, FHintImageIndex, FHintImageList);
  }
  // The same timer hides the hint again.
  HintTimer->SetInterval(Cardinal(std::max(0, Application->HintHidePause())));
  // The handler is swapped to hiding; the next tick takes the hint down.
  HintTimer->SetOnTimer(TNotifyEvent(this, &TkxHint::HideTimerTick));
  HintTimer->SetEnabled(true);
}

// Runs after HintHidePause from the show.
void TkxHint::HideTimerTick(TObject*) { HideHint(); }

void TkxHint::HideHint() {
  // The timer is kept (this may run in its own handler): only stopped.
  HintTimer->SetEnabled(false);
  // A hint that is not showing keeps its title and image list.
  if (!HW->Visible()) return;
  HW->ReleaseHandle();
  FHintTitle.clear();
  SetHintImageList(nullptr);
  FHintImageIndex = 0;
}

// ---- class metadata ------------------------------------------------------------------------

const TClass TkxHintWindow::Class = TClass::Define<TkxHintWindow, THintWindow>(u"TkxHintWindow");

// The names and defaults under which the component's settings are stored in window descriptions;
// LineSeparator has no default.
const TClass TkxHint::Class = TClass::Define<TkxHint, TComponent>(u"TkxHint", [](auto& c) {
  c.Property(u"ActiveForApplication", &TkxHint::ActiveForApplication,
             &TkxHint::SetActiveForApplication)
      .Default(false);
  c.Property(u"LineSeparator", &TkxHint::LineSeparator, &TkxHint::SetLineSeparator);
  c.Property(u"AlphaBlend", &TkxHint::AlphaBlend, &TkxHint::SetAlphaBlend).Default(false);
  c.Property(u"AlphaBlendValue", &TkxHint::AlphaBlendValue, &TkxHint::SetAlphaBlendValue)
      .Default(255);
  c.Property(u"AlphaBlendAnimation", &TkxHint::AlphaBlendAnimation,
             &TkxHint::SetAlphaBlendAnimation)
      .Default(false);
});

// Makes both classes known by name, so they can be found when window descriptions are read.
void RegisterKxHintClasses() { RegisterClasses({&TkxHint::Class, &TkxHintWindow::Class}); }

}  // namespace kx
