// TkxListViewStyleHook: colours, the header's subclass and painting, and the thumb drag of the
// library list view under a custom style; its registration.
#include "controls/kxListViewStyleHook.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/kxListViews.h"
#include "draw/kxPaintCommon.h"
#include "draw/kxPixels.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Graphics.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/Subclass.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListView.h"

namespace kx {

using namespace vcl;

namespace {
// The hook that has the header: a hook of the last style, retired but not yet freed, hands the
// header over to the new one.
constexpr const Char* kHeaderHookProp = u"kxListViewStyleHook";
}  // namespace

// Header subclass procedure: `ref` is the hook that installed it in TakeHeader. A hook that no
// longer owns this header only passes the message down the subclass chain.
LRESULT ListHookHeaderProc(HWND header, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  auto* hook = reinterpret_cast<TkxListViewStyleHook*>(ref);
  if (hook->FHeaderHandle != header) return DefSubclassProc(header, msg, wp, lp);
  return hook->HeaderWndProc(msg, wp, lp);
}

// UpdateColors sends nothing yet. SendColors waits for FStarted, which WndProc sets at the list's
// first message, so the colours reach the window then.
TkxListViewStyleHook::TkxListViewStyleHook(TWinControl* control)
    : TkxScrollingStyleHook(control), FHeaderBuffer(std::make_unique<TBitmap>()) {
  SetOverrideEraseBkgnd(false);
  UpdateColors();
}

// The header is released before anything else, so the header keeps no subclass pointing at this
// hook. The colours are restored only when the list's window still exists and the control is not
// being destroyed.
TkxListViewStyleHook::~TkxListViewStyleHook() {
  ReleaseHeader();
  TWinControl* c = Control();
  HWND h = c ? c->HandleIfAllocated() : nullptr;
  if (!h || !IsWindow(h) || c->ComponentState().Contains(csDestroying)) return;
  // The control's own colours, through the hook that follows this one if there is one.
  SendMessageW(h, LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(c->Color())));
  SendMessageW(h, LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(c->Color())));
  SendMessageW(h, LVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(c->Font()->Color())));
  InvalidateRect(h, nullptr, true);
}

// Each colour comes from the style only when its style element is on: seClient for the background,
// seFont for the text. Otherwise the control's own colour is used. SendColors then makes the
// window take them.
void TkxListViewStyleHook::UpdateColors() {
  TkxScrollingStyleHook::UpdateColors();
  TWinControl* c = Control();
  TCustomStyleServices* s = StyleServices();
  TColor back = StyleElementsContain(seClient) ? s->GetStyleColor(scListView) : c->Color();
  TColor text = StyleElementsContain(seFont) ? s->GetStyleFontColor(sfListItemTextNormal) : c->Font()->Color();
  SetColors(back, text);
  SendColors();
}

void TkxListViewStyleHook::SendColors() {
  HWND h = Control()->HandleIfAllocated();
  // Without a window, or before WndProc has seen a first message, nothing is sent. The
  // constructor's call therefore does nothing.
  if (!h || !FStarted) return;
  // The messages pass through WndProc, which puts the style's colours in.
  SendMessageW(h, LVM_SETBKCOLOR, 0, 0);
  SendMessageW(h, LVM_SETTEXTBKCOLOR, 0, 0);
  SendMessageW(h, LVM_SETTEXTCOLOR, 0, 0);
  InvalidateRect(h, nullptr, true);
}

// ---- the header ----------------------------------------------------------------------------------

void TkxListViewStyleHook::FindHeader() {
  // With no window, LVM_GETHEADER cannot be asked. FFindingHeader stops the re-entry that the send
  // below causes through WndProc.
  if (FFindingHeader || !Control()->HandleAllocated()) return;
  TFlagScope finding(FFindingHeader);  // the request comes through WndProc again
  HWND header = reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
  // Only a change of header does anything. A null header makes TakeHeader merely release the old
  // one.
  if (header != FHeaderHandle) TakeHeader(header);
}

void TkxListViewStyleHook::TakeHeader(HWND header) {
  // Releasing first means a hook never holds two headers, even when the new handle is null or
  // dead.
  ReleaseHeader();
  if (!header || !IsWindow(header)) return;
  // The property names whichever hook last took this header. It may be a hook of an earlier style
  // that still has its subclass.
  auto* previous = static_cast<TkxListViewStyleHook*>(GetPropW(header, kHeaderHookProp));
  if (previous && previous != this && previous->FHeaderHandle == header) {
    // The retired hook lets go first, so only one hook paints the header whichever goes first.
    RemoveWindowSubclass(header, ListHookHeaderProc, reinterpret_cast<UINT_PTR>(previous));
    previous->FHeaderHandle = nullptr;
  }
  // The property is set before subclassing, so a later hook can find this one.
  SetPropW(header, kHeaderHookProp, this);
  FHeaderHandle = header;
  // The subclass id and ref data are both this hook. Each hook's subclass is therefore distinct,
  // and RemoveWindowSubclass with this id touches only its own.
  SetWindowSubclass(header, ListHookHeaderProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
  InvalidateRect(header, nullptr, true);
}

void TkxListViewStyleHook::ReleaseHeader() {
  // The fields are cleared first, so hot, pressed and leave tracking reset even when the window is
  // already gone.
  HWND header = FHeaderHandle;
  FHeaderHandle = nullptr;
  FHotSection = FPressedSection = -1;
  FTrackingLeave = false;
  if (!header || !IsWindow(header)) return;
  // Removal fails when a newer hook already took the subclass away in TakeHeader. The property and
  // the header are then that hook's and are left alone.
  if (RemoveWindowSubclass(header, ListHookHeaderProc, reinterpret_cast<UINT_PTR>(this))) {
    if (GetPropW(header, kHeaderHookProp) == this) RemovePropW(header, kHeaderHookProp);
    InvalidateRect(header, nullptr, true);
  }
}

// `point` holds client coordinates from a mouse message. HDM_HITTEST returns the section index, or
// -1 off the sections. A pointer on the divider between sections 0 and 1 gives -1, so no section
// lights up while a column is resized.
int TkxListViewStyleHook::SectionAt(LPARAM point) const {
  HDHITTESTINFO hit;
  hit.pt = LParamToPoint(point);
  const int index = int(SendMessageW(FHeaderHandle, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // A divider belongs to no section.
  return (hit.flags & HHT_ONHEADER) && !(hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? index : -1;
}

void TkxListViewStyleHook::SetHot(int section) {
  if (section == FHotSection) return;
  FHotSection = section;
  // No erase: PaintHeader copies a buffer over the whole client.
  InvalidateRect(FHeaderHandle, nullptr, false);
}

void TkxListViewStyleHook::SetPressed(int section) {
  if (section == FPressedSection) return;
  FPressedSection = section;
  InvalidateRect(FHeaderHandle, nullptr, false);
}

LRESULT TkxListViewStyleHook::HeaderWndProc(UINT msg, WPARAM wp, LPARAM lp) {
  HWND header = FHeaderHandle;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(header, &ps);
      PaintHeader(dc);
      EndPaint(header, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintHeader(reinterpret_cast<HDC>(wp));
      return 0;
    // The buffered paint covers every pixel, so there is nothing to erase first.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: {
      // Leave tracking is armed once per entry. WM_MOUSELEAVE clears the flag, so the next move
      // arms it again.
      if (!FTrackingLeave) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = header;
        FTrackingLeave = TrackMouseEvent(&tme) != 0;
      }
      SetHot(SectionAt(lp));
      // The message goes on to the native header, which still handles divider drags and its own
      // tracking.
      break;
    }
    case WM_MOUSELEAVE:
      FTrackingLeave = false;
      SetHot(-1);
      break;
    case WM_LBUTTONDOWN:
    // Pressing also passes on, so the native header still gets the click.
    case WM_LBUTTONDBLCLK: SetPressed(SectionAt(lp)); break;
    case WM_LBUTTONUP: {
      // The native handling runs first, so the column-click notification fires while the section
      // still looks pressed.
      const LRESULT r = DefSubclassProc(header, msg, wp, lp);
      // A handler of the click may have taken the hook or the header away.
      if (FHeaderHandle == header) SetPressed(-1);
      return r;
    }
    case WM_CAPTURECHANGED:
      // A column-click handler opening a dialog takes the capture: nothing stays pressed.
      SetPressed(-1);
      break;
    case WM_NCDESTROY: {
      // The header goes: the subclass goes with its window, and the hook forgets it.
      const LRESULT r = DefSubclassProc(header, msg, wp, lp);
      // The check guards against a handler during destruction having already released or handed
      // the header over.
      if (FHeaderHandle == header) ReleaseHeader();
      return r;
    }
    default: break;
  }
  return DefSubclassProc(header, msg, wp, lp);
}

void TkxListViewStyleHook::PaintHeader(HDC dc) {
  HWND header = FHeaderHandle;
  if (!header || !dc) return;
  TRect client;
  GetClientRect(header, &client);
  if (client.IsEmpty()) return;
  TWinControl* control = Control();
  // The buffer takes the client's size on each paint.
  detail::Make32(*FHeaderBuffer, client.Width(), client.Height());
  TCanvas* canvas = FHeaderBuffer->Canvas();
  canvas->Font()->SetPixelsPerInch(control->CurrentPPI());
  canvas->Font()->Assign(control->Font());
  HDC bdc = canvas->Handle();
  // HDM_GETITEMCOUNT returns -1 on failure, which is clamped to 0.
  const int count = std::max(0, int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)));
  std::vector<int> order(static_cast<size_t>(count));
  // Sections are painted in display order. If the order array cannot be read, the order falls back
  // to 0, 1, 2 and so on.
  if (count && !SendMessageW(header, HDM_GETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order.data())))
    for (int k = 0; k < count; ++k) order[size_t(k)] = k;
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(header, HDM_GETIMAGELIST, 0, 0));
  int imageWidth = 0, imageHeight = 0;
  if (images) ImageList_GetIconSize(images, &imageWidth, &imageHeight);
  const double scale = control->ScaleFactor();
  int right = 0;
  Char text[260];
  for (int index : order) {
    TRect r;
    // HDM_GETITEMRECT takes the item index and returns the section's place on screen. `right` ends
    // at the furthest right edge, where the filler starts.
    if (!SendMessageW(header, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r))) continue;
    right = std::max(right, r.Right);
    if (r.IsEmpty()) continue;
    // Pressed wins over hot when both name the section.
    const TkxsCtrlState state = index == FPressedSection ? kxsPressed : index == FHotSection ? kxsHot : kxsNormal;
    DrawHeaderSection(canvas, r, state, control);
    HDITEMW item;
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    text[0] = 0;
    item.pszText = text;
    item.cchTextMax = int(std::size(text));
    if (!SendMessageW(header, HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item))) continue;
    // The content: 2 pixels in, and 3 more at the sides.
    TRect content = r;
    // For example, a section 0..100 wide and 0..24 high gives content 5..95 by 2..22.
    content.Inflate(-5, -2);
    const int align = item.fmt & HDF_JUSTIFYMASK;
    // A sort arrow keeps room at the right.
    const bool sorted = item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    if (sorted) {
      // At scale 1.5 this gives side 12. The arrow occupies the right 12 pixels, and the content
      // loses 14.
      const int side = detail::Round(scale * 8);
      const TRect arrow(content.Right - side, content.Top, content.Right, content.Bottom);
      DrawArrowGlyph(canvas, arrow, GetHeaderTextColor(state, control), scale, (item.fmt & HDF_SORTUP) ? kxadUp : kxadDown);
      content.Right -= side + 2;
    }
    const String caption(text);
    const int textWidth = canvas->TextWidth(caption);
    // Without an image the text starts 4 pixels in.
    int textLeft = content.Left + 4;
    if (images && (item.fmt & HDF_IMAGE) && item.iImage >= 0 && item.iImage < ImageList_GetImageCount(images)) {
      int x = content.Left;
      // The layout is image, 10-pixel gap, then text. Right-aligned with content.Right 95, text 40
      // and image 16 gives x = 95 - 40 - 16 - 10 = 29.
      if (align == HDF_RIGHT) x = content.Right - textWidth - imageWidth - 10;
      else if (align == HDF_CENTER) x = content.Left + (content.Width() - (imageWidth + 10 + textWidth)) / 2;
      // A wide text never pushes the image left of the content.
      x = std::max(x, content.Left);
      ImageList_DrawEx(images, item.iImage, bdc, x, content.Top + (content.Height() - imageHeight) / 2, 0, 0,
                       CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
      textLeft = x + imageWidth + 10;
    }
    TRect t(textLeft, content.Top, content.Right, content.Bottom);
    if (t.Width() <= 0 || caption.empty()) continue;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    // The header's column alignment becomes the DrawTextW alignment.
    if (align == HDF_RIGHT) format |= DT_RIGHT;
    else if (align == HDF_CENTER) format |= DT_CENTER;
    if (control->UseRightToLeftReading()) format |= DT_RTLREADING;
    SetBkMode(bdc, TRANSPARENT);
    SetTextColor(bdc, COLORREF(ColorToRGB(GetHeaderTextColor(state, control))));
    DrawTextW(bdc, caption, &t, format);
  }
  // Past the last section: an empty section up to the header's end.
  if (right < client.Right) DrawHeaderSection(canvas, TRect(right, 0, client.Right + 2, client.Bottom), kxsNormal, control);
  // A single copy puts the finished header on screen, so it never shows half drawn.
  BitBlt(dc, 0, 0, client.Width(), client.Height(), bdc, 0, 0, SRCCOPY);
}

// ---- the list ------------------------------------------------------------------------------------

void TkxListViewStyleHook::WndProc(TMessage& m) {
  // FStarted is set before SendColors. The colour messages that SendColors sends come back through
  // here without starting it again.
  if (!FStarted && m.Msg != WM_NCDESTROY && m.Msg != WM_DESTROY) {
    FStarted = true;
    SendColors();
  }
  switch (m.Msg) {
    case LVM_SETBKCOLOR:
    // The LParam is rewritten before the base class runs, so the native list always gets the
    // hook's colours, whatever the sender passed.
    case LVM_SETTEXTBKCOLOR: m.LParam = LPARAM(ColorToRGB(Color())); break;
    case LVM_SETTEXTCOLOR: m.LParam = LPARAM(ColorToRGB(FontColor())); break;
    // The header is released while the list is still alive, before the base handling.
    case WM_DESTROY: ReleaseHeader(); break;
    default: break;
  }
  TkxScrollingStyleHook::WndProc(m);
  switch (m.Msg) {
    case CM_STYLEELEMENTSCHANGED:
    case CM_COLORCHANGED: SetOverrideEraseBkgnd(false); break;
    case WM_ERASEBKGND: RepaintScrollBars(); break;
    // The header is looked for again after a notification, a change of view and a new child.
    case WM_NOTIFY:
    case WM_STYLECHANGED:
    case WM_PARENTNOTIFY: FindHeader(); break;
    default: break;
  }
}

void TkxListViewStyleHook::DragStep(TkxScrollBarKind kind, int cursor) {
  SCROLLINFO si;
  // TrackThumb yields the bar's current position in `si`. FScrollPos is the position the thumb
  // asks for, so `change` is the step in scroll units.
  if (!TrackThumb(kind, cursor, si)) return;
  const bool vert = kind == kxsbkVert;
  const int change = int(std::lround(FScrollPos)) - si.nPos;
  // LVM_SCROLL takes pixels: a row's height in report view (this host's list has no group
  // view, so the rows are always whole units), a column's width in list view.
  const DWORD view = DWORD(GetWindowLongW(Handle(), GWL_STYLE)) & LVS_TYPEMASK;
  TRect first;
  first.Left = LVIR_BOUNDS;
  // With no items, the unit falls back to 1.
  const bool hasFirst = SendMessageW(Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)) != 0;
  int dx = 0, dy = 0;
  // For example, rows of 18 pixels and a thumb going from 10 to 13 give change 3 and dy 54. The
  // max keeps a zero-height row moving.
  if (view == LVS_REPORT && vert) dy = change * (hasFirst ? std::max(1, first.Height()) : 1);
  else if (view == LVS_LIST && !vert) dx = change * (hasFirst && first.Width() > 0 ? first.Width() : 1);
  else if (vert) dy = change;
  else dx = change;
  SendMessageW(Handle(), LVM_SCROLL, WPARAM(dx), LPARAM(dy));
  // Handlers run by the scroll may have destroyed the window.
  if (!IsWindow(Handle())) return;
  // A double-buffered list paints now, so the list is drawn before the scroll bars are repainted.
  if (Control()->DoubleBuffered()) UpdateWindow(Handle());
  RepaintScrollBars();
}

// ---- registration ------------------------------------------------------------------------------------

void RegisterKxListViewStyleHooks() {
  // Each class is registered only when it does not already have this hook, so a repeated call does
  // not register it twice.
  for (const TClass* c : {&TkxCustomListView::Class, &TkxListView::Class})
    if (TStyleManager::StyleHookClassOf(*c) != StyleHookClass<TkxListViewStyleHook>())
      TStyleManager::RegisterStyleHook(*c, StyleHookClass<TkxListViewStyleHook>());
}

void UnregisterKxListViewStyleHooks() {
  // Unregisters in the reverse order of RegisterKxListViewStyleHooks.
  for (const TClass* c : {&TkxListView::Class, &TkxCustomListView::Class})
    TStyleManager::UnRegisterStyleHook(*c, StyleHookClass<TkxListViewStyleHook>());
}

}  // namespace kx
