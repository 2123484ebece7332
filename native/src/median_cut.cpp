#include "native/median_cut.h"

#include <algorithm>

namespace velm::native_session {

namespace median_cut {

constexpr std::int64_t kLargestComponent = 31;

struct Widest {
    std::size_t box = 0;
    std::size_t component = 0;
    std::int64_t spread = 0;
};

// The box and component of the greatest count-weighted spread; ties keep the earlier of each.
Widest widest(const std::vector<NativeColourSequence>& sequences, const std::vector<std::vector<std::size_t>>& boxes) {
    Widest best;
    const std::size_t components = sequences.front().components.size();
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        if (boxes[b].size() < 2)
            continue;
        std::uint64_t total = 0;
        for (const std::size_t s : boxes[b])
            total += sequences[s].count;
        for (std::size_t j = 0; j < components; ++j) {
            std::int64_t low = kLargestComponent, high = 0;
            for (const std::size_t s : boxes[b]) {
                low = std::min<std::int64_t>(low, sequences[s].components[j]);
                high = std::max<std::int64_t>(high, sequences[s].components[j]);
            }
            const std::int64_t spread = (high - low) * (high - low) * static_cast<std::int64_t>(total);
            if (spread > best.spread)
                best = {b, j, spread};
        }
    }
    return best;
}

}  // namespace median_cut

std::vector<std::vector<std::size_t>> native_median_cut(const std::vector<NativeColourSequence>& sequences,
                                                        std::size_t boxes) {
    std::vector<std::vector<std::size_t>> cut;
    if (sequences.empty())
        return cut;
    cut.emplace_back();
    for (std::size_t s = 0; s < sequences.size(); ++s)
        cut.front().push_back(s);
    while (cut.size() < boxes) {
        const median_cut::Widest w = median_cut::widest(sequences, cut);
        if (w.spread == 0)
            break;
        std::vector<std::size_t>& box = cut[w.box];
        // The index order is the sequences' lexicographic order, which settles ties.
        std::sort(box.begin(), box.end(), [&](std::size_t x, std::size_t y) {
            const std::uint8_t cx = sequences[x].components[w.component];
            const std::uint8_t cy = sequences[y].components[w.component];
            return cx != cy ? cx < cy : x < y;
        });
        std::uint64_t total = 0;
        for (const std::size_t s : box)
            total += sequences[s].count;
        std::size_t split = 0;
        std::uint64_t summed = 0;
        while (summed < total / 2 && split < box.size() - 1)
            summed += sequences[box[split++]].count;
        split = std::max<std::size_t>(split, 1);
        std::vector<std::size_t> rest(box.begin() + static_cast<std::ptrdiff_t>(split), box.end());
        box.resize(split);
        cut.push_back(std::move(rest));
    }
    return cut;
}

}  // namespace velm::native_session
