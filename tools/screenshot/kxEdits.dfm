object EditsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Edits'
  ClientHeight = 360
  ClientWidth = 640
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Glyphs: TkxGPImageCollection
    Images = <
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D4948445200000060000000600806000000E29877
          380000094D49444154789CED9B5D6C14D715C7FF6776594C1DA2A8424532120A
          AA6C434C6DC0805D3918E3507F64BD2E0479D5DAF2039170259A604122A50835
          185E08A1A2149A54E521081A876A2D057F648537C29FA4698DD9C4C698B84005
          4A5B8C9B2AB8601BB3DE99D307DB1B704C66767676676CEECF9A07CFCCBD73D6
          FFBD73CFFFDC6B402010080402814020100804822709323B00BD30403D6EF701
          06E6A53EF7DC4EAAAA52CC8E490F335280DE921247103801A0140098A87A0EF3
          CB2935350193430B9B192740777979BC3232524340E12317889A47E7CEDD9C59
          5D7DD7A4D07431A304E8292E5E28CF99E365E6F4E9AE1391DF3636E6FC517DFD
          40AC63D3CB8C11A0DBE55A22DBED8D0092BEF346A21B1273C18A3367AEC626B2
          C8981102F8376D4A27662F030BB5DC4FC0001339D36B6BFDD18E2D522C2F80DF
          E5CA65A233009E0EB3E9303397AC6968381B8DB88CC2D2025C282A2A23E03D00
          0E9D5D048868EBEA86860F8C8CCB482C2BC085A2A24A301F062045D81533B03B
          C3EB3D68445C4663390118A00B85850740F486C1FD1ECD58BBD67286CD5202F4
          969438EE0E0D9D20E6520DB7CB0CEC22A25130BF03C0AED68080EAA7E6CFB794
          61B38C00DD7979F1234435986AB0A6679880B24C9FAF0E003ECDCF2F20C00360
          BE5A43266A968836679E3D6B09C3660901FEF6C20B0B1549F20298D6603D02D1
          6D96E5E2ACA6A6CE874F9FCFCF4FB3298A17C0220D8FF44B8AE2CC6C6A32DDB0
          992E405B5EDE12BBA2A81B2C00045C21BBDDF9E3C6C69BD35DFF343777111379
          4194A6A1AF1B3273C1BAA626530D9BA9029CDFB0219D88BCD066B09AC71465CB
          86D6D6410028F1B0CD71E71F87094ADCBFFAFFFDCBD6AA0D4100F8242B6B3E1C
          0E0F880A34F439C0CCCE752D2DA61936D30468CBCDCD9598B51AAC53DF5FB060
          DBE4E4597EAA3B5E1E99771A806BE2BA8F02E4AEDE917817005A7272EC76A277
          005468E87B98884A9E6F6E36C5B09922405B4E4E1931BF07223583C50CECCF6E
          6DDD470003C0CF8EF525905DAAC7B7E60BEA094A5251CD2F7EF8E543CFA924E0
          B750FB9CCC0196A4ADEB5B5A626ED8622E405B767625002D062B0060DBFAF6F6
          5393277EFE6E5F2A131A005AFC9836FD122BAE0FB62F0BBD52DAB2B3DD004E02
          8853791E03D8BDBEBD3DA6862D66023040ADD9D90788598BC11A8424BD94D3D6
          D63279C2FD872FF289250FD45F59C3042EFDF3F6A5F593279AD7ADCB92805A00
          0B549F4C74747D7BFB4E026262D86222802725C5F183679E39C1132B582ADC94
          25C9B9F1FCF92B93274ADEFDA282983499AD096410F678B62F0D7D9BDBB2B313
          9560D00BA2440DEDABBF1A1C7CD9DDDB1B75C31675017C7979F18E7BF76A9848
          D56011D029CBB26B6347C700309EE9D07FFA0E03D8A1E7D9041C1FF8EFED5086
          D49293B380C7C66AC19CA5A179F3A82C6F7EB1A323AA862DAA029CCBC8584836
          9B178F59C19A42ED482050E6F2FB4700A0FC5077FCE83CC7C3998E5E7C0EC5FE
          708614A73C787012805BB525919F65D939F98588065113C0B776ED121B912683
          05E0E8D78B17EF72D7D4C8C078A61324A51EACC1196BA387142EAAA94CF91218
          9F8FCE6566EE25E6BD1ADADE0073C1C60B17A262D8A222802F23235D62D662B0
          6462DEB5B1B3F3E8E4892D47FA5221290D001E97E9E8A55F6272D5547E93219D
          CBC8A8606D85BC0185C899DFD161B861335C00DFAA55B924495A0CD63001653F
          B978B16EF2C4966397F315260F85BFFAA59561104A3F7C352594219D5BB3A680
          993DAC5EC81B66A024FFE245430D9BA102F856AD2A03919615ACDB8A24151776
          76860A6A5B7ED75BC14038998E5E6426DE7366C7F25086D4B872651A8D1703D5
          0A790106B616F8FD861936C304685CB1A212445A0CD6156676167675DD048012
          8FC716BC957218605D998E5E8871FCEBFF7D15CA901AD2D216CD191741AD90C7
          0076177CFEB921862D62011820DFCA9507588BC1226A1E65DEB2B9AB6B1000F2
          0E75C77FCF613B0D8E38D3D18BEF8134D77D762243AA4B4E9EEF888BD356C863
          3EDAD1DDBDB32A42C31691009E9414C75336DB0910A91B2CA253436363DB26CD
          4DF1B1BE040A8E4D53D389393D8A2415354C64482D3939F6FB77EE682DE4550F
          0583111936DD02F85253E383CC5A56B01844FB5FBC742954502B3ED2930A85A3
          91E9E8A55F52E0AA7D3D3594E57853532BC1AC5EC8039AE9FEFDCD2F5EBFAECB
          B0E912A06EF9F2853640CB0A568099B7B97A7B430535E791AE7C49D154D38935
          C3C45C5AFF5A5A2843F22E5FEE666D853CBF0C387F7AF972D8862D6C01EA9393
          9790CDA6C5600D12D14B45BDBDA1825AF16F2E5530695B40370919A03D0DAFA5
          8626D8BA94942C8959BD9047744392E502675F5F58862D2C013E5ABA345DD1B6
          8275539124E7A6DEDE2BC078A673FF9FC987C1FA6A3AB186C0C7EF0DDDF92643
          5AB62C91C747BC5A216F40627616F5F569366C9A05A84F4ED6BA45B01376BB6B
          7238E61DEA8EB7834F53E4359D58E353E68EBACFEEC8BC0B000D49490B1449AA
          05A056C81B26452929BE7A559361D324405D727219336B3158B5B6A1A132D7AD
          5B2300507CF0B384A034DDEAD50C81D1635382450DBF5A3D9E213DFB6CDC5D87
          E324AB17F20260DEBAE9DA3555C3A62AC099C4444D2B58041C0D5CBBB6CB0DC8
          005070C89F4A2C5929D3D107A35FB2292EEFEBE9FEF15F41B549497BA15EC863
          62DEBDE9FAF5EF346C5129C615BCD5950FB00764B94C472FC3009736BEB1AA5E
          FDD6F08874E3EBB7287CDB5F01523E02F1D3E369FFAC38E2017C5878F03343F7
          AB0251104051E88FCCB0338F6F699845874D61BC65F4DFCBF07C9C998DEE7256
          63BC0010028443144680D13DCE6E8C2F090805C2220AAF2041388849D864C41C
          60326204988C98034C662664410110FD3AA88CBDFF97AAE76F69699055F54982
          8D6CE504DA0FFDFFE41D13AC3F0710BFD9FE66E6DBE1349910EA60F6BEBF024C
          86970F8CC4F05A101BFD639F734AFDA9D323B1EDA4D1F1188DF102301B7A9CDF
          B3BA5F6F2CAD556B6F1B1D8FD158FF151421568B672A51D89D60B54F6CB5781E
          458C009399F546CC6AF14C65D61B31ABC5331531024C46CC012633134A119161
          B578A620E60093117380C908014C46BC824C468C009389421664788F9161B578
          A630EB77C6592D9EA908236632620E30199105998C2845988C7805998C98844D
          C6F2DB52925FF938416F2C493B9B163D81DB528C3D241BCAF5C622294AB9D1F1
          18CD4C9803F62F7BB5110A4B7FFAFBEFF3346D4D4C7EE5E30489947266659FC5
          DF400281402010080402814020103C61FC1F0E14B3A622888276000000004945
          4E44AE426082}
      end
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D4948445200000060000000600806000000E29877
          38000003C349444154789CEDDCCF6B1C651807F0EF33EE6676934DFAC3FE0834
          BD485A85558CB4B6F82F3429951E8250F020E8BDB908D5ABE2A9F7E6DAA48715
          8AD8E0D963B185A6B5AB872DA296154184529376B749DEC743850A429EB7E9CC
          3CB3EEF7B3CC253C4B9E99679E77DE77661980888888888888888888888888E8
          FF4C6203BB5F9F3C232AE7A1380E602CC79CFE6D1DC00D052E1E7AF7FAB582FE
          67A1A20AD0BD7AE20B887C9C7732DB5195CFA7CE5EFFC433873C9805E85E3D79
          06D0AF8A48C6A2C0E9A9B3DFAD78E791A5C40A5084F38A727C80B050C0312954
          C58C503D56401EB18E7B279035B3000A6D149148A471EF04B216D30105A431BC
          EC0E6001726577C0337D012E41922BD5471B7727DFBFB39E5B56DBF8F5CBB7CA
          7A46AC037A5720CBBDB1BF168F9CBAD78FF992390DFDA535A300BA5B41665F79
          EFD6ED174EF305FD934FD9AD26D0B9C3F3B7BB56A0390D856ABF2C071FC0D36B
          52F9B799A058E97C339D5ABB631620402F95E6E003EE6B91E7F8CC54D7EA1F5A
          FB632FC44496B3397419F13FBBE3B78073D6EE9817E1C7D8FC219B23978DA72B
          E281D1B402CC0234E7DB6BD9E49291C19A169B0B4773086AB79AA559097796A6
          27541583B459CC028C6E4969EEBF4892962697AC984350086101C0B7F9A76293
          101634FA11D26088580784D33F5D7EED4201B96CEBDEF2AB9F023AEB3EB379DE
          CD107337142AF8ACB374F41D11B9D8AF566E1475616EB79A8DB4B77902892C40
          7576C0664051A2EF862689CC4DEC3930D7D8B5175B37DF4092D8CD334C420878
          D27F8CB5077FE2E1833FA021EE6489EA804AB58AC9C34791D6EACFFE3E58D3C1
          DC8908D2DA28D2C9513476BF8CDFEF77B0B9B1617ECF2C80087070EA0846D21A
          0F7AA491B48E8353D3F8EDE71FCD58B300E3BBF7234D6B83B6007297A6758CEF
          DA07A0B36D9C5980C6F81E9EF93BD498D86BC69805A8A4B541BBFF521A95B466
          C758018908879F1D4AC45E35F299B03316C059C4437916204FEC0067FC6196B3
          880E0845E431B4380439E345D8193BC0190BE08CB32067510F64283F1C829C71
          0872C60E70C602388B5888F156449ED801CE5800679C0539630738E34AD81987
          20671C829CB100CEF844CC193BC0197F15E18CB320671C829CF122EC8C1DE08C
          057016330BEA0BC47CF313FD9786D0B36262AE017714783B8B8486CE4B62BE69
          2C6608BA0C1660670296AC10B300BD7A6FB1F6A8F60180994C921A1EAB0F832E
          5A41512F7FB9DF7AF35090CD156111A228B09A6825EAB595D16FDF69B79A2363
          C04709F49C02AF0328CD9BB44A620D90EF15B8B20E2C36E7DB4FBC1322222222
          22222222A272F91B7F2F5BDFDADE5CD60000000049454E44AE426082}
      end>
  end
  object GlyphList: TkxGPVirtualImageList
    SourceImageCollection = Glyphs
  end
  object Back: TkxPanel
    Left = 0
    Top = 0
    Width = 640
    Height = 360
    Align = alClient
    StyleKind = kxpsFormBackground
    object FrameEdit: TkxEdit
      Left = 8
      Top = 8
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebFrame
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Frame'
    end
    object FrameFocus: TkxEdit
      Left = 166
      Top = 8
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebFrame
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Focused'
    end
    object FrameHot: TkxEdit
      Left = 324
      Top = 8
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebFrame
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Hot'
    end
    object FrameDisabled: TkxEdit
      Left = 482
      Top = 8
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebFrame
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Disabled'
      Enabled = False
    end
    object BottomLineEdit: TkxEdit
      Left = 8
      Top = 40
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebBottomLine
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'BottomLine'
    end
    object BottomLineFocus: TkxEdit
      Left = 166
      Top = 40
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebBottomLine
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Focused'
    end
    object BottomLineHot: TkxEdit
      Left = 324
      Top = 40
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebBottomLine
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Hot'
    end
    object BottomLineDisabled: TkxEdit
      Left = 482
      Top = 40
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebBottomLine
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Disabled'
      Enabled = False
    end
    object BottomActiveLineEdit: TkxEdit
      Left = 8
      Top = 72
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebBottomActiveLine
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'BottomActiveLine'
    end
    object BottomActiveLineFocus: TkxEdit
      Left = 166
      Top = 72
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebBottomActiveLine
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Focused'
    end
    object BottomActiveLineHot: TkxEdit
      Left = 324
      Top = 72
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebBottomActiveLine
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Hot'
    end
    object BottomActiveLineDisabled: TkxEdit
      Left = 482
      Top = 72
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebBottomActiveLine
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Disabled'
      Enabled = False
    end
    object ColorFrameEdit: TkxEdit
      Left = 8
      Top = 104
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebColorFrame
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'ColorFrame'
    end
    object ColorFrameFocus: TkxEdit
      Left = 166
      Top = 104
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebColorFrame
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Focused'
    end
    object ColorFrameHot: TkxEdit
      Left = 324
      Top = 104
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebColorFrame
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Hot'
    end
    object ColorFrameDisabled: TkxEdit
      Left = 482
      Top = 104
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebColorFrame
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Disabled'
      Enabled = False
    end
    object ColorFrame2Edit: TkxEdit
      Left = 8
      Top = 136
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebColorFrame2
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'ColorFrame2'
    end
    object ColorFrame2Focus: TkxEdit
      Left = 166
      Top = 136
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebColorFrame2
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Focused'
    end
    object ColorFrame2Hot: TkxEdit
      Left = 324
      Top = 136
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebColorFrame2
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Hot'
    end
    object ColorFrame2Disabled: TkxEdit
      Left = 482
      Top = 136
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderKind = kxebColorFrame2
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.StyleKind = kxbsTransparent
      LeftButton.ImageIndex = 0
      RightButton.Visible = True
      RightButton.ComboButton = True
      Text = 'Disabled'
      Enabled = False
    end
    object FacePushButton: TkxEdit
      Left = 8
      Top = 176
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsPushButton
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'PushButton'
    end
    object FaceToolButton: TkxEdit
      Left = 166
      Top = 176
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsToolButton
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'ToolButton'
    end
    object FacePushButtonTransparent: TkxEdit
      Left = 324
      Top = 176
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsPushButtonTransparent
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'PushButtonTransparent'
    end
    object FaceToolButtonTransparent: TkxEdit
      Left = 482
      Top = 176
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsToolButtonTransparent
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'ToolButtonTransparent'
    end
    object FaceTransparent: TkxEdit
      Left = 8
      Top = 208
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsTransparent
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'Transparent'
    end
    object FaceLink: TkxEdit
      Left = 166
      Top = 208
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsLink
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'Link'
    end
    object FaceHeaderSection: TkxEdit
      Left = 324
      Top = 208
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsHeaderSection
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'HeaderSection'
    end
    object FaceUpSpinButton: TkxEdit
      Left = 482
      Top = 208
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsUpSpinButton
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'UpSpinButton'
    end
    object FaceDownSpinButton: TkxEdit
      Left = 8
      Top = 240
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsDownSpinButton
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'DownSpinButton'
    end
    object FaceLeftSpinButton: TkxEdit
      Left = 166
      Top = 240
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsLeftSpinButton
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'LeftSpinButton'
    end
    object FaceRightSpinButton: TkxEdit
      Left = 324
      Top = 240
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsRightSpinButton
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'RightSpinButton'
    end
    object FaceDropDownButton: TkxEdit
      Left = 482
      Top = 240
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.StyleKind = kxbsDropDownButton
      RightButton.ShowEllipses = True
      RightButton.Width = 24
      Text = 'DropDownButton'
    end
    object ImageButtons: TkxEdit
      Left = 8
      Top = 280
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.ImageIndex = 0
      LeftButton.StyleKind = kxbsToolButton
      RightButton.Visible = True
      RightButton.ImageIndex = 1
      RightButton.Width = 24
      Text = 'Images'
    end
    object DisabledImages: TkxEdit
      Left = 166
      Top = 280
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      ButtonImages = GlyphList
      LeftButton.Visible = True
      LeftButton.ImageIndex = 0
      LeftButton.Enabled = False
      RightButton.Visible = True
      RightButton.ImageIndex = 1
      RightButton.Width = 24
      RightButton.ShowEllipses = True
      Text = 'Disabled button'
    end
    object Ellipsis: TkxEdit
      Left = 324
      Top = 280
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      RightButton.Visible = True
      RightButton.ShowEllipses = True
      RightButton.StyleKind = kxbsPushButton
      Text = 'C:\Windows'
    end
    object Prompt: TkxEdit
      Left = 482
      Top = 280
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      PromptText = 'Search...'
      RightButton.Visible = True
      ButtonImages = GlyphList
      RightButton.ImageIndex = 1
      RightButton.StyleKind = kxbsTransparent
    end
    object HiddenMask: TkxEdit
      Left = 8
      Top = 312
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      EditMask = '!99/99/0000;1;_'
      HideMaskWithEmptyText = True
      PromptText = 'Date (hidden mask)'
    end
    object ShownMask: TkxEdit
      Left = 166
      Top = 312
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      EditMask = '!99/99/0000;1;_'
      PromptText = 'Date'
    end
    object NoBorder: TkxEdit
      Left = 324
      Top = 312
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BorderStyle = bsNone
      Text = 'No border'
      RightButton.Visible = True
      RightButton.ComboButton = True
    end
    object RightToLeft: TkxEdit
      Left = 482
      Top = 312
      Width = 150
      Height = 24
      AutoSize = False
      TabStop = False
      BiDiMode = bdRightToLeft
      Text = 'RTL'
      RightButton.Visible = True
      RightButton.ComboButton = True
      LeftButton.Visible = True
      LeftButton.ShowEllipses = True
    end
  end
end
