// The showcase object: slot 10 with the one model of item 2541, at four fifths of its size.
#include "game/section24/showcase.h"

#include "game/section00/resource_manager.h"
#include "game/section20/minigame_objects.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
using namespace game::section24;

namespace showcase {

constexpr std::uint32_t kModelItem = 2541;
constexpr float kScale = 0.8f;

}  // namespace showcase

void velm_s24_create_showcase_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace showcase;
    const std::uint32_t record = s0::objects::record(kShowcaseSlot);
    game::section20::one_model_object(rdram, ctx, record, kModelItem);
    const s0::velm_object_record object{GuestMemory{rdram}, record};
    object.scale_x = kScale;
    object.scale_y = kScale;
    object.scale_z = kScale;
}
