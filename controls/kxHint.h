// The hint component and its window. TkxHint shows a hint window on request: at the mouse
// cursor after the application's hint pause, at once at a point, or centred above or below a
// rectangle; optionally with a bold title and an image, optionally semi-transparent with a
// fade-in. Controls with hints of their own (buttons inside edits, caption buttons) hold a
// TkxHint and call it. With ActiveForApplication, TkxHintWindow also becomes the application's
// hint window class, so the ordinary control hints are painted the same way.
#pragma once
#include <cstdint>

#include "host/vcl/Hints.h"

namespace vcl {
class TBitmap;
class TCanvas;
class TCustomImageList;
class TCustomStyleServices;
class TTimer;
}  // namespace vcl

namespace kx {

class TkxHint;

// The hint window. Only the top-left corner of the rectangles passed in counts: the window
// sizes itself to its text (and title and image), stays clear of the work area's right and
// bottom edges, never takes the activation or the focus, and paints in the style of the control
// it is shown for.
class TkxHintWindow : public vcl::THintWindow {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden hint window owned by `owner`.
  explicit TkxHintWindow(vcl::TComponent* owner);
  ~TkxHintWindow() override;

  // A plain hint at rect's top-left. A window the application made (through HintWindowClass)
  // takes its settings from the first ActiveForApplication TkxHint of the main form, shows
  // nothing without one, and puts its top GetHintCursorMargin below the cursor. A component's
  // window whose component holds a title or an image list shows the extended hint instead.
  void ActivateHint(const vcl::TRect& rect, vcl::StringView hint) override;
  // A plain hint centred on rect horizontally, its bottom at rect's top (top) or its top at
  // rect's bottom.
  void ActivateHintFromRect(const vcl::TRect& rect, vcl::StringView hint, bool top);
  // A hint with a bold title (none when empty) and image imageIndex of images (none when
  // images is nullptr or the index is out of range) at rect's top-left.
  void ActivateHintEx(const vcl::TRect& rect, vcl::StringView title, vcl::StringView hint,
                      int imageIndex, vcl::TCustomImageList* images);
  // Hides the window and stops its fade.
  void ReleaseHandle() override;

  // The window's size for the current caption: plain, or with title and image.
  vcl::TSize CalcHintSize();
  vcl::TSize CalcHintSizeEx();

  // Painted with title and image (set by ActivateHintEx, cleared by the plain operations).
  bool ExtendedStyle() const { return FExtendedStyle; }
  // The component whose settings apply (nullptr for an application window before its first
  // show, or after its component was freed).
  TkxHint* HintComponent() const { return FHint; }
  // Whether the window serves the application's hints.
  bool AppHint() const { return AppHintFlag; }
  // The layered alpha the fade has reached.
  int AnimationAlpha() const { return FAnimationAlpha; }

  void Dispatch(vcl::TMessage& message) override;

  // The timer of the fade-in, and its interval in milliseconds.
  static constexpr std::uintptr_t kAnimationTimer = 10;
  static constexpr unsigned kAnimationInterval = 30;  // see kAnimationTimer

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void Paint() override;
  void PaintEx(vcl::TCanvas* canvas, vcl::TCustomStyleServices* services);
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

  TkxHint* FHint = nullptr;
  bool AppHintFlag = false;

 private:
  friend class TkxHint;
  void SetHintComponent(TkxHint* hint);
  void SetImages(vcl::TCustomImageList* images);
  // Algorithms of a show: the layered style reset, the font and the caption (false without a
  // component), then placing, showing and fading in at `pos` with `size`.
  bool PrepareShow(vcl::StringView hint);
  void ShowAt(vcl::TPoint pos, vcl::TSize size);
  void AnimationTick();
  // The screen's hint font at the pixel density of the hint's monitor (the active form's, else
  // the one under the cursor).
  void ApplyHintFont(vcl::TFont* font) const;
  // Pixels for a length given at 96 DPI, at the density the hint is shown at.
  int Scaled(int value) const;
  // Measures text with the window's font (bold for a title); DT_CALCRECT from an empty rect.
  vcl::TSize MeasureText(vcl::StringView text, bool bold);
  bool HasImage() const;
  // The background and the text colour of the style (or of the classic look).
  void PaintBackground(vcl::TCanvas* canvas, vcl::TCustomStyleServices* services,
                       vcl::TColor& textColor);
  void PaintEdge(vcl::TCanvas* canvas, vcl::TCustomStyleServices* services);

  bool FOldAlphaBlend = false;
  int FAnimationStep = 0;
  int FAnimationAlpha = 0;
  bool FExtendedStyle = false;
  int FPPI = 96;  // density of the current show
  vcl::String FTitle;
  int FImageIndex = 0;
  vcl::TCustomImageList* FImages = nullptr;
};

// The hint component. Delayed requests wait Application.HintPause on one timer, then show and
// hide again after Application.HintHidePause; a new request replaces a pending one; HideHint
// cancels and hides.
class TkxHint : public vcl::TComponent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hint component owned by `owner`, not shown and not the application's hint window class.
  explicit TkxHint(vcl::TComponent* owner);
  ~TkxHint() override;

  // Delayed, at the cursor.
  void ActivateHint(vcl::StringView hint);
  // Delayed, centred above (top) or below fromRect (screen coordinates).
  void ActivateHint(const vcl::TRect& fromRect, vcl::StringView hint, bool top);
  // At once, plain, with the window's top-left at p.
  void ActivateHint(vcl::TPoint p, vcl::StringView hint);
  // Delayed, at the cursor, with a bold title and image imageIndex of images.
  void ActivateHintEx(vcl::StringView title, vcl::StringView hint, int imageIndex,
                      vcl::TCustomImageList* images);
  // At once, with title and image, at p.
  void ActivateHintEx(vcl::TPoint p, vcl::StringView title, vcl::StringView hint, int imageIndex,
                      vcl::TCustomImageList* images);
  // Cancels a pending request and hides the window.
  void HideHint();
  bool IsVisible() const;

  // Makes TkxHintWindow the application's hint window class (not while designing); the class
  // the application had comes back when no component with the setting is left.
  bool ActiveForApplication() const { return FActiveForApplication; }
  void SetActiveForApplication(bool value);
  // The marker that stands for a line break in hint texts ("@@"; empty: none).
  const vcl::String& LineSeparator() const { return FLineSeparator; }
  void SetLineSeparator(vcl::StringView value) { FLineSeparator = vcl::String(value); }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool value) { FAlphaBlend = value; }
  vcl::Byte AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(vcl::Byte value) { FAlphaBlendValue = value; }
  bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
  void SetAlphaBlendAnimation(bool value) { FAlphaBlendAnimation = value; }

  // The component's own window.
  TkxHintWindow* HintWindow() const { return HW; }
  // Whether a delayed show or the automatic hide is pending.
  bool Pending() const;
  // The cursor margin used for the last hint shown at the cursor.
  int CursorHeight() const { return FCursorHeight; }

  // The text with every occurrence of separator replaced by a line feed and a carriage return
  // (one line break when measured and drawn); an empty separator replaces nothing.
  static vcl::String ReplaceLineSeparators(vcl::StringView text, vcl::StringView separator);

 protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

  vcl::String FHintTitle;
  int FHintImageIndex = 0;
  vcl::TCustomImageList* FHintImageList = nullptr;
  int FCursorHeight = 0;

 private:
  friend class TkxHintWindow;
  enum class TRequest { Cursor, CursorEx, FromRect };
  void Request(TRequest kind, vcl::StringView hint);
  void SetHintImageList(vcl::TCustomImageList* images);
  void ShowTimerTick(vcl::TObject* sender);
  void HideTimerTick(vcl::TObject* sender);

  bool FAlphaBlend = false;
  vcl::Byte FAlphaBlendValue = 255;
  bool FAlphaBlendAnimation = false;
  vcl::TTimer* HintTimer = nullptr;  // one timer for every request, owned
  vcl::String HintText;
  vcl::String FLineSeparator = u"@@";
  vcl::TRect FromRect;
  bool Top = false;
  TRequest FRequest = TRequest::Cursor;
  TkxHintWindow* HW = nullptr;
  bool FActiveForApplication = false;
};

// The number of scan lines from the current cursor's hot spot down to the last scan line its
// mask covers (never below 0), scaled to the active form's monitor (else the cursor's);
// SM_CYCURSOR when the cursor's mask cannot be read.
int GetHintCursorMargin();

// The first TkxHint with ActiveForApplication owned by the application's main form.
TkxHint* FindApplicationHint();

// Registers TkxHint and TkxHintWindow with the streaming system.
void RegisterKxHintClasses();

}  // namespace kx
