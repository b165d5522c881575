object ScrollingHooksForm: TForm
  Left = 0
  Top = 0
  Caption = 'Scrolling style hooks'
  ClientHeight = 300
  ClientWidth = 560
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object HookedBox: TkxScrollBox
    Left = 8
    Top = 8
    Width = 200
    Height = 140
    object BoxLabel: TkxLabel
      Left = 8
      Top = 8
      Caption = 'Scroll box, both bars'
    end
    object FarButton: TkxButton
      Left = 260
      Top = 220
      Width = 96
      Height = 28
      Caption = 'Far away'
    end
  end
  object Lines: TListBox
    Left = 216
    Top = 8
    Width = 160
    Height = 140
    ItemHeight = 13
    Items.Strings = (
      'Alpha'
      'Bravo'
      'Charlie'
      'Delta'
      'Echo'
      'Foxtrot'
      'Golf'
      'Hotel'
      'India'
      'Juliett'
      'Kilo'
      'Lima'
      'Mike'
      'November'
      'Oscar'
      'Papa')
  end
  object Notes: TMemo
    Left = 384
    Top = 8
    Width = 168
    Height = 140
    Lines.Strings = (
      'A memo with more lines than it can show, so that its vertical bar has a thumb.'
      'Second paragraph: quick brown fox, gypsy jumps.'
      'Third'
      'Fourth'
      'Fifth'
      'Sixth'
      'Seventh'
      'Eighth')
    ScrollBars = ssVertical
  end
  object Nodes: TTreeView
    Left = 8
    Top = 156
    Width = 200
    Height = 136
    Items.NodeData = (
      0 'Fruit' -1 -1 -1 True
      1 'Apple' -1 -1 -1 False
      1 'Banana' -1 -1 -1 False
      1 'Cherry' -1 -1 -1 False
      1 'Damson' -1 -1 -1 False
      0 'Vegetables' -1 -1 -1 True
      1 'Carrot' -1 -1 -1 False
      1 'Leek' -1 -1 -1 False
      1 'Onion' -1 -1 -1 False
      1 'Pea' -1 -1 -1 False
      0 'Bread' -1 -1 -1 False)
  end
  object HorzBar: TkxScrollBar
    Left = 216
    Top = 160
    Width = 200
    Height = 17
    PageSize = 20
    Position = 30
  end
  object VertBar: TkxScrollBar
    Left = 424
    Top = 160
    Width = 17
    Height = 132
    Kind = sbVertical
    PageSize = 10
    Position = 45
  end
  object Spin: TkxUpDown
    Left = 216
    Top = 190
    Width = 17
    Height = 25
  end
  object SpinHorz: TkxUpDown
    Left = 244
    Top = 190
    Width = 40
    Height = 17
    Orientation = udHorizontal
  end
end
