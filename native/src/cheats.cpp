#include "native/cheats.h"

#include "native/hook_boundary.h"
#include "scene_words.h"

#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/cheats.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/native_hooks/shell.h"
#include "runtime/overlays.h"

#include <array>
#include <atomic>
#include <iterator>
#include <optional>

namespace velm::native_session {

namespace {

// Bit 0 the health refill; bits 1-7 the items below, in this order.
constexpr std::uint32_t kHealthRefill = 1;
constexpr std::int32_t kCheatItems[] = {1, 2, 3, 4, 5, 8, 11};
constexpr std::uint8_t kFullCount = 99;

std::atomic<std::uint32_t> g_mask{0};

// The cheat bit of an item, when it has one.
std::optional<std::uint32_t> item_bit(std::int32_t item) {
    for (std::uint32_t i = 0; i < std::size(kCheatItems); ++i) {
        if (kCheatItems[i] == item) {
            return 1u << (i + 1);
        }
    }
    return std::nullopt;
}

// The game state the item counters live in belongs to section 1, which must be loaded.
bool item_forced(std::int32_t item) {
    const std::uint32_t mask = g_mask.load();
    const std::optional<std::uint32_t> bit = item_bit(item);
    return mask != 0 && bit && (mask & *bit) != 0 && native_overlay_section_is_loaded(scene::kItemSection) != 0;
}

// The current character and its maximum health, while the refill is on for it: a character of the
// party (0..5) whose record in the common overlay's table gives a maximum of 1..127.
struct Refill {
    std::int32_t character;
    std::int8_t maximum;
};
std::optional<Refill> health_refill(GuestMemory mem) {
    if ((g_mask.load() & kHealthRefill) == 0 || native_overlay_section_is_loaded(scene::kItemSection) == 0) {
        return std::nullopt;
    }
    const std::int32_t character = game::section00::velm_game_state{mem}.current_character;
    if (character >= game::section00::kCharacters) {
        return std::nullopt;
    }
    const std::int8_t maximum = game::section01::velm_character_record{mem, character}.maximum_health;
    if (maximum < 1) {
        return std::nullopt;
    }
    return Refill{character, maximum};
}

void cheats_set(const std::array<bool, 8>& cheats) {
    std::uint32_t mask = 0;
    for (std::uint32_t i = 0; i < cheats.size(); ++i) {
        mask |= cheats[i] ? 1u << i : 0u;
    }
    g_mask.store(mask);
}

bool cheats_active() { return g_mask.load() != 0; }

void item_count_store(std::uint8_t* rdram, guest_context* ctx) {
    const auto item = static_cast<std::int32_t>(NativeHookSite{ctx}.a0);
    if (item_forced(item)) {
        game::section00::velm_game_state{GuestMemory{rdram}}.item_count(item) = kFullCount;
    }
}

void item_count_result(std::uint8_t*, guest_context* ctx) {
    NativeHookSite site{ctx};
    if (item_forced(static_cast<std::int32_t>(site.a0))) {
        site.v0 = kFullCount;
    }
}

// v1 the party pair the game changes the health of; only the current character's is refilled.
void health_result(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    NativeHookSite site{ctx};
    const std::optional<Refill> refill = health_refill(mem);
    if (refill && site.v1 == game::section00::velm_game_state{mem}.joined(refill->character).address()) {
        site.v0 = static_cast<std::uint32_t>(refill->maximum);
    }
}

void apply_cheats(std::uint8_t* rdram) {
    const game::section00::velm_game_state state{GuestMemory{rdram}};
    if (const std::optional<Refill> refill = health_refill(GuestMemory{rdram})) {
        state.health(refill->character) = refill->maximum;
    }
    for (const std::int32_t item : kCheatItems) {
        if (item_forced(item)) {
            state.item_count(item) = kFullCount;
        }
    }
}

}  // namespace

void install_cheat_hooks() {
    ::native_cheats_set.install(cheats_set);
    ::native_cheats_active.install(cheats_active);
    velm_native_cheat_item_count_store.install(guarded<item_count_store>);
    velm_native_cheat_item_count_result.install(guarded<item_count_result>);
    velm_native_cheat_health_result.install(guarded<health_result>);
    velm_native_apply_cheats.install(guarded<apply_cheats>);
}

}  // namespace velm::native_session
