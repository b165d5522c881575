object ListsPage: TListsPage
  Left = 0
  Top = 0
  Width = 640
  Height = 470
  TabOrder = 0
  object ListsTitle: TkxLabel
    Left = 12
    Top = 8
    Caption = 'Lists, combos and trees (a page read from ListsPage.dfm)'
    Font.Height = -15
  end
  object kxListBox1: TkxListBox
    Left = 12
    Top = 40
    Width = 150
    Height = 120
    TabOrder = 0
    Items.Strings = (
      'Library list box'
      'Second item'
      'Third item'
      'Fourth item'
      'Fifth item'
      'Sixth item'
      'Seventh item'
      'Eighth item')
    ItemIndex = 1
  end
  object kxCheckListBox1: TkxCheckListBox
    Left = 172
    Top = 40
    Width = 150
    Height = 120
    TabOrder = 1
    Items.Strings = (
      'Check list'
      'Checked'
      'Unchecked')
    CheckStates = (
      0
      1
      0)
  end
  object kxAdvancedListBox1: TkxAdvancedListBox
    Left = 332
    Top = 40
    Width = 290
    Height = 196
    TabOrder = 2
    ShowCheckBoxes = True
    ShowItemDetails = True
    ShowItemProgressBars = True
    ItemHeight = 76
    Items = <
      item
        Caption = 'Documents'
        Header = True
      end
      item
        Title = 'Report'
        Caption = 'Quarterly figures'
        Detail = 'Updated today'
        Checked = True
        Button.Caption = 'Open'
        Button.Visible = True
        ProgressBar.Value = 60
      end
      item
        Caption = 'Draft'
        Detail = 'Indented'
        Indent = 1
        ProgressBar.Value = 25
      end
      item
        Caption = 'Disabled item'
        Detail = 'Cannot be chosen'
        Enabled = False
      end>
    ItemIndex = 1
  end
  object kxComboBox1: TkxComboBox
    Left = 12
    Top = 176
    Width = 150
    Height = 22
    TabOrder = 3
    Items.Strings = (
      'Library combo box'
      'Second'
      'Third')
    ItemIndex = 0
  end
  object kxAdvancedComboBox1: TkxAdvancedComboBox
    Left = 172
    Top = 176
    Width = 150
    Height = 26
    TabOrder = 4
    Items = <
      item
        Caption = 'Fruit'
        Header = True
      end
      item
        Title = 'Sweet'
        Caption = 'Apple'
      end
      item
        Caption = 'Cherry'
        Checked = True
      end>
    ItemIndex = 2
  end
  object kxAdvancedComboEdit1: TkxAdvancedComboEdit
    Left = 12
    Top = 376
    Width = 150
    Height = 22
    TabOrder = 10
    Items = <
      item
        Caption = 'Combo edit'
        Header = True
      end
      item
        Caption = 'Apricot'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end>
    ItemIndex = 1
    Text = 'Apricot'
  end
  object kxTreeView1: TkxTreeView
    Left = 12
    Top = 216
    Width = 150
    Height = 150
    HideSelection = False
    TabOrder = 5
    Items.NodeData = (
      0 'Library tree' -1 -1 -1 True
      1 'Apple' -1 -1 -1 False
      1 'Banana' -1 -1 -1 True
      2 'Small' -1 -1 -1 False
      2 'Large' -1 -1 -1 False
      0 'Vegetables' -1 -1 -1 False
      1 'Carrot' -1 -1 -1 False)
  end
  object HostLabel: TLabel
    Left = 172
    Top = 216
    Width = 150
    Height = 13
    Caption = 'The host'#39's standard controls:'
  end
  object ListBox1: TListBox
    Left = 172
    Top = 236
    Width = 150
    Height = 64
    TabOrder = 6
    Items.Strings = (
      'Host list box'
      'Second'
      'Third'
      'Fourth')
    ItemIndex = 0
  end
  object ComboBox1: TComboBox
    Left = 172
    Top = 310
    Width = 150
    Height = 21
    Style = csDropDownList
    TabOrder = 7
    Items.Strings = (
      'Host combo box'
      'Second'
      'Third')
    ItemIndex = 0
  end
  object TreeView1: TTreeView
    Left = 332
    Top = 246
    Width = 140
    Height = 120
    HideSelection = False
    TabOrder = 8
    Items.NodeData = (
      0 'Host tree' -1 -1 -1 True
      1 'Leaf' -1 -1 -1 False
      1 'Branch' -1 -1 -1 True
      2 'Twig' -1 -1 -1 False)
  end
  object CheckListBox1: TCheckListBox
    Left = 482
    Top = 246
    Width = 140
    Height = 120
    TabOrder = 9
    Items.Strings = (
      'Host check list'
      'Second'
      'Third')
  end
  object kxComboBoxEx1: TkxComboBoxEx
    Left = 172
    Top = 376
    Width = 150
    Height = 22
    Style = csExDropDownList
    TabOrder = 11
    ItemsEx = <
      item
        Caption = 'Extended combo'
      end
      item
        Caption = 'Indented once'
        Indent = 1
      end
      item
        Caption = 'Indented twice'
        Indent = 2
      end>
    ItemIndex = 0
  end
end
