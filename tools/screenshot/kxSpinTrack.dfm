object SpinTrackForm: TForm
  Left = 0
  Top = 0
  Caption = 'Spin and track edits'
  ClientHeight = 120
  ClientWidth = 440
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Stacked: TkxSpinEdit
    Left = 16
    Top = 16
    Width = 120
    Height = 22
    AutoSize = False
    Value = 42
  end
  object LeftRight: TkxSpinEdit
    Left = 152
    Top = 16
    Width = 120
    Height = 22
    AutoSize = False
    UpDownKind = kxupkLeftRight
    Alignment = taCenter
    Value = 7
  end
  object Money: TkxSpinEdit
    Left = 288
    Top = 16
    Width = 136
    Height = 22
    AutoSize = False
    ValueType = kxvtFloat
    DisplayType = kxedtCurrency
    Value = 1234.5
  end
  object FloatSpin: TkxSpinEdit
    Left = 16
    Top = 56
    Width = 120
    Height = 22
    AutoSize = False
    ValueType = kxvtFloat
    Increment = 0.25
    Value = 1.75
  end
  object Disabled: TkxSpinEdit
    Left = 152
    Top = 56
    Width = 120
    Height = 22
    AutoSize = False
    Enabled = False
    ValueType = kxvtFloat
    DisplayType = kxedtCurrency
    Value = 99.9
  end
  object Track: TkxTrackEdit
    Left = 288
    Top = 56
    Width = 136
    Height = 22
    AutoSize = False
    MaxValue = 255
    Value = 128
    TrackBarWidth = 136
  end
end
