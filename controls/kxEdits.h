// Edits with buttons: TkxEditButton, the options and run-time state of a button embedded in an
// edit, and TkxCustomEdit / TkxEdit, the library's single-line edit over the host's masked
// edit with two optional buttons, a prompt text, five frame kinds and a composed background.
//
// The native edit window is multi-line (its formatting rectangle can then be set); every path
// that could put a line break into the text is closed, so the control stays single-line. The
// buttons lie inside the client area but hit-test as non-client parts (kxHitLeftButton,
// kxHitRightButton), so the native edit never sees their clicks.
//
// Descendants (spin, calculator, time, date and combo edits) hook in only through
// CanScaleButtons, DrawCustomText and GetEditRect. The behaviour lives in kxEdits.cpp; the
// frame and the composed painting in kxEditPaint.cpp.
#pragma once
#include <memory>

#include "controls/kxButtons.h"
#include "host/vcl/Mask.h"

namespace vcl {
class TTimer;
class TPopupMenu;
class TCustomImageList;
class TBitmap;
}  // namespace vcl

namespace kx {

class TkxCustomImageCollection;
class TkxCustomEdit;
class TkxHint;

// Non-client hit codes of the embedded buttons, and of the seam between two stacked buttons.
constexpr vcl::LRESULT kxHitLeftButton = 104;
// The right (end) button's hit code.
constexpr vcl::LRESULT kxHitRightButton = 105;
// The row between two buttons stacked in one column (it belongs to neither).
constexpr vcl::LRESULT kxHitButtonSeam = 106;

// The frame an edit draws in its non-client area.
enum TkxEditBorderKind {
  kxebFrame,             // the style's edit frame (2 pixels)
  kxebBottomLine,        // one line at the bottom
  kxebBottomActiveLine,  // the same, in FrameActiveColor while focused or hot
  kxebColorFrame,        // a 1-pixel frame in FrameColor / FrameActiveColor
  kxebColorFrame2        // a 2-pixel frame in those colours
};
// The names under which border kinds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxEditBorderKind) {
  return {u"TkxEditBorderKind",
          u"kxebFrame kxebBottomLine kxebBottomActiveLine kxebColorFrame kxebColorFrame2"};
}

// ---- TkxEditButton ---------------------------------------------------------------------------
// The options and run-time state of one of the two buttons an edit can show at either end of its
// text (TkxCustomEdit::LeftButton, TkxCustomEdit::RightButton). Hidden by default; a change to a
// visible button's look repaints the edit, a change of Visible or Width moves the text rectangle.
class TkxEditButton : public vcl::TPersistent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden, enabled push button 18 pixels wide without images; the edit that owns it sets
  // ParentControl.
  TkxEditButton() = default;

  // From another TkxEditButton: Enabled, Visible, the image indexes, ShowEllipses, Width (as
  // read), DropDownMenu, the custom image indexes, Hint and ShowHint.
  void Assign(vcl::TPersistent* source) override;
  // The edit the button belongs to (ParentControl), for the streaming system's names.
  vcl::TPersistent* GetOwner() const override;

  // Draws the button as a combo box's drop-down arrow, as wide as the scroll bar of the edit's
  // density (see Width). A press fires the click event at once, with no click on release, as a
  // drop-down opens on press. Default false.
  bool ComboButton() const { return FComboButton; }
  void SetComboButton(bool v) { StoreVisual(FComboButton, v); }
  // A disabled button is drawn disabled and ignores the mouse. Default true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v) { StoreVisual(FEnabled, v); }
  // Whether the button is shown; a change gives its width back to the text or takes it (fires
  // OnVisibleChange). Default false.
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // The text shown while the pointer rests over the button, when ShowHint is set (through the
  // edit's HintComponent, else the application's hint window).
  const vcl::String& Hint() const { return FHint; }
  void SetHint(const vcl::String& v) { FHint = v; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool v) { FShowHint = v; }
  // Draws three dots in the button when it has no image (not on spin or drop-down kinds). Default
  // false.
  bool ShowEllipses() const { return FShowEllipses; }
  void SetShowEllipses(bool v) { StoreVisual(FShowEllipses, v); }
  // The button face drawn (push button, spin arrow, drop-down and the like). Default
  // kxbsPushButton.
  TkxButtonStyleKind StyleKind() const { return FStyleKind; }
  void SetStyleKind(TkxButtonStyleKind v) { StoreVisual(FStyleKind, v); }
  // FWidth; a combo button with a parent control reads the scroll-bar width of the control's
  // density instead (2 less under the themed system look, not on Windows XP).
  int Width() const;
  // Values of 10 or less are ignored.
  void SetWidth(int v);
  // The stored width, whatever the reading rule answers (what descriptions store).
  int StoredWidth() const { return FWidth; }
  // The image of the edit's ButtonImages drawn in the button; -1 (the default) for none. The hot
  // and pressed indexes replace it while the pointer is over the button or it is held down; -1
  // keeps ImageIndex.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v) { StoreVisual(FImageIndex, v); }
  int ImageHotIndex() const { return FImageHotIndex; }
  void SetImageHotIndex(int v) { FImageHotIndex = v; }
  int ImagePressedIndex() const { return FImagePressedIndex; }
  void SetImagePressedIndex(int v) { FImagePressedIndex = v; }
  // A menu that drops below the edit when the button is pressed (free-notified: a freed menu is
  // cleared); nullptr for none.
  vcl::TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(vcl::TPopupMenu* v);
  // While held down the button fires its click event again every RepeatClickInterval milliseconds,
  // after a first delay of half a second. Default false.
  bool RepeatClick() const { return FRepeatClick; }
  void SetRepeatClick(bool v) { FRepeatClick = v; }
  // The pause between repeated clicks in milliseconds (default 200).
  int RepeatClickInterval() const { return FRepeatClickInterval; }
  // Milliseconds; at least 1.
  void SetRepeatClickInterval(int v);
  // Images of the edit's CustomImages drawn as the whole button face in each state, replacing the
  // style's face; -1 (the default) keeps the style's face for that state.
  int CustomImageNormalIndex() const { return FCustomImageNormalIndex; }
  void SetCustomImageNormalIndex(int v) { StoreVisual(FCustomImageNormalIndex, v); }
  int CustomImageHotIndex() const { return FCustomImageHotIndex; }
  void SetCustomImageHotIndex(int v) { StoreVisual(FCustomImageHotIndex, v); }
  int CustomImagePressedIndex() const { return FCustomImagePressedIndex; }
  void SetCustomImagePressedIndex(int v) { StoreVisual(FCustomImagePressedIndex, v); }
  int CustomImageDisabledIndex() const { return FCustomImageDisabledIndex; }
  void SetCustomImageDisabledIndex(int v) { StoreVisual(FCustomImageDisabledIndex, v); }
  // Fired (with the button as Sender) when a property that changes the look of a visible button
  // changes. The owning edit uses it to repaint: replacing it detaches the button from its edit.
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  // Fired when Visible, or the width of a visible button, changes. The owning edit uses it to lay
  // its text out again: replacing it detaches the button from its edit.
  const vcl::TNotifyEvent& OnVisibleChange() const { return FOnVisibleChange; }
  void SetOnVisibleChange(const vcl::TNotifyEvent& e) { FOnVisibleChange = e; }

  // Set by descendants while their drop-down window is open: the button is drawn pressed.
  bool FDropDown = false;
  // The button's rectangle in the edit's client coordinates (GetEditRect computes it).
  vcl::TRect ButtonRect;
  // Whether the pointer is over the button (it is drawn hot).
  bool MouseIn = false;
  // Whether the button is held down by the mouse (it is drawn pressed).
  bool Down = false;
  // The edit that shows the button (set by the edit; nullptr for a free-standing copy).
  vcl::TWinControl* ParentControl = nullptr;

 private:
  template <class T>
  void StoreVisual(T& field, T value) {
    if (field == value) return;
    field = value;
    if (FVisible) FOnChange(this);
  }

  bool FRepeatClick = false;
  int FRepeatClickInterval = 200;
  bool FEnabled = true;
  bool FVisible = false;
  TkxButtonStyleKind FStyleKind = kxbsPushButton;
  int FWidth = 18;
  int FImageIndex = -1;
  int FImageHotIndex = -1;
  int FImagePressedIndex = -1;
  vcl::TNotifyEvent FOnChange;
  vcl::TNotifyEvent FOnVisibleChange;
  bool FShowEllipses = false;
  bool FComboButton = false;
  vcl::TPopupMenu* FDropDownMenu = nullptr;
  int FCustomImageNormalIndex = -1;
  int FCustomImageHotIndex = -1;
  int FCustomImagePressedIndex = -1;
  int FCustomImageDisabledIndex = -1;
  vcl::String FHint;
  bool FShowHint = false;
};

// ---- TkxCustomEdit ---------------------------------------------------------------------------
// The single-line edit with two optional buttons, a prompt text, a choice of frames and a composed
// background of images. Descendants publish what they need; TkxEdit publishes everything.
class TkxCustomEdit : public vcl::TCustomMaskEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An edit with both buttons hidden, the style's 2-pixel frame, no prompt and no images.
  explicit TkxCustomEdit(vcl::TComponent* owner);
  ~TkxCustomEdit() override;

  // Window timers.
  static constexpr vcl::UINT_PTR kLeaveTimer = 1;         // 200 ms poll of the pointer
  static constexpr vcl::UINT_PTR kMenuTrackingTimer = 22;  // after a button menu closed
  static constexpr vcl::UINT_PTR kScaleTimer = 100;        // text rectangle after scaling
  // The delay in milliseconds before a held RepeatClick button starts repeating.
  static constexpr unsigned kRepeatClickDelay = 500;

  // ---- published here ----------------------------------------------------------------------
  // Opaque over translucent form backgrounds (a layered window) on Windows 10 build 17134 and
  // later; a change makes the window again. IsFluentUIOpaqueActive tells whether the mode is in
  // force on this system. Default false.
  bool FluentUIOpaque() const { return FFluentUIOpaque; }
  void SetFluentUIOpaque(bool v);
  bool IsFluentUIOpaqueActive() const;
  // Under a custom style the text takes Font's colour mapped into the style's palette instead of
  // the style's edit text colour. Default false.
  bool UseFontColorToStyleColor() const { return FUseFontColorToStyleColor; }
  void SetUseFontColorToStyleColor(bool v);
  // Extra space in pixels between the frame (or a button) and the text on each side. Negative
  // values are ignored; a change lays the text out again. Default 0.
  int ContentMarginLeft() const { return FContentMarginLeft; }
  void SetContentMarginLeft(int v) { SetMargin(FContentMarginLeft, v); }
  int ContentMarginRight() const { return FContentMarginRight; }
  void SetContentMarginRight(int v) { SetMargin(FContentMarginRight, v); }
  int ContentMarginTop() const { return FContentMarginTop; }
  void SetContentMarginTop(int v) { SetMargin(FContentMarginTop, v); }
  int ContentMarginBottom() const { return FContentMarginBottom; }
  void SetContentMarginBottom(int v) { SetMargin(FContentMarginBottom, v); }
  // The collection the background images and the buttons' custom images come from (free-notified);
  // nullptr for none.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* v);
  // The image of CustomImages stretched over the background when the edit is normal, hot (pointer
  // over it or focused) and disabled; -1 (the default) or an index out of range draws none.
  int CustomBackgroundImageNormalIndex() const { return FCustomBackgroundImageNormalIndex; }
  void SetCustomBackgroundImageNormalIndex(int v) { StoreAndInvalidate(FCustomBackgroundImageNormalIndex, v); }
  int CustomBackgroundImageHotIndex() const { return FCustomBackgroundImageHotIndex; }
  void SetCustomBackgroundImageHotIndex(int v) { StoreAndInvalidate(FCustomBackgroundImageHotIndex, v); }
  int CustomBackgroundImageDisabledIndex() const { return FCustomBackgroundImageDisabledIndex; }
  void SetCustomBackgroundImageDisabledIndex(int v) { StoreAndInvalidate(FCustomBackgroundImageDisabledIndex, v); }
  // A collection whose image WallpaperIndex is drawn over the background in every state, after the
  // custom background image (free-notified); nullptr or -1 for none.
  TkxCustomImageCollection* Wallpapers() const { return FWallpapers; }
  void SetWallpapers(TkxCustomImageCollection* v);
  int WallpaperIndex() const { return FWallpaperIndex; }
  void SetWallpaperIndex(int v) { StoreAndInvalidate(FWallpaperIndex, v); }
  // A hint drawn where the text would start while the edit is empty (or shows only an empty mask,
  // see HideMaskWithEmptyText); empty for none.
  const vcl::String& PromptText() const { return FPromptText; }
  void SetPromptText(const vcl::String& v) { StoreAndInvalidate(FPromptText, v); }
  // The prompt's colour; clNone (the default) takes a greyed text colour of the style.
  vcl::TColor PromptTextColor() const { return FPromptTextColor; }
  void SetPromptTextColor(vcl::TColor v) { StoreAndInvalidate(FPromptTextColor, v); }
  // An unfocused masked edit whose text is only the mask's blanks and literals shows nothing (or
  // the prompt) instead. Default false.
  bool HideMaskWithEmptyText() const { return FHideMaskWithEmptyText; }
  void SetHideMaskWithEmptyText(bool v);
  // Hides the prompt while the edit has the focus. Default false.
  bool HidePromptTextIfFocused() const { return FHidePromptTextIfFocused; }
  void SetHidePromptTextIfFocused(bool v) { FHidePromptTextIfFocused = v; }
  // The hint component that shows the buttons' hints (free-notified); without one the
  // application's hint window shows them.
  TkxHint* HintComponent() const { return FHintComponent; }
  void SetHintComponent(TkxHint* v);
  // Fired on every paint after the background and the buttons are drawn, before the prompt and the
  // text: ACanvas is the composed picture, ARect the text rectangle, AState the edit's state.
  const TkxPaintButtonEvent& OnDrawBackground() const { return FOnDrawBackgroundEvent; }
  void SetOnDrawBackground(const TkxPaintButtonEvent& e) { FOnDrawBackgroundEvent = e; }

  // ---- declared here, published by descendants -----------------------------------------------
  // Shows the parent's background instead of the edit's colour (taken again on each full repaint,
  // not while typing). Default false.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  // The frame drawn when BorderStyle is bsSingle (see TkxEditBorderKind); a change makes the window
  // again. Default kxebFrame.
  TkxEditBorderKind BorderKind() const { return FBorderKind; }
  void SetBorderKind(TkxEditBorderKind v);
  // The colours of the colour frames and lines: FrameColor normally, FrameActiveColor while the
  // edit is focused or the pointer is over it. Defaults clBtnShadow and clHighlight.
  vcl::TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(vcl::TColor v);
  vcl::TColor FrameActiveColor() const { return FFrameActiveColor; }
  void SetFrameActiveColor(vcl::TColor v);
  // The image list the buttons' ImageIndex, ImageHotIndex and ImagePressedIndex refer to
  // (free-notified); nullptr for none.
  vcl::TCustomImageList* ButtonImages() const { return FButtonImages; }
  void SetButtonImages(vcl::TCustomImageList* v);
  // The buttons at the start and the end of the text, always present (hidden by default). Setting
  // one copies the given button's options (TkxEditButton::Assign); the edit keeps its own objects.
  TkxEditButton* LeftButton() const { return FLeftButton.get(); }
  void SetLeftButton(TkxEditButton* v) { FLeftButton->Assign(v); }
  TkxEditButton* RightButton() const { return FRightButton.get(); }
  void SetRightButton(TkxEditButton* v) { FRightButton->Assign(v); }
  // Fired (Sender: the edit) when the left or the right button is clicked: on release over the
  // button, on press for a combo button, and repeatedly while a RepeatClick button is held.
  const vcl::TNotifyEvent& OnLeftButtonClick() const { return FOnLeftButtonClick; }
  void SetOnLeftButtonClick(const vcl::TNotifyEvent& e) { FOnLeftButtonClick = e; }
  const vcl::TNotifyEvent& OnRightButtonClick() const { return FOnRightButtonClick; }
  void SetOnRightButtonClick(const vcl::TNotifyEvent& e) { FOnRightButtonClick = e; }
  // While unfocused the edit leaves its text to DrawCustomText (a descendant's hook), which draws
  // nothing in the base class. Default false.
  bool CustomDraw() const { return FCustomDraw; }
  void SetCustomDraw(bool v) { StoreAndInvalidate(FCustomDraw, v); }

  // ---- state --------------------------------------------------------------------------------
  // Whether the pointer is over the edit (it is drawn hot).
  bool MouseInControl() const { return FMouseIn; }
  // Whether a button's DropDownMenu is open (buttons ignore presses meanwhile).
  bool MenuTracking() const { return FMenuTracking; }
  // Whether a held RepeatClick button is repeating its click.
  bool Repeating() const { return FRepeatClickTimer != nullptr; }
  // The last text colour given to the native edit (the buttons' captions use it).
  vcl::TColor TextColor() const { return FTextColor; }
  // The composed background (nullptr before the first composed paint).
  vcl::TBitmap* ParentBackgroundBuffer() const { return ParentBGBuffer.get(); }
  // The frame's width on each side: 2 for kxebFrame and kxebColorFrame2, 1 for
  // kxebColorFrame at 100 % (scaled to whole pixels at other densities), 0 for the line kinds
  // and without a border.
  int FrameWidth() const;

  // ---- operations ---------------------------------------------------------------------------
  // GetEditRect, then EM_SETRECTNP with it (nothing without a window).
  void UpdateEditRect();
  // A buffered full redraw of the client area (nothing without a window).
  void RedrawEdit();
  // Paints the whole control, frame included, into a device context at (x, y).
  void PaintToDC(vcl::HDC dc, int x, int y);
  // The text rectangle in client coordinates; also places each button's ButtonRect.
  virtual void GetEditRect(vcl::TRect& r);
  // The formatting rectangle given to the native edit: GetEditRect with one text line centred
  // in its height (a rectangle lower than a line keeps its top).
  vcl::TRect TextRect();

  // Handles the edit's messages: the buttons' hit-testing and mouse input, the frame and the
  // composed paint; everything else goes to the masked edit.
  void Dispatch(vcl::TMessage& message) override;

 protected:
  // ---- hooks of the descendants, in slot order ---------------------------------------------
  // Whether ChangeScale scales the button widths.
  virtual bool CanScaleButtons() { return true; }
  // Called while a composed paint runs and the edit is not focused, before the native text
  // would be painted into `dc`: true when the control painted its text itself.
  virtual bool DrawCustomText(vcl::HDC dc) { return FCustomDraw; }

  void CreateParams(vcl::TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Change() override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void WndProc(vcl::TMessage& message) override;

  // The state the background, the frame and OnDrawBackground are drawn for.
  TkxsCtrlState EditState() const;
  // Moves the text rectangle's sides off the frame of the current border kind.
  void AdjustEditRectForFrame(vcl::TRect& r) const;
  // The text rectangle of an edit whose two buttons are stacked in one column at the far end
  // (the right button over the left one, a seam row between them): the client rectangle when
  // neither button is visible, else the client rectangle less the column and its 2-pixel gap,
  // moved off the frame.
  void GetStackedButtonsEditRect(vcl::TRect& r);
  // Whether the edit has the focus and is not being painted as a copy.
  bool PaintFocused() const;

  vcl::TColor FTextColor = vcl::clWindowText;
  bool FStopDraw = false;
  bool FInheritedKeys = false;
  bool FStopGetParentBG = false;
  bool FButtonsSystemSize = false;
  bool FMenuTracking = false;
  std::unique_ptr<vcl::TBitmap> ParentBGBuffer;

 private:
  template <class T>
  void StoreAndInvalidate(T& field, T value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }
  void SetMargin(int& field, int value);
  void ButtonChanged(vcl::TObject* sender);
  void ButtonVisibleChanged(vcl::TObject* sender);

  // ---- input (kxEdits.cpp) ----
  TkxEditButton* ButtonOfHit(vcl::LRESULT hit) const;
  void WMNCHitTest(vcl::TMessage& m);
  // Press (and double click: `doubleClick`), release.
  void ButtonPress(vcl::TMessage& m, bool doubleClick);
  void ButtonRelease(vcl::TMessage& m);
  void FireButton(TkxEditButton* button);
  void StartRepeat();
  void StopRepeat();
  void RepeatTick(vcl::TObject* sender);
  void MouseEnter();
  void MouseLeave();
  void ClearButtonHover(TkxEditButton* button);
  bool HandleChar(vcl::TMessage& m);
  void PasteText();
  // The one place button hints are shown and hidden.
  void ShowButtonHint(TkxEditButton* button);
  void HideButtonHint();
  void CMHintShow(vcl::TMessage& m);
  // Repaints the frame of a themed combo right button merged into kxebFrame.
  void RepaintComboFrame();
  bool MergesComboButton() const;

  // ---- painting (kxEditPaint.cpp) ----
  void WMNCCalcSize(vcl::TMessage& m);
  void PaintFrame(vcl::HDC dc);
  void WMNCPaint(vcl::TMessage& m);
  void WMPaint(vcl::TMessage& m) override;
  void WMEraseBkgnd(vcl::TMessage& m) override;
  // Composes the whole client area into a memory bitmap and copies it to `target` at 0, 0.
  void ComposeInto(vcl::HDC target);
  void ComposeBackground();
  void DrawButton(vcl::TCanvas* canvas, TkxEditButton* button);
  void DrawPrompt(vcl::TCanvas* canvas);
  bool MaskedTextHidden() const;
  void CNCtlColor(vcl::TMessage& m);
  void RedrawFrame();

  // The memory bitmap every paint is composed in ((Width + 1) x (Height + 1)), kept between
  // paints.
  std::unique_ptr<vcl::TBitmap> FPaintBuffer;
  // Set while BeginPaint of a system paint runs: its erase is left to the paint that follows.
  bool FInSystemPaint = false;
  std::unique_ptr<vcl::TTimer> FRepeatClickTimer;
  bool FRepeatFirstTick = false;
  std::unique_ptr<TkxEditButton> FLeftButton;
  std::unique_ptr<TkxEditButton> FRightButton;
  bool FMouseIn = false;
  bool FTransparent = false;
  TkxEditBorderKind FBorderKind = kxebFrame;
  vcl::TColor FFrameColor = vcl::clBtnShadow;
  vcl::TColor FFrameActiveColor = vcl::clHighlight;
  vcl::TCustomImageList* FButtonImages = nullptr;
  vcl::TNotifyEvent FOnLeftButtonClick;
  vcl::TNotifyEvent FOnRightButtonClick;
  TkxCustomImageCollection* FWallpapers = nullptr;
  int FWallpaperIndex = -1;
  int FContentMarginLeft = 0;
  int FContentMarginRight = 0;
  int FContentMarginTop = 0;
  int FContentMarginBottom = 0;
  TkxCustomImageCollection* FCustomImages = nullptr;
  int FCustomBackgroundImageNormalIndex = -1;
  int FCustomBackgroundImageHotIndex = -1;
  int FCustomBackgroundImageDisabledIndex = -1;
  bool FUseFontColorToStyleColor = false;
  vcl::String FPromptText;
  vcl::TColor FPromptTextColor = vcl::clNone;
  bool FHidePromptTextIfFocused = false;
  TkxPaintButtonEvent FOnDrawBackgroundEvent;
  bool FCustomDraw = false;
  bool FHideMaskWithEmptyText = false;
  bool FFluentUIOpaque = false;
  // The button whose hint is shown (ShowButtonHint).
  TkxEditButton* FHintButton = nullptr;
  TkxHint* FHintComponent = nullptr;
};

// The edit with everything published.
class TkxEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // See TkxCustomEdit::TkxCustomEdit.
  explicit TkxEdit(vcl::TComponent* owner) : TkxCustomEdit(owner) {}
};

// The style engine's edit hook would paint the frame and colour the text of these edits,
// which do both themselves: they get the plain hook. Calling it again does nothing.
void RegisterKxEditStyleHooks();
void UnregisterKxEditStyleHooks();

}  // namespace kx
