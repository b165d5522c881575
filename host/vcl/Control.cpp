// TControl: bounds, visibility, font and colour inheritance, text, mouse handling and the
// message chain every control shares; size constraints, margins and the control canvas.
#include <algorithm>

#include "host/access/Accessible.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/ControlsInternal.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Touch.h"

namespace vcl {

namespace ctl {

// Returns a reference to one function-local pointer, so callers can both read and assign the
// control recorded as holding the mouse capture. It starts null. GetCaptureControl and
// SetCaptureControl are the only places here that reset it.
TControl*& CaptureControl() {
  static TControl* c = nullptr;
  return c;
}

// Gives the anchors an alignment implies. An edge-aligned control is tied to the three sides it
// touches, and alClient to all four. alNone, alCustom and any other value get DefaultAnchors.
// SetAlign overwrites FAnchors with this result.
TAnchors AnchorAlign(TAlign align) {
  switch (align) {
    case alTop: return {akLeft, akTop, akRight};
    case alBottom: return {akLeft, akRight, akBottom};
    case alLeft: return {akLeft, akTop, akBottom};
    case alRight: return {akRight, akTop, akBottom};
    case alClient: return {akLeft, akTop, akRight, akBottom};
    default: return DefaultAnchors;
  }
}

namespace {
// Process-wide hooks installed by the Set* functions below. Each stays null until set, and every
// caller in this file checks it before use.
THintMouseHook GHintHook = nullptr;
TPopupMenuHandler GPopupHandler = nullptr;
TCursorResolver GCursorResolver = nullptr;
TControlExceptionHandler GExceptionHandler = nullptr;
TStyleColorResolver GStyleColorResolver = nullptr;
}  // namespace

THintMouseHook HintMouseHook() { return GHintHook; }
TPopupMenuHandler PopupMenuHandler() { return GPopupHandler; }

// Walks from the control up through its parents and fails on the first one that is hidden or
// disabled. The topmost control, the one without a parent, is never tested, and a null control
// yields true.
bool VisibleAndEnabledChain(const TControl* control) {
  for (const TControl* c = control; c && c->Parent(); c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

}  // namespace ctl

// Passing null removes a hook, so each caller falls back to its built-in handling.
void SetHintMouseHook(THintMouseHook hook) { ctl::GHintHook = hook; }
void SetPopupMenuHandler(TPopupMenuHandler handler) { ctl::GPopupHandler = handler; }
void SetCursorResolver(TCursorResolver resolver) { ctl::GCursorResolver = resolver; }
void SetStyleColorResolver(TStyleColorResolver resolver) { ctl::GStyleColorResolver = resolver; }
void SetControlExceptionHandler(TControlExceptionHandler handler) {
  ctl::GExceptionHandler = handler;
}
TControlExceptionHandler ControlExceptionHandler() { return ctl::GExceptionHandler; }

// The resolver only sees colours for elements listed in FStyleElements. With no resolver, or with
// the element excluded, the colour comes back unchanged.
TColor TControl::StyleColor(TColor color, TStyleElement element) const {
  if (!ctl::GStyleColorResolver || !FStyleElements.Contains(element)) return color;
  return ctl::GStyleColorResolver(this, color);
}

// ---- shift states ------------------------------------------------------------------------------

TShiftState KeysToShiftState(WORD keys) {
  // Converts the key flags of a mouse message. The flags carry Shift, Ctrl and the buttons but not
  // Alt, so Alt is read from GetKeyState, which is negative while a key is down.
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// Key messages report Alt in their key data, so only Shift and Ctrl are taken from GetKeyState;
// the tested bit of keyData alone sets ssAlt.
TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (keyData & 0x20000000) s.Include(ssAlt);
  return s;
}

// Builds the whole state from GetKeyState, for callers with no message flags at hand; every
// modifier and mouse button is read the same way.
TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
  return s;
}

// ---- cursors ------------------------------------------------------------------------------------

HCURSOR CursorHandle(TCursor cursor) {
  // A resolver may supply a handle for any cursor, custom ones included. A null result falls
  // through to the stock mapping below.
  if (ctl::GCursorResolver)
    if (HCURSOR h = ctl::GCursorResolver(cursor)) return h;
  // Cursors not listed in the switch load the arrow, and crNone returns no cursor at all. The
  // split cursors share the plain sizing shapes, and the two wait cursors share one.
  int id = IDC_ARROW;
  switch (cursor) {
    case crNone: return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: case crVSplit: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: case crHSplit: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: case crSQLWait: id = IDC_WAIT; break;
    case crNo: case crNoDrop: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
  }
  // A null instance loads one of the system's shared cursors, which is not destroyed afterwards.
  return LoadCursorW(nullptr, id);
}

// ---- accelerators ---------------------------------------------------------------------------------

namespace {
// Folds ASCII lowercase letters to uppercase. Three further ranges are shifted down by 0x20, with
// single code points excluded in two of them. Every other character comes back unchanged.
Char UpperChar(Char c) {
  if (c >= u'a' && c <= u'z') return Char(c - u'a' + u'A');
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return Char(c - 0x20);
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return Char(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return Char(c - 0x20);
  return c;
}
}  // namespace

// Finds the character after the first single '&'. A '&&' pair is a literal ampersand and is
// skipped as a unit. Example: "Save && &Quit" skips the pair at 5-6 and returns 'Q'. A trailing
// '&' has no follower, and text with no marker gives 0.
Char GetHotkey(StringView text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1];
  }
  return 0;
}

// Compares case-insensitively by folding both sides through UpperChar. Text without a hotkey never
// matches, even when key is 0.
bool IsAccel(Word key, StringView str) {
  Char hot = GetHotkey(str);
  return hot != 0 && UpperChar(hot) == UpperChar(Char(key));
}

// Drops single '&' markers and turns '&&' into one '&', so "Save && &Quit" becomes "Save & Quit".
// A lone trailing '&' is dropped.
String StripHotkey(StringView text) {
  String r;
  r.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        r += u'&';
        ++i;
      }
      continue;
    }
    r += text[i];
  }
  return r;
}

// ---- capture --------------------------------------------------------------------------------------

TControl* GetCaptureControl() {
  // The recorded control is believed only while the window holding the capture is the one it
  // captured through. Otherwise the record is cleared and the answer comes from FindControl on the
  // capturing window.
  TControl*& c = ctl::CaptureControl();
  HWND cap = GetCapture();
  // No window holds the capture, so any record is stale and is cleared.
  if (!cap) {
    c = nullptr;
    return nullptr;
  }
  if (c) {
    // A graphic control captures through its parent's window.
    TWinControl* owner = dynamic_cast<TWinControl*>(c);
    HWND via = owner ? owner->HandleIfAllocated()
                     : (c->Parent() ? c->Parent()->HandleIfAllocated() : nullptr);
    if (via == cap) return c;
  }
  c = nullptr;
  return FindControl(cap);
}

// Always releases the current capture first, so a null argument just ends capture. A windowed
// control without a handle, or a graphic control whose parent has none, ends up with no capture
// and no record.
void SetCaptureControl(TControl* control) {
  ReleaseCapture();
  ctl::CaptureControl() = nullptr;
  if (!control) return;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    if (!w->HandleAllocated()) return;
    SetCapture(w->Handle());
    ctl::CaptureControl() = control;
    return;
  }
  // A graphic control captures its parent's window. It is recorded so that GetCaptureControl
  // reports it rather than the parent.
  if (control->Parent() && control->Parent()->HandleAllocated()) {
    SetCapture(control->Parent()->Handle());
    ctl::CaptureControl() = control;
  }
}

// ---- TSizeConstraints -------------------------------------------------------------------------------

void TSizeConstraints::Assign(TPersistent* source) {
  // Copies all four limits in one SetConstraints call, so Change fires at most once. Any other
  // source goes to the base Assign.
  if (auto* s = dynamic_cast<TSizeConstraints*>(source)) {
    SetConstraints(s->FMinWidth, s->FMinHeight, s->FMaxWidth, s->FMaxHeight);
    return;
  }
  TPersistent::Assign(source);
}

TPersistent* TSizeConstraints::GetOwner() const { return FControl; }

// Negative values become 0, which means no limit on that side. Example: min width 100 with max
// width 60 gives max 100, while a max of 0 stays unlimited.
void TSizeConstraints::SetConstraints(int minWidth, int minHeight, int maxWidth, int maxHeight) {
  minWidth = std::max(minWidth, 0);
  minHeight = std::max(minHeight, 0);
  maxWidth = std::max(maxWidth, 0);
  maxHeight = std::max(maxHeight, 0);
  // A maximum below the minimum would make every size illegal: the minimum wins.
  if (maxWidth > 0 && maxWidth < minWidth) maxWidth = minWidth;
  if (maxHeight > 0 && maxHeight < minHeight) maxHeight = minHeight;
  // Unchanged values skip Change, so the owning control is not sized again for nothing.
  if (minWidth == FMinWidth && minHeight == FMinHeight && maxWidth == FMaxWidth &&
      maxHeight == FMaxHeight)
    return;
  FMinWidth = minWidth;
  FMinHeight = minHeight;
  FMaxWidth = maxWidth;
  FMaxHeight = maxHeight;
  Change();
}

// A positive maximum below the current minimum pulls the minimum down to it, unlike SetConstraints
// where the minimum wins. Example: min 50 with SetMaxHeight(30) gives 30 for both.
void TSizeConstraints::SetMaxHeight(int v) {
  v = std::max(v, 0);
  SetConstraints(FMinWidth, v > 0 && v < FMinHeight ? v : FMinHeight, FMaxWidth, v);
}
void TSizeConstraints::SetMaxWidth(int v) {
  v = std::max(v, 0);
  SetConstraints(v > 0 && v < FMinWidth ? v : FMinWidth, FMinHeight, v, FMaxHeight);
}
// A minimum above a positive maximum raises the maximum to match. Example: max 40 with
// SetMinHeight(60) gives 60 for both. A maximum of 0 stays unlimited.
void TSizeConstraints::SetMinHeight(int v) {
  v = std::max(v, 0);
  SetConstraints(FMinWidth, v, FMaxWidth, FMaxHeight > 0 && FMaxHeight < v ? v : FMaxHeight);
}
void TSizeConstraints::SetMinWidth(int v) {
  v = std::max(v, 0);
  SetConstraints(v, FMinHeight, FMaxWidth > 0 && FMaxWidth < v ? v : FMaxWidth, FMaxHeight);
}

void TSizeConstraints::Change() { FOnChange(this); }

// ---- TMargins ----------------------------------------------------------------------------------------

TMargins::TMargins(TControl* control) : TMargins(control, 3) {}
// The one-argument constructor gives every side 3.
TMargins::TMargins(TControl* control, int value)
    : FControl(control), FLeft(value), FTop(value), FRight(value), FBottom(value) {}

void TMargins::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TMargins*>(source)) {
    SetBounds(s->FLeft, s->FTop, s->FRight, s->FBottom);
    return;
  }
  TPersistent::Assign(source);
}

TPersistent* TMargins::GetOwner() const { return FControl; }

// Margins are not clamped, so negative values are kept. Change fires only when some side differs.
void TMargins::SetBounds(int left, int top, int right, int bottom) {
  if (left == FLeft && top == FTop && right == FRight && bottom == FBottom) return;
  FLeft = left;
  FTop = top;
  FRight = right;
  FBottom = bottom;
  Change();
}
void TMargins::SetLeft(int v) { SetBounds(v, FTop, FRight, FBottom); }
void TMargins::SetTop(int v) { SetBounds(FLeft, v, FRight, FBottom); }
void TMargins::SetRight(int v) { SetBounds(FLeft, FTop, v, FBottom); }
void TMargins::SetBottom(int v) { SetBounds(FLeft, FTop, FRight, v); }

// The control's width grown by both horizontal margins. Without a control, only the margins count.
int TMargins::ExplicitWidth() const {
  return FControl ? FControl->Width() + FLeft + FRight : FLeft + FRight;
}
int TMargins::ExplicitHeight() const {
  return FControl ? FControl->Height() + FTop + FBottom : FTop + FBottom;
}

// MulDiv rounds each side. Example: at 144/96, a margin of 3 becomes 5, since 4.5 rounds up.
void TMargins::Scale(int M, int D) {
  SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FRight, M, D), MulDiv(FBottom, M, D));
}

void TMargins::Change() { FOnChange(this); }

// ---- TControlCanvas -----------------------------------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

// Switching controls frees the DC taken from the old one; the next CreateHandle asks the new
// control.
void TControlCanvas::SetControl(TControl* control) {
  if (FControl == control) return;
  FreeHandle();
  FControl = control;
}

// The fields are cleared before the release, so a re-entrant call finds no DC and returns. The
// canvas handle is detached only while it is still the DC taken here.
void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  HDC dc = FDeviceContext;
  HWND wnd = FWindowHandle;
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  // A binding may have left the canvas without a handle: letting go never takes a new DC (which
  // would ask a control being destroyed for its window again).
  if (HandleAllocated() && HandleNoSelect() == dc) SetHandle(nullptr);
  // The DC is released against the window it came from, kept in FWindowHandle, because the control
  // may by now have another window or none.
  ReleaseDC(wnd, dc);
}

// Without a control, or when GetDeviceContext yields no DC, the canvas stays without a handle. The
// control picks the window, origin and clipping through GetDeviceContext.
void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  FreeHandle();
  HWND wnd = nullptr;
  HDC dc = FControl->GetDeviceContext(wnd);
  if (!dc) return;
  FDeviceContext = dc;
  FWindowHandle = wnd;
  SetHandle(dc);
  // Refreshed on each new DC, so right-to-left reading follows the control's current mode.
  UpdateTextFlags();
}

// Only the ETO_RTLREADING bit is touched; every other text flag the canvas holds is kept.
void TControlCanvas::UpdateTextFlags() {
  if (!FControl) return;
  int flags = TextFlags() & ~int(ETO_RTLREADING);
  if (FControl->UseRightToLeftReading()) flags |= int(ETO_RTLREADING);
  SetTextFlags(flags);
}

// ---- TControl: construction ---------------------------------------------------------------------------

TControl::TDestroyCheck::TDestroyCheck(TControl* control) : FControl(control), FPrev(control->FDestroyChecks) {
  // Each check links to the newest earlier one, forming a stack on the control that the destructor
  // walks to mark them all.
  control->FDestroyChecks = this;
}

// A destroyed check must not touch the freed control. Otherwise it pops itself, which needs checks
// to end in reverse order of creation, as scoped locals do.
TControl::TDestroyCheck::~TDestroyCheck() {
  if (!FDestroyed) FControl->FDestroyChecks = FPrev;
}

// The window procedure starts as WndProc. Constraints, margins and font report their changes back
// through the handlers wired here. The default style captures the mouse, raises clicks and double
// clicks, lets the caption follow the name and accepts gestures.
TControl::TControl(TComponent* owner) : TComponent(owner) {
  RegisterControlClasses();
  FWindowProc = TWndMethod(this, &TControl::WndProc);
  FConstraints = std::make_unique<TSizeConstraints>(this);
  FConstraints->SetOnChange(TNotifyEvent(this, &TControl::ConstraintsChanged));
  FMargins = std::make_unique<TMargins>(this);
  FMargins->SetOnChange(TNotifyEvent(this, &TControl::MarginsChanged));
  FFont = std::make_unique<TFont>();
  FFont->SetOwner(this);
  FFont->SetOnChange(TNotifyEvent(this, &TControl::FontChanged));
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csGestures};
  FTouch = std::make_unique<TTouchManager>(this);
}

// Every live TDestroyCheck is marked first, so a handler still on the stack sees the control gone.
// Then the action link, the drag and capture records, and the parent's list drop their references.
TControl::~TControl() {
  for (TDestroyCheck* c = FDestroyChecks; c; c = c->FPrev) c->FDestroyed = true;
  SetAction(nullptr);
  ctl::ForgetDragControl(this);
  if (ctl::CaptureControl() == this) SetCaptureControl(nullptr);
  if (FParent) FParent->RemoveControl(this);
}

// Detaches early, while the derived parts still exist, so the parent stops listing the control
// before derived destructors run. The destructor repeats the same steps.
void TControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  ctl::ForgetDragControl(this);
  if (ctl::CaptureControl() == this) SetCaptureControl(nullptr);
  if (FParent) FParent->RemoveControl(this);
}

// ---- tree -----------------------------------------------------------------------------------------------

void TControl::SetParent(TWinControl* parent) {
  // Same parent is a no-op.
  if (FParent == parent) return;
  // Both checks run before detaching, so a refused move leaves the control where it was. A
  // windowed control may not move under one of its own descendants, which would make the tree a
  // cycle.
  if (parent == this) throw EInvalidOperation(u"Control '" + Name() + u"' cannot be its own parent");
  if (auto* self = dynamic_cast<TWinControl*>(this); self && parent && self->ContainsControl(parent))
    throw EInvalidOperation(u"Control '" + Name() + u"' cannot be a parent of its own parent");
  // Leaving the old parent before joining the new one keeps the control in a single Controls list.
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

// Climbs to the root of the parent chain. The result is null when that root is not windowed, as
// for a graphic control with no parent.
TWinControl* TControl::TopParent() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  return const_cast<TWinControl*>(dynamic_cast<const TWinControl*>(c));
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// Null detaches. Only a windowed control can be a parent; anything else raises, naming both
// components and the class.
void TControl::SetParentComponent(TComponent* value) {
  if (!value) {
    SetParent(nullptr);
    return;
  }
  auto* parent = dynamic_cast<TWinControl*>(value);
  if (!parent)
    throw EInvalidOperation(u"Control '" + Name() + u"' cannot have the component '" +
                            value->Name() + u"' (" + String(value->ClassName()) +
                            u") as its parent");
  SetParent(parent);
}

// ---- bounds -------------------------------------------------------------------------------------------

bool TControl::CanResize(int& newWidth, int& newHeight) {
  // OnCanResize may change the proposed size or refuse it; unassigned, the answer is yes.
  bool resize = true;
  FOnCanResize(this, newWidth, newHeight, resize);
  return resize;
}

// The base accepts the size unchanged.
bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
  FOnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
}

// Order matters. OnCanResize may veto, then auto size may replace the size (not while loading),
// then the limits after OnConstrainedResize clamp it. The maximum is applied before the minimum,
// so a minimum wins a conflict: 300 wide with max 200 and min 250 gives 250. A refusal leaves the
// arguments untouched.
bool TControl::CheckNewSize(int& newWidth, int& newHeight) {
  int w = newWidth, h = newHeight;
  if (!CanResize(w, h)) return false;
  if (FAutoSize && !ComponentState().Contains(csLoading)) {
    int aw = w, ah = h;
    if (CanAutoSize(aw, ah)) {
      w = aw;
      h = ah;
    }
  }
  int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
  int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
  ConstrainedResize(minW, minH, maxW, maxH);
  if (maxW > 0 && w > maxW) w = maxW;
  if (minW > 0 && w < minW) w = minW;
  if (maxH > 0 && h > maxH) h = maxH;
  if (minH > 0 && h < minH) h = minH;
  // Negative sizes are meaningless and would break the window manager's arithmetic.
  newWidth = std::max(w, 0);
  newHeight = std::max(h, 0);
  return true;
}

// The old area is invalidated before the fields change and the new area after, so both are
// repainted. A pure move still updates anchors, sends WM_WINDOWPOSCHANGED through Perform and
// realigns. Resize fires only for a real size change outside loading.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (!CheckNewSize(width, height)) return;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  bool resized = width != FWidth || height != FHeight;
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  UpdateAnchorRules();
  Invalidate();
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
  RequestAlign();
  if (resized && !ComponentState().Contains(csLoading)) Resize();
}

// Stores bounds without size checks, repainting, alignment or Resize; only the anchor rules are
// refreshed.
void TControl::UpdateBoundsRect(const TRect& r) {
  FLeft = r.Left;
  FTop = r.Top;
  FWidth = r.Width();
  FHeight = r.Height();
  UpdateAnchorRules();
}

// Skipped while anchors are being applied or while loading. Records in FAnchorRules what each axis
// keeps: the size with both opposite anchors, the near offset with only the far one, the centre
// otherwise. Example: akRight without akLeft, Left 10, Width 40 stores X = 10; without akRight it
// stores 10 + 20 = 30.
void TControl::UpdateAnchorRules() {
  if (FAnchorMove || ComponentState().Contains(csLoading)) return;
  if (FAnchors == DefaultAnchors) {
    FOriginalParentSize = {};
    return;
  }
  if (FAnchors.Contains(akRight))
    FAnchorRules.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
  else
    FAnchorRules.X = FLeft + FWidth / 2;
  if (FAnchors.Contains(akBottom))
    FAnchorRules.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
  else
    FAnchorRules.Y = FTop + FHeight / 2;
  // The parent's client size at this moment is stored alongside; without a parent the previous
  // value stays.
  if (FParent) {
    TRect pr = FParent->ClientRect();
    FOriginalParentSize = {pr.Right, pr.Bottom};
  }
}

void TControl::Resize() { FOnResize(this); }

// Adds the difference between outer and client size. Example: Width 120, ClientWidth 116 and v 200
// give Width 204.
void TControl::SetClientWidth(int v) { SetWidth(FWidth - ClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(FHeight - ClientHeight() + v); }

// Adds this control's offset to the parent's client origin; a parentless control returns its own
// Left and Top.
TPoint TControl::GetClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}
TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}
// Both corners move by the same offset, so width and height are kept.
TRect TControl::ClientToScreen(const TRect& r) const {
  return {ClientToScreen(r.TopLeft()), ClientToScreen(r.BottomRight())};
}
TRect TControl::ScreenToClient(const TRect& r) const {
  return {ScreenToClient(r.TopLeft()), ScreenToClient(r.BottomRight())};
}

// Converts through screen coordinates, so the ancestor may be any window above the control, not
// only the direct parent. With neither an ancestor nor a parent, it raises.
TPoint TControl::ClientToParent(TPoint p, TWinControl* ancestor) const {
  if (!ancestor) ancestor = FParent;
  if (!ancestor) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  TPoint s = ClientToScreen(p);
  return ancestor->ScreenToClient(s);
}
TPoint TControl::ParentToClient(TPoint p, TWinControl* ancestor) const {
  if (!ancestor) ancestor = FParent;
  if (!ancestor) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  return ScreenToClient(ancestor->ClientToScreen(p));
}

// ---- layout properties ---------------------------------------------------------------------------

void TControl::SetAlign(TAlign v) {
  // The anchors are replaced by those the alignment implies, discarding any set by hand.
  if (FAlign != v) {
    TAlign old = FAlign;
    FAlign = v;
    FAnchors = ctl::AnchorAlign(v);
    bool loading = ComponentState().Contains(csLoading);
    // Loading, or alCustom on either side, skips resizing. Example: alTop to alLeft at 300x25
    // swaps to 25x300. alTop to alBottom or alClient just reruns AdjustSize. The alNone and
    // alClient exclusions keep the swap for edge-to-edge moves only.
    if (!loading && v != alCustom && old != alCustom) {
      bool oldVertical = old == alTop || old == alBottom;
      bool newHorizontal = v == alLeft || v == alRight;
      // Turning a top or bottom bar into a left or right one (and back) keeps its thickness.
      if (oldVertical == newHorizontal && old != alNone && old != alClient && v != alNone &&
          v != alClient)
        SetBounds(FLeft, FTop, FHeight, FWidth);
      else
        AdjustSize();
    }
    UpdateAnchorRules();
  }
  // Runs even when the value is unchanged, so assigning the same alignment still realigns.
  RequestAlign();
}

void TControl::SetAnchors(TAnchors v) {
  if (FAnchors == v) return;
  FAnchors = v;
  UpdateAnchorRules();
}

void TControl::SetAlignWithMargins(bool v) {
  if (FAlignWithMargins == v) return;
  FAlignWithMargins = v;
  RequestAlign();
}

// Switching on applies the auto size at once; switching off keeps the current size.
void TControl::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  if (v) AdjustSize();
}

// Re-applies the current bounds so they pass through CheckNewSize, letting auto size and
// constraints take effect. SetBounds does nothing further if the checked size equals the current
// one.
void TControl::AdjustSize() {
  if (ComponentState().Contains(csLoading)) return;
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::ConstraintsChanged(TObject*) { AdjustSize(); }

// Margins only affect placement when AlignWithMargins is on.
void TControl::MarginsChanged(TObject*) {
  if (FAlignWithMargins) RequestAlign();
}

// ---- visibility ------------------------------------------------------------------------------------

void TControl::SetVisible(bool v) {
  // VisibleChanging runs before the field changes. CM_VISIBLECHANGED then carries the new value in
  // wParam, and the parent realigns.
  if (FVisible == v) return;
  VisibleChanging();
  FVisible = v;
  Perform(CM_VISIBLECHANGED, WPARAM(v), 0);
  RequestAlign();
}

// True only when this control and every ancestor are visible; a visible control with no parent
// counts as showing.
bool TControl::IsShowing() const {
  if (!FVisible) return false;
  return !FParent || FParent->IsShowing();
}

void TControl::SetEnabledValue(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// ---- font and colour ----------------------------------------------------------------------------------

void TControl::FontChanged(TObject*) {
  // A change made while inheriting, with FUpdatingParentFont set by CMParentFontChanged, keeps
  // ParentFont. Any other change to the font object ends inheritance.
  if (!FUpdatingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

// Even an unchanged colour goes through while ParentColor is on, so an explicit setting always
// ends inheritance and notifies.
void TControl::SetColor(TColor v) {
  if (FColor == v && !FParentColor) return;
  FColor = v;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

// Turning inheritance on fetches the parent's font at once, except while a stream is read;
// ReadState catches up afterwards through UpdateParentProperties. Turning it off keeps the current
// font.
void TControl::SetParentFont(bool v) {
  if (FParentFont == v) return;
  FParentFont = v;
  if (v && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetParentColor(bool v) {
  if (FParentColor == v) return;
  FParentColor = v;
  if (v && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

// Each handler does nothing unless its Parent* flag is set, so this is safe to send for all four
// values.
void TControl::UpdateParentProperties() {
  Perform(CM_PARENTCOLORCHANGED, 0, 0);
  Perform(CM_PARENTFONTCHANGED, 0, 0);
  Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

namespace {
// The controls inside a container follow its StyleName unless they name their own: each is told
// once and repainted.
void NotifySubtreeOfStyle(TControl* c) {
  // Native windows also get WM_THEMECHANGED so they redraw their themed parts; the walk goes depth
  // first through Controls.
  c->Perform(CM_STYLECHANGED, 0, 0);
  c->Invalidate();
  auto* w = dynamic_cast<TWinControl*>(c);
  if (w && w->HandleAllocated()) SendMessageW(w->Handle(), WM_THEMECHANGED, 0, 0);
  if (w)
    for (int i = 0; i < w->ControlCount(); ++i) NotifySubtreeOfStyle(w->Controls(i));
}
}  // namespace

// The control itself gets CM_STYLENAMECHANGED, then CM_STYLECHANGED along with its subtree.
void TControl::SetStyleName(StringView v) {
  if (FStyleName == v) return;
  FStyleName = String(v);
  Perform(CM_STYLENAMECHANGED, 0, 0);
  NotifySubtreeOfStyle(this);
}

// The set decides which elements StyleColor passes to the resolver, so a repaint follows.
void TControl::SetStyleElements(TStyleElements v) {
  if (FStyleElements == v) return;
  FStyleElements = v;
  Perform(CM_STYLEELEMENTSCHANGED, 0, 0);
  Invalidate();
}

void TControl::SetCursor(TCursor v) {
  if (FCursor == v) return;
  FCursor = v;
  Perform(CM_CURSORCHANGED, 0, 0);
}

// ---- text ---------------------------------------------------------------------------------------------

void TControl::SetText(StringView v) {
  // Compared with GetText and notified only on a real change; SetTextValue stores the value.
  if (GetText() == v) return;
  SetTextValue(v);
  Perform(CM_TEXTCHANGED, 0, 0);
}

// Stores without CM_TEXTCHANGED; WM_SETTEXT handling uses it directly.
void TControl::SetTextValue(StringView v) { FText = String(v); }

void TControl::SetName(StringView value) {
  // A caption that is the name (a new control's empty caption included) follows the name,
  // except while a description is read.
  auto loading = [](const TComponent* c) {
    return c && (c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading));
  };
  // Tested before renaming, against the old name. Example: a new button named Button1 with caption
  // Button1, renamed to OkButton, gets caption OkButton; a caption edited to "OK" stays.
  bool follow = FControlStyle.Contains(csSetCaption) && GetText() == Name() && !loading(this) &&
                !loading(Owner());
  TComponent::SetName(value);
  if (follow) SetText(Name());
}

// ---- hints, popup menu, reading order --------------------------------------------------------------

void TControl::SetShowHint(bool v) {
  // Same pattern as SetColor: an explicit value always ends inheritance from the parent.
  if (FShowHint == v && !FParentShowHint) return;
  FShowHint = v;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

// Turning inheritance on fetches the parent's value at once, except while reading.
void TControl::SetParentShowHint(bool v) {
  if (FParentShowHint == v) return;
  FParentShowHint = v;
  if (v && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

// ---- help, classic 3-D look, designer-only properties ---------------------------------------------

void TControl::SetHelpKeyword(StringView v) {
  // Outside loading, setting a keyword switches HelpType to keyword help; while loading, HelpType
  // is left as read.
  FHelpKeyword = String(v);
  if (!ComponentState().Contains(csLoading)) FHelpType = htKeyword;
}

void TControl::SetHelpContext(int v) {
  FHelpContext = v;
  if (!ComponentState().Contains(csLoading)) FHelpType = htContext;
}

bool TControl::Ctl3D() const {
  // A control that follows its parent asks it; the root of the chain answers with its own.
  const TControl* c = this;
  while (c->FParentCtl3D && c->FParent) c = c->FParent;
  // The first control in the chain that does not follow its parent, or the root, supplies the
  // value.
  return c->FCtl3D;
}

namespace {
// The windows of `control` and of every control below it that follows it make their border
// again.
void Ctl3DChanged(TControl* control) {
  // Non-windowed controls are skipped. Children that set their own Ctl3D keep their windows.
  auto* w = dynamic_cast<TWinControl*>(control);
  if (!w) return;
  w->RecreateWnd();
  for (int i = 0; i < w->ControlCount(); ++i)
    if (w->Controls(i)->ParentCtl3D()) Ctl3DChanged(w->Controls(i));
}
}  // namespace

// Compares against the effective value before the change. A control that inherited 3-D and is set
// to the same value only clears ParentCtl3D, without recreating windows.
void TControl::SetCtl3D(bool v) {
  const bool old = Ctl3D();
  FCtl3D = v;
  FParentCtl3D = false;
  if (old != v) Ctl3DChanged(this);
}

// Windows are recreated only when the effective value flips; turning inheritance on when the
// parent already matches changes nothing visible.
void TControl::SetParentCtl3D(bool v) {
  if (FParentCtl3D == v) return;
  const bool old = Ctl3D();
  FParentCtl3D = v;
  if (Ctl3D() != old) Ctl3DChanged(this);
}

// Registered with no reader, no writer and hasData false, so these names are accepted from a
// stream without being kept or saved.
void TControl::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  // Where a designer last saw the control before an alignment or anchoring moved it, and the
  // client size anchors were worked out against (the layout rules here give both again), and
  // the version of the designer that saved a form or frame.
  for (const char16_t* name :
       {u"ExplicitLeft", u"ExplicitTop", u"ExplicitWidth", u"ExplicitHeight", u"DesignSize", u"LCLVersion"})
    filer->DefineProperty(name, nullptr, nullptr, false);
}

// The class is looked up by name, so when TPopupMenu is not registered every component fails the
// check. Free notifications move from the old menu to the new, letting Notification clear
// FPopupMenu if the menu is freed first.
void TControl::SetPopupMenuComponent(TComponent* menu) {
  if (menu == FPopupMenu) return;
  if (menu) {
    const TClass* popup = GetClass(u"TPopupMenu");
    if (!popup || !menu->InheritsFrom(popup))
      throw EInvalidOperation(u"PopupMenu of '" + Name() + u"': '" + menu->Name() + u"' (" +
                              String(menu->ClassName()) + u") is not a popup menu");
  }
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = menu;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

// Same pattern as SetColor: an explicit mode ends inheritance and notifies.
void TControl::SetBiDiMode(TBiDiMode v) {
  if (FBiDiMode == v && !FParentBiDiMode) return;
  FBiDiMode = v;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool v) {
  if (FParentBiDiMode == v) return;
  FParentBiDiMode = v;
  if (v && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

// Under right-to-left alignment, left and right swap. DT_RIGHT is removed; left text (neither
// DT_RIGHT nor DT_CENTER) gains DT_RIGHT; centred text stays. The reading flag is added whatever
// the alignment.
UINT TControl::DrawTextBiDiModeFlags(UINT flags) const {
  if (UseRightToLeftAlignment()) {
    if ((flags & DT_RIGHT) == DT_RIGHT)
      flags &= ~DT_RIGHT;
    else if ((flags & DT_CENTER) == 0)
      flags |= DT_RIGHT;
  }
  return flags | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const {
  return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

// Drops a popup menu or linked action being removed, so neither is used after it is freed.
void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
  if (operation == opRemove && FActionLink && component == FActionLink->Action())
    SetAction(nullptr);
}

// ---- messages ------------------------------------------------------------------------------------------

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message goes through FWindowProc, which may have been replaced, rather than straight to
  // WndProc; no native window is involved.
  TMessage m{msg, wParam, lParam, 0};
  FWindowProc(m);
  return m.Result;
}

// An empty method restores the built-in WndProc, so FWindowProc is never left empty.
void TControl::SetWindowProc(const TWndMethod& proc) {
  FWindowProc = proc ? proc : TWndMethod(this, &TControl::WndProc);
}

void TControl::WndProc(TMessage& m) {
  if ((m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) || m.Msg == WM_CANCELMODE) {
    // While this control is dragged, the drag has the mouse.
    if (ctl::DragSourceMessage(this, m)) return;
  }
  // The hint hook sees every mouse message first. With automatic dragging outside design time, a
  // left press starts a drag instead, so no click or MouseDown follows; otherwise csLButtonDown
  // tracks the left button.
  if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) {
    if (THintMouseHook hook = ctl::HintMouseHook()) hook(this, m);
    switch (m.Msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
          BeginDrag(false);
          return;
        }
        FControlState.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP: FControlState.Exclude(csLButtonDown); break;
      default: break;
    }
  }
  Dispatch(m);
}

// Routes mouse and CM_ notifications to their handlers; anything unrecognised reaches
// DefaultHandler.
void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: WMMouseButton(m); return;
    case WM_MOUSEMOVE: WMMouseMove(m); return;
    case WM_MOUSEWHEEL: WMMouseWheel(m); return;
    case WM_CONTEXTMENU: WMContextMenu(m); return;
    case WM_CANCELMODE: WMCancelMode(m); return;
    case CM_MOUSEWHEEL: CMMouseWheel(m); return;
    case CM_MOUSEENTER: CMMouseEnter(m); return;
    case CM_MOUSELEAVE: CMMouseLeave(m); return;
    case WM_GETOBJECT:
      // Only this request with a buffer in wParam is answered here, by filling the TAccessibleInfo
      // and returning 1; other object requests fall to DefaultHandler.
      if (m.LParam == OBJID_KXINFO && m.WParam) {
        ctl::DescribeControl(this, *reinterpret_cast<TAccessibleInfo*>(m.WParam));
        m.Result = 1;
        return;
      }
      DefaultHandler(m);
      return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    case CM_COLORCHANGED: CMColorChanged(m); return;
    case CM_TEXTCHANGED: CMTextChanged(m); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(m); return;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(m); return;
    case CM_HITTEST: CMHitTest(m); return;
    case CM_GESTURE: {
      // lParam: the TGestureEventInfo. Only a gesture the control takes raises OnGesture;
      // Result 1 when the handler handled it. Controls that act on a gesture themselves
      // handle CM_GESTURE in their own Dispatch after this one.
      m.Result = 0;
      const auto* info = reinterpret_cast<const TGestureEventInfo*>(m.LParam);
      // With no info, or a gesture this control does not take, Result stays 0.
      if (!info || !ControlTakesGesture(this, info->GestureID)) return;
      bool handled = false;
      if (FOnGesture) FOnGesture(this, *info, handled);
      m.Result = handled ? 1 : 0;
      return;
    }
    default: DefaultHandler(m); return;
  }
}

// Answers the text messages from GetText and SetTextValue and returns 0 for every other message.
void TControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_GETTEXT: {
      String t = GetText();
      auto* buf = reinterpret_cast<Char*>(m.LParam);
      // A null buffer or a zero size copies nothing.
      if (!buf || m.WParam == 0) {
        m.Result = 0;
        return;
      }
      // One slot is kept for the terminator. Example: "Hello" into a buffer of 4 copies "Hel" and
      // returns 3.
      size_t n = std::min<size_t>(t.size(), size_t(m.WParam) - 1);
      std::copy_n(t.data(), n, buf);
      buf[n] = 0;
      m.Result = LRESULT(n);
      return;
    }
    case WM_GETTEXTLENGTH: m.Result = LRESULT(GetText().size()); return;
    case WM_SETTEXT: {
      auto* t = reinterpret_cast<const Char*>(m.LParam);
      // Stores without CM_TEXTCHANGED; a null pointer clears the text.
      SetTextValue(t ? StringView(t) : StringView());
      m.Result = 1;
      return;
    }
    default: m.Result = 0; return;
  }
}

// ---- painting ------------------------------------------------------------------------------------------

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  // A graphic control draws on its parent's window, so its bounds are invalidated there. The
  // background is erased only when neither the control nor the parent paints opaquely.
  if (!isVisible || !FParent || !FParent->HandleAllocated()) return;
  TRect r = BoundsRect();
  InvalidateRect(FParent->Handle(), &r,
                 !(isOpaque || FParent->ControlStyle().Contains(csOpaque)));
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Repaint() {
  Invalidate();
  Update();
}

// Painting happens in the parent's window, so updating means updating the parent; without a parent
// nothing happens.
void TControl::Update() {
  if (FParent) FParent->Update();
}

// Moves the control within the parent's FControls list: to the end for topmost, to the front
// otherwise. A control missing from the list is left alone.
void TControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  Invalidate();
}

// Hands out the parent's DC with its origin moved to this control's top-left and clipping cut to
// its size, so drawing at (0,0) lands on the control. A cache DC must be given back with
// ReleaseDC, as TControlCanvas::FreeHandle does. Raises without a parent.
HDC TControl::GetDeviceContext(HWND& window) {
  if (!FParent) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  window = FParent->Handle();
  HDC dc = GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return nullptr;
  SetViewportOrgEx(dc, FLeft, FTop, nullptr);
  IntersectClipRect(dc, 0, 0, FWidth, FHeight);
  return dc;
}

// ---- mouse ---------------------------------------------------------------------------------------------

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool v) {
  if (MouseCapture() == v) return;
  SetCaptureControl(v ? this : nullptr);
}

// When ExecuteLinkedAction reports it ran the action, OnClick is skipped.
void TControl::Click() {
  if (!ExecuteLinkedAction(FOnClick)) FOnClick(this);
}
void TControl::DblClick() { FOnDblClick(this); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  FOnMouseDown(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) { FOnMouseMove(this, shift, x, y); }
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  FOnMouseUp(this, button, shift, x, y);
}

// OnMouseWheel goes first. If unhandled, the sign of the delta picks the down or up event; a zero
// delta fires neither. The result tells the caller whether the wheel was used.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (FOnMouseWheel) FOnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  if (!handled) {
    if (wheelDelta < 0)
      handled = DoMouseWheelDown(shift, mousePos);
    else if (wheelDelta > 0)
      handled = DoMouseWheelUp(shift, mousePos);
  }
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  bool handled = false;
  FOnMouseWheelDown(this, shift, mousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  bool handled = false;
  FOnMouseWheelUp(this, shift, mousePos, handled);
  return handled;
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
  FOnContextPopup(this, mousePos, handled);
}

bool ctl::SendCancelMode(TControl* sender) {
  // Returns false once sender has been destroyed by a handler, so callers stop touching it. Only
  // active forms with an active control are told.
  TControl::TDestroyCheck alive(sender);
  // A form inside another form (parented) tells its own active control, then the outer one.
  for (TControl* c = sender; c; c = c->Parent()) {
    auto* form = dynamic_cast<TCustomForm*>(c);
    if (!form || !form->Active() || !form->ActiveControl()) continue;
    form->ActiveControl()->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
    if (alive.Destroyed()) return false;
  }
  return true;
}

void TControl::WMMouseButton(TMessage& m) {
  TDestroyCheck alive(this);
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      // Whatever mode the focused control runs ends before the press is handled.
      if (!ctl::SendCancelMode(this)) return;
      break;
    default: break;
  }
  DefaultHandler(m);  // a native control raises its events here
  // csNoStdEvents leaves the message to the native handling alone, and a destroyed control stops
  // here.
  if (alive.Destroyed() || FControlStyle.Contains(csNoStdEvents)) return;
  TPoint p = MousePos(m);
  TShiftState shift = KeysToShiftState(MouseKeys(m));
  TMouseButton button = mbLeft;
  bool down = false, dbl = false;
  switch (m.Msg) {
    case WM_LBUTTONDOWN: down = true; break;
    case WM_LBUTTONDBLCLK: down = dbl = true; break;
    case WM_RBUTTONDOWN: button = mbRight; down = true; break;
    case WM_RBUTTONDBLCLK: button = mbRight; down = dbl = true; break;
    case WM_MBUTTONDOWN: button = mbMiddle; down = true; break;
    case WM_MBUTTONDBLCLK: button = mbMiddle; down = dbl = true; break;
    case WM_RBUTTONUP: button = mbRight; break;
    case WM_MBUTTONUP: button = mbMiddle; break;
    default: break;
  }
  // A double click counts as a press: DblClick and MouseDown both fire, with ssDouble in the shift
  // state.
  if (dbl) shift.Include(ssDouble);
  if (down) {
    // On a left press the control captures the mouse, so the release arrives even outside it, and
    // marks csClicked. Destruction is checked because DblClick runs user code.
    if (button == mbLeft) {
      if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
      if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
      if (dbl && FControlStyle.Contains(csDoubleClicks)) DblClick();
      if (alive.Destroyed()) return;
    }
    MouseDown(button, shift, p.X, p.Y);
    return;
  }
  // Click fires only if a press was marked and the pointer is still inside the client rectangle,
  // so moving off cancels it. Example: a release at (-3, 10) on a 50x20 control fires MouseUp but
  // no Click.
  if (button == mbLeft) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
      FControlState.Exclude(csClicked);
      if (ClientRect().Contains(p)) Click();
      if (alive.Destroyed()) return;
    }
  }
  MouseUp(button, shift, p.X, p.Y);
}

// The native handling runs first; the shift state comes from the message's key flags.
void TControl::WMMouseMove(TMessage& m) {
  DefaultHandler(m);
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TPoint p = MousePos(m);
  MouseMove(KeysToShiftState(MouseKeys(m)), p.X, p.Y);
}

void TControl::WMMouseWheel(TMessage& m) {
  // The wheel goes to the control as CM_MOUSEWHEEL; unused, the default handling passes it on
  // to the parent.
  m.Result = Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
  if (m.Result == 0) DefaultHandler(m);
}

// The delta is signed, negative when rolling toward the user. A graphic control passes an unused
// wheel to its parent here.
void TControl::CMMouseWheel(TMessage& m) {
  TShiftState shift = KeysToShiftState(LOWORD(m.WParam));
  int delta = GET_WHEEL_DELTA_WPARAM(m.WParam);
  TPoint screen = LParamToPoint(m.LParam);
  m.Result = DoMouseWheel(shift, delta, screen) ? 1 : 0;
  if (m.Result == 0 && FParent && !dynamic_cast<TWinControl*>(this))
    m.Result = FParent->Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
}

void TControl::WMContextMenu(TMessage& m) {
  TPoint screen = LParamToPoint(m.LParam);
  // An lParam of -1 means the menu was asked for from the keyboard. OnContextPopup then gets
  // (-1,-1), and the popup menu opens at the control's top-left corner.
  bool keyboard = m.LParam == -1;
  TPoint client = keyboard ? TPoint{-1, -1} : ScreenToClient(screen);
  bool handled = false;
  DoContextPopup(client, handled);
  if (handled) {
    m.Result = 1;
    return;
  }
  // Order: OnContextPopup, then the popup-menu handler if a menu and handler exist, then
  // DefaultHandler.
  if (FPopupMenu) {
    if (TPopupMenuHandler h = ctl::PopupMenuHandler()) {
      if (keyboard) screen = ClientToScreen(TPoint{0, 0});
      if (h(this, FPopupMenu, screen)) {
        m.Result = 1;
        return;
      }
    }
  }
  DefaultHandler(m);
}

// Unassigned, OnMouseActivate leaves maDefault.
TMouseActivate TControl::MouseActivate(TMouseButton button, TShiftState shift, int x, int y,
                                      int hitTest) {
  TMouseActivate result = maDefault;
  FOnMouseActivate(this, button, shift, x, y, hitTest, result);
  return result;
}

// Copies settings into the control's own manager, which the control keeps.
void TControl::SetTouch(TTouchManager* v) { FTouch->Assign(v); }

void TControl::WMCancelMode(TMessage& m) {
  // Only a control holding the capture drops it, clearing its pressed and clicked marks so a
  // pending Click never fires after cancel.
  if (MouseCapture()) {
    SetMouseCapture(false);
    FControlState.Exclude(csClicked);
    FControlState.Exclude(csLButtonDown);
  }
  DefaultHandler(m);
}

void TControl::CMMouseEnter(TMessage& m) {
  // lParam names the control the mouse entered, and 0 means this one. Only the target fires
  // OnMouseEnter, once until the matching leave. The message then climbs the parent chain so each
  // ancestor hears about it.
  TControl* target = m.LParam ? reinterpret_cast<TControl*>(m.LParam) : this;
  if (target == this && !FMouseInClient) {
    FMouseInClient = true;
    FOnMouseEnter(this);
  }
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, LPARAM(target));
}

void TControl::CMMouseLeave(TMessage& m) {
  // Mirrors CMMouseEnter: only the target fires OnMouseLeave, once per entry, and ancestors are
  // told.
  TControl* target = m.LParam ? reinterpret_cast<TControl*>(m.LParam) : this;
  if (target == this && FMouseInClient) {
    FMouseInClient = false;
    FOnMouseLeave(this);
  }
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, LPARAM(target));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

// Invalidates even when hiding, so the uncovered area is repainted. Erasing is skipped only for an
// opaque control that becomes visible, or an opaque parent.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque)); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& m) {
  if (!FParentFont || !FParent) return;
  // wParam non-zero: lParam is the font to take (a parent passing on a font of its own).
  TFont* source = m.WParam ? reinterpret_cast<TFont*>(m.LParam) : FParent->Font();
  // The flag stays set during Assign, so FontChanged keeps ParentFont true.
  TFlagScope updating(FUpdatingParentFont);
  FFont->Assign(source);
}

void TControl::CMParentColorChanged(TMessage& m) {
  if (!FParentColor || !FParent) return;
  // ParentColor stays set because FColor is written directly rather than through SetColor.
  TColor c = m.WParam ? TColor(m.LParam) : FParent->Color();
  if (c == FColor) return;
  FColor = c;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  // Copied without going through SetShowHint, so ParentShowHint stays on.
  if (FShowHint == FParent->ShowHint()) return;
  FShowHint = FParent->ShowHint();
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  // Copied without going through SetBiDiMode, so ParentBiDiMode stays on.
  if (FBiDiMode == FParent->BiDiMode()) return;
  FBiDiMode = FParent->BiDiMode();
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

// Every point in the control's area counts as client.
void TControl::CMHitTest(TMessage& m) { m.Result = HTCLIENT; }

// ---- components ----------------------------------------------------------------------------------

void TControl::ReadState(TReader& reader) {
  {
    // csReadingState is cleared even if reading throws. Afterwards, with a parent, inherited
    // values are fetched once, because the Parent* setters skip that while reading.
    FControlState.Include(csReadingState);
    TFinally read([this] { FControlState.Exclude(csReadingState); });
    TComponent::ReadState(reader);
  }
  if (FParent) UpdateParentProperties();
}

void TControl::Loaded() {
  TComponent::Loaded();
  // After streaming, the linked action is applied, and the anchor rules and auto size skipped
  // while loading take effect now.
  if (TBasicAction* action = Action()) ActionChange(action, true);
  UpdateAnchorRules();
  if (FAutoSize) AdjustSize();
}

}  // namespace vcl
