// The gallery's main window, built in code: a tool bar with the application style, the page's
// own style and the density; the list of pages on the left; the page in the middle; the
// property grid of the selected control on the right; a status bar showing the hint under the
// mouse, with the size grip. Ctrl+Page Down / Page Up turn the pages.
#pragma once
#include <vector>

#include "kexora/kexora.h"

namespace gallery {

class TPropertyGrid;

class TGalleryForm : public vcl::TForm {
 public:
  explicit TGalleryForm(vcl::TComponent* owner);

  int PageCount() const { return static_cast<int>(FPages.size()); }
  int PageIndex() const { return FPageIndex; }
  // Shows page `index` (created on first use); an index out of range changes nothing.
  void ShowPage(int index);
  vcl::TFrame* Page(int index) const { return FPages[index]; }
  // Makes `name` the application style (an unknown name leaves the active one).
  void SetApplicationStyle(vcl::StringView name);
  // Gives the current page its own style ("" : the application's).
  void SetPageStyle(vcl::StringView name);
  // Shows the window at `ppi` pixels per inch (96 is 100 %).
  void SetDensity(int ppi);
  TPropertyGrid* Grid() const { return FGrid; }

 private:
  // Sets the tool bar's boxes to what is in force now.
  void SyncToolBar();
  // A labelled drop-down list on the tool bar at `left`, which moves past it.
  vcl::TComboBox* AddBox(vcl::StringView label, int labelWidth, int& left, int width);

  std::vector<vcl::TFrame*> FPages;  // null until first shown
  int FPageIndex = -1;
  bool FSyncing = false;
  kx::TkxPanel* FToolBar = nullptr;
  vcl::TComboBox* FStyleBox = nullptr;
  vcl::TComboBox* FPageStyleBox = nullptr;
  vcl::TComboBox* FDensityBox = nullptr;
  vcl::TListBox* FPageList = nullptr;
  kx::TkxPanel* FPageHost = nullptr;
  TPropertyGrid* FGrid = nullptr;
};

}  // namespace gallery
