#include "prism/inspector/gizmo_context.h"

#include <algorithm>
#include <cmath>

namespace Prism {

namespace gizmo_context {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

float squaredDistance(const std::array<float, 3>& p, const std::array<float, 3>& origin) {
    const float x = p[0] - origin[0], y = p[1] - origin[1], z = p[2] - origin[2];
    return x * x + y * y + z * z;
}

bool newlyPressed(const std::array<uint8_t, 5>& now, const std::array<uint8_t, 5>& before, size_t key) {
    return now[key] != 0 && before[key] == 0;
}

// The process's one context, from program start to exit.
GizmoContext processContext;

}  // namespace gizmo_context

GizmoContext* GizmoContext::current = &gizmo_context::processContext;

GizmoInput::GizmoInput() {
    const float inf = gizmo_context::kInfinity;
    cullPlanes.fill({inf, inf, inf, inf});
}

GizmoContext::GizmoContext() { pushLayer(0); }

void GizmoContext::pushLayer(uint32_t layerId) {
    const auto found = std::find(layerIds_.begin(), layerIds_.end(), layerId);
    layerStack.push_back(layerId);
    if (found != layerIds_.end()) {
        currentLayer_ = uint32_t(found - layerIds_.begin());
        return;
    }
    layerIds_.push_back(layerId);
    unsorted_.resize(unsorted_.size() + 3);
    sortable_.resize(sortable_.size() + 3);
    textLists_.emplace_back();
    currentLayer_ = uint32_t(layerIds_.size() - 1);
}

void GizmoContext::clearHot() {
    hotId = 0;
    activeId = 0;
    hotDepth = kFarthestDepth;
}

void GizmoContext::newFrame() {
    using namespace gizmo_context;
    for (auto& list : unsorted_) {
        list.clear();
    }
    for (auto& list : sortable_) {
        list.clear();
    }
    for (auto& list : textLists_) {
        list.clear();
    }
    drawLists_.clear();
    textDrawLists_.clear();
    characters_.clear();
    sorted_ = frameEnded_ = false;

    auto& d = input.viewDirection;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    d = {d[0] / length, d[1] / length, d[2] / length};

    previousKeys_ = keys_;
    keys_ = input.keys;

    activeCullPlanes_.clear();
    for (size_t i = input.projection ? 1 : 0; i < input.cullPlanes.size(); ++i) {
        if (std::fabs(input.cullPlanes[i][3]) < kInfinity) {
            activeCullPlanes_.push_back(input.cullPlanes[i]);
        }
    }

    const uint32_t before = gizmoMode;
    if (newlyPressed(keys_, previousKeys_, 4)) {
        gizmoMode = 0;
    } else if (newlyPressed(keys_, previousKeys_, 2)) {
        gizmoMode = 1;
    } else if (newlyPressed(keys_, previousKeys_, 3)) {
        gizmoMode = 2;
    }
    if (gizmoMode != before) {
        clearHot();
    }
    if (newlyPressed(keys_, previousKeys_, 1)) {
        clearHot();
        localFlag = !localFlag;
    }
}

void GizmoContext::addPoint(const GizmoVertex& a, bool sortable) { list(sortable, GizmoPrimitive::Point).push_back(a); }

void GizmoContext::addLine(const GizmoVertex& a, const GizmoVertex& b, bool sortable) {
    auto& vertices = list(sortable, GizmoPrimitive::Line);
    vertices.push_back(a);
    vertices.push_back(b);
}

void GizmoContext::addTriangle(const GizmoVertex& a, const GizmoVertex& b, const GizmoVertex& c, bool sortable) {
    auto& vertices = list(sortable, GizmoPrimitive::Triangle);
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

void GizmoContext::addText(const std::array<float, 3>& position, uint32_t color, const std::string& text) {
    textLists_[currentLayer_].push_back({position, color, uint32_t(characters_.size()), uint32_t(text.size())});
    characters_ += text;
}

void GizmoContext::endFrame() {
    frameEnded_ = true;
    for (size_t i = 0; i < unsorted_.size(); ++i) {
        if (!unsorted_[i].empty()) {
            drawLists_.push_back(
                {layerIds_[i / 3], GizmoPrimitive(i % 3), unsorted_[i].data(), uint32_t(unsorted_[i].size())});
        }
    }
    if (!sorted_) {
        sortPrimitives();
    }
    for (size_t layer = 0; layer < textLists_.size(); ++layer) {
        if (!textLists_[layer].empty()) {
            textDrawLists_.push_back(
                {layerIds_[layer], textLists_[layer].data(), uint32_t(textLists_[layer].size()), characters_.c_str()});
        }
    }
}

void GizmoContext::sortPrimitives() {
    using namespace gizmo_context;
    for (size_t layer = 0; layer < layerIds_.size(); ++layer) {
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t n = k + 1;
            std::vector<GizmoVertex>& vertices = sortable_[layer * 3 + k];
            std::vector<DepthPair>& pairs = pairs_[k];
            pairs.clear();
            for (uint32_t p = 0; p < vertices.size() / n; ++p) {
                float sum = 0.0f;
                for (uint32_t v = 0; v < n; ++v) {
                    sum += squaredDistance(vertices[p * n + v].position, input.viewOrigin);
                }
                pairs.push_back({sum / float(n), p});
            }
            std::sort(pairs.begin(), pairs.end(),
                      [](const DepthPair& a, const DepthPair& b) { return a.depth > b.depth; });
            if (!pairs.empty()) {
                std::vector<GizmoVertex> rebuilt;
                rebuilt.reserve(vertices.size());
                for (const DepthPair& pair : pairs) {
                    rebuilt.insert(rebuilt.end(), vertices.begin() + pair.primitive * n,
                                   vertices.begin() + (pair.primitive + 1) * n);
                }
                vertices.swap(rebuilt);
            }
        }
        // Merge the kinds farthest first; a tie keeps the kind met first in rotation from the
        // last winner.
        const size_t layerStart = drawLists_.size();
        std::array<size_t, 3> position{};
        uint32_t last = 0;
        while (true) {
            int best = -1;
            for (uint32_t r = 0; r < 3; ++r) {
                const uint32_t k = (last + r) % 3;
                if (position[k] >= pairs_[k].size()) {
                    continue;
                }
                if (best < 0 || pairs_[k][position[k]].depth > pairs_[size_t(best)][position[size_t(best)]].depth) {
                    best = int(k);
                }
            }
            if (best < 0) {
                break;
            }
            const uint32_t k = uint32_t(best), n = k + 1;
            const GizmoVertex* first = sortable_[layer * 3 + k].data() + position[k] * n;
            if (drawLists_.size() > layerStart && drawLists_.back().kind == GizmoPrimitive(k)) {
                drawLists_.back().vertexCount += n;
            } else {
                drawLists_.push_back({layerIds_[layer], GizmoPrimitive(k), first, n});
            }
            ++position[k];
            last = k;
        }
    }
    sorted_ = true;
}

}  // namespace Prism
