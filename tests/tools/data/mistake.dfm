object MistakeForm: TForm
  ClientWidth = 200
  ClientHeight = 100
  BorderStyle = bsRound
end
