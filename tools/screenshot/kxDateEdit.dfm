object DateEditForm: TForm
  Left = 0
  Top = 0
  Caption = 'Date edits'
  ClientHeight = 240
  ClientWidth = 400
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object DateEdit: TkxDateEdit
    Left = 16
    Top = 16
    Width = 130
    Height = 22
    AutoSize = False
    Date = 45366.000000000000000000
    CalendarWidth = 210
    CalendarHeight = 180
    CalendarBackgroundStyle = kxcasEdit
    ShowToday = True
  end
  object WeekDateEdit: TkxDateEdit
    Left = 200
    Top = 16
    Width = 130
    Height = 22
    AutoSize = False
    TodayDefault = True
    WeekNumbers = True
    FirstDayOfWeek = Mon
  end
end
