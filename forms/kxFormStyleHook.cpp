// TkxFormStyleHook: the engine's form hook (frame, system buttons, hit-testing, sizing) with the
// styled form's caption content added through the engine's seams.
#include "forms/kxFormStyleHook.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "controls/kxHint.h"
#include "draw/kxBitmapUtils.h"
#include "forms/kxStyledForm.h"
#include "host/graphics/CanvasBinding.h"
#include "host/access/Accessible.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Forms.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Screen.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

namespace {

int Round(double v) { return int(std::lround(v)); }

// Class names the hook is registered for, and the classes (for the unregistration).
std::set<String>& RegisteredNames() {
  static std::set<String> names;
  return names;
}
std::vector<const TClass*>& RegisteredClasses() {
  static std::vector<const TClass*> classes;
  return classes;
}

// The gap between the groups of caption objects at 100 %.
constexpr int kGroupGap = 5;
// A maximised window's frame hangs over its monitor by at most this much to be cut off.
constexpr int kMaxOverhang = 99;

}  // namespace

void RegisterFormStyleHook(const TClass* formClass) {
  if (!formClass || !RegisteredNames().insert(String(formClass->ClassName())).second) return;
  TStyleManager::RegisterStyleHook(*formClass, StyleHookClass<TkxFormStyleHook>());
  RegisteredClasses().push_back(formClass);
}

void StopHookRegistrations() {
  for (const TClass* c : RegisteredClasses()) TStyleManager::UnRegisterStyleHook(*c, StyleHookClass<TkxFormStyleHook>());
  RegisteredClasses().clear();
  RegisteredNames().clear();
}

TkxFormStyleHook::TkxFormStyleHook(TWinControl* form) : TFormStyleHook(form), TkxFormMenuBar(this) { UpdateMenuBar(); }

TkxFormStyleHook::~TkxFormStyleHook() {
  // The window keeps no shape of a style that no longer paints it.
  if (FRegionSet && IsWindow(Handle())) SetWindowRgn(Handle(), nullptr, true);
}

TkxStyledForm* TkxFormStyleHook::StyledForm() const {
  if (!FStyledForm) FStyledForm = FindStyledForm(Control());
  return FStyledForm;
}

int TkxFormStyleHook::BorderDpi() const {
  TkxStyledForm* s = StyledForm();
  // Drawn at the styled form's scale (round(s x 96)); the window's own density without one.
  return s ? Round(s->BorderScaleFactor() * 96) : int(GetDpiForWindow(Handle()));
}

void TkxFormStyleHook::AdjustFrameInfo(TStyledFrameInfo& info, String* text) const {
  TkxStyledForm* s = StyledForm();
  if (!s) return;
  info.Dpi = BorderDpi();
  if (!s->ShowIcon()) info.ShowIcon = false;
  // The caption text is drawn with the styled form's font and alignment around its objects.
  if (text) *text = std::move(info.Caption);
  info.Caption.clear();
}

TStyledFrameInfo TkxFormStyleHook::FrameInfo() const {
  TStyledFrameInfo info = TFormStyleHook::FrameInfo();
  if (!StyledForm()) return info;
  AdjustFrameInfo(info, nullptr);
  auto* self = const_cast<TkxFormStyleHook*>(this);
  // Drawn on its own (not through PaintNC), the caption gathers its frame itself.
  info.PaintCaptionBackground = [self](HDC dc, const TRect& caption) {
    TStyledFrameInfo own = self->TFormStyleHook::FrameInfo();
    String text;
    self->AdjustFrameInfo(own, &text);
    self->PaintCaption(dc, caption, own, text);
  };
  return info;
}

bool TkxFormStyleHook::ObjectsShown() const {
  TkxStyledForm* s = StyledForm();
  return s && (s->ShowButtons() || s->ShowTabs()) && !IsIconic(Handle());
}

void TkxFormStyleHook::PlaceObjects(TCanvas* canvas, int& L, int& R, int T, int captionHeight) {
  TkxStyledForm* s = StyledForm();
  const double sc = s->BorderScaleFactor();
  TkxNCButtonItems* buttons = s->Buttons();
  TkxNCTabItems* tabs = s->Tabs();
  // A bitmap to measure on only when the objects are not drawn.
  std::optional<TBitmap> measure;
  TCanvas* c = canvas ? canvas : measure.emplace().Canvas();
  auto useFont = [&](TFont* f) {
    c->Font()->Assign(f);
    c->Font()->SetHeight(Round(sc * f->Height()));
  };
  // Distances given at 100 %: the gaps between the groups, the objects' heights and margins.
  auto scaled = [&](int value) { return Round(sc * value); };
  // A group keeps a gap after it and the next one before it: the two together are rounded
  // once.
  const int groupGap = scaled(kGroupGap), groupGapBefore = scaled(2 * kGroupGap) - groupGap;
  // Heights from unbounded margins can fall below 1: such an object gets an empty rectangle.
  auto buttonHeight = [&](TkxNCButtonItem* b) {
    return b->Height() >= 1 ? scaled(b->Height()) : captionHeight - scaled(b->MarginTop()) - scaled(b->MarginBottom());
  };
  auto tabHeight = [&](TkxNCTabItem* t) { return t->Height() >= 1 ? scaled(t->Height()) : captionHeight - scaled(t->MarginTop()); };
  auto proposed = [&](int width, int h) { return width >= 1 ? Round(sc * width) : h; };
  // Drawn where the paint reaches (a hover repaints only its object).
  auto draw = [&](TkxNCObject* o) {
    if (canvas && RectVisible(canvas->Handle(), &o->ObjectRect)) o->Draw(canvas);
  };
  for (int i = 0; i < buttons->Count(); ++i) buttons->Items(i)->NCObject->ObjectRect = TRect();
  for (int i = 0; i < tabs->Count(); ++i) tabs->Items(i)->NCObject->ObjectRect = TRect();

  if (s->ShowButtons()) {
    useFont(s->ButtonFont());
    for (int i = 0; i < buttons->Count(); ++i) {
      TkxNCButtonItem* b = buttons->Items(i);
      TkxNCButtonObject* o = b->NCObject.get();
      if (!b->Visible()) {
        o->FMouseIn = false;
        continue;
      }
      if (b->Position() != kxbpRight) continue;
      const int h = buttonHeight(b);
      if (h < 1) continue;
      const int w = o->MeasureWidth(proposed(b->Width(), h), c);
      const int x = R - w - scaled(b->MarginRight());
      if (x < L) continue;
      o->ObjectRect = TRect(x, T + scaled(b->MarginTop()), x + w, T + scaled(b->MarginTop()) + h);
      R = x - scaled(b->MarginLeft());
      draw(o);
    }
    R -= groupGap;
  }
  if (s->ShowTabs() && s->TabsPosition() == kxtpRight) {
    useFont(s->TabFont());
    R -= groupGapBefore;
    for (int i = tabs->Count() - 1; i >= 0; --i) {
      TkxNCTabItem* t = tabs->Items(i);
      TkxNCTabObject* o = t->NCObject.get();
      if (!t->Visible()) continue;
      const int h = tabHeight(t);
      if (h < 1) continue;
      const int w = o->MeasureWidth(proposed(t->Width(), h), c);
      const int x = R - w;
      if (x < L) continue;
      o->ObjectRect = TRect(x, T + scaled(t->MarginTop()), x + w, T + scaled(t->MarginTop()) + h);
      R = x;
      draw(o);
    }
    R -= groupGap;
  }
  if (s->ShowButtons()) {
    useFont(s->ButtonFont());
    for (int i = 0; i < buttons->Count(); ++i) {
      TkxNCButtonItem* b = buttons->Items(i);
      TkxNCButtonObject* o = b->NCObject.get();
      if (!b->Visible() || b->Position() != kxbpLeft) continue;
      const int h = buttonHeight(b);
      if (h < 1) continue;
      const int w = o->MeasureWidth(proposed(b->Width(), h), c);
      const int x = L + scaled(b->MarginLeft());
      if (x + w > R) continue;
      o->ObjectRect = TRect(x, T + scaled(b->MarginTop()), x + w, T + scaled(b->MarginTop()) + h);
      L = x + w + scaled(b->MarginRight());
      draw(o);
    }
    L += groupGap;
  }
  if (s->ShowTabs() && s->TabsPosition() == kxtpLeft) {
    useFont(s->TabFont());
    L += groupGapBefore;
    for (int i = 0; i < tabs->Count(); ++i) {
      TkxNCTabItem* t = tabs->Items(i);
      TkxNCTabObject* o = t->NCObject.get();
      if (!t->Visible()) continue;
      const int h = tabHeight(t);
      if (h < 1) continue;
      const int w = o->MeasureWidth(proposed(t->Width(), h), c);
      if (L + w > R) continue;
      o->ObjectRect = TRect(L, T + scaled(t->MarginTop()), L + w, T + scaled(t->MarginTop()) + h);
      L += w;
      draw(o);
    }
    L += groupGap;
  }
}

bool TkxFormStyleHook::LayoutCaptionObjects() {
  TkxStyledForm* s = StyledForm();
  if (!s || !BorderFollowsStyle()) return false;
  TStyledFrameInfo info = TFormStyleHook::FrameInfo();
  AdjustFrameInfo(info, nullptr);
  TStyledFrameLayout l = GetStyledFrameLayout(StyleServices(), info);
  int L = l.Text.Left, R = l.Text.Right;
  if (ObjectsShown()) PlaceObjects(nullptr, L, R, l.CaptionElement.Top, l.CaptionElement.Height());
  return true;
}

void TkxFormStyleHook::PaintCaption(HDC dc, const TRect& caption, const TStyledFrameInfo& info,
                                    const String& text) {
  TkxStyledForm* s = StyledForm();
  if (!s) return;
  TCustomStyleServices* style = StyleServices();
  const double sc = s->BorderScaleFactor();
  TStyledFrameLayout l = GetStyledFrameLayout(style, info);
  TSize z;
  FStyledCaptionHeight = style->GetElementSize(nullptr, GetElementDetails(info.ToolWindow ? twSmallCaptionActive
                                                                                           : twCaptionActive),
                                               esActual, z, 96)
                             ? z.cy
                             : l.Metrics.Top;
  TCanvas canvas;
  TCanvasBinding bind(&canvas, dc);
  // The wallpaper inside its margins (the inactive one when the form is inactive and it has one).
  if (TkxCustomImageCollection* wp = s->CaptionWallpapers()) {
    const int index = !FormActive() && s->CaptionWallpaperInActiveIndex() >= 0 ? s->CaptionWallpaperInActiveIndex()
                                                                                : s->CaptionWallpaperIndex();
    TRect r(caption.Left + s->CaptionWallpaperLeftMargin(), caption.Top + s->CaptionWallpaperTopMargin(),
            caption.Right - s->CaptionWallpaperRightMargin(), caption.Bottom - s->CaptionWallpaperBottomMargin());
    if (!r.IsEmpty() && wp->IsIndexAvailable(index)) {
      TSavedCanvasDC saved(&canvas);
      IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
      wp->Draw(&canvas, r, index, sc);
    }
  }
  FCaptionRect = l.Text;
  int L = l.Text.Left, R = l.Text.Right;
  if (ObjectsShown()) {
    TSavedCanvasDC saved(&canvas);
    PlaceObjects(&canvas, L, R, caption.Top, caption.Height());
  }
  // The caption text in what the objects leave.
  TRect tr(L, caption.Top, R, caption.Bottom);
  if (text.empty() || R <= L || !RectVisible(dc, &tr)) return;
  TSavedCanvasDC saved(&canvas);
  canvas.Font()->Assign(s->CaptionFont());
  canvas.Font()->SetHeight(Round(sc * s->CaptionFont()->Height()));
  canvas.Font()->SetColor(StyledCaptionTextColor(style, FormActive(), info.ToolWindow));
  canvas.Brush()->SetStyle(bsClear);
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  switch (s->CaptionAlignment()) {
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    default: flags |= DT_LEFT; break;
  }
  TCustomForm* f = Form();
  flags = DrawTextBiDiFlags(flags, f && f->BiDiMode() == bdRightToLeft);
  HDC text_dc = canvas.Handle();  // font and colour selected
  SetBkMode(text_dc, TRANSPARENT);
  DrawTextW(text_dc, text.c_str(), int(text.size()), &tr, flags);
}

LRESULT TkxFormStyleHook::HitTest(TPoint screen) const {
  LRESULT hit = MenuBarContains(screen) ? LRESULT(HTMENU) : TFormStyleHook::HitTest(screen);
  TkxStyledForm* s = StyledForm();
  if (!s) return hit;
  TRect wr;
  GetWindowRect(Handle(), &wr);
  const TPoint p = screen - wr.TopLeft();
  if (ObjectsShown() && s->ObjectAtPoint(p)) hit = HTCAPTION;
  if (s->OnHitTest) s->OnHitTest(p, hit);
  return hit;
}

void TkxFormStyleHook::ReserveBelowCaption(const TRect& window, TRect& client) {
  ReserveMenuBar(window, client);
}

void TkxFormStyleHook::PaintNC(TCanvas& canvas) {
  // A maximised MDI child's frame lies outside its MDI client: there is nothing to see.
  if (IsZoomedMDIChild(Handle())) return;
  if (!StyledForm()) {
    TFormStyleHook::PaintNC(canvas);
    PaintMenuBar(canvas);
    return;
  }
  // The frame is gathered once for the paint (window text, icon, styles) and handed to the
  // caption's content.
  HDC dc = canvas.Handle();
  TStyledFrameInfo info = TFormStyleHook::FrameInfo();
  String text;
  AdjustFrameInfo(info, &text);
  struct TCaptionPaint {
    TkxFormStyleHook* Hook;
    const TStyledFrameInfo* Info;
    const String* Text;
  } paint{this, &info, &text};
  info.PaintCaptionBackground = [p = &paint](HDC dc, const TRect& caption) {
    p->Hook->PaintCaption(dc, caption, *p->Info, *p->Text);
  };
  DrawStyledFrame(dc, StyleServices(), info);
  DrawStyledScrollBars(dc, Handle(), StyleServices());
  PaintMenuBar(canvas);
}

TPoint TkxFormStyleHook::WindowPoint(LPARAM screenPoint) const {
  TRect wr;
  GetWindowRect(Handle(), &wr);
  return LParamToPoint(screenPoint) - wr.TopLeft();
}

void TkxFormStyleHook::ForgetObject(const TkxNCObject* o) {
  if (FActiveNCObject == o) FActiveNCObject = nullptr;
  if (FOldNCObject == o) FOldNCObject = nullptr;
  if (FCapturedNCObject == o) {
    FCapturedNCObject = nullptr;
    if (GetCapture() == Handle()) ReleaseCapture();
  }
}

void TkxFormStyleHook::ForgetStyledForm() {
  if (FCapturedNCObject && GetCapture() == Handle()) ReleaseCapture();
  FStyledForm = nullptr;
  FActiveNCObject = FOldNCObject = FCapturedNCObject = nullptr;
}

void TkxFormStyleHook::MouseLeave() {
  TFormStyleHook::MouseLeave();
  TkxStyledForm* s = StyledForm();
  if (FActiveNCObject && s && s->IsObjectVisible(FActiveNCObject) && s->IsObjectEnabled(FActiveNCObject))
    FActiveNCObject->MouseLeave();
  FActiveNCObject = FOldNCObject = FCapturedNCObject = nullptr;
}

void TkxFormStyleHook::UpdateRegion() {
  TCustomForm* f = Form();
  if (!f || !IsWindow(Handle()) || FChangeSizeCalled) return;
  TFlagScope busy(FChangeSizeCalled);
  const bool mdiChild = IsMDIChildWindow(Handle());
  if (!HasStyledWindowFrame(Handle())) {
    // A borderless MDI child out of maximise is cut to its rectangle; other borderless forms
    // have no shape of their own.
    TRect wr;
    GetWindowRect(Handle(), &wr);
    const bool cut = mdiChild && !IsZoomed(Handle());
    if (cut || FRegionSet) SetWindowRgn(Handle(), cut ? CreateRectRgn(0, 0, wr.Width(), wr.Height()) : nullptr, true);
    FRegionSet = cut;
    return;
  }
  if (!IsZoomed(Handle()) || mdiChild) {
    // A maximised MDI child shows none of its frame: it needs no shape.
    if (IsZoomed(Handle())) {
      if (FRegionSet) SetWindowRgn(Handle(), nullptr, true);
      FRegionSet = false;
      return;
    }
    // Outside maximise the window takes the shape of its style's frame (rounded corners, say).
    HRGN shape = StyledFrameRegion(StyleServices(), FrameInfo());
    if (shape || FRegionSet) SetWindowRgn(Handle(), shape, true);
    FRegionSet = shape != nullptr;
    return;
  }
  // A maximised top-level window hangs over its monitor by its frame: up to kMaxOverhang pixels
  // of that are cut off on each side, so the frame does not show on a neighbouring monitor.
  TRect wr;
  GetWindowRect(Handle(), &wr);
  TMonitor* m = Screen->MonitorFromWindow(Handle());
  if (!m) return;
  const TRect work = m->WorkareaRect();
  TRect keep(0, 0, wr.Width(), wr.Height());
  if (work.Left - wr.Left > 0 && work.Left - wr.Left <= kMaxOverhang) keep.Left = work.Left - wr.Left;
  if (work.Top - wr.Top > 0 && work.Top - wr.Top <= kMaxOverhang) keep.Top = work.Top - wr.Top;
  if (wr.Right - work.Right > 0 && wr.Right - work.Right <= kMaxOverhang) keep.Right -= wr.Right - work.Right;
  if (wr.Bottom - work.Bottom > 0 && wr.Bottom - work.Bottom <= kMaxOverhang) keep.Bottom -= wr.Bottom - work.Bottom;
  SetWindowRgn(Handle(), CreateRectRgn(keep.Left, keep.Top, keep.Right, keep.Bottom), true);
  FRegionSet = true;
}

void TkxFormStyleHook::WndProc(TMessage& msg) {
  MDIFrameMessage(msg);
  // The menu bar first: it is carried with or without a styled form.
  if (BorderFollowsStyle() && MenuBarMessage(msg)) return;
  TkxStyledForm* s = StyledForm();
  if (!s || !BorderFollowsStyle()) {
    if (msg.Msg == WM_SIZE || msg.Msg == CM_STYLECHANGED) {
      if (s && !HasStyledWindowFrame(Handle()) && IsMDIChildWindow(Handle())) {
        // A borderless MDI child keeps a plain rectangular shape.
        TFormStyleHook::WndProc(msg);
        UpdateRegion();
        return;
      }
      // A shape of the styled frame goes with it.
      if (FRegionSet) {
        SetWindowRgn(Handle(), nullptr, true);
        FRegionSet = false;
      }
    }
    TFormStyleHook::WndProc(msg);
    return;
  }
  HWND h = Handle();
  switch (msg.Msg) {
    case WM_NCMOUSEMOVE: {
      TkxNCObject* o = ObjectsShown() ? s->ObjectAtPoint(WindowPoint(msg.LParam)) : nullptr;
      if (o != FActiveNCObject) {
        FOldNCObject = FActiveNCObject;
        FActiveNCObject = o;
        if (FOldNCObject && s->IsObjectEnabled(FOldNCObject)) FOldNCObject->MouseLeave();
        FOldNCObject = nullptr;
        if (FActiveNCObject && s->IsObjectEnabled(FActiveNCObject)) {
          const TPoint p = WindowPoint(msg.LParam);
          FActiveNCObject->MouseEnter();
          if (FActiveNCObject) FActiveNCObject->MouseMove(p.X, p.Y);
        }
      } else if (o && s->IsObjectEnabled(o)) {
        const TPoint p = WindowPoint(msg.LParam);
        o->MouseMove(p.X, p.Y);
      }
      break;  // the system buttons and the mouse tracking go on
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      TkxNCObject* o = ObjectsShown() ? s->ObjectAtPoint(WindowPoint(msg.LParam)) : nullptr;
      if (!o) break;  // caption, borders and system buttons: the engine's hook
      // A press on an object captures the mouse and focuses the form; a double click is a
      // second press (the window does not maximise).
      if (TkxHint* hint = s->HintComponent()) hint->HideHint();
      FActiveNCObject = FCapturedNCObject = o;
      SetCapture(h);
      if (GetActiveWindow() != h) SetActiveWindow(h);
      if (FCapturedNCObject && s->IsObjectEnabled(o)) {
        const TPoint p = WindowPoint(msg.LParam);
        o->MouseDown(p.X, p.Y);
      }
      msg.Result = 0;
      SetHandled(true);
      return;
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: {
      if (!FCapturedNCObject) break;
      TPoint screen = LParamToPoint(msg.LParam);
      if (msg.Msg == WM_LBUTTONUP) ClientToScreen(h, &screen);
      const TPoint p = screen - [&] {
        TRect wr;
        GetWindowRect(h, &wr);
        return wr.TopLeft();
      }();
      TkxNCObject* captured = FCapturedNCObject;
      FCapturedNCObject = nullptr;
      if (GetCapture() == h) ReleaseCapture();
      if (s->ObjectAtPoint(p) == captured && s->IsObjectEnabled(captured)) captured->MouseUp(p.X, p.Y);
      msg.Result = 0;
      SetHandled(true);
      return;
    }
    case WM_MOUSEMOVE:
      if (FCapturedNCObject) {
        msg.Result = 0;
        SetHandled(true);
        return;
      }
      break;
    case WM_CAPTURECHANGED:
      FCapturedNCObject = nullptr;
      break;
    case WM_NCRBUTTONDOWN:
      if (TkxHint* hint = s->HintComponent()) hint->HideHint();
      break;
    case WM_NCACTIVATE:
      if (FActiveNCObject && s->IsObjectVisible(FActiveNCObject)) FActiveNCObject->FMouseIn = false;
      break;
    case WM_SIZE:
    case CM_STYLECHANGED:  // another style has another shape
      TFormStyleHook::WndProc(msg);
      UpdateRegion();
      return;
    case WM_GETOBJECT:
      if (msg.LParam == OBJID_KXINFO && msg.WParam && (ObjectsShown() || (BorderFollowsStyle() && MenuBar()))) {
        CallDefaultProc(msg);  // the form's own description first
        auto& info = *reinterpret_cast<TAccessibleInfo*>(msg.WParam);
        if (BorderFollowsStyle()) DescribeMenuBar(info);
        if (ObjectsShown()) DescribeCaptionObjects(info);
        SetHandled(true);
        return;
      }
      break;
    default: break;
  }
  TFormStyleHook::WndProc(msg);
}

namespace {
// Presses a caption object as the mouse does, at its centre (left of a split button's arrow).
void PressObject(TkxNCObject* o, int width) {
  const TPoint p{o->ObjectRect.Left + width / 2, o->ObjectRect.Top + o->ObjectRect.Height() / 2};
  o->MouseDown(p.X, p.Y);
  o->MouseUp(p.X, p.Y);
}
}  // namespace

void TkxFormStyleHook::DescribeCaptionObjects(TAccessibleInfo& info) {
  TkxStyledForm* s = StyledForm();
  TRect window;
  GetWindowRect(Handle(), &window);
  const TAccStates hidden = info.States & STATE_SYSTEM_INVISIBLE;
  auto place = [&](TAccessibleInfo& e, const TkxNCObject* o) {
    e.States |= STATE_KX_VISIBLE | hidden;
    e.Bounds = o->ObjectRect.Offsetted(window.Left, window.Top);
    if (o->ObjectRect.IsEmpty()) e.States |= STATE_SYSTEM_OFFSCREEN;  // did not fit
    if (!s->IsObjectEnabled(o)) e.States |= STATE_SYSTEM_UNAVAILABLE;
  };
  for (int i = 0; s->ShowButtons() && i < s->Buttons()->Count(); ++i) {
    TkxNCButtonItem* b = s->Buttons()->Items(i);
    TkxNCButtonObject* o = b->NCObject.get();
    if (!o || !s->IsObjectVisible(o)) continue;
    TAccessibleInfo& e = info.AddChild(ROLE_SYSTEM_PUSHBUTTON, StripHotkey(b->Caption().empty() ? b->Hint() : b->Caption()));
    e.Id = TkxStyledForm::CaptionButtonId(i);
    place(e, o);
    if (b->GroupIndex() > 0) e.States |= STATE_KX_CHECKABLE;
    if (b->Down()) e.States |= STATE_SYSTEM_PRESSED;
    if (o->HasDropDown()) e.States |= STATE_SYSTEM_HASPOPUP;
    if (!s->IsObjectEnabled(o)) continue;
    // Found again by its place when pressed: a handler may have changed the buttons meanwhile.
    e.AddAction(b->GroupIndex() > 0 ? ACC_ACTION_TOGGLE : ACC_ACTION_PRESS, [this, i] {
      TkxStyledForm* f = StyledForm();
      if (!f || i >= f->Buttons()->Count()) return;
      if (TkxNCButtonObject* n = f->Buttons()->Items(i)->NCObject.get())
        PressObject(n, n->ObjectRect.Width() - (n->ButtonItem->SplitButton() ? n->SplitPartWidth() : 0));
    });
  }
  if (!s->ShowTabs() || !s->Tabs()->Count()) return;
  TAccessibleInfo& list = info.AddChild(ROLE_SYSTEM_PAGETABLIST, {});
  list.States = STATE_KX_VISIBLE | hidden;
  for (int i = 0; i < s->Tabs()->Count(); ++i) {
    TkxNCTabItem* t = s->Tabs()->Items(i);
    TkxNCTabObject* o = t->NCObject.get();
    if (!o || !s->IsObjectVisible(o)) continue;
    TAccessibleInfo& e = list.AddChild(ROLE_SYSTEM_PAGETAB, StripHotkey(t->Caption()));
    e.Id = TkxStyledForm::CaptionTabId(i);
    place(e, o);
    list.Bounds = TRect::Union(list.Bounds, e.Bounds);
    e.States |= STATE_SYSTEM_SELECTABLE;
    if (o->IsActive()) e.States |= STATE_SYSTEM_SELECTED;
    if (!s->IsObjectEnabled(o)) continue;
    e.AddAction(ACC_ACTION_SELECT, [this, i] {
      TkxStyledForm* f = StyledForm();
      if (!f || i >= f->Tabs()->Count()) return;
      if (TkxNCTabObject* n = f->Tabs()->Items(i)->NCObject.get()) PressObject(n, n->ObjectRect.Width());
    });
  }
}

}  // namespace kx
