object CheckBoxesForm: TForm
  Left = 0
  Top = 0
  Caption = 'Check boxes and radio buttons'
  ClientHeight = 320
  ClientWidth = 424
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Back: TkxPanel
    Left = 0
    Top = 0
    Width = 424
    Height = 320
    Align = alClient
    StyleKind = kxpsFormBackground
    object CheckBox1: TkxCheckBox
      Left = 8
      Top = 8
      Width = 130
      Height = 28
      Caption = 'Unchecked'
    end
    object CheckBox2: TkxCheckBox
      Left = 144
      Top = 8
      Width = 130
      Height = 28
      Caption = 'Checked'
      Checked = True
      State = cbChecked
    end
    object CheckBox3: TkxCheckBox
      Left = 280
      Top = 8
      Width = 130
      Height = 28
      Caption = 'Grayed'
      AllowGrayed = True
      State = cbGrayed
    end
    object CheckBox4: TkxCheckBox
      Left = 8
      Top = 40
      Width = 130
      Height = 28
      Caption = 'Unchecked disabled'
      Enabled = False
    end
    object CheckBox5: TkxCheckBox
      Left = 144
      Top = 40
      Width = 130
      Height = 28
      Caption = 'Checked disabled'
      Checked = True
      State = cbChecked
      Enabled = False
    end
    object CheckBox6: TkxCheckBox
      Left = 280
      Top = 40
      Width = 130
      Height = 28
      Caption = 'Grayed disabled'
      AllowGrayed = True
      State = cbGrayed
      Enabled = False
    end
    object CheckBox7: TkxCheckBox
      Left = 8
      Top = 72
      Width = 130
      Height = 28
      Caption = 'Unchecked'
      Alignment = taLeftJustify
    end
    object CheckBox8: TkxCheckBox
      Left = 144
      Top = 72
      Width = 130
      Height = 28
      Caption = 'Checked'
      Checked = True
      State = cbChecked
      Alignment = taLeftJustify
    end
    object CheckBox9: TkxCheckBox
      Left = 280
      Top = 72
      Width = 130
      Height = 28
      Caption = 'Grayed'
      AllowGrayed = True
      State = cbGrayed
      Alignment = taLeftJustify
    end
    object CheckBox10: TkxCheckBox
      Left = 8
      Top = 104
      Width = 130
      Height = 28
      Caption = 'Unchecked disabled'
      Alignment = taLeftJustify
      Enabled = False
    end
    object CheckBox11: TkxCheckBox
      Left = 144
      Top = 104
      Width = 130
      Height = 28
      Caption = 'Checked disabled'
      Checked = True
      State = cbChecked
      Alignment = taLeftJustify
      Enabled = False
    end
    object CheckBox12: TkxCheckBox
      Left = 280
      Top = 104
      Width = 130
      Height = 28
      Caption = 'Grayed disabled'
      AllowGrayed = True
      State = cbGrayed
      Alignment = taLeftJustify
      Enabled = False
    end
    object CheckBox13: TkxCheckBox
      Left = 8
      Top = 136
      Width = 130
      Height = 28
      Caption = 'Glowing'
      Checked = True
      State = cbChecked
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
      GlowEffect.GlowSize = 7
    end
    object CheckBox14: TkxCheckBox
      Left = 144
      Top = 136
      Width = 130
      Height = 28
      Caption = 'Right to left'
      BiDiMode = bdRightToLeft
      ParentBiDiMode = False
      Checked = True
      State = cbChecked
    end
    object CheckBox15: TkxCheckBox
      Left = 280
      Top = 136
      Width = 130
      Height = 28
      Caption = 'A caption that wraps to two lines'
      Height = 40
    end
    object RadioGroup1: TkxPanel
      Left = 0
      Top = 184
      Width = 424
      Height = 30
      StyleKind = kxpsFormBackground
      object RadioButton1: TkxRadioButton
        Left = 8
        Top = 0
        Width = 130
        Height = 28
        Caption = 'Radio'
      end
      object RadioButton2: TkxRadioButton
        Left = 144
        Top = 0
        Width = 130
        Height = 28
        Caption = 'Radio checked'
        Checked = True
      end
    end
    object RadioGroup2: TkxPanel
      Left = 0
      Top = 216
      Width = 424
      Height = 30
      StyleKind = kxpsFormBackground
      object RadioButton3: TkxRadioButton
        Left = 8
        Top = 0
        Width = 130
        Height = 28
        Caption = 'Radio disabled'
        Enabled = False
      end
      object RadioButton4: TkxRadioButton
        Left = 144
        Top = 0
        Width = 130
        Height = 28
        Caption = 'Radio checked disabled'
        Checked = True
        Enabled = False
      end
    end
    object RadioGroup3: TkxPanel
      Left = 0
      Top = 248
      Width = 424
      Height = 30
      StyleKind = kxpsFormBackground
      object RadioButton5: TkxRadioButton
        Left = 8
        Top = 0
        Width = 130
        Height = 28
        Caption = 'Radio'
        Alignment = taLeftJustify
      end
      object RadioButton6: TkxRadioButton
        Left = 144
        Top = 0
        Width = 130
        Height = 28
        Caption = 'Radio checked'
        Checked = True
        Alignment = taLeftJustify
      end
    end
    object RadioGroup4: TkxPanel
      Left = 0
      Top = 280
      Width = 424
      Height = 30
      StyleKind = kxpsFormBackground
      object RadioButton7: TkxRadioButton
        Left = 8
        Top = 0
        Width = 130
        Height = 28
        Caption = 'Radio disabled'
        Alignment = taLeftJustify
        Enabled = False
      end
      object RadioButton8: TkxRadioButton
        Left = 144
        Top = 0
        Width = 130
        Height = 28
        Caption = 'Radio checked disabled'
        Checked = True
        Alignment = taLeftJustify
        Enabled = False
      end
    end
  end
end
