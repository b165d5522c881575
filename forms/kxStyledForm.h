// The styled form: TkxStyledForm, a non-visual component that gives its form caption buttons
// and tabs, a caption wallpaper, scale tracking with change events, use as a drop-down window
// (one at a time, faded in by a timer), the design client size restored after style and scale
// changes, and an overlay that dims the client area while the form is inactive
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

enum TkxNCTabsPosition { kxtpLeft, kxtpRight };
constexpr vcl::TEnumNames EnumNames(TkxNCTabsPosition) { return {u"TkxNCTabsPosition", u"kxtpLeft kxtpRight"}; }
enum TkxFluentUIBackground { kxfuibNone, kxfuibBlur, kxfuibAcrylic };
constexpr vcl::TEnumNames EnumNames(TkxFluentUIBackground) {
  return {u"TkxFluentUIBackground", u"kxfuibNone kxfuibBlur kxfuibAcrylic"};
}
enum TkxDWMRoundedCornersType { kxDWMRoundedCornersDefault, kxDWMRoundedCornersOff };
constexpr vcl::TEnumNames EnumNames(TkxDWMRoundedCornersType) {
  return {u"TkxDWMRoundedCornersType", u"kxDWMRoundedCornersDefault kxDWMRoundedCornersOff"};
}
using TkxBlurAmount = int;  // 0..20

using TkxNCHitTestEvent = vcl::TEvent<void(vcl::TPoint APoint, vcl::LRESULT& AResult)>;
using TkxOnChangeScaleEvent = vcl::TEvent<void(double AScaleFactor)>;
using TkxOnFormDropDownEvent = vcl::TEvent<void(vcl::TCustomForm* ADropDownForm, vcl::TControl* ADropDownControl)>;
using TkxOnFormCloseUpEvent =
    vcl::TEvent<void(vcl::TCustomForm* ADropDownForm, vcl::TControl* ADropDownControl, bool AAcceptChanges)>;

// Library messages of the styled form: posted after a style change (OnStyleChanged), to put
// back the bounds kept over a minimise or maximise, and to restore the design client size.
constexpr vcl::UINT KXM_STYLECHANGED = 1518;
constexpr vcl::UINT KXM_RESTOREBOUNDS = 1522;
constexpr vcl::UINT KXM_RESTORECLIENTSIZE = 1523;
// The styles submenu's command, and the first style item's (one per style, in the style
// manager's order).
constexpr vcl::UINT KXM_STYLESMENU = 1524;
constexpr vcl::UINT KXM_STYLESMENUFIRST = 1525;
// Form timers: the caption repainted after a caption menu closed; the frame after a style
// change of a zoomed form; the drop-down fade-in.
constexpr std::uintptr_t kxFrameRepaintTimer = 20;
constexpr std::uintptr_t kxMenuClosedTimer = 22;
constexpr std::uintptr_t kxFadeInTimer = 23;

// The dimmed picture of the client area laid over an inactive form.
class TkxClientInActivePanel : public vcl::TCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  explicit TkxClientInActivePanel(vcl::TComponent* owner);
  ~TkxClientInActivePanel() override;
  // The form's client area, painted through its controls (never read from the screen),
  // blurred by ABlurAmount and tinted with AColor at AColorAlpha, over the client area.
  void ShowPanel(vcl::TCustomForm* AForm, vcl::TColor AColor, vcl::Byte AColorAlpha, TkxBlurAmount ABlurAmount);
  void HidePanel();
  vcl::TBitmap* Buffer() const { return FBuffer.get(); }

 protected:
  void Paint() override;
  void Dispatch(vcl::TMessage& message) override;

 private:
  std::unique_ptr<vcl::TBitmap> FBuffer;
};

class TkxStyledForm : public vcl::TComponent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxStyledForm(vcl::TComponent* owner);
  ~TkxStyledForm() override;

  // ---- published -------------------------------------------------------------------------
  TkxFluentUIBackground FluentUIBackground() const { return FFluentUIBackground; }
  void SetFluentUIBackground(TkxFluentUIBackground v);
  vcl::TColor FluentUIAcrylicColor() const { return FFluentUIAcrylicColor; }
  void SetFluentUIAcrylicColor(vcl::TColor v);
  vcl::Byte FluentUIAcrylicColorAlpha() const { return FFluentUIAcrylicColorAlpha; }
  void SetFluentUIAcrylicColorAlpha(vcl::Byte v);
  bool FluentUIBorder() const { return FFluentUIBorder; }
  void SetFluentUIBorder(bool v) { FFluentUIBorder = v; }
  bool FluentUIInactiveAcrylicColorOpaque() const { return FFluentUIInactiveAcrylicColorOpaque; }
  void SetFluentUIInactiveAcrylicColorOpaque(bool v) { FFluentUIInactiveAcrylicColorOpaque = v; }
  TkxDWMRoundedCornersType DWMClientRoundedCornersType() const { return FDWMClientRoundedCornersType; }
  void SetDWMClientRoundedCornersType(TkxDWMRoundedCornersType v);
  // The borderless form with a composition shadow; without desktop composition it switches
  // itself off and reads False.
  bool DWMClientShadow() const { return FDWMClientShadow; }
  void SetDWMClientShadow(bool v);
  bool DWMClientShadowHitTest() const { return FDWMClientShadowHitTest; }
  void SetDWMClientShadowHitTest(bool v) { FDWMClientShadowHitTest = v; }
  bool DropDownForm() const { return FDropDownForm; }
  void SetDropDownForm(bool v);
  bool DropDownAnimation() const { return FDropDownAnimation; }
  void SetDropDownAnimation(bool v) { FDropDownAnimation = v; }
  vcl::TColor DropDownBorderColor() const { return FDropDownBorderColor; }
  void SetDropDownBorderColor(vcl::TColor v) { FDropDownBorderColor = v; }
  bool StylesMenuSorted() const { return FStylesMenuSorted; }
  void SetStylesMenuSorted(bool v);
  // The "Styles" submenu of the form's system menu: one item per registered style, the active
  // one checked; choosing one makes it the application style.
  bool ShowStylesMenu() const { return FShowStylesMenu; }
  void SetShowStylesMenu(bool v);
  const vcl::String& StylesMenuCaption() const { return FStylesMenuCaption; }
  void SetStylesMenuCaption(const vcl::String& v);
  int ClientWidth() const { return FClientWidth; }
  void SetClientWidth(int v);
  int ClientHeight() const { return FClientHeight; }
  void SetClientHeight(int v);
  TkxHint* HintComponent() const { return FHintComponent; }
  void SetHintComponent(TkxHint* v);
  bool ShowHints() const { return FShowHints; }
  void SetShowHints(bool v) { FShowHints = v; }
  TkxNCButtonItems* Buttons() const { return FButtons.get(); }
  void SetButtons(TkxNCButtonItems* v);
  vcl::TCustomImageList* ButtonImages() const { return FButtonImages; }
  void SetButtonImages(vcl::TCustomImageList* v);
  vcl::TFont* ButtonFont() const { return FButtonFont.get(); }
  void SetButtonFont(vcl::TFont* v);
  vcl::TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(vcl::TFont* v);
  vcl::TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(vcl::TAlignment v) { SetNC(FCaptionAlignment, v); }
  vcl::TColor InActiveClientColor() const { return FInActiveClientColor; }
  void SetInActiveClientColor(vcl::TColor v) { FInActiveClientColor = v; }
  vcl::Byte InActiveClientColorAlpha() const { return FInActiveClientColorAlpha; }
  void SetInActiveClientColorAlpha(vcl::Byte v) { FInActiveClientColorAlpha = v; }
  // 0..20 (EPropertyError else).
  TkxBlurAmount InActiveClientBlurAmount() const { return FInActiveClientBlurAmount; }
  void SetInActiveClientBlurAmount(TkxBlurAmount v);
  TkxNCTabItems* Tabs() const { return FTabs.get(); }
  void SetTabs(TkxNCTabItems* v);
  vcl::TCustomImageList* TabImages() const { return FTabImages; }
  void SetTabImages(vcl::TCustomImageList* v);
  vcl::TFont* TabFont() const { return FTabFont.get(); }
  void SetTabFont(vcl::TFont* v);
  bool ShowIcon() const { return FShowIcon; }
  void SetShowIcon(bool v) { SetNC(FShowIcon, v); }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool v) { SetNC(FShowButtons, v); }
  bool ShowTabs() const { return FShowTabs; }
  void SetShowTabs(bool v) { SetNC(FShowTabs, v); }
  // The active caption tab; not range-checked (beyond the tabs: no tab is active).
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int v) { SetNC(FTabIndex, v); }
  TkxNCTabsPosition TabsPosition() const { return FTabsPosition; }
  void SetTabsPosition(TkxNCTabsPosition v) { SetNC(FTabsPosition, v); }
  bool ShowInactiveTab() const { return FShowInactiveTab; }
  void SetShowInactiveTab(bool v) { SetNC(FShowInactiveTab, v); }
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

  vcl::TNotifyEvent OnTabChanged;
  vcl::TNotifyEvent OnStyleChanged;
  TkxNCHitTestEvent OnHitTest;
  vcl::TNotifyEvent OnChangeActive;
  vcl::TNotifyEvent OnBeforeChangeScale;
  TkxOnChangeScaleEvent OnChangeScale;
  TkxOnFormDropDownEvent OnDropDown;
  TkxOnFormCloseUpEvent OnCloseUp;
  vcl::TNotifyEvent OnDWMClientMaximize;
  vcl::TNotifyEvent OnDWMClientRestore;

  // ---- public ------------------------------------------------------------------------------
  double ScaleFactor() const { return FScaleFactor; }
  double BorderScaleFactor() const { return FScaleFactor; }
  vcl::TControl* DropDownControl() const { return FDropDownControl; }
  vcl::TCustomForm* Form() const { return FForm; }
  int ScaleInt(int AValue) const;
  double ScaleDouble(double AValue) const { return AValue * FScaleFactor; }

  void UpDateFormNC();
  // Repaints only `area` of the non-client area (window coordinates): what a hover or press of
  // one caption object changes. An empty area repaints the whole non-client area.
  void UpDateFormNC(const vcl::TRect& area);
  void BeginUpdateItems() { FUpdating = true; }
  void EndUpdateItems(bool AUpdate);
  void SetRedraw(bool AValue, bool AUpdate);
  void RestoreClientSize();
  bool IsFluentUIAvailable() const;
  bool IsFluentUIEnabled() const;
  void ShowClientInActiveEffect();
  void HideClientInActiveEffect();
  TkxClientInActivePanel* InActivePanel() const { return FInActivePanel; }

  void DropDown(vcl::TCustomForm* ADropDownForm, TkxNCButtonItem* ANCButton, int X, int Y, bool AIsRightToLeft);
  void DropDown(vcl::TCustomForm* ADropDownForm, int X, int Y);
  void DropDown(vcl::TControl* ADropDownControl, int X, int Y);
  void DropDown(vcl::TControl* ADropDownControl, bool AFromRight, bool AIsRightToLeft);
  void CloseUp(bool AAcceptChanges);
  // The process-wide drop-down and the form that opened it (nullptr when none is open).
  static vcl::TCustomForm* CurrentDropDownForm();
  static vcl::TCustomForm* CurrentDropDownOpener();
  bool FadingIn() const { return FFadeTarget >= 0; }

  // Caption objects for the hook: the one under a window point (buttons first when shown,
  // then tabs), whether an object belongs to a visible item of a shown kind, and whether its
  // item is enabled.
  TkxNCObject* ObjectAtPoint(vcl::TPoint p) const;
  bool IsObjectVisible(const TkxNCObject* o) const;
  bool IsObjectEnabled(const TkxNCObject* o) const;
  bool MenuTracking() const { return FMenuTracking; }
  void SetMenuTracking(bool v) { FMenuTracking = v; }
  bool ItemsUpdating() const { return FUpdating; }
  void SetItemsUpdating(bool v) { FUpdating = v; }
  // A caption object is about to go (its item is deleted): the hook forgets it.
  void ObjectDestroying(TkxNCObject* o);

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
  void ApplyDesignClientSize(bool recalcFrame);
  bool StyleActive() const;
  void DoDropDown(vcl::TCustomForm* opener, vcl::TControl* control, TkxNCButtonItem* button, vcl::TPoint pos,
                  bool focus);
  void StartFadeIn();
  void StepFadeIn();
  void StopFadeIn();
  void ForgetDropDownOf(vcl::TCustomForm* form);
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

void InitializeStyledForm();
void FinalizeStyledForm();

}  // namespace kx
