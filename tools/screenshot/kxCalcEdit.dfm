object CalcEditForm: TForm
  Left = 0
  Top = 0
  Caption = 'Calculator edits'
  ClientHeight = 260
  ClientWidth = 460
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Calc: TkxCalcEdit
    Left = 16
    Top = 16
    Width = 140
    Height = 22
    AutoSize = False
    Value = 1234.5
  end
  object Money: TkxCalcEdit
    Left = 168
    Top = 16
    Width = 136
    Height = 22
    AutoSize = False
    DisplayType = kxedtCurrency
    Value = 98765.4
  end
  object RtlCalc: TkxCalcEdit
    Left = 316
    Top = 16
    Width = 128
    Height = 22
    AutoSize = False
    BiDiMode = bdRightToLeft
    ParentBiDiMode = False
    Value = 12
  end
  object ToolKeys: TkxCalcEdit
    Left = 16
    Top = 220
    Width = 140
    Height = 22
    AutoSize = False
    CalcButtonStyle = kxcbsToolButton
    CalcBackgroundStyle = kxcbsFormBackground
    ValueType = kxvtInteger
    Value = 7
  end
end
