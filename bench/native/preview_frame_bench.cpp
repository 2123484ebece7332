// The gameplay preview's host cost per presented frame at 144 Hz over a 20 Hz scene, with 60 live
// world objects and the player: the running test, the horizon (object support, rates and birth
// boundaries of every slot), the birth refresh and the slice step with the game's world updates as
// empty routines. Its floor, alternated in the same loop, is those empty routines called once each
// on a register copy, as one slice calls them.

#include "native/model_simulation.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_program.h"
#include "native/preview/preview_state.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section03/camera_control.h"
#include "game/section03/contact_detection.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/player_records.h"
#include "game/section03/player_update.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/world_module.h"
#include "runtime/guest_function_lookup.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include "against_floor.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace preview_frame_bench {

using namespace velm::native_preview;
namespace s0 = game::section00;
namespace s3 = game::section03;
namespace player = s3::velm_player_globals;

constexpr std::int64_t kPeriod = 6'944'444;  // 1/144 s
constexpr std::uint32_t kObjects = 60;
constexpr std::uint32_t kWorldRoutines[] = {s3::fn::velm_objects_update,     s3::fn::velm_player_update,
                                            s3::fn::velm_projectiles_update, s3::fn::velm_view_point_set,
                                            s3::fn::velm_s3_801DBD58,        s0::fn::velm_camera_orbit_position,
                                            s3::fn::velm_contacts_clear,     s3::fn::velm_contacts_detect};

bool always() { return true; }
bool loaded(std::uint32_t) { return true; }
std::uint64_t scene(std::uint32_t) { return 1; }
void no_messages(std::uint8_t*) {}
void no_log(std::string_view) {}

void plant_world(const GuestMemory& mem) {
    mem.set_u32(s0::kProcessSlots + 0x00, 2);
    mem.set_u32(s0::kProcessSlots + 0x10, 0x801BB730);
    mem.set_u32(s0::kProcessSlots + 20, 2);
    mem.set_u32(s0::kProcessSlots + 20 + 0x0C, 1);
    mem.set_u32(s0::kProcessSlots + 20 + 0x10, 0x801BB848);
    mem.set_u32(s0::kUpdatePassSwitch, 1);
    mem.set_u32(s0::kDrawPassSwitch, 1);
    mem.set_u32(player::kObject, s3::object_record_address(1));
    mem.set_u32(player::kFloatObject, s3::object_record_address(2));
    mem.set_u32(player::kParamsPointer, 0x80380000);
    mem.set_u32(player::kWork, 0x80381000);
    mem.set_u32(player::kCharacter, 0x80382000);
    mem.set_u32(player::kPartyPair, 0x80383000);
    mem.set_s32(s3::object_record_address(1) + 0x94, 1);
    mem.set_u32(s3::object_record_address(1) + 0x74, 0x80384000);
    mem.set_s32(s3::object_record_address(2) + 0x94, 1);
    // Half the objects plain kind-71 movers, half pickups at rest.
    mem.set_u32(s3::object_kind_address(71) + 4, 0x801EEFC8);
    mem.set_u32(s3::object_kind_address(111) + 4, 0x801EC938);
    mem.set_u32(s3::object_kind_address(111) + 8, 0x801EC91C);
    auto& models = velm::native_model::native_model_simulation().records;
    for (std::uint32_t i = 0; i < kObjects; ++i) {
        const std::uint32_t object = world_object_record(2 * i);
        const std::uint32_t work = 0x80300000 + 0x100 * i;
        const std::uint32_t model = 0x80340000 + 0x100 * i;
        mem.set_s32(object + 0x94, 1);
        mem.set_u32(object + 0x98, work);
        mem.set_u32(object + 0x74, model);
        mem.set_s16(work + 0x20, i % 2 == 0 ? 71 : 111);
        models[model].registration_serial = 100 + i;
    }
}

void BM_PreviewFrameSixtyObjects(benchmark::State& state) {
    test_support::GuestRam ram;
    for (const std::uint32_t address : kWorldRoutines) {
        test_support::add_guest_function(address, [](std::uint8_t*, guest_context* c) { benchmark::DoNotOptimize(c); });
    }
    preview_services() = {always, loaded, scene, no_messages, no_log};
    plant_world(ram.mem());
    guest_context ctx{};
    std::int64_t now = 1'000'000'000;
    native_gameplay_preview_begin(ram.rdram(), now, 3);
    const auto frame = [&] {
        now += kPeriod;
        native_gameplay_preview_update(ram.rdram(), &ctx, now);
    };
    const auto floor = [&] {
        guest_context copy = ctx;
        for (const std::uint32_t address : kWorldRoutines) {
            get_function(address)(ram.rdram(), &copy);
        }
    };
    const std::optional<bench_support::AlternatedSeconds> seconds =
        bench_support::alternate_with_floor(state, frame, floor);
    if (seconds) {
        const double per_frame = seconds->measured / static_cast<double>(state.iterations());
        // Goal: under 0.1 of a 144 Hz frame (694 µs) on one core.
        state.counters["frame_us"] = per_frame * 1e6;
        state.counters["floor_us"] = seconds->floor / static_cast<double>(state.iterations()) * 1e6;
        state.counters["share_of_144hz_frame"] = per_frame * 144.0;
    }
    native_gameplay_preview_flush_shadows(nullptr);
    velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
    preview_services() = default_preview_services();
}
BENCHMARK(BM_PreviewFrameSixtyObjects)->Unit(benchmark::kMicrosecond);

}  // namespace preview_frame_bench
