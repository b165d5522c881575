// The custom-draw state and stage the wrappers of the native controls (tree view, list view,
// the bars) hand to their custom-draw events, and the conversion from a record's item state;
// the sort order the list and tree views share.
#pragma once
#include "host/classes/Sets.h"

namespace vcl {

enum TCustomDrawStateItem {
  cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot, cdsMarked,
  cdsIndeterminate, cdsShowKeyboardCues
};
using TCustomDrawState = TSet<TCustomDrawStateItem>;

// How a list or tree view keeps its items in order: by the comparison event on their data, by
// their text, or both.
enum TSortType { stNone, stData, stText, stBoth };
constexpr TEnumNames EnumNames(TSortType) { return {u"TSortType", u"stNone stData stText stBoth"}; }
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };

// The state of an NMCUSTOMDRAW record's uItemState (CDIS_ flags).
TCustomDrawState CustomDrawStateOf(unsigned itemState);

}  // namespace vcl
