object ColorDialogShot: TForm
  Left = 0
  Top = 0
  Caption = 'Colour dialogs'
  ClientHeight = 120
  ClientWidth = 320
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  object kxColorDialog1: TkxColorDialog
    Color = 8421440
  end
  object HostColorDialog1: TColorDialog
    Color = 33023
  end
end
