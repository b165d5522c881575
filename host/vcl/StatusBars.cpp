// TStatusPanel, TStatusPanels and TStatusBar over the native "msctls_statusbar32" class.
//
// The panels are the stored truth: every change of a panel, of the simple text or of the bar's
// width writes the native parts again (right edges from the widths, the last one to the edge;
// alignment as leading tabs; the bevel and owner drawing as text types). An owner-drawn panel
// carries its index as item data, read again when it is drawn, so a handler that deletes
// panels never leaves a stale pointer behind.
#include "host/vcl/StatusBars.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/CanvasBinding.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ControlMessages.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Screen.h"
#include "host/win/ctl/OwnerDraw.h"
#include "host/win/ctl/StatusBar.h"

namespace vcl {

// ---- TStatusPanel -------------------------------------------------------------------------------

const TClass TStatusPanel::Class = TClass::Define<TStatusPanel, TCollectionItem>(u"TStatusPanel", [](auto& c) {
  using T = TStatusPanel;
  c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
  c.Property(u"Bevel", &T::Bevel, &T::SetBevel).Default(pbLowered);
  c.Property(u"Style", &T::Style, &T::SetStyle).Default(psText);
  c.Property(u"Text", &T::Text, &T::SetText);
  c.Property(u"Width", &T::Width, &T::SetWidth);
});

void TStatusPanel::SetText(StringView v) {
  if (v == FText) return;
  FText = String(v);
  Changed(false);
}

// A negative width is kept as 0, so running edges never step back.
void TStatusPanel::SetWidth(int v) {
  v = std::max(v, 0);
  if (v == FWidth) return;
  FWidth = v;
  // Width calls Changed(true) and the other setters Changed(false). Either way the collection's
  // Update below rewrites every native part, whatever the item.
  Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel v) {
  if (v == FBevel) return;
  FBevel = v;
  Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  Changed(false);
}

// All five fields are copied before a single Changed, so the bar is rewritten once and not once
// per field.
void TStatusPanel::Assign(TPersistent* source) {
  if (auto* p = dynamic_cast<TStatusPanel*>(source)) {
    FText = p->FText;
    FWidth = p->FWidth;
    FAlignment = p->FAlignment;
    FBevel = p->FBevel;
    FStyle = p->FStyle;
    Changed(true);
    return;
  }
  TCollectionItem::Assign(source);
}

String TStatusPanel::DisplayName() const { return FText.empty() ? TCollectionItem::DisplayName() : FText; }

// ---- TStatusPanels ------------------------------------------------------------------------------

const TClass TStatusPanels::Class = TClass::Define<TStatusPanels, TCollection>(u"TStatusPanels");

TStatusPanels::TStatusPanels(TStatusBar* bar) : TCollection(&TStatusPanel::Class), FStatusBar(bar) {}

TPersistent* TStatusPanels::GetOwner() const { return FStatusBar; }

// The item is ignored: any change rewrites all parts.
void TStatusPanels::Update(TCollectionItem*) { FStatusBar->UpdatePanels(); }

// ---- TStatusBar ---------------------------------------------------------------------------------

const TClass TStatusBar::Class = TClass::Define<TStatusBar, TWinControl>(u"TStatusBar", [](auto& c) {
  using T = TStatusBar;
  c.Property(u"AutoHint", &T::AutoHint, &T::SetAutoHint).Default(false);
  c.Property(u"Panels", &T::Panels, &T::SetPanels);
  c.Property(u"SimplePanel", &T::SimplePanel, &T::SetSimplePanel).Default(false);
  c.Property(u"SimpleText", &T::SimpleText, &T::SetSimpleText);
  c.Property(u"SizeGrip", &T::SizeGrip, &T::SetSizeGrip).Default(true);
  c.Property(u"UseSystemFont", &T::UseSystemFont, &T::SetUseSystemFont).Default(true);
  c.Property(u"OnDrawPanel", &T::OnDrawPanel);
  c.Property(u"OnHint", &T::OnHint);
  c.Inherited(u"Align").Default(alBottom);
});

TStatusBar::TStatusBar(TComponent* owner)
    : TWinControl(owner), FPanels(std::make_unique<TStatusPanels>(this)), FCanvas(std::make_unique<TCanvas>()) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FWidth = 150;
  FHeight = 19;
  FAlign = alBottom;
  FColor = clBtnFace;
  FParentColor = false;
  // Starts in the hint font; CMFontChanged later turns UseSystemFont off if any other font is set.
  SyncToSystemFont();
}

TStatusBar::~TStatusBar() = default;

TCanvas* TStatusBar::Canvas() const { return FCanvas.get(); }

LRESULT TStatusBar::Send(UINT msg, WPARAM wp, LPARAM lp) const {
  return SendMessageW(HandleIfAllocated(), msg, wp, lp);
}

// A grip is drawn only when asked for and the parent is a form with a sizeable border or a
// sizeable tool window.
bool TStatusBar::GripWanted() const {
  if (!FSizeGrip) return false;
  auto* form = dynamic_cast<TCustomForm*>(Parent());
  if (!form) return false;
  TFormBorderStyle b = form->BorderStyle();
  return b == bsSizeable || b == bsSizeToolWin;
}

void TStatusBar::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"msctls_statusbar32");
  // These flags leave position and size to the VCL's alignment instead of the native control's.
  p.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
  if (GripWanted()) p.Style |= SBARS_SIZEGRIP;
  if (UseRightToLeftAlignment()) p.ExStyle |= WS_EX_LAYOUTRTL;  // the panels run from the right
}

void TStatusBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdatePanels();
}

void TStatusBar::Loaded() {
  TWinControl::Loaded();
  if (FUseSystemFont) SyncToSystemFont();
  UpdatePanels();
}

void TStatusBar::UpdatePanels() {
  // Skipped without a handle or while loading; CreateWnd and Loaded call it again.
  if (!HandleAllocated() || ComponentState().Contains(csLoading)) return;
  HWND h = HandleIfAllocated();
  // The right edges from the widths; the last panel reaches the edge.
  int n = std::min(FPanels->Count(), kStatusMaxParts);
  // At least one part always exists, so with no panels a single empty part spans the bar. Example:
  // widths 50, 80, 30 give edges {50, 130, -1}, and -1 carries the last part to the right edge.
  std::vector<int> edges(size_t(std::max(n, 1)), -1);
  int x = 0;
  for (int i = 0; i + 1 < n; ++i) {
    x += FPanels->Items(i)->Width();
    edges[size_t(i)] = x;
  }
  SendMessageW(h, SB_SETPARTS, WPARAM(edges.size()), reinterpret_cast<LPARAM>(edges.data()));
  if (n == 0) SendMessageW(h, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u""));
  for (int i = 0; i < n; ++i) {
    TStatusPanel* p = FPanels->Items(i);
    WPARAM type = p->Bevel() == pbNone ? SBT_NOBORDERS : p->Bevel() == pbRaised ? SBT_POPOUT : 0;
    if (p->Style() == psOwnerDraw) {
      // The index, not a pointer, goes as the item data that CN_DRAWITEM reads back.
      SendMessageW(h, SB_SETTEXTW, WPARAM(i) | type | SBT_OWNERDRAW, LPARAM(i));
      continue;
    }
    // The native bar centres text after one tab and right-aligns it after two.
    String text = p->Alignment() == taCenter ? u"\t" : p->Alignment() == taRightJustify ? u"\t\t" : u"";
    text += p->Text();
    SendMessageW(h, SB_SETTEXTW, WPARAM(i) | type, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // The simple text is rewritten each time, so it survives the window being recreated.
  SendMessageW(h, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(FSimpleText.c_str()));
  SendMessageW(h, SB_SIMPLE, FSimplePanel ? 1 : 0, 0);
}

void TStatusBar::SetSimplePanel(bool v) {
  if (v == FSimplePanel) return;
  FSimplePanel = v;
  // Without a handle only the field changes, and UpdatePanels writes it once the window exists.
  Send(SB_SIMPLE, v ? 1 : 0);
}

void TStatusBar::SetSimpleText(StringView v) {
  if (v == FSimpleText) return;
  FSimpleText = String(v);
  Send(SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(FSimpleText.c_str()));
}

void TStatusBar::SetSizeGrip(bool v) {
  if (v == FSizeGrip) return;
  FSizeGrip = v;
  // SBARS_SIZEGRIP is set only at creation, so the window is recreated.
  RecreateWnd();
}

void TStatusBar::SetUseSystemFont(bool v) {
  if (v == FUseSystemFont) return;
  FUseSystemFont = v;
  if (v) SyncToSystemFont();
}

void TStatusBar::SyncToSystemFont() {
  if (!FUseSystemFont) return;
  // The flag tells CMFontChanged that this change is not a font of the control's own; TFinally
  // clears it even if assigning raises.
  FSettingSystemFont = true;
  TFinally done([this] { FSettingSystemFont = false; });
  TFont* hint = Screen->HintFont();
  Font()->Assign(hint);
  // The height is rescaled from the hint font's density to the control's. Example: height -12 at
  // 96 dpi becomes -18 at 144.
  Font()->SetHeight(MulDiv(hint->Height(), CurrentPPI(), hint->PixelsPerInch()));
}

void TStatusBar::CMFontChanged(TMessage& m) {
  TWinControl::CMFontChanged(m);
  if (!FSettingSystemFont) FUseSystemFont = false;  // a font of its own
}

bool TStatusBar::ShowHintText(StringView hint) {
  if (!FAutoHint) return false;
  // Shown in the simple text when the bar is simple or has no panels, otherwise in the first
  // panel.
  if (FSimplePanel || FPanels->Count() == 0) SetSimpleText(hint);
  else FPanels->Items(0)->SetText(hint);
  return true;
}

void TStatusBar::ChangeScale(int M, int D, bool isDpiChange) {
  {
    // Scaling the hint font keeps it the system font.
    bool was = FSettingSystemFont;
    // A system font rescaled by the base class must not count as a font of the control's own; the
    // earlier flag comes back afterwards.
    FSettingSystemFont = FUseSystemFont;
    TFinally restore([this, was] { FSettingSystemFont = was; });
    TWinControl::ChangeScale(M, D, isDpiChange);
  }
  // Equal or non-positive factors leave the widths alone.
  if (M == D || M <= 0 || D <= 0) return;
  // The widths change between BeginUpdate and EndUpdate. Example: 100 with M 144 and D 96 becomes
  // 150.
  FPanels->BeginUpdate();
  TFinally done([this] { FPanels->EndUpdate(); });
  for (int i = 0; i < FPanels->Count(); ++i) {
    TStatusPanel* p = FPanels->Items(i);
    p->SetWidth(MulDiv(p->Width(), M, D));
  }
}

void TStatusBar::DrawPanel(TStatusPanel* panel, const TRect& rect) {
  if (OnDrawPanel) OnDrawPanel(this, panel, rect);
  else FCanvas->FillRect(rect);
}

void TStatusBar::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
      // Set first so the item counts as drawn even when nothing is painted.
      m.Result = 1;
      if (!d) return;
      // The index travels as item data; a panel deleted meanwhile draws nothing.
      int index = int(d->itemData);
      if (index < 0 || index >= FPanels->Count()) return;
      TCanvasBinding binding(FCanvas.get(), d->hDC);  // unbound even when the handler raises
      FCanvas->Font()->SetPixelsPerInch(CurrentPPI());
      FCanvas->Font()->Assign(Font());
      FCanvas->Brush()->SetColor(Color());
      DrawPanel(FPanels->Items(index), d->rcItem);
      return;
    }
    case WM_SIZE: {
      // The inherited handling may destroy the bar; only a living bar rewrites its parts for the
      // new size.
      TDestroyCheck alive(this);
      TWinControl::Dispatch(m);
      if (alive.Destroyed()) return;
      UpdatePanels();
      return;
    }
    case CM_APPHINT: {
      // The application's hint: OnHint takes it, else AutoHint shows it.
      auto* hint = reinterpret_cast<const String*>(m.LParam);
      // Result stays 0 when AutoHint is off or no hint came. Otherwise OnHint, which receives only
      // the sender, takes priority over showing the text, and Result 1 reports the hint handled.
      m.Result = 0;
      if (!hint || !FAutoHint) return;
      if (OnHint) OnHint(this);
      else ShowHintText(*hint);
      m.Result = 1;
      return;
    }
    default: TWinControl::Dispatch(m); return;
  }
}

void RegisterStatusBarClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The base control classes are registered before the status bar, all only once.
    RegisterControlClasses();
    RegisterClasses({&TStatusBar::Class});
  });
}

}  // namespace vcl
