// The bases of the advanced controls: TkxAdvancedCustomControl (a 2-pixel border, a background
// of colour, form background or the parent's image, wallpaper and custom images, the selection
// options its descendants paint with, and a content-drawing hook) and
// TkxAdvancedScrollingControl (its own scroll bars, made while needed, and touch panning).
#pragma once
#include <memory>

#include "controls/kxCustomControl.h"
#include "draw/kxStates.h"

namespace vcl {
class TScrollBar;
}  // namespace vcl

namespace kx {

class TkxCustomImageCollection;
class TkxPanel;

// The frame of an advanced control: the style's edit frame (kBorderWidth pixels), or none.
enum TkxBorderStyle { kxbsSingle, kxbsNone };
// The names under which advanced frames are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxBorderStyle) {
  return {u"TkxBorderStyle", u"kxbsSingle kxbsNone"};
}
// The background of an advanced control: its Color (the style's edit colour under a custom style),
// the styled form background, or the parent's picture.
enum TkxBackgroundStyle { kxbgsColor, kxbgsFormBackground, kxbgsTransparent };
// The names under which advanced backgrounds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxBackgroundStyle) {
  return {u"TkxBackgroundStyle", u"kxbgsColor kxbgsFormBackground kxbgsTransparent"};
}
// How the advanced controls mark a selected item: the style's selection, SelectionColor, a glow
// around the text (SelectionGlow), an image of CustomImages, or that image with the glow.
enum TkxAdvancedSelectionStyle {
  kxastStyled, kxastColor, kxastGlow, kxastCustomImage, kxastCustomImageWithGlow
};
// The names under which selection looks are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxAdvancedSelectionStyle) {
  return {u"TkxAdvancedSelectionStyle",
          u"kxastStyled kxastColor kxastGlow kxastCustomImage kxastCustomImageWithGlow"};
}

// ---- TkxAdvancedCustomControl ------------------------------------------------------------------
// The base of the advanced controls (list box, calendar and the like): a frame, a background of
// colour, form background or parent picture with optional images, and the selection options their
// items share. Subclasses draw in DrawContent.
class TkxAdvancedCustomControl : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // The content inset of the single border on every side.
  static constexpr int kBorderWidth = 2;

  // A framed control on its Color with the styled selection.
  explicit TkxAdvancedCustomControl(vcl::TComponent* owner);
  ~TkxAdvancedCustomControl() override;

  // The frame (see TkxBorderStyle). Default kxbsSingle.
  TkxBorderStyle BorderStyle() const { return FBorderStyle; }
  // Stores, repaints and re-aligns the children (the scrolling control also re-places its
  // bars).
  virtual void SetBorderStyle(TkxBorderStyle value);
  // What lies behind the content: the control's colour, the styled form background, or the parent
  // showing through (see TkxBackgroundStyle).
  TkxBackgroundStyle BackgroundStyle() const { return FBackgroundStyle; }
  // Entering or leaving kxbgsTransparent switches TransparentBackground and takes a fresh
  // capture of the parent's image.
  void SetBackgroundStyle(TkxBackgroundStyle value);
  // The collection of the background, over-content and selection images (free-notified); nullptr
  // for none.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* value);
  // A wallpaper drawn over the background and the custom background image (image WallpaperIndex of
  // the collection; free-notified). A wallpaper drawn solid replaces the background. nullptr or -1
  // (the defaults) for none.
  TkxCustomImageCollection* Wallpapers() const { return FWallpapers; }
  void SetWallpapers(TkxCustomImageCollection* value);
  int WallpaperIndex() const { return FWallpaperIndex; }
  void SetWallpaperIndex(int value);
  // How selected items are marked (see TkxAdvancedSelectionStyle). Default kxastStyled.
  TkxAdvancedSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TkxAdvancedSelectionStyle value);
  // The glow of the glowing selection looks; setting copies the options.
  TkxGlowEffect* SelectionGlow() const { return FSelectionGlow.get(); }
  void SetSelectionGlow(TkxGlowEffect* value) { FSelectionGlow->Assign(value); }
  // Draws a focus rectangle on the selected item while the control has the focus. Default true.
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value);
  // The background and text of the kxastColor selection; clNone (the default background) takes the
  // highlight colours.
  vcl::TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(vcl::TColor value);
  vcl::TColor SelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(vcl::TColor value);
  // Images of CustomImages drawn over the background and over the content; -1 (the defaults) for
  // none.
  int CustomBackgroundImageIndex() const { return FCustomBackgroundImageIndex; }
  void SetCustomBackgroundImageIndex(int value);
  int CustomOverContentImageIndex() const { return FCustomOverContentImageIndex; }
  void SetCustomOverContentImageIndex(int value);
  // The images of CustomImages drawn behind a selected item in the image selection looks, while
  // the control is unfocused and focused; unless both are available the styled selection shows.
  // -1 by default.
  int CustomSelectionImageIndex() const { return FCustomSelectionImageIndex; }
  void SetCustomSelectionImageIndex(int value);
  int CustomFocusedSelectionImageIndex() const { return FCustomFocusedSelectionImageIndex; }
  void SetCustomFocusedSelectionImageIndex(int value);

  // (0, 0, Width, Height), inset by the border width with kxbsSingle.
  virtual void GetContentRect(vcl::TRect& rect) const;
  // The content rectangle GetContentRect gives.
  vcl::TRect ContentRect() const {
    vcl::TRect r;
    GetContentRect(r);
    return r;
  }

 protected:
  virtual bool HasContent() const { return true; }
  virtual void DrawContent(vcl::TCanvas* canvas, const vcl::TRect& rect) {}
  virtual void DrawBorder(vcl::TCanvas* canvas, const vcl::TRect& rect);
  virtual void SelectionGlowChanged();
  // The area the background images and the content take: the content rectangle here.
  virtual vcl::TRect PaintArea() const { return ContentRect(); }
  bool Loading() const;
  bool Designing() const;

  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void AdjustClientRect(vcl::TRect& rect) override;
  void CreateParams(vcl::TCreateParams& params) override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;

  TkxBorderStyle FBorderStyle = kxbsSingle;
  TkxBackgroundStyle FBackgroundStyle = kxbgsColor;
  TkxCustomImageCollection* FCustomImages = nullptr;
  TkxCustomImageCollection* FWallpapers = nullptr;
  int FWallpaperIndex = -1;
  TkxAdvancedSelectionStyle FSelectionStyle = kxastStyled;
  std::unique_ptr<TkxGlowEffect> FSelectionGlow;
  bool FShowFocusRect = true;
  vcl::TColor FSelectionColor = vcl::clNone;
  vcl::TColor FSelectionTextColor = vcl::clHighlightText;
  int FCustomBackgroundImageIndex = -1;
  int FCustomOverContentImageIndex = -1;
  int FCustomSelectionImageIndex = -1;
  int FCustomFocusedSelectionImageIndex = -1;

 private:
  void GlowChanged(vcl::TObject*) { SelectionGlowChanged(); }
  void RepaintIfShown();
};

// ---- TkxAdvancedScrollingControl ---------------------------------------------------------------
// An advanced control with its own scroll bars (made while needed) and touch panning.
class TkxAdvancedScrollingControl : public TkxAdvancedCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A control without scroll bars.
  explicit TkxAdvancedScrollingControl(vcl::TComponent* owner);
  ~TkxAdvancedScrollingControl() override;

  void SetBorderStyle(TkxBorderStyle value) override;
  void BeforeDestruction() override;
  // CM_GESTURE, when OnGesture left it unhandled: the pan gesture's first event (gfBegin) starts
  // a pan at its location, every further one (the last, gfEnd, included) moves it. Handled
  // only while the control has a bar to move.
  void Dispatch(vcl::TMessage& message) override;

  // The vertical and horizontal bars and the grip between them; nullptr while not shown.
  vcl::TScrollBar* VertScrollBar() const { return FVertScrollBar; }
  vcl::TScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
  TkxPanel* ScrollGrip() const { return FScrollGrip; }
  // The thickness of the bars: SM_CYHSCROLL at the control's density, in popup mode at the
  // density of the owning control.
  int ScrollBarSize() const;
  bool PopupMode() const { return FPopupMode; }

  // Touch panning: a pan begins at a point and moves to further points; each move shifts the
  // vertical bar (else the horizontal one) by the distance from the previous point, so the
  // content follows the finger. The pan gesture (CM_GESTURE) drives them.
  void PanBegin(vcl::TPoint p);
  void PanMove(vcl::TPoint p);

 protected:
  virtual void HorzScrollChanged(vcl::TObject* sender) {}
  virtual void VertScrollChanged(vcl::TObject* sender) {}
  // Adds single-finger vertical panning with inertia, and pan and press-and-tap.
  virtual void InitTouch();

  // Makes the vertical bar (hidden while set up, then placed and shown) when it is missing.
  void CreateVertScrollBar();
  void FreeVertScrollBar();
  // Gives the vertical bar its range; the page goes to 0 first when `max` is below it, and is
  // set last.
  void SetVertScrollInfo(int min, int max, int position, int page);
  // Places the bars and the grip in the client rectangle; the grip exists only with both bars.
  void UpdateScrollBars();
  // Frees both bars and the grip.
  void FreeBars();
  vcl::TRect PaintArea() const override;
  void WMSize(vcl::TMessage& message) override;

  vcl::TScrollBar* FHorzScrollBar = nullptr;
  vcl::TScrollBar* FVertScrollBar = nullptr;
  TkxPanel* FScrollGrip = nullptr;
  bool FChangingScrollInfo = false;
  int FTouchBegin = 0;
  int FTouchEnd = 0;
  bool FPopupMode = false;
  // In popup mode, the control whose density the bars follow.
  vcl::TControl* FPopupOwner = nullptr;
};

// Registers the advanced controls' classes for window descriptions (InitializeAdvancedControls
// calls it).
void RegisterAdvancedControlClasses();

}  // namespace kx
