#pragma once
// Screen rectangle in quarter pixels (10.2 fixed point).

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Prism {

struct SubpixelRect {
    std::int32_t ulx = INT32_MAX;
    std::int32_t uly = INT32_MAX;
    std::int32_t lrx = INT32_MIN;
    std::int32_t lry = INT32_MIN;

    SubpixelRect() = default;
    SubpixelRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
        : ulx(left), uly(top), lrx(right), lry(bottom) {}

    bool isNull() const { return lrx < ulx || lry < uly; }
    bool isEmpty() const { return isNull() || lrx == ulx || lry == uly; }
    SubpixelRect intersection(const SubpixelRect& o) const {
        if (isNull() || o.isNull()) {
            return {};
        }
        return {std::max(ulx, o.ulx), std::max(uly, o.uly), std::min(lrx, o.lrx), std::min(lry, o.lry)};
    }
    void merge(const SubpixelRect& o) {
        ulx = std::min(ulx, o.ulx);
        uly = std::min(uly, o.uly);
        lrx = std::max(lrx, o.lrx);
        lry = std::max(lry, o.lry);
    }
    bool contains(const SubpixelRect& o) const { return o.ulx >= ulx && o.uly >= uly && o.lrx <= lrx && o.lry <= lry; }
    bool operator==(const SubpixelRect&) const = default;

    static SubpixelRect makeEmpty() { return {}; }
    void reset() { *this = {}; }
    // Edges in whole pixels; arithmetic shifts move negative edges towards minus infinity.
    int left(bool ceil) const { return pixelEdge(ulx, ceil); }
    int top(bool ceil) const { return pixelEdge(uly, ceil); }
    int right(bool ceil) const { return pixelEdge(lrx, ceil); }
    int bottom(bool ceil) const { return pixelEdge(lry, ceil); }
    int width(bool ceilLeft, bool ceilRight) const { return right(ceilRight) - left(ceilLeft); }
    int height(bool ceilTop, bool ceilBottom) const { return bottom(ceilBottom) - top(ceilTop); }
    // Quarter-pixel coordinates, edges inclusive.
    bool containsPoint(std::int32_t x, std::int32_t y) const {
        return lrx >= ulx && lry >= uly && ulx <= x && x <= lrx && uly <= y && y <= lry;
    }
    // On whole pixels, covering every pixel the unscaled rectangle touched. Products are single
    // precision; edges beyond the quarter-pixel range saturate.
    SubpixelRect scaled(float sx, float sy) const {
        return {scaledEdge(std::floor(static_cast<float>(pixelEdge(ulx, false)) * sx)),
                scaledEdge(std::floor(static_cast<float>(pixelEdge(uly, false)) * sy)),
                scaledEdge(std::ceil(static_cast<float>(pixelEdge(lrx, true)) * sx)),
                scaledEdge(std::ceil(static_cast<float>(pixelEdge(lry, true)) * sy))};
    }

private:
    static int pixelEdge(std::int32_t edge, bool ceil) {
        return static_cast<int>((static_cast<std::int64_t>(edge) + (ceil ? 3 : 0)) >> 2);
    }
    static std::int32_t scaledEdge(float pixels) {
        constexpr float limit = static_cast<float>(INT32_MAX / 4);
        if (!(pixels > -limit)) {
            return pixels != pixels ? 0 : INT32_MIN / 4 * 4;
        }
        return pixels < limit ? static_cast<std::int32_t>(pixels) * 4 : INT32_MAX / 4 * 4;
    }
};

}  // namespace Prism
