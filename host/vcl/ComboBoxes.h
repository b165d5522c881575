// The combo box wrappers over the native "COMBOBOX" class: TComboBoxStrings (items held by
// the window, or here while there is none) and TCustomComboBox / TComboBox (Style, Items,
// ItemIndex, Text, DropDownCount, DroppedDown, owner drawing, and the change, select,
// drop-down and close-up events from the native notifications).
#pragma once
#include <memory>

#include "host/classes/StringList.h"
#include "host/vcl/ListCtrls.h"

namespace vcl {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
constexpr TEnumNames EnumNames(TComboBoxStyle) {
  return {u"TComboBoxStyle", u"csDropDown csSimple csDropDownList csOwnerDrawFixed csOwnerDrawVariable"};
}

class TCustomComboBox;

class TComboBoxStrings : public TStrings {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TComboBoxStrings(TCustomComboBox* combo) : FCombo(combo) {}

  int Count() const override;
  String Strings(int index) const override;
  void SetStrings(int index, StringView value) override;
  TObject* Objects(int index) const override;
  void SetObjects(int index, TObject* value) override;
  int AddObject(StringView s, TObject* obj) override;
  int Add(StringView s) override { return AddObject(s, nullptr); }
  void InsertObject(int index, StringView s, TObject* obj) override;
  void Insert(int index, StringView s) override { InsertObject(index, s, nullptr); }
  void Delete(int index) override;
  void Clear() override;
  int IndexOf(StringView s) const override;

 protected:
  void SetUpdateState(bool updating) override;

 private:
  friend class TCustomComboBox;
  void CheckIndex(int index, int count) const;
  TCustomComboBox* FCombo;
  TStringList FSaved;  // while there is no window
};

class TCustomComboBox : public TWinControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* v) { FItems->Assign(v); }
  // -1 for none; an index outside -1 .. Count - 1 raises EListError naming it.
  int ItemIndex() const;
  void SetItemIndex(int v);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle v);
  // Items shown by the open list before it scrolls; below 1 raises naming the value.
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int v);
  bool DroppedDown() const;
  void SetDroppedDown(bool v);
  // The height of the owner-drawn items and of the selection field; below 1 raises.
  int ItemHeight() const;
  void SetItemHeight(int v);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool v);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int v);
  TCanvas* Canvas() const { return FCanvas.get(); }
  void Clear();

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& e) { FOnChange = e; }
  const TNotifyEvent& OnSelect() const { return FOnSelect; }
  void SetOnSelect(const TNotifyEvent& e) { FOnSelect = e; }
  const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(const TNotifyEvent& e) { FOnDropDown = e; }
  const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TNotifyEvent& e) { FOnCloseUp = e; }
  const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(const TDrawItemEvent& e) { FOnDrawItem = e; }
  const TMeasureItemEvent& OnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(const TMeasureItemEvent& e) { FOnMeasureItem = e; }

  void Dispatch(TMessage& message) override;
  // Sends a message to the window, which must exist.
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  // Draws an item (index -1: the empty field) into Canvas, already filled by state colours:
  // OnDrawItem when assigned, else the item's text.
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);
  virtual void CNDrawItem(TMessage& message);
  void CNCommand(TMessage& message);
  void CheckItemIndex(int index) const;

 private:
  friend class TComboBoxStrings;
  bool OwnerDrawn() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  std::unique_ptr<TComboBoxStrings> FItems;
  std::unique_ptr<TCanvas> FCanvas;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  int FItemHeight = 16;
  bool FSorted = false;
  int FMaxLength = 0;
  int FSaveItemIndex = -1;  // while there is no window
  TNotifyEvent FOnChange, FOnSelect, FOnDropDown, FOnCloseUp;
  TDrawItemEvent FOnDrawItem;
  TMeasureItemEvent FOnMeasureItem;
};

class TComboBox : public TCustomComboBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

void RegisterComboBoxClasses();

}  // namespace vcl
