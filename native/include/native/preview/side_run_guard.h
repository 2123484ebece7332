#pragma once
// Side runs: to learn what a game routine will produce by the end of the tick, the preview runs it
// on a private register file and then puts back every guest area the routine writes. The guard
// saves those areas when it is made and writes them back when it goes, also when an exception
// leaves the run.

#include <cstdint>
#include <vector>

namespace velm::native_preview {

// The guest stack a side run uses: 4096 bytes below the stack pointer and 32 above it.
inline constexpr std::uint32_t kSideRunStackBelow = 4096;
inline constexpr std::uint32_t kSideRunStackWindow = 4128;

// One guest area a side run may write.
struct GuardedArea {
    std::uint32_t address;
    std::uint32_t size;
};

class SideRunGuard {
public:
    SideRunGuard(std::uint8_t* rdram, const std::vector<GuardedArea>& areas);
    ~SideRunGuard();
    SideRunGuard(const SideRunGuard&) = delete;
    SideRunGuard& operator=(const SideRunGuard&) = delete;

private:
    struct Saved {
        GuardedArea area;
        std::vector<std::uint8_t> bytes;
    };
    std::uint8_t* rdram_;
    std::vector<Saved> saved_;
};

// Whether a side run's stack window around sp lies, aligned, inside the game's 8 MiB.
bool native_preview_stack_fits(std::uint32_t sp);
GuardedArea native_preview_stack_window(std::uint32_t sp);
// The areas of the pickup settle run (object height, work vertical speed, stack window, the ground
// result block) and of the wander run (object record, work block, stack window, the ground result
// block, the random state and the move guard flags).
std::vector<GuardedArea> native_preview_settle_run_areas(std::uint32_t object, std::uint32_t work, std::uint32_t sp);
std::vector<GuardedArea> native_preview_wander_run_areas(std::uint32_t object, std::uint32_t work, std::uint32_t sp);

}  // namespace velm::native_preview
