#pragma once
// Screen rectangle in quarter pixels (10.2 fixed point).

#include <algorithm>
#include <climits>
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
};

}  // namespace Prism
