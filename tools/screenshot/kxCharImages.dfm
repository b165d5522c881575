object CharImagesForm: TForm
  Left = 0
  Top = 0
  Caption = 'Char images'
  ClientHeight = 272
  ClientWidth = 488
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Back: TkxPanel
    Left = 0
    Top = 0
    Width = 488
    Height = 272
    Align = alClient
    StyleKind = kxpsFormBackground
    object PlainSearch: TkxGPCharImage
      Left = 8
      Top = 8
      Width = 105
      Height = 105
    end
    object PlainSmall: TkxGPCharImage
      Left = 120
      Top = 8
      Width = 42
      Height = 42
      ImageIndex = 89
    end
    object PlainTiny: TkxGPCharImage
      Left = 120
      Top = 64
      Width = 16
      Height = 16
      ImageIndex = 90
    end
    object PlainColored: TkxGPCharImage
      Left = 144
      Top = 64
      Width = 42
      Height = 42
      ImageIndex = 87
      ImageColor = 4210943
    end
    object FramedRound: TkxGPCharImage
      Left = 192
      Top = 8
      Width = 105
      Height = 105
      Frame = kxgpcfRoundedRect
      FrameColor = clHighlight
      ImageIndex = 106
      ImageColor = 33023
    end
    object FramedEllipse: TkxGPCharImage
      Left = 304
      Top = 8
      Width = 105
      Height = 105
      Frame = kxgpcfEllipse
      FrameFillColor = clHighlight
      FrameColor = clBtnShadow
      FrameWidth = 3
      ImageIndex = 90
      ImageColor = clHighlightText
    end
    object FramedCaption: TkxGPCharImage
      Left = 8
      Top = 128
      Width = 176
      Height = 56
      Frame = kxgpcfRoundedRect
      FrameRadius = 6
      FrameWidth = 1
      FrameColor = clBtnShadow
      ImageIndex = 5
      ImageSize = 20
      Alignment = taLeftJustify
      ShowCaption = True
      Caption = 'GDI+ text'
      DrawTextMode = kxdtmGDIPlus
    end
    object Rotated45: TkxGPCharImage
      Left = 192
      Top = 128
      Width = 64
      Height = 64
      ImageIndex = 97
      RotationAngle = 45
    end
    object RotatedMinus90: TkxGPCharImage
      Left = 264
      Top = 128
      Width = 64
      Height = 64
      ImageIndex = 97
      RotationAngle = -90
    end
    object RotatedFramed: TkxGPCharImage
      Left = 336
      Top = 128
      Width = 64
      Height = 64
      Frame = kxgpcfEllipse
      FrameColor = clHighlight
      ImageIndex = 19
      RotationAngle = 30
    end
    object Row16: TkxGPCharImage
      Left = 8
      Top = 200
      Width = 20
      Height = 20
      ImageIndex = 21
      ImageSize = 16
    end
    object Row24: TkxGPCharImage
      Left = 32
      Top = 200
      Width = 28
      Height = 28
      ImageIndex = 21
      ImageSize = 24
    end
    object Row42: TkxGPCharImage
      Left = 64
      Top = 200
      Width = 60
      Height = 60
      ImageIndex = 21
      ImageSize = 42
    end
    object Label1: TkxLabel
      Left = 136
      Top = 220
      Width = 300
      Height = 16
      Caption = 'Glyphs 16, 24 and 42 px; rotated 45, -90 and 30 degrees'
    end
  end
end
