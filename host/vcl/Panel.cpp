// The host's simple panel: bevels in the classic look, a border, and an aligned caption.
#include <algorithm>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/vcl/Controls.h"

namespace vcl {

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  // Right and Bottom are exclusive edges, so they are pulled in to the last pixel inside for the
  // polylines and put back after the loop. The caller gets rect back inset by width on every side.
  // A width of zero or less draws nothing and leaves rect as it was.
  rect.Bottom -= 1;
  rect.Right -= 1;
  while (width-- > 0) {
    TPoint topRight{rect.Right, rect.Top};
    TPoint bottomLeft{rect.Left, rect.Bottom};
    canvas->Pen()->SetColor(topColor);
    TPoint top[] = {bottomLeft, rect.TopLeft(), topRight};
    canvas->Polyline(top);
    canvas->Pen()->SetColor(bottomColor);
    // Moved one pixel left so the bottom stroke reaches past the bottom-left corner that the top
    // stroke starts from.
    bottomLeft.X -= 1;
    TPoint bottom[] = {topRight, rect.BottomRight(), bottomLeft};
    canvas->Polyline(bottom);
    // Each pass draws one ring, top and left in topColor and bottom and right in bottomColor, then
    // steps inwards for the next ring.
    rect.Inflate(-1, -1);
  }
  rect.Bottom += 1;
  rect.Right += 1;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  // Panels show what their parent paints beneath them unless ParentBackground is turned off.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csDoubleClicks, csReplicatable, csPannable, csGestures, csParentBackground};
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  // Alignment only moves the caption, so a repaint is enough. The bevel and border setters also
  // call Realign, because they change FrameWidth and so the area that children are aligned in.
  Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment v) {
  if (FVerticalAlignment == v) return;
  FVerticalAlignment = v;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel v) {
  if (FBevelInner == v) return;
  FBevelInner = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel v) {
  if (FBevelOuter == v) return;
  FBevelOuter = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth v) {
  // Widths below 1 are raised to 1, so a bevel that is shown always takes at least a pixel.
  if (v < 1) v = 1;
  if (FBevelWidth == v) return;
  FBevelWidth = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (v != bsNone && v != bsSingle) return;  // no such border on a panel: it stays
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  // The client edge is only added in CreateParams, so the window must be recreated before a change
  // can show. Realign then follows the new client area.
  RecreateWnd();
  Realign();
}

void TCustomPanel::SetShowCaption(bool v) {
  if (FShowCaption == v) return;
  FShowCaption = v;
  Invalidate();
}

void TCustomPanel::SetParentBackground(bool v) {
  // csOpaque is set exactly when the panel paints its own background instead of the parent's.
  if (v)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  TCustomControl::SetParentBackground(v);
}

int TCustomPanel::FrameWidth() const {
  // For example, a BorderWidth of 2 with both bevels shown at width 1 gives 4.
  int w = BorderWidth();
  if (FBevelOuter != bvNone) w += FBevelWidth;
  if (FBevelInner != bvNone) w += FBevelWidth;
  return w;
}

void TCustomPanel::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
  // Without these class styles, resizing does not repaint the whole window.
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  const int frame = FrameWidth();
  // Children are aligned inside the border and bevels, so the client rect shrinks by FrameWidth on
  // every side.
  rect.Inflate(-frame, -frame);
}

void TCustomPanel::SetBorderWidth(int v) {
  // Negative widths are stored as 0.
  v = std::max(v, 0);
  if (FPanelBorderWidth == v) return;
  FPanelBorderWidth = v;
  Realign();
  Invalidate();
}

namespace {
// A bevel of `width` lines in the classic look: raised shows the button highlight above and
// left and the button shadow below and right, lowered the reverse (a space bevel looks
// raised). These are the edges whose colours are exactly those two.
void DrawBevel(HDC dc, TRect& r, TPanelBevel bevel, int width) {
  UINT edge = bevel == bvLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER;
  // BF_ADJUST shrinks r after each edge, so the loop nests `width` one-pixel edges and leaves r
  // inside them.
  for (int i = 0; i < width; ++i) DrawEdge(dc, &r, edge, BF_RECT | BF_ADJUST);
}
}  // namespace

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  HDC dc = canvas->Handle();
  TRect r = ClientRect();
  const TColor back = StyleColor(FColor, seClient);
  // r shrinks at each step: outer bevel, then the border, then the inner bevel. The fill and the
  // caption therefore only use what lies inside all three.
  if (FBevelOuter != bvNone) DrawBevel(dc, r, FBevelOuter, FBevelWidth);
  // With the parent's background the border ring is left unpainted. Otherwise it is painted in the
  // background colour, using both colours of Frame3D.
  if (ParentBackground())
    r.Inflate(-BorderWidth(), -BorderWidth());
  else
    Frame3D(canvas, r, back, back, BorderWidth());
  if (FBevelInner != bvNone) DrawBevel(dc, r, FBevelInner, FBevelWidth);
  if (!ParentBackground()) {
    canvas->Brush()->SetColor(back);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  String caption = Caption();
  if (FShowCaption && !caption.empty()) {
    // A clear brush lets the caption draw straight over the fill or the parent's background, with
    // no box of its own.
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(Font());
    canvas->Font()->SetColor(StyleColor(Font()->Color(), seFont));
    UINT flags = DT_EXPANDTABS | DT_SINGLELINE;
    switch (FVerticalAlignment) {
      case taAlignTop: flags |= DT_TOP; break;
      case taAlignBottom: flags |= DT_BOTTOM; break;
      default: flags |= DT_VCENTER; break;
    }
    switch (FAlignment) {
      case taLeftJustify: flags |= DT_LEFT; break;
      case taRightJustify: flags |= DT_RIGHT; break;
      default: flags |= DT_CENTER; break;
    }
    flags = DrawTextBiDiModeFlags(flags);
    DrawTextW(canvas->Handle(), caption, &r, flags);
  }
}

void TCustomPanel::ChangeScale(int M, int D, bool isDpiChange) {
  TCustomControl::ChangeScale(M, D, isDpiChange);
  // The border width follows the scale. Factors of zero or less leave it unchanged.
  if (M > 0 && D > 0) FPanelBorderWidth = MulDiv(FPanelBorderWidth, M, D);
}

void TCustomPanel::CMTextChanged(TMessage& m) {
  TCustomControl::CMTextChanged(m);
  // Repaints so that the new caption shows.
  Invalidate();
}

}  // namespace vcl
