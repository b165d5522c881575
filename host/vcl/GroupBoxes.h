// Controls that group others under a caption: TGroupBox (an etched frame with its caption in
// the top edge), TRadioButton (one choice of several: checking it clears the others of its
// parent) and TRadioGroup (a group box whose Items become radio buttons laid out in Columns,
// the checked one ItemIndex).
#pragma once
#include <memory>
#include <vector>

#include "host/vcl/Controls.h"

namespace vcl {

class TStrings;
class TStringList;

class TCustomGroupBox : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomGroupBox(TComponent* owner);
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  // The client area for children: inside the frame, below the caption.
  void AdjustClientRect(TRect& rect) override;
  void CMDialogChar(TMessage& message) override;
  // The caption's height in the control's font.
  int CaptionHeight() const;

 private:
  // The classic etched frame, and the caption's place (`gap`) cleared across its top edge.
  void PaintClassicFrame(const TRect& frame, const TRect& gap, bool hasCaption);
};

class TGroupBox : public TCustomGroupBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
};

class TRadioButton : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TRadioButton(TComponent* owner);

  // Checking clears every other radio button of the same parent and raises OnClick.
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMDialogChar(TMessage& message) override;

 private:
  bool FChecked = false;
  bool FMouseHeld = false;
};

class TCustomRadioGroup : public TCustomGroupBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomRadioGroup(TComponent* owner);
  ~TCustomRadioGroup() override;

  // One radio button per line.
  TStrings* Items() const;
  void SetItems(TStrings* v);
  // The checked item, -1 for none; out of range keeps the previous value.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int v);
  // Columns of buttons, filled top to bottom (1 to 16).
  int Columns() const { return FColumns; }
  void SetColumns(int v);
  // The radio button of an item.
  TRadioButton* Buttons(int index) const { return FButtons.at(size_t(index)); }
  void Dispatch(TMessage& message) override;

 protected:
  void Loaded() override;
  void Resize() override;

 private:
  void ItemsChanged(TObject* sender);
  void ButtonClick(TObject* sender);
  void UpdateButtons();
  void ArrangeButtons();
  std::unique_ptr<TStringList> FItems;
  std::vector<TRadioButton*> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}
};

// Registers TGroupBox, TRadioButton and TRadioGroup for stored descriptions (once).
void RegisterGroupBoxClasses();

}  // namespace vcl
