// The town characters of section 44, kinds 24 to 28, which the preview drives through their states,
// and the sites where they decide and start their events (character_sites.h).

#include "character_sites.h"

#include "native/preview/preview_section_home.h"

#include "game/section44/addresses.h"
#include "game/section44/standing_characters.h"
#include "game/section44/walking_characters.h"

namespace velm::native_preview::section44_preview {

namespace {

namespace fn = game::section44::fn;
using Role = PreviewKindRole;

constexpr PreviewKindRoutine kKinds[] = {
    {24, Role::town_character, fn::velm_s44_8022DFA4}, {25, Role::town_character, fn::velm_s44_8022EB94},
    {26, Role::town_character, fn::velm_s44_8022F674}, {27, Role::town_character, fn::velm_s44_80230448},
    {28, Role::town_character, fn::velm_s44_8022FE4C},
};

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{
        .section = 44,
        .section_rom = game::section44::kRomAddress,
        .kinds = kKinds,
        .site_answer = native_preview_section44_site,
        .clear_tables = native_section44_tables_clear,
        .holds_in_game_pass = native_preview_kind27_holds_in_game_pass,
    };
    return home;
}

}  // namespace velm::native_preview::section44_preview
