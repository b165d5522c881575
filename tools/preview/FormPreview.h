// What the form tools share: reading a window description from a file onto a plain form
// (kxshot, kxview), and the live preview that reads it again whenever the file changes
// (kxview).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/classes/FormData.h"
#include "host/vcl/Forms.h"

namespace vcl {
class TDataModule;
}

namespace kxtools {

// The plain form a description is shown on. Its methods are the only handlers a description
// may bind; the others are left unbound.
class TPreviewForm : public vcl::TForm {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // Reads the description handed to CreatePreviewForm, if any (none: an empty form).
  explicit TPreviewForm(vcl::TComponent* owner);

  // The library's message dialog of the kind the clicked control's Tag gives (0 warning ...
  // 4 custom), with its Hint as the text.
  void MessageDlgClick(vcl::TObject* sender);
  // A frame bar item's frame (Sender: the item): the description's frame named
  // "<bar>Frame<n>", n the item's index + 1 (stored hidden, usually inline). None: no frame.
  void FrameBarCreateFrame(vcl::TObject* sender, vcl::TCustomFrame*& frame);
  // Keeps a closed frame for its item's next opening: a description's frames are not made
  // again.
  void FrameBarDestroyFrame(vcl::TObject* sender, vcl::TCustomFrame*& frame, bool& canDestroy);
};

// Lets the preview form show a description's main menu in the active style, as the library's
// forms do. Call it once the application is initialised; later calls change nothing.
void RegisterPreviewFormHooks();

// A window description read from a file, its handlers the preview form lacks taken out.
struct TDescription {
  std::string Path;
  vcl::TFormObject Root;
  std::vector<vcl::String> DroppedHandlers;
  // The root is a data module (no window): a TDataModule class, or a class of another
  // program that stores no client size or caption and holds no controls.
  bool DataModule = false;
};

// Reads and parses the description in `path`. Raises vcl::Exception naming the file when it
// cannot be read or is empty, EReadError (file, line and column, or byte offset) when it is
// malformed, and when its root is a registered class that is neither a form nor a data
// module. A root of a class this program does not know (another program's TForm1) is read as
// a plain form, or as a plain data module (see TDescription::DataModule).
TDescription ReadDescription(const std::string& path);

// A plain data module built from a data module's description (its handlers dropped), owned by
// the application, so that the descriptions read after it may name its components.
vcl::TDataModule* CreatePreviewModule(const TDescription& description);

enum class TFormRole {
  MainForm,  // created as Application->CreateForm creates it: the first becomes the main form
  Preview,   // owned by the application, never its main form (it is replaced as the file changes)
};

// A preview form built from `description`: its properties read (EReadError names the file,
// position, component and property of a bad value), scaled to its monitor, OnCreate raised;
// not shown yet.
TPreviewForm* CreatePreviewForm(const TDescription& description, TFormRole role);

// The live preview of one description file. The form is replaced by a freshly read one when the
// file changes on disk (a burst of writes counts once, when it has been quiet for a moment); the
// new form takes the old one's place on the screen. A file that cannot be read keeps the last
// good form on screen with the error shown along its bottom edge (a form of its own when there
// never was a good one), so a person editing the file by hand sees every change or mistake at
// once.
class TFormPreview {
 public:
  // `path` is watched from now on; nothing is read until Reload.
  explicit TFormPreview(std::string path);
  ~TFormPreview();
  TFormPreview(const TFormPreview&) = delete;
  TFormPreview& operator=(const TFormPreview&) = delete;

  // Reads the file again and shows the result. True when the file was read.
  bool Reload();
  // Reloads when the file has changed since the last look and the changes have settled.
  // True when it reloaded.
  bool CheckFile();
  // The density new forms are shown at, in pixels per inch (0: their monitor's). Takes effect
  // at once, by reloading.
  void SetDensity(int ppi);
  int Density() const { return FDensity; }

  // The form on screen (nullptr before the first Reload).
  vcl::TCustomForm* Form() const { return FForm; }
  // The last load's error ("" when it succeeded).
  const std::string& Error() const { return FError; }
  // Whether the form on screen shows a description (false: only an error).
  bool HasGoodForm() const { return FGood; }
  // Called when the person closes the preview window.
  vcl::TNotifyEvent OnClose;

 private:
  void Replace(TPreviewForm* form, bool good);
  void ShowError();

  std::string FPath;
  std::string FName;  // the file's name in its directory, as the watch reports it
  int FWatch = -1;
  bool FPending = false;  // a change seen, not yet settled
  int FDensity = 0;
  TPreviewForm* FForm = nullptr;
  bool FGood = false;
  std::string FError;
};

}  // namespace kxtools
