// Scrolling containers: scroll bars whose range follows the children, scrolling that moves
// the children, the scroll box, and frames read from their own stored descriptions.
#include <algorithm>

#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/Resources.h"
#include "host/vcl/ControlsInternal.h"

namespace vcl {

// ---- TControlScrollBar -------------------------------------------------------------------------

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : FControl(control), FKind(kind) {}

// The bar's owner is the control it scrolls.
TPersistent* TControlScrollBar::GetOwner() const { return FControl; }

void TControlScrollBar::Assign(TPersistent* source) {
  // Range goes through SetRange, so assigning a bar ends the target control's automatic ranges;
  // position comes last so it is clamped against the copied range. Other sources go to the base
  // Assign.
  if (auto* s = dynamic_cast<TControlScrollBar*>(source)) {
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    FTracking = s->FTracking;
    FVisible = s->FVisible;
    SetRange(s->FRange);
    SetPosition(s->FPosition);
    return;
  }
  TPersistent::Assign(source);
}

// The client extent along this bar's direction; 0 without a control, so MaxPosition then equals
// the range.
int TControlScrollBar::ControlSize() const {
  if (!FControl) return 0;
  TRect r = FControl->ClientRect();
  return FKind == sbHorizontal ? r.Width() : r.Height();
}

// The furthest scroll offset: range 500 with a 200-pixel client gives 300; a range within the
// client gives 0.
int TControlScrollBar::MaxPosition() const { return std::max(0, FRange - ControlSize()); }

bool TControlScrollBar::IsScrollBarVisible() const {
  // Before the window exists, visibility is predicted from the range; afterwards the window style
  // is read, reflecting what UpdateScrollBars last applied.
  if (!FControl || !FControl->HandleAllocated()) return FVisible && FRange > ControlSize();
  LONG style = GetWindowLongW(FControl->HandleIfAllocated(), GWL_STYLE);
  return (style & (FKind == sbHorizontal ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

void TControlScrollBar::SetMargin(int v) {
  // Negative margins become 0, and the control recomputes its ranges with the new margin.
  FMargin = std::max(v, 0);
  if (FControl) FControl->UpdateScrollBars();
}

// Stores the range with no side effects; automatic ranging uses it so it neither ends itself nor
// re-enters UpdateScrollBars.
void TControlScrollBar::SetRangeValue(int v) { FRange = std::max(v, 0); }

void TControlScrollBar::SetRange(int v) {
  // A range set by hand ends automatic ranges.
  if (FControl && !FUpdatingRange) FControl->FAutoScroll = false;
  SetRangeValue(v);
  if (FControl) FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  if (FControl) FControl->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int v) {
  // Without a control, or while the control's properties are being read, the value is stored as
  // given: no clamping and no scrolling of children.
  if (!FControl) {
    FPosition = v;
    return;
  }
  if (FControl->ComponentState().Contains(csReading)) {
    FPosition = v;
    return;
  }
  // Clamped to 0..MaxPosition, and children move by the difference: going from 40 to 100 calls
  // ScrollBy with -60, shifting contents up or left by 60.
  v = std::clamp(v, 0, MaxPosition());
  if (v != FPosition) {
    int old = FPosition;
    FPosition = v;
    if (FKind == sbHorizontal)
      FControl->ScrollBy(old - v, 0);
    else
      FControl->ScrollBy(0, old - v);
  }
  // The thumb is set even when the position did not change, so a clamped request still brings the
  // thumb back in line.
  if (FControl->HandleAllocated())
    SetScrollPos(FControl->HandleIfAllocated(), FKind == sbHorizontal ? SB_HORZ : SB_VERT,
                 FPosition, true);
}

void TControlScrollBar::ScrollMessage(WORD code, int thumbPos) {
  // A page is one client extent, at least 1 so a zero-sized control still pages.
  int page = std::max(1, ControlSize());
  switch (code) {
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    case SB_PAGEUP: SetPosition(FPosition - page); break;
    case SB_PAGEDOWN: SetPosition(FPosition + page); break;
    case SB_THUMBPOSITION: SetPosition(thumbPos); break;
    // Drags scroll live only with tracking on; otherwise the position changes on release through
    // SB_THUMBPOSITION.
    case SB_THUMBTRACK:
      if (FTracking) SetPosition(thumbPos);
      break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(MaxPosition()); break;
    default: break;
  }
}

// ---- TScrollingWinControl ------------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* owner) : TWinControl(owner) {
  // Both bars live as long as the control, and the code below uses them without null checks.
  FHorzScrollBar = std::make_unique<TControlScrollBar>(this, sbHorizontal);
  FVertScrollBar = std::make_unique<TControlScrollBar>(this, sbVertical);
  FControlStyle.Include(csAcceptsControls);
}

TScrollingWinControl::~TScrollingWinControl() = default;

// Turning auto-scroll off drops both ranges to 0, which hides the bars; turning it on recomputes
// the ranges from the children.
void TScrollingWinControl::SetAutoScroll(bool v) {
  if (FAutoScroll == v) return;
  FAutoScroll = v;
  if (v)
    UpdateScrollBars();
  else {
    FHorzScrollBar->SetRangeValue(0);
    FVertScrollBar->SetRangeValue(0);
    UpdateScrollBars();
  }
}

void TScrollingWinControl::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  // Without these class styles a resize does not invalidate the whole client area.
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TScrollingWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  // Bars are applied once the window exists, since UpdateScrollBars skips the window part while
  // there is no handle.
  UpdateScrollBars();
}

void TScrollingWinControl::CalcAutoRange() {
  // Skipped while AlignControls runs the base alignment, so ranges are not recomputed while
  // children are being moved.
  if (!FAutoScroll || FAutoRangeCount > 0) return;
  int rangeX = 0, rangeY = 0, rightMargin = 0, bottomMargin = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    // Right and bottom edges include the child's margins when it aligns with margins.
    int r = c->Left() + c->Width() + (c->AlignWithMargins() ? c->Margins()->Right() : 0);
    int b = c->Top() + c->Height() + (c->AlignWithMargins() ? c->Margins()->Bottom() : 0);
    switch (c->Align()) {
      // Child positions are in scrolled coordinates, so the offset is added back: a child with
      // right edge 150 while scrolled 200 extends the content to 350.
      case alLeft: rangeX = std::max(rangeX, FHorzScrollBar->FPosition + r); break;
      case alTop: rangeY = std::max(rangeY, FVertScrollBar->FPosition + b); break;
      // Right- and bottom-aligned children reserve their full size wherever they sit.
      case alRight: rightMargin += c->Width(); break;
      case alBottom: bottomMargin += c->Height(); break;
      case alNone: {
        TAnchors a = c->Anchors();
        // Only a child anchored left but not right counts; one anchored on both sides stretches
        // with the client and adds no range.
        if ((a * TAnchors{akLeft, akRight}) == TAnchors{akLeft})
          rangeX = std::max(rangeX, FHorzScrollBar->FPosition + r);
        if ((a * TAnchors{akTop, akBottom}) == TAnchors{akTop})
          rangeY = std::max(rangeY, FVertScrollBar->FPosition + b);
        break;
      }
      default: break;
    }
  }
  // rangeX 350, a 100-wide right-aligned child and margin 10 give a range of 460.
  FHorzScrollBar->SetRangeValue(rangeX + rightMargin + FHorzScrollBar->FMargin);
  FVertScrollBar->SetRangeValue(rangeY + bottomMargin + FVertScrollBar->FMargin);
}

void TScrollingWinControl::UpdateScrollBars() {
  // Showing or hiding a bar resizes the client area, which can lead back here through Resize; the
  // flag stops that re-entry.
  if (FUpdatingScrollBars) return;
  TFlagScope updating(FUpdatingScrollBars);
  {
    CalcAutoRange();
    if (HandleAllocated()) {
      HWND h = HandleIfAllocated();
      // The client area without bars, then which bars the ranges need (a bar takes room from
      // the other direction, so decide twice).
      TRect cr;
      ::vcl::GetClientRect(h, &cr);
      LONG style = GetWindowLongW(h, GWL_STYLE);
      // Any bar currently shown is added back to get the client size with no bars.
      int fullW = cr.Width() + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
      int fullH = cr.Height() + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
      bool needH = FHorzScrollBar->FVisible && FHorzScrollBar->FRange > fullW;
      bool needV = FVertScrollBar->FVisible && FVertScrollBar->FRange > fullH;
      // Two passes settle bars that cause each other: with a 300x200 client, 17-pixel bars, ranges
      // 290 and 250, the vertical bar narrows the width to 283, which then needs the horizontal
      // bar too.
      for (int pass = 0; pass < 2; ++pass) {
        int w = fullW - (needV ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        int hh = fullH - (needH ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        needH = FHorzScrollBar->FVisible && FHorzScrollBar->FRange > w;
        needV = FVertScrollBar->FVisible && FVertScrollBar->FRange > hh;
      }
      auto apply = [&](TControlScrollBar* bar, int which, bool need) {
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        if (need) {
          si.nMin = 0;
          // nMax is the last content pixel and nPage the visible extent, so the thumb's largest
          // position is range minus extent, matching MaxPosition.
          si.nMax = bar->FRange - 1;
          int extent = which == SB_HORZ ? fullW - (needV ? GetSystemMetrics(SM_CXVSCROLL) : 0)
                                        : fullH - (needH ? GetSystemMetrics(SM_CYHSCROLL) : 0);
          si.nPage = UINT(std::max(extent, 0));
          si.nPos = bar->FPosition;
        }
        ShowScrollBar(h, which, need);
        SetScrollInfo(h, which, &si, true);
      };
      apply(FHorzScrollBar.get(), SB_HORZ, needH);
      apply(FVertScrollBar.get(), SB_VERT, needV);
    }
    // Positions beyond the new ranges scroll back.
    for (TControlScrollBar* bar : {FHorzScrollBar.get(), FVertScrollBar.get()})
      if (bar->FPosition > bar->MaxPosition()) bar->SetPosition(bar->MaxPosition());
  }
}

void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
  // Ranges come first so the content rectangle can take the larger of range and client size.
  CalcAutoRange();
  // Aligned children fill the scrolled content, which is at least the client area.
  TRect client = ClientRect();
  // Scrolled to (0,120) with a range of 600 and a 400-pixel client height, children align in a
  // rectangle starting at y -120 and 600 high.
  rect = Bounds(-FHorzScrollBar->FPosition, -FVertScrollBar->FPosition,
                std::max(FHorzScrollBar->FRange, client.Width()),
                std::max(FVertScrollBar->FRange, client.Height()));
  {
    // The count keeps CalcAutoRange idle during base alignment and is restored by TFinally even if
    // alignment throws; ranges are recomputed once afterwards in UpdateScrollBars.
    ++FAutoRangeCount;
    TFinally counted([this] { --FAutoRangeCount; });
    TWinControl::AlignControls(control, rect);
  }
  UpdateScrollBars();
}

void TScrollingWinControl::AdjustClientRect(TRect& rect) { TWinControl::AdjustClientRect(rect); }

void TScrollingWinControl::Resize() {
  // Ranges and bars follow the new client size before the base class handles the resize.
  UpdateScrollBars();
  TWinControl::Resize();
}

void TScrollingWinControl::ChangeScale(int M, int D, bool isDpiChange) {
  // Manual ranges are scaled here; automatic ones are recomputed from the scaled children.
  // Increments never drop below 1: increment 8 with M 96 and D 144 becomes 5.
  if (!FAutoScroll) {
    FHorzScrollBar->SetRangeValue(MulDiv(FHorzScrollBar->FRange, M, D));
    FVertScrollBar->SetRangeValue(MulDiv(FVertScrollBar->FRange, M, D));
  }
  FHorzScrollBar->FIncrement = std::max(1, MulDiv(FHorzScrollBar->FIncrement, M, D));
  FVertScrollBar->FIncrement = std::max(1, MulDiv(FVertScrollBar->FIncrement, M, D));
  TWinControl::ChangeScale(M, D, isDpiChange);
  UpdateScrollBars();
}

void TScrollingWinControl::ScrollInView(TControl* control) {
  // Hidden controls, controls outside this one and the control itself are ignored.
  if (!control || !control->Visible() || !ContainsControl(control) || control == this) return;
  // The child's client rectangle, widened by the margins, is mapped into this control's client
  // coordinates.
  TRect r = control->ClientRect();
  r.Left -= FHorzScrollBar->FMargin;
  r.Right += FHorzScrollBar->FMargin;
  r.Top -= FVertScrollBar->FMargin;
  r.Bottom += FVertScrollBar->FMargin;
  r = ScreenToClient(control->ClientToScreen(r));
  TRect client = ClientRect();
  // Scrolls only as far as needed; a rectangle wider than the client has its left edge aligned
  // with the client instead of its right edge.
  if (r.Left < 0) {
    FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition + r.Left);
  } else if (r.Right > client.Width()) {
    if (r.Width() > client.Width()) r.Right = r.Left + client.Width();
    FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition + r.Right - client.Width());
  }
  if (r.Top < 0) {
    FVertScrollBar->SetPosition(FVertScrollBar->FPosition + r.Top);
  } else if (r.Bottom > client.Height()) {
    if (r.Height() > client.Height()) r.Bottom = r.Top + client.Height();
    FVertScrollBar->SetPosition(FVertScrollBar->FPosition + r.Bottom - client.Height());
  }
}

void TScrollingWinControl::AutoScrollInView(TControl* control) {
  // Only when neither control is loading and auto-scroll is on.
  if (control && !control->ComponentState().Contains(csLoading) &&
      !ComponentState().Contains(csLoading) && FAutoScroll)
    ScrollInView(control);
}

void TScrollingWinControl::WMScroll(TMessage& m) {
  TControlScrollBar* bar = m.Msg == WM_HSCROLL ? FHorzScrollBar.get() : FVertScrollBar.get();
  WORD code = LOWORD(m.WParam);
  // The message carries only 16 bits of thumb position; for thumb messages the full track position
  // is read from the bar instead.
  int thumb = HIWORD(m.WParam);
  if ((code == SB_THUMBTRACK || code == SB_THUMBPOSITION) && HandleAllocated()) {
    SCROLLINFO si;
    si.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(HandleIfAllocated(), m.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, &si))
      thumb = si.nTrackPos;
  }
  bar->ScrollMessage(code, thumb);
  m.Result = 0;
}

void TScrollingWinControl::Dispatch(TMessage& m) {
  // Scroll messages from the window's own bars (lParam 0); a child scroll bar's go to it.
  if ((m.Msg == WM_HSCROLL || m.Msg == WM_VSCROLL) && m.LParam == 0) {
    WMScroll(m);
    return;
  }
  TWinControl::Dispatch(m);
}

// ---- TScrollBox ----------------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
  // This set replaces the inherited style set, so it must include csAcceptsControls itself.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csDoubleClicks, csPannable, csGestures};
  SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
  if (v != bsNone && v != bsSingle) return;  // no such border on a scroll box: it stays
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  // The border is a window style, so the window is recreated and children realigned for the
  // changed client area.
  RecreateWnd();
  Realign();
}

void TScrollBox::CreateParams(TCreateParams& p) {
  TScrollingWinControl::CreateParams(p);
  // bsSingle is drawn as a sunken client edge.
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::WMEraseBkgnd(TMessage& m) { TScrollingWinControl::WMEraseBkgnd(m); }

// ---- frames ---------------------------------------------------------------------------------------

bool InitInheritedComponent(TComponent* instance, const TClass* rootAncestor) {
  // Classes from the instance's class up to, but not including, rootAncestor are collected, then
  // walked base-first so each descendant's stored description applies over its ancestors'.
  std::vector<const TClass*> chain;
  for (const TClass* c = instance->ClassType(); c && c != rootAncestor; c = c->ClassParent())
    chain.push_back(c);
  bool found = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    ResourceData data;
    String name((*it)->ClassName());
    // Classes without a resource of their name are skipped; the result is true if any class had
    // one.
    if (!FindResource(RT_RCDATA, name, data)) continue;
    TFormObject form = ParseForm({data.Data, data.Size}, name);
    // An instance that has a name keeps it (a frame placed on a window); one without takes
    // the stored name, made unique among its owner's components (several frames of a class).
    if (!instance->Name().empty()) {
      form.Name = instance->Name();
    } else if (TComponent* owner = instance->Owner(); owner && !form.Name.empty()) {
      String base = form.Name, unique = base;
      // With Frame1 and Frame1_1 already owned, the name becomes Frame1_2.
      for (int n = 1; owner->FindComponent(unique); ++n) unique = base + u"_" + IntToStr(n);
      form.Name = unique;
    }
    TReader reader(name);
    reader.ReadRootComponent(form, instance);
    found = true;
  }
  return found;
}

TCustomFrame::TCustomFrame(TComponent* owner) : TScrollingWinControl(owner) {
  // Same styles as a scroll box plus csParentBackground.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csDoubleClicks, csParentBackground, csPannable, csGestures};
  SetBounds(0, 0, 320, 240);
}

void TCustomFrame::InitFrame() {
  // Runs once per frame; later parenting or reading does not load the stored descriptions again.
  if (FInitialized) return;
  FInitialized = true;
  // Classes from TFrame upward are not searched.
  InitInheritedComponent(this, &TFrame::Class);
}

void TCustomFrame::SetParent(TWinControl* parent) {
  // Parenting outside streaming loads the stored description before the frame joins its parent;
  // during reading or loading, ReadState does it instead.
  if (parent && !ComponentState().Contains(csReading) && !ComponentState().Contains(csLoading))
    InitFrame();
  TScrollingWinControl::SetParent(parent);
}

void TCustomFrame::ReadState(TReader& reader) {
  InitFrame();
  TScrollingWinControl::ReadState(reader);
}

}  // namespace vcl
