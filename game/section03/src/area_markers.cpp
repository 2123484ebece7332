// The area markers, the notice object and the area ambience. The gameplay preview's sites in the
// markers' motion may take a step over; where they do, the step's result is in the register the
// following code reads.
#include "game/section03/area_markers.h"

#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section03/area_actions.h"
#include "game/section03/contact_handling.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/world_module.h"
#include "world_kind_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kCirclingRadians = area_marker_doubles::kCirclingRadians;
constexpr std::uint32_t kBobbingRadians = area_marker_doubles::kBobbingRadians;
constexpr std::uint32_t kNoticeList = 0x801FD2AC;
constexpr float kCircleRadius = 50.0f;
constexpr float kBobHeight = 20.0f;
constexpr float kMarkerTurnStep = 30.0f;
constexpr std::int32_t kCircling = 1;

struct velm_area_marker_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> circling_angle{this, 0x34};
    GuestField<std::int16_t> bobbing_angle{this, 0x36};
    GuestField<std::int16_t> message_closed{this, 0x38};
    // Parameter A of the spawn point: 0, the marker circles its home point.
    GuestField<std::int16_t> stays{this, 0x42};
    GuestField<std::int16_t> variant{this, 0x44};
    GuestField<float> saved_heading{this, 0x58};
};

// The current marker, with its uses of the work block.
struct Marker : WorldKind {
    Marker(std::uint8_t* rdram, guest_context* ctx) : WorldKind(rdram, ctx), marker(mem(), object.work) {}
    std::int16_t whole(float angle) const { return static_cast<std::int16_t>(guest_trunc_w(angle)); }
    void first_animation() const { start_animation(object.address(), 0); }

    velm_area_marker_work marker;
};

struct MarkerList {
    std::int16_t kind;
    std::uint32_t list;
};
constexpr MarkerList kMarkerLists[] = {{71, 0x801FD1C4}, {72, 0x801FD1E0}, {73, 0x801FD1FC}, {74, 0x801FD218}};

// The notices' message tables by area, with the entries each holds: the tables lie end to end in
// the section's data, so an index past a table's end would read its neighbour's or the list after.
struct NoticeTable {
    std::int16_t area;
    std::uint32_t table;
    std::int16_t entries;
};
constexpr NoticeTable kNoticeTables[] = {
    {169, 0x801FD248, 5}, {165, 0x801FD25C, 6}, {200, 0x801FD274, 4},
    {250, 0x801FD284, 3}, {251, 0x801FD290, 5}, {281, 0x801FD2A4, 2},
};

std::int16_t current_area(std::uint8_t* rdram) {
    return game::section00::velm_game_state{GuestMemory{rdram}}.current_area_number;
}

}  // namespace

void velm_area_marker_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_spawn_context spawn{mem, kSpawnContext};
    std::uint32_t list = 0;
    for (const auto& row : kMarkerLists) {
        list = row.kind == spawn.kind ? row.list : list;
    }
    const std::int16_t variant = spawn.parameter5;
    if (list == 0 ||
        GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(variant)).call(velm_s3_core_801EE220).v0() == 0) {
        return;
    }
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, list);
    if (created != 0) {
        const velm_area_marker_work work{mem, velm_object_record{mem, created}.work};
        work.variant = variant;
        work.stays = spawn.parameter[1];
    }
}

void velm_area_marker_contact(std::uint8_t* rdram, guest_context* ctx) {
    const Marker m{rdram, ctx};
    if (GuestMemory{rdram}.s32(kContactCode) != kContactExamined || m.object.state == kMarkerExamined) {
        return;
    }
    m.call().arg(static_cast<std::int32_t>(m.marker.variant)).call(velm_s3_core_801EE4DC);
    m.object.state = kMarkerExamined;
    m.work.first_call = 0;
}

void velm_area_marker_circle(std::uint8_t* rdram, guest_context* ctx) {
    const Marker m{rdram, ctx};
    if (m.work.first_call == 0) {
        m.work.first_call = 1;
        m.first_animation();
    }
    if (m.marker.stays != 0) {
        return;
    }
    m.object.x = static_cast<float>(m.work.home_x);
    m.object.z = static_cast<float>(m.work.home_z);
    std::int16_t angle = m.whole(m.wrap(static_cast<float>(m.marker.circling_angle), 3.0f));
    float sine_argument = m.radians(angle, kCirclingRadians);
    ctx->f[0].fl = static_cast<float>(angle);
    ctx->f[12].fl = sine_argument;
    if (m.previewed(site::kMarkerCircleAngleSite)) {
        angle = m.whole(ctx->f[0].fl);
        sine_argument = ctx->f[12].fl;
    }
    m.marker.circling_angle = angle;
    m.object.x = m.object.x + kCircleRadius * m.sin(sine_argument);
    const float cosine_argument = m.through(site::kMarkerCircleCosineSite, 12, m.radians(angle, kCirclingRadians));
    m.object.z = m.object.z + kCircleRadius * m.cos(cosine_argument);
    m.object.rotation_y = m.through(site::kMarkerCircleYawSite, 0, m.wrap(static_cast<float>(angle), 90.0f));
}

// Turned to the player until the message has closed, then back to the heading it had.
void velm_area_marker_face_player(std::uint8_t* rdram, guest_context* ctx) {
    const Marker m{rdram, ctx};
    if (m.work.first_call == 0) {
        m.work.first_call = 1;
        m.first_animation();
        m.marker.message_closed = 0;
        m.marker.saved_heading = m.object.rotation_y;
        m.work.heading = m.object.rotation_y;
    }
    if (m.marker.message_closed == 0) {
        const float turned =
            m.call().arg(m.object.address()).arg_float_bits(kMarkerTurnStep).call(velm_object_turn_toward_player).f0();
        const float heading = m.through(site::kMarkerTurnSite, 0, turned);
        m.work.heading = heading;
        m.object.rotation_y = heading;
        ctx->r[reg::v0] = guest_sext32(m.call().call(velm_world_message_pending).v0());
        m.previewed(site::kMarkerMessageSite);
        if (static_cast<std::uint32_t>(ctx->r[reg::v0]) == 0) {
            m.marker.message_closed = 1;
        }
    }
    if (m.marker.message_closed == 1) {
        const float yaw = m.object.rotation_y;
        std::int32_t direction = m.call()
                                     .f12(yaw)
                                     .f14(m.marker.saved_heading)
                                     .arg_float_bits(kMarkerTurnStep)
                                     .call(velm_angle_turn_direction)
                                     .s_v0();
        ctx->r[reg::v0] = guest_sext32(static_cast<std::uint32_t>(direction));
        if (m.previewed(site::kMarkerReturnDirectionSite)) {
            direction = static_cast<std::int32_t>(ctx->r[reg::v0]);
        }
        const float turned =
            m.through(site::kMarkerReturnTurnSite, 0, m.wrap(yaw, kMarkerTurnStep * static_cast<float>(direction)));
        if (!m.previewed(site::kMarkerReturnApplySite)) {
            m.object.rotation_y = turned;
            if (direction == 0) {
                m.object.state = kCircling;
                m.object.rotation_y = m.marker.saved_heading;
                m.work.first_call = 0;
            }
        }
    }
    m.previewed(site::kMarkerFaceExitSite);
}

void velm_area_marker_update(std::uint8_t* rdram, guest_context* ctx) {
    const Marker m{rdram, ctx};
    m.previewed(site::kMarkerUpdateSite);
    if (m.object.state == kCircling) {
        m.call().call(velm_area_marker_circle);
    } else if (m.object.state == kMarkerExamined) {
        m.call().call(velm_area_marker_face_player);
    }
    const float argument = m.through(site::kMarkerBobSite, 12, m.radians(m.marker.bobbing_angle, kBobbingRadians));
    m.object.y = static_cast<float>(m.work.home_y) + kBobHeight * m.sin(argument);
    if (!m.previewed(site::kMarkerBobStepSite)) {
        m.marker.bobbing_angle = m.whole(m.wrap(static_cast<float>(m.marker.bobbing_angle), 10.0f));
    }
}

void velm_notice_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int16_t d = velm_spawn_context{mem, kSpawnContext}.parameter5;
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, kNoticeList);
    if (created != 0) {
        velm_area_marker_work{mem, velm_object_record{mem, created}.work}.variant =
            static_cast<std::int16_t>(d > 0 ? d - 1 : 0);
    }
}

// A spawn parameter past the area's table shows nothing rather than a neighbouring table's word.
void velm_notice_contact(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s32(kContactCode) != kContactExamined) {
        return;
    }
    const std::int16_t index = velm_area_marker_work{mem, mem.u32(kCurrentWork)}.variant;
    const std::int16_t area = current_area(rdram);
    for (const NoticeTable& t : kNoticeTables) {
        if (t.area == area && index >= 0 && index < t.entries) {
            GuestCall{rdram, ctx}
                .arg(mem.u32(t.table + 4u * static_cast<std::uint32_t>(index)))
                .call(velm_world_show_message);
        }
    }
}

void velm_ambient_sound_chance(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestCall{rdram, ctx}.arg(10).call_at(game::section01::fn::velm_event_flag_test).v0() != 0 &&
        GuestCall{rdram, ctx}.arg(100).call(velm_random_below).v0() == 0) {
        GuestCall{rdram, ctx}.arg(280).arg(0u).call(velm_sound_play_effect);
    }
}

void velm_ambient_sound_251(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(251).arg(0u).call(velm_sound_play_effect);
}

void velm_ambient_sound_257(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(257).arg(0u).call(velm_sound_play_effect);
}

namespace {

guest_func ambience_of(std::int16_t area) {
    if (area >= 185 && area <= 188) {
        return velm_ambient_sound_251;
    }
    if (area == 169) {
        return velm_ambient_sound_chance;
    }
    if (area == 205 || area == 206) {
        return velm_ambient_sound_257;
    }
    return nullptr;
}

}  // namespace

// The game tests the areas here as the update does and plays nothing.
void velm_area_ambient_init(std::uint8_t*, guest_context*) {}

void velm_area_ambient_update(std::uint8_t* rdram, guest_context* ctx) {
    if (const guest_func sound = ambience_of(current_area(rdram)); sound != nullptr) {
        GuestCall{rdram, ctx}.call(sound);
    }
}
