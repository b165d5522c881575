object PageViewerFrameBarForm: TForm
  Left = 0
  Top = 0
  Caption = 'Page viewer'
  ClientHeight = 300
  ClientWidth = 560
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object ViewerLabel: TkxLabel
    Left = 8
    Top = 8
    Caption = 'Page viewer (--page 0, 1 or 2)'
  end
  object Viewer: TkxPageViewer
    Left = 8
    Top = 28
    Width = 264
    Height = 264
    Pages = <
      item
        Page = PageForm
      end
      item
        Page = PageTabSheet
      end
      item
        Page = PageWallpaper
      end>
    PageIndex = 0
    object PageForm: TkxPageViewerPage
      object FormPageLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Form background'
      end
      object FormPageButton: TkxButton
        Left = 12
        Top = 40
        Width = 120
        Height = 30
        Caption = 'Button'
      end
      object FormPageFar: TkxButton
        Left = 150
        Top = 300
        Width = 100
        Height = 30
        Caption = 'Below the edge'
      end
    end
    object PageTabSheet: TkxPageViewerPage
      BackgroundStyle = kxsbsTabSheet
      object TabSheetLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Tab sheet'
      end
      object TabSheetCheck: TkxCheckBox
        Left = 12
        Top = 40
        Width = 160
        Height = 20
        Caption = 'A check box'
        Checked = True
      end
    end
    object PageWallpaper: TkxPageViewerPage
      BackgroundStyle = kxsbsPanel
      StorePaintBuffer = True
      Wallpapers = Walls
      WallpaperIndex = 0
      object WallPageLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Panel with wallpaper'
      end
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
