#pragma once
// The set-up step the minigames' standing objects share: a record in use with one model, loaded
// from one cartridge item into its single model entry and created in part slot 0.

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section20 {

inline void one_model_object(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t item) {
    namespace s0 = game::section00;
    constexpr std::uint32_t kModelList = 1;
    constexpr std::uint32_t kRomTable = 0;
    constexpr std::uint32_t kModelPart = 0;
    GuestMemory{rdram}.set_s32(record + s0::velm_object_record::kState, s0::velm_object_record::kActive);
    GuestCall{rdram, ctx}.arg(record).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(record).arg(kModelList).arg(0u).arg(kRomTable).arg(item).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(record).arg(kModelPart).arg(0u).call(velm_object_part_create_model);
}

}  // namespace game::section20
