// The frame bar's behaviour: items and their header buttons, the layout with its sliding passes
// (each presented, paced on the backend clock), frames made, kept or freed on request, the
// adapter's erase, the wheel, keyboard, enabling and scaling, and the class metadata.
#include "advanced/kxFrameBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "advanced/kxPageRules.h"
#include "controls/kxScrollingStyleHooks.h"
#include "draw/kxStyleUtils.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/Gdi.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/ImgList.h"
#include "host/themes/ControlStyleHooks.h"
#include "host/themes/StyleManager.h"
#include "host/win/Pacing.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// The slide: steps of a layout, and the pause after each presented step.
constexpr int kSlideSteps = 6;
// Pause in milliseconds after each presented step except the last; with six steps a slide runs
// seven passes and sleeps six times, about 90 ms plus drawing.
constexpr DWORD kSlidePause = 15;

// Counts a frame that is opening as open, so callers treat kxfsFrameOpenAction like
// kxfsFrameOpened; closing and closed frames are not open.
bool IsOpenState(TkxFrameState s) { return s == kxfsFrameOpened || s == kxfsFrameOpenAction; }

// Redrawing of the bar off for one pass; on again (and everything invalidated) on every way
// out, so a raising handler never leaves the bar unpainted. Only a showing window is switched:
// switching redrawing on would show a hidden one.
class TPassRedraw {
 public:
  // Keeps the bar's life token so the later calls can tell whether the bar was freed during the
  // pass and then leave it alone.
  explicit TPassRedraw(TkxFrameBar* bar) : FBar(bar), FLife(bar->LifeToken()) {
    if (bar->HandleAllocated() && IsWindowVisible(bar->Handle())) {
      SendMessageW(bar->Handle(), WM_SETREDRAW, 0, 0);
      FOff = true;
    }
  }
  TPassRedraw(const TPassRedraw&) = delete;
  TPassRedraw& operator=(const TPassRedraw&) = delete;
  // Reached with FOff still set only when Close did not run, as on an early return or an
  // exception: redrawing comes back on and the bar, its children and its frame are invalidated and
  // erased.
  ~TPassRedraw() {
    if (!FOff || FLife.expired() || !FBar->HandleAllocated()) return;
    SendMessageW(FBar->Handle(), WM_SETREDRAW, 1, 0);
    RedrawWindow(FBar->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
  // The normal end: redrawing on and the whole bar redrawn now.
  void Close() {
    // Clearing FOff here means the destructor does nothing afterwards, and a second Close is a
    // no-op.
    if (!std::exchange(FOff, false) || FLife.expired() || !FBar->HandleAllocated()) return;
    SendMessageW(FBar->Handle(), WM_SETREDRAW, 1, 0);
    FBar->FullRedraw();
  }

 private:
  TkxFrameBar* FBar;
  std::weak_ptr<bool> FLife;
  bool FOff = false;
};

}  // namespace

// ---- TkxFrameAdapter -------------------------------------------------------------------------

TkxFrameAdapter::TkxFrameAdapter(TComponent* owner) : TComponent(owner) {
  // The adapter hooks only a frame that is its owner and is not being designed; otherwise FFrame
  // stays null and every message path does nothing.
  FFrame = dynamic_cast<TCustomFrame*>(owner);
  if (!FFrame || FFrame->ComponentState().Contains(csDesigning)) {
    FFrame = nullptr;
    return;
  }
  FOwnerComponent = owner;
  // The frame's previous window method is kept so other messages are passed on to it and so the
  // destructor can put it back.
  OldWindowProc = FFrame->WindowProc();
  FFrame->SetWindowProc(TWndMethod(this, &TkxFrameAdapter::FrameWndProc));
}

// Restores the frame's window method only when the frame's owner is not being destroyed.
TkxFrameAdapter::~TkxFrameAdapter() {
  // Freed with its frame, the frame's control part is gone already: nothing to restore.
  if (FFrame && !FOwnerComponent->ComponentState().Contains(csDestroying))
    FFrame->SetWindowProc(OldWindowProc);
}

void TkxFrameAdapter::FrameWndProc(TMessage& m) {
  // For WM_ERASEBKGND the WParam is the device context to paint on; the bar's image is drawn into
  // it and a Result of 1 tells Windows the background is erased, so the saved method is not
  // called.
  if (m.Msg == WM_ERASEBKGND && m.WParam && !ControlStyleServices(FFrame)->Enabled()) {
    // Without themes the frame shows what lies beneath it: the bar's background.
    TCanvas canvas;
    TCanvasBinding bound(&canvas, reinterpret_cast<HDC>(m.WParam));
    DrawParentImage(FFrame, &canvas);
    m.Result = 1;
    return;
  }
  // Every other message goes to the saved window method; with none kept the message is dropped.
  if (OldWindowProc) OldWindowProc(m);
}

// ---- TkxFrameBarItem -------------------------------------------------------------------------

TkxFrameBarItem::TkxFrameBarItem(TCollection* collection) : TCollectionItem(collection) {
  // An item in a collection of another type finds no bar and stays without a button.
  auto* items = dynamic_cast<TkxFrameBarItems*>(collection);
  TkxFrameBar* bar = items ? items->FrameBar() : nullptr;
  // Only the bar's own items have buttons (a copy of them refers to the same bar).
  if (bar && bar->Items() == items && !bar->Destroying()) {
    // FBar is set only here, so items of any other collection keep it null and their setters skip
    // all work on the bar.
    FBar = bar;
    FrameButton = new TkxFrameBarItemButton(bar, this);
  }
}

// When the bar is being destroyed, its own destructor has already detached buttons and frames, so
// the item does nothing.
TkxFrameBarItem::~TkxFrameBarItem() {
  TkxFrameBar* bar = FBar;
  if (!bar || bar->Destroying()) return;
  // The button's back pointer is cleared before deletion so the button's destructor does not write
  // into this item.
  if (TkxFrameBarItemButton* button = std::exchange(FrameButton, nullptr)) {
    button->FrameItem = nullptr;
    button->SetParent(nullptr);
    delete button;
  }
  // The frame's focus is moved away and its free notification removed before deletion, so
  // Notification is not called for a frame the item is already dropping.
  if (TCustomFrame* frame = std::exchange(Frame, nullptr)) {
    FrameAdapter = nullptr;
    bar->ReleaseFrameFocus(frame);
    frame->RemoveFreeNotification(bar);
    delete frame;
  }
  // The item has left the collection: the others close up.
  bar->AdjustControls(true);
}

TkxFrameBar* TkxFrameBarItem::FrameBar() const { return FBar; }

// Only the caption, the image index and the visibility are copied, each through its setter so the
// header button follows; events, Enabled and FreezeState are left as they are.
void TkxFrameBarItem::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TkxFrameBarItem*>(source);
  if (!other) {
    TCollectionItem::Assign(source);
    return;
  }
  SetCaption(other->FCaption);
  SetImageIndex(other->FImageIndex);
  SetVisible(other->FVisible);
}

// The header order is the layout order, so a moved item lays the bar out again.
void TkxFrameBarItem::SetIndex(int value) {
  if (value == Index()) return;
  TCollectionItem::SetIndex(value);
  if (FBar) FBar->AdjustControls(true);
}

void TkxFrameBarItem::SetCaption(const String& value) {
  FCaption = value;
  if (FrameButton) FrameButton->SetCaption(value);
}

// Hiding unparents the header button and hides the frame; layout skips items whose FVisible is
// false.
void TkxFrameBarItem::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  if (!FBar) return;
  if (FrameButton) FrameButton->SetParent(value ? FBar : nullptr);
  if (!value && Frame) {
    // The frame of a hidden item goes out of sight with its header.
    FBar->ReleaseFrameFocus(Frame);
    Frame->SetVisible(false);
  }
  FBar->AdjustControls(true);
}

void TkxFrameBarItem::SetImageIndex(int value) {
  FImageIndex = value;
  if (FrameButton) FrameButton->SetImageIndex(value);
}

// The header is enabled only when both the item and the bar are; for example FEnabled true on a
// disabled bar gives a disabled button. CMEnabledChanged applies the same rule when the bar
// changes.
void TkxFrameBarItem::SetEnabled(bool value) {
  FEnabled = value;
  if (FrameButton) FrameButton->SetEnabled(value && (!FBar || FBar->Enabled()));
}

// Every header click, from the mouse or from KeyDown, reaches the bar through here.
void TkxFrameBarItem::ButtonClicked(TObject*) {
  if (FBar) FBar->ItemClick(this);
}

// ---- TkxFrameBarItems ------------------------------------------------------------------------

TkxFrameBarItems::TkxFrameBarItems(TkxFrameBar* bar)
    : TCollection(&TkxFrameBarItem::Class), FFrameBar(bar) {}

// The bar is the collection's owner for the streaming and designer paths.
TPersistent* TkxFrameBarItems::GetOwner() const { return FFrameBar; }

TkxFrameBarItem* TkxFrameBarItems::Items(int index) const {
  return static_cast<TkxFrameBarItem*>(TCollection::Items(index));
}

// Only the bar's own collection makes a change lay the bar out again.
void TkxFrameBarItems::Update(TCollectionItem*) {
  if (FFrameBar && FFrameBar->Items() == this) FFrameBar->AdjustControls(true);
}

// ---- TkxFrameBarItemButton -------------------------------------------------------------------

TkxFrameBarItemButton::TkxFrameBarItemButton(TkxFrameBar* bar, TkxFrameBarItem* item)
    : TkxButton(bar), FrameBar(bar), FrameItem(item) {
  // The header takes the bar's button settings once at creation; later changes reach it through
  // the ForEachButton setters.
  SetTransparentBackground(bar->FButtonTransparentBackground);
  SetParentFont(false);
  Font()->Assign(bar->FButtonFont.get());
  SetSpacing(bar->FButtonSpacing);
  SetMargin(bar->FButtonMargin);
  SetImages(bar->FButtonImages);
  SetAnimation(bar->FButtonAnimation);
  // The bar's two button styles map to the button's style kinds: the header section style to
  // kxbsHeaderSection, anything else to kxbsPushButton.
  SetStyleKind(bar->FButtonStyle == kxbbHeaderSection ? kxbsHeaderSection : kxbsPushButton);
  // A header never takes the focus: the bar moves its own focus rectangle across them.
  SetCanFocused(false);
  // The click goes to the item, which passes itself on to the bar's ItemClick.
  SetOnClick(TNotifyEvent(item, &TkxFrameBarItem::ButtonClicked));
  // A header of a hidden item stays unparented until the item is shown.
  if (item->Visible()) SetParent(bar);
}

// The item's pointer is cleared only when it still refers to this button; the bar lays out again
// unless it is being destroyed.
TkxFrameBarItemButton::~TkxFrameBarItemButton() {
  if (FrameItem && FrameItem->FrameButton == this) FrameItem->FrameButton = nullptr;
  if (FrameBar && !FrameBar->Destroying()) FrameBar->AdjustControls(true);
}

// The focus rectangle is drawn only on the header whose index is the bar's focused header and only
// while the bar has the focus.
void TkxFrameBarItemButton::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  TkxButton::DrawControl(canvas, state);
  if (!FrameBar || !FrameItem || FrameBar->FocusedHeader() != FrameItem->Index() ||
      !FrameBar->Focused())
    return;
  TRect r(0, 0, Width(), Height());
  // The inset scales with density but never drops below 2 pixels: 3 at 96 pixels per inch, 6 at
  // 192.
  const int inset = std::max(2, MulDiv(3, CurrentPPI(), 96));
  r.Inflate(-inset, -inset);
  canvas->Font()->SetColor(ColorToStyleColor(clBtnText, this));
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clWhite);
  canvas->DrawFocusRect(r);
}

// ---- TkxFrameBar: construction ---------------------------------------------------------------

TkxFrameBar::TkxFrameBar(TComponent* owner)
    : TkxScrollBox(owner), FButtonFont(std::make_unique<TFont>()) {
  // The bar keeps its own vertical range; the base still scrolls as if it managed it.
  SetAutoScroll(false);
  // With AutoScroll off, the bar sets the vertical range itself after each layout (y plus the
  // bottom margin).
  FIgnoreAutoScroll = true;
  HorzScrollBar()->SetVisible(false);
  // One scroll line moves one header height.
  VertScrollBar()->SetIncrement(FButtonHeight);
  // The pixels per inch are set before the copy so the button font's height is read at the bar's
  // density.
  FButtonFont->SetPixelsPerInch(CurrentPPI());
  FButtonFont->Assign(Font());
  // Any change to ButtonFont is copied into every header by ButtonFontChanged.
  FButtonFont->SetOnChange(TNotifyEvent(this, &TkxFrameBar::ButtonFontChanged));
  FItems = std::make_unique<TkxFrameBarItems>(this);
}

TkxFrameBar::~TkxFrameBar() {
  // FDestroying is set first so the item and button destructors triggered below skip layout, and
  // the reset expires every weak copy of the life token held by passes and handlers still on the
  // stack.
  FDestroying = true;
  FLife.reset();
  // Frames stay with their owners; headers go now, while the bar can still be told.
  for (int i = 0; i < FItems->Count(); ++i) {
    TkxFrameBarItem* item = FItems->Items(i);
    if (item->Frame) item->Frame->RemoveFreeNotification(this);
    if (item->FrameAdapter) item->FrameAdapter->RemoveFreeNotification(this);
    item->Frame = nullptr;
    item->FrameAdapter = nullptr;
    if (TkxFrameBarItemButton* button = std::exchange(item->FrameButton, nullptr)) {
      // Both back pointers are cleared so the button's destructor neither touches the item nor
      // asks for a layout.
      button->FrameBar = nullptr;
      button->FrameItem = nullptr;
      delete button;
    }
  }
  // Freeing the items runs their destructors, which see Destroying and return at once.
  FItems.reset();
}

// True from the start of the bar's own destructor as well as while the component is being
// destroyed.
bool TkxFrameBar::Destroying() const {
  return FDestroying || ComponentState().Contains(csDestroying);
}
bool TkxFrameBar::Loading() const { return ComponentState().Contains(csLoading); }
bool TkxFrameBar::Designing() const { return ComponentState().Contains(csDesigning); }

// Null for a negative or too large index and when the items are gone, so callers can pass -1 or a
// stale index.
TkxFrameBarItem* TkxFrameBar::ItemAt(int index) const {
  return FItems && index >= 0 && index < FItems->Count() ? FItems->Items(index) : nullptr;
}

// A 2-pixel margin on every side; Layout starts at y = 2 and adds 2 to the range for the same
// margin.
TRect TkxFrameBar::LayoutArea() const {
  TRect r = ClientRect();
  r.Inflate(-2, -2);
  return r;
}

// ---- TkxFrameBar: opening and closing --------------------------------------------------------

void TkxFrameBar::RaiseAfterSlide(int shownId, const std::vector<int>& closedIds) {
  // Items are found again by ID because each handler may delete items or free the bar; OnFrameShow
  // is raised only if the shown item actually reached kxfsFrameOpened.
  std::weak_ptr<bool> life = FLife;
  if (shownId >= 0)
    if (auto* item = static_cast<TkxFrameBarItem*>(FItems->FindItemID(shownId));
        item && item->FrameState == kxfsFrameOpened && item->FOnFrameShow) {
      // The handler is copied before the call so the handler may reassign the event while it runs.
      TNotifyEvent e = item->FOnFrameShow;
      e(item);
    }
  for (int id : closedIds) {
    // A close handler may free the bar, so the life token is checked before each one.
    if (life.expired()) return;
    auto* item = static_cast<TkxFrameBarItem*>(FItems->FindItemID(id));
    if (item && item->FOnFrameClose) {
      TNotifyEvent e = item->FOnFrameClose;
      e(item);
    }
  }
}

// A click in the designer changes nothing.
void TkxFrameBar::ItemClick(TkxFrameBarItem* item) {
  if (Designing()) return;
  std::weak_ptr<bool> life = FLife;
  const int id = item->ID();
  auto find = [&] {
    return life.expired() ? nullptr : static_cast<TkxFrameBarItem*>(FItems->FindItemID(id));
  };
  if (item->FOnClick) {
    TNotifyEvent e = item->FOnClick;
    // OnClick gets the header button as its sender; the item is then found again by ID and the
    // click ends if it was deleted or the bar freed.
    e(item->FrameButton);
    if (!(item = find())) return;
  }
  // A frozen item keeps its state, though OnClick has already been raised.
  if (item->FFreezeState) return;
  std::vector<int> closed;
  // Recorded before the state changes so OnFrameShow can be limited to a frame this click opened.
  const bool wasClosed = item->FrameState == kxfsFrameClosed;
  // Raises OnFrameChanging; it returns false only when the handler freed the bar or deleted the
  // item, so the handler cannot otherwise stop the change.
  auto changing = [&] {
    if (!FOnFrameChanging) return true;
    TkxOnFrameChangeEvent e = FOnFrameChanging;
    e(this, item);
    return (item = find()) != nullptr;
  };
  switch (item->FrameState) {
    case kxfsFrameClosed:
      // The opening state is set before OnFrameChanging so the handler already sees the item as
      // opening.
      item->FrameState = kxfsFrameOpenAction;
      if (!changing()) return;
      // Without CanOpenAll, every other fully opened item starts closing and its ID is kept for
      // OnFrameClose; items still opening are left alone.
      if (!FCanOpenAll)
        for (int i = 0; i < FItems->Count(); ++i)
          if (TkxFrameBarItem* other = FItems->Items(i);
              other != item && other->FrameState == kxfsFrameOpened) {
            other->FrameState = kxfsFrameCloseAction;
            closed.push_back(other->ID());
          }
      break;
    case kxfsFrameOpened:
      if (!changing()) return;
      // The state is checked again because the handler may have changed it; without CanCloseAll a
      // click leaves an open frame open.
      if (FCanCloseAll && item->FrameState == kxfsFrameOpened) {
        item->FrameState = kxfsFrameCloseAction;
        closed.push_back(id);
      }
      break;
    // An item in kxfsFrameOpenAction or kxfsFrameCloseAction ignores the click until its slide
    // ends.
    default: return;  // sliding already
  }
  // The slide runs here, so the show and close events come only after the frames have moved.
  AdjustControls(true);
  if (life.expired()) return;
  // OnFrameShow only for a frame this click opened (one kept open is not shown again).
  RaiseAfterSlide(wasClosed ? id : -1, closed);
}

// The active index is set even when the frame is already open.
void TkxFrameBar::OpenFrame(int index) {
  TkxFrameBarItem* item = ItemAt(index);
  if (!item) return;
  FActiveFrameIndex = index;
  // An open frame stays as it is: no slide replayed, no events.
  if (IsOpenState(item->FrameState)) return;
  std::vector<int> closed;
  item->FrameState = kxfsFrameOpenAction;
  // Without CanOpenAll, everything open or opening slides closed and the target is set opened at
  // once, so it appears in full in the first pass; with CanOpenAll it slides open like a click.
  if (!FCanOpenAll) {
    for (int i = 0; i < FItems->Count(); ++i)
      if (TkxFrameBarItem* other = FItems->Items(i);
          other != item && IsOpenState(other->FrameState)) {
        other->FrameState = kxfsFrameCloseAction;
        closed.push_back(other->ID());
      }
    // Shown at once while the others slide closed.
    item->FrameState = kxfsFrameOpened;
  }
  const int id = item->ID();
  std::weak_ptr<bool> life = FLife;
  AdjustControls(true);
  // No events are raised while the form loads.
  if (!life.expired() && !Loading()) RaiseAfterSlide(id, closed);
}

void TkxFrameBar::CloseFrame(int index) {
  TkxFrameBarItem* item = ItemAt(index);
  // Only a frame that is open or opening can be closed.
  if (!item || !IsOpenState(item->FrameState)) return;
  item->FrameState = kxfsFrameCloseAction;
  const int id = item->ID();
  std::weak_ptr<bool> life = FLife;
  AdjustControls(true);
  if (!life.expired() && !Loading()) RaiseAfterSlide(-1, {id});
}

// Ignores CanOpenAll and raises no events; each closed or closing item starts opening.
void TkxFrameBar::OpenAllFrames() {
  for (int i = 0; i < FItems->Count(); ++i)
    if (TkxFrameBarItem* item = FItems->Items(i); !IsOpenState(item->FrameState))
      item->FrameState = kxfsFrameOpenAction;
  AdjustControls(true);
}

// Raises no events; the frames slide closed together in one layout.
void TkxFrameBar::CloseAllFrames() {
  for (int i = 0; i < FItems->Count(); ++i)
    if (TkxFrameBarItem* item = FItems->Items(i); IsOpenState(item->FrameState))
      item->FrameState = kxfsFrameCloseAction;
  AdjustControls(true);
}

// A valid index opens that frame; any other value, -1 included, only clears the active index.
void TkxFrameBar::SetActiveFrameIndex(int value) {
  if (ItemAt(value)) OpenFrame(value);
  else FActiveFrameIndex = -1;
}

// ---- TkxFrameBar: the layout -----------------------------------------------------------------

void TkxFrameBar::AdjustControls(bool ACanAnimate) {
  // Empty: no active frame and no scroll range.
  if (!FItems || Destroying()) return;
  if (FItems->Count() == 0) {
    FActiveFrameIndex = -1;
    VertScrollBar()->SetRange(0);
    return;
  }
  // While reading or hidden the stored index stays; the layout comes in Loaded or on showing.
  if (ComponentState().Contains(csReading) || Loading() || !Visible()) return;
  // A request made from a handler during a layout is kept: 2 for animated, 1 for not, the larger
  // winning, so a later unanimated request does not downgrade a pending animated one.
  if (FAdjusting) {
    // A handler asked for a layout during one: run once, when this one ends.
    FPendingLayout = std::max(FPendingLayout, ACanAnimate ? 2 : 1);
    return;
  }
  // Nothing is laid out while the collection is inside an update.
  if (FItems->UpdateCount() > 0) return;
  std::weak_ptr<bool> life = FLife;
  Layout(ACanAnimate);
  // Pending requests run one after another until handlers stop asking or the bar goes away.
  while (!life.expired() && !Destroying() && FPendingLayout > 0) {
    const bool animate = FPendingLayout == 2;
    FPendingLayout = 0;
    Layout(animate);
  }
}

// Places each header and frame top to bottom, running extra passes when something slides so each
// step is presented, and raises the frame handlers through ShowFrame and DestroyFrame.
void TkxFrameBar::Layout(bool canAnimate) {
  std::weak_ptr<bool> life = FLife;
  bool moving = false;
  // Something moves when any visible item is opening or closing.
  for (int i = 0; i < FItems->Count(); ++i)
    if (TkxFrameBarItem* item = FItems->Items(i); item->FVisible &&
        (item->FrameState == kxfsFrameOpenAction || item->FrameState == kxfsFrameCloseAction))
      moving = true;
  // Passes are shown only when something slides on a bar that shows.
  const int n = FAnimation && canAnimate && moving && !Designing() && !Loading() &&
                        HandleAllocated() && IsWindowVisible(Handle())
                    ? kSlideSteps
                    : 0;
  const TRect area = LayoutArea();
  const int width = std::max(0, area.Width());
  int y = 2;
  int openedId = -1, openedTop = 0;
  {
    // FCanChange lets ShowFrame raise OnFrameChange at most once in this layout.
    FAdjusting = true;
    FCanChange = true;
    // Restored on every way out: a raising handler leaves a bar that still lays out.
    struct TRestore {
      TkxFrameBar* Bar;
      std::weak_ptr<bool> Life;
      ~TRestore() {
        if (Life.expired()) return;
        Bar->FAdjusting = false;
        Bar->FCanChange = false;
      }
    } restore{this, life};
    VertScrollBar()->SetIncrement(FButtonHeight);
    // Passes run from 0 to n inclusive: seven passes for six steps, one pass when n is 0.
    for (int p = 0; p <= n; ++p) {
      // Each pass has its own redraw guard, so redrawing is off while the pass moves controls.
      TPassRedraw redraw(this);
      y = 2;
      for (int i = 0; i < FItems->Count(); ++i) {
        TkxFrameBarItem* item = FItems->Items(i);
        if (!item->FVisible || !item->FrameButton) continue;
        const int id = item->ID();
        // Handlers may delete items, free frames or the bar: items are found again by index.
        auto same = [&] {
          if (life.expired() || Destroying()) return false;
          item = ItemAt(i);
          return item && item->ID() == id;
        };
        // Positions are computed in content coordinates and shifted by the scroll position, which
        // is read per item since handlers may scroll.
        const int s = VertScrollBar()->Position();
        TkxFrameBarItemButton* button = item->FrameButton;
        if (button->Parent() != this) button->SetParent(this);
        button->SetBounds(area.Left, y - s, width, FButtonHeight);
        const int top = y;
        y += FButtonHeight;
        // The frame's height is taken only in pass 0 so all steps of one slide divide the same
        // full height.
        if (p == 0 && item->Frame) item->FrameHeight = item->Frame->Height();
        int h = item->FrameHeight;
        const bool opening = item->FrameState == kxfsFrameOpenAction;
        // Without animation, an opening item with no known height goes straight to the opened
        // case; opening stays true so it still counts as just opened.
        if (item->FrameState == kxfsFrameOpenAction && h == 0 && !FAnimation)
          item->FrameState = kxfsFrameOpened;
        switch (item->FrameState) {
          case kxfsFrameClosed:
            // A closed item loses any frame the destroy handler lets go; a frame the handler keeps
            // is only hidden.
            if (FActiveFrameIndex == i) FActiveFrameIndex = -1;
            if (item->Frame) {
              DestroyFrame(i);
              if (!same()) return;
              if (item->Frame) {
                ReleaseFrameFocus(item->Frame);
                item->Frame->SetVisible(false);
              }
            }
            item->FrameHeight = 0;
            h = 0;
            break;
          case kxfsFrameOpened: {
            FActiveFrameIndex = i;
            const bool shown = ShowFrame(i, y - s, true, h, width);
            if (!same()) return;
            // No frame could be shown or made: the item is closed.
            if (!shown) {
              item->FrameState = kxfsFrameClosed;
            } else if (opening) {
              openedId = id;
              openedTop = top;
            }
            // ShowFrame sets FrameHeight for a frame it just made, so the local height is
            // refreshed.
            if (h == 0) h = item->FrameHeight;
            break;
          }
          case kxfsFrameCloseAction:
            // The visible height shrinks by equal steps: with FrameHeight 120 and n = 6, pass 0
            // shows 120, pass 3 shows 60, pass 5 shows 20; with n = 0 the frame is destroyed at
            // once.
            h = n > 0 ? int(std::lround(double(h) / n * (n - p))) : 0;
            if (p == n) {
              DestroyFrame(i);
              if (!same()) return;
              item->FrameState = kxfsFrameClosed;
              if (FActiveFrameIndex == i) FActiveFrameIndex = -1;
              if (item->Frame) {
                ReleaseFrameFocus(item->Frame);
                item->Frame->SetVisible(false);
              }
              h = 0;
            } else {
              // Intermediate passes show only the bottom part of the frame.
              ShowFrame(i, y - s, false, h, width);
              if (!same()) return;
            }
            break;
          case kxfsFrameOpenAction: {
            // The visible height grows: with 120 and n = 6, pass 0 shows 0, pass 3 shows 60, the
            // last pass the frame's full height; a frame made in pass 0 shows at 0 and the
            // FrameHeight set then feeds the next passes.
            if (p == n) h = item->Frame ? item->Frame->Height() : 0;
            else if (n > 0) h = int(std::lround(double(h) / n * p));
            const bool shown = ShowFrame(i, y - s, p == n, h, width);
            if (!same()) return;
            if (!shown) {
              // No frame to open: the item is closed again and takes later clicks.
              item->FrameState = kxfsFrameClosed;
              h = 0;
            } else if (p == n) {
              item->FrameState = kxfsFrameOpened;
              FActiveFrameIndex = i;
              openedId = id;
              openedTop = top;
              h = item->FrameHeight;
            }
            break;
          }
        }
        // Only frames that are not closed add their height; a closed item takes its header height
        // alone.
        if (item->Frame && item->FrameState != kxfsFrameClosed) {
          if (item->Frame->Parent() != this) item->Frame->SetParent(this);
          // A fully opened frame gets its whole window back.
          if (item->FrameState == kxfsFrameOpened && item->Frame->HandleAllocated())
            SetWindowRgn(item->Frame->Handle(), nullptr, true);
          y += h;
        }
      }
      // The normal end redraws the bar now; the guard's destructor covers the early returns.
      redraw.Close();
      // Each step is presented and paced only when sliding, and only while the bar has a window.
      if (n > 0 && !life.expired() && HandleAllocated()) {
        // Each step shows on its own; the last one is followed by no pause.
        PresentWindow(Handle());
        if (p < n) Sleep(kSlidePause);
      }
    }
  }
  if (life.expired() || Destroying()) return;
  // The scroll range is the content height plus the bottom margin.
  VertScrollBar()->SetRange(y + 2);
  UpdateWidths();
  // A frame opened low in the bar is scrolled into view, its header kept in sight.
  if (openedId >= 0 && HandleAllocated()) {
    const int s = VertScrollBar()->Position();
    const auto* item = static_cast<TkxFrameBarItem*>(FItems->FindItemID(openedId));
    const int bottom = openedTop + FButtonHeight + (item ? item->FrameHeight : 0) + 2;
    if (bottom - s > ClientHeight())
      VertScrollBar()->SetPosition(std::min(openedTop - 2, bottom - ClientHeight()));
  }
  if (HandleAllocated() && IsWindowVisible(Handle())) Invalidate();
}

// Shows the item's frame with its bottom h rows visible below a header ending at client y, making
// it through OnFrameCreate when the item has none; false means no frame or the item was lost
// during a handler.
bool TkxFrameBar::ShowFrame(int index, int y, bool full, int h, int width) {
  TkxFrameBarItem* item = ItemAt(index);
  if (!item) return false;
  if (!item->Frame && !Designing() && item->FOnFrameCreate) {
    std::weak_ptr<bool> life = FLife;
    const int id = item->ID();
    TCustomFrame* frame = nullptr;
    TkxCreateFrameEvent create = item->FOnFrameCreate;
    try {
      // An exception from the handler closes the item again, if it still exists, and goes on to
      // the caller.
      create(item, frame);
    } catch (...) {
      // No frame: the item is closed again, and the error goes on to the caller.
      if (!life.expired())
        if (TkxFrameBarItem* again = ItemAt(index); again && again->ID() == id)
          again->FrameState = kxfsFrameClosed;
      throw;
    }
    if (life.expired()) return false;
    item = ItemAt(index);
    // If after the handler the item is gone, was replaced or already has a frame, false is
    // returned.
    if (!item || item->ID() != id || item->Frame) return false;
    if (frame) {
      item->Frame = frame;
      frame->FreeNotification(this);
      // The adapter is owned by the frame and freed with it; free notifications on both let
      // Notification clear the item's pointers.
      item->FrameAdapter = new TkxFrameAdapter(frame);
      item->FrameAdapter->FreeNotification(this);
      // FCanChange is only set during Layout, so frames made there raise OnFrameChange once per
      // layout at most.
      if (FCanChange) {
        // At most once per layout.
        FCanChange = false;
        if (FOnFrameChange) {
          TkxOnFrameChangeEvent e = FOnFrameChange;
          e(this, item);
          if (life.expired()) return false;
          item = ItemAt(index);
          if (!item || item->ID() != id) return false;
        }
      }
    }
  }
  TCustomFrame* frame = item->Frame;
  if (!frame) return false;
  // Parented first: a frame made at another density is scaled to the bar's on the way.
  if (frame->Parent() != this) frame->SetParent(this);
  // FrameHeight holds the frame's full height and stays once set.
  if (item->FrameHeight == 0) item->FrameHeight = frame->Height();
  const int fh = item->FrameHeight;
  if (full) h = fh;
  // A partial height is kept between 0 and the full height.
  h = std::clamp(h, 0, fh);
  // Slides out from under its header: only its bottom h rows show.
  frame->SetBounds(LayoutArea().Left, y + h - fh, width, fh);
  // The region needs a window, so one is made when either the frame or the bar already has a
  // handle.
  if (frame->HandleAllocated() || HandleAllocated()) {
    frame->HandleNeeded();
    // After SetWindowRgn the system owns the region; no region means the whole frame shows.
    SetWindowRgn(frame->Handle(), h >= fh ? nullptr : CreateRectRgn(0, fh - h, width, fh), true);
  }
  // A frame at height 0 is hidden, its focus moved away first.
  if (h > 0) {
    frame->SetVisible(true);
  } else {
    ReleaseFrameFocus(frame);
    frame->SetVisible(false);
  }
  return true;
}

// The destroy handler may keep the frame by clearing canDestroy, or free it itself; FrameHeight is
// reset either way unless the bar or item was lost.
void TkxFrameBar::DestroyFrame(int index) {
  TkxFrameBarItem* item = ItemAt(index);
  if (!item) return;
  if (TCustomFrame* frame = item->Frame) {
    bool canDestroy = true;
    if (item->FOnFrameDestroy) {
      std::weak_ptr<bool> life = FLife;
      const int id = item->ID();
      // The handler gets a copy, so changing it does not change which frame is checked below.
      TCustomFrame* asked = frame;
      TkxFrameDestroyEvent e = item->FOnFrameDestroy;
      e(item, asked, canDestroy);
      if (life.expired()) return;
      item = ItemAt(index);
      if (!item || item->ID() != id) return;
    }
    // Only a frame that is alive and still the item's (the handler may have freed it).
    if (canDestroy && item->Frame == frame) {
      ReleaseFrameFocus(frame);
      item->Frame = nullptr;
      item->FrameAdapter = nullptr;
      frame->RemoveFreeNotification(this);
      delete frame;
    }
  }
  item->FrameHeight = 0;
}

// Changes only widths, keeping each header's and frame's top and height; used after a layout and
// on resize.
void TkxFrameBar::UpdateWidths() {
  const TRect area = LayoutArea();
  const int width = std::max(0, area.Width());
  for (int i = 0; i < FItems->Count(); ++i) {
    TkxFrameBarItem* item = FItems->Items(i);
    if (!item->FVisible) continue;
    if (TkxFrameBarItemButton* b = item->FrameButton; b && b->Parent() == this)
      b->SetBounds(area.Left, b->Top(), width, b->Height());
    if (TCustomFrame* f = item->Frame; f && f->Parent() == this && f->Width() != width)
      f->SetBounds(area.Left, f->Top(), width, f->Height());
  }
}

// Acts only when the focus is inside the frame.
void TkxFrameBar::ReleaseFrameFocus(TCustomFrame* frame) {
  if (!frame || !FocusInPage(frame)) return;
  // To the bar when it takes the focus, else to the form.
  ReleasePageFocus(this, frame, TabStop() ? kxpftContainer : kxpftForm);
}

// ---- TkxFrameBar: properties ------------------------------------------------------------------

template <class F>
void TkxFrameBar::ForEachButton(F f) {
  if (!FItems) return;
  for (int i = 0; i < FItems->Count(); ++i)
    if (TkxFrameBarItemButton* b = FItems->Items(i)->FrameButton) f(b);
}

// Assign fires the font's OnChange, which copies the font into every header.
void TkxFrameBar::SetButtonFont(TFont* value) { FButtonFont->Assign(value); }

void TkxFrameBar::ButtonFontChanged(TObject*) {
  ForEachButton([&](TkxFrameBarItemButton* b) { b->Font()->Assign(FButtonFont.get()); });
}

// The free notification moves with the image list so Notification can clear it when the list is
// freed.
void TkxFrameBar::SetButtonImages(TCustomImageList* value) {
  if (FButtonImages == value) return;
  if (FButtonImages) FButtonImages->RemoveFreeNotification(this);
  FButtonImages = value;
  if (value) value->FreeNotification(this);
  ForEachButton([&](TkxFrameBarItemButton* b) { b->SetImages(value); });
}

void TkxFrameBar::SetButtonSpacing(int value) {
  FButtonSpacing = value;
  ForEachButton([&](TkxFrameBarItemButton* b) { b->SetSpacing(value); });
}

void TkxFrameBar::SetButtonMargin(int value) {
  FButtonMargin = value;
  ForEachButton([&](TkxFrameBarItemButton* b) { b->SetMargin(value); });
}

// Clamped first, so 0 or a negative value becomes 1.
void TkxFrameBar::SetButonHeight(int value) {
  // A height of 0 or less would turn the geometry inside out.
  value = std::max(1, value);
  if (FButtonHeight == value) return;
  FButtonHeight = value;
  VertScrollBar()->SetIncrement(value);
  // During loading the layout waits for Loaded.
  if (!Loading()) AdjustControls(false);
}

void TkxFrameBar::SetButtonStyle(TkxbbButtonStyle value) {
  FButtonStyle = value;
  const TkxButtonStyleKind kind = value == kxbbHeaderSection ? kxbsHeaderSection : kxbsPushButton;
  ForEachButton([&](TkxFrameBarItemButton* b) { b->SetStyleKind(kind); });
}

void TkxFrameBar::SetButtonTransparentBackground(bool value) {
  FButtonTransparentBackground = value;
  ForEachButton([&](TkxFrameBarItemButton* b) { b->SetTransparentBackground(value); });
}

void TkxFrameBar::SetButtonAnimation(bool value) {
  FButtonAnimation = value;
  ForEachButton([&](TkxFrameBarItemButton* b) { b->SetAnimation(value); });
}

// ---- TkxFrameBar: messages -------------------------------------------------------------------

void TkxFrameBar::Loaded() {
  // The stored properties are in place, so the layout, skipped while loading, runs now.
  TkxScrollBox::Loaded();
  AdjustControls(true);
}

// A freed image list is cleared from every header; a freed frame or adapter is dropped from its
// item.
void TkxFrameBar::Notification(TComponent* component, TOperation operation) {
  TkxScrollBox::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FButtonImages) {
    FButtonImages = nullptr;
    ForEachButton([](TkxFrameBarItemButton* b) { b->SetImages(nullptr); });
  }
  if (!FItems) return;
  for (int i = 0; i < FItems->Count(); ++i) {
    TkxFrameBarItem* item = FItems->Items(i);
    // The adapter is freed with its frame, so only the pointer is cleared.
    if (item->FrameAdapter == component) item->FrameAdapter = nullptr;
    if (item->Frame == component) {
      // Freed elsewhere: the item forgets it and is closed.
      item->Frame = nullptr;
      item->FrameAdapter = nullptr;
      item->FrameHeight = 0;
      item->FrameState = kxfsFrameClosed;
      if (FActiveFrameIndex == i) FActiveFrameIndex = -1;
    }
  }
}

// With M 144 and D 96 a header height of 25 becomes 38 and FScalePercent 100 becomes 150.
void TkxFrameBar::ChangeScale(int M, int D, bool isDpiChange) {
  // The host scales the headers (and their fonts) first; the bar's own font is scaled after
  // and copied over, so each header's font is scaled once.
  TkxScrollBox::ChangeScale(M, D, isDpiChange);
  // Equal or invalid factors leave the bar's own sizes unchanged.
  if (M == D || M <= 0 || D <= 0) return;
  FScalePercent = MulDiv(FScalePercent, M, D);
  FButtonHeight = std::max(1, MulDiv(FButtonHeight, M, D));
  // Measured in the bar's new pixels, as the headers' fonts are: copies keep their height.
  if (isDpiChange) FButtonFont->SetPixelsPerInch(CurrentPPI());
  // The font change is copied into every header through ButtonFontChanged.
  FButtonFont->SetHeight(MulDiv(FButtonFont->Height(), M, D));
  // Laid out once at the new scale, so the headers meet edge to edge.
  if (!Loading()) AdjustControls(false);
}

void TkxFrameBar::WndProc(TMessage& m) {
  if (m.Msg == WM_GETDLGCODE) {
    TkxScrollBox::WndProc(m);
    // Asks for arrows and all keys so Up, Down, Space and Enter reach KeyDown instead of the
    // dialog navigation.
    m.Result |= DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    return;
  }
  TkxScrollBox::WndProc(m);
  // On focus changes the focused header repaints so its focus rectangle appears or goes; on
  // gaining focus without a valid header, the next eligible one after the stored index is chosen.
  if (m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS) {
    if (m.Msg == WM_SETFOCUS && !ItemAt(FFocusedHeader)) MoveFocusedHeader(1);
    if (TkxFrameBarItem* item = ItemAt(FFocusedHeader); item && item->FrameButton)
      item->FrameButton->Invalidate();
  }
}

void TkxFrameBar::WMMouseWheel(TMessage& m) {
  // Through the scroll box's notch accumulator, one header height per notch.
  VertScrollBar()->SetIncrement(FButtonHeight);
  TkxScrollBox::WMMouseWheel(m);
}

void TkxFrameBar::WMSize(TMessage& m) {
  TkxScrollBox::WMSize(m);
  // Skipped during a layout, which updates the widths itself at its end.
  if (FItems && !FAdjusting) UpdateWidths();
}

// Headers follow both the item's and the bar's Enabled; frames follow the bar's alone.
void TkxFrameBar::CMEnabledChanged(TMessage& m) {
  TkxScrollBox::CMEnabledChanged(m);
  if (!FItems) return;
  for (int i = 0; i < FItems->Count(); ++i) {
    TkxFrameBarItem* item = FItems->Items(i);
    if (item->FrameButton) item->FrameButton->SetEnabled(item->FEnabled && Enabled());
    if (item->Frame) item->Frame->SetEnabled(Enabled());
  }
}

void TkxFrameBar::CMVisibleChanged(TMessage& m) {
  TkxScrollBox::CMVisibleChanged(m);
  // A layout skipped while hidden runs on showing, without a slide.
  if (Visible()) AdjustControls(false);
}

// Steps by `step` from the focused header to the next visible, enabled item with a header, without
// wrapping; with none the focus stays where it is.
void TkxFrameBar::MoveFocusedHeader(int step) {
  if (!FItems) return;
  const int count = FItems->Count();
  for (int i = FFocusedHeader + step; i >= 0 && i < count; i += step) {
    TkxFrameBarItem* item = FItems->Items(i);
    if (item->FVisible && item->FEnabled && item->FrameButton) {
      TkxFrameBarItem* old = ItemAt(FFocusedHeader);
      FFocusedHeader = i;
      if (old && old->FrameButton) old->FrameButton->Invalidate();
      item->FrameButton->Invalidate();
      // The header comes into view.
      const int s = VertScrollBar()->Position();
      // Top is in client coordinates, so adding the position gives content coordinates, with the
      // 2-pixel margin; at position 100 a header at Top -10 gives 88, and the bar scrolls to 88.
      const int top = item->FrameButton->Top() + s - 2;
      const int bottom = item->FrameButton->Top() + s + FButtonHeight + 2;
      if (top < s) VertScrollBar()->SetPosition(top);
      else if (bottom - s > ClientHeight()) VertScrollBar()->SetPosition(bottom - ClientHeight());
      return;
    }
  }
}

// The base runs first; a handled key is set to 0 so it goes no further.
void TkxFrameBar::KeyDown(Word& key, TShiftState shift) {
  TkxScrollBox::KeyDown(key, shift);
  switch (key) {
    case VK_UP: MoveFocusedHeader(-1); key = 0; break;
    case VK_DOWN: MoveFocusedHeader(1); key = 0; break;
    case VK_SPACE:
    case VK_RETURN:
      if (TkxFrameBarItem* item = ItemAt(FFocusedHeader); item && item->FrameButton) {
        key = 0;
        // Goes through the same click path as the mouse, ending in ItemClick.
        item->FrameButton->ButtonClick();
      }
      break;
    default: break;
  }
}

// ---- class metadata --------------------------------------------------------------------------

const TClass TkxFrameAdapter::Class =
    TClass::Define<TkxFrameAdapter, TComponent>(u"TkxFrameAdapter");

const TClass TkxFrameBarItem::Class =
    TClass::Define<TkxFrameBarItem, TCollectionItem>(u"TkxFrameBarItem", [](auto& c) {
      using T = TkxFrameBarItem;
      c.Property(u"Caption", &T::Caption, &T::SetCaption);
      c.Property(u"Visible", &T::Visible, &T::SetVisible).Default(true);
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(true);
      c.Property(u"FreezeState", &T::FreezeState, &T::SetFreezeState).Default(false);
      c.Property(u"OnFrameCreate", &T::FOnFrameCreate);
      c.Property(u"OnFrameDestroy", &T::FOnFrameDestroy);
      c.Property(u"OnFrameShow", &T::FOnFrameShow);
      c.Property(u"OnFrameClose", &T::FOnFrameClose);
      c.Property(u"OnClick", &T::FOnClick);
    });

const TClass TkxFrameBarItems::Class =
    TClass::Define<TkxFrameBarItems, TCollection>(u"TkxFrameBarItems");

const TClass TkxFrameBarItemButton::Class =
    TClass::Define<TkxFrameBarItemButton, TkxButton>(u"TkxFrameBarItemButton");

const TClass TkxFrameBar::Class =
    TClass::Define<TkxFrameBar, TkxScrollBox>(u"TkxFrameBar", [](auto& c) {
      using T = TkxFrameBar;
      // Before ActiveFrameIndex, so a stored index finds its items.
      c.Property(u"Items", &T::Items, &T::SetItems);
      // Streamed after Items, so a stored index finds its item.
      c.Property(u"ActiveFrameIndex", &T::ActiveFrameIndex, &T::SetActiveFrameIndex).Default(-1);
      c.Property(u"Animation", &T::Animation, &T::SetAnimation).Default(true);
      c.Property(u"ButtonFont", &T::ButtonFont, &T::SetButtonFont);
      c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
      c.Property(u"ButtonSpacing", &T::ButtonSpacing, &T::SetButtonSpacing).Default(5);
      c.Property(u"ButtonMargin", &T::ButtonMargin, &T::SetButtonMargin).Default(10);
      // The property is stored under this name, matching its getter and setter.
      c.Property(u"ButonHeight", &T::ButonHeight, &T::SetButonHeight).Default(25);
      c.Property(u"ButtonStyle", &T::ButtonStyle, &T::SetButtonStyle).Default(kxbbPushButton);
      c.Property(u"ButtonTransparentBackground", &T::ButtonTransparentBackground,
                 &T::SetButtonTransparentBackground)
          .Default(false);
      c.Property(u"ButtonAnimation", &T::ButtonAnimation, &T::SetButtonAnimation).Default(false);
      c.Property(u"CanCloseAll", &T::CanCloseAll, &T::SetCanCloseAll).Default(true);
      c.Property(u"CanOpenAll", &T::CanOpenAll, &T::SetCanOpenAll).Default(true);
      c.Property(u"OnFrameChange", &T::FOnFrameChange);
      c.Property(u"OnFrameChanging", &T::FOnFrameChanging);
    });

void RegisterFrameBarClasses() {
  // The static local runs the registration once, the first time this is called; the kx control
  // classes are registered first.
  static const bool done = [] {
    RegisterKxControlClasses();
    RegisterClasses({&TkxFrameBar::Class, &TkxFrameAdapter::Class});
    return true;
  }();
  (void)done;
}

}  // namespace kx
