// Focus, tab order and the keyboard: entering and leaving controls, dialog keys and
// accelerators, and the key step of the message loop.
#include <algorithm>

#include "host/vcl/ControlsInternal.h"

namespace vcl {

// ---- tab order ------------------------------------------------------------------------------------

int TWinControl::TabOrder() const {
  // Position of this control in its parent's FTabList, or -1 when it has no parent or is not
  // listed there; siblings share one list, so the index is the tab order.
  if (!FParent) return -1;
  const auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int v) {
  // While the control is being read its siblings may not be listed yet, so the value is only
  // stored and FixupTabList places it later.
  if (ComponentState().Contains(csReading)) {
    // Applied once the siblings are read (FixupTabList).
    FTabOrderValue = v;
    return;
  }
  if (!FParent) return;
  auto& list = FParent->FTabList;
  int cur = TabOrder();
  if (cur < 0) return;
  int count = int(list.size());
  // Out-of-range values are clamped, not rejected: with three siblings, SetTabOrder(10) moves the
  // control to index 2 and SetTabOrder(-5) to index 0.
  v = std::clamp(v, 0, count - 1);
  if (v == cur) return;
  // The insert index counts positions after the removal, so moving A from 0 to 2 in [A,B,C] gives
  // [B,C,A].
  list.erase(list.begin() + cur);
  list.insert(list.begin() + v, this);
}

void TWinControl::FixupTabList() {
  // The stored tab orders of children read from a description: stable, so equal or missing
  // values keep the reading order.
  std::vector<TWinControl*> read;
  // Only controls that stored a value of 0 or more ask for a slot; the others fill the gaps in
  // their list order.
  for (TWinControl* w : FTabList)
    if (w->FTabOrderValue >= 0) read.push_back(w);
  if (read.empty()) return;
  std::vector<TWinControl*> result(FTabList.size(), nullptr);
  std::stable_sort(read.begin(), read.end(),
                   [](TWinControl* a, TWinControl* b) { return a->FTabOrderValue < b->FTabOrderValue; });
  std::vector<TWinControl*> rest;
  for (TWinControl* w : FTabList)
    if (w->FTabOrderValue < 0) rest.push_back(w);
  for (TWinControl* w : read) {
    // Each control takes its requested index, capped to the last slot, or the next free slot after
    // it, wrapping to the first free slot from the start. Example with four children where A and B
    // ask for 1 and C for 9: A takes 1, B takes 2, C is capped to 3, and the unread child takes 0.
    size_t pos = std::min<size_t>(size_t(w->FTabOrderValue), result.size() - 1);
    while (pos < result.size() && result[pos]) ++pos;
    if (pos == result.size()) {
      pos = 0;
      while (result[pos]) ++pos;
    }
    result[pos] = w;
    // Reset so the stored value is applied only once.
    w->FTabOrderValue = -1;
  }
  size_t k = 0;
  for (TWinControl*& slot : result)
    if (!slot) slot = rest[k++];
  FTabList = std::move(result);
}

// Depth-first: each child is followed at once by all its descendants, so a container's contents
// come right after the container.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  for (TWinControl* w : FTabList) {
    list.push_back(w);
    w->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  auto found = std::find(list.begin(), list.end(), current);
  int count = int(list.size());
  // Without a current control the start sits just before the first candidate: forward starts at
  // the last index so the first step wraps to 0, backward starts at 0 so the first step wraps to
  // count-1.
  int start = found == list.end() ? (goForward ? count - 1 : 0) : int(found - list.begin());
  int i = start;
  // Each entry is tested at most once and the start itself last; with count 3 and start 1 going
  // forward the order is 2, 0, 1.
  do {
    if (goForward) {
      if (++i == count) i = 0;
    } else {
      if (i == 0) i = count;
      --i;
    }
    TWinControl* c = list[size_t(i)];
    // A candidate must be focusable, have FTabStop when checkTabStop is set, and be a direct child
    // when checkParent is set.
    if (c->CanFocus() && (!checkTabStop || c->FTabStop) && (!checkParent || c->FParent == this))
      return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // The parent check is on exactly when the tab-stop check is off, so moving without tab stops
  // stays among direct children.
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
    next->SetFocus();
}

void TWinControl::SelectFirst() {
  if (TWinControl* first = FindNextControl(nullptr, true, true, false)) first->SetFocus();
}

// ---- focus -------------------------------------------------------------------------------------------

bool TWinControl::CanFocus() const {
  // The root (a form) need not be shown yet; everything under it must be visible and enabled.
  if (!FParent) return FVisible && Enabled();
  return ctl::VisibleAndEnabledChain(this);
}

void TWinControl::SetFocus() {
  // Fails loudly rather than ignoring the request; the message names the control by Name, or by
  // class name when Name is empty.
  if (!CanFocus())
    throw EInvalidOperation(u"Cannot focus a disabled or invisible window ('" +
                            (Name().empty() ? String(ClassName()) : Name()) + u"')");
  ::vcl::SetFocus(Handle());
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

bool TWinControl::SetFocusedControl(TWinControl* control) {
  // While the form is being destroyed no enter or exit messages are sent.
  if (ComponentState().Contains(csDestroying)) return false;
  TWinControl* old = FEnteredControl;
  if (old == control) return true;
  FEnteredControl = control;
  // Leave the controls the focus no longer is in, innermost first (not the root itself).
  for (TWinControl* c = old; c && c != this && !(control && c->ContainsControl(control));
       c = c->FParent) {
    // CM_EXIT runs user handlers that may move the focus; if FEnteredControl changed, the newer
    // call has done the work and this one stops with false.
    c->Perform(CM_EXIT, 0, 0);
    if (FEnteredControl != control) return false;  // a handler moved the focus again
  }
  // Enter the controls above the new one, outermost first.
  if (control) {
    // The walk up from the old control stops at the first ancestor containing the new one; that
    // ancestor is neither exited nor entered. With no old control it is the root.
    TWinControl* common = old;
    while (common && common != this && !common->ContainsControl(control)) common = common->FParent;
    if (!common) common = this;
    std::vector<TWinControl*> chain;
    // Collected from inner to outer, then walked in reverse so outer controls get CM_ENTER before
    // inner ones.
    for (TWinControl* c = control; c && c != common; c = c->FParent) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      (*it)->Perform(CM_ENTER, 0, 0);
      if (FEnteredControl != control) return false;
    }
    // Every scrolling container between the control and the root scrolls to bring it into view.
    for (TWinControl* c = control->FParent; c && c != this; c = c->FParent)
      if (auto* s = dynamic_cast<TScrollingWinControl*>(c)) s->AutoScrollInView(control);
  }
  // Sent only after all exits and enters finished without the focus moving again.
  Perform(CM_FOCUSCHANGED, 0, LPARAM(control));
  return true;
}

void TWinControl::WMSetFocus(TMessage& m) {
  // The default handling runs first; then the root records this control as entered, which sends
  // the exit and enter messages. A root that gets the focus itself records nothing.
  DefaultHandler(m);
  if (ComponentState().Contains(csDestroying)) return;
  if (TWinControl* root = TopParent(); root && root != this) root->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& m) { DefaultHandler(m); }

void TWinControl::CMFocusChanged(TMessage& m) { Broadcast(m); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }
void TWinControl::DoEnter() { FOnEnter(this); }
void TWinControl::DoExit() { FOnExit(this); }

// ---- keys ----------------------------------------------------------------------------------------------

void TWinControl::KeyDown(Word& key, TShiftState shift) { FOnKeyDown(this, key, shift); }
void TWinControl::KeyUp(Word& key, TShiftState shift) { FOnKeyUp(this, key, shift); }
void TWinControl::KeyPress(Char& key) { FOnKeyPress(this, key); }

// Key preview: a root with it enabled sees the key first, and if its handler zeroes the key this
// control's handler never runs. The root != this test keeps the root from previewing its own keys.
bool TWinControl::DoKeyDown(TMessage& m) {
  TWinControl* root = TopParent();
  if (root && root != this && root->KeyPreviewEnabled() && root->DoKeyDown(m)) return true;
  // With csNoStdEvents no OnKey event runs and the key counts as unused.
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  Word key = KeyCharCode(m);
  KeyDown(key, KeyDataToShiftState(m.LParam));
  // The handler may change or zero the key; the value is written back so default handling sees it,
  // and a zero key counts as consumed.
  SetKeyCharCode(m, key);
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& m) {
  TWinControl* root = TopParent();
  if (root && root != this && root->KeyPreviewEnabled() && root->DoKeyUp(m)) return true;
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  Word key = KeyCharCode(m);
  KeyUp(key, KeyDataToShiftState(m.LParam));
  SetKeyCharCode(m, key);
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m) {
  TWinControl* root = TopParent();
  if (root && root != this && root->KeyPreviewEnabled() && root->DoKeyPress(m)) return true;
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  Char ch = Char(m.WParam);
  KeyPress(ch);
  m.WParam = ch;
  // The character travels in WParam; zero after the handler means it was consumed.
  return ch == 0;
}

void TWinControl::WMKeyMessage(TMessage& m) {
  // A key handler may free this control; the check lets the method return without touching it
  // afterwards.
  TDestroyCheck alive(this);
  bool used = false;
  switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: used = DoKeyDown(m); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: used = DoKeyUp(m); break;
    case WM_CHAR: used = DoKeyPress(m); break;
    default: break;
  }
  if (alive.Destroyed()) return;  // freed by a key handler
  // A consumed key skips DefaultHandler entirely.
  if (used) {
    m.Result = 0;
    return;
  }
  DefaultHandler(m);
}

void TWinControl::CNKeyDown(TMessage& m) {
  // Result 1 means handled; every early return keeps it, and only falling through to the end sets
  // 0.
  m.Result = 1;
  if (!ComponentState().Contains(csDesigning)) {
    Word key = KeyCharCode(m);
    // Short-cuts of the window (its menu's) come first.
    if (TWinControl* root = TopParent(); root && root->IsShortCut(key, KeyDataToShiftState(m.LParam))) return;
    // The parents get CM_CHILDKEY next, passed up the chain by CMChildKey; a nonzero answer
    // anywhere stops the key.
    if (Perform(CM_CHILDKEY, key, LPARAM(this)) != 0) return;
    LRESULT mask = 0;
    switch (key) {
      case VK_TAB: mask = DLGC_WANTTAB; break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: mask = DLGC_WANTARROWS; break;
      case VK_RETURN:
      case VK_EXECUTE:
      case VK_ESCAPE:
      case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
      default: break;
    }
    // Tab, arrows, Enter, Escape and Cancel go to the form as dialog keys only when the control
    // neither claims them with CM_WANTSPECIALKEY nor sets the matching DLGC_ flag; keys with mask
    // 0 never become dialog keys.
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, key, 0) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
      TWinControl* root = TopParent();
      if (root && root->Perform(CM_DIALOGKEY, key, m.LParam) != 0) return;
    }
  }
  m.Result = 0;
}

void TWinControl::CNChar(TMessage& m) {
  m.Result = 1;
  if (!ComponentState().Contains(csDesigning)) {
    bool sys = m.Msg == CN_SYSCHAR;
    // System characters always go to the form as dialog characters; plain ones only when the
    // control does not ask for characters.
    if (sys || (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
      TWinControl* root = TopParent();
      if (root && root->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) return;
    }
  }
  m.Result = 0;
}

void TWinControl::CMDialogKey(TMessage& m) { Broadcast(m); }
void TWinControl::CMDialogChar(TMessage& m) { Broadcast(m); }

// Passed up to the root; a control without parent answers 0, meaning not handled.
void TWinControl::CMChildKey(TMessage& m) {
  if (FParent)
    m.Result = FParent->Perform(CM_CHILDKEY, m.WParam, m.LParam);
  else
    m.Result = 0;
}

bool IsControlKeyMsg(const MSG& msg) {
  UINT reflected = 0;
  switch (msg.message) {
    case WM_KEYDOWN: reflected = CN_KEYDOWN; break;
    case WM_SYSKEYDOWN: reflected = CN_SYSKEYDOWN; break;
    case WM_CHAR: reflected = CN_CHAR; break;
    case WM_SYSCHAR: reflected = CN_SYSCHAR; break;
    default: return false;
  }
  // The control the window belongs to, or the nearest control above a window of its own.
  HWND h = msg.hwnd;
  // A window with no control of its own is attributed to its nearest ancestor window that has one;
  // the loop ends with null when h runs out.
  TWinControl* c = FindControl(h);
  while (!c && h) {
    h = GetParent(h);
    c = FindControl(h);
  }
  if (!c || !c->HandleAllocated()) return false;
  // The key is sent to the control as the reflected CN_ message, and its nonzero result is
  // returned as true.
  return SendMessageW(c->Handle(), reflected, msg.wParam, msg.lParam) != 0;
}

}  // namespace vcl
