#pragma once
// The town characters of section 8 (kinds 13..17 and 20..22, the linked pair 18 and 19 and the
// special dialogue of kind 21), answered once per tick on the town characters' shared steps
// (native/preview/town_character_sites.h).

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

// The role of a dialogue site: 0 the routine's entry test, 1 the record at its end, 2 the turn
// toward the player; {0, -1} for any other site.
struct CharacterSiteRole {
    std::int32_t kind = 0;
    std::int32_t role = -1;
};
CharacterSiteRole native_preview_character_site_role(std::uint32_t site);
// A patrol site: flag 1 an entry test, flag 0 an end record; {0, 0} for any other site.
struct CharacterSiteFlag {
    std::int32_t kind = 0;
    std::int32_t flag = 0;
};
CharacterSiteFlag native_preview_character_site_flag(std::uint32_t site);

// The answer at one of the section's town sites, or nothing when `site` is none.
std::optional<std::int32_t> native_preview_town_character_site(std::uint8_t* rdram, guest_context* ctx,
                                                               std::uint32_t site);

}  // namespace velm::native_preview
