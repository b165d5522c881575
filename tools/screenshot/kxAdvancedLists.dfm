object AdvancedListsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Advanced lists'
  ClientHeight = 300
  ClientWidth = 820
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object PlainList: TkxAdvancedListBox
    Left = 8
    Top = 8
    Width = 262
    Height = 282
    ShowCheckBoxes = True
    ShowLines = True
    AlternateRow = True
    Images = ItemIcons
    ButtonImages = ItemIcons
    ShowItemDetails = True
    ShowItemProgressBars = True
    ItemHeight = 76
    Items = <
      item
        Caption = 'Documents'
        Header = True
      end
      item
        ImageIndex = 0
        Title = 'Report'
        Caption = 'Quarterly figures'
        Detail = 'Updated today'
        Checked = True
        Button.Caption = 'Open'
        Button.Visible = True
        ProgressBar.Value = 60
      end
      item
        ImageIndex = 1
        Caption = 'Indented draft'
        Detail = 'Two levels in'
        Indent = 2
        ProgressBar.Value = 25
      end
      item
        ImageIndex = 2
        Caption = 'Disabled item'
        Detail = 'Cannot be chosen'
        Enabled = False
        Button.Caption = 'Off'
        Button.Visible = True
        ProgressBar.Value = 90
      end
      item
        ImageIndex = 3
        Caption = 'Transparent button'
        Detail = 'Image button'
        Button.StyleKind = kxlbsTransparent
        Button.ImageIndex = 4
        Button.Width = 24
        Button.Visible = True
        ProgressBar.Value = 100
      end
      item
        Caption = 'Plain row'
        Detail = 'No image'
        CustomColor = clInfoBk
      end>
    ItemIndex = 1
  end
  object GroupList: TkxAdvancedListBox
    Left = 278
    Top = 8
    Width = 262
    Height = 282
    Style = kxalbsGroup
    DetailPosition = kxlbdRight
    ShowItemDetails = True
    ShowLines = True
    Images = ItemIcons
    SelectionStyle = kxastGlow
    HeaderHeight = 34
    Items = <
      item
        Caption = 'Today'
        Header = True
      end
      item
        ImageIndex = 0
        Caption = 'Glow selection'
        Detail = '10:24'
      end
      item
        ImageIndex = 1
        Caption = 'Second row'
        Detail = '09:12'
        Button.Caption = 'Go'
        Button.Width = 36
        Button.Height = 20
        Button.Visible = True
      end
      item
        Caption = 'Yesterday'
        Header = True
      end
      item
        ImageIndex = 2
        Caption = 'Disabled'
        Detail = '17:40'
        Enabled = False
      end
      item
        ImageIndex = 3
        Caption = 'Last of the group'
        Detail = '08:01'
      end
      item
        ImageIndex = 4
        Caption = 'Beyond the view'
        Detail = '07:00'
      end>
    ItemIndex = 1
  end
  object LineHeaderList: TkxAdvancedListBox
    Left = 548
    Top = 8
    Width = 128
    Height = 140
    HeaderStyle = kxahsBottomLine
    SelectionStyle = kxastColor
    AlternateRow = True
    ItemHeight = 24
    HeaderHeight = 26
    Items = <
      item
        Caption = 'Bottom line'
        Header = True
      end
      item
        Caption = 'Colour'
      end
      item
        Caption = 'Selection'
      end
      item
        Caption = 'Alternate'
      end>
    ItemIndex = 1
  end
  object ImageHeaderList: TkxAdvancedListBox
    Left = 684
    Top = 8
    Width = 128
    Height = 140
    CustomImages = Icons
    CustomHeaderImageIndex = 1
    HeaderStyle = kxahsCustomImage
    SelectionStyle = kxastCustomImageWithGlow
    ItemHeight = 24
    Items = <
      item
        Caption = 'Image header'
        Header = True
      end
      item
        Caption = 'Custom image'
      end
      item
        Caption = 'With glow'
        Button.StyleKind = kxlbsCustomImage
        Button.Caption = 'x'
        Button.Width = 20
        Button.Height = 16
        Button.Visible = True
      end>
    CustomButtonImageNormalIndex = 2
    ItemIndex = 1
  end
  object StyledList: TkxAdvancedListBox
    Left = 548
    Top = 156
    Width = 264
    Height = 134
    BorderStyle = kxbsSingle
    SelectionStyle = kxastStyled
    ShowItemDetails = True
    DetailPosition = kxlbdRight
    DetailWordWrap = True
    ItemHeight = 34
    Items = <
      item
        Caption = 'Styled selection'
        Detail = 'a wrapped detail at the right'
      end
      item
        Caption = 'Second'
        Detail = 'short'
      end
      item
        Caption = 'Third'
        Detail = 'third detail'
      end>
    ItemIndex = 0
  end
  object ItemIcons: TkxGPVirtualImageList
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
