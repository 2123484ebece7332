#pragma once
// The video interface as the renderer sees it on each tick, and the short history of VI
// configurations from which the game's frame rate is estimated.

#include <array>
#include <cstdint>
#include <vector>

#include "formats/vi_registers.h"
#include "prism/framebuffers/tile_copy_records.h"

namespace Prism {

struct VI {
    std::uint32_t status = 0, origin = 0, width = 0, vIntr = 0, vCurrent = 0, burst = 0, vSync = 0, hSync = 0, leap = 0,
                  hStart = 0, vStart = 0, vBurst = 0, xScale = 0, yScale = 0;

    // Pixel type of the status register: 0 blank, 2 16-bit, 3 32-bit.
    std::uint8_t fbSiz() const { return static_cast<std::uint8_t>(formats::vi::PixelType::get(status)); }
    std::uint32_t fbAddress() const { return formats::vi::Origin::get(origin); }
    // Framebuffer width in pixels and the lines shown of it.
    std::array<std::uint32_t, 2> frameSize() const {
        using namespace formats::vi;
        const std::uint32_t top = RangeStart::get(vStart), bottom = RangeEnd::get(vStart);
        const std::uint32_t lines = bottom > top ? (bottom - top) >> 1 : 0;
        return {Width::get(width), (lines * Scale::get(yScale)) >> 10};
    }
    bool visible() const { return fbSiz() >= 2 && fbAddress() != 0 && frameSize()[0] != 0 && frameSize()[1] != 0; }
    // The same picture shape: width and the video ranges and scales.
    bool sameGeometry(const VI& o) const {
        using namespace formats::vi;
        const auto range = [](std::uint32_t r) { return std::array{RangeStart::get(r), RangeEnd::get(r)}; };
        return width == o.width && range(hStart) == range(o.hStart) && range(vStart) == range(o.vStart) &&
               Scale::get(xScale) == Scale::get(o.xScale) && Scale::get(yScale) == Scale::get(o.yScale);
    }
    // Compares every register but the current line, which moves on every tick.
    bool differs(const VI& o) const {
        return status != o.status || origin != o.origin || width != o.width || vIntr != o.vIntr || burst != o.burst ||
               vSync != o.vSync || hSync != o.hSync || leap != o.leap || hStart != o.hStart || vStart != o.vStart ||
               vBurst != o.vBurst || xScale != o.xScale || yScale != o.yScale;
    }
};

class VIHistory {
public:
    static constexpr std::size_t kEntries = 3;

    void pushVI(const VI& vi, std::uint32_t frameWidth) {
        viPosition_ = (viPosition_ + 1) % kEntries;
        vis_[viPosition_] = vi;
        widths_[viPosition_] = frameWidth;
    }
    void pushRepeatCount(std::uint32_t count) {
        countPosition_ = (countPosition_ + 1) % kEntries;
        counts_[countPosition_] = count;
    }
    const VI& current() const { return vis_[viPosition_]; }
    // The i-th most recent VI (0 the current one).
    const VI& recent(std::size_t i) const { return vis_[(viPosition_ + kEntries - i % kEntries) % kEntries]; }
    std::uint32_t recentCount(std::size_t i) const {
        return counts_[(countPosition_ + kEntries - i % kEntries) % kEntries];
    }
    // 60 / count while the last three VI configurations each lasted the same non-zero count of ticks.
    std::uint32_t estimateFrameRate() const {
        const std::uint32_t c = counts_[0];
        return c != 0 && counts_[1] == c && counts_[2] == c ? 60 / c : 0;
    }

private:
    std::array<VI, kEntries> vis_{};
    std::array<std::uint32_t, kEntries> widths_{};
    std::array<std::uint32_t, kEntries> counts_{};
    std::size_t viPosition_ = 0;
    std::size_t countPosition_ = 0;
};

// What the present thread receives for one screen update.
struct PresentEntry {
    VI vi;
    std::vector<std::uint8_t> ramCopy;  // the displayed image's bytes as they lie in RDRAM
    // Done before showing, such as RAM uploads of images the CPU wrote.
    std::vector<FramebufferOperation> operations;
    // A framebuffer the display-list state names instead of the VI's.
    std::uint32_t explicitAddress = 0;
    bool hasExplicitAddress = false;
    bool repeat = false;  // shows a paused picture again
    std::uint64_t presentId = 0;
    std::uint64_t workloadId = 0;  // fence id of the newest workload submitted at the screen update
};

}  // namespace Prism
