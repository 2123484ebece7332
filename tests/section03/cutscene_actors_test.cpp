// Cutscene actors on the real object library: spawning by kind, as the player's double and from
// the description template, adopting an object of the world, handing it back and removing it,
// and scripts that name an actor past the sixty records.
#include "game/section03/cutscene_actors.h"
#include "cutscene_fixture.h"
#include "game/section00/progress_record.h"
#include "game/section03/functions.h"
#include "game/section03/world_globals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cutscene_actors_test {

using namespace game::section03;
using section03_test::CutsceneTest;

constexpr std::uint16_t kSpawn = 40;
constexpr std::uint16_t kSpawnDouble = 41;
constexpr std::uint16_t kSpawnCustom = 42;
constexpr std::uint16_t kSpawnDoubleCustom = 43;
constexpr std::uint16_t kAdopt = 44;
constexpr std::uint16_t kLetGo = 76;
constexpr std::uint16_t kSetState = 77;
constexpr std::uint16_t kRemove = 78;
constexpr std::uint16_t kRemoveAll = 79;
constexpr std::uint16_t kWorkByte = 80;
constexpr std::int16_t kKind = 20;
constexpr std::int32_t kPlayerSlot = 1;
constexpr std::uint16_t kSecondItem = 91;
constexpr std::uint16_t kAnyCharacter = 0xFFFF;    // -1
constexpr std::uint16_t kTrackCharacter = 0xFFFE;  // -2

std::uint16_t h(std::int32_t v) { return static_cast<std::uint16_t>(v); }

class ActorTest : public CutsceneTest {
protected:
    ActorTest() {
        call(velm_cutscene_reset);
        finish_all_tracks();
        kind(kKind).description = list(objects({object(kKind)}));
        for (std::int16_t c = 0; c < kCharacters; ++c) {
            kind(kFirstDoubleKind + c).description = list(objects({object(h(kFirstDoubleKind + c))}));
        }
        mem.set_u32(kPlayerObject, record(kPlayerSlot).address());
        const velm_object_record player = record(kPlayerSlot);
        player.state = 1;
        player.x = 12.5f;
        player.y = -3.0f;
        player.z = 800.0f;
        player.rotation_y = 270.0f;
        player.scale_x = 1.5f;
        player.scale_y = 0.5f;
        player.scale_z = 2.0f;
        // The template: one object of a kind with two models, which the commands fill in.
        const std::vector<std::uint16_t> tags = {0xFFF0, 0, 0xFFF1, 2, 0, 0, 0xFFF5, 0xFFFF, 0, 0, 0, 0};
        for (std::uint32_t i = 0; i < tags.size(); ++i) {
            mem.set_u16(kCutsceneDescriptionTemplate + 2 * i, tags[i]);
        }
        plant_asset(kModelAsset + 1, 275, kModelData);
        plant_asset(kModelAsset + 2, kSecondItem, kModelData);
        set_character(2);
    }

    void set_character(std::uint8_t c) const { game::section00::velm_game_state{mem}.current_character = c; }
    velm_cutscene_actor actor(std::int32_t n) const {
        return velm_cutscene_actors{mem, kCutsceneActors}[static_cast<std::uint32_t>(n)];
    }
    // Runs one command on track 5 and returns how far the stream moved.
    std::uint32_t run(std::vector<std::uint16_t> command) {
        const std::uint32_t stream = give_track(5, command);
        call(velm_s3_801E3ECC, {track(5).address()});
        return track(5).stream - stream;
    }
    velm_object_record record_at(std::uint32_t address) const { return velm_object_record{mem, address}; }
    velm_object_work work_of(std::uint32_t address) const { return velm_object_work{mem, record_at(address).work}; }
    bool live(std::uint32_t object) const { return record_at(object).state != velm_object_record::kFree; }
    std::int8_t held(std::uint32_t object) const {
        return velm_object_work{mem, velm_object_record{mem, object}.work}.per_frame_off;
    }
};

TEST_F(ActorTest, ASpawnTakesANewObjectOfItsKindWithItsDrawingOffset) {
    run({kSpawn, 3, h(kKind), kAnyCharacter, 1, h(-4), 5, 6});
    const velm_cutscene_actor a = actor(3);
    ASSERT_EQ(a.in_use, 1);
    ASSERT_NE(a.object, 0u);
    EXPECT_EQ(work_of(a.object).kind, kKind);
    EXPECT_EQ(held(a.object), 1) << "its own behaviour is held off";
    EXPECT_EQ(a.ground_follow, 1);
    EXPECT_EQ(float{a.offset[0]}, -4.0f);
    EXPECT_EQ(float{a.offset[1]}, 5.0f);
    EXPECT_EQ(float{a.offset[2]}, 6.0f);
    EXPECT_EQ(a.owner, 5) << "the executing track";
    EXPECT_EQ(float{a.grow_scale}, kNoGrow);
}

TEST_F(ActorTest, TheCharacterConditionChoosesWhetherTheSpawnHappens) {
    struct Case {
        std::uint16_t condition;
        std::uint8_t character;
        std::int16_t recorded;
        bool spawned;
    };
    for (const Case c :
         {Case{2, 2, 0, true}, Case{3, 2, 3, false}, Case{kAnyCharacter, 4, 0, true}, Case{h(-7), 1, 0, true},
          Case{kTrackCharacter, 1, 1, true}, Case{kTrackCharacter, 1, 4, false}}) {
        call(velm_cutscene_reset);
        set_character(c.character);
        give_track(5, {});
        track(5).character = c.recorded;
        const std::uint32_t stream = write_stream(track(5).stream, {kSpawn, 0, h(kKind), c.condition, 0, 0, 0, 0});
        call(velm_s3_801E3ECC, {track(5).address()});
        EXPECT_EQ(track(5).stream, stream + 16) << "all seven parameters are consumed";
        EXPECT_EQ(actor(0).in_use != 0, c.spawned) << c.condition << " for character " << int{c.character};
    }
}

TEST_F(ActorTest, ASpawnWhoseObjectCannotBeCreatedLeavesTheActorFree) {
    run({kAdopt, 8, 999, 0});
    EXPECT_EQ(actor(8).in_use, 0) << "no object of the kind to adopt";
    run({kSpawn, 9, 998, kAnyCharacter, 0, 0, 0, 0});
    EXPECT_EQ(actor(9).in_use, 0) << "a kind with no description list";
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        occupy(slot);
    }
    run({kSpawn, 7, h(kKind), kAnyCharacter, 0, 0, 0, 0});
    EXPECT_EQ(actor(7).in_use, 0);
    EXPECT_EQ(actor(7).object, 0u);
    run({kSpawnDouble, 7, 0});
    EXPECT_EQ(actor(7).in_use, 0) << "the pool is full";
}

TEST_F(ActorTest, TheDoubleStandsWhereThePlayerStandsAndIsMadeOnce) {
    set_character(4);
    run({kSpawnDouble, 9, 1});
    const velm_cutscene_actor a = actor(9);
    ASSERT_EQ(a.in_use, 1);
    const std::uint32_t first = a.object;
    EXPECT_EQ(work_of(first).kind, kFirstDoubleKind + 4);
    EXPECT_EQ(track(5).character, 4);
    EXPECT_EQ(track(5).double_kind, kFirstDoubleKind + 4);
    EXPECT_EQ(float{a.value[0]}, 12.5f);
    EXPECT_EQ(float{a.value[1]}, -3.0f);
    EXPECT_EQ(float{a.value[2]}, 800.0f);
    EXPECT_EQ(float{a.value[4]}, 270.0f) << "the player's yaw";
    EXPECT_EQ(float{a.value[6]}, 1.5f);
    EXPECT_EQ(float{a.value[8]}, 2.0f);
    run({kSpawnDouble, 9, 1});
    EXPECT_EQ(actor(9).object, first);
    std::int32_t doubles = 0;
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        doubles += record(slot).state != velm_object_record::kFree ? 1 : 0;
    }
    EXPECT_EQ(doubles, 1);
}

TEST_F(ActorTest, TheCustomSpawnsFillInTheTemplate) {
    struct Case {
        std::vector<std::uint16_t> command;
        std::int16_t kind, resource, single_model, second_model;
    };
    const std::vector<Case> cases = {
        {{kSpawnCustom, 2, h(kKind), kAnyCharacter, 0, 0, 0, 0, kModelItem, 0}, kKind, kModelItem, 1, 0},
        {{kSpawnCustom, 2, h(kKind), kAnyCharacter, 0, 0, 0, 0, kModelItem, kSecondItem},
         kKind,
         kModelItem,
         2,
         kSecondItem},
        {{kSpawnDoubleCustom, 2, 0, 0}, kFirstDoubleKind + 3, 275, 1, 0},
        {{kSpawnDoubleCustom, 2, 0, kSecondItem}, kFirstDoubleKind + 3, 275, 2, kSecondItem},
    };
    set_character(3);
    for (const Case& c : cases) {
        call(velm_cutscene_reset);
        EXPECT_EQ(run(c.command), 2 * c.command.size());
        EXPECT_EQ(mem.u16(kCutsceneDescriptionBuffer), 0xFFF0) << "the template's own tags stay";
        EXPECT_EQ(mem.s16(kCutsceneDescriptionBuffer + 2), c.kind);
        EXPECT_EQ(mem.u16(kCutsceneDescriptionBuffer + 4), 0xFFF1);
        EXPECT_EQ(mem.s16(kCutsceneDescriptionBuffer + 6), c.single_model);
        EXPECT_EQ(mem.s16(kCutsceneDescriptionBuffer + 8), c.resource);
        EXPECT_EQ(mem.s16(kCutsceneDescriptionBuffer + 0xA), c.second_model);
        EXPECT_EQ(mem.u16(kCutsceneDescriptionBuffer + 0xE), 0xFFFF);
        EXPECT_EQ(track(5).double_kind, kFirstDoubleKind + 3);
        ASSERT_EQ(actor(2).in_use, 1);
        EXPECT_EQ(record_at(actor(2).object).part_handle(1) != 0, c.second_model != 0)
            << "a second model in part slot 1";
    }
}

TEST_F(ActorTest, AnAdoptedObjectIsHeldAndStopped) {
    const std::uint32_t adopted = create_group(list(objects({object(31)})), 40.0f, 50.0f, 60.0f, 0.0f);
    const velm_object_work w = work_of(adopted);
    w.velocity_x = 3.0f;
    w.velocity_y = -4.0f;
    w.velocity_z = 5.0f;
    run({kAdopt, 11, 31, 1});
    const velm_cutscene_actor a = actor(11);
    EXPECT_EQ(a.object, adopted);
    EXPECT_EQ(held(adopted), 1);
    EXPECT_EQ(float{a.value[0]}, 40.0f);
    EXPECT_EQ(float{a.value[2]}, 60.0f);
    EXPECT_EQ(float{w.velocity_x}, 0.0f);
    EXPECT_EQ(float{w.velocity_y}, 0.0f);
    EXPECT_EQ(float{w.velocity_z}, 0.0f);
}

TEST_F(ActorTest, LetGoStateAndWorkByteActOnTheHeldObjectOnly) {
    run({kSpawn, 4, h(kKind), kAnyCharacter, 0, 0, 0, 0});
    const std::uint32_t object = actor(4).object;
    const velm_object_work w = work_of(object);
    w.first_call = 1;
    run({kSetState, 4, 12});
    EXPECT_EQ(record_at(object).state, 12);
    EXPECT_EQ(w.first_call, 0);
    run({kWorkByte, 4, 0x33});
    EXPECT_EQ(w.shadow, 0x33);
    run({kLetGo, 4});
    EXPECT_EQ(held(object), 0);
    EXPECT_EQ(actor(4).in_use, 1) << "the actor still places the object";
    // On a free actor the same commands change nothing.
    run({kSetState, 5, 13});
    run({kLetGo, 5});
    EXPECT_EQ(record_at(object).state, 12);
}

TEST_F(ActorTest, ARemovedActorIsFreeAndSpawnsAgainWithoutItsOldOffset) {
    run({kSpawn, 6, h(kKind), kAnyCharacter, 0, 7, 8, 9});
    const std::uint32_t object = actor(6).object;
    run({kRemove, 6});
    EXPECT_FALSE(live(object));
    EXPECT_EQ(actor(6).in_use, 0);
    EXPECT_EQ(actor(6).owner, kNoOwner);
    run({kAdopt, 6, h(kKind), 0});
    EXPECT_EQ(actor(6).in_use, 0) << "the removed object is gone from the pool";
    run({kSpawnDouble, 6, 0});
    EXPECT_EQ(float{actor(6).offset[1]}, 0.0f);
}

TEST_F(ActorTest, RemoveAllFinishesEveryActorInUse) {
    run({kSpawn, 0, h(kKind), kAnyCharacter, 0, 0, 0, 0});
    run({kSpawn, 59, h(kKind), kAnyCharacter, 0, 0, 0, 0});
    const std::uint32_t first = actor(0).object, last = actor(59).object;
    run({kRemoveAll});
    EXPECT_FALSE(live(first));
    EXPECT_FALSE(live(last));
    EXPECT_EQ(actor(0).in_use, 0);
    EXPECT_EQ(actor(59).in_use, 0);
}

// A script from a mod's ROM patch may name actor 60 or -1: the command is ignored, its parameters
// consumed, and the description buffer right after the records stays untouched.
TEST_F(ActorTest, ActorNumbersPastTheRecordsAreIgnoredWithTheStreamAligned) {
    const std::vector<std::vector<std::uint16_t>> commands = {
        {kSpawn, 0, h(kKind), kAnyCharacter, 0, 0, 0, 0},
        {kSpawnDouble, 0, 0},
        {kSpawnCustom, 0, h(kKind), kAnyCharacter, 0, 0, 0, 0, 0, 0},
        {kSpawnDoubleCustom, 0, 0, 0},
        {kAdopt, 0, h(kKind), 0},
        {kLetGo, 0},
        {kSetState, 0, 3},
        {kRemove, 0},
        {kWorkByte, 0, 3},
    };
    run({kSpawn, 0, h(kKind), kAnyCharacter, 0, 0, 0, 0});  // one object of the kind to adopt
    const std::vector<std::uint8_t> pattern(0x40, 0x5C);
    for (const std::uint16_t number : {std::uint16_t{60}, std::uint16_t{61}, h(-1), h(0x7FFF)}) {
        for (auto command : commands) {
            command[1] = number;
            ram.write_bytes(kCutsceneDescriptionBuffer, pattern);
            EXPECT_EQ(run(command), 2 * command.size()) << command[0] << " " << number;
            EXPECT_EQ(ram.read_bytes(kCutsceneDescriptionBuffer, 0x40), pattern) << command[0] << " " << number;
        }
    }
}

TEST_F(ActorTest, EveryActorCommandOnAFreeActorConsumesExactlyItsParameters) {
    struct Case {
        std::uint16_t opcode;
        std::uint32_t parameters;
    };
    set_character(5);
    for (const Case c :
         {Case{kLetGo, 1}, Case{kSetState, 2}, Case{kRemove, 1}, Case{kRemoveAll, 0}, Case{kWorkByte, 2}}) {
        std::vector<std::uint16_t> command(1 + c.parameters + 3, 1);
        command[0] = c.opcode;
        EXPECT_EQ(run(command), 2 + 2 * c.parameters) << c.opcode;
    }
}

}  // namespace cutscene_actors_test
