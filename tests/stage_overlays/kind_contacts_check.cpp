#include "kind_contacts_check.h"

#include "game/section.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace stage_overlay_test {

void expect_every_contact_routine_in_the_overlay(const game::SectionDefinition& overlay) {
    for (const game::ObjectKindRoutines& row : overlay.object_kinds) {
        bool answered = false;
        for (const runtime::FunctionEntry& function : overlay.functions) {
            answered = answered || overlay.ram_addr + function.offset == row.contact;
        }
        EXPECT_TRUE(answered) << "kind " << row.kind << " names contact 0x" << std::hex << row.contact;
    }
}

}  // namespace stage_overlay_test
