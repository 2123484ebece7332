#pragma once
// A stage overlay's enemy store rows recorded by the native enemy layer, one store at a time: a
// per-frame routine in the translated style enters the kind entry hook, then hands the store to
// the float-store hook at the row's site before writing what the hook leaves in the register.
// Recorded inside a preview slice, each store gives back the tick's start at u = 0 and the stored
// value at u = 1, bit for bit, lies between the two halfway through the tick (the shorter way
// round for a turn), and guest RAM is put back to the tick's start.

#include "../native_enemies/enemy_fixture.h"
#include "game/section.h"
#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/simulation_scope.h"
#include "runtime/guest_context.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace enemy_row_recording {

using namespace enemy_test;

inline constexpr std::uint32_t kObjectIndex = 45;

// One store of a kind's tick: the kind, the site and the values before and after.
struct StoreCase {
    std::int16_t kind;
    std::uint32_t pc;
    float start;
    float stored;
    // An approach's share of the way and the double that holds it, planted as the case runs: rows
    // of one routine may share the double.
    std::uint32_t share_address = 0;
    double share = 0.0;
};

// What the routine below stores, and for which section and kind routines.
extern const StoreCase* g_case;
extern std::uint32_t g_section_rom;
extern std::uint32_t g_per_frame;

void velm_stage_overlay_store_routine(std::uint8_t* rdram, guest_context* ctx);

bool in_world_update();

class EnemyRowRecording : public EnemyFixture {
protected:
    explicit EnemyRowRecording(const game::SectionDefinition& section);
    ~EnemyRowRecording() override;

    std::vector<EnemyStoreSite> store_sites() const;

    EnemyKindRoutines kind_routines(std::int16_t kind) const;

    // A case for every row, its values distinct from row to row: a line steps down by a quarter
    // to three quarters, a turn crosses 360 on every other row, and an approach takes its share of
    // the way to its target as the game's routines reckon it (in double, rounded to float), a
    // scaling multiplies by its share, with each row's double planted at its address.
    std::vector<StoreCase> cases_of_every_row(std::int16_t kind) const;

    void expect_recorded(const StoreCase& store);

    const game::SectionDefinition& section_;
    guest_context ctx_{};
};

}  // namespace enemy_row_recording
