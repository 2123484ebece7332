#pragma once
// Which pool objects the enemy layer evaluates: the kinds it covers, each in the overlay section
// that defines it, with the routines the game's kind descriptor must hold for it, and the lookup
// that checks a pool object against them and against guest memory.

#include "native/enemies/enemy_period.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velm::native_enemy {

inline constexpr std::int32_t kEnemyKindCount = 592;

// The routines of one kind as the section that holds them lists them; 0 is a descriptor word that
// names no routine of the kind's own and is not compared.
struct EnemyKindRoutines {
    std::uint32_t section_rom = 0;
    std::int32_t kind = 0;
    std::uint32_t spawn = 0;
    std::uint32_t per_frame = 0;
    std::uint32_t contact = 0;
};

struct NativeEnemyKindRow {
    std::int32_t kind = 0;
    std::uint32_t section_rom = 0;
    std::uint32_t per_frame = 0;
    std::uint32_t contact = 0;
    // Compared for per-section rows only.
    std::uint32_t spawn = 0;
};

using SectionLoadedTest = bool (*)(std::uint32_t section_rom);
using EnemyLogSink = void (*)(std::string_view line);

// A kind the layer covers whose section has not listed its routines yet.
struct MissingKindRow {
    std::uint32_t section_rom = 0;
    std::int32_t kind = 0;
    bool per_section = false;
};

// The covered kinds joined with the routines the sections list. A covered kind without its
// section's routines has no row: such an enemy keeps the game's own per-tick motion.
class EnemyKindTable {
public:
    EnemyKindTable(const std::vector<EnemyKindRoutines>& routines, SectionLoadedTest section_loaded, EnemyLogSink log);

    bool has_direct_row(std::int32_t kind) const;
    bool has_section_rows(std::int32_t kind) const;
    // The row of the kind whose section is loaded and whose routines the descriptor words hold.
    const NativeEnemyKindRow* match(std::int32_t kind, std::uint32_t spawn, std::uint32_t per_frame,
                                    std::uint32_t contact) const;
    const std::vector<MissingKindRow>& missing_rows() const { return missing_; }
    // A store of the kind's routine that no recipe covers: one line per kind, the first time.
    void note_unreviewed_store(std::int32_t kind, std::uint32_t section_rom, std::string_view message) const;

private:
    bool loaded(std::uint32_t section_rom) const;
    bool holds(const NativeEnemyKindRow& row, std::uint32_t per_frame, std::uint32_t contact) const;
    void note_missing(std::int32_t kind) const;

    std::array<std::int32_t, kEnemyKindCount> direct_index_{};
    std::vector<NativeEnemyKindRow> direct_rows_;
    std::array<std::int32_t, kEnemyKindCount> section_head_index_{};
    std::vector<NativeEnemyKindRow> section_rows_;
    std::vector<std::int32_t> next_index_;
    std::vector<MissingKindRow> missing_;
    std::array<std::int8_t, kEnemyKindCount> covered_without_row_{};
    // The kinds that have a row of missing_.
    std::array<bool, kEnemyKindCount> missing_listed_{};
    mutable std::array<bool, kEnemyKindCount> logged_{};
    mutable std::array<bool, kEnemyKindCount> logged_store_{};
    SectionLoadedTest section_loaded_;
    EnemyLogSink log_;
};

// The table the hooks consult; set at program start.
void native_enemy_set_kind_table(const EnemyKindTable* table);
const EnemyKindTable* native_enemy_kind_table();

// The kinds of the coverage still waiting for their sections, one line per section.
std::string native_enemy_kind_coverage_report(const EnemyKindTable& table);

EnemyActorLookup native_enemy_actor_lookup(std::uint8_t* rdram, std::uint32_t object);
bool native_enemy_kind_has_direct_row(std::int32_t kind);
bool native_enemy_kind_has_section_rows(std::int32_t kind);
bool native_enemy_actor_has_direct_row(std::uint8_t* rdram, std::uint32_t object);
bool native_enemy_actor_has_section_rows(std::uint8_t* rdram, std::uint32_t object);

}  // namespace velm::native_enemy
