object kxColorDlgFrm: TkxColorDlgFrm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Color'
  ClientHeight = 400
  ClientWidth = 485
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  FormStyle = fsStayOnTop
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  object kxLabel1: TkxLabel
    Left = 406
    Top = 274
    Caption = 'R:'
    FocusControl = REdit
    AutoSize = True
  end
  object kxLabel2: TkxLabel
    Left = 405
    Top = 301
    Caption = 'G:'
    FocusControl = GEdit
    AutoSize = True
  end
  object kxLabel3: TkxLabel
    Left = 406
    Top = 327
    Caption = 'B:'
    FocusControl = BEdit
    AutoSize = True
  end
  object kxLabel4: TkxLabel
    Left = 333
    Top = 274
    Caption = 'H:'
    FocusControl = HEdit
    AutoSize = True
  end
  object kxLabel5: TkxLabel
    Left = 333
    Top = 301
    Caption = 'S:'
    FocusControl = SEdit
    AutoSize = True
  end
  object kxLabel6: TkxLabel
    Left = 333
    Top = 327
    Caption = 'L:'
    FocusControl = LEdit
    AutoSize = True
  end
  object OKButton: TkxButton
    Left = 257
    Top = 358
    Width = 100
    Height = 29
    Caption = 'OK'
    Default = True
    ModalResult = 1
    ModalSetting = True
    StyleKind = kxbsPushButton
    TabOrder = 0
  end
  object CancelButton: TkxButton
    Left = 372
    Top = 358
    Width = 100
    Height = 29
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
    ModalSetting = True
    TabOrder = 1
  end
  object kxButton1: TkxButton
    AccessibleName = 'Add to custom colors'
    Left = 208
    Top = 272
    Width = 40
    Height = 32
    Caption = '+'
    Font.Color = clWindowText
    Font.Height = -17
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    Layout = blGlyphTop
    ParentFont = False
    TabOrder = 8
    OnClick = kxButton1Click
  end
  object ColorsPanel: TkxPanel
    Left = 260
    Top = 272
    Width = 62
    Height = 62
    BorderStyle = kxpbsFlat
    TabOrder = 9
    object ColorViewer: TkxPanel
      AccessibleName = 'New color'
      Left = 0
      Top = 0
      Width = 62
      Height = 30
      Align = alTop
      TabOrder = 0
    end
    object OldColorViewer: TkxPanel
      AccessibleName = 'Current color'
      Left = 0
      Top = 30
      Width = 62
      Height = 32
      Align = alClient
      TabOrder = 1
    end
  end
  object HEdit: TkxTrackEdit
    AccessibleDescription = 'Hue'
    Left = 349
    Top = 271
    Width = 48
    Height = 21
    MinValue = 0
    MaxValue = 239
    Increment = 1
    TabOrder = 10
  end
  object SEdit: TkxTrackEdit
    AccessibleDescription = 'Saturation'
    Left = 349
    Top = 298
    Width = 48
    Height = 21
    MinValue = 0
    MaxValue = 240
    Increment = 1
    TabOrder = 11
  end
  object LEdit: TkxTrackEdit
    AccessibleDescription = 'Lightness'
    Left = 349
    Top = 324
    Width = 48
    Height = 21
    MinValue = 0
    MaxValue = 240
    Increment = 1
    TabOrder = 12
  end
  object REdit: TkxTrackEdit
    AccessibleDescription = 'Red'
    Left = 422
    Top = 271
    Width = 50
    Height = 21
    MinValue = 0
    MaxValue = 255
    Increment = 1
    TabOrder = 13
  end
  object GEdit: TkxTrackEdit
    AccessibleDescription = 'Green'
    Left = 422
    Top = 298
    Width = 50
    Height = 21
    MinValue = 0
    MaxValue = 255
    Increment = 1
    TabOrder = 14
  end
  object BEdit: TkxTrackEdit
    AccessibleDescription = 'Blue'
    Left = 422
    Top = 324
    Width = 50
    Height = 21
    MinValue = 0
    MaxValue = 255
    Increment = 1
    TabOrder = 15
  end
  object kxCustomColorGrid1: TkxCustomColorGrid
    AccessibleName = 'Custom colors'
    Left = 8
    Top = 268
    Width = 190
    Height = 60
    ColCount = 6
    RowCount = 2
    TabOrder = 16
  end
  object kxColorGrid1: TkxColorGrid
    AccessibleName = 'Basic colors'
    Left = 8
    Top = 12
    Width = 190
    Height = 240
    ColCount = 6
    RowCount = 8
    ColorValue = clBlack
    TabOrder = 17
  end
  object kxLColorPicker1: TkxLColorPicker
    AccessibleName = 'Lightness'
    Left = 456
    Top = 8
    Width = 22
    Height = 252
    TabOrder = 18
  end
  object kxHSColorPicker1: TkxHSColorPicker
    AccessibleName = 'Hue and saturation'
    Left = 207
    Top = 13
    Width = 240
    Height = 240
    TabOrder = 19
  end
  object kxStyledForm1: TkxStyledForm
    ClientWidth = 485
    ClientHeight = 400
  end
end
