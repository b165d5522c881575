object AdvancedCombosForm: TForm
  Left = 0
  Top = 0
  Caption = 'Advanced combos'
  ClientHeight = 330
  ClientWidth = 560
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Combo0: TkxAdvancedComboBox
    Left = 8
    Top = 8
    Width = 160
    Height = 30
    Style = kxcbCombo
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo1: TkxAdvancedComboBox
    Left = 8
    Top = 48
    Width = 160
    Height = 30
    Style = kxcbPushButton
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo2: TkxAdvancedComboBox
    Left = 8
    Top = 88
    Width = 160
    Height = 30
    Style = kxcbToolButton
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo3: TkxAdvancedComboBox
    Left = 8
    Top = 128
    Width = 160
    Height = 30
    Style = kxcbPushButtonTransparent
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo4: TkxAdvancedComboBox
    Left = 8
    Top = 168
    Width = 160
    Height = 30
    Style = kxcbToolButtonTransparent
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo5: TkxAdvancedComboBox
    Left = 8
    Top = 208
    Width = 160
    Height = 30
    Style = kxcbTransparent
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo6: TkxAdvancedComboBox
    Left = 188
    Top = 8
    Width = 160
    Height = 30
    Style = kxcbTransparentBottomLine
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo7: TkxAdvancedComboBox
    Left = 188
    Top = 48
    Width = 160
    Height = 30
    Style = kxcbTransparentActiveBottomLine
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo8: TkxAdvancedComboBox
    Left = 188
    Top = 88
    Width = 160
    Height = 30
    Style = kxcbColorCombo
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo9: TkxAdvancedComboBox
    Left = 188
    Top = 128
    Width = 160
    Height = 30
    Style = kxcbCustomImage
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object Combo10: TkxAdvancedComboBox
    Left = 188
    Top = 168
    Width = 160
    Height = 30
    Style = kxcbCustomImageOverContent
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 3
  end
  object CheckedCombo: TkxAdvancedComboBox
    Left = 188
    Top = 208
    Width = 160
    Height = 30
    CheckedListMode = True
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
  end
  object ComboEdit: TkxAdvancedComboEdit
    Left = 368
    Top = 8
    Width = 170
    Height = 22
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    ItemIndex = 1
    Text = 'Apple'
  end
  object FilterEdit: TkxAdvancedComboEdit
    Left = 368
    Top = 48
    Width = 170
    Height = 22
    UseFilter = True
    ListBoxItemHeight = 34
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
        Caption = 'Apricot'
        Checked = True
      end
      item
        Caption = 'Banana with a rather long caption that must not spill'
      end
      item
        Caption = 'Blueberry'
        Checked = True
      end
      item
        Caption = 'Cherry'
        Enabled = False
      end>
    Text = 'ap'
  end
end
