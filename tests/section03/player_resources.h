#pragma once
// The player's resource tables as the section's data gives them, every resource one model item
// already loaded, so that a load of the player's resources (its creation, its reloads) takes
// references and reads no cartridge: the main model alone in the lists, and the item and float
// resources of `character`.

#include "game/section00/resource_manager.h"
#include "game/section03/player_setup.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <iterator>

namespace section03_test {

inline void plant_player_resources(GuestMemory mem, std::int16_t model, std::uint32_t character) {
    namespace s3 = game::section03;
    const std::int16_t lists[] = {model, -1, -1, -1, -1};
    for (std::uint32_t k = 0; k < std::size(lists); ++k) {
        mem.set_s16(s3::kPlayerResourceLists + 2 * k, lists[k]);
    }
    for (std::uint32_t k = 0; k < 5; ++k) {
        mem.set_s16(s3::kPlayerItemResources + s3::kPlayerItemResourcesSize * character + 2 * k, model);
    }
    for (std::uint32_t k = 0; k < 2; ++k) {
        mem.set_s16(s3::kPlayerFloatResources + s3::kPlayerFloatResourcesSize * character + 2 * k, model);
    }
}

// Item `id` as already loaded into asset record `index`, its data at `data`: a load of it takes a
// reference.
inline void plant_loaded_asset(GuestMemory mem, std::uint32_t index, std::int32_t id, std::uint32_t data) {
    const game::section00::velm_asset_record record = game::section00::asset_records(mem)[index];
    record.data = data;
    record.id = id;
    record.references = 1;
}

}  // namespace section03_test
