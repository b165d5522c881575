object Data: TDataModule1
  OldCreateOrder = False
  OnCreate = DataModuleCreate
  Height = 150
  Width = 215
  PixelsPerInch = 96
  object Connection: TADOConnection
    LoginPrompt = False
    Left = 24
    Top = 16
  end
  object Actions: TActionList
    Left = 96
    Top = 16
    object Save: TAction
      Caption = '&Save'
    end
  end
end
