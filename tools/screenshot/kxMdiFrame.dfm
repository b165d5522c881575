object MdiFrame: TForm
  Left = 0
  Top = 0
  Caption = 'Documents'
  ClientHeight = 340
  ClientWidth = 520
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  FormStyle = fsMDIForm
  Menu = MainMenu1
  WindowMenu = Window1
  PixelsPerInch = 96
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 520
    Height = 32
    Align = alTop
    Caption = 'Tool bar'
    TabOrder = 0
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object New1: TMenuItem
        Caption = '&New'
      end
    end
    object Window1: TMenuItem
      Caption = '&Window'
      object Cascade1: TMenuItem
        Caption = '&Cascade'
      end
      object Tile1: TMenuItem
        Caption = '&Tile'
      end
    end
  end
end
