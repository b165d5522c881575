// The extended combo box wrapper over the native "ComboBoxEx32" class: TComboExItem and
// TComboExItems (ItemsEx, the stored items with caption, image, selected image, overlay, indent
// and data) and TCustomComboBoxEx / TComboBoxEx (Images, Style, StyleEx, ItemIndex, Text,
// DropDownCount, DroppedDown, and the change, select, drop-down, close-up and editing events).
#pragma once
#include <memory>

#include "host/classes/Collection.h"
#include "host/vcl/Controls.h"

namespace vcl {

class TCustomImageList;
class TChangeLink;
class TCustomComboBoxEx;

enum TComboBoxExStyle { csExDropDown, csExSimple, csExDropDownList };
constexpr TEnumNames EnumNames(TComboBoxExStyle) {
  return {u"TComboBoxExStyle", u"csExDropDown csExSimple csExDropDownList"};
}

enum TComboBoxExStyleEx { csExCaseSensitive, csExNoEditImage, csExNoEditImageIndent, csExNoSizeLimit, csExPathWordBreakProc };
constexpr TEnumNames EnumNames(TComboBoxExStyleEx) {
  return {u"TComboBoxExStyleEx",
          u"csExCaseSensitive csExNoEditImage csExNoEditImageIndent csExNoSizeLimit csExPathWordBreakProc"};
}
using TComboBoxExStyles = TSet<TComboBoxExStyleEx>;

// An item of an extended combo box. Image indexes of -1 show no image (the column stays);
// a SelectedImageIndex of -1 shows ImageIndex for the selected item too. Indent counts steps of
// 10 pixels at 96 DPI, kept within 0 .. MaxIndent.
class TComboExItem : public TCollectionItem {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  static constexpr int MaxIndent = 255;

  explicit TComboExItem(TCollection* collection) : TCollectionItem(collection) {}

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView v);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  int SelectedImageIndex() const { return FSelectedImageIndex; }
  void SetSelectedImageIndex(int v);
  int OverlayImageIndex() const { return FOverlayImageIndex; }
  void SetOverlayImageIndex(int v);
  int Indent() const { return FIndent; }
  void SetIndent(int v);
  // The application's value; not stored.
  void* Data() const { return FData; }
  void SetData(void* v) { FData = v; }

  void Assign(TPersistent* source) override;
  String DisplayName() const override;

 private:
  void SetImageField(int& field, int v);
  String FCaption;
  int FImageIndex = -1;
  int FSelectedImageIndex = -1;
  int FOverlayImageIndex = -1;
  int FIndent = 0;
  void* FData = nullptr;
};

// The items of an extended combo box; they reach its window one by one, or all at once after
// BeginUpdate ... EndUpdate.
class TComboExItems : public TCollection {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TComboExItems(TCustomComboBoxEx* combo);
  TComboExItem* Add() { return static_cast<TComboExItem*>(TCollection::Add()); }
  TComboExItem* AddItem(StringView caption, int imageIndex = -1, int selectedImageIndex = -1,
                        int overlayImageIndex = -1, int indent = 0, void* data = nullptr);
  TComboExItem* Items(int index) const { return static_cast<TComboExItem*>(TCollection::Items(index)); }
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  TCustomComboBoxEx* FCombo;
  bool FInWindow = false;  // the last addition or removal reached the window already
};

class TCustomComboBoxEx : public TWinControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomComboBoxEx(TComponent* owner);
  ~TCustomComboBoxEx() override;

  TComboExItems* ItemsEx() const { return FItemsEx.get(); }
  void SetItemsEx(TComboExItems* v) { FItemsEx->Assign(v); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);
  TComboBoxExStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxExStyle v);
  TComboBoxExStyles StyleEx() const { return FStyleEx; }
  void SetStyleEx(TComboBoxExStyles v);
  // -1 for none. A value outside -1 .. Count - 1 keeps the selection; a stored one waits for
  // the items.
  int ItemIndex() const;
  void SetItemIndex(int v);
  // Items shown by the open list before it scrolls (at least 1).
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int v);
  bool DroppedDown() const;
  void SetDroppedDown(bool v);
  // The native parts: the inner combo box and the edit (nullptr for csExDropDownList).
  HWND ComboHandle() const;
  HWND EditHandle() const;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& e) { FOnChange = e; }
  const TNotifyEvent& OnSelect() const { return FOnSelect; }
  void SetOnSelect(const TNotifyEvent& e) { FOnSelect = e; }
  const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(const TNotifyEvent& e) { FOnDropDown = e; }
  const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TNotifyEvent& e) { FOnCloseUp = e; }
  // Editing in the edit begins (it takes the focus, or the user types) and ends (Return,
  // Escape, the focus leaving, or the list opening).
  const TNotifyEvent& OnBeginEdit() const { return FOnBeginEdit; }
  void SetOnBeginEdit(const TNotifyEvent& e) { FOnBeginEdit = e; }
  const TNotifyEvent& OnEndEdit() const { return FOnEndEdit; }
  void SetOnEndEdit(const TNotifyEvent& e) { FOnEndEdit = e; }

  void Dispatch(TMessage& message) override;
  // Sends a message to the window, which must exist.
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  virtual void BeginEdit();
  virtual void EndEdit();
  void CNCommand(TMessage& message);
  void CNNotify(TMessage& message);

 private:
  friend class TComboExItems;
  void InsertWindowItem(int index);
  void WriteWindowItem(int index, unsigned mask);
  void RebuildWindowItems();
  void UpdateImageList();
  void ImageListChange(TObject* sender);
  std::unique_ptr<TComboExItems> FItemsEx;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TCustomImageList* FImages = nullptr;
  TComboBoxExStyle FStyle = csExDropDown;
  TComboBoxExStyles FStyleEx;
  int FDropDownCount = 8;
  int FPendingIndex = -1;  // while there is no window
  TNotifyEvent FOnChange, FOnSelect, FOnDropDown, FOnCloseUp, FOnBeginEdit, FOnEndEdit;
};

class TComboBoxEx : public TCustomComboBoxEx {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TComboBoxEx(TComponent* owner) : TCustomComboBoxEx(owner) {}
};

void RegisterComboBoxExClasses();

}  // namespace vcl
