#include "prism/vi.h"

#include <cmath>

#include "formats/vi_registers.h"

namespace Prism {

namespace r = formats::vi;

bool VI::differs(const VI& o) const {
    return status != o.status || origin != o.origin || width != o.width || v_intr != o.v_intr ||
           v_current != o.v_current || burst != o.burst || v_sync != o.v_sync || h_sync != o.h_sync || leap != o.leap ||
           h_start != o.h_start || v_start != o.v_start || v_burst != o.v_burst || x_scale != o.x_scale ||
           y_scale != o.y_scale;
}

bool VI::sameGeometry(const VI& o) const {
    const auto range = [](std::uint32_t word) { return std::array{r::RangeStart::get(word), r::RangeEnd::get(word)}; };
    const auto scale = [](std::uint32_t word) { return std::array{r::Scale::get(word), r::ScaleOffset::get(word)}; };
    return width == o.width && range(h_start) == range(o.h_start) && range(v_start) == range(o.v_start) &&
           scale(x_scale) == scale(o.x_scale) && scale(y_scale) == scale(o.y_scale);
}

std::uint32_t VI::fbAddress() const {
    const std::uint32_t type = r::PixelType::get(status);
    if (type < 2) {
        return origin;
    }
    const std::uint32_t bytesPerPixel = type == 2 ? 2 : 4;
    const std::uint32_t lines = r::Serrate::get(status) != 0 && r::Field::get(v_current) != 0 ? 2 : 1;
    const std::uint32_t offset = lines * width * bytesPerPixel;
    return origin < offset ? origin : origin - offset;
}

std::uint8_t VI::fbSiz() const {
    const std::uint32_t type = r::PixelType::get(status);
    return type >= 2 ? static_cast<std::uint8_t>(type) : 0;
}

std::array<std::uint32_t, 2> VI::frameSize() const {
    const std::uint32_t w = width;
    std::uint32_t shown = w;
    if (r::Serrate::get(status) != 0) {
        const std::uint32_t hRange = r::RangeEnd::get(h_start) - r::RangeStart::get(h_start);
        const float xs = float(r::Scale::get(x_scale));
        if (float(w) / 1.875f > float(hRange) / (1024.0f / xs)) {
            shown = w >> 1;
        }
    }
    if (shown == 0) {
        return {0, 0};
    }
    const std::uint32_t vRange = r::RangeEnd::get(v_start) - r::RangeStart::get(v_start);
    const float ys = float(r::Scale::get(y_scale));
    const float lines = float(vRange) / ((float(shown) / float(w)) * ((1024.0f / ys) * 2.0f));
    // A wrapped range gives billions of lines; the height saturates rather than wraps.
    const long long h = std::llround(lines);
    if (h == 0) {
        return {0, 0};
    }
    const long long height = 4 * std::llround((float(h) + 2.0f) * 0.25f);
    return {shown, height > 0xFFFFFFFFll ? 0xFFFFFFFFu : std::uint32_t(height)};
}

bool VI::visible() const { return r::PixelType::get(status) != 0 && r::RangeStart::get(h_start) != 0; }

float VI::gamma() const { return r::GammaOn::get(status) != 0 ? 1.0f / 2.2f : 1.0f; }

float VI::xOffset() const { return float(r::ScaleOffset::get(x_scale)) / 1024.0f; }

float VI::xScaleInverse() const { return 1024.0f / float(r::Scale::get(x_scale)); }

float VI::yOffset() const { return float(r::ScaleOffset::get(y_scale)) / 1024.0f; }

float VI::yScaleInverse() const { return 1024.0f / float(r::Scale::get(y_scale)); }

void VIHistory::pushVI(const VI& vi, std::uint32_t frameWidth) {
    viIndex = (viIndex + 1) % std::int32_t(kEntries);
    entries[std::size_t(viIndex)] = {vi, frameWidth};
}

void VIHistory::pushRepeatCount(std::uint32_t count) {
    repeatIndex = (repeatIndex + 1) % std::int32_t(kEntries);
    repeatCounts[std::size_t(repeatIndex)] = count;
}

std::uint32_t VIHistory::detectedRate() const {
    const std::uint32_t count = repeatCounts[0];
    return count != 0 && repeatCounts[1] == count && repeatCounts[2] == count ? 60 / count : 0;
}

}  // namespace Prism
