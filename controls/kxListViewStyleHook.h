// TkxListViewStyleHook: the library list view under a custom style. Styled scroll bars over the
// native ones (the thumb drag scrolls the list through LVM_SCROLL in the units of each view),
// the style's list colours in the list's colour messages, and the report view's header painted
// by the hook: sections in display order in the style's header element (hot and pressed), with
// their images, texts in the column's alignment and sort arrows.
#pragma once
#include <memory>

#include "controls/kxScrollingStyleHooks.h"

namespace vcl {
class TBitmap;
}

namespace kx {

// The style hook of the library's list views (see the file's head).
class TkxListViewStyleHook : public TkxScrollingStyleHook {
 public:
  // The hook of `control`; it takes the list's header at the list's first notification.
  explicit TkxListViewStyleHook(vcl::TWinControl* control);
  ~TkxListViewStyleHook() override;
  void UpdateColors() override;

  // The header the hook paints (nullptr until the list has told of one).
  vcl::HWND HeaderHandle() const { return FHeaderHandle; }
  // The section under the mouse and the one pressed (-1 for none).
  int HotSection() const { return FHotSection; }
  int PressedSection() const { return FPressedSection; }
  // Paints the whole header into dc (the header's client coordinates).
  void PaintHeader(vcl::HDC dc);

 protected:
  void WndProc(vcl::TMessage& message) override;
  // A thumb drag scrolls the list with LVM_SCROLL: rows in report view, columns in list view,
  // pixels in the icon views and across a report.
  void DragStep(TkxScrollBarKind kind, int cursor) override;

 private:
  friend vcl::LRESULT ListHookHeaderProc(vcl::HWND, vcl::UINT, vcl::WPARAM, vcl::LPARAM, vcl::UINT_PTR,
                                         vcl::DWORD_PTR);
  // Takes the list's header (LVM_GETHEADER) when it changed: after the first notification, a
  // change of view and a new child window.
  void FindHeader();
  void TakeHeader(vcl::HWND header);
  // Gives the header its own window procedure back (when this hook still has it).
  void ReleaseHeader();
  vcl::LRESULT HeaderWndProc(vcl::UINT msg, vcl::WPARAM wp, vcl::LPARAM lp);
  int SectionAt(vcl::LPARAM point) const;
  void SetHot(int section);
  void SetPressed(int section);
  void SendColors();

  vcl::HWND FHeaderHandle = nullptr;
  int FHotSection = -1;
  int FPressedSection = -1;
  bool FTrackingLeave = false;
  bool FStarted = false;
  bool FFindingHeader = false;
  // The header's image, reused by every paint.
  std::unique_ptr<vcl::TBitmap> FHeaderBuffer;
};

// Registers the hook for the library's list view classes and takes it back: part of the start
// and end of the kxControls unit.
void RegisterKxListViewStyleHooks();
void UnregisterKxListViewStyleHooks();

}  // namespace kx
