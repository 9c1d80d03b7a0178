// Leak reports the sanitizer build should not raise: allocations that system
// libraries keep for the life of the process (fontconfig's caches, the HEVC
// encoder's and the AV1 decoder's global tables).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libx265.so\n"
         "leak:libdav1d.so\n";
}
