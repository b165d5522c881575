// The in-place label editor of the item controls (tree view, list view): an "EDIT" child laid
// over an item's label that ends with Enter (accepted), Escape (cancelled) or by losing the
// focus (accepted). One copy of the mechanism for every control that edits labels.
#pragma once
#include <functional>
#include <memory>

#include "host/win/WinTypes.h"

namespace vcl {

struct TLabelEditorOptions {
  HWND Owner = nullptr;         // the control; the edit is its child
  TRect Bounds;                 // in the owner's client coordinates
  String Text;                  // the text to start from, all of it selected
  HFONT Font = nullptr;
  DWORD EditStyle = 0;          // ES_ styles added to WS_CHILD | WS_VISIBLE | WS_BORDER
  // Called from the edit when the user ends the editing: true when cancelled (Escape). The
  // owner then calls End() and notifies its parent.
  std::function<void(bool cancelled)> OnEnd;
};

class TLabelEditor {
 public:
  TLabelEditor();
  ~TLabelEditor();
  TLabelEditor(const TLabelEditor&) = delete;
  TLabelEditor& operator=(const TLabelEditor&) = delete;

  // Opens the edit, selects its text and gives it the focus; nullptr when it could not be made.
  // An edit still open is closed first without a call of OnEnd.
  HWND Begin(TLabelEditorOptions options);
  // The open edit, or nullptr.
  HWND Window() const;
  // Closes the edit and answers what it held. The owner gets the focus back if the edit had
  // it (its handlers may run, and may destroy the owner: check it afterwards); the edit is
  // destroyed. An empty answer when none was open.
  String End();
  // Destroys the edit without moving the focus (its item is gone).
  void Abandon();
  // The edit went with its owner: nothing is left to destroy.
  void Forget();

 private:
  struct Shared;
  static LRESULT EditProc(const std::weak_ptr<Shared>& weak, HWND h, UINT msg, WPARAM wp, LPARAM lp);
  std::shared_ptr<Shared> S;
};

}  // namespace vcl
