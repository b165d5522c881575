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

enum TkxNCButtonStyle {
  kxncPushButton,
  kxncToolButton,
  kxncPushButtonTransparent,
  kxncToolButtonTransparent,
  kxncTransparent,
  kxncLink
};
constexpr vcl::TEnumNames EnumNames(TkxNCButtonStyle) {
  return {u"TkxNCButtonStyle",
          u"kxncPushButton kxncToolButton kxncPushButtonTransparent kxncToolButtonTransparent "
          u"kxncTransparent kxncLink"};
}
enum TkxNCButtonPosition { kxbpLeft, kxbpRight };
constexpr vcl::TEnumNames EnumNames(TkxNCButtonPosition) {
  return {u"TkxNCButtonPosition", u"kxbpLeft kxbpRight"};
}

using TkxPaintNCButtonEvent = vcl::TEvent<void(int AIndex, vcl::TCanvas* ACanvas, const vcl::TRect& ARect,
                                               bool AMouseIn, bool ADown, bool ADroppedDown)>;
using TkxPaintParamsNCButtonEvent =
    vcl::TEvent<void(int AIndex, vcl::TCanvas* ACanvas, const vcl::TRect& ARect, bool AMouseIn, bool ADown,
                     bool ADroppedDown, bool& AHandled)>;
using TkxNCMouseEvent = vcl::TEvent<void(int AIndex)>;
using TkxNCMouseXYEvent = vcl::TEvent<void(int AIndex, int X, int Y)>;
using TkxNCButtonCloseUpEvent = vcl::TEvent<void(int AIndex, bool AAcceptChanges)>;
using TkxNCButtonDropDownEvent = vcl::TEvent<void(int AIndex, int X, int Y)>;
using TkxPaintNCTabEvent = vcl::TEvent<void(int AIndex, vcl::TCanvas* ACanvas, const vcl::TRect& ARect,
                                            bool AMouseIn, bool AActive)>;
using TkxPaintParamsNCTabEvent = vcl::TEvent<void(int AIndex, vcl::TCanvas* ACanvas, const vcl::TRect& ARect,
                                                  bool AMouseIn, bool AActive, bool& AHandled)>;

// ---- run-time objects ----------------------------------------------------------------------------
// What the caption hook handles: a rectangle in window coordinates (set at each layout; empty
// when the object did not fit) and the mouse state.
class TkxNCObject : public vcl::TObject {
 public:
  explicit TkxNCObject(vcl::TCollectionItem* parent) : Parent(parent) {}
  ~TkxNCObject() override;

  virtual TkxStyledForm* OwnerStyledForm() const { return nullptr; }
  // The width the object needs, at least `AWidth` (the proposal of the layout).
  virtual int MeasureWidth(int AWidth, vcl::TCanvas* ACanvas);
  virtual void MouseDown(int X, int Y);
  virtual void MouseUp(int X, int Y);
  virtual void MouseMove(int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Draw(vcl::TCanvas* ACanvas);
  // Repaints the caption (through the item's Changed).
  virtual void Invalidate();
  // Repaints only the object's rectangle: its hover, press or drop-down state changed.
  void InvalidateState();
  // The styled form's border scale (1 without a styled form), and a distance given at 100 %
  // at that scale.
  double Scale() const;
  int Scaled(int value) const;

  vcl::TCollectionItem* Parent;
  bool FMouseIn = false;
  bool FDown = false;
  vcl::TRect ObjectRect;
};

class TkxNCButtonObject : public TkxNCObject {
 public:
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
  bool HasDropDown() const;

  TkxNCButtonItem* ButtonItem;
  bool FDroppedDown = false;
  bool FAllowAllUpCheck = false;

 private:
  // Opens the button's menu or custom drop-down; true when it did (the press is then over).
  bool OpenDropDown(int X, int Y);
  void ShowHint(bool show);
};

class TkxNCTabObject : public TkxNCObject {
 public:
  explicit TkxNCTabObject(TkxNCTabItem* item);
  TkxStyledForm* OwnerStyledForm() const override;
  int MeasureWidth(int AWidth, vcl::TCanvas* ACanvas) override;
  void MouseDown(int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Draw(vcl::TCanvas* ACanvas) override;
  bool IsActive() const;

  TkxNCTabItem* TabItem;
};

// ---- button items -------------------------------------------------------------------------------
class TkxNCButtonItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxNCButtonItem(vcl::TCollection* collection);
  ~TkxNCButtonItem() override;
  void Assign(vcl::TPersistent* source) override;
  TkxStyledForm* StyledForm() const;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  int HotImageIndex() const { return FHotImageIndex; }
  void SetHotImageIndex(int v);
  int PressedImageIndex() const { return FPressedImageIndex; }
  void SetPressedImageIndex(int v);
  // True releases every other button of the same group (0 included) without their repaint.
  bool Down() const { return FDown; }
  void SetDown(bool v);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  vcl::TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(vcl::TPopupMenu* v);
  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& v);
  bool SplitButton() const { return FSplitButton; }
  void SetSplitButton(bool v);
  TkxNCButtonStyle Style() const { return FStyle; }
  void SetStyle(TkxNCButtonStyle v);
  // Width and Height >= 0, Spacing and ContentMargin >= 0, Margin >= -1 (EPropertyError else).
  int Width() const { return FWidth; }
  void SetWidth(int v);
  int Height() const { return FHeight; }
  void SetHeight(int v);
  int MarginLeft() const { return FMarginLeft; }
  void SetMarginLeft(int v);
  int MarginTop() const { return FMarginTop; }
  void SetMarginTop(int v);
  int MarginRight() const { return FMarginRight; }
  void SetMarginRight(int v);
  int MarginBottom() const { return FMarginBottom; }
  void SetMarginBottom(int v);
  TkxNCButtonPosition Position() const { return FPosition; }
  void SetPosition(TkxNCButtonPosition v);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v);
  int Margin() const { return FMargin; }
  void SetMargin(int v);
  int ContentMargin() const { return FContentMargin; }
  void SetContentMargin(int v);
  bool CustomDropDown() const { return FCustomDropDown; }
  void SetCustomDropDown(bool v);
  const vcl::String& Hint() const { return FHint; }
  void SetHint(const vcl::String& v) { FHint = v; }

  TkxPaintNCButtonEvent OnPaint;
  TkxPaintParamsNCButtonEvent OnGetPaintParams;
  vcl::TNotifyEvent OnClick;
  TkxNCMouseEvent OnMouseEnter;
  TkxNCMouseEvent OnMouseLeave;
  TkxNCMouseXYEvent OnMouseUp;
  TkxNCMouseXYEvent OnMouseDown;
  TkxNCMouseXYEvent OnMouseMove;
  TkxNCButtonCloseUpEvent OnCloseUp;
  TkxNCButtonDropDownEvent OnDropDown;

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

class TkxNCButtonItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  explicit TkxNCButtonItems(TkxStyledForm* form);
  TkxNCButtonItem* Add() { return static_cast<TkxNCButtonItem*>(vcl::TCollection::Add()); }
  TkxNCButtonItem* Insert(int index) { return static_cast<TkxNCButtonItem*>(vcl::TCollection::Insert(index)); }
  TkxNCButtonItem* Items(int index) const { return static_cast<TkxNCButtonItem*>(vcl::TCollection::Items(index)); }
  vcl::TPersistent* GetOwner() const override;
  TkxStyledForm* StyledForm() const { return FStyledForm; }

 protected:
  void Update(vcl::TCollectionItem* item) override;
  void Notify(vcl::TCollectionItem* item, vcl::TCollectionNotification action) override;

 private:
  TkxStyledForm* FStyledForm;
};

// ---- tab items ------------------------------------------------------------------------------------
class TkxNCTabItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxNCTabItem(vcl::TCollection* collection);
  ~TkxNCTabItem() override;
  void Assign(vcl::TPersistent* source) override;
  TkxStyledForm* StyledForm() const;

  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& v);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  int Width() const { return FWidth; }
  void SetWidth(int v);
  int Height() const { return FHeight; }
  void SetHeight(int v);
  int MarginTop() const { return FMarginTop; }
  void SetMarginTop(int v);
  int ContentMargin() const { return FContentMargin; }
  void SetContentMargin(int v);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v);
  const vcl::String& Hint() const { return FHint; }
  void SetHint(const vcl::String& v) { FHint = v; }

  TkxPaintNCTabEvent OnPaint;
  TkxPaintParamsNCTabEvent OnGetPaintParams;
  vcl::TNotifyEvent OnClick;
  TkxNCMouseEvent OnMouseEnter;
  TkxNCMouseEvent OnMouseLeave;
  TkxNCMouseXYEvent OnMouseUp;
  TkxNCMouseXYEvent OnMouseDown;
  TkxNCMouseXYEvent OnMouseMove;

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

class TkxNCTabItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  explicit TkxNCTabItems(TkxStyledForm* form);
  TkxNCTabItem* Add() { return static_cast<TkxNCTabItem*>(vcl::TCollection::Add()); }
  TkxNCTabItem* Insert(int index) { return static_cast<TkxNCTabItem*>(vcl::TCollection::Insert(index)); }
  TkxNCTabItem* Items(int index) const { return static_cast<TkxNCTabItem*>(vcl::TCollection::Items(index)); }
  vcl::TPersistent* GetOwner() const override;
  TkxStyledForm* StyledForm() const { return FStyledForm; }

 protected:
  void Update(vcl::TCollectionItem* item) override;
  void Notify(vcl::TCollectionItem* item, vcl::TCollectionNotification action) override;

 private:
  TkxStyledForm* FStyledForm;
};

}  // namespace kx
