// The soundless effect creators on the effects' templates planted at their addresses: each makes
// its group at the place with heading 0, starts its sprite animation and sets its scale where it
// has them; the spawn wrappers clear the spawn context first, and two of them create nothing while
// an effect of their kind exists.
#include "game/section03/effect_creators.h"
#include "game/section00/object_parts.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "object_world_fixture.h"
#include "sound_stage.h"

#include <gtest/gtest.h>

namespace {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;

class EffectCreatorTest : public ObjectWorldTest {
protected:
    static constexpr std::uint32_t kScriptData = 0x80470000;

    EffectCreatorTest() {
        namespace t = effect_template;
        plant_list(t::kListC, 401);
        plant_list(t::kListD, 402);
        plant_list(t::kListE, 403);
        plant_list(t::kListF, 404);
        // A one-frame script for each sprite animation, so that its start reads a real delay.
        for (const std::uint32_t script : {t::kSpriteD, t::kSpriteE}) {
            const game::section00::velm_sprite_anim_script s{mem, script};
            s.frames = kScriptData;
            s.delays = kScriptData + 4;
        }
        mem.set_u8(kScriptData, 0);
        mem.set_u8(kScriptData + 1, game::section00::kSpriteFramesEnd);
        mem.set_u8(kScriptData + 4, 6);
        mark_spawn_context();
    }
    void plant_list(std::uint32_t at, std::uint16_t k) const {
        const std::vector<std::uint16_t> values = objects({object(k)});
        for (std::size_t i = 0; i < values.size(); ++i) {
            mem.set_u16(at + 2 * static_cast<std::uint32_t>(i), values[i]);
        }
    }
    void mark_spawn_context() const {
        const velm_spawn_context context{mem, kSpawnContext};
        context.kind = 77;
        context.spawn_point = 12;
    }
    bool spawn_context_cleared() const {
        const velm_spawn_context context{mem, kSpawnContext};
        return context.kind == 0 && context.spawn_point == -1;
    }
    std::uint32_t make(std::uint32_t creator, float scale = 0.0f) {
        return call().f12(-10.5f).f14(20.25f).arg_float_bits(300.75f).arg_float_bits(scale).call_at(creator).v0();
    }
    // The first pool object of kind `k`, or -1.
    std::int32_t slot_of_kind(std::int16_t k) const {
        for (std::int32_t s = kFirstWorldObjectSlot; s < kPoolSlots; ++s) {
            if (record(s).state != 0 && work(s).kind == k) {
                return s;
            }
        }
        return -1;
    }
    std::uint32_t sprite_script(std::int32_t slot) const {
        const velm_object_record r = record(slot);
        if (r.part_kind(effect_template::kSpritePart) != game::section00::kPartSpriteAnim) {
            return 0;
        }
        return game::section00::velm_sprite_anim{
            mem, game::section00::kSpriteAnimTable.record(r.part_handle(effect_template::kSpritePart))}
            .script;
    }
};

TEST_F(EffectCreatorTest, EachCreatorMakesItsTemplateWithItsSpriteAndScale) {
    struct Case {
        std::uint32_t creator;
        std::int16_t kind;
        std::uint32_t sprite;
        bool scaled;
        bool returns_record;
    };
    namespace t = effect_template;
    const Case cases[] = {
        {fn::velm_effect_create_c, 401, 0, false, true},
        {fn::velm_effect_create_d, 402, t::kSpriteD, false, false},
        {fn::velm_effect_create_e, 403, t::kSpriteE, true, false},
        {fn::velm_effect_create_f, 404, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::uint32_t result = make(c.creator, 2.5f);
        const std::int32_t s = slot_of_kind(c.kind);
        ASSERT_GE(s, 0);
        if (c.returns_record) {
            EXPECT_EQ(result, object_record_address(s));
        }
        const velm_object_record r = record(s);
        EXPECT_EQ(bits(r.x), bits(-10.0f)) << "the group's place is its home point";
        EXPECT_EQ(bits(r.y), bits(20.0f));
        EXPECT_EQ(bits(r.z), bits(300.0f));
        EXPECT_EQ(bits(r.rotation_y), bits(0.0f));
        EXPECT_EQ(sprite_script(s), c.sprite);
        // Only effect E is scaled; the group creation leaves the others at 0.
        EXPECT_EQ(bits(r.scale_x), bits(c.scaled ? 2.5f : 0.0f));
        EXPECT_EQ(bits(r.scale_z), bits(c.scaled ? 2.5f : 0.0f));
        EXPECT_EQ(work(s).spawn_point, 12) << "a creator keeps the spawn context";
    }
}

TEST_F(EffectCreatorTest, SpawnWrappersClearTheSpawnContextFirst) {
    for (const auto& [wrapper, k] :
         {std::pair{fn::velm_effect_spawn_c, 401}, std::pair{fn::velm_effect_spawn_d, 402},
          std::pair{fn::velm_effect_spawn_e, 403}, std::pair{fn::velm_effect_spawn_f, 404}}) {
        SCOPED_TRACE(k);
        mark_spawn_context();
        make(wrapper, 1.5f);
        const std::int32_t s = slot_of_kind(static_cast<std::int16_t>(k));
        ASSERT_GE(s, 0);
        EXPECT_TRUE(spawn_context_cleared());
        EXPECT_EQ(work(s).spawn_point, -1);
        EXPECT_EQ(bits(record(s).x), bits(-10.0f));
    }
    EXPECT_EQ(bits(record(slot_of_kind(403)).scale_y), bits(1.5f)) << "the wrapper passes the scale on";
}

TEST_F(EffectCreatorTest, OnlyOneCarriedEffectAtATime) {
    for (const auto& [wrapper, carried, k] :
         {std::tuple{fn::velm_effect_spawn_e, 261, 403}, std::tuple{fn::velm_effect_spawn_f, 262, 404}}) {
        SCOPED_TRACE(k);
        create_group(list(objects({object(static_cast<std::uint16_t>(carried))})), 0.0f, 0.0f, 0.0f, 0.0f);
        mark_spawn_context();
        make(wrapper, 1.5f);
        EXPECT_EQ(slot_of_kind(static_cast<std::int16_t>(k)), -1);
        EXPECT_FALSE(spawn_context_cleared()) << "the context is left as it was";
    }
}

TEST_F(EffectCreatorTest, SpawningEffectCPlaysItsSoundWithOrWithoutRoom) {
    namespace s0 = game::section00;
    const section03_test::SoundStage sound{mem};
    const s0::velm_sound_slot first{mem, s0::kEffectSlots};
    const s0::velm_sound_slot second{mem, s0::kEffectSlots + s0::velm_sound_slot::kSize};
    make(fn::velm_effect_spawn_c);
    EXPECT_GE(slot_of_kind(401), 0);
    EXPECT_EQ(first.id, 243);
    for (std::int32_t s = kFirstWorldObjectSlot; s < kPoolSlots; ++s) {
        occupy(s);
    }
    first.id = -1;
    make(fn::velm_effect_spawn_c);
    EXPECT_TRUE(first.id == 243 || second.id == 243) << "played again without room for the effect";
}

TEST_F(EffectCreatorTest, WithoutRoomNothingIsCreated) {
    for (std::int32_t s = kFirstWorldObjectSlot; s < kPoolSlots; ++s) {
        occupy(s);
    }
    for (const std::uint32_t creator : {fn::velm_effect_create_c, fn::velm_effect_create_d, fn::velm_effect_create_e,
                                        fn::velm_effect_create_f, fn::velm_effect_spawn_d}) {
        SCOPED_TRACE(creator);
        guest_return(&ctx, 0x1234);
        const std::uint32_t result = make(creator, 2.0f);
        if (creator == fn::velm_effect_create_c || creator == fn::velm_effect_create_f) {
            EXPECT_EQ(result, 0u);
        }
    }
    for (std::int32_t s = kFirstWorldObjectSlot; s < kPoolSlots; ++s) {
        ASSERT_EQ(record(s).work, 0u) << s;
    }
}

}  // namespace
