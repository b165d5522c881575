object BarsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Bars'
  ClientHeight = 160
  ClientWidth = 480
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Status: TkxStatusBar
    Left = 0
    Top = 138
    Width = 480
    Height = 22
    Panels = <
      item
        Text = 'Ready'
        Width = 160
      end
      item
        Alignment = taCenter
        Text = 'Line 12, column 4'
        Width = 140
      end
      item
        Alignment = taRightJustify
        Text = 'UTF-16'
        Width = 50
      end>
    object StatusLabel: TkxLabel
      Left = 110
      Top = 4
      Width = 40
      Height = 14
      Caption = 'Label'
    end
  end
end
