// The synthetic world update meets section 3's preview sites in the game's order: the world's main
// update, the object update with each object's block, the player update with its routines between
// its exits, the projectile update with each live slot's block, and the camera; and over one tick
// inside a slice it meets every preview site the list names.
#include "synthetic_world.h"

#include "native/simulation_scope.h"
#include "preview_fixture.h"

#include "game/section03/projectile_slots.h"
#include "runtime/native_hooks.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

namespace preview_test {
namespace synthetic_world_test {

namespace site = s3::site;

std::vector<std::uint32_t>& met() {
    static std::vector<std::uint32_t> keys;
    return keys;
}

std::int32_t record_site(std::uint8_t*, guest_context*, std::uint32_t key) {
    met().push_back(key);
    return 0;
}

// The routines the world's objects, the projectiles and the player's modelled steps stand for.
constexpr std::string_view kObjectKindRoutines[] = {
    "velm_pickup_state_idle",   "velm_pickup_state_carried",  "velm_object_wander_step",      "velm_pickup_state_grow",
    "velm_pickup_state_rise",   "velm_pickup_state_shrink",   "velm_pickup_state_spin_out",   "velm_pickup_state_ring",
    "velm_s3_core_801EC598",    "velm_pickup_twinkle_update", "velm_burst_piece_wait",        "velm_burst_piece_fly",
    "velm_sparkle_fall_update", "velm_area_marker_circle",    "velm_area_marker_face_player", "velm_area_marker_update",
};
constexpr std::string_view kProjectileKindRoutines[] = {"velm_projectile_update_82", "velm_s3_core_801D05A8"};
constexpr std::string_view kModelledRoutines[] = {
    "velm_world_main_update",
    "velm_objects_update",
    "velm_player_update",
    "velm_projectiles_update",
    "velm_s3_801DBD58",
    "velm_player_speed_approach",
    "velm_player_set_velocity_from_heading",
    "velm_player_apply_gravity",
    "velm_player_collision_move",
    "velm_player_head_foot_probe",
};

// Keys in hex, as the hook-site list writes them.
std::string hex(const std::vector<std::uint32_t>& keys) {
    std::string text;
    for (std::uint32_t key : keys) {
        char word[12];
        std::snprintf(word, sizeof word, "%08X ", key);
        text += word;
    }
    return text;
}

bool listed(std::span<const std::string_view> names, std::string_view routine) {
    return std::ranges::find(names, routine) != names.end();
}

class SyntheticWorldOrder : public PreviewFixture {
protected:
    SyntheticWorldOrder() {
        met().clear();
        velm::native_time::install_simulation_hooks();
        velm_native_preview_hook.install(record_site);
        for (const PreviewSite& s : section3_preview_sites()) {
            if (listed(kObjectKindRoutines, s.routine) || listed(kProjectileKindRoutines, s.routine) ||
                listed(kModelledRoutines, s.routine)) {
                continue;
            }
            auto& routines =
                s.routine.ends_with("_motion") ? world.player_motion_routines : world.player_control_routines;
            if (!listed(routines, s.routine)) {
                routines.push_back(s.routine);
            }
        }
        // One object for each of the objects' routines, in slot order, the first growing in and the
        // second shrinking out.
        for (std::uint32_t i = 0; i < std::size(kObjectKindRoutines); ++i) {
            const std::uint32_t routine = kKindRoutineBase + 0x10 * i;
            test_support::add_guest_function(routine, [](std::uint8_t*, guest_context*) {});
            world.kind_routines.push_back({routine, {kObjectKindRoutines[i]}});
            const std::uint32_t object = make_object(i, static_cast<std::int16_t>(40 + i), routine);
            const s3::velm_object_work work{ram.mem(), ram.mem().u32(object + 0x98)};
            if (i == 0) {
                work.grow_mode = s3::kGrowIn;
                work.grow_scale = 0.999f;
            } else if (i == 1) {
                work.grow_mode = s3::kShrinkOut;
                work.grow_scale = 0.5f;
            }
        }
        ram.mem().set_f64(SyntheticWorld::kGrowStep, 0.25);
        // The two projectile kinds in slots 10 and 11.
        for (std::uint32_t i = 0; i < std::size(kProjectileKindRoutines); ++i) {
            const std::uint32_t routine = kKindRoutineBase + 0x200 + 0x10 * i;
            test_support::add_guest_function(routine, [](std::uint8_t*, guest_context*) {});
            world.kind_routines.push_back({routine, {kProjectileKindRoutines[i]}});
            const std::int16_t kind = static_cast<std::int16_t>(82 + i);
            const std::uint32_t record = pool_record(s3::kProjectileSlotsBegin + i);
            const std::uint32_t work = kWorkBase + 0x8000 + 0x100 * i;
            ram.mem().set_s32(record + 0x94, 1);
            ram.mem().set_u32(record + 0x98, work);
            ram.mem().set_s16(work + 0x20, kind);
            s3::velm_projectile_kind_table{ram.mem(), kind}.routine = routine;
        }
    }
    ~SyntheticWorldOrder() override { uninstall_native_hooks(); }

    static constexpr std::uint32_t kKindRoutineBase = 0x801E7000;
    SyntheticWorld world;
};

TEST_F(SyntheticWorldOrder, OneTickInASliceMeetsEveryPreviewSiteInTheGamesOrder) {
    const SimulationSlice slice{.duration = 1'000'000'000, .tick_length = kTwoFieldTick, .tick_index = 4, .offset = 0};
    {
        const velm::native_time::ContinuousSimulationScope scope{slice};
        world.world_main_update(ram.rdram(), &ctx);
    }

    const auto sites = [](std::initializer_list<std::string_view> routines) {
        std::vector<std::uint32_t> keys;
        for (std::string_view routine : routines) {
            std::ranges::copy(preview_sites_of(routine), std::back_inserter(keys));
        }
        return keys;
    };
    std::vector<std::uint32_t> expected{site::kMainUpdatePreview, site::kObjectsUpdateEntrySite,
                                        site::kSpawnContextResetSite};
    // Every slot ends its iteration, a free one too.
    for (std::uint32_t i = 0; i < s3::kPoolSlots - s3::kFirstWorldObjectSlot; ++i) {
        if (i < std::size(kObjectKindRoutines)) {
            expected.push_back(site::kObjectGateSite);
            if (i == 0) {
                expected.insert(expected.end(), {site::kObjectGrowStepSite, site::kObjectGrowEndSite});
            } else if (i == 1) {
                expected.push_back(site::kObjectShrinkStepSite);
            }
            std::ranges::copy(sites({kObjectKindRoutines[i]}), std::back_inserter(expected));
            expected.insert(expected.end(), {site::kObjectRoutineExitSite, site::kObjectMoveXSite,
                                             site::kObjectMoveYSite, site::kObjectMoveZSite});
        }
        expected.push_back(site::kObjectIterationEndSite);
    }
    expected.insert(expected.end(), {site::kPlayerUpdateEntrySite, site::kPlayerBoxesGatheredSite,
                                     site::kPlayerHitFlashSite, site::kPlayerIdleCounterSite});
    for (std::string_view routine : world.player_control_routines) {
        std::ranges::copy(sites({routine}), std::back_inserter(expected));
    }
    expected.push_back(site::kPlayerAfterControlSite);
    for (std::string_view routine : world.player_motion_routines) {
        std::ranges::copy(sites({routine}), std::back_inserter(expected));
    }
    expected.insert(expected.end(), {site::kSpeedDriveSite, site::kVelocityFromHeadingSite, site::kGravitySite,
                                     site::kPlayerAfterMotionSite, site::kMoveHeightSite, site::kMoveZSite,
                                     site::kMoveXSite, site::kMoveEndSite, site::kHeadFootProbeSite,
                                     site::kPlayerAfterMoveSite, site::kProjectilesEntrySite});
    for (std::string_view routine : kProjectileKindRoutines) {
        expected.push_back(site::kProjectileStateSite);
        std::ranges::copy(sites({routine}), std::back_inserter(expected));
        expected.insert(expected.end(), {site::kProjectileRoutineExitSite, site::kProjectileExpirySite});
    }
    expected.insert(expected.end(), {site::kCameraButtonsSite, site::kCameraModeRoutineSite});
    EXPECT_EQ(hex(met()), hex(expected));

    // Every site of the list, and no other.
    std::set<std::uint32_t> listed_keys;
    for (const PreviewSite& s : section3_preview_sites()) {
        listed_keys.insert(s.key);
    }
    const std::set<std::uint32_t> met_keys(met().begin(), met().end());
    EXPECT_EQ(hex({met_keys.begin(), met_keys.end()}), hex({listed_keys.begin(), listed_keys.end()}));
}

// Outside a slice the game's code moves its objects by the whole velocity and asks no axis site;
// inside one the object moves by the slice's share of it.
TEST_F(SyntheticWorldOrder, TheAxisSitesAreMetOnlyInsideASliceAndMoveByItsShare) {
    world.kind_routines.clear();
    const std::uint32_t object = make_object(100, 40, kKindRoutineBase);
    const s3::velm_object_work work{ram.mem(), ram.mem().u32(object + 0x98)};
    work.velocity_x = 8.0f;
    work.velocity_z = -2.0f;
    world.objects_update(ram.rdram(), &ctx);
    EXPECT_EQ(ram.mem().f32(object + 0x9C), 8.0f);
    EXPECT_EQ(ram.mem().f32(object + 0xA4), -2.0f);
    EXPECT_EQ(std::ranges::count(met(), site::kObjectMoveXSite), 0);

    const SimulationSlice quarter{.duration = 500'000'000, .tick_length = kTwoFieldTick, .tick_index = 0, .offset = 0};
    {
        const velm::native_time::ContinuousSimulationScope scope{quarter};
        world.objects_update(ram.rdram(), &ctx);
    }
    EXPECT_EQ(ram.mem().f32(object + 0x9C), 10.0f);
    EXPECT_EQ(ram.mem().f32(object + 0xA4), -2.5f);
}

}  // namespace synthetic_world_test
}  // namespace preview_test
