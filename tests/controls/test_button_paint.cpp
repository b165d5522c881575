// The paint of TkxButton: faces per style kind and state, transparency over the parent, the
// link underline, colour buttons, custom images and their margins, the split part, focus
// rectangles, per-state glyphs, disabled glyphs, the image column and the glow caches.
#include <algorithm>
#include <memory>
#include <vector>

#include "ControlsTest.h"
#include "controls/kxButtons.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/Menus.h"
#include "host/themes/StyleManager.h"
#include "images/kxImageCollection.h"

namespace ctltest {
namespace {

// Packs a 0xRRGGBB literal into a TColor byte by byte, so Col(0x102030) gives red 0x10, green 0x20
// and blue 0x30. Pixels read back through At use the same 0xRRGGBB order, so the literals on both
// sides of a comparison match.
TColor Col(std::uint32_t rgb) { return TColor(RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb))); }

// A button whose paint can be called for any state, with the focus and the split-menu flag
// set by the test.
class TPaintButton : public TkxButton {
 public:
  // Takes only an owner. MakeButton sets the bounds, kind and caption afterwards, and the tests
  // paint into a bitmap canvas rather than through a window.
  explicit TPaintButton(TComponent* owner) : TkxButton(owner) {}
  bool FakeFocus = false;
  // Lets a test switch focus on and off without a window holding the real focus. The state handed
  // to DrawControl is separate from this flag, which is how the focus-rectangle test paints
  // kxsFocused both with and without focus.
  bool Focused() const override { return FakeFocus; }
  using TkxButton::DrawControl;
  using TkxButton::FMenuDroppedDown;
  using TkxButton::FToolPushButtonStyle;
  // Holds the rectangle from the last OnPaintContent call. Only NoteContent writes it, so a paint
  // that does not raise the event leaves the earlier value.
  TRect Content;
  // Matches the TkxPaintButtonEvent signature so it can be bound with the button as its object. It
  // records the content rectangle and draws nothing.
  void NoteContent(TObject*, TCanvas*, TRect r, TkxsCtrlState) { Content = r; }
};

// A 32-bit bitmap filled with one value, used both as the paint target and as the reference
// picture. The default fill 0xFF000000 is opaque black, the backdrop that Paint provides, and it
// reads back as 0 through At.
struct TImage {
  TBitmap Bitmap;
  TImage(int w, int h, std::uint32_t fill = 0xFF000000u) {
    Bitmap.SetPixelFormat(pf32bit);
    Bitmap.SetSize(w, h);
    // Writes every pixel through ScanLine, so the fill keeps its alpha byte exactly as given
    // instead of going through a canvas brush.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) static_cast<std::uint32_t*>(Bitmap.ScanLine(y))[x] = fill;
  }
  TCanvas* Canvas() { return Bitmap.Canvas(); }
  std::uint32_t At(int x, int y) { return Rgb(&Bitmap, x, y); }
  // Collects the pixels of the half-open rectangle r row by row, left to right; for example,
  // TRect(0, 0, 100, 3) gives 300 values. Two vectors compare equal only when the same area holds
  // identical colours.
  std::vector<std::uint32_t> Pixels(TRect r) {
    std::vector<std::uint32_t> v;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) v.push_back(At(x, y));
    return v;
  }
};

// A list of solid 16 x 16 images, one per colour.
std::unique_ptr<TImageList> SolidList(std::vector<std::uint32_t> colours) {
  // Each colour becomes an opaque 16 x 16 bitmap marked afDefined, so the list treats its alpha as
  // real. Images are added in the order given, so colour i sits at image index i.
  auto il = std::make_unique<TImageList>(16, 16);
  il->SetColorDepth(cd32Bit);
  for (std::uint32_t c : colours) {
    TImage g(16, 16, 0xFF000000u | c);
    g.Bitmap.SetAlphaFormat(afDefined);
    il->Add(&g.Bitmap, nullptr);
  }
  return il;
}

// A list of the host's "TVirtualImageList" class, recognised by its name alone.
class TNamedVirtualList : public TImageList {
 public:
  static const TClass Class;
  // ClassType returns this static class, so any lookup by class name sees TVirtualImageList while
  // all drawing stays TImageList's.
  const TClass* ClassType() const override { return &Class; }
  TNamedVirtualList() : TImageList(16, 16) {}
};
const TClass TNamedVirtualList::Class =
    TClass::Define<TNamedVirtualList, TImageList>(u"TVirtualImageList");

// Solid colour images with content margins.
class TColourCollection : public TkxCustomImageCollection {
 public:
  explicit TColourCollection(TComponent* owner) : TkxCustomImageCollection(owner) {}
  std::vector<std::uint32_t> Colours;
  TRect Margins;
  // The count is the number of colours. Any index outside 0 .. count - 1 is unavailable; with
  // three colours, index 7 is one.
  int GetCount() const override { return int(Colours.size()); }
  bool IsIndexAvailable(int i) const override { return i >= 0 && i < GetCount(); }
  // The same margins apply to every available index, and an unavailable one reports an empty
  // rectangle. The double argument is ignored.
  TRect GetContentMargins(int i, double) const override {
    return IsIndexAvailable(i) ? Margins : TRect();
  }
  // Fills r with the solid colour. An unavailable index draws nothing and leaves the black
  // backdrop, which is what the pressed case expects.
  void Draw(TCanvas* canvas, const TRect& r, int i, double) override {
    if (!IsIndexAvailable(i)) return;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Col(Colours[i]));
    canvas->FillRect(r);
  }
};

class ButtonPaint : public ControlsTest {
 protected:
  // Puts the "Windows" style back because several tests switch the global style through
  // TStyleManager, and a style left set would change the pictures of later tests.
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    ControlsTest::TearDown();
  }
  // Buttons are 100 x 35, owned by FOwner and given no parent. Tests that are done with one delete
  // it themselves.
  TPaintButton* MakeButton(TkxButtonStyleKind kind, StringView caption = u"") {
    auto* b = new TPaintButton(FOwner.get());
    b->SetBounds(0, 0, 100, 35);
    b->SetStyleKind(kind);
    b->SetCaption(caption);
    return b;
  }
  // The button's paint for a state over a black backdrop.
  std::unique_ptr<TImage> Paint(TPaintButton* b, TkxsCtrlState state) {
    auto img = std::make_unique<TImage>(b->Width(), b->Height());
    b->DrawControl(img->Canvas(), state);
    return img;
  }
};

}  // namespace

TEST_F(ButtonPaint, FacesAreTheirElementRoutines) {
  using TFace = void (*)(TCanvas*, const TRect&, TkxsCtrlState, const TComponent*);
  struct TCase {
    TkxButtonStyleKind Kind;
    TFace Face;
  };
  // Each case pairs a style kind with the routine expected to draw its face. The button's paint
  // must match, pixel for pixel, what that routine draws on a black 100 x 35 bitmap.
  const TCase cases[] = {
      {kxbsPushButton,
       [](TCanvas* c, const TRect& r, TkxsCtrlState s, const TComponent* o) {
         DrawPushButtonFace(c, r, s, o);
       }},
      {kxbsToolButton, DrawToolButtonFace},
      {kxbsHeaderSection, DrawHeaderSection},
      {kxbsTab, DrawTabButton},
      {kxbsSegmentedMiddle,
       [](TCanvas* c, const TRect& r, TkxsCtrlState s, const TComponent* o) {
         DrawSegmentedButtonFace(c, r, s, kxskMiddle, o);
       }},
      {kxbsSegmentedToolLeft,
       [](TCanvas* c, const TRect& r, TkxsCtrlState s, const TComponent* o) {
         DrawSegmentedToolButtonFace(c, r, s, kxskLeft, o);
       }},
      {kxbsUpSpinButton,
       [](TCanvas* c, const TRect& r, TkxsCtrlState s, const TComponent* o) {
         DrawUpButton(c, r, s, o);
       }},
      {kxbsDropDownButton,
       [](TCanvas* c, const TRect& r, TkxsCtrlState s, const TComponent* o) {
         DrawDropDownButton(c, r, s, o);
       }},
      // The combo kind shows its focused state as hot.
      {kxbsDropDownCombo,
       [](TCanvas* c, const TRect& r, TkxsCtrlState s, const TComponent* o) {
         DrawPushButtonFace(c, r, s == kxsFocused ? kxsHot : s, o);
       }},
  };
  const TRect all(0, 0, 100, 35);
  // Runs the whole comparison under two styles, because a single style could happen to make two
  // routines draw alike.
  for (const char16_t* style : {u"Windows", u"Sky"}) {
    TStyleManager::SetStyle(style);
    // Each kind's pictures in the five states, to show that the routines tell the kinds apart:
    // a kind drawn with another kind's routine would fail the comparison.
    std::vector<std::vector<std::vector<std::uint32_t>>> pictures;
    for (const TCase& c : cases) {
      auto* b = MakeButton(c.Kind);
      pictures.emplace_back();
      for (TkxsCtrlState s : {kxsNormal, kxsHot, kxsPressed, kxsFocused, kxsDisabled}) {
        SCOPED_TRACE(::testing::Message() << int(c.Kind) << " state " << int(s));
        auto shown = Paint(b, s);
        TImage expected(100, 35);
        // The routine gets the button as its owner component, just as the button's own paint
        // passes it.
        c.Face(expected.Canvas(), all, s, b);
        EXPECT_EQ(shown->Pixels(all), expected.Pixels(all));
        pictures.back().push_back(expected.Pixels(all));
      }
      delete b;
    }
    // Every pair of kinds is compared over all five states at once: 9 cases give 36 pairs. An
    // identical pair would mean the comparison above could pass with the wrong routine.
    for (size_t i = 0; i < pictures.size(); ++i)
      for (size_t j = i + 1; j < pictures.size(); ++j)
        EXPECT_NE(pictures[i], pictures[j])
            << "kinds " << int(cases[i].Kind) << " and " << int(cases[j].Kind) << " look alike";
  }
}

TEST_F(ButtonPaint, TransparentKindsShowTheParentUnlessInAFaceState) {
  for (TkxButtonStyleKind kind : {kxbsPushButtonTransparent, kxbsToolButtonTransparent,
                                  kxbsTransparent, kxbsLink, kxbsTabTransparent}) {
    SCOPED_TRACE(int(kind));
    auto* b = MakeButton(kind);
    auto normal = Paint(b, kxsNormal);
    // With an empty caption, a normal transparent button draws nothing, so the result equals a
    // fresh black TImage.
    EXPECT_EQ(normal->Pixels(TRect(0, 0, 100, 35)), TImage(100, 35).Pixels(TRect(0, 0, 100, 35)));
    auto hot = Paint(b, kxsHot);
    // Only kxbsTransparent and kxbsLink stay bare when hot. The other three kinds draw a face
    // there, so their hot picture must differ from the normal one.
    const bool face = kind != kxbsTransparent && kind != kxbsLink;
    EXPECT_EQ(hot->Pixels(TRect(0, 0, 100, 35)) != normal->Pixels(TRect(0, 0, 100, 35)), face);
    delete b;
  }
  // In a window the parent's pattern shows through a normal transparent push button.
  TPatternControl* root = MakeRoot();
  // In a window the child is painted over the root's pattern, so the button's rectangle must still
  // show that pattern at the root's current phase.
  auto* b = Make<TkxButton>(root, Rect(10, 10, 110, 45));
  b->SetStyleKind(kxbsPushButtonTransparent);
  b->SetCaption(u"");
  b->SetTabStop(false);
  b->HandleNeeded();
  root->Repaint();
  EXPECT_TRUE(ShowsPattern(Rect(10, 10, 110, 45), root->Phase));
}

TEST_F(ButtonPaint, LinkUnderlinesOnlyWhileHotPressedOrFocused) {
  auto* b = MakeButton(kxbsLink, u"Link");
  // White text on the black backdrop, so any non-zero pixel belongs to the caption or its
  // underline.
  b->Font()->SetColor(clWhite);
  // The lowest row with text on it.
  auto lowest = [](TImage& img) {
    // Stays -1 for a picture with no text. Otherwise it ends as the last row that holds a
    // non-black pixel.
    int y0 = -1;
    for (int y = 0; y < 35; ++y)
      for (int x = 0; x < 100; ++x)
        if (img.At(x, y) != 0) y0 = y;
    return y0;
  };
  auto normal = Paint(b, kxsNormal);
  auto disabled = Paint(b, kxsDisabled);
  const int base = lowest(*normal);
  ASSERT_GT(base, 0);
  EXPECT_EQ(lowest(*disabled), base);
  // An underline adds pixels below the glyphs, so these states must reach a lower row than the
  // normal baseline, while disabled stays on it.
  for (TkxsCtrlState s : {kxsHot, kxsPressed, kxsFocused}) {
    auto img = Paint(b, s);
    EXPECT_GT(lowest(*img), base) << int(s);
  }
  delete b;
}

TEST_F(ButtonPaint, ColourButtonPaintsTheColoursOfItsState) {
  auto* b = MakeButton(kxbsColorButton);
  auto* o = b->ColorOptions();
  // Style colours are turned off so the colours set below are painted as given.
  o->SetStyleColors(false);
  const std::uint32_t face[] = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0x302010};
  const std::uint32_t frame[] = {0x110000, 0x002200, 0x000033, 0x440044, 0x555500};
  o->SetNormalColor(Col(face[0]));
  o->SetHotColor(Col(face[1]));
  o->SetPressedColor(Col(face[2]));
  o->SetFocusedColor(Col(face[3]));
  o->SetDisabledColor(Col(face[4]));
  o->SetFrameNormalColor(Col(frame[0]));
  o->SetFrameHotColor(Col(frame[1]));
  o->SetFramePressedColor(Col(frame[2]));
  o->SetFrameFocusedColor(Col(frame[3]));
  o->SetFrameDisabledColor(Col(frame[4]));
  // With a frame 3 wide, columns 0 to 2 carry the frame and column 3 onwards the face. The loop
  // checks x = 2, x = 3 and the centre (50, 17) for each state in array order.
  o->SetFrameWidth(3);
  const TkxsCtrlState states[] = {kxsNormal, kxsHot, kxsPressed, kxsFocused, kxsDisabled};
  for (int i = 0; i < 5; ++i) {
    auto img = Paint(b, states[i]);
    EXPECT_EQ(img->At(50, 17), face[i]) << i;
    EXPECT_EQ(img->At(2, 17), frame[i]) << i;
    EXPECT_EQ(img->At(3, 17), face[i]) << i;
  }
  // No frame for a width of 0 or below, nor for clNone; no fill for clNone.
  for (int width : {0, -4}) {
    o->SetFrameWidth(width);
    // With no frame, the corner (0, 0) already shows the face colour.
    EXPECT_EQ(Paint(b, kxsNormal)->At(0, 0), face[0]) << width;
  }
  o->SetFrameWidth(1);
  o->SetFrameNormalColor(clNone);
  o->SetNormalColor(clNone);
  // With the frame and face both clNone, nothing is drawn, so the corner keeps the black backdrop.
  EXPECT_EQ(Paint(b, kxsNormal)->At(0, 0), 0u);
  delete b;
}

TEST_F(ButtonPaint, DisabledColourButtonCaptionStaysLegibleInADarkStyle) {
  TStyleManager::SetStyle(u"Tablet Dark");
  auto* b = MakeButton(kxbsColorButton, u"Colour");
  auto* o = b->ColorOptions();
  // Uses the Rec. 601 weights on a COLORREF from ColorToRGB, whose low byte is red, giving
  // brightness on a 0 to 255 scale.
  auto luma = [](TColor c) {
    std::uint32_t v = std::uint32_t(ColorToRGB(c));
    return 0.299 * (v & 0xFF) + 0.587 * ((v >> 8) & 0xFF) + 0.114 * ((v >> 16) & 0xFF);
  };
  // FState is set directly so the colour getters answer for the disabled state without a paint. It
  // is set back to kxsNormal before the button is deleted.
  o->FState = kxsDisabled;
  // The default disabled caption is the style's disabled button text, apart from the face.
  EXPECT_EQ(o->GetFontColor(), GetButtonTextColor(kxsDisabled, b));
  EXPECT_EQ(o->GetTitleFontColor(), GetButtonTextColor(kxsDisabled, b));
  // The caption and the face must differ by more than 40 in brightness.
  EXPECT_GT(std::abs(luma(o->GetFontColor()) - luma(o->GetColor())), 40.0);
  // A colour of the user's own is kept; without style colours the default is the plain shadow.
  o->SetFontDisabledColor(Col(0x123456));
  EXPECT_EQ(o->GetFontColor(), Col(0x123456));
  // clBtnShadow is restored before style colours are turned off, so the last check sees the
  // default and not the custom colour set above.
  o->SetFontDisabledColor(clBtnShadow);
  o->SetStyleColors(false);
  EXPECT_EQ(o->GetFontColor(), clBtnShadow);
  o->FState = kxsNormal;
  delete b;
}

TEST_F(ButtonPaint, CustomImagesPerStateAndTheirContentMargins) {
  auto* images = new TColourCollection(FOwner.get());
  images->Colours = {0x112233, 0x445566, 0x778899};
  // Read as left, top, right and bottom insets: a 100 x 35 button gets content (10, 4, 100 - 20,
  // 35 - 6) = (10, 4, 80, 29).
  images->Margins = TRect(10, 4, 20, 6);
  auto* b = MakeButton(kxbsCustomImage);
  b->SetCustomImages(images);
  b->SetCustomImageNormalIndex(0);
  b->SetCustomImageHotIndex(1);
  b->SetCustomImagePressedIndex(7);  // not in the collection: no image
  b->SetOnPaintContent(TkxPaintButtonEvent(b, &TPaintButton::NoteContent));
  EXPECT_EQ(Paint(b, kxsNormal)->At(50, 17), 0x112233u);
  EXPECT_EQ(b->Content, TRect(10, 4, 80, 29));
  EXPECT_EQ(Paint(b, kxsHot)->At(50, 17), 0x445566u);
  // Index 7 draws nothing, so the centre stays black. Its margins come back empty, which also
  // changes the content rectangle recorded by this paint.
  EXPECT_EQ(Paint(b, kxsPressed)->At(50, 17), 0u);
  // Without margins the content is inset by 3.
  EXPECT_EQ(b->Content, TRect(3, 3, 97, 32));

  // Over the content: the image covers what the content drew.
  b->SetStyleKind(kxbsCustomImageOverContent);
  // Clearing the event lets the caption be drawn. Every pixel must still show the normal image's
  // colour, so the white caption never shows through.
  b->SetOnPaintContent(TkxPaintButtonEvent());
  b->SetCaption(u"Hidden");
  b->Font()->SetColor(clWhite);
  auto over = Paint(b, kxsNormal);
  for (int y = 0; y < 35; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(over->At(x, y), 0x112233u) << x << "," << y;
  delete b;
}

// Under a custom style the pressed split part used to leave the canvas's font out of step
// with the DC, and the caption came out small on an opaque box.
TEST_F(ButtonPaint, SplitPartOpenLeavesTheCaptionAsItIs) {
  for (const char16_t* style : {u"Windows", u"Windows10 Dark"}) {
    TStyleManager::SetStyle(style);
    auto* menu = new TPopupMenu(FOwner.get());
    auto* b = MakeButton(kxbsPushButton, u"Split");
    b->SetTitle(u"Title");
    b->SetDropDownMenu(menu);
    b->SetSplitButton(true);
    auto normal = Paint(b, kxsHot);
    // Marks the split menu as open without showing any menu.
    b->FMenuDroppedDown = true;
    auto dropped = Paint(b, kxsHot);
    const int s = b->SplitWidth();
    // Only the columns left of the split part, 100 - SplitWidth of them, are compared, since the
    // split part itself may change.
    EXPECT_EQ(dropped->Pixels(TRect(0, 0, 100 - s, 35)), normal->Pixels(TRect(0, 0, 100 - s, 35)));
  }
}

TEST_F(ButtonPaint, SplitPartAloneShowsPressedWhileItsMenuIsOpen) {
  TStyleManager::SetStyle(u"Windows");
  auto* menu = new TPopupMenu(FOwner.get());
  auto* b = MakeButton(kxbsPushButton);
  b->SetDropDownMenu(menu);
  b->SetSplitButton(true);
  // With the arrow hidden, the split part holds only the face and its separator.
  b->SetShowMenuArrow(false);
  auto normal = Paint(b, kxsHot);
  b->FMenuDroppedDown = true;
  auto dropped = Paint(b, kxsHot);
  // References: the whole face drawn by the routine, once pressed and once hot.
  TImage pressed(100, 35), hot(100, 35);
  DrawPushButtonFace(pressed.Canvas(), TRect(0, 0, 100, 35), kxsPressed, b);
  DrawPushButtonFace(hot.Canvas(), TRect(0, 0, 100, 35), kxsHot, b);
  const int s = b->SplitWidth();
  // The main part keeps the hot face; the split part is pressed, apart from its arrow and
  // separator.
  EXPECT_EQ(dropped->Pixels(TRect(0, 0, 100 - s, 35)), normal->Pixels(TRect(0, 0, 100 - s, 35)));
  // (97, 1) lies in the split part near the top, away from the arrow and separator, so it must
  // match the pressed face. The next check proves pressed and hot really differ there.
  EXPECT_EQ(dropped->At(100 - 3, 1), pressed.At(100 - 3, 1));
  EXPECT_NE(pressed.At(100 - 3, 1), hot.At(100 - 3, 1));
  EXPECT_EQ(normal->At(100 - 3, 1), hot.At(100 - 3, 1));
  delete b;
}

TEST_F(ButtonPaint, FocusRectangleOnlyOverTheMainPartAndNoneWithACustomStyle) {
  auto* menu = new TPopupMenu(FOwner.get());
  auto* b = MakeButton(kxbsPushButton);
  b->SetDropDownMenu(menu);
  b->SetSplitButton(true);
  // Painted in the focused state without focus: the only difference from the next picture is the
  // focus rectangle.
  auto unfocused = Paint(b, kxsFocused);
  b->FakeFocus = true;
  auto focused = Paint(b, kxsFocused);
  const int s = b->SplitWidth();
  int inMain = 0, inSplit = 0;
  for (int y = 0; y < 35; ++y)
    for (int x = 0; x < 100; ++x)
      if (focused->At(x, y) != unfocused->At(x, y)) ++(x < 100 - s - 1 ? inMain : inSplit);
  EXPECT_GT(inMain, 100);
  EXPECT_EQ(inSplit, 0);
  // The dots lie on the rectangle (3, 3, Width - S - 1, Height - 3).
  EXPECT_NE(focused->Pixels(TRect(3, 3, 100 - s - 1, 4)), unfocused->Pixels(TRect(3, 3, 100 - s - 1, 4)));
  // Nothing changes in the top three rows, which lie outside the rectangle.
  EXPECT_EQ(focused->Pixels(TRect(0, 0, 100, 3)), unfocused->Pixels(TRect(0, 0, 100, 3)));

  TStyleManager::SetStyle(u"Sky");
  b->FakeFocus = false;
  auto skyUnfocused = Paint(b, kxsFocused);
  b->FakeFocus = true;
  auto skyFocused = Paint(b, kxsFocused);
  // Under the "Sky" style, switching focus leaves the picture unchanged.
  EXPECT_EQ(skyFocused->Pixels(TRect(0, 0, 100, 35)), skyUnfocused->Pixels(TRect(0, 0, 100, 35)));
  delete b;
}

TEST_F(ButtonPaint, GlyphOfEachStateWithItsFallbacks) {
  auto list = SolidList({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
  auto* b = MakeButton(kxbsTransparent);
  b->SetImages(list.get());
  b->SetImageIndex(0);
  // The glyph is centred in the content rectangle: at (42, 9).
  auto glyph = [&](TkxsCtrlState s) { return Paint(b, s)->At(50, 17); };
  EXPECT_EQ(glyph(kxsNormal), 0xFF0000u);
  EXPECT_EQ(glyph(kxsHot), 0xFF0000u);  // no hot index: ImageIndex
  b->SetHotImageIndex(1);
  EXPECT_EQ(glyph(kxsHot), 0x00FF00u);
  EXPECT_EQ(glyph(kxsPressed), 0x00FF00u);  // pressed falls back to hot
  // Focused also falls back to the hot index while it has no index of its own.
  EXPECT_EQ(glyph(kxsFocused), 0x00FF00u);
  b->SetPressedImageIndex(2);
  b->SetFocusedImageIndex(3);
  EXPECT_EQ(glyph(kxsPressed), 0x0000FFu);
  EXPECT_EQ(glyph(kxsFocused), 0xFFFF00u);
  EXPECT_EQ(glyph(kxsNormal), 0xFF0000u);
  b->SetImages(nullptr);
  delete b;
}

TEST_F(ButtonPaint, DisabledGlyphOfAVirtualListIsBlendedAt80) {
  TNamedVirtualList named;
  {
    // A green image with a blue square over 4 to 11. The centre (50, 17) maps to glyph pixel (8,
    // 8), which is inside the square.
    TImage g(16, 16, 0xFF00FF00u);
    for (int y = 4; y < 12; ++y)
      for (int x = 4; x < 12; ++x) static_cast<std::uint32_t*>(g.Bitmap.ScanLine(y))[x] = 0xFF0000FFu;
    named.Add(&g.Bitmap, nullptr);
  }
  auto* b = MakeButton(kxbsTransparent);
  b->SetImages(&named);
  b->SetImageIndex(0);
  // Blue 0xFF at an opacity of 80 out of 255 over black gives 255 × 80 / 255 = 80, which is 0x50.
  EXPECT_EQ(Paint(b, kxsDisabled)->At(50, 17), 0x000050u);
  EXPECT_EQ(Paint(b, kxsNormal)->At(50, 17), 0x0000FFu);
  b->SetImages(nullptr);
  delete b;
}

TEST_F(ButtonPaint, ImageColumnAndAStoredMarginLeftAlone) {
  auto list = SolidList({0xFF0000});
  auto* b = MakeButton(kxbsTransparent, u"Caption");
  b->SetBounds(0, 0, 200, 35);
  b->Font()->SetColor(clWhite);
  b->SetImages(list.get());
  b->SetImageIndex(0);
  b->SetImageMargin(40);
  auto img = Paint(b, kxsNormal);
  // Glyph 9 pixels inside the content rectangle (3 from the edge), caption from 41 inside.
  EXPECT_EQ(img->At(11, 17), 0u);
  EXPECT_EQ(img->At(12, 17), 0xFF0000u);
  // The glyph covers columns 12 to 27 (12 + 16 = 28), so the search for the caption starts at 28.
  int first = -1;
  for (int x = 28; x < 200 && first < 0; ++x)
    for (int y = 0; y < 35; ++y)
      if (img->At(x, y) != 0) {
        first = x;
        break;
      }
  // The caption starts 41 inside the 3-pixel inset, with up to 2 pixels allowed for the letters'
  // side bearing.
  EXPECT_GE(first, 3 + 41);
  EXPECT_LE(first, 3 + 41 + 2);
  EXPECT_EQ(b->Margin(), -1);  // the paint computed its own margin

  // A column of 20 for 16-pixel images: margin 0, not centring.
  b->SetImageMargin(20);
  img = Paint(b, kxsNormal);
  // The glyph starts right at the content's left edge, x = 3, with the inset column x = 2 black.
  EXPECT_EQ(img->At(3, 17), 0xFF0000u);
  EXPECT_EQ(img->At(2, 17), 0u);
  b->SetImages(nullptr);
  delete b;
}

TEST_F(ButtonPaint, TooSmallForItsInsetsDrawsNoContentAndBuildsNoHalo) {
  auto list = SolidList({0xFF0000});
  auto* b = MakeButton(kxbsTransparent, u"Caption");
  // 3-pixel insets on each side leave no room: the width is 6 - 6 = 0 and the height 5 - 6 = -1.
  b->SetBounds(0, 0, 6, 5);
  b->Font()->SetColor(clWhite);
  b->SetImages(list.get());
  b->SetImageIndex(0);
  b->GlowEffect()->SetEnabled(true);
  b->GlowEffect()->SetGlowSize(8);
  auto img = Paint(b, kxsHot);
  EXPECT_EQ(img->Pixels(TRect(0, 0, 6, 5)), TImage(6, 5).Pixels(TRect(0, 0, 6, 5)));
  // Neither glow buffer is created when there is no content to surround.
  EXPECT_EQ(b->GlowBuffer(), nullptr);
  EXPECT_EQ(b->GlowImageBuffer(), nullptr);
  b->SetImages(nullptr);
  delete b;
}

TEST_F(ButtonPaint, HaloIsRebuiltForItsInputsButNotOnHover) {
  auto list = SolidList({0xFF0000});
  auto* b = MakeButton(kxbsTransparent, u"Glow");
  b->SetBounds(0, 0, 140, 40);
  b->SetImages(list.get());
  b->SetImageIndex(0);
  auto* glow = b->GlowEffect();
  glow->SetEnabled(true);
  // A fixed red glow for the normal and hot states, so a style change cannot alter the halo.
  glow->SetStyleColors(false);
  glow->SetColor(clRed);
  glow->SetStates(TkxsCtrlStates{kxsNormal, kxsHot});
  auto halo = [&] {
    std::vector<std::uint32_t> v;
    TBitmap* h = const_cast<TBitmap*>(b->GlowBuffer());
    for (int y = 0; y < h->Height(); ++y)
      for (int x = 0; x < h->Width(); ++x) v.push_back(static_cast<std::uint32_t*>(h->ScanLine(y))[x]);
    return v;
  };
  Paint(b, kxsNormal);
  ASSERT_NE(b->GlowBuffer(), nullptr);
  ASSERT_NE(b->GlowImageBuffer(), nullptr);
  // The addresses are kept to show later that hovering reuses the same buffer objects.
  const TBitmap* text0 = b->GlowBuffer();
  const TBitmap* image0 = b->GlowImageBuffer();
  const auto pixels0 = halo();
  // Normal, hot, normal, hot: the second hot picture must equal the first, and the halo must keep
  // its buffers and pixels.
  auto first = Paint(b, kxsHot);
  Paint(b, kxsNormal);
  auto second = Paint(b, kxsHot);
  EXPECT_EQ(b->GlowBuffer(), text0);
  EXPECT_EQ(b->GlowImageBuffer(), image0);
  EXPECT_EQ(halo(), pixels0);
  EXPECT_EQ(first->Pixels(TRect(0, 0, 140, 40)), second->Pixels(TRect(0, 0, 140, 40)));

  // Each input remakes the halo.
  b->SetCaption(u"Glow longer");
  // Each input is changed in turn, and each halo is compared with the snapshot taken after the
  // previous change.
  Paint(b, kxsNormal);
  EXPECT_NE(halo(), pixels0);
  auto p1 = halo();
  glow->SetColor(clBlue);
  Paint(b, kxsNormal);
  EXPECT_NE(halo(), p1);
  auto p2 = halo();
  b->Font()->SetHeight(-16);
  Paint(b, kxsNormal);
  EXPECT_NE(halo(), p2);
  auto p3 = halo();
  glow->SetIntensive(!glow->Intensive());
  Paint(b, kxsNormal);
  EXPECT_NE(halo(), p3);

  // A changed picture in the image list remakes the glyph's halo.
  auto imageHalo = [&] {
    std::vector<std::uint32_t> v;
    TBitmap* h = const_cast<TBitmap*>(b->GlowImageBuffer());
    for (int y = 0; y < h->Height(); ++y)
      for (int x = 0; x < h->Width(); ++x) v.push_back(static_cast<std::uint32_t*>(h->ScanLine(y))[x]);
    return v;
  };
  const auto i0 = imageHalo();
  // A fully transparent image with a single green pixel at (8, 8). Replacing image 0 with it must
  // remake the glyph's halo on the next paint.
  TImage dot(16, 16, 0);
  static_cast<std::uint32_t*>(dot.Bitmap.ScanLine(8))[8] = 0xFF00FF00u;
  dot.Bitmap.SetAlphaFormat(afDefined);
  list->Replace(0, &dot.Bitmap, nullptr);
  Paint(b, kxsNormal);
  EXPECT_NE(imageHalo(), i0);
  b->SetImages(nullptr);
  delete b;
}

}  // namespace ctltest

namespace ctltest {

// A glowing tab among tab-kind buttons of the same caption keeps its own halo: nothing of the
// halo is shared between buttons or keyed by the caption.
TEST_F(ButtonPaint, AGlowingTabKeepsItsHaloBesideTabsOfTheSameCaption) {
  TStyleManager::SetStyle(u"Sky");
  auto glowing = [&] {
    auto* b = MakeButton(kxbsTab, u"Tab");
    // A 104 x 28 tab that glows in every state except disabled.
    b->SetBounds(0, 0, 104, 28);
    b->GlowEffect()->SetEnabled(true);
    b->GlowEffect()->SetStates(TkxsCtrlStates{kxsNormal, kxsHot, kxsPressed, kxsFocused});
    return b;
  };
  auto* alone = glowing();
  const auto aloneShown = Paint(alone, kxsNormal)->Pixels(TRect(0, 0, 104, 28));
  alone->GlowEffect()->SetEnabled(false);
  const auto plain = Paint(alone, kxsNormal)->Pixels(TRect(0, 0, 104, 28));
  // Turning the glow off must change the picture, so the reference really contains a halo.
  EXPECT_NE(aloneShown, plain) << "the halo shows";
  delete alone;

  std::vector<TPaintButton*> others;
  // One glowing neighbour painted normal, and two without glow painted pressed and disabled. All
  // share the caption "Tab".
  for (TkxsCtrlState s : {kxsNormal, kxsPressed, kxsDisabled}) {
    auto* o = glowing();
    if (s != kxsNormal) o->GlowEffect()->SetEnabled(false);
    Paint(o, s);
    others.push_back(o);
  }
  auto* b = glowing();
  // The neighbours' paints are interleaved with b's. b must give the reference picture each time
  // and own a buffer separate from the glowing neighbour's.
  Paint(others[0], kxsNormal);
  auto first = Paint(b, kxsNormal);
  Paint(others[0], kxsHot);
  Paint(others[1], kxsPressed);
  auto again = Paint(b, kxsNormal);
  EXPECT_EQ(first->Pixels(TRect(0, 0, 104, 28)), aloneShown);
  EXPECT_EQ(again->Pixels(TRect(0, 0, 104, 28)), aloneShown);
  EXPECT_NE(b->GlowBuffer(), others[0]->GlowBuffer());
  for (auto* o : others) delete o;
  delete b;
}

TEST_F(ButtonPaint, TitleLineMovesTheContentDown) {
  auto* b = MakeButton(kxbsTransparent, u"Caption");
  b->SetBounds(0, 0, 100, 50);
  b->SetOnPaintContent(TkxPaintButtonEvent(b, &TPaintButton::NoteContent));
  Paint(b, kxsNormal);
  // Without a title, the content is the 100 x 50 button inset by 3 on every side.
  EXPECT_EQ(b->Content, TRect(3, 3, 97, 47));
  b->SetTitle(u"Title");
  b->TitleFont()->SetColor(clWhite);
  auto img = Paint(b, kxsNormal);
  EXPECT_GT(b->Content.Top, 3 + 8);
  // The title is drawn at the left margin 5, from the top 5.
  int left = 100, top = 50;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x)
      if (img->At(x, y) != 0) left = std::min(left, x), top = std::min(top, y);
  EXPECT_GE(left, 5);
  EXPECT_LE(left, 7);
  EXPECT_GE(top, 5);
  delete b;
}

TEST_F(ButtonPaint, RightToLeftMirrorsGlyphAndSplitPart) {
  auto list = SolidList({0xFF0000});
  auto* menu = new TPopupMenu(FOwner.get());
  auto* b = MakeButton(kxbsTransparent, u"Caption");
  b->SetBounds(0, 0, 200, 35);
  b->SetImages(list.get());
  b->SetImageIndex(0);
  // A margin of 0 puts the glyph at the content's left edge, covering x 3 to 18, so (4, 17) is
  // red.
  b->SetMargin(0);
  auto ltr = Paint(b, kxsNormal);
  EXPECT_EQ(ltr->At(4, 17), 0xFF0000u);
  b->SetBiDiMode(bdRightToLeft);
  auto rtl = Paint(b, kxsNormal);
  EXPECT_EQ(rtl->At(4, 17), 0u);
  // Mirrored, the glyph ends at the right inset: 200 - 3 = 197 back to 181, so (195, 17) is red
  // and (4, 17) black.
  EXPECT_EQ(rtl->At(195, 17), 0xFF0000u);
  b->SetImages(nullptr);

  // The split part and its arrow on the left.
  b->SetStyleKind(kxbsPushButton);
  b->SetCaption(u"");
  b->SetDropDownMenu(menu);
  b->SetSplitButton(true);
  b->FMenuDroppedDown = true;
  auto dropped = Paint(b, kxsHot);
  TImage pressed(200, 35);
  DrawPushButtonFace(pressed.Canvas(), TRect(0, 0, 200, 35), kxsPressed, b);
  // Right to left, the pressed split part sits at the left edge, while the right edge keeps the
  // hot main face and differs from the pressed reference.
  EXPECT_EQ(dropped->At(2, 1), pressed.At(2, 1));
  EXPECT_NE(dropped->At(197, 1), pressed.At(197, 1));
  delete b;
}

}  // namespace ctltest
