#pragma once
// An immediate-mode 3D drawing context beside the inspector's ImGui context: points, lines and
// triangles are added in layers during an inspector frame, and the frame's end turns them into
// draw lists, the primitives of the sortable lists ordered back to front from the view origin.
// One context lives for the whole process (`current`); the inspector runs its frame cycle inside
// its own frame mutex, and whatever draws into it does so under the same mutex.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "prism/matrix.h"

namespace Prism {

struct GizmoVertex {
    std::array<float, 3> position{};
    std::array<uint32_t, 2> attributes{};  // copied, not interpreted
};
static_assert(sizeof(GizmoVertex) == 20);

enum class GizmoPrimitive : uint32_t { Point = 0, Line = 1, Triangle = 2 };

struct GizmoDrawList {
    uint32_t layerId = 0;
    GizmoPrimitive kind = GizmoPrimitive::Point;
    const GizmoVertex* vertices = nullptr;
    uint32_t vertexCount = 0;
};

struct GizmoText {
    std::array<float, 3> position{};
    uint32_t color = 0;
    uint32_t offset = 0;  // into the character buffer
    uint32_t length = 0;
};

struct GizmoTextDrawList {
    uint32_t layerId = 0;
    const GizmoText* records = nullptr;
    uint32_t recordCount = 0;
    const char* characters = nullptr;
};

// What the application tells the context for the next frame.
struct GizmoInput {
    // Key 1 toggles the local flag; keys 4, 2 and 3 select gizmo modes 0, 1 and 2; 0 means up.
    std::array<uint8_t, 5> keys{};
    // Planes whose fourth component is not finite are not in use.
    std::array<Vector4, 6> cullPlanes;
    std::array<float, 3> viewOrigin{};
    std::array<float, 3> viewDirection{0.0f, 0.0f, 1.0f};
    bool projection = false;  // drops the first plane

    GizmoInput();
};

class GizmoContext {
public:
    static constexpr uint32_t kFnvOffsetBasis = 2166136261u;
    static constexpr float kFarthestDepth = std::numeric_limits<float>::max();

    GizmoContext();

    void pushLayer(uint32_t layerId);
    void newFrame();
    void endFrame();
    void sortPrimitives();

    // Adds to the current layer's lists; the sortable ones are ordered back to front at the end.
    void addPoint(const GizmoVertex& a, bool sortable);
    void addLine(const GizmoVertex& a, const GizmoVertex& b, bool sortable);
    void addTriangle(const GizmoVertex& a, const GizmoVertex& b, const GizmoVertex& c, bool sortable);
    void addText(const std::array<float, 3>& position, uint32_t color, const std::string& text);

    static GizmoContext* current;

    bool localFlag = false;
    uint32_t gizmoMode = 0;
    uint32_t hotId = 0;
    float hotDepth = kFarthestDepth;
    uint32_t activeId = 0;

    std::vector<uint32_t> colorStack{0xFFFFFFFFu};
    std::vector<float> alphaStack{1.0f};
    std::vector<float> sizeStack{1.0f};
    std::vector<bool> enabledStack{false};
    std::vector<Matrix4> matrixStack{identityMatrix()};
    std::vector<uint32_t> idStack{kFnvOffsetBasis};
    std::vector<uint32_t> layerStack;

    GizmoInput input;
    const std::vector<uint32_t>& layerIds() const { return layerIds_; }
    const std::vector<GizmoDrawList>& drawLists() const { return drawLists_; }
    const std::vector<GizmoTextDrawList>& textDrawLists() const { return textDrawLists_; }
    const std::vector<Vector4>& activeCullPlanes() const { return activeCullPlanes_; }
    bool sorted() const { return sorted_; }
    bool frameEnded() const { return frameEnded_; }

private:
    std::vector<GizmoVertex>& list(bool sortable, GizmoPrimitive kind) {
        return (sortable ? sortable_ : unsorted_)[currentLayer_ * 3 + uint32_t(kind)];
    }
    void clearHot();

    std::vector<uint32_t> layerIds_;
    uint32_t currentLayer_ = 0;
    std::vector<std::vector<GizmoVertex>> unsorted_;
    std::vector<std::vector<GizmoVertex>> sortable_;
    std::vector<GizmoDrawList> drawLists_;
    bool sorted_ = false;
    bool frameEnded_ = false;
    std::vector<std::vector<GizmoText>> textLists_;
    std::string characters_;
    std::vector<GizmoTextDrawList> textDrawLists_;
    std::array<uint8_t, 5> keys_{};
    std::array<uint8_t, 5> previousKeys_{};
    std::vector<Vector4> activeCullPlanes_;
    // The sort's pairs, one buffer per primitive kind, kept from frame to frame.
    struct DepthPair {
        float depth = 0;
        uint32_t primitive = 0;
    };
    std::array<std::vector<DepthPair>, 3> pairs_;
};

}  // namespace Prism
