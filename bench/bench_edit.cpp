// The "EDIT" control: one typed character with its repaint in a 200-character single-line
// edit, and in memos of 10 and 10,000 lines (the layout is redone only around the change);
// the library's edit with buttons: a keystroke's composed redraw and a button hover.
#include <benchmark/benchmark.h>

#include <memory>

#include "controls/kxControls.h"
#include "controls/kxSpinEdit.h"

#include "host/gdi/Gdi.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Edit.h"

namespace {

using namespace vcl;

void Drain() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

HWND Parent() {
  static HWND top = [] {
    if (!platform::HasCurrentBackend())
      platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchEditParent";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"BenchEditParent", u"bench", WS_POPUP | WS_VISIBLE, 50, 50, 640,
                           480, nullptr, nullptr, nullptr, nullptr);
  }();
  return top;
}

HWND MakeEdit(DWORD style, const String& text, int height) {
  HWND e = CreateWindowExW(0, u"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | style, 10, 10, 600,
                           height, Parent(), ChildId(1), nullptr, nullptr);
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  SetFocus(e);
  Drain();
  return e;
}

// Types a character in the middle and takes it out again, repainting after each.
void TypeAndRepaint(benchmark::State& state, HWND e, int pos) {
  for (auto _ : state) {
    SendMessageW(e, EM_SETSEL, WPARAM(pos), LPARAM(pos));
    SendMessageW(e, WM_CHAR, u'x', 1);
    UpdateWindow(e);
    SendMessageW(e, WM_CHAR, 0x08, 1);
    UpdateWindow(e);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_EditKeystroke200(benchmark::State& state) {
  String text;
  for (int i = 0; i < 200; ++i) text += Char(u'a' + i % 26);
  HWND e = MakeEdit(ES_AUTOHSCROLL, text, 24);
  TypeAndRepaint(state, e, 100);
  DestroyWindow(e);
}
BENCHMARK(BM_EditKeystroke200)->Unit(benchmark::kMicrosecond);

// range(0): the number of lines.
void BM_MemoKeystroke(benchmark::State& state) {
  String text;
  for (int i = 0; i < state.range(0); ++i) text += u"The quick brown fox jumps over the lazy dog\r\n";
  HWND e = MakeEdit(ES_MULTILINE | WS_VSCROLL, text, 400);
  TypeAndRepaint(state, e, 5 * 45 + 10);
  DestroyWindow(e);
}
BENCHMARK(BM_MemoKeystroke)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- the library's edit with buttons -------------------------------------------------------------
// A 120 x 20 TkxEdit (at 96 DPI; 240 x 40 at 192) with a left and a right button, on a panel
// of the parent window above (the panel passes the edit's change notifications back to it).

namespace {

TPanel* Host() {
  static TPanel* host = [] {
    Parent();
    kx::RegisterKxControlClasses();
    auto* p = new TPanel(nullptr);
    p->SetBounds(0, 90, 600, 200);
    p->SetParentWindow(Parent());
    p->HandleNeeded();
    return p;
  }();
  return host;
}

std::unique_ptr<kx::TkxEdit> MakeKxEdit(int ppi) {
  auto e = std::make_unique<kx::TkxEdit>(nullptr);
  e->SetAutoSize(false);
  e->SetBounds(10, 10, 120, 20);
  e->SetParent(Host());
  e->LeftButton()->SetVisible(true);
  e->RightButton()->SetVisible(true);
  e->RightButton()->SetShowEllipses(true);
  if (ppi != 96) e->ScaleForPPI(ppi);
  e->SetText(u"Kexora edit");
  e->HandleNeeded();
  SetFocus(e->Handle());
  Drain();
  return e;
}

// One character typed and taken out again; each change recomposes the edit (reusing the
// background) in one copy to the window.
void BM_KxEditKeystroke(benchmark::State& state) {
  auto e = MakeKxEdit(int(state.range(0)));
  HWND h = e->Handle();
  for (auto _ : state) {
    SendMessageW(h, WM_CHAR, u'x', 1);
    UpdateWindow(h);
    SendMessageW(h, WM_CHAR, 0x08, 1);
    UpdateWindow(h);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KxEditKeystroke)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// The pointer moves onto the right button and back onto the text: each hover change repaints
// the edit.
void BM_KxEditButtonHover(benchmark::State& state) {
  auto e = MakeKxEdit(int(state.range(0)));
  HWND h = e->Handle();
  const kx::TkxEditButton* b = e->RightButton();
  TPoint onButton = e->ClientToScreen(TPoint{b->ButtonRect.Left + 2, 5});
  TPoint onText = e->ClientToScreen(TPoint{e->ClientWidth() / 2, 5});
  for (auto _ : state) {
    SendMessageW(h, WM_NCHITTEST, 0, PointToLParam(onButton));
    UpdateWindow(h);
    SendMessageW(h, WM_NCHITTEST, 0, PointToLParam(onText));
    UpdateWindow(h);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KxEditButtonHover)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// A spin step: the value moves by Increment, the text is written from it and the edit is
// recomposed; one step up and one down per iteration.
void BM_KxSpinStep(benchmark::State& state) {
  auto e = std::make_unique<kx::TkxSpinEdit>(nullptr);
  e->SetAutoSize(false);
  e->SetBounds(10, 40, 120, 20);
  e->SetParent(Host());
  e->HandleNeeded();
  SetFocus(e->Handle());
  Drain();
  HWND h = e->Handle();
  for (auto _ : state) {
    e->StepUp();
    UpdateWindow(h);
    e->StepDown();
    UpdateWindow(h);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KxSpinStep)->Unit(benchmark::kMicrosecond);

}  // namespace
