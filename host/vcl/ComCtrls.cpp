// TScrollBar and TUpDown: the wrappers of the "SCROLLBAR" and "msctls_updown32" classes.
#include "host/vcl/ComCtrls.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/UpDown.h"

namespace vcl {

// ---- TScrollBar ---------------------------------------------------------------------------------

const TClass TScrollBar::Class = TClass::Define<TScrollBar, TWinControl>(u"TScrollBar", [](auto& c) {
  // Each property reads through the getter and writes through the setter named beside it, so a
  // value read from a stored description is clamped exactly as one set in code.
  c.Property(u"Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
  c.Property(u"LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
  c.Property(u"Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
  c.Property(u"Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
  c.Property(u"PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
  c.Property(u"Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
  c.Property(u"SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
  c.Property(u"OnChange", &TScrollBar::FOnChange);
  c.Property(u"OnScroll", &TScrollBar::FOnScroll);
  c.Inherited(u"TabStop").Default(true);
});

// The control starts horizontal, so 121 by 17 is wide and thin; SetKind swaps the two sizes when
// the kind changes.
TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  FWidth = 121;
  FHeight = 17;
  FTabStop = true;
  FControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
}

void TScrollBar::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"SCROLLBAR");
  // Direction is a creation style, which is why SetKind recreates the window instead of changing
  // it in place.
  p.Style |= FKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  // The freshly created native control knows nothing of this object's fields, so range, page and
  // position are pushed right after creation.
  UpdateScrollInfo();
}

void TScrollBar::UpdateScrollInfo() {
  // Without a window the fields alone hold the state; CreateWnd calls this again once a window
  // exists.
  if (!HandleAllocated()) return;
  // Set in full: a new scroll bar control has no range of its own.
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = FMin;
  si.nMax = FMax;
  si.nPage = UINT(FPageSize);
  si.nPos = FPosition;
  SetScrollInfo(Handle(), SB_CTL, &si, true);
}

void TScrollBar::SetKind(TScrollBarKind v) {
  if (v == FKind) return;
  FKind = v;
  // Width and height trade places so the bar turns with its kind: 121 by 17 becomes 17 by 121.
  // While loading, the stored bounds already match the stored kind.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

// Out-of-range values (a description written elsewhere) are held within the range: the page
// within 0 .. the range's size, a Max below Min keeps the range in force.
void TScrollBar::SetPageSize(int v) {
  v = std::max(v, 0);
  // The sum is taken in long long so Max - Min + 1 cannot overflow int at extreme ranges. With Min
  // 0 and Max 100, a page of 500 is cut to 101, the whole range.
  if (FMax >= FMin) v = int(std::min<long long>(v, (long long)FMax - FMin + 1));
  FPageSize = v;
  // The page's last row may reach Max but not pass it: with 0 .. 100 and a page of 10, Position is
  // capped at 100 - 9 = 91.
  FPosition = std::min(FPosition, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
  UpdateScrollInfo();
}

void TScrollBar::SetParams(int position, int min, int max) {
  // A reversed range is refused as a whole: the old Min and Max stay, and only the position is
  // clamped to them.
  if (max < min) {
    min = FMin;
    max = FMax;
  }
  // The highest position leaves a full page in view: with 0 .. 100 and a page of 10, top is 91, so
  // a requested 95 is stored as 91.
  int top = std::max(min, max - std::max(FPageSize - 1, 0));
  position = std::clamp(position, min, top);
  // The comparison is made before the fields change, so OnChange fires only for a moved position;
  // a new range alone does not raise it.
  bool changed = position != FPosition;
  FMin = min;
  FMax = max;
  FPosition = position;
  UpdateScrollInfo();
  if (changed) Change();
}

void TScrollBar::Change() { FOnChange(this); }

// pos is passed by reference so an OnScroll handler can replace the position that Dispatch then
// applies.
void TScrollBar::Scroll(TScrollCode code, int& pos) { FOnScroll(this, code, pos); }

void TScrollBar::Dispatch(TMessage& m) {
  if (m.Msg != CN_HSCROLL && m.Msg != CN_VSCROLL) {
    TWinControl::Dispatch(m);
    return;
  }
  // The low word is the scroll code; SB_ENDSCROLL and any code not listed keep scEndScroll and
  // leave the position as it is.
  WORD code = LOWORD(DWORD(m.WParam));
  int pos = FPosition;
  TScrollCode sc = scEndScroll;
  switch (code) {
    case SB_LINEUP: sc = scLineUp; pos -= FSmallChange; break;
    case SB_LINEDOWN: sc = scLineDown; pos += FSmallChange; break;
    case SB_PAGEUP: sc = scPageUp; pos -= FLargeChange; break;
    case SB_PAGEDOWN: sc = scPageDown; pos += FLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      sc = code == SB_THUMBTRACK ? scTrack : scPosition;
      // The message carries 16 bits; the whole position is the scroll information's
      // tracking position (a drag) or position (set by whoever posted it), matched by the
      // low 16 bits.
      pos = int(HIWORD(DWORD(m.WParam)));
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS | SIF_POS;
      if (GetScrollInfo(Handle(), SB_CTL, &si)) {
        // Example: a drag to 70000 arrives as 4464, its low 16 bits; nTrackPos 70000 has the same
        // low word, so 70000 is used. When the low words differ, the 16-bit value stays.
        if (code == SB_THUMBTRACK && WORD(si.nTrackPos) == WORD(pos)) pos = si.nTrackPos;
        else if (WORD(si.nPos) == WORD(pos)) pos = si.nPos;
      }
      break;
    }
    case SB_TOP: sc = scTop; pos = FMin; break;
    case SB_BOTTOM: sc = scBottom; pos = FMax; break;
    default: break;
  }
  // The handler runs for every code, end of scroll included, but only a real move is applied
  // through SetPosition.
  Scroll(sc, pos);
  if (sc != scEndScroll) SetPosition(pos);
  m.Result = 0;
}

// ---- TUpDown ------------------------------------------------------------------------------------

const TClass TCustomUpDown::Class =
    TClass::Define<TCustomUpDown, TWinControl>(u"TCustomUpDown", [](auto& c) {
      c.Property(u"AlignButton", &TCustomUpDown::AlignButton, &TCustomUpDown::SetAlignButton)
          .Default(udRight);
      c.Property(u"ArrowKeys", &TCustomUpDown::ArrowKeys, &TCustomUpDown::SetArrowKeys).Default(true);
      c.Property(u"Associate", &TCustomUpDown::Associate, &TCustomUpDown::SetAssociate);
      c.Property(u"Increment", &TCustomUpDown::Increment, &TCustomUpDown::SetIncrement).Default(1);
      c.Property(u"Max", &TCustomUpDown::Max, &TCustomUpDown::SetMax).Default(100);
      c.Property(u"Min", &TCustomUpDown::Min, &TCustomUpDown::SetMin).Default(0);
      c.Property(u"Orientation", &TCustomUpDown::Orientation, &TCustomUpDown::SetOrientation)
          .Default(udVertical);
      c.Property(u"Position", &TCustomUpDown::Position, &TCustomUpDown::SetPosition).Default(0);
      c.Property(u"Thousands", &TCustomUpDown::Thousands, &TCustomUpDown::SetThousands).Default(true);
      c.Property(u"Wrap", &TCustomUpDown::Wrap, &TCustomUpDown::SetWrap).Default(false);
      c.Property(u"OnChanging", &TCustomUpDown::FOnChanging);
      c.Property(u"OnClick", &TCustomUpDown::FOnClick);
    });
const TClass TUpDown::Class = TClass::Define<TUpDown, TCustomUpDown>(u"TUpDown");

TCustomUpDown::TCustomUpDown(TComponent* owner) : TWinControl(owner) {
  FWidth = 17;
  FHeight = 25;
  FControlStyle = TControlStyle{csOpaque};
}

void TCustomUpDown::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"msctls_updown32");
  // UDS_SETBUDDYINT makes the control write its position as text into the associated control.
  p.Style |= UDS_SETBUDDYINT;
  // Alignment only applies with an associate; without one, no alignment style is set.
  if (FAssociate) p.Style |= FAlignButton == udLeft ? UDS_ALIGNLEFT : UDS_ALIGNRIGHT;
  if (FArrowKeys) p.Style |= UDS_ARROWKEYS;
  if (FOrientation == udHorizontal) p.Style |= UDS_HORZ;
  if (FWrap) p.Style |= UDS_WRAP;
  if (!FThousands) p.Style |= UDS_NOTHOUSANDS;
}

void TCustomUpDown::CreateWnd() {
  TWinControl::CreateWnd();
  HWND h = Handle();
  SendMessageW(h, UDM_SETRANGE32, WPARAM(FMin), FMax);
  // Acceleration depends on how long the button is held: from 0 s one Increment per step, from 2 s
  // five, from 5 s twenty. Increment 2 gives steps of 2, 10 and 40.
  UDACCEL accel[3] = {{0, UINT(FIncrement)}, {2, UINT(FIncrement * 5)}, {5, UINT(FIncrement * 20)}};
  SendMessageW(h, UDM_SETACCEL, 3, reinterpret_cast<LPARAM>(accel));
  SendMessageW(h, UDM_SETPOS32, 0, FPosition);
  // A new window has no buddy, so the associate is attached again on every creation.
  if (FAssociate) SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
}

int TCustomUpDown::Position() const {
  // With a window, the native control is asked, because arrow clicks change the position there
  // without passing through FPosition.
  if (!HandleAllocated()) return FPosition;
  return int(SendMessageW(HandleIfAllocated(), UDM_GETPOS32, 0, 0));
}

void TCustomUpDown::SetPosition(int v) {
  // The range is accepted in either order: with Min 10 and Max 0, a value of 15 becomes 10 and -3
  // becomes 0.
  FPosition = std::clamp(v, std::min(FMin, FMax), std::max(FMin, FMax));
  if (HandleAllocated()) SendMessageW(Handle(), UDM_SETPOS32, 0, FPosition);
}

void TCustomUpDown::SetMin(int v) {
  FMin = v;
  if (HandleAllocated()) SendMessageW(Handle(), UDM_SETRANGE32, WPARAM(FMin), FMax);
}

void TCustomUpDown::SetMax(int v) {
  FMax = v;
  if (HandleAllocated()) SendMessageW(Handle(), UDM_SETRANGE32, WPARAM(FMin), FMax);
}

void TCustomUpDown::SetIncrement(int v) {
  v = std::max(v, 1);  // a step below 1 is taken as 1
  if (v == FIncrement) return;
  FIncrement = v;
  // The step is stored only in the acceleration table that CreateWnd sets, so a new window is
  // needed for it to take effect.
  RecreateWnd();
}

void TCustomUpDown::SetAssociate(TWinControl* v) {
  if (v == FAssociate) return;
  if (v == this) throw EInvalidOperation(u"Up-down '" + Name() + u"' cannot be its own associate");
  if (FAssociate) {
    // The old associate stops reporting its destruction to this control and is detached from the
    // live window first.
    FAssociate->RemoveFreeNotification(this);
    if (HandleAllocated()) SendMessageW(Handle(), UDM_SETBUDDY, 0, 0);
  }
  FAssociate = v;
  // FreeNotification makes Notification clear FAssociate if the associate is destroyed first.
  if (FAssociate) FAssociate->FreeNotification(this);
  // The alignment style and the buddy are applied only at creation, hence the recreate.
  RecreateWnd();
}

void TCustomUpDown::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // The associate is going away: the pointer is dropped and the window's buddy cleared, so neither
  // is used afterwards.
  if (operation == opRemove && component == FAssociate) {
    FAssociate = nullptr;
    if (HandleAllocated()) SendMessageW(Handle(), UDM_SETBUDDY, 0, 0);
  }
}

void TCustomUpDown::SetAlignButton(TUDAlignButton v) {
  if (v == FAlignButton) return;
  FAlignButton = v;
  // Alignment, arrow keys, wrap and thousands separators are all creation styles, so each of these
  // setters recreates the window.
  RecreateWnd();
}

void TCustomUpDown::SetArrowKeys(bool v) {
  if (v == FArrowKeys) return;
  FArrowKeys = v;
  RecreateWnd();
}

void TCustomUpDown::SetOrientation(TUDOrientation v) {
  if (v == FOrientation) return;
  FOrientation = v;
  // Width and height are swapped as in TScrollBar::SetKind, except while loading.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

void TCustomUpDown::SetWrap(bool v) {
  if (v == FWrap) return;
  FWrap = v;
  RecreateWnd();
}

void TCustomUpDown::SetThousands(bool v) {
  if (v == FThousands) return;
  FThousands = v;
  RecreateWnd();
}

bool TCustomUpDown::CanChange() {
  // The change is allowed unless an OnChanging handler sets this to false.
  bool allow = true;
  FOnChanging(this, allow);
  return allow;
}

void TCustomUpDown::Click(TUDBtnType button) { FOnClick(this, button); }

void TCustomUpDown::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_NOTIFY: {
      auto* nm = reinterpret_cast<NMUPDOWN*>(m.LParam);
      if (nm && nm->code == UDN_DELTAPOS) {
        // A non-zero result tells the native control to refuse the pending step.
        m.Result = CanChange() ? 0 : 1;
        return;
      }
      TWinControl::Dispatch(m);
      return;
    }
    case CN_HSCROLL:
    case CN_VSCROLL:
      // Only the end of a step is handled. The window's value is read back into FPosition and
      // compared with the old one to choose the button: 5 to 6 gives btNext. With Wrap, going from
      // Max back to Min reads as btPrev.
      if (LOWORD(DWORD(m.WParam)) == SB_THUMBPOSITION) {
        int old = FPosition;
        FPosition = Position();
        if (FPosition != old) Click(FPosition > old ? btNext : btPrev);
      }
      m.Result = 0;
      return;
    default: TWinControl::Dispatch(m); return;
  }
}

void RegisterComCtrlClasses() {
  static std::once_flag once;
  // call_once registers the classes a single time, however often this runs and from however many
  // threads; the base control classes are registered first.
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterClasses({&TScrollBar::Class, &TUpDown::Class});
  });
}

}  // namespace vcl
