// The page rules the advanced pager and the page viewer share.
#include "advanced/kxPageRules.h"

#include <algorithm>

#include "host/rtl/NumFormat.h"
#include "host/vcl/Forms.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

// If the owner already has Page1 and Page2, this gives Page3. With no owner, the suffix is always
// 1.
String FreePageName(TComponent* owner, const String& prefix) {
  for (int n = 1;; ++n) {
    String name = prefix + IntToStr(n);
    if (!owner || !owner->FindComponent(name)) return name;
  }
}

bool FocusInPage(TWinControl* page) {
  if (!page || !page->HandleAllocated()) return false;
  HWND focus = GetFocus();
  // IsChild is true for any descendant window, so focus inside a nested control also counts.
  return focus && (focus == page->Handle() || IsChild(page->Handle(), focus));
}

bool ReleasePageFocus(TWinControl* container, TWinControl* page,
                      TkxPageFocusTarget target) {
  // When the focus is not in the page, there is nothing to release and the change goes ahead.
  if (!FocusInPage(page)) return true;
  TCustomForm* form = GetParentForm(container);
  if (!form) return true;
  form->SetActiveControl(nullptr);
  // Clearing the active control may already have moved the focus out.
  if (FocusInPage(page)) {
    if (target == kxpftContainer && container->CanFocus())
      ::vcl::SetFocus(container->Handle());
    else if (form->HandleAllocated())
      ::vcl::SetFocus(form->Handle());
  }
  return !FocusInPage(page);
}

int ReselectIndex(int index, int count, const std::function<bool(int)>& selectable) {
  for (int i = std::max(index, 0); i < count; ++i)
    if (selectable(i)) return i;
  // Searching downward starts below min(index, count). With index 2 and count 2, nothing is found
  // upward, so 1 is returned.
  for (int i = std::min(index, count) - 1; i >= 0; --i)
    if (selectable(i)) return i;
  return -1;
}

}  // namespace kx
