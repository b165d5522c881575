// DefWindowProcW: the default handling of every message.
#include <algorithm>

#include "host/win/TitleBarInfo.h"
#include "host/win/UiState.h"
#include "host/win/WinHelp.h"
#include "host/win/WinEvent.h"
#include "host/win/WinInternal.h"

namespace vcl {

namespace {

// The system-timer id that WM_SYSTIMER treats as the caret's blink; every other id goes to the
// flash timer or to the active tracker of this window.
constexpr UINT_PTR kCaretTimer = 0xFFFF;

// A value v from 1 to COLOR_COUNT stands for system colour v - 1, so 1 gives the brush of colour
// 0; null, 0 or any larger value is taken as a real brush and returned unchanged.
HBRUSH ResolveBrush(HBRUSH b) {
  auto v = reinterpret_cast<std::uintptr_t>(b);
  if (v > 0 && v <= std::uintptr_t(COLOR_COUNT)) return GetSysColorBrush(int(v) - 1);
  return b;
}

// Used by WM_SETREDRAW with wParam 0 on a visible window; the cleared WS_VISIBLE bit is what a
// later WM_SETREDRAW with a nonzero wParam tests to switch redrawing back on.
void SetTreeRedraw(WindowObject* w) {
  // Redrawing off: nothing stays invalid, and the window counts as invisible until redrawing
  // is switched on again.
  ClearUpdates(w);
  w->Style &= ~WS_VISIBLE;
  SetPaintQueuedTree(w);
}

LRESULT DefSetCursor(WindowObject* w, WPARAM wp, LPARAM lp) {
  // Sign-extended, so negative hit-test codes such as HTERROR keep their value in the comparisons
  // below.
  short hit = SHORT(LOWORD(std::uintptr_t(lp)));
  UINT msg = HIWORD(std::uintptr_t(lp));
  if (w->Style & WS_CHILD) {
    // The sizing-border codes (HTLEFT through HTBOTTOMRIGHT) are answered by the child itself; for
    // any other code the parent chain gets the first say, and a nonzero answer means it set the
    // cursor.
    if (hit < HTLEFT || hit > HTBOTTOMRIGHT) {
      WindowObject* parent = w->Parent;
      if (parent && parent != Wm().Desktop && SendMessageW(parent, WM_SETCURSOR, wp, lp)) return 1;
    }
  }
  // A button press over HTERROR beeps, and the arrow is still set below.
  if (hit == HTERROR) {
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
        msg == WM_XBUTTONDOWN)
      MessageBeep(0);
  }
  // Hit codes not listed in the switch, such as HTCAPTION or HTERROR, get the arrow.
  int id = IDC_ARROW;
  switch (hit) {
    case HTCLIENT: {
      // The class cursor of the window under the pointer (wParam), which is not this one when
      // a child asked its parent first.
      WindowObject* under = Live(reinterpret_cast<HWND>(wp));
      HCURSOR c = (under ? under : w)->Class->Cursor;
      // Without a class cursor the current cursor is left as it is and 0 is returned.
      if (!c) return 0;
      SetCursor(c);
      return 1;
    }
    case HTLEFT:
    case HTRIGHT: id = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: id = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
    default: break;
  }
  SetCursor(LoadCursorW(nullptr, id));
  return 1;
}

// The non-client frame is drawn at the dc's origin; the client area and the children are then
// drawn shifted by the client rectangle's offset and clipped to it.
void DefPrint(WindowObject* w, HDC dc, LPARAM flags) {
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(w)) return;
  WindowLock lock(w);
  if (flags & PRF_NONCLIENT) DrawNonClient(w, dc);
  TRect c = ClientRectInWindow(w);
  // Saved so the viewport offset and the clip set here are undone at the end, whatever the
  // messages sent in between do to the dc.
  int saved = SaveDC(dc);
  OffsetViewportOrgEx(dc, c.Left, c.Top, nullptr);
  IntersectClipRect(dc, 0, 0, c.Width(), c.Height());
  if (flags & PRF_ERASEBKGND) SendMessageW(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // Each sent message can destroy the window, so Live is checked again before every further step.
  if (Live(w) && (flags & PRF_CLIENT))
    SendMessageW(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
  if (Live(w) && (flags & PRF_CHILDREN)) {
    // A copy, since a child's WM_PRINT handler can add or remove children while the loop runs.
    std::vector<WindowObject*> kids = w->Children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      WindowObject* k = *it;
      if (!Live(k) || !(k->Style & WS_VISIBLE)) continue;
      int s2 = SaveDC(dc);
      OffsetViewportOrgEx(dc, k->WindowRect.Left, k->WindowRect.Top, nullptr);
      IntersectClipRect(dc, 0, 0, k->WindowRect.Width(), k->WindowRect.Height());
      // PRF_CHECKVISIBLE is dropped because WS_VISIBLE was already checked above; PRF_NONCLIENT is
      // added so each child draws its own frame too.
      SendMessageW(k, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                   (flags & ~PRF_CHECKVISIBLE) | PRF_NONCLIENT);
      RestoreDC(dc, s2);
    }
  }
  RestoreDC(dc, saved);
}

// The text colour is always the window-text colour; buttons, dialogs, statics and message boxes
// get the face colour, scroll bars the scroll-bar colour, and edits and list boxes the window
// colour. The returned brush has the same colour as the background set on the dc.
LRESULT DefCtlColor(UINT msg, HDC dc) {
  int back = COLOR_WINDOW;
  switch (msg) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORMSGBOX: back = COLOR_3DFACE; break;
    case WM_CTLCOLORSCROLLBAR: back = COLOR_SCROLLBAR; break;
    default: break;
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(back));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

// One flag for all windows: set when Alt goes down, cleared by any other key, so an Alt key-up
// with the flag still set means Alt was pressed alone.
bool gAltAlone = false;

}  // namespace

// Drops the update region and the pending erase, frame and internal-paint requests of w and of
// every descendant, depth first.
void ClearUpdates(WindowObject* w) {
  if (w->Update) {
    cairo_region_destroy(w->Update);
    w->Update = nullptr;
  }
  w->EraseNeeded = w->FrameNeeded = w->InternalPaint = false;
  SetPaintQueued(w);
  for (WindowObject* c : w->Children) ClearUpdates(c);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WindowObject* w = Live(hwnd);
  // Destroyed or unknown handles get 0, as does every message not listed below.
  if (!w) return 0;
  WinState& s = Wm();
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      // A null name leaves the text as it already is.
      if (cs && cs->lpszName) w->Text = cs->lpszName;
      return 1;
    }
    case WM_NCCALCSIZE: return DefNcCalcSize(w, wp, lp);
    case WM_NCHITTEST: return DefNcHitTest(w, LParamToPoint(lp));
    case WM_GETTITLEBARINFOEX: return DefTitleBarInfo(hwnd, lp);
    case WM_NCPAINT: DefNcPaint(w, reinterpret_cast<HRGN>(wp)); return 0;
    case WM_NCACTIVATE:
      // lParam -1 stores the new active state without redrawing the frame.
      if (lp != -1) DefNcActivate(w, wp != 0);
      else w->NcActive = wp != 0;
      return 1;
    case WM_NCLBUTTONDOWN: return DefNcLButtonDown(w, wp, lp);
    case WM_NCLBUTTONDBLCLK: return DefNcLButtonDblClk(w, wp, lp);
    case WM_NCMOUSEMOVE: return DefNcMouseMove(w, wp, lp);
    case WM_NCMOUSELEAVE: DefNcMouseLeave(w); return 0;
    case WM_NCRBUTTONUP:
      // The screen point of the click is passed on unchanged as the context-menu position.
      if (wp == HTCAPTION || wp == HTSYSMENU)
        SendMessageW(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w), lp);
      return 0;
    case WM_RBUTTONUP: {
      TPoint p = LParamToPoint(lp);
      // WM_RBUTTONUP carries client coordinates, while WM_CONTEXTMENU needs screen coordinates.
      ClientToScreen(w, &p);
      SendMessageW(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w), PointToLParam(p));
      return 0;
    }
    case WM_POPUPSYSTEMMENU:
      // Sent by whoever opens the system menu (an icon click, a right click on the caption, a
      // style hook's menu bar): x in the low word, y in the high word, screen coordinates.
      TrackSystemMenuAt(w, LParamToPoint(lp));
      return 0;
    case WM_CONTEXTMENU:
      // An lParam of -1 carries no point, so no hit test is done and the message bubbles like the
      // ones below.
      if (!(w->Style & WS_CHILD) && reinterpret_cast<HWND>(wp) == HWND(w) && lp != -1) {
        // A right click on the caption or the icon of a top-level window: its system menu.
        LRESULT hit = SendMessageW(w, WM_NCHITTEST, 0, lp);
        if (hit == HTCAPTION || hit == HTSYSMENU) {
          SendMessageW(w, WM_POPUPSYSTEMMENU, 0, lp);
          return 0;
        }
      }
      [[fallthrough]];
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_GESTURE:  // unanswered gestures go to the parent, up to the top-level window
    case WM_HELP:
    case WM_APPCOMMAND:
      // Children pass these on to their parent and return its answer; the chain stops below the
      // desktop and the message root, which answer 0.
      if (w->Style & WS_CHILD) {
        WindowObject* p = w->Parent;
        if (p && p != s.Desktop && p != s.MessageRoot) return SendMessageW(p, msg, wp, lp);
      }
      return 0;
    case WM_SYSCOMMAND: return DefSysCommand(w, wp, lp);

    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint alone, so a window that paints nothing still has its invalid area
      // dealt with.
      BeginPaint(w, &ps);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = ResolveBrush(w->Class->Background);
      // 0 tells the caller that nothing was erased, either because there is no class background or
      // because no dc was given.
      if (!b || !wp) return 0;
      HDC dc = reinterpret_cast<HDC>(wp);
      TRect r;
      GetClipBox(dc, &r);
      // Only the dc's clip box is filled, not the whole client area.
      WmFillRect(dc, r, b);
      return 1;
    }
    case WM_PRINT: DefPrint(w, reinterpret_cast<HDC>(wp), lp); return 0;
    case WM_PRINTCLIENT: return 0;
    // WS_VISIBLE doubles as the redraw flag, so the on and off branches each act only when the
    // state actually changes.
    case WM_SETREDRAW:
      if (wp) {
        if (!(w->Style & WS_VISIBLE)) {
          w->Style |= WS_VISIBLE;
          SetPaintQueuedTree(w);  // what became invalid meanwhile in the children
        }
      } else if (w->Style & WS_VISIBLE) {
        SetTreeRedraw(w);
      }
      return 0;
    case WM_SYNCPAINT:
      RedrawWindowInternal(w, nullptr, RDW_ERASENOW | RDW_ALLCHILDREN);
      return 0;

    case WM_SETTEXT: {
      const Char* t = reinterpret_cast<const Char*>(lp);
      w->Text = t ? String(t) : String();
      // The title of a top-level window is also set on its desktop window.
      if (IsTopLevel(w) && w->Surface) wm::Port().SetTitle(w->Surface->Id, w->Text);
      // The frame is redrawn only when every bit of WS_CAPTION is set.
      if ((w->Style & WS_CAPTION) == WS_CAPTION) RedrawFrameNow(w);
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, w, OBJID_WINDOW, CHILDID_SELF);
      return 1;
    }
    case WM_GETTEXT: {
      // wParam is the buffer size in characters, terminator included. For example, the text
      // "Hello" with wParam 4 copies "Hel", terminates it and returns 3.
      if (wp == 0 || !lp) return 0;
      auto* buf = reinterpret_cast<Char*>(lp);
      size_t n = std::min<size_t>(w->Text.size(), size_t(wp) - 1);
      std::copy_n(w->Text.data(), n, buf);
      buf[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->Text.size());
    case WM_GETICON: return reinterpret_cast<LRESULT>(wp == ICON_BIG ? w->IconBig : w->IconSmall);
    case WM_SETICON: {
      // Any wParam other than ICON_BIG selects the small-icon slot; the previous icon is returned
      // to the caller.
      HICON& slot = wp == ICON_BIG ? w->IconBig : w->IconSmall;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lp);
      if ((w->Style & WS_CAPTION) == WS_CAPTION) RedrawFrameNow(w);
      return reinterpret_cast<LRESULT>(old);
    }

    case WM_CLOSE: DestroyWindow(w); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return 1;
    case WM_SETCURSOR: return DefSetCursor(w, wp, lp);
    case WM_MOUSEACTIVATE:
      if (w->Style & WS_CHILD) {
        WindowObject* p = w->Parent;
        if (p && p != s.Desktop && p != s.MessageRoot) {
          LRESULT r = SendMessageW(p, WM_MOUSEACTIVATE, wp, lp);
          if (r) return r;
        }
      }
      // A top-level window with WS_EX_NOACTIVATE is not activated by clicks; otherwise it is
      // activated. This is reached only when no parent answered with a nonzero value.
      return (TopLevelOf(w) && (TopLevelOf(w)->ExStyle & WS_EX_NOACTIVATE)) ? MA_NOACTIVATE
                                                                          : MA_ACTIVATE;
    case WM_ACTIVATE:
      // Focus is not moved into a minimised window.
      if (LOWORD(wp) != WA_INACTIVE && !(w->Style & WS_MINIMIZE)) SetFocus(w);
      return 0;
    case WM_CANCELMODE:
      EndMenuOf(w);
      // Tracking is cancelled only when the active tracker belongs to this window.
      if (s.ActiveTracker && s.ActiveTracker->Hwnd == w) CancelTracking();
      if (s.Capture == w) ReleaseCapture();
      return 0;

    case WM_WINDOWPOSCHANGING: {
      auto* p = reinterpret_cast<WINDOWPOS*>(lp);
      // Only resizable windows and top-level windows (neither popup nor child) are limited, and
      // never while minimised; maximised windows pass through unclamped.
      if (p && !(p->flags & SWP_NOSIZE) &&
          ((w->Style & WS_THICKFRAME) || !(w->Style & (WS_POPUP | WS_CHILD))) &&
          !(w->Style & WS_MINIMIZE)) {
        MINMAXINFO mmi;
        GetMinMaxInfo(w, &mmi);
        if (!(w->Style & WS_MAXIMIZE)) {
          // The lower bound is capped at the maximum because std::clamp needs lo <= hi; with a
          // minimum of 200 and a maximum of 150, cx is clamped to 150.
          p->cx = std::clamp(p->cx, std::min(mmi.ptMinTrackSize.X, mmi.ptMaxTrackSize.X), mmi.ptMaxTrackSize.X);
          p->cy = std::clamp(p->cy, std::min(mmi.ptMinTrackSize.Y, mmi.ptMaxTrackSize.Y), mmi.ptMaxTrackSize.Y);
        }
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* p = reinterpret_cast<const WINDOWPOS*>(lp);
      if (!p) return 0;
      WindowLock lock(w);
      // The WORD casts keep only the low 16 bits, so negative coordinates arrive in two's
      // complement.
      if (!(p->flags & SWP_NOCLIENTMOVE))
        SendMessageW(w, WM_MOVE, 0, MAKELPARAM(WORD(w->ClientRect.Left), WORD(w->ClientRect.Top)));
      // The WM_MOVE handler can destroy the window. SWP_STATECHANGED sends WM_SIZE even when the
      // client size did not change.
      if (Live(w) && (!(p->flags & SWP_NOCLIENTSIZE) || (p->flags & SWP_STATECHANGED))) {
        if (w->Style & WS_MINIMIZE) {
          SendMessageW(w, WM_SIZE, SIZE_MINIMIZED, 0);
        } else {
          WPARAM kind = (w->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
          SendMessageW(w, WM_SIZE, kind,
                       MAKELPARAM(WORD(w->ClientRect.Width()), WORD(w->ClientRect.Height())));
        }
      }
      return 0;
    }
    case WM_DPICHANGED: {
      auto* r = reinterpret_cast<const TRect*>(lp);
      // Only top-level windows take the rectangle suggested for the new DPI.
      if (r && IsTopLevel(w))
        SetWindowPosInternal(w, nullptr, r->Left, r->Top, r->Width(), r->Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      return 0;
    }

    case WM_SYSKEYDOWN:
      if (wp == VK_MENU) {
        gAltAlone = true;
      } else {
        gAltAlone = false;
        // Bit 29 of lParam is set when Alt is held. The close command is posted rather than sent,
        // so it runs after the key message has been handled.
        if (wp == VK_F4 && (lp & (LPARAM(1) << 29))) {
          WindowObject* root = TopLevelOf(w);
          if (root) PostMessageW(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
      }
      return 0;
    case WM_KEYDOWN:
      gAltAlone = false;
      // F1 alone asks for help about the window with the focus.
      if (wp == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
          GetKeyState(VK_MENU) >= 0)
        SendHelpRequest(w);
      return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // A key-up of Alt pressed alone, or an F10 key-up arriving as a system key, opens the menu
      // of the top-level window with lParam 0.
      if ((wp == VK_MENU && gAltAlone) || (wp == VK_F10 && msg == WM_SYSKEYUP)) {
        gAltAlone = false;
        WindowObject* root = TopLevelOf(w);
        if (root) SendMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR: {
      gAltAlone = false;
      WindowObject* root = TopLevelOf(w);
      // The character goes to SC_KEYMENU as a menu mnemonic; Return, Escape and Tab are ignored.
      if (root && wp != VK_RETURN && wp != VK_ESCAPE && wp != VK_TAB)
        SendMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, wp);
      return 0;
    }

    case WM_SYSTIMER:
      if (wp == kCaretTimer)
        CaretBlink();
      else if (wp == kFlashTimer)
        FlashTick(w);
      else if (s.ActiveTracker && s.ActiveTracker->Hwnd == w)
        s.ActiveTracker->OnTimer(wp);
      return 0;

    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return DefCtlColor(msg, reinterpret_cast<HDC>(wp));

    case WM_VKEYTOITEM:
    // -1 answers both list-box queries without picking an item.
    case WM_CHARTOITEM: return -1;
    case WM_NOTIFYFORMAT: return 2;  // NFR_UNICODE
    case WM_QUERYUISTATE: return LRESULT(w->UiState);
    case WM_CHANGEUISTATE:
      if (w->Style & WS_CHILD) {
        WindowObject* p = w->Parent;
        if (p && p != s.Desktop && p != s.MessageRoot) return SendMessageW(p, msg, wp, lp);
      }
      // Reached only at the top of the chain, so the update message spreads down from there to
      // every descendant.
      SendMessageW(w, WM_UPDATEUISTATE, wp, lp);
      return 0;
    case WM_UPDATEUISTATE: {
      // The action is in the low word and the state bits are in the high word; any other action
      // leaves this window's state unchanged but still passes the message on to the children.
      WORD action = LOWORD(wp), bits = HIWORD(wp);
      if (action == UIS_SET) w->UiState |= bits;
      else if (action == UIS_CLEAR) w->UiState &= ~bits;
      // A copy, because handlers may change the list of children; children that have died since
      // the copy was made are skipped.
      std::vector<WindowObject*> kids = w->Children;
      for (WindowObject* k : kids)
        if (Live(k)) SendMessageW(k, WM_UPDATEUISTATE, wp, lp);
      return 0;
    }
    default: return 0;
  }
}

void SendHelpRequest(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  // Only the handle, the control id and the pointer position are filled in before WM_HELP is sent.
  HELPINFO info;
  info.hItemHandle = hwnd;
  info.iCtrlId = GetDlgCtrlID(hwnd);
  GetCursorPos(&info.MousePos);
  SendMessageW(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace vcl
