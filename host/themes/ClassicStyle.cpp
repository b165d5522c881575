/*
 * Draws themed elements in the classic, non-themed look, using GDI frame controls, edges, fills
 * and system colours. The constructor builds one recipe per row of the element model. Each query
 * first looks up its recipe through the element's entry index: drawing, colours, sizes, content
 * rects, margins and transparency. A row without a recipe kind draws nothing, and DoDrawElement
 * then returns false. Because the recipe array is indexed like ElementEntries(), the two must stay
 * in step.
 */
#include "host/themes/ClassicStyle.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/gdi/GdiDraw.h"
#include "host/themes/format/ElementModel.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

// The kind picks the branch in DoDrawElement and also decides whether HasTransparentParts reports
// the element as opaque.
enum class TClassicKind : std::uint8_t {
  None,        // no classic counterpart: DrawElement returns false
  TextOnly,    // a text style: colours only
  Fill,        // a solid system colour
  Frame,       // DrawFrameControl
  Edge,        // DrawEdge per state, over an optional fill
  FillBorder,  // a fill framed by a one-pixel line (tooltips, hints)
  Caption,     // a horizontal gradient between two system colours
  Etched,      // an etched frame (group boxes)
  SeparatorH,  // an etched line across the middle
  SeparatorV,  // an etched line down the middle
  PlusMinus,   // the tree-view expand box
};

bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
// substr clamps to the string's length, so a prefix longer than s simply fails to match.
bool Starts(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Scales a 96-DPI length by rounding MulDiv, e.g. Px(2, 192) = 4 and Px(9, 144) = 14.
int Px(int v96, int dpi) { return MulDiv(v96, dpi, 96); }

}  // namespace

// One recipe per element-model row, filled by Build from the row's family, path and state. Because
// the state flags come from the state string, each state row carries its own recipe.
struct TClassicStyle::TRecipe {
  TClassicKind Kind = TClassicKind::None;
  UINT Type = 0;               // DFC_ of a frame control
  UINT Flags = 0;              // DFCS_ of a frame control, BF_ of an edge
  UINT Edge[3] = {0, 0, 0};    // edge when normal, hot, pressed or checked (0: none)
  int Fill = -1;               // COLOR_ index, -1 for none
  int Fill2 = -1;              // second gradient colour of a caption
  int Border = -1;             // frame colour of FillBorder
  int Text = COLOR_BTNTEXT;
  int Width = 0, Height = 0;   // natural size at 96 DPI (0: none in that direction)
  int WidthMetric = -1, HeightMetric = -1;  // or a system metric (SM_)
  int Content = 0;             // content inset at 96 DPI
  bool Hot = false, Pressed = false, Disabled = false, Checked = false, Defaulted = false;
};

namespace {

using TRecipe = TClassicStyle::TRecipe;

TRecipe FrameRecipe(UINT type, UINT flags, int w = 0, int h = 0) {
  TRecipe r;
  r.Kind = TClassicKind::Frame;
  r.Type = type;
  r.Flags = flags;
  r.Width = w;
  r.Height = h;
  return r;
}

// Edge kinds get a two-pixel content inset by default; callers override Content where a part needs
// more or none.
TRecipe EdgeRecipe(UINT normal, UINT hot, UINT pressed, UINT flags = BF_RECT, int fill = -1) {
  TRecipe r;
  r.Kind = TClassicKind::Edge;
  r.Edge[0] = normal;
  r.Edge[1] = hot;
  r.Edge[2] = pressed;
  r.Flags = flags;
  r.Fill = fill;
  r.Content = 2;
  return r;
}

TRecipe FillRecipe(int color) {
  TRecipe r;
  r.Kind = TClassicKind::Fill;
  r.Fill = color;
  return r;
}

TRecipe KindRecipe(TClassicKind k) {
  TRecipe r;
  r.Kind = k;
  return r;
}

// Matched in this order, and any path without "up", "down" or "left" falls through to the right
// arrow.
UINT ScrollGlyph(std::string_view path) {
  if (Has(path, "up")) return DFCS_SCROLLUP;
  if (Has(path, "down")) return DFCS_SCROLLDOWN;
  if (Has(path, "left")) return DFCS_SCROLLLEFT;
  return DFCS_SCROLLRIGHT;
}

// The recipe of a row of the element model, by its family, path and state.
TRecipe Build(const TElementEntry& e) {
  // A family or path that no branch matches leaves Kind as None, so that row is not drawn.
  std::string_view fam = FamilyOf(e.Element).Selector, path = e.Path, st = e.State;
  TRecipe r;
  bool item = false;  // a list, tree or grid item: selection colours
  if (e.TextOnly) {
    r.Kind = TClassicKind::TextOnly;
    r.Text = Starts(path, "hyperlink") ? COLOR_HOTLIGHT : COLOR_WINDOWTEXT;
  } else if (fam == "button") {
    if (path == "push") {
      r = FrameRecipe(DFC_BUTTON, DFCS_BUTTONPUSH);
      r.Content = 3;
    } else if (Starts(path, "radio")) {
      r = FrameRecipe(DFC_BUTTON, DFCS_BUTTONRADIO, 13, 13);
      r.Checked = path == "radio.checked";
    } else if (Starts(path, "check")) {
      // A mixed box uses the three-state frame; every check path except "check.unchecked" counts
      // as checked.
      r = FrameRecipe(DFC_BUTTON, path == "check.mixed" ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK, 13, 13);
      r.Checked = path != "check.unchecked";
    } else if (path == "groupbox") {
      r = KindRecipe(TClassicKind::Etched);
      r.Content = 8;
    } else {  // command link
      // A command link has no edge at rest, a raised inner edge when hot and a sunken one when
      // pressed.
      r = EdgeRecipe(0, BDR_RAISEDINNER, BDR_SUNKENOUTER);
      r.Content = 8;
    }
  } else if (fam == "combobox") {
    if (Starts(path, "dropdown")) {
      r = FrameRecipe(DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
      // Only the width comes from a metric; the height stays 0, so DoGetElementSize reports a
      // width and a zero height.
      r.WidthMetric = SM_CXVSCROLL;
    } else if (path == "background") {
      r = FillRecipe(COLOR_WINDOW);
    } else if (path == "border") {
      r = EdgeRecipe(EDGE_SUNKEN, EDGE_SUNKEN, EDGE_SUNKEN, BF_RECT, COLOR_WINDOW);
      r.Text = COLOR_WINDOWTEXT;
    } else {  // read-only: a push face
      r = FrameRecipe(DFC_BUTTON, DFCS_BUTTONPUSH);
      r.Content = 3;
    }
  } else if (fam == "edit") {
    if (path == "background") r = FillRecipe(COLOR_WINDOW);
    else if (path == "text") r = EdgeRecipe(EDGE_SUNKEN, EDGE_SUNKEN, EDGE_SUNKEN, BF_RECT, COLOR_WINDOW);
    else r = EdgeRecipe(EDGE_SUNKEN, EDGE_SUNKEN, EDGE_SUNKEN);
    // Only parts that have a fill turn grey; the bare sunken border keeps no fill.
    if (st == "disabled" || st == "readonly") {
      if (r.Fill >= 0) r.Fill = COLOR_BTNFACE;
    }
    r.Text = st == "selected" ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  } else if (fam == "grid") {
    if (path == "cell") {
      r = FillRecipe(st == "selected" ? COLOR_HIGHLIGHT : COLOR_WINDOW);
      r.Text = st == "selected" ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
      r.Content = 2;
    } else {
      r = EdgeRecipe(BDR_RAISEDINNER, BDR_RAISEDINNER, BDR_SUNKENOUTER, BF_RECT, COLOR_BTNFACE);
    }
  } else if (fam == "header") {
    if (path == "root") r = FillRecipe(COLOR_BTNFACE);
    else if (Starts(path, "item")) r = EdgeRecipe(EDGE_RAISED, EDGE_RAISED, BDR_SUNKENOUTER, BF_RECT, COLOR_BTNFACE);
    else if (path == "dropdown") r = FrameRecipe(DFC_SCROLL, DFCS_SCROLLCOMBOBOX, 16, 0);
  } else if (fam == "hint" || fam == "tooltip") {
    if (path == "close") {
      r = FrameRecipe(DFC_CAPTION, DFCS_CAPTIONCLOSE, 16, 16);
    } else {
      r.Kind = TClassicKind::FillBorder;
      r.Fill = COLOR_INFOBK;
      r.Border = COLOR_WINDOWFRAME;
      r.Text = st == "link" ? COLOR_HOTLIGHT : COLOR_INFOTEXT;
      r.Content = 3;
    }
  } else if (fam == "listview" || fam == "treeview") {
    if (path == "root" || path == "detail" || path == "sortdetail") {
      r = FillRecipe(COLOR_WINDOW);
    } else if (path == "item") {
      item = true;
    } else if (Starts(path, "glyph")) {
      r = KindRecipe(TClassicKind::PlusMinus);
      r.Checked = path == "glyph.closed";  // closed: the box shows a plus
      r.Width = r.Height = 16;
    }
    // Applies only where no branch above set Text, since BTNTEXT is the recipe's default.
    if (r.Text == COLOR_BTNTEXT) r.Text = path == "emptytext" ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
  } else if (fam == "menu") {
    r.Text = COLOR_MENUTEXT;
    if (path == "separator") {
      r = KindRecipe(TClassicKind::SeparatorV);
    } else if (path == "barbackground") {
      r = FillRecipe(COLOR_MENUBAR);
      r.Text = st == "inactive" ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
    } else if (path == "baritem") {
      r = EdgeRecipe(0, BDR_RAISEDINNER, BDR_SUNKENOUTER);
      r.Text = Starts(st, "disabled") ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
      // A disabled bar item shows no edge, whether hot or pressed.
      if (Starts(st, "disabled")) r.Edge[1] = r.Edge[2] = 0;
    } else if (path == "popupbackground") {
      r = FillRecipe(COLOR_MENU);
    } else if (path == "popupborders") {
      r = EdgeRecipe(EDGE_RAISED, EDGE_RAISED, EDGE_RAISED, BF_RECT, COLOR_MENU);
    } else if (Starts(path, "popupcheck.")) {
      r = FrameRecipe(DFC_MENU, (path == "popupcheck.bullet" ? DFCS_MENUBULLET : DFCS_MENUCHECK) | DFCS_TRANSPARENT);
      r.WidthMetric = SM_CXMENUCHECK;
      r.HeightMetric = SM_CYMENUCHECK;
    } else if (path == "popupitem") {
      // When not hot, this becomes an Edge with every edge zero and no fill, so nothing is drawn
      // and the item reports transparent parts.
      r = KindRecipe(Has(st, "hot") ? TClassicKind::Fill : TClassicKind::Edge);
      if (Has(st, "hot")) r.Fill = COLOR_HIGHLIGHT;
      r.Text = Starts(st, "disabled") ? COLOR_GRAYTEXT : Has(st, "hot") ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
      r.Content = 2;
    } else if (path == "popupseparator") {
      r = KindRecipe(TClassicKind::SeparatorH);
      r.Height = 9;
    } else if (path == "popupsubmenu") {
      r = FrameRecipe(DFC_MENU, DFCS_MENUARROW | DFCS_TRANSPARENT, 16, 16);
    } else if (Starts(path, "system.")) {
      UINT g = Has(path, "close") ? DFCS_CAPTIONCLOSE : Has(path, "maximize") ? DFCS_CAPTIONMAX
               : Has(path, "minimize") ? DFCS_CAPTIONMIN : DFCS_CAPTIONRESTORE;
      r = FrameRecipe(DFC_CAPTION, g, 16, 16);
    }
    if (r.Text == COLOR_BTNTEXT) r.Text = st == "disabled" ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
  } else if (fam == "monthcal") {
    if (path == "background" || path == "gridbackground") r = FillRecipe(COLOR_WINDOW);
    else if (path == "borders") r = EdgeRecipe(EDGE_SUNKEN, EDGE_SUNKEN, EDGE_SUNKEN);
    else if (Starts(path, "nav")) r = FrameRecipe(DFC_SCROLL, ScrollGlyph(path), 16, 16);
    else if (path == "gridcellbackground" && Starts(st, "selected")) r = FillRecipe(COLOR_HIGHLIGHT);
    else if (st == "today") {
      r.Kind = TClassicKind::FillBorder;
      r.Border = COLOR_HIGHLIGHT;
    }
    // Text turns to highlight text only where the fill is the highlight colour, i.e. selected grid
    // cells.
    r.Text = r.Fill == COLOR_HIGHLIGHT ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  } else if (fam == "progress") {
    if (Starts(path, "bar")) r = EdgeRecipe(BDR_SUNKENOUTER, BDR_SUNKENOUTER, BDR_SUNKENOUTER, BF_RECT, COLOR_BTNFACE);
    else r = FillRecipe(COLOR_HIGHLIGHT);
  } else if (fam == "rebar") {
    if (path == "root" || path == "background") r = FillRecipe(COLOR_BTNFACE);
    else if (Starts(path, "gripper")) {
      r = EdgeRecipe(BDR_RAISEDINNER, BDR_RAISEDINNER, BDR_RAISEDINNER);
      // The plain gripper is 3 pixels wide; other gripper paths are 3 pixels tall.
      if (path == "gripper") r.Width = 3;
      else r.Height = 3;
    }
  } else if (fam == "scrollbar") {
    if (Starts(path, "arrow")) {
      r = FrameRecipe(DFC_SCROLL, ScrollGlyph(path));
      r.WidthMetric = SM_CXVSCROLL;
      r.HeightMetric = SM_CYVSCROLL;
    } else if (Starts(path, "thumb")) {
      r = EdgeRecipe(EDGE_RAISED, EDGE_RAISED, EDGE_RAISED, BF_RECT, COLOR_BTNFACE);
      r.Width = r.Height = 8;
    } else if (Starts(path, "track")) {
      r = FillRecipe(st == "pressed" ? COLOR_3DDKSHADOW : COLOR_SCROLLBAR);
    } else if (Starts(path, "sizebox")) {
      // The "sizebox.left" path takes the right-facing grip glyph, and every other sizebox takes
      // the normal grip.
      r = FrameRecipe(DFC_SCROLL, path == "sizebox.left" ? DFCS_SCROLLSIZEGRIPRIGHT : DFCS_SCROLLSIZEGRIP);
      r.WidthMetric = SM_CXVSCROLL;
      r.HeightMetric = SM_CYHSCROLL;
    }
  } else if (fam == "spin") {
    r = FrameRecipe(DFC_SCROLL, ScrollGlyph(path));
    bool horz = Has(path, "left") || Has(path, "right");
    // Horizontal arrows are 11 wide and 16 tall; vertical ones are the reverse.
    r.Width = horz ? 11 : 16;
    r.Height = horz ? 16 : 11;
  } else if (fam == "status") {
    if (path == "root") r = FillRecipe(COLOR_BTNFACE);
    else if (path == "pane") r = EdgeRecipe(BDR_SUNKENOUTER, BDR_SUNKENOUTER, BDR_SUNKENOUTER);
    else if (path == "gripper") r = FrameRecipe(DFC_SCROLL, DFCS_SCROLLSIZEGRIP, 16, 16);
  } else if (fam == "tab") {
    if (path == "body") r = FillRecipe(COLOR_BTNFACE);
    else if (path == "pane") r = EdgeRecipe(EDGE_RAISED, EDGE_RAISED, EDGE_RAISED, BF_RECT | BF_SOFT, COLOR_BTNFACE);
    else r = EdgeRecipe(EDGE_RAISED, EDGE_RAISED, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT, COLOR_BTNFACE);
    if (Starts(path, "pane")) r.Content = 4;
  } else if (fam == "toolbar") {
    if (path == "root") r = FillRecipe(COLOR_BTNFACE);
    else if (path == "separator") r = KindRecipe(TClassicKind::SeparatorV);
    else if (path == "separator.vert") r = KindRecipe(TClassicKind::SeparatorH);
    else if (path != "dropdownglyph") {
      r = EdgeRecipe(0, BDR_RAISEDINNER, BDR_SUNKENOUTER);
      // A checked button looks sunken at rest and when hot; pressed is already sunken.
      if (Starts(st, "checked")) r.Edge[0] = r.Edge[1] = BDR_SUNKENOUTER;
      if (st == "disabled") r.Edge[1] = r.Edge[2] = 0;
    }
  } else if (fam == "trackbar") {
    if (path == "root") r = FillRecipe(COLOR_BTNFACE);
    else if (Starts(path, "track")) {
      r = EdgeRecipe(EDGE_SUNKEN, EDGE_SUNKEN, EDGE_SUNKEN, BF_RECT, COLOR_WINDOW);
      if (path == "track") r.Height = 4;
      else r.Width = 4;
    } else if (Starts(path, "thumb")) {
      r = EdgeRecipe(EDGE_RAISED, EDGE_RAISED, EDGE_RAISED, BF_RECT, COLOR_BTNFACE);
      // Vertical, left and right thumbs are 21 by 11; the rest are 11 by 21.
      bool vert = path == "thumb.vert" || path == "thumb.left" || path == "thumb.right";
      r.Width = vert ? 21 : 11;
      r.Height = vert ? 11 : 21;
    }
  } else if (fam == "window") {
    if (path == "root" || path == "dialog") {
      r = FillRecipe(COLOR_BTNFACE);
    } else if (Starts(path, "caption")) {
      r.Kind = TClassicKind::Caption;
      bool active = st == "active";
      r.Fill = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
      r.Fill2 = active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION;
      r.Text = active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT;
      // Height from the caption metric, so DoGetElementSize reports width 0 and the metric height.
      r.HeightMetric = path == "caption.small" ? SM_CYSMCAPTION : SM_CYCAPTION;
      r.Content = 2;
    } else if (Starts(path, "frame")) {
      // The window's raised outer edge runs along the outside of each border.
      bool bottom = Starts(path, "frame.bottom");
      // "frame.bottom..." gets left, right and bottom sides, "frame.left..." the left side, and
      // anything else the right side.
      UINT sides = bottom ? BF_LEFT | BF_RIGHT | BF_BOTTOM : Starts(path, "frame.left") ? BF_LEFT : BF_RIGHT;
      r = EdgeRecipe(EDGE_RAISED, EDGE_RAISED, EDGE_RAISED, sides, COLOR_BTNFACE);
      r.Content = 0;
      if (bottom) r.HeightMetric = SM_CYFRAME;
      else r.WidthMetric = SM_CXFRAME;
    } else if (Starts(path, "button.") && !Starts(path, "button.sys")) {
      // Tested in this order, so "close" wins over the others; a path with none of the words gets
      // the restore glyph.
      UINT g = Has(path, "close") ? DFCS_CAPTIONCLOSE : Has(path, "min") ? DFCS_CAPTIONMIN
               : Has(path, "max") ? DFCS_CAPTIONMAX : Has(path, "help") ? DFCS_CAPTIONHELP
                                                    : DFCS_CAPTIONRESTORE;
      r = FrameRecipe(DFC_CAPTION, g);
      r.WidthMetric = Has(path, "small") ? SM_CXSMSIZE : SM_CXSIZE;
      r.HeightMetric = Has(path, "small") ? SM_CYSMSIZE : SM_CYSIZE;
    } else if (Starts(path, "button.sys")) {
      // Kind stays None: drawing returns false, but the size and content rect still come from
      // these metrics.
      r.WidthMetric = SM_CXSMICON;  // the window's icon: drawn by the caller
      r.HeightMetric = SM_CYSMICON;
    }
  } else if (fam == "categorypanelgroup") {
    if (path == "background") r = FillRecipe(COLOR_BTNFACE);
    else if (path == "header") r = EdgeRecipe(EDGE_RAISED, EDGE_RAISED, EDGE_RAISED, BF_RECT, COLOR_BTNFACE);
  }
  // For list and tree items this replaces whatever the family branch built.
  if (item) {
    bool selected = Starts(st, "selected") || st == "hotselected";
    // E.g. "selectednotfocus" is selected but not focused: a button-face fill with window text.
    bool focusedSel = selected && st != "selectednotfocus";
    r = KindRecipe(selected ? TClassicKind::Fill : TClassicKind::Edge);
    r.Fill = focusedSel ? COLOR_HIGHLIGHT : selected ? COLOR_BTNFACE : -1;
    r.Text = focusedSel ? COLOR_HIGHLIGHTTEXT : st == "disabled" ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
    r.Content = 2;
  }
  r.Hot = Has(st, "hot");
  // A "checked..." state counts as pressed: Edge picks Edge[2] and Frame adds DFCS_PUSHED.
  r.Pressed = st == "pressed" || Starts(st, "checked");
  r.Disabled = Has(st, "disabled");
  r.Defaulted = Starts(st, "defaulted");
  // Disabled parts get grey text, except in the window family, whose caption colours stay as set.
  if (r.Disabled && r.Text != COLOR_GRAYTEXT && fam != "window") r.Text = COLOR_GRAYTEXT;
  return r;
}

COLORREF Sys(int index) { return GetSysColor(index); }

void FillSys(HDC dc, const TRect& r, int index) { FillRect(dc, &r, GetSysColorBrush(index)); }

void DrawPlusMinus(HDC dc, const TRect& r, bool plus, int dpi) {
  // Forced odd so the lines have a centre pixel. At 96 DPI n = 9, arm = 2 and t = 1, giving a
  // 5-pixel bar through the middle of a 9-pixel box.
  int n = Px(9, dpi) | 1;
  TRect box = TRect::FromSize(r.Left + (r.Width() - n) / 2, r.Top + (r.Height() - n) / 2, n, n);
  FillSys(dc, box, COLOR_WINDOW);
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  // Line thickness is 1 pixel per 96 DPI, at least 1; at 192 DPI t = 2, and the bars start t/2
  // before the centre.
  int t = std::max(1, dpi / 96), c = box.Left + n / 2, m = box.Top + n / 2, arm = n / 2 - Px(2, dpi);
  FillSys(dc, TRect(c - arm, m - t / 2, c + arm + 1, m - t / 2 + t), COLOR_WINDOWTEXT);
  if (plus) FillSys(dc, TRect(c - t / 2, m - arm, c - t / 2 + t, m + arm + 1), COLOR_WINDOWTEXT);
}

}  // namespace

// Recipe i belongs to ElementEntries()[i], the index that EntryOfDetails returns.
TClassicStyle::TClassicStyle() {
  auto rows = ElementEntries();
  FRecipes.reset(new TRecipe[rows.size()]);
  for (size_t i = 0; i < rows.size(); ++i) FRecipes[i] = Build(rows[i]);
}

TClassicStyle::~TClassicStyle() = default;

TStyleInfo TClassicStyle::Info() const {
  TStyleInfo info;
  info.Name = Name();
  info.Description = u"The classic look, while themes are switched off";
  return info;
}

// A negative entry means the details match no model row, and each caller then fails (or reports
// transparency).
const TClassicStyle::TRecipe* TClassicStyle::RecipeOf(const TThemedElementDetails& details) const {
  int entry = EntryOfDetails(details);
  return entry < 0 ? nullptr : &FRecipes[size_t(entry)];
}

bool TClassicStyle::DoDrawElement(HDC dc, const TThemedElementDetails& details, const TRect& r,
                                  const TRect* clip, int dpi) const {
  const TRecipe* rc = RecipeOf(details);
  if (!rc || !dc || rc->Kind == TClassicKind::None) return false;
  // Text styles and empty target or clip rectangles count as drawn, though nothing is painted.
  if (rc->Kind == TClassicKind::TextOnly || r.IsEmpty() || (clip && clip->IsEmpty())) return true;
  if (dpi <= 0) dpi = GetDeviceCaps(dc, LOGPIXELSY);
  int saved = 0;
  // SaveDC/RestoreDC keeps the caller's clip region intact after it is narrowed here.
  if (clip) {
    saved = SaveDC(dc);
    IntersectClipRect(dc, clip->Left, clip->Top, clip->Right, clip->Bottom);
  }
  TRect t = r;
  switch (rc->Kind) {
    case TClassicKind::Fill: FillSys(dc, t, rc->Fill); break;
    case TClassicKind::Frame: {
      // The default button gets a one-pixel window-frame border, with the face drawn one pixel
      // inside it.
      if (rc->Defaulted) {
        FrameRect(dc, &t, GetSysColorBrush(COLOR_WINDOWFRAME));
        t.Inflate(-1, -1);
      }
      UINT state = rc->Flags;
      if (rc->Pressed) state |= DFCS_PUSHED;
      if (rc->Disabled) state |= DFCS_INACTIVE;
      if (rc->Checked) state |= DFCS_CHECKED;
      if (rc->Hot) state |= DFCS_HOT;
      DrawFrameControl(dc, &t, rc->Type, state);
      break;
    }
    case TClassicKind::Edge: {
      if (rc->Fill >= 0) FillSys(dc, t, rc->Fill);
      // Pressed takes priority over hot; an edge of 0 draws no edge, only the fill.
      UINT edge = rc->Pressed ? rc->Edge[2] : rc->Hot ? rc->Edge[1] : rc->Edge[0];
      if (edge) DrawEdge(dc, &t, edge, rc->Flags);
      break;
    }
    case TClassicKind::FillBorder:
      if (rc->Fill >= 0) FillSys(dc, t, rc->Fill);
      FrameRect(dc, &t, GetSysColorBrush(rc->Border));
      break;
    case TClassicKind::Caption: {
      // The window's raised edge above and beside the gradient bar.
      FillSys(dc, t, COLOR_BTNFACE);
      // BF_ADJUST shrinks t past the edge, and the gradient then starts one more pixel in from the
      // sides and top.
      DrawEdge(dc, &t, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_ADJUST);
      t.Inflate(-1, 0);
      t.Top += 1;
      COLORREF a = Sys(rc->Fill), b = Sys(rc->Fill2);
      TRIVERTEX v[2];
      // TRIVERTEX takes 16-bit channels, so each 8-bit value moves to the high byte: 255 becomes
      // 0xFF00.
      v[0] = {t.Left, t.Top, COLOR16(GetRValue(a) << 8), COLOR16(GetGValue(a) << 8), COLOR16(GetBValue(a) << 8), 0};
      v[1] = {t.Right, t.Bottom, COLOR16(GetRValue(b) << 8), COLOR16(GetGValue(b) << 8), COLOR16(GetBValue(b) << 8), 0};
      GRADIENT_RECT g{0, 1};
      GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
      break;
    }
    case TClassicKind::Etched: DrawEdge(dc, &t, EDGE_ETCHED, BF_RECT); break;
    case TClassicKind::SeparatorH: {
      // A 2-pixel band at the middle: for a height of 9 it runs from Top+3 to Top+5, and only its
      // top etched line is drawn.
      TRect line(t.Left, t.Top + t.Height() / 2 - 1, t.Right, t.Top + t.Height() / 2 + 1);
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      break;
    }
    case TClassicKind::SeparatorV: {
      TRect line(t.Left + t.Width() / 2 - 1, t.Top, t.Left + t.Width() / 2 + 1, t.Bottom);
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case TClassicKind::PlusMinus: DrawPlusMinus(dc, t, rc->Checked, dpi); break;
    default: break;
  }
  if (saved) RestoreDC(dc, saved);
  return true;
}

bool TClassicStyle::GetElementColor(const TThemedElementDetails& details, TElementColor kind,
                                    TColor& color) const {
  const TRecipe* rc = RecipeOf(details);
  if (!rc) return false;
  // Only frame and edge kinds report 3D edge colours; for the rest, those colours are not
  // available.
  bool framed = rc->Kind == TClassicKind::Frame || rc->Kind == TClassicKind::Edge;
  int index = -1;
  switch (kind) {
    case ecTextColor:
    case ecBodyTextColor:
    case ecTextColorHint:
    case ecGlyphTextColor: index = rc->Text; break;
    case ecFillColor:
    case ecFillColorHint:
    case ecEdgeFillColor:
    case ecGradientColor1:
      // A frame control without its own fill reports button face, the colour DrawFrameControl
      // paints.
      index = rc->Fill >= 0 ? rc->Fill : rc->Kind == TClassicKind::Frame ? COLOR_BTNFACE : -1;
      break;
    // With no second colour, the gradient's end equals its start.
    case ecGradientColor2: index = rc->Fill2 >= 0 ? rc->Fill2 : rc->Fill; break;
    case ecBorderColor:
    case ecBorderColorHint:
      index = rc->Kind == TClassicKind::FillBorder ? rc->Border : framed ? COLOR_BTNSHADOW : -1;
      break;
    case ecEdgeLightColor: index = framed ? COLOR_3DLIGHT : -1; break;
    case ecEdgeHighLightColor: index = framed ? COLOR_BTNHIGHLIGHT : -1; break;
    case ecEdgeShadowColor: index = framed ? COLOR_BTNSHADOW : -1; break;
    case ecEdgeDkShadowColor: index = framed ? COLOR_3DDKSHADOW : -1; break;
    case ecAccentColorHint: index = COLOR_HIGHLIGHT; break;
    default: break;
  }
  if (index < 0) return false;
  color = TColor(Sys(index));
  return true;
}

bool TClassicStyle::DoGetElementSize(HDC, const TThemedElementDetails& details, TElementSize kind,
                                     TSize& size, int dpi) const {
  const TRecipe* rc = RecipeOf(details);
  // Stretch sizes go through the overload that takes a target rectangle.
  if (!rc || kind == esStretch) return false;
  if (dpi <= 0) dpi = 96;
  // A system metric, when set, wins over the 96-DPI length.
  auto length = [&](int metric, int v96) {
    return metric >= 0 ? GetSystemMetricsForDpi(metric, UINT(dpi)) : Px(v96, dpi);
  };
  int w = length(rc->WidthMetric, rc->Width), h = length(rc->HeightMetric, rc->Height);
  // A row with no natural size in either direction reports none.
  if (w == 0 && h == 0) return false;
  // Caption buttons sized by metrics shrink by 2 pixels in width and 4 in height at 96 DPI (4 and
  // 8 at 192).
  if (rc->Type == DFC_CAPTION && rc->WidthMetric >= 0) {
    // Classic caption buttons sit inside the caption with a small margin.
    w -= Px(2, dpi);
    h -= Px(4, dpi);
  }
  size = {w, h};
  return true;
}

bool TClassicStyle::DoGetElementSize(HDC dc, const TThemedElementDetails& details, const TRect& r,
                                     TElementSize kind, TSize& size, int dpi) const {
  if (kind != esStretch) return GetElementSize(dc, details, kind, size, dpi);
  TSize natural;
  // A direction without a positive natural length takes the rectangle's own length, and success
  // then depends only on whether a recipe exists.
  if (!GetElementSize(dc, details, esActual, natural, dpi) || natural.cx <= 0 || natural.cy <= 0) {
    size = {natural.cx > 0 ? natural.cx : r.Width(), natural.cy > 0 ? natural.cy : r.Height()};
    return RecipeOf(details) != nullptr;
  }
  // The natural size is scaled uniformly to fit: 16x16 in a 40x24 rectangle gives f = 1.5 and a
  // 24x24 size.
  double f = std::min(double(r.Width()) / natural.cx, double(r.Height()) / natural.cy);
  size = {int(natural.cx * f), int(natural.cy * f)};
  return true;
}

bool TClassicStyle::DoGetElementContentRect(HDC dc, const TThemedElementDetails& details,
                                            const TRect& bounds, TRect& contentRect,
                                            int dpi) const {
  const TRecipe* rc = RecipeOf(details);
  if (!rc) return false;
  if (dpi <= 0) dpi = 96;
  if (details.Element == teWindow) {
    const char* path = ElementEntries()[size_t(EntryOfDetails(details))].Path;
    if (Starts(path, "button.")) {
      // Placed like the classic caption: close at the right, maximise (or restore, or help)
      // and minimise to its left, the icon at the left.
      TSize s;
      GetElementSize(dc, details, esActual, s, dpi);
      // Buttons are centred vertically in the bounds, with a 2-pixel (96-DPI) gap from the edge.
      int top = bounds.Top + (bounds.Height() - s.cy) / 2, gap = Px(2, dpi);
      int right = bounds.Right - gap;
      if (Starts(path, "button.sys")) {
        contentRect = TRect::FromSize(bounds.Left + gap, top, s.cx, s.cy);
        return true;
      }
      // E.g. close sits flush at the right gap; maximise, restore or help move one button and a
      // gap to its left; minimise moves one further button width to the left, with no gap.
      if (!Has(path, "close")) right -= s.cx + gap;
      if (Has(path, "min")) right -= s.cx;
      contentRect = TRect(right - s.cx, top, right, top + s.cy);
      return true;
    }
  }
  // Other elements inset all four sides by the recipe's content inset, scaled to the DPI.
  int c = Px(rc->Content, dpi);
  contentRect = TRect(bounds.Left + c, bounds.Top + c, bounds.Right - c, bounds.Bottom - c);
  return true;
}

bool TClassicStyle::DoGetElementMargins(HDC, const TThemedElementDetails& details,
                                        TElementMargin margin, TElementMargins& margins,
                                        int dpi) const {
  const TRecipe* rc = RecipeOf(details);
  if (!rc) return false;
  // Sizing margins are zero; content margins equal the content inset.
  int c = margin == emSizing ? 0 : Px(rc->Content, dpi > 0 ? dpi : 96);
  margins = {c, c, c, c};
  return true;
}

bool TClassicStyle::DoGetElementMargins(HDC dc, const TThemedElementDetails& details, const TRect&,
                                        TElementMargin margin, TElementMargins& margins,
                                        int dpi) const {
  return GetElementMargins(dc, details, margin, margins, dpi);
}

bool TClassicStyle::DoGetElementRegion(HDC, const TThemedElementDetails&, const TRect&,
                                       HRGN& region, int) const {
  region = nullptr;  // classic parts are rectangular
  return false;
}

// An unknown element reports transparent, so callers paint the parent first. Among frame controls,
// menu glyphs and radio or check boxes are transparent, while push faces are not.
bool TClassicStyle::HasTransparentParts(const TThemedElementDetails& details) const {
  const TRecipe* rc = RecipeOf(details);
  if (!rc) return true;
  switch (rc->Kind) {
    case TClassicKind::Fill:
    case TClassicKind::Caption: return false;
    case TClassicKind::Edge: return rc->Fill < 0;
    case TClassicKind::FillBorder: return rc->Fill < 0;
    case TClassicKind::Frame: return rc->Type == DFC_MENU || (rc->Type == DFC_BUTTON && rc->Flags != DFCS_BUTTONPUSH);
    default: return true;
  }
}

bool TClassicStyle::HasElementFixedPosition(const TThemedElementDetails&) const { return false; }

TColor TClassicStyle::GetStyleColor(TStyleColor color) const {
  int index;
  switch (color) {
    case scBorder: index = COLOR_WINDOWFRAME; break;
    case scComboBox:
    case scEdit:
    case scGrid:
    case scListBox:
    case scListView:
    case scTreeView: index = COLOR_WINDOW; break;
    case scHintGradientBase:
    case scHintGradientEnd: index = COLOR_INFOBK; break;
    default:
      // An out-of-range colour yields clNone, and every other colour in range falls back to button
      // face.
      if (int(color) < 0 || int(color) >= StyleColorCount) return clNone;
      index = COLOR_BTNFACE;  // buttons, panels, bars, splitters, the window, disabled fields
      break;
  }
  return TColor(Sys(index));
}

// Chosen from the font's name. Window and menu fonts set the base colour, then the first match
// wins among caption (active or inactive), disabled grey, selected highlight text, and hot menu
// highlight text.
TColor TClassicStyle::GetStyleFontColor(TStyleFont font) const {
  if (int(font) < 0 || int(font) >= StyleFontCount) return clNone;
  std::string_view n = StyleFontName(font);
  int index = COLOR_BTNTEXT;
  bool window = Starts(n, "sfEdit") || Starts(n, "sfComboBoxItem") || Starts(n, "sfGridItemNormal") ||
                Starts(n, "sfGridItemSelected") || Starts(n, "sfListItem") || Starts(n, "sfTreeItem") ||
                Starts(n, "sfTextLabel") || Starts(n, "sfWindowText");
  bool menu = Starts(n, "sfMenuItem") || Starts(n, "sfPopupMenuItem");
  if (window) index = COLOR_WINDOWTEXT;
  if (menu) index = COLOR_MENUTEXT;
  if (Has(n, "Caption")) index = Has(n, "Inactive") ? COLOR_INACTIVECAPTIONTEXT : COLOR_CAPTIONTEXT;
  else if (Has(n, "Disabled")) index = COLOR_GRAYTEXT;
  else if ((window || menu || Starts(n, "sfCategoryButtons")) && Has(n, "Selected")) index = COLOR_HIGHLIGHTTEXT;
  else if (menu && Has(n, "Hot")) index = COLOR_HIGHLIGHTTEXT;
  return TColor(Sys(index));
}

// Classic fonts are not defined here: an empty spec is returned for every kind.
TStyleFontSpec TClassicStyle::GetStyleFont(TStyleFontKind) const { return {}; }

}  // namespace vcl
