object MenuBarForm: TForm
  Left = 0
  Top = 0
  Caption = 'Main menu bar'
  ClientHeight = 160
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
      object New1: TMenuItem
        Caption = '&New'
        ShortCut = 16462
      end
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
      end
      object Recent1: TMenuItem
        Caption = 'Open &recent'
        object Recent11: TMenuItem
          Caption = 'Report.txt'
        end
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Tools1: TMenuItem
        Caption = '-Tools-'
        Enabled = False
      end
      object Checked1: TMenuItem
        Caption = '&Word wrap'
        Checked = True
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
      end
    end
    object Edit1: TMenuItem
      Caption = '&Edit'
      object Undo1: TMenuItem
        Caption = '&Undo'
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      Enabled = False
    end
    object Window1: TMenuItem
      Caption = '&Window'
      object Cascade1: TMenuItem
        Caption = '&Cascade'
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object About1: TMenuItem
        Caption = '&About'
      end
    end
  end
end
