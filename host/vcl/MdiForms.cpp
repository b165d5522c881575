// Multiple-document forms: the client window of an fsMDIForm form, its fsMDIChild forms, and
// the commands arranging them.
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/vcl/Screen.h"
#include "host/win/Mdi.h"

namespace vcl {

namespace {
// The command ids of the children in the window menu: above every menu item's command.
constexpr UINT kFirstChildId = 0xFF00;
}  // namespace

// The main form qualifies only if it is another form with the fsMDIForm style. HandleNeeded makes
// sure its window exists, and the form is returned only if it then has a client window.
TCustomForm* TCustomForm::MDIFrame() const {
  TCustomForm* main = Application->MainForm();
  if (!main || main == this || main->FFormStyle != fsMDIForm) return nullptr;
  main->HandleNeeded();
  return main->FClientHandle ? main : nullptr;
}

// Without a window handle the form is never treated as an MDI child. Otherwise the WS_EX_MDICHILD
// extended style decides.
bool TCustomForm::IsMDIChildWindow() const {
  return HandleAllocated() && (GetWindowLongW(FHandle, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

// The window menu handle goes to the client so it can list the children, and their command ids
// start at kFirstChildId. The client first takes the whole client rect, then Realign shrinks it to
// the area that aligned controls leave.
void TCustomForm::CreateMDIClient() {
  CLIENTCREATESTRUCT ccs;
  ccs.hWindowMenu = FWindowMenu ? FWindowMenu->Handle() : nullptr;
  ccs.idFirstChild = kFirstChildId;
  TRect r;
  ::vcl::GetClientRect(FHandle, &r);
  FClientHandle = CreateWindowExW(WS_EX_CLIENTEDGE, u"MDICLIENT", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, r.Width(),
                                  r.Height(), FHandle, nullptr, nullptr, &ccs);
  // Beneath the form's own controls, in the area they leave.
  SetWindowPos(FClientHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Realign();
}

// After the base class aligns the controls, rect holds the area they leave. With no controls the
// whole client rect is used. Negative sizes are clamped to 0.
void TCustomForm::AlignControls(TControl* control, TRect& rect) {
  TScrollingWinControl::AlignControls(control, rect);
  if (FClientHandle && IsWindow(FClientHandle)) {
    TRect r = ClientRect();
    if (ControlCount() > 0) r = rect;
    SetWindowPos(FClientHandle, HWND_BOTTOM, r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()),
                 SWP_NOACTIVATE);
  }
}

void TCustomForm::DefaultHandler(TMessage& m) {
  // Messages from CM_BASE up stay with the form. WM_SIZE is kept away from DefFrameProcW, which
  // would stretch the client over the form's aligned controls.
  if (FClientHandle && HandleAllocated() && IsWindow(FClientHandle) && m.Msg < CM_BASE && m.Msg != WM_SIZE) {
    // The frame's default procedure; the form aligns the client itself.
    m.Result = DefFrameProcW(FHandle, FClientHandle, m.Msg, m.WParam, m.LParam);
    return;
  }
  TScrollingWinControl::DefaultHandler(m);
}

// Only windows under the client that FindControl maps to a TCustomForm are counted, so other
// client children are skipped.
int TCustomForm::MDIChildCount() const {
  int n = 0;
  if (!FClientHandle) return 0;
  for (HWND h = GetWindow(FClientHandle, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (dynamic_cast<TCustomForm*>(FindControl(h))) ++n;
  return n;
}

// The index counts forms in the same filtered order as MDIChildCount. An index past the end
// returns nullptr.
TCustomForm* TCustomForm::MDIChildren(int index) const {
  if (!FClientHandle || index < 0) return nullptr;
  for (HWND h = GetWindow(FClientHandle, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (auto* f = dynamic_cast<TCustomForm*>(FindControl(h)))
      if (index-- == 0) return f;
  return nullptr;
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
  if (!FClientHandle) return nullptr;
  // WM_MDIGETACTIVE returns the active child's handle. The result is nullptr when that handle is
  // not a form.
  return dynamic_cast<TCustomForm*>(FindControl(reinterpret_cast<HWND>(SendMessageW(FClientHandle, WM_MDIGETACTIVE, 0, 0))));
}

// Registering for the menu's free notification lets the form hear when the menu is freed. A null
// menu sends nothing to the client, and wParam 0 leaves the frame's menu bar as it is.
void TCustomForm::SetWindowMenu(TMenuItem* v) {
  if (FWindowMenu == v) return;
  if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
  FWindowMenu = v;
  if (FWindowMenu) FWindowMenu->FreeNotification(this);
  if (FClientHandle && FWindowMenu)
    SendMessageW(FClientHandle, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(FWindowMenu->Handle()));
}

void TCustomForm::Cascade() {
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDICASCADE, 0, 0);
}

void TCustomForm::Tile() {
  if (FClientHandle)
    SendMessageW(FClientHandle, WM_MDITILE, FTileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TCustomForm::ArrangeIcons() {
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDIICONARRANGE, 0, 0);
}

void TCustomForm::Next() {
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDINEXT, 0, 0);
}

void TCustomForm::Previous() {
  // An lParam of 1 makes WM_MDINEXT step to the previous child instead of the next.
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDINEXT, 0, 1);
}

void TCustomForm::ShowMDIChild() {
  ShowWindow(FHandle, FWindowState == wsMinimized   ? SW_SHOWMINIMIZED
                      : FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                                                    : SW_SHOWNORMAL);
  // The parent window here is the MDI client. A minimised child is shown but not activated.
  if (FWindowState != wsMinimized)
    SendMessageW(GetParent(FHandle), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FHandle), 0);
}

// Nothing happens without a main form and main menu, for the main form itself, or for a modal
// form. Under an MDI main form only MDI children merge. A child merges its menu even without
// AutoMerge, while other forms need AutoMerge.
void TCustomForm::MergeMenu(bool merge) {
  TCustomForm* main = Application->MainForm();
  if (!main || main == this || !main->FMenu || FFormState.Contains(fsModal)) return;
  const bool child = IsMDIChildWindow();
  if (!child && main->FFormStyle == fsMDIForm) return;
  TMainMenu* mine = FMenu && (child || FMenu->AutoMerge()) ? FMenu : nullptr;
  if (!child && !mine) return;  // a form without an AutoMerge menu leaves the main menu alone
  if (merge) main->FMenu->Merge(mine);  // a child without a menu takes the last one's out
  else main->FMenu->Unmerge(mine);
  if (!main->HandleAllocated() || main->ComponentState().Contains(csDestroying)) return;
  main->UpdateMenuBar();
  // The bar may take another number of rows.
  SetWindowPos(main->FHandle, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::MDIActivated(bool active) {
  if (active == FActive) return;
  // A child being freed (its window going with it) raises no more events; its menu leaves.
  if (ComponentState().Contains(csDestroying)) {
    FActive = active;
    if (!active) MergeMenu(false);
    return;
  }
  // The menu is merged before Activate runs, and unmerged before Deactivate, so handlers see the
  // menu that belongs to the active child.
  MergeMenu(active);
  if (active) {
    FActive = true;
    FFormState.Include(fsActivated);
    Screen->SetActiveForm(this);
    SetFocusToActiveControl();
    Activate();
  } else {
    FActive = false;
    Deactivate();
  }
}

}  // namespace vcl
