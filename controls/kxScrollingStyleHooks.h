// The library's scrolling style hooks: TkxScrollingStyleHook lays two small windows of its own
// (TkxScrollWindow) exactly over a scrolling control's native scroll bars and paints the
// style's scroll bar parts in them, while every mouse message falls through to the control;
// the hook shows hot and pressed parts, leaves arrow and track clicks to the native bar and
// drags the thumb itself. TkxListBoxStyleHook, TkxTreeViewStyleHook and TkxScrollBoxStyleHook add
// the colours and the background of their controls.
#pragma once
#include <memory>

#include "host/themes/ScrollingStyleHook.h"

namespace vcl {
class TBitmap;
struct SCROLLINFO;
}

namespace kx {

// Which of a hook's two bars.
enum TkxScrollBarKind { kxsbkHorz, kxsbkVert };

// The base of the hooks of the library's scrolling controls: the native scroll bars are hidden
// under overlay windows (TkxScrollWindow) that paint them in the style.
class TkxScrollingStyleHook : public vcl::TScrollingStyleHook {
 public:
  // An overlay over one native bar: a child of the control's parent (a topmost pop-up in screen
  // coordinates for pop-up controls) that paints the hook's bar and is transparent to the mouse.
  class TkxScrollWindow : public vcl::TWinControl {
   public:
    // An overlay for `hook`'s horizontal or vertical bar; `popup` for a control that is a pop-up
    // window.
    TkxScrollWindow(TkxScrollingStyleHook* hook, TkxScrollBarKind kind, bool popup);
    // The hook whose bar the window paints.
    TkxScrollingStyleHook* StyleHook() const { return FStyleHook; }
    // Whether it covers the vertical bar.
    bool Vertical() const { return FVertical; }
    void Dispatch(vcl::TMessage& message) override;

   protected:
    void CreateParams(vcl::TCreateParams& params) override;

   private:
    TkxScrollingStyleHook* FStyleHook;
    bool FVertical;
    bool FPopup;
  };

  // The hook of `control`; the overlays are made at its first non-client paint.
  explicit TkxScrollingStyleHook(vcl::TWinControl* control);
  ~TkxScrollingStyleHook() override;

  // ---- geometry, in the control's window coordinates (0, 0 is its window's top left) -------
  // The styled bar: where the native bar is, W (H) across; empty while the bar is hidden.
  vcl::TRect ScrollRect(TkxScrollBarKind kind) const;
  // The arrow at the start (up, left) and at the end (down, right) of a bar.
  vcl::TRect StartButtonRect(TkxScrollBarKind kind) const;
  vcl::TRect EndButtonRect(TkxScrollBarKind kind) const;
  // The bar between its arrows.
  vcl::TRect TrackRect(TkxScrollBarKind kind) const;
  // The thumb: the native thumb, mapped onto the styled track when the native bar has another
  // width than the style's; empty without a thumb. Always inside the track.
  vcl::TRect SliderRect(TkxScrollBarKind kind) const;

  // The overlay windows (nullptr before the first non-client paint).
  TkxScrollWindow* ScrollWindow(TkxScrollBarKind kind) const {
    return kind == kxsbkVert ? FVertScrollWnd.get() : FHorzScrollWnd.get();
  }
  // The parts' states, for painting.
  vcl::TThemedScrollBar SliderState(TkxScrollBarKind kind) const;
  vcl::TThemedScrollBar StartState(TkxScrollBarKind kind) const;
  vcl::TThemedScrollBar EndState(TkxScrollBarKind kind) const;
  bool Dragging() const { return FLeftButtonDown; }

  // Repaints both overlays (nothing while they are being made or freed).
  virtual void RepaintScrollBars();
  // Paints one bar into dc, in the control's window coordinates.
  virtual void DrawScroll(vcl::HDC dc, TkxScrollBarKind kind);
  // The frame into a DC of the whole window: the style's border (the edit border with a client
  // edge, a window-frame line with a border) and, with both bars, the size box between them.
  // With the two bars this is what KXM_PAINTFRAME paints for a caller that copies the control.
  void PaintBorderToDC(vcl::HDC dc);

 protected:
  void WndProc(vcl::TMessage& message) override;
  void PaintNC(vcl::TCanvas& canvas) override;
  void PaintBackground(vcl::TCanvas& canvas) override;
  void MouseLeave() override;
  // A step of a thumb drag: the mouse at `cursor` (screen, along the bar). Hooks of controls
  // that scroll in their own way replace it.
  virtual void DragStep(TkxScrollBarKind kind, int cursor);
  // Follows the mouse at `cursor` with FScrollPos along the bar's range (stopping at the last
  // page); `si` is the bar's state before. False when the bar cannot or need not move.
  bool TrackThumb(TkxScrollBarKind kind, int cursor, vcl::SCROLLINFO& si);
  // Sets the dragged position on the bar and posts the control SB_THUMBTRACK with it.
  void PostThumbTrack(TkxScrollBarKind kind, int position);

  // Overlay windows: made when missing, hidden or moved over their bars.
  void UpdateScrollWindows();
  void ShowScrollWindows(bool show);
  void FreeScrollWindows();

  bool FIsPopupWindow = false;
  bool FIsMouseInScrolls = false;
  // The fractional position of the drag, where it began, and the cursor at the last step.
  float FScrollPos = 0;
  float FListPos = 0;
  int FPrevScrollPos = 0;
  TkxScrollBarKind FDragBar = kxsbkVert;

 private:
  struct TBarParts {
    vcl::TThemedScrollBar Slider, Start, End;
  };
  TBarParts& Parts(TkxScrollBarKind kind) { return kind == kxsbkVert ? FVert : FHorz; }
  const TBarParts& Parts(TkxScrollBarKind kind) const { return kind == kxsbkVert ? FVert : FHorz; }
  void ResetStates();
  // The native bar as the window manager reports it, in window coordinates.
  bool NativeBar(TkxScrollBarKind kind, vcl::SCROLLBARINFO& info, vcl::TRect& bar) const;
  int Metric(int index) const;
  // Where an overlay goes (its parent's client coordinates, or the screen for pop-ups).
  vcl::TRect PlacedRect(const vcl::TRect& windowRect) const;
  vcl::TPoint WindowPoint(vcl::TPoint screen) const;
  void HotTrack(vcl::TPoint windowPoint);
  bool PressAt(vcl::TPoint windowPoint, vcl::TMessage& message);
  void EndDrag(bool post);
  void ReleaseArrows(vcl::TPoint windowPoint);

  std::unique_ptr<TkxScrollWindow> FVertScrollWnd;
  std::unique_ptr<TkxScrollWindow> FHorzScrollWnd;
  TBarParts FVert{vcl::tsThumbBtnVertNormal, vcl::tsArrowBtnUpNormal, vcl::tsArrowBtnDownNormal};
  TBarParts FHorz{vcl::tsThumbBtnHorzNormal, vcl::tsArrowBtnLeftNormal, vcl::tsArrowBtnRightNormal};
  bool FLeftButtonDown = false;
  bool FInitingScrollBars = false;
  // The bar's image, reused by every paint.
  std::unique_ptr<vcl::TBitmap> FBuffer;
};

// List boxes: the list's colours (the reflected WM_CTLCOLORLISTBOX) in the style's list-box
// and list-item text colours; the items paint themselves, the hook erases only what lies below
// the last item (lists in columns erase as before), and a change of focus redraws the list at
// once so that the focused item's look never lags.
class TkxListBoxStyleHook : public TkxScrollingStyleHook {
 public:
  // Hooks the list box `control`.
  explicit TkxListBoxStyleHook(vcl::TWinControl* control);
  void UpdateColors() override;

 protected:
  void WndProc(vcl::TMessage& message) override;

 private:
  void EraseBelowItems(vcl::HDC dc);
};

// Tree views: the colours the control is given (TVM_SETBKCOLOR, TVM_SETTEXTCOLOR) become the
// style's tree-view colour and tree-item text colour; the tree erases itself.
class TkxTreeViewStyleHook : public TkxScrollingStyleHook {
 public:
  // Hooks the tree view `control`.
  explicit TkxTreeViewStyleHook(vcl::TWinControl* control);
  void UpdateColors() override;

 protected:
  void WndProc(vcl::TMessage& message) override;
};

// The library's scroll box and the pages that scroll like it: the box paints its own
// background (form background, tab-sheet body, images, wallpaper), so the hook never erases;
// the frame is redrawn when a scroll ends.
class TkxScrollBoxStyleHook : public TkxScrollingStyleHook {
 public:
  // Hooks the scroll box `control`.
  explicit TkxScrollBoxStyleHook(vcl::TWinControl* control);

 protected:
  void WndProc(vcl::TMessage& message) override;
};

// The library memo's hook: styled scroll bars over a memo that composes its own background, so
// the hook never takes over its erase.
class TkxMemoStyleHook : public TkxScrollingStyleHook {
 public:
  // Hooks the memo `control`.
  explicit TkxMemoStyleHook(vcl::TWinControl* control);

 protected:
  void WndProc(vcl::TMessage& message) override;
};

// Registers the hooks of the library's scrolling controls (scroll box, scroll bar, up-down, memo,
// rich edit) and takes them back: the start and end of the kxControls unit.
void RegisterKxScrollingStyleHooks();
void UnregisterKxScrollingStyleHooks();

}  // namespace kx
