// Rules the page containers (the advanced pager and the page viewer) share: naming a new page,
// handing the focus out of the page being left, and choosing the index selected once the
// selected one is gone.
#pragma once
#include <functional>

#include "host/rtl/System.h"

namespace vcl {
class TComponent;
class TWinControl;
}  // namespace vcl

namespace kx {

// "<prefix><n>" with the smallest n from 1 upward that no component of `owner` uses.
vcl::String FreePageName(vcl::TComponent* owner, const vcl::String& prefix);

// Whether the window with the focus is `page` or lies inside it.
bool FocusInPage(vcl::TWinControl* page);

// Where the focus goes when the page it sits in is left: to the container (when it can take
// the focus), or to the form.
enum TkxPageFocusTarget { kxpftContainer, kxpftForm };

// Takes the focus out of `page` before another page is selected: the parent form's active
// control is cleared and, when the focus is still inside, it moves to the target. Returns
// false when a control inside the page keeps the focus, which refuses the change.
bool ReleasePageFocus(vcl::TWinControl* container, vcl::TWinControl* page,
                      TkxPageFocusTarget target);

// The index to select once `index` is gone or hidden: the first from `index` upward that
// `selectable` accepts, else the nearest below it; -1 when none.
int ReselectIndex(int index, int count, const std::function<bool(int)>& selectable);

}  // namespace kx
