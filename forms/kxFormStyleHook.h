// The form style hook of styled forms: TkxFormStyleHook, the engine's form hook drawing the
// frame at the styled form's border scale, with the caption wallpaper, the caption buttons and
// tabs laid out between icon and system buttons, the caption text in the styled form's font and
// alignment, caption objects hit as caption and fed with the caption mouse input, and the
// region of a maximised window cut to its monitor; the form's main menu bar below the caption
// (TkxFormMenuBar) and the form's BorderWidth as strips inside the frame, below the bar.
#pragma once
#include "forms/kxFormMenuBar.h"
#include "host/themes/FormStyleHook.h"

namespace vcl {
struct TAccessibleInfo;
}

namespace kx {

class TkxStyledForm;
class TkxNCObject;

// See the file's comment.
class TkxFormStyleHook : public vcl::TFormStyleHook, public TkxFormMenuBar {
 public:
  // Hooks `form`'s window and gives it its menu bar when it has a main menu.
  explicit TkxFormStyleHook(vcl::TWinControl* form);
  ~TkxFormStyleHook() override;

  // The first styled form among the form's components (looked up once it is there).
  TkxStyledForm* StyledForm() const;
  vcl::TStyledFrameInfo FrameInfo() const override;
  // The caption objects are laid out again; false when the form has no styled form or its
  // caption is not drawn in the style.
  bool LayoutCaptionObjects();
  // An object whose item goes is forgotten (active, previous and captured).
  void ForgetObject(const TkxNCObject* o);
  // The styled form goes: it and its objects are forgotten (looked up again when needed).
  void ForgetStyledForm();
  // The unscaled caption height of the style, as last laid out.
  int StyledCaptionHeight() const { return FStyledCaptionHeight; }
  // The caption text area before the objects were placed.
  vcl::TRect CaptionRect() const { return FCaptionRect; }
  TkxNCObject* ActiveNCObject() const { return FActiveNCObject; }
  TkxNCObject* CapturedNCObject() const { return FCapturedNCObject; }

 protected:
  void WndProc(vcl::TMessage& msg) override;
  vcl::LRESULT HitTest(vcl::TPoint screen) const override;
  // The menu bar below the caption (the frame and the form's BorderWidth are the base's).
  void ReserveBelowCaption(const vcl::TRect& window, vcl::TRect& client) override;
  void PaintNC(vcl::TCanvas& canvas) override;
  void MouseLeave() override;

 private:
  int BorderDpi() const;
  // Places the objects into the caption bar `caption` between `left` and `right` (window
  // coordinates); draws them on `canvas` when given.
  void PlaceObjects(vcl::TCanvas* canvas, int& left, int& right, int top, int captionHeight);
  // The frame of the styled form from the engine's frame `info`: the border scale, the icon
  // shown or not, the caption text taken out (into `text`, drawn by PaintCaption).
  void AdjustFrameInfo(vcl::TStyledFrameInfo& info, vcl::String* text) const;
  // The caption's own content over the caption bar `caption` of the frame `info`: wallpaper,
  // objects and the caption text `text`.
  void PaintCaption(vcl::HDC dc, const vcl::TRect& caption, const vcl::TStyledFrameInfo& info,
                    const vcl::String& text);
  bool ObjectsShown() const;
  // For assistive technologies: the caption's buttons (push or toggle buttons that press as a
  // click does) and its tabs (a page-tab list whose tabs select as a click does), after what the
  // form itself lists.
  void DescribeCaptionObjects(vcl::TAccessibleInfo& info);
  vcl::TPoint WindowPoint(vcl::LPARAM screenPoint) const;
  void UpdateRegion();

  mutable TkxStyledForm* FStyledForm = nullptr;
  TkxNCObject* FOldNCObject = nullptr;
  TkxNCObject* FActiveNCObject = nullptr;
  TkxNCObject* FCapturedNCObject = nullptr;
  int FStyledCaptionHeight = 0;
  vcl::TRect FCaptionRect;
  bool FRegionSet = false;
  bool FChangeSizeCalled = false;  // the region is being set (it moves the window again)
};

// Registers the hook for a form class once per class name; the registrations end with
// StopHookRegistrations (the unit's finalisation).
void RegisterFormStyleHook(const vcl::TClass* formClass);
void StopHookRegistrations();

}  // namespace kx
