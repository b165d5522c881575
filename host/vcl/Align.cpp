// Layout of a container's children: aligned bars (top, bottom, left, right), the client
// filler, custom placement, margins and padding, anchors that follow the parent's size, and
// auto-sizing to the children.
#include <algorithm>

#include "host/vcl/ControlsInternal.h"

namespace vcl {

// Alignment is disabled as a nesting counter. Each call must be matched by one EnableAlign. While
// the counter is above zero, AlignControl only records csAlignmentNeeded.
void TWinControl::DisableAlign() { ++FAlignLevel; }

// The counter never drops below zero. When the last level is released and a request was recorded
// meanwhile, one Realign performs all the deferred requests at once.
void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

// Passing no control means no child gets precedence when DoAlign orders each alignment group.
void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* control) {
  if (ComponentState().Contains(csDestroying)) return;
  // While alignment is disabled or state is being read, the request is only remembered.
  // EnableAlign, or whatever clears csReadingState, carries it out later.
  if (FAlignLevel != 0 || FControlState.Contains(csReadingState)) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  {
    // The level is raised for the whole pass, so children whose SetBounds calls back into
    // AlignControl only mark csAlignmentNeeded instead of recursing. The guard clears that flag
    // before EnableAlign, so those requests do not start a second pass. It also runs on an
    // exception.
    DisableAlign();
    FControlState.Include(csAligning);
    TFinally aligned([this] {
      FControlState.Exclude(csAligning);
      FControlState.Exclude(csAlignmentNeeded);
      EnableAlign();
    });
    // The rectangle is passed by reference and shrinks as each bar takes its space.
    TRect r = ClientRect();
    AlignControls(control, r);
  }
  // A container that sizes itself to its children follows their new layout.
  if (FAutoSize && !ComponentState().Contains(csLoading)) AdjustSize();
}

// For example, client rectangle (0,0,200,100) with padding 5 on every side becomes (5,5,195,95).
void TWinControl::AdjustClientRect(TRect& r) {
  // BorderWidth is non-client: the client rectangle is already inside it.
  r.Left += FPadding->Left();
  r.Top += FPadding->Top();
  r.Right -= FPadding->Right();
  r.Bottom -= FPadding->Bottom();
}

void TWinControl::PaddingChanged(TObject*) { Realign(); }

// With no handler the answer is false. DoAlign then appends each control, so custom-aligned
// children keep their Controls order.
bool TWinControl::CustomAlignInsertBefore(TControl* c1, TControl* c2) {
  return FOnAlignInsertBefore ? FOnAlignInsertBefore(this, c1, c2) : false;
}

void TWinControl::CustomAlignPosition(TControl* control, int& newLeft, int& newTop, int& newWidth,
                                      int& newHeight, TRect& alignRect, const TAlignInfo& info) {
  FOnAlignPosition(this, control, newLeft, newTop, newWidth, newHeight, alignRect, info);
}

namespace {

// The space a control occupies in the layout: its width plus the left and right margins when it
// aligns with margins.
int ControlWidthWithMargins(const TControl* c) {
  return c->AlignWithMargins() ? c->Width() + c->Margins()->Left() + c->Margins()->Right()
                               : c->Width();
}
int ControlHeightWithMargins(const TControl* c) {
  return c->AlignWithMargins() ? c->Height() + c->Margins()->Top() + c->Margins()->Bottom()
                               : c->Height();
}

}  // namespace

// The passes run in a fixed order, each consuming part of the rectangle. Top and bottom bars span
// the full width, left and right bars get the height that remains, and the client control gets the
// rest. For example, 200x100 with a 20-high top bar and a 30-wide left bar leaves (30,20,200,100)
// for alClient.
void TWinControl::AlignControls(TControl* control, TRect& rect) {
  if (ControlCount() == 0) return;
  AdjustClientRect(rect);
  std::vector<TControl*> list;
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone})
    DoAlign(a, control, rect, list);
  ControlsAligned();
}

void TWinControl::DoAlign(TAlign align, TControl* control, TRect& rect,
                          std::vector<TControl*>& list) {
  // For alNone only controls with non-default anchors take part, since only they need moving. For
  // the other groups a control must be visible, or be shown at design time.
  auto takes = [&](TControl* c) {
    if (c->FAlign != align) return false;
    if (align == alNone) return c->FAnchors != DefaultAnchors;
    return c->FVisible || (c->ComponentState().Contains(csDesigning) &&
                           !c->FControlStyle.Contains(csNoDesignVisible));
  };
  // True when c1 belongs before c2. Bottom and right bars compare far edges with >=, so the
  // outermost one is placed first.
  auto before = [&](TControl* c1, TControl* c2) {
    switch (align) {
      case alTop: return c1->FTop < c2->FTop;
      case alBottom: return c1->FTop + c1->FHeight >= c2->FTop + c2->FHeight;
      case alLeft: return c1->FLeft < c2->FLeft;
      case alRight: return c1->FLeft + c1->FWidth >= c2->FLeft + c2->FWidth;
      case alCustom: return CustomAlignInsertBefore(c1, c2);
      default: return false;
    }
  };
  list.clear();
  // The control whose change asked for the alignment goes first among equals.
  if (control && control->FParent == this && takes(control)) list.push_back(control);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c == control || !takes(c)) continue;
    // This is an insertion sort. With tops 10, 0, 10 for A, B, C, the alTop list becomes B, A, C:
    // C is not before A at equal tops, so it goes last.
    size_t j = 0;
    while (j < list.size() && !before(c, list[j])) ++j;
    list.insert(list.begin() + std::ptrdiff_t(j), c);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    TAlignInfo info;
    info.AlignList = &list;
    info.ControlIndex = int(i);
    info.Align = align;
    AlignOne(list[i], align, rect, info);
  }
}

void TWinControl::AlignOne(TControl* c, TAlign align, TRect& rect, const TAlignInfo& info) {
  // A control is handled by its anchors when it is in the alNone group, or when its anchors differ
  // from the ones its alignment implies. An aligned control is positioned by both steps.
  if (align == alNone || c->FAnchors != ctl::AnchorAlign(align)) {
    // Anchors: the control keeps its distance to the anchored edges of the parent; without
    // either horizontal (vertical) anchor it keeps its centre's relative position.
    if (c->FOriginalParentSize.X != 0 && c->FOriginalParentSize.Y != 0) {
      int newLeft = c->FLeft, newTop = c->FTop, newWidth = c->FWidth, newHeight = c->FHeight;
      TRect pr = ClientRect();
      TPoint parentSize{pr.Right, pr.Bottom};
      if (c->FAnchors.Contains(akRight)) {
        if (c->FAnchors.Contains(akLeft))
          newWidth = parentSize.X - (c->FOriginalParentSize.X - c->FAnchorRules.X);
        else
          newLeft = parentSize.X - (c->FOriginalParentSize.X - c->FAnchorRules.X);
      } else if (!c->FAnchors.Contains(akLeft)) {
        // The centre keeps its proportion. For example, rule 150 of 300 in a 400-wide parent gives
        // 200; a 50-wide control then gets left 175.
        newLeft = MulDiv(c->FAnchorRules.X, parentSize.X, c->FOriginalParentSize.X) - newWidth / 2;
      }
      if (c->FAnchors.Contains(akBottom)) {
        if (c->FAnchors.Contains(akTop))
          newHeight = parentSize.Y - (c->FOriginalParentSize.Y - c->FAnchorRules.Y);
        else
          newTop = parentSize.Y - (c->FOriginalParentSize.Y - c->FAnchorRules.Y);
      } else if (!c->FAnchors.Contains(akTop)) {
        newTop = MulDiv(c->FAnchorRules.Y, parentSize.Y, c->FOriginalParentSize.Y) - newHeight / 2;
      }
      TFlagScope anchorMove(c->FAnchorMove);
      c->SetBounds(newLeft, newTop, newWidth, newHeight);
    }
    // Controls in the alNone group receive only the anchor handling.
    if (align == alNone) return;
  }

  // Along the bar's axis the control keeps its own extent (margins included). Across the axis it
  // spans the remaining rectangle, unless that has collapsed below zero.
  int newWidth = rect.Right - rect.Left;
  if (newWidth < 0 || align == alLeft || align == alRight || align == alCustom)
    newWidth = ControlWidthWithMargins(c);
  int newHeight = rect.Bottom - rect.Top;
  if (newHeight < 0 || align == alTop || align == alBottom || align == alCustom)
    newHeight = ControlHeightWithMargins(c);
  int newLeft = rect.Left, newTop = rect.Top;
  switch (align) {
    case alTop: rect.Top += newHeight; break;
    case alBottom:
      rect.Bottom -= newHeight;
      newTop = rect.Bottom;
      break;
    case alLeft: rect.Left += newWidth; break;
    case alRight:
      rect.Right -= newWidth;
      newLeft = rect.Right;
      break;
    case alCustom:
      // Custom placement starts from the current position minus the margins, matching the
      // margin-inclusive width and height.
      newLeft = c->FLeft - (c->AlignWithMargins() ? c->Margins()->Left() : 0);
      newTop = c->FTop - (c->AlignWithMargins() ? c->Margins()->Top() : 0);
      CustomAlignPosition(c, newLeft, newTop, newWidth, newHeight, rect, info);
      break;
    default: break;
  }
  {
    TFlagScope anchorMove(c->FAnchorMove);
    // Margins shrink the box inward. For example, a 100-wide box with margins 3 and 4 gives left+3
    // and width 93. The max(0) calls keep sizes non-negative.
    if (c->AlignWithMargins()) {
      const TMargins* m = c->Margins();
      c->SetBounds(newLeft + m->Left(), newTop + m->Top(),
                   std::max(0, newWidth - m->Left() - m->Right()),
                   std::max(0, newHeight - m->Top() - m->Bottom()));
    } else {
      c->SetBounds(newLeft, newTop, std::max(0, newWidth), std::max(0, newHeight));
    }
  }
  // A control that could not take the size (constraints) gives back or takes the difference.
  int gotWidth = ControlWidthWithMargins(c), gotHeight = ControlHeightWithMargins(c);
  if (gotWidth != newWidth || gotHeight != newHeight) {
    switch (align) {
      case alTop: rect.Top -= newHeight - gotHeight; break;
      case alBottom: rect.Bottom += newHeight - gotHeight; break;
      case alLeft: rect.Left -= newWidth - gotWidth; break;
      case alRight: rect.Right += newWidth - gotWidth; break;
      case alClient:
        rect.Right -= newWidth - gotWidth;
        rect.Bottom -= newHeight - gotHeight;
        break;
      default: break;
    }
  }
}

bool TWinControl::CanAutoSize(int& newWidth, int& newHeight) {
  // The extent of the visible children, with padding and the window's frame around it.
  if (ControlCount() == 0) return false;
  // The extent starts inverted, so the first visible child sets each edge.
  TRect extent{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  bool any = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->FVisible) continue;
    any = true;
    int l = c->FLeft, t = c->FTop, r = c->FLeft + c->FWidth, b = c->FTop + c->FHeight;
    if (c->AlignWithMargins()) {
      l -= c->Margins()->Left();
      t -= c->Margins()->Top();
      r += c->Margins()->Right();
      b += c->Margins()->Bottom();
    }
    extent.Left = std::min(extent.Left, l);
    extent.Top = std::min(extent.Top, t);
    extent.Right = std::max(extent.Right, r);
    extent.Bottom = std::max(extent.Bottom, b);
  }
  if (!any) return false;
  TRect client = ClientRect();
  TRect adjusted = client;
  AdjustClientRect(adjusted);
  // The frame is the part of the outer size that lies outside the client rectangle.
  int frameW = FWidth - client.Width(), frameH = FHeight - client.Height();
  // The children keep their place relative to the adjusted client area's origin.
  int w = extent.Right - std::min(extent.Left, adjusted.Left) + (client.Right - adjusted.Right);
  int h = extent.Bottom - std::min(extent.Top, adjusted.Top) + (client.Bottom - adjusted.Bottom);
  // Children aligned to the parent's size depend on it and say nothing about it.
  bool alignedW = false, alignedH = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->FVisible) continue;
    if (c->FAlign == alClient || c->FAlign == alTop || c->FAlign == alBottom) alignedW = true;
    if (c->FAlign == alClient || c->FAlign == alLeft || c->FAlign == alRight) alignedH = true;
  }
  // When children are aligned on an axis or the size is fixed, that dimension is left unchanged,
  // but the function still returns true.
  if (!alignedW && !FControlStyle.Contains(csFixedWidth)) newWidth = w + frameW;
  if (!alignedH && !FControlStyle.Contains(csFixedHeight)) newHeight = h + frameH;
  return true;
}

void TWinControl::ScrollBy(int deltaX, int deltaY) {
  if (deltaX == 0 && deltaY == 0) return;
  // Alignment stays disabled while the children move, so their bounds updates do not lay the
  // container out in the middle of the scroll.
  DisableAlign();
  TFinally realign([this] { EnableAlign(); });
  {
    if (FHandle) {
      // The window manager moves the child windows with the pixels.
      ScrollWindowEx(FHandle, deltaX, deltaY, nullptr, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
      // Windowed children that have handles were moved by the window manager, so their new
      // position is read back and stored.
      for (TWinControl* w : FWinControls)
        if (w->FHandle) {
          TRect r;
          GetWindowRect(w->FHandle, &r);
          MapWindowPoints(nullptr, FHandle, &r);
          w->FAnchorMove = true;
          w->UpdateBoundsRect(r);
          w->FAnchorMove = false;
        } else {
          w->FLeft += deltaX;
          w->FTop += deltaY;
        }
      for (TControl* c : FControls) {
        c->FLeft += deltaX;
        c->FTop += deltaY;
      }
    } else {
      // Without a handle the system moved nothing, so every stored position is shifted directly.
      for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->FLeft += deltaX;
        c->FTop += deltaY;
      }
    }
  }
  // This runs before the guard's EnableAlign. The requests raised by the moves are dropped, so no
  // realign puts the children back.
  FControlState.Exclude(csAlignmentNeeded);
}

}  // namespace vcl
