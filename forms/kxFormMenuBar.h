// The styled main menu bar as a form style hook carries it: TkxFormMenuBar, the one wiring of
// TkxMainMenuBarStyleHook into a form hook, shared by the styled form's hook (kxFormStyleHook.h)
// and the plain form hook with a bar (kxMenuBarFormStyleHook.h). The bar exists exactly while
// the form has a main menu with items; its rows are taken from the top of the client area in
// WM_NCCALCSIZE (GetMenuHeight, the one row rule of the bar), it is painted after the frame,
// hit as HTMENU, gets the non-client mouse in bar coordinates, performs its pending
// activations at the next non-client left press, takes SC_KEYMENU (Alt, F10, Alt+letter,
// Alt+Space) and leaves menu mode when the form loses the activation. The bar is laid out and
// drawn at the window's density (GetDpiForWindow), whatever density the frame is drawn at.
// The same wiring carries what an MDI frame's hook adds below the caption: the styled client
// (TkxMDIClientStyleHook, made at the frame's first showing) and the children's moves reported
// to the frame (KXM_MDICHILDMOVED).
#pragma once
#include <memory>

#include "forms/kxMainMenuBarStyleHook.h"

namespace vcl {
class TFormStyleHook;
struct TMessage;
struct TAccessibleInfo;
}  // namespace vcl

namespace kx {

class TkxMDIClientStyleHook;

// Sent by an MDI child's hook to the frame when the child moved, was sized (maximised,
// restored, minimised), shown, hidden or destroyed: wParam the child, lParam 1 when it is
// being hidden or destroyed. The frame's hook shows the child's buttons in its bar exactly
// while a child is maximised.
constexpr vcl::UINT KXM_MDICHILDMOVED = 1324;

// See the file's comment.
class TkxFormMenuBar {
 public:
  // hook: the form hook carrying the bar (the class deriving from this one).
  explicit TkxFormMenuBar(vcl::TFormStyleHook* hook);
  virtual ~TkxFormMenuBar();
  TkxFormMenuBar(const TkxFormMenuBar&) = delete;
  TkxFormMenuBar& operator=(const TkxFormMenuBar&) = delete;

  // The bar (nullptr while the form has none).
  TkxMainMenuBarStyleHook* MenuBar() const { return FMenuBar.get(); }
  // An MDI frame's emulated client scroll bars follow its children again.
  void RecalcMDIScrollBars();

 protected:
  // The bar is made or let go of as the form's menu is now.
  void UpdateMenuBar();
  // After the frame's WM_NCCALCSIZE: `window` is the window rectangle proposed, `client` what
  // the frame left; the bar's rows go from the top of `client`, which shrinks by them.
  void ReserveMenuBar(const vcl::TRect& window, vcl::TRect& client);
  // Whether a screen point lies on the bar (HTMENU).
  bool MenuBarContains(vcl::TPoint screen) const;
  // The non-client mouse, activation and SC_KEYMENU: true when the bar took the message (its
  // result is set and the hook marked it handled).
  bool MenuBarMessage(vcl::TMessage& msg);
  void PaintMenuBar(vcl::TCanvas& canvas);
  // The form's description (WM_GETOBJECT): the menu bar the window lists reads as this bar
  // lays out and runs it.
  void DescribeMenuBar(vcl::TAccessibleInfo& info);
  // Called first for every message, whether the frame follows the style or not: an MDI
  // frame's client takes its styled look at the frame's first showing; an MDI child's moves
  // and sizes go to its frame (KXM_MDICHILDMOVED), and the frame's hook takes them (the bar's
  // MDI buttons, the client's emulated scroll bars).
  void MDIFrameMessage(const vcl::TMessage& msg);

 private:
  vcl::TPoint BarPoint(vcl::TPoint screen) const;

  vcl::TFormStyleHook* FHook;
  std::unique_ptr<TkxMainMenuBarStyleHook> FMenuBar;
  std::unique_ptr<TkxMDIClientStyleHook> FMDIClientHook;  // an MDI frame's client, once shown
};

}  // namespace kx
