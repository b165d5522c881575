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
        Caption = 'The home page'
      end
    end
    object PageDocuments: TkxAdvancedPagerPage
      object DocumentsLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Documents: the selected tab merges into this page'
      end
      object DocumentsCheck: TkxCheckBox
        Left = 12
        Top = 40
        Width = 180
        Height = 20
        Caption = 'A check box on the page'
      end
      object DocumentsButton: TkxButton
        Left = 12
        Top = 72
        Width = 110
        Height = 28
        Caption = 'A button'
      end
    end
    object PageDisabled: TkxAdvancedPagerPage
    end
    object PageSettings: TkxAdvancedPagerPage
    end
    object PageAbout: TkxAdvancedPagerPage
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
end
