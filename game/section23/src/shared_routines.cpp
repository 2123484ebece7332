// Routines the section-24 minigame shares with this one.
#include "game/section23/shared_routines.h"

#include "game/section20/minigame_pictures.h"
#include "runtime/guest_call.h"

// The hit count's digits are the framework's second large strip.
void velm_s23_load_count_digits(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(game::section20::fn::velm_minigame_large_digits2_load);
}
