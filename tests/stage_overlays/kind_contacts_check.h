#pragma once
// A shot or a touch runs the touched kind's contact routine through the guest address its
// descriptor names, so every kind of an overlay's table names a contact routine the overlay itself
// answers at: its own, a shared one, or the 8-byte empty routine of a kind that ignores contacts
// (a 0 there would send the contact to guest address 0, which ends the game).

#include "game/section.h"

namespace stage_overlay_test {

void expect_every_contact_routine_in_the_overlay(const game::SectionDefinition& overlay);

}  // namespace stage_overlay_test
