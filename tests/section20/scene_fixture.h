#pragma once
// The scene streaming's stage: a scene range of object records, its placement list and flag array,
// and the model items its entries name, loaded already (a load of the item finds its record).

#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section03/room_scenery.h"
#include "section20_fixture.h"

#include <cstdint>
#include <vector>

namespace section20_test {

using game::section00::velm_object_record;

constexpr std::uint32_t kSceneFlags = 0x800881C8;
constexpr std::uint32_t kSceneCount = 0x800FECA0;
constexpr std::uint32_t kFlags = 0x80510000;
constexpr std::uint32_t kList = 0x80520000;
constexpr std::uint32_t kModels = 0x80530000;
constexpr std::uint32_t kModelTableIds = 510000;

struct Entry {
    std::int32_t item;
    float x, y, z;
};

class SceneTest : public Section20Test {
protected:
    velm_object_record record(std::uint32_t slot) const { return {mem, game::section00::objects::record(slot)}; }
    // Model item `item` of table 51, loaded into asset record 200 + item: class `model_class`,
    // facing word `facing`.
    void plant_model(std::uint32_t item, std::uint32_t model_class, std::uint32_t facing = 0) const {
        const std::uint32_t model = kModels + 0x100 * item;
        const game::section00::velm_asset_record asset = game::section00::asset_records(mem)[200 + item];
        asset.data = model;
        asset.id = static_cast<std::int32_t>(kModelTableIds + item);
        asset.references = 1;
        mem.set_u32(model + 0x0C, 0x40);
        mem.set_u32(model + 0x40 + 0x04, model_class);
        mem.set_u32(model + 0x40 + 0x0C, facing);
    }
    void scene(std::uint32_t first, std::uint32_t end, const std::vector<Entry>& entries) const {
        mem.set_u32(game::section03::kSceneryFirst, first);
        mem.set_u32(game::section03::kSceneryEnd, end);
        mem.set_u32(kSceneFlags, kFlags);
        mem.set_u32(kSceneCount, 100);
        mem.set_u32(game::section03::kSceneryModelData, kList);
        std::uint32_t at = kList;
        for (const Entry& e : entries) {
            mem.set_s32(at, e.item);
            mem.set_f32(at + 4, e.x);
            mem.set_f32(at + 8, e.y);
            mem.set_f32(at + 12, e.z);
            mem.set_f32(at + 16, 1.5f + e.x);
            mem.set_f32(at + 20, 2.5f + e.y);
            mem.set_f32(at + 24, 3.5f + e.z);
            if (e.item >= 0) {
                plant_model(static_cast<std::uint32_t>(e.item), 24);
            }
            at += 40;
        }
        mem.set_s32(at, -1);
    }
    // Record `slot` holding entry `index` at the given place.
    void hold(std::uint32_t slot, std::uint32_t index, float x, float y, float z) const {
        const velm_object_record r = record(slot);
        r.state = static_cast<std::int32_t>(index + 1);
        r.x = x;
        r.y = y;
        r.z = z;
        mem.set_u8(kFlags + index, 1);
    }
    std::uint8_t flag(std::uint32_t index) const { return mem.u8(kFlags + index); }
};

}  // namespace section20_test
