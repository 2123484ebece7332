// The effect creators on the effects' templates planted at their addresses: each makes its group
// at the place with heading 0, starts its sprite animation, binds its first animation, sets its
// scale and plays its sound where it has them; the spawn wrappers clear the spawn context first,
// and two of them create nothing while an effect of their kind exists. Expected scales from
// effect_steps.py.
#include "game/section03/effect_creators.h"
#include "game/section00/hook_sites.h"
#include "game/section00/model_bundle.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "object_world_fixture.h"
#include "runtime/native_hooks/models.h"
#include "sound_stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace effect_creators_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;

// The models whose first animation was bound, in order.
std::vector<std::uint32_t> g_bound;

class EffectCreatorTest : public ObjectWorldTest {
protected:
    static constexpr std::uint32_t kScriptData = 0x80470000;
    // The death effects' two sprite animations, as the table names them.
    static constexpr std::uint32_t kDeathSpriteA = 0x801FC178;
    static constexpr std::uint32_t kDeathSpriteB = 0x801FC18C;
    // Effect B's factor: the record's scale is the argument times it in double precision.
    static constexpr double kFactorB = 1.1;
    // An animation without channels, already loaded.
    static constexpr std::uint32_t kAnimationData = 0x804A0000;
    static constexpr std::uint32_t kAnimationAsset = 10;
    static constexpr std::uint16_t kAnimationItem = 90;

    EffectCreatorTest() {
        namespace t = effect_template;
        plant_list(t::kListA, 399);
        plant_list(t::kListB, 400);
        plant_list(t::kListC, 401);
        plant_list(t::kListD, 402);
        plant_list(t::kListE, 403);
        plant_list(t::kListF, 404);
        mem.set_f64(t::kScaleFactorB, kFactorB);
        mem.fill(kAnimationData, 0, 0x40);
        plant_asset(kAnimationAsset, kAnimationItem, kAnimationData);
        g_bound.clear();
        velm_native_model_animation_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
            if (site == game::section00::site::kModelSetAnimationSite) {
                g_bound.push_back(static_cast<std::uint32_t>(c->r[reg::a0]));
            }
        });
        // A one-frame script for each sprite animation, so that its start reads a real delay.
        for (const std::uint32_t script :
             {t::kSpriteA, t::kSpriteB, t::kSpriteD, t::kSpriteE, kDeathSpriteA, kDeathSpriteB}) {
            const game::section00::velm_sprite_anim_script s{mem, script};
            s.frames = kScriptData;
            s.delays = kScriptData + 4;
        }
        mem.set_u8(kScriptData, 0);
        mem.set_u8(kScriptData + 1, game::section00::kSpriteFramesEnd);
        mem.set_u8(kScriptData + 4, 6);
        mark_spawn_context();
    }
    // One object of kind `k` with a model and an animation to bind.
    void plant_list(std::uint32_t at, std::uint16_t k) const {
        const std::vector<std::uint16_t> values = objects({object(k, {0xFFF2, 1, kAnimationItem})});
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
    std::uint32_t make(std::uint32_t creator, float scale = 0.0f, std::int32_t sound = 0) {
        return call()
            .f12(-10.5f)
            .f14(20.25f)
            .arg_float_bits(300.75f)
            .arg_float_bits(scale)
            .arg(sound)
            .call_at(creator)
            .v0();
    }
    void die(std::int32_t type, float scale) {
        call()
            .arg(type)
            .arg_float_bits(-10.5f)
            .arg_float_bits(20.25f)
            .arg_float_bits(300.75f)
            .arg_float_bits(scale)
            .call(velm_s3_801E50C0);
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
    // The last pool object of kind `k`: the newest, since each takes the lowest free slot.
    std::int32_t newest_of_kind(std::int16_t k) const {
        std::int32_t newest = -1;
        for (std::int32_t s = kFirstWorldObjectSlot; s < kPoolSlots; ++s) {
            if (record(s).state != 0 && work(s).kind == k) {
                newest = s;
            }
        }
        return newest;
    }
    game::section00::velm_sound_slot effect_slot(std::uint32_t n) const {
        return {mem, game::section00::kEffectSlots + game::section00::velm_sound_slot::kSize * n};
    }
    void clear_effect_slots() const {
        for (std::uint32_t n = 0; n < game::section00::kEffectSlotCount; ++n) {
            effect_slot(n).handle = 0;
            effect_slot(n).id = 0;
        }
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
        std::uint32_t scale;  // bits; the group creation leaves an unscaled record at 0
        bool binds_animation;
        bool returns_record;
    };
    namespace t = effect_template;
    const Case cases[] = {
        {fn::velm_effect_create, 399, t::kSpriteA, bits(1.7f), true, false},
        // 1.7 x 1.1 in double precision; in single precision it would be 0x3FEF5C2A.
        {fn::velm_effect_create_b, 400, t::kSpriteB, 0x3FEF5C29, true, false},
        {fn::velm_effect_create_c, 401, 0, bits(0.0f), false, true},
        {fn::velm_effect_create_d, 402, t::kSpriteD, bits(0.0f), false, false},
        {fn::velm_effect_create_e, 403, t::kSpriteE, bits(1.7f), false, false},
        {fn::velm_effect_create_f, 404, 0, bits(0.0f), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        g_bound.clear();
        const std::uint32_t result = make(c.creator, 1.7f);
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
        EXPECT_EQ(bits(r.scale_x), c.scale);
        EXPECT_EQ(bits(r.scale_y), c.scale);
        EXPECT_EQ(bits(r.scale_z), c.scale);
        EXPECT_EQ(g_bound,
                  c.binds_animation ? std::vector<std::uint32_t>{r.part_handle(0)} : std::vector<std::uint32_t>{});
        EXPECT_EQ(work(s).spawn_point, 12) << "a creator keeps the spawn context";
    }
    EXPECT_EQ(bits(work(slot_of_kind(400)).target_scale), bits(1.7f)) << "effect B keeps the scale it was given";
}

TEST_F(EffectCreatorTest, SpawnWrappersClearTheSpawnContextFirst) {
    for (const auto& [wrapper, k] :
         {std::pair{fn::velm_effect_spawn, 399}, std::pair{fn::velm_effect_spawn_b, 400},
          std::pair{fn::velm_effect_spawn_c, 401}, std::pair{fn::velm_effect_spawn_d, 402},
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
    for (const std::int16_t k : {399, 403}) {
        EXPECT_EQ(bits(record(slot_of_kind(k)).scale_y), bits(1.5f)) << "the wrapper passes the scale on";
    }
    EXPECT_EQ(bits(work(slot_of_kind(400)).target_scale), bits(1.5f));
}

TEST_F(EffectCreatorTest, EffectsAAndBPlayANamedSoundInTheirSoundSlotZeroWithoutRepeats) {
    const section03_test::SoundStage sound{mem};
    for (const auto& [creator, k] : {std::pair{fn::velm_effect_spawn, 399}, std::pair{fn::velm_effect_spawn_b, 400}}) {
        SCOPED_TRACE(k);
        clear_effect_slots();
        make(creator, 1.0f, 0);
        EXPECT_EQ(work(newest_of_kind(k)).sound_channel[0], 0xFF) << "id 0 plays nothing";
        EXPECT_EQ(effect_slot(0).id, 0);
        make(creator, 1.0f, 250);
        EXPECT_EQ(work(newest_of_kind(k)).sound_channel[0], 0);
        EXPECT_EQ(work(newest_of_kind(k)).sound_channel[1], 0xFF);
        EXPECT_EQ(effect_slot(0).id, 250);
        // A sound that plays already is not started again.
        sound.effect_in_slot(3);
        effect_slot(3).id = 251;
        make(creator, 1.0f, 251);
        EXPECT_EQ(work(newest_of_kind(k)).sound_channel[0], 0xFF);
    }
}

class DeathEffectTest : public EffectCreatorTest {
protected:
    static constexpr std::uint32_t kNodeModel = 0x80490000;
    static constexpr std::uint32_t kNodeModelAsset = 9;
    static constexpr std::uint16_t kNodeModelItem = 79;
    static constexpr std::int32_t kNodes = 24;

    DeathEffectTest() {
        // A model of 24 nodes: node 0 the root, nodes 1 to 23 its children, each id its index.
        mem.fill(kNodeModel, 0, 0x100 + kNodes * game::section00::velm_node_desc::kSize);
        mem.set_u32(kNodeModel + game::section00::model_data::kNodeTable, 0x100);
        for (std::int32_t n = 0; n < kNodes; ++n) {
            const game::section00::velm_node_desc d = game::section00::node_desc(mem, kNodeModel + 0x100, n);
            d.first_child = n == 0 ? 1 : 0;
            d.next_sibling = n == 0 || n == kNodes - 1 ? 0 : 1;
        }
        plant_asset(kNodeModelAsset, kNodeModelItem, kNodeModel);
    }
    // The node of id `id` under the root of a 24-node model.
    game::section00::velm_model_node node(std::uint32_t model, std::int32_t id) const {
        const game::section00::velm_model_node root{mem, game::section00::velm_model_instance{mem, model}.root};
        return {mem, root.child(id - 1)};
    }
};

TEST_F(DeathEffectTest, EachTypeMakesItsListWithItsSpriteAndSound) {
    namespace s0 = game::section00;
    struct Case {
        std::int32_t type;
        std::uint32_t list;
        std::uint32_t sprite;
        std::int32_t sound;
    };
    // The game's table of death effects.
    const Case cases[] = {
        {1, 0x801FC198, kDeathSpriteA, 233},
        {2, 0x801FC1D0, kDeathSpriteA, 210},
        {3, 0x801FC208, kDeathSpriteB, 233},
        {4, 0x801FC224, kDeathSpriteB, 233},
        {5, 0x801FC240, 0, 234},
        {6, 0x801FC258, kDeathSpriteB, 234},
        {7, 0x801FC274, kDeathSpriteB, 210},
        {8, 0x801FC290, kDeathSpriteB, 234},
    };
    const section03_test::SoundStage sound{mem};
    for (const Case& c : cases) {
        const auto k = static_cast<std::uint16_t>(500 + c.type);
        plant_list(c.list, k);
        // Type 5 makes a second model from its list's second model resource.
        if (c.type == 5) {
            const std::vector<std::uint16_t> values{0xFFF0, k, 0xFFF1,         2,      kModelItem, kModelItem,
                                                    0xFFF2, 1, kAnimationItem, 0xFFF5, 0xFFFF};
            for (std::size_t i = 0; i < values.size(); ++i) {
                mem.set_u16(c.list + 2 * static_cast<std::uint32_t>(i), values[i]);
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_bound.clear();
        mark_spawn_context();
        die(c.type, 0.75f);
        const std::int32_t s = slot_of_kind(static_cast<std::int16_t>(500 + c.type));
        ASSERT_GE(s, 0);
        const velm_object_record r = record(s);
        EXPECT_EQ(bits(r.x), bits(-10.0f));
        EXPECT_EQ(bits(r.z), bits(300.0f));
        EXPECT_EQ(bits(r.rotation_y), bits(0.0f));
        EXPECT_EQ(sprite_script(s), c.sprite);
        EXPECT_EQ(bits(r.scale_x), bits(0.75f));
        EXPECT_EQ(bits(r.scale_y), bits(0.75f));
        EXPECT_EQ(bits(r.scale_z), bits(0.75f));
        EXPECT_EQ(g_bound, std::vector<std::uint32_t>{r.part_handle(0)});
        EXPECT_EQ(work(s).spawn_point, 12) << "the death effect keeps the spawn context";
        const std::uint8_t channel = work(s).sound_channel[0];
        ASSERT_LT(channel, s0::kEffectSlotCount);
        EXPECT_EQ(effect_slot(channel).id, c.sound);
        EXPECT_EQ(r.part_kind(1), c.type == 5 ? s0::kPartModel : s0::kPartEmpty);
    }
}

TEST_F(DeathEffectTest, ItsSoundPlaysAgainWhileItPlays) {
    plant_list(0x801FC198, 501);
    const section03_test::SoundStage sound{mem};
    sound.effect_in_slot(0);
    effect_slot(0).id = 233;
    die(1, 1.0f);
    EXPECT_EQ(work(newest_of_kind(501)).sound_channel[0], 1);
    EXPECT_EQ(effect_slot(1).id, 233);
}

TEST_F(DeathEffectTest, TypeFiveHangsTwentyNodesOnItsSecondModelAndFlagsNode22) {
    const std::vector<std::uint16_t> values{0xFFF0, 505, 0xFFF1,         2,      kNodeModelItem, kModelItem,
                                            0xFFF2, 1,   kAnimationItem, 0xFFF5, 0xFFFF};
    for (std::size_t i = 0; i < values.size(); ++i) {
        mem.set_u16(0x801FC240 + 2 * static_cast<std::uint32_t>(i), values[i]);
    }
    die(5, 1.0f);
    const std::int32_t s = slot_of_kind(505);
    ASSERT_GE(s, 0);
    const std::uint32_t first = record(s).part_handle(0);
    const std::uint32_t second = record(s).part_handle(1);
    ASSERT_NE(second, 0u);
    for (std::int32_t id = 1; id < kNodes; ++id) {
        SCOPED_TRACE(id);
        const bool follows = id >= 2 && id <= 21;
        EXPECT_EQ(node(first, id).follow_model, follows ? second : 0u);
        EXPECT_EQ(node(first, id).follow_mesh, 0);
        EXPECT_EQ(node(first, id).hidden, id == 22 ? 1 : 0);
    }
}

TEST_F(DeathEffectTest, ATypeOutsideTheTableMakesNothing) {
    for (const std::int32_t type : {0, 9, -1}) {
        die(type, 1.0f);
    }
    for (std::int32_t s = kFirstWorldObjectSlot; s < kPoolSlots; ++s) {
        ASSERT_EQ(record(s).state, 0) << s;
    }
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
    const section03_test::SoundStage sound{mem};
    for (const std::uint32_t creator :
         {fn::velm_effect_create, fn::velm_effect_create_b, fn::velm_effect_create_c, fn::velm_effect_create_d,
          fn::velm_effect_create_e, fn::velm_effect_create_f, fn::velm_effect_spawn_d, fn::velm_s3_801E50C0}) {
        SCOPED_TRACE(creator);
        guest_return(&ctx, 0x1234);
        const std::uint32_t result = creator == fn::velm_s3_801E50C0 ? (die(1, 2.0f), 0u) : make(creator, 2.0f, 250);
        if (creator == fn::velm_effect_create_c || creator == fn::velm_effect_create_f) {
            EXPECT_EQ(result, 0u);
        }
    }
    for (std::int32_t s = kFirstWorldObjectSlot; s < kPoolSlots; ++s) {
        ASSERT_EQ(record(s).work, 0u) << s;
    }
    EXPECT_EQ(effect_slot(0).id, 0) << "no sound without an effect";
}

}  // namespace effect_creators_test
