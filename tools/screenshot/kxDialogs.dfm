object DialogsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Dialogs'
  ClientHeight = 232
  ClientWidth = 440
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Back: TkxPanel
    Left = 0
    Top = 0
    Width = 440
    Height = 232
    Align = alClient
    StyleKind = kxpsFormBackground
    object PlainGlyph: TkxGPCharImage
      Left = 8
      Top = 8
      Width = 42
      Height = 42
      ImageIndex = 89
    end
    object FramedGlyph: TkxGPCharImage
      Left = 64
      Top = 8
      Width = 64
      Height = 64
      Frame = kxgpcfRoundedRect
      FrameColor = clHighlight
      FrameRadius = 8
      ImageIndex = 106
      ImageColor = 33023
    end
    object EllipseGlyph: TkxGPCharImage
      Left = 140
      Top = 8
      Width = 64
      Height = 64
      Frame = kxgpcfEllipse
      FrameFillColor = clHighlight
      FrameColor = clBtnShadow
      ImageIndex = 90
      ImageColor = clHighlightText
    end
    object RotatedGlyph: TkxGPCharImage
      Left = 216
      Top = 8
      Width = 64
      Height = 64
      ImageIndex = 97
      RotationAngle = 45
    end
    object WarningButton: TkxButton
      Tag = 0
      Left = 8
      Top = 96
      Width = 100
      Height = 28
      Caption = 'Warning'
      Hint = 'The file is read-only. Save a copy elsewhere?'
      OnClick = MessageDlgClick
    end
    object ErrorButton: TkxButton
      Tag = 1
      Left = 116
      Top = 96
      Width = 100
      Height = 28
      Caption = 'Error'
      Hint = 'The disk could not be read.'
      OnClick = MessageDlgClick
    end
    object InformationButton: TkxButton
      Tag = 2
      Left = 224
      Top = 96
      Width = 100
      Height = 28
      Caption = 'Information'
      Hint = 'All 12 files were copied.'
      OnClick = MessageDlgClick
    end
    object ConfirmationButton: TkxButton
      Tag = 3
      Left = 8
      Top = 132
      Width = 100
      Height = 28
      Caption = 'Confirmation'
      Hint = 'Save the changes to the document before closing it?'
      OnClick = MessageDlgClick
    end
    object CustomButton: TkxButton
      Tag = 4
      Left = 116
      Top = 132
      Width = 100
      Height = 28
      Caption = 'Custom'
      Hint = 'A custom message without an icon.'
      OnClick = MessageDlgClick
    end
    object LongButton: TkxButton
      Tag = 2
      Left = 224
      Top = 132
      Width = 100
      Height = 28
      Caption = 'Long text'
      Hint = 'A long message wraps at half the width of the screen, so that the dialog never grows wider than that however much text it carries: this sentence goes on and on to show the wrapping, line after line, with the icon beside the first lines and the buttons centred below the whole text, which keeps growing until it needs several lines even on a wide screen.'
      OnClick = MessageDlgClick
    end
    object SplitColorButton: TkxColorButton
      Left = 8
      Top = 176
      Width = 122
      Height = 35
      Caption = 'Split colour'
      ColorValue = clBlack
      ShowMoreColor = False
      ColorGridType = kxgsSimple
      StyleKind = kxclbPushButton
      SplitButton = True
    end
    object GridColorButton: TkxColorButton
      Left = 140
      Top = 176
      Width = 122
      Height = 35
      Caption = 'Simple grid'
      ColorValue = clRed
      ShowMoreColor = False
      ColorGridType = kxgsSimple
      StyleKind = kxclbPushButton
    end
  end
  object kxColorDialog1: TkxColorDialog
    Color = 8421440
  end
end
