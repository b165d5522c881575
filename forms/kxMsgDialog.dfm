object kxMsgDlgForm: TkxMsgDlgForm
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'kxMsgDlgForm'
  ClientHeight = 111
  ClientWidth = 300
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  FormStyle = fsStayOnTop
  Position = poScreenCenter
  PixelsPerInch = 96
  object Image: TkxGPCharImage
    Left = 15
    Top = 8
    Width = 42
    Height = 42
    StyleKind = kxpsTransparent
    ShowCaption = False
    BorderStyle = kxpbsNone
    ImageColor = clBtnText
    ImageColorAlpha = 255
    ImageSize = 0
    ImageIndex = 2
    Frame = kxgpcfNone
  end
  object kxStyledForm1: TkxStyledForm
  end
end
