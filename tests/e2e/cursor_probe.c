/* Reads the pointer shape the X server shows, for the end-to-end tests.
 *   cursor_probe now           prints the current cursor's signature
 *   cursor_probe font NAME...  prints the signature of each X font cursor NAME (xterm, hand2,
 *                              left_ptr, sb_h_double_arrow, ...), shown for a moment on a small
 *                              window of its own under the pointer
 * A signature is "WIDTHxHEIGHT+XHOT+YHOT:CHECKSUM" of the image XFixes reports. Toolkits on X
 * (SDL among them) make their standard shapes from the font cursors, so a program's cursor over
 * a control can be compared with the font cursor it should be. */
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static const struct {
  const char* name;
  unsigned shape;
} kShapes[] = {
    {"left_ptr", XC_left_ptr},   {"xterm", XC_xterm},
    {"hand2", XC_hand2},         {"sb_h_double_arrow", XC_sb_h_double_arrow},
    {"sb_v_double_arrow", XC_sb_v_double_arrow},
    {"top_left_corner", XC_top_left_corner}, {"top_right_corner", XC_top_right_corner},
    {"watch", XC_watch},         {"fleur", XC_fleur},
};

static void Print(Display* d, const char* label) {
  XFixesCursorImage* img = XFixesGetCursorImage(d);
  if (!img) {
    printf("%s none\n", label);
    return;
  }
  unsigned long sum = 5381;
  for (unsigned long i = 0; i < (unsigned long)img->width * img->height; ++i)
    sum = (sum * 33u + (img->pixels[i] & 0xFFFFFFFFu)) & 0xFFFFFFFFu;
  printf("%s %ux%u+%u+%u:%08lx\n", label, img->width, img->height, img->xhot, img->yhot, sum);
  XFree(img);
}

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "cursor_probe: no X display\n");
    return 2;
  }
  int ev, err;
  if (!XFixesQueryExtension(d, &ev, &err)) {
    fprintf(stderr, "cursor_probe: the X server has no XFixes\n");
    return 2;
  }
  if (argc == 2 && strcmp(argv[1], "now") == 0) {
    Print(d, "now");
    XCloseDisplay(d);
    return 0;
  }
  if (argc < 3 || strcmp(argv[1], "font") != 0) {
    fprintf(stderr, "usage: cursor_probe now | cursor_probe font NAME...\n");
    return 2;
  }
  Window root = DefaultRootWindow(d), r, c;
  int rx, ry, wx, wy;
  unsigned mask;
  XQueryPointer(d, root, &r, &c, &rx, &ry, &wx, &wy, &mask);
  XSetWindowAttributes a;
  a.override_redirect = True;
  Window w = XCreateWindow(d, root, rx - 8, ry - 8, 16, 16, 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWOverrideRedirect, &a);
  XMapRaised(d, w);
  for (int i = 2; i < argc; ++i) {
    unsigned shape = ~0u;
    for (size_t k = 0; k < sizeof kShapes / sizeof kShapes[0]; ++k)
      if (strcmp(kShapes[k].name, argv[i]) == 0) shape = kShapes[k].shape;
    if (shape == ~0u) {
      fprintf(stderr, "cursor_probe: unknown font cursor %s\n", argv[i]);
      return 2;
    }
    Cursor cur = XCreateFontCursor(d, shape);
    XDefineCursor(d, w, cur);
    XSync(d, False);
    usleep(50000);
    Print(d, argv[i]);
    XFreeCursor(d, cur);
  }
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return 0;
}
