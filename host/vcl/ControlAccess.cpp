// The framework's part of the accessibility model: how a control amends the description an
// assistive technology reads (host/access/Accessible.h). A form is a frame, or a dialog while
// modal, named by its caption; a control is named by its caption (accelerator marks removed)
// or by the label whose FocusControl it is, and described by its hint; a windowed control
// lists its child controls in the framework's order, the windowless ones described in full.
// Controls that know better handle WM_GETOBJECT (lParam OBJID_KXINFO) after this has run;
// the application's AccessibleName and AccessibleDescription have the last word.
#include <memory>
#include <variant>

#include "host/access/Accessible.h"
#include "host/access/StdAccessible.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/GdiText.h"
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

// Where a label draws its caption: lines at its breaks (and, word-wrapped, where the words no
// longer fit), each aligned as the label aligns it, the block placed by its layout. Measured
// once, when a client first asks.
struct TLabelLayout {
  struct Line {
    int Start = 0;
    std::vector<int> X;  // each character's left edge, then the line's right edge
    int Left = 0;
  };
  std::vector<Line> Lines;
  int Top = 0;
  int Height = 0;  // of a line
};

// A published ordinal property (WordWrap, Alignment, Layout), the framework's labels and the
// library's alike; `fallback` where the control has none.
Int64 OrdinalProperty(TControl* control, const Char* name, Int64 fallback) {
  const TPropInfo* p = GetPropInfo(control->ClassType(), name);
  if (!p || !p->Get) return fallback;
  const TPropValue v = p->Get(control);
  const auto* i = std::get_if<Int64>(&v);
  return i ? *i : fallback;
}

std::shared_ptr<TLabelLayout> LayOutLabel(TControl* control, const String& text, const TRect& bounds) {
  auto out = std::make_shared<TLabelLayout>();
  HDC dc = CreateCompatibleDC(nullptr);
  auto old = SelectObject(dc, control->Font()->Handle());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  out->Height = std::max(1, int(tm.tmHeight));
  auto width = [&](int from, int to) {
    TSize size;
    return to > from && GetTextExtentPoint32W(dc, text.data() + from, to - from, &size) ? size.cx : 0;
  };
  const bool wrap = OrdinalProperty(control, u"WordWrap", 0) != 0;
  const auto align = TAlignment(OrdinalProperty(control, u"Alignment", taLeftJustify));
  const int n = int(text.size());
  for (int start = 0; start <= n;) {
    int end = start;
    while (end < n && text[size_t(end)] != u'\n') ++end;
    int stop = end;  // the line's characters, its break left out
    if (stop > start && text[size_t(stop - 1)] == u'\r') --stop;
    // Word-wrapped: the longest run of whole words that fits (a single long word stays whole).
    if (wrap && width(start, stop) > bounds.Width()) {
      int fit = start;
      for (int k = start + 1; k < stop; ++k)
        if (text[size_t(k - 1)] == u' ' && text[size_t(k)] != u' ') {
          if (width(start, k) > bounds.Width()) break;
          fit = k;
        }
      if (fit > start) end = stop = fit - 1;
    }
    TLabelLayout::Line line;
    line.Start = start;
    for (int k = start; k <= std::min(end + 1, n); ++k) line.X.push_back(width(start, std::min(k, stop)));
    const int free = bounds.Width() - line.X.back();
    line.Left = bounds.Left + (align == taRightJustify ? free : align == taCenter ? free / 2 : 0);
    out->Lines.push_back(std::move(line));
    if (end >= n) break;
    start = end + 1;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  const int free = bounds.Height() - out->Height * int(out->Lines.size());
  const auto layout = TTextLayout(OrdinalProperty(control, u"Layout", tlTop));
  out->Top = bounds.Top + (layout == tlBottom ? free : layout == tlCenter ? free / 2 : 0);
  return out;
}

// A label's character boxes and its lines as it draws them.
void AddLabelGeometry(TControl* control, TAccessibleInfo& info) {
  auto layout = std::make_shared<std::shared_ptr<TLabelLayout>>();
  auto get = [control, layout, text = info.Text.Text, bounds = info.Bounds]() -> const TLabelLayout& {
    if (!*layout) *layout = LayOutLabel(control, text, bounds);
    return **layout;
  };
  info.Text.CharBounds = [get](int i) {
    const TLabelLayout& l = get();
    for (size_t k = 0; k < l.Lines.size(); ++k) {
      const TLabelLayout::Line& line = l.Lines[k];
      const int at = i - line.Start;
      if (at < 0 || at + 1 >= int(line.X.size())) continue;
      const int top = l.Top + int(k) * l.Height;
      return TRect(line.Left + line.X[size_t(at)], top, line.Left + std::max(line.X[size_t(at + 1)], line.X[size_t(at)] + 1),
                   top + l.Height);
    }
    return TRect();
  };
  info.Text.LineStarts = [get] {
    std::vector<int> starts;
    for (const TLabelLayout::Line& line : get().Lines) starts.push_back(line.Start);
    return starts;
  };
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
    AddLabelGeometry(control, info);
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

// A listening client hears the new name: a windowed control's on its window, a windowless
// one's on the element its parent lists (found by the component's name, which is its Id).
void TControl::SetAccessibleName(StringView v) {
  if (FAccessibleName == v) return;
  FAccessibleName = String(v);
  if (auto* w = dynamic_cast<TWinControl*>(this)) {
    if (w->HandleAllocated()) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, w->Handle(), OBJID_WINDOW, CHILDID_SELF);
  } else if (Parent() && Parent()->HandleAllocated() && IsWinEventHeard(EVENT_OBJECT_NAMECHANGE)) {
    if (const LONG child = AccChildIdOf(Parent()->Handle(), Name()))
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Parent()->Handle(), OBJID_CLIENT, child);
  }
}

void TControl::SetAccessibleDescription(StringView v) { FAccessibleDescription = String(v); }

}  // namespace vcl
