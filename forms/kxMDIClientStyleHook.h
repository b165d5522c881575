// The styled look of a multiple-document frame's client window: TkxMDIClientStyleHook paints the
// client's background with the style's window client element and stands in for the client's
// own scroll bars with scroll-bar controls and a size box in the style, laid over the client's
// right and bottom edges, shown by the client's own rule (children reaching beyond it, none
// while one is maximised) and scrolling every child.
#pragma once
#include <memory>

#include "host/win/WinTypes.h"

namespace vcl {
class TWinControl;
struct TMessage;
}  // namespace vcl

namespace kx {

// See the file's comment. Made by the form style hook of an MDI frame at its first showing
// (CheckFirstShowing) and freed with it.
class TkxMDIClientStyleHook {
 public:
  // Subclasses the client window of `form` (an fsMDIForm form whose client exists) and makes
  // the bars and the size box, hidden until the children need them.
  explicit TkxMDIClientStyleHook(vcl::TWinControl* form);
  ~TkxMDIClientStyleHook();
  TkxMDIClientStyleHook(const TkxMDIClientStyleHook&) = delete;
  TkxMDIClientStyleHook& operator=(const TkxMDIClientStyleHook&) = delete;

  // The bars follow the children: shown or hidden, placed over the client's edges, ranged.
  // Also run when the client recomputes its own bars (WM_MDICALCCHILDSCROLL).
  void UpdateScrollBars();

  // The subclassed client window.
  vcl::HWND ClientHandle() const { return FClient; }
  // The scroll-bar control along the client's bottom edge.
  vcl::HWND HorzScrollBar() const { return FHorz; }
  // The scroll-bar control along the client's right edge.
  vcl::HWND VertScrollBar() const { return FVert; }
  // The box in the corner between the two bars.
  vcl::HWND SizeBox() const { return FSizeBox; }

  // For a form style hook: makes `hook` when `form` is an MDI frame with its client and `msg`
  // shows it (WM_SHOWWINDOW, or WM_WINDOWPOSCHANGING with SWP_SHOWWINDOW); msg nullptr: when
  // the form is visible already (a hook made for a form on screen).
  static void CheckFirstShowing(std::unique_ptr<TkxMDIClientStyleHook>& hook, vcl::TWinControl* form,
                                const vcl::TMessage* msg);

 private:
  static vcl::LRESULT ClientProc(vcl::HWND h, vcl::UINT m, vcl::WPARAM wp, vcl::LPARAM lp, vcl::UINT_PTR id,
                                 vcl::DWORD_PTR ref);
  static vcl::LRESULT FormProc(vcl::HWND h, vcl::UINT m, vcl::WPARAM wp, vcl::LPARAM lp, vcl::UINT_PTR id,
                               vcl::DWORD_PTR ref);
  static vcl::LRESULT SizeBoxProc(vcl::HWND h, vcl::UINT m, vcl::WPARAM wp, vcl::LPARAM lp, vcl::UINT_PTR id,
                                  vcl::DWORD_PTR ref);
  void PaintBackground(vcl::HDC dc);
  void PaintSizeBox(vcl::HWND box);

  vcl::HWND FForm = nullptr;
  vcl::HWND FClient = nullptr;
  vcl::HWND FHorz = nullptr;
  vcl::HWND FVert = nullptr;
  vcl::HWND FSizeBox = nullptr;
  bool FThumbTracking = false;  // a thumb is dragged: the bars keep their range until it ends
  bool FUpdating = false;       // placing the bars moves windows that ask for this again
};

}  // namespace kx
