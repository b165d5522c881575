// The in-place label editor (LabelEditor.h): an "EDIT" child subclassed to end the editing by
// Enter, Escape or a loss of the focus.
#include "host/win/ctl/LabelEditor.h"

#include "host/win/WinUser.h"
#include "host/win/ctl/Edit.h"

namespace vcl {

struct TLabelEditor::Shared {
  HWND Edit = nullptr;
  HWND Owner = nullptr;
  WNDPROC Own = nullptr;       // the edit's own procedure
  WNDPROC Subclass = nullptr;  // ours, made once per editor
  std::function<void(bool)> OnEnd;
};

TLabelEditor::TLabelEditor() : S(std::make_shared<Shared>()) {}

TLabelEditor::~TLabelEditor() {
  if (S->Edit && IsWindow(S->Edit)) {
    // Still open while its owner's state goes: the edit gets its own procedure back.
    if (GetWindowLongPtrW(S->Edit, GWLP_WNDPROC) == ProcToLong(S->Subclass))
      SetWindowLongPtrW(S->Edit, GWLP_WNDPROC, ProcToLong(S->Own));
  }
  if (S->Subclass) FreeWndProcInstance(S->Subclass);
}

HWND TLabelEditor::Window() const { return S->Edit; }

void TLabelEditor::Forget() { S->Edit = nullptr; }

void TLabelEditor::Abandon() {
  HWND edit = S->Edit;
  S->Edit = nullptr;
  if (edit) DestroyWindow(edit);
}

String TLabelEditor::End() {
  HWND edit = S->Edit;
  if (!edit) return String();
  String text = GetWindowText(edit);
  S->Edit = nullptr;  // a focus change below must not end it a second time
  HWND owner = S->Owner;
  if (GetFocus() == edit) SetFocus(owner);
  if (IsWindow(edit)) DestroyWindow(edit);
  return text;
}

HWND TLabelEditor::Begin(TLabelEditorOptions o) {
  if (S->Edit) Abandon();
  const TRect& r = o.Bounds;
  HWND edit = CreateWindowExW(0, u"EDIT", o.Text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | o.EditStyle,
                              r.Left, r.Top, r.Width(), r.Height(), o.Owner, nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(o.Font), 0);
  if (!IsWindow(edit)) return nullptr;
  if (!S->Subclass) {
    std::weak_ptr<Shared> weak = S;
    S->Subclass = MakeWndProcInstance(
        [weak](HWND h, UINT m, WPARAM w, LPARAM l) { return EditProc(weak, h, m, w, l); });
  }
  S->Owner = o.Owner;
  S->OnEnd = std::move(o.OnEnd);
  S->Own = LongToProc(SetWindowLongPtrW(edit, GWLP_WNDPROC, ProcToLong(S->Subclass)));
  S->Edit = edit;
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  return S->Edit;
}

LRESULT TLabelEditor::EditProc(const std::weak_ptr<Shared>& weak, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  std::shared_ptr<Shared> keep = weak.lock();
  WNDPROC own = keep ? keep->Own : nullptr;
  if (!own) return DefWindowProcW(h, msg, wp, lp);
  // The owner's handler may end this editor and start another: it is called with a copy.
  auto finish = [&](bool cancelled) {
    if (keep->Edit != h || !keep->OnEnd) return;
    auto onEnd = keep->OnEnd;
    onEnd(cancelled);
  };
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcW(own, h, msg, wp, lp);
    case WM_KEYDOWN:
      if (wp == VK_RETURN || wp == VK_ESCAPE) {
        finish(wp == VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == u'\r' || wp == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      LRESULT r = CallWindowProcW(own, h, msg, wp, lp);
      finish(false);
      return r;
    }
    default: break;
  }
  return CallWindowProcW(own, h, msg, wp, lp);
}

}  // namespace vcl
