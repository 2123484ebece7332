#pragma once
// What the gameplay preview knows of one stage section, kept in that section's own native home,
// native/sections/sectionNN/preview_terms.cpp, which defines `const PreviewSectionHome&
// velm::native_preview::sectionNN_preview::home()`. The build lists every home it finds there, and
// the preview's shared rules read a section's kinds only through this table, so a stage section
// adds the kinds the preview drives in its home alone.

#include "native/preview/preview_world.h"

#include <cstdint>
#include <optional>
#include <span>

struct guest_context;

namespace velm::native_preview {

// How the preview drives a kind of a section: on its per-frame routine alone; as a character that
// walks, talks and carries; as a town character of the town's states; as the carrier of a pair or
// the carrier's partner.
enum class PreviewKindRole : std::uint8_t { plain, character, town_character, carrier, partner };

// The kinds, or states, first to last, both included.
struct PreviewKindRange {
    std::int32_t first;
    std::int32_t last;
};

// A kind the preview drives while its section is loaded and the kind's descriptor names this
// per-frame routine; a character in its states 1 to 3 and in the further states listed here.
struct PreviewKindRoutine {
    std::int32_t kind;
    PreviewKindRole role;
    std::uint32_t routine;
    PreviewKindRange further_states{0, -1};
};

// A kind of the section that carries one of the world's pickups while in `state`: the pickup of one
// of those kinds follows it as its parent.
struct PreviewPickupCarrier {
    std::int32_t kind;
    std::int32_t state;
    std::span<const std::int32_t> pickup_kinds;
};

// A site of a stage overlay's copy of a world routine, and the world's site it copies: the preview
// answers it as it answers the world's.
struct PreviewCopiedSite {
    std::uint32_t site;
    std::uint32_t world_site;
};

// A floating dialogue's copy of the world's tilt routine: its entry, step and end sites and the
// double that turns its angle into radians.
struct PreviewFloatingDialogue {
    std::uint32_t entry;
    std::uint32_t step;
    std::uint32_t end;
    std::uint32_t radians;
};

struct PreviewSectionHome {
    int section = 0;
    // The section's kRomAddress: its kinds are driven only while it is loaded.
    std::uint32_t section_rom = 0;
    // The world section's home gives the world the preview runs in; no other home does.
    const PreviewWorld* world = nullptr;
    std::span<const PreviewKindRoutine> kinds{};
    std::span<const PreviewCopiedSite> copied_sites{};
    const PreviewFloatingDialogue* floating_dialogue = nullptr;
    // The kinds whose births the preview times: those whose models' parts it runs as periodic, and
    // those it times without a period.
    std::span<const PreviewKindRange> periodic_kinds{};
    std::span<const PreviewKindRange> timed_kinds{};
    std::span<const PreviewPickupCarrier> pickup_carriers{};
    // Whether the preview's rise record answers for an object of `kind` in `state`.
    bool (*rise_record_applies)(std::int32_t kind, std::int32_t state) = nullptr;
    // The answer at one of the section's own call sites, or nothing when `site` is none of them.
    std::optional<std::int32_t> (*site_answer)(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) = nullptr;
    // Forgets what the section's sites keep between ticks, as the preview flushes.
    void (*clear_tables)() = nullptr;
    // In the game's own pass: true where the object is to be left once as the preview left it.
    bool (*holds_in_game_pass)(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot) = nullptr;
    // Whether the preview drives a town character of the section in `state`, as the world stands.
    bool (*town_state_driven)(std::uint8_t* rdram, std::int32_t kind, std::int32_t state) = nullptr;
    // At the end of the iteration of the object of pool slot `slot`, inside a slice of the native
    // pass.
    void (*iteration_end)(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t object,
                          std::uint32_t slot) = nullptr;
};

std::span<const PreviewSectionHome* const> native_preview_section_homes();
// The world section's home, or null.
const PreviewSectionHome* native_preview_world_home();
// The home of the section with that ROM address, or null.
const PreviewSectionHome* native_preview_section_home(std::uint32_t section_rom);

// Whether some home lists the kind among its periodic kinds, or among its kinds timed without a
// period.
bool native_preview_kind_periodic(std::int32_t kind);
bool native_preview_kind_timed(std::int32_t kind);

// The home that lists a kind in that role first, or null.
const PreviewSectionHome* native_preview_kind_home(std::int32_t kind, PreviewKindRole role);
// The per-frame routine of a kind in that role, as the first home listing it gives it; 0 when no
// home lists the kind so.
std::uint32_t native_preview_kind_routine(std::int32_t kind, PreviewKindRole role);
// Whether a home lists the kind in that role and its section is loaded.
bool native_preview_kind_section_loaded(std::int32_t kind, PreviewKindRole role);
// Whether the first home listing the kind in that role lists `state` among its further states.
bool native_preview_kind_further_state(std::int32_t kind, PreviewKindRole role, std::int32_t state);
// The lowest kind some home lists in that role, or -1: the one carrier and partner pair the
// preview drives.
std::int32_t native_preview_role_kind(PreviewKindRole role);
// The pickup carrier of that kind as the first home listing it gives it, or null.
const PreviewPickupCarrier* native_preview_pickup_carrier(std::int32_t kind);

}  // namespace velm::native_preview
