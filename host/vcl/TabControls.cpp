// TCustomTabControl (tab layout, painting, mouse and keys), TTabControl, TTabSheet and
// TPageControl.
#include "host/vcl/TabControls.h"

#include <algorithm>
#include <mutex>

#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ControlParts.h"

namespace vcl {

const TClass TCustomTabControl::Class =
    TClass::Define<TCustomTabControl, TCustomControl>(u"TCustomTabControl", [](auto& c) {
      c.Property(u"HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack).Default(false);
      c.Property(u"Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages);
      c.Property(u"OwnerDraw", &TCustomTabControl::OwnerDraw, &TCustomTabControl::SetOwnerDraw).Default(false);
      c.Property(u"Style", &TCustomTabControl::Style, &TCustomTabControl::SetStyle).Default(tsTabs);
      c.Property(u"MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine).Default(false);
      c.Property(u"RaggedRight", &TCustomTabControl::RaggedRight, &TCustomTabControl::SetRaggedRight).Default(false);
      c.Property(u"ScrollOpposite", &TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite)
          .Default(false);
      c.Property(u"TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight).Default(0);
      c.Property(u"TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition).Default(tpTop);
      c.Property(u"TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth).Default(0);
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentBackground").Default(true);
      c.Property(u"OnChange", &TCustomTabControl::OnChange);
      c.Property(u"OnChanging", &TCustomTabControl::OnChanging);
      c.Property(u"OnDrawTab", &TCustomTabControl::OnDrawTab);
      c.Property(u"OnGetImageIndex", &TCustomTabControl::OnGetImageIndex);
    });
const TClass TTabControl::Class = TClass::Define<TTabControl, TCustomTabControl>(u"TTabControl", [](auto& c) {
  c.Property(u"Tabs", &TTabControl::Tabs, &TTabControl::SetTabs);
  c.Property(u"TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
});
const TClass TTabSheet::Class = TClass::Define<TTabSheet, TCustomControl>(u"TTabSheet", [](auto& c) {
  // The page control places and shows its sheets: none of that is stored.
  for (const char16_t* name : {u"Left", u"Top", u"Width", u"Height", u"Visible", u"Align"})
    c.Inherited(name).Stored(false);
  c.Inherited(u"ParentBackground").Default(true);
  c.Property(u"ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(-1);
  c.Property(u"PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
  c.Property(u"TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
});
const TClass TCustomPageControl::Class =
    TClass::Define<TCustomPageControl, TCustomTabControl>(u"TCustomPageControl", [](auto& c) {
      c.Property(u"ActivePage", &TCustomPageControl::ActivePage, &TCustomPageControl::SetActivePage);
    });
const TClass TPageControl::Class = TClass::Define<TPageControl, TCustomPageControl>(u"TPageControl");

void RegisterTabControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterClasses({&TTabControl::Class, &TTabSheet::Class, &TPageControl::Class}); });
}

// ---- TCustomTabControl ------------------------------------------------------------------------------

// Where the tabs and the pane lie. Worked out as if the tabs stood on top ("along" the row,
// "across" it from the control's edge inwards) and turned to the actual side.
struct TCustomTabControl::TLayout {
  TRect Pane;
  std::vector<TRect> Tabs;  // unselected tabs; the selected one stands out of its rectangle
  std::vector<bool> Shown;  // in sight (a scrolled row hides the tabs before its first)
  std::vector<bool> Opposite;  // on the far side of the pane (ScrollOpposite), facing it
  int Px = 1;               // one line, in device pixels
  int Rows = 0;
  // A row that scrolls: the tabs are clipped to Strip, the arrows stand in Arrows (the back
  // one in the first half along the row); First lies in 0 .. MaxFirst.
  TRect Strip;
  TRect Arrows;
  int First = 0;
  int MaxFirst = 0;
  std::vector<int> Along;  // each tab's length along the row
  int StripEnd = 0;        // where the tabs' room ends along the row
  int Gap = 0;             // between buttons (tsButtons, tsFlatButtons)
};

namespace {

int AtPPI(int v, int ppi) { return MulDiv(v, ppi, 96); }

// A rectangle of the upright layout (x along the row, y across from the edge) on the side.
TRect Turn(TTabPosition side, const TRect& r, int width, int height) {
  switch (side) {
    case tpBottom: return TRect(r.Left, height - r.Bottom, r.Right, height - r.Top);
    case tpLeft: return TRect(r.Top, r.Left, r.Bottom, r.Right);
    case tpRight: return TRect(width - r.Bottom, r.Left, width - r.Top, r.Right);
    case tpTop: break;
  }
  return r;
}

// The selected tab: two lines larger all round, standing out of the row and reaching into the
// pane to cover its edge. A button stays in its place.
TRect SelectedRect(TRect r, int px, TTabStyle style) {
  if (style == tsTabs) r.Inflate(2 * px, 2 * px);
  return r;
}

TTabPosition OppositeSide(TTabPosition side) {
  switch (side) {
    case tpTop: return tpBottom;
    case tpBottom: return tpTop;
    case tpLeft: return tpRight;
    case tpRight: break;
  }
  return tpLeft;
}

TControlPart TabPart(TTabPosition side) {
  switch (side) {
    case tpBottom: return TControlPart::TabItemBottom;
    case tpLeft: return TControlPart::TabItemLeft;
    case tpRight: return TControlPart::TabItemRight;
    case tpTop: break;
  }
  return TControlPart::TabItem;
}

// A filled rectangle of whole device pixels.
void Fill(TCanvas* c, const TRect& r, TColor color) {
  c->Brush()->SetColor(color);
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(r);
}

}  // namespace

TCustomTabControl::TCustomTabControl(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csDoubleClicks, csParentBackground};
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  FImageChangeLink = std::make_unique<TChangeLink>();
  FImageChangeLink->SetOnChange(TNotifyEvent(this, &TCustomTabControl::ImageListChange));
}

TCustomTabControl::~TCustomTabControl() {
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

void TCustomTabControl::SetStyle(TTabStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  TabsChanged();
}

void TCustomTabControl::SetImages(TCustomImageList* v) {
  if (!ReplaceImageList(FImages, v, FImageChangeLink.get(), this)) return;
  TabsChanged();
}

void TCustomTabControl::ImageListChange(TObject*) { TabsChanged(); }

void TCustomTabControl::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    TabsChanged();
  }
}

void TCustomTabControl::SetOwnerDraw(bool v) {
  if (v == FOwnerDraw) return;
  FOwnerDraw = v;
  Invalidate();
}

void TCustomTabControl::SetTabPosition(TTabPosition v) {
  if (v == FTabPosition) return;
  FTabPosition = v;
  TabsChanged();
}

void TCustomTabControl::SetTabHeight(int v) {
  v = std::max(0, v);
  if (v == FTabHeight) return;
  FTabHeight = v;
  TabsChanged();
}

void TCustomTabControl::SetTabWidth(int v) {
  v = std::max(0, v);
  if (v == FTabWidth) return;
  FTabWidth = v;
  TabsChanged();
}

void TCustomTabControl::ChangeScale(int M, int D, bool isDpiChange) {
  FTabHeight = MulDiv(FTabHeight, M, D);
  FTabWidth = MulDiv(FTabWidth, M, D);
  TCustomControl::ChangeScale(M, D, isDpiChange);
}

void TCustomTabControl::TabsChanged() {
  FHotIndex = -1;
  Realign();
  Invalidate();
}

TCustomTabControl::TLayout TCustomTabControl::Layout() const {
  TLayout l;
  const int ppi = CurrentPPI();
  l.Px = std::max(1, AtPPI(1, ppi));
  const TRect client = ClientRect();
  const int w = client.Width(), h = client.Height();
  const bool across = FTabPosition == tpLeft || FTabPosition == tpRight;
  // Caption extents in the control's font.
  HDC dc = CreateCompatibleDC(nullptr);
  auto old = SelectObject(dc, Font()->Handle());
  TRect one(0, 0, 0, 0);
  DrawTextW(dc, u"0", &one, DT_CALCRECT | DT_SINGLELINE);
  const int n = TabCount();
  std::vector<int> widths(size_t(std::max(0, n)));
  for (int i = 0; i < n; ++i) {
    TRect r(0, 0, 0, 0);
    DrawTextW(dc, TabCaption(i), &r, DT_CALCRECT | DT_SINGLELINE);
    widths[size_t(i)] = r.Width();
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  // An image stands before the caption, a few pixels from it, and the tab is deep enough for it.
  const int imageAlong = FImages ? (across ? FImages->Height() : FImages->Width()) + AtPPI(4, ppi) : 0;
  const int imageAcross = FImages ? (across ? FImages->Width() : FImages->Height()) + AtPPI(6, ppi) : 0;
  const int thick = FTabHeight > 0 ? FTabHeight : std::max(one.Height() + AtPPI(6, ppi), imageAcross);
  const int length = across ? h : w;  // along the row
  const int inset = 2 * l.Px;
  const int room = length - 2 * inset;
  // Buttons stand apart, the gap counted in each one's length and left empty at its end.
  l.Gap = FStyle == tsTabs ? 0 : AtPPI(3, ppi);
  l.Along.resize(size_t(n));
  for (int i = 0; i < n; ++i)
    l.Along[size_t(i)] =
        (FTabWidth > 0 ? FTabWidth : widths[size_t(i)] + 2 * AtPPI(6, ppi) + imageAlong) + l.Gap;
  // The rows, as [first, end) ranges of tabs: with MultiLine as many tabs to a row as fit.
  std::vector<std::pair<int, int>> rows;
  int start = 0, used = 0;
  for (int i = 0; i < n; ++i) {
    if (FMultiLine && i > start && used + l.Along[size_t(i)] > room) {
      rows.emplace_back(start, i);
      start = i;
      used = 0;
    }
    used += l.Along[size_t(i)];
  }
  if (n > 0) rows.emplace_back(start, n);
  l.Rows = int(rows.size());
  // The selected tab's row.
  int k = l.Rows - 1;
  const int selected = TabIndex();
  for (int r = 0; r < l.Rows; ++r)
    if (selected >= rows[size_t(r)].first && selected < rows[size_t(r)].second) k = r;
  // ScrollOpposite: the rows before it on the far side of the pane.
  const int opposite = FScrollOpposite && l.Rows > 1 ? k : 0;
  const int depth = across ? w : h;  // across the rows, edge to edge
  const int band = n > 0 ? (l.Rows - opposite) * thick + 2 * l.Px : 0;
  const int farBand = opposite > 0 ? opposite * thick + 2 * l.Px : 0;
  l.Tabs.resize(size_t(n));
  l.Shown.assign(size_t(n), true);
  l.Opposite.assign(size_t(n), false);
  l.Strip = ClientRect();
  if (l.Rows > 1) {
    // The selected tab's row stands next to the pane, the rows after it beyond, in turn (the
    // rows before it beyond those, or with ScrollOpposite across the pane, nearest first).
    for (int r = 0; r < l.Rows; ++r) {
      const auto [a, b] = rows[size_t(r)];
      const int place = opposite ? l.Rows - 1 - r                     // 0: farthest from the pane
                                 : (r - k - 1 + 2 * l.Rows) % l.Rows;
      int sum = 0;
      for (int i = a; i < b; ++i) sum += l.Along[size_t(i)];
      // Filling the row: the room left shared out, the odd pixels to the first tabs.
      const int extra = FRaggedRight ? 0 : std::max(0, room - sum), count = b - a;
      int x = inset;
      for (int i = a; i < b; ++i) {
        const int grown = l.Along[size_t(i)] + extra / count + (i - a < extra % count ? 1 : 0);
        const int top = r < opposite ? depth - farBand + (opposite - 1 - r) * thick : inset + place * thick;
        l.Tabs[size_t(i)] = Turn(FTabPosition, TRect(x, top, x + grown - l.Gap, top + thick), w, h);
        l.Opposite[size_t(i)] = r < opposite;
        x += grown;
      }
    }
  } else if (n > 0) {
    int total = 0;
    for (int v : l.Along) total += v;
    int stripEnd = length;
    if (!FMultiLine && n > 1 && total > room) {
      // More than fit: an arrow pair, each a square as deep as a tab, ends the row.
      const int b = std::max(1, thick - l.Px);
      stripEnd = std::max(inset, length - 2 * b - l.Px);
      l.Arrows = Turn(FTabPosition, TRect(length - 2 * b, band - l.Px - b, length, band - l.Px), w, h);
      l.Strip = Turn(FTabPosition, TRect(0, 0, stripEnd, band + 2 * l.Px), w, h);
      // The last first tab: the one from which the rest fit.
      int rest = 0;
      l.MaxFirst = n - 1;
      for (int i = n - 1; i >= 0; --i) {
        rest += l.Along[size_t(i)];
        if (rest > stripEnd - inset) break;
        l.MaxFirst = i;
      }
      l.First = std::clamp(FFirstTab, 0, l.MaxFirst);
    }
    l.StripEnd = stripEnd;
    int x = inset;
    for (int i = 0; i < l.First; ++i) x -= l.Along[size_t(i)];
    for (int i = 0; i < n; ++i) {
      const int along = l.Along[size_t(i)];
      l.Tabs[size_t(i)] = Turn(FTabPosition, TRect(x, inset, x + along - l.Gap, band), w, h);
      l.Shown[size_t(i)] = i >= l.First && x < stripEnd;
      x += along;
    }
  }
  l.Pane = Turn(FTabPosition, TRect(0, band, across ? h : w, std::max(band, depth - farBand)), w, h);
  return l;
}

void TCustomTabControl::SetMultiLine(bool v) {
  if (v == FMultiLine) return;
  FMultiLine = v;
  TabsChanged();
}

void TCustomTabControl::SetScrollOpposite(bool v) {
  if (v == FScrollOpposite) return;
  FScrollOpposite = v;
  TabsChanged();
}

void TCustomTabControl::SelectionMoved(int index) {
  if (FScrollOpposite && FMultiLine)
    TabsChanged();  // the pane moves to the selected row
  else
    ScrollTabIntoView(index);
}

void TCustomTabControl::SetRaggedRight(bool v) {
  if (v == FRaggedRight) return;
  FRaggedRight = v;
  TabsChanged();
}

int TCustomTabControl::RowCount() const { return Layout().Rows; }
int TCustomTabControl::FirstVisibleTab() const { return Layout().First; }
TRect TCustomTabControl::ScrollArrowsRect() const { return Layout().Arrows; }

void TCustomTabControl::ScrollTabs(int delta) {
  const TLayout l = Layout();
  const int first = std::clamp(l.First + delta, 0, l.MaxFirst);
  FFirstTab = first;
  if (first == l.First) return;
  FHotIndex = -1;
  Invalidate();
}

void TCustomTabControl::ScrollTabIntoView(int index) {
  const TLayout l = Layout();
  if (ComponentState().Contains(csDestroying) || l.Arrows.IsEmpty() || index < 0 || index >= int(l.Along.size())) return;
  int first = l.First;
  if (index < first) {
    first = index;
  } else {
    // The first tab from which this one still ends inside the room.
    int span = 0;
    for (int i = first; i <= index; ++i) span += l.Along[size_t(i)];
    while (first < index && span > l.StripEnd - 2 * l.Px) span -= l.Along[size_t(first++)];
  }
  ScrollTabs(first - l.First);
}

TRect TCustomTabControl::TabRect(int index) const {
  const TLayout l = Layout();
  if (index < 0 || index >= int(l.Tabs.size()) || !l.Shown[size_t(index)]) return TRect();
  TRect r = l.Tabs[size_t(index)];
  if (index == TabIndex()) r = SelectedRect(r, l.Px, FStyle);
  const TRect client = ClientRect();
  if (r.Left >= client.Right || r.Top >= client.Bottom) return TRect();  // beyond the row's end
  return r;
}

int TCustomTabControl::IndexOfTabAt(int x, int y) const {
  const TLayout l = Layout();
  const TPoint p(x, y);
  if (!l.Strip.Contains(p)) return -1;
  const int selected = TabIndex();
  if (selected >= 0 && selected < int(l.Tabs.size()) && l.Shown[size_t(selected)] &&
      SelectedRect(l.Tabs[size_t(selected)], l.Px, FStyle).Contains(p))
    return selected;
  for (int i = 0; i < int(l.Tabs.size()); ++i)
    if (l.Shown[size_t(i)] && l.Tabs[size_t(i)].Contains(p)) return i;
  return -1;
}

TRect TCustomTabControl::PaneRect() const { return Layout().Pane; }

TRect TCustomTabControl::DisplayRect() const {
  TRect r = PaneRect();
  // Buttons have no pane frame: their children start a little beyond them.
  const int inset = FStyle == tsTabs ? AtPPI(4, CurrentPPI()) : 0;
  r.Inflate(-inset, -inset);
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TCustomTabControl::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  const TRect client = ClientRect(), display = DisplayRect();
  rect.Left += display.Left - client.Left;
  rect.Top += display.Top - client.Top;
  rect.Right -= client.Right - display.Right;
  rect.Bottom -= client.Bottom - display.Bottom;
  if (rect.Right < rect.Left) rect.Right = rect.Left;
  if (rect.Bottom < rect.Top) rect.Bottom = rect.Top;
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() { OnChange(this); }

bool TCustomTabControl::SelectTab(int index) {
  if (index < 0 || index >= TabCount() || index == TabIndex()) return false;
  if (!CanChange()) return false;
  SetSelectedTab(index);
  if (TabIndex() != index) return false;
  ScrollTabIntoView(index);
  Change();
  return true;
}

void TCustomTabControl::SelectNextTab(bool goForward) {
  const int n = TabCount();
  if (n < 2) return;
  const int i = TabIndex();
  SelectTab(i < 0 ? 0 : (i + (goForward ? 1 : n - 1)) % n);
}

void TCustomTabControl::SetHotIndex(int v) {
  if (v == FHotIndex) return;
  FHotIndex = v;
  Invalidate();
}

void TCustomTabControl::Paint() {
  TCanvas* c = Canvas();
  const TLayout l = Layout();
  const int px = l.Px;
  if (!ParentBackground()) Fill(c, ClientRect(), StyleColor(Color(), seClient));
  // The pane: the style's, or a face in a raised frame two lines deep; buttons have none.
  const TControlPartPaint pane{Handle(), c->Handle(), l.Pane, TControlPart::TabPane, cpsNormal};
  if (FStyle != tsTabs) {
    // Nothing: the background shows.
  } else if (!DrawControlPart(pane)) {
    Fill(c, l.Pane, StyleColor(clBtnFace, seClient));
    TRect r = l.Pane;
    auto frame = [&](TColor topLeft, TColor bottomRight) {
      Fill(c, TRect(r.Left, r.Top, r.Right, r.Top + px), StyleColor(topLeft, seClient));
      Fill(c, TRect(r.Left, r.Top, r.Left + px, r.Bottom), StyleColor(topLeft, seClient));
      Fill(c, TRect(r.Left, r.Bottom - px, r.Right, r.Bottom), StyleColor(bottomRight, seClient));
      Fill(c, TRect(r.Right - px, r.Top, r.Right, r.Bottom), StyleColor(bottomRight, seClient));
      r.Inflate(-px, -px);
    };
    frame(clBtnHighlight, cl3DDkShadow);
    frame(cl3DLight, clBtnShadow);
  }
  const int selected = TabIndex();
  // A scrolled row's tabs stop short of its arrows; the clip is put back after them.
  HDC dc = c->Handle();
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  const bool clipped = GetClipRgn(dc, clip) == 1;
  IntersectClipRect(dc, l.Strip.Left, l.Strip.Top, l.Strip.Right, l.Strip.Bottom);
  for (int i = 0; i < int(l.Tabs.size()); ++i)
    if (i != selected && l.Shown[size_t(i)])
      PaintTab(i, l.Tabs[size_t(i)], false, l.Opposite[size_t(i)] ? OppositeSide(FTabPosition) : FTabPosition);
  if (selected >= 0 && selected < int(l.Tabs.size()) && l.Shown[size_t(selected)]) {
    const TRect r = SelectedRect(l.Tabs[size_t(selected)], px, FStyle);
    PaintTab(selected, r, true, FTabPosition);
    if (Focused()) {
      TRect focus = r;
      focus.Inflate(-AtPPI(3, CurrentPPI()), -AtPPI(3, CurrentPPI()));
      DrawFocusRect(c->Handle(), &focus);
    }
  }
  SelectClipRgn(dc, clipped ? clip : nullptr);
  DeleteObject(clip);
  PaintScrollArrows(l);
}


void TCustomTabControl::PaintScrollArrows(const TLayout& l) {
  if (l.Arrows.IsEmpty()) return;
  HDC dc = Canvas()->Handle();
  const bool across = FTabPosition == tpLeft || FTabPosition == tpRight;
  for (int forward = 0; forward < 2; ++forward) {
    TRect r = l.Arrows;
    if (across)
      (forward ? r.Top : r.Bottom) = (l.Arrows.Top + l.Arrows.Bottom) / 2;
    else
      (forward ? r.Left : r.Right) = (l.Arrows.Left + l.Arrows.Right) / 2;
    const bool disabled = !Enabled() || (forward ? l.First >= l.MaxFirst : l.First <= 0);
    // Hot under the pointer, pressed while held with the pointer on it.
    const int which = forward ? 1 : -1;
    const UINT state = disabled                                        ? UINT(cpsDisabled)
                       : FHotArrow == which && FArrowHeld == which     ? UINT(cpsPressed)
                       : FHotArrow == which && FArrowHeld == 0         ? UINT(cpsHot)
                                                                       : UINT(cpsNormal);
    const TControlPart part = across ? (forward ? TControlPart::SpinDown : TControlPart::SpinUp)
                                     : (forward ? TControlPart::SpinRight : TControlPart::SpinLeft);
    if (DrawControlPart({Handle(), dc, r, part, state})) continue;
    const UINT arrow = across ? (forward ? DFCS_SCROLLDOWN : DFCS_SCROLLUP)
                              : (forward ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT);
    DrawFrameControl(dc, &r, DFC_SCROLL,
                     arrow | (disabled ? DFCS_INACTIVE : 0) | (state == cpsPressed ? DFCS_PUSHED : 0));
  }
}

// A tab facing the pane from `side` (the far side's rows face it from the other).
void TCustomTabControl::PaintTab(int index, const TRect& r, bool selected, TTabPosition side) {
  TCanvas* c = Canvas();
  const int px = std::max(1, AtPPI(1, CurrentPPI()));
  UINT state = selected ? cpsChecked : (FHotTrack && index == FHotIndex ? cpsHot : cpsNormal);
  if (!Enabled()) state |= cpsDisabled;
  const TControlPart part = FStyle == tsTabs ? TabPart(side) : TControlPart::ToolButton;
  // A frame of whole lines: light on the top and left, dark on the bottom and right, with the
  // sides in `open` left out.
  auto frame = [&](TRect e, int levels, bool sunken, const bool open[4]) {
    for (int level = 0; level < levels; ++level) {
      TColor light = StyleColor(level ? cl3DLight : clBtnHighlight, seClient);
      TColor dark = StyleColor(level ? clBtnShadow : cl3DDkShadow, seClient);
      if (sunken) std::swap(light, dark);
      if (!open[0]) Fill(c, TRect(e.Left, e.Top + px, e.Left + px, e.Bottom - px), light);
      if (!open[1]) Fill(c, TRect(e.Left + px, e.Top, e.Right - px, e.Top + px), light);
      if (!open[2]) Fill(c, TRect(e.Right - px, e.Top + px, e.Right, e.Bottom - px), dark);
      if (!open[3]) Fill(c, TRect(e.Left + px, e.Bottom - px, e.Right - px, e.Bottom), dark);
      e.Inflate(-px, -px);
    }
  };
  const bool closed[4] = {false, false, false, false};
  if (FStyle == tsTabs) {
    if (!DrawControlPart({Handle(), c->Handle(), r, part, state})) {
      // Classic: the face, lit from the top left, open towards the pane.
      Fill(c, r, StyleColor(clBtnFace, seClient));
      const bool open[4] = {side == tpRight, side == tpBottom, side == tpLeft,
                            side == tpTop};  // left, top, right, bottom
      frame(r, 2, false, open);
    }
  } else if (FStyle == tsButtons || selected || (state & cpsHot)) {
    // Buttons: the style's tool button (checked when selected), classically a raised push
    // button pressed in when selected; a flat button shows a face only when selected or hot.
    const UINT look = FStyle == tsButtons && !(state & (cpsChecked | cpsHot)) ? (state | cpsHot) : state;
    if (!DrawControlPart({Handle(), c->Handle(), r, part, look})) {
      Fill(c, r, StyleColor(selected ? cl3DLight : clBtnFace, seClient));
      frame(r, FStyle == tsButtons ? 2 : 1, selected, closed);
    }
  }
  if (FStyle == tsFlatButtons && index + 1 < TabCount()) {
    // A separator in the middle of the gap after the button.
    const int mid = AtPPI(3, CurrentPPI()) / 2;  // the layout's gap
    const bool across = side == tpLeft || side == tpRight;
    const TRect line = across ? TRect(r.Left + px, r.Bottom + mid - px, r.Right - px, r.Bottom + mid)
                              : TRect(r.Right + mid - px, r.Top + px, r.Right + mid, r.Bottom - px);
    Fill(c, line, StyleColor(clBtnShadow, seClient));
    Fill(c, across ? TRect(line.Left, line.Bottom, line.Right, line.Bottom + px)
                   : TRect(line.Right, line.Top, line.Right + px, line.Bottom),
         StyleColor(clBtnHighlight, seClient));
  }
  c->Font()->Assign(Font());
  if (FOwnerDraw && OnDrawTab) {
    c->Brush()->SetStyle(bsClear);
    OnDrawTab(this, index, r, selected);
    return;
  }
  const TColor fallback = StyleColor(Enabled() ? Font()->Color() : clGrayText, seFont);
  const TColor color = TColor(PartTextColor(Handle(), part, state, COLORREF(ColorToRGB(fallback))));
  const String caption = TabCaption(index);
  // The image leads: at the left of a tab along the top or bottom, at the end a turned caption
  // starts from (the bottom on the left side, the top on the right); the caption is centred in
  // the rest.
  TRect rest = r;
  int image = FImages ? TabImageIndex(index) : -1;
  if (FImages) OnGetImageIndex(this, index, image);
  if (image >= 0 && image < FImages->Count()) {
    const int gap = AtPPI(4, CurrentPPI()), iw = FImages->Width(), ih = FImages->Height();
    const int start = AtPPI(6, CurrentPPI());
    int x, y;
    if (side == tpLeft) {
      x = (r.Left + r.Right - iw) / 2;
      y = r.Bottom - start - ih;
      rest.Bottom = y - gap + start;
    } else if (side == tpRight) {
      x = (r.Left + r.Right - iw) / 2;
      y = r.Top + start;
      rest.Top = y + ih + gap - start;
    } else {
      x = r.Left + start;
      y = (r.Top + r.Bottom - ih) / 2;
      rest.Left = x + iw + gap - start;
    }
    FImages->Draw(c, x, y, image, Enabled());
  }
  if (side == tpLeft || side == tpRight) {
    // Turned a quarter: up the left side, down the right.
    const String text = StripHotkey(caption);
    c->Font()->SetOrientation(side == tpLeft ? 900 : 2700);
    c->Font()->SetColor(color);
    c->Brush()->SetStyle(bsClear);
    const TSize ext = c->TextExtent(text);
    const TPoint mid((rest.Left + rest.Right) / 2, (rest.Top + rest.Bottom) / 2);
    if (side == tpLeft)
      c->TextOut(mid.X - ext.cy / 2, mid.Y + ext.cx / 2, text);
    else
      c->TextOut(mid.X + ext.cy / 2, mid.Y - ext.cx / 2, text);
    c->Font()->SetOrientation(0);
    return;
  }
  HDC dc = c->Handle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, COLORREF(ColorToRGB(color)));
  TRect text = rest;
  DrawTextW(dc, caption, &text, DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
}

namespace {
constexpr UINT_PTR kArrowTimer = 1;
constexpr UINT kArrowFirstDelay = 400, kArrowRepeat = 100;  // ms
}  // namespace

int TCustomTabControl::ArrowAt(int x, int y) const {
  const TRect a = Layout().Arrows;
  if (!a.Contains(TPoint(x, y))) return 0;
  const bool forward = FTabPosition == tpLeft || FTabPosition == tpRight ? y >= (a.Top + a.Bottom) / 2
                                                                         : x >= (a.Left + a.Right) / 2;
  return forward ? 1 : -1;
}

void TCustomTabControl::StopArrowRepeat() {
  if (!FArrowHeld) return;
  FArrowHeld = 0;
  Invalidate();  // no longer pressed
  if (HandleAllocated()) KillTimer(Handle(), kArrowTimer);
  if (GetCapture() == Handle()) ReleaseCapture();
}

void TCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (const int arrow = button == mbLeft ? ArrowAt(x, y) : 0) {
    // The arrows scroll the row by a tab, again and again while held; they take no focus.
    ScrollTabs(arrow);
    FArrowHeld = arrow;
    SetCapture(Handle());
    SetTimer(Handle(), kArrowTimer, kArrowFirstDelay, nullptr);
  } else if (button == mbLeft) {
    const int i = IndexOfTabAt(x, y);
    if (i >= 0) {
      SelectTab(i);
      if (CanFocus() && TabStop()) SetFocus();
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomTabControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) StopArrowRepeat();
  TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomTabControl::MouseMove(TShiftState shift, int x, int y) {
  if (FHotTrack) SetHotIndex(IndexOfTabAt(x, y));
  SetHotArrow(ArrowAt(x, y));
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomTabControl::SetHotArrow(int v) {
  if (v == FHotArrow) return;
  FHotArrow = v;
  Invalidate();
}

void TCustomTabControl::CMMouseLeave(TMessage& message) {
  SetHotIndex(-1);
  SetHotArrow(0);
  TCustomControl::CMMouseLeave(message);
}

void TCustomTabControl::KeyDown(Word& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  const int n = TabCount(), i = TabIndex();
  if (n == 0 || key == 0) return;
  int target = -2;
  switch (key) {
    case VK_LEFT:
    case VK_UP: target = std::max(0, i - 1); break;
    case VK_RIGHT:
    case VK_DOWN: target = std::min(n - 1, i + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    default: return;
  }
  SelectTab(target);
  key = 0;
}

void TCustomTabControl::CMDialogKey(TMessage& message) {
  // Ctrl+Tab and Ctrl+Shift+Tab from the control or anything inside it.
  const TShiftState shift = KeyDataToShiftState(KeyData(message));
  if (KeyCharCode(message) == VK_TAB && shift.Contains(ssCtrl) && !shift.Contains(ssAlt) &&
      HandleAllocated()) {
    TWinControl* focused = FindControl(GetFocus());
    if (focused && ContainsControl(focused)) {
      SelectNextTab(!shift.Contains(ssShift));
      message.Result = 1;
      return;
    }
  }
  TCustomControl::CMDialogKey(message);
}

void TCustomTabControl::CMChildKey(TMessage& message) {
  // Ctrl+Page Down and Ctrl+Page Up from anything inside, as Ctrl+Tab.
  const WPARAM key = message.WParam;
  if ((key == VK_NEXT || key == VK_PRIOR) && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
      GetKeyState(VK_SHIFT) >= 0) {
    SelectNextTab(key == VK_NEXT);
    message.Result = 1;
    return;
  }
  TCustomControl::CMChildKey(message);
}

void TCustomTabControl::CMDialogChar(TMessage& message) {
  if (CanFocus())
    for (int i = 0; i < TabCount(); ++i)
      if (IsAccel(KeyCharCode(message), TabCaption(i))) {
        SelectTab(i);
        if (TabIndex() == i && TabStop()) SetFocus();
        message.Result = 1;
        return;
      }
  TCustomControl::CMDialogChar(message);
}

void TCustomTabControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
      TCustomControl::Dispatch(message);
      TabsChanged();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(message);
      Invalidate();  // the focus rectangle
      return;
    case WM_TIMER:
      if (message.WParam != kArrowTimer) break;
      if (FArrowHeld) {
        // Steps only while the pointer is on the held arrow (it pauses off it, as a scroll
        // bar's arrow does), and stops at the row's end.
        TPoint p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        if (ArrowAt(p.X, p.Y) == FArrowHeld) ScrollTabs(FArrowHeld);
        SetTimer(Handle(), kArrowTimer, kArrowRepeat, nullptr);
      } else {
        KillTimer(Handle(), kArrowTimer);
      }
      return;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      StopArrowRepeat();
      break;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

// ---- TTabControl ------------------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* owner) : TCustomTabControl(owner), FTabs(std::make_unique<TStringList>()) {
  FTabs->SetOnChange(TNotifyEvent(this, &TTabControl::TabsListChanged));
}

TTabControl::~TTabControl() { FTabs->SetOnChange(TNotifyEvent()); }

TStrings* TTabControl::Tabs() const { return FTabs.get(); }
void TTabControl::SetTabs(TStrings* v) { FTabs->Assign(v); }
int TTabControl::TabCount() const { return FTabs->Count(); }
String TTabControl::TabCaption(int index) const { return FTabs->Strings(index); }

void TTabControl::SetTabIndex(int v) {
  if (v < -1 || v >= FTabs->Count()) {
    // Read before the tabs, a stored index waits for them.
    if (ComponentState().Contains(csLoading)) FPendingIndex = v;
    return;
  }
  if (v == FTabIndex) return;
  FTabIndex = v;
  SelectionMoved(v);
  Invalidate();
}

void TTabControl::Loaded() {
  TCustomTabControl::Loaded();
  if (FPendingIndex >= 0) SetTabIndex(FPendingIndex);
  FPendingIndex = -1;
}

void TTabControl::TabsListChanged(TObject*) {
  const int n = FTabs->Count();
  // The first tab is selected as soon as there is one; removing tabs keeps a valid index.
  if (FTabIndex >= n || (FTabIndex < 0 && n > 0)) FTabIndex = n > 0 ? std::min(std::max(FTabIndex, 0), n - 1) : -1;
  TabsChanged();
}

// ---- TTabSheet --------------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csDoubleClicks, csParentBackground};
  FAlign = alClient;
  FWidth = 281;
  FHeight = 165;
}

TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetParent(TWinControl* parent) {
  auto* pc = dynamic_cast<TCustomPageControl*>(parent);
  if (FPageControl && FPageControl != pc) FPageControl->RemovePage(this);
  TCustomControl::SetParent(parent);
  if (pc && FPageControl != pc) pc->InsertPage(this);
}

void TTabSheet::SetPageControl(TCustomPageControl* v) { SetParent(v); }

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int v) {
  if (FPageControl && v >= 0 && v < FPageControl->PageCount()) FPageControl->MovePage(this, v);
}

int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int n = 0;
  for (TTabSheet* p : FPageControl->FPages) {
    if (p == this) return n;
    n += p->FTabVisible;
  }
  return -1;
}

void TTabSheet::SetImageIndex(int v) {
  v = std::max(-1, v);
  if (v == FImageIndex) return;
  FImageIndex = v;
  if (FPageControl) FPageControl->TabsChanged();
}

void TTabSheet::SetTabVisible(bool v) {
  if (v == FTabVisible) return;
  FTabVisible = v;
  if (!FPageControl) return;
  // The page shown loses its tab: the next one with a tab is shown instead.
  if (!v && FPageControl->ActivePage() == this)
    if (TTabSheet* next = FPageControl->FindNextPage(this, true, true); next && next != this)
      FPageControl->SetActivePage(next);
  FPageControl->TabsChanged();
}

void TTabSheet::Paint() {
  if (!ParentBackground()) {
    Canvas()->Brush()->SetColor(StyleColor(Color(), seClient));
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(ClientRect());
  }
}

void TTabSheet::Dispatch(TMessage& message) {
  TCustomControl::Dispatch(message);
  if (message.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->TabsChanged();
}

// ---- TCustomPageControl -----------------------------------------------------------------------------

TCustomPageControl::TCustomPageControl(TComponent* owner) : TCustomTabControl(owner) {}

TCustomPageControl::~TCustomPageControl() {
  // The sheets go with the control's children, after this part of it.
  for (TTabSheet* p : FPages) p->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

void TCustomPageControl::InsertPage(TTabSheet* page) {
  FPages.push_back(page);
  page->FPageControl = this;
  // Every sheet takes the pane's size at once, shown or not: the controls read onto a hidden
  // one anchor themselves to that size, not to a default one that grows when it is shown.
  page->SetBoundsRect(DisplayRect());
  if (!FActivePage && page->TabVisible())
    SetActivePage(page);
  else
    page->SetVisible(false);
  TabsChanged();
}

void TCustomPageControl::RemovePage(TTabSheet* page) {
  if (page == FActivePage) {
    TTabSheet* next = FindNextPage(page, true, true);
    SetActivePage(next != page ? next : nullptr);
  }
  FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
  page->FPageControl = nullptr;
  TabsChanged();
}

void TCustomPageControl::MovePage(TTabSheet* page, int index) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  FPages.erase(it);
  FPages.insert(FPages.begin() + std::clamp(index, 0, int(FPages.size())), page);
  TabsChanged();
}

void TCustomPageControl::SetActivePage(TTabSheet* page) {
  if ((page && page->FPageControl != this) || page == FActivePage) return;
  TTabSheet* old = FActivePage;
  TWinControl* focused = HandleAllocated() ? FindControl(GetFocus()) : nullptr;
  const bool focusInOld = old && focused && old->ContainsControl(focused);
  FActivePage = page;
  if (page) {
    page->SetVisible(true);
    page->BringToFront();
  }
  // The focus leaves the page going out of sight: to the first control of the new one, or
  // to the page control.
  if (focusInOld) {
    if (page && page->CanFocus()) page->SelectFirst();
    TWinControl* now = FindControl(GetFocus());
    if ((!now || (old->ContainsControl(now))) && CanFocus()) SetFocus();
  }
  if (old) old->SetVisible(false);
  if (page && !ComponentState().Contains(csDestroying)) SelectionMoved(page->TabIndex());
  Invalidate();
}

int TCustomPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TCustomPageControl::SetActivePageIndex(int v) {
  if (v >= 0 && v < PageCount()) SetActivePage(FPages[size_t(v)]);
}

TTabSheet* TCustomPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
  const int n = PageCount();
  if (n == 0) return nullptr;
  auto it = std::find(FPages.begin(), FPages.end(), current);
  int start = it == FPages.end() ? (goForward ? n - 1 : 0) : int(it - FPages.begin());
  int i = start;
  for (int k = 0; k < n; ++k) {
    i = (i + (goForward ? 1 : n - 1)) % n;
    TTabSheet* p = FPages[size_t(i)];
    if (!checkTabVisible || p->TabVisible()) return p;
  }
  return nullptr;
}

void TCustomPageControl::SelectNextTab(bool goForward) {
  TTabSheet* next = FindNextPage(FActivePage, goForward, true);
  if (next && next != FActivePage) SelectTab(next->TabIndex());
}

void TCustomPageControl::SelectNextPage(bool goForward) { SelectNextTab(goForward); }

int TCustomPageControl::TabCount() const {
  return int(std::count_if(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->TabVisible(); }));
}

int TCustomPageControl::TabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }

TTabSheet* TCustomPageControl::PageOfTab(int index) const {
  for (TTabSheet* p : FPages)
    if (p->TabVisible() && index-- == 0) return p;
  return nullptr;
}

String TCustomPageControl::TabCaption(int index) const {
  TTabSheet* p = PageOfTab(index);
  return p ? p->Caption() : String();
}

int TCustomPageControl::TabImageIndex(int index) const {
  TTabSheet* p = PageOfTab(index);
  return p ? p->ImageIndex() : -1;
}

void TCustomPageControl::SetSelectedTab(int index) {
  if (TTabSheet* p = PageOfTab(index)) SetActivePage(p);
}

}  // namespace vcl
