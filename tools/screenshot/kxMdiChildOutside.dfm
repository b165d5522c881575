object MdiChildOutside: TForm
  Left = 300
  Top = 150
  Caption = 'Wide report'
  ClientHeight = 250
  ClientWidth = 420
  Color = clWindow
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  FormStyle = fsMDIChild
  Position = poDesigned
  PixelsPerInch = 96
  Visible = True
  object Label1: TLabel
    Left = 12
    Top = 12
    Width = 160
    Height = 13
    Caption = 'Reaches past the client'#39's corner'
  end
end
