// The status bar wrappers over the native "msctls_statusbar32" class: TStatusPanel (one panel:
// text, width, alignment, bevel, owner-drawn style), TStatusPanels (the bar's collection) and
// TStatusBar (panels or a simple text, the size grip, the hint font, owner drawing on Canvas).
#pragma once
#include <memory>

#include "host/classes/Collection.h"
#include "host/vcl/Controls.h"

namespace vcl {

class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };
constexpr TEnumNames EnumNames(TStatusPanelStyle) { return {u"TStatusPanelStyle", u"psText psOwnerDraw"}; }
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
constexpr TEnumNames EnumNames(TStatusPanelBevel) {
  return {u"TStatusPanelBevel", u"pbNone pbLowered pbRaised"};
}

class TStatusPanel : public TCollectionItem {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}

  const String& Text() const { return FText; }
  void SetText(StringView v);
  // The width at the bar's density. Negative widths are kept at 0.
  int Width() const { return FWidth; }
  void SetWidth(int v);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel v);
  TStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TStatusPanelStyle v);

  void Assign(TPersistent* source) override;
  String DisplayName() const override;

 private:
  String FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  TStatusPanelStyle FStyle = psText;
};

class TStatusPanels : public TCollection {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TStatusPanels(TStatusBar* bar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TStatusBar* FStatusBar;
};

class TCanvas;
using TDrawPanelEvent = TEvent<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

// A bar along the form's bottom edge. Its panels run from the left (from the right when the
// bar reads right to left); the last one reaches the far edge. SimplePanel shows SimpleText
// across the whole bar instead, keeping the panels' texts.
class TStatusBar : public TWinControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TStatusBar(TComponent* owner);
  ~TStatusBar() override;

  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* v) { FPanels->Assign(v); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool v);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(StringView v);
  // The grip shows only on a form the user can size.
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool v);
  // The screen's hint font, followed as it changes.
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool v);
  // Shows the application's hint (in the simple text or the first panel) unless OnHint takes it.
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool v) { FAutoHint = v; }
  // Shows `hint` as AutoHint would; answers false when AutoHint is off.
  bool ShowHintText(StringView hint);
  TCanvas* Canvas() const;

  TNotifyEvent OnHint;
  TDrawPanelEvent OnDrawPanel;

  void Dispatch(TMessage& message) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;

  // The native bar's parts, texts and simple mode from the panels.
  void UpdatePanels();

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void CMFontChanged(TMessage& message) override;
  // Draws an owner-drawn panel: OnDrawPanel on Canvas, bound to the item's DC meanwhile.
  virtual void DrawPanel(TStatusPanel* panel, const TRect& rect);
  void SyncToSystemFont();

 private:
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
  bool GripWanted() const;

  std::unique_ptr<TStatusPanels> FPanels;
  std::unique_ptr<TCanvas> FCanvas;
  String FSimpleText;
  bool FSimplePanel = false;
  bool FSizeGrip = true;
  bool FUseSystemFont = true;
  bool FAutoHint = false;
  bool FSettingSystemFont = false;
};

void RegisterStatusBarClasses();

}  // namespace vcl
