// The edit with buttons by its painting: non-client sizes and frame colours per kind, the
// copy into a device context and the frame message, the composed paint and its background
// reuse while typing, the prompt text and the hidden mask, the text colour, and the flags a
// failing paint leaves behind.
#include "ControlsTest.h"
#include "EditsTest.h"
#include "controls/kxLibraryMessages.h"
#include "host/rtl/SysUtils.h"

namespace edittest {
namespace {

// A plain rename of EditsTest for the painting tests.
class EditPaint : public EditsTest {};

TEST_F(EditPaint, EachKindTakesItsNonClientWidth) {
  auto* e = AddEdit(10, 10, 100, 30);
  // The client origin is mapped to screen coordinates and compared with the window rectangle. This
  // gives the non-client width on each side as (left, top, right, bottom).
  auto clientInset = [&](TkxEditBorderKind kind) {
    e->SetBorderKind(kind);
    e->HandleNeeded();
    TRect w, c;
    GetWindowRect(e->Handle(), &w);
    GetClientRect(e->Handle(), &c);
    TPoint o{0, 0};
    ClientToScreen(e->Handle(), &o);
    return TRect(o.X - w.Left, o.Y - w.Top, w.Right - (o.X + c.Right), w.Bottom - (o.Y + c.Bottom));
  };
  EXPECT_EQ(clientInset(kxebFrame), TRect(2, 2, 2, 2));
  EXPECT_EQ(clientInset(kxebBottomLine), TRect(0, 0, 0, 1));
  EXPECT_EQ(clientInset(kxebBottomActiveLine), TRect(0, 0, 0, 1));
  EXPECT_EQ(clientInset(kxebColorFrame), TRect(1, 1, 1, 1));
  EXPECT_EQ(clientInset(kxebColorFrame2), TRect(2, 2, 2, 2));
  // With bsNone, ColorFrame takes no non-client space.
  e->SetBorderStyle(bsNone);
  EXPECT_EQ(clientInset(kxebColorFrame), TRect(0, 0, 0, 0));
}

// The frame grows with the density in whole pixels: 2, 3 and 4 pixels for the standard frame
// at 100, 150 and 200 %, each of its pixels painted; the one-pixel kinds become 2 pixels.
class EditPaintAtDensity : public EditPaint, public ::testing::WithParamInterface<int> {};

TEST_P(EditPaintAtDensity, TheFrameScalesInWholePixels) {
  const int dpi = GetParam();
  auto* e = AddEdit(10, 10, 100, 30);
  e->SetColor(clLime);
  e->SetFrameColor(clRed);
  // The edit is scaled only for densities other than 96, which are 144 and 192 here.
  if (dpi != 96) e->ScaleForPPI(dpi);
  auto clientInset = [&](TkxEditBorderKind kind) {
    e->SetBorderKind(kind);
    TRect w, c;
    GetWindowRect(e->Handle(), &w);
    GetClientRect(e->Handle(), &c);
    TPoint o{0, 0};
    ClientToScreen(e->Handle(), &o);
    return TRect(o.X - w.Left, o.Y - w.Top, w.Right - (o.X + c.Right), w.Bottom - (o.Y + c.Bottom));
  };
  // The standard frame is 2, 3 and 4 pixels at 96, 144 and 192 DPI. The one-pixel kinds take 1
  // pixel at 96 and 2 at both larger densities.
  const int frame = dpi == 96 ? 2 : dpi == 144 ? 3 : 4, line = dpi == 96 ? 1 : 2;
  EXPECT_EQ(clientInset(kxebFrame), TRect(frame, frame, frame, frame));
  EXPECT_EQ(e->FrameWidth(), frame);
  EXPECT_EQ(clientInset(kxebColorFrame), TRect(line, line, line, line));
  EXPECT_EQ(clientInset(kxebBottomLine), TRect(0, 0, 0, line));
  EXPECT_EQ(clientInset(kxebColorFrame2), TRect(frame, frame, frame, frame));
  // The snapshot is taken with ColorFrame2, the kind set last. Column frame − 1 is the frame's
  // last red column, and column frame is the first lime client column.
  auto b = Snapshot(e);
  const int mid = e->Height() / 2;
  EXPECT_EQ(Px(b.get(), frame - 1, mid), Rgb(clRed));
  EXPECT_EQ(Px(b.get(), frame, mid), Rgb(clLime));
  // The standard frame: every pixel of its width painted, the client right inside it.
  e->SetBorderKind(kxebFrame);
  b = Snapshot(e);
  // Each column of the standard frame must be painted, meaning neither 0 nor the client's lime.
  for (int x = 0; x < frame; ++x) {
    EXPECT_NE(Px(b.get(), x, mid), 0u) << "the frame's pixel " << x << " is painted";
    EXPECT_NE(Px(b.get(), x, mid), Rgb(clLime));
  }
  EXPECT_EQ(Px(b.get(), frame, mid), Rgb(clLime));
}

// The name generator turns each parameter into the test name's suffix, such as 144.
INSTANTIATE_TEST_SUITE_P(Densities, EditPaintAtDensity, ::testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(EditPaint, CopiesShiftTheClientByTheFrameWidth) {
  auto* e = AddEdit(10, 10, 60, 24);
  e->SetColor(clLime);
  e->SetFrameColor(clRed);
  e->SetBorderKind(kxebColorFrame);
  // The copy is drawn at offset (10, 5). ColorFrame puts its red pixel at (10, 5) and the lime
  // client at (11, 6). Column 9 stays 0 because nothing is drawn left of the copy.
  auto b = Snapshot(e, 10, 5);
  EXPECT_EQ(Px(b.get(), 10, 5), Rgb(clRed));
  EXPECT_EQ(Px(b.get(), 11, 6), Rgb(clLime));
  EXPECT_EQ(Px(b.get(), 9, 5), 0u) << "nothing left of the copy";

  e->SetBorderKind(kxebColorFrame2);
  // ColorFrame2 is 2 pixels wide, so (11, 6) is still frame and the client begins at (12, 7).
  b = Snapshot(e, 10, 5);
  EXPECT_EQ(Px(b.get(), 11, 6), Rgb(clRed));
  EXPECT_EQ(Px(b.get(), 12, 7), Rgb(clLime));

  e->SetBorderKind(kxebBottomLine);
  // The line kinds have no left or top frame, so the client starts at (0, 0) and only the last row
  // is red.
  b = Snapshot(e);
  EXPECT_EQ(Px(b.get(), 0, 0), Rgb(clLime)) << "no offset for the line kinds";
  EXPECT_EQ(Px(b.get(), 30, e->Height() - 1), Rgb(clRed));
  EXPECT_EQ(Px(b.get(), 30, e->Height() - 2), Rgb(clLime));

  // The frame message: answered after painting the frame into the given DC.
  e->SetBorderKind(kxebColorFrame);
  TBitmap frame;
  frame.SetSize(e->Width(), e->Height());
  // The message's WPARAM is the target DC. Both the top-left and bottom-right corners show the
  // frame colour afterwards.
  EXPECT_EQ(e->Perform(KXM_PAINTFRAME, reinterpret_cast<WPARAM>(frame.Canvas()->Handle()), 0),
            KXM_FRAMEPAINTED);
  EXPECT_EQ(Px(&frame, 0, 0), Rgb(clRed));
  EXPECT_EQ(Px(&frame, e->Width() - 1, e->Height() - 1), Rgb(clRed));
  e->SetBorderStyle(bsNone);
  EXPECT_EQ(e->Perform(KXM_PAINTFRAME, reinterpret_cast<WPARAM>(frame.Canvas()->Handle()), 0), 0)
      << "without a border the message is not answered";
}

TEST_F(EditPaint, FrameColoursFollowFocusAndHover) {
  auto* e = AddEdit(10, 10, 60, 24);
  auto* other = AddEdit(10, 60, 60, 24);
  e->SetFrameColor(clRed);
  e->SetFrameActiveColor(clBlue);
  e->SetBorderKind(kxebColorFrame);
  other->SetFocus();
  Pump();
  // Reads what the window actually shows, as form pixels offset by the edit's position on the
  // form, instead of a painted copy.
  auto shown = [&](int x, int y) {
    TRect w, f;
    GetWindowRect(e->Handle(), &w);
    GetWindowRect(Form->Handle(), &f);
    return wintest::PixelAt(Form->Handle(), w.Left - f.Left + x, w.Top - f.Top + y);
  };
  EXPECT_EQ(shown(0, 0), Rgb(clRed));
  e->SetFocus();
  Pump();
  EXPECT_EQ(shown(0, 0), Rgb(clBlue));
  other->SetFocus();
  Pump();
  EXPECT_EQ(shown(0, 0), Rgb(clRed));
  MoveTo(e, 20, 10);
  EXPECT_TRUE(e->MouseInControl());
  EXPECT_EQ(shown(0, 0), Rgb(clBlue)) << "hot";
  // Moves the pointer away. After 200 ms the edit has found out that the pointer left, and the
  // frame is red again.
  Park();
  Advance(200);
  EXPECT_FALSE(e->MouseInControl()) << "the poll notices the pointer left";
  EXPECT_EQ(shown(0, 0), Rgb(clRed));

  // The active bottom line takes the active colour only when focused or hot.
  e->SetBorderKind(kxebBottomActiveLine);
  Pump();
  // Unfocused and with the pointer parked, the active line shows the plain frame colour.
  EXPECT_EQ(shown(20, e->Height() - 1), Rgb(clRed));
  e->SetFocus();
  Pump();
  EXPECT_EQ(shown(20, e->Height() - 1), Rgb(clBlue));
  e->SetBorderKind(kxebBottomLine);
  Pump();
  EXPECT_EQ(shown(20, e->Height() - 1), Rgb(clRed)) << "the plain line ignores the focus";
}

TEST_F(EditPaint, TheLayersComposeInOrderAndTheTextLiesOnTop) {
  auto* e = AddEdit(10, 10, 124, 25);
  e->SetColor(clLime);
  e->RightButton()->SetVisible(true);
  e->SetText(u"WWW");
  struct TOrder : TObject {
    int Calls = 0;
    TRect Seen;
    TkxsCtrlState State = kxsNormal;
    // The handler fills well past the client and records the rectangle and the state it was given.
    // Any lime left in the snapshot would therefore mean the background was painted after the
    // handler.
    void Draw(TObject*, TCanvas* c, TRect r, TkxsCtrlState s) {
      ++Calls;
      Seen = r;
      State = s;
      // Over the whole client: the background and the right button lie below it.
      c->Brush()->SetColor(clBlue);
      c->FillRect(Rect(0, 0, 200, 50));
    }
  } order;
  e->SetOnDrawBackground(TkxPaintButtonEvent(&order, &TOrder::Draw));
  auto b = Snapshot(e);
  EXPECT_GE(order.Calls, 1);
  TRect r;
  e->GetEditRect(r);
  EXPECT_EQ(order.Seen, r);
  EXPECT_EQ(order.State, kxsNormal);
  // Measured 2 pixels inside the standard frame, so only the client is counted.
  const TRect client(2, 2, e->Width() - 2, e->Height() - 2);
  EXPECT_EQ(Count(b.get(), client, clLime), 0) << "the handler covers the background";
  // Width − 6 is inside the right button. Blue there shows the button is drawn before the handler.
  EXPECT_EQ(Px(b.get(), e->Width() - 6, 10), Rgb(clBlue)) << "and the button";
  EXPECT_GT(Count(b.get(), client, clWindowText), 5) << "the native text is painted last";
  // Disabling the edit makes the handler receive kxsDisabled on the next paint.
  e->SetEnabled(false);
  Snapshot(e);
  EXPECT_EQ(order.State, kxsDisabled);
}

TEST_F(EditPaint, PromptTextShowsWhileEmptyAndTheHiddenMaskGivesWayToIt) {
  auto* e = AddEdit(10, 10, 124, 25);
  auto* other = AddEdit(10, 60);
  e->SetPromptText(u"Search");
  e->SetPromptTextColor(clRed);
  other->SetFocus();
  const TRect client(2, 2, e->Width() - 2, e->Height() - 2);
  auto b = Snapshot(e);
  // Unfocused and empty, the prompt is painted in red. Any text removes it.
  EXPECT_GT(Count(b.get(), client, clRed), 5);
  e->SetText(u"x");
  b = Snapshot(e);
  EXPECT_EQ(Count(b.get(), client, clRed), 0);
  e->SetText(u"");
  // Focused, as the window shows it (a copy paints as unfocused): the prompt shows without the
  // option and is hidden with it.
  auto shownRed = [&] {
    e->Invalidate();
    Pump();
    TRect form, r;
    GetWindowRect(Form->Handle(), &form);
    GetWindowRect(e->Handle(), &r);
    int n = 0;
    for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
      for (int x = r.Left + 2; x < r.Right - 2; ++x)
        if (wintest::PixelAt(Form->Handle(), x - form.Left, y - form.Top) == Rgb(clRed)) ++n;
    return n;
  };
  e->SetFocus();
  EXPECT_GT(shownRed(), 5);
  e->SetHidePromptTextIfFocused(true);
  EXPECT_EQ(shownRed(), 0);

  // A mask with nothing typed: the literals are not painted and the prompt shows.
  auto* m = AddEdit(10, 100, 124, 25);
  m->SetEditMask(u"!99/99/0000;1;_");
  m->SetPromptText(u"Date");
  m->SetPromptTextColor(clRed);
  other->SetFocus();
  b = Snapshot(m);
  // Without HideMaskWithEmptyText, the literal slashes of the empty mask are painted as window
  // text, and the prompt does not show.
  EXPECT_GT(Count(b.get(), client, clWindowText), 5) << "the mask's literals without the option";
  EXPECT_EQ(Count(b.get(), client, clRed), 0);
  m->SetHideMaskWithEmptyText(true);
  b = Snapshot(m);
  EXPECT_EQ(Count(b.get(), client, clWindowText), 0);
  EXPECT_GT(Count(b.get(), client, clRed), 5);
  m->SetText(u"01012020");
  b = Snapshot(m);
  EXPECT_GT(Count(b.get(), client, clWindowText), 5) << "typed digits show";
  EXPECT_EQ(Count(b.get(), client, clRed), 0);
}

TEST_F(EditPaint, TheTextColourIsAnsweredAndKept) {
  auto* e = AddEdit(10, 10);
  e->Font()->SetColor(clMaroon);
  TBitmap b;
  b.SetSize(4, 4);
  HDC dc = b.Canvas()->Handle();
  // The edit answers with the stock null brush and switches the DC to transparent mode. The native
  // text is then drawn without filling its background.
  LRESULT brush = e->Perform(CN_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(e->TextColor(), clMaroon);
  e->SetEnabled(false);
  // When disabled, the colour comes through CN_CTLCOLORSTATIC and becomes clGrayText.
  e->Perform(CN_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(e->TextColor(), clGrayText);
}

TEST_F(EditPaint, AFailingPaintRestoresItsFlags) {
  auto* e = AddEdit(10, 10);
  struct TThrower : TObject {
    void Draw(TObject*, TCanvas*, TRect, TkxsCtrlState) { throw Exception(u"paint failed"); }
  } thrower;
  e->SetOnDrawBackground(TkxPaintButtonEvent(&thrower, &TThrower::Draw));
  MoveTo(e, 20, 10);
  ASSERT_TRUE(e->MouseInControl());
  TBitmap b;
  b.SetSize(e->Width(), e->Height());
  // The exception from the background handler passes out of PaintToDC. StopDraw is cleared
  // afterwards and csPaintCopy is not left set. MouseInControl is still true.
  EXPECT_THROW(e->PaintToDC(b.Canvas()->Handle(), 0, 0), Exception);
  EXPECT_FALSE(e->StopDraw());
  EXPECT_FALSE(e->ControlState().Contains(csPaintCopy));
  EXPECT_TRUE(e->MouseInControl()) << "the mouse flag is restored";
  // RedrawEdit throws through the same handler and also leaves StopDraw cleared. Once the handler
  // is removed, the next call completes.
  EXPECT_THROW(e->RedrawEdit(), Exception);
  EXPECT_FALSE(e->StopDraw());
  e->SetOnDrawBackground(TkxPaintButtonEvent());
  e->RedrawEdit();
}

// Typing reuses the composed background; a move or a change of what lies beneath captures it
// again.
class EditBackground : public ctltest::ControlsTest {};

TEST_F(EditBackground, TypingReusesTheCapturedBackground) {
  auto* root = MakeRoot(200, 100);
  // A transparent edit on a root that paints a pattern; root->Paints counts the root's paints.
  auto* e = Make<TTestEdit>(root, Rect(20, 20, 140, 45));
  e->SetTransparent(true);
  e->HandleNeeded();
  wintest::Pump();
  const int before = root->Paints;
  ASSERT_GT(before, 0);
  // Right of the text, the edit shows the root's pattern beneath it.
  EXPECT_EQ(Shown(20 + 2 + 100, 20 + 2 + 10), ctltest::PatternAt(20 + 2 + 100, 20 + 2 + 10, 10));
  // Three WM_CHAR messages type "abc" without repainting the root.
  for (Char c : String(u"abc")) e->Perform(WM_CHAR, c, 1);
  wintest::Pump();
  EXPECT_EQ(e->Text(), u"abc");
  EXPECT_EQ(root->Paints, before) << "no capture while typing";
  EXPECT_FALSE(e->StopGetParentBG());
  root->Phase = 60;
  // After the phase changes, the notice makes the edit capture the background again. That takes
  // exactly one more root paint and shows the phase-60 pattern.
  e->Perform(WM_PARENTBGCHANGED, 0, 0);
  EXPECT_EQ(root->Paints, before + 1);
  EXPECT_EQ(Shown(20 + 2 + 100, 20 + 2 + 10), ctltest::PatternAt(20 + 2 + 100, 20 + 2 + 10, 60));
}

}  // namespace
}  // namespace edittest

namespace edittest {
namespace {

// A list of solid 16 x 16 images, one per colour (0xRRGGBB).
std::unique_ptr<TImageList> SolidImages(std::vector<std::uint32_t> colours) {
  // Each pixel is the colour with a full alpha byte, stored into 32-bit scan lines marked as
  // carrying alpha. Every image is added without a mask.
  auto il = std::make_unique<TImageList>(16, 16);
  il->SetColorDepth(cd32Bit);
  for (std::uint32_t c : colours) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) static_cast<std::uint32_t*>(b.ScanLine(y))[x] = 0xFF000000u | c;
    b.SetAlphaFormat(afDefined);
    il->Add(&b, nullptr);
  }
  return il;
}

TEST_F(EditPaint, ButtonImagesFollowTheStateWithTheirFallbacks) {
  auto images = SolidImages({0xFF0000, 0x00FF00, 0x0000FF});
  auto* e = AddEdit(10, 10, 124, 25);
  TkxEditButton* b = e->RightButton();
  b->SetVisible(true);
  b->SetWidth(24);
  b->SetStyleKind(kxbsTransparent);
  e->SetButtonImages(images.get());
  b->SetImageIndex(0);
  b->SetImageHotIndex(1);
  b->SetImagePressedIndex(2);
  // Clears any hover state, so the first sample shows the normal image.
  e->Perform(CM_MOUSELEAVE, 0, 0);
  const TRect r = b->ButtonRect;
  auto centre = [&] {
    auto s = Snapshot(e);
    // The offset of 2 moves from the button rectangle's client coordinates into the snapshot, past
    // the standard frame.
    return Px(s.get(), 2 + r.Left + r.Width() / 2, 2 + r.Top + r.Height() / 2);
  };
  EXPECT_EQ(centre(), 0xFF0000u);
  b->MouseIn = true;
  EXPECT_EQ(centre(), 0x00FF00u) << "hot image";
  b->Down = true;
  EXPECT_EQ(centre(), 0x0000FFu) << "pressed image while the mouse is on the button";
  b->MouseIn = false;
  // The button is still Down, but with the pointer off it the normal image is drawn.
  EXPECT_EQ(centre(), 0xFF0000u) << "held off the button: the normal image";
  // Pressed with the pressed image being the normal one: drawn translucent.
  b->SetImagePressedIndex(0);
  b->MouseIn = true;
  const std::uint32_t pressed = centre();
  EXPECT_NE(pressed, 0xFF0000u);
  // The translucent pressed image keeps a red channel above 0xB0 but is no longer pure red.
  EXPECT_GT(pressed >> 16, 0xB0u);
  b->Down = false;
  b->MouseIn = false;
  b->SetEnabled(false);
  EXPECT_NE(centre(), 0xFF0000u) << "the disabled look";
  b->SetEnabled(true);
  b->SetImageIndex(7);
  // The list has three images, so index 7 has none to draw.
  EXPECT_NE(centre(), 0xFF0000u) << "an index out of range draws no image";
  // Detaches the list before images is destroyed at the end of the test.
  e->SetButtonImages(nullptr);
}

}  // namespace
}  // namespace edittest
