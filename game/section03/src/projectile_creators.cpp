// The projectile creators. Every creator takes the same steps in the same order and differs only in
// its values, so each is its kind's values handed to those steps; the order matters to the game's
// heap, its resource references and the random generator.
#include "game/section03/projectile_creators.h"
#include "game/section03/pending.h"

#include "game/section00/functions.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "projectile_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/world_module.h"
#include "world_steps.h"

#include <cstdint>
#include <initializer_list>

using namespace game::section03;

namespace {

using namespace projectile_sprites;

constexpr std::uint32_t kSoundSlot = 0;
constexpr std::uint32_t kSoundParameter = 1;

enum ResourceKind : std::uint32_t { kModels = 1, kAnimations = 2, kResources3 = 3, kCollisionBoxes = 4 };

// n resources of one kind, ids first, first + stride, ...
struct Resources {
    ResourceKind kind;
    std::int16_t first;
    std::int16_t count = 1;
    std::int16_t stride = 1;
};

enum class Animation { kNone, kPlays, kHeld };

struct Parts {
    Animation animation = Animation::kNone;
    std::uint32_t sprite = 0;
};

// The points of the player's model the blasts of kinds 101 and 103 leave from.
constexpr std::int32_t kBlastPoint = 3;
constexpr std::int32_t kFlyingBlastPoint = 4;

// What a charged shot takes from the charge: the shadow factor, the probe size and the flag it
// hands on to its hit effect.
struct ChargeRow {
    float shadow_factor;
    std::int16_t probe_size;
    std::int16_t charged;
};
constexpr ChargeRow kChargedShot{1.5f, 20, 1};
constexpr ChargeRow kPlainShot{1.0f, 15, 0};

std::int32_t random_below(std::uint8_t* rdram, guest_context* ctx, std::int32_t n) {
    return GuestCall{rdram, ctx}.arg(n).call(velm_random_below).s_v0();
}

class Creation {
public:
    Creation(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address)
        : rdram_(rdram), ctx_(ctx), mem_(rdram), record(mem_, address), work(mem_, record.work) {}

    // A free slot made active with a fresh work block for `kind`, or 0 with nothing changed: when
    // the heap has no block left the slot is handed back free.
    static std::uint32_t begin(std::uint8_t* rdram, guest_context* ctx, std::int16_t kind) {
        const GuestMemory mem{rdram};
        const std::uint32_t slot = GuestCall{rdram, ctx}.call(velm_projectile_slot_find_free).v0();
        if (slot == 0) {
            return 0;
        }
        const velm_object_record record{mem, slot};
        record.state = velm_object_record::kActive;
        const std::uint32_t block = GuestCall{rdram, ctx}.arg(kObjectWorkSize).call(velm_heap_alloc).v0();
        record.work = block;
        if (block == 0) {
            record.state = velm_object_record::kFree;
            return 0;
        }
        GuestCall{rdram, ctx}.arg(block).call(velm_object_work_init);
        GuestCall{rdram, ctx}.arg(slot).arg(2).arg(0).arg(1).call(velm_object_set_rotation_axis_order);
        velm_object_work{mem, block}.kind = kind;
        return slot;
    }

    void load(std::initializer_list<Resources> lists) const {
        for (const Resources& r : lists) {
            GuestCall{rdram_, ctx_}.arg(record.address()).arg(r.kind).arg(r.count).call(velm_s0_8002E5D0);
            for (std::int16_t i = 0; i < r.count; ++i) {
                GuestCall{rdram_, ctx_}
                    .arg(record.address())
                    .arg(r.kind)
                    .arg(i)
                    .arg(0)
                    .arg(r.first + r.stride * i)
                    .call(velm_s0_8002E214);
            }
        }
    }

    void build(const Parts& parts) const {
        GuestCall{rdram_, ctx_}
            .arg(record.address())
            .arg(projectile_steps::kModelPart)
            .arg(0)
            .call(velm_object_part_create_model);
        if (parts.animation != Animation::kNone) {
            GuestCall{rdram_, ctx_}
                .arg(record.address())
                .arg(projectile_steps::kModelPart)
                .arg(0)
                .call(velm_object_part_set_animation);
        }
        if (parts.animation == Animation::kHeld) {
            GuestCall{rdram_, ctx_}
                .arg(record.address())
                .arg(projectile_steps::kModelPart)
                .arg(1)
                .call(velm_object_part_set_anim_hold);
        }
        if (parts.sprite != 0) {
            GuestCall{rdram_, ctx_}
                .arg(record.address())
                .arg(projectile_steps::kSpritePart)
                .arg(parts.sprite)
                .call(velm_object_part_start_sprite_anim);
        }
    }

    void scale(float s) const {
        record.scale_x = s;
        record.scale_y = s;
        record.scale_z = s;
    }

    // The start position, and the launch point the range tests measure from.
    void place(WorldPoint p) const {
        record.x = p.x;
        record.y = p.y;
        record.z = p.z;
        work.home_x = static_cast<std::int16_t>(guest_trunc_w(p.x));
        work.home_y = static_cast<std::int16_t>(guest_trunc_w(p.y));
        work.home_z = static_cast<std::int16_t>(guest_trunc_w(p.z));
        work.collision_box = 0;
    }

    void place_at(std::int32_t point) const {
        const GuestStackFrame frame(ctx_, 12);
        GuestCall{rdram_, ctx_}
            .arg(point)
            .arg(frame.local(0))
            .arg(frame.local(4))
            .arg(frame.local(8))
            .call(velm_s3_core_801CB708);
        place(WorldPoint{mem_.f32(frame.local(0)), mem_.f32(frame.local(4)), mem_.f32(frame.local(8))});
    }

    // The player's heading into the work block, and where the kind shows it, into the record.
    void face_player_heading(bool shown) const {
        work.heading = player().rotation_y;
        if (shown) {
            record.rotation_y = work.heading;
        }
    }
    void face_player_pitch() const {
        work.pitch = player().rotation_x;
        record.rotation_x = work.pitch;
    }

    void charge(const ChargeRow& row) const {
        work.shadow_size = row.shadow_factor;
        work.counter[0] = row.probe_size;
        work.counter[1] = row.charged;
    }

    void lock() const { GuestCall{rdram_, ctx_}.call(velm_player_projectile_lock_set); }

    void sound(std::int32_t effect) const {
        GuestCall{rdram_, ctx_}
            .arg(record.address())
            .arg(kSoundSlot)
            .arg(effect)
            .arg(kSoundParameter)
            .arg_float_bits(0.0f)
            .call(velm_object_play_sound);
    }

    // The preview learns of a launched shot: v0 1, the shot and its work block in s0 and s1 (or,
    // where `object_in_s1`, the other way round).
    void note_launch(std::uint32_t key, bool object_in_s1) const {
        NativeHookSite site{ctx_};
        site.v0 = 1;
        site.s0 = object_in_s1 ? work.address() : record.address();
        site.s1 = object_in_s1 ? record.address() : work.address();
        velm_native_preview_hook(rdram_, ctx_, key);
    }

    velm_object_record player() const { return player_record(mem_); }

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;

public:
    const velm_object_record record;
    const velm_object_work work;
};

// Runs a creator's own steps on a new projectile of `kind` and answers whether it was created.
template <typename Steps>
void create(std::uint8_t* rdram, guest_context* ctx, std::int16_t kind, Steps steps) {
    const std::uint32_t record = Creation::begin(rdram, ctx, kind);
    if (record == 0) {
        guest_return(ctx, 0);
        return;
    }
    steps(Creation{rdram, ctx, record});
    guest_return(ctx, 1);
}

WorldPoint point_argument(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    return WorldPoint{args.f12(), args.f14(), args.float_bits(2)};
}

bool charge_full(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_player_charge_full_get).v0() == 1;
}

// Kinds 101 and 103 leave from another point while the player flies.
std::int32_t blast_point(std::uint8_t* rdram) {
    return player_params(GuestMemory{rdram}).flight_mode != 0 ? kFlyingBlastPoint : kBlastPoint;
}

void shake_camera(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(0).arg(20).arg_float_bits(10.0f).call(velm_camera_shake_start);
}

}  // namespace

void velm_projectile_create_82(std::uint8_t* rdram, guest_context* ctx) {
    create(rdram, ctx, 82, [](const Creation& c) {
        c.load({{kModels, 516}, {kCollisionBoxes, 517}});
        c.build({});
        c.scale(1.0f);
        c.place_at(2);
        c.work.speed = 20.0f;
        c.face_player_heading(false);
        c.work.velocity_y = 20.0f;
        c.work.gravity = 4.0f;
        c.work.shadow_size = 1.0f;
        c.work.counter[0] = 0;
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.lock();
        c.sound(211);
    });
}

void velm_projectile_create_84(std::uint8_t* rdram, guest_context* ctx) {
    create(rdram, ctx, 84, [](const Creation& c) {
        c.load({{kModels, 530}, {kCollisionBoxes, 531}});
        c.build({});
        c.scale(2.0f);
        c.place_at(1);
        c.work.speed = 30.0f;
        c.face_player_heading(false);
        c.work.velocity_y = 24.0f;
        c.work.gravity = 4.0f;
        c.work.shadow_size = 0.5f;
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.lock();
        c.sound(211);
    });
}

void velm_projectile_create_86(std::uint8_t* rdram, guest_context* ctx) {
    create(rdram, ctx, 86, [](const Creation& c) {
        c.load({{kModels, 536}, {kCollisionBoxes, 537}});
        c.build({});
        c.scale(1.5f);
        c.place_at(0);
        c.work.speed = 25.0f;
        c.face_player_heading(false);
        c.work.pitch = 0.0f;
        // The homing shot's base pitch.
        c.work.value_float[4] = 0.0f;
        c.work.vertical_speed = 7.0f;
        c.work.shadow_size = 0.5f;
        c.work.counter[0] = 0;
        c.work.counter[1] = 0;
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.sound(213);
    });
}

void velm_projectile_create_88(std::uint8_t* rdram, guest_context* ctx) {
    const bool charged = charge_full(rdram, ctx);
    create(rdram, ctx, 88, [charged](const Creation& c) {
        c.load({{kModels, 540}, {kCollisionBoxes, 541}});
        c.build({});
        c.scale(charged ? 2.0f : 1.2f);
        c.place_at(1);
        c.work.speed = 20.0f;
        c.face_player_heading(false);
        c.work.velocity_y = 25.0f;
        c.work.gravity = 5.0f;
        c.charge(charged ? ChargeRow{1.5f, 15, 1} : ChargeRow{1.0f, 10, 0});
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.lock();
        c.sound(211);
    });
}

void velm_projectile_create_90(std::uint8_t* rdram, guest_context* ctx) {
    create(rdram, ctx, 90, [](const Creation& c) {
        c.load({{kModels, 547}, {kCollisionBoxes, 548}});
        c.build({});
        c.scale(0.2f);
        c.place_at(1);
        c.work.speed = 15.0f;
        c.face_player_heading(true);
        c.work.value_float[4] = 1.0f;
        c.work.counter[0] = 0;
        c.work.counter[1] = 0;
        c.work.shadow = 0;
        c.work.hit_flash = 1;
        c.lock();
        c.sound(294);
    });
}

void velm_projectile_create_91(std::uint8_t* rdram, guest_context* ctx) {
    create(rdram, ctx, 91, [](const Creation& c) {
        c.load({{kModels, 551}, {kCollisionBoxes, 552}});
        c.build({});
        c.scale(1.5f);
        c.place_at(0);
        c.work.speed = 30.0f;
        c.face_player_heading(true);
        c.work.shadow_size = 0.5f;
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.sound(216);
    });
}

void velm_projectile_create_93(std::uint8_t* rdram, guest_context* ctx) {
    const bool charged = charge_full(rdram, ctx);
    create(rdram, ctx, 93, [charged](const Creation& c) {
        if (charged) {
            c.load({{kModels, 560}, {kAnimations, 561}, {kCollisionBoxes, 562}});
        } else {
            c.load({{kModels, 557}, {kAnimations, 558}, {kCollisionBoxes, 559}});
        }
        c.build({Animation::kPlays});
        c.scale(1.5f);
        c.place_at(0);
        c.work.speed = 27.0f;
        c.face_player_heading(true);
        c.charge(charged ? kChargedShot : kPlainShot);
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.sound(217);
    });
}

void velm_projectile_create_95(std::uint8_t* rdram, guest_context* ctx) {
    const bool charged = charge_full(rdram, ctx);
    create(rdram, ctx, 95, [charged](const Creation& c) {
        if (charged) {
            c.load({{kModels, 579}, {kAnimations, 581}, {kCollisionBoxes, 591}, {kResources3, 582, 4}});
        } else {
            c.load({{kModels, 579}, {kAnimations, 580}, {kCollisionBoxes, 590}, {kResources3, 582, 4}});
        }
        c.build({Animation::kPlays, kSprite95});
        c.scale(charged ? 2.0f : 1.5f);
        c.place_at(0);
        c.work.speed = 27.0f;
        c.face_player_heading(true);
        c.charge(charged ? kChargedShot : kPlainShot);
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.sound(218);
    });
}

void velm_projectile_create_97(std::uint8_t* rdram, guest_context* ctx) {
    create(rdram, ctx, 97, [](const Creation& c) {
        c.load({{kModels, 593}, {kCollisionBoxes, 594}});
        c.build({});
        c.scale(1.5f);
        c.place_at(0);
        c.work.speed = 24.0f;
        c.face_player_heading(true);
        c.face_player_pitch();
        c.work.shadow_size = 0.5f;
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.sound(219);
    });
}

void velm_projectile_create_99(std::uint8_t* rdram, guest_context* ctx) {
    const bool charged = charge_full(rdram, ctx);
    create(rdram, ctx, 99, [charged](const Creation& c) {
        if (charged) {
            c.load({{kModels, 599}, {kAnimations, 601}, {kCollisionBoxes, 603}, {kResources3, 582, 4}});
        } else {
            c.load({{kModels, 599}, {kAnimations, 600}, {kCollisionBoxes, 602}, {kResources3, 582, 4}});
        }
        c.build({Animation::kPlays, kSprite99});
        c.scale(1.5f);
        c.place_at(0);
        c.work.speed = 24.0f;
        c.face_player_heading(true);
        c.face_player_pitch();
        c.charge(charged ? kChargedShot : kPlainShot);
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.sound(220);
    });
}

namespace {

// Kinds 101 and 103: a slow blast from the hand, or from above it while the player flies, with a
// camera shake.
void create_blast(std::uint8_t* rdram, guest_context* ctx, std::int16_t kind, std::initializer_list<Resources> lists,
                  std::uint32_t sprite, float scale, std::uint32_t site) {
    const std::int32_t point = blast_point(rdram);
    create(rdram, ctx, kind, [&](const Creation& c) {
        c.load(lists);
        c.build({Animation::kPlays, sprite});
        c.scale(scale);
        c.place_at(point);
        c.work.speed = 5.0f;
        c.face_player_heading(true);
        c.work.counter[0] = 18;
        c.work.counter[1] = 5;
        c.work.counter[2] = point == kFlyingBlastPoint ? 1 : 0;
        c.work.value_float[4] = 1.0f;
        c.work.shadow = 0;
        c.work.hit_flash = 1;
        shake_camera(rdram, ctx);
        c.sound(221);
        c.note_launch(site, false);
    });
}

}  // namespace

void velm_projectile_create_101(std::uint8_t* rdram, guest_context* ctx) {
    create_blast(rdram, ctx, 101, {{kModels, 609}, {kAnimations, 610}, {kResources3, 611, 4}, {kCollisionBoxes, 615}},
                 kSprite101, 1.5f, site::kLaunch101Site);
}

void velm_projectile_create_103(std::uint8_t* rdram, guest_context* ctx) {
    create_blast(rdram, ctx, 103, {{kModels, 623}, {kAnimations, 624}, {kResources3, 625, 4}, {kCollisionBoxes, 629}},
                 kSprite103, 1.0f, site::kLaunch103Site);
}

// The reaching grab takes its place before its model, and knows its reach from the model's
// animation length.
void velm_projectile_create_105(std::uint8_t* rdram, guest_context* ctx) {
    create(rdram, ctx, 105, [rdram, ctx](const Creation& c) {
        c.load({{kModels, 634}, {kAnimations, 635}, {kCollisionBoxes, 636}});
        c.place_at(2);
        c.build({Animation::kPlays});
        c.scale(1.0f);
        c.face_player_heading(true);
        c.work.counter[0] = 0;
        c.work.counter[1] = 0;
        c.work.counter[2] = 0;
        const float length = GuestCall{rdram, ctx}
                                 .arg(c.record.address())
                                 .arg(projectile_steps::kModelPart)
                                 .call(velm_object_part_get_anim_length)
                                 .f0();
        c.work.counter[3] = static_cast<std::int16_t>(guest_trunc_w(length));
        c.work.value[0] = 0;
        c.work.shadow = 0;
        c.work.hit_flash = 1;
        c.lock();
        c.sound(222);
        c.note_launch(site::kLaunch105Site, true);
    });
}

void velm_projectile_create_107(std::uint8_t* rdram, guest_context* ctx) {
    const bool charged = charge_full(rdram, ctx);
    create(rdram, ctx, 107, [charged](const Creation& c) {
        if (charged) {
            c.load({{kModels, 661}, {kAnimations, 662, 2}, {kCollisionBoxes, 677}, {kResources3, 664, 4}});
        } else {
            c.load({{kModels, 658}, {kAnimations, 659, 2}, {kCollisionBoxes, 676}, {kResources3, 664, 4}});
        }
        c.build({Animation::kHeld, kSprite107});
        c.scale(1.0f);
        c.place_at(0);
        c.work.speed = 25.0f;
        c.face_player_heading(true);
        c.charge(charged ? kChargedShot : kPlainShot);
        c.work.shadow = 1;
        c.work.hit_flash = 1;
        c.sound(218);
    });
}

void velm_projectile_create_83(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    create(rdram, ctx, 83, [p](const Creation& c) {
        c.load({{kModels, 518, 4, 3}, {kAnimations, 519, 4, 3}, {kCollisionBoxes, 520, 4, 3}});
        c.build({Animation::kPlays});
        c.scale(1.0f);
        c.place(p);
        c.work.velocity_y = 10.0f;
        c.work.gravity = 0.5f;
        c.work.value_float[4] = 0.8f;
        c.work.counter[0] = 0;
        c.work.shadow = 0;
        c.work.hit_flash = 1;
        c.sound(210);
    });
}

void velm_projectile_create_85(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    create(rdram, ctx, 85, [p](const Creation& c) {
        c.load({{kModels, 532}, {kAnimations, 533}, {kCollisionBoxes, 534}});
        c.build({Animation::kPlays});
        c.scale(0.05f);
        c.place(p);
        c.work.value_float[4] = 0.5f;
        c.work.shadow = 0;
        c.work.hit_flash = 1;
        c.sound(210);
    });
}

void velm_projectile_create_87(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    create(rdram, ctx, 87, [p](const Creation& c) {
        c.load({{kModels, 538}});
        c.build({});
        c.scale(0.1f);
        c.place(p);
        c.work.value_float[4] = 1.0f;
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}

// A member of a chain of blasts: after the first generation each lands at a random distance and
// angle from the chain's origin, the angle growing with the generation.
void velm_projectile_create_89(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const WorldPoint origin = point_argument(rdram, ctx);
    const std::int32_t generation = args.s32(3);
    const std::int32_t chained = args.s32(4);
    create(rdram, ctx, 89, [&](const Creation& c) {
        c.load({{kModels, 542}, {kAnimations, 543}, {kResources3, 1271, 16}, {kCollisionBoxes, 544}});
        c.build({Animation::kPlays, kSprite89});
        c.scale(1.0f);
        c.work.value_float[4] = origin.x;
        c.work.value_float[5] = origin.z;
        c.work.counter[1] = static_cast<std::int16_t>(chained);
        WorldPoint p = origin;
        if (chained == 1 && generation != 0) {
            const auto angle = static_cast<std::int16_t>((random_below(rdram, ctx, -20) + 90) * generation);
            const std::int32_t distance = random_below(rdram, ctx, -25) + 100;
            const GuestMemory mem{rdram};
            const auto radians =
                static_cast<float>(static_cast<double>(static_cast<float>(angle)) * mem.f64(kChainPlacementRadians));
            const float s = GuestCall{rdram, ctx}.f12(radians).call(velm_sinf).f0();
            p.x = p.x + s * static_cast<float>(distance);
            const float co = GuestCall{rdram, ctx}.f12(radians).call(velm_cosf).f0();
            p.z = p.z + co * static_cast<float>(distance);
        }
        c.place(p);
        c.work.counter[0] = static_cast<std::int16_t>(random_below(rdram, ctx, 10));
        c.work.counter[2] = static_cast<std::int16_t>(generation);
        c.work.shadow = 0;
        c.work.hit_flash = 1;
        c.sound(214);
    });
}

void velm_projectile_create_92(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    create(rdram, ctx, 92, [p](const Creation& c) {
        c.load({{kModels, 553}, {kAnimations, 554}});
        c.build({Animation::kPlays});
        c.scale(1.0f);
        c.place(p);
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}

void velm_projectile_create_94(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    const bool charged = GuestArgs{rdram, ctx}.s32(3) != 0;
    create(rdram, ctx, 94, [p, charged](const Creation& c) {
        c.load({{kModels, static_cast<std::int16_t>(charged ? 566 : 564)},
                {kAnimations, static_cast<std::int16_t>(charged ? 567 : 565)},
                {kResources3, 568, 8}});
        c.build({Animation::kPlays, kSprite94});
        c.scale(1.0f);
        c.place(p);
        c.face_player_heading(true);
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}

void velm_projectile_create_96(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    const std::int32_t flag = GuestArgs{rdram, ctx}.s32(3);
    create(rdram, ctx, 96, [p, flag](const Creation& c) {
        c.load({{kModels, static_cast<std::int16_t>(flag != 0 ? 588 : 586)},
                {kAnimations, static_cast<std::int16_t>(flag != 0 ? 589 : 587)}});
        c.build({Animation::kPlays});
        c.scale(flag == 1 ? 1.7f : 1.0f);
        c.place(p);
        c.face_player_heading(true);
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}

void velm_projectile_create_98(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    create(rdram, ctx, 98, [p](const Creation& c) {
        c.load({{kModels, 595}, {kAnimations, 596}});
        c.build({Animation::kPlays});
        c.scale(1.0f);
        c.place(p);
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}

void velm_projectile_create_100(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    const bool charged = GuestArgs{rdram, ctx}.s32(3) != 0;
    create(rdram, ctx, 100, [p, charged](const Creation& c) {
        c.load(
            {{kModels, 604}, {kAnimations, static_cast<std::int16_t>(charged ? 606 : 605)}, {kResources3, 1271, 16}});
        c.build({Animation::kPlays, kSprite100});
        c.scale(1.0f);
        c.place(p);
        c.face_player_heading(true);
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}

namespace {

// Kinds 102 and 104: a hit effect turned to the heading it is given.
void create_turned_effect(std::uint8_t* rdram, guest_context* ctx, std::int16_t kind,
                          std::initializer_list<Resources> lists, float scale) {
    const WorldPoint p = point_argument(rdram, ctx);
    const float heading = GuestArgs{rdram, ctx}.float_bits(3);
    create(rdram, ctx, kind, [&](const Creation& c) {
        c.load(lists);
        c.build({Animation::kPlays});
        c.scale(scale);
        c.place(p);
        c.record.rotation_y = heading;
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}

}  // namespace

void velm_projectile_create_102(std::uint8_t* rdram, guest_context* ctx) {
    create_turned_effect(rdram, ctx, 102, {{kModels, 616}, {kAnimations, 617}}, 2.5f);
}

void velm_projectile_create_104(std::uint8_t* rdram, guest_context* ctx) {
    create_turned_effect(rdram, ctx, 104, {{kModels, 630}, {kAnimations, 631}}, 1.0f);
}

void velm_projectile_create_106(std::uint8_t* rdram, guest_context* ctx) {
    const WorldPoint p = point_argument(rdram, ctx);
    create(rdram, ctx, 106, [p](const Creation& c) {
        c.load({{kModels, 637}, {kAnimations, 638}});
        c.build({Animation::kPlays});
        c.scale(1.0f);
        c.place(p);
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}

void velm_projectile_create_108(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const WorldPoint p = point_argument(rdram, ctx);
    const float heading = args.float_bits(3);
    const bool charged = args.s32(4) != 0;
    create(rdram, ctx, 108, [p, heading, charged](const Creation& c) {
        c.load({{kModels, static_cast<std::int16_t>(charged ? 670 : 668)},
                {kAnimations, static_cast<std::int16_t>(charged ? 671 : 669)},
                {kResources3, 672, 4}});
        c.build({Animation::kPlays, kSprite108});
        c.scale(1.0f);
        c.place(p);
        c.record.rotation_y = heading;
        c.work.heading = heading;
        c.work.shadow = 0;
        c.work.hit_flash = 0;
    });
}
