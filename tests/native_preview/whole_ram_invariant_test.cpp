// The preview never leaks a value of its slices into the game's logic: the synthetic world with
// random objects runs its game ticks at 30 Hz with the preview presenting at 144 Hz and the real
// hooks installed, the ticks coming early or late by up to a few milliseconds, and after every game
// tick its guest RAM equals, byte for byte, that of the same ticks run with the preview's slots
// empty, the objects and projectiles it drives included, and the player's motion and the camera's
// turn, which only its slices run, too. Both worlds live in guest RAM mapped as the runtime maps
// it, so a stray access faults.
#include "guest_ram_difference.h"
#include "world_on_one_clock.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section01/game_state.h"
#include "game/section03/pickup_collection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace preview_test {
namespace whole_ram_invariant_test {

// One run: the world's seed, how early or late a tick comes at most, and the ticks it plays.
struct JitteredRun {
    std::uint32_t seed;
    std::int64_t most_late_ms;
    int ticks;
};

class WholeRamInvariant : public WorldOnOneClock, public ::testing::WithParamInterface<JitteredRun> {
protected:
    enum class Category {
        kOwn,
        kDriven,
        kFrozen,
        kFading,
        kStill,
        kHoverPickup,
        kRestingPickup,
        kShrinkingPickup,
        kSpinningPickup,
        kRisingPickup,
        kRevealingPickup,
        kScatteringPickup,
        kRingPickup,
        kFallingPickup,
        kFlash,
        kCollectedPickup,
        // Not drawn at random: planted with the flash that carries it.
        kAttachedPickup,
        kDrivenProjectile
    };
    struct Planted {
        std::uint32_t object;
        Category category;
    };

    // Pickup kinds with their descriptors' per-frame and contact routines, as the game's kind table
    // holds them.
    struct PickupKind {
        std::int16_t kind;
        std::uint32_t routine;
        std::uint32_t contact;
    };
    static constexpr PickupKind kPickupKinds[] = {
        {111, 0x801EC938, 0x801EC91C}, {112, 0x801EC994, 0x801EC978}, {115, 0x801EC8DC, 0x801EC8C0}};

    // A projectile kind with the routine the preview expects of it, and one whose table word names
    // another routine, which the preview leaves to the game's own pass.
    // The flash's kind and its descriptor's contact routine.
    static constexpr std::int16_t kFlashKind = 130;
    static constexpr std::uint32_t kFlashContact = 0x801ED4A4;
    static constexpr std::int16_t kDrivenProjectileKind = 84;
    static constexpr std::uint32_t kDrivenProjectileRoutine = 0x801CC5D4;
    static constexpr std::int16_t kOwnProjectileKind = 86;
    static constexpr std::uint32_t kOwnProjectileRoutine = 0x801E6F80;
    static constexpr std::uint32_t kProjectileWork = 0x80390000;
    static constexpr std::uint32_t kProjectileModel = 0x803A0000;
    static constexpr std::uint32_t kStackTop = 0x803F0000;

    static constexpr std::uint32_t kObjects = 64;
    static constexpr std::uint32_t kProjectiles = 8;
    static constexpr std::int64_t kPresentationHz = 144;
    static constexpr std::int64_t kGameHz = 30;

    WholeRamInvariant() {
        driver.objects = [this](std::uint8_t* rdram, guest_context* c) {
            native_passes += preview_state().objects_pass ? 1 : 0;
            world.objects_update(rdram, c);
        };
        test_support::add_guest_function(SyntheticWorld::kOwnRoutine, SyntheticWorld::own_routine);
        test_support::add_guest_function(kOwnProjectileRoutine, SyntheticWorld::projectile_routine);
        test_support::add_guest_function(s3::fn::velm_object_wander_step, SyntheticWorld::wander_step);
        test_support::add_guest_function(s3::fn::velm_pickup_state_carried, SyntheticWorld::carried_step);
        test_support::add_guest_function(s3::fn::velm_object_fall_and_land, SyntheticWorld::fall_and_land);
        test_support::add_guest_function(s3::fn::velm_burst_piece_update, SyntheticWorld::flash_routine);
        test_support::add_guest_function(s3::fn::velm_object_set_scale, SyntheticWorld::set_scale);
        test_support::add_guest_function(s3::fn::velm_object_destroy_with_drop, SyntheticWorld::destroy_with_drop);
        // The game's stack, which the preview's scatter forecast saves and puts back around its run.
        ctx.r[reg::sp] = off_ctx.r[reg::sp] = guest_sext32(kStackTop);
        // The game's angle sum and sine, which the preview's reveal runs on a copy of the registers.
        test_support::add_guest_function(s0::fn::velm_angle_add_wrap360, [](std::uint8_t*, guest_context* c) {
            const float sum = guest_fpr_s(c, 12) + guest_fpr_s(c, 14);
            guest_set_fpr_s(c, 0, sum >= 360.0f ? sum - 360.0f : sum);
        });
        test_support::add_guest_function(s0::fn::velm_sinf, [](std::uint8_t*, guest_context* c) {
            guest_set_fpr_s(c, 0, std::sin(guest_fpr_s(c, 12)));
        });
        test_support::add_guest_function(s0::fn::velm_cosf, [](std::uint8_t*, guest_context* c) {
            guest_set_fpr_s(c, 0, std::cos(guest_fpr_s(c, 12)));
        });
        test_support::add_guest_function(kDrivenProjectileRoutine, SyntheticWorld::projectile_routine);
        for (const PickupKind& pickup : kPickupKinds) {
            test_support::add_guest_function(pickup.routine, SyntheticWorld::pickup_routine);
        }
    }
    // Random objects in random slots, each of a category by its kind and work bytes: moved by the
    // game once a tick (the preview does not drive their kinds), driven by the preview, frozen,
    // fading in or out, without a per-frame routine, and pickups in each of their states; and random
    // projectiles, driven by the preview or left to the game's pass.
    void plant_objects(std::uint32_t seed) {
        std::mt19937 random{seed};
        const GuestMemory mem = ram.mem();
        std::vector<std::uint32_t> slots(s3::kPoolSlots - s3::kFirstWorldObjectSlot);
        for (std::uint32_t i = 0; i < slots.size(); ++i) {
            slots[i] = i;
        }
        // The engine's numbers are the same on every host, and so is what is made of them here (the
        // library's shuffle and distributions may differ between hosts).
        for (std::uint32_t i = static_cast<std::uint32_t>(slots.size()) - 1; i > 0; --i) {
            std::swap(slots[i], slots[random() % (i + 1)]);
        }
        const auto quarter = [&](int low, int high) {
            const auto span = static_cast<std::uint32_t>(high - low + 1);
            return static_cast<float>(low + static_cast<int>(random() % span)) * 0.25f;
        };
        std::size_t spare = kObjects;
        constexpr std::int16_t kDrivenKinds[] = {0, 1, 2, 3, 4, 5, 8, 10, 11, 12, 23, 82, 90, 99, 108};
        for (std::uint32_t n = 0; n < kObjects; ++n) {
            const auto category = static_cast<Category>(random() % 16);
            const bool pickup = category == Category::kHoverPickup || category == Category::kRestingPickup ||
                                category == Category::kShrinkingPickup || category == Category::kSpinningPickup ||
                                category == Category::kRisingPickup || category == Category::kRevealingPickup ||
                                category == Category::kScatteringPickup || category == Category::kRingPickup ||
                                category == Category::kFallingPickup || category == Category::kCollectedPickup;
            const PickupKind& pickup_kind = kPickupKinds[random() % std::size(kPickupKinds)];
            std::int16_t kind = static_cast<std::int16_t>(40 + random() % 20);
            std::uint32_t routine = SyntheticWorld::kOwnRoutine;
            if (category == Category::kFlash) {
                kind = kFlashKind;
                routine = s3::fn::velm_burst_piece_update;
                mem.set_u32(s3::object_kind_address(kind) + 8, kFlashContact);
            } else if (category == Category::kDriven) {
                kind = kDrivenKinds[random() % std::size(kDrivenKinds)];
                routine = SyntheticWorld::kCommonRoutine;
            } else if (pickup) {
                kind = pickup_kind.kind;
                routine = pickup_kind.routine;
                mem.set_u32(s3::object_kind_address(kind) + 8, pickup_kind.contact);
            }
            const std::uint32_t object = make_object(slots[n], kind, routine);
            const game::section00::velm_object_record record{mem, object};
            const s3::velm_object_work work{mem, record.work};
            record.x = quarter(-4000, 4000);
            record.y = quarter(0, 800);
            record.z = quarter(-4000, 4000);
            record.rotation_y = quarter(0, 1439);
            work.heading = quarter(-24, 24);
            work.counter[0] = static_cast<std::int16_t>(random() % 7);
            if (category == Category::kShrinkingPickup) {
                // Set up, sinking by one a tick while its scale steps down, never below its end in
                // the ticks run.
                record.state = SyntheticWorld::kPickupShrinking;
                work.first_call = 1;
                work.velocity_y = -1.0f;
                const float scale = quarter(24, 32);
                record.scale_x = record.scale_y = record.scale_z = scale;
                work.shadow_size = scale;
            } else if (category == Category::kScatteringPickup) {
                // Set up, its count part of the way down: it comes to rest in the ticks run.
                record.state = SyntheticWorld::kPickupScattering;
                work.first_call = 1;
                work.parent = s3::kNoSlot;
                work.counter[0] = 0;
                work.speed = static_cast<float>(2 * (1 + random() % 10));
                work.velocity_x = work.speed * 0.5f;
                work.velocity_z = work.speed * -0.25f;
            } else if (category == Category::kRevealingPickup) {
                // Set up, its angle part of the way through the reveal.
                record.state = SyntheticWorld::kPickupRevealing;
                work.first_call = 1;
                work.counter[0] = static_cast<std::int16_t>(5 * (random() % 12));
            } else if (category == Category::kRisingPickup) {
                // Set up, climbing by five a tick to the top, which some reach in the ticks run.
                record.state = SyntheticWorld::kPickupRising;
                work.first_call = 1;
                work.velocity_y = 5.0f;
                work.counter[0] = 0;
                record.y = quarter(600, 1000);
                const float scale = quarter(4, 8);
                record.scale_x = record.scale_y = record.scale_z = scale;
                work.shadow_size = scale;
            } else if (category == Category::kSpinningPickup) {
                // Set up, turning by its rate, which climbs but stays below the spin's top in the
                // ticks run.
                record.state = SyntheticWorld::kPickupSpinning;
                work.first_call = 1;
                work.target_scale = quarter(4, 20);
                mem.set_f32(record.work + 0x5C, 1.0f);  // its part's scale, whole
            } else if (category == Category::kFlash) {
                // Flying, some still rising and growing and some sinking and shrinking their part,
                // each ending in the ticks run.
                record.state = SyntheticWorld::kFlashFlying;
                work.first_call = 1;
                work.counter[0] = static_cast<std::int16_t>(random() % 360);
                work.home_x = static_cast<std::int16_t>(static_cast<int>(random() % 2001) - 1000);
                work.home_z = static_cast<std::int16_t>(static_cast<int>(random() % 2001) - 1000);
                work.velocity_y = quarter(-20, 176);
                work.gravity = 4.0f;
                mem.set_f32(record.work + 0x58, quarter(2, 4));     // its part's scale
                mem.set_f32(record.work + 0x5C, quarter(40, 120));  // its orbit's radius
                record.scale_x = record.scale_y = record.scale_z = quarter(4, 6);
            } else if (category == Category::kCollectedPickup) {
                // Collected, jumping up or at the top of its jump shrinking its part; each ends in
                // the ticks run.
                record.state = SyntheticWorld::kPickupCollected;
                work.first_call = 1;
                work.velocity_y = quarter(0, 160);
                work.gravity = 4.0f;
                mem.set_f32(record.work + 0x58, quarter(2, 4));  // its part's scale
                record.y = quarter(400, 2000);
            } else if (category == Category::kFallingPickup) {
                // Released from its carrier some ticks ago, falling by its gravity; it lands and
                // comes to rest in the ticks run.
                record.state = SyntheticWorld::kPickupCarried;
                work.first_call = 1;
                work.parent = s3::kNoSlot;
                work.counter[0] = 1;
                work.gravity = SyntheticWorld::kReleaseGravity;
                work.velocity_y = -quarter(0, 160);
                record.y = quarter(400, 8000);
            } else if (category == Category::kRingPickup) {
                // Set up, in flight to the ring or on it, its home and its target its work's words;
                // the ring's end lies within the ticks run for all of them.
                record.state = SyntheticWorld::kPickupRing;
                work.first_call = 1;
                work.parent = s3::kNoSlot;
                work.counter[0] = static_cast<std::int16_t>(random() % 2);
                work.counter[1] = static_cast<std::int16_t>(work.counter[0] == 0 ? 5 * (random() % 18) : random() % 60);
                mem.set_s16(record.work + 0x44, static_cast<std::int16_t>(60 + random() % 300));
                work.home_x = static_cast<std::int16_t>(static_cast<int>(random() % 4001) - 2000);
                work.home_y = static_cast<std::int16_t>(100 + random() % 500);
                record.scale_x = record.scale_y = record.scale_z = 2.0f;
            } else if (category != Category::kRestingPickup) {
                work.velocity_x = quarter(-40, 40);
                work.velocity_y = quarter(-20, 20);
                work.velocity_z = quarter(-40, 40);
            }
            if (category == Category::kFrozen) {
                work.frozen = s3::kFrozen;
            } else if (category == Category::kFading) {
                work.grow_mode = random() % 2 == 0 ? s3::kGrowIn : s3::kShrinkOut;
                work.grow_scale = quarter(0, 4) * 0.25f;
            } else if (category == Category::kStill) {
                work.per_frame_off = 1;
            } else if (category == Category::kHoverPickup) {
                // Hovering: set up, no parent, moving by its velocity, some fading in or out.
                work.first_call = 1;
                work.parent = s3::kNoSlot;
                work.grow_mode = static_cast<std::int8_t>(random() % 3);
                work.grow_scale = quarter(0, 4) * 0.25f;
            } else if (category == Category::kRestingPickup) {
                work.parent = 0;
            }
            planted.push_back({object, category});
            if (category == Category::kFlash && random() % 2 == 0) {
                plant_attached_pickup(slots, spare, slots[n], random);
            }
        }
        s3::velm_projectile_kind_table{mem, kDrivenProjectileKind}.routine = kDrivenProjectileRoutine;
        s3::velm_projectile_kind_table{mem, kOwnProjectileKind}.routine = kOwnProjectileRoutine;
        for (std::uint32_t n = 0; n < kProjectiles; ++n) {
            const bool driven = random() % 2 == 0;
            const std::uint32_t slot = s3::kProjectileSlotsBegin + 2 * n + random() % 2;
            const game::section00::velm_object_record record{mem, pool_record(slot)};
            const std::uint32_t work_address = kProjectileWork + 0x100 * n;
            const s3::velm_object_work work{mem, work_address};
            record.state = 1;
            record.work = work_address;
            mem.set_u32(record.address() + 0x74, kProjectileModel + 0x100 * n);
            register_model(kProjectileModel + 0x100 * n, 900 + n);
            work.kind = driven ? kDrivenProjectileKind : kOwnProjectileKind;
            record.x = quarter(-400, 400);
            record.y = quarter(0, 400);
            record.z = quarter(-400, 400);
            work.velocity_x = quarter(-60, 60);
            work.velocity_y = quarter(-8, 8);
            work.velocity_z = quarter(-60, 60);
            planted.push_back({record.address(), driven ? Category::kDrivenProjectile : Category::kOwn});
        }
        mem.set_f64(SyntheticWorld::kGrowStep, 0.0625);
        mem.set_f64(SyntheticWorld::kShrinkStep, 0.00390625);
        mem.set_f64(SyntheticWorld::kSpinAcceleration, 0.015625);
        mem.set_f64(SyntheticWorld::kRevealRadians, std::numbers::pi / 180.0);
        mem.set_f64(SyntheticWorld::kCollectedShrinkStep, 0.015625);
        mem.set_f64(SyntheticWorld::kCollectedEndScale, 0.0625);
        mem.set_f64(SyntheticWorld::kFlashRadians, std::numbers::pi / 180.0);
        mem.set_f64(SyntheticWorld::kFlashShrinkStep, 0.0078125);
        mem.set_f64(SyntheticWorld::kFlashEndScale, 0.0625);
        mem.set_f64(SyntheticWorld::kFlashGrowth, 0.0625);
        mem.set_f64(SyntheticWorld::kFlashPartGrowth, 0.046875);
        mem.set_f64(SyntheticWorld::kRingFlightRadians, std::numbers::pi / 180.0);
        mem.set_f64(SyntheticWorld::kRingCircleRadians, std::numbers::pi / 360.0);
        const s3::velm_object_work player_work{mem, kPlayerWork};
        player_work.gravity = 0.75f;
        player_work.speed = 1.0f;
        // The character's top speed caps the preview's drive: the player speeds up to the synthetic
        // drive's target of 6 a tick.
        game::section01::velm_character_record{mem, kCharacterRecord}.top_speed = 6;
    }

    // A pickup a flash carries, hanging below it: in a free slot after the flash's, as the game
    // links a carried pickup only to a parent updated before it.
    void plant_attached_pickup(std::vector<std::uint32_t>& slots, std::size_t& spare, std::uint32_t parent_slot,
                               std::mt19937& random) {
        const GuestMemory mem = ram.mem();
        std::size_t free = spare;
        while (slots[free] <= parent_slot) {
            ++free;
        }
        std::swap(slots[free], slots[spare]);
        const PickupKind& pickup_kind = kPickupKinds[random() % std::size(kPickupKinds)];
        mem.set_u32(s3::object_kind_address(pickup_kind.kind) + 8, pickup_kind.contact);
        const std::uint32_t object = make_object(slots[spare++], pickup_kind.kind, pickup_kind.routine);
        const game::section00::velm_object_record record{mem, object};
        const s3::velm_object_work work{mem, record.work};
        record.state = SyntheticWorld::kPickupCarried;
        work.first_call = 1;
        work.parent = static_cast<std::int16_t>(s3::kFirstWorldObjectSlot + parent_slot);
        record.rotation_y = static_cast<float>(random() % 360);
        planted.push_back({object, Category::kAttachedPickup});
    }

    // A pickup at rest in state 1 that does not hover, as the game's own run has it now.
    static bool resting_pickup(const GuestMemory& truth, std::uint32_t object) {
        if (truth.s32(object + 0x94) != SyntheticWorld::kPickupResting) {
            return false;
        }
        const std::uint32_t work = truth.u32(object + 0x98);
        const std::int16_t kind = truth.s16(work + 0x20);
        const bool hovering = truth.s16(work + 0x7C) == s3::kNoSlot && truth.u8(work + 0x28) == 1;
        return kind >= 111 && kind <= 128 && !hovering;
    }

    // What the preview owns: the yaw of a resting pickup it supports, which turns only in the
    // native pass (the game's own pass skips it while its identity is current). The player and the
    // camera, which only the slices run while the preview drives them, stand where the game's own
    // ticks leave them.
    std::vector<OwnedRange> owned_ranges(const GuestMemory& truth) const {
        std::vector<OwnedRange> owned;
        for (const Planted& p : planted) {
            if (resting_pickup(truth, p.object)) {
                owned.push_back({p.object + 0x10, p.object + 0x14, "a resting pickup's yaw"});
            }
        }
        std::ranges::sort(owned, {}, &OwnedRange::begin);
        return owned;
    }

    static std::int64_t at(std::int64_t index, std::int64_t hz) { return kStart + index * kSecond / hz; }
    // The retrace and the thread that runs the game's tick come a little early or late: up to
    // `most_ms`.
    static std::int64_t jitter(std::mt19937& random, std::int64_t most_ms) {
        const std::int64_t most = most_ms * 1'000'000;
        return static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(2 * most + 1)) - most;
    }

    // The game's tick on both worlds: with the preview's hooks in their slots, then with them empty.
    void game_tick(std::int64_t now) {
        clock() = now;
        world.world_main_update(ram.rdram(), &ctx);
        uninstall_gameplay_preview_hooks();
        world.world_main_update(off.rdram(), &off_ctx);
        install_gameplay_preview_hooks();
    }

    // Between two ticks the game releases objects and spawns others into their slots, as its own
    // update does: every 50 ticks a hovering pickup goes, and two ticks later a new one takes its
    // slot, its model loaded anew (a new registration serial), in both worlds alike.
    void release_and_spawn(int tick, std::mt19937& random) {
        std::vector<std::uint32_t> hovering;
        for (const Planted& p : planted) {
            if (p.category == Category::kHoverPickup) {
                hovering.push_back(p.object);
            }
        }
        const int phase = tick % 50;
        if (hovering.empty() || (phase != 0 && phase != 2)) {
            return;
        }
        const std::uint32_t object = hovering[static_cast<std::size_t>(tick / 50) % hovering.size()];
        const std::int32_t state = phase == 0 ? 0 : 1;
        const float x = static_cast<float>(random() % 4000) * 0.5f;
        const float vx = static_cast<float>(random() % 40) * 0.25f - 5.0f;
        for (const GuestMemory mem : {ram.mem(), off.mem()}) {
            mem.set_s32(object + 0x94, state);
            if (state != 0) {
                mem.set_f32(object + 0x9C, x);
                mem.set_f32(mem.u32(object + 0x98) + 0x10, vx);
            }
        }
        if (state != 0) {
            register_model(ram.mem().u32(object + 0x74), 5000 + static_cast<std::uint64_t>(tick));
        }
    }

    test_support::GuestRam off;
    guest_context off_ctx{};
    std::vector<Planted> planted;
    int native_passes = 0;
};

TEST_P(WholeRamInvariant, EveryGameTickLeavesGuestRamAsThePreviewOffRunDoes) {
    const JitteredRun run = GetParam();
    plant_objects(run.seed);
    std::mt19937 late{run.seed + 1};
    std::mt19937 spawns{run.seed + 2};
    std::memcpy(off.rdram(), ram.rdram(), kGuestRdramSize);
    begin(2, kStart);

    std::int64_t frame = 1;
    // Before one tick in eight (a sample, to keep the run short), whether the slices had left
    // values outside what the preview owns, which the tick then had to settle.
    constexpr int kSampleEvery = 8;
    int ticks_settled = 0;
    for (int tick = 1; tick <= run.ticks; ++tick) {
        const std::int64_t tick_time = at(tick, kGameHz) + jitter(late, run.most_late_ms);
        for (; at(frame, kPresentationHz) < tick_time; ++frame) {
            present(at(frame, kPresentationHz));
        }
        if (tick % kSampleEvery == 0 && first_difference(ram.rdram(), off.rdram(), owned_ranges(off.mem()))) {
            ++ticks_settled;
        }
        game_tick(tick_time);
        release_and_spawn(tick, spawns);
        const auto differs = first_difference(ram.rdram(), off.rdram(), owned_ranges(off.mem()));
        ASSERT_FALSE(differs.has_value())
            << "after game tick " << tick << " guest word 0x" << std::hex << *differs << " is 0x"
            << ram.mem().u32(*differs) << " with the preview, 0x" << off.mem().u32(*differs) << " without it";
    }
    // The preview drove the world all along: several native passes a tick, values of its slices
    // outside what it owns before most sampled ticks, and no failure dropped it.
    EXPECT_GT(native_passes, 3 * run.ticks);
    // The player ran at the drive's top speed: 1.5 to 6 by halves in the first ten ticks, then 6 a
    // tick, bit for bit the same with the preview.
    const float player_x = off.mem().f32(pool_record(1) + 0x9C);
    EXPECT_EQ(player_x, 37.5f + 6.0f * static_cast<float>(run.ticks - 10));
    EXPECT_EQ(ram.mem().f32(pool_record(1) + 0x9C), player_x);
    EXPECT_GT(ticks_settled, run.ticks / kSampleEvery / 2);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

// A long run at 3 ms, and short ones under three seeds each at 3, 6 and 12 ms.
INSTANTIATE_TEST_SUITE_P(SeedsAndJitters, WholeRamInvariant,
                         ::testing::Values(JitteredRun{57, 3, 1000}, JitteredRun{1, 3, 96}, JitteredRun{2, 3, 96},
                                           JitteredRun{99, 6, 96}, JitteredRun{7, 6, 96}, JitteredRun{8, 6, 96},
                                           JitteredRun{3, 12, 96}, JitteredRun{4242, 12, 96}, JitteredRun{5, 12, 96}));

// Hovering pickups and flashes the player can touch, crossing his path: the tick finds its
// contacts before anything moves, on the objects' positions and his, and those must be the game's,
// not the ones the slices left while they presented the step to come, or a touch comes a tick early
// or late.
class TouchablePickupsAndFlashes : public WholeRamInvariant {
protected:
    static constexpr int kTicks = 60;

    void plant() {
        const GuestMemory mem = ram.mem();
        const PickupKind& pickup = kPickupKinds[0];
        mem.set_u32(s3::object_kind_address(pickup.kind) + 8, pickup.contact);
        // Each meets the player (37.5 at tick 10, then 6 a tick on) at another share of a tick.
        constexpr float kHoverX[] = {141.0f, 142.75f, 144.5f, 146.25f, 148.0f, 149.5f};
        for (std::uint32_t n = 0; n < std::size(kHoverX); ++n) {
            const std::uint32_t object = make_object(3 + 2 * n, pickup.kind, pickup.routine);
            const game::section00::velm_object_record record{mem, object};
            const s3::velm_object_work work{mem, record.work};
            record.x = kHoverX[n];
            record.y = 20.0f + static_cast<float>(n);
            work.first_call = 1;
            work.parent = s3::kNoSlot;
            work.velocity_x = -2.5f - 0.25f * static_cast<float>(n);
            work.hit_flash = 1;
            planted.push_back({object, Category::kHoverPickup});
        }
        mem.set_u32(s3::object_kind_address(kFlashKind) + 8, kFlashContact);
        constexpr std::int16_t kFlashHomeX[] = {120, 165, 210};
        for (std::uint32_t n = 0; n < std::size(kFlashHomeX); ++n) {
            const std::uint32_t object = make_object(20 + n, kFlashKind, s3::fn::velm_burst_piece_update);
            const game::section00::velm_object_record record{mem, object};
            const s3::velm_object_work work{mem, record.work};
            record.state = SyntheticWorld::kFlashFlying;
            record.x = static_cast<float>(kFlashHomeX[n]);
            work.first_call = 1;
            work.counter[0] = static_cast<std::int16_t>(40 * n);
            work.home_x = kFlashHomeX[n];
            work.velocity_y = 90.0f + 8.0f * static_cast<float>(n);
            work.gravity = 4.0f;
            work.hit_flash = 1;
            mem.set_f32(record.work + 0x58, 3.0f);                                   // its part's scale
            mem.set_f32(record.work + 0x5C, 40.0f + 10.0f * static_cast<float>(n));  // its orbit's radius
            record.scale_x = record.scale_y = record.scale_z = 5.0f;
            planted.push_back({object, Category::kFlash});
        }
        mem.set_f64(SyntheticWorld::kGrowStep, 0.0625);
        mem.set_f64(SyntheticWorld::kFlashRadians, std::numbers::pi / 180.0);
        mem.set_f64(SyntheticWorld::kFlashShrinkStep, 0.0078125);
        mem.set_f64(SyntheticWorld::kFlashEndScale, 0.0625);
        mem.set_f64(SyntheticWorld::kFlashGrowth, 0.0625);
        mem.set_f64(SyntheticWorld::kFlashPartGrowth, 0.046875);
        const s3::velm_object_work player_work{mem, kPlayerWork};
        player_work.gravity = 0.75f;
        player_work.speed = 1.0f;
        game::section01::velm_character_record{mem, kCharacterRecord}.top_speed = 6;
    }

    // Which planted objects the game's tick found touching.
    std::vector<bool> touched() const {
        std::vector<bool> found;
        for (const Planted& p : planted) {
            const std::uint32_t work = off.mem().u32(p.object + 0x98);
            found.push_back(work != 0 && s3::velm_object_work{off.mem(), work}.contact_slot != s3::kNoContact);
        }
        return found;
    }
};

TEST_F(TouchablePickupsAndFlashes, TheTicksContactsMeetTheGamesPositions) {
    plant();
    std::memcpy(off.rdram(), ram.rdram(), kGuestRdramSize);
    begin(2, kStart);
    std::mt19937 late{11};
    std::vector<bool> ever(planted.size(), false);
    std::int64_t frame = 1;
    for (int tick = 1; tick <= kTicks; ++tick) {
        const std::int64_t tick_time = at(tick, kGameHz) + jitter(late, 3);
        for (; at(frame, kPresentationHz) < tick_time; ++frame) {
            present(at(frame, kPresentationHz));
        }
        game_tick(tick_time);
        const std::vector<bool> now = touched();
        for (std::size_t i = 0; i < ever.size(); ++i) {
            ever[i] = ever[i] || now[i];
        }
        const auto differs = first_difference(ram.rdram(), off.rdram(), owned_ranges(off.mem()));
        ASSERT_FALSE(differs.has_value())
            << "after game tick " << tick << " guest word 0x" << std::hex << *differs << " is 0x"
            << ram.mem().u32(*differs) << " with the preview, 0x" << off.mem().u32(*differs) << " without it";
    }
    // Every hovering pickup and every flash came within the player's reach in the game's own run.
    EXPECT_EQ(std::ranges::count(ever, false), 0);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

}  // namespace whole_ram_invariant_test
}  // namespace preview_test
