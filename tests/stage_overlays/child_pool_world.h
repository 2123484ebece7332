#pragma once
// A slot-A overlay's enemies with the object library stood in (enemy_world.h) and a pool for the
// children they make: the object under test in pool slot 40, each child it creates made in the next
// slot after it with a zeroed work block of its own, and every child and group it asks for
// recorded as asked.

#include "enemy_world.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage_overlay_test {

namespace child_pool {
inline constexpr std::int32_t kObjectSlot = 40;
inline constexpr std::int32_t kFirstChildSlot = 41;
inline constexpr std::uint32_t kChildWorks = 0x80540000;
inline constexpr std::uint32_t kChildWorkStep = 0x100;
inline constexpr std::uint32_t kGroupRecord = game::section03::object_record_address(70);
}  // namespace child_pool

// A created child or group as the routine asked for it.
struct CreatedObject {
    std::uint32_t parent;
    std::uint32_t index;
    std::uint32_t list;
    float x;
    float y;
    float z;
    float yaw;
};

class ChildPoolWorldTest : public EnemyWorldTest {
protected:
    explicit ChildPoolWorldTest(const game::SectionDefinition& overlay);

    // Child `index` of `parent` in the next free slot, alive in state 1 with a zeroed work block.
    std::uint32_t make_child(const game::section00::velm_object_record& parent, std::uint32_t index);
    static std::int32_t slot_of(const game::section00::velm_object_record& record);
    game::section00::velm_object_record child(std::uint32_t index) const;
    game::section03::velm_object_work work_of(const game::section00::velm_object_record& record) const;
    void seed(std::uint16_t value) const;
    void tick(std::uint32_t behaviour);
    void touch(std::uint32_t routine, std::int32_t code, std::int32_t hit_child = -1);
    std::size_t destroyed() const;

    bool pool_full = false;
    std::uint32_t group_answer = child_pool::kGroupRecord;
    std::int32_t next_child_slot = child_pool::kFirstChildSlot;
    std::vector<CreatedObject> created;
    std::vector<CreatedObject> groups;
};

}  // namespace stage_overlay_test
