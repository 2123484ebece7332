#pragma once
// The town characters of the stage overlay of section 44 (kinds 24..28) decide like those of
// section 8, once per tick, and some decisions start scripted events: a pending special dialogue
// (kind 24), an event start (kind 27), a special turn toward the player (kind 28) and the scene
// change of the kind-26 walker (event flag 91 and a request for area 373). In the native pass the
// hook takes each event at the slice that ends the tick; the walker's reached scene trigger is
// written into its area-event record, which the end of its iteration takes there
// (native/preview/scene_trigger.h).
// Outside the native pass the walker's decision sites leave a hint that lets its first slice of a
// tick start at the tick when it was born into its scene state.

#include "native/preview/preview_state.h"
#include "native/preview/town_character_sites.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velm::native_preview {

// A kind-27 character whose event start was taken at the tick's end.
struct EventCharacterKey {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    bool valid = false;
};

// The section-44 tables (the game's slot09 characters, as its messages name them).
struct Section44Tables {
    TownDialogueTables dialogue;
    EventCharacterKey kind27_event;
    std::array<EventCharacterKey, kWorldObjectSlots> kind27_holds{};
    // The kind-26 walker's state-102 hint of the game's pass, waiting for the routine's end to
    // become the slot's character mark.
    std::array<CharacterStateMark, kWorldObjectSlots> staging{};
};
Section44Tables& section44_tables();
void native_section44_tables_clear();

// The answer at one of the section-44 sites, or nothing when `site` is none.
std::optional<std::int32_t> native_preview_section44_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);

// In the game's own pass: the kind-27 character whose event start the preview took is left once.
// The hold entry is used up either way.
bool native_preview_kind27_holds_in_game_pass(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot);

}  // namespace velm::native_preview
