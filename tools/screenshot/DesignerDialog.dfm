object OptionsDlg: TOptionsDlg
  Left = 227
  Top = 108
  BorderStyle = bsDialog
  Caption = 'Options'
  ClientHeight = 277
  ClientWidth = 394
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  ShowInTaskBar = stNever
  HelpType = htKeyword
  HelpKeyword = 'options'
  OnCreate = FormCreate
  DesignSize = (
    394
    277)
  PixelsPerInch = 96
  TextHeight = 13
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 378
    Height = 226
    ActivePage = tsGeneral
    Anchors = [akLeft, akTop, akRight, akBottom]
    TabOrder = 0
    OnChange = PageControl1Change
    ExplicitWidth = 370
    object tsGeneral: TTabSheet
      Caption = '&General'
      ExplicitLeft = 0
      ExplicitTop = 0
      ExplicitWidth = 0
      ExplicitHeight = 0
      object lblName: TLabel
        Left = 8
        Top = 12
        Width = 31
        Height = 13
        Caption = '&Name:'
        FocusControl = edName
      end
      object edName: TEdit
        Left = 68
        Top = 9
        Width = 286
        Height = 21
        Anchors = [akLeft, akTop, akRight]
        TabOrder = 0
        Text = 'Untitled'
        ExplicitWidth = 278
      end
      object grpView: TGroupBox
        Left = 8
        Top = 40
        Width = 170
        Height = 148
        Caption = ' &View '
        TabOrder = 1
        object chkToolbar: TCheckBox
          Left = 12
          Top = 22
          Width = 150
          Height = 17
          Caption = 'Show the tool bar'
          Checked = True
          State = cbChecked
          TabOrder = 0
        end
        object chkStatus: TCheckBox
          Left = 12
          Top = 45
          Width = 150
          Height = 17
          Caption = 'Show the status bar'
          TabOrder = 1
        end
        object Shape1: TShape
          Left = 12
          Top = 76
          Width = 146
          Height = 62
          Brush.Color = clInfoBk
          Pen.Color = clBtnShadow
          Shape = stRoundRect
        end
      end
      object rgSize: TRadioGroup
        Left = 186
        Top = 40
        Width = 168
        Height = 90
        Anchors = [akTop, akRight]
        Caption = ' Icon &size '
        ItemIndex = 1
        Items.Strings = (
          'Small'
          'Medium'
          'Large')
        TabOrder = 2
        OnClick = rgSizeClick
        ExplicitLeft = 178
      end
      object rgTheme: TRadioGroup
        Left = 186
        Top = 136
        Width = 168
        Height = 52
        Anchors = [akTop, akRight]
        Caption = ' Theme '
        Columns = 2
        ItemIndex = 0
        Items.Strings = (
          'Light'
          'Dark')
        TabOrder = 3
        ExplicitLeft = 178
      end
    end
    object tsAdvanced: TTabSheet
      Caption = '&Advanced'
      ImageIndex = 1
      object lblCache: TStaticText
        Left = 8
        Top = 12
        Width = 71
        Height = 17
        Caption = '&Cache folder:'
        FocusControl = edCache
        TabOrder = 0
      end
      object edCache: TEdit
        Left = 96
        Top = 9
        Width = 258
        Height = 21
        Anchors = [akLeft, akTop, akRight]
        TabOrder = 1
        Text = '~/.cache'
      end
      object chkLog: TCheckBox
        Left = 8
        Top = 44
        Width = 200
        Height = 17
        Caption = 'Keep a log of each session'
        TabOrder = 2
      end
      object Bevel1: TBevel
        Left = 8
        Top = 72
        Width = 346
        Height = 9
        Anchors = [akLeft, akTop, akRight]
        Shape = bsTopLine
      end
    end
    object tsHidden: TTabSheet
      Caption = 'Debug'
      ImageIndex = 2
      TabVisible = False
    end
  end
  object btnOK: TBitBtn
    Left = 230
    Top = 244
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Default = True
    Kind = bkOK
    NumGlyphs = 2
    TabOrder = 1
  end
  object btnCancel: TBitBtn
    Left = 311
    Top = 244
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    Kind = bkCancel
    NumGlyphs = 2
    TabOrder = 2
  end
  object tmrIdle: TTimer
    Enabled = False
    Left = 24
    Top = 240
  end
end
