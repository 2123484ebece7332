// Model bundles: preparing a bundle into its heap copies and the current bundle state, the id
// tables, instances and their node trees, and releasing all of it.
#include "game/section00/model_bundle.h"

#include "game/section00/game_heap.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"

#include <cstdio>
#include <optional>

using namespace game::section00;

namespace {

// The first directory entry of a kind, in directory order.
std::optional<std::uint32_t> find_entry(const velm_model_bundle& bundle, std::uint32_t kind) {
    const std::uint32_t count = bundle.entry_count;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bundle.entries()[i].kind == kind) {
            return i;
        }
    }
    return std::nullopt;
}

// Reads the bundle's data streams word by word.
struct StreamReader {
    GuestMemory mem;
    std::uint32_t at;

    std::int32_t s32() {
        const std::int32_t v = mem.s32(at);
        at += 4;
        return v;
    }
    std::uint32_t u32() {
        const std::uint32_t v = mem.u32(at);
        at += 4;
        return v;
    }
};

std::uint32_t words_bytes(std::int32_t count) { return 4u * static_cast<std::uint32_t>(count); }

void copy_pose_sets(std::uint8_t* rdram, guest_context* ctx, const velm_bundle_info& info, StreamReader stream) {
    const GuestMemory mem{rdram};
    const std::int32_t count = info.pose_count;
    info.poses = game_heap_alloc_or_exit(rdram, ctx, velm_bundle_pose::kSize * count, "the pose sets of a bundle");
    for (std::int32_t p = 0; p < count; ++p) {
        const velm_bundle_pose set{mem, info.poses + velm_bundle_pose::kSize * p};
        set.id = stream.s32();
        const std::int32_t n = stream.s32();
        set.entry_count = n;
        set.entries =
            game_heap_alloc_or_exit(rdram, ctx, velm_bundle_pose_entry::kSize * n, "the entries of a pose set");
        for (std::int32_t e = 0; e < n; ++e) {
            const velm_bundle_pose_entry entry = set.pose_entries()[e];
            const std::int32_t length = stream.s32();
            entry.path_length = length;
            entry.path = game_heap_alloc_or_exit(rdram, ctx, words_bytes(length), "the node path of a pose");
            for (std::int32_t k = 0; k < length; ++k) {
                mem.set_u32(entry.path + 4 * k, stream.u32());
            }
            entry.pose.copy_from(velm_node_pose{mem, stream.at});
            stream.at += velm_node_pose::kSize;
        }
    }
}

// Copies one track; a track of another type moves the stream nowhere.
void copy_track(std::uint8_t* rdram, guest_context* ctx, const velm_bundle_track& track, StreamReader& stream) {
    const GuestMemory mem{rdram};
    const std::uint32_t type = mem.u32(stream.at);
    // The type word is kept even for a track of another type, so the release and the animation
    // skip it instead of reading what the heap block held before.
    track.type = type;
    if (type == track_type::kKey) {
        stream.at += 4;
        const std::int32_t n = stream.s32();
        track.key_count = n;
        track.start = stream.s32();
        track.key_poses = game_heap_alloc_or_exit(rdram, ctx, words_bytes(n), "the key poses of a track");
        track.key_durations = game_heap_alloc_or_exit(rdram, ctx, words_bytes(n), "the key durations of a track");
        for (std::int32_t k = 0; k < n; ++k) {
            mem.set_u32(track.key_poses + 4 * k, stream.u32());
            mem.set_u32(track.key_durations + 4 * k, stream.u32());
        }
    } else if (type == track_type::kWeight) {
        stream.at += 4;
        track.start = stream.s32();
        track.length = stream.s32();
        const std::int32_t n = stream.s32();
        track.pose = stream.s32();
        const velm_bundle_curve curve{mem, track.curve()};
        curve.type = track_type::kCurve;
        curve.point_count = n;
        curve.frames = game_heap_alloc_or_exit(rdram, ctx, words_bytes(n), "the frames of a weight curve");
        curve.weights = game_heap_alloc_or_exit(rdram, ctx, words_bytes(n), "the weights of a weight curve");
        for (std::int32_t k = 0; k < n; ++k) {
            mem.set_u32(curve.frames + 4 * k, stream.u32());
            mem.set_u32(curve.weights + 4 * k, stream.u32());
        }
    }
}

void copy_animations(std::uint8_t* rdram, guest_context* ctx, const velm_bundle_info& info, StreamReader stream) {
    const GuestMemory mem{rdram};
    const std::int32_t count = info.anim_count;
    info.anims = game_heap_alloc_or_exit(rdram, ctx, velm_bundle_anim::kSize * count, "the animations of a bundle");
    for (std::int32_t a = 0; a < count; ++a) {
        const velm_bundle_anim anim = info.animations()[a];
        anim.id = stream.s32();
        const std::int32_t m = stream.s32();
        anim.track_count = m;
        anim.spare = stream.u32();
        anim.tracks = game_heap_alloc_or_exit(rdram, ctx, velm_bundle_track::kSize * m, "the tracks of an animation");
        for (std::int32_t t = 0; t < m; ++t) {
            copy_track(rdram, ctx, velm_bundle_track{mem, anim.tracks + velm_bundle_track::kSize * t}, stream);
        }
    }
}

void copy_order(GuestMemory mem, const velm_bundle_info& info, std::uint32_t steps, std::uint32_t axes) {
    for (std::uint32_t k = 0; k < 3; ++k) {
        info.step_order[k] = mem.u32(steps + 4 * k);
        info.axis_order[k] = mem.u32(axes + 4 * k);
    }
}

// The words of one id table: the array it indexes and its own table.
struct IdTable {
    std::uint32_t array_word, count_word, table_word, length_word;
    std::uint32_t record_size;
    const char* what;
};

constexpr IdTable kPoseIdTable{bundle_state::kPoses,       bundle_state::kPoseCount, bundle_state::kPoseIds,
                               bundle_state::kPoseIdCount, velm_bundle_pose::kSize,  "the pose id table"};
constexpr IdTable kAnimIdTable{bundle_state::kAnims,       bundle_state::kAnimCount, bundle_state::kAnimIds,
                               bundle_state::kAnimIdCount, velm_bundle_anim::kSize,  "the animation id table"};

void release_id_table(std::uint8_t* rdram, guest_context* ctx, const IdTable& ids) {
    const GuestMemory mem{rdram};
    if (mem.u32(ids.table_word) != 0) {
        game_heap_free(rdram, ctx, mem.u32(ids.table_word));
    }
    mem.set_u32(ids.table_word, 0);
    mem.set_u32(ids.length_word, 0);
}

// Publishes the records as current and maps each id to the highest index carrying it (-1: none).
void index_ids(std::uint8_t* rdram, guest_context* ctx, const IdTable& ids, std::uint32_t records, std::int32_t count) {
    const GuestMemory mem{rdram};
    mem.set_u32(ids.array_word, records);
    mem.set_s32(ids.count_word, count);
    release_id_table(rdram, ctx, ids);
    if (count == 0) {
        return;
    }
    // Every record's id starts its record.
    const auto id_of = [&](std::int32_t i) { return mem.s32(records + ids.record_size * i); };
    std::int32_t highest = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (id_of(i) > highest) {
            highest = id_of(i);
        }
    }
    const std::int32_t length = highest + 1;
    const std::uint32_t table = game_heap_alloc_or_exit(rdram, ctx, words_bytes(length), ids.what);
    mem.set_u32(ids.table_word, table);
    mem.set_s32(ids.length_word, length);
    for (std::int32_t id = 0; id < length; ++id) {
        std::int32_t index = count - 1;
        while (index >= 0 && id_of(index) != id) {
            --index;
        }
        mem.set_s32(table + 4 * id, index);
    }
}

velm_node_desc current_desc(GuestMemory mem, std::int32_t index) {
    return node_desc(mem, mem.u32(bundle_state::kNodeTable), index);
}

}  // namespace

void velm_bundle_prepare(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_bundle bundle{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_bundle_info info{mem, game_heap_alloc_or_exit(rdram, ctx, velm_bundle_info::kSize, "a bundle info")};
    info.poses = 0;
    info.anims = 0;
    info.entry_count = bundle.entry_count;
    copy_order(mem, info, kDefaultStepOrder, kDefaultAxisOrder);

    if (const auto i = find_entry(bundle, bundle_kind::kNodeTable)) {
        mem.set_u32(bundle_state::kNodeTable, bundle.data(bundle.entries()[*i]));
    }
    info.pose_count = 0;
    if (const auto i = find_entry(bundle, bundle_kind::kPoseSets)) {
        info.pose_count = bundle.entries()[*i].value;
        copy_pose_sets(rdram, ctx, info, StreamReader{mem, bundle.data(bundle.entries()[*i])});
    }
    info.anim_count = 0;
    if (const auto i = find_entry(bundle, bundle_kind::kAnimations)) {
        info.anim_count = bundle.entries()[*i].value;
        copy_animations(rdram, ctx, info, StreamReader{mem, bundle.data(bundle.entries()[*i])});
    }
    if (const auto i = find_entry(bundle, bundle_kind::kTransformOrder)) {
        constexpr std::int32_t kOrderWords = 4;
        if (bundle.entries()[*i].value == kOrderWords) {
            const std::uint32_t words = bundle.data(bundle.entries()[*i]);
            copy_order(mem, info, words, words + 12);
        }
    }
    GuestCall{rdram, ctx}.arg(info.address()).call(velm_bundle_index_poses);
    GuestCall{rdram, ctx}.arg(info.address()).call(velm_bundle_index_anims);
    ctx->r[reg::v0] = guest_sext32(info.address());
}

void velm_bundle_index_poses(std::uint8_t* rdram, guest_context* ctx) {
    const velm_bundle_info info{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    index_ids(rdram, ctx, kPoseIdTable, info.poses, info.pose_count);
}

void velm_bundle_index_anims(std::uint8_t* rdram, guest_context* ctx) {
    const velm_bundle_info info{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    index_ids(rdram, ctx, kAnimIdTable, info.anims, info.anim_count);
}

void velm_bundle_pose_entries_free(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::int32_t count = args.s32(1);
    const GuestRecordSpan<velm_bundle_pose_entry> entries{mem, args.u32(0), static_cast<std::uint32_t>(count)};
    for (std::int32_t e = 0; e < count; ++e) {
        const velm_bundle_pose_entry entry = entries[e];
        if (entry.path_length != 0) {
            game_heap_free(rdram, ctx, entry.path);
        }
    }
    game_heap_free(rdram, ctx, entries.address());
}

void velm_bundle_poses_free(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_bundle_info info{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (info.poses == 0) {
        return;
    }
    for (std::int32_t p = 0; p < info.pose_count; ++p) {
        const velm_bundle_pose set{mem, info.poses + velm_bundle_pose::kSize * p};
        GuestCall{rdram, ctx}
            .arg(static_cast<std::uint32_t>(set.entries))
            .arg(set.entry_count.get())
            .call(velm_bundle_pose_entries_free);
    }
    game_heap_free(rdram, ctx, info.poses);
    info.poses = 0;
    info.pose_count = 0;
}

void velm_bundle_tracks_free(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t tracks = args.u32(0);
    const std::int32_t count = args.s32(1);
    for (std::int32_t t = 0; t < count; ++t) {
        const velm_bundle_track track{mem, tracks + velm_bundle_track::kSize * t};
        if (track.type == track_type::kKey && track.key_count != 0) {
            game_heap_free(rdram, ctx, track.key_durations);
            game_heap_free(rdram, ctx, track.key_poses);
        } else if (track.type == track_type::kWeight) {
            const velm_bundle_curve curve{mem, track.curve()};
            game_heap_free(rdram, ctx, curve.weights);
            game_heap_free(rdram, ctx, curve.frames);
        }
    }
    game_heap_free(rdram, ctx, tracks);
}

void velm_bundle_anims_free(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_bundle_info info{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (info.anims == 0) {
        return;
    }
    for (std::int32_t a = 0; a < info.anim_count; ++a) {
        const velm_bundle_anim anim = info.animations()[a];
        GuestCall{rdram, ctx}
            .arg(static_cast<std::uint32_t>(anim.tracks))
            .arg(anim.track_count.get())
            .call(velm_bundle_tracks_free);
    }
    game_heap_free(rdram, ctx, info.anims);
    info.anims = 0;
    info.anim_count = 0;
}

void velm_bundle_info_free(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t info = GuestArgs{rdram, ctx}.u32(0);
    release_id_table(rdram, ctx, kAnimIdTable);
    release_id_table(rdram, ctx, kPoseIdTable);
    GuestCall{rdram, ctx}.arg(info).call(velm_bundle_anims_free);
    GuestCall{rdram, ctx}.arg(info).call(velm_bundle_poses_free);
    game_heap_free(rdram, ctx, info);
}

void velm_bundle_instance_defaults(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t instance = GuestArgs{rdram, ctx}.u32(0);
    constexpr std::uint32_t kDefaultWords = 9;
    for (std::uint32_t k = 0; k < kDefaultWords; ++k) {
        mem.set_u32(instance + velm_bundle_instance::kDefaults + 4 * k, mem.u32(kInstanceDefaults + 4 * k));
    }
}

void velm_bundle_node_reset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    if (address == 0) {
        return;
    }
    const velm_bundle_node node{mem, address};
    node.pose.copy_from(current_desc(mem, node.desc_index).pose);
}

void velm_bundle_node_reset_tree(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(address).call(velm_bundle_node_reset);
    if (address == 0) {
        return;
    }
    const velm_bundle_node node{mem, address};
    for (std::int32_t k = 0; k < node.child_count; ++k) {
        GuestCall{rdram, ctx}.arg(node.child(k)).call(velm_bundle_node_reset_tree);
    }
}

void velm_bundle_instance_reset_pose(std::uint8_t* rdram, guest_context* ctx) {
    const velm_bundle_instance instance{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    if (instance.kind == instance_kind::kNodeTree) {
        GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(instance.root)).call(velm_bundle_node_reset_tree);
    }
}

void velm_bundle_node_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t parent = args.u32(0);
    const std::int32_t index = args.s32(1);
    const velm_node_desc desc = current_desc(mem, index);
    const velm_bundle_node node{mem, game_heap_alloc_or_exit(rdram, ctx, velm_bundle_node::kSize, "a bundle node")};
    node.mesh_entry = desc.mesh_entry;
    node.desc_index = index;
    node.parent = parent;
    GuestCall{rdram, ctx}.arg(node.address()).call(velm_bundle_node_reset);
    if (desc.first_child == 0) {
        node.children = 0;
        node.child_count = 0;
        ctx->r[reg::v0] = guest_sext32(node.address());
        return;
    }
    const std::int32_t first = index + desc.first_child;
    std::int32_t count = 1;
    for (std::int32_t c = first; current_desc(mem, c).next_sibling != 0; c += current_desc(mem, c).next_sibling) {
        ++count;
    }
    node.child_count = count;
    node.children = game_heap_alloc_or_exit(rdram, ctx, words_bytes(count), "the children of a bundle node");
    std::int32_t c = first;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::uint32_t child = GuestCall{rdram, ctx}.arg(node.address()).arg(c).call(velm_bundle_node_create).v0();
        mem.set_u32(node.children + 4 * k, child);
        c += current_desc(mem, c).next_sibling;
    }
    ctx->r[reg::v0] = guest_sext32(node.address());
}

void velm_bundle_node_free_tree(std::uint8_t* rdram, guest_context* ctx) {
    const velm_bundle_node node{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    if (node.child_count != 0) {
        for (std::int32_t k = 0; k < node.child_count; ++k) {
            GuestCall{rdram, ctx}.arg(node.child(k)).call(velm_bundle_node_free_tree);
        }
        game_heap_free(rdram, ctx, node.children);
    }
    game_heap_free(rdram, ctx, node.address());
}

void velm_bundle_instance_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_model_bundle bundle{mem, args.u32(0)};
    const std::uint32_t index = args.u32(1);
    if (index >= bundle.entry_count) {
        ctx->r[reg::v0] = 0;
        return;
    }
    const velm_bundle_instance instance{
        mem, game_heap_alloc_or_exit(rdram, ctx, velm_bundle_instance::kSize, "a bundle instance")};
    GuestCall{rdram, ctx}.arg(instance.address()).call(velm_bundle_instance_defaults);
    const velm_bundle_entry entry = bundle.entries()[index];
    switch (entry.kind) {
        case bundle_kind::kNodeTable:
            instance.kind = instance_kind::kNodeTree;
            instance.root = GuestCall{rdram, ctx}.arg(0u).arg(entry.value.get()).call(velm_bundle_node_create).v0();
            break;
        case bundle_kind::kPlainMesh:
        case bundle_kind::kBillboardMesh:
        case bundle_kind::kHighlightMesh:
            instance.kind = instance_kind::kMesh;
            instance.mesh_entry = static_cast<std::int32_t>(index);
            break;
        default:
            // Neither a tree nor a mesh: marked so that drawing, posing and releasing pass it by
            // instead of reading what the heap block held before.
            instance.kind = instance_kind::kNone;
            break;
    }
    const velm_bundle_info info{mem, mem.u32(bundle_state::kInfo)};
    for (std::uint32_t k = 0; k < 3; ++k) {
        mem.set_u32(bundle_state::kDrawSteps[k], info.step_order[k]);
        mem.set_u32(bundle_state::kDrawAxes[k], info.axis_order[k]);
    }
    ctx->r[reg::v0] = guest_sext32(instance.address());
}

void velm_bundle_instance_free(std::uint8_t* rdram, guest_context* ctx) {
    const velm_bundle_instance instance{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    if (instance.kind == instance_kind::kNodeTree) {
        GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(instance.root)).call(velm_bundle_node_free_tree);
    }
    game_heap_free(rdram, ctx, instance.address());
}
