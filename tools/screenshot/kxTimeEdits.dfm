object TimeEditsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Time edits'
  ClientHeight = 132
  ClientWidth = 340
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Time24: TkxTimeEdit
    Left = 12
    Top = 12
    Width = 150
    Height = 24
    ShowUpDown = True
    AutoSize = False
    Time = '13:45:10'
  end
  object Time12: TkxTimeEdit
    Left = 176
    Top = 12
    Width = 150
    Height = 24
    ShowUpDown = True
    TimeFormat = kxtf12Hour
    AutoSize = False
    Time = '01:45:10 PM'
  end
  object TimeMSec: TkxTimeEdit
    Left = 12
    Top = 52
    Width = 150
    Height = 24
    ShowUpDown = True
    ShowMSec = True
    AutoSize = False
    Time = '23:59:59.125'
  end
  object TimeShort: TkxTimeEdit
    Left = 176
    Top = 52
    Width = 150
    Height = 24
    ShowSec = False
    BorderKind = kxebBottomActiveLine
    AutoSize = False
    Time = '07:30'
  end
  object TimeDisabled: TkxTimeEdit
    Left = 12
    Top = 92
    Width = 150
    Height = 24
    ShowUpDown = True
    Enabled = False
    AutoSize = False
    Time = '08:00:00'
  end
  object TimeColorFrame: TkxTimeEdit
    Left = 176
    Top = 92
    Width = 150
    Height = 24
    ShowUpDown = True
    TimeFormat = kxtf12Hour
    ShowSec = False
    BorderKind = kxebColorFrame
    AutoSize = False
    Time = '12:05 AM'
  end
end
