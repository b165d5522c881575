object CombosForm: TForm
  Left = 0
  Top = 0
  Caption = 'Combo boxes'
  ClientHeight = 260
  ClientWidth = 420
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object SimpleLabel: TkxLabel
    Left = 8
    Top = 8
    Caption = 'Simple'
  end
  object SimpleCombo: TkxComboBox
    Left = 8
    Top = 26
    Width = 160
    Height = 150
    Style = csSimple
    ItemHeight = 16
    Items.Strings = (
      'Alpha'
      'Bravo'
      'Charlie'
      'Delta'
      'Echo'
      'Foxtrot'
      'Golf'
      'Hotel'
      'India'
      'Juliett'
      'Kilo'
      'Lima')
    ItemIndex = 2
  end
  object DropDownLabel: TkxLabel
    Left = 200
    Top = 8
    Caption = 'Drop-down'
  end
  object DropDownCombo: TkxComboBox
    Left = 200
    Top = 26
    Width = 200
    Height = 22
    Items.Strings = (
      'Glow'
      'Sky'
      'TabletDark'
      'Windows'
      'Windows10'
      'Windows10 Dark')
    ItemIndex = 1
  end
  object DropDownListLabel: TkxLabel
    Left = 200
    Top = 62
    Caption = 'Drop-down list'
  end
  object DropDownListCombo: TkxComboBox
    Left = 200
    Top = 80
    Width = 200
    Height = 22
    Style = csDropDownList
    ItemHeight = 20
    Items.Strings = (
      'Glow'
      'Sky'
      'TabletDark'
      'Windows'
      'Windows10'
      'Windows10 Dark')
    ItemIndex = 2
  end
  object PushButtonLabel: TkxLabel
    Left = 200
    Top = 116
    Caption = 'Push-button style kind'
  end
  object PushButtonCombo: TkxComboBox
    Left = 200
    Top = 134
    Width = 200
    Height = 38
    Style = csOwnerDrawFixed
    StyleKind = kxscbPushButton
    ItemHeight = 32
    TitleDivider = '|'
    Items.Strings = (
      'Glow|The default look'
      'Sky|Light blue'
      'TabletDark|Dark, for touch'
      'Windows|The system look')
    ItemIndex = 0
  end
end
