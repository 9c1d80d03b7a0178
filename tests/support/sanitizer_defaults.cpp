// Leak reports the sanitizer build should not raise: allocations that system
// libraries keep for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
