#pragma once
// The town characters of the stage overlays decide once per game tick what to do next. In the
// preview's native object pass their routines would decide once per slice, so their sites make
// each decision once per tick: a routine's entry tests the record its end wrote earlier in the
// same tick and skips the routine while nothing it looks at has changed, and the turns and walks
// are answered along the tick from the slice's end. Each stage section's home answers its own
// sites on these steps (its character_sites.h), with tables of its own or these.

#include "native/preview/preview_state.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velm::native_preview {

// Who a record was written for, and in which tick.
struct TownIdentity {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;

    friend bool operator==(const TownIdentity&, const TownIdentity&) = default;
};

// State; work byte +0x28; work halfwords +0x34, +0x36, +0x42, +0x44; the world's message-pending
// byte; work words +0x58, +0x5C (bytes and halfwords sign-extended).
using TownCharacterValues = std::array<std::int32_t, 9>;
// Object +0x10 (the turn angle) and work +0x04 (the heading), as guest words.
using TownHeadingPair = std::array<std::uint32_t, 2>;

struct TownProposalEntry {
    TownIdentity id;
    TownCharacterValues values{};
    TownHeadingPair last_answer{};
    TownHeadingPair tick_start{};
    std::array<float, 2> turns{};  // per tick, of the turn angle and the heading
    bool turn = false;
    bool valid = false;
};

// The decision a routine's end recorded: state, work byte +0x28, work halfword +0x34.
struct TownDecisionRecord {
    TownIdentity id;
    std::array<std::int32_t, 3> values{};
    bool valid = false;
};

struct TownDialogueTables {
    std::array<TownProposalEntry, kWorldObjectSlots> proposals{};
    std::array<TownDecisionRecord, kWorldObjectSlots> decisions{};
};

struct LinkedPartner {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t link_counter = 0;  // kind 19 only: its kind-18 partner's recordings

    friend bool operator==(const LinkedPartner&, const LinkedPartner&) = default;
};

// State; work byte +0x28; work halfwords +0x34, +0x36, +0x40, +0x42, +0x44, +0x7C, +0x80; for kind
// 18 the message-pending byte, else 0.
using LinkedValues = std::array<std::int32_t, 10>;

enum class LinkedTurn : std::int32_t { none = 0, heading = 1, turn_angle = 2 };

struct LinkedPeriodEntry {
    TownIdentity id;
    LinkedValues values{};
    LinkedPartner partner;
    TownHeadingPair pair{};
    LinkedTurn turn_mode = LinkedTurn::none;
    float turn_start = 0.0f;
    float turn = 0.0f;  // per tick
    bool valid = false;
};

// Kind 21's special dialogue: the nine character values, then object +0x10 and work +0x04.
struct SpecialDialogueEntry {
    TownIdentity id;
    std::array<std::int32_t, 11> values{};
    bool valid = false;
};

struct SpecialCounterEntry {
    TownIdentity id;
    std::int32_t counter = 0;
    bool valid = false;
};

// A town character's walk along x or z within one tick.
struct TownAxisRecord {
    TownIdentity id;
    std::uint64_t t0 = 0;
    std::uint64_t last_end = 0;
    float last_answer = 0.0f;
    float velocity = 0.0f;  // per tick
    float start = 0.0f;
    bool valid = false;
};

struct TownCharacterTables {
    TownDialogueTables dialogue;
    std::array<LinkedPeriodEntry, kWorldObjectSlots> linked{};
    std::array<std::uint64_t, kWorldObjectSlots> link_counters{};
    std::array<SpecialDialogueEntry, kWorldObjectSlots> special{};
    std::array<SpecialCounterEntry, kWorldObjectSlots> counters{};
    std::array<std::array<TownAxisRecord, 2>, kWorldObjectSlots> axes{};
};
TownCharacterTables& town_character_tables();
// Every record ends (in place: the tables are too large for a temporary).
void native_town_character_tables_clear();

// How one set of town characters tells its dialogue owners and turns.
struct TownDialogueRules {
    const char* invalid_owner;
    const char* missing_proposal;
    bool (*turns)(std::int32_t kind, std::int32_t state);  // the end record keeps a turn in this state
};
// One dialogue site of `kind` in `role`, inside a live slice of the native pass.
std::int32_t native_town_dialogue_site(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice,
                                       TownDialogueTables& tables, std::int32_t kind, std::int32_t role,
                                       const TownDialogueRules& rules);

// The identity and the nine character values of the current object as they stand.
TownIdentity native_town_identity(std::uint8_t* rdram, std::uint32_t object, const SimulationSlice& slice);
TownCharacterValues native_town_character_values(std::uint8_t* rdram, std::uint32_t object);

// At the object update's x and z steps: a town character (a character or town character of a
// stage section's preview home) walks from
// where the tick's first answer found it by its per-tick velocity f2, along the tick; f0 takes the
// place at the slice's end and f2 zero.
bool native_preview_town_axis_answer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);

}  // namespace velm::native_preview
