// TkxHitTestWnd: the invisible frame around a shadowed borderless form (TkxStyledForm with
// DWMClientShadow and DWMClientShadowHitTest). It lies just outside the form, a few pixels wide,
// answers the resize hit tests there and hands each size change of a drag on to the form.
#pragma once
#include "host/win/WinTypes.h"

namespace kx {

class TkxStyledForm;

// The resize frame of a shadowed borderless form: a top-level window without parent or owner,
// shaped as a ring BorderSize pixels wide around the form's bounds. It draws nothing that shows
// (alpha 0 until the form makes it hit-testable with alpha 1) and never takes the activation.
class TkxHitTestWnd {
 public:
  // Creates the (hidden) window for AStyledForm's form.
  explicit TkxHitTestWnd(TkxStyledForm* AStyledForm);
  ~TkxHitTestWnd();
  TkxHitTestWnd(const TkxHitTestWnd&) = delete;
  TkxHitTestWnd& operator=(const TkxHitTestWnd&) = delete;

  // The window (nullptr if it could not be made).
  vcl::HWND Handle() const { return FHandle; }
  // The ring's width in pixels: 5 at 100 %, worked out again by UpdatePosition from the styled
  // form's scale.
  int BorderSize() const { return FBorderSize; }
  // Whether the user is dragging one of its edges (from the press until the size loop ends).
  bool Dragging() const { return FDragging; }
  // Whether it is shown.
  bool Visible() const;
  // Places it around the form (the form's bounds grown by BorderSize) and shows it, directly
  // behind the form when the form is active. Nothing while dragging or while the form is hidden.
  void UpdatePosition();
  // Bounds (X, Y, W, H) proposed for the frame window during a drag, turned into the form's:
  // shrunk by BorderSize and kept within the form's size constraints (the edge opposite the one
  // being dragged stays put when a constraint clips).
  void UpdateFormPosition(int& X, int& Y, int& W, int& H) const;
  // Hides it and makes it transparent to the mouse again (alpha 0).
  void Hide();
  // Makes it take the mouse (alpha 1): the form's timer does this a moment after showing it.
  void SetHitTestable();

 private:
  static vcl::LRESULT WindowProc(vcl::HWND h, vcl::UINT msg, vcl::WPARAM wp, vcl::LPARAM lp);
  vcl::LRESULT Message(vcl::UINT msg, vcl::WPARAM wp, vcl::LPARAM lp);
  vcl::LRESULT HitTest(vcl::TPoint screen) const;
  void UpdateRegion();
  void FollowDrag();

  TkxStyledForm* FStyledForm;
  vcl::HWND FHandle = nullptr;
  int FBorderSize = 5;
  bool FDragging = false;
  // The edge being dragged (a hit-test code), and whether a size change is being handed on.
  vcl::LRESULT FDragEdge = 0;
  bool FApplying = false;
};

// The timer (of the frame window) that places it again 50 ms after a drag.
constexpr std::uintptr_t kxHitTestAfterDragTimer = 1;

}  // namespace kx
