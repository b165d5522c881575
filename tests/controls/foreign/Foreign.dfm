object MainForm: TMainForm
  Left = 0
  Top = 0
  Caption = 'Another program'
  ClientHeight = 120
  ClientWidth = 240
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Grid: TDBGrid
    Left = 8
    Top = 8
    Width = 120
    Height = 60
    DataSource = Source
  end
  object Ok: TButton
    Left = 150
    Top = 80
    Width = 75
    Height = 25
    Caption = 'OK'
    Action = Data.Save
    Glyph.Data = {00}
    TabOrder = 0
  end
end
