object TableForm: TForm
  Left = 0
  Top = 0
  Caption = 'Access table'
  ClientHeight = 200
  ClientWidth = 400
  object Files: TListView
    Left = 8
    Top = 8
    Width = 384
    Height = 184
    HideSelection = False
    TabOrder = 0
    ViewStyle = vsReport
    Columns = <
      item
        Caption = 'Name'
        Width = 200
      end
      item
        Caption = 'Kind'
        Width = 120
      end>
    Items.ItemData = (
      'Folder' -1 -1 1 'Directory' -1
      'Readme' -1 -1 1 'Text' -1
      'Licence' -1 -1 1 'Text' -1)
  end
end
