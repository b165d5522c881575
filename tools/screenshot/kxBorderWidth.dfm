object BorderWidthForm: TForm
  Left = 0
  Top = 0
  BorderWidth = 8
  Caption = 'Form with BorderWidth 8'
  ClientHeight = 180
  ClientWidth = 360
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Menu = MainMenu1
  PixelsPerInch = 96
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = 'E&xit'
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object About1: TMenuItem
        Caption = '&About'
      end
    end
  end
  object kxStyledForm1: TkxStyledForm
  end
  object TopPanel: TkxPanel
    Left = 0
    Top = 0
    Width = 360
    Height = 40
    Align = alTop
    Caption = 'alTop panel at the client edge'
  end
  object Edit1: TEdit
    Left = 0
    Top = 48
    Width = 160
    Height = 21
    TabOrder = 1
    Text = 'Edit at (0, 48)'
  end
  object InnerPanel: TPanel
    Left = 176
    Top = 48
    Width = 184
    Height = 132
    BevelInner = bvLowered
    BorderWidth = 6
    Caption = 'Panel: own border inside'
    TabOrder = 2
  end
  object List1: TListBox
    Left = 0
    Top = 80
    Width = 160
    Height = 100
    Items.Strings = (
      'Bottom-left corner'
      'of the client area')
    TabOrder = 3
  end
end
