#pragma once
// The seam behind every call by guest address: guest code asks this one function which host
// function answers at an address, and the runtime, which keeps the map of the sections loaded,
// defines it. Declared here so the guest ABI stays header-only and needs none of the runtime's
// headers.

#include "runtime/guest_context.h"

#include <cstdint>

// One hash probe, no lock, no allocation. A miss ends the program: the game called an overlay that
// is not loaded, or a non-function.
guest_func get_function(std::uint32_t address);
