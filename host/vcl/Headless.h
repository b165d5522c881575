// Running windows without a display: choosing the virtual screen, letting it settle, and
// writing what a window shows to a PNG file. Tests, screenshot tools and applications that
// render pictures use these instead of the backend's own interface.
//
//   vcl::UseHeadlessScreen(192);              // before the library starts
//   kx::TkxLibrary library;
//   ... create and show the form ...
//   vcl::SettleHeadless();
//   vcl::SaveWindowPng(form, "form.png");
#pragma once
#include <string>

namespace vcl {

class TWinControl;

// Makes the next backend started the virtual screen at `dpi` pixels per inch (48 to 960,
// clamped). Call it before anything of the library starts; later it changes nothing.
void UseHeadlessScreen(int dpi = 96);
// Whether the running backend is the virtual screen.
bool HeadlessScreenActive();
// Handles what is queued and lets timers and animations run for `ms` of virtual time (on a real
// display it only handles what is queued).
void SettleHeadless(int ms = 400);
// Writes what `control` shows, opaque, to the PNG file `path`: a top-level window with its
// frame, a child control as its rectangle of its window. Raises Exception when the backend is
// not the virtual screen, the control has no window yet, or the file cannot be written.
void SaveWindowPng(TWinControl* control, const std::string& path);

}  // namespace vcl
