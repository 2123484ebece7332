// Section 17's enemy terms: the kinds it covers, the store rows its sites need and the trail its
// swimmers write and their segments read.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "../../src/float_bits.h"
#include "game/section00/resource_manager.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"
#include "native/game_ram.h"
#include "runtime/guest_memory.h"

#include "game/section03/object_pool.h"
#include "game/section17/addresses.h"
#include "game/section17/circling_swimmer.h"
#include "game/section17/hook_sites.h"
#include "game/section17/item_giver.h"
#include "native/enemies/enemy_work_fields.h"

#include <array>
#include <cmath>
#include <optional>

namespace velm::native_enemy::section17_terms {

constexpr std::uint32_t kRom = game::section17::kRomAddress;
namespace site = game::section17::site;

constexpr std::uint8_t kWork = 1;

using enemy_equation_groups::constant;
using enemy_equation_groups::following_axis;
using enemy_equation_groups::group_holds;

constexpr std::uint32_t kYawOffset = game::section00::velm_object_record::rotation_offset(1);
constexpr std::uint32_t kPositionOffset = game::section00::velm_object_record::kWorldPosition;
constexpr std::uint32_t kTableWord = 72;
constexpr std::uint32_t kTableRowWord = 68;
constexpr std::uint32_t kTableParentIndex = 124;
constexpr std::uint32_t kTableRowSize = 20;
constexpr std::uint32_t kTableColumns = 5;

std::uint32_t table_rows(std::uint32_t kind) { return kind == 300 ? 40 : 60; }

// Section 17's kinds 300 and 305 fill a table of five floats per row for the riders they carry.
bool table_write(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const std::uint32_t first = id.kind == 300 ? site::kLeaperTrailXSite : site::kCirclerTrailXSite;
    if (id.section_rom != kRom || (id.kind != 300 && id.kind != 305) || pc < first || pc >= first + 8 * kTableColumns ||
        (pc - first) % 8 != 0) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t c = (pc - first) / 8;
    const std::uint32_t rows = table_rows(id.kind);
    const std::uint32_t table = mem.u32(id.work + kTableWord);
    const std::int16_t row = mem.s16(id.work + kTableRowWord);
    if (!native_game_ram::inside(table, 4, std::uint64_t{rows} * kTableRowSize) || row < 0 ||
        static_cast<std::uint32_t>(row) >= rows) {
        return true;
    }
    EnemyEquationGroup& group = native_enemy_stores().table_groups[id.object];
    if (!group_holds(group, id) || group.table != table) {
        group = {id, native_enemy_stores().reset_generation, std::vector<Equation>(rows * kTableColumns), table};
    }
    const float f0 = guest_fpr_s(ctx, 0);
    const std::uint32_t element = table + kTableRowSize * static_cast<std::uint32_t>(row) + 4 * c;
    Equation e = constant(element, c <= 2 ? 18 : 19, f0);
    if (c > 2) {
        const std::int32_t angle = static_cast<std::int32_t>(id.object + (c == 3 ? kYawOffset : 12));
        const std::vector<Equation>& list = native_enemy_stores().recording;
        const auto found = std::find_if(list.begin(), list.end(), [&](const Equation& q) {
            return q.address == angle && float_bits(q.end) == float_bits(f0);
        });
        if (found != list.end()) {
            e = *found;
        }
    } else {
        const std::optional<Period>& own = native_enemy_stores().periods[*native_enemy_slot_of(id.object)];
        if (own && own->identity == id &&
            float_bits(native_enemy_axis_value(*own, 1.0, static_cast<std::int32_t>(c)).position) == float_bits(f0)) {
            e = following_axis(*own, element, static_cast<std::int32_t>(c), f0);
        }
    }
    group.slots[static_cast<std::uint32_t>(row) * kTableColumns + c] = e;
    return true;
}

// The riders of section 17 (kinds 301, 302, 306 and 307) read their row of the parent's table.
bool table_read(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    constexpr std::uint32_t first = site::kSegmentXSite;
    if (id.section_rom != kRom || (id.kind != 301 && id.kind != 302 && id.kind != 306 && id.kind != 307) ||
        pc < first || pc >= first + 8 * kTableColumns || (pc - first) % 8 != 0) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t c = (pc - first) / 8;
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, mem.s16(id.work + kTableParentIndex));
    if (!parent.found) {
        return true;
    }
    const auto found = native_enemy_stores().table_groups.find(parent.identity.object);
    if (found == native_enemy_stores().table_groups.end() || !group_holds(found->second, parent.identity) ||
        found->second.table != mem.u32(parent.identity.work + kTableWord)) {
        return true;
    }
    const EnemyEquationGroup& group = found->second;
    const std::uint32_t element = static_cast<std::uint32_t>(ctx->r[4]);
    const std::uint32_t rows = static_cast<std::uint32_t>(group.slots.size()) / kTableColumns;
    if (element < group.table || (element - group.table) % kTableRowSize != 0 ||
        (element - group.table) / kTableRowSize >= rows) {
        return true;
    }
    const Equation& slot = group.slots[(element - group.table) / kTableRowSize * kTableColumns + c];
    const float f0 = guest_fpr_s(ctx, 0);
    // A slot the parent has not written since the group was built is still the fresh equation of
    // address 0, which follows no record: nothing is known of that element, however its value reads.
    if (slot.address == 0 || float_bits(slot.end) != float_bits(f0)) {
        return true;
    }
    Equation copy = slot;
    copy.address =
        static_cast<std::int32_t>(c < 3 ? id.object + kPositionOffset + 4 * c : id.object + (c == 3 ? kYawOffset : 12));
    // The row replays the parent's motion over the tick it was written in; where the rider did not
    // stand at that motion's start (the parent refilled its trail where a routine of its own put it,
    // on its first run or a leap), the rider goes from where it stood to the row's value instead.
    const float start = enemy_term_steps::at_tick_start(mem, static_cast<std::uint32_t>(copy.address));
    if (c < 3 || float_bits(copy.evaluate(0.0)) == float_bits(start)) {
        enemy_term_steps::record_from_tick_start(copy, start);
    } else {
        Equation turn = enemy_term_steps::fresh(static_cast<std::uint32_t>(copy.address), 19, start, copy.end);
        turn.rate = std::remainder(static_cast<double>(copy.end) - static_cast<double>(start), 360.0);
        native_enemy_record_equation(turn);
    }
    return true;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return table_write(rdram, ctx, id, pc) || table_read(rdram, ctx, id, pc);
}

// The sites of its per-section kinds whose stores are plain terms.
using enemy_term_steps::fresh;
using enemy_term_steps::kHeightOffset;

constexpr std::uint32_t kWorkBobOffset = work_counter(7);
constexpr std::uint32_t kWorkFloorOffset = game::section03::velm_object_work::home_offset(1);

// Section 17's bobbing: ten degrees of its counter per tick about its floor.
Equation bob(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    Equation e = fresh(id.object + kHeightOffset, 20, 0.0f, guest_fpr_s(ctx, 2));
    e.phase = static_cast<double>(mem.s16(id.work + kWorkBobOffset)) - 10.0;
    e.rate = 10.0;
    e.amplitude = 10.0;
    e.bias = static_cast<double>(mem.s16(id.work + kWorkFloorOffset));
    e.scale = native_enemy_game_double(rdram, game::section17::kBobAngleFactor);
    e.start = e.evaluate(0.0);
    return e;
}

// Its own equations of the sites of its per-section kinds.
std::optional<Equation> site_equation(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                      std::uint32_t site) {
    if (site == site::kBobHeightSite) {
        return bob(rdram, ctx, id);
    }
    return std::nullopt;
}

constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kTalkTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kGiveTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0}});

// The darters' yaw, copied from their heading.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>({site::kPatrolYawSite, site::kDartYawSite});

// The angles that no store row states: the swimmers' record pitch and yaw copied from the work
// block's, the circling swimmer's wiggle and rocking pitch (sines of work halfwords stepped 15 and
// 10 degrees a tick), its heading on a straight run and the darters' steered heading (turns), and
// the circling swimmer's heading and pitch stored again, wrapped or kept below 360.
constexpr std::uint32_t kWorkHeading = 0x04;
constexpr std::uint32_t kPitch = 0x0C;
constexpr std::uint32_t kWiggle = 0x58;
constexpr std::uint32_t kWigglePhase = 0x36;
constexpr std::uint32_t kRockPhase = 0x3A;

void record_copy(std::uint32_t from, float value, std::uint32_t to) {
    if (std::optional<Equation> e = enemy_term_steps::recorded_copy_at(from, value, to)) {
        native_enemy_record_equation(*e);
    }
}

void record_turn(const GuestMemory& mem, std::uint32_t address, float end) {
    Equation e = enemy_term_steps::fresh(address, 19, mem.f32(address), end);
    e.rate = std::remainder(static_cast<double>(end) - static_cast<double>(mem.f32(address)), 360.0);
    native_enemy_record_equation(e);
}

// A field stored again later in its tick: its earlier equation again when the value is the same,
// else a turn from where the tick started to the new value (a wrap that moved it by 360).
void record_again(const GuestMemory& mem, std::uint32_t address, float end) {
    if (std::optional<Equation> same = enemy_term_steps::recorded_copy_at(address, end, address)) {
        native_enemy_record_equation(*same);
        return;
    }
    const Equation* first = native_enemy_first_recorded(address);
    if (first == nullptr) {
        record_turn(mem, address, end);
        return;
    }
    Equation e = enemy_term_steps::fresh(address, 19, first->start, end);
    e.rate = std::remainder(static_cast<double>(end) - static_cast<double>(first->start), 360.0);
    native_enemy_record_equation(e);
}

void record_wave(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t phase, double step,
                 std::uint32_t factor, double amplitude, std::uint32_t to, float end) {
    native_enemy_record_equation(native_enemy_tracked_counter_wave(rdram, id, id.work + phase, step, factor, amplitude,
                                                                   0.0, 20, static_cast<std::int32_t>(to), end));
}

bool late_store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float f0 = guest_fpr_s(ctx, 0);
    switch (pc) {
        case site::kLeaperPitchSite:
        case site::kCirclerRecordPitchSite:
            record_copy(id.work + kPitch, f0, id.object + kPitch);
            return true;
        case site::kCirclerYawSite:
            record_copy(id.work + kWorkHeading, f0, id.object + kYawOffset);
            return true;
        case site::kWiggleSite:
            record_wave(rdram, id, kWigglePhase, 15.0, game::section17::kWiggleAngleFactor, 25.0, id.work + kWiggle,
                        f0);
            return true;
        case site::kRockSite:
            record_wave(rdram, id, kRockPhase, 10.0, game::section17::kRockAngleFactor, 20.0, id.work + kPitch, f0);
            return true;
        case site::kWiggleHeadingSite:
        case site::kDartHeadingSite:
            record_turn(mem, id.work + kWorkHeading, f0);
            return true;
        case site::kCirclerHeadingSite:
            record_again(mem, id.work + kWorkHeading, f0);
            return true;
        case site::kRockWrapSite:
        case site::kCirclerPitchSite:
            record_again(mem, id.work + kPitch, f0);
            return true;
        default:
            return false;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 300, 307}, {kRom, 377, 378}, {kRom, 393, 393}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 78, 78}, {kRom, 495, 495}, {kRom, 578, 578}});

// Ahead of the section's own list.
constexpr auto kStoreRows = std::to_array<EnemyStoreSite>({{kRom, site::kLeapPitchStepSite, 12, kWork, 19, 0, 0, 0.0},
                                                           {kRom, site::kCirclerTurnSite, 4, kWork, 19, 2, 0, 0.0},
                                                           {kRom, site::kSquareTurnSite, 4, kWork, 19, 0, 0, 0.0},
                                                           {kRom, site::kEightTurnSite, 4, kWork, 19, 0, 0, 0.0},
                                                           {kRom, site::kSlowDownSite, 0, kWork, 18, 0, 0, 0.0},
                                                           {kRom, site::kTurnAboutSite, 4, kWork, 19, 0, 0, 0.0}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 17,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 6,
                                            .store_rows = kStoreRows,
                                            .store_terms = store_terms,
                                            .late_store_terms = late_store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .site_rows = kSiteRows,
                                            .site_equation = site_equation};
    return kHome;
}

}  // namespace velm::native_enemy::section17_terms
