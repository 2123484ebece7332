#pragma once
// Section 21's race with a human in seat 0, as the game plays it (race_run_fixture.h): the seat's
// pad steers the car round the ring of the course's one lap, towards the far end of the checkpoint
// zone it stands in, while three computer drivers race it. Each tick leaves what the race shows of
// itself: the phase and its timer, the race clock, each player's progress and body, the course
// record, and the save slot as the EEPROM and the slot's image in RAM hold it.

#include "game/section00/addresses.h"
#include "game/section00/save_slots.h"
#include "game/section21/race_state.h"
#include "osemu/os_records.h"
#include "race_run_fixture.h"
#include "runtime/guest_os_calls.h"
#include "test_support/minigame_game_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace section21_test {

namespace driven_race {
using namespace race_run;
using s0::velm_object_record;

constexpr std::int32_t kHuman = 0;
constexpr std::uint16_t kStart = osemu::kContButtonStart;
constexpr std::uint16_t kA = osemu::kContButtonA;
constexpr std::uint32_t kSlotBytes = s0::kSaveSlotSize;

// Where the human aims in each checkpoint zone of the ring: into the next straight, so that the
// car turns at the zone's far corner (race_course.h: the road's middle lines are 1500 and 3500 in
// x and z, the lap runs +x, +z, -x, -z).
struct Aim {
    float x, z;
};
constexpr Aim kAims[] = {{3500.0f, 1800.0f}, {3200.0f, 3500.0f}, {1500.0f, 3200.0f}, {1800.0f, 1500.0f}};

struct PlayerState {
    std::int16_t place, laps_left, finished;
    std::int32_t checkpoint;
    std::uint16_t race_time;
    float snap_x, snap_z;
    bool operator==(const PlayerState&) const = default;
};
struct TickState {
    std::int16_t phase, timer;
    std::uint16_t race_clock;
    std::int32_t exit_countdown;
    std::vector<PlayerState> players;
    std::vector<std::uint32_t> bodies;
    std::uint16_t record;
    // Each EEPROM write so far: its first block and the bytes it wrote.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> eeprom_writes;
    std::vector<std::uint8_t> ram_slot;
    bool operator==(const TickState&) const = default;
};

// The pad of one tick: held and newly pressed buttons, the stick and the stick's newly entered
// directions; the human's script returns it from the tick's number in the race phase, or nothing
// to drive on.
struct Pad {
    std::uint16_t held, pressed;
    std::int8_t stick_x, stick_y;
    std::uint16_t new_stick;
};

// A race to its hand-back: each tick's state from the race's first update tick on, and what the
// race left.
struct DrivenResult {
    std::vector<TickState> ticks;
    test_support::MinigameOutcome outcome;
    std::uint32_t next_mode = 0;
    std::uint8_t next_mode_byte = 0;
    bool pending_called = false;
};

class DrivenRace : public RaceRun {
public:
    DrivenRace() {
        mem.set_s32(s0::velm_game_state::kMinigameComputerFlags + 4 * kHuman, 0);
        before_each_tick([this] { steer(); });
    }
    // The EEPROM's stand-ins keep this fixture: no later test may reach them.
    ~DrivenRace() override {
        remove_function(runtime::os_call_address<eeprom_probe_runtime>);
        remove_function(runtime::os_call_address<osEepromLongWrite_runtime>);
    }
    DrivenRace(const DrivenRace&) = delete;
    DrivenRace& operator=(const DrivenRace&) = delete;

    // Ticks of the race phase (counted from its first) on which the human's pad does something of
    // its own instead of driving.
    std::function<std::optional<Pad>(int)> script;
    // Race ticks the human waits at the line before it drives: long enough for two of the
    // computers to finish before it and too short for the third.
    int wait_ticks = 120;
    // Runs after each tick's state is taken.
    std::function<void(const TickState&)> after_tick;

    DrivenResult drive() {
        DrivenResult result;
        start();
        stand_in_the_eeprom();
        result.outcome = run_to_hand_back(kTickLimit, [&] {
            if (update_entry() != 0) {
                result.ticks.push_back(state());
                if (after_tick) {
                    after_tick(result.ticks.back());
                }
            }
        });
        result.next_mode = mem.u32(s0::kGameMode);
        result.next_mode_byte = mem.u8(s0::kGameModeBytes + test_support::kMinigameChoiceMode);
        result.pending_called = any_pending_called();
        return result;
    }

    TickState state() const {
        TickState s{mem.s16(kPhase),
                    mem.s16(kPhaseTimer),
                    mem.u16(kRaceClock),
                    mem.s32(kExitCountdown),
                    {},
                    body_words(),
                    s0::velm_game_state{mem}.game_halfword(kRecordHalfword),
                    eeprom_writes_,
                    {}};
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            const velm_s21_player p = player(n);
            s.players.push_back({p.place, p.laps_left, p.finished, p.checkpoint, p.race_time, p.snap_x, p.snap_z});
        }
        const std::uint32_t image = s0::save_slot(slot());
        for (std::uint32_t i = 0; i < kSlotBytes; ++i) {
            s.ram_slot.push_back(mem.u8(image + i));
        }
        return s;
    }

    static constexpr int kTickLimit = 800;

private:
    std::uint32_t slot() const { return mem.u32(s0::velm_game_state::kSaveSlot); }
    // The console's 16-Kbit EEPROM behind the game's OS calls: it answers the probe and keeps
    // what each write gives it.
    void stand_in_the_eeprom() {
        stand_in(runtime::os_call_address<eeprom_probe_runtime>,
                 [](std::uint8_t*, guest_context* ctx) { guest_return(ctx, s0::kEepromKind16Kbit); });
        stand_in(runtime::os_call_address<osEepromLongWrite_runtime>, [this](std::uint8_t* rdram, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            std::vector<std::uint8_t> bytes;
            for (std::uint32_t i = 0; i < args.u32(3); ++i) {
                bytes.push_back(GuestMemory{rdram}.u8(args.u32(2) + i));
            }
            eeprom_writes_.emplace_back(args.u32(1), std::move(bytes));
            guest_return(ctx, 0);
        });
    }
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> eeprom_writes_;

    void steer() {
        if (mem.s16(kPhase) != kPhaseRace) {
            set_pad(kHuman, 0, 0, 0, 0);
            race_ticks_ = 0;
            return;
        }
        const int tick = race_ticks_++;
        if (script) {
            if (const std::optional<Pad> pad = script(tick)) {
                set_pad(kHuman, pad->held, pad->pressed, pad->stick_x, pad->stick_y);
                mem.set_u16(s0::kPadStickNewlyEntered + 2 * kHuman, pad->new_stick);
                return;
            }
        }
        mem.set_u16(s0::kPadStickNewlyEntered + 2 * kHuman, 0);
        if (tick < wait_ticks) {
            set_pad(kHuman, 0, 0, 0, 0);
            return;
        }
        set_pad(kHuman, kA, 0, stick_towards_the_aim(), 0);
    }

    // The stick that turns the car's facing towards the aim of its zone: a positive stick turns
    // the facing down, and a facing h drives along (sin h, cos h).
    std::int8_t stick_towards_the_aim() const {
        const s0::velm_object_record body{mem, s0::objects::record(kHuman + 1)};
        const float x = mem.f32(body.address() + velm_object_record::kWorldPosition);
        const float z = mem.f32(body.address() + velm_object_record::kWorldPosition + 8);
        std::size_t zone = 0;
        for (std::size_t i = 0; i < std::size(kAims); ++i) {
            const float x0 = mem.f32(kCheckpointZones + 32 * i);
            const float x1 = mem.f32(kCheckpointZones + 32 * i + 4);
            const float z0 = mem.f32(kCheckpointZones + 32 * i + 8);
            const float z1 = mem.f32(kCheckpointZones + 32 * i + 12);
            if (x >= x0 && x <= x1 && z >= z0 && z <= z1) {
                zone = i;
                break;
            }
        }
        const double wanted = std::atan2(kAims[zone].x - x, kAims[zone].z - z) * 180.0 / M_PI;
        double error = std::remainder(static_cast<double>(body.rotation_y) - wanted, 360.0);
        const double stick = std::clamp(error * 2.0, -60.0, 60.0);
        return static_cast<std::int8_t>(stick);
    }

    int race_ticks_ = 0;
};

}  // namespace driven_race
}  // namespace section21_test
