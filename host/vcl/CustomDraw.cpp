// The custom-draw state of a native control's item, shared by the wrappers.
#include "host/vcl/CustomDraw.h"

#include "host/win/Notify.h"

namespace vcl {

TCustomDrawState CustomDrawStateOf(unsigned s) {
  TCustomDrawState state;
  if (s & CDIS_SELECTED) state.Include(cdsSelected);
  if (s & CDIS_GRAYED) state.Include(cdsGrayed);
  if (s & CDIS_DISABLED) state.Include(cdsDisabled);
  if (s & CDIS_CHECKED) state.Include(cdsChecked);
  if (s & CDIS_FOCUS) state.Include(cdsFocused);
  if (s & CDIS_DEFAULT) state.Include(cdsDefault);
  if (s & CDIS_HOT) state.Include(cdsHot);
  if (s & CDIS_MARKED) state.Include(cdsMarked);
  if (s & CDIS_INDETERMINATE) state.Include(cdsIndeterminate);
  return state;
}

}  // namespace vcl
