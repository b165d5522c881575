// Caption buttons and tabs of a styled form: the stored items (TkxNCButtonItem in
// TkxNCButtonItems, TkxNCTabItem in TkxNCTabItems) and the run-time objects the form style hook
// places in the caption, measures, draws and feeds with caption mouse input
// (TkxNCObject, TkxNCButtonObject, TkxNCTabObject).
#pragma once
#include <memory>

#include "host/classes/Collection.h"
#include "host/classes/Sets.h"
#include "host/gdi/Types.h"

namespace vcl {
class TCanvas;
class TPopupMenu;
}  // namespace vcl

namespace kx {

class TkxStyledForm;
class TkxNCButtonItem;
class TkxNCTabItem;

// The face of a caption button: a push or tool button face always, or only while hot or pressed
// (the Transparent kinds), no face at all, or a link (underlined while hot).
enum TkxNCButtonStyle {
  kxncPushButton,
  kxncToolButton,
  kxncPushButtonTransparent,
  kxncToolButtonTransparent,
  kxncTransparent,
  kxncLink
};
// The names under which caption button faces are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxNCButtonStyle) {
  return {u"TkxNCButtonStyle",
          u"kxncPushButton kxncToolButton kxncPushButtonTransparent kxncToolButtonTransparent "
          u"kxncTransparent kxncLink"};
}
// The end of the caption a button sits at: after the icon, or before the system buttons.
enum TkxNCButtonPosition { kxbpLeft, kxbpRight };
// The names under which caption button positions are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxNCButtonPosition) {
  return {u"TkxNCButtonPosition", u"kxbpLeft kxbpRight"};
}

// Replaces the whole drawing of caption button AIndex in ARect, given its hover, pressed and
// dropped-down state.
using TkxPaintNCButtonEvent = vcl::TEvent<void(int AIndex, vcl::TCanvas* ACanvas, const vcl::TRect& ARect,
                                               bool AMouseIn, bool ADown, bool ADroppedDown)>;
// Called after the face of caption button AIndex is drawn, before its content: it may change the
// canvas font and ARect, or draw the content itself and set AHandled.
using TkxPaintParamsNCButtonEvent =
    vcl::TEvent<void(int AIndex, vcl::TCanvas* ACanvas, const vcl::TRect& ARect, bool AMouseIn, bool ADown,
                     bool ADroppedDown, bool& AHandled)>;
// The pointer entered or left caption item AIndex.
using TkxNCMouseEvent = vcl::TEvent<void(int AIndex)>;
// A mouse button went down or up, or the pointer moved, over caption item AIndex (X, Y in window
// coordinates).
using TkxNCMouseXYEvent = vcl::TEvent<void(int AIndex, int X, int Y)>;
// The drop-down of caption button AIndex closed, with or without acceptance.
using TkxNCButtonCloseUpEvent = vcl::TEvent<void(int AIndex, bool AAcceptChanges)>;
// A custom drop-down caption button AIndex was pressed: the application opens its window at screen
// point (X, Y), the button's bottom-left corner.
using TkxNCButtonDropDownEvent = vcl::TEvent<void(int AIndex, int X, int Y)>;
// Replaces the whole drawing of caption tab AIndex in ARect, given its hover and active state.
using TkxPaintNCTabEvent = vcl::TEvent<void(int AIndex, vcl::TCanvas* ACanvas, const vcl::TRect& ARect,
                                            bool AMouseIn, bool AActive)>;
// Called after the face of caption tab AIndex is drawn, before its content: it may change the
// canvas font and ARect, or draw the content itself and set AHandled.
using TkxPaintParamsNCTabEvent = vcl::TEvent<void(int AIndex, vcl::TCanvas* ACanvas, const vcl::TRect& ARect,
                                                  bool AMouseIn, bool AActive, bool& AHandled)>;

// ---- run-time objects ----------------------------------------------------------------------------
// What the caption hook handles: a rectangle in window coordinates (set at each layout; empty
// when the object did not fit) and the mouse state.
class TkxNCObject : public vcl::TObject {
 public:
  // The object of the item `parent`, not yet placed.
  explicit TkxNCObject(vcl::TCollectionItem* parent) : Parent(parent) {}
  ~TkxNCObject() override;

  // The styled form whose caption shows the object; nullptr when none.
  virtual TkxStyledForm* OwnerStyledForm() const { return nullptr; }
  // The width the object needs, at least `AWidth` (the proposal of the layout).
  virtual int MeasureWidth(int AWidth, vcl::TCanvas* ACanvas);
  // Caption mouse input from the form's style hook, in window coordinates; the base class keeps the
  // pressed and hover flags.
  virtual void MouseDown(int X, int Y);
  virtual void MouseUp(int X, int Y);
  virtual void MouseMove(int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // Paints the object in ObjectRect on the caption's canvas; nothing in the base class.
  virtual void Draw(vcl::TCanvas* ACanvas);
  // Repaints the caption (through the item's Changed).
  virtual void Invalidate();
  // Repaints only the object's rectangle: its hover, press or drop-down state changed.
  void InvalidateState();
  // The styled form's border scale (1 without a styled form), and a distance given at 100 %
  // at that scale.
  double Scale() const;
  int Scaled(int value) const;

  // The item the object shows.
  vcl::TCollectionItem* Parent;
  // Whether the pointer is over the object.
  bool FMouseIn = false;
  // Whether a mouse button is held on the object.
  bool FDown = false;
  // Where the object lies, in window coordinates (empty when it did not fit in the caption).
  vcl::TRect ObjectRect;
};

// The run-time side of a caption button: measures its content, draws its face, content and
// drop-down arrow, and turns caption mouse input into clicks, group presses and drop-downs.
class TkxNCButtonObject : public TkxNCObject {
 public:
  // The object of `item`.
  explicit TkxNCButtonObject(TkxNCButtonItem* item);
  TkxStyledForm* OwnerStyledForm() const override;
  int MeasureWidth(int AWidth, vcl::TCanvas* ACanvas) override;
  void MouseDown(int X, int Y) override;
  void MouseUp(int X, int Y) override;
  void MouseMove(int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Draw(vcl::TCanvas* ACanvas) override;
  // The drop-down form this button opened closed (or its menu returned).
  void CloseUp(bool AAcceptChanges);

  // The part at the right that opens the drop-down of a split button (round(s x 17)), and the
  // arrow part of a plain drop-down button (round(s x 13)).
  int SplitPartWidth() const;
  int DropDownPartWidth() const;
  // Whether the button has a PopupMenu or a CustomDropDown.
  bool HasDropDown() const;

  // The item the object shows.
  TkxNCButtonItem* ButtonItem;
  // Whether the button's drop-down is open.
  bool FDroppedDown = false;
  // Set by a press on a down AllowAllUp group button: its release puts it up.
  bool FAllowAllUpCheck = false;

 private:
  // Opens the button's menu or custom drop-down; true when it did (the press is then over).
  bool OpenDropDown(int X, int Y);
  void ShowHint(bool show);
};

// The run-time side of a caption tab: measures and draws it; a press makes it the form's active
// tab.
class TkxNCTabObject : public TkxNCObject {
 public:
  // The object of `item`.
  explicit TkxNCTabObject(TkxNCTabItem* item);
  TkxStyledForm* OwnerStyledForm() const override;
  int MeasureWidth(int AWidth, vcl::TCanvas* ACanvas) override;
  void MouseDown(int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Draw(vcl::TCanvas* ACanvas) override;
  // Whether the tab is the form's active tab (TkxStyledForm::TabIndex).
  bool IsActive() const;

  // The item the object shows.
  TkxNCTabItem* TabItem;
};

// ---- button items -------------------------------------------------------------------------------
// A button in the caption of a styled form (TkxStyledForm::Buttons): caption and image, a push,
// tool or link face, a group with Down state, and a menu or custom drop-down, whole or split. Every
// change repaints the caption.
class TkxNCButtonItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A visible, enabled transparent tool button at the left, sized to its content, added to
  // `collection`.
  explicit TkxNCButtonItem(vcl::TCollection* collection);
  ~TkxNCButtonItem() override;
  // From another TkxNCButtonItem: its look, size, margins, position, menu, drop-down kind and hint;
  // not AllowAllUp, Down, GroupIndex, ContentMargin or the events.
  void Assign(vcl::TPersistent* source) override;
  // The styled form whose caption shows the button; nullptr when the item is not in one.
  TkxStyledForm* StyledForm() const;

  // Lets a down group button go up again when pressed, leaving none of its group down. Default
  // false.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  // The image of the form's ButtonImages drawn before the caption; the hot and pressed indexes
  // replace it in those states (-1 keeps ImageIndex). -1 by default.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  int HotImageIndex() const { return FHotImageIndex; }
  void SetHotImageIndex(int v);
  int PressedImageIndex() const { return FPressedImageIndex; }
  void SetPressedImageIndex(int v);
  // True releases every other button of the same group (0 included) without their repaint.
  bool Down() const { return FDown; }
  void SetDown(bool v);
  // A disabled button is drawn disabled. Default true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  // Buttons with the same positive GroupIndex act as radio buttons: a press puts one Down and the
  // others up. 0 (the default) for a plain button.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int v);
  // Whether the caption shows the button. Default true.
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // A menu dropped below the button when it is pressed (its arrow part, on a split button);
  // free-notified. nullptr for none.
  vcl::TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(vcl::TPopupMenu* v);
  // The button's text, on one line.
  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& v);
  // Divides a button with a drop-down into a main part, which clicks, and an arrow part, which
  // opens the drop-down. Default false.
  bool SplitButton() const { return FSplitButton; }
  void SetSplitButton(bool v);
  // The button's face (see TkxNCButtonStyle). Default kxncToolButtonTransparent.
  TkxNCButtonStyle Style() const { return FStyle; }
  void SetStyle(TkxNCButtonStyle v);
  // The button's size in pixels at 100 %: width 0 (the default) fits the content and is at
  // least as wide as high. Width, Height, Spacing and ContentMargin below 0 are taken as 0,
  // Margin below -1 as -1.
  int Width() const { return FWidth; }
  void SetWidth(int v);
  // 0 (the default) fills the caption's height less MarginTop and MarginBottom.
  int Height() const { return FHeight; }
  void SetHeight(int v);
  // Space in pixels at 100 % around the button: left and right from its neighbours, top and bottom
  // from the caption's edges. Defaults 0, 2, 0 and 2.
  int MarginLeft() const { return FMarginLeft; }
  void SetMarginLeft(int v);
  int MarginTop() const { return FMarginTop; }
  void SetMarginTop(int v);
  int MarginRight() const { return FMarginRight; }
  void SetMarginRight(int v);
  int MarginBottom() const { return FMarginBottom; }
  void SetMarginBottom(int v);
  // The end of the caption the button sits at. Default kxbpLeft.
  TkxNCButtonPosition Position() const { return FPosition; }
  void SetPosition(TkxNCButtonPosition v);
  // The gap between image and caption, in pixels at 100 %. Default 5.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v);
  // The distance from the button's edge to its content; -1 (the default) centres it.
  int Margin() const { return FMargin; }
  void SetMargin(int v);
  // Extra room in pixels at 100 % on both sides of the content when the width is measured. Default
  // 0.
  int ContentMargin() const { return FContentMargin; }
  void SetContentMargin(int v);
  // Makes the button a drop-down button without a menu: a press fires OnDropDown and the
  // application opens its window (TkxStyledForm::DropDown) and ends it with TkxStyledForm::CloseUp.
  // Default false.
  bool CustomDropDown() const { return FCustomDropDown; }
  void SetCustomDropDown(bool v);
  // The text the form's hint component shows while the pointer rests over the button.
  const vcl::String& Hint() const { return FHint; }
  void SetHint(const vcl::String& v) { FHint = v; }

  // Replaces the button's drawing.
  TkxPaintNCButtonEvent OnPaint;
  // Adjusts or replaces the content's drawing after the face.
  TkxPaintParamsNCButtonEvent OnGetPaintParams;
  // Fired (Sender: the button's object) on a release over a plain button, a press of a group
  // button, or a press that opens a whole (not split) drop-down.
  vcl::TNotifyEvent OnClick;
  // Mouse events of the button (see TkxNCMouseEvent and TkxNCMouseXYEvent).
  ///@{
  TkxNCMouseEvent OnMouseEnter;
  TkxNCMouseEvent OnMouseLeave;
  TkxNCMouseXYEvent OnMouseUp;
  TkxNCMouseXYEvent OnMouseDown;
  TkxNCMouseXYEvent OnMouseMove;
  ///@}
  // Fired when the button's drop-down closed.
  TkxNCButtonCloseUpEvent OnCloseUp;
  // Fired when a CustomDropDown button opens its drop-down.
  TkxNCButtonDropDownEvent OnDropDown;

  // The run-time object the caption hook places and draws.
  std::unique_ptr<TkxNCButtonObject> NCObject;

 private:
  template <class T>
  void Set(T& field, const T& v) {
    if (field == v) return;
    field = v;
    Changed(false);
  }

  bool FAllowAllUp = false;
  int FImageIndex = -1, FHotImageIndex = -1, FPressedImageIndex = -1;
  bool FDown = false;
  bool FEnabled = true;
  int FGroupIndex = 0;
  bool FVisible = true;
  vcl::TPopupMenu* FPopupMenu = nullptr;
  vcl::String FCaption;
  bool FSplitButton = false;
  TkxNCButtonStyle FStyle = kxncToolButtonTransparent;
  int FWidth = 0, FHeight = 0;
  int FMarginLeft = 0, FMarginTop = 2, FMarginRight = 0, FMarginBottom = 2;
  TkxNCButtonPosition FPosition = kxbpLeft;
  int FSpacing = 5;
  int FMargin = -1;
  int FContentMargin = 0;
  bool FCustomDropDown = false;
  vcl::String FHint;
};

// The caption buttons of a styled form; a change lays the caption out again.
class TkxNCButtonItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // The empty collection of `form`'s caption buttons.
  explicit TkxNCButtonItems(TkxStyledForm* form);
  // Appends a button, inserts one before position `index`, or answers the one at `index`
  // (EListError when out of range).
  TkxNCButtonItem* Add() { return static_cast<TkxNCButtonItem*>(vcl::TCollection::Add()); }
  TkxNCButtonItem* Insert(int index) { return static_cast<TkxNCButtonItem*>(vcl::TCollection::Insert(index)); }
  TkxNCButtonItem* Items(int index) const { return static_cast<TkxNCButtonItem*>(vcl::TCollection::Items(index)); }
  // The styled form, for the streaming system's names.
  vcl::TPersistent* GetOwner() const override;
  // The styled form the buttons belong to.
  TkxStyledForm* StyledForm() const { return FStyledForm; }

 protected:
  void Update(vcl::TCollectionItem* item) override;
  void Notify(vcl::TCollectionItem* item, vcl::TCollectionNotification action) override;

 private:
  TkxStyledForm* FStyledForm;
};

// ---- tab items ------------------------------------------------------------------------------------
// A tab in the caption of a styled form (TkxStyledForm::Tabs): caption and image; a press makes it
// the form's active tab. Every change repaints the caption.
class TkxNCTabItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A visible, enabled tab sized to its content, added to `collection`.
  explicit TkxNCTabItem(vcl::TCollection* collection);
  ~TkxNCTabItem() override;
  // From another TkxNCTabItem: image, caption, Visible, Enabled, size, MarginTop, Spacing and hint;
  // not ContentMargin or the events.
  void Assign(vcl::TPersistent* source) override;
  // The styled form whose caption shows the tab; nullptr when the item is not in one.
  TkxStyledForm* StyledForm() const;

  // The image of the form's TabImages drawn before the caption; -1 (the default) for none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  // The tab's text, on one line.
  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& v);
  // A disabled tab is drawn disabled. Default true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  // Whether the caption shows the tab. Default true.
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // The tab's size in pixels at 100 % (below 0 taken as 0): width 0 (the default) fits the content,
  // height 0 fills the caption below MarginTop.
  int Width() const { return FWidth; }
  void SetWidth(int v);
  int Height() const { return FHeight; }
  void SetHeight(int v);
  // The space above the tab, in pixels at 100 %. Default 3.
  int MarginTop() const { return FMarginTop; }
  void SetMarginTop(int v);
  // Extra room in pixels at 100 % on both sides of the content when the width is measured. Default
  // 0.
  int ContentMargin() const { return FContentMargin; }
  void SetContentMargin(int v);
  // The gap between image and caption, in pixels at 100 %. Default 5.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v);
  // The text the form's hint component shows while the pointer rests over the tab.
  const vcl::String& Hint() const { return FHint; }
  void SetHint(const vcl::String& v) { FHint = v; }

  // Replaces the tab's drawing.
  TkxPaintNCTabEvent OnPaint;
  // Adjusts or replaces the content's drawing after the face.
  TkxPaintParamsNCTabEvent OnGetPaintParams;
  // Fired (Sender: the tab's object) when a press makes the tab active, before the form's
  // OnTabChanged.
  vcl::TNotifyEvent OnClick;
  // Mouse events of the tab (see TkxNCMouseEvent and TkxNCMouseXYEvent).
  ///@{
  TkxNCMouseEvent OnMouseEnter;
  TkxNCMouseEvent OnMouseLeave;
  TkxNCMouseXYEvent OnMouseUp;
  TkxNCMouseXYEvent OnMouseDown;
  TkxNCMouseXYEvent OnMouseMove;
  ///@}

  // The run-time object the caption hook places and draws.
  std::unique_ptr<TkxNCTabObject> NCObject;

 private:
  template <class T>
  void Set(T& field, const T& v) {
    if (field == v) return;
    field = v;
    Changed(false);
  }
  int FImageIndex = -1;
  vcl::String FCaption;
  bool FEnabled = true, FVisible = true;
  int FWidth = 0, FHeight = 0, FMarginTop = 3, FContentMargin = 0, FSpacing = 5;
  vcl::String FHint;
};

// The caption tabs of a styled form; a change lays the caption out again.
class TkxNCTabItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // The empty collection of `form`'s caption tabs.
  explicit TkxNCTabItems(TkxStyledForm* form);
  // Appends a tab, inserts one before position `index`, or answers the one at `index` (EListError
  // when out of range).
  TkxNCTabItem* Add() { return static_cast<TkxNCTabItem*>(vcl::TCollection::Add()); }
  TkxNCTabItem* Insert(int index) { return static_cast<TkxNCTabItem*>(vcl::TCollection::Insert(index)); }
  TkxNCTabItem* Items(int index) const { return static_cast<TkxNCTabItem*>(vcl::TCollection::Items(index)); }
  // The styled form, for the streaming system's names.
  vcl::TPersistent* GetOwner() const override;
  // The styled form the tabs belong to.
  TkxStyledForm* StyledForm() const { return FStyledForm; }

 protected:
  void Update(vcl::TCollectionItem* item) override;
  void Notify(vcl::TCollectionItem* item, vcl::TCollectionNotification action) override;

 private:
  TkxStyledForm* FStyledForm;
};

}  // namespace kx
