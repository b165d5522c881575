// Forms: top-level windows with a border style, caption buttons, a placement rule, a window
// state, modal showing with its own loop, closing with its queries, keyboard navigation
// between their controls, and scaling between the density they were designed at and the
// density of the monitor they are on. A form is built from the stored description of its
// class (the resource named like the class) when it is constructed.
#pragma once
#include <memory>

#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Controls.h"

namespace vcl {

class TCustomForm;
class TIcon;
class TMainMenu;
class TMenuItem;
class TMonitor;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
constexpr TEnumNames EnumNames(TBorderIcon) {
  return {u"TBorderIcon", u"biSystemMenu biMinimize biMaximize biHelp"};
}
using TBorderIcons = TSet<TBorderIcon>;

enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};
constexpr TEnumNames EnumNames(TPosition) {
  return {u"TPosition", u"poDesigned poDefault poDefaultPosOnly poDefaultSizeOnly poScreenCenter "
                        u"poDesktopCenter poMainFormCenter poOwnerFormCenter"};
}
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
constexpr TEnumNames EnumNames(TWindowState) {
  return {u"TWindowState", u"wsNormal wsMinimized wsMaximized"};
}
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
// How Tile lays out the children of a multiple-document form: one above the other
// (tbHorizontal) or side by side (tbVertical).
enum TTileMode { tbHorizontal, tbVertical };
constexpr TEnumNames EnumNames(TTileMode) { return {u"TTileMode", u"tbHorizontal tbVertical"}; }
constexpr TEnumNames EnumNames(TFormStyle) {
  return {u"TFormStyle", u"fsNormal fsMDIChild fsMDIForm fsStayOnTop"};
}
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
constexpr TEnumNames EnumNames(TDefaultMonitor) {
  return {u"TDefaultMonitor", u"dmDesktop dmPrimary dmMainForm dmActiveForm"};
}
// Whether a top-level form has a button of its own in the task bar: the main form's, always,
// never.
enum TShowInTaskbar { stDefault, stAlways, stNever };
constexpr TEnumNames EnumNames(TShowInTaskbar) { return {u"TShowInTaskbar", u"stDefault stAlways stNever"}; }
enum TCloseAction { caNone, caHide, caFree, caMinimize };
constexpr TEnumNames EnumNames(TCloseAction) {
  return {u"TCloseAction", u"caNone caHide caFree caMinimize"};
}
// How a form's owner window is chosen when it shows (the form keeps it for its callers).
enum TPopupMode { pmNone, pmAuto, pmExplicit };
constexpr TEnumNames EnumNames(TPopupMode) { return {u"TPopupMode", u"pmNone pmAuto pmExplicit"}; }

enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;

// Results of modal forms and buttons.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrTryAgain = 10;
constexpr TModalResult mrContinue = 11;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

class ECannotShowModal : public EInvalidOperation {
 public:
  using EInvalidOperation::EInvalidOperation;
};

// The form a control sits on (the top of its parent chain when that is a form), or nullptr.
TCustomForm* GetParentForm(TControl* control, bool topForm = true);

class TCustomForm : public TScrollingWinControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  // A form without content: a form class with a stored description reads it in
  // AfterConstruction (which Application->CreateForm and Create<T> call).
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  // Reads the stored descriptions of the form's class and its ancestors (the embedded
  // resources named like the classes), scales the form to the density of the monitor it will
  // show on, then raises OnCreate; shows the form when its description makes it visible.
  // Runs once; later calls do nothing.
  void AfterConstruction();
  void BeforeDestruction() override;
  // A form of class T, constructed and built from its stored description.
  template <class T>
  static T* Create(TComponent* owner) {
    T* f = new T(owner);
    TOnFailure freeOnFailure([f] { delete f; });
    f->AfterConstruction();
    return f;
  }

  // ---- appearance ----
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons v);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle v);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition v);
  TDefaultMonitor DefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor v) { FDefaultMonitor = v; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState v);
  // The icon of the caption and the task bar (empty: the system's default); stored as
  // Icon.Data, an icon file.
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* v);
  // Key events reach the form before the focused control.
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool v) { FKeyPreview = v; }
  // The monitor the form is on.
  TMonitor* Monitor();
  TCanvas* Canvas() const { return FCanvas.get(); }
  // ---- main menu ----
  // The menu bar's items (not owned; forgotten when freed). A top-level form shows it as its
  // window's menu bar (SetMenu); its commands, sub-menu openings and shortcuts reach the items.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* v);

  // ---- multiple-document forms ----
  // An fsMDIForm form holds a client window (ClientHandle) filling its client area beside the
  // aligned controls. fsMDIChild forms are child frames inside the client of the main form,
  // which must be an fsMDIForm form with a window (else EInvalidOperation when the child's
  // window is made; a form whose description stored the style then shows as an ordinary
  // form). A child's OnClose starts from caMinimize (caNone without a minimise box).
  HWND ClientHandle() const { return FClientHandle; }
  int MDIChildCount() const;
  TCustomForm* MDIChildren(int index) const;  // in z-order: the active child first
  TCustomForm* ActiveMDIChild() const;
  TTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TTileMode v) { FTileMode = v == tbVertical ? tbVertical : tbHorizontal; }
  // The main-menu item whose sub-menu lists the children (not owned; forgotten when freed).
  TMenuItem* WindowMenu() const { return FWindowMenu; }
  void SetWindowMenu(TMenuItem* v);
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();

  // ---- translucency, pop-up mode, help ----
  // AlphaBlend makes the form's surface translucent at AlphaBlendValue (WS_EX_LAYERED with a
  // constant alpha); off, it is opaque again.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool v);
  BYTE AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(BYTE v);
  TPopupMode PopupMode() const { return FPopupMode; }
  void SetPopupMode(TPopupMode v) { FPopupMode = v; }
  // A colour that shows what lies under the form wherever it is painted (LWA_COLORKEY),
  // while TransparentColor is on.
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool v);
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor v);
  TShowInTaskbar ShowInTaskBar() const { return FShowInTaskBar; }
  void SetShowInTaskBar(TShowInTaskbar v);

  // ---- state ----
  TWinControl* ActiveControl() const { return FActiveControl; }
  // The control that gets the focus when the form is active (EInvalidOperation when it is
  // not on this form or cannot take the focus).
  void SetActiveControl(TWinControl* control);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  TFormState FormState() const { return FFormState; }
  bool Active() const { return FActive; }

  // ---- density ----
  // The density the form's coordinates are given at: the design density while the form is
  // read, the density it shows at afterwards.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int v);
  // The density a designer stored the form at: the same as PixelsPerInch (either name in a
  // description scales the form alike; the form writes PixelsPerInch).
  int DesignTimePPI() const { return FPixelsPerInch; }
  void SetDesignTimePPI(int v) { SetPixelsPerInch(v); }
  // The height of the form font's characters when the form was designed, kept for writing the
  // form back. The form scales by density (PixelsPerInch), which with the same font gives the
  // ratio of text heights too. 0: not stored.
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int v) { FTextHeight = v < 0 ? 0 : v; }
  // Kept for writing the form back. OnCreate runs once the description is read and the form
  // scaled, and OnDestroy before the form's class is torn down, whatever its value: either
  // handler is a method of the derived form, which must still exist when it runs.
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool v) { FOldCreateOrder = v; }
  void ScaleForPPI(int newPPI) override;

  // ---- showing and closing ----
  void Show();
  // Shows the form with every other window of the application disabled and handles messages
  // until ModalResult becomes non-zero; returns it. ECannotShowModal when the form is
  // already visible, disabled or modal. A loop that can never end (a headless desktop with
  // nothing left to happen) ends with mrCancel.
  virtual TModalResult ShowModal();
  // Asks OnCloseQuery; then OnClose decides: hide (caHide), free (caFree, through Release),
  // minimise, or nothing. Closing the main form ends the program; a modal form only sets
  // ModalResult to mrCancel.
  void Close();
  virtual bool CloseQuery();
  // A caller that asked CloseQuery itself (and was answered yes) marks the form, so that the
  // Close it sets off does not ask a second time; the mark ends with that Close, or when the
  // caller clears it.
  void SetCloseQueryAnswered(bool answered) { FCloseQueryAnswered = answered; }
  // Frees the form once the messages already queued for it have been handled.
  void Release();
  void BringToFront();
  void SetFocus() override;
  bool CanFocus() const override;
  // The focus moved to `control` inside the form.
  void FocusChanged(TWinControl* control);

  // ---- events ----
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

 protected:
  void AlignControls(TControl* control, TRect& rect) override;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void PaintWindow(HDC dc) override;
  TRect GetClientRect() const override;
  void ScaleControlBounds(int M, int D) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(TComponent* component, TOperation operation) override;
  void VisibleChanging() override;
  void CMShowingChanged(TMessage& message) override;
  void CMDialogKey(TMessage& message) override;
  bool KeyPreviewEnabled() const override { return FKeyPreview; }
  // The main menu's items answer their short-cuts.
  bool IsShortCut(Word key, TShiftState shift) override;
  virtual void Paint();
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();

 private:
  friend class TApplication;
  void WMActivate(TMessage& m);
  void WMHelp(TMessage& m);
  void WMGetMinMaxInfo(TMessage& m);
  void WMDpiChanged(TMessage& m);
  void WMSizeState(TMessage& m);
  void PlaceForm();
  void CloseModal();
  void ScaleToMonitor();
  TMonitor* TargetMonitor();
  void FrameStyle(DWORD& style, DWORD& exStyle) const;
  void SetFocusToActiveControl();
  void ApplyStoredClientSize();
  void ApplyAlphaBlend();
  void UpdateMenuBar();
  TMainMenu* FMenu = nullptr;
  // Multiple-document forms (MdiForms.cpp).
  TCustomForm* MDIFrame() const;  // the frame an fsMDIChild form goes into, or nullptr
  bool IsMDIChildWindow() const;  // made as a child frame (not the stand-in top-level form)
  void CreateMDIClient();
  void MDIActivated(bool active);
  void ShowMDIChild();
  // This form's menu merges into (true) or leaves (false) the main form's menu: an MDI child's
  // always, another form's when its menu has AutoMerge. The main form's bar is laid out again.
  void MergeMenu(bool merge);
  HWND FClientHandle = nullptr;
  TTileMode FTileMode = tbHorizontal;
  TMenuItem* FWindowMenu = nullptr;
  bool FFormStyleStored = false;  // FormStyle came from a description

  std::unique_ptr<TControlCanvas> FCanvas;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDefaultPosOnly;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  TWindowState FWindowState = wsNormal;
  std::unique_ptr<TIcon> FIcon;
  void IconChanged(TObject* sender);
  bool FKeyPreview = false;
  bool FCloseQueryAnswered = false;  // see SetCloseQueryAnswered
  bool FActive = false;
  bool FConstructed = false;
  bool FPositioned = false;  // Position applied at the first showing
  bool FInDpiChange = false;
  bool FScalingBounds = true;
  int FPixelsPerInch = 96;
  int FStoredClientWidth = -1;   // ClientWidth/ClientHeight read from a description
  int FStoredClientHeight = -1;
  TWinControl* FActiveControl = nullptr;
  TModalResult FModalResult = mrNone;
  TFormState FFormState;
  bool FAlphaBlend = false;
  BYTE FAlphaBlendValue = 255;
  TPopupMode FPopupMode = pmNone;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = clBlack;
  TShowInTaskbar FShowInTaskBar = stDefault;
  int FTextHeight = 0;
  bool FOldCreateOrder = false;
};

class TForm : public TCustomForm {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

}  // namespace vcl
