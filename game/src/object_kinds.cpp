// The kind-to-routine assignment gathered from the sections' own kind tables.
#include "game/object_kinds.h"

#include "game/section.h"

namespace game {

std::optional<ObjectKindAssignment> find_object_kind(std::span<const SectionDefinition* const> sections,
                                                     std::int16_t kind) {
    for (const SectionDefinition* section : sections) {
        for (const ObjectKindRoutines& routines : section->object_kinds) {
            if (routines.kind == kind) {
                return ObjectKindAssignment{section->index, section->rom_addr, routines};
            }
        }
    }
    return std::nullopt;
}

std::optional<ObjectKindAssignment> find_object_kind(std::int16_t kind) {
    return find_object_kind(section_definitions(), kind);
}

std::vector<ObjectKindAssignment> object_kind_table() {
    std::vector<ObjectKindAssignment> table;
    for (const SectionDefinition* section : section_definitions()) {
        for (const ObjectKindRoutines& routines : section->object_kinds) {
            table.push_back({section->index, section->rom_addr, routines});
        }
    }
    return table;
}

}  // namespace game
