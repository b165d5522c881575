// TWinControl: the window of a control (created on demand, re-creatable), its children, the
// routing of window messages into the control's message chain, and painting.
#include <algorithm>

#include "host/access/Accessible.h"
#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/CanvasBinding.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/DragDrop.h"
#include "host/vcl/ControlsInternal.h"
#include "host/vcl/Touch.h"
#include "host/win/Gesture.h"
#include "host/win/WinEvent.h"

namespace vcl {

namespace {

// Each control window carries its TWinControl pointer under this window property: InitWndProc sets
// it, FindControl reads it and WMNCDestroy removes it, so a handle maps back to its control only
// while its window lives.
constexpr const Char* kControlProp = u"KxControl";

// The control whose window is being created: the class procedure attaches the window to it
// at the first message.
TWinControl* GCreationControl = nullptr;

// The range includes the wheel messages, which WndProc leaves out of its own mouse handling.
bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

}  // namespace

// The procedure of every control window class: binds the new window to the control being
// created and hands the window on to the control's own procedure.
LRESULT InitWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // GCreationControl is set by CreateWindowHandle only around its CreateWindowExW call, so the
  // first message a new window gets arrives here with its control pending; a window of the class
  // made any other way finds none and is handled by DefWindowProcW.
  TWinControl* c = GCreationControl;
  if (!c) return DefWindowProcW(hwnd, msg, wp, lp);
  // Cleared at once, so a window created by a handler of this window's first messages is not bound
  // to the same control.
  GCreationControl = nullptr;
  c->FHandle = hwnd;
  // A thunk parked in FDeadInstance at the previous window's WM_NCDESTROY is no longer running
  // once a new window binds, so it can be freed here.
  if (c->FDeadInstance) {
    FreeWndProcInstance(c->FDeadInstance);
    c->FDeadInstance = nullptr;
  }
  // The thunk wraps each raw call into a TMessage for MainWndProc, which runs the control's
  // message chain and hands the answer back through message.Result.
  c->FObjectInstance = MakeWndProcInstance([c](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    TMessage message{m, w, l, 0};
    c->MainWndProc(message);
    return message.Result;
  });
  SetPropW(hwnd, kControlProp, c);
  // From here on the window calls the thunk directly instead of the class procedure.
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, ProcToLong(c->FObjectInstance));
  // The message that triggered the binding goes through the thunk as well, so the control sees its
  // window's very first message.
  return CallWindowProcW(c->FObjectInstance, hwnd, msg, wp, lp);
}

TWinControl* FindControl(HWND window) {
  // A null or already destroyed handle gives nullptr; a live window that was never bound has no
  // property, so GetPropW yields nullptr too.
  if (!window || !IsWindow(window)) return nullptr;
  return static_cast<TWinControl*>(GetPropW(window, kControlProp));
}

// Walks from the window under the point up through its parents to the first bound one, so a point
// over a native inner window of a control still finds that control.
TWinControl* FindVCLWindow(TPoint screenPos) {
  HWND h = WindowFromPoint(screenPos);
  while (h) {
    if (TWinControl* c = FindControl(h)) return c;
    h = GetParent(h);
  }
  return nullptr;
}

// Narrows the windowed control found at the point to the child under it, graphic children
// included, and falls back to the windowed control itself.
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
  TWinControl* w = FindVCLWindow(screenPos);
  if (!w) return nullptr;
  if (TControl* c = w->ControlAtPos(w->ScreenToClient(screenPos), allowDisabled)) return c;
  return w;
}

// ---- construction -----------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  FBrush = std::make_unique<TBrush>();
  // The brush starts in the control's colour; CMColorChanged keeps the two in step afterwards.
  FBrush->SetColor(FColor);
  FPadding = std::make_unique<TPadding>(this);
  FPadding->SetOnChange(TNotifyEvent(this, &TWinControl::PaddingChanged));
}

namespace {
// Frees the children of a control that is going away and detaches it from its parent.
void TearDown(TWinControl* self, std::vector<TControl*>& graphic,
              std::vector<TWinControl*>& windowed) {
  // Children are removed and deleted from the back of each list, windowed ones before graphic
  // ones. The loop relies on RemoveControl taking each child out of its list, which it does only
  // for children whose FParent is self, as InsertControl sets it.
  while (!windowed.empty() || !graphic.empty()) {
    TControl* c = !windowed.empty() ? static_cast<TControl*>(windowed.back()) : graphic.back();
    self->RemoveControl(c);
    delete c;
  }
}
}  // namespace

// Order matters: the capture is released, then the windows of this control and its children go
// while the children still exist, then the children are freed, and only then is the control taken
// from its parent.
void TWinControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  if (ctl::CaptureControl() == this) SetCaptureControl(nullptr);
  if (FHandle) DestroyHandle();
  TearDown(this, FControls, FWinControls);
  if (FParent) FParent->RemoveControl(this);
}

// Repeats the teardown steps for a control whose BeforeDestruction left anything; each step checks
// its own state, so after BeforeDestruction they do nothing. Both thunks are freed here, as no
// later window can release them.
TWinControl::~TWinControl() {
  if (FHandle) DestroyWindowHandle();
  TearDown(this, FControls, FWinControls);
  if (FParent) FParent->RemoveControl(this);
  if (FObjectInstance) FreeWndProcInstance(FObjectInstance);
  if (FDeadInstance) FreeWndProcInstance(FDeadInstance);
}

// ---- the window ---------------------------------------------------------------------------------

HWND TWinControl::Handle() {
  // Reading the handle creates the window on demand, which can also create the windows of every
  // ancestor.
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  // The parent's window is made first because a child window is created inside it.
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::SetParentWindow(HWND v) {
  // With a parent, the value is only stored, since CreateParams prefers the parent's handle. A
  // parentless control with a window and a new host is moved into it in place; otherwise the
  // window is destroyed and UpdateControlState may make a new one under the new host.
  if (FParentWindow == v) return;
  if (FParent) {
    FParentWindow = v;
    return;
  }
  if (FHandle && v) {
    FParentWindow = v;
    SetParent(nullptr);
    ::vcl::SetParent(FHandle, v);
    UpdateControlState();
    return;
  }
  DestroyHandle();
  FParentWindow = v;
  UpdateControlState();
}

void TWinControl::ApplyCtl3D(TCreateParams& p) const {
  // Without the 3-D look a sunken client edge becomes a flat one-pixel border.
  if (Ctl3D() || !(p.ExStyle & WS_EX_CLIENTEDGE)) return;
  p.ExStyle &= ~WS_EX_CLIENTEDGE;
  p.Style |= WS_BORDER;
}

void TWinControl::CreateParams(TCreateParams& p) {
  // Starts from empty parameters; subclasses call this and then adjust. The class procedure
  // DefWindowProcW set below becomes FDefWndProc in CreateWnd unless a subclass replaces it.
  p = TCreateParams{};
  p.Caption = FText;
  p.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    p.Style |= WS_CLIPCHILDREN;
    p.ExStyle |= WS_EX_CONTROLPARENT;
  }
  // At design time the window is never created disabled, whatever Enabled says.
  if (!ComponentState().Contains(csDesigning) && !Enabled()) p.Style |= WS_DISABLED;
  if (FTabStop) p.Style |= WS_TABSTOP;
  if (UseRightToLeftReading()) p.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftScrollBar()) p.ExStyle |= WS_EX_LEFTSCROLLBAR;
  if (UseRightToLeftAlignment()) p.ExStyle |= WS_EX_RIGHT;
  p.X = FLeft;
  p.Y = FTop;
  p.Width = FWidth;
  p.Height = FHeight;
  // The parent's handle may still be null here; CreateWnd then asks the parent for its window.
  p.WndParent = FParent ? FParent->FHandle : FParentWindow;
  p.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  p.WindowClass.lpfnWndProc = DefWindowProcW;
  p.WindowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  p.WinClassName = String(ClassName());
}

void TWinControl::CreateSubClass(TCreateParams& p, const Char* className) {
  // Throws EInvalidOperation naming the control and class when the native class is not registered.
  WNDCLASSW wc;
  if (!GetClassInfoW(nullptr, className, &wc))
    throw EInvalidOperation(u"Control '" + Name() + u"': window class '" + String(className) +
                            u"' is not registered");
  // Only this control's redraw and double-click bits survive, and the DC-sharing and global flags
  // of the native class are dropped. For example, a native style of CS_DBLCLKS | CS_PARENTDC |
  // CS_GLOBALCLASS with keep CS_HREDRAW | CS_VREDRAW ends as CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW.
  UINT keep = p.WindowClass.style & (CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW);
  p.WindowClass = wc;
  p.WindowClass.style = (wc.style & ~(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS)) | keep;
  // The class is registered under WinClassName in CreateWnd, so the native class name is cleared
  // here.
  p.WindowClass.lpszClassName = nullptr;
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  ApplyCtl3D(p);
  // A child window needs a parent window; when CreateParams gave none, the parent's window is
  // forced into being, and without a parent the creation throws.
  if (p.Style & WS_CHILD) {
    if (!p.WndParent && FParent) p.WndParent = FParent->Handle();
    if (!p.WndParent)
      throw EInvalidOperation(u"Control '" + (Name().empty() ? String(ClassName()) : Name()) +
                              u"' has no parent window");
  }
  // The native class procedure copied by CreateSubClass, or DefWindowProcW, is what DefaultHandler
  // forwards unhandled messages to.
  FDefWndProc = p.WindowClass.lpfnWndProc ? p.WindowClass.lpfnWndProc : DefWindowProcW;
  WNDCLASSW existing;
  bool registered = GetClassInfoW(nullptr, p.WinClassName.c_str(), &existing);
  // The class is registered again whenever it is missing or its procedure is not InitWndProc; a
  // same-named class with another procedure is unregistered first, so every window of the class is
  // bound through InitWndProc.
  if (!registered || existing.lpfnWndProc != &InitWndProc) {
    if (registered) UnregisterClassW(p.WinClassName.c_str(), nullptr);
    WNDCLASSW wc = p.WindowClass;
    wc.lpfnWndProc = &InitWndProc;
    wc.lpszClassName = p.WinClassName.c_str();
    if (!RegisterClassW(&wc))
      throw EOSError(u"Control '" + Name() + u"': the window class '" + p.WinClassName +
                     u"' could not be registered");
  }
  // FHandle is set by InitWndProc at the window's first message, so a null handle afterwards means
  // the creation failed.
  CreateWindowHandle(p);
  if (!FHandle)
    throw EOSError(u"Control '" + Name() + u"': the window could not be created");
  FSavedText.clear();
  // The window now holds the text; keep FText for reading before the window answers.
  TRect r;
  // The bounds are read back from the window since the system may have adjusted them; for a child
  // window the screen rectangle is mapped into the parent's client coordinates.
  GetWindowRect(FHandle, &r);
  if (HWND parent = GetParent(FHandle); parent && (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, parent, &r);
  UpdateBoundsRect(r);
  // The last argument 1 asks the window to redraw with the new font.
  SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 1);
}

void TWinControl::CreateWindowHandle(const TCreateParams& p) {
  // One counter serves every control and is masked to 15 bits, so identifiers wrap: the 32769th
  // child gets 0x8001 & 0x7FFF = 1 again. Top-level windows get no identifier.
  static int nextId = 1;
  HMENU id = (p.Style & WS_CHILD) ? ChildId(nextId++ & 0x7FFF) : nullptr;
  HWND h = nullptr;
  {
    // The pending control is visible to InitWndProc only during CreateWindowExW.
    TValueScope<TWinControl*> creating(GCreationControl, this);
    h = CreateWindowExW(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y,
                        p.Width, p.Height, p.WndParent, id, nullptr, p.Param);
  }
  // Cleared again after the scope, so a creation that sent no message leaves no control pending
  // for the next window created anywhere.
  GCreationControl = nullptr;
  // A window bound in InitWndProc but destroyed before CreateWindowExW returned gives null here,
  // and the stale FHandle is dropped.
  if (!h) FHandle = nullptr;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  // The new window is put just below the window of the next later windowed sibling, keeping window
  // z-order equal to the FWinControls order.
  if (FParent) SetWindowPos(FHandle, FParent->PrecedingWindow(this), 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
  // A fresh window starts hidden; resetting FShowing lets the showing pass notice the change and
  // show it through CM_SHOWINGCHANGED.
  FShowing = false;
  // Children's windows, for those that show.
  for (TWinControl* w : std::vector<TWinControl*>(FWinControls)) w->UpdateShowing();
  // Set by RecreateWnd on the control that had the focus before its window was replaced.
  if (FFocusAfterRecreate) {
    FFocusAfterRecreate = false;
    ::vcl::SetFocus(FHandle);
  }
  Realign();
}

HWND TWinControl::PrecedingWindow(TWinControl* child) const {
  // Returns the window of the first later sibling that has one, so the child goes directly below
  // it; HWND_TOP when the child is not listed, is last, or no later sibling has a window.
  auto it = std::find(FWinControls.begin(), FWinControls.end(), child);
  if (it == FWinControls.end()) return HWND_TOP;
  for (++it; it != FWinControls.end(); ++it)
    if ((*it)->FHandle) return (*it)->FHandle;
  return HWND_TOP;
}

void TWinControl::DestroyWnd() {
  // The text lives in the window; keep it for the next window.
  if (FHandle) FText = GetWindowText(FHandle);
  // Canvases holding a DC of this window let it go.
  if (auto* cc = dynamic_cast<TCustomControl*>(this))
    if (auto* canvas = dynamic_cast<TControlCanvas*>(cc->Canvas())) canvas->FreeHandle();
  for (TControl* c : FControls)
    if (auto* g = dynamic_cast<TGraphicControl*>(c))
      if (auto* canvas = dynamic_cast<TControlCanvas*>(g->Canvas())) canvas->FreeHandle();
  // Canvases are released first so none keeps a DC of the destroyed window.
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  // Handlers of the messages DestroyWindow sends can tell from csDestroyingHandle that the window
  // is being taken down.
  FControlState.Include(csDestroyingHandle);
  HWND h = FHandle;
  if (h) DestroyWindow(h);
  FControlState.Exclude(csDestroyingHandle);
  FHandle = nullptr;
  FShowing = false;
  FTrackingMouse = false;
  FMouseControl = nullptr;
  // By now WM_NCDESTROY has normally moved the thunk into FDeadInstance; DestroyWindow has
  // returned, so both thunks are done and are freed.
  if (FObjectInstance) {
    FreeWndProcInstance(FObjectInstance);
    FObjectInstance = nullptr;
  }
  if (FDeadInstance) {
    FreeWndProcInstance(FDeadInstance);
    FDeadInstance = nullptr;
  }
}

void TWinControl::DestroyHandle() {
  // Child windows go first, each through DestroyWnd so they save their text, then this window; the
  // list is copied because destroying a child's window can change it.
  if (!FHandle) return;
  for (TWinControl* w : std::vector<TWinControl*>(FWinControls)) w->DestroyHandle();
  DestroyWnd();
}

void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  // A recreation requested while one runs is ignored; the guard clears csRecreating even when an
  // exception escapes.
  if (FControlState.Contains(csRecreating)) return;
  FControlState.Include(csRecreating);
  TFinally recreated([this] { FControlState.Exclude(csRecreating); });
  {
    HWND focus = GetFocus();
    // The focus counts as inside when it is this window or any descendant window, including native
    // inner windows not bound to a control.
    bool hadFocus = focus && (focus == FHandle || IsChild(FHandle, focus));
    TWinControl* focused = hadFocus ? FindControl(focus) : nullptr;
    bool showing = FShowing;
    DestroyHandle();
    // A contained control that had the focus gets it back when its new window is made; if the
    // focused window belonged to no other contained control, this control takes the focus back
    // itself.
    if (focused && focused != this && ContainsControl(focused)) focused->FFocusAfterRecreate = true;
    else if (hadFocus) FFocusAfterRecreate = true;
    // UpdateControlState may already create the window through the showing pass; HandleNeeded
    // covers the cases where it did not, such as an invisible control or an ancestor that is not
    // showing.
    if (FParent || showing) {
      UpdateControlState();
      if (!FHandle) HandleNeeded();
    }
  }
}

void TWinControl::UpdateShowing() {
  // Showing needs the control visible, not reading its state and not being destroyed.
  bool show = FVisible && !FControlState.Contains(csReadingState) &&
              !ComponentState().Contains(csDestroying);
  if (show) {
    if (!FHandle) CreateHandle();
    // Windows are created and shown for the children before this window's own visibility changes.
    for (TWinControl* w : std::vector<TWinControl*>(FWinControls)) w->UpdateShowing();
  }
  // Hiding does not recurse: the children keep their flags and vanish with the hidden parent
  // window.
  if (FHandle && FShowing != show) {
    FShowing = show;
    bool done = false;
    // If the CM_SHOWINGCHANGED handler throws, FShowing is flipped back so the flag still matches
    // the window.
    TFinally undo([&] {
      if (!done) FShowing = !show;
    });
    Perform(CM_SHOWINGCHANGED, 0, 0);
    done = true;
  }
}

void TWinControl::UpdateControlState() {
  TWinControl* c = this;
  // Any ancestor that is not showing stops the update: a child shows only inside a showing parent.
  while (c->FParent) {
    c = c->FParent;
    if (!c->FShowing) return;
  }
  if (c == this && !FParentWindow) {
    // A parentless control shows only when it makes a window of its own.
    TCreateParams p;
    CreateParams(p);
    ApplyCtl3D(p);
    // (A child frame of a multiple-document client is made by the control itself.)
    if ((p.Style & WS_CHILD) && !(p.ExStyle & WS_EX_MDICHILD)) return;
  }
  UpdateShowing();
}

bool TWinControl::IsShowing() const {
  // Logical visibility through the parent chain; a window need not exist.
  if (!FVisible) return false;
  if (FParent) return FParent->IsShowing();
  return true;
}

void TWinControl::CMShowingChanged(TMessage&) {
  // Shows or hides the window without moving, sizing, reordering or activating it.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                   (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMRecreateWnd(TMessage&) { RecreateWnd(); }

// ---- children --------------------------------------------------------------------------------------

void TWinControl::SetParent(TWinControl* parent) {
  if (FParent == parent) return;
  // Leaving its parent destroys the window unless the control is hosted by FParentWindow, which
  // the window can stay in.
  if (!parent && FHandle && !FParentWindow) {
    // The window goes with the parent it was made for.
    DestroyHandle();
  }
  TControl::SetParent(parent);
}

TControl* TWinControl::Controls(int index) const {
  size_t i = size_t(index);
  // Graphic children come first, then windowed ones: with 2 graphic and 3 windowed children, index
  // 3 is FWinControls[1] and index 5 throws EListError naming 5.
  if (index < 0 || i >= FControls.size() + FWinControls.size())
    throw EListError(u"Control index out of bounds (" + IntToStr(index) + u")");
  if (i < FControls.size()) return FControls[i];
  return FWinControls[i - FControls.size()];
}

void TWinControl::InsertControl(TControl* c) {
  // A null control or one already here is ignored.
  if (!c || c->FParent == this) return;
  // Listeners hear of the insertion before the lists change, and of the result after all the steps
  // below.
  Perform(CM_CONTROLLISTCHANGING, WPARAM(c), 1);
  c->FParent = this;
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(c);
  }
  // A child starts at the parent's density, whatever it was made with.
  if (c->FCurrentPPI != FCurrentPPI && !c->ComponentState().Contains(csReading) && c->FScaled)
    c->ChangeScale(FCurrentPPI, c->FCurrentPPI, true);
  // While the child is being read, its parent properties, window state, anchors and alignment are
  // not updated here.
  if (!c->ComponentState().Contains(csReading)) {
    c->UpdateParentProperties();
    c->Perform(CM_PARENTDOUBLEBUFFEREDCHANGED, 0, 0);
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      // A windowed child may get its window only when the parent already has one; a graphic child
      // just repaints its area.
      if (FHandle) w->UpdateControlState();
    } else if (FHandle) {
      c->Invalidate();
    }
    c->UpdateAnchorRules();
    AlignControl(c);
  }
  Perform(CM_CONTROLCHANGE, WPARAM(c), 1);
  Perform(CM_CONTROLLISTCHANGE, WPARAM(c), 1);
}

void TWinControl::RemoveControl(TControl* c) {
  if (!c || c->FParent != this) return;
  // Done first, while the child still counts as this control's.
  Perform(CM_CONTROLCHANGE, WPARAM(c), 0);
  if (FMouseControl == c) FMouseControl = nullptr;
  if (ctl::CaptureControl() == c) SetCaptureControl(nullptr);
  // The root forgets a focus that goes with the control.
  for (TWinControl* root = this; root; root = root->FParent) {
    if (root->FEnteredControl && c == root->FEnteredControl) root->FEnteredControl = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(c);
        w && root->FEnteredControl && w->ContainsControl(root->FEnteredControl))
      root->FEnteredControl = nullptr;
  }
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    if (w->FHandle && !w->FParentWindow) {
      HWND focus = GetFocus();
      // The focus moves to this window before the child's window is destroyed, so it does not fall
      // out of the control tree.
      if (focus && (focus == w->FHandle || IsChild(w->FHandle, focus)) && FHandle)
        ::vcl::SetFocus(FHandle);
      w->DestroyHandle();
    }
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), w), FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
  } else {
    // The area the graphic child covered is repainted once it is gone.
    if (FHandle) c->InvalidateControl(c->FVisible, false);
    FControls.erase(std::remove(FControls.begin(), FControls.end(), c), FControls.end());
  }
  c->FParent = nullptr;
  c->FMouseInClient = false;
  Perform(CM_CONTROLLISTCHANGE, WPARAM(c), 0);
  // Skipped while this control is being destroyed, as its children are leaving anyway.
  if (!ComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(TControl* control) const {
  // Walks the parent chain from control, so the control itself counts as contained.
  for (const TControl* c = control; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls,
                                    bool allLevels) const {
  // A child is hit when it is visible (or shown at design time), enabled unless allowDisabled,
  // contains the point in this control's client coordinates and answers CM_HITTEST nonzero for the
  // point in its own coordinates: a child at (30,20) gets (20,20) for the point (50,40).
  auto hit = [&](TControl* c) -> bool {
    if (!c->FVisible && !(c->ComponentState().Contains(csDesigning) &&
                          !c->FControlStyle.Contains(csNoDesignVisible)))
      return false;
    if (!allowDisabled && !c->Enabled()) return false;
    if (!c->BoundsRect().Contains(pos)) return false;
    TPoint local{pos.X - c->FLeft, pos.Y - c->FTop};
    return c->Perform(CM_HITTEST, 0, PointToLParam(local)) != 0;
  };
  // Windowed children are tried before graphic ones and each list from its end, the topmost first,
  // so a windowed child wins over a graphic one under it.
  if (allowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it)) {
        // With allLevels the search goes on inside the hit child and returns the deepest control
        // found, else the child.
        if (allLevels) {
          TPoint local = (*it)->ParentToClient(pos, const_cast<TWinControl*>(this));
          if (TControl* deeper = (*it)->ControlAtPos(local, allowDisabled, true, true)) return deeper;
        }
        return *it;
      }
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

TControl* TWinControl::FindChildControl(StringView controlName) const {
  // Only direct children are searched, graphic ones first, with names compared ignoring case; the
  // first match wins.
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (detail::SameTextIgnoreCase(c->Name(), controlName)) return c;
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& m) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->FWindowProc(m);
    // Stops at the first child that sets a nonzero result; the caller's m.Result must start at 0,
    // as it is not reset between children.
    if (m.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT msg) {
  TMessage m{msg, 0, 0, 0};
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Each child starts from a zero result, and every child is told whatever the previous one
    // answered.
    m.Result = 0;
    c->FWindowProc(m);
  }
}

void TWinControl::SetZOrder(bool topMost) {
  if (!FParent) {
    if (FHandle)
      SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  auto& list = FParent->FWinControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  // Computed before the list changes: no reorder event is raised when the control already was at
  // the chosen end.
  const bool moves = topMost ? it + 1 != list.end() : it != list.begin();
  list.erase(it);
  // The end of FWinControls is the top of the z-order, the front the bottom; only windowed
  // siblings are reordered.
  if (topMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  if (FHandle)
    SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The parent lists its children in this order (accessibility clients keep it).
  if (moves && FParent->HandleAllocated()) NotifyWinEvent(EVENT_OBJECT_REORDER, FParent->Handle(), OBJID_CLIENT, CHILDID_SELF);
}

// ---- geometry ----------------------------------------------------------------------------------------

TRect TWinControl::GetClientRect() const {
  // With a window, its native client rectangle, from which WMNCCalcSize has already taken the
  // BorderWidth strip.
  if (FHandle) {
    TRect r;
    ::vcl::GetClientRect(FHandle, &r);
    return r;
  }
  // Without a window: the window's frame as its styles would make it.
  TCreateParams p;
  const_cast<TWinControl*>(this)->CreateParams(p);
  ApplyCtl3D(p);
  TRect frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, p.Style, false, p.ExStyle);
  // For example, a 200×100 control with WS_BORDER (a one-pixel frame each side) and BorderWidth 4
  // gives 198×98 minus 8 each way, 190×90; a scroll bar in the style takes its system width or
  // height off as well, and nothing goes below zero.
  int w = std::max(0, FWidth - frame.Width());
  int h = std::max(0, FHeight - frame.Height());
  if (p.Style & WS_VSCROLL) w = std::max(0, w - GetSystemMetrics(SM_CXVSCROLL));
  if (p.Style & WS_HSCROLL) h = std::max(0, h - GetSystemMetrics(SM_CYHSCROLL));
  return {0, 0, std::max(0, w - 2 * FBorderWidth), std::max(0, h - 2 * FBorderWidth)};
}

TPoint TWinControl::GetClientOrigin() const {
  if (FHandle) {
    TPoint p{0, 0};
    ::vcl::ClientToScreen(FHandle, &p);
    return p;
  }
  // Without a window the inherited computation from the control's position is used.
  return TControl::GetClientOrigin();
}

HDC TWinControl::GetDeviceContext(HWND& window) {
  // Creates the window if needed; the caller releases the DC with the returned window.
  window = Handle();
  return GetDC(window);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // CheckNewSize can refuse the new size, and then nothing changes.
  if (!CheckNewSize(width, height)) return;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // With a window that is not minimized the fields are updated when WMWindowPosChanged reads the
  // new bounds back; otherwise they are set directly, realigning the children and calling Resize
  // outside loading only when the size changed.
  if (FHandle && !IsIconic(FHandle)) {
    // WM_WINDOWPOSCHANGED and WM_SIZE bring the new bounds back and realign.
    SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    UpdateAnchorRules();
    if (resized) {
      Realign();
      if (!ComponentState().Contains(csLoading)) Resize();
    }
  }
  UpdateAnchorRules();
  RequestAlign();
}

void TWinControl::WMWindowPosChanged(TMessage& m) {
  // The new bounds are taken before the default handling sends WM_MOVE and WM_SIZE, so their
  // handlers (and OnResize) see the new place and size.
  if (FHandle) {
    TRect r;
    GetWindowRect(FHandle, &r);
    if (HWND parent = GetParent(FHandle); parent && (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD))
      MapWindowPoints(nullptr, parent, &r);
    // The fields change and an alignment is requested only when the window really moved or
    // resized, and no alignment is requested while FAnchorMove is set.
    if (r != BoundsRect()) {
      UpdateBoundsRect(r);
      if (!FAnchorMove) RequestAlign();
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMSize(TMessage& m) {
  // The window handles the size first, then the children are realigned, Resize runs outside
  // loading, and the whole client area is invalidated, erasing unless csOpaque.
  DefaultHandler(m);
  Realign();
  if (!ComponentState().Contains(csLoading)) Resize();
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

// ---- text and state ------------------------------------------------------------------------------------

String TWinControl::GetText() const {
  if (FHandle) return GetWindowText(FHandle);
  return FText;
}

void TWinControl::SetTextValue(StringView v) {
  // FText is kept in step even while the window holds the text, so it can be read before the
  // window answers.
  FText = String(v);
  if (FHandle) SetWindowText(FHandle, FText);
}

void TWinControl::SetEnabledValue(bool v) {
  // No-op when unchanged; the CM_ENABLEDCHANGED handling moves the focus out of a control being
  // disabled.
  if (FEnabled == v) return;
  FEnabled = v;
  if (FHandle) EnableWindow(FHandle, v);
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TWinControl::SetTabStop(bool v) {
  if (FTabStop == v) return;
  FTabStop = v;
  if (FHandle) {
    LONG style = GetWindowLongW(FHandle, GWL_STYLE);
    // The style bit changes in place, with no new window.
    SetWindowLongW(FHandle, GWL_STYLE, v ? (style | LONG(WS_TABSTOP)) : (style & ~LONG(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::SetBorderWidth(int v) {
  // Negative widths are taken as 0.
  v = std::max(v, 0);
  if (FBorderWidth == v) return;
  FBorderWidth = v;
  // The window keeps its size; its client area grows or shrinks inside the new strip.
  FrameChanged();
  Realign();
  Invalidate();
}

void TWinControl::FrameChanged() {
  // SWP_FRAMECHANGED makes the window recompute its non-client area through WM_NCCALCSIZE.
  if (FHandle)
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWinControl::ExcludeBorderWidth(TRect& r) const {
  if (FBorderWidth <= 0) return;
  // For example (0,0,100,50) with a width of 10 becomes (10,10,90,40); a width of 30 gives top 30
  // and bottom max(30,20) = 30, an empty rectangle rather than an inverted one.
  r.Left += FBorderWidth;
  r.Top += FBorderWidth;
  r.Right = std::max(r.Left, r.Right - FBorderWidth);
  r.Bottom = std::max(r.Top, r.Bottom - FBorderWidth);
}

void TWinControl::PaintBorderWidth(HDC dc, TColor color) const {
  if (FBorderWidth <= 0 || !FHandle || !dc) return;
  TRect wr, cr;
  ::vcl::GetWindowRect(FHandle, &wr);
  ::vcl::GetClientRect(FHandle, &cr);
  TPoint o{0, 0};
  ::vcl::ClientToScreen(FHandle, &o);
  // The client rectangle is moved into window coordinates: a window at screen (100,100) whose
  // client origin is (107,107) with an 80×40 client gives (7,7,87,47).
  const TRect client = cr.Offsetted(o.X - wr.Left, o.Y - wr.Top);
  TRect strip = client;
  // Inflated by the strip width, (7,7,87,47) with 5 becomes (2,2,92,52); excluding the client from
  // the clip leaves only the ring to fill.
  strip.Inflate(FBorderWidth, FBorderWidth);
  // The saved DC state brings back the caller's clip region when this returns.
  TSavedDC saved(dc);
  ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  FillRect(dc, &strip, brush);
  DeleteObject(brush);
}

void TWinControl::WMNCCalcSize(TMessage& m) {
  DefaultHandler(m);
  // A null lParam is ignored; with wParam set the proposed client rectangle is rgrc[0] of
  // NCCALCSIZE_PARAMS, otherwise lParam is the rectangle itself.
  if (!m.LParam) return;
  TRect* r = m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0]
                      : reinterpret_cast<TRect*>(m.LParam);
  ExcludeBorderWidth(*r);
}

void TWinControl::WMNCPaint(TMessage& m) {
  // The native frame is painted first, then the strip inside it in the control's colour through a
  // window DC.
  DefaultHandler(m);
  if (FBorderWidth <= 0 || !FHandle) return;
  HDC dc = GetWindowDC(FHandle);
  if (!dc) return;
  PaintBorderWidth(dc, FColor);
  ReleaseDC(FHandle, dc);
}

void TWinControl::SetDoubleBuffered(bool v) {
  // Setting the value also stops following the parent, so even an unchanged value goes through
  // when the control was following it.
  if (FDoubleBuffered == v && !FParentDoubleBuffered) return;
  FDoubleBuffered = v;
  FParentDoubleBuffered = false;
  NotifyControls(CM_PARENTDOUBLEBUFFEREDCHANGED);
  Perform(CM_DOUBLEBUFFEREDCHANGED, 0, 0);
}

void TWinControl::SetParentDoubleBuffered(bool v) {
  if (FParentDoubleBuffered == v) return;
  FParentDoubleBuffered = v;
  // Turning it on adopts the parent's value at once; turning it off keeps the current value.
  if (v) Perform(CM_PARENTDOUBLEBUFFEREDCHANGED, 0, 0);
}

void TWinControl::CMParentDoubleBufferedChanged(TMessage&) {
  // Only a control following a parent adopts the parent's value, and then its own children follow
  // in turn.
  if (!FParentDoubleBuffered || !FParent) return;
  if (FDoubleBuffered == FParent->FDoubleBuffered) return;
  FDoubleBuffered = FParent->FDoubleBuffered;
  NotifyControls(CM_PARENTDOUBLEBUFFEREDCHANGED);
  Perform(CM_DOUBLEBUFFEREDCHANGED, 0, 0);
}

void TWinControl::SetParentBackground(bool v) {
  if (ParentBackground() == v) return;
  // Stored as csParentBackground, which WMEraseBkgnd checks.
  if (v)
    FControlStyle.Include(csParentBackground);
  else
    FControlStyle.Exclude(csParentBackground);
  Invalidate();
}

void TWinControl::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
}

// ---- message chain -------------------------------------------------------------------------------------

void TWinControl::MainWndProc(TMessage& m) {
  // The destroy check tells whether a handler freed the control, after which none of its fields
  // may be touched.
  TDestroyCheck alive(this);
  try {
    FWindowProc(m);
    if (alive.Destroyed()) return;  // freed by a handler of this message
    // After the chain ran, an accessibility query with this object identifier gets the control's
    // naming applied to the info record it carries.
    if (m.Msg == WM_GETOBJECT && m.LParam == OBJID_KXINFO && m.WParam)
      ctl::ApplyAccessibleNaming(this, *reinterpret_cast<TAccessibleInfo*>(m.WParam));
  } catch (...) {
    // An exception from a freed control goes on unchanged; otherwise a registered control
    // exception handler takes it and the message ends there, and without one it goes on to the
    // caller.
    if (alive.Destroyed()) throw;
    if (TControlExceptionHandler h = ControlExceptionHandler()) {
      h(this);
      return;
    }
    throw;
  }
  if (m.Msg == WM_NCDESTROY) {
    // The window is gone: the control keeps its state for the next window; the procedure
    // handle is freed once this call has returned.
    FHandle = nullptr;
    FShowing = false;
    FTrackingMouse = false;
    FMouseControl = nullptr;
    if (FObjectInstance) {
      // The thunk running this very call cannot be freed yet, so it is parked, freeing an earlier
      // parked one so at most one waits.
      if (FDeadInstance) FreeWndProcInstance(FDeadInstance);
      FDeadInstance = FObjectInstance;
      FObjectInstance = nullptr;
    }
  }
}

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_KEYDOWN:
    case CN_KEYDOWN:
      // Esc cancels a running drag wherever the focus is.
      if (m.WParam == VK_ESCAPE && CancelDrag()) {
        m.Result = 1;
        return;
      }
      break;
    case WM_NCHITTEST:
      TControl::WndProc(m);
      // A transparent hit over a child control becomes a client hit, so the window gets the mouse
      // for its graphic children.
      if (m.Result == HTTRANSPARENT &&
          ControlAtPos(ScreenToClient(LParamToPoint(m.LParam)), false) != nullptr)
        m.Result = HTCLIENT;
      return;
    case WM_NCLBUTTONDOWN: {
      // A press on the frame ends the focused control's mode as a press inside does.
      if (!ctl::SendCancelMode(this)) return;
      break;
    }
    case WM_CANCELMODE:
      // A graphic child holding the capture through this window is told as well, so it ends its
      // mouse mode.
      if (FHandle && GetCapture() == FHandle && ctl::CaptureControl() &&
          ctl::CaptureControl()->FParent == this)
        ctl::CaptureControl()->Perform(WM_CANCELMODE, 0, 0);
      break;
    default: break;
  }
  if (IsMouseMessage(m.Msg) && m.Msg != WM_MOUSEWHEEL && m.Msg != WM_MOUSEHWHEEL) {
    // TME_LEAVE is asked for once per entry of the mouse, and WMMouseLeave resets the flag.
    if (m.Msg == WM_MOUSEMOVE && FHandle) {
      if (!FTrackingMouse) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = FHandle;
        TrackMouseEvent(&tme);
        FTrackingMouse = true;
      }
      TPoint p = MousePos(m);
      TControl* now = nullptr;
      TControl* capture = ctl::CaptureControl();
      // A graphic child holding the capture stays the mouse control only while the point is inside
      // its bounds; otherwise the child under the point, or this control, counts when the point is
      // in the client area, and nothing outside it.
      if (capture && capture->FParent == this && !dynamic_cast<TWinControl*>(capture))
        now = capture->BoundsRect().Contains(p) ? capture : nullptr;
      else if (ClientRect().Contains(p)) {
        now = ControlAtPos(p, true);
        if (!now) now = this;
      }
      UpdateMouseControl(now);
    }
    // A message handled by a child control ends here, after the window's default procedure has run
    // when the child left the result at 0.
    if (IsControlMouseMsg(m)) {
      // The window still does its default part (a right button's release asks for the
      // context menu).
      if (m.Result == 0 && FHandle) m.Result = DefWindowProcW(FHandle, m.Msg, m.WParam, m.LParam);
      return;
    }
  }
  TControl::WndProc(m);
}

void TWinControl::UpdateMouseControl(TControl* now) {
  TControl* old = FMouseControl;
  if (old == now) return;
  FMouseControl = now;
  // Only this control or a direct child is told it was left, since the old one may have moved
  // elsewhere.
  if (old && (old == this || old->FParent == this))
    old->Perform(CM_MOUSELEAVE, 0, LPARAM(old));
  // The enter is sent only if a leave handler did not already change the mouse control.
  if (now && FMouseControl == now) now->Perform(CM_MOUSEENTER, 0, LPARAM(now));
}

void TWinControl::WMMouseLeave(TMessage& m) {
  // The system ends leave tracking with this message, so the next WM_MOUSEMOVE asks for it again.
  FTrackingMouse = false;
  // A graphic child holding the capture keeps the mouse until it lets go.
  TControl* capture = ctl::CaptureControl();
  if (!(capture && capture == FMouseControl && capture != this)) UpdateMouseControl(nullptr);
  DefaultHandler(m);
}

bool TWinControl::IsControlMouseMsg(TMessage& m) {
  TControl* target = nullptr;
  TPoint p = MousePos(m);
  // While this window holds the capture, no control under the point gets the message unless it is
  // the graphic child holding the capture.
  if (FHandle && GetCapture() == FHandle) {
    // While this window has the mouse captured, only a graphic child holding the capture
    // through it gets the messages.
    TControl* capture = ctl::CaptureControl();
    if (capture && capture->FParent == this && !dynamic_cast<TWinControl*>(capture))
      target = capture;
  } else {
    target = ControlAtPos(p, false);
  }
  if (!target) return false;
  // The point is moved into the target's coordinates: (50,40) for a target at (30,20) becomes
  // (20,20), with the key flags kept.
  TPoint local{p.X - target->FLeft, p.Y - target->FTop};
  TMessage forwarded{m.Msg, m.WParam, PointToLParam(local), 0};
  target->FWindowProc(forwarded);
  m.Result = forwarded.Result;
  return true;
}

void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT: WMPaint(m); return;
    case WM_ERASEBKGND: WMEraseBkgnd(m); return;
    case WM_PRINTCLIENT: WMPrintClient(m); return;
    case WM_SIZE: WMSize(m); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
    case WM_SETFOCUS: WMSetFocus(m); return;
    case WM_KILLFOCUS: WMKillFocus(m); return;
    case WM_SETCURSOR: WMSetCursor(m); return;
    case WM_MOUSEACTIVATE: WMMouseActivate(m); return;
    case WM_MOUSELEAVE: WMMouseLeave(m); return;
    case WM_GESTURE: {
      // A gesture becomes CM_GESTURE with its record (the location in client coordinates);
      // GID_BEGIN, GID_END and what the control leaves unhandled go to the default procedure,
      // which hands them to the parent window.
      auto handle = reinterpret_cast<HGESTUREINFO>(m.LParam);
      GESTUREINFO gi;
      if (m.WParam != GID_BEGIN && m.WParam != GID_END && GetGestureInfo(handle, &gi)) {
        TGestureEventInfo info;
        // The system's gesture identifier is offset from igiFirst, and the location arrives in
        // screen coordinates.
        info.GestureID = igiFirst + int(gi.dwID);
        info.Location = ScreenToClient(TPoint(gi.ptsLocation.x, gi.ptsLocation.y));
        if (gi.dwFlags & GF_BEGIN) info.Flags.Include(gfBegin);
        if (gi.dwFlags & GF_INERTIA) info.Flags.Include(gfInertia);
        if (gi.dwFlags & GF_END) info.Flags.Include(gfEnd);
        // For a zoom the low 32 bits of the arguments carry the distance between the two contact
        // points.
        if (gi.dwID == GID_ZOOM) info.Distance = int(gi.ullArguments & 0xFFFFFFFFu);
        if (Perform(CM_GESTURE, 0, reinterpret_cast<LPARAM>(&info)) != 0) {
          CloseGestureInfoHandle(handle);
          m.Result = 1;
          return;
        }
      }
      DefaultHandler(m);
      return;
    }
    case WM_CONTEXTMENU:
      // A graphic child under the point has the first say.
      if (m.LParam != -1) {
        TControl* c = ControlAtPos(ScreenToClient(LParamToPoint(m.LParam)), false);
        if (c && !dynamic_cast<TWinControl*>(c)) {
          m.Result = c->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
          if (m.Result != 0) return;
        }
      }
      TControl::Dispatch(m);
      return;
    case WM_NCDESTROY: WMNCDestroy(m); return;
    case WM_NCCALCSIZE: WMNCCalcSize(m); return;
    case WM_NCPAINT: WMNCPaint(m); return;
    case WM_PRINT:
      // The window prints its frame itself; the strip is the control's.
      DefaultHandler(m);
      if (m.LParam & PRF_NONCLIENT) PaintBorderWidth(reinterpret_cast<HDC>(m.WParam), FColor);
      return;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR: WMKeyMessage(m); return;
    // These messages concern a child window and go through WMReflected to that child's control.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: WMReflected(m); return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CNKeyDown(m); return;
    case CN_CHAR:
    case CN_SYSCHAR: CNChar(m); return;
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_DIALOGCHAR: CMDialogChar(m); return;
    case CM_CHILDKEY: CMChildKey(m); return;
    case CM_FOCUSCHANGED: CMFocusChanged(m); return;
    case CM_ENTER: CMEnter(m); return;
    case CM_EXIT: CMExit(m); return;
    case CM_RECREATEWND: CMRecreateWnd(m); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(m); return;
    case CM_PARENTDOUBLEBUFFEREDCHANGED: CMParentDoubleBufferedChanged(m); return;
    case CM_SHOWHINTCHANGED:
      TControl::Dispatch(m);
      NotifyControls(CM_PARENTSHOWHINTCHANGED);
      return;
    case CM_BIDIMODECHANGED:
      TControl::Dispatch(m);
      NotifyControls(CM_PARENTBIDIMODECHANGED);
      // The window's extended styles carry the reading order.
      if (FHandle) RecreateWnd();
      return;
    default: TControl::Dispatch(m); return;
  }
}

void TWinControl::DefaultHandler(TMessage& m) {
  if (FHandle) {
    // A reflected colour request is answered from this control's font colour and brush, whose
    // handle is returned.
    if (m.Msg >= CN_CTLCOLORMSGBOX && m.Msg <= CN_CTLCOLORSTATIC) {
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      SetTextColor(dc, ColorToRGB(FFont->Color()));
      SetBkColor(dc, ColorToRGB(FBrush->Color()));
      m.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
      return;
    }
    // For example CM_RECREATEWND falls in this range and, if no handler of the chain took it, ends
    // here with result 0.
    if (m.Msg >= CM_BASE && m.Msg <= CN_NOTIFY + 0x100) {
      // Control notifications mean nothing to the window's default procedure.
      m.Result = 0;
      return;
    }
    // Other messages go to the native class procedure or DefWindowProcW, as set in CreateWnd.
    m.Result = CallWindowProcW(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam);
    return;
  }
  // Without a window the message goes to the inherited default handling.
  TControl::DefaultHandler(m);
}

void TWinControl::WMReflected(TMessage& m) {
  HWND child = nullptr;
  switch (m.Msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_VKEYTOITEM:
    // For these messages the window concerned is in lParam; for WM_NOTIFY it is in the header, for
    // owner drawing in the record, and menus are left out.
    case WM_CHARTOITEM: child = reinterpret_cast<HWND>(m.LParam); break;
    case WM_NOTIFY:
      if (auto* hdr = reinterpret_cast<const NMHDR*>(m.LParam)) child = hdr->hwndFrom;
      break;
    case WM_DRAWITEM:
      if (auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam); d && d->CtlType != ODT_MENU)
        child = d->hwndItem;
      break;
    case WM_MEASUREITEM:
      if (auto* mi = reinterpret_cast<const MEASUREITEMSTRUCT*>(m.LParam);
          mi && mi->CtlType != ODT_MENU && FHandle)
        child = GetDlgItem(FHandle, int(mi->CtlID));
      break;
    default: break;
  }
  // A message naming this control's own window is not reflected back to it.
  if (child && child != FHandle) {
    if (TWinControl* c = FindControl(child)) {
      // The child's control gets the message number raised by CN_BASE, and its answer becomes this
      // message's result.
      m.Result = c->Perform(m.Msg + CN_BASE, m.WParam, m.LParam);
      return;
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMNCDestroy(TMessage& m) {
  DefaultHandler(m);
  // After this, FindControl no longer maps the dying handle to the control.
  if (FHandle) RemovePropW(FHandle, kControlProp);
}

void TWinControl::WMSetCursor(TMessage& m) {
  // While a drag runs its cursor stays as the drag set it.
  if (DragSourceControl()) {
    // The drag shows its own cursor.
    m.Result = 1;
    return;
  }
  if (reinterpret_cast<HWND>(m.WParam) == FHandle && LOWORD(m.LParam) == HTCLIENT) {
    TCursor cursor = FCursor;
    TPoint p;
    GetCursorPos(&p);
    // In this window's client area, a graphic child's own cursor beats the control's; with both at
    // crDefault the default handling picks the cursor.
    if (TControl* c = ControlAtPos(ScreenToClient(p), false); c && c->Cursor() != crDefault)
      cursor = c->Cursor();
    if (cursor != crDefault) {
      ::vcl::SetCursor(CursorHandle(cursor));
      m.Result = 1;
      return;
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMMouseActivate(TMessage& m) {
  // The graphic child under the pointer is asked first, then this control; without an answer
  // the window manager's default asks the parent window.
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  TMouseButton button = mbLeft;
  // HIWORD of lParam names the button message and LOWORD the hit test, read as a signed short
  // because error hit codes are negative.
  switch (HIWORD(m.LParam)) {
    case WM_RBUTTONDOWN: button = mbRight; break;
    case WM_MBUTTONDOWN: button = mbMiddle; break;
    default: break;
  }
  TShiftState shift = KeyboardStateToShiftState();
  int hitTest = short(LOWORD(m.LParam));
  TMouseActivate answer = maDefault;
  if (hitTest == HTCLIENT)
    if (TControl* c = ControlAtPos(p, false); c && !dynamic_cast<TWinControl*>(c))
      answer = c->MouseActivate(button, shift, p.X - c->Left(), p.Y - c->Top(), hitTest);
  if (answer == maDefault) answer = MouseActivate(button, shift, p.X, p.Y, hitTest);
  if (answer == maDefault) {
    DefaultHandler(m);
    return;
  }
  // The chosen TMouseActivate value is the message's answer.
  m.Result = LRESULT(answer);
}

void TWinControl::CMEnabledChanged(TMessage& m) {
  if (!Enabled() && FHandle) {
    HWND focus = GetFocus();
    // Before a focused control or its inner window is disabled, the focus goes to the topmost
    // parent's window.
    if (focus && (focus == FHandle || IsChild(FHandle, focus))) {
      if (TWinControl* root = TopParent(); root && root != this && root->FHandle)
        ::vcl::SetFocus(root->FHandle);
    }
  }
  if (FHandle) EnableWindow(FHandle, Enabled());
  TControl::CMEnabledChanged(m);
}

void TWinControl::CMVisibleChanged(TMessage&) {
  if (!FVisible && FParent && FHandle) {
    HWND focus = GetFocus();
    // Hiding a control with the focus inside passes the focus to the parent's window.
    if (focus && (focus == FHandle || IsChild(FHandle, focus)) && FParent->FHandle)
      ::vcl::SetFocus(FParent->FHandle);
  }
  // A parentless control without a host is hidden directly, as UpdateControlState stops early for
  // WS_CHILD styles without a parent and would leave the window shown.
  if (!FVisible && FHandle && !FParent && !FParentWindow) {
    UpdateShowing();
    return;
  }
  UpdateControlState();
}

void TWinControl::CMFontChanged(TMessage& m) {
  // The font is sent without a redraw; children following the parent font are told through
  // CM_PARENTFONTCHANGED.
  if (FHandle) SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
  TControl::CMFontChanged(m);
}

void TWinControl::CMColorChanged(TMessage& m) {
  // The brush follows the colour first, so both the erase handler and reflected colour answers use
  // it.
  FBrush->SetColor(FColor);
  NotifyControls(CM_PARENTCOLORCHANGED);
  TControl::CMColorChanged(m);
  // The BorderWidth strip is painted in the colour too.
  if (FBorderWidth > 0 && FHandle) RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

void TWinControl::CMTextChanged(TMessage& m) { TControl::CMTextChanged(m); }

void TWinControl::CMParentColorChanged(TMessage& m) { TControl::CMParentColorChanged(m); }

void TWinControl::CMParentBiDiModeChanged(TMessage& m) { TControl::CMParentBiDiModeChanged(m); }

// ---- painting ---------------------------------------------------------------------------------------

void TWinControl::Invalidate() {
  // The background is erased again unless the control is csOpaque.
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  // Invalidates and paints synchronously.
  Invalidate();
  Update();
}

void TWinControl::WMPaint(TMessage& m) {
  // Unbuffered painting, and the inner call below with a memory DC in wParam, take this branch; a
  // window with no custom painting and no graphic children is painted by its own procedure alone.
  if (!FDoubleBuffered || m.WParam) {
    if (!FControlState.Contains(csCustomPaint) && FControls.empty()) {
      DefaultHandler(m);
      return;
    }
    PaintHandler(m);
    return;
  }
  TRect cr = ClientRect();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  HDC mem = CreateCompatibleDC(dc);
  // The buffer covers the client area, at least 1×1 so a zero-sized control still gets a bitmap.
  HBITMAP bmp = CreateCompatibleBitmap(dc, std::max(cr.Right, 1), std::max(cr.Bottom, 1));
  HBITMAP old = SelectObject(mem, bmp);
  // The objects are released and EndPaint runs even when painting throws.
  TFinally release([&] {
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    EndPaint(FHandle, &ps);
  });
  // wParam == lParam tells the erase handler that it paints into the buffer.
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
  TMessage inner{WM_PAINT, reinterpret_cast<WPARAM>(mem), 0, 0};
  WMPaint(inner);
  // The finished buffer is copied to the screen in one step.
  BitBlt(dc, 0, 0, cr.Right, cr.Bottom, mem, 0, 0, SRCCOPY);
}

void TWinControl::PaintHandler(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  PAINTSTRUCT ps;
  // Without a DC in wParam the update region is painted through BeginPaint, otherwise into the
  // caller's DC.
  bool own = !dc;
  if (own) dc = BeginPaint(FHandle, &ps);
  TFinally endPaint([&] {
    if (own) EndPaint(FHandle, &ps);
  });
  if (FControls.empty()) {
    PaintWindow(dc);
  } else {
    TSavedDC saved(dc);
    int clip = SIMPLEREGION;
    // Opaque visible graphic children are clipped out so the window does not paint under them;
    // once nothing is left of the region, the window's own painting is skipped.
    for (TControl* c : FControls)
      if (c->FVisible && c->FControlStyle.Contains(csOpaque)) {
        clip = ExcludeClipRect(dc, c->FLeft, c->FTop, c->FLeft + c->FWidth, c->FTop + c->FHeight);
        if (clip == NULLREGION) break;
      }
    if (clip != NULLREGION) PaintWindow(dc);
  }
  // The saved DC state has been restored here, so graphic children are painted with the original
  // clip.
  PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC dc) {
  // Only a window of a native class gets a WM_PAINT with this DC; TCustomControl overrides this to
  // call Paint.
  if (FDefWndProc == DefWindowProcW || !FHandle) return;
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
  size_t i = 0;
  if (first) {
    auto it = std::find(FControls.begin(), FControls.end(), first);
    // A first control that is not listed starts from the beginning.
    i = it == FControls.end() ? 0 : size_t(it - FControls.begin());
  }
  // A copy: painting code may change the child list. Only once it did is each child looked up
  // again (one gone may be freed), so that many children cost no more than one pass.
  std::vector<TControl*> list(FControls);
  bool changed = false;
  for (; i < list.size(); ++i) {
    TControl* c = list[i];
    // A child no longer listed is skipped.
    if (changed && std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
    bool visible = c->FVisible || (c->ComponentState().Contains(csDesigning) &&
                                   !c->FControlStyle.Contains(csNoDesignVisible));
    if (!visible) continue;
    TRect r = c->BoundsRect();
    // Children outside the DC's clip region are not painted.
    if (!RectVisible(dc, &r)) continue;
    // A copy being painted marks each child as well, and the mark is removed after the child
    // painted.
    if (FControlState.Contains(csPaintCopy)) c->FControlState.Include(csPaintCopy);
    TFinally copied([c] { c->FControlState.Exclude(csPaintCopy); });
    TSavedDC saved(dc);
    // The child paints in its own coordinates, clipped to its size.
    OffsetViewportOrgEx(dc, c->FLeft, c->FTop, nullptr);
    IntersectClipRect(dc, 0, 0, c->FWidth, c->FHeight);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    if (!changed) changed = FControls != list;
  }
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  // With a parent background the parent's look behind the control is drawn instead of the brush.
  if (FParent && FControlStyle.Contains(csParentBackground)) {
    DrawParentBackground(dc);
  } else if (!FDoubleBuffered || m.WParam == WPARAM(m.LParam)) {
    TRect r = ClientRect();
    FillRect(dc, &r, FBrush->Handle());
  }
  // The background counts as erased in every case.
  m.Result = 1;
}

void TWinControl::DrawParentBackground(HDC dc) {
  if (!FParent) return;
  int saved = SaveDC(dc);
  TPoint origin{FLeft, FTop};
  // With both windows the real offset between them is used, else the control's position: a child
  // at (30,20) shifts the viewport by (-30,-20), so the parent's point (30,20) lands at (0,0).
  if (FHandle && FParent->FHandle) {
    origin = {0, 0};
    MapWindowPoints(FHandle, FParent->FHandle, &origin, 1);
  }
  OffsetViewportOrgEx(dc, -origin.X, -origin.Y, nullptr);
  // The parent erases and prints into the same DC, wParam equal to lParam marking a memory-style
  // erase.
  FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
  FParent->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  RestoreDC(dc, saved);
}

void TWinControl::WMPrintClient(TMessage& m) {
  // Without a DC the window's default handling answers.
  if (!m.WParam) {
    DefaultHandler(m);
    return;
  }
  // csPrintClient stays set while the painting runs and is cleared afterwards even on an
  // exception.
  FControlState.Include(csPrintClient);
  TFinally printed([this] { FControlState.Exclude(csPrintClient); });
  TSavedDC saved(reinterpret_cast<HDC>(m.WParam));
  TMessage paint{WM_PAINT, m.WParam, 0, 0};
  PaintHandler(paint);
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
  // The window is created if needed, and WM_PRINT asks it for its frame, client, background and
  // children at (x,y).
  HandleNeeded();
  FControlState.Include(csPaintCopy);
  int saved = SaveDC(dc);
  OffsetViewportOrgEx(dc, x, y, nullptr);
  SendMessageW(FHandle, WM_PRINT, reinterpret_cast<WPARAM>(dc),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  RestoreDC(dc, saved);
  FControlState.Exclude(csPaintCopy);
}

void TWinControl::PaintTo(TCanvas* canvas, int x, int y) {
  // The canvas is locked while its DC is used and unlocked even if painting throws.
  canvas->Lock();
  TFinally unlock([canvas] { canvas->Unlock(); });
  PaintTo(canvas->Handle(), x, y);
}

// ---- TGraphicControl ------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
  FCanvas = std::make_unique<TControlCanvas>();
  // The canvas takes its DC from the control.
  FCanvas->SetControl(this);
}

// Releases any DC the canvas still holds.
TGraphicControl::~TGraphicControl() { FCanvas->FreeHandle(); }

void TGraphicControl::Dispatch(TMessage& m) {
  if (m.Msg == WM_PAINT) {
    WMPaint(m);
    return;
  }
  TControl::Dispatch(m);
}

void TGraphicControl::WMPaint(TMessage& m) {
  // A graphic control paints only into a DC handed over in wParam, as PaintControls does, and not
  // while being destroyed.
  if (!m.WParam || ComponentState().Contains(csDestroying)) return;
  // The canvas lets go of any earlier DC and is bound to this one for the duration of Paint.
  FCanvas->FreeHandle();
  TCanvasBinding bound(FCanvas.get(), reinterpret_cast<HDC>(m.WParam));
  FCanvas->UpdateTextFlags();
  // The canvas font measures in the control's density, so a font assigned from the control's
  // own (scaled) font keeps its height.
  FCanvas->Font()->SetPixelsPerInch(CurrentPPI());
  Paint();
}

// ---- TCustomControl --------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  // csCustomPaint makes WMPaint go through PaintHandler, and so through PaintWindow and Paint,
  // even with no graphic children.
  FControlState.Include(csCustomPaint);
}

TCustomControl::~TCustomControl() { FCanvas->FreeHandle(); }

void TCustomControl::PaintWindow(HDC dc) {
  // Painting into the window's DC follows the same steps as a graphic control.
  FCanvas->FreeHandle();
  TCanvasBinding bound(FCanvas.get(), dc);
  FCanvas->UpdateTextFlags();
  FCanvas->Font()->SetPixelsPerInch(CurrentPPI());
  Paint();
}

}  // namespace vcl

namespace vcl {

// ---- stored descriptions -------------------------------------------------------------------------

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // The root lists its components that are not controls (and parentless controls) first.
  if (root == this) TComponent::GetChildren(proc, root);
  // Children owned by the root are listed in Controls order, graphic ones first; children owned by
  // other components are skipped.
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == root) proc(c);
  }
}

void TWinControl::SetChildOrder(TComponent* child, int order) {
  auto* c = dynamic_cast<TControl*>(child);
  // Only direct children are reordered.
  if (!c || c->FParent != this) return;
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    auto it = std::find(FWinControls.begin(), FWinControls.end(), w);
    FWinControls.erase(it);
    // order counts over all children, graphic ones first: with 3 graphic children, order 5 puts a
    // windowed child at position 2 among the windowed ones, clamped to the list.
    order = std::clamp(order - int(FControls.size()), 0, int(FWinControls.size()));
    FWinControls.insert(FWinControls.begin() + order, w);
  } else {
    auto it = std::find(FControls.begin(), FControls.end(), c);
    FControls.erase(it);
    order = std::clamp(order, 0, int(FControls.size()));
    FControls.insert(FControls.begin() + order, c);
  }
}

void TWinControl::ReadState(TReader& reader) {
  {
    // Alignment is held off while the state is read, so children are not realigned one by one;
    // EnableAlign runs even if reading throws.
    DisableAlign();
    TFinally realign([this] { EnableAlign(); });
    TControl::ReadState(reader);
    // The tab list is rebuilt after reading, once every child is present.
    FixupTabList();
  }
  // Once read, a control inside a parent with a window gets its own window state brought up to
  // date.
  if (FParent && FParent->FHandle) UpdateControlState();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // The tab list and alignment are brought up to date once loading has finished.
  FixupTabList();
  Realign();
}

}  // namespace vcl
