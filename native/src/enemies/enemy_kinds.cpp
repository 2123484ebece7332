// The covered kinds joined with the sections' kind tables, and the actor lookup.

#include "native/enemies/enemy_kinds.h"

#include "enemy_kind_coverage.h"
#include "native/enemies/enemy_latches.h"
#include "native/enemies/enemy_work_fields.h"
#include "native/game_ram.h"
#include "native/model_simulation.h"

#include "game/section03/object_pool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velm::native_enemy {

namespace {

using game::section00::velm_object_record;
using game::section03::velm_object_kind;
using game::section03::velm_object_work;

constexpr std::uint32_t kFirstEnemyRecord =
    game::section03::object_record_address(game::section03::kFirstWorldObjectSlot);
constexpr std::uint32_t kEnemyPoolSpan =
    game::section03::kObjectRecordSize * (game::section03::kPoolSlots - game::section03::kFirstWorldObjectSlot - 1);
// What the lookup reads of a work block and a model.
constexpr std::uint32_t kEnemyModelReach = 132;
// Kinds 272 and 348 keep a count of the child list that starts at work +0x80.
constexpr std::uint32_t kEnemyChildList = 0x80;

const EnemyKindTable* current_enemy_kind_table = nullptr;

// The offsets of the work block's and the kind descriptor's words the look-up reads, as those
// records' fields declare them, taken once: the look-up runs for every slot an update passes and
// every enemy of every presented frame, and a whole record view built for a few words was most
// of its cost.
struct LookupOffsets {
    std::uint32_t kind;
    std::uint32_t spawn;
    std::uint32_t per_frame;
    std::uint32_t contact;
};

const LookupOffsets& lookup_offsets() {
    static const LookupOffsets offsets = [] {
        const velm_object_work work{GuestMemory{nullptr}, 0};
        const velm_object_kind descriptor{GuestMemory{nullptr}, 0};
        return LookupOffsets{work.kind.address(), descriptor.spawn_routine.address(),
                             descriptor.per_frame_routine.address(), descriptor.contact_routine.address()};
    }();
    return offsets;
}

const EnemyKindRoutines* enemy_listed_routines(const std::vector<EnemyKindRoutines>& routines,
                                               std::uint32_t section_rom, std::int32_t kind) {
    for (const EnemyKindRoutines& entry : routines) {
        if (entry.section_rom == section_rom && entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

bool enemy_word_matches(std::uint32_t listed, std::uint32_t descriptor) { return listed == 0 || listed == descriptor; }

bool enemy_child_count_fits(std::uint32_t work, std::int32_t count, std::int32_t limit, std::uint32_t entry_size) {
    return count >= 0 && count <= limit &&
           std::uint64_t{work} + kEnemyChildList + entry_size * static_cast<std::uint32_t>(count) <=
               native_game_ram::kEnd;
}

}  // namespace

EnemyKindTable::EnemyKindTable(const std::vector<EnemyKindRoutines>& routines, SectionLoadedTest section_loaded,
                               EnemyLogSink log)
    : section_loaded_(section_loaded), log_(log) {
    direct_index_.fill(-1);
    section_head_index_.fill(-1);
    for (const CoveredKindRange& range : native_enemy_direct_kind_ranges()) {
        for (std::int32_t kind = range.first; kind <= range.last; ++kind) {
            const EnemyKindRoutines* listed = enemy_listed_routines(routines, range.section_rom, kind);
            if (listed == nullptr) {
                missing_.push_back({range.section_rom, kind, false});
                continue;
            }
            direct_index_[kind] = static_cast<std::int32_t>(direct_rows_.size());
            direct_rows_.push_back({kind, range.section_rom, listed->per_frame, listed->contact, 0});
        }
    }
    // Ordered by kind id, each kind's rows chained in the order its sections are tried.
    for (std::int32_t kind = 0; kind < kEnemyKindCount; ++kind) {
        std::int32_t previous = -1;
        for (const CoveredKindRange& range : native_enemy_section_kind_ranges()) {
            if (kind < range.first || kind > range.last) {
                continue;
            }
            const EnemyKindRoutines* listed = enemy_listed_routines(routines, range.section_rom, kind);
            if (listed == nullptr) {
                missing_.push_back({range.section_rom, kind, true});
                continue;
            }
            const auto row = static_cast<std::int32_t>(section_rows_.size());
            section_rows_.push_back({kind, range.section_rom, listed->per_frame, listed->contact, listed->spawn});
            next_index_.push_back(-1);
            (previous < 0 ? section_head_index_[kind] : next_index_[previous]) = row;
            previous = row;
        }
    }
    for (const MissingKindRow& row : missing_) {
        missing_listed_[row.kind] = true;
    }
}

bool EnemyKindTable::has_direct_row(std::int32_t kind) const {
    return kind >= 0 && kind < kEnemyKindCount && direct_index_[kind] >= 0;
}

bool EnemyKindTable::has_section_rows(std::int32_t kind) const {
    return kind >= 0 && kind < kEnemyKindCount && section_head_index_[kind] >= 0;
}

bool EnemyKindTable::loaded(std::uint32_t section_rom) const { return section_loaded_(section_rom); }

bool EnemyKindTable::holds(const NativeEnemyKindRow& row, std::uint32_t per_frame, std::uint32_t contact) const {
    // The words first: asking whether the section is loaded costs more, and every look-up asks.
    return enemy_word_matches(row.per_frame, per_frame) && enemy_word_matches(row.contact, contact) &&
           loaded(row.section_rom);
}

void EnemyKindTable::note_missing(std::int32_t kind) const {
    // A kind no section leaves missing (the world's own pickups, say) has nothing to log: it is
    // looked up on every tick of every object of it, and the list is long.
    if (!missing_listed_[kind] || logged_[kind] || log_ == nullptr) {
        return;
    }
    for (const MissingKindRow& row : missing_) {
        if (row.kind == kind && loaded(row.section_rom)) {
            logged_[kind] = true;
            char line[96];
            std::snprintf(line, sizeof line, "Unreviewed enemy kind %d of section 0x%X: it keeps the game's own motion",
                          kind, row.section_rom);
            log_(line);
            return;
        }
    }
}

void EnemyKindTable::note_unreviewed_store(std::int32_t kind, std::uint32_t section_rom,
                                           std::string_view message) const {
    if (kind < 0 || kind >= kEnemyKindCount || logged_store_[kind] || log_ == nullptr) {
        return;
    }
    logged_store_[kind] = true;
    char line[160];
    std::snprintf(line, sizeof line, "%.*s: enemy kind %d of section 0x%X keeps the game's own motion",
                  static_cast<int>(message.size()), message.data(), kind, section_rom);
    log_(line);
}

const NativeEnemyKindRow* EnemyKindTable::match(std::int32_t kind, std::uint32_t spawn, std::uint32_t per_frame,
                                                std::uint32_t contact) const {
    if (kind < 0 || kind >= kEnemyKindCount) {
        return nullptr;
    }
    const NativeEnemyKindRow* row = nullptr;
    if (direct_index_[kind] >= 0) {
        const NativeEnemyKindRow& direct = direct_rows_[direct_index_[kind]];
        row = holds(direct, per_frame, contact) ? &direct : nullptr;
    } else {
        for (std::int32_t i = section_head_index_[kind]; i >= 0; i = next_index_[i]) {
            const NativeEnemyKindRow& candidate = section_rows_[i];
            if (enemy_word_matches(candidate.spawn, spawn) && holds(candidate, per_frame, contact)) {
                row = &candidate;
                break;
            }
        }
    }
    if (row == nullptr) {
        note_missing(kind);
        return nullptr;
    }
    return row;
}

void native_enemy_set_kind_table(const EnemyKindTable* table) { current_enemy_kind_table = table; }

const EnemyKindTable* native_enemy_kind_table() { return current_enemy_kind_table; }

std::string native_enemy_kind_coverage_report(const EnemyKindTable& table) {
    std::vector<MissingKindRow> rows = table.missing_rows();
    std::sort(rows.begin(), rows.end(), [](const MissingKindRow& a, const MissingKindRow& b) {
        return a.section_rom != b.section_rom ? a.section_rom < b.section_rom : a.kind < b.kind;
    });
    std::string report;
    std::uint32_t section = 0;
    for (const MissingKindRow& row : rows) {
        if (report.empty() || row.section_rom != section) {
            section = row.section_rom;
            char head[64];
            std::snprintf(head, sizeof head, "%ssection 0x%X:", report.empty() ? "" : "\n", section);
            report += head;
        }
        report += ' ' + std::to_string(row.kind);
    }
    return report;
}

EnemyActorLookup native_enemy_actor_lookup(std::uint8_t* rdram, std::uint32_t object) {
    const EnemyKindTable* table = current_enemy_kind_table;
    const std::uint32_t from_first = object - kFirstEnemyRecord;
    if (rdram == nullptr || table == nullptr || from_first > kEnemyPoolSpan ||
        from_first % game::section03::kObjectRecordSize != 0) {
        return {};
    }
    // Asked of every pool slot an update passes, free ones mostly: the few words are read by their
    // offsets, and the state first.
    const GuestMemory mem{rdram};
    const LookupOffsets& at = lookup_offsets();
    if (mem.s32(object + velm_object_record::kState) == 0) {
        return {};
    }
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    if (!native_game_ram::inside(work, 4, kEnemyWorkBytes) || !native_game_ram::inside(model, 4, kEnemyModelReach)) {
        return {};
    }
    const std::int32_t kind = mem.s16(work + at.kind);
    if (kind < 0 || kind >= kEnemyKindCount) {
        return {};
    }
    const std::uint32_t descriptor = game::section03::object_kind_address(kind);
    const NativeEnemyKindRow* row = table->match(kind, mem.u32(descriptor + at.spawn),
                                                 mem.u32(descriptor + at.per_frame), mem.u32(descriptor + at.contact));
    if (row == nullptr) {
        return {};
    }
    const std::uint64_t serial =
        native_model::native_model_registration_serial(native_model::native_model_simulation(), model);
    if (serial == 0) {
        return {};
    }
    if ((kind == 272 && !enemy_child_count_fits(work, mem.s16(work + work_counter(8)), 58, 2)) ||
        (kind == 348 && !enemy_child_count_fits(work, mem.s16(work + work_counter(7)), 23, 4))) {
        return {};
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(mem.f32(object + velm_object_record::world_position_offset(axis))) ||
            !std::isfinite(mem.f32(work + velm_object_work::velocity_offset(axis)))) {
            return {};
        }
    }
    return {{object, work, model, row->per_frame, row->section_rom, serial, static_cast<std::uint32_t>(kind)}, true};
}

bool native_enemy_kind_has_direct_row(std::int32_t kind) {
    return current_enemy_kind_table != nullptr && current_enemy_kind_table->has_direct_row(kind);
}

bool native_enemy_kind_has_section_rows(std::int32_t kind) {
    return current_enemy_kind_table != nullptr && current_enemy_kind_table->has_section_rows(kind);
}

bool native_enemy_actor_has_direct_row(std::uint8_t* rdram, std::uint32_t object) {
    const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, object);
    return lookup.found && native_enemy_kind_has_direct_row(static_cast<std::int32_t>(lookup.identity.kind));
}

bool native_enemy_actor_has_section_rows(std::uint8_t* rdram, std::uint32_t object) {
    const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, object);
    return lookup.found && native_enemy_kind_has_section_rows(static_cast<std::int32_t>(lookup.identity.kind));
}

}  // namespace velm::native_enemy
