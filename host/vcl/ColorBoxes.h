// The colour boxes: TCustomColorBox / TColorBox (an owner-drawn drop-down list of colours) and
// TCustomColorListBox / TColorListBox (the same as a list box). Each lists the colour groups
// its Style names, every item a swatch and the colour's name, with the colour as the item's
// object; "Custom..." opens the colour dialog.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "host/vcl/ComboBoxes.h"
#include "host/vcl/ListCtrls.h"

namespace vcl {

enum TColorBoxStyles {
  cbStandardColors,  // the 16 basic colours
  cbExtendedColors,  // clMoneyGreen, clSkyBlue, clCream, clMedGray
  cbSystemColors,    // the named system colours (clBtnFace, ...)
  cbIncludeNone,     // clNone
  cbIncludeDefault,  // clDefault
  cbCustomColor,     // "Custom..." first: the colour dialog's choice
  cbPrettyNames,     // "Money Green" rather than "clMoneyGreen"
  cbCustomColors     // the application's colours, from OnGetColors, last
};
constexpr TEnumNames EnumNames(TColorBoxStyles) {
  return {u"TColorBoxStyles",
          u"cbStandardColors cbExtendedColors cbSystemColors cbIncludeNone cbIncludeDefault cbCustomColor "
          u"cbPrettyNames cbCustomColors"};
}
using TColorBoxStyle = TSet<TColorBoxStyles>;
inline constexpr TColorBoxStyle DefaultColorBoxStyle{cbStandardColors, cbExtendedColors, cbSystemColors};

class TCustomColorBox;
class TCustomColorListBox;
// Adds the application's colours: Items->AddObject(name, TObject* holding the TColor), as
// ColorObject gives it.
using TGetColorsEvent = TEvent<void(TCustomColorBox* Sender, TStrings* Items)>;
using TLBGetColorsEvent = TEvent<void(TCustomColorListBox* Sender, TStrings* Items)>;

// The colour as an item object, and back.
inline TObject* ColorObject(TColor c) { return reinterpret_cast<TObject*>(std::intptr_t(c)); }
inline TColor ObjectColor(TObject* o) { return TColor(std::intptr_t(reinterpret_cast<std::intptr_t>(o))); }

// What a colour box and a colour list box share: the items their style asks for, the
// selection by colour (kept until the items exist), the custom colour and its dialog, and the
// drawing of swatches. TBase is the host list (TCustomComboBox or TCustomListBox); TSelf the
// class deriving from this one, the sender of OnGetColors.
template <class TBase, class TSelf>
class TColorItemsControl : public TBase {
 public:
  using TGetColors = TEvent<void(TSelf* Sender, TStrings* Items)>;

  explicit TColorItemsControl(TComponent* owner);
  ~TColorItemsControl() override;

  TColorBoxStyle Style() const { return FStyle; }
  void SetStyle(TColorBoxStyle v);
  // The selected item's colour. A colour not in the list selects "Custom..." with it when the
  // style has one, else nothing; set before the items exist, it waits for them.
  TColor Selected() const;
  void SetSelected(TColor v);
  // The colours drawn for the clDefault and clNone items.
  TColor DefaultColorColor() const { return FDefaultColorColor; }
  void SetDefaultColorColor(TColor v);
  TColor NoneColorColor() const { return FNoneColorColor; }
  void SetNoneColorColor(TColor v);
  // The items' colours and names (EListError for an index outside the items).
  TColor Colors(int index) const;
  String ColorNames(int index) const;
  int ColorCount() const { return this->Items()->Count(); }
  const TGetColors& OnGetColors() const { return FOnGetColors; }
  void SetOnGetColors(const TGetColors& e);

  // The posted request for the colour dialog; the rest goes to the host list.
  void Dispatch(TMessage& message) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  // Asks the colour dialog for the custom colour: OK selects it with one event
  // (CustomColorChosen), Cancel goes back to the item selected before, silently.
  virtual void PickCustomColor();
  // The one event of a custom colour chosen with OK.
  virtual void CustomColorChosen() = 0;
  void PopulateList();
  bool IsCustomIndex(int index) const;
  // Opens the colour dialog once every message now queued has been answered (once, however
  // often asked before).
  void PostPickCustomColor();
  // The item to go back to when the dialog is cancelled.
  void SetRestoreIndex(int index) { FRestore = index; }

  TGetColors FOnGetColors;

 private:
  void ApplySelected();

  TColorBoxStyle FStyle = DefaultColorBoxStyle;
  TColor FSelected = clBlack;  // the colour to select once the items exist
  TColor FCustom = clBlack;    // the colour of "Custom..."
  TColor FDefaultColorColor = clBlack;
  TColor FNoneColorColor = clBlack;
  int FRestore = -1;  // the item selected before "Custom..." was chosen
  bool FPickPosted = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TCustomColorBox : public TColorItemsControl<TCustomComboBox, TCustomColorBox> {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomColorBox(TComponent* owner);

  // "Custom..." chosen in the closed box opens the dialog; chosen in the open list, once the
  // list has closed; moved onto with the arrows while open, not at all.
  void Dispatch(TMessage& message) override;

 protected:
  // OnSelect / OnChange.
  void CustomColorChosen() override;

 private:
  bool FListChose = false;  // the open list closed with a choice
};

class TColorBox : public TCustomColorBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TColorBox(TComponent* owner) : TCustomColorBox(owner) {}
};

class TCustomColorListBox : public TColorItemsControl<TCustomListBox, TCustomColorListBox> {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomColorListBox(TComponent* owner);

  // "Custom..." chosen opens the dialog once the selection's notifications are answered.
  void Dispatch(TMessage& message) override;

 protected:
  // OnClick.
  void CustomColorChosen() override;
};

class TColorListBox : public TCustomColorListBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TColorListBox(TComponent* owner) : TCustomColorListBox(owner) {}
};

extern template class TColorItemsControl<TCustomComboBox, TCustomColorBox>;
extern template class TColorItemsControl<TCustomListBox, TCustomColorListBox>;

// The items a colour style lists, in order, into `into` (cleared first); getColors adds the
// application's for cbCustomColors.
void ListColors(TStrings* into, TColorBoxStyle style, TColor custom, const std::function<void(TStrings*)>& getColors);

// A colour item drawn on a canvas whose font and brush are set: the item inset by px, px more
// at the left, right and bottom; a square swatch of `color` at its left framed by one device
// pixel in the text colour; the name 5 x px to its right, vertically centred.
void DrawColorItem(TCanvas* canvas, TRect r, TColor color, StringView name, int px);

void RegisterColorBoxClasses();

}  // namespace vcl
