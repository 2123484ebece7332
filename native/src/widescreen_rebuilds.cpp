#include "native/widescreen_rebuilds.h"

#include "formats/display_list.h"
#include "formats/game_resource.h"
#include "game/section00/addresses.h"
#include "game/section00/display_list.h"
#include "game/section00/image_draw.h"
#include "game/section00/render_state.h"
#include "native/distance_frame_arenas.h"
#include "native/widescreen_layers.h"
#include "runtime/guest_call.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>

namespace velm::native_session {

namespace widescreen_rebuilds {

constexpr formats::game_resource::Faults kFaults{"Widescreen ROM bounds", "Widescreen resource bounds",
                                                 "Widescreen LZSS bounds", "Widescreen LZSS length"};
constexpr std::uint64_t kKseg0End = 0xA0000000u;
constexpr std::uint32_t kKseg0 = kGuestRamBase;
constexpr std::uint32_t kPhysicalMask = 0x1FFFFFFFu;
constexpr std::uint32_t kGameRamSize = 0x800000u;

namespace gbi = formats::gbi;

constexpr std::uint32_t kSetSegment2 = gbi::move_word(gbi::move_word_index::kSegment, 2 * 4);
constexpr std::uint32_t kLoadFourVertices = gbi::vertex_word(4, 0);
// Slots 0, 1, 3 and 1, 2, 3: the four vertices' quad.
constexpr std::uint32_t kTwoTriangles0 = gbi::opcode_word(gbi::op::kTriangle2) | gbi::triangle_word(0, 1, 3);
constexpr std::uint32_t kTwoTriangles1 = gbi::triangle_word(1, 2, 3);

// A game vertex, 16 bytes of big-endian fields.
constexpr std::size_t kVertexSize = 16;
constexpr std::size_t kVerticesPerLoad = 4;
enum VertexField : std::size_t { kX = 0, kY = 2, kZ = 4, kFlag = 6, kS = 8, kT = 10, kColour = 12 };

std::int16_t field(const std::vector<std::uint8_t>& bytes, std::size_t vertex_at, VertexField f) {
    return static_cast<std::int16_t>(bytes[vertex_at + f] << 8 | bytes[vertex_at + f + 1]);
}
void set_field(std::vector<std::uint8_t>& bytes, std::size_t vertex_at, VertexField f, std::int32_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    bytes[vertex_at + f] = static_cast<std::uint8_t>(v >> 8);
    bytes[vertex_at + f + 1] = static_cast<std::uint8_t>(v);
}
void append_word(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

// One item rebuilt wide: the game's bytes it stands for and its copy's guest address (0: not built).
struct RebuiltItem {
    std::vector<std::uint8_t> source;
    std::uint32_t address = 0;
};

struct RebuildCache {
    std::array<std::optional<RebuiltItem>, 2> ending_sky;
    std::array<std::optional<RebuiltItem>, 2> sky_ground;
    std::optional<std::array<RebuiltItem, 3>> fruit_lists;
    std::array<std::vector<std::uint8_t>, 2> background_references;  // palette then pixels
    std::uint32_t backdrop = 0;                                      // the blue image's block
    bool drawing_backdrop = false;
};

RebuildCache& cache() {
    static RebuildCache c;
    return c;
}

// The game's bytes from a physical or KSEG0 address, when they lie in its 8 MiB.
bool guest_holds(GuestMemory mem, std::uint32_t word, const std::vector<std::uint8_t>& bytes) {
    const std::uint32_t physical = word & kPhysicalMask;
    if (std::uint64_t{physical} + bytes.size() > kGameRamSize)
        return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (mem.u8(kKseg0 + physical + static_cast<std::uint32_t>(i)) != bytes[i])
            return false;
    }
    return true;
}

std::uint32_t display_list_pointer(GuestMemory mem) { return mem.u32(game::section00::kDisplayListPointer); }

// The layer's own commands lie in a frame arena: they may be patched.
bool layer_in_arena(GuestMemory mem, std::uint32_t start) {
    const std::uint32_t end = display_list_pointer(mem);
    return start < end && native_distance_arena_contains(start, end - start);
}

// Re-points each trigger command of the layer whose address holds an item's game bytes.
void repoint(GuestMemory mem, std::uint32_t start, std::uint32_t trigger, std::span<const RebuiltItem> items) {
    const std::uint64_t end = display_list_pointer(mem);
    for (std::uint64_t at = start; at + 8 <= end; at += 8) {
        const game::section00::velm_gfx command{mem, static_cast<std::uint32_t>(at)};
        if (command.w0 != trigger)
            continue;
        for (const RebuiltItem& item : items) {
            if (guest_holds(mem, command.w1, item.source)) {
                command.w1 = item.address;
                break;
            }
        }
    }
}

std::vector<std::uint8_t> checked_resource(std::uint32_t offset, std::size_t size, const char* changed) {
    std::vector<std::uint8_t> bytes = native_widescreen_read_resource(offset, "GIMO");
    if (bytes.size() != size)
        throw std::logic_error(changed);
    return bytes;
}

std::vector<std::uint8_t> block_of(const std::vector<std::uint8_t>& resource, std::size_t at, std::size_t size,
                                   const char* changed) {
    if (at + size > resource.size())
        throw std::logic_error(changed);
    return {resource.begin() + static_cast<std::ptrdiff_t>(at),
            resource.begin() + static_cast<std::ptrdiff_t>(at + size)};
}

// The ending's sky: a quad four times as wide, its texture repeated to match.
struct EndingSky {
    std::uint32_t resource;
    std::size_t size;
    std::size_t block;
    std::int32_t s_shift;
    std::array<std::array<std::int16_t, 5>, 4> vertices;  // x, y, z, s, t
};
constexpr EndingSky kEndingSkies[] = {
    {0x33D930,
     0x664,
     0x460,
     0,
     {{{2000, -1000, -2100, 1024, 2048},
       {2000, 3000, -2100, 1024, 0},
       {-2000, 3000, -2100, -1024, 0},
       {-2000, -1000, -2100, -1024, 2048}}}},
    {0x33DD20,
     0x1264,
     0x1060,
     0x600,
     {{{-6000, 4000, -2200, -2560, 0},
       {-6000, 0, -2200, -2560, 4096},
       {6000, 0, -2200, 1536, 4096},
       {6000, 4000, -2200, 1536, 0}}}},
};

RebuiltItem build_ending_sky(std::uint8_t* rdram, const EndingSky& sky) {
    const auto resource = checked_resource(sky.resource, sky.size, "Widescreen ending sky resource changed");
    RebuiltItem item{block_of(resource, sky.block, 4 * kVertexSize, "Widescreen ending sky resource changed")};
    std::vector<std::uint8_t> wide = item.source;
    for (std::size_t v = 0; v < 4; ++v) {
        const std::size_t at = v * kVertexSize;
        const auto& expected = sky.vertices[v];
        if (field(wide, at, kX) != expected[0] || field(wide, at, kY) != expected[1] ||
            field(wide, at, kZ) != expected[2] || field(wide, at, kS) != expected[3] ||
            field(wide, at, kT) != expected[4]) {
            throw std::logic_error("Widescreen ending sky vertices changed");
        }
        if (field(wide, at, kFlag) != 0 || !std::all_of(wide.begin() + static_cast<std::ptrdiff_t>(at + kColour),
                                                        wide.begin() + static_cast<std::ptrdiff_t>(at + kVertexSize),
                                                        [](std::uint8_t c) { return c == 0xFF; })) {
            throw std::logic_error("Widescreen ending sky colors changed");
        }
        set_field(wide, at, kX, 4 * field(wide, at, kX));
        set_field(wide, at, kS, 4 * field(wide, at, kS) + sky.s_shift);
    }
    item.address = native_guest_heap_install_bytes(rdram, wide);
    return item;
}

// The sky and ground of two scenes: the sky quad widened with its texture, the ground's vertices
// spread four times as wide.
struct SkyGround {
    std::uint32_t resource;
    std::size_t size;
    std::size_t block;
    std::size_t block_size;
    std::size_t first_sky;
    std::size_t first_ground;
    std::size_t ground_count;
};
constexpr SkyGround kSkyGrounds[] = {
    {0x4CEBC0, 34496, 0x55D8, 7040, 100, 372, 64},
    {0x4D7EC0, 27276, 0x4598, 6080, 372, 100, 4},
};
constexpr std::int16_t kGroundStep = 350;
constexpr std::int16_t kGroundReach = 700;

RebuiltItem build_sky_ground(std::uint8_t* rdram, const SkyGround& scene) {
    const auto resource = checked_resource(scene.resource, scene.size, "Widescreen sky resource changed");
    RebuiltItem item{block_of(resource, scene.block, scene.block_size, "Widescreen sky resource changed")};
    std::vector<std::uint8_t> wide = item.source;
    for (std::size_t v = 0; v < 4; ++v) {
        const std::size_t at = (scene.first_sky + v) * kVertexSize;
        const bool right = v < 2;
        if (field(wide, at, kX) != (right ? 1000 : -1000) || field(wide, at, kS) != (right ? 7168 : -3072))
            throw std::logic_error("Widescreen sky vertices changed");
        set_field(wide, at, kX, 4 * field(wide, at, kX));
        set_field(wide, at, kS, 4 * field(wide, at, kS) - 0x1800);
    }
    for (std::size_t v = 0; v < scene.ground_count; ++v) {
        const std::size_t at = (scene.first_ground + v) * kVertexSize;
        const std::int16_t x = field(wide, at, kX);
        if (field(wide, at, kY) != 0 || x < -kGroundReach || x > kGroundReach || x % kGroundStep != 0)
            throw std::logic_error("Widescreen ground vertices changed");
        set_field(wide, at, kX, 4 * x);
    }
    item.address = native_guest_heap_install_bytes(rdram, wide);
    return item;
}

// The fruit field: its ground, rows of cells and back wall continued to the right of the screen.
constexpr std::uint32_t kFruitResource = 0x4B2CA0;
constexpr std::size_t kFruitSize = 13048;
constexpr std::size_t kFruitVertices = 0x1900;
struct FruitList {
    std::size_t begin, end;  // the list's bytes, its end command included
};
constexpr FruitList kFruitLists[] = {{0x2E70, 0x2F10}, {0x2F10, 0x3178}, {0x2C80, 0x2D10}};
constexpr std::int16_t kFieldEdge = 800;
constexpr std::int16_t kFarEdge = 2800;
constexpr std::int32_t kGroundTextureShift = 0x33E0;
constexpr std::int32_t kWallTextureShift = 0x3DEF;
constexpr std::size_t kColumns = 20;
constexpr std::int16_t kColumnWidth = 100;
constexpr std::size_t kFirstCellVertex = 100;
constexpr std::size_t kCellQuads = 48;
constexpr std::size_t kQuadsPerColumn = 6;

std::size_t vertex_at(std::size_t n) { return kFruitVertices + n * kVertexSize; }

// Appends vertex n, or it moved to the far edge with its texture carried along.
void append_fruit_vertex(std::vector<std::uint8_t>& list, const std::vector<std::uint8_t>& resource, std::size_t n,
                         bool moved, std::int32_t texture_shift) {
    const std::size_t at = list.size();
    list.insert(list.end(), resource.begin() + static_cast<std::ptrdiff_t>(vertex_at(n)),
                resource.begin() + static_cast<std::ptrdiff_t>(vertex_at(n) + kVertexSize));
    if (moved) {
        set_field(list, at, kX, kFarEdge);
        set_field(list, at, kS, field(list, at, kS) + texture_shift);
    }
}
void native_widescreen_fruit_ground_vertex(std::vector<std::uint8_t>& list, const std::vector<std::uint8_t>& resource,
                                           std::size_t n, bool moved) {
    append_fruit_vertex(list, resource, n, moved, kGroundTextureShift);
}
void native_widescreen_fruit_wall_vertex(std::vector<std::uint8_t>& list, const std::vector<std::uint8_t>& resource,
                                         std::size_t n, bool moved) {
    append_fruit_vertex(list, resource, n, moved, kWallTextureShift);
}

std::vector<std::uint8_t> fruit_ground(const std::vector<std::uint8_t>& resource) {
    for (const std::size_t n : {65, 66, 68, 71}) {
        if (field(resource, vertex_at(n), kX) != kFieldEdge || field(resource, vertex_at(n), kY) != 0)
            throw std::logic_error("Widescreen fruit ground changed");
    }
    std::vector<std::uint8_t> list;
    const std::pair<std::size_t, bool> order[] = {{65, false}, {65, true},  {66, true},  {66, false},
                                                  {68, true},  {68, false}, {71, false}, {71, true}};
    for (const auto& [n, moved] : order)
        native_widescreen_fruit_ground_vertex(list, resource, n, moved);
    return list;
}

std::vector<std::uint8_t> fruit_rows(const std::vector<std::uint8_t>& resource) {
    std::vector<std::uint8_t> list;
    for (std::size_t c = 0; c < kColumns; ++c) {
        const std::int16_t x0 = static_cast<std::int16_t>(kFieldEdge + kColumnWidth * static_cast<std::int16_t>(c));
        const std::int16_t from = c % 2 == 0 ? 640 : 540;
        const std::int16_t to = static_cast<std::int16_t>(from + kColumnWidth);
        std::size_t copied = 0;
        for (std::size_t q = 0; q < kCellQuads; ++q) {
            const std::size_t first = kFirstCellVertex + kVerticesPerLoad * q;
            std::int16_t low = field(resource, vertex_at(first), kX);
            std::int16_t high = low;
            for (std::size_t v = 1; v < kVerticesPerLoad; ++v) {
                low = std::min(low, field(resource, vertex_at(first + v), kX));
                high = std::max(high, field(resource, vertex_at(first + v), kX));
            }
            if (low != from || high != to)
                continue;
            for (std::size_t v = 0; v < kVerticesPerLoad; ++v) {
                const std::size_t at = list.size();
                if (field(resource, vertex_at(first + v), kY) != 0)
                    throw std::logic_error("Widescreen fruit cells changed");
                append_fruit_vertex(list, resource, first + v, false, 0);
                set_field(list, at, kX, field(list, at, kX) - from + x0);
            }
            ++copied;
        }
        if (copied != kQuadsPerColumn)
            throw std::logic_error("Widescreen fruit row count changed");
    }
    return list;
}

std::vector<std::uint8_t> fruit_wall(const std::vector<std::uint8_t>& resource) {
    const std::pair<std::size_t, std::int16_t> corners[] = {{21, 0}, {22, 400}};
    for (const auto& [n, y] : corners) {
        const std::size_t at = vertex_at(n);
        if (field(resource, at, kX) != kFieldEdge || field(resource, at, kZ) != -500 || field(resource, at, kY) != y)
            throw std::logic_error("Widescreen fruit wall changed");
    }
    std::vector<std::uint8_t> list;
    const std::pair<std::size_t, bool> order[] = {{21, false}, {21, true}, {22, true}, {22, false}};
    for (const auto& [n, moved] : order)
        native_widescreen_fruit_wall_vertex(list, resource, n, moved);
    return list;
}

// The game's list without its end, then four vertices at a time with their two triangles, then the end.
RebuiltItem build_fruit_list(std::uint8_t* rdram, const std::vector<std::uint8_t>& resource, const FruitList& where,
                             const std::vector<std::uint8_t>& vertices) {
    RebuiltItem item{block_of(resource, where.begin, where.end - where.begin, "Widescreen fruit resource changed")};
    const std::uint32_t vertex_block = native_guest_heap_install_bytes(rdram, vertices);
    std::vector<std::uint8_t> list(item.source.begin(), item.source.end() - 8);
    constexpr std::size_t kLoadBytes = kVerticesPerLoad * kVertexSize;
    for (std::size_t k = 0; k * kLoadBytes < vertices.size(); ++k) {
        append_word(list, kLoadFourVertices);
        append_word(list, vertex_block + static_cast<std::uint32_t>(kLoadBytes * k));
        append_word(list, kTwoTriangles0);
        append_word(list, kTwoTriangles1);
    }
    append_word(list, gbi::kEndDisplayList);
    append_word(list, 0);
    item.address = native_guest_heap_install_bytes(rdram, list);
    return item;
}

std::array<RebuiltItem, 3> build_fruit_field(std::uint8_t* rdram) {
    const auto resource = checked_resource(kFruitResource, kFruitSize, "Widescreen fruit resource changed");
    const std::vector<std::uint8_t> vertices[] = {fruit_ground(resource), fruit_rows(resource), fruit_wall(resource)};
    std::array<RebuiltItem, 3> lists;
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i] = build_fruit_list(rdram, resource, kFruitLists[i], vertices[i]);
    return lists;
}

// The two full-screen backgrounds the backdrop goes behind: their palette and pixel sizes.
struct BackgroundReference {
    std::uint32_t resource;
    std::size_t palette_bytes;
    std::size_t pixel_bytes;
};
constexpr BackgroundReference kBackgrounds[] = {{0x4DEC40, 512, 76800}, {0x568630, 32, 38400}};
constexpr std::uint32_t kOneBits = 0x3F800000;

// The blue backdrop: a 4-bit 320 x 240 image; its block also holds a scratch stack for its draw.
constexpr std::uint32_t kBlueResource = 0x543FC0;
constexpr std::size_t kBlueSize = 38448;
constexpr std::uint32_t kBackdropBlockSize = 0x9A30;
constexpr std::uint32_t kBackdropStack = 0x9930;
constexpr std::uint32_t kBackdropPalette = 16;
constexpr std::uint32_t kBackdropPixels = 48;
constexpr std::uint32_t kBackdropPlacement = 2049;
constexpr std::uint32_t kTwoPixelsLeft = 2 << 2;  // 10.2 fixed point
constexpr std::uint32_t kOnePixelUp = 1 << 2;

std::uint32_t backdrop_block(std::uint8_t* rdram) {
    auto& c = cache();
    if (c.backdrop != 0)
        return c.backdrop;
    const std::vector<std::uint8_t> image = native_widescreen_read_resource(kBlueResource, "BMP");
    if (image.size() != kBlueSize)
        throw std::logic_error("Widescreen blue resource changed");
    std::vector<std::uint8_t> block(kBackdropBlockSize, 0);
    std::copy(image.begin(), image.end(), block.begin());
    c.backdrop = native_guest_heap_install_bytes(rdram, block);
    return c.backdrop;
}

// Moves the backdrop's rectangles back by the 2 and 1 pixels its place at (2, 1) added.
void shift_rectangles(GuestMemory mem, std::uint32_t from) {
    const std::uint64_t end = display_list_pointer(mem);
    for (std::uint64_t at = from; at + 8 <= end; at += 8) {
        const auto command = static_cast<std::uint32_t>(at);
        if (gbi::Opcode::get(mem.u32(command)) != gbi::op::kTextureRectangle)
            continue;
        // Both corners lie at the same places of their words.
        for (const std::uint32_t word : {command, command + 4}) {
            const std::uint32_t w = mem.u32(word);
            if (gbi::Rectangle::UpperLeftX::get(w) < kTwoPixelsLeft || gbi::Rectangle::UpperLeftY::get(w) < kOnePixelUp)
                throw std::logic_error("Widescreen blue rectangle bounds");
            mem.set_u32(word, w - gbi::rectangle_corner_fixed(kTwoPixelsLeft, kOnePixelUp));
        }
    }
}

}  // namespace widescreen_rebuilds

std::vector<std::uint8_t> native_widescreen_read_resource(std::uint32_t offset, std::string_view signature) {
    const std::span<const std::uint8_t> rom = runtime::get_rom();
    std::vector<std::uint8_t> bytes =
        formats::game_resource::read<std::logic_error>(rom, offset, widescreen_rebuilds::kFaults);
    if (bytes.size() != formats::game_resource::be32(rom, offset + 12ull) || bytes.size() < signature.size() ||
        !std::equal(signature.begin(), signature.end(), bytes.begin())) {
        throw std::logic_error("Widescreen resource header");
    }
    return bytes;
}

std::uint32_t native_guest_heap_install_bytes(std::uint8_t* rdram, const std::vector<std::uint8_t>& bytes) {
    void* block = runtime::guest_heap_alloc(rdram, static_cast<std::uint32_t>(bytes.size()));
    if (block == nullptr)
        throw std::bad_alloc();
    const std::uint64_t address =
        widescreen_rebuilds::kKseg0 + static_cast<std::uint64_t>(static_cast<std::uint8_t*>(block) - rdram);
    if (address + bytes.size() > widescreen_rebuilds::kKseg0End)
        throw std::bad_alloc();
    const GuestMemory mem{rdram};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        mem.set_u8(static_cast<std::uint32_t>(address + i), bytes[i]);
    return static_cast<std::uint32_t>(address);
}

bool native_widescreen_is_blue_background(std::uint8_t* rdram, guest_context* ctx) {
    using namespace widescreen_rebuilds;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    if (ctx->r[reg::a2] != 320 || ctx->r[reg::a3] != 240 || std::bit_cast<std::uint32_t>(guest_fpr_s(ctx, 12)) != 0 ||
        std::bit_cast<std::uint32_t>(guest_fpr_s(ctx, 14)) != 0 || args.u32(4) != kOneBits || args.u32(5) != kOneBits) {
        return false;
    }
    auto& references = cache().background_references;
    for (std::size_t i = 0; i < std::size(kBackgrounds); ++i) {
        const BackgroundReference& b = kBackgrounds[i];
        if (references[i].empty()) {
            const std::vector<std::uint8_t> image = native_widescreen_read_resource(b.resource, "BMP");
            references[i] = block_of(image, 16, b.palette_bytes + b.pixel_bytes, "Widescreen resource header");
        }
        const std::vector<std::uint8_t> palette(references[i].begin(),
                                                references[i].begin() + static_cast<std::ptrdiff_t>(b.palette_bytes));
        const std::vector<std::uint8_t> pixels(references[i].begin() + static_cast<std::ptrdiff_t>(b.palette_bytes),
                                               references[i].end());
        if (guest_holds(mem, args.u32(7), palette) && guest_holds(mem, args.u32(6), pixels))
            return true;
    }
    return false;
}

void native_widescreen_draw_blue_background(std::uint8_t* rdram, guest_context* ctx) {
    using namespace widescreen_rebuilds;
    auto& c = cache();
    if (native_widescreen_expand_latched() == 0 || c.drawing_backdrop)
        return;
    const std::uint32_t block = backdrop_block(rdram);
    const GuestMemory mem{rdram};
    const WidescreenLayerState saved = widescreen_layer_state();
    WidescreenLayerState placed = saved;
    placed.horizontal = kBackdropPlacement;
    placed.mode = 2;
    native_widescreen_place(rdram, placed);

    guest_context copy = *ctx;
    guest_context_set_fr_mode(&copy, ctx->fr_mode != 0);
    copy.r[reg::sp] = guest_sext32(block + kBackdropStack);
    copy.r[reg::ra] = 0;
    c.drawing_backdrop = true;
    get_function(game::section00::fn::velm_dl_set_shade_mode)(rdram, &copy);
    const std::uint32_t from = display_list_pointer(mem);
    guest_set_fpr_s(&copy, 12, 2.0f);
    guest_set_fpr_s(&copy, 14, 1.0f);
    copy.r[reg::a2] = 320;
    copy.r[reg::a3] = 240;
    copy.r[reg::ra] = 0;
    const game::section00::velm_draw_image_stack stack{mem, static_cast<std::uint32_t>(copy.r[reg::sp])};
    stack.scale_x_bits = kOneBits;
    stack.scale_y_bits = kOneBits;
    stack.pixels = block + kBackdropPixels;
    stack.palette = block + kBackdropPalette;
    stack.format = game::section00::kImageIndexed4;
    get_function(game::section00::fn::velm_draw_image)(rdram, &copy);
    shift_rectangles(mem, from);
    c.drawing_backdrop = false;
    native_widescreen_place(rdram, saved);
    get_function(game::section00::fn::velm_dl_set_shade_mode)(rdram, &copy);
}

void native_widescreen_patch_ending_sky(std::uint8_t* rdram, std::uint32_t start) {
    using namespace widescreen_rebuilds;
    const GuestMemory mem{rdram};
    if (!layer_in_arena(mem, start))
        return;
    auto& skies = cache().ending_sky;
    for (std::size_t v = 0; v < skies.size(); ++v) {
        if (!skies[v])
            skies[v] = build_ending_sky(rdram, kEndingSkies[v]);
        repoint(mem, start, kSetSegment2, {&*skies[v], 1});
    }
}

void native_widescreen_patch_sky_ground(std::uint8_t* rdram, std::uint32_t start, std::uint32_t variant) {
    using namespace widescreen_rebuilds;
    const GuestMemory mem{rdram};
    if (variant >= std::size(kSkyGrounds) || !layer_in_arena(mem, start))
        return;
    auto& scene = cache().sky_ground[variant];
    if (!scene)
        scene = build_sky_ground(rdram, kSkyGrounds[variant]);
    repoint(mem, start, kSetSegment2, {&*scene, 1});
}

void native_widescreen_patch_fruit_field(std::uint8_t* rdram, std::uint32_t start) {
    using namespace widescreen_rebuilds;
    const GuestMemory mem{rdram};
    if (!layer_in_arena(mem, start))
        return;
    auto& lists = cache().fruit_lists;
    if (!lists)
        lists = build_fruit_field(rdram);
    repoint(mem, start, gbi::kCallDisplayList, *lists);
}

void native_widescreen_rebuilds_forget() { widescreen_rebuilds::cache() = {}; }

}  // namespace velm::native_session
