object ButtonsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Buttons'
  ClientHeight = 734
  ClientWidth = 668
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object Menu1: TPopupMenu
  end
  object Back: TkxPanel
    Left = 0
    Top = 0
    Width = 668
    Height = 734
    Align = alClient
    StyleKind = kxpsFormBackground
    object LabelNormal: TkxLabel
      Left = 8
      Top = 8
      Width = 200
      Height = 16
      Caption = 'Normal'
    end
    object NormalPushButton: TkxButton
      Left = 8
      Top = 26
      Width = 104
      Height = 28
      StyleKind = kxbsPushButton
      Caption = 'PushButton'
      TabStop = False
    end
    object NormalToolButton: TkxButton
      Left = 118
      Top = 26
      Width = 104
      Height = 28
      StyleKind = kxbsToolButton
      Caption = 'ToolButton'
      TabStop = False
    end
    object NormalPushButtonTransparent: TkxButton
      Left = 228
      Top = 26
      Width = 104
      Height = 28
      StyleKind = kxbsPushButtonTransparent
      Caption = 'PushButtonTransparent'
      TabStop = False
    end
    object NormalToolButtonTransparent: TkxButton
      Left = 338
      Top = 26
      Width = 104
      Height = 28
      StyleKind = kxbsToolButtonTransparent
      Caption = 'ToolButtonTransparent'
      TabStop = False
    end
    object NormalTransparent: TkxButton
      Left = 448
      Top = 26
      Width = 104
      Height = 28
      StyleKind = kxbsTransparent
      Caption = 'Transparent'
      TabStop = False
    end
    object NormalLink: TkxButton
      Left = 558
      Top = 26
      Width = 104
      Height = 28
      StyleKind = kxbsLink
      Caption = 'Link'
      TabStop = False
    end
    object NormalHeaderSection: TkxButton
      Left = 8
      Top = 58
      Width = 104
      Height = 28
      StyleKind = kxbsHeaderSection
      Caption = 'HeaderSection'
      TabStop = False
    end
    object NormalUpSpinButton: TkxButton
      Left = 118
      Top = 58
      Width = 104
      Height = 28
      StyleKind = kxbsUpSpinButton
      Caption = 'UpSpinButton'
      TabStop = False
    end
    object NormalDownSpinButton: TkxButton
      Left = 228
      Top = 58
      Width = 104
      Height = 28
      StyleKind = kxbsDownSpinButton
      Caption = 'DownSpinButton'
      TabStop = False
    end
    object NormalLeftSpinButton: TkxButton
      Left = 338
      Top = 58
      Width = 104
      Height = 28
      StyleKind = kxbsLeftSpinButton
      Caption = 'LeftSpinButton'
      TabStop = False
    end
    object NormalRightSpinButton: TkxButton
      Left = 448
      Top = 58
      Width = 104
      Height = 28
      StyleKind = kxbsRightSpinButton
      Caption = 'RightSpinButton'
      TabStop = False
    end
    object NormalDropDownButton: TkxButton
      Left = 558
      Top = 58
      Width = 104
      Height = 28
      StyleKind = kxbsDropDownButton
      Caption = 'DropDownButton'
      TabStop = False
    end
    object NormalColorButton: TkxButton
      Left = 8
      Top = 90
      Width = 104
      Height = 28
      StyleKind = kxbsColorButton
      Caption = 'ColorButton'
      TabStop = False
    end
    object NormalCustomImage: TkxButton
      Left = 118
      Top = 90
      Width = 104
      Height = 28
      StyleKind = kxbsCustomImage
      Caption = 'CustomImage'
      TabStop = False
    end
    object NormalCustomImageOverContent: TkxButton
      Left = 228
      Top = 90
      Width = 104
      Height = 28
      StyleKind = kxbsCustomImageOverContent
      Caption = 'CustomImageOverContent'
      TabStop = False
    end
    object NormalTab: TkxButton
      Left = 338
      Top = 90
      Width = 104
      Height = 28
      StyleKind = kxbsTab
      Caption = 'Tab'
      TabStop = False
    end
    object NormalTabTransparent: TkxButton
      Left = 448
      Top = 90
      Width = 104
      Height = 28
      StyleKind = kxbsTabTransparent
      Caption = 'TabTransparent'
      TabStop = False
    end
    object NormalSegmentedLeft: TkxButton
      Left = 558
      Top = 90
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedLeft
      Caption = 'SegmentedLeft'
      TabStop = False
    end
    object NormalSegmentedMiddle: TkxButton
      Left = 8
      Top = 122
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedMiddle
      Caption = 'SegmentedMiddle'
      TabStop = False
    end
    object NormalSegmentedRight: TkxButton
      Left = 118
      Top = 122
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedRight
      Caption = 'SegmentedRight'
      TabStop = False
    end
    object NormalSegmentedToolLeft: TkxButton
      Left = 228
      Top = 122
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolLeft
      Caption = 'SegmentedToolLeft'
      TabStop = False
    end
    object NormalSegmentedToolMiddle: TkxButton
      Left = 338
      Top = 122
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolMiddle
      Caption = 'SegmentedToolMiddle'
      TabStop = False
    end
    object NormalSegmentedToolRight: TkxButton
      Left = 448
      Top = 122
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolRight
      Caption = 'SegmentedToolRight'
      TabStop = False
    end
    object NormalDropDownCombo: TkxButton
      Left = 558
      Top = 122
      Width = 104
      Height = 28
      StyleKind = kxbsDropDownCombo
      Caption = 'DropDownCombo'
      TabStop = False
      DropDownMenu = Menu1
    end
    object LabelDown: TkxLabel
      Left = 8
      Top = 158
      Width = 200
      Height = 16
      Caption = 'Down'
    end
    object DownPushButton: TkxButton
      Left = 8
      Top = 176
      Width = 104
      Height = 28
      StyleKind = kxbsPushButton
      Caption = 'PushButton'
      TabStop = False
      Down = True
    end
    object DownToolButton: TkxButton
      Left = 118
      Top = 176
      Width = 104
      Height = 28
      StyleKind = kxbsToolButton
      Caption = 'ToolButton'
      TabStop = False
      Down = True
    end
    object DownPushButtonTransparent: TkxButton
      Left = 228
      Top = 176
      Width = 104
      Height = 28
      StyleKind = kxbsPushButtonTransparent
      Caption = 'PushButtonTransparent'
      TabStop = False
      Down = True
    end
    object DownToolButtonTransparent: TkxButton
      Left = 338
      Top = 176
      Width = 104
      Height = 28
      StyleKind = kxbsToolButtonTransparent
      Caption = 'ToolButtonTransparent'
      TabStop = False
      Down = True
    end
    object DownTransparent: TkxButton
      Left = 448
      Top = 176
      Width = 104
      Height = 28
      StyleKind = kxbsTransparent
      Caption = 'Transparent'
      TabStop = False
      Down = True
    end
    object DownLink: TkxButton
      Left = 558
      Top = 176
      Width = 104
      Height = 28
      StyleKind = kxbsLink
      Caption = 'Link'
      TabStop = False
      Down = True
    end
    object DownHeaderSection: TkxButton
      Left = 8
      Top = 208
      Width = 104
      Height = 28
      StyleKind = kxbsHeaderSection
      Caption = 'HeaderSection'
      TabStop = False
      Down = True
    end
    object DownUpSpinButton: TkxButton
      Left = 118
      Top = 208
      Width = 104
      Height = 28
      StyleKind = kxbsUpSpinButton
      Caption = 'UpSpinButton'
      TabStop = False
      Down = True
    end
    object DownDownSpinButton: TkxButton
      Left = 228
      Top = 208
      Width = 104
      Height = 28
      StyleKind = kxbsDownSpinButton
      Caption = 'DownSpinButton'
      TabStop = False
      Down = True
    end
    object DownLeftSpinButton: TkxButton
      Left = 338
      Top = 208
      Width = 104
      Height = 28
      StyleKind = kxbsLeftSpinButton
      Caption = 'LeftSpinButton'
      TabStop = False
      Down = True
    end
    object DownRightSpinButton: TkxButton
      Left = 448
      Top = 208
      Width = 104
      Height = 28
      StyleKind = kxbsRightSpinButton
      Caption = 'RightSpinButton'
      TabStop = False
      Down = True
    end
    object DownDropDownButton: TkxButton
      Left = 558
      Top = 208
      Width = 104
      Height = 28
      StyleKind = kxbsDropDownButton
      Caption = 'DropDownButton'
      TabStop = False
      Down = True
    end
    object DownColorButton: TkxButton
      Left = 8
      Top = 240
      Width = 104
      Height = 28
      StyleKind = kxbsColorButton
      Caption = 'ColorButton'
      TabStop = False
      Down = True
    end
    object DownCustomImage: TkxButton
      Left = 118
      Top = 240
      Width = 104
      Height = 28
      StyleKind = kxbsCustomImage
      Caption = 'CustomImage'
      TabStop = False
      Down = True
    end
    object DownCustomImageOverContent: TkxButton
      Left = 228
      Top = 240
      Width = 104
      Height = 28
      StyleKind = kxbsCustomImageOverContent
      Caption = 'CustomImageOverContent'
      TabStop = False
      Down = True
    end
    object DownTab: TkxButton
      Left = 338
      Top = 240
      Width = 104
      Height = 28
      StyleKind = kxbsTab
      Caption = 'Tab'
      TabStop = False
      Down = True
    end
    object DownTabTransparent: TkxButton
      Left = 448
      Top = 240
      Width = 104
      Height = 28
      StyleKind = kxbsTabTransparent
      Caption = 'TabTransparent'
      TabStop = False
      Down = True
    end
    object DownSegmentedLeft: TkxButton
      Left = 558
      Top = 240
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedLeft
      Caption = 'SegmentedLeft'
      TabStop = False
      Down = True
    end
    object DownSegmentedMiddle: TkxButton
      Left = 8
      Top = 272
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedMiddle
      Caption = 'SegmentedMiddle'
      TabStop = False
      Down = True
    end
    object DownSegmentedRight: TkxButton
      Left = 118
      Top = 272
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedRight
      Caption = 'SegmentedRight'
      TabStop = False
      Down = True
    end
    object DownSegmentedToolLeft: TkxButton
      Left = 228
      Top = 272
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolLeft
      Caption = 'SegmentedToolLeft'
      TabStop = False
      Down = True
    end
    object DownSegmentedToolMiddle: TkxButton
      Left = 338
      Top = 272
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolMiddle
      Caption = 'SegmentedToolMiddle'
      TabStop = False
      Down = True
    end
    object DownSegmentedToolRight: TkxButton
      Left = 448
      Top = 272
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolRight
      Caption = 'SegmentedToolRight'
      TabStop = False
      Down = True
    end
    object DownDropDownCombo: TkxButton
      Left = 558
      Top = 272
      Width = 104
      Height = 28
      StyleKind = kxbsDropDownCombo
      Caption = 'DropDownCombo'
      TabStop = False
      Down = True
      DropDownMenu = Menu1
    end
    object LabelDisabled: TkxLabel
      Left = 8
      Top = 308
      Width = 200
      Height = 16
      Caption = 'Disabled'
    end
    object DisabledPushButton: TkxButton
      Left = 8
      Top = 326
      Width = 104
      Height = 28
      StyleKind = kxbsPushButton
      Caption = 'PushButton'
      TabStop = False
      Enabled = False
    end
    object DisabledToolButton: TkxButton
      Left = 118
      Top = 326
      Width = 104
      Height = 28
      StyleKind = kxbsToolButton
      Caption = 'ToolButton'
      TabStop = False
      Enabled = False
    end
    object DisabledPushButtonTransparent: TkxButton
      Left = 228
      Top = 326
      Width = 104
      Height = 28
      StyleKind = kxbsPushButtonTransparent
      Caption = 'PushButtonTransparent'
      TabStop = False
      Enabled = False
    end
    object DisabledToolButtonTransparent: TkxButton
      Left = 338
      Top = 326
      Width = 104
      Height = 28
      StyleKind = kxbsToolButtonTransparent
      Caption = 'ToolButtonTransparent'
      TabStop = False
      Enabled = False
    end
    object DisabledTransparent: TkxButton
      Left = 448
      Top = 326
      Width = 104
      Height = 28
      StyleKind = kxbsTransparent
      Caption = 'Transparent'
      TabStop = False
      Enabled = False
    end
    object DisabledLink: TkxButton
      Left = 558
      Top = 326
      Width = 104
      Height = 28
      StyleKind = kxbsLink
      Caption = 'Link'
      TabStop = False
      Enabled = False
    end
    object DisabledHeaderSection: TkxButton
      Left = 8
      Top = 358
      Width = 104
      Height = 28
      StyleKind = kxbsHeaderSection
      Caption = 'HeaderSection'
      TabStop = False
      Enabled = False
    end
    object DisabledUpSpinButton: TkxButton
      Left = 118
      Top = 358
      Width = 104
      Height = 28
      StyleKind = kxbsUpSpinButton
      Caption = 'UpSpinButton'
      TabStop = False
      Enabled = False
    end
    object DisabledDownSpinButton: TkxButton
      Left = 228
      Top = 358
      Width = 104
      Height = 28
      StyleKind = kxbsDownSpinButton
      Caption = 'DownSpinButton'
      TabStop = False
      Enabled = False
    end
    object DisabledLeftSpinButton: TkxButton
      Left = 338
      Top = 358
      Width = 104
      Height = 28
      StyleKind = kxbsLeftSpinButton
      Caption = 'LeftSpinButton'
      TabStop = False
      Enabled = False
    end
    object DisabledRightSpinButton: TkxButton
      Left = 448
      Top = 358
      Width = 104
      Height = 28
      StyleKind = kxbsRightSpinButton
      Caption = 'RightSpinButton'
      TabStop = False
      Enabled = False
    end
    object DisabledDropDownButton: TkxButton
      Left = 558
      Top = 358
      Width = 104
      Height = 28
      StyleKind = kxbsDropDownButton
      Caption = 'DropDownButton'
      TabStop = False
      Enabled = False
    end
    object DisabledColorButton: TkxButton
      Left = 8
      Top = 390
      Width = 104
      Height = 28
      StyleKind = kxbsColorButton
      Caption = 'ColorButton'
      TabStop = False
      Enabled = False
    end
    object DisabledCustomImage: TkxButton
      Left = 118
      Top = 390
      Width = 104
      Height = 28
      StyleKind = kxbsCustomImage
      Caption = 'CustomImage'
      TabStop = False
      Enabled = False
    end
    object DisabledCustomImageOverContent: TkxButton
      Left = 228
      Top = 390
      Width = 104
      Height = 28
      StyleKind = kxbsCustomImageOverContent
      Caption = 'CustomImageOverContent'
      TabStop = False
      Enabled = False
    end
    object DisabledTab: TkxButton
      Left = 338
      Top = 390
      Width = 104
      Height = 28
      StyleKind = kxbsTab
      Caption = 'Tab'
      TabStop = False
      Enabled = False
    end
    object DisabledTabTransparent: TkxButton
      Left = 448
      Top = 390
      Width = 104
      Height = 28
      StyleKind = kxbsTabTransparent
      Caption = 'TabTransparent'
      TabStop = False
      Enabled = False
    end
    object DisabledSegmentedLeft: TkxButton
      Left = 558
      Top = 390
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedLeft
      Caption = 'SegmentedLeft'
      TabStop = False
      Enabled = False
    end
    object DisabledSegmentedMiddle: TkxButton
      Left = 8
      Top = 422
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedMiddle
      Caption = 'SegmentedMiddle'
      TabStop = False
      Enabled = False
    end
    object DisabledSegmentedRight: TkxButton
      Left = 118
      Top = 422
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedRight
      Caption = 'SegmentedRight'
      TabStop = False
      Enabled = False
    end
    object DisabledSegmentedToolLeft: TkxButton
      Left = 228
      Top = 422
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolLeft
      Caption = 'SegmentedToolLeft'
      TabStop = False
      Enabled = False
    end
    object DisabledSegmentedToolMiddle: TkxButton
      Left = 338
      Top = 422
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolMiddle
      Caption = 'SegmentedToolMiddle'
      TabStop = False
      Enabled = False
    end
    object DisabledSegmentedToolRight: TkxButton
      Left = 448
      Top = 422
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolRight
      Caption = 'SegmentedToolRight'
      TabStop = False
      Enabled = False
    end
    object DisabledDropDownCombo: TkxButton
      Left = 558
      Top = 422
      Width = 104
      Height = 28
      StyleKind = kxbsDropDownCombo
      Caption = 'DropDownCombo'
      TabStop = False
      Enabled = False
      DropDownMenu = Menu1
    end
    object LabelGlow: TkxLabel
      Left = 8
      Top = 458
      Width = 200
      Height = 16
      Caption = 'Glow'
    end
    object GlowPushButton: TkxButton
      Left = 8
      Top = 476
      Width = 104
      Height = 28
      StyleKind = kxbsPushButton
      Caption = 'PushButton'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowToolButton: TkxButton
      Left = 118
      Top = 476
      Width = 104
      Height = 28
      StyleKind = kxbsToolButton
      Caption = 'ToolButton'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowPushButtonTransparent: TkxButton
      Left = 228
      Top = 476
      Width = 104
      Height = 28
      StyleKind = kxbsPushButtonTransparent
      Caption = 'PushButtonTransparent'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowToolButtonTransparent: TkxButton
      Left = 338
      Top = 476
      Width = 104
      Height = 28
      StyleKind = kxbsToolButtonTransparent
      Caption = 'ToolButtonTransparent'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowTransparent: TkxButton
      Left = 448
      Top = 476
      Width = 104
      Height = 28
      StyleKind = kxbsTransparent
      Caption = 'Transparent'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowLink: TkxButton
      Left = 558
      Top = 476
      Width = 104
      Height = 28
      StyleKind = kxbsLink
      Caption = 'Link'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowHeaderSection: TkxButton
      Left = 8
      Top = 508
      Width = 104
      Height = 28
      StyleKind = kxbsHeaderSection
      Caption = 'HeaderSection'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowUpSpinButton: TkxButton
      Left = 118
      Top = 508
      Width = 104
      Height = 28
      StyleKind = kxbsUpSpinButton
      Caption = 'UpSpinButton'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowDownSpinButton: TkxButton
      Left = 228
      Top = 508
      Width = 104
      Height = 28
      StyleKind = kxbsDownSpinButton
      Caption = 'DownSpinButton'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowLeftSpinButton: TkxButton
      Left = 338
      Top = 508
      Width = 104
      Height = 28
      StyleKind = kxbsLeftSpinButton
      Caption = 'LeftSpinButton'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowRightSpinButton: TkxButton
      Left = 448
      Top = 508
      Width = 104
      Height = 28
      StyleKind = kxbsRightSpinButton
      Caption = 'RightSpinButton'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowDropDownButton: TkxButton
      Left = 558
      Top = 508
      Width = 104
      Height = 28
      StyleKind = kxbsDropDownButton
      Caption = 'DropDownButton'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowColorButton: TkxButton
      Left = 8
      Top = 540
      Width = 104
      Height = 28
      StyleKind = kxbsColorButton
      Caption = 'ColorButton'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowCustomImage: TkxButton
      Left = 118
      Top = 540
      Width = 104
      Height = 28
      StyleKind = kxbsCustomImage
      Caption = 'CustomImage'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowCustomImageOverContent: TkxButton
      Left = 228
      Top = 540
      Width = 104
      Height = 28
      StyleKind = kxbsCustomImageOverContent
      Caption = 'CustomImageOverContent'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowTab: TkxButton
      Left = 338
      Top = 540
      Width = 104
      Height = 28
      StyleKind = kxbsTab
      Caption = 'Tab'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowTabTransparent: TkxButton
      Left = 448
      Top = 540
      Width = 104
      Height = 28
      StyleKind = kxbsTabTransparent
      Caption = 'TabTransparent'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowSegmentedLeft: TkxButton
      Left = 558
      Top = 540
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedLeft
      Caption = 'SegmentedLeft'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowSegmentedMiddle: TkxButton
      Left = 8
      Top = 572
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedMiddle
      Caption = 'SegmentedMiddle'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowSegmentedRight: TkxButton
      Left = 118
      Top = 572
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedRight
      Caption = 'SegmentedRight'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowSegmentedToolLeft: TkxButton
      Left = 228
      Top = 572
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolLeft
      Caption = 'SegmentedToolLeft'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowSegmentedToolMiddle: TkxButton
      Left = 338
      Top = 572
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolMiddle
      Caption = 'SegmentedToolMiddle'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowSegmentedToolRight: TkxButton
      Left = 448
      Top = 572
      Width = 104
      Height = 28
      StyleKind = kxbsSegmentedToolRight
      Caption = 'SegmentedToolRight'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object GlowDropDownCombo: TkxButton
      Left = 558
      Top = 572
      Width = 104
      Height = 28
      StyleKind = kxbsDropDownCombo
      Caption = 'DropDownCombo'
      TabStop = False
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
      DropDownMenu = Menu1
    end
    object LabelMore: TkxLabel
      Left = 8
      Top = 608
      Width = 200
      Height = 16
      Caption = 'Split, drop-down, title, right-to-left, wrapped'
    end
    object SplitPush: TkxButton
      Left = 8
      Top = 626
      Width = 104
      Height = 30
      Caption = 'Split'
      SplitButton = True
      DropDownMenu = Menu1
    end
    object SplitBottom: TkxButton
      Left = 118
      Top = 626
      Width = 104
      Height = 30
      Caption = 'Bottom'
      SplitButton = True
      DropDownMenu = Menu1
      ArrowPosition = kxapBottom
    end
    object DropDown: TkxButton
      Left = 228
      Top = 626
      Width = 104
      Height = 30
      Caption = 'Menu'
      DropDownMenu = Menu1
    end
    object SplitTool: TkxButton
      Left = 338
      Top = 626
      Width = 104
      Height = 30
      Caption = 'Tool split'
      StyleKind = kxbsToolButton
      SplitButton = True
      DropDownMenu = Menu1
    end
    object SplitRtl: TkxButton
      Left = 448
      Top = 626
      Width = 104
      Height = 30
      Caption = 'Split RTL'
      SplitButton = True
      DropDownMenu = Menu1
      BiDiMode = bdRightToLeft
    end
    object TitleButton: TkxButton
      Left = 558
      Top = 626
      Width = 104
      Height = 30
      Caption = 'Caption under it'
      Title = 'Title'
      Height = 44
    end
    object Wrapped: TkxButton
      Left = 8
      Top = 676
      Width = 104
      Height = 30
      Caption = 'A caption long enough to wrap'
      Height = 44
    end
    object LinkButton: TkxButton
      Left = 118
      Top = 676
      Width = 104
      Height = 30
      Caption = 'A link'
      StyleKind = kxbsLink
    end
    object GlowSplit: TkxButton
      Left = 228
      Top = 676
      Width = 104
      Height = 30
      Caption = 'Glow split'
      SplitButton = True
      DropDownMenu = Menu1
      GlowEffect.Enabled = True
      GlowEffect.States = [kxsNormal, kxsHot, kxsPressed, kxsFocused]
    end
    object ColorSplit: TkxButton
      Left = 338
      Top = 676
      Width = 104
      Height = 30
      Caption = 'Colour'
      StyleKind = kxbsColorButton
      SplitButton = True
      DropDownMenu = Menu1
    end
    object FocusMe: TkxButton
      Left = 448
      Top = 676
      Width = 104
      Height = 30
      Caption = 'Focus'
    end
    object RightArrow: TkxButton
      Left = 558
      Top = 676
      Width = 104
      Height = 30
      Caption = 'Right'
      DropDownMenu = Menu1
      ArrowDirection = kxadRight
    end
  end
end
