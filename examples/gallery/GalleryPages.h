// The gallery's pages, grouped as a user looks for controls. Each page is a frame whose
// controls it owns, so `page->Find<T>(u"Name")` reaches them. Two pages are read from window
// descriptions (ListsPage.dfm, PagerPage.dfm: frames whose class names the description); the
// others are built in code with lambda handlers (GalleryPages.cpp).
#pragma once
#include <span>

namespace vcl {
class TComponent;
class TFrame;
}  // namespace vcl

namespace gallery {

struct TPageInfo {
  const char16_t* Title;
  // Creates the page, owned by `owner` and not yet placed anywhere.
  vcl::TFrame* (*Create)(vcl::TComponent* owner);
};

// Every page, in the order the gallery lists them.
std::span<const TPageInfo> Pages();

// Makes the pages' window descriptions known (embedded in the program at build time, or read
// from `folder` when it is not empty, to try a changed description without rebuilding).
// Call once, after the library has started and before a page is created.
void RegisterPageDescriptions(const char* folder = "");

}  // namespace gallery
