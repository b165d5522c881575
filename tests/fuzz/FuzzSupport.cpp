// Linked into every fuzz target: the sanitizers' settings the test binaries use too.
extern "C" {
// Process-lifetime caches of system libraries (font configuration, layout engines), filled by
// the first input that needs a font or a script: not leaks of ours.
const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libcairo.so\n"
         "leak:libfreetype.so\n";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
