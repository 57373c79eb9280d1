// The leak checker of the sanitizer build reads these: fontconfig keeps its font cache for
// the life of the process (the painter's build step suppresses the same), which is not a
// leak of ours. Without a sanitizer nothing calls this.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// And it says nothing of the suppressed ones: they are expected on every run.
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
