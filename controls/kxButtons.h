// Buttons: TkxCustomButtonControl, the behaviour every button-like control shares (clicks,
// repeated clicks, toggling, grouped buttons, drop-down menus and caller-supplied drop-downs,
// whole or split), and TkxButton, the library's push, tool, link, header, spin, tab,
// segmented, colour and image button with default/cancel handling, modal results and
// per-state images. TkxButtonColorOptions holds the per-state colours of the colour and image
// kinds. The paint of TkxButton lives in kxButtonPaint.cpp; the behaviour in kxButtons.cpp.
#pragma once
#include <memory>

#include "controls/kxActiveControl.h"
#include "controls/kxOptions.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "host/vcl/ButtonLayout.h"

namespace vcl {
class TTimer;
class TPopupMenu;
class TCustomImageList;
class TChangeLink;
class TFont;
struct TAccessibleInfo;
}  // namespace vcl

namespace kx {

class TkxCustomImageCollection;
struct TkxButtonContentOptions;
enum TkxCaptionAlign : int;  // draw/kxButtonLayout.h
struct TkxButtonContentGlow;
// The gallery menu a button can open; declared where it is built.
class TkxGalleryMenu;

// The direction a button's menu opens in (ArrowDirection): below the button, or to its right.
// Scoped, as the glyph routines' TkxArrowDirection already names kxadRight; descriptions store
// kxadDefault and kxadRight.
enum class TkxButtonArrowDirection { kxadDefault, kxadRight };
// The names under which menu directions are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxButtonArrowDirection) {
  return {u"TkxButtonArrowDirection", u"kxadDefault kxadRight"};
}
// The way the arrow glyph of a menu opening in `direction` points: down or right.
constexpr TkxArrowDirection ArrowGlyphDirection(TkxButtonArrowDirection direction) {
  return direction == TkxButtonArrowDirection::kxadRight ? kxadRight : kxadDown;
}

// Where a button's drop-down arrow and split part sit.
enum TkxArrowPosition { kxapRight, kxapBottom };
// The names under which arrow positions are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxArrowPosition) {
  return {u"TkxArrowPosition", u"kxapRight kxapBottom"};
}

// The face a TkxButton draws.
enum TkxButtonStyleKind {
  kxbsPushButton,
  kxbsToolButton,
  kxbsPushButtonTransparent,
  kxbsToolButtonTransparent,
  kxbsTransparent,
  kxbsLink,
  kxbsHeaderSection,
  kxbsUpSpinButton,
  kxbsDownSpinButton,
  kxbsLeftSpinButton,
  kxbsRightSpinButton,
  kxbsDropDownButton,
  kxbsColorButton,
  kxbsCustomImage,
  kxbsCustomImageOverContent,
  kxbsTab,
  kxbsTabTransparent,
  kxbsSegmentedLeft,
  kxbsSegmentedMiddle,
  kxbsSegmentedRight,
  kxbsSegmentedToolLeft,
  kxbsSegmentedToolMiddle,
  kxbsSegmentedToolRight,
  kxbsDropDownCombo
};
// The names under which button faces are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxButtonStyleKind) {
  return {u"TkxButtonStyleKind",
          u"kxbsPushButton kxbsToolButton kxbsPushButtonTransparent kxbsToolButtonTransparent "
          u"kxbsTransparent kxbsLink kxbsHeaderSection kxbsUpSpinButton kxbsDownSpinButton "
          u"kxbsLeftSpinButton kxbsRightSpinButton kxbsDropDownButton kxbsColorButton "
          u"kxbsCustomImage kxbsCustomImageOverContent kxbsTab kxbsTabTransparent "
          u"kxbsSegmentedLeft kxbsSegmentedMiddle kxbsSegmentedRight kxbsSegmentedToolLeft "
          u"kxbsSegmentedToolMiddle kxbsSegmentedToolRight kxbsDropDownCombo"};
}

// OnCloseUp of a custom drop-down: whether the drop-down closed with acceptance.
using TkxButtonCloseUpEvent = vcl::TEvent<void(vcl::TObject* Sender, bool AAcceptChanges)>;
// OnPaintContent: replaces the drawing of glyph and caption inside ARect.
using TkxPaintButtonEvent =
    vcl::TEvent<void(vcl::TObject* Sender, vcl::TCanvas* ACanvas, vcl::TRect ARect,
                     TkxsCtrlState AState)>;

// ---- TkxButtonColorOptions -----------------------------------------------------------------
// Per-state colours of the colour-button and image kinds: face, frame, caption and title.
// Every getter answers the stored colour, mapped through the control's style while
// StyleColors is set; GetColor, GetFrameColor, GetFontColor and GetTitleFontColor answer for
// FState, which the painter sets before asking.
class TkxButtonColorOptions : public TkxOptionsPersistent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // The defaults follow the system's button colours (faces clBtnFace, pressed clBtnShadow, frames
  // clBtnShadow and clHighlight when hot, pressed or focused, text clBtnText, disabled text
  // clBtnShadow), with a 1-pixel frame and StyleColors set. `control` is the control whose style
  // maps the colours.
  explicit TkxButtonColorOptions(vcl::TComponent* control = nullptr) : FControl(control) {}

  // From another TkxButtonColorOptions: the 21 colour and width values and StyleColors, with
  // one OnChange when something changed.
  void Assign(vcl::TPersistent* source) override;
  // The owning control (FControl), for the streaming system's names.
  vcl::TPersistent* GetOwner() const override;

  // The face colour in each state: normal, hot (pointer over the button), pressed (or down),
  // focused and disabled. A change fires OnChange, which repaints the owning button.
  TColor NormalColor() const { return FNormalColor; }
  void SetNormalColor(TColor v) { Store(FNormalColor, v); }
  TColor HotColor() const { return FHotColor; }
  void SetHotColor(TColor v) { Store(FHotColor, v); }
  TColor PressedColor() const { return FPressedColor; }
  void SetPressedColor(TColor v) { Store(FPressedColor, v); }
  TColor FocusedColor() const { return FFocusedColor; }
  void SetFocusedColor(TColor v) { Store(FFocusedColor, v); }
  TColor DisabledColor() const { return FDisabledColor; }
  void SetDisabledColor(TColor v) { Store(FDisabledColor, v); }
  // The frame colour in each state, as for the face colours.
  TColor FrameNormalColor() const { return FFrameNormalColor; }
  void SetFrameNormalColor(TColor v) { Store(FFrameNormalColor, v); }
  TColor FrameHotColor() const { return FFrameHotColor; }
  void SetFrameHotColor(TColor v) { Store(FFrameHotColor, v); }
  TColor FramePressedColor() const { return FFramePressedColor; }
  void SetFramePressedColor(TColor v) { Store(FFramePressedColor, v); }
  TColor FrameFocusedColor() const { return FFrameFocusedColor; }
  void SetFrameFocusedColor(TColor v) { Store(FFrameFocusedColor, v); }
  TColor FrameDisabledColor() const { return FFrameDisabledColor; }
  void SetFrameDisabledColor(TColor v) { Store(FFrameDisabledColor, v); }
  // The frame's width in pixels at 100 % (scaled with the control's density); 0 draws no frame.
  // Default 1.
  int FrameWidth() const { return FFrameWidth; }
  void SetFrameWidth(int v) { Store(FFrameWidth, v); }
  // The caption colour in each state, as for the face colours.
  TColor FontNormalColor() const { return FFontNormalColor; }
  void SetFontNormalColor(TColor v) { Store(FFontNormalColor, v); }
  TColor FontHotColor() const { return FFontHotColor; }
  void SetFontHotColor(TColor v) { Store(FFontHotColor, v); }
  TColor FontPressedColor() const { return FFontPressedColor; }
  void SetFontPressedColor(TColor v) { Store(FFontPressedColor, v); }
  TColor FontFocusedColor() const { return FFontFocusedColor; }
  void SetFontFocusedColor(TColor v) { Store(FFontFocusedColor, v); }
  TColor FontDisabledColor() const { return FFontDisabledColor; }
  void SetFontDisabledColor(TColor v) { Store(FFontDisabledColor, v); }
  // The colour of the title line (TkxButton::Title) in each state, as for the face colours.
  TColor TitleFontNormalColor() const { return FTitleFontNormalColor; }
  void SetTitleFontNormalColor(TColor v) { Store(FTitleFontNormalColor, v); }
  TColor TitleFontHotColor() const { return FTitleFontHotColor; }
  void SetTitleFontHotColor(TColor v) { Store(FTitleFontHotColor, v); }
  TColor TitleFontPressedColor() const { return FTitleFontPressedColor; }
  void SetTitleFontPressedColor(TColor v) { Store(FTitleFontPressedColor, v); }
  TColor TitleFontFocusedColor() const { return FTitleFontFocusedColor; }
  void SetTitleFontFocusedColor(TColor v) { Store(FTitleFontFocusedColor, v); }
  TColor TitleFontDisabledColor() const { return FTitleFontDisabledColor; }
  void SetTitleFontDisabledColor(TColor v) { Store(FTitleFontDisabledColor, v); }
  // Maps every colour through the control's custom style (system colours become the style's); clear
  // it to draw the stored colours as they are. Default true.
  bool StyleColors() const { return FStyleColors; }
  void SetStyleColors(bool v) { Store(FStyleColors, v); }

  // The colours of FState (mapped while StyleColors is set).
  TColor GetColor() const;
  TColor GetFrameColor() const;
  TColor GetFontColor() const;
  TColor GetTitleFontColor() const;
  // A stored colour mapped as the getters map it.
  TColor MapColor(TColor color) const;

  // The state the colour queries answer for; the painter sets it.
  TkxsCtrlState FState = kxsNormal;
  // The owning control, whose style maps the colours.
  vcl::TComponent* FControl = nullptr;

 private:
  TColor FNormalColor = vcl::clBtnFace;
  TColor FHotColor = vcl::clBtnFace;
  TColor FPressedColor = vcl::clBtnShadow;
  TColor FFocusedColor = vcl::clBtnFace;
  TColor FDisabledColor = vcl::clBtnFace;
  TColor FFrameNormalColor = vcl::clBtnShadow;
  TColor FFrameHotColor = vcl::clHighlight;
  TColor FFramePressedColor = vcl::clHighlight;
  TColor FFrameFocusedColor = vcl::clHighlight;
  TColor FFrameDisabledColor = vcl::clBtnShadow;
  int FFrameWidth = 1;
  TColor FFontNormalColor = vcl::clBtnText;
  TColor FFontHotColor = vcl::clBtnText;
  TColor FFontPressedColor = vcl::clBtnText;
  TColor FFontFocusedColor = vcl::clBtnText;
  TColor FFontDisabledColor = vcl::clBtnShadow;
  TColor FTitleFontNormalColor = vcl::clBtnText;
  TColor FTitleFontHotColor = vcl::clBtnText;
  TColor FTitleFontPressedColor = vcl::clBtnText;
  TColor FTitleFontFocusedColor = vcl::clBtnText;
  TColor FTitleFontDisabledColor = vcl::clBtnShadow;
  bool FStyleColors = true;
};

// ---- TkxCustomButtonControl ----------------------------------------------------------------
// Turns mouse and keyboard input into clicks. The host's Click does nothing for these
// controls; ButtonClick raises OnClick.
class TkxCustomButtonControl : public TkxCustomActiveControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A focusable 100 x 35 button without images, menu or glow, clicking on release.
  explicit TkxCustomButtonControl(vcl::TComponent* owner);
  ~TkxCustomButtonControl() override;

  // Window timer that ends menu tracking 50 ms after a modal drop-down menu returned, so the
  // release that closed the menu is not taken as a click.
  static constexpr vcl::UINT_PTR kMenuTrackingTimer = 21;
  // The delay of that timer in milliseconds.
  static constexpr unsigned kMenuTrackingDelay = 50;
  // The first repeated click comes this long after the press.
  static constexpr unsigned kRepeatClickDelay = 500;

  // ---- properties ------------------------------------------------------------------------
  // Where the image sits against the caption: left (the default), right, above or below; above and
  // below centre both. A change repaints.
  vcl::TButtonLayout Layout() const { return FLayout; }
  void SetLayout(vcl::TButtonLayout value);
  // The image list the glyph comes from (free-notified; a change of its images repaints); nullptr
  // for none.
  vcl::TCustomImageList* Images() const { return FImages; }
  void SetImages(vcl::TCustomImageList* value);
  // The glyph drawn from Images; -1 (the default) or an index out of range draws none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // While held down (mouse or Space) the button clicks again every RepeatClickInterval milliseconds
  // after a first delay of kRepeatClickDelay; leaving the button pauses it. Default false.
  bool RepeatClick() const { return FRepeatClick; }
  void SetRepeatClick(bool value);
  // The pause between repeated clicks in milliseconds. Default 100.
  int RepeatClickInterval() const { return FRepeatClickInterval; }
  // Milliseconds between repeated clicks; at least 1.
  void SetRepeatClickInterval(int value);
  // A menu opened below the button (or to its right, see ArrowDirection) when it is pressed, or its
  // split part is (free-notified); the chosen item runs before the press ends. nullptr for none.
  vcl::TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(vcl::TPopupMenu* value);
  // Divides a button with a drop-down into a main part, which clicks, and an arrow part of
  // SplitWidth pixels, which opens the drop-down. Default false.
  bool SplitButton() const { return FSplitButton; }
  void SetSplitButton(bool value);
  // Draws a dotted focus rectangle while the button has the focus. Default true.
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value);
  // Buttons of one parent with the same positive GroupIndex act as radio buttons: pressing one puts
  // it Down and releases the others. 0 (the default) for a plain button.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  // Lets a pressed group button go up again when pressed, leaving none of its group down. Default
  // false.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value);
  // The halo drawn around caption and glyph, per state; setting copies the given options.
  TkxButtonGlowEffect* GlowEffect() const { return FGlowEffect.get(); }
  void SetGlowEffect(TkxButtonGlowEffect* value);
  // Whether the glow surrounds the glyph as well as the caption. Default true.
  bool ImageGlow() const { return FImageGlow; }
  void SetImageGlow(bool value);
  // A gallery menu opened by the button in place of DropDownMenu (free-notified); nullptr for none.
  TkxGalleryMenu* GalleryMenu() const { return FGalleryMenu; }
  // Attaches the button's change hook (repaint) and close hook (the pressed and tracking
  // flags reset) to the menu, leaving the old menu's.
  void SetGalleryMenu(TkxGalleryMenu* value);
  // Opens the gallery menu above the button, or at its right edge, instead of below it. Default
  // false.
  bool ShowGalleryMenuFromTop() const { return FShowGalleryMenuFromTop; }
  void SetShowGalleryMenuFromTop(bool value) { FShowGalleryMenuFromTop = value; }
  bool ShowGalleryMenuFromRight() const { return FShowGalleryMenuFromRight; }
  void SetShowGalleryMenuFromRight(bool value) { FShowGalleryMenuFromRight = value; }
  // Draws the drop-down arrow of a button with a drop-down (a split button always shows it).
  // Default true.
  bool ShowMenuArrow() const { return FShowMenuArrow; }
  void SetShowMenuArrow(bool value);
  // Wraps a caption too wide for the button onto more lines. Default true.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // Whether a linked action's image list and image index replace Images and ImageIndex (when the
  // action's list has that image). Both default true.
  bool UseImagesFromAction() const { return FUseImagesFromAction; }
  void SetUseImagesFromAction(bool value) { FUseImagesFromAction = value; }
  bool UseImageIndexFromAction() const { return FUseImageIndexFromAction; }
  void SetUseImageIndexFromAction(bool value) { FUseImageIndexFromAction = value; }
  // Makes the button a drop-down button without a menu: a press fires OnDropDown, and the
  // application shows its own window and ends with CloseUp. Default false.
  bool CustomDropDown() const { return FCustomDropDown; }
  void SetCustomDropDown(bool value);
  // Each click toggles Down, without a group. Default false.
  bool ToggleMode() const { return FToggleMode; }
  void SetToggleMode(bool value);
  // Centres glyph and caption together instead of placing them from the Layout side. Default false.
  bool CaptionCenterAlignment() const { return FCaptionCenterAlignment; }
  void SetCaptionCenterAlignment(bool value);
  // Whether the button can take the focus (and be the active default button). Default true.
  bool CanFocused() const { return FCanFocused; }
  // Also sets TabStop to the same value.
  void SetCanFocused(bool value);
  // The distance in pixels from the edge to the glyph (on the Layout side); -1 (the default)
  // centres the content.
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  // The gap in pixels between the glyph and the caption. Default 1.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);
  // Whether a group or toggle button is held down (drawn pressed). Setting it true releases the
  // rest of the group and fires OnClick, as a press does (not while loading).
  bool Down() const { return FDown; }
  void SetDown(bool value);
  // Where the drop-down arrow and the split part sit: at the right (the default) or at the bottom.
  TkxArrowPosition ArrowPosition() const { return FArrowPosition; }
  void SetArrowPosition(TkxArrowPosition value);
  // kxadRight opens the menu to the right of the button; any other value below it.
  TkxButtonArrowDirection ArrowDirection() const { return FArrowDirection; }
  void SetArrowDirection(TkxButtonArrowDirection value);
  // Draws the parent's background behind the face instead of filling it; a change repaints.
  void SetTransparentBackground(bool value) override;
  // Animated transitions between states (published here).
  using TkxCustomActiveControl::Animation;
  using TkxCustomActiveControl::SetAnimation;

  // Fired when a CustomDropDown button is pressed (its split part, on a split button): the
  // application opens its drop-down there and calls CloseUp when it ends.
  const vcl::TNotifyEvent& OnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(const vcl::TNotifyEvent& e) { FOnDropDown = e; }
  // Fired by CloseUp, with whether the drop-down's changes were accepted.
  const TkxButtonCloseUpEvent& OnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TkxButtonCloseUpEvent& e) { FOnCloseUp = e; }

  // ---- state ---------------------------------------------------------------------------
  // Whether a drop-down (menu, gallery or custom) is attached.
  bool HasDropDown() const;
  // The split (arrow) part of a split button, in client coordinates; empty otherwise.
  vcl::TRect SplitRect() const;
  // The width in pixels of the split part (19 at 100 %, scaled with the density).
  int SplitWidth() const { return FSplitWidth; }
  // Whether the left mouse button went down on the button and is still held.
  bool IsPressed() const { return FPressed; }
  // Whether the button is drawn pressed by a press, a held key or an open drop-down.
  bool IsHeldDown() const { return FIsDown; }
  // Whether the drop-down was opened from the split part and is still open.
  bool MenuDroppedDown() const { return FMenuDroppedDown; }
  // Whether a drop-down opened by the button is open (presses are then ignored).
  bool MenuTracking() const { return FMenuTracking; }
  // Whether the current press opened the drop-down (so its release does not click).
  bool DropDownCall() const { return FDropDownCall; }
  // Whether a held RepeatClick button is repeating its click.
  bool Repeating() const { return FRepeatClickTimer != nullptr; }
  // The halos the last glowing paint blended (nullptr before the first one or after a
  // rebuild was asked): the caption's and the glyph's.
  const vcl::TBitmap* GlowBuffer() const { return FGlowBuffer.get(); }
  const vcl::TBitmap* GlowImageBuffer() const { return FGlowImageBuffer.get(); }
  // Expires when the button is freed.
  std::weak_ptr<bool> LifeToken() const { return FLifeToken; }

  // OnClick (the host's event) is raised by ButtonClick, never by the host's Click.
  // Ends a custom drop-down: clears the pressed and tracking flags, repaints, then OnCloseUp.
  void CloseUp(bool AAcceptChanges);
  // The host's Click does nothing here: clicks come from ButtonClick.
  void Click() override {}
  // Clicks the button as the user would: ButtonClick.
  virtual void ButtonClick();

  // Answers the accessibility description (DescribeAccessible) and asks for the Up and Down keys
  // when a focusable button has a menu (they open it); the rest goes to the base class.
  void Dispatch(vcl::TMessage& message) override;

 protected:
  // ---- virtual operations, in slot order ------------------------------------------------
  // The glow rule of the button's glow effect for a state.
  virtual bool GetGlowParams(TkxsCtrlState state, TkxGlowParams& params);
  // Releases the other down buttons of the group; nothing here.
  virtual void UpdateGroup() {}
  // What an accelerator key does; nothing here.
  virtual void AcceleratorClick() {}
  // Opens the gallery menu with the button's scale and the button as its opener, below the
  // button or as ShowGalleryMenuFromTop/Right say; false when it did not open.
  virtual bool ShowGalleryMenu(bool AArrowPart);
  // Something the paint depends on beyond the stored properties changed (the glow options,
  // the image list's images, the reading direction, the scale): the glow caches are rebuilt
  // at the next glowing paint. The setters repaint afterwards.
  void PaintInputChanged() { FUpdateGlowBuffer = true; }
  // What the button tells an assistive technology, amending the framework's description
  // (host/access/Accessible.h): a push button named by its caption or, without one, its hint;
  // a toggle button with its pressed state while it can stay down; a menu or split button
  // with a drop-down, whose "open" action opens it. Its actions act as Enter does.
  virtual void DescribeAccessible(vcl::TAccessibleInfo& info);

  TkxsCtrlState GetCtrlState() override;
  void DoMouseEnter() override;
  void DoMouseLeave() override;
  bool CanAnimate() override;

  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void WndProc(vcl::TMessage& message) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void CMEnabledChanged(vcl::TMessage& message) override;
  void CMVisibleChanged(vcl::TMessage& message) override;
  void CMTextChanged(vcl::TMessage& message) override;
  void CMDialogChar(vcl::TMessage& message) override;
  void WMCancelMode(vcl::TMessage& message) override;
  void CMParentBiDiModeChanged(vcl::TMessage& message) override;
  // Also takes the action's image list and image index (UseImagesFromAction,
  // UseImageIndexFromAction) when its list has images and the index is valid.
  void ActionChange(vcl::TObject* sender, bool checkDefaults) override;

  // Opens the drop-down menu, else the gallery menu, else the custom drop-down; AArrowPart
  // says whether the split part was hit. False when the button was freed meanwhile.
  bool OpenDropDown(bool AArrowPart);
  // Whether a press at (x, y) hits the split part.
  bool InSplitPart(int x, int y) const;
  void StartRepeatClick();
  void StopRepeatClick();
  // Ends a press or key hold without a click (capture, focus or visibility lost).
  void CancelPress();
  // The glow request of a glowing paint of `content` with `params` in the canvas's font,
  // over the control's two halo caches: they are rebuilt when these inputs differ from those
  // of the last glowing paint or a rebuild was asked (PaintInputChanged). Stores the inputs.
  TkxButtonContentGlow GlowRequest(vcl::TCanvas* canvas, const TkxButtonContentOptions& content,
                                   const TkxGlowParams& params);
  // Glyph and caption through the layout routine, centred or side-aligned, over the cached
  // halos when `glowOn` and GetGlowParams gives a glow for `state`.
  void DrawGlyphAndCaption(vcl::TCanvas* canvas, const TkxButtonContentOptions& content,
                           TkxCaptionAlign align, TkxsCtrlState state, bool glowOn);

  vcl::TButtonLayout FLayout = vcl::blGlyphLeft;
  vcl::TCustomImageList* FImages = nullptr;
  int FImageIndex = -1;
  bool FRepeatClick = false;
  int FRepeatClickInterval = 100;
  std::unique_ptr<vcl::TTimer> FRepeatClickTimer;
  vcl::TPopupMenu* FDropDownMenu = nullptr;
  bool FSplitButton = false;
  bool FShowFocusRect = true;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FMustDoUp = false;
  std::unique_ptr<TkxButtonGlowEffect> FGlowEffect;
  bool FImageGlow = true;
  TkxGalleryMenu* FGalleryMenu = nullptr;
  bool FShowGalleryMenuFromTop = false;
  bool FShowGalleryMenuFromRight = false;
  bool FShowMenuArrow = true;
  bool FWordWrap = true;
  bool FUseImagesFromAction = true;
  bool FUseImageIndexFromAction = true;
  bool FCustomDropDown = false;
  vcl::TNotifyEvent FOnDropDown;
  TkxButtonCloseUpEvent FOnCloseUp;
  bool FToggleMode = false;
  bool FCaptionCenterAlignment = false;
  bool FCanFocused = true;
  int FMargin = -1;
  int FSpacing = 1;
  bool FDown = false;
  bool FPressed = false;
  bool FIsDown = false;
  bool FMenuDroppedDown = false;
  bool FMenuTracking = false;
  bool FDisableClick = false;
  int FSplitWidth = 19;
  TkxArrowPosition FArrowPosition = kxapRight;
  TkxButtonArrowDirection FArrowDirection = TkxButtonArrowDirection::kxadDefault;
  bool FDropDownCall = false;
  // OnClick is the host's FOnClick, raised by ButtonClick only.

 private:
  void RepeatTimerTick(vcl::TObject* sender);
  void GlowChanged(vcl::TObject* sender);
  void KeyDownSpace();
  void KeyUpSpace();
  void KeyDownEnter();
  void KeyUpEnter();
  // A group or toggle button is pressed by mouse or key: FMustDoUp when it is down and may
  // go up, then Down.
  void PressGroupOrToggle();
  bool IsGroupOrToggle() const { return FGroupIndex > 0 || FToggleMode; }
  void ImageListChanged(vcl::TObject* sender);
  // The gallery menu's hooks: its index changed; it closed.
  void GalleryChanged(vcl::TObject* sender);
  void GalleryClosed(vcl::TObject* sender);
  // Ends the gallery's menu tracking: the pressed and tracking flags are cleared.
  void EndGalleryTracking();
  // Expires when the button is freed, so a handler that ran an event (a menu item, OnClick,
  // OnDropDown) can tell whether the button still exists.
  std::shared_ptr<bool> FLifeToken = std::make_shared<bool>(true);
  std::unique_ptr<vcl::TChangeLink> FImageChangeLink;
  // Whether the repeat timer is in its first (500 ms) period.
  bool FRepeatFirstTick = false;
  // Set by a repeat tick while its ButtonClick runs, so a tick never re-enters it.
  bool FInRepeatClick = false;
  // Set while a left release is handled: the capture it gives up is no lost press.
  bool FInMouseRelease = false;

  // What the glow caches were built for; a glowing paint with other inputs rebuilds them.
  struct TGlowInputs {
    vcl::String Caption;
    int Width = 0, Height = 0;
    vcl::TColor GlowColor = vcl::clNone;
    int GlowSize = 0, GlowAlpha = 0, GlowOffset = 0;
    bool Intensive = false;
    vcl::TRect Content;
    vcl::String FontName;
    int FontHeight = 0;
    vcl::TFontStyles FontStyle;
    int ImageIndex = -1, Spacing = 0, Margin = 0;
    vcl::TButtonLayout Layout = vcl::blGlyphLeft;
    vcl::TCustomImageList* Images = nullptr;
    int ImagesWidth = 0, ImagesHeight = 0;
    double Scale = 1;
    bool WordWrap = false, CaptionCenter = false, RightToLeft = false, GlyphGlow = false;
    bool Enabled = true, NoPrefix = false;
    bool operator==(const TGlowInputs&) const = default;
  };
  std::unique_ptr<vcl::TBitmap> FGlowBuffer;
  std::unique_ptr<vcl::TBitmap> FGlowImageBuffer;
  TGlowInputs FStoredGlow;
  bool FUpdateGlowBuffer = true;
};

// ---- TkxButton -------------------------------------------------------------------------------
// The library's button: one of many faces (StyleKind), default and cancel handling, a modal result,
// per-state images and colours, a title line above the caption and custom content painting.
class TkxButton : public TkxCustomButtonControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A push button with the style's face, no title, images or custom images.
  explicit TkxButton(vcl::TComponent* owner);
  ~TkxButton() override;

  // ---- behaviour ---------------------------------------------------------------------------
  // Enter pressed in any control of the form clicks the button (unless another button has the
  // focus, which then takes Enter itself); the active default button is drawn hot. Default false.
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  // Escape pressed in any control of the form clicks the button. Default false.
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  // The result given to the parent form on a click while ModalSetting is set (mrOk and the like; 0,
  // the default, leaves the form open).
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  // Whether a click sets the parent form's ModalResult.
  bool ModalSetting() const { return FModalSetting; }
  void SetModalSetting(bool value) { FModalSetting = value; }
  // Whether the button is the current default button of its form.
  bool Active() const { return FActive; }
  int HotImageIndex() const { return FHotImageIndex; }
  void SetHotImageIndex(int value);
  int FocusedImageIndex() const { return FFocusedImageIndex; }
  void SetFocusedImageIndex(int value);
  int PressedImageIndex() const { return FPressedImageIndex; }
  void SetPressedImageIndex(int value);
  // The image index drawn in a state: the state's own index, with its fallbacks, else
  // ImageIndex.
  int GetImageIndex(TkxsCtrlState state) const;

  // Sets the form's ModalResult when ModalSetting is set, then clicks (runs the action or OnClick).
  void ButtonClick() override;

  // ---- painting options ----------------------------------------------------------------------
  // The per-state colours of the kxbsColorButton face (and the caption colours of the image kinds);
  // setting copies the given options.
  TkxButtonColorOptions* ColorOptions() const { return FColorOptions.get(); }
  void SetColorOptions(TkxButtonColorOptions* value) { FColorOptions->Assign(value); }
  // A line drawn in TitleFont above the caption, at the top-left of the button; empty (the default)
  // for none.
  const vcl::String& Title() const { return FTitle; }
  void SetTitle(const vcl::String& value);
  // The title line's font (bold by default); setting copies the given font, a change repaints.
  vcl::TFont* TitleFont() const { return FTitleFont.get(); }
  void SetTitleFont(vcl::TFont* value);
  // The face drawn (see TkxButtonStyleKind). Default kxbsPushButton.
  TkxButtonStyleKind StyleKind() const { return FStyleKind; }
  void SetStyleKind(TkxButtonStyleKind value);
  // With a GalleryMenu, shows its selected item's image, or its caption, in place of the button's
  // own. Both default false.
  bool UseGalleryMenuImage() const { return FUseGalleryMenuImage; }
  void SetUseGalleryMenuImage(bool value);
  bool UseGalleryMenuCaption() const { return FUseGalleryMenuCaption; }
  void SetUseGalleryMenuCaption(bool value);
  // The collection the face of the kxbsCustomImage and kxbsCustomImageOverContent kinds comes from
  // (free-notified); nullptr for none.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* value);
  // The image of CustomImages drawn as the face in each state: normal, hot, pressed, focused and
  // disabled; -1 (the default) or an index out of range draws the style's face instead.
  int CustomImageNormalIndex() const { return FCustomImageNormalIndex; }
  void SetCustomImageNormalIndex(int value);
  int CustomImageHotIndex() const { return FCustomImageHotIndex; }
  void SetCustomImageHotIndex(int value);
  int CustomImagePressedIndex() const { return FCustomImagePressedIndex; }
  void SetCustomImagePressedIndex(int value);
  int CustomImageFocusedIndex() const { return FCustomImageFocusedIndex; }
  void SetCustomImageFocusedIndex(int value);
  int CustomImageDisabledIndex() const { return FCustomImageDisabledIndex; }
  void SetCustomImageDisabledIndex(int value);
  // When set, called in place of the drawing of glyph and caption, with the face already drawn:
  // ARect is the content rectangle, AState the button's state.
  const TkxPaintButtonEvent& OnPaintContent() const { return FOnPaintContent; }
  void SetOnPaintContent(const TkxPaintButtonEvent& e) { FOnPaintContent = e; }
  // Scales positive Margin and Spacing (and the title's indent) with the control's density. Default
  // false, which keeps them in pixels.
  bool ScaleMarginAndSpacing() const { return FScaleMarginAndSpacing; }
  void SetScaleMarginAndSpacing(bool value) { FScaleMarginAndSpacing = value; }
  // The widths the button takes when ShowCaption is set or cleared (scaled with the density); 0
  // (the default) leaves the width as it is.
  int WidthWithCaption() const { return FWidthWithCaption; }
  void SetWidthWithCaption(int value) { FWidthWithCaption = value; }
  int WidthWithoutCaption() const { return FWidthWithoutCaption; }
  void SetWidthWithoutCaption(int value) { FWidthWithoutCaption = value; }
  // Draws the caption; cleared, only the glyph shows. A change applies WidthWithCaption or
  // WidthWithoutCaption. Default true.
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  // When positive, the glyph is centred in a column of this many pixels at the Layout side and the
  // caption starts after it (scaled with the density). Default 0.
  int ImageMargin() const { return FImageMargin; }
  // Accepts only values >= 0.
  void SetImageMargin(int value);
  // Under a custom style the caption takes Font's colour mapped into the style's palette instead of
  // the style's button text colour. Default false.
  bool UseFontColorToStyleColor() const { return FUseFontColorToStyleColor; }
  void SetUseFontColorToStyleColor(bool value);

  // A focused button asks for Enter, which it handles itself (click, toggle or drop-down).
  void Dispatch(vcl::TMessage& message) override;

 protected:
  // A push button as its base class describes it, and the default state while it is Default.
  void DescribeAccessible(vcl::TAccessibleInfo& info) override;
  void UpdateGroup() override;
  void AcceleratorClick() override { ButtonClick(); }
  TkxsCtrlState GetCtrlState() override;
  bool AnimateFocusedState() override { return FCanFocused; }
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;

  bool FActive = false;
  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = 0;
  bool FModalSetting = false;
  int FHotImageIndex = -1;
  int FFocusedImageIndex = -1;
  int FPressedImageIndex = -1;

  std::unique_ptr<TkxButtonColorOptions> FColorOptions;
  vcl::String FTitle;
  std::unique_ptr<vcl::TFont> FTitleFont;
  TkxButtonStyleKind FStyleKind = kxbsPushButton;
  bool FUseGalleryMenuImage = false;
  bool FUseGalleryMenuCaption = false;
  TkxCustomImageCollection* FCustomImages = nullptr;
  int FCustomImageNormalIndex = -1;
  int FCustomImageHotIndex = -1;
  int FCustomImagePressedIndex = -1;
  int FCustomImageFocusedIndex = -1;
  int FCustomImageDisabledIndex = -1;
  TkxPaintButtonEvent FOnPaintContent;
  bool FScaleMarginAndSpacing = false;
  int FWidthWithCaption = 0;
  int FWidthWithoutCaption = 0;
  bool FShowCaption = true;
  int FImageMargin = 0;
  bool FUseFontColorToStyleColor = false;
  // A push button drawn as a tool button while a custom style is in effect.
  bool FToolPushButtonStyle = false;

  void CMDialogKey(vcl::TMessage& message) override;
  void CMFocusChanged(vcl::TMessage& message) override;

 private:
  void ColorOptionsChanged(vcl::TObject* sender);
  void TitleFontChanged(vcl::TObject* sender);

  // ==== Painting: defined in kxButtonPaint.cpp ================================================
 protected:
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;

 private:
  // The face of the style kind over `rect` in a state, returning the caption colour of the
  // kind for the state (focusRect: the face routines' own focus rectangle).
  vcl::TColor DrawFace(vcl::TCanvas* canvas, const vcl::TRect& rect, TkxsCtrlState state,
                       bool focusRect);
  // The custom image of a state over `rect`; false when the collection lacks it.
  bool DrawCustomImage(vcl::TCanvas* canvas, const vcl::TRect& rect, TkxsCtrlState state);
  int CustomImageIndex(TkxsCtrlState state) const;
  // ==== end of painting ========================================================================
};

}  // namespace kx
