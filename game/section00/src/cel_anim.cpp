// Creating and stepping animated sprites. In vertex mode the instance builds every part's quad
// once, normal and mirrored in x, so that drawing only points at them.
#include "game/section00/cel_anim.h"

#include "game/section00/display_list.h"
#include "game/section00/game_heap.h"
#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

// Layer codes 0 and 1 lie at depth 0; 2 to 4 and 5 to 7 both climb 1, 2, 3.
std::int16_t layer_depth(std::uint8_t layer) {
    const std::uint8_t code = layer & 7;
    return static_cast<std::int16_t>(code < 2 ? 0 : (code - 2) % 3 + 1);
}

void put_vertex(const GuestMemory& mem, std::uint32_t at, std::int32_t x, std::int32_t y, std::int16_t z,
                std::int32_t s, std::int32_t t) {
    const velm_vertex vertex{mem, at};
    vertex.x = static_cast<std::int16_t>(x);
    vertex.y = static_cast<std::int16_t>(y);
    vertex.z = z;
    vertex.flag = 0;
    vertex.s = static_cast<std::int16_t>(s);
    vertex.t = static_cast<std::int16_t>(t);
    vertex.color = {0, 0, 0, 0};
}

// The part's quad at `normal` and its mirror image in x at `mirrored`: corners top-left,
// bottom-left, bottom-right, top-right.
void build_part(const GuestMemory& mem, const velm_cel_part& part, std::uint32_t normal, std::uint32_t mirrored) {
    const std::int32_t x = part.x;
    const std::int32_t top = -part.y;
    const std::int32_t w = part.width;
    const std::int32_t h = part.height;
    const std::int32_t mirrored_x = -x - 2 * (w / 2);
    const std::int32_t s = w * 64;
    const std::int32_t t = h * 64;
    const bool flipped = (part.bits & 1) != 0;
    const std::int32_t left_s = flipped ? s : 0;
    const std::int32_t right_s = flipped ? 0 : s;
    const std::int16_t z = layer_depth(part.layer);
    put_vertex(mem, normal, x, top, z, left_s, 0);
    put_vertex(mem, normal + 16, x, top - h, z, left_s, t);
    put_vertex(mem, normal + 32, x + w, top - h, z, right_s, t);
    put_vertex(mem, normal + 48, x + w, top, z, right_s, 0);
    put_vertex(mem, mirrored, mirrored_x, top, z, right_s, 0);
    put_vertex(mem, mirrored + 16, mirrored_x, top - h, z, right_s, t);
    put_vertex(mem, mirrored + 32, mirrored_x + w, top - h, z, left_s, t);
    put_vertex(mem, mirrored + 48, mirrored_x + w, top, z, left_s, 0);
}

std::uint32_t next_set(const velm_cel_set& set) { return set.address() + velm_cel_set::kHeaderSize + set.length; }

}  // namespace

void velm_cel_anim_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_cel_anim_data data{mem, args.u32(0)};
    const std::uint32_t texture = args.u32(1);
    const std::uint32_t palette = args.u32(2);
    const std::uint8_t flags = static_cast<std::uint8_t>(args.u32(3));
    const std::uint8_t vertex_mode = static_cast<std::uint8_t>(args.u32(4));
    const std::uint32_t instance_address = GuestCall{rdram, ctx}.arg(velm_cel_anim::kSize).call(velm_heap_alloc).v0();
    if (instance_address == 0) {
        guest_return(ctx, 0);
        return;
    }
    const velm_cel_anim instance{mem, instance_address};
    instance.animation = data.address();
    instance.texture = texture;
    instance.palette = palette;
    instance.flags = flags;
    instance.vertex_mode = vertex_mode;
    instance.frame = 0;
    instance.ticks_left = velm_cel_frame{mem, cel_frame_address(data, 0)}.duration.get();
    if (vertex_mode == 0) {
        guest_return(ctx, instance_address);
        return;
    }
    const std::uint32_t sets = data.address() + data.sets_offset;
    std::uint32_t total = 0;
    for (std::uint32_t i = 0, at = sets; i < data.set_count; ++i) {
        const velm_cel_set set{mem, at};
        total += set.part_count;
        at = next_set(set);
    }
    instance.part_total = static_cast<std::uint16_t>(total);
    const std::uint32_t vertices =
        GuestCall{rdram, ctx}.arg(2 * kCelPartVertexBytes * total).call(velm_heap_alloc).v0();
    if (vertices == 0) {
        guest_return(ctx, 0);
        return;
    }
    instance.vertices = vertices;
    std::uint32_t part_index = 0;
    for (std::uint32_t i = 0, at = sets; i < data.set_count; ++i) {
        const velm_cel_set set{mem, at};
        for (std::uint32_t n = 0; n < set.part_count; ++n, ++part_index) {
            const velm_cel_part part{mem, at + velm_cel_set::kHeaderSize + velm_cel_part::kSize * n};
            const std::uint32_t normal = vertices + kCelPartVertexBytes * part_index;
            build_part(mem, part, normal, normal + kCelPartVertexBytes * total);
        }
        at = next_set(set);
    }
    guest_return(ctx, instance_address);
}

// A frame with duration d is shown for d + 1 ticks; at the end marker a play-once instance stops
// on its last frame, any other goes on at the loop frame.
void velm_cel_anim_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_cel_anim instance{mem, GuestArgs{rdram, ctx}.u32(0)};
    if ((instance.flags & kCelStopped) != 0) {
        return;
    }
    if (instance.ticks_left != 0) {
        instance.ticks_left = static_cast<std::uint8_t>(instance.ticks_left - 1);
        return;
    }
    const velm_cel_anim_data data{mem, instance.animation};
    std::uint8_t index = static_cast<std::uint8_t>(instance.frame + 1);
    const velm_cel_frame next{mem, cel_frame_address(data, index)};
    if (next.cel_set == velm_cel_frame::kNoSet && next.duration == 0) {
        if ((instance.flags & kCelPlayOnce) != 0) {
            instance.flags = instance.flags | kCelStopped;
            return;  // the index stays on the last frame
        }
        index = data.loop_frame;
    }
    instance.frame = index;
    instance.ticks_left = velm_cel_frame{mem, cel_frame_address(data, index)}.duration.get();
}

void velm_log2_floor(std::uint8_t* rdram, guest_context* ctx) {
    std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    std::uint32_t halvings = 0;
    while (n > 1) {
        n >>= 1;
        ++halvings;
    }
    guest_return(ctx, halvings);
}

void velm_texels_to_st(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestArgs{rdram, ctx}.u32(0) * 64);
}
