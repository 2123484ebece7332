#pragma once
// The world as the preview may drive it, on synthetic guest RAM: the world module's two processes,
// both drawing words, the player and second actor in pool records 1 and 2 with their parameter
// record, work block and character record, the player standing (state 1). The game's world updates
// are stand-ins at their guest addresses that run what a case gives them; the session, the overlay
// tracking and the message delivery are the fixture's. Every case starts and ends with no preview,
// an empty model registry, no enemy kind table and no input capture.

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_stores.h"
#include "native/input_samples.h"
#include "native/model_simulation.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_program.h"
#include "native/preview/preview_state.h"
#include "native/simulation_scope.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section03/camera_control.h"
#include "game/section03/contact_detection.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/player_records.h"
#include "game/section03/player_update.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "runtime/guest_memory.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace preview_test {

using namespace velm::native_preview;
// The hook registry's slot of this name is global; the tests call the preview's own function.
using velm::native_preview::native_gameplay_preview_flush_shadows;
namespace s0 = game::section00;
namespace s3 = game::section03;
namespace player = s3::velm_player_globals;
namespace world = s3::velm_world_globals;

inline constexpr std::uint32_t kSection3 = 0x70A50;
inline constexpr std::uint32_t kSection7 = 0xEDDB0;
inline constexpr std::uint32_t kSection8 = 0x132F80;
inline constexpr std::uint32_t kSection44 = 0x1398A0;
inline constexpr std::uint32_t kWorkBase = 0x80300000;
inline constexpr std::uint32_t kModelBase = 0x80340000;
inline constexpr std::uint32_t kParams = 0x80380000;
inline constexpr std::uint32_t kPlayerWork = 0x80381000;
inline constexpr std::uint32_t kCharacterRecord = 0x80382000;
inline constexpr std::uint32_t kPartyPair = 0x80383000;
inline constexpr std::uint32_t kPlayerModel = 0x80384000;
inline constexpr std::uint32_t kPartnerModel = 0x80384100;
// The pads' raw records and connected mask the input capture reads, and the game's held buttons
// of pad 0 that a slice's input ownership writes.
inline constexpr std::uint32_t kPadConnected = 0x801A48B4;
inline constexpr std::uint32_t kPadRecords = 0x80171560;
inline constexpr std::uint32_t kHeldButtons = 0x801A9504;
inline constexpr std::uint64_t kThreeFieldTick = 3'000'000'000ull;
inline constexpr std::uint64_t kTwoFieldTick = 2'000'000'000ull;

// The game's world updates the slice step runs, as the case wants them.
struct WorldDriver {
    std::function<void(std::uint8_t*, guest_context*)> objects;
    std::function<void(std::uint8_t*, guest_context*)> player;
    std::function<void(std::uint8_t*, guest_context*)> projectiles;
    std::function<void(std::uint8_t*, guest_context*)> camera;
    std::function<void(std::uint8_t*, guest_context*)> contacts_clear;
    std::function<void(std::uint8_t*, guest_context*)> contacts_detect;
};

// The preview's slice, open as the thread's scope and named as the slice being run.
class InSlice {
public:
    explicit InSlice(const SimulationSlice& slice) : scope_{slice} { preview_state().preview_slice = slice; }
    ~InSlice() { preview_state().preview_slice.reset(); }
    InSlice(const InSlice&) = delete;
    InSlice& operator=(const InSlice&) = delete;

private:
    velm::native_time::ContinuousSimulationScope scope_;
};

class PreviewFixture : public ::testing::Test {
protected:
    PreviewFixture() {
        services() = {session_runs, section_loaded, section_generation, deliver, log};
        loaded_sections() = {kSection3};
        session_flag() = true;
        delivery() = nullptr;
        log_lines().clear();
        scene_generation() = 1;
        install_world();
        plant_world();
    }

    ~PreviewFixture() override {
        native_gameplay_preview_flush_shadows(nullptr);
        // Cases that stand in for the slice step set the preview slice and publication themselves.
        preview_state().preview_slice.reset();
        preview_state().publication.reset();
        preview_state().published_command_time.reset();
        preview_state().dropped_scene.reset();
        velm::native_enemy::native_enemy_set_kind_table(nullptr);
        velm::native_enemy::native_enemy_reset();
        velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
        velm::native_input::native_input_end_capture();
        services() = default_preview_services();
        delivery() = nullptr;
    }

    static PreviewServices& services() { return preview_services(); }
    static std::set<std::uint32_t>& loaded_sections() {
        static std::set<std::uint32_t> sections;
        return sections;
    }
    static bool& session_flag() {
        static bool runs = true;
        return runs;
    }
    static std::function<void(std::uint8_t*)>& delivery() {
        static std::function<void(std::uint8_t*)> deliver;
        return deliver;
    }
    static std::uint64_t& scene_generation() {
        static std::uint64_t generation = 1;
        return generation;
    }
    static std::vector<std::string>& log_lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::uint64_t section_generation(std::uint32_t) { return scene_generation(); }
    static void log(std::string_view line) { log_lines().emplace_back(line); }
    static bool session_runs() { return session_flag(); }
    static bool section_loaded(std::uint32_t rom) { return loaded_sections().contains(rom); }
    static void deliver(std::uint8_t* rdram) {
        if (delivery()) {
            delivery()(rdram);
        }
    }

    static std::uint32_t pool_record(std::uint32_t index) { return s3::object_record_address(index); }

    void install_world() {
        const auto route = [this](std::function<void(std::uint8_t*, guest_context*)> WorldDriver::*member) {
            return [this, member](std::uint8_t* rdram, guest_context* ctx) {
                if (driver.*member) {
                    (driver.*member)(rdram, ctx);
                }
            };
        };
        test_support::add_guest_function(s3::fn::velm_objects_update, route(&WorldDriver::objects));
        test_support::add_guest_function(s3::fn::velm_player_update, route(&WorldDriver::player));
        test_support::add_guest_function(s3::fn::velm_projectiles_update, route(&WorldDriver::projectiles));
        test_support::add_guest_function(s3::fn::velm_s3_801DBD58, route(&WorldDriver::camera));
        test_support::add_guest_function(s3::fn::velm_contacts_clear, route(&WorldDriver::contacts_clear));
        test_support::add_guest_function(s3::fn::velm_contacts_detect, route(&WorldDriver::contacts_detect));
        test_support::add_guest_function(s3::fn::velm_view_point_set, [](std::uint8_t*, guest_context*) {});
        test_support::add_guest_function(s0::fn::velm_camera_orbit_position, [](std::uint8_t*, guest_context*) {});
    }

    void plant_world() const {
        const GuestMemory mem = ram.mem();
        mem.set_u32(s0::kProcessSlots + 0x00, 2);
        mem.set_u32(s0::kProcessSlots + 0x0C, 0);
        mem.set_u32(s0::kProcessSlots + 0x10, 0x801BB730);
        mem.set_u32(s0::kProcessSlots + 20 + 0x00, 2);
        mem.set_u32(s0::kProcessSlots + 20 + 0x0C, 1);
        mem.set_u32(s0::kProcessSlots + 20 + 0x10, 0x801BB848);
        mem.set_u32(s0::kUpdatePassSwitch, 1);
        mem.set_u32(s0::kDrawPassSwitch, 1);
        mem.set_u32(player::kObject, pool_record(1));
        mem.set_u32(player::kFloatObject, pool_record(2));
        mem.set_u32(player::kParamsPointer, kParams);
        mem.set_u32(player::kWork, kPlayerWork);
        mem.set_u32(player::kCharacter, kCharacterRecord);
        mem.set_u32(player::kPartyPair, kPartyPair);
        mem.set_s32(pool_record(1) + 0x94, 1);
        mem.set_u32(pool_record(1) + 0x98, kPlayerWork);
        mem.set_u32(pool_record(1) + 0x74, kPlayerModel);
        mem.set_s32(pool_record(2) + 0x94, 1);
        mem.set_u32(pool_record(2) + 0x74, kPartnerModel);
    }

    void register_model(std::uint32_t model, std::uint64_t serial, bool born_natively = false) const {
        velm::native_model::NativeModelRecord& record = velm::native_model::native_model_simulation().records[model];
        record.registration_serial = serial;
        record.animation_serial = serial + 1000;
        record.born_natively = born_natively;
    }

    // World object `slot` (0..569, pool record 30 + slot) of `kind` with the descriptor routine given.
    std::uint32_t make_object(std::uint32_t slot, std::int16_t kind, std::uint32_t routine, std::int32_t state = 1,
                              bool born_natively = false) const {
        const s3::velm_object_record object{ram.mem(), world_object_record(slot)};
        const s3::velm_object_work work{ram.mem(), kWorkBase + 0x100 * slot};
        const std::uint32_t model = kModelBase + 0x100 * slot;
        object.state = state;
        object.work = work.address();
        object.part_handle(0) = model;
        work.kind = kind;
        s3::object_kind(ram.mem(), kind).per_frame_routine = routine;
        register_model(model, 100 + slot, born_natively);
        return object.address();
    }

    // A flash effect (kind 130) at `slot` whose update is running, its angle, turn, scale and
    // motion words told apart. Returns its object record.
    std::uint32_t make_running_flash(std::uint32_t slot) {
        const s3::velm_object_record object{ram.mem(), make_object(slot, 130, 0x801ED898, 10)};
        const s3::velm_object_work work{ram.mem(), object.work};
        s3::object_kind(ram.mem(), 130).contact_routine = 0x801ED4A4;
        work.counter[0] = 350;
        work.value_float[5] = 2.0f;
        work.value_float[4] = 1.0f;
        object.scale_x = 0.5f;
        work.velocity_y = -2.0f;
        work.gravity = 4.0f;
        object.y = 100.0f;
        ram.mem().set_u32(s3::kCurrentObject, object.address());
        ram.mem().set_u32(s3::kCurrentWork, work.address());
        ctx.r[reg::sp] = guest_sext32(0x80200000);
        return object.address();
    }

    void begin(std::uint32_t divider = 3, std::int64_t now = kStart) const {
        native_gameplay_preview_begin(ram.rdram(), now, divider);
    }

    void update(std::int64_t now) { native_gameplay_preview_update(ram.rdram(), &ctx, now); }

    // The absolute start of the slice being run.
    static std::uint64_t slice_start() {
        const SimulationSlice& slice = *preview_state().preview_slice;
        return slice.tick_index * slice.tick_length + slice.offset;
    }

    static constexpr std::int64_t kStart = 5'000'000'000;

    test_support::GuestRam ram;
    guest_context ctx{};
    WorldDriver driver;
};

}  // namespace preview_test
