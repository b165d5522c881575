object CalendarForm: TForm
  Left = 0
  Top = 0
  Caption = 'Month calendars'
  ClientHeight = 346
  ClientWidth = 704
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Back: TkxPanel
    Left = 0
    Top = 0
    Width = 704
    Height = 346
    Align = alClient
    StyleKind = kxpsFormBackground
    object CalSunWeeks: TkxMonthCalendar
      Left = 8
      Top = 8
      Width = 224
      Height = 157
      BorderStyle = kxpbsFlat
      Date = 45366.000000000000000000
      WeekNumbers = True
      ShowToday = True
    end
    object CalMonWeeks: TkxMonthCalendar
      Left = 240
      Top = 8
      Width = 224
      Height = 157
      StyleKind = kxpsFormBackground
      BorderStyle = kxpbsFlat
      Date = 45366.000000000000000000
      WeekNumbers = True
      ShowToday = True
      FirstDayOfWeek = Mon
    end
    object CalEditLook: TkxMonthCalendar
      Left = 472
      Top = 8
      Width = 224
      Height = 157
      StyleKind = kxpsEdit
      Date = 45291.000000000000000000
      ShowToday = True
      FirstDayOfWeek = Mon
      BoldDays = True
    end
    object CalDecember: TkxMonthCalendar
      Left = 8
      Top = 176
      Width = 224
      Height = 157
      BorderStyle = kxpbsFlat
      Date = 45280.000000000000000000
      WeekNumbers = True
    end
    object CalPlain: TkxMonthCalendar
      Left = 240
      Top = 176
      Width = 200
      Height = 150
      Date = 45366.000000000000000000
    end
    object CalBoldToday: TkxMonthCalendar
      Left = 472
      Top = 176
      Width = 224
      Height = 157
      StyleKind = kxpsEdit
      Date = 44197.000000000000000000
      WeekNumbers = True
      ShowToday = True
      FirstDayOfWeek = Mon
      BoldDays = True
    end
  end
end
