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
  object Bevel1: TBevel
    Left = 8
    Top = 8
    Width = 378
    Height = 226
    Anchors = [akLeft, akTop, akRight, akBottom]
    Shape = bsFrame
    ExplicitWidth = 370
  end
  object lblName: TLabel
    Left = 20
    Top = 20
    Width = 31
    Height = 13
    Caption = '&Name:'
    FocusControl = edName
  end
  object edName: TEdit
    Left = 80
    Top = 17
    Width = 290
    Height = 21
    Anchors = [akLeft, akTop, akRight]
    TabOrder = 0
    Text = 'Untitled'
    ExplicitWidth = 282
  end
  object grpView: TGroupBox
    Left = 20
    Top = 48
    Width = 170
    Height = 174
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
      Height = 86
      Brush.Color = clInfoBk
      Pen.Color = clBtnShadow
      Shape = stRoundRect
    end
  end
  object rgSize: TRadioGroup
    Left = 202
    Top = 48
    Width = 168
    Height = 106
    Anchors = [akTop, akRight]
    Caption = ' Icon &size '
    ItemIndex = 1
    Items.Strings = (
      'Small'
      'Medium'
      'Large')
    TabOrder = 2
    OnClick = rgSizeClick
    ExplicitLeft = 194
  end
  object rgTheme: TRadioGroup
    Left = 202
    Top = 160
    Width = 168
    Height = 62
    Anchors = [akTop, akRight]
    Caption = ' Theme '
    Columns = 2
    ItemIndex = 0
    Items.Strings = (
      'Light'
      'Dark')
    TabOrder = 3
    ExplicitLeft = 194
  end
  object btnOK: TButton
    Left = 230
    Top = 244
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 4
  end
  object btnCancel: TButton
    Left = 311
    Top = 244
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 5
  end
  object tmrIdle: TTimer
    Enabled = False
    Left = 24
    Top = 240
  end
end
