// Building heap model instances from model data, binding animation blocks to them and freeing
// both. Every record comes from the game heap; the game wrote through a null block when the heap
// ran dry, so here an exhausted heap ends the game with a message instead.
#include "game/section00/model_instance.h"

#include "game/section00/damaged_data.h"
#include "game/section00/game_heap.h"
#include "game/section00/hook_sites.h"
#include "game/section00/model_morph.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/models.h"

#include <cstdio>

using namespace game::section00;

namespace {

// The game cannot go on with a model record it could not allocate.

std::uint32_t relative(GuestMemory mem, std::uint32_t block, std::uint32_t header_word) {
    return block + mem.u32(block + header_word);
}

// A model's node descriptions come from cartridge data a mod may patch: offsets that loop back
// would build without end. No model of the game nests or branches anywhere near these.
constexpr std::int32_t kMaxNodeDepth = 64;
constexpr std::int32_t kMaxNodeChildren = 256;

constexpr const char* kBuildNode = "velm_model_build_node";

[[noreturn]] void damaged_node_table(const char* routine, std::uint32_t table, std::int32_t index, const char* why) {
    char message[200];
    std::snprintf(message, sizeof message, "%s: the node table at 0x%08X is damaged at node %d (%s)", routine,
                  static_cast<unsigned>(table), static_cast<int>(index), why);
    osemu::fatal_exit(message, osemu::kFatalErrorStatus);
}

// The description `index` of `table`, ended as damaged when it does not lie in guest memory. An
// animation block brings a node table of its own (an offset in its header), so a block that is not
// an animation at all puts the table anywhere.
velm_node_desc checked_node_desc(GuestMemory mem, const char* routine, std::uint32_t table, std::int32_t index) {
    const std::int64_t address = std::int64_t{table} + std::int64_t{velm_node_desc::kSize} * index;
    if (address < 0 || !guest_range_in_window(static_cast<std::uint64_t>(address), velm_node_desc::kSize)) {
        damaged_node_table(routine, table, index, "a description outside guest memory");
    }
    return node_desc(mem, table, index);
}

// A description index moved by an offset, wrapping as the console's add does.
std::int32_t offset_index(std::int32_t index, std::int32_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + static_cast<std::uint32_t>(offset));
}

// How many nodes lie above `parent`'s children, counted up to the root.
std::int32_t depth_below(GuestMemory mem, std::uint32_t parent) {
    std::int32_t depth = 0;
    for (std::uint32_t p = parent; p != 0 && depth <= kMaxNodeDepth; p = velm_model_node{mem, p}.parent) {
        ++depth;
    }
    return depth;
}

}  // namespace

namespace game::section00 {

bool model_instance_usable(std::uint32_t instance, const char* routine) {
    if (guest_range_in_window(instance, kModelInstanceSize)) {
        return true;
    }
    char text[120];
    std::snprintf(text, sizeof text, "Model handle 0x%08X is not a model in guest memory: %s leaves it alone",
                  static_cast<unsigned>(instance), routine);
    osemu::report_notice(text);
    return false;
}

}  // namespace game::section00

void velm_model_create(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t data = GuestArgs{rdram, ctx}.u32(0);
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem,
                                       game_heap_alloc_or_exit(rdram, ctx, kModelInstanceSize, "a model instance")};
    instance.model_data = data;
    instance.segment_base = data;
    instance.mesh_table = relative(mem, data, model_data::kMeshTable);
    instance.node_table = relative(mem, data, model_data::kNodeTable);
    instance.vertices = relative(mem, data, model_data::kVertices);
    instance.morph_targets = relative(mem, data, model_data::kMorphTargets);
    instance.word_28 = mem.s16(data + model_data::kWord0A);
    instance.vertex_count = mem.s16(data + model_data::kVertexCount);
    instance.word_34 = mem.s16(data + model_data::kWord32);
    instance.translation_scale = static_cast<float>(mem.s32(data + model_data::kTranslationScale));
    instance.first_segment = mem.u32(data + model_data::kFirstSegment);
    instance.vertex_segment = mem.u32(data + model_data::kVertexSegment);
    for (std::uint32_t k = 0; k < 3; ++k) {
        instance.step_order[k] = mem.u8(data + model_data::kStepOrder - k);
        instance.axis_order[k] = mem.u8(data + model_data::kAxisOrder - k);
    }
    mem.set_u32(kCurrentModel, instance.address());
    const std::uint32_t root = GuestCall{rdram, ctx}.arg(0).arg(0).call(velm_model_build_node).v0();

    instance.flags = 0;
    instance.root = root;
    instance.single_mesh = velm_model_instance::kDrawNodeTree;
    instance.colour_mode = 0;
    instance.red = 0;
    instance.green = 0;
    instance.blue = 0;
    instance.opacity_flag = 0;
    instance.opacity = 1.0f;
    instance.vertex_copy[0] = 0;
    instance.vertex_copy[1] = 0;
    instance.anim_data = 0;
    instance.anim_data_copy = 0;
    instance.channel_table = 0;
    instance.curve_table = 0;
    instance.channel_count = 0;
    instance.channel_list = 0;
    instance.time = 0.0f;
    // The model simulation finds the new instance in the result register; the hook may use it.
    guest_return(ctx, instance.address());
    velm_native_model_animation_hook(rdram, ctx, site::kModelCreatedSite);
    guest_return(ctx, instance.address());
}

void velm_model_build_node(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t parent = args.u32(0);
    const std::int32_t index = args.s32(1);
    const GuestMemory mem{rdram};
    const velm_model_node node{mem, game_heap_alloc_or_exit(rdram, ctx, kModelNodeSize, "a model node")};
    const std::uint32_t table = velm_model_instance{mem, mem.u32(kCurrentModel)}.node_table;
    if (depth_below(mem, parent) > kMaxNodeDepth) {
        damaged_node_table(kBuildNode, table, index, "children nested without end");
    }
    const velm_node_desc desc = checked_node_desc(mem, kBuildNode, table, index);
    node.id = index;
    node.parent = parent;
    node.follow_model = 0;
    node.follow_mesh = 0;
    node.hidden = 0;
    node.mesh = desc.mesh_entry;
    for (std::uint32_t w = 0; w < velm_node_desc::kTransformWords; ++w) {
        mem.set_u32(node.address() + velm_model_node::kTranslationOffset + 4 * w,
                    mem.u32(desc.address() + velm_node_desc::kTransformOffset + 4 * w));
    }
    const std::int32_t first = desc.first_child;
    if (first == 0) {
        node.child_count = 0;
        node.children = 0;
        guest_return(ctx, node.address());
        return;
    }
    std::int32_t count = 1;
    for (std::int32_t c = offset_index(index, first); checked_node_desc(mem, kBuildNode, table, c).next_sibling != 0;
         c = offset_index(c, node_desc(mem, table, c).next_sibling)) {
        if (++count > kMaxNodeChildren) {
            damaged_node_table(kBuildNode, table, index, "siblings linked without end");
        }
    }
    node.child_count = count;
    node.children =
        game_heap_alloc_or_exit(rdram, ctx, 4u * static_cast<std::uint32_t>(count), "a model node's children");
    std::int32_t c = offset_index(index, first);
    for (std::int32_t j = 0; j < count; ++j) {
        const std::uint32_t child = GuestCall{rdram, ctx}
                                        .arg(node.address())
                                        .arg(static_cast<std::uint32_t>(c))
                                        .call(velm_model_build_node)
                                        .v0();
        mem.set_u32(node.children + 4u * static_cast<std::uint32_t>(j), child);
        c = offset_index(c, node_desc(mem, table, c).next_sibling);
    }
    guest_return(ctx, node.address());
}

void velm_model_set_animation(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem, args.u32(0)};
    const std::uint32_t anim = args.u32(1);
    velm_native_model_animation_hook(rdram, ctx, site::kModelSetAnimationSite);
    instance.anim_data_copy = anim;
    instance.anim_data = anim;
    instance.node_table = relative(mem, anim, anim_data::kNodeTable);
    instance.channel_table = relative(mem, anim, anim_data::kChannels);
    instance.channel_count = mem.s16(anim + anim_data::kChannelCount);
    mem.set_u32(kCurrentModel, instance.address());
    instance.curve_table = relative(mem, anim, anim_data::kCurves);
    const std::uint32_t list = GuestCall{rdram, ctx}.call(velm_model_build_channel_list).v0();
    constexpr std::uint8_t kClearedByBind =
        velm_model_instance::kHold | velm_model_instance::kEnded | velm_model_instance::kPaused;
    instance.flags = static_cast<std::uint8_t>(instance.flags & ~kClearedByBind);
    instance.channel_list = list;
    instance.time = 0.0f;
    GuestCall{rdram, ctx}.arg(instance.root).call(velm_model_reset_node_pose);
}

void velm_model_build_channel_list(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem, mem.u32(kCurrentModel)};
    const std::int32_t count = instance.channel_count;
    if (count == 0) {
        guest_return(ctx, 0);
        return;
    }
    // The console asks its heap for four bytes a channel, which a negative count from a patched
    // animation turns into a size near 4 GB: the heap's refusal would blame the heap, not the data.
    if (count < 0) {
        damaged_data_fatal("velm_model_build_channel_list: the animation at 0x%08X gives %d channels",
                           static_cast<unsigned>(instance.anim_data), static_cast<int>(count));
    }
    const std::uint32_t list =
        game_heap_alloc_or_exit(rdram, ctx, 4u * static_cast<std::uint32_t>(count), "a model's channel list");
    for (std::int32_t j = 0; j < count; ++j) {
        mem.set_s32(list + 4u * static_cast<std::uint32_t>(j), j);
    }
    guest_return(ctx, list);
}

void velm_model_reset_node_pose(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_node node{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint32_t table = velm_model_instance{mem, mem.u32(kCurrentModel)}.node_table;
    const velm_node_desc desc = checked_node_desc(mem, "velm_model_reset_node_pose", table, node.id);
    for (std::uint32_t w = 0; w < velm_node_desc::kTransformWords; ++w) {
        mem.set_u32(node.address() + velm_model_node::kTranslationOffset + 4 * w,
                    mem.u32(desc.address() + velm_node_desc::kTransformOffset + 4 * w));
    }
    for (std::int32_t j = 0; j < node.child_count; ++j) {
        GuestCall{rdram, ctx}.arg(node.child(j)).call(velm_model_reset_node_pose);
    }
}

void velm_model_free_channel_list(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem, GuestArgs{rdram, ctx}.u32(0)};
    velm_native_model_animation_hook(rdram, ctx, site::kModelFreeChannelListSite);
    mem.set_u32(kCurrentModel, instance.address());
    if (instance.channel_list != 0) {
        game_heap_free(rdram, ctx, instance.channel_list);
        instance.channel_list = 0;
    }
}

void velm_model_free_nodes(std::uint8_t* rdram, guest_context* ctx) {
    const velm_model_node node{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    if (node.child_count > 0) {
        for (std::int32_t j = 0; j < node.child_count; ++j) {
            GuestCall{rdram, ctx}.arg(node.child(j)).call(velm_model_free_nodes);
        }
        game_heap_free(rdram, ctx, node.children);
    }
    game_heap_free(rdram, ctx, node.address());
}

// An instance address of 0 frees nothing: the game would have read the vertex copies, the channel
// list and the root through it.
void velm_model_free(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    velm_native_model_animation_hook(rdram, ctx, site::kModelFreeSite);
    mem.set_u32(kCurrentModel, address);
    if (address == 0) {
        return;
    }
    const velm_model_instance instance{mem, address};
    GuestCall{rdram, ctx}.arg(address).call(velm_model_release_vertex_banks);
    GuestCall{rdram, ctx}.arg(address).call(velm_model_free_channel_list);
    GuestCall{rdram, ctx}.arg(instance.root).call(velm_model_free_nodes);
    game_heap_free(rdram, ctx, address);
}
