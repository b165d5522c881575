// The gallery's main window (see GalleryForm.h).
#include "GalleryForm.h"

#include <algorithm>
#include <iterator>

#include "GalleryPages.h"
#include "PropertyGrid.h"

using namespace vcl;

namespace gallery {

namespace {
// The densities offered, as pixels per inch.
constexpr int Densities[] = {96, 120, 144, 168, 192, 240};
// The page-style box's first item: index 0 means the page has no style of its own, so its handler
// passes an empty name and SyncToolBar selects it for an empty or unlisted style name.
constexpr StringView OwnStyleNone = u"(the application's)";

// The named controls on a page, in creation order, for the property grid.
void CollectControls(TWinControl* parent, TComponent* owner, std::vector<TControl*>& out) {
  // Searches the whole tree depth first, but keeps only named controls owned by `owner`, so
  // children that a control creates for itself are skipped while their own descendants are still
  // searched.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!c->Name().empty() && c->Owner() == owner) out.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) CollectControls(w, owner, out);
  }
}
}  // namespace

TGalleryForm::TGalleryForm(TComponent* owner) : TForm(owner) {
  SetName(u"GalleryForm");
  SetCaption(u"Kexora control gallery");
  SetClientWidth(980);
  SetClientHeight(540);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);

  // The tool bar: three boxes whose handlers switch what they name, live.
  FToolBar = new kx::TkxPanel(this);
  FToolBar->SetParent(this);
  FToolBar->SetHeight(40);
  FToolBar->SetAlign(alTop);
  FToolBar->SetStyleKind(kx::kxpsToolBar);
  FToolBar->SetShowCaption(false);
  int left = 8;
  // AddBox moves `left` past each label and box, e.g. the first label at 8, its box at 112 (8 +
  // 100 + 4), the next label at 278 (112 + 150 + 16).
  FStyleBox = AddBox(u"Application &style:", 100, left, 150);
  FPageStyleBox = AddBox(u"&Page style:", 62, left, 150);
  FDensityBox = AddBox(u"&Density:", 46, left, 80);
  FPageStyleBox->Items()->Add(String(OwnStyleNone));
  for (const String& name : TStyleManager::StyleNames()) {
    FStyleBox->Items()->Add(name);
    FPageStyleBox->Items()->Add(name);
  }
  // Shown as a percentage of 96 ppi, e.g. 120 gives 125 % and 168 gives 175 %; every listed
  // density divides evenly.
  for (int ppi : Densities) FDensityBox->Items()->Add(IntToStr(ppi * 100 / 96) + u" %");
  // FSyncing keeps these handlers from acting while SyncToolBar sets the boxes, so showing the
  // current state is not applied again as a user's choice.
  FStyleBox->SetOnChange([this](TObject*) {
    if (!FSyncing && FStyleBox->ItemIndex() >= 0) SetApplicationStyle(FStyleBox->Items()->Strings(FStyleBox->ItemIndex()));
  });
  FPageStyleBox->SetOnChange([this](TObject*) {
    const int i = FPageStyleBox->ItemIndex();
    if (!FSyncing && i >= 0) SetPageStyle(i == 0 ? String() : FPageStyleBox->Items()->Strings(i));
  });
  FDensityBox->SetOnChange([this](TObject*) {
    const int i = FDensityBox->ItemIndex();
    if (!FSyncing && i >= 0) SetDensity(Densities[i]);
  });

  // The status bar: the long part of the hint under the mouse (AutoHint), and the size grip.
  auto* status = new kx::TkxStatusBar(this);
  status->SetParent(this);
  status->SetSimplePanel(true);
  status->SetAutoHint(true);

  FPageList = new TListBox(this);
  FPageList->SetParent(this);
  FPageList->SetWidth(150);
  FPageList->SetAlign(alLeft);
  for (const TPageInfo& p : Pages()) FPageList->Items()->Add(p.Title);
  FPageList->SetOnClick([this](TObject*) { ShowPage(FPageList->ItemIndex()); });

  FGrid = new TPropertyGrid(this);
  FGrid->SetParent(this);
  FGrid->SetAlign(alRight);

  FPageHost = new kx::TkxPanel(this);
  FPageHost->SetParent(this);
  FPageHost->SetAlign(alClient);
  FPageHost->SetStyleKind(kx::kxpsFormBackground);
  FPageHost->SetShowCaption(false);

  // The library's hint window for every hint of the application, in the style of the control
  // it describes.
  auto* hint = new kx::TkxHint(this);
  hint->SetActiveForApplication(true);
  FStyleBox->SetHint(u"Application style|The style of the whole application");
  FPageStyleBox->SetHint(u"Page style|The page's own style, while a custom style is the application's");
  FDensityBox->SetHint(u"Density|Rescales the window, as moving it to another monitor would");
  FPageList->SetHint(u"Pages|Ctrl+Page Down and Ctrl+Page Up turn the pages");
  SetShowHint(true);

  // Ctrl+Page Down / Page Up: the next and the previous page, from anywhere in the window.
  SetOnKeyDown([this](TObject*, Word& key, TShiftState shift) {
    if (!shift.Contains(ssCtrl) || (key != VK_NEXT && key != VK_PRIOR)) return;
    // Adding PageCount() - 1 and taking the remainder steps back without going negative: with 5
    // pages, page 0 goes back to (0 + 4) % 5 = 4.
    ShowPage((FPageIndex + (key == VK_NEXT ? 1 : PageCount() - 1)) % PageCount());
    // Clearing the key keeps the focused control from handling it too, since KeyPreview gives the
    // form the key first.
    key = 0;
  });

  // FPages must be sized before ShowPage(0): PageCount reads its size, and while it is 0, ShowPage
  // would reject every index.
  FPages.assign(Pages().size(), nullptr);
  ShowPage(0);
  SetActiveControl(FPageList);
  SyncToolBar();
}

TComboBox* TGalleryForm::AddBox(StringView caption, int labelWidth, int& left, int width) {
  auto* label = new TLabel(this);
  label->SetParent(FToolBar);
  label->SetCaption(caption);
  label->SetTransparent(true);
  label->SetBounds(left, 13, labelWidth, 14);
  left += labelWidth + 4;
  auto* box = new TComboBox(this);
  box->SetParent(FToolBar);
  box->SetStyle(csDropDownList);
  box->SetDropDownCount(12);
  box->SetBounds(left, 9, width, 21);
  label->SetFocusControl(box);
  left += width + 16;
  return box;
}

void TGalleryForm::ShowPage(int index) {
  // Reselecting the current page returns at once, so the frame is not hidden and the grid's
  // targets are not rebuilt.
  if (index < 0 || index >= PageCount() || index == FPageIndex) return;
  // Frames are made on first show and then kept, only hidden and shown, so a page keeps its state
  // while other pages are visible.
  if (!FPages[index]) {
    TFrame* page = Pages()[index].Create(this);
    page->SetAlign(alClient);
    page->SetParent(FPageHost);
    FPages[index] = page;
  }
  if (FPageIndex >= 0) FPages[FPageIndex]->Hide();
  FPageIndex = index;
  TFrame* page = FPages[index];
  page->Show();
  std::vector<TControl*> controls;
  // The frame is both the root and the owner, so the grid lists only the controls that this page
  // owns.
  CollectControls(page, page, controls);
  FGrid->SetTargets(controls);
  SyncToolBar();
}

void TGalleryForm::SetApplicationStyle(StringView name) {
  TStyleManager::TrySetStyle(name, false);
  SyncToolBar();
}

void TGalleryForm::SetPageStyle(StringView name) {
  if (FPageIndex >= 0) FPages[FPageIndex]->SetStyleName(name);
  SyncToolBar();
}

void TGalleryForm::SetDensity(int ppi) {
  // Rescales only when the density differs, since scaling to the current ppi has nothing to
  // change.
  if (ppi != PixelsPerInch()) ScaleForPPI(ppi);
  SyncToolBar();
}

void TGalleryForm::SyncToolBar() {
  FSyncing = true;
  // Clears FSyncing even if a setter below raises, otherwise the tool bar's handlers would stay
  // silent for good.
  TFinally done([this] { FSyncing = false; });
  // IndexOf gives -1 when the active style's name is not listed, which leaves the box with no
  // selection.
  FStyleBox->SetItemIndex(FStyleBox->Items()->IndexOf(TStyleManager::ActiveStyle()->Name()));
  const String own = FPageIndex >= 0 ? FPages[FPageIndex]->StyleName() : String();
  // A page style missing from the list maps to item 0 through std::max, the same as having no own
  // style.
  FPageStyleBox->SetItemIndex(own.empty() ? 0 : std::max(0, FPageStyleBox->Items()->IndexOf(own)));
  int density = -1;
  // Stays -1, leaving no selection, when the current ppi is not offered, e.g. 110.
  for (int i = 0; i < static_cast<int>(std::size(Densities)); ++i)
    if (Densities[i] == PixelsPerInch()) density = i;
  FDensityBox->SetItemIndex(density);
  FPageList->SetItemIndex(FPageIndex);
}

}  // namespace gallery
