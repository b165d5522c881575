// TkxComboBoxStyleHook: the library combo box under a custom style. The hook draws the frame,
// the drop-down button and the shown item (through the control's own item drawing, by
// WM_DRAWITEM), answers the colour requests of the edit and the list, and replaces the native
// scroll bar of a simple combo's list with a styled one of its own: arrows and track repeat
// (300 ms, then every 50 ms), the thumb is dragged, the wheel scrolls by one item.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "controls/kxColorBoxes.h"
#include "controls/kxComboBoxes.h"
#include "controls/kxLibraryMessages.h"
#include "draw/kxStyleUtils.h"
#include "host/gdi/DcGuards.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/Graphic.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/Subclass.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/OwnerDraw.h"

namespace kx {

using namespace vcl;

namespace {
// The window property on a list naming the hook that currently subclasses it, so a newer hook can
// find an older one still attached and make it let go.
constexpr const Char* kHookProp = u"kxComboStyleHook";

// How the control paints its face; false for a control that does not say (not a library combo).
bool AskFace(TWinControl* c, TkxComboFaceInfo& face) {
  // A library combo answers KXM_GETFACEINFO with KXM_FACEINFOGIVEN and fills `face`; any other
  // reply, such as the zero of an unhandled message, leaves `face` unread and yields false.
  return c->Perform(KXM_GETFACEINFO, 0, reinterpret_cast<LPARAM>(&face)) == KXM_FACEINFOGIVEN;
}

// Moves a scroll-bar element by `offset` positions in the enumeration, so kHot and kPressed only
// pick the right look where the hot and pressed elements follow the normal one in that order.
TThemedScrollBar Shifted(TThemedScrollBar normal, int offset) { return TThemedScrollBar(int(normal) + offset); }
constexpr int kNormal = 0, kHot = 1, kPressed = 2;
}  // namespace

// The list's subclass, one per hook (the hook is its id and its data).
LRESULT ComboHookListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  // The hook arrives as the subclass data; a list that a newer hook has taken no longer matches
  // FListHandle and only gets the default handling.
  auto* hook = reinterpret_cast<TkxComboBoxStyleHook*>(ref);
  if (hook->FListHandle != list) return DefSubclassProc(list, msg, wp, lp);
  return hook->ListBoxWndProc(msg, wp, lp);
}

// The children are found on the first message after construction (or announced by
// WM_PARENTNOTIFY while the window is made): the constructor sends the control nothing.
TkxComboBoxStyleHook::TkxComboBoxStyleHook(TWinControl* control)
    : TMouseTrackControlStyleHook(control), FBuffer(std::make_unique<TBitmap>()) {
  // Fills the hook's colours at once, so colour requests before any enable change already get the
  // style's colours.
  UpdateColors();
}

// Takes the subclass and property off the list and stops a running repeat before the hook goes.
TkxComboBoxStyleHook::~TkxComboBoxStyleHook() { ReleaseList(); }

void TkxComboBoxStyleHook::UpdateColors() {
  TCustomStyleServices* s = StyleServices();
  TWinControl* c = Control();
  const bool enabled = c->Enabled();
  // The style's combo colour only when the style paints the client; otherwise the control's own
  // colour. The disabled variant follows Enabled.
  TColor back = StyleElementsContain(seClient) ? s->GetStyleColor(enabled ? scComboBox : scComboBoxDisabled)
                                               : c->Color();
  TColor text = StyleElementsContain(seFont)
                    ? s->GetStyleFontColor(enabled ? sfComboBoxItemNormal : sfComboBoxItemDisabled)
                    : c->Font()->Color();
  SetColors(back, text);
}

int TkxComboBoxStyleHook::Metric(int index) const {
  UINT dpi = GetDpiForWindow(Handle());
  // GetDpiForWindow gives 0 for a window it cannot answer for; the metric then falls back to 96
  // dpi.
  return GetSystemMetricsForDpi(index, dpi ? dpi : 96);
}

bool TkxComboBoxStyleHook::IsSimple() const {
  // The low two style bits hold the combo kind, so CBS_SIMPLE is compared with them alone.
  return (DWORD(GetWindowLongW(Handle(), GWL_STYLE)) & 0x3) == CBS_SIMPLE;
}

bool TkxComboBoxStyleHook::Dropped() const { return SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }

TRect TkxComboBoxStyleHook::GetButtonRect() const {
  TRect r;
  GetClientRect(Handle(), &r);
  // The button sits inside the 2-pixel border and is one pixel narrower than a vertical scroll
  // bar; under right-to-left reading it is on the left.
  InflateRect(r, -2, -2);
  const int w = Metric(SM_CXVSCROLL) - 1;
  if (Control()->UseRightToLeftAlignment()) r.Right = r.Left + w;
  else r.Left = r.Right - w;
  return r;
}

// ---- children ----------------------------------------------------------------------------------

void TkxComboBoxStyleHook::TakeChild(HWND child) {
  // The first new child taken becomes the list and any later one the edit, so FindChildren must
  // offer the list first.
  if (!child || child == FListHandle || child == FEditHandle) return;
  if (!FListHandle) {
    FListHandle = child;
    {
      auto* previous = static_cast<TkxComboBoxStyleHook*>(GetPropW(child, kHookProp));
      // The property is set before the previous owner is checked: the newest hook always wins the
      // list.
      SetPropW(child, kHookProp, this);
      if (previous && previous != this && previous->FListHandle == child) {
        // A hook of the last style, retired but not yet gone, still has the list: it lets go,
        // so only one hook paints the list whichever of the two goes first.
        previous->StopListTimer();
        RemoveWindowSubclass(child, ComboHookListProc, reinterpret_cast<UINT_PTR>(previous));
        previous->FListHandle = nullptr;
      }
      SetWindowSubclass(child, ComboHookListProc, reinterpret_cast<UINT_PTR>(this),
                        reinterpret_cast<DWORD_PTR>(this));
      // SWP_FRAMECHANGED makes the list recompute its frame through the new subclass's
      // WM_NCCALCSIZE, giving it the 1-pixel frame and the styled bar's width.
      SetWindowPos(child, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  } else {
    FEditHandle = child;
  }
}

void TkxComboBoxStyleHook::FindChildren() {
  // Stops once both children are known, while a lookup is already running, or before the control
  // has a window.
  if ((FListHandle && FEditHandle) || FFindingChildren || !Control()->HandleAllocated()) return;
  TFlagScope finding(FFindingChildren);  // the request below comes through WndProc again
  COMBOBOXINFO info;
  if (!GetComboBoxInfo(Handle(), &info)) return;
  TakeChild(info.hwndList);
  // hwndItem is skipped when it is the combo itself, so only a separate edit becomes FEditHandle.
  if (info.hwndItem && info.hwndItem != Handle()) TakeChild(info.hwndItem);
}

void TkxComboBoxStyleHook::ReleaseList() {
  StopListTimer();
  // Subclass, property and frame are undone only when the list still exists and this hook's
  // subclass was really removed.
  if (FListHandle && IsWindow(FListHandle) &&
      RemoveWindowSubclass(FListHandle, ComboHookListProc, reinterpret_cast<UINT_PTR>(this))) {
    // The property is left alone when another hook has already claimed the list.
    if (GetPropW(FListHandle, kHookProp) == this) RemovePropW(FListHandle, kHookProp);
    // Recomputes the frame now that the subclass is gone, returning the list to its native frame
    // and scroll bar.
    SetWindowPos(FListHandle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Both handles are forgotten in every case, so FindChildren looks them up again on the next
  // message.
  FListHandle = nullptr;
  FEditHandle = nullptr;
}

// ---- the combo's painting ----------------------------------------------------------------------

void TkxComboBoxStyleHook::PaintBorder(TCanvas* canvas) {
  TCustomStyleServices* s = StyleServices();
  HWND h = Handle();
  const int dpi = Control()->CurrentPPI();
  TRect c;
  GetClientRect(h, &c);
  HDC dc = canvas->Handle();
  const bool enabled = IsWindowEnabled(h);
  // Focus on the edit counts as focus on the combo, for the focused border.
  const bool focused = GetFocus() == h || (FEditHandle && GetFocus() == FEditHandle);
  TRect closed = c;
  // A simple combo's client also holds the list: only the part above the list's top edge gets the
  // field's frame, and the rest is filled with the button face colour.
  if (IsSimple() && FListHandle) {
    TRect lr;
    GetWindowRect(FListHandle, &lr);
    TPoint top(lr.Left, lr.Top);
    ScreenToClient(h, &top);
    // Clamped so that a list reported above or below the client still leaves a valid field
    // rectangle.
    closed.Bottom = std::clamp(top.Y, 0, c.Bottom);
    TRect rest(0, closed.Bottom, c.Right, c.Bottom);
    canvas->Brush()->SetColor(s->GetSystemColor(clBtnFace));
    canvas->FillRect(rest);
  }
  TRect inner = closed;
  InflateRect(inner, -2, -2);
  // With an edit or a styled client the field takes the hook's colour; otherwise the control's own
  // colour.
  canvas->Brush()->SetColor(StyleElementsContain(seClient) || FEditHandle ? Color() : Control()->Color());
  canvas->FillRect(inner);
  // The first matching state wins: disabled over focused over hot.
  TThemedComboBox border = !enabled         ? tcBorderDisabled
                           : focused        ? tcBorderFocused
                           : MouseInControl() ? tcBorderHot
                                            : tcBorderNormal;
  {
    TSavedDC saved(dc);
    // The inner area is clipped out so the border element paints only the 2-pixel frame and keeps
    // the fill just made.
    ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
    s->DrawElement(dc, s->GetElementDetails(border), closed, nullptr, dpi);
  }
  if (!IsSimple()) {
    // The pressed look follows the open list and takes precedence over hover.
    TThemedComboBox button = !enabled         ? tcDropDownButtonDisabled
                             : Dropped()      ? tcDropDownButtonPressed
                             : FMouseOnButton ? tcDropDownButtonHot
                                              : tcDropDownButtonNormal;
    s->DrawElement(dc, s->GetElementDetails(button), GetButtonRect(), nullptr, dpi);
  }
}

void TkxComboBoxStyleHook::DrawItem(TCanvas* canvas, int index, bool focused, const TRect& rect) {
  TWinControl* c = Control();
  auto* strings = dynamic_cast<TCustomComboBox*>(c);
  // An index captured before the list was refilled may lie past its end: nothing to draw.
  if (index < 0 || !strings || index >= strings->Items()->Count()) return;
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_COMBOBOX;
  // A WM_DRAWITEM sent back to the control itself, so the field is drawn by the control's own item
  // drawing with ODS_COMBOBOXEDIT marking the field rather than a list row.
  d.CtlID = UINT(GetDlgCtrlID(Handle()));
  d.itemID = UINT(index);
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0);
  d.hwndItem = Handle();
  TSavedCanvasDC saved(canvas);
  d.hDC = saved.DC();
  d.rcItem = rect;
  // The item is clipped to its rectangle so the control's drawing cannot spill onto the frame or
  // the button.
  IntersectClipRect(d.hDC, rect.Left, rect.Top, rect.Right, rect.Bottom);
  SendMessageW(Handle(), WM_DRAWITEM, WPARAM(d.CtlID), reinterpret_cast<LPARAM>(&d));
}

void TkxComboBoxStyleHook::PaintWhole(HDC dc) {
  // The children are looked up first, because which parts are painted depends on knowing the edit
  // and the list.
  FindChildren();
  HWND h = Handle();
  TRect c;
  GetClientRect(h, &c);
  // An empty client (a zero-sized combo) is not painted and leaves the buffer untouched.
  if (c.IsEmpty()) return;
  // FBuffer is shared with the list bar's painting and is resized on every use.
  FBuffer->SetSize(c.Width(), c.Height());
  TCanvas* canvas = FBuffer->Canvas();
  PaintBorder(canvas);
  // Only a drop-down list has no edit: its shown item is drawn into the area 3 pixels inside the
  // client, stopping one pixel short of the button.
  if (!IsSimple() && !FEditHandle) {
    TRect item = c;
    InflateRect(item, -3, -3);
    TRect button = GetButtonRect();
    if (Control()->UseRightToLeftAlignment()) item.Left = button.Right + 1;
    else item.Right = button.Left - 1;
    TkxComboFaceInfo face;
    auto* combo = dynamic_cast<TCustomComboBox*>(Control());
    // The shown item comes from the face info when the control gives it, else from ItemIndex, else
    // -1, for which DrawItem draws nothing.
    const int shown = AskFace(Control(), face) ? face.ShownItem : combo ? combo->ItemIndex() : -1;
    // The selected look shows only while focused with the list closed.
    DrawItem(canvas, shown, Focused() && !Dropped(), item);
  }
  TSavedDC saved(dc);
  // The edit and a simple combo's list are clipped out of the target, so the blit does not paint
  // over children that draw themselves.
  for (HWND child : {FEditHandle, IsSimple() ? FListHandle : nullptr}) {
    if (!child || !IsWindowVisible(child)) continue;
    TRect r;
    GetWindowRect(child, &r);
    TPoint tl(r.Left, r.Top), br(r.Right, r.Bottom);
    ScreenToClient(h, &tl);
    ScreenToClient(h, &br);
    ExcludeClipRect(dc, tl.X, tl.Y, br.X, br.Y);
  }
  BitBlt(dc, 0, 0, c.Width(), c.Height(), canvas->Handle(), 0, 0, SRCCOPY);
}

void TkxComboBoxStyleHook::UpdateButtonHover() {
  TPoint screen;
  GetCursorPos(&screen);
  TPoint p = screen;
  ScreenToClient(Handle(), &p);
  // WindowFromPoint keeps a window lying over the combo from counting as a hover over the button.
  const bool on = WindowFromPoint(screen) == Handle() && GetButtonRect().Contains(p);
  if (on == FMouseOnButton) return;
  FMouseOnButton = on;
  TRect b = GetButtonRect();
  // Only a change of hover invalidates, and only the button's rectangle.
  InvalidateRect(Handle(), &b, false);
}

void TkxComboBoxStyleHook::MouseEnter() {
  TMouseTrackControlStyleHook::MouseEnter();
  Invalidate();
}

void TkxComboBoxStyleHook::MouseLeave() {
  // While the list is open the button keeps its hover state; the list's close-up notification
  // clears it.
  if (!Dropped()) FMouseOnButton = false;
  TMouseTrackControlStyleHook::MouseLeave();
  Invalidate();
}

void TkxComboBoxStyleHook::WndProc(TMessage& m) {
  // The children are searched on each message until the list is known, but not during creation or
  // destruction of the window, when they are missing or going.
  if (!FListHandle && m.Msg != WM_NCCREATE && m.Msg != WM_NCDESTROY && m.Msg != WM_DESTROY) FindChildren();
  switch (m.Msg) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORSTATIC: {
      UpdateColors();
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      // The DC colours are set here and the hook's own brush is returned for the edit's and list's
      // background.
      TColor back = StyleElementsContain(seClient)
                        ? StyleServices()->GetStyleColor(Control()->Enabled() ? scComboBox : scEditDisabled)
                        : Control()->Color();
      SetTextColor(dc, COLORREF(ColorToRGB(FontColor())));
      SetBkColor(dc, COLORREF(ColorToRGB(back)));
      m.Result = reinterpret_cast<LRESULT>(Brush()->Handle());
      SetHandled(true);
      return;
    }
    case WM_PARENTNOTIFY:
      if (LOWORD(DWORD(m.WParam)) == WM_CREATE) TakeChild(reinterpret_cast<HWND>(m.LParam));
      break;
    case WM_PAINT: {
      TkxComboFaceInfo face;
      // A face the control paints itself, or a style that leaves the border to the control, gets
      // the default painting.
      if ((AskFace(Control(), face) && face.SelfPainted) || !StyleElementsContain(seBorder)) break;
      // A DC in WParam, as in a print request, is painted directly without BeginPaint.
      if (m.WParam) {
        PaintWhole(reinterpret_cast<HDC>(m.WParam));
      } else {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        PaintWhole(dc);
        EndPaint(Handle(), &ps);
      }
      m.Result = 0;
      SetHandled(true);
      return;
    }
    case WM_ERASEBKGND: {
      TkxComboFaceInfo face;
      // Only a library combo that says it has no edit and does not paint itself has its background
      // painted here; returning 1 marks it erased.
      if (!AskFace(Control(), face) || face.SelfPainted || face.HasEdit || !StyleElementsContain(seBorder))
        break;
      if (m.WParam) PaintWhole(reinterpret_cast<HDC>(m.WParam));
      m.Result = 1;
      SetHandled(true);
      return;
    }
    case WM_MOUSEMOVE: UpdateButtonHover(); break;
    case WM_TIMER:
      // The edit covers most of a drop-down combo: its mouse moves never reach the hook, the
      // hot-track check of the cursor does.
      if (m.WParam == HotTrackTimerId) UpdateButtonHover();
      break;
    case WM_COMMAND:
    case CN_COMMAND: {
      // Selection changes and the list opening or closing end any list repeat and the button
      // hover, and repaint the face.
      WORD code = HIWORD(DWORD(m.WParam));
      if (code == CBN_SELCHANGE || code == CBN_DROPDOWN || code == CBN_CLOSEUP || code == CBN_SELENDOK ||
          code == CBN_SELENDCANCEL) {
        StopListTimer();
        FMouseOnButton = false;
        Invalidate();
      }
      break;
    }
    case CM_ENABLEDCHANGED:
      UpdateColors();
      Invalidate();
      break;
    case CM_COLORCHANGED: Invalidate(); break;
    // The subclass is taken off while the list still exists.
    case WM_DESTROY: ReleaseList(); break;
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(m);
}

// ---- the simple list's scroll bar ------------------------------------------------------------------

int TkxComboBoxStyleHook::ItemCount() const {
  // LB_ERR (-1) and a missing list both count as no items.
  return FListHandle ? std::max(0, int(SendMessageW(FListHandle, LB_GETCOUNT, 0, 0))) : 0;
}

int TkxComboBoxStyleHook::TopIndex() const {
  return FListHandle ? std::max(0, int(SendMessageW(FListHandle, LB_GETTOPINDEX, 0, 0))) : 0;
}

int TkxComboBoxStyleHook::VisibleItems() const {
  if (!FListHandle) return 0;
  TRect c;
  GetClientRect(FListHandle, &c);
  int ih = std::max(1, int(SendMessageW(FListHandle, LB_GETITEMHEIGHT, 0, 0)));
  // At least one item counts as visible, even when the client is shorter than one item.
  return std::max(1, c.Height() / ih);
}

TkxComboBoxStyleHook::TListBar TkxComboBoxStyleHook::ListBarGeometry() const {
  TListBar g;
  // A list whose native bar would be hidden (everything fits) has none.
  if (!FListHandle || !(DWORD(GetWindowLongW(FListHandle, GWL_STYLE)) & WS_VSCROLL)) return g;
  TRect w;
  GetWindowRect(FListHandle, &w);
  const int cx = Metric(SM_CXVSCROLL), thumbMetric = Metric(SM_CYVTHUMB);
  // Window-relative coordinates inside the 1-pixel frame; the bar then takes the scroll-bar width
  // on the right, or on the left under right-to-left reading.
  TRect r(1, 1, w.Width() - 1, w.Height() - 1);
  if (r.IsEmpty()) return g;
  if (Control()->UseRightToLeftAlignment()) r.Right = std::min(r.Right, r.Left + cx);
  else r.Left = std::max(r.Left, r.Right - cx);
  g.Scroll = r;
  // Arrows are as high as a thumb but never more than half the bar, so both always fit.
  const int bh = std::min(thumbMetric, r.Height() / 2);
  g.Up = TRect(r.Left, r.Top, r.Right, r.Top + bh);
  g.Down = TRect(r.Left, r.Bottom - bh, r.Right, r.Bottom);
  g.Track = TRect(r.Left, g.Up.Bottom, r.Right, g.Down.Top);
  const int count = ItemCount(), span = g.Down.Top - g.Up.Bottom;
  const int visible = VisibleItems();
  // An empty list, nothing hidden, or a thumb as long as the track: nothing to drag.
  if (count == 0 || span <= 0 || visible >= count) return g;
  const int top = TopIndex();
  const double itemHeight = std::max(1, int(SendMessageW(FListHandle, LB_GETITEMHEIGHT, 0, 0)));
  // The thumb's share of the track equals the visible share of the list. Example: 5 of 20 items of
  // 16 pixels, span 100: 80 / 321 * 100 rounds to 25.
  int height = int(std::lround(visible * itemHeight / (count * itemHeight + 1) * span));
  // The thumb is at least half the bar's width high, so short thumbs stay grabbable.
  height = std::max(height, cx / 2);
  if (height >= span) return g;
  // Position by the top item's share: top 3 of 20 with span 100 puts the thumb 15 pixels below the
  // up arrow.
  int y = g.Up.Bottom + int(std::lround(double(top) / count * span));
  if (top + visible >= count) y = g.Down.Top - height;  // the last item shows: thumb at the end
  y = std::clamp(y, g.Up.Bottom, g.Down.Top - height);
  g.Thumb = TRect(r.Left, y, r.Right, y + height);
  g.HasThumb = true;
  return g;
}

void TkxComboBoxStyleHook::PaintListBar(HDC dc) {
  if (!FListHandle || !dc) return;
  TCustomStyleServices* s = StyleServices();
  const int dpi = Control()->CurrentPPI();
  TRect w;
  GetWindowRect(FListHandle, &w);
  // The frame in the style's window-frame colour.
  HBRUSH frame = CreateSolidBrush(COLORREF(ColorToRGB(s->GetSystemColor(clWindowFrame))));
  // The frame is redrawn on each call, even for a list without a bar.
  TRect outer(0, 0, w.Width(), w.Height());
  FrameRect(dc, &outer, frame);
  DeleteObject(frame);
  const TListBar g = ListBarGeometry();
  if (g.Scroll.IsEmpty()) return;
  FBuffer->SetSize(g.Scroll.Width(), g.Scroll.Height());
  HDC b = FBuffer->Canvas()->Handle();
  const TPoint o(g.Scroll.Left, g.Scroll.Top);
  // Maps window coordinates into the buffer, whose origin is the bar's top-left corner.
  auto at = [&](const TRect& r) { return TRect(r.Left - o.X, r.Top - o.Y, r.Right - o.X, r.Bottom - o.Y); };
  s->DrawElement(b, s->GetElementDetails(tsUpperTrackVertNormal), at(g.Scroll), nullptr, dpi);
  if (g.HasThumb) s->DrawElement(b, s->GetElementDetails(FVSliderState), at(g.Thumb), nullptr, dpi);
  // Without a thumb the arrows get the disabled look, since they cannot scroll.
  s->DrawElement(b, s->GetElementDetails(g.HasThumb ? FVUpState : tsArrowBtnUpDisabled), at(g.Up), nullptr, dpi);
  s->DrawElement(b, s->GetElementDetails(g.HasThumb ? FVDownState : tsArrowBtnDownDisabled), at(g.Down), nullptr,
                 dpi);
  BitBlt(dc, g.Scroll.Left, g.Scroll.Top, g.Scroll.Width(), g.Scroll.Height(), b, 0, 0, SRCCOPY);
}

void TkxComboBoxStyleHook::RepaintListBar() {
  if (!FListHandle) return;
  // A window DC, because the bar lies in the list's nonclient area.
  HDC dc = GetWindowDC(FListHandle);
  PaintListBar(dc);
  ReleaseDC(FListHandle, dc);
}

void TkxComboBoxStyleHook::SetTopIndex(int index) {
  if (!FListHandle) return;
  // The index is clamped to the items; an empty list gives 0.
  index = std::clamp(index, 0, std::max(0, ItemCount() - 1));
  // Redrawing is off while the top index moves, then the list is painted at once and the bar after
  // it, since the list's own painting does not reach the nonclient bar.
  SendMessageW(FListHandle, WM_SETREDRAW, 0, 0);
  SendMessageW(FListHandle, LB_SETTOPINDEX, WPARAM(index), 0);
  SendMessageW(FListHandle, WM_SETREDRAW, 1, 0);
  RedrawWindow(FListHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RepaintListBar();
}

void TkxComboBoxStyleHook::StartListTimer(int code) {
  if (!FListHandle) return;
  FListBoxTimerCode = code;
  // Arrows and both page directions wait before they repeat; a running repeat ticks fast.
  SetTimer(FListHandle, ListTimerId, code <= 4 ? ListFirstDelay : ListRepeatDelay, nullptr);
}

void TkxComboBoxStyleHook::StopListTimer() {
  // The timer is killed only while a repeat runs on a list that still exists; the code is cleared
  // in every case.
  if (FListBoxTimerCode && FListHandle && IsWindow(FListHandle)) KillTimer(FListHandle, ListTimerId);
  FListBoxTimerCode = 0;
}

void TkxComboBoxStyleHook::ListTimerTick() {
  // The first tick turns a start code into its repeat code, switching the timer to the repeat
  // delay.
  if (FListBoxTimerCode >= 1 && FListBoxTimerCode <= 4) StartListTimer(FListBoxTimerCode + 4);
  const int top = TopIndex(), visible = VisibleItems();
  TPoint p;
  GetCursorPos(&p);
  TRect w;
  GetWindowRect(FListHandle, &w);
  // The cursor is made window-relative to compare with the bar's geometry.
  p = TPoint(p.X - w.Left, p.Y - w.Top);
  const TListBar g = ListBarGeometry();
  switch (FListBoxTimerCode) {
    case 5: SetTopIndex(top - 1); break;
    case 6: SetTopIndex(top + 1); break;
    case 7:
      // Paging up repeats until the thumb's top reaches the cursor. Each step moves by one item
      // less than a page: top 10 with 6 visible goes to 5.
      if (!g.HasThumb || g.Thumb.Top <= p.Y) StopListTimer();
      else SetTopIndex(std::max(0, top - visible + 1));
      break;
    case 8:
      // Paging down stops once the thumb's bottom reaches the cursor.
      if (!g.HasThumb || g.Thumb.Bottom >= p.Y) StopListTimer();
      else SetTopIndex(top + visible - 1);
      break;
    default: StopListTimer(); break;
  }
}

void TkxComboBoxStyleHook::ResetListParts() {
  FVSliderState = tsThumbBtnVertNormal;
  FVUpState = tsArrowBtnUpNormal;
  FVDownState = tsArrowBtnDownNormal;
}

void TkxComboBoxStyleHook::ListMouseDown(TPoint p, bool dbl) {
  const TListBar g = ListBarGeometry();
  // With no thumb the bar has nothing to scroll and a press on it does nothing.
  if (!g.HasThumb) return;  // nothing to scroll
  const int top = TopIndex(), visible = VisibleItems();
  if (g.Down.Contains(p)) {
    FVDownState = tsArrowBtnDownPressed;
    FListBoxDownBtnDown = true;
    SetTopIndex(top + 1);
    // An arrow steps once at the press; a double click steps once more without starting a repeat.
    if (!dbl) StartListTimer(2);
  } else if (g.Up.Contains(p)) {
    FVUpState = tsArrowBtnUpPressed;
    FListBoxUpBtnDown = true;
    SetTopIndex(top - 1);
    if (!dbl) StartListTimer(1);
  } else if (g.Thumb.Contains(p)) {
    FVSliderState = tsThumbBtnVertPressed;
    FListBoxDown = true;
    // The grab offset inside the thumb keeps the thumb under the cursor at the same point while
    // dragging.
    FDownPos = p.Y - g.Thumb.Top;
  } else if (g.Track.Contains(p)) {
    if (p.Y < g.Thumb.Top) {
      FListBoxTrackUpDown = true;
      SetTopIndex(std::max(0, top - visible + 1));
      StartListTimer(3);
    } else {
      FListBoxTrackDownDown = true;
      SetTopIndex(top + visible - 1);
      StartListTimer(4);
    }
  } else {
    // A press on none of the parts takes no capture and repaints nothing.
    return;
  }
  // Capture keeps moves and the release arriving when the mouse leaves the list.
  if (GetCapture() != FListHandle) SetCapture(FListHandle);
  RepaintListBar();
}

void TkxComboBoxStyleHook::ListMouseMove(TPoint p) {
  const TListBar g = ListBarGeometry();
  if (FListBoxDown) {
    const int room = g.Scroll.Height() - g.Up.Height() - g.Down.Height() - g.Thumb.Height();
    const int hidden = ItemCount() - VisibleItems();
    if (!g.HasThumb || room <= 0 || hidden <= 0) return;
    // The thumb's offset in the free room maps onto the hidden items: room 75, 15 hidden, thumb 30
    // pixels down gives top 6.
    int top = int(std::lround(double(p.Y - FDownPos - g.Up.Bottom) / room * hidden));
    top = std::clamp(top, 0, ItemCount() - 1);
    if (top != TopIndex()) SetTopIndex(top);
    return;
  }
  if (FListBoxUpBtnDown || FListBoxDownBtnDown) {
    // Leaving the pressed arrow stops its repeat, but the press flag stays until release, so hover
    // is not tracked meanwhile.
    const bool left = FListBoxUpBtnDown ? !g.Up.Contains(p) : !g.Down.Contains(p);
    if (left && FListBoxTimerCode) {
      StopListTimer();
      ResetListParts();
      RepaintListBar();
    }
    return;
  }
  // During track paging the looks stay as they are.
  if (FListBoxTrackUpDown || FListBoxTrackDownDown) return;
  TThemedScrollBar up = Shifted(tsArrowBtnUpNormal, g.HasThumb && g.Up.Contains(p) ? kHot : kNormal);
  TThemedScrollBar down = Shifted(tsArrowBtnDownNormal, g.HasThumb && g.Down.Contains(p) ? kHot : kNormal);
  TThemedScrollBar thumb = Shifted(tsThumbBtnVertNormal, g.HasThumb && g.Thumb.Contains(p) ? kHot : kNormal);
  if (up != FVUpState || down != FVDownState || thumb != FVSliderState) {
    FVUpState = up;
    FVDownState = down;
    FVSliderState = thumb;
    RepaintListBar();
  }
}

void TkxComboBoxStyleHook::ListMouseUp(TPoint p) {
  // Whether any press was under way, which decides on releasing the capture.
  const bool any = FListBoxDown || FListBoxUpBtnDown || FListBoxDownBtnDown || FListBoxTrackUpDown ||
                   FListBoxTrackDownDown;
  FListBoxDown = FListBoxUpBtnDown = FListBoxDownBtnDown = FListBoxTrackUpDown = FListBoxTrackDownDown = false;
  StopListTimer();
  ResetListParts();
  // With every press cleared this only recomputes the hover looks from the release point.
  ListMouseMove(p);  // hot by the mouse position
  // The open list of a drop-down combo keeps the capture the combo gave it.
  const bool popup = !(DWORD(GetWindowLongW(FListHandle, GWL_STYLE)) & WS_CHILD);
  if (any && !popup && GetCapture() == FListHandle) ReleaseCapture();
  RepaintListBar();
}

LRESULT TkxComboBoxStyleHook::ListBoxWndProc(UINT msg, WPARAM wp, LPARAM lp) {
  HWND list = FListHandle;
  auto pass = [&] { return DefSubclassProc(list, msg, wp, lp); };
  // Window coordinates of a client point (the frame is 1 pixel) and of a screen point.
  auto fromClient = [&](LPARAM v) {
    TPoint p = LParamToPoint(v);
    // A client point is shifted by the 1-pixel frame to window coordinates.
    return TPoint(p.X + 1, p.Y + 1);
  };
  auto fromScreen = [&](LPARAM v) {
    TPoint p = LParamToPoint(v);
    TRect w;
    GetWindowRect(list, &w);
    return TPoint(p.X - w.Left, p.Y - w.Top);
  };
  // Read on each message: a list that gains or loses WS_VSCROLL changes handling at once.
  const bool scrolls = DWORD(GetWindowLongW(list, GWL_STYLE)) & WS_VSCROLL;
  const bool busy = FListBoxDown || FListBoxUpBtnDown || FListBoxDownBtnDown || FListBoxTrackUpDown ||
                    FListBoxTrackDownDown;
  switch (msg) {
    case WM_NCCALCSIZE: {
      // The frame is 1 pixel on every side; the styled bar takes its width on one side.
      TRect* r = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<TRect*>(lp);
      if (!r) return 0;
      InflateRect(*r, -1, -1);
      if (scrolls) {
        const int cx = Metric(SM_CXVSCROLL);
        if (Control()->UseRightToLeftAlignment()) r->Left = std::min(r->Right, r->Left + cx);
        else r->Right = std::max(r->Left, r->Right - cx);
      }
      return 0;
    }
    // The whole nonclient area is painted here; the native frame and scroll bar are never drawn.
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(list);
      PaintListBar(dc);
      ReleaseDC(list, dc);
      return 0;
    }
    case WM_PRINT:
      // The list prints itself first, then the frame and bar are painted over it.
      pass();
      PaintListBar(reinterpret_cast<HDC>(wp));
      return 0;
    default: break;
  }
  // A list without a bar needs only the frame handling above.
  if (!scrolls) return pass();
  switch (msg) {
    case WM_NCHITTEST: {
      // The bar answers HTVSCROLL, so clicks on it arrive as nonclient messages.
      if (ListBarGeometry().Scroll.Contains(fromScreen(lp))) return HTVSCROLL;
      return pass();
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      TPoint p = fromScreen(lp);
      if (ListBarGeometry().Scroll.Contains(p)) {
        ListMouseDown(p, msg == WM_NCLBUTTONDBLCLK);
        return 0;
      }
      // A press elsewhere resets the bar's looks before the list handles it.
      ResetListParts();
      RepaintListBar();
      return pass();
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TPoint p = fromClient(lp);
      if (ListBarGeometry().Scroll.Contains(p)) {
        ListMouseDown(p, msg == WM_LBUTTONDBLCLK);
        return 0;
      }
      ResetListParts();
      RepaintListBar();
      return pass();
    }
    case WM_MOUSEMOVE:
      ListMouseMove(fromClient(lp));
      // During a press the list's own mouse tracking is kept out, so dragging does not change the
      // selection.
      return busy ? 0 : pass();
    case WM_NCMOUSEMOVE: ListMouseMove(fromScreen(lp)); return pass();
    case WM_LBUTTONUP:
      if (busy) {
        ListMouseUp(fromClient(lp));
        return 0;
      }
      return pass();
    case WM_NCLBUTTONUP:
      if (busy) {
        ListMouseUp(fromScreen(lp));
        return 0;
      }
      return pass();
    case WM_CAPTURECHANGED:
      // Whoever took the capture ended the press: the repeat stops with it.
      if (busy && reinterpret_cast<HWND>(lp) != list) {
        FListBoxDown = FListBoxUpBtnDown = FListBoxDownBtnDown = FListBoxTrackUpDown = FListBoxTrackDownDown =
            false;
        StopListTimer();
        ResetListParts();
        RepaintListBar();
      }
      return pass();
    case WM_TIMER:
      if (wp == ListTimerId) {
        ListTimerTick();
        return 0;
      }
      return pass();
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
      if (IsSimple() && !busy) {
        ResetListParts();
        RepaintListBar();
      }
      return pass();
    case WM_MOUSEWHEEL:
      // The wheel accumulator gives whole steps; each step scrolls one item, upward for a positive
      // delta. The wheel never reaches the list.
      if (const int way = FListWheel.Add(GET_WHEEL_DELTA_WPARAM(wp))) SetTopIndex(TopIndex() - way);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case LB_SETTOPINDEX:
    case LB_SETCURSEL:
    case WM_VSCROLL:
    case WM_SIZE: {
      // These can move the top index or resize the list, so the bar is repainted after the list's
      // own handling.
      LRESULT r = pass();
      RepaintListBar();
      return r;
    }
    default: return pass();
  }
}

// ---- registration ------------------------------------------------------------------------------------

namespace {
// The classes that get this hook; unregistration walks them in reverse order.
const TClass* const HookedClasses[] = {&TkxComboBox::Class, &TkxColorBox::Class};
}  // namespace

void RegisterKxComboBoxStyleHooks() {
  // A class already carrying this hook is skipped, so repeated calls register it once.
  for (const TClass* c : HookedClasses)
    if (TStyleManager::StyleHookClassOf(*c) != StyleHookClass<TkxComboBoxStyleHook>())
      TStyleManager::RegisterStyleHook(*c, StyleHookClass<TkxComboBoxStyleHook>());
}

void UnregisterKxComboBoxStyleHooks() {
  for (auto it = std::rbegin(HookedClasses); it != std::rend(HookedClasses); ++it)
    TStyleManager::UnRegisterStyleHook(**it, StyleHookClass<TkxComboBoxStyleHook>());
}

}  // namespace kx
