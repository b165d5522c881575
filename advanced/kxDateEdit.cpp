// TkxDateEdit: the text and the calendar's date kept in step, the drop-down (placement, the
// keys while it shows, accepting and cancelling) and the focus and outside-click rules.
#include "advanced/kxDateEdit.h"

#include "advanced/kxDateText.h"
#include "advanced/kxPopupMouseHook.h"
#include "controls/kxAccessPopup.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Screen.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

namespace {
// The calendar's range: years 1 .. 9999.
const TDateTime kFirstDate = EncodeDate(1, 1, 1);
const TDateTime kLastDate = EncodeDate(9999, 12, 31);
}  // namespace

TkxDateEdit::TkxDateEdit(TComponent* owner) : TkxCustomEdit(owner) {
  SetEditMask(DateMaskText(FBlanksChar));
  FMonthCalendar = new TkxPopupMonthCalendar(this);
  if (!ComponentState().Contains(csDesigning)) FMonthCalendar->SetParent(this);
  FMonthCalendar->SetVisible(false);
  FMonthCalendar->SetOnNumberClick(TNotifyEvent(this, &TkxDateEdit::CalendarNumberClick));
  FMonthCalendar->SetOnMouseUp(TMouseEvent(this, &TkxDateEdit::CalendarMouseUp));
  FMonthCalendar->SetDate(0);
  SetOnRightButtonClick(TNotifyEvent(this, &TkxDateEdit::ButtonClick));
  RightButton()->SetShowEllipses(true);
  RightButton()->SetVisible(true);
}

TkxDateEdit::~TkxDateEdit() {
  // Never left registered: the hook would send to freed memory.
  RemovePopupMouseHook(this);
}

// ---- properties ------------------------------------------------------------------------------------

void TkxDateEdit::SetBlanksChar(Char value) {
  // A digit or the separator as the blank would read back as part of the date: such a blank
  // (a description saved under a locale with another separator) keeps the one in force.
  if (value < u' ' || (value >= u'0' && value <= u'9') || value == FormatSettings().DateSeparator)
    return;
  FBlanksChar = value;
  SetEditMask(DateMaskText(FBlanksChar));
}

TDate TkxDateEdit::Date() const { return FMonthCalendar->Date(); }

void TkxDateEdit::SetDate(TDate value) {
  FMonthCalendar->SetDate(value);
  {
    // The calendar's date is the one in force (held within years 1 .. 9999).
    TFlagScope writing(StopCheck);
    if (!ComponentState().Contains(csLoading) || FTodayDefault)
      SetText(DateToText(FMonthCalendar->Date()));
  }
  RaiseDateChange();
}

void TkxDateEdit::SetTodayDefault(bool value) {
  FTodayDefault = value;
  if (value) SetDate(Now());
}

void TkxDateEdit::SetCalendarWallpapers(TkxCustomImageCollection* value) {
  if (FCalendarWallpapers == value) return;
  if (FCalendarWallpapers) FCalendarWallpapers->RemoveFreeNotification(this);
  FCalendarWallpapers = value;
  if (value) value->FreeNotification(this);
}

void TkxDateEdit::Notification(TComponent* component, TOperation operation) {
  TkxCustomEdit::Notification(component, operation);
  if (operation == opRemove && component == FCalendarWallpapers) {
    FCalendarWallpapers = nullptr;
    if (FMonthCalendar) FMonthCalendar->SetWallpapers(nullptr);
  }
}

void TkxDateEdit::Loaded() {
  TkxCustomEdit::Loaded();
  // The locale or the blank character may have changed since the constructor.
  SetEditMask(DateMaskText(FBlanksChar));
  if (FTodayDefault) SetDate(Now());
  else if (Date() != 0) WriteDateText();
}

// ---- text and date -----------------------------------------------------------------------------------

String TkxDateEdit::DateToText(TDateTime date) const {
  // No date shows the empty mask rather than the host's day zero (30 December 1899).
  if (date == 0) return String();
  return kx::DateToText(date);
}

TDateTime TkxDateEdit::TextToDate(StringView text) const { return kx::TextToDate(text, FBlanksChar); }

bool TkxDateEdit::IsDateText(StringView text) const { return kx::IsDateText(text, FBlanksChar); }

bool TkxDateEdit::IsDateInput() const { return IsDateText(Text()); }

void TkxDateEdit::WriteDateText() {
  TFlagScope writing(StopCheck);
  SetText(DateToText(Date()));
}

void TkxDateEdit::RaiseDateChange() {
  if (FOnDateChange) FOnDateChange(this);
}

void TkxDateEdit::Change() {
  TkxCustomEdit::Change();
  if (StopCheck) return;
  const String text = Text();
  // A text that is not (yet) a date leaves the last valid date in the calendar.
  if (!IsDateText(text)) return;
  const TDateTime d = TextToDate(text);
  if (d == 0) return;
  FMonthCalendar->SetDate(d);
  RaiseDateChange();
}

void TkxDateEdit::ValidateEdit() {
  // The mask's check runs, but an incomplete date neither raises nor holds the focus.
  int pos = -1;
  if (IsMasked() && Modified()) (void)Validate(EditText(), pos);
}

// ---- drop-down ------------------------------------------------------------------------------------------

bool TkxDateEdit::IsCalendarVisible() const { return FMonthCalendar && FMonthCalendar->Visible(); }

void TkxDateEdit::ButtonClick(TObject*) {
  if (IsCalendarVisible()) CloseUp(TkxCloseUp::Cancel);
  else DropDown();
}

void TkxDateEdit::DropDown() {
  if (ReadOnly() || IsCalendarVisible() || !HandleAllocated()) return;
  FDateSelected = false;
  FMonthCalendar->SetWallpapers(FCalendarWallpapers);
  FMonthCalendar->SetWallpaperIndex(FCalendarWallpaperIndex);
  static constexpr TkxPanelStyleKind kinds[] = {kxpsPanel, kxpsFormBackground, kxpsEdit};
  FMonthCalendar->SetStyleKind(kinds[FCalendarBackgroundStyle]);
  if (!FTodayDefault) FOldDateValue = Date();
  // No date opens on today; a cancel still restores no date.
  if (Date() == 0) FMonthCalendar->SetDate(Now());

  const int w = FMonthCalendar->Width(), h = FMonthCalendar->Height();
  TRect r;
  GetWindowRect(Handle(), &r);
  TRect wa = Screen->WorkAreaRect();
  if (TMonitor* mon = Screen->MonitorFromWindow(Handle())) wa = mon->WorkareaRect();
  int x = r.Left, y = r.Bottom;
  if (y + h > wa.Bottom) y = r.Top - h;
  if (x + w > wa.Right) x = wa.Right - w;
  if (x < wa.Left) x = wa.Left;
  FMonthCalendar->SetBounds(x, y, w, h);
  FMonthCalendar->SetVisible(true);
  RightButton()->FDropDown = true;
  Invalidate();
  InstallPopupMouseHook(this);
}

void TkxDateEdit::CloseUp(TkxCloseUp how) {
  RemovePopupMouseHook(this);
  const bool wasOpen = IsCalendarVisible();
  if (wasOpen) {
    FMonthCalendar->SetVisible(false);
    RightButton()->FDropDown = false;
    Invalidate();
  }
  if (how == TkxCloseUp::Accept) {
    WriteDateText();
    RaiseDateChange();
  } else if (wasOpen && !FTodayDefault) {
    // Only an open calendar has a date to go back to: a date typed since it last closed
    // stays.
    FMonthCalendar->SetDate(FOldDateValue);
  }
}

void TkxDateEdit::StepDays(int days) {
  const TDateTime d = Date() + days;
  // Past 31 December 9999 or before year 1 the text would not fit the mask.
  if (d < kFirstDate || d >= kLastDate + 1) return;
  FMonthCalendar->SetDate(d);
}

void TkxDateEdit::CalendarKey(Word key) {
  switch (key) {
    case VK_RETURN: CloseUp(TkxCloseUp::Accept); break;
    case VK_ESCAPE: CloseUp(TkxCloseUp::Cancel); break;
    case VK_PRIOR: FMonthCalendar->PriorMonthClick(); break;
    case VK_NEXT: FMonthCalendar->NextMonthClick(); break;
    case VK_LEFT: StepDays(-1); break;
    case VK_RIGHT: StepDays(1); break;
    case VK_UP: StepDays(-7); break;
    case VK_DOWN: StepDays(7); break;
    default: break;
  }
}

void TkxDateEdit::KeyDown(Word& key, TShiftState shift) {
  TkxCustomEdit::KeyDown(key, shift);
  if (!shift.Contains(ssAlt)) return;
  if (!IsCalendarVisible() && (key == VK_DOWN || key == VK_RIGHT)) {
    DropDown();
    key = 0;
  } else if (IsCalendarVisible() && (key == VK_UP || key == VK_LEFT)) {
    CloseUp(TkxCloseUp::Cancel);
    key = 0;
  }
}

void TkxDateEdit::CalendarNumberClick(TObject*) { FDateSelected = true; }

void TkxDateEdit::CalendarMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!FDateSelected) return;
  FDateSelected = false;
  CloseUp(TkxCloseUp::Accept);
}

void TkxDateEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETOBJECT:
      TkxCustomEdit::WndProc(m);  // the edit's text first
      if (m.LParam == OBJID_KXINFO && m.WParam)
        DescribePopup(*reinterpret_cast<TAccessibleInfo*>(m.WParam), IsCalendarVisible(), [this] {
          if (IsCalendarVisible()) CloseUp(TkxCloseUp::Cancel);
          else DropDown();
        });
      return;
    case WM_KEYDOWN:
      // While the calendar shows, the keys drive it and never reach the edit.
      if (IsCalendarVisible()) {
        CalendarKey(Word(m.WParam));
        m.Result = 0;
        return;
      }
      break;
    case WM_CHAR:
      if (IsCalendarVisible()) {
        m.Result = 0;
        return;
      }
      break;
    case WM_KEYUP: {
      const bool space = m.WParam == VK_SPACE && IsCalendarVisible();
      TkxCustomEdit::WndProc(m);
      if (space && IsCalendarVisible()) FMonthCalendar->SetDate(Now());
      return;
    }
    case WM_POPUPMOUSEDOWN: {
      const HWND under = reinterpret_cast<HWND>(m.WParam);
      // The edit, the calendar, its arrow buttons and its month menu keep it open.
      const bool ours = IsPopupWindowOf(under, this) || IsPopupWindowOf(under, FMonthCalendar);
      if (!ours && !FMonthCalendar->MenuPopup()) CloseUp(TkxCloseUp::Cancel);
      return;
    }
    case CM_CANCELMODE: {
      // Presses in the calendar, in the edit and on its button (which toggles the calendar
      // itself) leave it open.
      auto* sender = reinterpret_cast<TControl*>(m.LParam);
      bool ours = false;
      for (TControl* c = sender; c && !ours; c = c->Parent()) ours = c == FMonthCalendar || c == this;
      if (!ours && IsCalendarVisible()) CloseUp(TkxCloseUp::Cancel);
      break;
    }
    case WM_KILLFOCUS: {
      const HWND to = reinterpret_cast<HWND>(m.WParam);
      TDestroyCheck alive(this);
      TkxCustomEdit::WndProc(m);
      if (alive.Destroyed()) return;
      const bool toCalendar = FMonthCalendar->HandleAllocated() && to == FMonthCalendar->Handle();
      if (IsCalendarVisible() && !toCalendar) CloseUp(TkxCloseUp::Cancel);
      // With TodayDefault the calendar owns the date: a half-typed date reverts to it.
      if (!IsCalendarVisible() && FTodayDefault) WriteDateText();
      return;
    }
    default: break;
  }
  TkxCustomEdit::WndProc(m);
}

// ---- class metadata ------------------------------------------------------------------------------

const TClass TkxDateEdit::Class = TClass::Define<TkxDateEdit, TkxCustomEdit>(u"TkxDateEdit", [](auto& c) {
  using T = TkxDateEdit;
  c.Property(u"BlanksChar", &T::BlanksChar, &T::SetBlanksChar).Default(u' ');
  c.Property(u"TodayDefault", &T::TodayDefault, &T::SetTodayDefault).Default(false);
  c.Property(u"Date", &T::Date, &T::SetDate).Default(0.0);
  c.Property(u"CalendarWidth", &T::CalendarWidth, &T::SetCalendarWidth).Default(200);
  c.Property(u"CalendarHeight", &T::CalendarHeight, &T::SetCalendarHeight).Default(150);
  c.Property(u"CalendarFont", &T::CalendarFont, &T::SetCalendarFont);
  c.Property(u"CalendarBoldDays", &T::CalendarBoldDays, &T::SetCalendarBoldDays).Default(false);
  c.Property(u"CalendarBackgroundStyle", &T::CalendarBackgroundStyle,
             &T::SetCalendarBackgroundStyle)
      .Default(kxcasPanel);
  c.Property(u"CalendarWallpapers", &T::CalendarWallpapers, &T::SetCalendarWallpapers);
  c.Property(u"CalendarWallpaperIndex", &T::CalendarWallpaperIndex, &T::SetCalendarWallpaperIndex)
      .Default(-1);
  c.Property(u"FirstDayOfWeek", &T::FirstDayOfWeek, &T::SetFirstDayOfWeek)
      .Default(TkxDaysOfWeek::Sun);
  c.Property(u"WeekNumbers", &T::WeekNumbers, &T::SetWeekNumbers).Default(false);
  c.Property(u"ShowToday", &T::ShowToday, &T::SetShowToday).Default(false);
  c.Property(u"OnDateChange", &T::OnDateChange, &T::SetOnDateChange);
  c.Property(u"LeftButton", &T::LeftButton, &T::SetLeftButton);
  c.Property(u"RightButton", &T::RightButton, &T::SetRightButton);
  c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  c.Property(u"BorderKind", &T::BorderKind, &T::SetBorderKind).Default(kxebFrame);
  c.Property(u"FrameColor", &T::FrameColor, &T::SetFrameColor).Idents(u"TColor").Default(clBtnShadow);
  c.Property(u"FrameActiveColor", &T::FrameActiveColor, &T::SetFrameActiveColor)
      .Idents(u"TColor")
      .Default(clHighlight);
  c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
  c.Property(u"OnLeftButtonClick", &T::OnLeftButtonClick, &T::SetOnLeftButtonClick);
  c.Property(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  c.Inherited(u"AutoSize").Default(true);
  c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
  c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
  c.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).Default(0);
  c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
});

void RegisterDateEditClasses() {
  static const bool done = [] {
    RegisterCalendarClasses();
    RegisterClasses({&TkxDateEdit::Class});
    return true;
  }();
  (void)done;
}

}  // namespace kx
