object Broken: TForm2
  Caption = 'Broken'
  ClientHeight = 80
  ClientWidth = 160
  object Name: TEdit
    Width = 'wide'
  end
end
