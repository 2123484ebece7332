// The host code of an offline test mod, built the way a mod author's tool would emit it: every
// function of the mod under its exported name or "mod_func_<index>", and the variables through
// which the runtime binds imports, game functions, its routines and the placed sections.
#include "runtime/guest_context.h"

#include <cstdint>

#define EXPORTED __attribute__((visibility("default")))

extern "C" {

#ifdef VELM_TEST_API_VERSION
EXPORTED extern const std::uint32_t runtime_api_version = VELM_TEST_API_VERSION;
#endif

EXPORTED guest_func imported_funcs[1] = {};
EXPORTED guest_func reference_symbol_funcs[1] = {};
EXPORTED std::uint32_t base_event_index = 0;
EXPORTED void* runtime_trigger_event = nullptr;
EXPORTED void* get_function = nullptr;
EXPORTED void* cop0_status_write = nullptr;
EXPORTED void* cop0_status_read = nullptr;
EXPORTED void* switch_error = nullptr;
EXPORTED void* do_break = nullptr;
EXPORTED const std::int32_t* reference_section_addresses = nullptr;
EXPORTED std::int32_t section_addresses[1] = {};

// Function 0: v0 = a0 * a0 (32-bit, sign-extended).
EXPORTED void gamma_square(std::uint8_t*, guest_context* ctx) {
    const auto x = static_cast<std::uint32_t>(ctx->r[4]);
    ctx->r[2] = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(x * x)));
}

// Function 1, unnamed in the symbol file: v0 = where the mod's section 0 was placed, a0 = the
// base event index, a1 = whether get_function was bound, a2 = the game's section 1 address.
EXPORTED void mod_func_1(std::uint8_t*, guest_context* ctx) {
    ctx->r[2] = static_cast<std::uint64_t>(static_cast<std::int64_t>(section_addresses[0]));
    ctx->r[4] = base_event_index;
    ctx->r[5] = get_function != nullptr ? 1 : 0;
    ctx->r[6] = static_cast<std::uint64_t>(static_cast<std::int64_t>(reference_section_addresses[1]));
}

}  // extern "C"
