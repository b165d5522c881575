object HintsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Hints'
  ClientHeight = 160
  ClientWidth = 320
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  ShowHint = True
  object kxHint1: TkxHint
    ActiveForApplication = True
    LineSeparator = '@@'
    AlphaBlend = True
    AlphaBlendValue = 220
    AlphaBlendAnimation = True
  end
  object HintedButton: TkxButton
    Left = 16
    Top = 16
    Width = 140
    Height = 28
    StyleKind = kxbsPushButton
    Caption = 'Hover me'
    Hint = 'An application hint@@on two lines'
    ShowHint = True
  end
  object PlainButton: TkxButton
    Left = 16
    Top = 56
    Width = 140
    Height = 28
    StyleKind = kxbsPushButton
    Caption = 'No hint'
  end
  object HintedEdit: TkxEdit
    Left = 16
    Top = 100
    Width = 180
    Height = 24
    HintComponent = kxHint1
    RightButton.Visible = True
    RightButton.ShowEllipses = True
    RightButton.Hint = 'Choose a folder'
    RightButton.ShowHint = True
    TabOrder = 0
    Text = 'C:\Windows'
  end
end
