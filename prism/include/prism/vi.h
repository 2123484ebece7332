#pragma once
// The video interface as the renderer sees it on each screen update, and the short history of VI
// configurations from which the game's frame rate is detected.

#include <array>
#include <cstdint>
#include <vector>

#include "prism/framebuffers/tile_copy_records.h"

namespace Prism {

// The fourteen VI registers of one screen update, in the hardware's order, and what the renderer
// derives from them.
struct VI {
    std::uint32_t status = 0, origin = 0, width = 0, v_intr = 0, v_current = 0, burst = 0, v_sync = 0, h_sync = 0,
                  leap = 0, h_start = 0, v_start = 0, v_burst = 0, x_scale = 0, y_scale = 0;

    bool differs(const VI& other) const;
    // Width, both video ranges and both scales with their offsets: the picture's shape.
    bool sameGeometry(const VI& other) const;
    // The origin points past the lines already scanned out of the field: one line, or two on the
    // odd field of an interlaced picture.
    std::uint32_t fbAddress() const;
    // 2 or 3 for 16-bit and 32-bit pixels, 0 for the rest.
    std::uint8_t fbSiz() const;
    // The displayed width and height in framebuffer pixels; the height is a multiple of 4.
    std::array<std::uint32_t, 2> frameSize() const;
    bool visible() const;
    // Left, top, width, height of the shown part, normalised.
    std::array<float, 4> cropRect() const { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    float gamma() const;
    float xOffset() const;
    float xScaleInverse() const;
    float yOffset() const;
    float yScaleInverse() const;
};

// The last three distinct VI configurations with the displayed width of each, and how many screen
// updates each of the last three lasted.
struct VIHistory {
    static constexpr std::size_t kEntries = 3;
    struct Entry {
        VI vi;
        std::uint32_t frameWidth = 0;
    };

    std::array<Entry, kEntries> entries{};
    std::array<std::uint32_t, kEntries> repeatCounts{};
    std::int32_t viIndex = 0;
    std::int32_t repeatIndex = 0;

    void pushVI(const VI& vi, std::uint32_t frameWidth);
    void pushRepeatCount(std::uint32_t count);
    const VI& current() const { return entries[std::size_t(viIndex)].vi; }
    // The i-th most recent VI and count (0 the newest).
    const VI& recent(std::size_t i) const { return entries[back(viIndex, i)].vi; }
    std::uint32_t recentCount(std::size_t i) const { return repeatCounts[back(repeatIndex, i)]; }
    // 60 divided by the count while the last three configurations each lasted the same count.
    std::uint32_t detectedRate() const;

private:
    static std::size_t back(std::int32_t index, std::size_t i) {
        return (std::size_t(index) + kEntries - i % kEntries) % kEntries;
    }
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
