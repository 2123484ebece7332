// The call-site hook's dispatch: which family answers a site, and in which order.
#include "native/preview/call_site_hook.h"

#include "native/enemies/enemy_position_sites.h"
#include "native/preview/flash_delay_sites.h"
#include "native/preview/flash_motion.h"
#include "native/preview/object_gate.h"
#include "native/preview/object_iteration_end.h"
#include "native/preview/object_position_answers.h"
#include "native/preview/object_update_gates.h"
#include "native/preview/orbit_sites.h"
#include "native/preview/pickup_motion.h"
#include "native/preview/pickup_object_sites.h"
#include "native/preview/player_motion_sites.h"
#include "native/preview/player_tick_latches.h"
#include "native/preview/preview_section_home.h"
#include "native/preview/preview_world.h"
#include "native/preview/projectile_expiry.h"
#include "native/preview/projectile_launch_sites.h"
#include "native/preview/projectile_update_gates.h"
#include "native/preview/town_character_sites.h"
#include "native/preview/world_update_gates.h"

namespace velm::native_preview {

namespace call_site_hook {

// One of the object update's three position steps. A recorded enemy's evaluated position wins over
// every other family, then the pickups the object pass moves from their records; a zero answer of
// the pickup motion at the height step does not end the search, since a flash, a town character or
// an orbiting object shares the steps.
std::int32_t position_axis_answer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    if (native_enemy::native_enemy_position_site(rdram, ctx, site)) {
        return 1;
    }
    if (native_preview_object_axis_answer(rdram, ctx, site)) {
        return 1;
    }
    if (site == native_preview_world().object_update_sites.move_y && native_pickup_motion_site(rdram, ctx, site) != 0) {
        return 1;
    }
    if (native_preview_flash_motion(rdram, ctx, site) != 0) {
        return 1;
    }
    if (native_preview_town_axis_answer(rdram, ctx, site)) {
        return 1;
    }
    return native_preview_orbit_axis_answer(rdram, site) ? 1 : 0;
}

}  // namespace call_site_hook

using namespace call_site_hook;

std::int32_t native_preview_call_site_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    const PreviewObjectUpdateSites& object_site = native_preview_world().object_update_sites;
    if (site == object_site.iteration_end) {
        native_preview_object_iteration_end(rdram, ctx);
        return 0;
    }
    if (site == object_site.object_gate) {
        return native_preview_object_gate(rdram);
    }
    if (object_site.position_step(site)) {
        return position_axis_answer(rdram, ctx, site);
    }
    if (const std::optional<std::int32_t> pickup = native_preview_pickup_object_site(rdram, ctx, site)) {
        return *pickup;
    }
    // A family's own site takes its answer whatever it is: no other family serves it.
    if (native_pickup_motion_sites(site)) {
        return native_pickup_motion_site(rdram, ctx, site);
    }
    if (native_preview_flash_site(site)) {
        return native_preview_flash_motion(rdram, ctx, site);
    }
    if (const std::optional<std::int32_t> delay = native_preview_flash_delay_site(rdram, site)) {
        return *delay;
    }
    if (const std::optional<std::int32_t> gate = native_preview_world_update_gate(rdram, ctx, site)) {
        return *gate;
    }
    if (const std::optional<std::int32_t> latch = native_preview_player_tick_latch(rdram, ctx, site)) {
        return *latch;
    }
    if (const std::optional<std::int32_t> motion = native_preview_player_motion_site(rdram, ctx, site)) {
        return *motion;
    }
    if (const std::optional<std::int32_t> gate = native_preview_projectile_update_gate(rdram, ctx, site)) {
        return *gate;
    }
    if (const std::optional<std::int32_t> expiry = native_preview_projectile_expiry_site(rdram, ctx, site)) {
        return *expiry;
    }
    if (const std::optional<std::int32_t> launch = native_preview_projectile_launch_site(rdram, ctx, site)) {
        return *launch;
    }
    if (const std::optional<std::int32_t> orbit = native_preview_orbit_site(rdram, ctx, site)) {
        return *orbit;
    }
    for (const PreviewSectionHome* home : native_preview_section_homes()) {
        if (home->site_answer == nullptr) {
            continue;
        }
        if (const std::optional<std::int32_t> answer = home->site_answer(rdram, ctx, site)) {
            return *answer;
        }
    }
    return native_preview_object_update_gate(rdram, ctx, site).value_or(0);
}

}  // namespace velm::native_preview
