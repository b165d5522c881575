/*
 * Keeps the process-wide screen state that forms and controls report to, and answers questions
 * about displays, cursors and system fonts by asking the window manager. Each monitor query
 * re-enumerates the displays first. Monitor objects are rebuilt only when the handle list differs
 * from the cached one, so pointers returned earlier stay usable while the desktop is unchanged.
 * Forms register through AddForm and RemoveForm and are reordered on activation, while
 * SetActiveForm and FocusChanged raise the change events. Cursor lookups check a per-screen
 * override map before falling back to system cursors, and the five system fonts are created
 * together on the first request for any of them.
 */
#include "host/vcl/Screen.h"

#include <algorithm>

#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/AppFonts.h"
#include "host/gdi/FontEnum.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/vcl/Forms.h"
#include "host/win/WinUser.h"

namespace vcl {

const TClass TMonitor::Class = TClass::Define<TMonitor, TObject>(u"TMonitor");
const TClass TScreen::Class = TClass::Define<TScreen, TComponent>(u"TScreen");

namespace {

// Returns a zeroed MONITORINFO when the query fails, so callers get empty rectangles and no
// primary flag instead of indeterminate fields.
MONITORINFO InfoOf(HMONITOR m) {
  MONITORINFO mi;
  if (!GetMonitorInfoW(m, &mi)) mi = MONITORINFO{};
  return mi;
}

// Any value other than mdNull or mdPrimary, including mdNearest, picks the monitor nearest to the
// window, point or rectangle.
DWORD Flags(TMonitorDefaultTo def) {
  switch (def) {
    case mdNull: return MONITOR_DEFAULTTONULL;
    case mdPrimary: return MONITOR_DEFAULTTOPRIMARY;
    default: return MONITOR_DEFAULTTONEAREST;
  }
}

// The system cursor of each predefined cursor value.
int SystemCursorId(TCursor c) {
  // Splitter and drag values share the resize and arrow shapes; values with no system counterpart
  // give 0, which Cursors turns into the arrow.
  switch (c) {
    case crArrow: case crDefault: return IDC_ARROW;
    case crCross: return IDC_CROSS;
    case crIBeam: return IDC_IBEAM;
    case crSizeNESW: return IDC_SIZENESW;
    case crSizeNS: case crVSplit: return IDC_SIZENS;
    case crSizeNWSE: return IDC_SIZENWSE;
    case crSizeWE: case crHSplit: return IDC_SIZEWE;
    case crUpArrow: return IDC_UPARROW;
    case crHourGlass: case crSQLWait: return IDC_WAIT;
    case crNo: case crNoDrop: return IDC_NO;
    case crAppStart: return IDC_APPSTARTING;
    case crHelp: return IDC_HELP;
    case crHandPoint: return IDC_HAND;
    case crSizeAll: return IDC_SIZEALL;
    case crDrag: case crMultiDrag: return IDC_ARROW;
    default: return 0;
  }
}

// lfHeight is a pixel value at the system density, so that density is set on the font before the
// height is copied.
void FontFromLog(TFont& f, const LOGFONTW& lf) {
  f.SetPixelsPerInch(int(GetDpiForSystem()));
  f.SetName(lf.lfFaceName);
  f.SetHeight(lf.lfHeight);
  TFontStyles s;
  // Any weight of FW_BOLD or heavier counts as bold, so lighter weights such as semibold stay
  // regular.
  if (lf.lfWeight >= FW_BOLD) s.Include(fsBold);
  if (lf.lfItalic) s.Include(fsItalic);
  if (lf.lfUnderline) s.Include(fsUnderline);
  if (lf.lfStrikeOut) s.Include(fsStrikeOut);
  f.SetStyle(s);
}

}  // namespace

// ---- TMonitor -----------------------------------------------------------------------------------

bool TMonitor::Primary() const { return (InfoOf(FHandle).dwFlags & MONITORINFOF_PRIMARY) != 0; }
TRect TMonitor::BoundsRect() const { return InfoOf(FHandle).rcMonitor; }
TRect TMonitor::WorkareaRect() const { return InfoOf(FHandle).rcWork; }
int TMonitor::PixelsPerInch() const {
  UINT x = 96, y = 96;
  // Effective DPI is per monitor; only the horizontal value is used, and 96, the baseline density,
  // is returned when the query fails.
  if (GetDpiForMonitor(FHandle, MDT_EFFECTIVE_DPI, &x, &y) != S_OK) return 96;
  return int(x);
}

// ---- TScreen ------------------------------------------------------------------------------------

namespace {
// Every control's cursor goes through the screen: its Cursor overrides them all.
HCURSOR ResolveCursor(TCursor c) {
  // With Screen->Cursor at crHourGlass every control shows the wait cursor whatever c asks for;
  // only crDefault lets c through.
  TScreen* s = GetScreen();
  return s->Cursors(s->Cursor() != crDefault ? s->Cursor() : c);
}
}  // namespace

// The resolver reaches the screen through GetScreen, so it always serves the process-wide
// instance, not necessarily this one.
TScreen::TScreen(TComponent* owner) : TComponent(owner) { SetCursorResolver(&ResolveCursor); }

// Only the font list is held by a raw pointer; the monitors and the five fonts are released by
// their unique_ptr members.
TScreen::~TScreen() { delete FFonts; }

void TScreen::UpdateMonitors() {
  std::vector<HMONITOR> handles;
  // The vector's address travels through the callback's LPARAM, so handles are collected in
  // enumeration order.
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR m, HDC, TRect*, LPARAM lp) {
        reinterpret_cast<std::vector<HMONITOR>*>(lp)->push_back(m);
        return BOOL(true);
      },
      reinterpret_cast<LPARAM>(&handles));
  // The cache survives only when the new list matches element by element; a reordered or replaced
  // handle rebuilds all objects, each numbered by its enumeration index.
  bool same = handles.size() == FMonitors.size();
  for (size_t i = 0; same && i < handles.size(); ++i) same = FMonitors[i]->Handle() == handles[i];
  if (same) return;
  // Clearing destroys the old TMonitor objects, so pointers handed out before a desktop change no
  // longer refer to live objects.
  FMonitors.clear();
  for (size_t i = 0; i < handles.size(); ++i)
    FMonitors.push_back(std::make_unique<TMonitor>(handles[i], int(i)));
}

void TScreen::GetMonitors() { UpdateMonitors(); }

int TScreen::MonitorCount() {
  UpdateMonitors();
  return int(FMonitors.size());
}

TMonitor* TScreen::Monitors(int index) {
  UpdateMonitors();
  // The range check runs after the refresh, so it tests against the current display count.
  if (index < 0 || index >= int(FMonitors.size()))
    throw EListError(S("Monitor index out of bounds (" + std::to_string(index) + ")"));
  return FMonitors[size_t(index)].get();
}

TMonitor* TScreen::PrimaryMonitor() {
  UpdateMonitors();
  for (auto& m : FMonitors)
    if (m->Primary()) return m.get();
  // The first enumerated monitor stands in when none reports the primary flag; nullptr only when
  // no monitor was enumerated.
  return FMonitors.empty() ? nullptr : FMonitors.front().get();
}

namespace {
// Matches by handle only; gives nullptr when the handle is not cached or is null, as mdNull
// returns for a point off every display.
TMonitor* MonitorIn(std::vector<std::unique_ptr<TMonitor>>& list, HMONITOR h) {
  for (auto& m : list)
    if (m->Handle() == h) return m.get();
  return nullptr;
}
}  // namespace

TMonitor* TScreen::MonitorFromWindow(HWND hwnd, TMonitorDefaultTo def) {
  UpdateMonitors();
  return MonitorIn(FMonitors, ::vcl::MonitorFromWindow(hwnd, Flags(def)));
}

TMonitor* TScreen::MonitorFromPoint(TPoint pt, TMonitorDefaultTo def) {
  UpdateMonitors();
  return MonitorIn(FMonitors, ::vcl::MonitorFromPoint(pt, Flags(def)));
}

TMonitor* TScreen::MonitorFromRect(const TRect& r, TMonitorDefaultTo def) {
  UpdateMonitors();
  return MonitorIn(FMonitors, ::vcl::MonitorFromRect(&r, Flags(def)));
}

TRect TScreen::WorkAreaRect() {
  TRect r;
  // The primary monitor's work area; if the call fails, r is returned as constructed.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

TRect TScreen::DesktopRect() {
  // The virtual screen can start at negative coordinates: with a 1920-wide monitor placed left of
  // the primary, Left is -1920.
  return TRect::FromSize(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                         GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

int TScreen::Width() { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() { return GetSystemMetrics(SM_CYSCREEN); }
int TScreen::PixelsPerInch() { return int(GetDpiForSystem()); }

TCustomForm* TScreen::Forms(int index) const {
  // Same range rule as Monitors, but without a refresh: the form list changes only through the
  // hooks below.
  if (index < 0 || index >= FormCount())
    throw EListError(S("Form index out of bounds (" + std::to_string(index) + ")"));
  return FForms[size_t(index)];
}

void TScreen::AddForm(TCustomForm* form) {
  // A form registered twice keeps its first place in the order.
  if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
  // FActiveControl is cleared whatever form goes, so the next FocusChanged reports a change even
  // for the same control; OnActiveFormChange fires only if the removed form was active.
  std::erase(FForms, form);
  if (FFocusedForm == form) FFocusedForm = nullptr;
  FActiveControl = nullptr;
  if (FActiveForm == form) {
    FActiveForm = nullptr;
    OnActiveFormChange(this);
  }
}

void TScreen::BringFormToFront(TCustomForm* form) {
  auto it = std::find(FForms.begin(), FForms.end(), form);
  // Unknown forms and the form already first leave the order untouched.
  if (it == FForms.end() || it == FForms.begin()) return;
  FForms.erase(it);
  FForms.insert(FForms.begin(), form);
}

void TScreen::SetActiveForm(TCustomForm* form) {
  // Reordering happens before the equality test, so reactivating the active form still moves it to
  // the front without raising OnActiveFormChange; nullptr clears the active form without
  // reordering.
  if (form) BringFormToFront(form);
  if (form == FActiveForm) return;
  FActiveForm = form;
  OnActiveFormChange(this);
}

TWinControl* TScreen::ActiveControl() const {
  // Climbs from the focused window through child windows only, returning the first one FindControl
  // maps to a control; the climb stops at a top-level window.
  for (HWND h = GetFocus(); h; h = (GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
    if (TWinControl* c = FindControl(h)) return c;
  return nullptr;
}

void TScreen::FocusChanged(TWinControl* control) {
  // Only compared, never followed: it tells a change of the focused control.
  if (control == FActiveControl) return;
  FActiveControl = control;
  // FocusedForm follows the control's parent form; a nullptr control clears it.
  FFocusedForm = control ? GetParentForm(control) : nullptr;
  OnActiveControlChange(this);
}

void TScreen::SetCursor(TCursor value) {
  // Setting the same value again neither re-applies the cursor nor asks windows to choose one.
  if (value == FCursor) return;
  FCursor = value;
  // Show it at once when the pointer is over one of our windows.
  TPoint p;
  GetCursorPos(&p);
  HWND under = WindowFromPoint(p);
  // A fixed value is shown directly; for crDefault the window under the pointer is asked to choose
  // again through the hit test and WM_SETCURSOR that a mouse move would send.
  if (value != crDefault) {
    ::vcl::SetCursor(Cursors(value));
  } else if (under) {
    LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, PointToLParam(p));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                 MAKELPARAM(WORD(hit), WORD(WM_MOUSEMOVE)));
  }
}

HCURSOR TScreen::Cursors(TCursor index) const {
  // Registered handles win, even for predefined values; an unregistered crNone yields no cursor,
  // and unknown values fall back to the arrow.
  for (auto& [c, h] : FCursorMap)
    if (c == index) return h;
  if (index == crNone) return nullptr;
  int id = SystemCursorId(index);
  return LoadCursorW(nullptr, id ? id : IDC_ARROW);
}

void TScreen::SetCursors(TCursor index, HCURSOR handle) {
  // Re-registering a value replaces its handle in place, so the map never holds two entries for
  // one value.
  for (auto& e : FCursorMap)
    if (e.first == index) {
      e.second = handle;
      return;
    }
  FCursorMap.emplace_back(index, handle);
}

TStrings* TScreen::Fonts() {
  // Built on the first request and kept until DropFontList; the screen owns the returned list.
  if (!FFonts) {
    auto* list = new TStringList();
    for (const String& name : EnumeratedFamilyNames()) list->Add(name);
    FFonts = list;
  }
  return FFonts;
}

void TScreen::DropFontList() {
  // Lists returned by earlier Fonts calls are deleted here.
  delete FFonts;
  FFonts = nullptr;
}

void TScreen::ResetFonts() {
  NONCLIENTMETRICSW ncm;
  // All five fonts are refreshed together, and existing TFont objects are updated in place, so
  // pointers handed out earlier stay valid.
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  auto make = [](std::unique_ptr<TFont>& f, const LOGFONTW& lf) {
    if (!f) f = std::make_unique<TFont>();
    FontFromLog(*f, lf);
  };
  make(FHintFont, ncm.lfStatusFont);
  // The hint font takes the status-bar font, and its colour is set afterwards because FontFromLog
  // sets no colour.
  FHintFont->SetColor(clInfoText);
  make(FMenuFont, ncm.lfMenuFont);
  make(FMessageFont, ncm.lfMessageFont);
  make(FCaptionFont, ncm.lfCaptionFont);
  ICONMETRICSW im;
  // The icon font falls back to the message font when the icon metrics cannot be read.
  if (SystemParametersInfoW(SPI_GETICONMETRICS, sizeof im, &im, 0))
    make(FIconFont, im.lfFont);
  else
    make(FIconFont, ncm.lfMessageFont);
}

TFont* TScreen::HintFont() {
  // A missing font means none was created yet; ResetFonts then creates all five at once.
  if (!FHintFont) ResetFonts();
  return FHintFont.get();
}
TFont* TScreen::MenuFont() {
  if (!FMenuFont) ResetFonts();
  return FMenuFont.get();
}
TFont* TScreen::MessageFont() {
  if (!FMessageFont) ResetFonts();
  return FMessageFont.get();
}
TFont* TScreen::CaptionFont() {
  if (!FCaptionFont) ResetFonts();
  return FCaptionFont.get();
}
TFont* TScreen::IconFont() {
  if (!FIconFont) ResetFonts();
  return FIconFont.get();
}

namespace {
// The screen keeps its own font object and copies v into it; nullptr leaves the font at its system
// value.
void AssignFont(TScreen* screen, std::unique_ptr<TFont>& f, TFont* v) {
  if (!f) screen->ResetFonts();
  if (v) f->Assign(v);
}
}  // namespace

void TScreen::SetHintFont(TFont* v) { AssignFont(this, FHintFont, v); }
void TScreen::SetMenuFont(TFont* v) { AssignFont(this, FMenuFont, v); }
void TScreen::SetMessageFont(TFont* v) { AssignFont(this, FMessageFont, v); }
void TScreen::SetCaptionFont(TFont* v) { AssignFont(this, FCaptionFont, v); }
void TScreen::SetIconFont(TFont* v) { AssignFont(this, FIconFont, v); }

TScreen* GetScreen() {
  // Never freed: forms and controls may still ask for it while the process ends.
  static TScreen* screen = new TScreen(nullptr);
  return screen;
}

TMouse* GetMouse() {
  // Created on first use and kept for the life of the process, like the screen.
  static TMouse* mouse = new TMouse();
  return mouse;
}

// ---- TMouse -------------------------------------------------------------------------------------

TPoint TMouse::CursorPos() const {
  TPoint p;
  GetCursorPos(&p);
  return p;
}
void TMouse::SetCursorPos(TPoint pt) { ::vcl::SetCursorPos(pt.X, pt.Y); }
HWND TMouse::Capture() const { return GetCapture(); }
void TMouse::SetCapture(HWND hwnd) {
  // nullptr releases the capture held by the calling thread instead of capturing.
  if (hwnd) ::vcl::SetCapture(hwnd);
  else ReleaseCapture();
}
int TMouse::WheelScrollLines() const {
  // 3 is kept if the query fails.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return int(lines);
}

}  // namespace vcl
