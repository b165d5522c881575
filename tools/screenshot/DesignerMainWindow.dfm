object MainForm: TMainForm
  Left = 192
  Top = 124
  Caption = 'Catalogue'
  ClientHeight = 360
  ClientWidth = 560
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  Position = poDesigned
  ShowHint = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  DesignSize = (
    560
    360)
  PixelsPerInch = 96
  TextHeight = 13
  object Splitter1: TSplitter
    Left = 161
    Top = 29
    Height = 312
    MinSize = 80
    ResizeStyle = rsUpdate
    ExplicitLeft = 153
    ExplicitHeight = 300
  end
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 560
    Height = 29
    ButtonWidth = 55
    Caption = 'ToolBar1'
    Flat = True
    List = True
    ShowCaptions = True
    TabOrder = 0
    ExplicitWidth = 552
    object tbNew: TToolButton
      Left = 0
      Top = 0
      Caption = 'New'
      Hint = 'New item'
      ImageIndex = 0
    end
    object tbOpen: TToolButton
      Left = 55
      Top = 0
      Caption = 'Open'
      ImageIndex = 1
    end
    object ToolButton3: TToolButton
      Left = 110
      Top = 0
      Width = 8
      Caption = 'ToolButton3'
      ImageIndex = 2
      Style = tbsSeparator
    end
    object tbDetails: TToolButton
      Left = 118
      Top = 0
      Caption = 'Details'
      Down = True
      ImageIndex = 3
      Style = tbsCheck
    end
  end
  object tvGroups: TTreeView
    Left = 0
    Top = 29
    Width = 161
    Height = 312
    Align = alLeft
    HideSelection = False
    Indent = 19
    TabOrder = 1
    ExplicitHeight = 300
  end
  object sgItems: TStringGrid
    Left = 164
    Top = 29
    Width = 396
    Height = 312
    Align = alClient
    ColCount = 3
    DefaultRowHeight = 20
    FixedCols = 0
    RowCount = 12
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goRowSelect]
    TabOrder = 2
    ExplicitLeft = 156
    ExplicitWidth = 396
    ExplicitHeight = 300
    ColWidths = (
      160
      70
      120)
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 341
    Width = 560
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 200
      end
      item
        Text = '0 items'
        Width = 100
      end
      item
        Width = 50
      end>
    ExplicitTop = 329
    ExplicitWidth = 552
  end
  object MainMenu1: TMainMenu
    Left = 32
    Top = 80
    object mnuFile: TMenuItem
      Caption = '&File'
      object mnuNew: TMenuItem
        Caption = '&New'
        ShortCut = 16462
      end
      object mnuOpen: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object mnuExit: TMenuItem
        Caption = 'E&xit'
      end
    end
    object mnuView: TMenuItem
      Caption = '&View'
      object mnuDetails: TMenuItem
        Caption = '&Details'
        Checked = True
      end
    end
    object mnuHelp: TMenuItem
      Caption = '&Help'
      object mnuAbout: TMenuItem
        Caption = '&About...'
      end
    end
  end
end
