object ScrollBoxForm: TForm
  Left = 0
  Top = 0
  Caption = 'Scroll boxes'
  ClientHeight = 360
  ClientWidth = 552
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  ActiveControl = FarButton
  PixelsPerInch = 96
  object FormBackgroundBox: TkxScrollBox
    Left = 8
    Top = 8
    Width = 264
    Height = 168
    MouseWheelSupport = True
    object FormLabel: TkxLabel
      Left = 8
      Top = 8
      Caption = 'kxsbsFormBackground, auto-scrolled'
    end
    object NearButton: TkxButton
      Left = 8
      Top = 32
      Width = 96
      Height = 28
      Caption = 'Near'
    end
    object FarButton: TkxButton
      Left = 300
      Top = 260
      Width = 96
      Height = 28
      Caption = 'Far (focused)'
    end
  end
  object PanelBox: TkxScrollBox
    Left = 280
    Top = 8
    Width = 264
    Height = 168
    BackgroundStyle = kxsbsPanel
    Color = clWindow
    FullUpdate = False
    object PanelLabel: TkxLabel
      Left = 8
      Top = 8
      Caption = 'kxsbsPanel, FullUpdate off'
    end
    object PanelCheck: TkxCheckBox
      Left = 8
      Top = 32
      Width = 150
      Height = 20
      Caption = 'A check box'
    end
  end
  object TabSheetBox: TkxScrollBox
    Left = 8
    Top = 184
    Width = 264
    Height = 168
    BackgroundStyle = kxsbsTabSheet
    object TabSheetLabel: TkxLabel
      Left = 8
      Top = 8
      Caption = 'kxsbsTabSheet'
    end
    object TabSheetCheck: TkxCheckBox
      Left = 8
      Top = 32
      Width = 150
      Height = 20
      Caption = 'On a tab-sheet body'
    end
    object TabSheetButton: TkxButton
      Left = 8
      Top = 200
      Width = 96
      Height = 28
      Caption = 'Below'
    end
  end
  object WallpaperBox: TkxScrollBox
    Left = 280
    Top = 184
    Width = 264
    Height = 168
    StorePaintBuffer = True
    Wallpapers = Walls
    WallpaperIndex = 0
    object WallPanel: TkxPanel
      Left = 16
      Top = 40
      Width = 200
      Height = 60
      StyleKind = kxpsTransparent
      BorderStyle = kxpbsFlat
      ShowCaption = True
      Caption = 'Transparent over the kept wallpaper'
    end
    object WallLabel: TkxLabel
      Left = 8
      Top = 8
      Caption = 'Wallpaper, StorePaintBuffer'
    end
  end
  object Walls: TkxGPImageCollection
    Images = <
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D4948445200000020000000200806000000737A7A
          F4000000724944415478DAED96B10D80300C047F1C26612646642B232822A190
          5020FD157CE12ED15D659F966D5F6753559ACDD7FF22E1E71B91F0A1800BFE28
          E08477026EF84D808037010A7E0990F05701C79242E14301E77A46E19D007198
          507813204FB2D203E981F4407A203D901E480FFCBE070E2C94568850EAF13B00
          00000049454E44AE426082}
        DrawStyle = idsTile
      end>
  end
end
