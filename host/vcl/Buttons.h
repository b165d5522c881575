// Buttons with glyphs: TBitBtn (a push button with a glyph beside its caption, and Kinds that
// bring their caption, glyph and modal result) and TSpeedButton (a windowless button for tool
// rows; in a GroupIndex it stays down, one of its group at a time). Both place the glyph and
// caption by Layout, Margin and Spacing through TButtonGlyph.
#pragma once
#include <memory>

#include "host/vcl/ButtonLayout.h"
#include "host/vcl/StdCtrls.h"

namespace vcl {

class TBitmap;

// Which of a glyph bitmap's images is shown (the bitmap holds NumGlyphs of them side by side).
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
constexpr TEnumNames EnumNames(TBitBtnKind) {
  return {u"TBitBtnKind", u"bkCustom bkOK bkCancel bkHelp bkYes bkNo bkClose bkAbort bkRetry bkIgnore bkAll"};
}

// The glyph and caption of a button: the bitmap, and where it and the caption go.
class TButtonGlyph {
 public:
  TButtonGlyph();
  ~TButtonGlyph();
  TBitmap* Glyph() const { return FGlyph.get(); }
  // 1 to 4 images side by side: up, disabled, pressed, down.
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int v) { FNumGlyphs = v < 1 || v > 4 ? FNumGlyphs : v; }

  // What to draw and where.
  struct TOptions {
    TRect Client;
    String Caption;
    TButtonLayout Layout = blGlyphLeft;
    int Margin = -1;   // from the edge to the glyph; -1 centres glyph and caption
    int Spacing = 4;   // between glyph and caption; -1 spreads them evenly
    TButtonState State = bsUp;
    TBitBtnKind Kind = bkCustom;  // the drawn glyph of a kind when the bitmap is empty
    COLORREF TextColor = 0;
    int PPI = 96;
    UINT TextFlags = 0;  // reading-order flags
  };
  // Draws the glyph and the caption; the caption's rectangle is returned.
  TRect Draw(TCanvas* canvas, const TOptions& options) const;

 private:
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
};

class TBitBtn : public TButton {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;

  // A kind gives the button its caption, glyph and ModalResult (and makes OK the default and
  // Cancel the cancel button) until they are set otherwise; bkClose closes the form and bkHelp
  // asks for help on the button's HelpContext.
  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind v);
  TBitmap* Glyph() const;
  void SetGlyph(TBitmap* v);
  int NumGlyphs() const { return FGlyph.NumGlyphs(); }
  void SetNumGlyphs(int v);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v);
  int Margin() const { return FMargin; }
  void SetMargin(int v);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v);

  void Click() override;
  void PaintContent(HDC dc, const TRect& r, COLORREF color, TButtonText look) override;

 private:
  void GlyphChanged(TObject* sender);
  TButtonGlyph FGlyph;
  TBitBtnKind FKind = bkCustom;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};

class TSpeedButton : public TGraphicControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;

  // Buttons of one parent with the same GroupIndex (not 0) form a group: a click puts one down
  // and the others of the group up.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int v);
  // Down: only for a button in a group.
  bool Down() const { return FDown; }
  void SetDown(bool v);
  // A click on the down button of a group puts it up, leaving none down.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  // No frame but while the mouse is over the button or it is down.
  bool Flat() const { return FFlat; }
  void SetFlat(bool v);
  TBitmap* Glyph() const;
  void SetGlyph(TBitmap* v);
  int NumGlyphs() const { return FGlyph.NumGlyphs(); }
  void SetNumGlyphs(int v);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v);
  int Margin() const { return FMargin; }
  void SetMargin(int v);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v);

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void GlyphChanged(TObject* sender);
  void UpdateExclusive();
  TButtonGlyph FGlyph;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  bool FFlat = false;
  bool FPressed = false;  // the mouse held down inside
  bool FMouseHeld = false;
  bool FMouseIn = false;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};

// Registers TBitBtn and TSpeedButton for stored descriptions (once).
void RegisterButtonClasses();

}  // namespace vcl
