// A window asking for attention: the flash state kept in the window record, the caption
// inverted on the flash timer by WM_NCACTIVATE, and the top-level surface's urgency hint.
#include "host/win/Flash.h"

#include "host/gdi/LastError.h"
#include "host/win/DesktopPort.h"
#include "host/win/WinInternal.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

// Whether the window's caption is active in truth (rather than as a flash draws it).
bool ReallyActive(WindowObject* w) { return Live(Wm().Active) == w; }

void AskAttention(WindowObject* w, wm::Attention how) {
  WindowObject* top = TopLevelOf(w);
  if (top && top->Surface && top->Surface->Id) wm::Port().SetAttention(top->Surface->Id, how);
}

// Draws the caption inverted or as it truly is.
void ShowCaption(WindowObject* w, bool inverted) {
  w->FlashInverted = inverted;
  const bool active = ReallyActive(w);
  if (w->NcActive != (inverted ? !active : active))
    SendMessageW(w, WM_NCACTIVATE, inverted ? !active : active, 0);
}

// Ends a FlashWindowEx flash: the caption as it truly is, the timer and the hint gone.
void StopFlash(WindowObject* w) {
  const DWORD flags = w->FlashFlags;
  w->FlashFlags = 0;
  w->FlashCount = 0;
  KillSystemTimer(w, kFlashTimer);
  WindowLock lock(w);
  if (w->FlashInverted && (flags & FLASHW_CAPTION)) ShowCaption(w, false);
  w->FlashInverted = false;
  if ((flags & FLASHW_TRAY) && Live(w)) AskAttention(w, wm::Attention::None);
}

}  // namespace

// A tick turns the caption over; a flash is counted when it comes back. Without FLASHW_TIMER
// the flashing ends after the flashes asked for.
void FlashTick(WindowObject* w) {
  if (!w->FlashFlags) {
    KillSystemTimer(w, kFlashTimer);
    return;
  }
  const bool ending = w->FlashInverted;
  if (ending && !(w->FlashFlags & FLASHW_TIMER) && w->FlashCount > 0) --w->FlashCount;
  if (ending && !(w->FlashFlags & FLASHW_TIMER) && w->FlashCount == 0) {
    StopFlash(w);
    return;
  }
  if (w->FlashFlags & FLASHW_CAPTION) {
    WindowLock lock(w);
    ShowCaption(w, !ending);
  } else {
    w->FlashInverted = !ending;
  }
}

void FlashOnForeground(WindowObject* w) {
  if ((w->FlashFlags & FLASHW_TIMERNOFG) != FLASHW_TIMERNOFG) return;
  WindowLock lock(w);
  StopFlash(w);
}

BOOL FlashWindowEx(const FLASHWINFO* info) {
  if (!info || info->cbSize != sizeof(FLASHWINFO)) return Fail(ERROR_INVALID_PARAMETER);
  WindowObject* w = WindowArg(info->hwnd);
  if (!w) return false;
  WindowLock lock(w);
  const BOOL was = w->NcActive;
  StopFlash(w);
  if (!Live(w)) return was;
  DWORD flags = info->dwFlags & (FLASHW_ALL | FLASHW_TIMERNOFG);
  // A window already in front has no foreground to wait for: it flashes the count asked for.
  if ((flags & FLASHW_TIMERNOFG) == FLASHW_TIMERNOFG && ReallyActive(w)) flags &= ~FLASHW_TIMERNOFG;
  if (!(flags & FLASHW_ALL) || (!(flags & FLASHW_TIMER) && info->uCount == 0)) return was;
  w->FlashFlags = flags;
  w->FlashCount = info->uCount;
  w->FlashTimeout = info->dwTimeout ? UINT(info->dwTimeout) : GetCaretBlinkTime();
  if (flags & FLASHW_TRAY)
    AskAttention(w, (flags & FLASHW_TIMER) ? wm::Attention::UntilFocused : wm::Attention::Briefly);
  if (!Live(w)) return was;
  SetSystemTimer(w, kFlashTimer, w->FlashTimeout);
  FlashTick(w);  // the first flash starts now
  return was;
}

BOOL FlashWindow(HWND hwnd, BOOL invert) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return false;
  WindowLock lock(w);
  const BOOL was = w->NcActive;
  if (invert) {
    ShowCaption(w, !w->FlashInverted);
    if (Live(w) && !ReallyActive(w)) AskAttention(w, wm::Attention::Briefly);
  } else if (w->FlashInverted) {
    ShowCaption(w, false);
  }
  return was;
}

}  // namespace vcl
