// A library with nothing in it, which the loading tests find beside their program.
extern "C" int prism_loadable_library_marker() { return 0x5a17; }
