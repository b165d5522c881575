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
// selection by colour (kept until the items exist), and the custom colour.
class TColorItemsState {
 public:
  TColorBoxStyle Style = DefaultColorBoxStyle;
  TColor Selected = clBlack;   // the colour to select once the items exist
  TColor Custom = clBlack;     // the colour of "Custom..."
  int Restore = -1;            // the item selected before "Custom..." was chosen
  bool PickPosted = false;
  std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

class TCustomColorBox : public TCustomComboBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomColorBox(TComponent* owner);
  ~TCustomColorBox() override;

  TColorBoxStyle Style() const { return FState.Style; }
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
  int ColorCount() const { return Items()->Count(); }
  const TGetColorsEvent& OnGetColors() const { return FOnGetColors; }
  void SetOnGetColors(const TGetColorsEvent& e);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  // Asks the colour dialog for the custom colour: OK selects it with one OnSelect / OnChange,
  // Cancel goes back to the item selected before, silently.
  virtual void PickCustomColor();
  void PopulateList();

 private:
  void ApplySelected();
  bool IsCustomIndex(int index) const;
  TColorItemsState FState;
  TColor FDefaultColorColor = clBlack;
  TColor FNoneColorColor = clBlack;
  bool FListChose = false;  // the open list closed with a choice
  TGetColorsEvent FOnGetColors;
};

class TColorBox : public TCustomColorBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TColorBox(TComponent* owner) : TCustomColorBox(owner) {}
};

class TCustomColorListBox : public TCustomListBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomColorListBox(TComponent* owner);
  ~TCustomColorListBox() override;

  TColorBoxStyle Style() const { return FState.Style; }
  void SetStyle(TColorBoxStyle v);
  // As TCustomColorBox::Selected.
  TColor Selected() const;
  void SetSelected(TColor v);
  TColor DefaultColorColor() const { return FDefaultColorColor; }
  void SetDefaultColorColor(TColor v);
  TColor NoneColorColor() const { return FNoneColorColor; }
  void SetNoneColorColor(TColor v);
  TColor Colors(int index) const;
  String ColorNames(int index) const;
  int ColorCount() const { return Items()->Count(); }
  const TLBGetColorsEvent& OnGetColors() const { return FOnGetColors; }
  void SetOnGetColors(const TLBGetColorsEvent& e);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  // As TCustomColorBox::PickCustomColor (OnClick for the one event).
  virtual void PickCustomColor();
  void PopulateList();

 private:
  void ApplySelected();
  bool IsCustomIndex(int index) const;
  TColorItemsState FState;
  TColor FDefaultColorColor = clBlack;
  TColor FNoneColorColor = clBlack;
  TLBGetColorsEvent FOnGetColors;
};

class TColorListBox : public TCustomColorListBox {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TColorListBox(TComponent* owner) : TCustomColorListBox(owner) {}
};

// The items a colour style lists, in order, into `into` (cleared first); getColors adds the
// application's for cbCustomColors.
void ListColors(TStrings* into, TColorBoxStyle style, TColor custom, const std::function<void(TStrings*)>& getColors);

// A colour item drawn on a canvas whose font and brush are set: the item inset by px, px more
// at the left, right and bottom; a square swatch of `color` at its left framed by one device
// pixel in the text colour; the name 5 x px to its right, vertically centred.
void DrawColorItem(TCanvas* canvas, TRect r, TColor color, StringView name, int px);

void RegisterColorBoxClasses();

}  // namespace vcl
