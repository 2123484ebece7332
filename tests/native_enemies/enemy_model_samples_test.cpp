// The animation samples of recorded routines: the frame test that fires once per distinct sample,
// the start test, and the model latch's time words, which go back when the recording ends.
#include "enemy_fixture.h"

#include "native/enemies/enemy_model_samples.h"
#include "native/enemies/enemy_recording.h"

#include <bit>
#include <limits>

namespace enemy_model_samples_test {

using namespace enemy_test;

constexpr std::uint64_t kSiteA = (34ull << 32) | 0x8021F4C4;
constexpr std::uint64_t kSiteB = (34ull << 32) | 0x802203E4;

class EnemyModelSamples : public EnemyFixture {
protected:
    EnemyModelSamples() {
        use_kinds({kKind264});
        loaded_sections() = {kSection5};
        object_ = make_enemy(40, 264, kKind264);
        model_ = model_address(40);
        ram.mem().set_u32(kCurrentObject, object_);
        velm::native_model::native_model_simulation().records[model_].distance = 3.0;
    }

    velm::native_model::NativeModelRecord& model_record() {
        return velm::native_model::native_model_simulation().records[model_];
    }

    bool reached(float frame, float target, std::uint64_t site = kSiteA) {
        return native_enemy_animation_frame_reached(ram.rdram(), model_, frame, target, site);
    }

    std::uint32_t object_ = 0;
    std::uint32_t model_ = 0;
};

TEST_F(EnemyModelSamples, OutsideARecordingTheFrameTestIsTheGamesEquality) {
    EXPECT_TRUE(reached(12.0f, 12.0f));
    EXPECT_TRUE(reached(12.0f, 12.0f)) << "no event is remembered outside a recording";
    EXPECT_FALSE(reached(12.0f, 12.5f));
    EXPECT_FALSE(reached(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(native_enemy_stores().events.empty());
}

TEST_F(EnemyModelSamples, InsideARecordingAnEventFiresOncePerDistinctSample) {
    const EnemyRecordingScope recording(object_);
    EXPECT_TRUE(reached(12.0f, 12.0f));
    EXPECT_FALSE(reached(12.0f, 12.0f)) << "the same sample again";
    EXPECT_TRUE(reached(12.0f, 12.0f, kSiteB)) << "another site keeps its own event";
    model_record().distance = 3.0 + 0.5e-5;
    EXPECT_FALSE(reached(12.0f, 12.0f)) << "a distance closer than 1e-5 is the same sample";
    model_record().distance = 3.0 + 1e-5;
    EXPECT_TRUE(reached(12.0f, 12.0f));
    model_record().animation_serial = 9;
    EXPECT_TRUE(reached(12.0f, 12.0f)) << "another animation";
    EXPECT_FALSE(reached(12.0f, 12.5f));

    ram.mem().set_u32(kCurrentObject, object_address(20));
    EXPECT_TRUE(reached(12.0f, 12.0f));
    EXPECT_TRUE(reached(12.0f, 12.0f)) << "an object that is no enemy takes every equal frame";

    native_enemy_reset();
    EXPECT_TRUE(native_enemy_stores().events.empty());
}

TEST_F(EnemyModelSamples, TheStartTestCountsEveryFrameAtOrBelowZero) {
    const EnemyRecordingScope recording(object_);
    for (const float frame : {-0.5f, 0.0f, 0.0f}) {
        EXPECT_TRUE(native_enemy_animation_frame_at_start(ram.rdram(), model_, frame, kSiteA)) << frame;
    }
    EXPECT_FALSE(native_enemy_animation_frame_at_start(ram.rdram(), model_, 0.25f, kSiteA));
    EXPECT_FALSE(
        native_enemy_animation_frame_at_start(ram.rdram(), model_, std::numeric_limits<float>::quiet_NaN(), kSiteA));
}

TEST_F(EnemyModelSamples, TheFirstLatchOfARecordingKeepsTheGamesTimeWord) {
    const GuestMemory mem = ram.mem();
    mem.set_f32(model_ + 0x64, 7.5f);
    native_enemy_latch_model(ram.rdram(), model_);
    EXPECT_TRUE(native_enemy_stores().model_sample_cache.empty()) << "outside a recording";

    const EnemyRecordingScope recording(object_);
    native_enemy_latch_model(ram.rdram(), model_);
    model_record().distance = 4.0;
    mem.set_f32(model_ + 0x64, 8.5f);
    native_enemy_latch_model(ram.rdram(), model_);
    const EnemyModelSampleEntry& entry = native_enemy_stores().model_sample_cache.at(model_);
    EXPECT_EQ(entry.saved_time_word, std::bit_cast<std::uint32_t>(7.5f));
    EXPECT_EQ(native_enemy_stores().latched_samples.at(model_).distance, 4.0) << "the later sample";

    native_enemy_latch_model(ram.rdram(), model_address(41));
    EXPECT_FALSE(native_enemy_stores().model_sample_cache.contains(model_address(41))) << "not registered";
}

TEST_F(EnemyModelSamples, TheRestorePutsBackOnlyTheWordsThatStillHoldTheLatchedTime) {
    struct Case {
        float word_at_end;
        float restored;
    };
    for (const Case c : {Case{2.5f, 1.0f}, Case{3.0f, 3.0f}}) {
        EnemyModelSampleEntry entry;
        entry.registration_serial = model_record().registration_serial;
        entry.saved_time_word = std::bit_cast<std::uint32_t>(1.0f);
        entry.written_time_word = std::bit_cast<std::uint32_t>(2.5f);
        native_enemy_stores().model_sample_cache[model_] = entry;
        ram.mem().set_f32(model_ + 0x64, c.word_at_end);
        native_enemy_restore_latched_models(ram.rdram());
        EXPECT_EQ(ram.mem().f32(model_ + 0x64), c.restored) << c.word_at_end;
        EXPECT_TRUE(native_enemy_stores().model_sample_cache.empty());
    }
}

}  // namespace enemy_model_samples_test
