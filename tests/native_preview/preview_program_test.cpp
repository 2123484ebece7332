// The program: each update advances the timeline to the wake's host time in sub-intervals split at
// queued input samples, runs the world step per slice, and stops cleanly at a flush or a lost
// running test; every road out of a slice gives the game its controller words back.
#include "native/preview/preview_program.h"

#include "../native/throws_message.h"
#include "native/preview/object_births.h"

#include "preview_fixture.h"

#include <algorithm>
#include <random>

namespace preview_test {
namespace {

constexpr std::int64_t kMillisecond = 1'000'000;

struct SliceSeen {
    SimulationSlice slice;
    std::uint16_t held;
};

class PreviewProgram : public PreviewFixture {
protected:
    PreviewProgram() {
        ram.mem().set_u8(kPadConnected, 1);
        driver.objects = [this](std::uint8_t* rdram, guest_context*) {
            seen.push_back({*preview_state().preview_slice, GuestMemory{rdram}.u16(kHeldButtons)});
        };
        driver.player = [this](std::uint8_t*, guest_context*) { ++player_runs; };
    }

    void press(std::uint16_t buttons, std::int64_t at) const {
        ram.mem().set_u16(kPadRecords, buttons);
        velm::native_input::native_input_sample_at(ram.rdram(), at);
    }

    static std::uint64_t units_since_start(std::int64_t host) { return static_cast<std::uint64_t>(host - kStart) * 60; }
    static std::uint64_t start_of(const SimulationSlice& s) { return s.tick_index * s.tick_length + s.offset; }

    std::vector<SliceSeen> seen;
    int player_runs = 0;
};

TEST_F(PreviewProgram, AnUpdateAtTheLastTimeRunsNothing) {
    begin();
    int deliveries = 0;
    delivery() = [&](std::uint8_t*) { ++deliveries; };
    update(kStart);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(deliveries, 0);
    EXPECT_EQ(native_gameplay_preview_last_time(), kStart);
}

TEST_F(PreviewProgram, TimeMovingBackwardsIsRefused) {
    begin();
    update(kStart + 10 * kMillisecond);
    EXPECT_THROW_MESSAGE(update(kStart + 9 * kMillisecond), std::logic_error, "Gameplay preview time moved backwards");
    EXPECT_EQ(native_gameplay_preview_last_time(), kStart + 10 * kMillisecond);
}

TEST_F(PreviewProgram, InputSamplesSplitTheIntervalAndEachSliceSeesItsInstant) {
    begin();
    const std::int64_t first = kStart + 20 * kMillisecond + 7;
    const std::int64_t second = kStart + 70 * kMillisecond + 3;
    press(0x8000, first);
    press(0x0800, second);
    update(kStart + 100 * kMillisecond);

    // 100 ms of a 20 Hz scene: two ticks, cut at both sample times.
    std::vector<std::uint64_t> starts;
    for (const SliceSeen& s : seen) {
        starts.push_back(start_of(s.slice));
    }
    EXPECT_EQ(starts,
              (std::vector<std::uint64_t>{0, units_since_start(first), 3'000'000'000, units_since_start(second)}));
    const std::vector<std::uint16_t> expected_held = {0, 0x8000, 0x8000, 0x0800};
    for (std::size_t i = 0; i < seen.size() && i < expected_held.size(); ++i) {
        EXPECT_EQ(seen[i].held, expected_held[i]) << "slice " << i;
    }
    EXPECT_EQ(player_runs, 4);
}

TEST_F(PreviewProgram, AFlushDuringMessageDeliveryStopsTheAdvanceAndKeepsTheTimelineAlive) {
    begin();
    const std::weak_ptr<velm::native_time::SimulationTimeline> timeline = preview_state().timeline;
    int deliveries = 0;
    bool alive_after_flush = false;
    delivery() = [&](std::uint8_t* rdram) {
        if (++deliveries == 2) {
            native_gameplay_preview_flush_shadows(rdram);
            alive_after_flush = !timeline.expired();
        }
    };
    update(kStart + 200 * kMillisecond);
    EXPECT_EQ(deliveries, 2);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(alive_after_flush);
    EXPECT_TRUE(timeline.expired());
    EXPECT_EQ(native_gameplay_preview_last_time(), std::nullopt);
}

TEST_F(PreviewProgram, EveryRoadOutOfASliceRestoresTheSliceTheScopeAndTheControllerWords) {
    struct Ending {
        const char* name;
        std::function<void(std::uint8_t*)> in_objects;
        bool throws;
    };
    const Ending endings[] = {
        {"running test lost", [](std::uint8_t* rdram) { GuestMemory{rdram}.set_u32(world::kWorldMode, 1); }, false},
        {"exception", [](std::uint8_t*) { throw std::runtime_error("Unreviewed object"); }, true},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        plant_world();
        ram.mem().set_u32(world::kWorldMode, 0);
        ram.mem().set_u16(kPadRecords, 0x0020);
        begin();
        ram.mem().set_u16(kHeldButtons, 0x1234);
        int objects_runs = 0;
        driver.objects = [&](std::uint8_t* rdram, guest_context*) {
            ++objects_runs;
            EXPECT_EQ(GuestMemory{rdram}.u16(kHeldButtons), 0x0020);
            ending.in_objects(rdram);
        };
        player_runs = 0;
        if (ending.throws) {
            EXPECT_THROW(update(kStart + 100 * kMillisecond), std::runtime_error);
        } else {
            update(kStart + 100 * kMillisecond);
        }
        EXPECT_EQ(objects_runs, 1);
        EXPECT_EQ(player_runs, 0);
        EXPECT_FALSE(preview_state().preview_slice.has_value());
        EXPECT_EQ(velm::native_time::native_time_current_slice(), nullptr);
        EXPECT_EQ(ram.mem().u16(kHeldButtons), 0x1234);
        EXPECT_FALSE(preview_state().objects_pass);
        native_gameplay_preview_flush_shadows(nullptr);
    }
}

TEST_F(PreviewProgram, BeginRefusesAnUnreviewedDividerAfterFlushing) {
    begin();
    const std::uint64_t generation = preview_state().generation;
    EXPECT_THROW_MESSAGE(begin(4), std::invalid_argument, "Unreviewed scene tick divider");
    EXPECT_EQ(preview_state().generation, generation + 1);
    EXPECT_EQ(native_gameplay_preview_last_time(), std::nullopt);
}

TEST_F(PreviewProgram, TheTickFractionIsTheTimelinesShareOfItsTick) {
    EXPECT_EQ(native_gameplay_preview_tick_fraction(), std::nullopt);
    begin(2);
    // 12.5 ms of a 30 Hz tick (2e9 units): 750,000,000 / 2e9 = 0.375 exactly.
    update(kStart + 12'500'000);
    EXPECT_EQ(native_gameplay_preview_tick_fraction(), 0.375);
}

// Slices cut at random wakes over a second of play, with objects born mid-tick.
class BirthGrid : public PreviewProgram {
protected:
    void run_random_wakes(std::int64_t from, std::int64_t until, std::mt19937& random) {
        std::uniform_int_distribution<std::int64_t> step(1, 9 * kMillisecond);
        for (std::int64_t now = from; now < until;) {
            now = std::min(until, now + step(random));
            update(now);
        }
    }
};

TEST_F(BirthGrid, ABornObjectNeverSeesASliceCrossingItsOwnTickBoundary) {
    std::mt19937 random{57};
    begin();
    run_random_wakes(kStart, kStart + 37 * kMillisecond, random);
    make_object(4, 71, 0x801EEFC8, 1, true);
    seen.clear();
    run_random_wakes(kStart + 37 * kMillisecond, kStart + 1'000 * kMillisecond, random);

    const ObjectBirthRecord& birth = preview_state().object_births[4];
    ASSERT_TRUE(birth.born);
    EXPECT_EQ(birth.birth, units_since_start(kStart + 37 * kMillisecond));
    const std::uint64_t length = 3'000'000'000;
    ASSERT_GT(seen.size(), 40u);
    for (const SliceSeen& s : seen) {
        const std::uint64_t start = start_of(s.slice);
        const std::uint64_t end = start + s.slice.duration;
        ASSERT_GE(start, birth.birth);
        // The first own boundary after the slice's start must not lie inside it.
        const std::uint64_t next = birth.birth + ((start - birth.birth) / length + 1) * length;
        EXPECT_GE(next, end) << "slice at " << start << " crosses " << next;
    }
}

TEST_F(BirthGrid, AFrozenObjectsBirthMovesWithEachSliceAndCutsNothing) {
    std::mt19937 random{144};
    begin();
    make_object(6, 71, 0x801EEFC8, 1, true);
    const std::uint32_t work = kWorkBase + 0x100 * 6;
    ram.mem().set_u8(work + 0xC9, 1);
    constexpr std::uint64_t kBirth = 1'234'567'891;
    preview_state().object_births[6] = {work, kModelBase + 0x600, 71, kBirth, 106, true};
    std::vector<std::uint64_t> update_ends;
    std::uniform_int_distribution<std::int64_t> step(1, 9 * kMillisecond);
    for (std::int64_t now = kStart; now < kStart + 500 * kMillisecond;) {
        now += step(random);
        update(now);
        update_ends.push_back(units_since_start(now));
    }
    std::uint64_t total = 0;
    for (const SliceSeen& s : seen) {
        total += s.slice.duration;
        const std::uint64_t end = start_of(s.slice) + s.slice.duration;
        const bool update_end = std::find(update_ends.begin(), update_ends.end(), end) != update_ends.end();
        EXPECT_TRUE(s.slice.ends_source_tick() || update_end) << "slice at " << start_of(s.slice);
    }
    EXPECT_EQ(preview_state().object_births[6].birth, kBirth + total);
}

}  // namespace
}  // namespace preview_test

namespace preview_test {
namespace {

// A kind-82 shot the player update throws into projectile slot 5.
class ThrownProjectile : public PreviewFixture {
protected:
    static constexpr std::uint32_t kSlot = 5;
    static constexpr std::uint32_t kShotWork = kWorkBase + 0x9000;
    static constexpr std::uint32_t kShotModel = kModelBase + 0x9000;

    ThrownProjectile() {
        ram.mem().set_u32(0x801FA8B8 + 8 * 82, 0x801CBFDC);
        driver.player = [this](std::uint8_t* rdram, guest_context*) {
            const GuestMemory mem{rdram};
            const std::uint32_t record = projectile_record(kSlot);
            if (mem.s32(record + 0x94) != 0) {
                return;
            }
            mem.set_s32(record + 0x94, 1);
            mem.set_u32(record + 0x98, kShotWork);
            mem.set_u32(record + 0x74, kShotModel);
            mem.set_s16(kShotWork + 0x20, 82);
            register_model(kShotModel, 777);
            if (adopt) {
                preview_state().projectile_adoption[kSlot] = 777;
            }
        };
        driver.projectiles = [this](std::uint8_t*, guest_context*) {
            if (preview_state().projectile_init_pass) {
                ++set_ups;
                EXPECT_EQ(velm::native_time::native_time_current_slice(), nullptr);
            }
        };
    }

    bool adopt = false;
    int set_ups = 0;
};

TEST_F(ThrownProjectile, AProjectileBornInTheSliceIsSetUpOnceWithTimeHidden) {
    for (const bool adopted : {false, true}) {
        SCOPED_TRACE(adopted);
        ram.clear(projectile_record(kSlot), 204);
        adopt = adopted;
        set_ups = 0;
        begin();
        update(kStart + 10'000'000);
        EXPECT_EQ(set_ups, 1);
        EXPECT_FALSE(preview_state().projectile_init_pass);
        // Only a projectile the hook adopted becomes the slot's own within the slice.
        EXPECT_EQ(preview_state().projectile_slice_works[kSlot], adopted ? kShotWork : 0u);
        native_gameplay_preview_flush_shadows(nullptr);
    }
}

}  // namespace
}  // namespace preview_test

namespace preview_test {
namespace {

TEST_F(PreviewProgram, AnObjectsOwnScopeLeftOpenByAFailureIsClosedWithTheSlice) {
    begin();
    const std::uint32_t object = make_object(4, 71, 0x801EEFC8, 1, true);
    update(kStart + 5'000'000);
    int runs = 0;
    driver.objects = [&](std::uint8_t* rdram, guest_context*) {
        ++runs;
        ObjectBirthRecord& birth = preview_state().object_births[4];
        birth = {kWorkBase + 0x400, kModelBase + 0x400, 71, 1, 104, true};
        velm::native_preview::native_preview_open_object_scope(rdram, object);
        ASSERT_TRUE(preview_state().object_scope.scope.has_value());
        if (runs == 1) {
            throw std::runtime_error("Unreviewed object");
        }
    };
    EXPECT_THROW(update(kStart + 10'000'000), std::runtime_error);
    EXPECT_FALSE(preview_state().object_scope.scope.has_value());
    EXPECT_FALSE(preview_state().object_scope.suspension.has_value());
    EXPECT_EQ(velm::native_time::native_time_current_slice(), nullptr);
    // The next slice opens its scopes afresh.
    update(kStart + 20'000'000);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(preview_state().object_scope.scope.has_value());
}

}  // namespace
}  // namespace preview_test
