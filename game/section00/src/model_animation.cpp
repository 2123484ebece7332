// Channel evaluation and the time advance of heap model instances. The object code evaluates
// before it advances, so a frame shows the pose of the time before its step.
#include "game/section00/model_animation.h"

#include "game/section00/hook_sites.h"
#include "game/section00/model_instance.h"
#include "game/section00/model_morph.h"
#include "game/section00/model_properties.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/models.h"

using namespace game::section00;

namespace {

struct Segment {
    // The value when no segment applies: the first key at time 0 or for a single key, the last
    // key past the end.
    bool held;
    float value;
    std::uint32_t from;  // key at the segment's start (velm_anim_key)
    std::uint32_t to;
};

// Finds the segment of the curve's keys that holds the current model's time. A time before the
// first key's time holds the first key: the game read the record before the key array there.
// A curve without keys answers 0.
Segment find_segment(GuestMemory mem, std::uint32_t curve_address, std::uint32_t key_size) {
    const velm_model_instance instance{mem, mem.u32(kCurrentModel)};
    const velm_anim_curve curve{mem, curve_address};
    const float t = instance.time;
    const std::int32_t n = curve.key_count;
    const std::uint32_t keys = instance.anim_data + curve.key_offset;
    const auto key = [&](std::int32_t k) { return keys + key_size * static_cast<std::uint32_t>(k); };
    if (n <= 0) {
        return {true, 0.0f, 0, 0};
    }
    if (t == 0.0f || n == 1 || t < velm_anim_key{mem, key(0)}.time) {
        return {true, velm_anim_key{mem, key(0)}.value, 0, 0};
    }
    std::int32_t g = 1;
    while (g < n && !(t < velm_anim_key{mem, key(g)}.time)) {
        ++g;
    }
    if (g == n) {
        return {true, velm_anim_key{mem, key(n - 1)}.value, 0, 0};
    }
    return {false, 0.0f, key(g - 1), key(g)};
}

float curve_value(std::uint8_t* rdram, guest_context* ctx, std::uint32_t entry, std::uint32_t curve) {
    const bool linear = velm_anim_curve{GuestMemory{rdram}, curve}.interpolation == velm_anim_curve::kLinear;
    return GuestCall{rdram, ctx}
        .arg(entry)
        .arg(curve)
        .call(linear ? velm_anim_curve_eval_linear : velm_anim_curve_eval_hermite)
        .f0();
}

std::uint32_t curve_record(GuestMemory mem, std::int32_t number) {
    return velm_model_instance{mem, mem.u32(kCurrentModel)}.curve_table +
           velm_anim_curve::kSize * static_cast<std::uint32_t>(number);
}

velm_anim_channel channel_of_entry(GuestMemory mem, std::uint32_t entry) {
    return velm_anim_channel{mem, velm_model_instance{mem, mem.u32(kCurrentModel)}.channel_table +
                                      velm_anim_channel::kSize * mem.u32(entry)};
}

}  // namespace

void velm_anim_curve_eval_linear(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const Segment segment = find_segment(mem, GuestArgs{rdram, ctx}.u32(1), velm_anim_key::kLinearSize);
    if (segment.held) {
        guest_return_f32(ctx, segment.value);
        return;
    }
    const float t = velm_model_instance{mem, mem.u32(kCurrentModel)}.time;
    const velm_anim_key from{mem, segment.from};
    const velm_anim_key to{mem, segment.to};
    const float t0 = from.time;
    const float y0 = from.value;
    const float t1 = to.time;
    const float y1 = to.value;
    guest_return_f32(ctx, y0 + (y1 - y0) / (t1 - t0) * (t - t0));
}

void velm_anim_curve_eval_hermite(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const Segment segment = find_segment(mem, GuestArgs{rdram, ctx}.u32(1), velm_anim_key::kHermiteSize);
    if (segment.held) {
        guest_return_f32(ctx, segment.value);
        return;
    }
    const float t = velm_model_instance{mem, mem.u32(kCurrentModel)}.time;
    const velm_anim_key from{mem, segment.from};
    const velm_anim_key to{mem, segment.to};
    const float t0 = from.time;
    const float y0 = from.value;
    const float m0 = from.start_slope;
    const float m1 = from.end_slope;
    const float t1 = to.time;
    const float y1 = to.value;
    const float d = t1 - t0;
    const auto reciprocal = static_cast<float>(mem.f64(kHermiteNumerator) / static_cast<double>(d));
    const float s = (t - t0) * reciprocal;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const auto three_s2 = static_cast<float>(mem.f64(kHermiteFactor3) * static_cast<double>(s2));
    const float two_s3 = 2.0f * s3;
    const float h00 = two_s3 - three_s2 + 1.0f;
    const float h01 = three_s2 - two_s3;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h11 = s3 - s2;
    guest_return_f32(ctx, y0 * h00 + y1 * h01 + d * h10 * m0 + d * h11 * m1);
}

// A node id the instance does not have stores nothing; the game wrote through the missing node.
void velm_anim_apply_node_channel(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t entry = args.u32(0);
    const std::int32_t type = args.s32(1);
    const velm_anim_channel channel = channel_of_entry(mem, entry);
    float value = curve_value(rdram, ctx, entry, curve_record(mem, channel.curve));
    const std::uint32_t node = GuestCall{rdram, ctx}
                                   .arg(static_cast<std::uint32_t>(channel.node_id.get()))
                                   .call(velm_current_model_find_node)
                                   .v0();
    if (type == velm_anim_channel::kTranslate) {
        value = value * velm_model_instance{mem, mem.u32(kCurrentModel)}.translation_scale;
    }
    const std::uint32_t component = static_cast<std::uint32_t>(channel.component.get());
    if (node == 0 || component > 2) {
        return;
    }
    const std::uint32_t vector = type == velm_anim_channel::kTranslate ? velm_model_node::kTranslationOffset
                                 : type == velm_anim_channel::kRotate  ? velm_model_node::kRotationOffset
                                                                       : velm_model_node::kScaleOffset;
    mem.set_f32(node + vector + 4 * component, value);
}

void velm_anim_apply_morph_channel(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t entry = GuestArgs{rdram, ctx}.u32(0);
    const velm_model_instance instance{mem, mem.u32(kCurrentModel)};
    if (instance.vertex_copy[0] == 0) {
        return;
    }
    const velm_anim_channel channel = channel_of_entry(mem, entry);
    const float weight = curve_value(rdram, ctx, entry, curve_record(mem, channel.morph_curve));
    const std::uint32_t target =
        instance.model_data +
        mem.u32(instance.morph_targets + 4 * static_cast<std::uint32_t>(channel.morph_target.get()));
    GuestCall{rdram, ctx}.arg(target).arg_float_bits(weight).call(velm_model_apply_morph);
}

void velm_s0_800393C4(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (!model_instance_usable(GuestArgs{rdram, ctx}.u32(0), "the pose from the animation")) {
        return;
    }
    const velm_model_instance instance{mem, GuestArgs{rdram, ctx}.u32(0)};
    velm_native_model_animation_hook(rdram, ctx, site::kModelEvaluateSite);
    mem.set_u32(kCurrentModel, instance.address());
    const std::uint32_t list = instance.channel_list;
    if (list != 0) {
        for (std::int32_t j = 0; j < instance.channel_count; ++j) {
            const std::uint32_t entry = list + 4u * static_cast<std::uint32_t>(j);
            const std::int32_t type = channel_of_entry(mem, entry).type;
            if (type >= velm_anim_channel::kTranslate && type <= velm_anim_channel::kScale) {
                GuestCall{rdram, ctx}
                    .arg(entry)
                    .arg(static_cast<std::uint32_t>(type))
                    .call(velm_anim_apply_node_channel);
            } else if (type == velm_anim_channel::kMorph) {
                GuestCall{rdram, ctx}.arg(entry).call(velm_anim_apply_morph_channel);
            }
        }
    }
    velm_native_model_pose_observed(rdram);
}

void velm_model_advance_anim_time(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem, args.u32(0)};
    const float step = args.float_bits(1);
    velm_native_model_animation_hook(rdram, ctx, site::kModelAdvanceSite);
    if (velm_native_model_advance_takeover(rdram, ctx)) {
        return;
    }
    mem.set_u32(kCurrentModel, instance.address());
    if ((instance.flags & velm_model_instance::kPaused) != 0 || instance.channel_list == 0) {
        return;
    }
    const float t = instance.time + step;
    instance.time = t;
    const float length = velm_anim_channel{mem, instance.channel_table}.length;
    std::uint8_t flags = instance.flags;
    if (t < 0.0f) {
        flags |= velm_model_instance::kEnded;
        instance.time = length + t;
    } else if (t >= length) {
        instance.time = (flags & velm_model_instance::kHold) != 0 ? length : t - length;
        flags |= velm_model_instance::kEnded;
    } else {
        flags &= static_cast<std::uint8_t>(~velm_model_instance::kEnded);
    }
    instance.flags = flags;
}
