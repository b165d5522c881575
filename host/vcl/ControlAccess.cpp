// The framework's part of the accessibility model: how a control amends the description an
// assistive technology reads (host/access/Accessible.h). A form is a frame, or a dialog while
// modal, named by its caption; a control is named by its caption (accelerator marks removed)
// or by the label whose FocusControl it is, and described by its hint; a windowed control
// lists its child controls in the framework's order, the windowless ones described in full.
// Controls that know better handle WM_GETOBJECT (lParam OBJID_KXINFO) after this has run;
// the application's AccessibleName and AccessibleDescription have the last word.
#include <variant>

#include "host/access/Accessible.h"
#include "host/access/StdAccessible.h"
#include "host/classes/TypInfo.h"
#include "host/vcl/Application.h"
#include "host/vcl/ControlsInternal.h"
#include "host/vcl/Forms.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/ToolBars.h"
#include "host/win/WinEvent.h"

namespace vcl::ctl {

namespace {

// "&Open" reads "Open"; "&&" is a literal "&".
String WithoutAccelerators(const String& s) {
  String out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) ++i;
    else if (s[i] == u'&') continue;
    out += s[i];
  }
  return out;
}

// Roles whose object shows content rather than a caption: their window text is not a name.
bool IsContentRole(TAccRole role) {
  switch (role) {
    case ROLE_SYSTEM_TEXT:
    case ROLE_SYSTEM_LIST:
    case ROLE_SYSTEM_OUTLINE:
    case ROLE_SYSTEM_COMBOBOX:
    case ROLE_SYSTEM_SCROLLBAR:
    case ROLE_SYSTEM_SPINBUTTON: return true;
    default: return false;
  }
}

// A label is a control with a published FocusControl, the framework's and the library's alike.
const TPropInfo* FocusControlProperty(const TControl* control) {
  const TPropInfo* p = GetPropInfo(control->ClassType(), u"FocusControl");
  return p && p->Get && p->IsObjectKind() ? p : nullptr;
}

bool IsLabel(const TControl* control) { return FocusControlProperty(control) != nullptr; }

// The caption of the label that names `control` (its FocusControl) among its siblings.
String LabelFor(const TControl* control) {
  const TWinControl* parent = control->Parent();
  if (!parent) return {};
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* sibling = parent->Controls(i);
    const TPropInfo* p = sibling != control ? FocusControlProperty(sibling) : nullptr;
    if (!p) continue;
    TPropValue v = p->Get(sibling);
    if (auto* target = std::get_if<TObject*>(&v); target && *target == control)
      return WithoutAccelerators(sibling->Caption());
  }
  return {};
}

bool ShowingChain(const TControl* c) {
  for (; c; c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

void DescribeWindowless(TControl* control, TAccessibleInfo& info) {
  info.Role = IsLabel(control) ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_GRAPHIC;
  if (control->Visible()) info.States |= STATE_KX_VISIBLE;
  bool showing = ShowingChain(control);
  TWinControl* parent = control->Parent();
  if (parent && parent->HandleAllocated() && !IsWindowVisible(parent->Handle())) showing = false;
  if (!showing) info.States |= STATE_SYSTEM_INVISIBLE;
  if (!control->Enabled()) info.States |= STATE_SYSTEM_UNAVAILABLE;
  if (parent && parent->HandleAllocated()) info.Bounds = parent->ClientToScreen(control->BoundsRect());
  // A tool button reads as the native button it lies on (its bar lists no other).
  if (auto* b = dynamic_cast<TToolButton*>(control); b && b->ToolBar() && b->ToolBar()->HandleAllocated())
    access::DescribeToolBarButton(b->ToolBar()->Handle(), b->Index(), info);
  info.Name = control->Caption();
  if (const TPropInfo* p = FocusControlProperty(control)) {
    TPropValue v = p->Get(control);
    if (auto* target = std::get_if<TObject*>(&v))
      if (auto* w = dynamic_cast<TWinControl*>(*target); w && w->HandleAllocated()) info.LabelFor = w->Handle();
  }
}

// The children: the elements the native class listed (list or tree items), then the child
// controls in the framework's order (windowless ones described in full, windowed ones as
// their windows), then windows the framework does not know (a combo box's edit and list).
void ListChildren(TWinControl* control, TAccessibleInfo& info) {
  std::vector<TAccessibleInfo> elements, others;
  for (TAccessibleInfo& c : info.Children) {
    if (!c.Window)
      elements.push_back(std::move(c));
    else if (!FindControl(c.Window))
      others.push_back(std::move(c));
  }
  info.Children = std::move(elements);
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* c = control->Controls(i);
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      if (w->HandleAllocated()) info.AddWindow(w->Handle());
      continue;
    }
    // A windowless control answers the same message through Perform.
    TAccessibleInfo& e = info.Children.emplace_back();
    c->Perform(WM_GETOBJECT, reinterpret_cast<WPARAM>(&e), OBJID_KXINFO);
    ApplyAccessibleNaming(c, e);
  }
  for (TAccessibleInfo& c : others) info.Children.push_back(std::move(c));
}

}  // namespace

void DescribeControl(TControl* control, TAccessibleInfo& info) {
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (!windowed) {
    DescribeWindowless(control, info);
  } else {
    // A control built on a native class (its window class a superclass of it) reads as one.
    if (windowed->HandleAllocated()) {
      String native = access::SystemClassOfProc(windowed->DefWndProc());
      // A tool bar's buttons are its controls, listed below: not its native buttons again.
      if (dynamic_cast<TToolBar*>(control))
        info.Role = ROLE_SYSTEM_TOOLBAR;
      else if (!native.empty())
        access::DescribeClass(windowed->Handle(), native, info);
    }
    if (auto* form = dynamic_cast<TCustomForm*>(control); form && !form->Parent()) {
      if (form->FormState().Contains(fsModal)) {
        info.Role = ROLE_SYSTEM_DIALOG;
        info.States |= STATE_KX_MODAL;
      }
    } else if (auto* button = dynamic_cast<TButton*>(control)) {
      info.Role = ROLE_SYSTEM_PUSHBUTTON;
      if (button->Pressed()) info.States |= STATE_SYSTEM_PRESSED;
      if (button->Default()) info.States |= STATE_SYSTEM_DEFAULT;
      info.AddAction(ACC_ACTION_PRESS, [button] { button->Click(); });
    } else if (auto* check = dynamic_cast<TCheckBox*>(control)) {
      info.Role = ROLE_SYSTEM_CHECKBUTTON;
      info.States |= STATE_KX_CHECKABLE;
      if (check->State() == cbChecked) info.States |= STATE_SYSTEM_CHECKED;
      if (check->State() == cbGrayed) info.States |= STATE_SYSTEM_MIXED;
      info.AddAction(ACC_ACTION_TOGGLE, [check] { check->Toggle(); });
    } else if (dynamic_cast<TCustomPanel*>(control)) {
      info.Role = ROLE_SYSTEM_PANE;
    } else if (IsLabel(control)) {
      info.Role = ROLE_SYSTEM_STATICTEXT;
    }
    if (windowed->TabStop() && windowed->CanFocus()) info.States |= STATE_SYSTEM_FOCUSABLE;
    ListChildren(windowed, info);
  }
  if (IsContentRole(info.Role))
    info.Name.clear();
  else if (!control->Parent())
    info.Name = control->Caption();  // a window's title has no accelerators
  else
    info.Name = WithoutAccelerators(control->Caption());
  if (info.Name.empty()) info.Name = LabelFor(control);
  if (info.Name.empty() && dynamic_cast<TToolButton*>(control)) info.Name = WithoutAccelerators(GetShortHint(control->Hint()));
  if (info.Role == ROLE_SYSTEM_STATICTEXT) {
    info.Text.Present = true;
    info.Text.Text = WithoutAccelerators(control->Caption());
  }
  // A hint's long part (after '|') is the sentence that describes; the short part, the tip.
  if (!control->Hint().empty()) info.Description = GetLongHint(control->Hint());
  info.Id = control->Name();
}

void ApplyAccessibleNaming(const TControl* control, TAccessibleInfo& info) {
  if (!control->AccessibleName().empty()) info.Name = control->AccessibleName();
  if (!control->AccessibleDescription().empty()) info.Description = control->AccessibleDescription();
}

}  // namespace vcl::ctl

namespace vcl {

// A windowed control tells a listening client; a windowless one is read afresh with its parent.
void TControl::SetAccessibleName(StringView v) {
  if (FAccessibleName == v) return;
  FAccessibleName = String(v);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, w->Handle(), OBJID_WINDOW, CHILDID_SELF);
}

void TControl::SetAccessibleDescription(StringView v) { FAccessibleDescription = String(v); }

}  // namespace vcl
