#pragma once
// The seam behind every call by guest address: guest code asks the lookup installed here which
// host function answers at an address. The runtime, which keeps the map of the sections loaded,
// installs its own with that map, before any guest code runs; the guest ABI stays header-only and
// needs nothing above it.

#include "runtime/guest_context.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include "runtime/call_site.h"

namespace runtime {

struct GuestFunctionLookup {
    // The function at `address`, or nullptr when none answers there.
    guest_func (*find)(std::uint32_t address);
    // Ends the program for a call to an address where no function answers; `caller` is the call's
    // site where it is known, nullptr otherwise. It does not return.
    void (*missing)(std::uint32_t address, const runtime::CallSite* caller);
};

namespace detail {

inline guest_func find_in_no_map(std::uint32_t) { return nullptr; }
[[noreturn]] inline void missing_without_lookup(std::uint32_t address, const runtime::CallSite*) {
    std::fprintf(stderr, "Failed to find function at 0x%08X: no function lookup is installed\n", address);
    std::abort();
}
inline GuestFunctionLookup g_guest_function_lookup{&find_in_no_map, &missing_without_lookup};

}  // namespace detail

// The lookup every later call by address asks. Installed while no guest code runs.
inline void install_guest_function_lookup(const GuestFunctionLookup& lookup) {
    detail::g_guest_function_lookup = lookup;
}

}  // namespace runtime

// The function at `address`, or nullptr when no loaded section provides one: for a routine word
// of cartridge data that is checked before the call.
inline guest_func find_function(std::uint32_t address) {
    return runtime::detail::g_guest_function_lookup.find(address);
}
// The same where a miss ends the program: the game called an overlay that is not loaded, or a
// non-function.
inline guest_func get_function(std::uint32_t address) {
    if (const guest_func func = find_function(address)) [[likely]] {
        return func;
    }
    runtime::detail::g_guest_function_lookup.missing(address, nullptr);
    std::abort();
}
// The same, where the call site is known: a miss names the calling function and its line beside
// the address, so that the message says which routine took the word (a call to 0 names no one).
inline guest_func get_function(std::uint32_t address, const runtime::CallSite& caller) {
    if (const guest_func func = find_function(address)) [[likely]] {
        return func;
    }
    runtime::detail::g_guest_function_lookup.missing(address, &caller);
    std::abort();
}
