// The font pickers of the kxExtControls unit: TkxFontListBox (the library list design) and
// TkxFontComboBox (the library combo design) list the installed font families, each drawn in its
// own face with a mark for TrueType families; TkxFontSizeComboBox lists the sizes of one family
// and takes only numbers when typed. The two family lists share their filter, their font cache
// and their selection rules (TkxFontFamilyList).
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "controls/kxComboBoxes.h"
#include "controls/kxListBoxes.h"

namespace kx {

/// Which device's fonts a family list shows (no printer exists here: fdPrinter lists none).
enum TkxFontDevice { fdScreen, fdPrinter, fdBoth };
/// Names of TkxFontDevice for window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxFontDevice) { return {u"TkxFontDevice", u"fdScreen fdPrinter fdBoth"}; }

/// Filters of a family list.
enum TkxFontListOption {
  foAnsiOnly, foTrueTypeOnly, foFixedPitchOnly, foNoOEMFonts, foOEMFontsOnly, foScalableOnly, foNoSymbolFonts
};
/// Names of TkxFontListOption for window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxFontListOption) {
  return {u"TkxFontListOption",
          u"foAnsiOnly foTrueTypeOnly foFixedPitchOnly foNoOEMFonts foOEMFontsOnly foScalableOnly foNoSymbolFonts"};
}
/// A set of TkxFontListOption.
using TkxFontListOptions = vcl::TSet<TkxFontListOption>;

/// The object word of a family item: the font type bits (raster 1, device 2, TrueType 4), plus
/// kxFontNotSymbol when the family's character set is not the symbol set.
constexpr std::uintptr_t kxFontNotSymbol = 256;

/// Whether a family with these properties passes `options`: its LOGFONTW character set and pitch
/// bits and the enumeration's font type bits.
bool FontFamilyAccepted(TkxFontListOptions options, vcl::BYTE charSet, vcl::BYTE pitchAndFamily,
                        vcl::DWORD fontType);

/// One regular font per family name at one base font, made on first use and kept until the
/// base font's height or quality changes; each owned font is deleted with the cache.
class TkxFamilyFontCache {
 public:
  TkxFamilyFontCache() = default;
  ~TkxFamilyFontCache();
  TkxFamilyFontCache(const TkxFamilyFontCache&) = delete;
  TkxFamilyFontCache& operator=(const TkxFamilyFontCache&) = delete;
  /// The font of `family` at the height and quality of `base` (owned by the cache).
  vcl::HFONT For(vcl::StringView family, vcl::HFONT base);
  /// Deletes every kept font.
  void Clear();
  /// How many fonts are kept.
  std::size_t Count() const { return FFonts.size(); }

 private:
  std::unordered_map<vcl::String, vcl::HFONT> FFonts;
  vcl::LONG FHeight = 0;
  vcl::BYTE FQuality = 0;
};

/// What TkxFontListBox and TkxFontComboBox share: Device, Options, FontName (pending while the
/// control loads or has no window), PopulateList and Reset, and the drawing of a family item.
/// `TBase` is the list or combo design; its items hold the families.
template <class TBase>
class TkxFontFamilyList : public TBase {
 public:
  /// A family list owned by `owner`, sorted.
  explicit TkxFontFamilyList(vcl::TComponent* owner);
  ~TkxFontFamilyList() override;

  /// Which device's families are listed; a change lists them again (Reset).
  TkxFontDevice Device() const { return FDevice; }
  /// Sets Device (values outside the enumeration are ignored).
  void SetDevice(TkxFontDevice value);
  /// The filters; a change lists the families again (Reset).
  TkxFontListOptions Options() const { return FOptions; }
  /// Sets Options.
  void SetOptions(TkxFontListOptions value);
  /// Whether only TrueType families are listed: the foTrueTypeOnly member of Options.
  bool TrueTypeOnly() const { return FOptions.Contains(foTrueTypeOnly); }
  /// Sets TrueTypeOnly.
  void SetTrueTypeOnly(bool value);
  /// The selected family, or empty; while loading or without a window the family written last.
  vcl::String FontName() const;
  /// Selects the first family equal to `value` ignoring case and raises OnClick; with no such
  /// family the selection stays and OnClick is raised all the same. While the control loads or
  /// has no window the name waits for the list (no OnClick while loading).
  void SetFontName(vcl::StringView value);
  /// Lists the families again (only with a window), keeping the selected family by name.
  void PopulateList();
  /// Lists the families again with OnClick silenced, selects the kept family again and raises
  /// OnClick when it is gone (only with a window).
  void Reset();
  /// Whether the list is being rebuilt (OnClick silenced).
  bool Updating() const { return FUpdate; }
  /// The regular fonts the families are drawn in (one per family).
  const TkxFamilyFontCache& FamilyFonts() const { return FFonts; }
  /// Rebuilds the list on WM_FONTCHANGE, on top of the design's messages.
  void Dispatch(vcl::TMessage& message) override;
  /// OnClick, except while loading or rebuilding.
  void Click() override;

 protected:
  /// The design's window, then the families (outside the designer, once loaded).
  void CreateWnd() override;
  /// The stored properties applied, then the families listed with OnClick silenced.
  void Loaded() override;
  /// The TrueType mark and the family name in its own face inside `rect` (right to left: the
  /// mark at the right end).
  void DrawFamilyItem(vcl::TCanvas* canvas, const vcl::TRect& rect, int index);
  /// The factor the control is drawn at (1 at 96 pixels per inch).
  double FontScale() const { return this->CurrentPPI() / 96.0; }

 private:
  bool Selects(int index, vcl::StringView name) const;
  int IndexOfName(vcl::StringView name) const;

  TkxFontDevice FDevice = fdScreen;
  TkxFontListOptions FOptions;
  bool FUpdate = false;
  bool FHasPending = false;
  vcl::String FPendingName;
  TkxFamilyFontCache FFonts;
};

extern template class TkxFontFamilyList<TkxCustomListBox>;
extern template class TkxFontFamilyList<TkxCustomComboBox>;

/// A list of the installed font families in their own faces, TrueType families marked.
class TkxFontListBox : public TkxFontFamilyList<TkxCustomListBox> {
 public:
  /// The class of TkxFontListBox for window descriptions.
  static const vcl::TClass Class;
  /// Answers Class.
  const vcl::TClass* ClassType() const override { return &Class; }
  /// A family list owned by `owner`.
  explicit TkxFontListBox(vcl::TComponent* owner);

 protected:
  /// The family item: the mark and the name in its face.
  void DrawItemContent(vcl::TCanvas* canvas, const vcl::TRect& rect, vcl::TOwnerDrawState state,
                       int index) override;
};

/// A drop-down list of the installed font families in their own faces, TrueType families marked.
class TkxFontComboBox : public TkxFontFamilyList<TkxCustomComboBox> {
 public:
  /// The class of TkxFontComboBox for window descriptions.
  static const vcl::TClass Class;
  /// Answers Class.
  const vcl::TClass* ClassType() const override { return &Class; }
  /// A drop-down family list owned by `owner`: owner-drawn with fixed item heights.
  explicit TkxFontComboBox(vcl::TComponent* owner);
  /// The family item in the list and on the face.
  void DrawItemContent(vcl::TCanvas* canvas, const vcl::TRect& rect, TkxComboItemPlace place,
                       vcl::TOwnerDrawState state, int index) override;
};

/// The sizes of one font family: the sixteen usual sizes of a TrueType family, the sizes a
/// bitmap family has (ascending, once each); typing takes digits only.
class TkxFontSizeComboBox : public TkxCustomComboBox {
 public:
  /// The class of TkxFontSizeComboBox for window descriptions.
  static const vcl::TClass Class;
  /// Answers Class.
  const vcl::TClass* ClassType() const override { return &Class; }
  /// A size box owned by `owner`; its name is not copied into its text.
  explicit TkxFontSizeComboBox(vcl::TComponent* owner);
  ~TkxFontSizeComboBox() override;

  /// The family whose sizes are listed.
  const vcl::String& FontName() const { return FFontName; }
  /// Sets FontName and lists its sizes, keeping the typed size; OnClick is raised once.
  void SetFontName(vcl::StringView value);
  /// The screen's pixels per inch at the last listing (96 before the first).
  int PixelsPerInch() const { return FPixelsPerInch; }
  /// The chosen size: with csDropDown the text as a whole number (0 for an empty text, a text
  /// that is not a number, or one out of the integer range); other styles the selected item's
  /// number (0 without a selection).
  int SizeValue() const;
  /// Whether typing `key` into an edit holding `text` is taken: digits (but not "0" first),
  /// control characters but Enter.
  static bool AcceptsKey(vcl::Char key, vcl::StringView text);

 protected:
  /// The window, and the key filter on its edit.
  void CreateWnd() override;
  /// The key filter removed, then the window.
  void DestroyWnd() override;

 private:
  void Rebuild();
  vcl::String FFontName;
  int FPixelsPerInch = 96;
  vcl::HWND FEdit = nullptr;
};

/// Registers the three font boxes for window descriptions.
void RegisterFontBoxClasses();
/// Attaches the library's list and combo style hooks to the font boxes, and takes them back:
/// part of the kxExtControls unit's start and end.
void RegisterFontBoxStyleHooks();
/// Removes what RegisterFontBoxStyleHooks attached.
void UnregisterFontBoxStyleHooks();

}  // namespace kx
