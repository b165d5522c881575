// TkxStyledForm and its inactive overlay. The caption objects are in kxCaptionButtons.cpp, the
// hook that paints and hit-tests them in kxFormStyleHook.cpp.
#include "forms/kxStyledForm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "controls/kxHint.h"
#include "draw/kxBitmapUtils.h"
#include "draw/kxGlow.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxSystem.h"
#include "draw/kxStylingOptions.h"
#include "forms/kxFormStyleHook.h"
#include "forms/kxHitTestWnd.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/Menus.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Screen.h"
#include "host/win/Mdi.h"
#include "host/win/PlatformFacts.h"
#include "host/win/WinEvent.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

namespace {

// The drop-down open now and the form that opened it: one for the whole process.
TCustomForm* gDropDownForm = nullptr;
TCustomForm* gDropDownOpener = nullptr;
// The opener as a component, and the styled form watching it for its freeing.
TComponent* gOpenerComponent = nullptr;
TkxStyledForm* gOpenerWatcher = nullptr;

void StopWatchingOpener(bool openerGoing) {
  if (gOpenerComponent && gOpenerWatcher && !openerGoing &&
      !gOpenerComponent->ComponentState().Contains(csDestroying))
    gOpenerComponent->RemoveFreeNotification(gOpenerWatcher);
  gOpenerComponent = nullptr;
  gOpenerWatcher = nullptr;
}

// Fade-in timer interval; each tick raises the alpha by a tenth of the target.
constexpr unsigned kFadeInterval = 10;

}  // namespace

TkxStyledForm* FindStyledForm(const TComponent* form) {
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* s = dynamic_cast<TkxStyledForm*>(form->Components(i))) return s;
  return nullptr;
}

namespace {

// Gives the form the client size width x height (a negative side is left alone).
void SetFormClientSize(TCustomForm* form, int width, int height) {
  // While one side is set the other may be too small for the content for a moment, and the
  // form's scroll bar then takes room from the side set first; once both sides are right the
  // bar goes again and that side is set once more.
  for (int pass = 0; pass < 2; ++pass) {
    if (width >= 0 && form->ClientWidth() != width) form->SetClientWidth(width);
    if (height >= 0 && form->ClientHeight() != height) form->SetClientHeight(height);
  }
}

bool IsWindows7OrLater() {
  return WindowsMajorVersion() > 6 || (WindowsMajorVersion() == 6 && WindowsMinorVersion() >= 1);
}

bool IsDwmCompositionOn() {
  BOOL on = false;
  return SUCCEEDED(DwmIsCompositionEnabled(&on)) && on;
}

// Keeps a window out of the taskbar's peek preview (its window attribute 12).
void ExcludeFromPeek(HWND h) {
  constexpr DWORD kExcludedFromPeek = 12;
  const BOOL yes = true;
  DwmSetWindowAttribute(h, kExcludedFromPeek, &yes, sizeof yes);
}

}  // namespace

// ---- TkxClientInActivePanel ------------------------------------------------------------------

TkxClientInActivePanel::TkxClientInActivePanel(TComponent* owner) : TCustomControl(owner) {
  TControlStyle cs = ControlStyle();
  cs.Include(csOpaque);
  SetControlStyle(cs);
}

TkxClientInActivePanel::~TkxClientInActivePanel() = default;

void TkxClientInActivePanel::ShowPanel(TCustomForm* AForm, TColor AColor, Byte AColorAlpha,
                                       TkxBlurAmount ABlurAmount) {
  if (!AForm || !AForm->HandleAllocated() || !IsWindowVisible(AForm->Handle())) return;
  const int w = AForm->ClientWidth(), h = AForm->ClientHeight();
  if (w <= 0 || h <= 0) return;
  SetVisible(false);
  FBuffer = std::make_unique<TBitmap>();
  FBuffer->SetPixelFormat(pf32bit);
  FBuffer->SetSize(w, h);
  // The client area as the controls paint it (a screen read would catch whatever covers it).
  AForm->PaintTo(FBuffer->Canvas(), 0, 0);
  SetBitmapAlpha(FBuffer.get(), 255);
  if (ABlurAmount > 0) BlurBitmap(FBuffer.get(), ABlurAmount);
  // The tint over it.
  TBitmap tint;
  tint.SetPixelFormat(pf32bit);
  tint.SetSize(w, h);
  tint.Canvas()->Brush()->SetColor(ControlStyleServices(AForm)->GetSystemColor(AColor));
  tint.Canvas()->FillRect(TRect(0, 0, w, h));
  BLENDFUNCTION bf{AC_SRC_OVER, 0, AColorAlpha, 0};
  ::vcl::AlphaBlend(FBuffer->Canvas()->Handle(), 0, 0, w, h, tint.Canvas()->Handle(), 0, 0, w, h, bf);
  SetParent(AForm);
  SetBounds(0, 0, w, h);
  BringToFront();
  SetVisible(true);
}

void TkxClientInActivePanel::HidePanel() {
  SetVisible(false);
  FBuffer.reset();
}

void TkxClientInActivePanel::Paint() {
  if (FBuffer) Canvas()->Draw(0, 0, FBuffer.get());
}

void TkxClientInActivePanel::Dispatch(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
}

// ---- TkxStyledForm ------------------------------------------------------------------------------

TkxStyledForm::TkxStyledForm(TComponent* owner)
    : TComponent(owner),
      FFluentUIAcrylicColor(clBtnFace),
      FDropDownBorderColor(clBtnShadow),
      FStylesMenuCaption(u"Styles"),
      FButtons(std::make_unique<TkxNCButtonItems>(this)),
      FButtonFont(std::make_unique<TFont>()),
      FCaptionFont(std::make_unique<TFont>()),
      FTabFont(std::make_unique<TFont>()),
      FInActiveClientColor(clWindow),
      FTabs(std::make_unique<TkxNCTabItems>(this)) {
  FCaptionFont->SetStyle(TFontStyles{fsBold});
  FForm = dynamic_cast<TCustomForm*>(owner);
  if (!FForm) return;
  FFormComponent = owner;
  FPPI = FForm->PixelsPerInch();
  if (!Designing()) RegisterFormStyleHook(FForm->ClassType());
  if (IsCustomStyle(FForm) && FForm->HandleAllocated()) SendMessageW(FForm->Handle(), CM_STYLECHANGED, 0, 0);
  FOldWndProc = FForm->WindowProc();
  FForm->SetWindowProc(TWndMethod(this, &TkxStyledForm::WndProc));
}

TkxStyledForm::~TkxStyledForm() {
  if (gOpenerWatcher == this) StopWatchingOpener(false);
  // A form freeing its components is no form any more: nothing of it is touched but the
  // process-wide drop-down references.
  if (FForm && FFormComponent->ComponentState().Contains(csDestroying)) {
    ForgetDropDownOf(FForm);
    FFadeTarget = -1;
    FForm = nullptr;
  }
  StopFadeIn();
  if (FForm) {
    ForgetDropDownOf(FForm);
    if (FForm->HandleAllocated()) {
      ClearStylesMenu(true);
      KillTimer(FForm->Handle(), kxMenuClosedTimer);
      KillTimer(FForm->Handle(), kxFrameRepaintTimer);
      KillTimer(FForm->Handle(), kxHitTestShowTimer);
    }
    FForm->SetWindowProc(FOldWndProc);
  }
  FDWMHitTestWnd.reset();
  // The items go first: their objects tell the hook through this form.
  FButtons->Clear();
  FTabs->Clear();
  // Last, the hook lets go of this styled form (it is no longer among the form's components
  // when the hook next looks).
  if (FForm && FForm->HandleAllocated())
    if (auto* hook = dynamic_cast<TkxFormStyleHook*>(TStyleManager::StyleHookOf(FForm))) hook->ForgetStyledForm();
}

bool TkxStyledForm::Designing() const { return ComponentState().Contains(csDesigning); }

bool TkxStyledForm::LoadingOrDesigning() const {
  return ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading);
}

bool TkxStyledForm::StyleActive() const { return FForm && IsCustomStyle(FForm); }

void TkxStyledForm::Loaded() {
  TComponent::Loaded();
  FPPI = FForm ? FForm->PixelsPerInch() : FPPI;
  if (FShowStylesMenu && !Designing()) BuildStylesMenu();
  // A form read with the mode on takes it when its window is made (WM_CREATE), or now when it
  // has one already.
  if (FDWMClientShadow && !Designing() && FForm && FForm->HandleAllocated()) {
    ApplyShadowMode();
    FollowWithHitTestWnd();
  }
}

void TkxStyledForm::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FCaptionWallpapers) FCaptionWallpapers = nullptr;
  if (component == FHintComponent) FHintComponent = nullptr;
  if (component == FButtonImages) FButtonImages = nullptr;
  if (component == FTabImages) FTabImages = nullptr;
  for (int i = 0; i < FButtons->Count(); ++i)
    if (static_cast<TComponent*>(FButtons->Items(i)->PopupMenu()) == component) FButtons->Items(i)->SetPopupMenu(nullptr);
  if (component == gOpenerComponent) {
    // The opener goes: the drop-down closes without it.
    StopWatchingOpener(true);
    gDropDownOpener = nullptr;
    if (gDropDownForm)
      if (TkxStyledForm* s = FindStyledForm(gDropDownForm)) s->CloseUp(false);
    gDropDownForm = nullptr;
  }
}

// ---- property setters ----------------------------------------------------------------------------

void TkxStyledForm::SetTabIndex(int v) {
  if (FTabIndex == v) return;
  SetNC(FTabIndex, v);
  NotifyCaptionObject(EVENT_OBJECT_SELECTION, CaptionTabId(v));
}

String TkxStyledForm::CaptionButtonId(int index) { return u"CaptionButton" + IntToStr(index); }
String TkxStyledForm::CaptionTabId(int index) { return u"CaptionTab" + IntToStr(index); }

void TkxStyledForm::NotifyCaptionObject(DWORD event, const String& id) {
  if (!IsWinEventHeard(event) || !FForm || !FForm->HandleAllocated()) return;
  if (const LONG child = AccChildIdOf(FForm->Handle(), id)) NotifyWinEvent(event, FForm->Handle(), OBJID_CLIENT, child);
}

void TkxStyledForm::SetFluentUIBackground(TkxFluentUIBackground v) {
  if (v == FFluentUIBackground) return;
  FFluentUIBackground = v;
  if (Designing() && FForm && v != kxfuibNone) FForm->SetStyleElements(TStyleElements{seFont});
  if (!LoadingOrDesigning() && FForm && FForm->HandleAllocated())
    SendMessageW(FForm->Handle(), CM_STYLECHANGED, 0, 0);
}

void TkxStyledForm::SetDropDownForm(bool v) {
  if (v == FDropDownForm) return;
  FDropDownForm = v;
  // Borderless; a drop shadow is not drawn on this desktop.
  if (v && FForm) FForm->SetBorderStyle(bsNone);
}

void TkxStyledForm::SetClientWidth(int v) {
  if (v < 0 || v == FClientWidth) return;
  FClientWidth = v;
  if (v > 0 && FForm && !LoadingOrDesigning()) FForm->SetClientWidth(v);
}

void TkxStyledForm::SetClientHeight(int v) {
  if (v < 0 || v == FClientHeight) return;
  FClientHeight = v;
  if (v > 0 && FForm && !LoadingOrDesigning()) FForm->SetClientHeight(v);
}

void TkxStyledForm::SetHintComponent(TkxHint* v) {
  if (FHintComponent) FHintComponent->RemoveFreeNotification(this);
  FHintComponent = v;
  if (v) v->FreeNotification(this);
}

void TkxStyledForm::SetButtons(TkxNCButtonItems* v) { FButtons->Assign(v); }
void TkxStyledForm::SetTabs(TkxNCTabItems* v) { FTabs->Assign(v); }

void TkxStyledForm::SetButtonImages(TCustomImageList* v) {
  if (FButtonImages) FButtonImages->RemoveFreeNotification(this);
  FButtonImages = v;
  if (v) v->FreeNotification(this);
  if (!LoadingOrDesigning()) UpDateFormNC();
}

void TkxStyledForm::SetTabImages(TCustomImageList* v) {
  if (FTabImages) FTabImages->RemoveFreeNotification(this);
  FTabImages = v;
  if (v) v->FreeNotification(this);
  if (!LoadingOrDesigning()) UpDateFormNC();
}

void TkxStyledForm::SetButtonFont(TFont* v) { FButtonFont->Assign(v); }
void TkxStyledForm::SetCaptionFont(TFont* v) { FCaptionFont->Assign(v); }
void TkxStyledForm::SetTabFont(TFont* v) { FTabFont->Assign(v); }

// The blur amount is held within 0..20.
void TkxStyledForm::SetInActiveClientBlurAmount(TkxBlurAmount v) {
  FInActiveClientBlurAmount = std::clamp<TkxBlurAmount>(v, 0, 20);
}

void TkxStyledForm::SetCaptionWallpapers(TkxCustomImageCollection* v) {
  if (v == FCaptionWallpapers) return;
  if (FCaptionWallpapers) FCaptionWallpapers->RemoveFreeNotification(this);
  FCaptionWallpapers = v;
  if (v) v->FreeNotification(this);
  if (FCaptionWallpaperIndex != -1 && !LoadingOrDesigning()) UpDateFormNC();
}

void TkxStyledForm::SetWallpaperValue(int& field, int v) {
  if (field == v) return;
  field = v;
  if (FCaptionWallpapers && !LoadingOrDesigning()) UpDateFormNC();
}

// ---- the styles submenu -------------------------------------------------------------------------

void TkxStyledForm::SetShowStylesMenu(bool v) {
  if (v == FShowStylesMenu) return;
  FShowStylesMenu = v;
  if (LoadingOrDesigning()) return;
  if (v) BuildStylesMenu();
  else ClearStylesMenu(true);
}

void TkxStyledForm::SetStylesMenuSorted(bool v) {
  if (v == FStylesMenuSorted) return;
  FStylesMenuSorted = v;
  if (FShowStylesMenu && !LoadingOrDesigning()) BuildStylesMenu();
}

void TkxStyledForm::SetStylesMenuCaption(const String& v) {
  if (v == FStylesMenuCaption) return;
  FStylesMenuCaption = v;
  if (!FShowStylesMenu || LoadingOrDesigning() || !FForm || !FForm->HandleAllocated()) return;
  const int pos = StylesMenuPosition();
  if (pos < 0) return;
  MENUITEMINFOW info;
  info.fMask = MIIM_STRING;
  String text = v;
  info.dwTypeData = text.data();
  SetMenuItemInfoW(GetSystemMenu(FForm->Handle(), false), UINT(pos), true, &info);
}

int TkxStyledForm::StylesMenuPosition() const {
  if (!FStylesMenu || !FForm || !FForm->HandleAllocated() || !IsMenu(FStylesMenu)) return -1;
  HMENU sys = GetSystemMenu(FForm->Handle(), false);
  const int count = sys ? GetMenuItemCount(sys) : 0;
  for (int i = 0; i < count; ++i)
    if (GetSubMenu(sys, i) == FStylesMenu) return i;
  return -1;
}

void TkxStyledForm::BuildStylesMenu() {
  if (!FForm || Designing()) return;
  HMENU sys = GetSystemMenu(FForm->Handle(), false);
  if (!sys) return;  // no system menu (no WS_SYSMENU): nowhere to put it
  if (StylesMenuPosition() < 0) {
    // Before the last two entries (the separator and Close of a standard system menu).
    const int count = GetMenuItemCount(sys);
    const UINT at = UINT(count < 3 ? count : count - 2);
    FStylesMenu = CreatePopupMenu();
    InsertMenuW(sys, at, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    MENUITEMINFOW info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.wID = KXM_STYLESMENU;
    info.hSubMenu = FStylesMenu;
    String caption = FStylesMenuCaption;
    info.dwTypeData = caption.data();
    if (!InsertMenuItemW(sys, at + 1, true, &info)) {
      DestroyMenu(FStylesMenu);
      FStylesMenu = nullptr;
      DeleteMenu(sys, at, MF_BYPOSITION);
      return;
    }
  } else {
    ClearStylesMenu(false);
  }
  // The items in the style manager's order or alphabetically; each keeps the command of its
  // place in the style manager's list.
  const std::vector<String> names = TStyleManager::StyleNames();
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (FStylesMenuSorted)
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return detail::CompareTextIgnoreCase(names[a], names[b]) < 0;
    });
  TCustomStyleServices* active = TStyleManager::ActiveStyle();
  const String activeName = active ? active->Name() : String();
  for (size_t i : order) {
    const bool checked = detail::SameTextIgnoreCase(names[i], activeName);
    AppendMenuW(FStylesMenu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), KXM_STYLESMENUFIRST + i,
                names[i].c_str());
  }
}

void TkxStyledForm::ClearStylesMenu(bool removeEntry) {
  const int pos = StylesMenuPosition();
  if (pos < 0) {
    FStylesMenu = nullptr;
    return;
  }
  while (GetMenuItemCount(FStylesMenu) > 0) DeleteMenu(FStylesMenu, 0, MF_BYPOSITION);
  if (!removeEntry) return;
  HMENU sys = GetSystemMenu(FForm->Handle(), false);
  DeleteMenu(sys, UINT(pos), MF_BYPOSITION);  // destroys the submenu with it
  FStylesMenu = nullptr;
  if (pos > 0 && (GetMenuState(sys, UINT(pos - 1), MF_BYPOSITION) & MF_SEPARATOR))
    DeleteMenu(sys, UINT(pos - 1), MF_BYPOSITION);
}

// ---- public methods -----------------------------------------------------------------------------

int TkxStyledForm::ScaleInt(int AValue) const { return int(std::lround(AValue * FScaleFactor)); }

void TkxStyledForm::UpDateFormNC() {
  // While the form goes, its owned components are freed after its window parts: a reference
  // cleared then (a caption button's popup menu, say) must not reach back into the form.
  if (ComponentState().Contains(csDestroying)) return;
  if (FForm && FForm->HandleAllocated() && StyleActive() && !FUpdating)
    SendMessageW(FForm->Handle(), WM_NCPAINT, 1, 0);
}

void TkxStyledForm::UpDateFormNC(const TRect& area) {
  if (area.IsEmpty()) {
    UpDateFormNC();
    return;
  }
  if (!FForm || !FForm->HandleAllocated() || !StyleActive() || FUpdating) return;
  // WM_NCPAINT takes its region in screen coordinates.
  TRect wr;
  GetWindowRect(FForm->Handle(), &wr);
  HRGN rgn = CreateRectRgnIndirect(area.Offsetted(wr.Left, wr.Top));
  SendMessageW(FForm->Handle(), WM_NCPAINT, reinterpret_cast<WPARAM>(rgn), 0);
  DeleteObject(rgn);
}

void TkxStyledForm::EndUpdateItems(bool AUpdate) {
  FUpdating = false;
  if (AUpdate) UpDateFormNC();
}

void TkxStyledForm::SetRedraw(bool AValue, bool AUpdate) {
  if (!FForm || !FForm->HandleAllocated()) return;
  SendMessageW(FForm->Handle(), WM_SETREDRAW, AValue, 0);
  if (AValue && AUpdate)
    RedrawWindow(FForm->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN |
                                                        RDW_FRAME);
}

void TkxStyledForm::RestoreClientSize() {
  if (!FForm || FClientWidth <= 0 || FClientHeight <= 0) return;
  TFormBorderStyle b = FForm->BorderStyle();
  if (b != bsSingle && b != bsDialog && b != bsToolWindow) return;
  const int w = ScaleInt(FClientWidth), h = ScaleInt(FClientHeight);
  // Set one less first, so the frame is worked out again even when the size is unchanged.
  FForm->SetClientWidth(w - 1);
  FForm->SetClientWidth(w);
  FForm->SetClientHeight(h - 1);
  SetFormClientSize(FForm, w, h + 1);
}

bool TkxStyledForm::IsFluentUIAvailable() const {
  // Blur and acrylic need the composition accent (Windows 10 build 17134 or later, the shadow
  // mode, and the function present); the shadow mode itself needs composition.
  if (!IsWindows10() || WindowsBuildNumber() <= 17133 || !FDWMClientShadow) return false;
  return SystemFacts().SetWindowCompositionAttribute != nullptr;
}

bool TkxStyledForm::IsFluentUIEnabled() const { return FFluentUIBackground != kxfuibNone && IsFluentUIAvailable(); }

void TkxStyledForm::ShowClientInActiveEffect() {
  if (!FForm) return;
  HideClientInActiveEffect();
  auto* panel = new TkxClientInActivePanel(this);
  FInActivePanel = panel;
  panel->ShowPanel(FForm, FInActiveClientColor, FInActiveClientColorAlpha, FInActiveClientBlurAmount);
  if (!panel->Buffer()) HideClientInActiveEffect();
}

void TkxStyledForm::HideClientInActiveEffect() {
  if (!FInActivePanel) return;
  delete FInActivePanel;
  FInActivePanel = nullptr;
}

// ---- scale tracking ------------------------------------------------------------------------------

int TkxStyledForm::MonitorPPI() const {
  if (FForm && FForm->HandleAllocated())
    if (TMonitor* m = Screen->MonitorFromWindow(FForm->Handle())) return m->PixelsPerInch();
  return Screen->PixelsPerInch();
}

void TkxStyledForm::SetScale(double factor) {
  factor = std::max(1.0, factor);
  if (factor == FScaleFactor) return;
  FScaleFactor = factor;
  // The frame is measured at the border scale: it is worked out again.
  if (FForm && FForm->HandleAllocated())
    SetWindowPos(FForm->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TkxStyledForm::ChangeScaleTo(double factor, bool onlyWhenChanged) {
  factor = std::max(1.0, factor);
  bool changed = factor != FScaleFactor;
  SetScale(factor);
  FScalePercent = int(std::lround(factor * 100));
  if ((changed || !onlyWhenChanged) && OnChangeScale) OnChangeScale(FScaleFactor);
}

void TkxStyledForm::ScaleOnShow(bool atShowWindow) {
  const int formPPI = FForm->PixelsPerInch();
  // The host has scaled the form's client area already; a new border scale only widens or
  // narrows the frame around it.
  const bool keepClient = FForm->HandleAllocated() && !IsIconic(FForm->Handle()) &&
                          FForm->WindowState() == wsNormal;
  const TSize client(FForm->ClientWidth(), FForm->ClientHeight());
  if (FForm->Scaled() && formPPI != FPPI) {
    // The form was rescaled since it was last seen: the percentage follows it (not clamped,
    // so a density that went down and up again comes back to the right factor).
    FScalePercent = MulDiv(FScalePercent, formPPI, FPPI);
    SetScale(FScalePercent / 100.0);
    if (OnChangeScale) OnChangeScale(FScaleFactor);
  } else {
    const int P = MonitorPPI();
    if (FForm->Scaled() && P != formPPI) ChangeScaleTo(double(P) / formPPI, true);
    else if (FForm->Scaled() && P != 96) ChangeScaleTo(P / 96.0, true);
    else return;
  }
  FPPI = formPPI;
  const bool sizes = StyleActive() && StylingOptions.ScaleFormBorder && (FClientWidth >= 1 || FClientHeight >= 1);
  if (atShowWindow) {
    if (sizes) ApplyDesignClientSize(true);
  } else if (sizes || IsIconic(FForm->Handle())) {
    ApplyDesignClientSize(false);
  }
  if (keepClient && !sizes) SetFormClientSize(FForm, client.cx, client.cy);
}

void TkxStyledForm::ApplyDesignClientSize(bool recalcFrame) {
  if (recalcFrame)
    SetWindowPos(FForm->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetFormClientSize(FForm, FClientWidth > 0 ? ScaleInt(FClientWidth) : -1,
                    FClientHeight > 0 ? ScaleInt(FClientHeight) : -1);
}

void TkxStyledForm::ScaleOnDpiChanged() {
  FStartUp = false;
  const int formPPI = FForm->PixelsPerInch();
  if (FForm->Scaled() && formPPI != FPPI) {
    FScalePercent = MulDiv(FScalePercent, formPPI, FPPI);
    SetScale(FScalePercent / 100.0);
    FPPI = formPPI;
  } else if (FForm->Scaled()) {
    const int P = MonitorPPI();
    ChangeScaleTo(P == formPPI ? P / 96.0 : double(P) / formPPI, true);
    FPPI = formPPI;
  }
  FDPIChanged = true;
  if (OnChangeScale) OnChangeScale(FScaleFactor);
  if (StyleActive() && StylingOptions.ScaleFormBorder && (FClientWidth >= 1 || FClientHeight >= 1))
    ApplyDesignClientSize(true);
}

void TkxStyledForm::ScaleOnDropDown() {
  const int formPPI = FForm->PixelsPerInch(), P = MonitorPPI();
  if (!FForm->Scaled() || P == formPPI) return;
  ChangeScaleTo(double(P) / formPPI, true);
  FPPI = formPPI;
}

// ---- multiple-document forms ------------------------------------------------------------------------

namespace {
bool IsActiveMDIChild(HWND h) {
  HWND client = GetParent(h);
  return client && reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) == h;
}
}  // namespace

void TkxStyledForm::StoreNormalBounds(HWND h) {
  WINDOWPLACEMENT wp;
  if (!GetWindowPlacement(h, &wp)) return;
  const TRect& r = wp.rcNormalPosition;
  FFormLeft = r.Left, FFormTop = r.Top, FFormWidth = r.Width(), FFormHeight = r.Height();
  FSizeStored = true;
}

void TkxStyledForm::BringMDIIconsIntoView() {
  if (!FForm || !FForm->HandleAllocated() || FForm->FormStyle() != fsMDIForm) return;
  HWND client = FForm->ClientHandle();
  if (!IsWindow(client)) return;
  TRect area;
  GetClientRect(client, &area);
  MoveMDIIconsAbove(client, area.Bottom, std::numeric_limits<int>::max());
  // A maximised frame's client takes its frame again (a style's scroll bars or edges).
  if (IsZoomed(FForm->Handle()))
    SetWindowPos(client, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- window procedure ------------------------------------------------------------------------------

void TkxStyledForm::WndProc(TMessage& message) {
  if (!FForm) return;
  HWND h = FForm->HandleAllocated() ? FForm->Handle() : nullptr;
  bool handled = false;
  bool closingInactiveIcon = false;  // SC_CLOSE of a minimised MDI child that is not active
  // ---- before the default handling ----
  switch (message.Msg) {
    case WM_CREATE:
      FMenuTracking = FUpdating = false;
      break;
    case WM_SIZE:
      if (FDWMClientShadow && message.WParam == SIZE_MINIMIZED) return;
      break;
    case WM_WINDOWPOSCHANGING:
      // Maximised by the library: the form stays on its maximise bounds until restored.
      if (FDWMClientMaximized && h && message.LParam) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
        TRect r;
        GetWindowRect(h, &r);
        pos->x = r.Left, pos->y = r.Top, pos->cx = r.Width(), pos->cy = r.Height();
      }
      break;
    case WM_DWMNCRENDERINGCHANGED:
      if (FDWMClientShadow) {
        message.Result = 0;
        return;
      }
      break;
    case WM_ACTIVATE:
    case WM_NCACTIVATE: {
      const bool deactivates = message.Msg == WM_ACTIVATE ? LOWORD(message.WParam) == WA_INACTIVE : !message.WParam;
      if (FStopActivateEvents && deactivates && h && IsWindowVisible(h)) {
        message.WParam = message.Msg == WM_ACTIVATE ? WA_ACTIVE : 1;
        FStopActivateEvents = false;
        handled = message.Msg == WM_ACTIVATE;
      } else {
        FStopActivateEvents = false;
      }
      // The opener of the open drop-down keeps an active caption.
      if (gDropDownOpener == FForm && gDropDownForm && deactivates)
        message.WParam = message.Msg == WM_ACTIVATE ? WA_ACTIVE : 1;
      if (message.Msg == WM_NCACTIVATE && FDropDownForm && deactivates && h && IsWindowVisible(h) &&
          gDropDownForm == FForm)
        CloseUp(false);
      break;
    }
    case WM_SHOWWINDOW:
      if (FShowStylesMenu && message.WParam && StylesMenuPosition() < 0) BuildStylesMenu();
      FStartUp = false;
      if (message.WParam) ScaleOnShow(true);
      break;
    case WM_WINDOWPOSCHANGED:
      if (FStartUp && FForm->WindowState() != wsNormal) {
        FStartUp = false;
        ScaleOnShow(false);
      }
      if (FForm->WindowState() == wsMaximized) {
        // An MDI child can come maximised (made while the active child was): the bounds it
        // will be restored to are kept as a maximise would have kept them.
        if (h && IsMDIChildWindow(h) && !FMaximized && !FSizeStored) StoreNormalBounds(h);
        FMaximized = true;
      } else if (FForm->WindowState() == wsNormal && FMaximized && FStyleChanged) {
        FMaximized = FStyleChanged = false;
        PostMessageW(h, KXM_RESTOREBOUNDS, 0, 0);
      }
      break;
    case WM_NCCALCSIZE:
      if (FDWMClientShadow) {
        message.Result = 0;
        return;
      }
      if (FDropDownForm && FForm->BorderStyle() == bsNone && message.LParam) {
        TRect& r = message.WParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                                  : *reinterpret_cast<TRect*>(message.LParam);
        r = TRect(r.Left + 1, r.Top + 1, std::max(r.Left + 1, r.Right - 1), std::max(r.Top + 1, r.Bottom - 1));
        message.Result = 0;
        return;
      }
      break;
    case WM_NCPAINT:
      if (FDropDownForm && FForm->BorderStyle() == bsNone && h) {
        HDC dc = GetWindowDC(h);
        TRect r;
        GetWindowRect(h, &r);
        HBRUSH b = CreateSolidBrush(ColorToRGB(ControlStyleServices(FForm)->GetSystemColor(FDropDownBorderColor)));
        TRect frame(0, 0, r.Width(), r.Height());
        FrameRect(dc, &frame, b);
        DeleteObject(b);
        ReleaseDC(h, dc);
        message.Result = 0;
        return;
      }
      break;
    case WM_NCLBUTTONDOWN:
      FNCDrag = true;
      break;
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
      FNCDrag = false;
      // The shadowed form has no system maximise: a double click on what the application
      // made its caption (OnHitTest) maximises and restores it here.
      if (message.Msg == WM_NCLBUTTONDBLCLK && FDWMClientShadow && message.WParam == HTCAPTION) {
        if (FDWMClientMaximized) DWMClientRestore();
        else DWMClientMaximize();
        message.Result = 0;
        return;
      }
      break;
    case WM_SYSCOMMAND: {
      const std::vector<String> names = FShowStylesMenu ? TStyleManager::StyleNames() : std::vector<String>();
      if (!names.empty() && message.WParam - KXM_STYLESMENU <= names.size()) {
        // A style chosen in the styles submenu becomes the application style (an error in
        // switching is shown, not passed through the window procedure).
        const int index = std::clamp(int(message.WParam) - int(KXM_STYLESMENUFIRST), 0, int(names.size()) - 1);
        TStyleManager::TrySetStyle(names[size_t(index)]);
        message.Result = 0;
        return;
      }
      const WPARAM cmd = message.WParam & 0xFFF0;
      closingInactiveIcon = cmd == SC_CLOSE && h && IsIconic(h) && IsMDIChildWindow(h) && !IsActiveMDIChild(h);
      if (cmd == SC_CLOSE && FDropDownForm) {
        message.Result = 0;
        return;
      }
      if (cmd == SC_CLOSE && h && StyleActive() &&
          ((IsMDIChildWindow(h) && !IsZoomed(h)) || FForm->FormStyle() == fsMDIForm)) {
        // The frame is asked first; then the window is hidden while it closes, so its styled
        // frame is not seen going piece by piece.
        if (!FForm->CloseQuery()) {
          message.Result = 0;
          return;
        }
        ShowWindow(h, SW_HIDE);
        // Asked already: the close that follows does not ask a second time.
        FForm->SetCloseQueryAnswered(true);
        if (FOldWndProc) FOldWndProc(message);
        if (FForm) FForm->SetCloseQueryAnswered(false);
        handled = true;
        if (!FForm || !IsWindow(h)) return;
        // A form that was not closed (OnClose chose caNone, or a child only minimised) is
        // shown again: nothing disappears that is still open.
        // A hidden window takes a state change only as the form's state: it is shown in it.
        if (FForm->Visible() && !IsWindowVisible(h))
          ShowWindow(h, FForm->WindowState() == wsMinimized   ? SW_SHOWMINNOACTIVE
                        : FForm->WindowState() == wsMaximized ? SW_SHOWMAXIMIZED
                                                               : SW_SHOWNA);
      }
      // The shadowed form is maximised by the library (a system maximise would hang its edges
      // over the monitor).
      if (FDWMClientShadow && (cmd == SC_MAXIMIZE || (cmd == SC_RESTORE && FDWMClientMaximized))) {
        if (cmd == SC_MAXIMIZE) DWMClientMaximize();
        else DWMClientRestore();
        message.Result = 0;
        return;
      }
      if ((cmd == SC_MINIMIZE || (cmd == SC_MAXIMIZE && !FMaximized)) && !FSizeStored && h && !IsIconic(h) &&
          !IsZoomed(h)) {
        TRect r = FForm->BoundsRect();
        FFormLeft = r.Left, FFormTop = r.Top, FFormWidth = r.Width(), FFormHeight = r.Height();
        FSizeStored = true;
      } else if ((cmd == SC_MINIMIZE || cmd == SC_MAXIMIZE) && !FSizeStored && h) {
        // From another size state the bounds to keep are the restored ones.
        StoreNormalBounds(h);
      }
      break;
    }
    case WM_DPICHANGED:
      if (OnBeforeChangeScale) OnBeforeChangeScale(this);
      break;
    case CM_STYLECHANGED:
      FStyleChanging = true;
      if (FShowStylesMenu) ClearStylesMenu(false);
      break;
    default: break;
  }
  // ---- the default handling ----
  if (!handled) {
    if (FOldWndProc) FOldWndProc(message);
  }
  if (!FForm) return;
  // ---- after it ----
  switch (message.Msg) {
    case WM_CREATE:
      // A window made again (a recreated handle) takes the mode again.
      if (FDWMClientShadow && !LoadingOrDesigning()) ApplyShadowMode();
      break;
    case WM_SIZE:
      if (FDropDownForm && h) {
        SendMessageW(h, WM_NCPAINT, 1, 0);
        InvalidateRect(h, nullptr, true);
      }
      AcrylicFixUp();
      break;
    case WM_MOVE:
      AcrylicFixUp();
      break;
    case WM_ACTIVATE: {
      const bool destroying = ComponentState().Contains(csDestroying);
      if (FFluentUIBackground == kxfuibAcrylic && FFluentUIInactiveAcrylicColorOpaque && !FStopActivateEvents &&
          !FHitTestWndShowing && !destroying && !FStopUpdateFluentColor)
        UpdateFluentAcrylicColor();
      if (!FStopActivateEvents && !FStyleChanging && !FHitTestWndShowing && !FHitTestWndDown && !destroying &&
          OnChangeActive)
        OnChangeActive(this);
      FStopActivateEvents = false;
      if (FDWMHitTestWnd && FDWMHitTestWnd->Visible()) FDWMHitTestWnd->UpdatePosition();
      break;
    }
    case WM_WINDOWPOSCHANGED:
      FollowWithHitTestWnd();
      break;
    case WM_SETTINGCHANGE:
      ShadowSettingChanged();
      break;
    case WM_NCHITTEST:
      // The shadowed form has no styled frame for the hook to hit-test: the application finds
      // its caption and edges here.
      if (FDWMClientShadow && OnHitTest && h) {
        TRect wr;
        GetWindowRect(h, &wr);
        OnHitTest(TPoint(short(LOWORD(message.LParam)), short(HIWORD(message.LParam))) - wr.TopLeft(),
                  message.Result);
      }
      break;
    case WM_TIMER:
      if (message.WParam == kxMenuClosedTimer) {
        KillTimer(h, kxMenuClosedTimer);
        FMenuTracking = FUpdating = false;
        UpDateFormNC();
      } else if (message.WParam == kxFrameRepaintTimer) {
        KillTimer(h, kxFrameRepaintTimer);
        SendMessageW(h, WM_NCPAINT, 1, 0);
      } else if (message.WParam == kxFadeInTimer) {
        StepFadeIn();
      } else if (message.WParam == kxHitTestShowTimer) {
        KillTimer(h, kxHitTestShowTimer);
        if (FDWMHitTestWnd) {
          FDWMHitTestWnd->SetHitTestable();
          if (IsWindows7OrLater() && IsDwmCompositionOn()) ExcludeFromPeek(FDWMHitTestWnd->Handle());
        }
        FHitTestWndShowing = FStopUpdateFluentColor = false;
      }
      break;
    case WM_SYSCOMMAND: {
      const WPARAM cmd = message.WParam & 0xFFF0;
      // A minimised child that stays (it only minimises on closing) shows its caption as it
      // is now, active or not.
      if (closingInactiveIcon && IsWindow(h) && IsWindowVisible(h))
        SendMessageW(h, WM_NCACTIVATE, IsActiveMDIChild(h), 0);
      if (cmd == SC_MINIMIZE) FMinimized = true;
      else if (cmd == SC_MAXIMIZE) FMaximized = true;
      else if (cmd == SC_RESTORE) {
        FMaximized = false;
        if (FForm->WindowState() == wsNormal && FSizeStored && FStyleChanged) {
          FMinimized = FStyleChanged = false;
          SendMessageW(h, KXM_RESTOREBOUNDS, 0, 0);
        }
      }
      break;
    }
    case WM_STYLECHANGED:
    case CM_STYLECHANGED:
      if (message.Msg == CM_STYLECHANGED) {
        FStyleChanging = FMenuTracking = FUpdating = false;
        // The check moves to the style now active.
        if (FShowStylesMenu) BuildStylesMenu();
        // The window's hook follows the style: the caption is laid out for it again.
      }
      FStyleChanged = true;
      if (!FMaximized && !FMinimized) {
        FStyleChanged = false;
        RestoreClientSize();
      }
      if (h) {
        if (FForm == Application->MainForm() && FForm->FormStyle() == fsMDIForm)
          PostMessageW(h, KXM_MDICHILDRENINVIEW, 0, 0);
        PostMessageW(h, KXM_STYLECHANGED, 0, 0);
        if (IsZoomed(h) && IsWindowVisible(h) && FForm->BorderStyle() != bsNone && StyleActive())
          SetTimer(h, kxFrameRepaintTimer, 100, nullptr);
      }
      if (FDWMClientShadow && !IsWindowsXP()) ApplyShadowMode();
      if (FDWMHitTestWnd && FDWMHitTestWnd->Visible() && IsWindows7OrLater() && IsDwmCompositionOn())
        ExcludeFromPeek(FDWMHitTestWnd->Handle());
      break;
    case KXM_STYLECHANGED:
      if (OnStyleChanged) OnStyleChanged(this);
      break;
    case KXM_MDICHILDRENINVIEW:
      BringMDIIconsIntoView();
      break;
    case KXM_RESTOREBOUNDS:
      if (h && IsMDIChildWindow(h) && FSizeStored) {
        // A child is put back inside its MDI client however it was left.
        FFormLeft = std::max(0, FFormLeft);
        FFormTop = std::max(0, FFormTop);
      }
      if (!FNCDrag || (h && IsMDIChildWindow(h))) {
        const bool sizeable = FForm->BorderStyle() == bsSizeable || FForm->BorderStyle() == bsSizeToolWin;
        if (sizeable && FSizeStored) {
          if (FForm->WindowState() == wsNormal) FForm->SetBounds(FFormLeft, FFormTop, FFormWidth, FFormHeight);
        } else if (FSizeStored) {
          FForm->SetBounds(FFormLeft, FFormTop, FForm->Width(), FForm->Height());
        }
      }
      FSizeStored = false;
      if (h && (FClientWidth > 0 || FClientHeight > 0)) PostMessageW(h, KXM_RESTORECLIENTSIZE, 0, 0);
      break;
    case KXM_RESTORECLIENTSIZE:
      RestoreClientSize();
      FSizeStored = false;
      break;
    case WM_DPICHANGED:
      ScaleOnDpiChanged();
      break;
    case WM_DESTROY:
      StopFadeIn();
      break;
    default: break;
  }
}

// ---- drop-down -------------------------------------------------------------------------------------

TCustomForm* TkxStyledForm::CurrentDropDownForm() { return gDropDownForm; }
TCustomForm* TkxStyledForm::CurrentDropDownOpener() { return gDropDownOpener; }

void TkxStyledForm::ForgetDropDownOf(TCustomForm* form) {
  if (gDropDownForm != form && gDropDownOpener != form) return;
  // The form going is the opener: the drop-down closes without it.
  if (gDropDownOpener == form && gDropDownForm && gDropDownForm != form) {
    gDropDownOpener = nullptr;
    StopWatchingOpener(true);
    if (TkxStyledForm* s = FindStyledForm(gDropDownForm)) s->CloseUp(false);
  }
  StopWatchingOpener(gDropDownOpener == form);
  gDropDownForm = gDropDownOpener = nullptr;
}

void TkxStyledForm::DropDown(TCustomForm* ADropDownForm, TkxNCButtonItem* ANCButton, int X, int Y,
                             bool AIsRightToLeft) {
  const bool same = gDropDownForm == FForm && FDropDownButtonItem == ANCButton;
  if (gDropDownForm)
    if (TkxStyledForm* s = FindStyledForm(gDropDownForm)) s->CloseUp(false);
  if (same || !FForm) return;  // a second click on the same button closes it
  if (AIsRightToLeft && ANCButton && ANCButton->NCObject)
    X = X + ANCButton->NCObject->ObjectRect.Width() - FForm->Width();
  DoDropDown(ADropDownForm, nullptr, ANCButton, TPoint(X, Y), true);
}

void TkxStyledForm::DropDown(TCustomForm* ADropDownForm, int X, int Y) {
  if (gDropDownForm)
    if (TkxStyledForm* s = FindStyledForm(gDropDownForm)) s->CloseUp(false);
  if (FForm) DoDropDown(ADropDownForm, nullptr, nullptr, TPoint(X, Y), false);
}

void TkxStyledForm::DropDown(TControl* ADropDownControl, int X, int Y) {
  if (gDropDownForm)
    if (TkxStyledForm* s = FindStyledForm(gDropDownForm)) s->CloseUp(false);
  if (FForm && ADropDownControl)
    DoDropDown(GetParentForm(ADropDownControl), ADropDownControl, nullptr, TPoint(X, Y), false);
}

void TkxStyledForm::DropDown(TControl* ADropDownControl, bool AFromRight, bool AIsRightToLeft) {
  if (gDropDownForm)
    if (TkxStyledForm* s = FindStyledForm(gDropDownForm)) s->CloseUp(false);
  if (!FForm || !ADropDownControl) return;
  TCustomForm* opener = GetParentForm(ADropDownControl);
  TPoint tl = ADropDownControl->ClientToScreen(TPoint(0, 0));
  const int cw = ADropDownControl->Width(), ch = ADropDownControl->Height();
  const int w = FForm->Width(), h = FForm->Height();
  TPoint p;
  if (AFromRight && AIsRightToLeft) p = TPoint(tl.X - w, tl.Y);
  else if (AFromRight) p = TPoint(tl.X + cw, tl.Y);
  else if (AIsRightToLeft) p = TPoint(tl.X + cw - w, tl.Y + ch);
  else p = TPoint(tl.X, tl.Y + ch);
  TRect work = Screen->MonitorFromPoint(tl)->WorkareaRect();
  if (p.Y + h > work.Bottom) p.Y = AFromRight ? tl.Y + ch - h : tl.Y - h;  // above the control
  if (p.X + w > work.Right) p.X = AFromRight ? p.X - w - cw : work.Right - w;
  DoDropDown(opener, ADropDownControl, nullptr, p, false);
}

void TkxStyledForm::DoDropDown(TCustomForm* opener, TControl* control, TkxNCButtonItem* button, TPoint pos,
                               bool focus) {
  StopWatchingOpener(false);
  gDropDownOpener = opener;
  gDropDownForm = FForm;
  if (opener) {
    gOpenerComponent = opener;
    gOpenerWatcher = this;
    opener->FreeNotification(this);
  }
  FDropDownControl = control;
  FDropDownButtonItem = button;
  // Inside the work area of the opener's monitor: right and bottom first, then left and top.
  TMonitor* m = opener ? opener->Monitor() : Screen->MonitorFromPoint(pos);
  TRect work = m ? m->WorkareaRect() : Screen->WorkAreaRect();
  const int w = FForm->Width(), h = FForm->Height();
  pos.X = std::max(work.Left, std::min(pos.X, work.Right - w));
  pos.Y = std::max(work.Top, std::min(pos.Y, work.Bottom - h));
  if (OnDropDown) OnDropDown(opener, control);
  if (gDropDownForm != FForm) return;  // the handler closed it again
  FFadeOldAlphaBlend = FForm->AlphaBlend();
  const int target = FForm->AlphaBlendValue();
  const bool fade = FDropDownAnimation;
  if (fade) {
    FForm->SetAlphaBlend(true);
    FForm->SetAlphaBlendValue(0);
  }
  ScaleOnDropDown();
  FForm->HandleNeeded();
  HWND hw = FForm->Handle();
  SetWindowLongW(hw, GWL_EXSTYLE, GetWindowLongW(hw, GWL_EXSTYLE) | LONG(WS_EX_TOPMOST | WS_EX_NOACTIVATE));
  FForm->SetBounds(pos.X, pos.Y, w, h);
  SetWindowPos(hw, HWND_TOPMOST, pos.X, pos.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  FForm->Realign();
  FForm->SetVisible(true);
  if (focus && FForm->CanFocus()) FForm->SetFocus();
  if (fade) {
    // The surface's opacity is what shows the fade; where the desktop cannot show it the form
    // appears at once.
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(hw, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) {
      FForm->SetAlphaBlendValue(BYTE(target));
      FForm->SetAlphaBlend(FFadeOldAlphaBlend);
      return;
    }
    FFadeTarget = target;
    FFadeStep = std::max(1, target / 10);
    StartFadeIn();
  }
}

void TkxStyledForm::StartFadeIn() {
  // A timer, not a loop: the form can close or go while it fades, and a stopped clock leaves
  // it half faded instead of hanging the caller.
  if (FForm && FForm->HandleAllocated()) SetTimer(FForm->Handle(), kxFadeInTimer, kFadeInterval, nullptr);
}

void TkxStyledForm::StepFadeIn() {
  if (FFadeTarget < 0 || !FForm) return;
  const int next = std::min(FFadeTarget, FForm->AlphaBlendValue() + FFadeStep);
  FForm->SetAlphaBlendValue(BYTE(next));
  if (next >= FFadeTarget) StopFadeIn();
}

void TkxStyledForm::StopFadeIn() {
  if (FFadeTarget < 0) return;
  if (FForm) {
    if (FForm->HandleAllocated()) KillTimer(FForm->Handle(), kxFadeInTimer);
    FForm->SetAlphaBlendValue(BYTE(FFadeTarget));
    FForm->SetAlphaBlend(FFadeOldAlphaBlend);
  }
  FFadeTarget = -1;
}

void TkxStyledForm::CloseUp(bool AAcceptChanges) {
  if (!FForm) return;
  StopFadeIn();
  TCustomForm* opener = gDropDownForm == FForm ? gDropDownOpener : nullptr;
  if (gDropDownForm == FForm) {
    StopWatchingOpener(false);
    gDropDownForm = gDropDownOpener = nullptr;
  }
  if (FForm->HandleAllocated())
    SetWindowPos(FForm->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FForm->SetVisible(false);
  TControl* control = FDropDownControl;
  FDropDownControl = nullptr;
  TkxNCButtonItem* button = FDropDownButtonItem;
  FDropDownButtonItem = nullptr;
  if (button && button->NCObject) button->NCObject->CloseUp(AAcceptChanges);
  if (OnCloseUp) OnCloseUp(opener, control, AAcceptChanges);
}

// ---- caption objects -------------------------------------------------------------------------------

TkxNCObject* TkxStyledForm::ObjectAtPoint(TPoint p) const {
  if (FShowButtons)
    for (int i = 0; i < FButtons->Count(); ++i) {
      TkxNCButtonItem* b = FButtons->Items(i);
      if (b->Visible() && b->NCObject->ObjectRect.Contains(p)) return b->NCObject.get();
    }
  if (FShowTabs)
    for (int i = 0; i < FTabs->Count(); ++i) {
      TkxNCTabItem* t = FTabs->Items(i);
      if (t->Visible() && t->NCObject->ObjectRect.Contains(p)) return t->NCObject.get();
    }
  return nullptr;
}

bool TkxStyledForm::IsObjectVisible(const TkxNCObject* o) const {
  if (!o) return false;
  if (auto* b = dynamic_cast<TkxNCButtonItem*>(o->Parent)) return FShowButtons && b->Visible();
  if (auto* t = dynamic_cast<TkxNCTabItem*>(o->Parent)) return FShowTabs && t->Visible();
  return false;
}

bool TkxStyledForm::IsObjectEnabled(const TkxNCObject* o) const {
  if (!o) return false;
  if (auto* b = dynamic_cast<TkxNCButtonItem*>(o->Parent)) return b->Enabled();
  if (auto* t = dynamic_cast<TkxNCTabItem*>(o->Parent)) return t->Enabled();
  return false;
}

void TkxStyledForm::ObjectDestroying(TkxNCObject* o) {
  if (!FForm || !FForm->HandleAllocated()) return;
  if (auto* hook = dynamic_cast<TkxFormStyleHook*>(TStyleManager::StyleHookOf(FForm))) hook->ForgetObject(o);
}

// ---- streaming and unit start ------------------------------------------------------------------------

const TClass TkxClientInActivePanel::Class =
    TClass::Define<TkxClientInActivePanel, TCustomControl>(u"TkxClientInActivePanel");

const TClass TkxStyledForm::Class = TClass::Define<TkxStyledForm, TComponent>(u"TkxStyledForm", [](auto& c) {
  using T = TkxStyledForm;
  c.Property(u"FluentUIBackground", &T::FluentUIBackground, &T::SetFluentUIBackground);
  c.Property(u"FluentUIAcrylicColor", &T::FluentUIAcrylicColor, &T::SetFluentUIAcrylicColor).Idents(u"TColor");
  c.Property(u"FluentUIAcrylicColorAlpha", &T::FluentUIAcrylicColorAlpha, &T::SetFluentUIAcrylicColorAlpha);
  c.Property(u"FluentUIBorder", &T::FluentUIBorder, &T::SetFluentUIBorder);
  c.Property(u"FluentUIInactiveAcrylicColorOpaque", &T::FluentUIInactiveAcrylicColorOpaque,
             &T::SetFluentUIInactiveAcrylicColorOpaque);
  c.Property(u"DWMClientRoundedCornersType", &T::DWMClientRoundedCornersType, &T::SetDWMClientRoundedCornersType);
  c.Property(u"DWMClientShadow", &T::DWMClientShadow, &T::SetDWMClientShadow);
  c.Property(u"DWMClientShadowHitTest", &T::DWMClientShadowHitTest, &T::SetDWMClientShadowHitTest);
  c.Property(u"DropDownForm", &T::DropDownForm, &T::SetDropDownForm);
  c.Property(u"DropDownAnimation", &T::DropDownAnimation, &T::SetDropDownAnimation);
  c.Property(u"DropDownBorderColor", &T::DropDownBorderColor, &T::SetDropDownBorderColor).Idents(u"TColor");
  c.Property(u"StylesMenuSorted", &T::StylesMenuSorted, &T::SetStylesMenuSorted);
  c.Property(u"ShowStylesMenu", &T::ShowStylesMenu, &T::SetShowStylesMenu);
  c.Property(u"StylesMenuCaption", &T::StylesMenuCaption, &T::SetStylesMenuCaption);
  c.Property(u"ClientWidth", &T::ClientWidth, &T::SetClientWidth);
  c.Property(u"ClientHeight", &T::ClientHeight, &T::SetClientHeight);
  c.Property(u"HintComponent", &T::HintComponent, &T::SetHintComponent);
  c.Property(u"ShowHints", &T::ShowHints, &T::SetShowHints);
  c.Property(u"Buttons", &T::Buttons, &T::SetButtons);
  c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
  c.Property(u"ButtonFont", &T::ButtonFont, &T::SetButtonFont);
  c.Property(u"CaptionFont", &T::CaptionFont, &T::SetCaptionFont);
  c.Property(u"CaptionAlignment", &T::CaptionAlignment, &T::SetCaptionAlignment);
  c.Property(u"InActiveClientColor", &T::InActiveClientColor, &T::SetInActiveClientColor).Idents(u"TColor");
  c.Property(u"InActiveClientColorAlpha", &T::InActiveClientColorAlpha, &T::SetInActiveClientColorAlpha);
  c.Property(u"InActiveClientBlurAmount", &T::InActiveClientBlurAmount, &T::SetInActiveClientBlurAmount);
  c.Property(u"Tabs", &T::Tabs, &T::SetTabs);
  c.Property(u"TabImages", &T::TabImages, &T::SetTabImages);
  c.Property(u"TabFont", &T::TabFont, &T::SetTabFont);
  c.Property(u"ShowIcon", &T::ShowIcon, &T::SetShowIcon).Default(true);
  c.Property(u"ShowButtons", &T::ShowButtons, &T::SetShowButtons);
  c.Property(u"ShowTabs", &T::ShowTabs, &T::SetShowTabs);
  c.Property(u"TabIndex", &T::TabIndex, &T::SetTabIndex);
  c.Property(u"TabsPosition", &T::TabsPosition, &T::SetTabsPosition);
  c.Property(u"ShowInactiveTab", &T::ShowInactiveTab, &T::SetShowInactiveTab);
  c.Property(u"CaptionWallpapers", &T::CaptionWallpapers, &T::SetCaptionWallpapers);
  c.Property(u"CaptionWallpaperIndex", &T::CaptionWallpaperIndex, &T::SetCaptionWallpaperIndex);
  c.Property(u"CaptionWallpaperInActiveIndex", &T::CaptionWallpaperInActiveIndex,
             &T::SetCaptionWallpaperInActiveIndex);
  c.Property(u"CaptionWallpaperLeftMargin", &T::CaptionWallpaperLeftMargin, &T::SetCaptionWallpaperLeftMargin);
  c.Property(u"CaptionWallpaperTopMargin", &T::CaptionWallpaperTopMargin, &T::SetCaptionWallpaperTopMargin);
  c.Property(u"CaptionWallpaperRightMargin", &T::CaptionWallpaperRightMargin, &T::SetCaptionWallpaperRightMargin);
  c.Property(u"CaptionWallpaperBottomMargin", &T::CaptionWallpaperBottomMargin,
             &T::SetCaptionWallpaperBottomMargin);
  c.Property(u"OnTabChanged", &T::OnTabChanged);
  c.Property(u"OnStyleChanged", &T::OnStyleChanged);
  c.Property(u"OnHitTest", &T::OnHitTest);
  c.Property(u"OnChangeActive", &T::OnChangeActive);
  c.Property(u"OnBeforeChangeScale", &T::OnBeforeChangeScale);
  c.Property(u"OnChangeScale", &T::OnChangeScale);
  c.Property(u"OnDropDown", &T::OnDropDown);
  c.Property(u"OnCloseUp", &T::OnCloseUp);
  c.Property(u"OnDWMClientMaximize", &T::OnDWMClientMaximize);
  c.Property(u"OnDWMClientRestore", &T::OnDWMClientRestore);
});

void InitializeStyledForm() {
  static const bool done = [] {
    RegisterClasses({&TkxStyledForm::Class, &TkxNCButtonItem::Class, &TkxNCButtonItems::Class, &TkxNCTabItem::Class,
                     &TkxNCTabItems::Class, &TkxClientInActivePanel::Class});
    return true;
  }();
  (void)done;
}

void FinalizeStyledForm() {
  StopHookRegistrations();
  StopWatchingOpener(false);
  gDropDownForm = gDropDownOpener = nullptr;
}

}  // namespace kx
