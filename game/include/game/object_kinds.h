#pragma once
// Which routines each object kind runs. The game itself reaches them through the kind descriptors
// of its data (spawn, per-frame and contact words); the native enemy layer evaluates a kind's
// routines by their guest addresses and their section, and reads them here. Each section lists
// the kinds whose routines it holds in its own kind table, include/game/sectionNN/kind_table.h:
//
//   // kind, spawn routine, per-frame routine, contact routine (0: one the section does not place)
//   #define VELM_SECTION03_KIND_TABLE(X) X(110, 0, fn::velm_kind110_update, 0)
//
// velm_add_section gathers it into the section's definition, so a stage overlay adds its kinds by
// its own list and no shared file changes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

struct SectionDefinition;

// A routine word of 0: the kind's descriptor names a routine whose address the section does not
// give (an enemy kind's spawn routine, which the cartridge's descriptor names, or a world kind's
// empty routine no table places); an empty routine whose address is known is named by it.
struct ObjectKindRoutines {
    std::int16_t kind;
    std::uint32_t spawn;
    std::uint32_t per_frame;
    std::uint32_t contact;
};

// A kind with the section that holds its routines: the section's number and cartridge address,
// which the native enemy layer's gate is handed beside the routine.
struct ObjectKindAssignment {
    std::uint32_t section;
    std::uint32_t section_rom;
    ObjectKindRoutines routines;
};

// The kinds of every section built into the program, in the order of their sections.
std::vector<ObjectKindAssignment> object_kind_table();
// The kind among the given sections' tables; the first section listing it wins.
std::optional<ObjectKindAssignment> find_object_kind(std::span<const SectionDefinition* const> sections,
                                                     std::int16_t kind);
// The kind among every section built into the program.
std::optional<ObjectKindAssignment> find_object_kind(std::int16_t kind);

}  // namespace game

// A row of a section's kind table, as the section's definition lists it.
#define VELM_OBJECT_KIND_ROW(kind, spawn, per_frame, contact) game::ObjectKindRoutines{kind, spawn, per_frame, contact},
