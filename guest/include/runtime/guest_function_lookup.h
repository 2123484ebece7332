#pragma once
// The seam behind every call by guest address: guest code asks this one function which host
// function answers at an address, and the runtime, which keeps the map of the sections loaded,
// defines it. Declared here so the guest ABI stays header-only and needs none of the runtime's
// headers.

#include "runtime/guest_context.h"

#include <cstdint>
#include <source_location>

// One hash probe, no lock, no allocation. A miss ends the program: the game called an overlay that
// is not loaded, or a non-function.
guest_func get_function(std::uint32_t address);
// The same, where the call site is known: a miss names the calling function and its line beside
// the address, so that the message says which routine took the word (a call to 0 names no one).
guest_func get_function(std::uint32_t address, const std::source_location& caller);
// The function at `address`, or nullptr when no loaded section provides one: for a routine word
// of cartridge data that is checked before the call.
guest_func find_function(std::uint32_t address);
