// The style manager component and the library's hooks of system windows: TkxStyleManager writes
// the process-wide styling options from its published properties (several instances: the last
// writer wins; freeing one resets the menu image options); TkxSysPopupStyleHook paints popup
// menus ("#32768") with those options; TkxSysTooltipsStyleHook paints tooltips
// ("tooltips_class32"), leaving balloon tooltips to their own painting. The unit start puts the
// two hooks in place of the engine's; its end puts the engine's back.
#pragma once
#include "draw/kxStylingOptions.h"
#include "host/classes/Component.h"
#include "host/themes/SysDefaultHooks.h"
#include "host/win/ctl/ToolTip.h"
#include "host/win/ctl/Menus.h"

namespace vcl {
class TMenuItem;
}

namespace kx {

// The names under which arrow looks and menu selection looks are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxStyleArrowType) {
  return {u"TkxStyleArrowType", u"kxsatDefault kxsatModern"};
}
// The names of the menu selection looks in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxMenuSelectionStyle) {
  return {u"TkxMenuSelectionStyle", u"kxmssStyled kxmssColor"};
}

// A non-visual component whose published properties set the process-wide styling options
// (StylingOptions) for every control; at design time only the menu options are held back.
class TkxStyleManager : public vcl::TComponent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A manager with every option at its initial value; nothing is written until a property is set.
  explicit TkxStyleManager(vcl::TComponent* AOwner);
  // Resets the menu image options (ResetMenuStylingOptions); the others keep their values.
  ~TkxStyleManager() override;

  // How the arrows of drop-down buttons, caption buttons and submenus look. Default kxsatDefault.
  TkxStyleArrowType ArrowsType() const { return FStyleArrowType; }
  void SetArrowsType(TkxStyleArrowType v);
  // Stored only: nothing reads it.
  bool MenuHookEnabled() const { return FMenuHookEnabled; }
  void SetMenuHookEnabled(bool v) { FMenuHookEnabled = v; }
  // The opacity popup menus are shown with, 0 (invisible) to 255 (opaque, the default: the
  // menu window is then not layered). Takes effect when the next menu opens.
  vcl::Byte MenuAlphaBlendValue() const { return FMenuAlphaBlendValue; }
  void SetMenuAlphaBlendValue(vcl::Byte v);
  // The image collection popup menus take the three images below from (free-notified); nullptr
  // (the default) for none.
  TkxCustomImageCollection* MenuImages() const { return FMenuImages; }
  void SetMenuImages(TkxCustomImageCollection* v);
  // The image of MenuImages drawn as the menus' wallpaper; -1 (the default) or an index the
  // collection lacks for none.
  int MenuWallpaperIndex() const { return FMenuWallpaperIndex; }
  void SetMenuWallpaperIndex(int v);
  // The image of MenuImages drawn as the menus' background, under the items; -1 for none.
  int MenuBackgroundIndex() const { return FMenuBackgroundIndex; }
  void SetMenuBackgroundIndex(int v);
  // The image of MenuImages drawn over the items once they are painted; -1 for none.
  int MenuBackgroundOverContentIndex() const { return FMenuBackgroundOverContentIndex; }
  void SetMenuBackgroundOverContentIndex(int v);
  // Popup menus draw header items (a disabled item captioned "-Text-") as headers. Default true.
  bool MenuHeadersSupport() const { return FMenuHeadersSupport; }
  void SetMenuHeadersSupport(bool v);
  // How popup menus mark their hot item; a value outside the two is not taken. Default
  // kxmssStyled.
  TkxMenuSelectionStyle MenuSelectionStyle() const { return FMenuSelectionStyle; }
  void SetMenuSelectionStyle(TkxMenuSelectionStyle v);
  // These write the process-wide option directly and read it back.
  // Track bars scale their styled parts with the control's DPI. Default true.
  bool ScaleStyles() const { return StylingOptions.ScaleStyles; }
  void SetScaleStyles(bool v) { StylingOptions.ScaleStyles = v; }
  // Stored only: nothing reads it. Default false.
  bool ScaleThemes() const { return StylingOptions.ScaleThemes; }
  void SetScaleThemes(bool v) { StylingOptions.ScaleThemes = v; }
  // Stored only: nothing reads it. Default true.
  bool ScaleResources() const { return StylingOptions.ScaleResources; }
  void SetScaleResources(bool v) { StylingOptions.ScaleResources = v; }
  // Styled forms restore their client size scaled after a DPI change. Default true.
  bool ScaleFormBorder() const { return StylingOptions.ScaleFormBorder; }
  void SetScaleFormBorder(bool v) { StylingOptions.ScaleFormBorder = v; }
  // The library's dialogs read right to left. Default false.
  bool RTLMode() const { return StylingOptions.RTLMode; }
  void SetRTLMode(bool v) { StylingOptions.RTLMode = v; }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  bool Designing() const { return ComponentState().Contains(vcl::csDesigning); }

  vcl::Byte FMenuAlphaBlendValue = 255;
  int FMenuWallpaperIndex = -1;
  int FMenuBackgroundIndex = -1;
  int FMenuBackgroundOverContentIndex = -1;
  TkxCustomImageCollection* FMenuImages = nullptr;
  bool FMenuHeadersSupport = true;
  bool FMenuHookEnabled = true;
  TkxMenuSelectionStyle FMenuSelectionStyle = kxmssStyled;
  TkxStyleArrowType FStyleArrowType = kxsatDefault;
};

// ---- popup menus -------------------------------------------------------------------------------------
// Whether submenu arrows are modern chevrons: the option, or the active form's style being a
// "windows" one; and the scale they are drawn at for a menu at `scale` (1.25 draws at 1.1, the
// modern arrow 0.3 smaller from 1.5 upward, never below 1).
bool PopupMenuModernArrows(const vcl::TComponent* activeForm);
double PopupMenuArrowScale(double scale, bool modern);
// Whether the hook may switch the menu window's redrawing off around a change of the selected
// item (else it locks the window's updates): with composition or from Windows 8 on, never above
// 120 pixels per inch.
bool PopupMenuCanSetRedraw(int screenPPI, bool composition, bool windows8OrLater);

// One item of a menu window as the hook paints it.
class TkxSysPopupItem {
 public:
  int FIndex = -1;  // the item's position in its menu; -1 before the first lookup
  vcl::TMenuItem* FVCLMenuItem = nullptr;  // the framework's item for the menu's item, or nullptr
  vcl::HMENU FMenu = nullptr;    // the menu the item belongs to
  vcl::HWND FHandle = nullptr;   // the menu window showing it
  vcl::TMenuWindowItem FSysParent;  // what the menu window shows of it

  // The item's rectangle in the menu window's client coordinates.
  vcl::TRect ItemRect() const { return FSysParent.Rect; }
  // The caption, "&" accelerator marks included.
  const vcl::String& Text() const { return FSysParent.Text; }
  // The item's states as the menu window shows them: greyed, a radio-style check, checked,
  // opening a submenu, the default (bold) item, a separator line.
  bool Disabled() const { return FSysParent.Disabled; }
  bool RadioCheck() const { return FSysParent.RadioCheck; }
  bool Checked() const { return FSysParent.Checked; }
  bool HasSubMenu() const { return FSysParent.HasSubMenu; }
  bool DefaultItem() const { return FSysParent.Default; }
  bool Separator() const { return FSysParent.Separator; }
  // The item's bitmap; nullptr for none.
  vcl::HBITMAP Bitmap() const { return FSysParent.Bitmap; }
  // A disabled item whose caption is longer than one character and starts and ends with "-".
  bool IsHeader() const;
  // The header's text: without the first and last character and without its first "&".
  vcl::String HeaderText() const;
};

// Paints a popup menu window ("#32768") with the styling options: the style's menu elements,
// headers, modern arrows, menu images and opacity.
class TkxSysPopupStyleHook : public vcl::TSysPopupStyleHook {
 public:
  // Hooks the menu window `AHandle`.
  explicit TkxSysPopupStyleHook(vcl::HWND AHandle);

  // The item at a position (nullptr out of range); the object is reused by the next call.
  TkxSysPopupItem* GeTkxSysPopupItem(int Index);
  bool RightToLeft() const;
  bool AlphaBlend() const { return FAlphaBlend; }
  bool CanSetRedraw() const { return FCanSetRedraw; }

 protected:
  void WndProc(vcl::TMessage& msg) override;
  void Paint(vcl::TCanvas& canvas) override;

 private:
  void PaintItem(vcl::HDC dc, TkxSysPopupItem& item, int dpi, const vcl::TPoint& offset);
  void SetLayered();

  bool FItemsPainted = false;
  int FCount = 0;
  vcl::HMENU FMenu = nullptr;
  bool FAlphaBlend = false;
  bool FCanSetRedraw = false;
  TkxSysPopupItem FSysPopupItem;
};

// ---- tooltips ---------------------------------------------------------------------------------------
// Border RGB(118, 118, 118), a vertical gradient from white to RGB(227, 227, 239) and text
// RGB(87, 87, 87), each replaced by the style's tooltip colour where it defines one.
struct TkxTooltipColors {
  vcl::TColor Border;     // the one-pixel frame
  vcl::TColor Gradient1;  // the background's top
  vcl::TColor Gradient2;  // the background's bottom
  vcl::TColor Text;       // the tip's text
};
// The colours for `style`; nullptr (or a disabled style) answers the defaults above.
TkxTooltipColors TooltipColors(vcl::TCustomStyleServices* style);

// Paints a tooltip window ("tooltips_class32") in TooltipColors; balloon tooltips keep their own
// painting.
class TkxSysTooltipsStyleHook : public vcl::TSysTooltipsStyleHook {
 public:
  // Hooks the tooltip window `AHandle`.
  explicit TkxSysTooltipsStyleHook(vcl::HWND AHandle);

 protected:
  void Paint(vcl::TCanvas& canvas) override;
  void PaintNC(vcl::TCanvas& canvas) override;
};

// Registers TkxStyleManager with the streaming system (the library's start-up calls it).
void RegisterStyleManagerClasses();
// The unit's start and end: the library's hooks of "#32768" and "tooltips_class32" in place of
// the engine's, and back.
void InitializeStyleManager();
void FinalizeStyleManager();

}  // namespace kx
