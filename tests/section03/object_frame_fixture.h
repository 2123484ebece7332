#pragma once
// World objects planted in the pool for the object and shadow tests: an active record of a slot
// with its work block, a zeroed heap model in part 0 whose animation runs (no channels, a long
// length) and a kind whose per-frame routine is stood in at an overlay address.

#include "game/section00/frame_build.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "section03_fixture.h"

#include <cstdint>

namespace section03_test {

class ObjectFrameTest : public Section03Test {
protected:
    static constexpr std::uint32_t kWorks = 0x80400000;
    static constexpr std::uint32_t kModels = 0x80600000;
    static constexpr std::uint32_t kAnimationChannels = 0x80690000;
    static constexpr std::uint32_t kChannelList = 0x80691000;
    static constexpr std::uint32_t kNodes = 0x806A0000;
    static constexpr std::uint32_t kWorkArea = 0x80100000;
    static constexpr std::uint32_t kDisplayList = 0x80700000;
    // Where the kinds' per-frame routines answer, in a stage overlay's range.
    static constexpr std::uint32_t kRoutines = 0x80230000;
    static constexpr float kAnimationLength = 1000.0f;

    ObjectFrameTest() {
        mem.set_u32(game::section00::kCurrentWorkArea, kWorkArea);
        game::section00::velm_anim_channel{mem, kAnimationChannels}.length = kAnimationLength;
        // The room's fog goes into the frame's display list before each draw.
        mem.set_u32(game::section00::kDisplayListPointer, kDisplayList);
    }

    static std::uint32_t routine_of(std::int16_t kind) { return kRoutines + 0x40u * static_cast<std::uint32_t>(kind); }
    static std::uint32_t model_of(std::int32_t slot) { return kModels + 0x100u * static_cast<std::uint32_t>(slot); }

    game::section03::velm_object_record record(std::int32_t slot) const {
        return {mem, game::section03::object_record_address(slot)};
    }
    game::section03::velm_object_work work(std::int32_t slot) const {
        return {mem, kWorks + 0x100u * static_cast<std::uint32_t>(slot)};
    }
    game::section00::velm_model_instance model(std::int32_t slot) const { return {mem, model_of(slot)}; }

    // An active object of `kind` in `slot`; its kind's routine is stood in (recording) unless it is.
    game::section03::velm_object_work place(std::int32_t slot, std::int16_t kind = 5) {
        const auto object = record(slot);
        const auto block = work(slot);
        object.state = game::section03::velm_object_record::kActive;
        object.work = block.address();
        object.part_handle(0) = model_of(slot);
        block.kind = kind;
        const auto instance = model(slot);
        instance.channel_list = kChannelList;
        instance.channel_table = kAnimationChannels;
        // Drawn hidden: the draw stops before the node tree, which the matrices still walk.
        instance.root = kNodes + 0x100u * static_cast<std::uint32_t>(slot);
        instance.flags = game::section00::velm_model_instance::kHidden;
        game::section03::velm_object_kind{mem, game::section03::object_kind_address(kind)}.per_frame_routine =
            routine_of(kind);
        stand_in(routine_of(kind));
        return work(slot);
    }
};

}  // namespace section03_test
