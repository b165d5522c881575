#include "host/vcl/Forms.h"

#include <algorithm>

#include "host/classes/TypInfo.h"
#include "host/graphics/CanvasBinding.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/Application.h"
#include "host/vcl/Icons.h"
#include "host/vcl/Menus.h"
#include "host/vcl/Screen.h"
#include "host/win/Mdi.h"
#include "host/win/WinHelp.h"

namespace vcl {

const TClass TCustomForm::Class = TClass::Define<TCustomForm, TScrollingWinControl>(
    u"TCustomForm", [](auto& c) {
      c.Property(u"ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
      c.Property(u"BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
          .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
      c.Property(u"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
          .Default(bsSizeable);
      // The client size is stored (not the outer size): it does not depend on the frame.
      c.Property(
          u"ClientHeight", [](const TCustomForm& f) { return f.ClientHeight(); },
          [](TCustomForm& f, int v) {
            if (f.ComponentState().Contains(csLoading)) f.FStoredClientHeight = v;
            else f.SetClientHeight(v);
          });
      c.Property(
          u"ClientWidth", [](const TCustomForm& f) { return f.ClientWidth(); },
          [](TCustomForm& f, int v) {
            if (f.ComponentState().Contains(csLoading)) f.FStoredClientWidth = v;
            else f.SetClientWidth(v);
          });
      c.Property(u"AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend).Default(false);
      c.Property(u"AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue)
          .Default(BYTE(255));
      c.Property(u"BorderWidth", &TCustomForm::BorderWidth, &TCustomForm::SetBorderWidth).Default(0);
      c.Property(u"DesignTimePPI", &TCustomForm::DesignTimePPI, &TCustomForm::SetDesignTimePPI).Stored(false);
      c.Property(u"OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder)
          .Default(false);
      c.Property(u"ShowInTaskBar", &TCustomForm::ShowInTaskBar, &TCustomForm::SetShowInTaskBar)
          .Default(stDefault);
      c.Property(u"TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight).Default(0);
      c.Property(u"TransparentColor", &TCustomForm::TransparentColor, &TCustomForm::SetTransparentColor)
          .Default(false);
      c.Property(u"TransparentColorValue", &TCustomForm::TransparentColorValue,
                 &TCustomForm::SetTransparentColorValue)
          .Idents(u"TColor")
          .Default(clBlack);
      c.Property(u"PopupMode", &TCustomForm::PopupMode, &TCustomForm::SetPopupMode).Default(pmNone);
      c.Property(u"DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor)
          .Default(dmActiveForm);
      c.Property(u"FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
      c.Property(u"TileMode", &TCustomForm::TileMode, &TCustomForm::SetTileMode).Default(tbHorizontal);
      c.Property(u"WindowMenu", &TCustomForm::WindowMenu, &TCustomForm::SetWindowMenu);
      c.Property(u"Icon", &TCustomForm::Icon, &TCustomForm::SetIcon)
          .Stored([](const TCustomForm& f) { return !f.Icon()->Empty(); });
      c.Property(u"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
      c.Property(u"Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
      c.Property(u"PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
      c.Property(u"Position", &TCustomForm::Position, &TCustomForm::SetPosition)
          .Default(poDefaultPosOnly);
      c.Property(u"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState)
          .Default(wsNormal);
      c.Inherited(u"Visible").Default(false);
      c.Inherited(u"ParentColor").Default(false);
      c.Inherited(u"ParentFont").Default(false);
      c.Property(u"OnActivate", &TCustomForm::OnActivate);
      c.Property(u"OnClose", &TCustomForm::OnClose);
      c.Property(u"OnCloseQuery", &TCustomForm::OnCloseQuery);
      c.Property(u"OnCreate", &TCustomForm::OnCreate);
      c.Property(u"OnDeactivate", &TCustomForm::OnDeactivate);
      c.Property(u"OnDestroy", &TCustomForm::OnDestroy);
      c.Property(u"OnHide", &TCustomForm::OnHide);
      c.Property(u"OnPaint", &TCustomForm::OnPaint);
      c.Property(u"OnShow", &TCustomForm::OnShow);
    });

const TClass TForm::Class = TClass::Define<TForm, TCustomForm>(u"TForm");

namespace {

// The control of a window or of the nearest window above it that is one.
TWinControl* ControlOfWindow(HWND h) {
  while (h) {
    if (TWinControl* c = FindControl(h)) return c;
    h = (GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr;
  }
  return nullptr;
}

TRect CenteredIn(const TRect& area, int w, int h) {
  int x = area.Left + (area.Width() - w) / 2;
  int y = area.Top + (area.Height() - h) / 2;
  // A form larger than the area keeps its caption reachable.
  x = std::max(x, area.Left);
  y = std::max(y, area.Top);
  return TRect::FromSize(x, y, w, h);
}

}  // namespace

TCustomForm* GetParentForm(TControl* control, bool topForm) {
  TCustomForm* found = nullptr;
  for (TControl* c = control; c; c = c->Parent()) {
    if (auto* f = dynamic_cast<TCustomForm*>(c)) {
      found = f;
      if (!topForm) return f;
    }
  }
  return found;
}

// ---- construction --------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csDoubleClicks};
  FVisible = false;
  FParentFont = false;
  FParentColor = false;
  FParentShowHint = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  FFormState.Include(fsCreating);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FIcon = std::make_unique<TIcon>();
  FIcon->SetOnChange(TNotifyEvent(this, &TCustomForm::IconChanged));
  Screen->AddForm(this);
  // Descriptions of other roots may name the form's components ("Form2.Edit1").
  RegisterGlobalRoot(this);
}

TCustomForm::~TCustomForm() {
  Screen->RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
  if (FConstructed) return;
  FConstructed = true;
  const TClass* root = InheritsFrom(&TForm::Class) ? &TForm::Class : &TCustomForm::Class;
  InitInheritedComponent(this, root);
  ScaleToMonitor();
  FFormState.Exclude(fsCreating);
  DoCreate();
  if (FVisible && !Showing()) {
    // A description that stores Visible = True shows the form as soon as it is made.
    FVisible = false;
    Show();
  }
}

void TCustomForm::BeforeDestruction() {
  if (!ComponentState().Contains(csDestroying)) DoDestroy();
  TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::Loaded() {
  ApplyStoredClientSize();
  TScrollingWinControl::Loaded();
}

void TCustomForm::ApplyStoredClientSize() {
  if (FStoredClientWidth >= 0) SetClientWidth(FStoredClientWidth);
  if (FStoredClientHeight >= 0) SetClientHeight(FStoredClientHeight);
  FStoredClientWidth = FStoredClientHeight = -1;
}

void TCustomForm::WMHelp(TMessage& message) {
  // The control help was asked about, or the nearest control above it that names its help.
  const auto* info = reinterpret_cast<const HELPINFO*>(message.LParam);
  TControl* c = info ? FindControl(static_cast<HWND>(info->hItemHandle)) : nullptr;
  if (!c || !ContainsControl(c)) c = this;
  for (; c; c = c != this ? c->Parent() : nullptr) {
    if (c->HelpType() == htKeyword && !c->HelpKeyword().empty()) {
      Application->HelpKeyword(c->HelpKeyword());
      break;
    }
    if (c->HelpType() == htContext && c->HelpContext() != 0) {
      Application->HelpContext(c->HelpContext());
      break;
    }
  }
  message.Result = 1;
}

void TCustomForm::DoCreate() { OnCreate(this); }
void TCustomForm::DoDestroy() { OnDestroy(this); }
void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }
void TCustomForm::DoClose(TCloseAction& action) { OnClose(this, action); }
void TCustomForm::Activate() { OnActivate(this); }
void TCustomForm::Deactivate() { OnDeactivate(this); }

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation == opRemove && component == FActiveControl) FActiveControl = nullptr;
  if (operation == opRemove && component == FWindowMenu) FWindowMenu = nullptr;
  if (operation == opRemove && component == FMenu) {
    FMenu = nullptr;
    UpdateMenuBar();
  }
}

// ---- main menu -------------------------------------------------------------------------------------

void TCustomForm::SetMenu(TMainMenu* v) {
  if (FMenu == v) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = v;
  if (FMenu) FMenu->FreeNotification(this);
  UpdateMenuBar();
  if (FActive && IsMDIChildWindow()) MergeMenu(true);  // the active child's new menu shows
}

void TCustomForm::UpdateMenuBar() {
  // Child forms have no menu bar; a bar without visible items takes no line of the frame.
  if (!HandleAllocated() || Parent() || ComponentState().Contains(csDestroying)) return;
  HMENU bar = nullptr;
  // A menu merging into the main form's shows there, not in a bar of its own.
  if (FMenu && !(FMenu->AutoMerge() && Application->MainForm() != this)) {
    bool any = false;
    for (TMenuItem* i : FMenu->Items()->MergedItems()) any = any || i->Visible();
    if (any) bar = FMenu->Handle();
  }
  if (::vcl::GetMenu(FHandle) != bar) ::vcl::SetMenu(FHandle, bar);
  else if (bar) DrawMenuBar(FHandle);
  // The children's list and a maximised child's buttons go back into a rebuilt menu.
  if (FClientHandle && IsWindow(FClientHandle)) SendMessageW(FClientHandle, WM_MDIREFRESHMENU, 0, 0);
}

// ---- appearance ----------------------------------------------------------------------------------

void TCustomForm::FrameStyle(DWORD& style, DWORD& exStyle) const {
  switch (FBorderStyle) {
    case bsNone: style |= Parent() ? 0 : WS_POPUP; break;
    case bsSingle:
    case bsToolWindow: style |= WS_CAPTION; break;
    case bsSizeable:
    case bsSizeToolWin: style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      style |= (Parent() ? 0 : WS_POPUP) | WS_CAPTION;
      exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) exStyle |= WS_EX_TOOLWINDOW;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    if (FBorderIcons.Contains(biSystemMenu)) style |= WS_SYSMENU;
    // Minimise and maximise boxes exist on main-window frames only.
    bool boxes = FBorderStyle == bsSingle || FBorderStyle == bsSizeable;
    if (boxes && FBorderIcons.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
    if (boxes && FBorderIcons.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
    if (FBorderIcons.Contains(biHelp) &&
        (FBorderStyle == bsDialog || !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))))
      exStyle |= WS_EX_CONTEXTHELP;
  }
  if (FFormStyle == fsStayOnTop && !Parent()) exStyle |= WS_EX_TOPMOST;
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  DWORD ex = 0;
  if (Parent()) style |= WS_CHILD | (params.Style & (WS_DISABLED | WS_VISIBLE));
  FrameStyle(style, ex);
  if (!Parent() && !Enabled()) style |= WS_DISABLED;
  params.Style = style;
  params.ExStyle = ex;
  if (!Parent()) {
    // Shown through ShowWindow when the form becomes visible.
    params.Style &= ~WS_VISIBLE;
    TCustomForm* main = Application->MainForm();
    params.WndParent = nullptr;
    if (main && main != this && main->HandleAllocated()) params.WndParent = main->Handle();
    bool taskBar = main == this || (!main && Application->MainFormOnTaskBar());
    if (FShowInTaskBar == stAlways) {
      // A button of its own: the form is not owned by the main form either.
      taskBar = true;
      params.WndParent = nullptr;
    } else if (FShowInTaskBar == stNever) {
      taskBar = false;
    }
    if (taskBar) params.ExStyle |= WS_EX_APPWINDOW;
    if (!FPositioned) {
      if (FPosition == poDefault || FPosition == poDefaultPosOnly) params.X = params.Y = CW_USEDEFAULT;
      if (FPosition == poDefault || FPosition == poDefaultSizeOnly)
        params.Width = params.Height = CW_USEDEFAULT;
    }
    // A child frame inside the main form's client window.
    if (FFormStyle == fsMDIChild) {
      if (TCustomForm* frame = MDIFrame()) {
        params.Style = (params.Style & ~WS_POPUP) | WS_CHILD;
        params.ExStyle = (params.ExStyle & ~(WS_EX_APPWINDOW | WS_EX_TOPMOST)) | WS_EX_MDICHILD;
        params.WndParent = frame->ClientHandle();
        params.WindowClass.lpfnWndProc = DefMDIChildProcW;
      } else if (!FFormStyleStored) {
        throw EInvalidOperation(S("Cannot create form '") + Name() + u"': no MDI form is currently active");
      }
    }
  }
}

void TCustomForm::CreateWnd() {
  // The client size the form was given, worked out from the standard frame.
  const TRect designed = GetClientRect();
  TScrollingWinControl::CreateWnd();
  if (!Parent()) {
    ApplyAlphaBlend();
    // The window manager may have chosen the place (default positions): the bounds follow.
    TRect r;
    GetWindowRect(FHandle, &r);
    if (IsMDIChildWindow()) MapWindowPoints(nullptr, GetParent(FHandle), &r);
    if (r != BoundsRect()) UpdateBoundsRect(r);
    if (FFormStyle == fsMDIForm) CreateMDIClient();
    if (FIcon && !FIcon->Empty()) SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon->Handle()));
    UpdateMenuBar();
    // The window's frame may differ from the standard one (a style paints its own): the client
    // area keeps the size it was given, the window grows or shrinks around it.
    if (!IsIconic(FHandle) && FWindowState == wsNormal) {
      if (ClientWidth() != designed.Width()) SetClientWidth(designed.Width());
      if (ClientHeight() != designed.Height()) SetClientHeight(designed.Height());
    }
  }
}

TRect TCustomForm::GetClientRect() const {
  if (HandleAllocated() && !IsIconic(FHandle)) return TScrollingWinControl::GetClientRect();
  // Without a window: the bounds less the frame the window will have.
  DWORD style = Parent() ? WS_CHILD : 0, ex = 0;
  FrameStyle(style, ex);
  TRect frame(0, 0, 0, 0);
  AdjustWindowRectExForDpi(&frame, style, false, ex, UINT(FCurrentPPI));
  const int strips = 2 * BorderWidth();
  return {0, 0, std::max(0, FWidth - frame.Width() - strips), std::max(0, FHeight - frame.Height() - strips)};
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (v == FBorderStyle) return;
  int cw = ClientWidth(), ch = ClientHeight();
  FBorderStyle = v;
  if (HandleAllocated() && !Parent()) RecreateWnd();
  // The client area keeps its size; the frame around it changes.
  if (!ComponentState().Contains(csLoading)) {
    SetClientWidth(cw);
    SetClientHeight(ch);
  }
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  if (v == FBorderIcons) return;
  FBorderIcons = v;
  if (HandleAllocated() && !Parent()) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  if (v == FFormStyle || v < fsNormal || v > fsStayOnTop) return;
  // A setter raises nothing: a child style set on a shown form with no frame to go into keeps
  // an ordinary window, as a stored one does.
  if (ComponentState().Contains(csLoading) || (v == fsMDIChild && HandleAllocated() && !MDIFrame()))
    FFormStyleStored = true;
  const bool windowKind = v == fsMDIChild || v == fsMDIForm || FFormStyle == fsMDIChild || FFormStyle == fsMDIForm;
  FFormStyle = v;
  // A frame or child frame is a different window: made anew.
  if (windowKind) {
    if (HandleAllocated() && !Parent()) RecreateWnd();
    return;
  }
  if (HandleAllocated() && !Parent())
    SetWindowPos(FHandle, v == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetPosition(TPosition v) { FPosition = v; }

TWindowState TCustomForm::WindowState() const {
  if (HandleAllocated() && IsWindowVisible(FHandle)) {
    if (IsIconic(FHandle)) return wsMinimized;
    if (IsZoomed(FHandle)) return wsMaximized;
    return wsNormal;
  }
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState v) {
  FWindowState = v;
  if (HandleAllocated() && !Parent() && IsWindowVisible(FHandle)) {
    static constexpr int kShow[] = {SW_RESTORE, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    ShowWindow(FHandle, kShow[v]);
  }
}

void TCustomForm::SetIcon(TIcon* v) { FIcon->Assign(v); }

void TCustomForm::IconChanged(TObject*) {
  if (HandleAllocated())
    SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon->Handle()));
}

// ---- translucency ---------------------------------------------------------------

void TCustomForm::SetAlphaBlend(bool v) {
  if (v == FAlphaBlend) return;
  FAlphaBlend = v;
  ApplyAlphaBlend();
}

void TCustomForm::SetAlphaBlendValue(BYTE v) {
  if (v == FAlphaBlendValue) return;
  FAlphaBlendValue = v;
  ApplyAlphaBlend();
}

void TCustomForm::SetTransparentColor(bool v) {
  if (v == FTransparentColor) return;
  FTransparentColor = v;
  ApplyAlphaBlend();
}

void TCustomForm::SetTransparentColorValue(TColor v) {
  if (v == FTransparentColorValue) return;
  FTransparentColorValue = v;
  ApplyAlphaBlend();
}

void TCustomForm::SetShowInTaskBar(TShowInTaskbar v) {
  if (v == FShowInTaskBar) return;
  FShowInTaskBar = v;
  if (!Parent()) RecreateWnd();
}

void TCustomForm::ApplyAlphaBlend() {
  if (!HandleAllocated() || Parent()) return;
  LONG ex = GetWindowLongW(FHandle, GWL_EXSTYLE);
  if (FAlphaBlend || FTransparentColor) {
    if (!(ex & WS_EX_LAYERED)) SetWindowLongW(FHandle, GWL_EXSTYLE, ex | LONG(WS_EX_LAYERED));
    DWORD flags = (FAlphaBlend ? LWA_ALPHA : 0) | (FTransparentColor ? LWA_COLORKEY : 0);
    SetLayeredWindowAttributes(FHandle, ColorToRGB(FTransparentColorValue), FAlphaBlend ? FAlphaBlendValue : 255,
                               flags);
  } else if (ex & WS_EX_LAYERED) {
    SetLayeredWindowAttributes(FHandle, 0, 255, LWA_ALPHA);
    SetWindowLongW(FHandle, GWL_EXSTYLE, ex & ~LONG(WS_EX_LAYERED));
  }
}

TMonitor* TCustomForm::Monitor() {
  if (HandleAllocated()) return Screen->MonitorFromWindow(FHandle);
  return Screen->MonitorFromRect(BoundsRect());
}

// ---- density --------------------------------------------------------------------------------------

void TCustomForm::SetPixelsPerInch(int v) {
  // No density outside 24..960 is real (0 comes from tools that store none): the one in force
  // stays, so the description still loads and its coordinates are taken as they stand.
  if (v < 24 || v > 960) return;
  FPixelsPerInch = v;
  // While the description is read, the coordinates that follow are at this density.
  if (ComponentState().Contains(csLoading) || !HandleAllocated()) FCurrentPPI = v;
}

TMonitor* TCustomForm::TargetMonitor() {
  TCustomForm* main = Application->MainForm();
  auto formMonitor = [](TCustomForm* f) -> TMonitor* {
    return f && f->HandleAllocated() ? Screen->MonitorFromWindow(f->Handle()) : nullptr;
  };
  TMonitor* m = nullptr;
  switch (FPosition) {
    case poMainFormCenter:
      if (main != this) m = formMonitor(main);
      break;
    case poOwnerFormCenter:
      m = formMonitor(dynamic_cast<TCustomForm*>(Owner()));
      if (!m && main != this) m = formMonitor(main);
      break;
    case poScreenCenter:
    case poDesktopCenter:
    case poDefault:
    case poDefaultPosOnly:
      switch (FDefaultMonitor) {
        case dmMainForm:
          if (main != this) m = formMonitor(main);
          break;
        case dmActiveForm: {
          TCustomForm* active = Screen->ActiveForm();
          if (active != this) m = formMonitor(active);
          if (!m && main != this) m = formMonitor(main);
          break;
        }
        default: break;
      }
      if (!m) m = Screen->PrimaryMonitor();
      break;
    default: break;
  }
  if (!m) m = HandleAllocated() ? Screen->MonitorFromWindow(FHandle) : Screen->MonitorFromRect(BoundsRect());
  return m;
}

void TCustomForm::ScaleToMonitor() {
  if (!Scaled() || Parent()) return;
  TMonitor* m = TargetMonitor();
  int ppi = m ? m->PixelsPerInch() : Screen->PixelsPerInch();
  if (ppi != FCurrentPPI) ScaleForPPI(ppi);
}

void TCustomForm::ScaleForPPI(int newPPI) {
  if (newPPI <= 0) return;
  TScrollingWinControl::ScaleForPPI(newPPI);
  FCurrentPPI = newPPI;
  FPixelsPerInch = newPPI;
  FCanvas->Font()->SetPixelsPerInch(newPPI);
}

void TCustomForm::ScaleControlBounds(int M, int D) {
  if (Parent()) {
    TScrollingWinControl::ScaleControlBounds(M, D);
    return;
  }
  // A top-level form keeps its place; its client area scales (ChangeScale applies it once
  // the constraints are scaled). At a density change the window manager's rectangle applies.
}

void TCustomForm::ChangeScale(int M, int D, bool isDpiChange) {
  // The form's canvas measures in the form's density from then on, so a font assigned from
  // the form's own (scaled) font keeps its height (dialogs lay themselves out with it).
  TFinally canvasDensity([this] { FCanvas->Font()->SetPixelsPerInch(FCurrentPPI); });
  if (Parent() || M == D) {
    TScrollingWinControl::ChangeScale(M, D, isDpiChange);
    return;
  }
  int cw = MulDiv(ClientWidth(), M, D), ch = MulDiv(ClientHeight(), M, D);
  DisableAlign();
  TFinally realign([this] { EnableAlign(); });
  auto applyClientSize = [&](int ppi, int borderWidth) {
    DWORD style = 0, ex = 0;
    FrameStyle(style, ex);
    TRect frame(0, 0, 0, 0);
    AdjustWindowRectExForDpi(&frame, style, false, ex, UINT(ppi));
    SetBounds(FLeft, FTop, cw + frame.Width() + 2 * borderWidth, ch + frame.Height() + 2 * borderWidth);
  };
  // The client area takes its new size before the controls scale, so that anchored controls
  // record their anchors against it (against the old size, a control anchored on both sides
  // would lose the difference when the form shrinks).
  if (FScalingBounds)
    applyClientSize(isDpiChange ? MulDiv(FCurrentPPI, M, D) : FCurrentPPI, MulDiv(BorderWidth(), M, D));
  TScrollingWinControl::ChangeScale(M, D, isDpiChange);
  if (FScalingBounds) {
    // Again at the density the form has now (a density change has set it already), with the
    // scaled constraints and strips.
    applyClientSize(FCurrentPPI, BorderWidth());
    // A window's frame may not be the standard one (a style paints its own, narrower or wider):
    // the scaled client size is what the form keeps, the window grows or shrinks around it.
    if (HandleAllocated() && !IsIconic(FHandle) && FWindowState == wsNormal) {
      if (ClientWidth() != cw) SetClientWidth(cw);
      if (ClientHeight() != ch) SetClientHeight(ch);
    }
  }
}

void TCustomForm::WMDpiChanged(TMessage& m) {
  int ppi = HIWORD(m.WParam);
  auto* r = reinterpret_cast<const TRect*>(m.LParam);
  m.Result = 0;
  if (Scaled() && ppi != FCurrentPPI && !FInDpiChange) {
    TFlagScope changing(FInDpiChange);
    DisableAlign();
    TFinally realign([this] { EnableAlign(); });
    {
      TFlagScope keepBounds(FScalingBounds, false);
      ScaleForPPI(ppi);
    }
    if (r)
      SetWindowPos(FHandle, nullptr, r->Left, r->Top, r->Width(), r->Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  } else if (r) {
    SetWindowPos(FHandle, nullptr, r->Left, r->Top, r->Width(), r->Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
}

void TCustomForm::WMGetMinMaxInfo(TMessage& m) {
  DefaultHandler(m);
  auto* mmi = reinterpret_cast<MINMAXINFO*>(m.LParam);
  if (!mmi) return;
  TSizeConstraints* c = Constraints();
  if (c->MinWidth() > 0) mmi->ptMinTrackSize.X = std::max<int>(mmi->ptMinTrackSize.X, c->MinWidth());
  if (c->MinHeight() > 0) mmi->ptMinTrackSize.Y = std::max<int>(mmi->ptMinTrackSize.Y, c->MinHeight());
  if (c->MaxWidth() > 0) {
    mmi->ptMaxTrackSize.X = std::min<int>(mmi->ptMaxTrackSize.X, c->MaxWidth());
    mmi->ptMaxSize.X = std::min<int>(mmi->ptMaxSize.X, c->MaxWidth());
  }
  if (c->MaxHeight() > 0) {
    mmi->ptMaxTrackSize.Y = std::min<int>(mmi->ptMaxTrackSize.Y, c->MaxHeight());
    mmi->ptMaxSize.Y = std::min<int>(mmi->ptMaxSize.Y, c->MaxHeight());
  }
  m.Result = 0;
}

// ---- showing --------------------------------------------------------------------------------------

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::BringToFront() {
  if (!HandleAllocated() || Parent()) {
    TScrollingWinControl::BringToFront();
    return;
  }
  if (IsMDIChildWindow()) {
    SendMessageW(GetParent(FHandle), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FHandle), 0);
    return;
  }
  if (IsWindowVisible(FHandle)) {
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(FHandle);
  }
}

void TCustomForm::VisibleChanging() {
  if (FFormState.Contains(fsModal) && FVisible && !ComponentState().Contains(csDestroying))
    throw EInvalidOperation(S("Form '") + Name() + u"': a modal form cannot be hidden; set ModalResult");
}

void TCustomForm::PlaceForm() {
  TRect r = BoundsRect();
  const int w = r.Width(), h = r.Height();
  auto overForm = [&](TCustomForm* f) -> bool {
    if (!f || f == this || !f->HandleAllocated() || !IsWindowVisible(f->Handle())) return false;
    TRect fr;
    GetWindowRect(f->Handle(), &fr);
    r = CenteredIn(fr, w, h);
    // Kept on the work area of that form's monitor.
    if (TMonitor* m = Screen->MonitorFromWindow(f->Handle())) {
      TRect work = m->WorkareaRect();
      r.Offset(std::min(0, work.Right - r.Right), std::min(0, work.Bottom - r.Bottom));
      r.Offset(std::max(0, work.Left - r.Left), std::max(0, work.Top - r.Top));
    }
    return true;
  };
  switch (FPosition) {
    case poScreenCenter: {
      TMonitor* m = TargetMonitor();
      r = CenteredIn(m ? m->WorkareaRect() : Screen->WorkAreaRect(), w, h);
      break;
    }
    case poDesktopCenter: r = CenteredIn(Screen->DesktopRect(), w, h); break;
    case poMainFormCenter:
      if (!overForm(Application->MainForm())) r = CenteredIn(Screen->WorkAreaRect(), w, h);
      break;
    case poOwnerFormCenter:
      if (!overForm(dynamic_cast<TCustomForm*>(Owner())) && !overForm(Application->MainForm()))
        r = CenteredIn(Screen->WorkAreaRect(), w, h);
      break;
    default: return;
  }
  if (r != BoundsRect()) SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TCustomForm::CMShowingChanged(TMessage& message) {
  if (Parent()) {
    TScrollingWinControl::CMShowingChanged(message);
    return;
  }
  HWND h = Handle();
  if (Showing()) {
    {
      FFormState.Include(fsShowing);
      TFinally shown([this] { FFormState.Exclude(fsShowing); });
      DoShow();
      if (!FPositioned) {
        FPositioned = true;
        if (!IsMDIChildWindow()) PlaceForm();
      }
    }
    if (IsMDIChildWindow()) {
      ShowMDIChild();
      return;
    }
    int cmd = SW_SHOWNORMAL;
    if (FWindowState == wsMinimized) cmd = SW_SHOWMINIMIZED;
    else if (FWindowState == wsMaximized) cmd = SW_SHOWMAXIMIZED;
    ShowWindow(h, cmd);
    MergeMenu(true);
    if (FWindowState != wsMinimized) SetActiveWindow(h);
  } else {
    DoHide();
    if (!IsMDIChildWindow()) MergeMenu(false);
    FWindowState = WindowState();
    if (IsWindowVisible(h)) ShowWindow(h, SW_HIDE);
  }
}

// ---- activation and focus -------------------------------------------------------------------------

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  bool loading = ComponentState().Contains(csLoading);
  if (control && (control == this || GetParentForm(control, false) != this ||
                  (!loading && FVisible && !control->CanFocus())))
    throw EInvalidOperation(S("Form '") + Name() + u"': cannot make '" + control->Name() +
                            u"' the active control (not on the form, or disabled or invisible)");
  if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = control;
  if (FActiveControl) FActiveControl->FreeNotification(this);
  if (!loading && FActive && control && control->CanFocus()) ::vcl::SetFocus(control->Handle());
}

void TCustomForm::FocusChanged(TWinControl* control) {
  if (!control || control == this || !ContainsControl(control)) return;
  if (control == FActiveControl) return;
  if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = control;
  FActiveControl->FreeNotification(this);
}

void TCustomForm::SetFocusToActiveControl() {
  if (!HandleAllocated()) return;
  if (FActiveControl && FActiveControl->CanFocus()) {
    ::vcl::SetFocus(FActiveControl->Handle());
    return;
  }
  TWinControl* first = FindNextControl(nullptr, true, true, false);
  if (first && first->CanFocus()) {
    FocusChanged(first);
    ::vcl::SetFocus(first->Handle());
    return;
  }
  ::vcl::SetFocus(FHandle);
}

bool TCustomForm::IsShortCut(Word key, TShiftState shift) {
  if (!Enabled()) return false;
  if (FMenu && FMenu->IsShortCut(key, shift)) return true;
  return IsActionShortCut(this, key, shift);
}

bool TCustomForm::CanFocus() const {
  if (Parent()) return TScrollingWinControl::CanFocus();
  return FVisible && Enabled();
}

void TCustomForm::SetFocus() {
  if (Parent()) {
    TScrollingWinControl::SetFocus();
    return;
  }
  if (!CanFocus())
    throw EInvalidOperation(S("Cannot focus a disabled or invisible window (form '") + Name() + u"')");
  if (IsMDIChildWindow()) {
    BringToFront();
    SetFocusToActiveControl();
    return;
  }
  if (GetActiveWindow() != Handle()) SetActiveWindow(FHandle);
  else SetFocusToActiveControl();
}

void TCustomForm::WMActivate(TMessage& m) {
  bool active = LOWORD(m.WParam) != WA_INACTIVE;
  m.Result = 0;
  if (active) {
    FActive = true;
    FFormState.Include(fsActivated);
    Screen->SetActiveForm(this);
    Application->SetActive(true);
    if (!HIWORD(m.WParam)) SetFocusToActiveControl();  // not while minimised
    Activate();
  } else {
    if (TWinControl* c = ControlOfWindow(GetFocus())) FocusChanged(c);
    FActive = false;
    Deactivate();
    if (Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
  }
}

void TCustomForm::WMSizeState(TMessage& m) {
  // A hidden window keeps the state it is to show in.
  if (Parent() || !IsWindowVisible(FHandle)) return;
  if (m.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
  else if (m.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
  else if (m.WParam == SIZE_RESTORED) FWindowState = wsNormal;
}

// ---- keyboard ---------------------------------------------------------------------------------------

void TCustomForm::CMDialogKey(TMessage& message) {
  Word key = KeyCharCode(message);
  TShiftState shift = KeyDataToShiftState(KeyData(message));
  if (!shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) {
    TWinControl* current = ControlOfWindow(GetFocus());
    if (!current || !ContainsControl(current) || current == this) current = FActiveControl;
    switch (key) {
      case VK_TAB:
        SelectNext(current, !shift.Contains(ssShift), true);
        message.Result = 1;
        return;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        // Arrows move within the group of the focused control (its parent's children).
        if (current && current != this && current->Parent()) {
          current->Parent()->SelectNext(current, key == VK_RIGHT || key == VK_DOWN, false);
          message.Result = 1;
          return;
        }
        break;
      default: break;
    }
  }
  TScrollingWinControl::CMDialogKey(message);
}

// ---- closing ----------------------------------------------------------------------------------------

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (!std::exchange(FCloseQueryAnswered, false) && !CloseQuery()) return;
  // A child frame is minimised (or left alone without a minimise box) unless OnClose says
  // otherwise.
  TCloseAction action = caHide;
  if (IsMDIChildWindow()) action = FBorderIcons.Contains(biMinimize) ? caMinimize : caNone;
  DoClose(action);
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Application->MainFormClosed();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

void TCustomForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  switch (action) {
    case caNone: FModalResult = mrNone; break;
    case caFree: Release(); break;
    default: break;
  }
}

namespace {

// The enabled, visible top-level windows of the application other than `except`; they are
// disabled while a modal form runs.
struct TTaskWindows {
  HWND Except;
  std::vector<HWND> List;
};

BOOL DisableWindow(HWND h, LPARAM lp) {
  auto* t = reinterpret_cast<TTaskWindows*>(lp);
  if (h != t->Except && IsWindowVisible(h) && IsWindowEnabled(h) &&
      !(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) {
    t->List.push_back(h);
  }
  return true;
}

}  // namespace

TModalResult TCustomForm::ShowModal() {
  if (FVisible || !Enabled() || FFormState.Contains(fsModal) || Parent())
    throw ECannotShowModal(S("Cannot make a visible window modal (form '") + Name() + u"')");
  if (GetCapture()) SendMessageW(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  FFormState.Include(fsModal);
  HWND previous = GetActiveWindow();
  Application->ModalStarted();
  TTaskWindows disabled{Handle(), {}};
  EnumWindows(&DisableWindow, reinterpret_cast<LPARAM>(&disabled));
  for (HWND h : disabled.List) EnableWindow(h, false);
  TModalResult result = mrNone;
  auto restore = [&] {
    for (HWND h : disabled.List)
      if (IsWindow(h)) EnableWindow(h, true);
    Application->ModalFinished();
    FFormState.Exclude(fsModal);
  };
  {
    // The windows disabled above come back and the modal state ends also when the loop
    // raises (the normal way out restores them below); a form whose loop raised is hidden
    // first.
    TOnFailure restoreOnFailure(restore);
    Show();
    {
      TOnFailure hideOnFailure([&] {
        FFormState.Exclude(fsModal);
        if (HandleAllocated()) Hide();
      });
      Perform(CM_ACTIVATE, 0, 0);
      FModalResult = mrNone;
      do {
        if (!Application->HandleModalMessage()) {
          // Nothing can ever happen any more (a headless desktop): the loop gives up.
          FModalResult = mrCancel;
        } else if (Application->Terminated()) {
          FModalResult = mrCancel;
        } else if (FModalResult != mrNone) {
          CloseModal();
        }
      } while (FModalResult == mrNone);
      result = FModalResult;
      Perform(CM_DEACTIVATE, 0, 0);
    }
    FFormState.Exclude(fsModal);
    Hide();
  }
  restore();
  if (previous && IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
  return result;
}

// ---- painting ---------------------------------------------------------------------------------------

void TCustomForm::Paint() { OnPaint(this); }

void TCustomForm::PaintWindow(HDC dc) {
  TCanvasBinding bound(FCanvas.get(), dc);
  FCanvas->Font()->SetPixelsPerInch(FCurrentPPI);
  Paint();
}

// ---- messages ---------------------------------------------------------------------------------------

namespace {
// WM_FONTCHANGE to every windowed control inside parent, depth first; a control a handler frees
// is skipped with its children.
void PassFontChange(TWinControl* parent) {
  std::vector<TWinControl*> children;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) children.push_back(w);
  for (TWinControl* w : children) {
    bool present = false;
    for (int i = 0; i < parent->ControlCount() && !present; ++i) present = parent->Controls(i) == w;
    if (!present) continue;
    w->Perform(WM_FONTCHANGE, 0, 0);
    PassFontChange(w);
  }
}
}  // namespace

void TCustomForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSE:
      Close();
      message.Result = 0;
      return;
    case WM_ACTIVATE:
      if (!Parent()) {
        WMActivate(message);
        return;
      }
      break;
    case WM_ACTIVATEAPP:
      Application->SetActive(message.WParam != 0);
      break;
    case WM_GETMINMAXINFO:
      WMGetMinMaxInfo(message);
      return;
    case WM_MDIACTIVATE:
      // A child frame gained (lParam) or lost (wParam) the activation inside its frame.
      if (IsMDIChildWindow()) MDIActivated(reinterpret_cast<HWND>(message.LParam) == FHandle);
      break;
    case WM_DESTROY:
      FClientHandle = nullptr;
      break;
    case WM_HELP:
      // Help asked for on the form or one of its controls (F1, the caption's help button):
      // the application's help handler gets the form's context. A form inside another passes
      // the request on.
      if (Parent()) break;
      WMHelp(message);
      return;
    case WM_DPICHANGED:
      WMDpiChanged(message);
      return;
    case WM_FONTCHANGE:
      // The font set changed: the screen's family list is read again, and every windowed
      // control inside hears of it (font lists refill themselves).
      if (!Parent()) {
        Screen->DropFontList();
        PassFontChange(this);
      }
      break;
    case WM_SIZE:
      WMSizeState(message);
      break;
    case WM_SETFOCUS:
      // The form's own window got the focus: it goes on to the active control.
      if (!Parent() && FActiveControl && FActiveControl != this && FActiveControl->CanFocus() &&
          FActiveControl->HandleAllocated()) {
        ::vcl::SetFocus(FActiveControl->Handle());
        return;
      }
      break;
    case CM_FOCUSCHANGED: {
      auto* c = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(message.LParam));
      FocusChanged(c);
      if (!Parent()) Screen->FocusChanged(c);
      break;
    }
    case CM_RELEASE:
      // Freed by the message loop when it retrieves the posted message (nothing of the
      // form's window procedure runs after that); a sent one is posted.
      PostMessageW(FHandle, CM_RELEASE, 0, 0);
      return;
    case CM_ACTIVATE:
    case CM_DEACTIVATE:
      message.Result = 0;
      return;
    case WM_INITMENUPOPUP:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_MENUSELECT:
    case WM_COMMAND:
      // The main menu's own messages (its commands, sub-menus about to open, owner drawing).
      if (FMenu && FMenu->ProcessMenuMessage(message.Msg, message.WParam, message.LParam, message.Result)) {
        // A drop-down rebuilt as it opens (the window menu) gets the list of children back.
        if (message.Msg == WM_INITMENUPOPUP && FClientHandle && IsWindow(FClientHandle))
          SendMessageW(FClientHandle, WM_MDIREFRESHMENU, 0, 0);
        return;
      }
      break;
    default: break;
  }
  TScrollingWinControl::Dispatch(message);
}

}  // namespace vcl
