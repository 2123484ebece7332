// The kinds of section 8 the preview drives: its two simple characters, its townsfolk, which walk,
// talk and carry, and the carrier with its partner; and the sites where they decide
// (character_sites.h).

#include "character_sites.h"

#include "native/preview/preview_section_home.h"

#include "game/section08/addresses.h"
#include "game/section08/linked_pair.h"
#include "game/section08/simple_characters.h"
#include "game/section08/townsfolk.h"

namespace velm::native_preview::section08_preview {

namespace {

namespace fn = game::section08::fn;
using Role = PreviewKindRole;

constexpr PreviewKindRoutine kKinds[] = {
    {7, Role::plain, fn::velm_s8_8022D938},
    {9, Role::plain, fn::velm_s8_8022DBB0},
    {13, Role::character, fn::velm_s8_8022E480},
    {14, Role::character, fn::velm_s8_8022ED78},
    {15, Role::character, fn::velm_s8_8022F648},
    {16, Role::character, fn::velm_s8_8022FF44},
    {17, Role::character, fn::velm_s8_80230830},
    {20, Role::character, fn::velm_s8_802317CC},
    {21, Role::character, fn::velm_s8_802322EC, {200, 201}},
    {22, Role::character, fn::velm_s8_80232BD0},
    {18, Role::carrier, fn::velm_s8_80230F70},
    {19, Role::partner, fn::velm_s8_8023098C},
};

// Every kind above but the partner runs its models' parts as periodic.
constexpr PreviewKindRange kPeriodicKinds[] = {{7, 7}, {9, 9}, {13, 18}, {20, 22}};

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{
        .section = 8,
        .section_rom = game::section08::kRomAddress,
        .kinds = kKinds,
        .periodic_kinds = kPeriodicKinds,
        .site_answer = native_preview_town_character_site,
    };
    return home;
}

}  // namespace velm::native_preview::section08_preview
