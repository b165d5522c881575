// TCoolBand, TCoolBands and TCoolBar over the native "ReBarWindow32" class.
//
// The bands are the stored truth: every change of a band or of the bar writes the native bands
// again (the band's collection ID as the native id, its control's window as the child). A
// user's drag is read back the other way: the native order, breaks and widths go to the
// bands, then OnChange runs.
#include "host/vcl/CoolBars.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ReBar.h"
#include "host/win/ctl/StatusBar.h"

namespace vcl {

// ---- TCoolBand ----------------------------------------------------------------------------------

const TClass TCoolBand::Class = TClass::Define<TCoolBand, TCollectionItem>(u"TCoolBand", [](auto& c) {
  using T = TCoolBand;
  // These defaults match the field initializers in CoolBars.h (break on, least height 25, no
  // image), so a new band already has the stated default values.
  c.Property(u"Break", &T::Break, &T::SetBreak).Default(true);
  c.Property(u"Control", &T::Control, &T::SetControl);
  c.Property(u"FixedSize", &T::FixedSize, &T::SetFixedSize).Default(false);
  c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  c.Property(u"MinHeight", &T::MinHeight, &T::SetMinHeight).Default(25);
  c.Property(u"MinWidth", &T::MinWidth, &T::SetMinWidth).Default(0);
  c.Property(u"Text", &T::Text, &T::SetText);
  c.Property(u"Visible", &T::Visible, &T::SetVisible).Default(true);
  c.Property(u"Width", &T::Width, &T::SetWidth);
});

TCoolBand::TCoolBand(TCollection* collection) : TCollectionItem(collection) {}

// The bar asked to be notified when this control is freed, and that request is withdrawn here. A
// band outside a bar, or with no control, has nothing to withdraw.
TCoolBand::~TCoolBand() {
  if (FControl && CoolBar()) FControl->RemoveFreeNotification(CoolBar());
}

TCoolBar* TCoolBand::CoolBar() const {
  return Collection() ? dynamic_cast<TCoolBar*>(Collection()->GetOwner()) : nullptr;
}

void TCoolBand::SetControl(TWinControl* v) {
  if (v == FControl) return;
  TCoolBar* bar = CoolBar();
  if (v && bar && v == bar) return;  // a bar holds no band of itself
  // A control sits in at most one band. Another band that holds it is emptied directly, without
  // its setter, so no notification is removed that this band is about to add again.
  if (bar && v)
    if (TCoolBand* other = static_cast<TCoolBands*>(Collection())->FindBand(v)) other->FControl = nullptr;
  if (FControl && bar) FControl->RemoveFreeNotification(bar);
  FControl = v;
  if (v && bar) {
    v->FreeNotification(bar);
    // While the bar loads, the parent is set later, in TCoolBar::Loaded.
    if (!bar->ComponentState().Contains(csLoading)) v->SetParent(bar);
  }
  // Changed(true) reaches TCoolBands::Update, which rebuilds every native band from the
  // collection.
  Changed(true);
}

void TCoolBand::SetText(StringView v) {
  if (v == FText) return;
  FText = String(v);
  Changed(false);
}

void TCoolBand::SetImageIndex(int v) {
  // Any index below -1 means no image. For example, -5 becomes -1.
  v = std::max(v, -1);
  if (v == FImageIndex) return;
  FImageIndex = v;
  Changed(false);
}

void TCoolBand::SetBreak(bool v) {
  if (v == FBreak) return;
  FBreak = v;
  Changed(true);
}

void TCoolBand::SetWidth(int v) {
  // The value is clamped to 0..32767. For example, 40000 becomes 32767 and -3 becomes 0; the same
  // range applies to the least sizes below.
  v = std::clamp(v, 0, 0x7FFF);
  if (v == FWidth) return;
  FWidth = v;
  Changed(true);
}

void TCoolBand::SetMinHeight(int v) {
  v = std::clamp(v, 0, 0x7FFF);
  if (v == FMinHeight) return;
  FMinHeight = v;
  Changed(true);
}

void TCoolBand::SetMinWidth(int v) {
  v = std::clamp(v, 0, 0x7FFF);
  if (v == FMinWidth) return;
  FMinWidth = v;
  Changed(true);
}

void TCoolBand::SetFixedSize(bool v) {
  if (v == FFixedSize) return;
  FFixedSize = v;
  Changed(true);
}

void TCoolBand::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  Changed(true);
}

// The plain fields are copied without notifying anyone. SetControl may then take the control away
// from the source band if both bands are on the same bar. The final Changed(true) covers the case
// where SetControl returned early because the control was the same.
void TCoolBand::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TCoolBand*>(source)) {
    FText = b->FText;
    FImageIndex = b->FImageIndex;
    FBreak = b->FBreak;
    FWidth = b->FWidth;
    FMinHeight = b->FMinHeight;
    FMinWidth = b->FMinWidth;
    FFixedSize = b->FFixedSize;
    FVisible = b->FVisible;
    SetControl(b->FControl);
    Changed(true);
    return;
  }
  TCollectionItem::Assign(source);
}

// A band without text shows the collection item's default name.
String TCoolBand::DisplayName() const { return FText.empty() ? TCollectionItem::DisplayName() : FText; }

// ---- TCoolBands ---------------------------------------------------------------------------------

const TClass TCoolBands::Class = TClass::Define<TCoolBands, TCollection>(u"TCoolBands");

TCoolBands::TCoolBands(TCoolBar* bar) : TCollection(&TCoolBand::Class), FCoolBar(bar) {}

TPersistent* TCoolBands::GetOwner() const { return FCoolBar; }

TCoolBand* TCoolBands::FindBand(const TControl* control) const {
  // A null control never matches, so empty bands are never found by this search.
  if (!control) return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Control() == control) return Items(i);
  return nullptr;
}

// The changed item is ignored, and the whole native bar is written again.
void TCoolBands::Update(TCollectionItem*) { FCoolBar->UpdateBands(); }

// ---- TCoolBar -----------------------------------------------------------------------------------

const TClass TCoolBar::Class = TClass::Define<TCoolBar, TToolWindow>(u"TCoolBar", [](auto& c) {
  using T = TCoolBar;
  c.Property(u"BandBorderStyle", &T::BandBorderStyle, &T::SetBandBorderStyle).Default(bsSingle);
  c.Property(u"Bands", &T::Bands, &T::SetBands);
  c.Property(u"BevelEdges", &T::BevelEdges, &T::SetBevelEdges).Default(TBevelEdges{beLeft, beTop, beRight, beBottom});
  c.Property(u"FixedOrder", &T::FixedOrder, &T::SetFixedOrder).Default(false);
  c.Property(u"Images", &T::Images, &T::SetImages);
  c.Property(u"ShowText", &T::ShowText, &T::SetShowText).Default(true);
  c.Property(u"Vertical", &T::Vertical, &T::SetVertical).Default(false);
  c.Property(u"OnChange", &T::OnChange);
  c.Inherited(u"Align").Default(alTop);
});

TCoolBar::TCoolBar(TComponent* owner)
    : TToolWindow(owner), FBands(std::make_unique<TCoolBands>(this)), FImageChangeLink(std::make_unique<TChangeLink>()) {
  FControlStyle = TControlStyle{csAcceptsControls, csClickEvents, csDoubleClicks, csSetCaption};
  FWidth = 150;
  FHeight = 75;
  FAlign = alTop;
  // Any change to the assigned image list reaches ImageListChange, which copies the list again and
  // rebuilds the bands.
  FImageChangeLink->SetOnChange(TNotifyEvent(this, &TCoolBar::ImageListChange));
}

TCoolBar::~TCoolBar() {
  if (FImages) {
    FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages->RemoveFreeNotification(this);
  }
  ++FUpdating;  // the bands go without writing the native bar again
  FBands.reset();
}

LRESULT TCoolBar::Send(UINT msg, WPARAM wp, LPARAM lp) const { return SendMessageW(HandleIfAllocated(), msg, wp, lp); }

TEdgeBorders TCoolBar::DrawnEdges() const {
  TEdgeBorders sides = EdgeBorders();
  for (TBevelEdge e : {beLeft, beTop, beRight, beBottom})
    if (FBevelEdges.Contains(e)) sides.Include(TEdgeBorder(int(e)));
  return sides;
}

void TCoolBar::CreateParams(TCreateParams& p) {
  TToolWindow::CreateParams(p);
  CreateSubClass(p, u"ReBarWindow32");
  // CCS_NOPARENTALIGN and CCS_NORESIZE leave the bar's position and size to the framework.
  // RBS_VARHEIGHT lets each row take the height of its own bands.
  p.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | RBS_VARHEIGHT | WS_CLIPCHILDREN;
  if (FVertical) p.Style |= CCS_VERT;
  if (FFixedOrder) p.Style |= RBS_FIXEDORDER;
  if (FBandBorderStyle == bsSingle) p.Style |= RBS_BANDBORDERS;
  if (UseRightToLeftAlignment()) p.ExStyle |= WS_EX_LAYOUTRTL;  // the bands run from the right
}

void TCoolBar::CreateWnd() {
  TToolWindow::CreateWnd();
  // The new window starts without bands, so they are inserted again. This also happens after each
  // RecreateWnd.
  UpdateBands();
}

void TCoolBar::Loaded() {
  TToolWindow::Loaded();
  // Controls assigned during loading were not parented then, so they are parented here, followed
  // by one rebuild.
  for (int i = 0; i < FBands->Count(); ++i)
    if (TWinControl* c = FBands->Items(i)->Control()) c->SetParent(this);
  UpdateBands();
}

void TCoolBar::UpdateBands() {
  if (!HandleAllocated() || ComponentState().Contains(csLoading) || FUpdating ||
      ComponentState().Contains(csDestroying))
    return;
  // FUpdating blocks re-entry while the bar is being rewritten. Every rebuild deletes all native
  // bands and inserts them again in collection order, so the native order always follows the
  // collection.
  ++FUpdating;
  TFinally done([this] { --FUpdating; });
  HWND h = HandleIfAllocated();
  while (SendMessageW(h, RB_GETBANDCOUNT, 0, 0) > 0) SendMessageW(h, RB_DELETEBAND, 0, 0);
  REBARINFO bar;
  bar.fMask = RBIM_IMAGELIST;
  bar.himl = FNativeImages ? FNativeImages->Handle() : nullptr;
  SendMessageW(h, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&bar));
  for (int i = 0; i < FBands->Count(); ++i) {
    TCoolBand* b = FBands->Items(i);
    REBARBANDINFOW n;
    n.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_IMAGE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    n.fStyle = (b->FBreak ? RBBS_BREAK : 0) | (b->FFixedSize ? RBBS_FIXEDSIZE | RBBS_NOGRIPPER : 0) |
               (b->FVisible ? 0 : RBBS_HIDDEN);
    // The String must outlive the RB_INSERTBANDW call, because lpText points into it.
    String text = FShowText ? b->FText : String();
    n.lpText = text.data();
    n.iImage = b->FImageIndex;
    // Only a control that is parented on this bar is given to the native band; otherwise the band
    // stays empty.
    n.hwndChild = b->FControl && b->FControl->Parent() == this ? b->FControl->Handle() : nullptr;
    int across = b->FControl ? (FVertical ? b->FControl->Height() : b->FControl->Width()) : 0;
    n.cxMinChild = UINT(std::max(b->FMinWidth, 0));
    n.cyMinChild = UINT(std::max(b->FMinHeight, 0));
    // A band with width 0 takes its control's extent along the bar. For example, a horizontal bar
    // with a 120-pixel-wide control gives cx 120.
    n.cx = UINT(b->FWidth > 0 ? b->FWidth : across);
    // The collection ID becomes the native id, which is how ReadBack finds the band again.
    n.wID = UINT(b->ID());
    SendMessageW(h, RB_INSERTBANDW, WPARAM(-1), reinterpret_cast<LPARAM>(&n));
  }
  if (AutoSize()) AdjustSize();
}

void TCoolBar::ReadBack() {
  HWND h = HandleIfAllocated();
  if (!h) return;
  // The EndUpdate guard is declared after the FUpdating guard, so it runs first. Any rebuild it
  // asks for therefore arrives while FUpdating is still raised, and the native bar, which already
  // shows the drag, is not rewritten.
  ++FUpdating;
  TFinally done([this] { --FUpdating; });
  FBands->BeginUpdate();
  TFinally ended([this] { FBands->EndUpdate(); });
  int n = int(SendMessageW(h, RB_GETBANDCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    REBARBANDINFOW info;
    info.fMask = RBBIM_ID | RBBIM_STYLE | RBBIM_SIZE;
    if (!SendMessageW(h, RB_GETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&info))) continue;
    // An id with no matching item is skipped.
    auto* b = static_cast<TCoolBand*>(FBands->FindItemID(int(info.wID)));
    if (!b) continue;
    // Walking the native positions in ascending order puts the bands in native order. For example,
    // native ids 3, 1, 2 move band 3 to index 0, then band 1 to index 1.
    b->SetIndex(std::min(i, FBands->Count() - 1));
    // The fields are set directly, so no change notification is raised.
    b->FBreak = info.fStyle & RBBS_BREAK;
    b->FWidth = int(info.cx);
  }
}

void TCoolBar::Change() {
  if (OnChange) OnChange(this);
}

bool TCoolBar::CanAutoSize(int& newWidth, int& newHeight) {
  if (!HandleAllocated()) return false;
  TRect client;
  vcl::GetClientRect(HandleIfAllocated(), &client);
  int bar = int(Send(RB_GETBARHEIGHT));
  // The non-client frame is added to the native bar height. For example, with a bar height of 52,
  // Height 56 and client height 52, the new height is 56. A vertical bar sizes its width instead.
  if (FVertical) newWidth = bar + (Width() - client.Width());
  else newHeight = bar + (Height() - client.Height());
  return true;
}

// Empty, so the framework never moves the bands' controls.
void TCoolBar::AlignControls(TControl*, TRect&) {}

void TCoolBar::SetImages(TCustomImageList* v) {
  if (!ReplaceImageList(FImages, v, FImageChangeLink.get(), this)) return;
  // The native bar receives its own copy of the list, made again whenever the list changes.
  FNativeImages = MakeNativeImageCopy(FImages);
  UpdateBands();
}

void TCoolBar::ImageListChange(TObject*) {
  FNativeImages = MakeNativeImageCopy(FImages);
  UpdateBands();
}

void TCoolBar::Notification(TComponent* component, TOperation operation) {
  TToolWindow::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) {
    FImages = nullptr;
    FNativeImages.reset();
    UpdateBands();
  }
  // FBands is null once the destructor has reset it.
  if (!FBands) return;
  for (int i = 0; i < FBands->Count(); ++i)
    if (FBands->Items(i)->FControl == component) {
      // Every band that holds the freed control becomes empty, with one rebuild for each such
      // band.
      FBands->Items(i)->FControl = nullptr;
      UpdateBands();
    }
}

void TCoolBar::SetShowText(bool v) {
  if (v == FShowText) return;
  FShowText = v;
  UpdateBands();
}

void TCoolBar::SetVertical(bool v) {
  if (v == FVertical) return;
  FVertical = v;
  // These style bits are read only when the window is created. The new window then gets its bands
  // back in CreateWnd.
  RecreateWnd();
}

void TCoolBar::SetFixedOrder(bool v) {
  if (v == FFixedOrder) return;
  FFixedOrder = v;
  RecreateWnd();
}

void TCoolBar::SetBandBorderStyle(TBorderStyle v) {
  if (v == FBandBorderStyle) return;
  FBandBorderStyle = v;
  RecreateWnd();
}

void TCoolBar::SetBevelEdges(TBevelEdges v) {
  if (v == FBevelEdges) return;
  FBevelEdges = v;
  // Bevel edges affect only the frame, so the window is not recreated.
  FrameChanged();
}

void TCoolBar::ChangeScale(int M, int D, bool isDpiChange) {
  TToolWindow::ChangeScale(M, D, isDpiChange);
  // Nothing is scaled for an unchanged density or for factors that are not positive. For example,
  // M 144 and D 96 scale a width of 100 to 150, and the setters then clamp the result.
  if (M == D || M <= 0 || D <= 0) return;
  FBands->BeginUpdate();
  TFinally done([this] { FBands->EndUpdate(); });
  for (int i = 0; i < FBands->Count(); ++i) {
    TCoolBand* b = FBands->Items(i);
    b->SetWidth(MulDiv(b->Width(), M, D));
    b->SetMinHeight(MulDiv(b->MinHeight(), M, D));
    b->SetMinWidth(MulDiv(b->MinWidth(), M, D));
  }
}

void TCoolBar::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
      if (hdr && hdr->code == RBN_LAYOUTCHANGED) {
        // The drag is written into the bands first, so OnChange already sees the new order.
        ReadBack();
        m.Result = 0;
        Change();  // may free the bar
        // The return comes right after Change because the bar may no longer exist.
        return;
      }
      if (hdr && hdr->code == RBN_HEIGHTCHANGE) {
        m.Result = 0;
        // An autosized bar follows the native height, which changes as rows are added or removed.
        if (AutoSize()) AdjustSize();
        return;
      }
      TToolWindow::Dispatch(m);
      return;
    }
    case CM_CONTROLCHANGE: {
      TToolWindow::Dispatch(m);
      // A control put on the bar gets a band of its own; one taken off leaves its band empty.
      auto* c = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(m.WParam));
      if (!c || !FBands || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
      TCoolBand* band = FBands->FindBand(c);
      // A non-zero LParam means the control was inserted. Add followed by SetControl parents the
      // control and rebuilds the bands.
      if (m.LParam && !band) {
        FBands->Add()->SetControl(c);
      } else if (!m.LParam && band) {
        // The removed control is not freed; its band just loses it.
        band->FControl = nullptr;
        UpdateBands();
      }
      return;
    }
    default: TToolWindow::Dispatch(m); return;
  }
}

void RegisterCoolBarClasses() {
  static std::once_flag once;
  // call_once makes the registration happen once, even if several threads call this function.
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterClasses({&TCoolBar::Class});
  });
}

}  // namespace vcl
