// The styled form: TkxStyledForm, a non-visual component that gives its form caption buttons
// and tabs, a caption wallpaper, scale tracking with change events, use as a drop-down window
// (one at a time, faded in by a timer), the design client size restored after style and scale
// changes, the shadowed borderless mode with translucent backgrounds (kxStyledFormShadow.cpp,
// its resize frame in kxHitTestWnd.h), and an overlay that dims the client area while the form is inactive
// (TkxClientInActivePanel). It chains itself into the form's WindowProc and registers the form
// style hook (kxFormStyleHook.h) for the form's class.
#pragma once
#include <memory>

#include "forms/kxCaptionButtons.h"
#include "host/vcl/Controls.h"

namespace vcl {
class TCustomForm;
class TCustomImageList;
class TFont;
class TBitmap;
}  // namespace vcl

namespace kx {

class TkxHint;
class TkxCustomImageCollection;
class TkxHitTestWnd;

// The end of the caption the caption tabs sit at: after the icon (and the left buttons), or before
// the right buttons.
enum TkxNCTabsPosition { kxtpLeft, kxtpRight };
// The names under which tab positions are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxNCTabsPosition) { return {u"TkxNCTabsPosition", u"kxtpLeft kxtpRight"}; }
// The translucent background of a form under desktop composition: none, the desktop blurred, or
// blurred and tinted (acrylic).
enum TkxFluentUIBackground { kxfuibNone, kxfuibBlur, kxfuibAcrylic };
// The names under which translucent backgrounds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxFluentUIBackground) {
  return {u"TkxFluentUIBackground", u"kxfuibNone kxfuibBlur kxfuibAcrylic"};
}
// Whether a shadowed borderless form keeps the system's rounded corners or has square ones.
enum TkxDWMRoundedCornersType { kxDWMRoundedCornersDefault, kxDWMRoundedCornersOff };
// The names under which corner kinds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxDWMRoundedCornersType) {
  return {u"TkxDWMRoundedCornersType", u"kxDWMRoundedCornersDefault kxDWMRoundedCornersOff"};
}
// The blur radius of the inactive-client overlay, 0..20.
using TkxBlurAmount = int;  // 0..20

// Asked on every non-client hit test of the form with the point (screen coordinates) and the hit
// code found; the handler may change AResult (HTCAPTION to drag by a control, say).
using TkxNCHitTestEvent = vcl::TEvent<void(vcl::TPoint APoint, vcl::LRESULT& AResult)>;
// The form's scale changed to AScaleFactor (1.0 at 96 pixels per inch).
using TkxOnChangeScaleEvent = vcl::TEvent<void(double AScaleFactor)>;
// A drop-down form is about to show: ADropDownForm is the form that opened it, ADropDownControl the
// control it was dropped from (nullptr when none).
using TkxOnFormDropDownEvent = vcl::TEvent<void(vcl::TCustomForm* ADropDownForm, vcl::TControl* ADropDownControl)>;
// A drop-down form closed, with or without acceptance; the arguments as for TkxOnFormDropDownEvent.
using TkxOnFormCloseUpEvent =
    vcl::TEvent<void(vcl::TCustomForm* ADropDownForm, vcl::TControl* ADropDownControl, bool AAcceptChanges)>;

// Library messages of the styled form: posted after a style change (OnStyleChanged), to bring
// an MDI frame's minimised children back into its client, to put back the bounds kept over a
// minimise or maximise, and to restore the design client size.
///@{
constexpr vcl::UINT KXM_STYLECHANGED = 1518;
constexpr vcl::UINT KXM_MDICHILDRENINVIEW = 1519;
constexpr vcl::UINT KXM_RESTOREBOUNDS = 1522;
constexpr vcl::UINT KXM_RESTORECLIENTSIZE = 1523;
///@}
// The styles submenu's command, and the first style item's (one per style, in the style
// manager's order).
///@{
constexpr vcl::UINT KXM_STYLESMENU = 1524;
constexpr vcl::UINT KXM_STYLESMENUFIRST = 1525;
///@}
// Form timers: the caption repainted after a caption menu closed; the frame after a style
// change of a zoomed form; the drop-down fade-in.
///@{
constexpr std::uintptr_t kxFrameRepaintTimer = 20;
constexpr std::uintptr_t kxMenuClosedTimer = 22;
constexpr std::uintptr_t kxFadeInTimer = 23;
///@}
// Form timer that makes the resize frame of a shadowed form take the mouse, 100 ms after it
// was shown.
constexpr std::uintptr_t kxHitTestShowTimer = 30;

// The dimmed picture of the client area laid over an inactive form.
class TkxClientInActivePanel : public vcl::TCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // A hidden overlay; TkxStyledForm::ShowClientInActiveEffect makes and shows it.
  explicit TkxClientInActivePanel(vcl::TComponent* owner);
  ~TkxClientInActivePanel() override;
  // The form's client area, painted through its controls (never read from the screen),
  // blurred by ABlurAmount and tinted with AColor at AColorAlpha, over the client area.
  void ShowPanel(vcl::TCustomForm* AForm, vcl::TColor AColor, vcl::Byte AColorAlpha, TkxBlurAmount ABlurAmount);
  // Hides the overlay.
  void HidePanel();
  // The dimmed picture (nullptr before ShowPanel made one).
  vcl::TBitmap* Buffer() const { return FBuffer.get(); }

 protected:
  void Paint() override;
  void Dispatch(vcl::TMessage& message) override;

 private:
  std::unique_ptr<vcl::TBitmap> FBuffer;
};

// Put on a form, gives it caption buttons and tabs, a caption wallpaper, scale tracking, use as a
// drop-down window and the inactive-client overlay (see the file comment). One per form.
class TkxStyledForm : public vcl::TComponent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Attaches to `owner` when it is a form (chaining into its WindowProc); without a form it does
  // nothing.
  explicit TkxStyledForm(vcl::TComponent* owner);
  ~TkxStyledForm() override;

  // ---- published -------------------------------------------------------------------------
  // The translucent background (see TkxFluentUIBackground); it needs desktop composition with the
  // shadowed borderless mode (IsFluentUIAvailable), else it is kept for when it is there. Default
  // kxfuibNone.
  TkxFluentUIBackground FluentUIBackground() const { return FFluentUIBackground; }
  void SetFluentUIBackground(TkxFluentUIBackground v);
  // The acrylic tint and its opacity (0..255); a change re-applies the acrylic accent.
  vcl::TColor FluentUIAcrylicColor() const { return FFluentUIAcrylicColor; }
  void SetFluentUIAcrylicColor(vcl::TColor v);
  vcl::Byte FluentUIAcrylicColorAlpha() const { return FFluentUIAcrylicColorAlpha; }
  void SetFluentUIAcrylicColorAlpha(vcl::Byte v);
  // Options of the translucent modes, read when the accent is applied: a border around the
  // translucent form (not while maximised by DWMClientMaximize), and an opaque tint while the
  // form is inactive.
  bool FluentUIBorder() const { return FFluentUIBorder; }
  void SetFluentUIBorder(bool v) { FFluentUIBorder = v; }
  bool FluentUIInactiveAcrylicColorOpaque() const { return FFluentUIInactiveAcrylicColorOpaque; }
  void SetFluentUIInactiveAcrylicColorOpaque(bool v) { FFluentUIInactiveAcrylicColorOpaque = v; }
  // The corners of the shadowed borderless form on Windows 11 (the window's corner preference).
  // Default kxDWMRoundedCornersDefault.
  TkxDWMRoundedCornersType DWMClientRoundedCornersType() const { return FDWMClientRoundedCornersType; }
  void SetDWMClientRoundedCornersType(TkxDWMRoundedCornersType v);
  // The borderless form with a composition shadow: the whole window is client area, moved and
  // maximised by the application (OnHitTest answering HTCAPTION, or the DWMClient* methods);
  // without desktop composition it switches itself off and reads False.
  bool DWMClientShadow() const { return FDWMClientShadow; }
  void SetDWMClientShadow(bool v);
  // Puts a resize frame (TkxHitTestWnd) around the shadowed borderless form, so its edges and
  // corners size it with the mouse. Default false.
  bool DWMClientShadowHitTest() const { return FDWMClientShadowHitTest; }
  void SetDWMClientShadowHitTest(bool v);
  // Makes the form a drop-down window: borderless, shown by DropDown and closed by CloseUp or a
  // click elsewhere. Default false.
  bool DropDownForm() const { return FDropDownForm; }
  void SetDropDownForm(bool v);
  // Fades the drop-down form in when it shows.
  bool DropDownAnimation() const { return FDropDownAnimation; }
  void SetDropDownAnimation(bool v) { FDropDownAnimation = v; }
  // The frame colour of the drop-down form (resolved through the form's style). Default
  // clBtnShadow.
  vcl::TColor DropDownBorderColor() const { return FDropDownBorderColor; }
  void SetDropDownBorderColor(vcl::TColor v) { FDropDownBorderColor = v; }
  // Sorts the styles submenu by name instead of the style manager's order.
  bool StylesMenuSorted() const { return FStylesMenuSorted; }
  void SetStylesMenuSorted(bool v);
  // The "Styles" submenu of the form's system menu: one item per registered style, the active
  // one checked; choosing one makes it the application style.
  bool ShowStylesMenu() const { return FShowStylesMenu; }
  void SetShowStylesMenu(bool v);
  // The styles submenu's caption.
  const vcl::String& StylesMenuCaption() const { return FStylesMenuCaption; }
  void SetStylesMenuCaption(const vcl::String& v);
  // The form's client size at 100 %, restored (scaled) after style and scale changes; 0 (the
  // default) keeps the form's own. Negative values are not taken.
  int ClientWidth() const { return FClientWidth; }
  void SetClientWidth(int v);
  int ClientHeight() const { return FClientHeight; }
  void SetClientHeight(int v);
  // The hint component that shows the caption buttons' and tabs' hints (free-notified), while
  // ShowHints is set.
  TkxHint* HintComponent() const { return FHintComponent; }
  void SetHintComponent(TkxHint* v);
  bool ShowHints() const { return FShowHints; }
  void SetShowHints(bool v) { FShowHints = v; }
  // The caption buttons; setting copies the given collection's buttons.
  TkxNCButtonItems* Buttons() const { return FButtons.get(); }
  void SetButtons(TkxNCButtonItems* v);
  // The image list of the caption buttons' images, and the one of the tabs' (free-notified); a
  // change repaints the caption.
  vcl::TCustomImageList* ButtonImages() const { return FButtonImages; }
  void SetButtonImages(vcl::TCustomImageList* v);
  // The fonts of the caption buttons, of the caption text and of the tabs; setting copies the given
  // font.
  vcl::TFont* ButtonFont() const { return FButtonFont.get(); }
  void SetButtonFont(vcl::TFont* v);
  vcl::TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(vcl::TFont* v);
  // The caption text's alignment in the room the buttons and tabs leave.
  vcl::TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(vcl::TAlignment v) { SetNC(FCaptionAlignment, v); }
  // The tint of the inactive-client overlay and its opacity (0..255).
  vcl::TColor InActiveClientColor() const { return FInActiveClientColor; }
  void SetInActiveClientColor(vcl::TColor v) { FInActiveClientColor = v; }
  vcl::Byte InActiveClientColorAlpha() const { return FInActiveClientColorAlpha; }
  void SetInActiveClientColorAlpha(vcl::Byte v) { FInActiveClientColorAlpha = v; }
  // The overlay's blur radius; values outside 0..20 are taken as the nearer end.
  TkxBlurAmount InActiveClientBlurAmount() const { return FInActiveClientBlurAmount; }
  void SetInActiveClientBlurAmount(TkxBlurAmount v);
  // The caption tabs; setting copies the given collection's tabs.
  TkxNCTabItems* Tabs() const { return FTabs.get(); }
  void SetTabs(TkxNCTabItems* v);
  vcl::TCustomImageList* TabImages() const { return FTabImages; }
  void SetTabImages(vcl::TCustomImageList* v);
  vcl::TFont* TabFont() const { return FTabFont.get(); }
  void SetTabFont(vcl::TFont* v);
  // Whether the caption shows the form's icon, the caption buttons and the caption tabs; a change
  // repaints the caption.
  bool ShowIcon() const { return FShowIcon; }
  void SetShowIcon(bool v) { SetNC(FShowIcon, v); }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool v) { SetNC(FShowButtons, v); }
  bool ShowTabs() const { return FShowTabs; }
  void SetShowTabs(bool v) { SetNC(FShowTabs, v); }
  // The active caption tab; not range-checked (beyond the tabs: no tab is active).
  int TabIndex() const { return FTabIndex; }
  // A new tab is told to listeners of window events as the tab list's selection.
  void SetTabIndex(int v);
  // The identifiers the form's accessible description gives its caption button and tab at
  // `index` (of the Buttons and Tabs collections), for test tools and for events.
  static vcl::String CaptionButtonId(int index);
  static vcl::String CaptionTabId(int index);
  // Tells listeners of window events that the caption object with that identifier changed
  // (`event`: EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_SELECTION); nothing when no one listens,
  // the form has no window or does not show the object.
  void NotifyCaptionObject(vcl::DWORD event, const vcl::String& id);
  // The end of the caption the tabs sit at. Default kxtpLeft.
  TkxNCTabsPosition TabsPosition() const { return FTabsPosition; }
  void SetTabsPosition(TkxNCTabsPosition v) { SetNC(FTabsPosition, v); }
  // Draws a face behind the tabs that are neither active nor hot. Default true.
  bool ShowInactiveTab() const { return FShowInactiveTab; }
  void SetShowInactiveTab(bool v) { SetNC(FShowInactiveTab, v); }
  // A wallpaper drawn over the caption (free-notified): image CaptionWallpaperIndex while the form
  // is active, CaptionWallpaperInActiveIndex while it is not (-1: the active one), inset by the
  // four margins (pixels at 100 %). -1 for none.
  TkxCustomImageCollection* CaptionWallpapers() const { return FCaptionWallpapers; }
  void SetCaptionWallpapers(TkxCustomImageCollection* v);
  int CaptionWallpaperIndex() const { return FCaptionWallpaperIndex; }
  void SetCaptionWallpaperIndex(int v) { SetWallpaperValue(FCaptionWallpaperIndex, v); }
  int CaptionWallpaperInActiveIndex() const { return FCaptionWallpaperInActiveIndex; }
  void SetCaptionWallpaperInActiveIndex(int v) { SetWallpaperValue(FCaptionWallpaperInActiveIndex, v); }
  int CaptionWallpaperLeftMargin() const { return FWallpaperMargins.Left; }
  void SetCaptionWallpaperLeftMargin(int v) { SetWallpaperValue(FWallpaperMargins.Left, v); }
  int CaptionWallpaperTopMargin() const { return FWallpaperMargins.Top; }
  void SetCaptionWallpaperTopMargin(int v) { SetWallpaperValue(FWallpaperMargins.Top, v); }
  int CaptionWallpaperRightMargin() const { return FWallpaperMargins.Right; }
  void SetCaptionWallpaperRightMargin(int v) { SetWallpaperValue(FWallpaperMargins.Right, v); }
  int CaptionWallpaperBottomMargin() const { return FWallpaperMargins.Bottom; }
  void SetCaptionWallpaperBottomMargin(int v) { SetWallpaperValue(FWallpaperMargins.Bottom, v); }

  // Fired (Sender: the tab item) when a press made another caption tab active.
  vcl::TNotifyEvent OnTabChanged;
  // Fired after the application style changed and the form was restyled.
  vcl::TNotifyEvent OnStyleChanged;
  // See TkxNCHitTestEvent.
  TkxNCHitTestEvent OnHitTest;
  // Fired when the form is activated or deactivated.
  vcl::TNotifyEvent OnChangeActive;
  // Fired when the form is about to change its scale (a move to a monitor of another density), then
  // OnChangeScale after it.
  ///@{
  vcl::TNotifyEvent OnBeforeChangeScale;
  TkxOnChangeScaleEvent OnChangeScale;
  ///@}
  // Fired before a drop-down form shows, and after it closed.
  ///@{
  TkxOnFormDropDownEvent OnDropDown;
  TkxOnFormCloseUpEvent OnCloseUp;
  ///@}
  // The shadowed borderless form was maximised or restored by DWMClientMaximize or
  // DWMClientRestore.
  ///@{
  vcl::TNotifyEvent OnDWMClientMaximize;
  vcl::TNotifyEvent OnDWMClientRestore;
  ///@}

  // ---- public ------------------------------------------------------------------------------
  // The form's scale (1.0 at 96 pixels per inch), and the scale its caption and frame are drawn at.
  double ScaleFactor() const { return FScaleFactor; }
  double BorderScaleFactor() const { return FScaleFactor; }
  // The control the form was last dropped from; nullptr when none.
  vcl::TControl* DropDownControl() const { return FDropDownControl; }
  // The form the component is attached to; nullptr when its owner is no form.
  vcl::TCustomForm* Form() const { return FForm; }
  // A distance given at 100 % at the form's scale (rounded), or not rounded.
  int ScaleInt(int AValue) const;
  double ScaleDouble(double AValue) const { return AValue * FScaleFactor; }

  // Repaints the caption and frame (not while items are being updated).
  void UpDateFormNC();
  // Repaints only `area` of the non-client area (window coordinates): what a hover or press of
  // one caption object changes. An empty area repaints the whole non-client area.
  void UpDateFormNC(const vcl::TRect& area);
  // Brackets many caption item changes: repaints are held back until EndUpdateItems, which repaints
  // when `AUpdate` is set.
  void BeginUpdateItems() { FUpdating = true; }
  void EndUpdateItems(bool AUpdate);
  // Switches the form's redrawing off or on; on with `AUpdate` redraws everything at once.
  void SetRedraw(bool AValue, bool AUpdate);
  // Gives the form its ClientWidth and ClientHeight at the current scale (single, dialog and tool
  // window borders only).
  void RestoreClientSize();
  // Whether the translucent modes can work here (Windows 10 build 17134 or later with the shadowed
  // borderless mode), and whether one is in force.
  bool IsFluentUIAvailable() const;
  bool IsFluentUIEnabled() const;
  // Lays the dimmed overlay (InActiveClientColor, its alpha and blur) over the client area, or
  // takes it away.
  void ShowClientInActiveEffect();
  void HideClientInActiveEffect();
  // The overlay while it shows; nullptr otherwise.
  TkxClientInActivePanel* InActivePanel() const { return FInActivePanel; }

  // Applies the acrylic accent again with the current tint: the colour's alpha, or opaque while
  // the form is inactive with FluentUIInactiveAcrylicColorOpaque. Only for an enabled acrylic
  // background, not while loading.
  void UpdateFluentAcrylicColor();
  // Maximising of the shadowed borderless form (which has no system maximise): the form takes
  // GetMaximizeBounds and keeps its bounds in DWMClientNormalRect; it stays put until
  // DWMClientRestore (or a drag) puts those back. The system's maximise and restore commands
  // of a shadowed form come here too.
  void DWMClientMaximize();
  void DWMClientRestore();
  bool IsDWMClientMaximized() const { return FDWMClientMaximized; }
  // The bounds the form had before DWMClientMaximize (screen coordinates).
  vcl::TRect DWMClientNormalRect() const { return FDWMClientNormalRect; }
  void SetDWMClientNormalRect(const vcl::TRect& r) { FDWMClientNormalRect = r; }
  // The work area of the monitor nearest the form's centre; with an auto-hidden taskbar on the
  // primary monitor, 10 pixels in on each side less 2 on the taskbar's side, so it can show.
  vcl::TRect GetMaximizeBounds() const;
  // Dragging the form by the application's own caption: StartDrag at the press (records the
  // cursor), Drag at every move (moves the form with the cursor; a maximised form is restored
  // under the cursor first, keeping its relative horizontal position), EndDrag at the release.
  void DWMClientStartDrag();
  void DWMClientDrag();
  void DWMClientEndDrag();
  bool IsDWMClientDragging() const { return FDWMClientDown; }
  // The resize frame around the shadowed form while it exists (DWMClientShadowHitTest).
  TkxHitTestWnd* HitTestWnd() const { return FDWMHitTestWnd.get(); }
  // Set by the resize frame while the user drags it: activation events are held back.
  void SetHitTestWndDown(bool v) { FHitTestWndDown = v; }

  // Shows this DropDownForm as a drop-down (closing any other first; only one is open in the
  // process): below a caption button of ADropDownForm (a second click on the same button closes
  // it), at screen point (X, Y), at a point below a control, or beside a control (its right side
  // with `AFromRight`). The form is kept on the work area and fires OnDropDown first.
  void DropDown(vcl::TCustomForm* ADropDownForm, TkxNCButtonItem* ANCButton, int X, int Y, bool AIsRightToLeft);
  void DropDown(vcl::TCustomForm* ADropDownForm, int X, int Y);
  void DropDown(vcl::TControl* ADropDownControl, int X, int Y);
  void DropDown(vcl::TControl* ADropDownControl, bool AFromRight, bool AIsRightToLeft);
  // Hides the drop-down form and fires OnCloseUp (and the caption button's OnCloseUp).
  void CloseUp(bool AAcceptChanges);
  // The process-wide drop-down and the form that opened it (nullptr when none is open).
  static vcl::TCustomForm* CurrentDropDownForm();
  static vcl::TCustomForm* CurrentDropDownOpener();
  // Whether the drop-down form is still fading in.
  bool FadingIn() const { return FFadeTarget >= 0; }

  // Caption objects for the hook: the one under a window point (buttons first when shown,
  // then tabs), whether an object belongs to a visible item of a shown kind, and whether its
  // item is enabled.
  TkxNCObject* ObjectAtPoint(vcl::TPoint p) const;
  bool IsObjectVisible(const TkxNCObject* o) const;
  bool IsObjectEnabled(const TkxNCObject* o) const;
  // Whether a caption button's menu is open (set by the button while its menu runs).
  bool MenuTracking() const { return FMenuTracking; }
  void SetMenuTracking(bool v) { FMenuTracking = v; }
  // Whether caption repaints are held back (BeginUpdateItems).
  bool ItemsUpdating() const { return FUpdating; }
  void SetItemsUpdating(bool v) { FUpdating = v; }
  // A caption object is about to go (its item is deleted): the hook forgets it.
  void ObjectDestroying(TkxNCObject* o);

  // Set once the form's scale changed after it was shown.
  bool FDPIChanged = false;

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void WndProc(vcl::TMessage& message);
  bool Designing() const;
  bool LoadingOrDesigning() const;

  vcl::TCustomForm* FForm = nullptr;
  vcl::TControl* FDropDownControl = nullptr;
  bool FMaximized = false, FStyleChanged = false, FMinimized = false, FNCDrag = false;
  bool FStopActivateEvents = false, FStyleChanging = false, FMenuTracking = false;

 private:
  template <class T>
  void SetNC(T& field, const T& v) {
    if (field == v) return;
    field = v;
    if (!LoadingOrDesigning()) UpDateFormNC();
  }
  void SetWallpaperValue(int& field, int v);
  void SetScale(double factor);
  void ChangeScaleTo(double factor, bool onlyWhenChanged);
  int MonitorPPI() const;
  void ScaleOnShow(bool recalcFrame);
  void ScaleOnDpiChanged();
  void ScaleOnDropDown();
  // Keeps the window's restored bounds (its normal placement) for KXM_RESTOREBOUNDS.
  void StoreNormalBounds(vcl::HWND h);
  // KXM_MDICHILDRENINVIEW: the frame's visible minimised children that reach below its MDI
  // client move up into it; a maximised frame's client takes its frame again.
  void BringMDIIconsIntoView();
  void ApplyDesignClientSize(bool recalcFrame);
  bool StyleActive() const;
  void DoDropDown(vcl::TCustomForm* opener, vcl::TControl* control, TkxNCButtonItem* button, vcl::TPoint pos,
                  bool focus);
  void StartFadeIn();
  void StepFadeIn();
  void StopFadeIn();
  void ForgetDropDownOf(vcl::TCustomForm* form);
  // The shadowed borderless mode: applied (styles, accent, corners, frame extension), its
  // window styles taken away, the acrylic fix-up after moves and sizes, and the resize frame
  // shown, hidden and kept in place.
  void ApplyShadowMode();
  void RemoveShadowStyles();
  void ApplyAccent();
  void ApplyCornerPreference();
  void AcrylicFixUp();
  void ShowHitTestWnd();
  void HideHitTestWnd();
  void FollowWithHitTestWnd();
  void ShadowSettingChanged();
  // The styles submenu: built (or its items refilled) in the form's system menu, its items
  // removed, or removed with its separator and popup item.
  void BuildStylesMenu();
  void ClearStylesMenu(bool removeEntry);
  // The popup item's position in the system menu (-1 when it is not there).
  int StylesMenuPosition() const;

  int FPPI = 96;
  vcl::HMENU FStylesMenu = nullptr;
  // The owner as a component: all that is left of it when it frees its components.
  vcl::TComponent* FFormComponent = nullptr;
  vcl::TWndMethod FOldWndProc;
  int FFormLeft = 0, FFormTop = 0, FFormWidth = 0, FFormHeight = 0;
  bool FSizeStored = false, FWasMinimized = true, FUpdating = false, FShowed = false;
  double FScaleFactor = 1.0;
  int FScalePercent = 100;
  TkxNCButtonItem* FDropDownButtonItem = nullptr;
  TkxClientInActivePanel* FInActivePanel = nullptr;
  bool FStartUp = true;
  // Fade-in: the alpha to reach (-1: none running), the step, and the blend setting to put back.
  int FFadeTarget = -1;
  int FFadeStep = 1;
  bool FFadeOldAlphaBlend = false;
  vcl::DWORD FFadeLastTick = 0;

  TkxFluentUIBackground FFluentUIBackground = kxfuibNone;
  vcl::TColor FFluentUIAcrylicColor;
  vcl::Byte FFluentUIAcrylicColorAlpha = 100;
  bool FFluentUIBorder = true, FFluentUIInactiveAcrylicColorOpaque = false;
  TkxDWMRoundedCornersType FDWMClientRoundedCornersType = kxDWMRoundedCornersDefault;
  bool FDWMClientShadow = false, FDWMClientShadowHitTest = false;
  std::unique_ptr<TkxHitTestWnd> FDWMHitTestWnd;
  bool FDWMClientDown = false, FDWMClientMaximized = false, FHitTestWndShowing = false;
  bool FWasDWMClientShadow = false, FHitTestWndDown = false, FStopUpdateFluentColor = false;
  bool FApplyingShadow = false;
  vcl::TPoint FDWMClientDownPoint;
  vcl::TRect FDWMClientNormalRect;
  bool FDropDownForm = false, FDropDownAnimation = false;
  vcl::TColor FDropDownBorderColor;
  bool FStylesMenuSorted = false, FShowStylesMenu = false;
  vcl::String FStylesMenuCaption;
  int FClientWidth = 0, FClientHeight = 0;
  TkxHint* FHintComponent = nullptr;
  bool FShowHints = true;
  std::unique_ptr<TkxNCButtonItems> FButtons;
  vcl::TCustomImageList* FButtonImages = nullptr;
  std::unique_ptr<vcl::TFont> FButtonFont, FCaptionFont, FTabFont;
  vcl::TAlignment FCaptionAlignment = vcl::taLeftJustify;
  vcl::TColor FInActiveClientColor;
  vcl::Byte FInActiveClientColorAlpha = 100;
  TkxBlurAmount FInActiveClientBlurAmount = 5;
  std::unique_ptr<TkxNCTabItems> FTabs;
  vcl::TCustomImageList* FTabImages = nullptr;
  bool FShowIcon = true, FShowButtons = true, FShowTabs = true;
  int FTabIndex = 0;
  TkxNCTabsPosition FTabsPosition = kxtpLeft;
  bool FShowInactiveTab = true;
  TkxCustomImageCollection* FCaptionWallpapers = nullptr;
  int FCaptionWallpaperIndex = -1, FCaptionWallpaperInActiveIndex = -1;
  vcl::TRect FWallpaperMargins{1, 1, 1, 1};
};

// The styled form among a form's components (the first one), or nullptr.
TkxStyledForm* FindStyledForm(const vcl::TComponent* form);

// Registers the styled form's classes for window descriptions (once); FinalizeStyledForm stops the
// form style hook registrations and forgets an open drop-down. The library's start-up calls both.
void InitializeStyledForm();
void FinalizeStyledForm();

}  // namespace kx
