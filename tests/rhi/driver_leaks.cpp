// The Vulkan driver and its shader compiler keep a few kilobytes for the life of the process and
// unload before the leak check runs, so their allocations cannot be told apart by library name.
// Programs on the GPU fixture skip the exit-time leak check; the address checks stay on.
extern "C" int __lsan_is_turned_off() { return 1; }
