// The restoring guard of the preview's side runs.
#include "native/preview/side_run_guard.h"

#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <span>

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace side_run_guard {

constexpr std::uint32_t kGroundResultSize = 60;

}  // namespace side_run_guard

using namespace side_run_guard;

SideRunGuard::SideRunGuard(std::uint8_t* rdram, const std::vector<GuardedArea>& areas) : rdram_(rdram) {
    const GuestMemory mem{rdram};
    saved_.reserve(areas.size());
    for (const GuardedArea& area : areas) {
        Saved& saved = saved_.emplace_back(Saved{area, std::vector<std::uint8_t>(area.size)});
        mem.read_be(area.address, saved.bytes);
    }
}

SideRunGuard::~SideRunGuard() {
    const GuestMemory mem{rdram_};
    for (const Saved& saved : saved_) {
        mem.write_be(saved.area.address, std::span<const std::uint8_t>{saved.bytes});
    }
}

bool native_preview_stack_fits(std::uint32_t sp) {
    return sp % 8 == 0 && sp >= kSideRunStackBelow && sp - kSideRunStackBelow >= kGuestRamBase &&
           std::uint64_t{sp - kSideRunStackBelow} + kSideRunStackWindow <= kGuestRdramEnd;
}

GuardedArea native_preview_stack_window(std::uint32_t sp) { return {sp - kSideRunStackBelow, kSideRunStackWindow}; }

std::vector<GuardedArea> native_preview_settle_run_areas(std::uint32_t object, std::uint32_t work, std::uint32_t sp) {
    return {{object + velm_object_record::kWorldPositionY, 4},
            {work + game::section03::velm_object_work::velocity_offset(1), 4},
            native_preview_stack_window(sp),
            {game::section00::collision::kGroundResult, kGroundResultSize}};
}

std::vector<GuardedArea> native_preview_wander_run_areas(std::uint32_t object, std::uint32_t work, std::uint32_t sp) {
    return {{object, 204},
            {work, 244},
            native_preview_stack_window(sp),
            {game::section00::collision::kGroundResult, kGroundResultSize},
            {game::section00::kRandomState, 4},
            {game::section03::kMoveGuardFlags, 4}};
}

}  // namespace velm::native_preview
