object PageViewerFrameBarForm: TForm
  Left = 0
  Top = 0
  Caption = 'Page viewer and frame bar'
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
  object BarLabel: TkxLabel
    Left = 288
    Top = 8
    Caption = 'Frame bar (--click FrameBar:100,125)'
  end
  object FrameBar: TkxFrameBar
    Left = 288
    Top = 28
    Width = 264
    Height = 264
    ButtonStyle = kxbbHeaderSection
    ButtonImages = BarImages
    Items = <
      item
        Caption = 'Mail'
        ImageIndex = 0
        OnFrameCreate = FrameBarCreateFrame
        OnFrameDestroy = FrameBarDestroyFrame
      end
      item
        Caption = 'Calendar'
        ImageIndex = 1
        OnFrameCreate = FrameBarCreateFrame
        OnFrameDestroy = FrameBarDestroyFrame
      end
      item
        Caption = 'Contacts (disabled)'
        ImageIndex = 2
        Enabled = False
      end
      item
        Caption = 'Tasks'
        ImageIndex = 3
      end
      item
        Caption = 'Notes'
        ImageIndex = 0
      end>
    ActiveFrameIndex = 0
  end
  inline FrameBarFrame1: TFrame
    Left = 0
    Top = 0
    Width = 260
    Height = 86
    Visible = False
    object MailCheck: TkxCheckBox
      Left = 12
      Top = 10
      Width = 180
      Height = 20
      Caption = 'Check for new mail'
      Checked = True
    end
    object MailButton: TkxButton
      Left = 12
      Top = 40
      Width = 110
      Height = 30
      Caption = 'Send all'
    end
  end
  inline FrameBarFrame2: TFrame
    Left = 0
    Top = 0
    Width = 260
    Height = 70
    Visible = False
    object CalendarLabel: TkxLabel
      Left = 12
      Top = 10
      Caption = 'No appointments today'
    end
    object CalendarButton: TkxButton
      Left = 12
      Top = 32
      Width = 110
      Height = 28
      Caption = 'New event'
    end
  end
  object BarImages: TkxGPVirtualImageList
    SourceImageCollection = BarIcons
  end
  object BarIcons: TkxGPImageCollection
    Images = <
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D49484452000000100000001008060000001FF3FF
          61000000684944415478DA63D0ABBDC84009C625C109C4C1405C05C5C15031A2
          0C0069F802C4FFD1F017A81C5E031661D1888E17E132A08A08CD305C856E0027
          0E67E3C25F60610233209804CD301C8C6C401519065451D5008ABD407120521C
          8D5449485449CA54C94C246100076C005713F24D9E0000000049454E44AE4260
          82}
      end
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D49484452000000100000001008060000001FF3FF
          61000000254944415478DA63B059E0CD400966A0A601FF49C483D9005C60D400
          7A1A307413D2C0E44600E4D0F89806C2E8E60000000049454E44AE426082}
      end
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D49484452000000100000001008060000001FF3FF
          61000000684944415478DA6378D025C74009C625C109C4C1405C05C5C15031A2
          0C0069F802C4FFD1F017A81C5E031661D1888E17E132A08A08CD305C856E0027
          0E67E3C25F60610233209804CD301C8C6C401519065451D5008ABD407120521C
          8D5449485449CA54C94C246100D3E30C57311AC2030000000049454E44AE4260
          82}
      end
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D49484452000000100000001008060000001FF3FF
          61000000254944415478DA633860A9CD400966A0A601FF49C483D9005C60D400
          7A1A307413D2C0E44600339AF60422444E7E0000000049454E44AE426082}
      end
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D49484452000000100000001008060000001FF3FF
          61000000684944415478DA63E87359CB4009C625C109C4C1405C05C5C15031A2
          0C0069F802C4FFD1F017A81C5E031661D1888E17E132A08A08CD305C856E0027
          0E67E3C25F60610233209804CD301C8C6C401519065451D5008ABD407120521C
          8D5449485449CA54C94C246100A5460357B2E7ECDD0000000049454E44AE4260
          82}
      end>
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
