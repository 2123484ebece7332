// Bundle animation: animation states with their key and weight tracks, the blend trees of the key
// tracks, and the interpolations that pose a node-tree instance at a time.
#include "game/section00/bundle_animation.h"

#include "game/section00/game_heap.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

velm_node_desc desc_of(GuestMemory mem, const velm_bundle_node& node) {
    return node_desc(mem, mem.u32(bundle_state::kNodeTable), node.desc_index);
}

velm_bundle_pose current_pose_set(GuestMemory mem, std::int32_t index) {
    return velm_bundle_pose{mem, mem.u32(bundle_state::kPoses) + velm_bundle_pose::kSize * index};
}

// Follows a pose entry's path from the root: path[0] stands for the root, path[k] picks a child.
// A step past a node's children ends the walk with 0 instead of following a word beyond them.
template <typename Node>
std::uint32_t walk_path(GuestMemory mem, std::uint32_t root, const velm_bundle_pose_entry& entry) {
    std::uint32_t at = root;
    for (std::int32_t k = 1; k < entry.path_length && at != 0; ++k) {
        const Node node{mem, at};
        const std::int32_t child = mem.s32(entry.path + 4 * k);
        at = child >= 0 && child < node.child_count ? node.child(child) : 0;
    }
    return at;
}

void lerp3(std::uint8_t* rdram, guest_context* ctx, guest_func routine, const GuestVec3& a, const GuestVec3& b,
           const GuestVec3& out, float f) {
    GuestCall{rdram, ctx}.arg(a.address()).arg(b.address()).arg(out.address()).arg_float_bits(f).call(routine);
}

void add_weighted_delta(std::uint8_t* rdram, guest_context* ctx, const GuestVec3& v, const GuestVec3& a,
                        const GuestVec3& b, float w) {
    GuestCall{rdram, ctx}
        .arg(v.address())
        .arg(a.address())
        .arg(b.address())
        .arg_float_bits(w)
        .call(velm_vec3_add_weighted_delta);
}

// The key pair around a local time, as the indices of its later key; 0 when the track has fewer
// than two keys. A time past the last key (outside a whole frame) holds the last pair.
std::int32_t later_key(GuestMemory mem, const velm_bundle_track_state& track, float local) {
    const std::int32_t n = track.key_count;
    if (n < 2) {
        return 0;
    }
    const std::int32_t ti = guest_trunc_w(local);
    std::int32_t k = 1;
    while (k < n && ti >= mem.s32(track.key_times + 4 * k)) {
        ++k;
    }
    return k == n ? n - 1 : k;
}

void apply_key_track(std::uint8_t* rdram, guest_context* ctx, const velm_bundle_track_state& track, float local) {
    const GuestMemory mem{rdram};
    const std::int32_t k = later_key(mem, track, local);
    if (k == 0) {
        return;
    }
    const std::int32_t a = mem.s32(track.key_poses + 4 * (k - 1));
    const std::int32_t b = mem.s32(track.key_poses + 4 * k);
    // Slots are reloaded only when the key pair changes.
    if (track.slot_a_pose != a) {
        track.slot_a_pose = a;
        GuestCall{rdram, ctx}.arg(track.blend_tree.get()).arg(a).arg(0u).call(velm_bundle_blend_set_pose);
    }
    if (track.slot_b_pose != b) {
        track.slot_b_pose = b;
        GuestCall{rdram, ctx}.arg(track.blend_tree.get()).arg(b).arg(1u).call(velm_bundle_blend_set_pose);
    }
    const std::int32_t from = mem.s32(track.key_times + 4 * (k - 1));
    const std::int32_t to = mem.s32(track.key_times + 4 * k);
    const float f = (local - static_cast<float>(from)) / static_cast<float>(to - from);
    GuestCall{rdram, ctx}.arg(track.blend_tree.get()).arg_float_bits(f).call(velm_bundle_blend_apply);
}

void apply_weight_track(std::uint8_t* rdram, guest_context* ctx, std::uint32_t instance,
                        const velm_bundle_track_state& track, float local) {
    const float w =
        GuestCall{rdram, ctx}.arg(track.curve.get()).arg_float_bits(local).call(velm_bundle_curve_eval).f0();
    GuestCall{rdram, ctx}.arg(instance).arg(track.pose.get()).arg_float_bits(w).call(velm_bundle_pose_add_weighted);
}

}  // namespace

void velm_bundle_curve_eval(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_bundle_curve curve{mem, args.u32(0)};
    const float t = args.float_bits(1);
    float result = 0.0f;
    const std::int32_t n = curve.point_count;
    if (curve.type == track_type::kCurve && n > 0) {
        const auto frame = [&](std::int32_t k) { return mem.s32(curve.frames + 4 * k); };
        const auto weight = [&](std::int32_t k) { return mem.f32(curve.weights + 4 * k); };
        const std::int32_t ti = guest_trunc_w(t);
        std::int32_t k = 0;
        while (k < n && frame(k) < ti) {
            ++k;
        }
        // Before the first point and after the last one the curve holds its end weight rather
        // than reading past its arrays.
        if (k == n) {
            result = weight(n - 1);
        } else if (frame(k) == ti || k == 0) {
            result = weight(k);
        } else {
            const float slope = (weight(k) - weight(k - 1)) / static_cast<float>(frame(k) - frame(k - 1));
            result = weight(k - 1) + slope * (t - static_cast<float>(frame(k - 1)));
        }
    }
    ctx->f[0].fl = result;
}

void velm_vec3_lerp(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t a = args.u32(0);
    const std::uint32_t b = args.u32(1);
    const std::uint32_t out = args.u32(2);
    const float f = args.float_bits(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const float from = mem.f32(a + 4 * i);
        mem.set_f32(out + 4 * i, from + (mem.f32(b + 4 * i) - from) * f);
    }
}

void velm_angle_lerp(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    float a = args.f12();
    float b = args.f14();
    const float f = args.float_bits(2);
    const double threshold = mem.f64(kAngleWrapThreshold);
    if (static_cast<double>(a) > threshold) {
        a = static_cast<float>(static_cast<double>(a) - mem.f64(kAngleWrapStartAmount));
    }
    if (static_cast<double>(b) > threshold) {
        b = static_cast<float>(static_cast<double>(b) - mem.f64(kAngleWrapEndAmount));
    }
    ctx->f[0].fl = (b - a) * f + a;
}

void velm_vec3_angle_lerp(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t a = args.u32(0);
    const std::uint32_t b = args.u32(1);
    const std::uint32_t out = args.u32(2);
    const std::uint32_t f = args.u32(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const float angle =
            GuestCall{rdram, ctx}.f12(mem.f32(a + 4 * i)).f14(mem.f32(b + 4 * i)).arg(f).call(velm_angle_lerp).f0();
        mem.set_f32(out + 4 * i, angle);
    }
}

void velm_vec3_add_weighted_delta(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t v = args.u32(0);
    const std::uint32_t a = args.u32(1);
    const std::uint32_t b = args.u32(2);
    const float w = args.float_bits(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        mem.set_f32(v + 4 * i, mem.f32(v + 4 * i) + (mem.f32(a + 4 * i) - mem.f32(b + 4 * i)) * w);
    }
}

void velm_bundle_blend_reset_slot(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t address = args.u32(0);
    const std::uint32_t slot = args.u32(1);
    if (address == 0) {
        return;
    }
    const velm_bundle_blend_node blend{mem, address};
    blend.pose[slot].copy_from(desc_of(mem, velm_bundle_node{mem, blend.node}).pose);
    blend.flag[slot] = 0;
    for (std::int32_t k = 0; k < blend.child_count; ++k) {
        GuestCall{rdram, ctx}.arg(blend.child(k)).arg(slot).call(velm_bundle_blend_reset_slot);
    }
}

void velm_bundle_blend_set_pose(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t root = args.u32(0);
    const std::int32_t pose_set = args.s32(1);
    const std::uint32_t slot = args.u32(2);
    GuestCall{rdram, ctx}.arg(root).arg(slot).call(velm_bundle_blend_reset_slot);
    const velm_bundle_pose set = current_pose_set(mem, pose_set);
    for (std::int32_t e = 0; e < set.entry_count; ++e) {
        const velm_bundle_pose_entry entry = set.pose_entries()[e];
        const std::uint32_t target = walk_path<velm_bundle_blend_node>(mem, root, entry);
        if (target == 0) {
            continue;
        }
        const velm_bundle_blend_node blend{mem, target};
        blend.pose[slot].copy_from(entry.pose);
        blend.flag[slot] = 1;
    }
}

void velm_bundle_blend_apply(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t address = args.u32(0);
    const float f = args.float_bits(1);
    if (address == 0) {
        return;
    }
    const velm_bundle_blend_node blend{mem, address};
    // A node flagged in one slot only is blended against the rest pose the other slot holds.
    if ((blend.flag[0] | blend.flag[1]) != 0) {
        const velm_bundle_node node{mem, blend.node};
        const velm_node_pose a = blend.pose[0];
        const velm_node_pose b = blend.pose[1];
        lerp3(rdram, ctx, velm_vec3_lerp, a.translation, b.translation, node.pose.translation, f);
        lerp3(rdram, ctx, velm_vec3_angle_lerp, a.rotation, b.rotation, node.pose.rotation, f);
        lerp3(rdram, ctx, velm_vec3_lerp, a.scale, b.scale, node.pose.scale, f);
    }
    for (std::int32_t k = 0; k < blend.child_count; ++k) {
        GuestCall{rdram, ctx}.arg(blend.child(k)).arg_float_bits(f).call(velm_bundle_blend_apply);
    }
}

void velm_bundle_pose_add_weighted(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_bundle_instance instance{mem, args.u32(0)};
    const std::int32_t pose_set = args.s32(1);
    const float w = args.float_bits(2);
    const velm_bundle_pose set = current_pose_set(mem, pose_set);
    for (std::int32_t e = 0; e < set.entry_count; ++e) {
        const velm_bundle_pose_entry entry = set.pose_entries()[e];
        const std::uint32_t target = walk_path<velm_bundle_node>(mem, instance.root, entry);
        if (target == 0) {
            continue;
        }
        const velm_bundle_node node{mem, target};
        const velm_node_desc desc = desc_of(mem, node);
        add_weighted_delta(rdram, ctx, node.pose.translation, entry.pose.translation, desc.pose.translation, w);
        add_weighted_delta(rdram, ctx, node.pose.rotation, entry.pose.rotation, desc.pose.rotation, w);
        add_weighted_delta(rdram, ctx, node.pose.scale, entry.pose.scale, desc.pose.scale, w);
    }
}

void velm_bundle_anim_apply(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_bundle_anim_state state{mem, args.u32(0)};
    const float t = args.float_bits(1);
    state.time = t;
    GuestCall{rdram, ctx}.arg(state.instance.get()).call(velm_bundle_instance_reset_pose);
    for (std::int32_t k = 0; k < state.track_count; ++k) {
        const velm_bundle_track_state track{mem, state.tracks + velm_bundle_track_state::kSize * k};
        const float start = static_cast<float>(track.start.get());
        if (!(start <= t && t <= static_cast<float>(track.end.get()))) {
            continue;
        }
        const float local = t - start;
        if (track.type == track_type::kKey) {
            apply_key_track(rdram, ctx, track, local);
        } else if (track.type == track_type::kWeight) {
            apply_weight_track(rdram, ctx, state.instance, track, local);
        }
    }
}

void velm_bundle_blend_tree_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    if (address == 0) {
        ctx->r[reg::v0] = 0;
        return;
    }
    const velm_bundle_node node{mem, address};
    const velm_bundle_blend_node blend{
        mem, game_heap_alloc_or_exit(rdram, ctx, velm_bundle_blend_node::kSize, "a blend node of an animation")};
    blend.node = address;
    const std::int32_t count = node.child_count;
    blend.child_count = count;
    blend.children = 0;
    if (count != 0) {
        blend.children =
            game_heap_alloc_or_exit(rdram, ctx, 4u * static_cast<std::uint32_t>(count), "the children of a blend node");
        for (std::int32_t k = 0; k < count; ++k) {
            const std::uint32_t child =
                GuestCall{rdram, ctx}.arg(node.child(k)).call(velm_bundle_blend_tree_create).v0();
            mem.set_u32(blend.children + 4 * static_cast<std::uint32_t>(k), child);
        }
    }
    ctx->r[reg::v0] = guest_sext32(blend.address());
}

void velm_bundle_anim_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_bundle_instance instance{mem, args.u32(0)};
    const std::int32_t index = args.s32(1);
    if (instance.kind != instance_kind::kNodeTree) {
        ctx->r[reg::v0] = 0;
        return;
    }
    const velm_bundle_anim anim{mem, mem.u32(bundle_state::kAnims) + velm_bundle_anim::kSize * index};
    const velm_bundle_anim_state state{
        mem, game_heap_alloc_or_exit(rdram, ctx, velm_bundle_anim_state::kSize, "an animation state")};
    state.instance = instance.address();
    state.time = 0.0f;
    const std::int32_t count = anim.track_count;
    state.track_count = count;
    state.tracks =
        game_heap_alloc_or_exit(rdram, ctx, velm_bundle_track_state::kSize * count, "the track states of an animation");
    std::int32_t length = 0;
    for (std::int32_t t = 0; t < count; ++t) {
        const velm_bundle_track source{mem, anim.tracks + velm_bundle_track::kSize * t};
        const velm_bundle_track_state track{mem, state.tracks + velm_bundle_track_state::kSize * t};
        track.type = source.type;
        std::int32_t duration = 0;
        if (source.type == track_type::kKey) {
            const std::int32_t n = source.key_count;
            track.key_count = n;
            const std::uint32_t bytes = 4u * static_cast<std::uint32_t>(n);
            track.key_poses = game_heap_alloc_or_exit(rdram, ctx, bytes, "the key poses of a track state");
            track.key_times = game_heap_alloc_or_exit(rdram, ctx, bytes, "the key times of a track state");
            for (std::int32_t k = 0; k < n; ++k) {
                mem.set_u32(track.key_poses + 4 * k, mem.u32(source.key_poses + 4 * k));
                mem.set_s32(track.key_times + 4 * k, duration);
                duration += mem.s32(source.key_durations + 4 * k);
            }
            track.blend_tree = GuestCall{rdram, ctx}.arg(instance.root.get()).call(velm_bundle_blend_tree_create).v0();
            track.slot_a_pose = -1;
            track.slot_b_pose = -1;
        } else if (source.type == track_type::kWeight) {
            track.pose = source.pose;
            track.length = source.length;
            track.curve = source.curve();
            duration = source.length;
        } else {
            continue;
        }
        track.start = source.start;
        track.end = source.start + duration;
        if (duration > length) {
            length = duration;
        }
    }
    state.length = length;
    GuestCall{rdram, ctx}.arg(state.address()).arg_float_bits(0.0f).call(velm_bundle_anim_apply);
    ctx->r[reg::v0] = guest_sext32(state.address());
}

void velm_bundle_blend_tree_free(std::uint8_t* rdram, guest_context* ctx) {
    const velm_bundle_blend_node blend{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    for (std::int32_t k = 0; k < blend.child_count; ++k) {
        GuestCall{rdram, ctx}.arg(blend.child(k)).call(velm_bundle_blend_tree_free);
    }
    if (blend.child_count != 0) {
        game_heap_free(rdram, ctx, blend.children);
    }
    game_heap_free(rdram, ctx, blend.address());
}

void velm_bundle_anim_free(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_bundle_anim_state state{mem, GuestArgs{rdram, ctx}.u32(0)};
    for (std::int32_t t = 0; t < state.track_count; ++t) {
        const velm_bundle_track_state track{mem, state.tracks + velm_bundle_track_state::kSize * t};
        if (track.type == track_type::kKey) {
            game_heap_free(rdram, ctx, track.key_poses);
            game_heap_free(rdram, ctx, track.key_times);
            GuestCall{rdram, ctx}.arg(track.blend_tree.get()).call(velm_bundle_blend_tree_free);
        }
    }
    game_heap_free(rdram, ctx, state.tracks);
    game_heap_free(rdram, ctx, state.address());
}
