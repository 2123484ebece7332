// The native model frame: before the game draws a native frame, every model it drew on its own path
// is posed for the frame's moment by the game's own pose build, with the animation time word set
// for the call and put back after it; the bones are written back when the frame closes. Also the
// morph-bank check and the shortest-arc correction of rotation keys that the model library asks.
#include "model_words.h"
#include "native/game_ram.h"

#include "native/animation_clock.h"
#include "native/native_hooks_internal.h"
#include "native/native_scheduler.h"
#include "native/native_session.h"
#include "native/simulation_scope.h"

#include "game/section00/model_animation.h"
#include "runtime/guest_function_lookup.h"

#include <algorithm>
#include <set>
#include <vector>

namespace velm::native_model {

namespace {

constexpr std::int32_t kBankChannelKind = 10;
constexpr std::int32_t kRotationKind = 5;
constexpr std::int32_t kScaleKind = 6;
constexpr std::uint32_t kKeyListSize = game::section00::velm_anim_curve::kSize;
constexpr std::uint32_t kKeySize = 8;
constexpr std::uint32_t kHighestRotationList = 0x803FFFF0;
constexpr std::uint32_t kHighestScaleBlock = 0x803FFFE0;
constexpr float kRotationSpan = 180.0f;
constexpr float kTurn = 360.0f;

using game::section00::velm_anim_channel;

void save_bones(GuestMemory mem, NativeModelRecord& record) {
    if (record.bones_saved) {
        return;
    }
    for (NativeBoneEntry& bone : record.bones) {
        for (std::uint32_t i = 0; i < bone.transform.size(); ++i) {
            bone.transform[i] = mem.u32(bone.bone + velm_model_node::kTranslationOffset + 4 * i);
        }
    }
    record.bones_saved = true;
}

bool latch_matches(const NativeModelRecord& record, const ModelWords& words, float length) {
    return record.latch && record.latch->animation_serial == record.animation_serial &&
           record.latch->channel_array == words.channel_array && record.latch->header == words.header &&
           float_bits(record.latch->length) == float_bits(length);
}

// The time a model drawn inside a slice shows: where its last step left it, its end when it passed
// the end within the latched tick, or the frame a native program set for this slice.
float slice_drawn_time(const NativeModelRecord& record, const ModelWords& words, float length) {
    const SliceAdvanceState& advance = *record.slice_advance;
    float t = words.time();
    if (latch_matches(record, words, length) && record.latch->has_slice && advance.last_slice &&
        same_tick(record.latch->slice, *advance.last_slice) && advance.wrap_mark == advance.last_slice->tick_index) {
        const std::int32_t direction = advance.epoch_speed > 0.0f ? 1 : (advance.epoch_speed < 0.0f ? -1 : 0);
        if (direction == advance.wrap_direction && direction == -1) {
            t = 0.0f;
        } else if (direction == advance.wrap_direction && direction == 1) {
            t = record.latch->length;
        }
    }
    if (record.frame_override && record.frame_override->animation_serial == record.animation_serial &&
        advance.last_slice && record.frame_override->slice == *advance.last_slice) {
        t = record.frame_override->time;
    }
    return t;
}

// The time the game's own step will reach by `clock`, on the observed tick's grid.
float observed_time(const NativeModelRecord& record, const ModelWords& words, float length, std::int64_t clock) {
    const SourceTickObservation& observation = *record.tick_observation;
    if (clock < observation.tick_clock) {
        fail("Model clock moved backwards");
    }
    if (words.time_word != float_bits(observation.time_after)) {
        fail("Untracked write to model animation time");
    }
    native_time::NativeAnimationClock animation(
        {observation.time_before, observation.length, observation.speed, observation.flags, 1}, observation.divider);
    const std::int64_t elapsed = clock - observation.tick_clock;
    float t = animation.advance(elapsed).frame;
    const bool latched_this_tick =
        latch_matches(record, words, length) && record.latch->tick_counter == observation.tick_counter &&
        record.latch->channel_array == observation.channel_array && record.latch->header == observation.header &&
        float_bits(record.latch->length) == float_bits(observation.length);
    if (latched_this_tick) {
        const double ticks =
            static_cast<double>(elapsed) * 60.0 /
            (static_cast<double>(observation.divider) * static_cast<double>(native_time::kFieldUnitsPerField));
        const double unwrapped =
            static_cast<double>(observation.time_before) + static_cast<double>(observation.speed) * ticks;
        if (observation.speed > 0.0f && unwrapped >= static_cast<double>(observation.length)) {
            t = observation.length;
        } else if (observation.speed < 0.0f && unwrapped <= 0.0) {
            t = 0.0f;
        }
    }
    return t;
}

void run_on_copy(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t function, std::uint32_t a0) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    copy.r[4] = static_cast<std::int64_t>(static_cast<std::int32_t>(a0));
    get_function(function)(rdram, &copy);
}

// Only the per-bank channels of a model the game drew at rest: its pose stands as it is.
void run_bank_channels(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t model) {
    const GuestMemory mem{rdram};
    mem.set_u32(kCurrentModelWord, model);
    const std::int32_t count = mem.s32(model + velm_model_instance::kChannelCount);
    if (count < 0) {
        fail("Negative model channel count");
    }
    const std::uint32_t array = mem.u32(model + velm_model_instance::kChannelList);
    const std::uint32_t table = mem.u32(model + velm_model_instance::kChannelTable);
    const std::uint32_t n = static_cast<std::uint32_t>(count);
    native_model_check_rdram_range(array, 4 * n);
    native_model_check_rdram_range(table, kChannelSize * n);
    for (std::uint32_t j = 0; j < n; ++j) {
        const std::int32_t index = mem.s32(array + 4 * j);
        if (index < 0 || index >= count) {
            fail("Model channel index out of range");
        }
        if (mem.s32(table + kChannelSize * static_cast<std::uint32_t>(index)) == kBankChannelKind) {
            run_on_copy(rdram, ctx, game::section00::fn::velm_anim_apply_morph_channel, array + 4 * j);
        }
    }
}

void pose_model(NativeModelSimulation& simulation, std::uint8_t* rdram, const guest_context* ctx, std::uint32_t model,
                NativeModelRecord& record, std::int64_t clock, std::optional<std::uint32_t>& restore_time) {
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    if (!record.drawn_time || words.channel_array == 0) {
        return;
    }
    const float length = read_length(mem, words.header);
    const std::optional<SourceTickObservation>& observation = record.tick_observation;
    const bool observed = observation && observation->tick_counter == simulation.tick_counter &&
                          (observation->flags & kModelPaused) == 0 && observation->speed != 0.0f &&
                          observation->time_before >= 0.0f && observation->time_before <= observation->length;
    const bool slice_drawn = record.drawn_in_slice && record.slice_advance &&
                             words.time_word == record.slice_advance->time_word &&
                             (words.flags & kFlagsButHidden) == (record.slice_advance->flags & kFlagsButHidden);
    float t = *record.drawn_time;
    if (slice_drawn) {
        t = slice_drawn_time(record, words, length);
        save_bones(mem, record);
    }
    if (observed) {
        t = observed_time(record, words, length, clock);
        save_bones(mem, record);
    }
    restore_time = words.time_word;
    mem.set_f32(model + velm_model_instance::kTime, t);
    if (observed || slice_drawn) {
        run_on_copy(rdram, ctx, game::section00::fn::velm_s0_800393C4, model);
    } else {
        run_bank_channels(rdram, ctx, model);
    }
    mem.set_u32(model + velm_model_instance::kTime, words.time_word);
    restore_time.reset();
}

struct KeyList {
    std::uint32_t keys = 0;
    std::int32_t count = 0;
    std::int32_t type = 0;
};

// The key list of a channel, or nothing where the channel has none the correction may use.
std::optional<KeyList> key_list(GuestMemory mem, std::uint32_t model, std::uint32_t channel, std::uint32_t highest_list,
                                std::uint32_t highest_block) {
    const std::int32_t index = mem.s32(channel + velm_anim_channel::kCurve);
    if (index < 0) {
        return std::nullopt;
    }
    const std::uint32_t list =
        mem.u32(model + velm_model_instance::kCurveTable) + kKeyListSize * static_cast<std::uint32_t>(index);
    if (list > highest_list) {
        return std::nullopt;
    }
    native_model_check_rdram_range(list, kKeyListSize);
    const game::section00::velm_anim_curve curve{mem, list};
    const std::int32_t count = curve.key_count;
    const std::uint32_t keys = mem.u32(model + velm_model_instance::kAnimData) + curve.key_offset;
    if (keys >= native_game_ram::kEnd || keys > highest_block) {
        return std::nullopt;
    }
    if (count > 0) {
        native_model_check_rdram_range(keys, kKeySize * static_cast<std::uint32_t>(count));
    }
    return KeyList{keys, count, mem.s32(list)};
}

float key_time(GuestMemory mem, const KeyList& list, std::int32_t k) {
    return mem.f32(list.keys + kKeySize * static_cast<std::uint32_t>(k));
}
float key_value(GuestMemory mem, const KeyList& list, std::int32_t k) {
    return mem.f32(list.keys + kKeySize * static_cast<std::uint32_t>(k) + 4);
}

bool slopes_agree(float a, float b, float scale, float slack) { return std::fabs(a - b) <= 0.02f * scale + slack; }

void fix_scale_keys(GuestMemory mem, std::uint32_t model, std::uint32_t bone, std::int32_t identifier, float ta,
                    float tb, float d) {
    const std::uint32_t array = mem.u32(model + velm_model_instance::kChannelList);
    const std::uint32_t table = mem.u32(model + velm_model_instance::kChannelTable);
    const std::int32_t count = mem.s32(model + velm_model_instance::kChannelCount);
    std::set<std::int32_t> components;
    for (std::int32_t j = count - 1; j >= 0; --j) {
        const std::int32_t index = mem.s32(array + 4 * static_cast<std::uint32_t>(j));
        if (index < 0 || index >= count) {
            continue;
        }
        const std::uint32_t channel = table + kChannelSize * static_cast<std::uint32_t>(index);
        const std::int32_t o = mem.s32(channel + velm_anim_channel::kComponent);
        if (mem.s32(channel + velm_anim_channel::kType) != kScaleKind || o < 0 || o > 2 ||
            mem.s32(channel + velm_anim_channel::kNodeId) != identifier || !components.insert(o).second) {
            continue;
        }
        const std::optional<KeyList> list = key_list(mem, model, channel, kHighestRotationList, kHighestScaleBlock);
        if (!list || list->type != 0 || list->count != 4) {
            continue;
        }
        const float t0 = key_time(mem, *list, 0), t1 = key_time(mem, *list, 1);
        const float t2 = key_time(mem, *list, 2), t3 = key_time(mem, *list, 3);
        const float y0 = key_value(mem, *list, 0), y1 = key_value(mem, *list, 1);
        const float y2 = key_value(mem, *list, 2), y3 = key_value(mem, *list, 3);
        if (t1 != ta || t2 != tb || !(t0 < ta) || !(t3 > tb)) {
            continue;
        }
        const float s = (y1 - y0) / (ta - t0);
        const float big_s = (y3 - y2) / (t3 - tb);
        if (!std::isfinite(s) || !std::isfinite(big_s) || !(0.0f < y0 && y0 < y1) || !(0.0f < y2 && y2 < y3) ||
            !slopes_agree(s, big_s, std::max(std::fabs(s), std::fabs(big_s)), 0.000001f) ||
            !(std::fabs(y3 - y1) <= 0.001f * std::fabs(y1)) ||
            !(std::fabs(y2 - (tb - ta) * big_s - y0) <= 0.001f * std::fabs(y0))) {
            continue;
        }
        mem.set_f32(bone + velm_model_node::kScaleOffset + 4 * static_cast<std::uint32_t>(o), (d - tb) * big_s + y2);
    }
}

// One rotation channel: where the game's keys turn by more than half a circle between two keys whose
// neighbours turn the other way round at the same rate, the bone turns the short way.
void fix_rotation_channel(GuestMemory mem, std::uint32_t model, const NativeModelRecord& record, std::uint32_t channel,
                          std::int32_t f, float d) {
    const std::optional<KeyList> list = key_list(mem, model, channel, kHighestRotationList, native_game_ram::kEnd - 1);
    if (!list || list->type != 0 || list->count <= 3) {
        return;
    }
    for (std::int32_t k = 1; k <= list->count - 3; ++k) {
        const float tk = key_time(mem, *list, k), tn = key_time(mem, *list, k + 1);
        if (!(tk < d && d < tn)) {
            continue;
        }
        const float vk = key_value(mem, *list, k), vn = key_value(mem, *list, k + 1);
        if (!std::isfinite(vn - vk) || std::fabs(vn - vk) <= kRotationSpan) {
            return;
        }
        const float tp = key_time(mem, *list, k - 1), tq = key_time(mem, *list, k + 2);
        if (!(tp < tk) || !(tq > tn)) {
            return;
        }
        const float g = std::remainder(vn - vk, kTurn) / (tn - tk);
        const float h = (vk - key_value(mem, *list, k - 1)) / (tk - tp);
        const float i = (key_value(mem, *list, k + 2) - vn) / (tq - tn);
        const float scale = std::max({std::fabs(h), std::fabs(i), std::fabs(g)});
        if (!std::isfinite(h) || !std::isfinite(i) || !(g * h > 0.0f) || !(g * i > 0.0f) ||
            !slopes_agree(g, h, scale, 0.00001f) || !slopes_agree(g, i, scale, 0.00001f)) {
            return;
        }
        const std::int32_t target = mem.s32(channel + velm_anim_channel::kNodeId);
        for (const NativeBoneEntry& bone : record.bones) {
            if (mem.s32(bone.bone + velm_model_node::kId) == target) {
                mem.set_f32(bone.bone + velm_model_node::kRotationOffset + 4 * static_cast<std::uint32_t>(f),
                            (d - tk) * g + vk);
                fix_scale_keys(mem, model, bone.bone, target, tk, tn, d);
                return;
            }
        }
        return;
    }
}

}  // namespace

void native_model_evaluate_frame(NativeModelSimulation& simulation, std::uint8_t* rdram, guest_context* ctx,
                                 std::int64_t clock, std::uint32_t bank) {
    const GuestMemory mem{rdram};
    if (simulation.frame_active || bank > 1 || bank != mem.u32(kGraphicsBankWord)) {
        fail("Invalid model frame ownership");
    }
    simulation.frame_active = true;
    const std::uint32_t current_model = mem.u32(kCurrentModelWord);
    std::uint32_t posing = 0;
    std::optional<std::uint32_t> restore_time;
    // The game's routines that a pose build runs may release models, so the walk goes over the
    // models as they were when the frame began and skips those gone since.
    std::vector<std::uint32_t> models;
    models.reserve(simulation.records.size());
    for (const auto& entry : simulation.records) {
        models.push_back(entry.first);
    }
    try {
        for (const std::uint32_t model : models) {
            if (NativeModelRecord* record = simulation.find(model)) {
                posing = model;
                pose_model(simulation, rdram, ctx, model, *record, clock, restore_time);
            }
        }
    } catch (...) {
        if (restore_time) {
            mem.set_u32(posing + velm_model_instance::kTime, *restore_time);
        }
        mem.set_u32(kCurrentModelWord, current_model);
        native_model_end_native_frame(rdram);
        throw;
    }
    mem.set_u32(kCurrentModelWord, current_model);
}

void native_model_draw_frame(std::uint8_t* rdram, guest_context* ctx, std::int64_t clock, std::uint32_t bank) {
    const native_session::NativeFrameClaim* claim = native_session::native_current_unpublished_frame();
    if (claim == nullptr || claim->bank != bank) {
        fail("Model frame without native ticket");
    }
    native_model_evaluate_frame(native_model_simulation(), rdram, ctx, clock, bank);
}

bool native_model_morph_bank_check(std::uint8_t* rdram) {
    if (!native_session::native_session_engaged()) {
        return true;
    }
    const native_session::NativeFrameClaim* claim = native_session::native_current_unpublished_frame();
    if (claim == nullptr) {
        return false;
    }
    if (claim->bank == GuestMemory{rdram}.u32(kGraphicsBankWord)) {
        return true;
    }
    fail("Morph bank does not match native frame ticket");
}

void native_model_fix_rotation_keys(std::uint8_t* rdram) {
    NativeModelSimulation& simulation = native_model_simulation();
    if (!simulation.frame_active && native_time::native_time_current_slice() == nullptr) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t model = mem.u32(kCurrentModelWord);
    const NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        return;
    }
    native_model_check_rdram_range(model, kModelSize);
    const std::int32_t count = mem.s32(model + velm_model_instance::kChannelCount);
    const std::uint32_t array = mem.u32(model + velm_model_instance::kChannelList);
    const float d = mem.f32(model + velm_model_instance::kTime);
    if (count <= 0 || array == 0 || !std::isfinite(d)) {
        return;
    }
    const std::uint32_t n = static_cast<std::uint32_t>(count);
    const std::uint32_t table = mem.u32(model + velm_model_instance::kChannelTable);
    native_model_check_rdram_range(array, 4 * n);
    native_model_check_rdram_range(table, kChannelSize * n);
    std::set<std::pair<std::int32_t, std::int32_t>> visited;
    for (std::int32_t j = count - 1; j >= 0; --j) {
        const std::int32_t index = mem.s32(array + 4 * static_cast<std::uint32_t>(j));
        if (index < 0 || index >= count) {
            continue;
        }
        const std::uint32_t channel = table + kChannelSize * static_cast<std::uint32_t>(index);
        const std::int32_t f = mem.s32(channel + velm_anim_channel::kComponent);
        if (mem.s32(channel + velm_anim_channel::kType) != kRotationKind || f < 0 || f > 2 ||
            !visited.insert({mem.s32(channel + velm_anim_channel::kNodeId), f}).second) {
            continue;
        }
        fix_rotation_channel(mem, model, *record, channel, f, d);
    }
}

}  // namespace velm::native_model
