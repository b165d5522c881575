// The painter of the native controls' parts: check boxes, radio and push buttons, tree buttons, combo frames and
// buttons, up-down arrows, header sections, status bars, tabs, progress and track bars and stand-alone scroll bars drawn
// through the style services of the control that owns the window, and the style's highlight
// for selected items.
//
// The style of a window is that of its control (the per-control rule of StyleServices); a
// window without a control of its own (the edit or dropped list of a combo box) takes its
// parent's or owner's. While that style is the system style with themes off (its services are
// not enabled), the painter declines and the control draws the classic part itself, except for
// scroll bars, which the classic services draw as well.
#include "host/themes/ControlPartStyle.h"

#include <cstdint>

#include "host/gdi/GdiDraw.h"
#include "host/rtl/Assert.h"
#include "host/themes/StyleManager.h"
#include "host/themes/StyledFrame.h"
#include "host/vcl/Controls.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"

namespace vcl::detail {

namespace {

TCustomStyleServices* StyleOfWindow(HWND window) {
  for (HWND w = window; w;) {
    if (TWinControl* c = FindControl(w)) return StyleServices(c);
    bool child = DWORD(GetWindowLongW(w, GWL_STYLE)) & WS_CHILD;
    w = child ? GetParent(w) : GetWindow(w, GW_OWNER);
  }
  return StyleServices();
}

// The detail's offset for a state, in the order every family keeps: normal, hot, pressed,
// disabled.
int StateOffset(UINT state) {
  return (state & cpsDisabled) ? 3 : (state & cpsPressed) ? 2 : (state & cpsHot) ? 1 : 0;
}

TThemedElementDetails DetailsOf(const TControlPartPaint& p) {
  int k = StateOffset(p.State);
  switch (p.Part) {
    case TControlPart::CheckBox: {
      int base = (p.State & cpsMixed)     ? tbCheckBoxMixedNormal
                 : (p.State & cpsChecked) ? tbCheckBoxCheckedNormal
                                          : tbCheckBoxUncheckedNormal;
      return GetElementDetails(TThemedButton(base + k));
    }
    case TControlPart::TreeButton: {
      bool open = p.State & cpsExpanded;
      bool hot = (p.State & cpsHot) && !(p.State & cpsDisabled);
      return GetElementDetails(hot ? (open ? ttHotGlyphOpened : ttHotGlyphClosed)
                                   : (open ? ttGlyphOpened : ttGlyphClosed));
    }
    case TControlPart::ComboFrame:
      return GetElementDetails((p.State & cpsDisabled)  ? tcBorderDisabled
                               : (p.State & cpsFocused) ? tcBorderFocused
                               : (p.State & cpsHot)     ? tcBorderHot
                                                        : tcBorderNormal);
    case TControlPart::ComboButton: return GetElementDetails(TThemedComboBox(tcDropDownButtonNormal + k));
    case TControlPart::SpinUp: return GetElementDetails(TThemedSpin(tsUpNormal + k));
    case TControlPart::SpinDown: return GetElementDetails(TThemedSpin(tsDownNormal + k));
    case TControlPart::SpinRight: return GetElementDetails(TThemedSpin(tsUpHorzNormal + k));
    case TControlPart::SpinLeft: return GetElementDetails(TThemedSpin(tsDownHorzNormal + k));
    case TControlPart::HeaderItem:
      return GetElementDetails(TThemedHeader(thHeaderItemNormal + (k == 3 ? 0 : k)));
    case TControlPart::HeaderSortUp: return GetElementDetails(thHeaderSortArrowSortedUp);
    case TControlPart::HeaderSortDown: return GetElementDetails(thHeaderSortArrowSortedDown);
    case TControlPart::StatusBack: return GetElementDetails(tsStatusRoot);
    case TControlPart::StatusPane: return GetElementDetails(tsPane);
    case TControlPart::StatusGrip: return GetElementDetails(tsGripper);
    case TControlPart::ToolBack: return GetElementDetails(ttbToolBarRoot);
    case TControlPart::ToolButton:
    case TControlPart::ToolSplit:
    case TControlPart::ToolSplitArrow: {
      int normal = p.Part == TControlPart::ToolButton ? ttbButtonNormal
                   : p.Part == TControlPart::ToolSplit ? ttbSplitButtonNormal
                                                       : ttbSplitButtonDropDownNormal;
      // normal, hot, pressed, disabled, checked, checked and hot
      int k2 = (p.State & cpsChecked) && !(p.State & (cpsPressed | cpsDisabled)) ? 4 + ((p.State & cpsHot) ? 1 : 0) : k;
      return GetElementDetails(TThemedToolBar(normal + k2));
    }
    case TControlPart::ToolArrow: return GetElementDetails(TThemedToolBar(ttbDropDownButtonGlyphNormal + k));
    case TControlPart::ToolSeparator: return GetElementDetails(ttbSeparatorNormal);
    case TControlPart::ToolRowSeparator: return GetElementDetails(ttbSeparatorVertNormal);
    case TControlPart::CoolBack: return GetElementDetails(trRebarRoot);
    case TControlPart::CoolGripper: return GetElementDetails(trGripper);
    case TControlPart::CoolGripperVert: return GetElementDetails(trGripperVert);
    case TControlPart::TabPane: return GetElementDetails(ttPane);
    case TControlPart::TabItem:
    case TControlPart::TabItemBottom:
    case TControlPart::TabItemLeft:
    case TControlPart::TabItemRight:
      return GetElementDetails((p.State & cpsChecked)    ? ttTabItemSelected
                               : (p.State & cpsDisabled) ? ttTabItemDisabled
                               : (p.State & cpsHot)      ? ttTabItemHot
                                                         : ttTabItemNormal);
    case TControlPart::ProgressBar: return GetElementDetails(tpBar);
    case TControlPart::ProgressBarVert: return GetElementDetails(tpBarVert);
    case TControlPart::ProgressFill: return GetElementDetails(tpChunk);
    case TControlPart::ProgressFillVert: return GetElementDetails(tpChunkVert);
    case TControlPart::ProgressWholeFill: return GetElementDetails(tpFillNormal);
    case TControlPart::ProgressWholeFillVert: return GetElementDetails(tpFillVertNormal);
    case TControlPart::TrackLine: return GetElementDetails(ttbTrack);
    case TControlPart::TrackLineVert: return GetElementDetails(ttbTrackVert);
    case TControlPart::TrackThumb:
    case TControlPart::TrackThumbVert:
    case TControlPart::TrackThumbTop:
    case TControlPart::TrackThumbLeft:
    case TControlPart::TrackThumbBoth:
    case TControlPart::TrackThumbBothVert: {
      // normal, hot, pressed, focused, disabled
      const int s = (p.State & cpsDisabled) ? 4 : (p.State & cpsPressed) ? 2 : (p.State & cpsHot) ? 1
                    : (p.State & cpsFocused) ? 3 : 0;
      const int normal = p.Part == TControlPart::TrackThumb       ? ttbThumbBottomNormal
                         : p.Part == TControlPart::TrackThumbVert ? ttbThumbRightNormal
                         : p.Part == TControlPart::TrackThumbTop  ? ttbThumbTopNormal
                         : p.Part == TControlPart::TrackThumbLeft ? ttbThumbLeftNormal
                         : p.Part == TControlPart::TrackThumbBoth ? ttbThumbNormal
                                                                  : ttbThumbVertNormal;
      return GetElementDetails(TThemedTrackBar(normal + s));
    }
    case TControlPart::RadioButton:
      return GetElementDetails(
          TThemedButton(((p.State & cpsChecked) ? tbRadioButtonCheckedNormal : tbRadioButtonUncheckedNormal) + k));
    case TControlPart::PushButton:
      if (k == 0 && (p.State & cpsDefault)) return GetElementDetails(tbPushButtonDefaulted);
      return GetElementDetails(TThemedButton(tbPushButtonNormal + k));
    case TControlPart::GroupBox:
      return GetElementDetails((p.State & cpsDisabled) ? tbGroupBoxDisabled : tbGroupBoxNormal);
    case TControlPart::ScrollBar: break;
  }
  KX_ASSERT(false && "no element for the part");
  return GetElementDetails(tbCheckBoxUncheckedNormal);
}

// A tab along the bottom or a side: the style's tab (drawn for the top) turned to face the pane.
// The tab is drawn over what lies beneath it, turned the other way into a bitmap, and the
// result turned back.
bool DrawTurnedTab(TCustomStyleServices* s, const TControlPartPaint& p, int dpi) {
  const int w = p.Rect.Width(), h = p.Rect.Height();
  const bool side = p.Part == TControlPart::TabItemLeft || p.Part == TControlPart::TabItemRight;
  const int tw = side ? h : w, th = side ? w : h;  // the size of the tab drawn upright
  void* screenBits = nullptr;
  void* tabBits = nullptr;
  HBITMAP screen = CreateDIB32(w, h, &screenBits), tab = CreateDIB32(tw, th, &tabBits);
  HDC sdc = CreateCompatibleDC(p.Dc), tdc = CreateCompatibleDC(p.Dc);
  HBITMAP oldS = SelectObject(sdc, screen), oldT = SelectObject(tdc, tab);
  BitBlt(sdc, 0, 0, w, h, p.Dc, p.Rect.Left, p.Rect.Top, SRCCOPY);
  auto* sp = static_cast<std::uint32_t*>(screenBits);
  auto* tp = static_cast<std::uint32_t*>(tabBits);
  // Where the upright tab's pixel (x, y) lies on the screen.
  auto at = [&](int x, int y) -> std::uint32_t& {
    switch (p.Part) {
      case TControlPart::TabItemBottom: return sp[size_t(h - 1 - y) * size_t(w) + size_t(x)];
      case TControlPart::TabItemLeft: return sp[size_t(h - 1 - x) * size_t(w) + size_t(y)];
      default: return sp[size_t(x) * size_t(w) + size_t(w - 1 - y)];  // right
    }
  };
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) tp[size_t(y) * size_t(tw) + size_t(x)] = at(x, y);
  const bool drawn = s->DrawElement(tdc, DetailsOf(p), TRect(0, 0, tw, th), nullptr, dpi);
  GdiFlush();
  if (drawn) {
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) at(x, y) = tp[size_t(y) * size_t(tw) + size_t(x)];
    BitBlt(p.Dc, p.Rect.Left, p.Rect.Top, w, h, sdc, 0, 0, SRCCOPY);
  }
  SelectObject(sdc, oldS);
  SelectObject(tdc, oldT);
  DeleteDC(sdc);
  DeleteDC(tdc);
  DeleteObject(screen);
  DeleteObject(tab);
  return drawn;
}

class TStyledPartPainter final : public TControlPartPainter {
 public:
  bool DrawPart(const TControlPartPaint& p) override {
    TCustomStyleServices* s = StyleOfWindow(p.Window);
    if (!s) return false;
    int dpi = int(GetDpiForWindow(p.Window));
    if (p.Part == TControlPart::ScrollBar) {
      // The themed system look is the window manager's own bar.
      if (s->IsSystemStyle() && s->Enabled()) return false;
      SCROLLBARINFO info;
      info.cbSize = sizeof(info);
      if (!GetScrollBarInfo(p.Window, OBJID_CLIENT, &info)) return false;
      bool vertical = DWORD(GetWindowLongW(p.Window, GWL_STYLE)) & SBS_VERT;
      DrawStyledScrollBar(p.Dc, s, p.Rect, info, vertical, dpi);
      return true;
    }
    if (!s->Enabled()) return false;
    if (p.Part == TControlPart::TabItemBottom || p.Part == TControlPart::TabItemLeft ||
        p.Part == TControlPart::TabItemRight)
      return DrawTurnedTab(s, p, dpi);
    return s->DrawElement(p.Dc, DetailsOf(p), p.Rect, nullptr, dpi);
  }

  bool SelectedItemColors(HWND window, TItemKind, TItemColors& colors) override {
    TCustomStyleServices* s = StyleOfWindow(window);
    if (!s || s->IsSystemStyle()) return false;
    colors.Back = COLORREF(s->ColorToRGB(clHighlight));
    colors.Text = COLORREF(s->ColorToRGB(clHighlightText));
    return true;
  }

  bool PartTextColor(HWND window, TControlPart part, UINT state, COLORREF& color) override {
    TCustomStyleServices* s = StyleOfWindow(window);
    if (!s || !s->Enabled() || part == TControlPart::ScrollBar) return false;
    TColor c;
    if (!s->GetElementColor(DetailsOf({window, nullptr, TRect(), part, state}), ecTextColor, c))
      return false;
    color = COLORREF(s->ColorToRGB(c));
    return true;
  }

  bool PartSize(HWND window, TControlPart part, UINT state, TSize& size) override {
    TCustomStyleServices* s = StyleOfWindow(window);
    if (!s || !s->Enabled() || part == TControlPart::ScrollBar) return false;
    return s->GetElementSize(nullptr, DetailsOf({window, nullptr, TRect(), part, state}), esActual, size,
                             int(GetDpiForWindow(window)));
  }
};

}  // namespace

void InstallControlPartPainter() {
  static TStyledPartPainter painter;  // process lifetime
  SetControlPartPainter(&painter);
}

}  // namespace vcl::detail
