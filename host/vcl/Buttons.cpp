// TButtonGlyph, TBitBtn and TSpeedButton.
#include "host/vcl/Buttons.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/vcl/Application.h"
#include "host/vcl/ControlMessages.h"
#include "host/vcl/Forms.h"
#include "host/win/ctl/ControlParts.h"

namespace vcl {

namespace {

struct TKindInfo {
  const char16_t* Caption;
  TModalResult Result;
};
constexpr TKindInfo kKinds[] = {
    {u"", mrNone},          {u"OK", mrOk},        {u"Cancel", mrCancel}, {u"&Help", mrNone},
    {u"&Yes", mrYes},       {u"&No", mrNo},       {u"&Close", mrNone},   {u"Abort", mrAbort},
    {u"&Retry", mrRetry},   {u"&Ignore", mrIgnore}, {u"&All", mrAll},
};
// Clamps the kind into the table's range, so a value outside the enum reads the bkCustom or bkAll
// entry instead of reading past the array.
const TKindInfo& KindInfo(TBitBtnKind k) { return kKinds[std::clamp(int(k), 0, int(bkAll))]; }

// The drawn glyph of a kind in a g x g square at (x, y).
void DrawKindGlyph(TCanvas* c, TBitBtnKind kind, int x, int y, int g, TButtonState state) {
  // A disabled button draws every kind's strokes in clGrayText instead of the kind's own pen
  // colour.
  const bool disabled = state == bsDisabled;
  auto pen = [&](TColor color) {
    c->Pen()->SetColor(disabled ? clGrayText : color);
    // The pen widens with the glyph: g / 8, but at least 1. For example, g = 16 gives 2 and g = 24
    // gives 3.
    c->Pen()->SetWidth(std::max(1, g / 8));
    c->Pen()->SetStyle(psSolid);
    // A clear brush keeps the ellipse, rectangle and arc below as outlines, with no filled
    // interior.
    c->Brush()->SetStyle(bsClear);
  };
  // Maps fractions of the g x g square to pixels, rounded to nearest. With g = 16, fx = 0.15 gives
  // int(2.4 + 0.5) = 2, so the point is x + 2.
  auto at = [&](double fx, double fy) { return TPoint(x + int(fx * g + 0.5), y + int(fy * g + 0.5)); };
  // Draws an open polyline through the points in the order given.
  auto line = [&](std::initializer_list<TPoint> pts) { c->Polyline(pts.begin(), int(pts.size())); };
  // Kinds that share a case share a shape: bkOK and bkYes, and bkCancel and bkAbort. bkAll draws
  // the bkOK stroke twice, shifted along x.
  switch (kind) {
    case bkOK:
    case bkYes:
      pen(TColor(0x008000));
      line({at(0.15, 0.55), at(0.4, 0.8), at(0.85, 0.2)});
      break;
    case bkAll:
      pen(TColor(0x008000));
      line({at(0.05, 0.55), at(0.25, 0.75), at(0.6, 0.25)});
      line({at(0.4, 0.55), at(0.6, 0.75), at(0.95, 0.25)});
      break;
    case bkCancel:
    case bkAbort:
      pen(TColor(0x0000C0));
      line({at(0.2, 0.2), at(0.8, 0.8)});
      line({at(0.8, 0.2), at(0.2, 0.8)});
      break;
    case bkNo:
      pen(TColor(0x0000C0));
      // An outline ellipse inset 0.15 on each side, crossed by one diagonal stroke.
      c->Ellipse(at(0.15, 0.15).X, at(0.15, 0.15).Y, at(0.85, 0.85).X, at(0.85, 0.85).Y);
      line({at(0.3, 0.3), at(0.7, 0.7)});
      break;
    case bkHelp:
      pen(TColor(0xC00000));
      c->Ellipse(at(0.1, 0.1).X, at(0.1, 0.1).Y, at(0.9, 0.9).X, at(0.9, 0.9).Y);
      line({at(0.38, 0.38), at(0.5, 0.28), at(0.62, 0.38), at(0.5, 0.52), at(0.5, 0.6)});
      line({at(0.5, 0.7), at(0.5, 0.75)});
      break;
    case bkClose:
      pen(TColor(0x008080));
      c->Rectangle(at(0.25, 0.1).X, at(0.25, 0.1).Y, at(0.75, 0.9).X, at(0.75, 0.9).Y);
      line({at(0.6, 0.5), at(0.62, 0.5)});
      break;
    case bkRetry:
      pen(TColor(0x008000));
      // The arc's start and end are taken from the radial points (0.85, 0.3) and (0.5, 0.15). The
      // polyline that follows puts a hook on the first of these.
      c->Arc(at(0.15, 0.15).X, at(0.15, 0.15).Y, at(0.85, 0.85).X, at(0.85, 0.85).Y, at(0.85, 0.3).X,
             at(0.85, 0.3).Y, at(0.5, 0.15).X, at(0.5, 0.15).Y);
      line({at(0.65, 0.3), at(0.85, 0.3), at(0.85, 0.1)});
      break;
    case bkIgnore:
      pen(TColor(0xC00000));
      line({at(0.15, 0.7), at(0.4, 0.4), at(0.6, 0.6), at(0.85, 0.3)});
      break;
    // Nothing is drawn. Draw only calls this function when Kind is not bkCustom.
    case bkCustom: break;
  }
}

}  // namespace

// ---- TButtonGlyph -----------------------------------------------------------------------------------

TButtonGlyph::TButtonGlyph() : FGlyph(std::make_unique<TBitmap>()) {}
// Defined here rather than in the header, where TBitmap is only forward-declared, because
// unique_ptr<TBitmap> needs the complete type to be destroyed.
TButtonGlyph::~TButtonGlyph() = default;

// Measures the glyph and the caption, splits the room along the layout axis into margin, glyph,
// spacing and caption, and centres both on the other axis. Only the glyph is painted here; the
// caller draws the caption into the returned rectangle.
TRect TButtonGlyph::Draw(TCanvas* c, const TOptions& o) const {
  const TRect& client = o.Client;
  // At least 1, so the per-image width division below never divides by zero.
  const int n = std::max(1, FNumGlyphs);
  const bool bitmap = !FGlyph->Empty();
  const bool drawn = !bitmap && o.Kind != bkCustom;
  TSize glyph(0, 0);
  // One image's size scaled from 96 to the button's PPI. For example, a 64 x 16 bitmap holding 4
  // images at PPI 144 gives 24 x 24.
  if (bitmap) glyph = TSize(MulDiv(FGlyph->Width() / n, o.PPI, 96), MulDiv(FGlyph->Height(), o.PPI, 96));
  // A drawn kind glyph is 16 x 16 at 96 PPI, so 24 x 24 at 144.
  if (drawn) glyph = TSize(MulDiv(16, o.PPI, 96), MulDiv(16, o.PPI, 96));
  TRect text(0, 0, 0, 0);
  c->TextExtent(u"0");  // the canvas's font selected: measured as it will be drawn
  // DT_CALCRECT only measures, from (0, 0). An empty caption leaves the rectangle 0 x 0, so t is
  // 0.
  if (!o.Caption.empty()) DrawTextW(c->Handle(), o.Caption, &text, DT_CALCRECT | DT_SINGLELINE | o.TextFlags);
  const bool vertical = o.Layout == blGlyphTop || o.Layout == blGlyphBottom;
  const int room = vertical ? client.Height() : client.Width();
  const int g = vertical ? glyph.cy : glyph.cx, t = vertical ? text.Height() : text.Width();
  int margin = o.Margin < 0 ? -1 : MulDiv(o.Margin, o.PPI, 96);
  int spacing = o.Spacing < 0 ? -1 : MulDiv(o.Spacing, o.PPI, 96);
  // With only a glyph or only a caption there is nothing to separate, so no spacing offsets the
  // lone item.
  if (g == 0 || t == 0) spacing = 0;
  if (margin < 0) {
    if (spacing < 0) {
      // Both automatic: the leftover room is split into three equal gaps. With room 75, g 16 and t
      // 35, spacing = margin = 8, giving glyph at 8, caption at 32 and 8 pixels spare at the far
      // end.
      spacing = std::max(0, (room - g - t) / 3);
      margin = spacing;
    } else {
      // Centres glyph plus spacing plus caption. With room 75, g 16, spacing 4 and t 35, margin =
      // (75 - 55) / 2 = 10. There is no clamp here, so content wider than the room gives a
      // negative margin.
      margin = (room - (g + spacing + t)) / 2;
    }
  } else if (spacing < 0) {
    // The margin is fixed and the rest is split in two. With room 75, margin 4, g 16 and t 35,
    // spacing = (75 - 55) / 2 = 10.
    spacing = std::max(0, (room - margin - g - t) / 2);
  }
  // Positions along the layout's direction, from the client's start.
  const bool glyphFirst = o.Layout == blGlyphLeft || o.Layout == blGlyphTop;
  // For glyph-right and glyph-bottom layouts the margin counts back from the far edge, and the
  // caption is placed before the glyph.
  int glyphAt = glyphFirst ? margin : room - margin - g;
  int textAt = glyphFirst ? margin + g + spacing : glyphAt - spacing - t;
  if (o.Margin >= 0 && !glyphFirst && g == 0) textAt = room - margin - t;
  TPoint gp, tp;
  if (vertical) {
    // In a vertical layout, glyph and caption are each centred across the width; the layout
    // positions offset them from the top.
    gp = TPoint(client.Left + (client.Width() - glyph.cx) / 2, client.Top + glyphAt);
    tp = TPoint(client.Left + (client.Width() - text.Width()) / 2, client.Top + textAt);
  } else {
    gp = TPoint(client.Left + glyphAt, client.Top + (client.Height() - glyph.cy) / 2);
    tp = TPoint(client.Left + textAt, client.Top + (client.Height() - text.Height()) / 2);
  }
  if (bitmap) {
    // The state's image (the first when the bitmap has none for it), keyed by its bottom-left
    // colour unless it carries alpha, at the button's density.
    const int iw = FGlyph->Width() / n;
    // A bitmap with too few images shows image 0. With NumGlyphs 2, bsDown (2) falls back to image
    // 0, while bsDisabled (1) gets image 1.
    const int index = int(o.State) < n ? int(o.State) : 0;
    TBitmap image;
    image.SetPixelFormat(FGlyph->PixelFormat());
    image.SetAlphaFormat(FGlyph->AlphaFormat());
    image.SetSize(glyph.cx, glyph.cy);
    // Copies the state's slice (iw x the bitmap's height) into the scaled image, stretching it to
    // glyph.cx x glyph.cy.
    image.Canvas()->CopyRect(TRect(0, 0, glyph.cx, glyph.cy), FGlyph->Canvas(),
                             TRect(index * iw, 0, (index + 1) * iw, FGlyph->Height()));
    // Colour-keyed transparency is set only for bitmaps whose alpha is ignored; alpha bitmaps keep
    // their own transparency.
    if (FGlyph->AlphaFormat() == afIgnored) {
      image.SetTransparentColor(FGlyph->TransparentColor());
      image.SetTransparent(true);
    }
    // index is also 0 whenever NumGlyphs is 1, so a one-image bitmap is always drawn faded when
    // disabled.
    if (o.State == bsDisabled && index == 0)
      c->Draw(gp.X, gp.Y, &image, 96);  // no image of its own: faded
    else
      c->Draw(gp.X, gp.Y, &image);
  } else if (drawn) {
    DrawKindGlyph(c, o.Kind, gp.X, gp.Y, glyph.cx, o.State);
  }
  // The caption's measured size, placed at its computed position. DT_NOCLIP in the callers lets
  // text draw even when this lies partly outside the client.
  return TRect::FromSize(tp.X, tp.Y, text.Width(), text.Height());
}

// ---- TBitBtn ----------------------------------------------------------------------------------------

const TClass TBitBtn::Class = TClass::Define<TBitBtn, TButton>(u"TBitBtn", [](auto& c) {
  // Caption is stored only when it differs from what the kind supplies. On load, SetKind then
  // fills in the unstored caption.
  c.Inherited(u"Caption").Stored([](const TBitBtn& b) {
    return b.Kind() == bkCustom || b.Caption() != KindInfo(b.Kind()).Caption;
  });
  c.Inherited(u"ModalResult").Stored([](const TBitBtn& b) {
    // For bkCustom, ModalResult is stored only when it is not mrNone. For other kinds, it is
    // stored only when it differs from the kind's result.
    return b.Kind() == bkCustom ? b.ModalResult() != mrNone : b.ModalResult() != KindInfo(b.Kind()).Result;
  });
  c.Property(u"Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
  c.Property(u"Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
  c.Property(u"Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  c.Property(u"Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
  c.Property(u"NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
  c.Property(u"Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
});

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {
  // Any change to the owned bitmap repaints the button.
  FGlyph.Glyph()->SetOnChange(TNotifyEvent(this, &TBitBtn::GlyphChanged));
}

void TBitBtn::GlyphChanged(TObject*) { Invalidate(); }

// Detaches the handler before the FGlyph member is destroyed after this body, so the bitmap holds
// no callback into a button being torn down.
TBitBtn::~TBitBtn() { FGlyph.Glyph()->SetOnChange(TNotifyEvent()); }

TBitmap* TBitBtn::Glyph() const { return FGlyph.Glyph(); }
void TBitBtn::SetGlyph(TBitmap* v) { FGlyph.Glyph()->Assign(v); }
void TBitBtn::SetNumGlyphs(int v) {
  // A count outside 1..4 is ignored by TButtonGlyph, but the button still repaints.
  FGlyph.SetNumGlyphs(v);
  Invalidate();
}
void TBitBtn::SetLayout(TButtonLayout v) {
  FLayout = v;
  Invalidate();
}
void TBitBtn::SetMargin(int v) {
  // Anything below -1 becomes -1, the automatic value used by TButtonGlyph::Draw.
  FMargin = std::max(-1, v);
  Invalidate();
}
void TBitBtn::SetSpacing(int v) {
  FSpacing = std::max(-1, v);
  Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind v) {
  // Setting the same kind again is a no-op, so it does not reset a caption or result edited since.
  if (v == FKind) return;
  FKind = v;
  // Switching to bkCustom leaves the caption, ModalResult, Default and Cancel as they were.
  if (v != bkCustom) {
    const TKindInfo& info = KindInfo(v);
    // Read from a description, what is stored comes as stored: only what is still unset
    // takes the kind's value.
    const bool loading = ComponentState().Contains(csLoading);
    // Only a kind set at run time changes Default and Cancel: bkOK and bkYes make the default
    // button, bkCancel and bkNo the cancel button. While loading, the stored values stand.
    if (!loading) {
      SetDefault(v == bkOK || v == bkYes);
      SetCancel(v == bkCancel || v == bkNo);
    }
    // Caption is not stored when it equals the kind's caption, so an empty caption while loading
    // means unset and takes the kind's caption.
    if (!loading || Caption().empty()) SetCaption(info.Caption);
    if (!loading || ModalResult() == mrNone) SetModalResult(info.Result);
  }
  Invalidate();
}

// bkClose closes the parent form, if there is one, then goes straight to TCustomControl::Click,
// bypassing TButton::Click.
void TBitBtn::Click() {
  if (FKind == bkClose) {
    if (TCustomForm* form = GetParentForm(this)) form->Close();
    TCustomControl::Click();
    return;
  }
  // Help is requested only for a non-zero HelpContext; the click then goes through TButton::Click
  // as usual.
  if (FKind == bkHelp && HelpContext() != 0) Application->HelpContext(HelpContext());
  TButton::Click();
}

void TBitBtn::PaintContent(HDC dc, const TRect&, COLORREF color, TButtonText look) {
  // A canvas over the DC being painted: the button's own, or a style hook's.
  TCanvas canvas;
  // The DC belongs to the caller. The canvas only borrows it, and its handle is cleared again
  // before the canvas goes out of scope.
  canvas.SetHandle(dc);
  canvas.Font()->SetPixelsPerInch(CurrentPPI());
  canvas.Font()->Assign(Font());
  TButtonGlyph::TOptions o;
  // Margin counts from the button's edge; a pressed face shifts its content.
  o.Client = ClientRect();
  if (Pressed()) o.Client.Offset(1, 1);
  o.Caption = Caption();
  o.Layout = FLayout;
  o.Margin = FMargin;
  o.Spacing = FSpacing;
  // A disabled state wins over pressed. TBitBtn never asks for bsExclusive.
  o.State = !Enabled() ? bsDisabled : Pressed() ? bsDown : bsUp;
  o.Kind = FKind;
  o.PPI = CurrentPPI();
  o.TextFlags = DrawTextBiDiModeFlagsReadingOnly();
  TRect text = FGlyph.Draw(&canvas, o);
  // As in Draw, the canvas's font is brought into the DC before the raw DrawTextW below.
  canvas.TextExtent(u"0");
  HDC h = canvas.Handle();
  const UINT flags = DT_SINGLELINE | DT_NOCLIP | DrawTextBiDiModeFlagsReadingOnly();
  // The Embossed look draws the caption as disabled text. Otherwise the caption uses the given
  // colour on a transparent background, so the painted face shows through.
  if (look == TButtonText::Embossed) {
    DrawDisabledText(h, Caption(), text, flags);
  } else {
    SetBkMode(h, TRANSPARENT);
    SetTextColor(h, color);
    DrawTextW(h, Caption(), &text, flags);
  }
  canvas.SetHandle(nullptr);
}

// ---- TSpeedButton -----------------------------------------------------------------------------------

const TClass TSpeedButton::Class = TClass::Define<TSpeedButton, TGraphicControl>(u"TSpeedButton", [](auto& c) {
  c.Property(u"AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
  c.Property(u"GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
  c.Property(u"Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
  c.Property(u"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  c.Property(u"Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
  c.Property(u"Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
  c.Property(u"Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
  c.Property(u"NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
  c.Property(u"Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
});

// call_once registers both classes exactly once, even when callers race; concurrent callers wait
// for the first to finish.
void RegisterButtonClasses() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterClasses({&TBitBtn::Class, &TSpeedButton::Class}); });
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  // Default size 23 x 22. The style flags capture the mouse, accept double clicks and set the
  // caption.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csSetCaption};
  FWidth = 23;
  FHeight = 22;
  // Any change to the owned bitmap repaints the button.
  FGlyph.Glyph()->SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
}

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

TSpeedButton::~TSpeedButton() { FGlyph.Glyph()->SetOnChange(TNotifyEvent()); }

TBitmap* TSpeedButton::Glyph() const { return FGlyph.Glyph(); }
void TSpeedButton::SetGlyph(TBitmap* v) { FGlyph.Glyph()->Assign(v); }
void TSpeedButton::SetNumGlyphs(int v) {
  FGlyph.SetNumGlyphs(v);
  Invalidate();
}
void TSpeedButton::SetLayout(TButtonLayout v) {
  FLayout = v;
  Invalidate();
}
void TSpeedButton::SetMargin(int v) {
  FMargin = std::max(-1, v);
  Invalidate();
}
void TSpeedButton::SetSpacing(int v) {
  FSpacing = std::max(-1, v);
  Invalidate();
}
void TSpeedButton::SetFlat(bool v) {
  FFlat = v;
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int v) {
  // Negative indexes become 0. Leaving every group puts the button up; if it is still down in a
  // new group, UpdateExclusive puts up the others of that group.
  FGroupIndex = std::max(0, v);
  if (FGroupIndex == 0) SetDown(false);
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool v) {
  // Copies the value straight into the fields of every other speed button with the same parent and
  // GroupIndex, so the setter does not recurse. GroupIndex 0 shares nothing.
  FAllowAllUp = v;
  // The group shares the setting.
  if (TWinControl* p = Parent(); p && FGroupIndex != 0)
    for (int i = 0; i < p->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i)); b && b != this && b->FGroupIndex == FGroupIndex)
        b->FAllowAllUp = v;
}

void TSpeedButton::SetDown(bool v) {
  // Only a button of a group stays down; the last one down of a group stays unless AllowAllUp.
  if (FGroupIndex == 0) v = false;
  if (v == FDown) return;
  // Outside loading, and with AllowAllUp false, a button goes up only if another button of its
  // group is down. For example, if A is the only one down, SetDown(false) on A returns with A
  // still down.
  if (!v && !FAllowAllUp && !ComponentState().Contains(csLoading)) {
    bool otherDown = false;
    if (TWinControl* p = Parent())
      for (int i = 0; i < p->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i)); b && b != this && b->FGroupIndex == FGroupIndex)
          otherDown |= b->FDown;
    if (!otherDown) return;
  }
  FDown = v;
  // Only going down affects the rest of the group.
  if (v) UpdateExclusive();
  Invalidate();
}

// Writes FDown of the other down buttons of this parent and group directly, so their own SetDown
// rule cannot refuse to put them up.
void TSpeedButton::UpdateExclusive() {
  if (!FDown || FGroupIndex == 0) return;
  if (TWinControl* p = Parent())
    for (int i = 0; i < p->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
          b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) {
        b->FDown = false;
        b->Invalidate();
      }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button == mbLeft && Enabled()) {
    // FMouseHeld records the left press; FPressed then follows whether the pointer is inside.
    FMouseHeld = true;
    FPressed = true;
    Invalidate();
  }
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  // While held, leaving the client raises the face and coming back presses it. The button repaints
  // only when this changes.
  const bool inside = ClientRect().Contains(TPoint{x, y});
  if (FMouseHeld && inside != FPressed) {
    FPressed = inside;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Worked out before the state is cleared: a click is a left release while held and still inside.
  const bool click = button == mbLeft && FMouseHeld && FPressed;
  if (button == mbLeft) {
    FMouseHeld = false;
    FPressed = false;
    Invalidate();
  }
  if (click) {
    // In a group: down, or up again when the group allows none down.
    if (FGroupIndex != 0) SetDown(!FDown || !FAllowAllUp);
    // Runs after Down is updated, so a Click handler reads the new state.
    Click();
  }
  TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // An LParam of 0, or this button, means the notice is for this button; enter or leave
      // notices for other controls are ignored.
      if (!message.LParam || message.LParam == LPARAM(this)) {
        FMouseIn = message.Msg == CM_MOUSEENTER;
        Invalidate();
      }
      break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED: Invalidate(); break;
    default: break;
  }
  // Every message, including those handled above, still reaches the base class.
  TGraphicControl::Dispatch(message);
}

void TSpeedButton::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  const bool pushed = FPressed || FDown;
  // A flat button shows its frame only when pushed, or when hovered and enabled.
  const bool framed = !FFlat || pushed || (FMouseIn && Enabled());
  UINT state = cpsNormal;
  if (FPressed) state |= cpsPressed;
  if (FDown) state |= cpsChecked;
  if (FMouseIn) state |= cpsHot;
  if (!Enabled()) state |= cpsDisabled;
  // The face: the style's tool button, else a raised or sunken classic edge.
  HWND parent = Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr;
  bool styled = false;
  // DrawControlPart reports whether the style drew the part; if it did not, the classic edge below
  // is drawn instead.
  if (framed && parent) styled = DrawControlPart({parent, c->Handle(), r, TControlPart::ToolButton, state});
  if (!styled && framed) {
    TRect e = r;
    if (FDown && !FPressed) {
      // Down: a dithered-looking lighter face.
      c->Brush()->SetColor(StyleColor(cl3DLight, seClient));
      c->Brush()->SetStyle(bsSolid);
      c->FillRect(r);
    }
    // Sunken when pushed; otherwise a thin raised inner edge for a flat button, or a full raised
    // edge.
    DrawEdge(c->Handle(), &e, pushed ? EDGE_SUNKEN : (FFlat ? BDR_RAISEDINNER : EDGE_RAISED), BF_RECT);
  }
  c->Font()->Assign(Font());
  TButtonGlyph::TOptions o;
  o.Client = r;
  if (pushed) o.Client.Offset(1, 1);
  o.Caption = Caption();
  o.Layout = FLayout;
  o.Margin = FMargin;
  o.Spacing = FSpacing;
  // Down maps to bsExclusive, image 4 of the glyph. With fewer images, Draw falls back to image 0.
  o.State = !Enabled() ? bsDisabled : FDown ? bsExclusive : FPressed ? bsDown : bsUp;
  o.PPI = CurrentPPI();
  o.TextFlags = DrawTextBiDiModeFlagsReadingOnly();
  TRect text = FGlyph.Draw(c, o);
  c->TextExtent(u"0");
  HDC dc = c->Handle();
  const UINT flags = DT_SINGLELINE | DT_NOCLIP | DrawTextBiDiModeFlagsReadingOnly();
  // A disabled caption is drawn only as disabled text, without the style's text colour.
  if (!Enabled()) {
    DrawDisabledText(dc, Caption(), text, flags);
    return;
  }
  const COLORREF fallback = ColorToRGB(StyleColor(Font()->Color(), seFont));
  SetBkMode(dc, TRANSPARENT);
  // With a parent window, the style part's text colour is used, and fallback is passed along with
  // it; without one, the font's colour is used directly.
  SetTextColor(dc, parent ? PartTextColor(parent, TControlPart::ToolButton, state, fallback) : fallback);
  DrawTextW(dc, Caption(), &text, flags);
}

}  // namespace vcl
