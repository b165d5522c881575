object NativeControlsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Native controls'
  ClientHeight = 400
  ClientWidth = 628
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object EditPlain: TEdit
    Left = 8
    Top = 8
    Width = 180
    Height = 21
    TabOrder = 0
    Text = 'Plain edit, gypsy jumps'
  end
  object EditPassword: TEdit
    Left = 8
    Top = 36
    Width = 180
    Height = 21
    PasswordChar = '*'
    TabOrder = 1
    Text = 'secret'
  end
  object EditReadOnly: TEdit
    Left = 8
    Top = 64
    Width = 180
    Height = 21
    ReadOnly = True
    TabOrder = 2
    Text = 'Read-only'
  end
  object EditDisabled: TEdit
    Left = 8
    Top = 92
    Width = 180
    Height = 21
    Enabled = False
    TabOrder = 3
    Text = 'Disabled'
  end
  object EditRight: TEdit
    Left = 8
    Top = 120
    Width = 180
    Height = 21
    Alignment = taRightJustify
    TabOrder = 4
    Text = '1,234.50'
  end
  object EditTime: TMaskEdit
    Left = 8
    Top = 148
    Width = 88
    Height = 21
    EditMask = '!90:00:00;1; '
    TabOrder = 5
    Text = '12:34:56'
  end
  object EditDate: TMaskEdit
    Left = 100
    Top = 148
    Width = 88
    Height = 21
    EditMask = '!99/99/9999;1;_'
    TabOrder = 6
    Text = '03/15/2024'
  end
  object MemoWrapped: TMemo
    Left = 200
    Top = 8
    Width = 212
    Height = 161
    Lines.Strings = (
      'A wrapped memo with a vertical scroll bar. The quick brown fox jumps over the lazy dog.'
      'Second paragraph: descenders gjpqy and capitals ABC.'
      'Third'
      'Fourth'
      'Fifth'
      'Sixth'
      'Seventh'
      'Eighth'
      'Ninth')
    ScrollBars = ssVertical
    TabOrder = 7
  end
  object ComboDropDown: TComboBox
    Left = 8
    Top = 180
    Width = 180
    Height = 21
    TabOrder = 8
    Text = 'Drop-down: gypsy'
    Items.Strings = (
      'Drop-down: gypsy'
      'Second item'
      'Third item')
  end
  object ComboDropDownList: TComboBox
    Left = 8
    Top = 208
    Width = 180
    Height = 21
    Style = csDropDownList
    ItemIndex = 1
    TabOrder = 9
    Items.Strings = (
      'Sky'
      'Tablet Dark'
      'Windows'
      'Glossy'
      'Carbon')
  end
  object ComboSimple: TComboBox
    Left = 200
    Top = 180
    Width = 212
    Height = 84
    Style = csSimple
    TabOrder = 10
    Text = 'Simple'
    Items.Strings = (
      'Simple'
      'Always open'
      'Quickly'
      'Jumping')
  end
  object TreeNodes: TTreeView
    Left = 8
    Top = 276
    Width = 180
    Height = 116
    CheckBoxes = True
    HideSelection = False
    TabOrder = 11
    Items.NodeData = (
      0 'Fruit, gypsy jumps' -1 -1 2 True
      1 'Apple' -1 -1 1 False
      1 'Banana' -1 -1 2 True
      2 'Small' -1 -1 1 False
      2 'Large' -1 -1 1 False
      1 'Cherry' -1 -1 1 False
      0 'Vegetables' -1 -1 1 False
      1 'Carrot' -1 -1 1 False
      0 'Bread' -1 -1 1 False)
  end
  object ListStandard: TListBox
    Left = 420
    Top = 8
    Width = 200
    Height = 69
    ItemIndex = 1
    TabOrder = 12
    Items.Strings = (
      'Standard list, gypsy'
      'Selected item'
      'Third item'
      'Fourth item'
      'Fifth item'
      'Sixth item')
  end
  object ListOwnerDraw: TListBox
    Left = 420
    Top = 84
    Width = 200
    Height = 56
    Style = lbOwnerDrawFixed
    ItemHeight = 17
    ItemIndex = 0
    TabOrder = 13
    Items.Strings = (
      'Owner-drawn, jumpy'
      'Second'
      'Third')
  end
  object ListMulti: TListBox
    Left = 420
    Top = 148
    Width = 200
    Height = 56
    MultiSelect = True
    ExtendedSelect = True
    ItemIndex = 2
    TabOrder = 14
    Items.Strings = (
      'Multi-select'
      'Shift and Ctrl'
      'Extend the selection'
      'Quietly')
  end
  object CheckList: TCheckListBox
    Left = 420
    Top = 212
    Width = 200
    Height = 69
    AllowGrayed = True
    ItemIndex = 0
    TabOrder = 15
    Items.Strings = (
      'Checked, gypsy'
      'Grayed'
      'Unchecked'
      'Checked again')
    CheckStates = (
      1
      2
      0
      1)
  end
  object EditBuddy: TEdit
    Left = 200
    Top = 276
    Width = 64
    Height = 21
    TabOrder = 16
    Text = '42'
  end
  object UpDownBuddy: TUpDown
    Left = 264
    Top = 276
    Width = 17
    Height = 21
    Associate = EditBuddy
    Max = 1000
    Position = 42
    TabOrder = 17
  end
  object ScrollBarHorz: TScrollBar
    Left = 200
    Top = 308
    Width = 212
    Height = 17
    Max = 100
    PageSize = 20
    Position = 30
    TabOrder = 18
  end
  object ScrollBarVert: TScrollBar
    Left = 603
    Top = 292
    Width = 17
    Height = 100
    Kind = sbVertical
    Max = 100
    PageSize = 25
    Position = 60
    TabOrder = 19
  end
end
