// TkxMemo: the host's multi-line edit with the library's look. Every visible change is composed
// in one memory bitmap kept between paints (the background: a fill or the image beneath the
// memo, a state image, a wallpaper and the prompt; then the native text painted transparently,
// or while disabled the shown lines drawn by the memo itself) and copied to the window in one
// step. Under a custom style its scroll bars are the scrolling style hook's.
#pragma once
#include <memory>

#include "host/vcl/Edits.h"

namespace vcl {
class TBitmap;
class TCanvas;
}  // namespace vcl

namespace kx {

class TkxCustomImageCollection;

// The library's multi-line edit (see the file comment).
class TkxMemo : public vcl::TCustomMemo {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An opaque memo without prompt or images.
  explicit TkxMemo(vcl::TComponent* owner);
  ~TkxMemo() override;

  // Opaque over translucent form backgrounds (a layered window) on Windows 10 build 17134 and
  // later. Default false.
  bool FluentUIOpaque() const { return FFluentUIOpaque; }
  void SetFluentUIOpaque(bool v);
  // A hint drawn where the text would start while the memo is empty; empty for none.
  const vcl::String& PromptText() const { return FPromptText; }
  void SetPromptText(const vcl::String& v) { StoreAndInvalidate(FPromptText, v); }
  // The prompt's colour; clNone (the default) takes a greyed text colour of the style.
  vcl::TColor PromptTextColor() const { return FPromptTextColor; }
  void SetPromptTextColor(vcl::TColor v) { StoreAndInvalidate(FPromptTextColor, v); }
  // Hides the prompt while the memo has the focus. Default false.
  bool HidePromptTextIfFocused() const { return FHidePromptTextIfFocused; }
  void SetHidePromptTextIfFocused(bool v) { FHidePromptTextIfFocused = v; }
  // A collection whose image WallpaperIndex is drawn over the background in every state, after the
  // custom background image (free-notified); nullptr or -1 for none.
  TkxCustomImageCollection* Wallpapers() const { return FWallpapers; }
  void SetWallpapers(TkxCustomImageCollection* v);
  int WallpaperIndex() const { return FWallpaperIndex; }
  void SetWallpaperIndex(int v) { StoreAndInvalidate(FWallpaperIndex, v); }
  // Shows what lies beneath the memo instead of its colour. Default false.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  // The collection the background images come from (free-notified); nullptr for none.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* v);
  // The image of CustomImages stretched over the background when the memo is normal, hot (pointer
  // over it or focused) and disabled; -1 (the default) or an index out of range draws none.
  int CustomBackgroundImageNormalIndex() const { return FCustomBackgroundImageNormalIndex; }
  void SetCustomBackgroundImageNormalIndex(int v) { StoreAndInvalidate(FCustomBackgroundImageNormalIndex, v); }
  int CustomBackgroundImageHotIndex() const { return FCustomBackgroundImageHotIndex; }
  void SetCustomBackgroundImageHotIndex(int v) { StoreAndInvalidate(FCustomBackgroundImageHotIndex, v); }
  int CustomBackgroundImageDisabledIndex() const { return FCustomBackgroundImageDisabledIndex; }
  void SetCustomBackgroundImageDisabledIndex(int v) { StoreAndInvalidate(FCustomBackgroundImageDisabledIndex, v); }
  // Under a custom style the text takes Font's colour mapped into the style's palette instead of
  // the style's edit text colour. Default false.
  bool UseFontColorToStyleColor() const { return FUseFontColorToStyleColor; }
  void SetUseFontColorToStyleColor(bool v) { StoreAndInvalidate(FUseFontColorToStyleColor, v); }

  // The captured image beneath the memo (only while Transparent).
  vcl::TBitmap* ParentBackgroundBuffer() const { return ParentBGBuffer.get(); }
  // Compositions so far (each is one copy to the window).
  int CompositionCount() const { return FCompositions; }

  // A buffered full redraw of the client area (nothing without a window, while hidden or
  // inside Lines.BeginUpdate).
  void RedrawMemo();

  // Answers the native edit's colour requests with the text colour of the style (see
  // UseFontColorToStyleColor) over a transparent background; the rest goes to the host memo.
  void Dispatch(vcl::TMessage& message) override;

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void CreateWnd() override;
  void Change() override;
  void CNCommand(vcl::TMessage& message) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void WndProc(vcl::TMessage& message) override;
  void LinesUpdateState(bool updating) override;

  bool FStopDraw = false;        // a composition is running
  bool FStopGetParentBG = false;  // reuse the captured image
  bool FSizeChanging = false;     // inside WM_SIZE

 private:
  template <class T>
  void StoreAndInvalidate(T& field, T value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }
  bool IsFluentUIOpaqueActive() const;
  bool PaintFocused() const;
  // Composes the client area, or only `area` of it (the rest of the window stays as shown).
  void ComposeInto(vcl::HDC target, const vcl::TRect* area = nullptr);
  void DrawBackground(vcl::TCanvas* canvas);
  void DrawPrompt(vcl::TCanvas* canvas);
  void DrawDisabledLines(vcl::TCanvas* canvas);
  void CaptureParent();
  // Redraws reusing the captured image: the client area, or only `area` of it.
  void RedrawKeepingBackground(const vcl::TRect* area = nullptr);
  void Redraw(const vcl::TRect* area);
  void WMPaint(vcl::TMessage& m) override;
  void WMEraseBkgnd(vcl::TMessage& m) override;
  void MouseWheel(vcl::TMessage& m);

  std::unique_ptr<vcl::TBitmap> ParentBGBuffer;
  std::unique_ptr<vcl::TBitmap> FPaintBuffer;
  TkxCustomImageCollection* FWallpapers = nullptr;
  int FWallpaperIndex = -1;
  bool FTransparent = false;
  TkxCustomImageCollection* FCustomImages = nullptr;
  int FCustomBackgroundImageNormalIndex = -1;
  int FCustomBackgroundImageHotIndex = -1;
  int FCustomBackgroundImageDisabledIndex = -1;
  int FSelLen = 0;
  int FSelPos = 0;
  bool FUseFontColorToStyleColor = false;
  vcl::String FPromptText;
  vcl::TColor FPromptTextColor = vcl::clNone;
  bool FHidePromptTextIfFocused = false;
  bool FFluentUIOpaque = false;
  bool FInSystemPaint = false;
  int FWheelDelta = 0;  // the wheel's turn not yet worth a line
  int FCompositions = 0;
  int FKeyDepth = 0;  // inside the handling of a key message
  // What a key's handling asked to be composed once it is done: the rows the edit marked as
  // changed (the text changed), or the whole client area.
  enum class TPendingRedraw : unsigned char { None, ChangedRows, Whole };
  TPendingRedraw FRedrawPending = TPendingRedraw::None;
};

// Registers the memo's classes (and the host's edit classes) for window descriptions.
void RegisterKxMemoClasses();

}  // namespace kx
