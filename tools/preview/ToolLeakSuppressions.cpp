// Linked into the form tools' programs (kxshot, kxview), not into a library: a test program
// that links the tools' library brings suppressions of its own.
extern "C" {
// Process-lifetime caches of system libraries (font configuration, layout engines), not leaks
// of ours, for builds with the leak checker.
const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libcairo.so\n"
         "leak:libfreetype.so\n"
         "leak:libSDL2-2.0.so\n"
         "leak:libdbus-1.so\n";
}
}
