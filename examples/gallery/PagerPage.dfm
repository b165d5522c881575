object PagerPage: TPagerPage
  Left = 0
  Top = 0
  Width = 640
  Height = 470
  TabOrder = 0
  object PagerTitle: TkxLabel
    Left = 12
    Top = 8
    Caption = 'Pager and page viewer (a page read from PagerPage.dfm)'
    Font.Height = -15
  end
  object kxAdvancedPager1: TkxAdvancedPager
    Left = 12
    Top = 40
    Width = 380
    Height = 200
    ShowCloseButtons = True
    TabGlowEffect.Enabled = True
    Tabs = <
      item
        Caption = 'Home'
        Page = PagerHome
      end
      item
        Caption = 'Documents'
        Page = PagerDocuments
      end
      item
        Caption = 'Disabled'
        Enabled = False
        Page = PagerDisabled
      end>
    TabIndex = 0
    object PagerHome: TkxAdvancedPagerPage
      object PagerHomeLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'A pager page with the form'#39's background'
      end
      object PagerHomeButton: TkxButton
        Left = 12
        Top = 40
        Width = 120
        Height = 28
        Caption = 'On a pager page'
      end
    end
    object PagerDocuments: TkxAdvancedPagerPage
      BackgroundStyle = kxsbsTabSheet
      object PagerDocumentsCheck: TkxCheckBox
        Left = 12
        Top = 12
        Width = 200
        Height = 20
        Caption = 'A tab sheet'#39's check box'
        Checked = True
      end
    end
    object PagerDisabled: TkxAdvancedPagerPage
    end
  end
  object kxPageViewer1: TkxPageViewer
    Left = 12
    Top = 256
    Width = 380
    Height = 180
    Pages = <
      item
        Page = ViewerFirst
      end
      item
        Page = ViewerSecond
      end>
    PageIndex = 0
    object ViewerFirst: TkxPageViewerPage
      BackgroundStyle = kxsbsTabSheet
      object ViewerFirstLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Page viewer: first page (no tabs; the program turns pages)'
      end
    end
    object ViewerSecond: TkxPageViewerPage
      BackgroundStyle = kxsbsPanel
      object ViewerSecondLabel: TkxLabel
        Left = 12
        Top = 12
        Caption = 'Page viewer: second page'
      end
    end
  end
  object kxScrollBox1: TkxScrollBox
    Left = 404
    Top = 40
    Width = 220
    Height = 200
    BackgroundStyle = kxsbsPanel
    MouseWheelSupport = True
    TabOrder = 4
    object ScrollBoxLabel: TkxLabel
      Left = 8
      Top = 8
      Caption = 'A scroll box: its content reaches'
    end
    object ScrollBoxLabel2: TkxLabel
      Left = 8
      Top = 26
      Caption = 'past its edges, so it scrolls.'
    end
    object ScrollBoxFarButton: TkxButton
      Left = 120
      Top = 300
      Width = 120
      Height = 28
      Caption = 'Far down'
    end
  end
  object ViewerPrevButton: TkxButton
    Left = 12
    Top = 440
    Width = 100
    Height = 28
    Caption = '< Previous'
    TabOrder = 2
  end
  object ViewerNextButton: TkxButton
    Left = 120
    Top = 440
    Width = 100
    Height = 28
    Caption = 'Next >'
    TabOrder = 3
  end
end
