// The town characters of section 44, kinds 24 to 28, which the preview drives through their states,
// and the sites where they decide and start their events (character_sites.h).

#include "character_sites.h"

#include "native/preview/preview_section_home.h"
#include "native/preview/scene_trigger.h"

#include "game/section00/progress_record.h"
#include "game/section44/addresses.h"
#include "game/section44/standing_characters.h"
#include "game/section44/walking_characters.h"
#include "runtime/guest_memory.h"

namespace velm::native_preview::section44_preview {

namespace {

namespace fn = game::section44::fn;
using Role = PreviewKindRole;

constexpr PreviewKindRoutine kKinds[] = {
    {24, Role::town_character, fn::velm_s44_8022DFA4}, {25, Role::town_character, fn::velm_s44_8022EB94},
    {26, Role::town_character, fn::velm_s44_8022F674}, {27, Role::town_character, fn::velm_s44_80230448},
    {28, Role::town_character, fn::velm_s44_8022FE4C},
};
// The town characters run their models' parts as periodic.
constexpr PreviewKindRange kPeriodicKinds[] = {{24, 28}};

bool town_state_listed(std::int32_t kind, std::int32_t state) {
    switch (kind) {
        case 24:
            return state == 1 || state == 2 || state == 3 || state == 4 || state == 100 || state == 200;
        case 25:
            return state == 1 || state == 2 || state == 100 || state == 101 || state == 102;
        case 26:
            return state == 1 || state == 100 || state == 101 || state == 102;
        case 27:
            return state == 1 || state == 2 || state == 100;
        case 28:
            return state == 1 || state == 2 || state == 100 || state == 200;
        default:
            return false;
    }
}

// The town walker's state 102 waits on event flags in two areas.
bool town_walker_area_allows(const GuestMemory& mem) {
    const game::section00::velm_game_state game_state{mem};
    const std::int16_t area = game_state.current_area_number;
    if (area == 172) {
        // The flag word's bit 16: the byte the game tests is the word's second, in the guest's order.
        return (game_state.flag_word(0) & (1u << 16)) != 0;
    }
    if (area == 193) {
        const bool late_flag = (game_state.flag_word(3) & (1u << 27)) != 0;
        const bool early_flag = (game_state.flag_word(1) & (1u << 15)) != 0;
        return !(late_flag && !early_flag);
    }
    return true;
}

// The preview drives a town character in the states of its walks and talks; the walker's state
// 102 only where its area's event flags let it head for its scene change.
bool town_state_driven(std::uint8_t* rdram, std::int32_t kind, std::int32_t state) {
    return town_state_listed(kind, state) &&
           (kind != 26 || state != 102 || town_walker_area_allows(GuestMemory{rdram}));
}

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{
        .section = 44,
        .section_rom = game::section44::kRomAddress,
        .kinds = kKinds,
        .periodic_kinds = kPeriodicKinds,
        .site_answer = native_preview_section44_site,
        .clear_tables = native_section44_tables_clear,
        .holds_in_game_pass = native_preview_kind27_holds_in_game_pass,
        .town_state_driven = town_state_driven,
        .iteration_end = native_preview_scene_trigger,
    };
    return home;
}

}  // namespace velm::native_preview::section44_preview
