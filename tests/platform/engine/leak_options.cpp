// These programs open a window through SDL's offscreen video driver, whose GL stack keeps
// allocations in libraries it unloads at exit; the leak checker cannot tell them from ours.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
