object MdiChild2: TForm
  Left = 0
  Top = 0
  Caption = 'Report 2'
  ClientHeight = 150
  ClientWidth = 260
  Color = clWindow
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  FormStyle = fsMDIChild
  Position = poDefaultPosOnly
  PixelsPerInch = 96
  Visible = True
  object Label1: TLabel
    Left = 12
    Top = 12
    Width = 120
    Height = 13
    Caption = 'Document number 2'
  end
end
