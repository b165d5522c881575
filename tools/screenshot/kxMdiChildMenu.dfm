object MdiChildMenu: TForm
  Left = 0
  Top = 0
  Caption = 'Report 4'
  ClientHeight = 150
  ClientWidth = 260
  Color = clWindow
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  FormStyle = fsMDIChild
  Menu = MainMenu1
  Position = poDefaultPosOnly
  PixelsPerInch = 96
  WindowState = wsMaximized
  Visible = True
  object Label1: TLabel
    Left = 12
    Top = 12
    Width = 160
    Height = 13
    Caption = 'A report with a menu of its own'
  end
  object MainMenu1: TMainMenu
    object Edit1: TMenuItem
      Caption = '&Edit'
      GroupIndex = 1
      object Copy1: TMenuItem
        Caption = '&Copy'
        ShortCut = 16451
      end
      object Paste1: TMenuItem
        Caption = '&Paste'
        ShortCut = 16470
      end
    end
    object Report1: TMenuItem
      Caption = '&Report'
      GroupIndex = 2
      object Print1: TMenuItem
        Caption = 'P&rint'
      end
    end
  end
end
