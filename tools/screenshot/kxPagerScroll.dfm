object PagerScrollForm: TForm
  Left = 0
  Top = 0
  Caption = 'Advanced pager'
  ClientHeight = 280
  ClientWidth = 480
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Pager: TkxAdvancedPager
    Left = 8
    Top = 8
    Width = 464
    Height = 264
    ShowCloseButtons = True
    TabImages = TabIcons
    TabGlowEffect.Enabled = True
    TabsLeftOffset = 40
    TabsRightOffset = 96
    Tabs = <
      item
        Caption = 'Home'
        ImageIndex = 0
        Page = PageHome
      end
      item
        Caption = 'Documents'
        ImageIndex = 1
        Page = PageDocuments
      end
      item
        Caption = 'Disabled'
        ImageIndex = 2
        Enabled = False
        Page = PageDisabled
      end
      item
        Caption = 'Settings & more'
        ImageIndex = 3
        Page = PageSettings
      end
      item
        Caption = 'About'
        ImageIndex = 4
        Page = PageAbout
      end>
    TabIndex = 1
    object PageHome: TkxAdvancedPagerPage
      object HomeLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Form background; a child beyond the edges scrolls the page'
      end
      object HomeFarButton: TkxButton
        Left = 420
        Top = 250
        Width = 110
        Height = 28
        Caption = 'Far away'
      end
    end
    object PageDocuments: TkxAdvancedPagerPage
      BackgroundStyle = kxsbsTabSheet
      object DocumentsLabel: TkxLabel
        Left = 8
        Top = 6
        Caption = 'Tab sheet: the selected tab merges into this page'
      end
      object DocumentsList: TkxListBox
        Left = 8
        Top = 24
        Width = 112
        Height = 104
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
          'Kilo')
      end
      object DocumentsTree: TkxTreeView
        Left = 128
        Top = 24
        Width = 120
        Height = 104
        Items.NodeData = (
          0 'Fruit' -1 -1 -1 True
          1 'Apple' -1 -1 -1 False
          1 'Banana' -1 -1 -1 False
          1 'Cherry' -1 -1 -1 False
          0 'Vegetables' -1 -1 -1 True
          1 'Carrot' -1 -1 -1 False
          1 'Leek' -1 -1 -1 False
          1 'Onion' -1 -1 -1 False
          0 'Bread' -1 -1 -1 False)
      end
      object DocumentsMemo: TMemo
        Left = 256
        Top = 24
        Width = 188
        Height = 104
        Lines.Strings = (
          'A memo with more lines than it shows, so that its bar has a thumb.'
          'Second'
          'Third'
          'Fourth'
          'Fifth'
          'Sixth'
          'Seventh'
          'Eighth')
        ScrollBars = ssVertical
      end
      object DocumentsBar: TkxScrollBar
        Left = 8
        Top = 140
        Width = 240
        Height = 17
        PageSize = 20
        Position = 30
      end
      object DocumentsSpin: TkxUpDown
        Left = 256
        Top = 136
        Width = 17
        Height = 25
      end
      object DocumentsCheck: TkxCheckBox
        Left = 284
        Top = 140
        Width = 160
        Height = 20
        Caption = 'A check box on the page'
      end
      object DocumentsButton: TkxButton
        Left = 8
        Top = 168
        Width = 110
        Height = 28
        Caption = 'A button'
      end
    end
    object PageDisabled: TkxAdvancedPagerPage
    end
    object PageSettings: TkxAdvancedPagerPage
      BackgroundStyle = kxsbsPanel
      object SettingsLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Panel background'
      end
    end
    object PageAbout: TkxAdvancedPagerPage
      StorePaintBuffer = True
      Wallpapers = Walls
      WallpaperIndex = 0
      object AboutPanel: TkxPanel
        Left = 16
        Top = 40
        Width = 220
        Height = 60
        StyleKind = kxpsTransparent
        BorderStyle = kxpbsFlat
        ShowCaption = True
        Caption = 'Transparent over the wallpaper'
      end
      object AboutLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Wallpaper'
      end
    end
    object MenuButton: TkxButton
      Left = 4
      Top = 3
      Width = 32
      Height = 24
      Caption = '='
    end
    object StyleButton: TkxButton
      Left = 372
      Top = 3
      Width = 88
      Height = 24
      Caption = 'Style'
    end
  end
  object TabIcons: TkxGPVirtualImageList
    SourceImageCollection = Icons
  end
  object Icons: TkxGPImageCollection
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
