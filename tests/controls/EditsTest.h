// Helpers of the edit tests: an edit that shows its protected state, a form of the headless
// backend holding edits (the button tests' form, input and clock), and pixel reading.
#pragma once
#include "ButtonsTest.h"
#include "controls/kxEdits.h"
#include "host/graphics/Graphic.h"

namespace edittest {

using namespace vcl;
using namespace kx;
using btntest::ButtonsTest;
using btntest::MenuSteps;
using btntest::MenuTick;
using btntest::TClicks;

class TTestEdit : public TkxEdit {
 public:
  using TkxEdit::TkxEdit;
  using TkxCustomEdit::EditState;
  using TkxCustomEdit::FInheritedKeys;
  bool StopDraw() const { return FStopDraw; }
  bool StopGetParentBG() const { return FStopGetParentBG; }
  int KeyPresses = 0;
  Char LastKey = 0;
  int CancelModes = 0;
  LPARAM CancelSender = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_CANCELMODE) {
      ++CancelModes;
      CancelSender = m.LParam;
    }
    TkxEdit::Dispatch(m);
  }
};

class EditsTest : public ButtonsTest {
 protected:
  TTestEdit* AddEdit(int x, int y, int w = 124, int h = 25) {
    auto* e = new TTestEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(x, y, w, h);
    e->HandleNeeded();
    return e;
  }
  // A screen point of the edit's client area.
  static TPoint Screen(TWinControl* c, int x, int y) { return c->ClientToScreen(TPoint{x, y}); }
  static LRESULT HitAt(TWinControl* c, int x, int y) {
    TPoint p = Screen(c, x, y);
    return c->Perform(WM_NCHITTEST, 0, PointToLParam(p));
  }
  // The whole control painted into a bitmap of its size by PaintToDC.
  static std::unique_ptr<TBitmap> Snapshot(TkxCustomEdit* e, int dx = 0, int dy = 0) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(e->Width() + dx, e->Height() + dy);
    e->PaintToDC(b->Canvas()->Handle(), dx, dy);
    return b;
  }
  static std::uint32_t Px(TBitmap* b, int x, int y) {
    return static_cast<std::uint32_t*>(b->ScanLine(y))[x] & 0xFFFFFF;
  }
  static std::uint32_t Rgb(TColor c) {
    COLORREF r = COLORREF(ColorToRGB(c));
    return (std::uint32_t(GetRValue(r)) << 16) | (GetGValue(r) << 8) | GetBValue(r);
  }
  // How many pixels of r in the bitmap have exactly the colour.
  static int Count(TBitmap* b, const TRect& r, TColor c) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (Px(b, x, y) == Rgb(c)) ++n;
    return n;
  }
};

}  // namespace edittest
