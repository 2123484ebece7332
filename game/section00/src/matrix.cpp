// Matrix routines. Every product and sum is single precision in the order the game's code takes
// them; only the look-at scale divisions and the perspective angle and normalisation are double.
#include "game/section00/matrix.h"

#include "game/section00/display_list.h"
#include "game/section00/float_matrix.h"
#include "game/section00/math.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <cmath>

using namespace game::section00;

namespace {

constexpr float kFixedOne = 65536.0f;
constexpr float kFixedStep = 1.0f / 65536.0f;

void set_identity(const FloatMatrix& m) {
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            m.set(r, c, r == c ? 1.0f : 0.0f);
        }
    }
}

struct Vec3 {
    float x, y, z;
};

Vec3 read_vec3(const GuestArgs& args, unsigned first_slot) {
    return {args.float_bits(first_slot), args.float_bits(first_slot + 1), args.float_bits(first_slot + 2)};
}

float length_of(std::uint8_t* rdram, guest_context* ctx, const Vec3& v) {
    return hardware_sqrt(rdram, ctx, (v.x * v.x + v.y * v.y) + v.z * v.z);
}

Vec3 scaled(const Vec3& v, float f) { return {v.x * f, v.y * f, v.z * f}; }

// v rescaled to the length `scale` (a double of the game's data), through a float factor.
Vec3 rescaled(std::uint8_t* rdram, guest_context* ctx, const Vec3& v, double scale) {
    const float n = length_of(rdram, ctx, v);
    return scaled(v, static_cast<float>(scale / static_cast<double>(n)));
}

float dot(const Vec3& a, const Vec3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

struct ViewBasis {
    Vec3 right, up, look;
};

struct ViewScales {
    std::uint32_t look;      // guest double
    std::uint32_t right_up;  // guest double
};

// The camera basis of the look-at builders, written into m as its rotation and translation.
ViewBasis build_view(std::uint8_t* rdram, guest_context* ctx, const FloatMatrix& m, const ViewScales& scales,
                     const Vec3& eye, const Vec3& target, const Vec3& up) {
    const GuestMemory mem{rdram};
    set_identity(m);
    Vec3 look{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    look = rescaled(rdram, ctx, look, mem.f64(scales.look));
    Vec3 right{up.y * look.z - up.z * look.y, up.z * look.x - up.x * look.z, up.x * look.y - up.y * look.x};
    right = rescaled(rdram, ctx, right, mem.f64(scales.right_up));
    Vec3 new_up{look.y * right.z - look.z * right.y, look.z * right.x - look.x * right.z,
                look.x * right.y - look.y * right.x};
    new_up = rescaled(rdram, ctx, new_up, mem.f64(scales.right_up));
    const Vec3 columns[3] = {right, new_up, look};
    for (unsigned c = 0; c < 3; ++c) {
        m.set(0, c, columns[c].x);
        m.set(1, c, columns[c].y);
        m.set(2, c, columns[c].z);
    }
    m.set(0, 3, 0.0f);
    m.set(1, 3, 0.0f);
    m.set(2, 3, 0.0f);
    m.set(3, 0, -dot(eye, right));
    m.set(3, 1, -dot(eye, new_up));
    m.set(3, 2, -dot(eye, look));
    m.set(3, 3, 1.0f);
    return {right, new_up, look};
}

// The 8-bit light direction of one vector component, saturating at 127.
std::uint8_t direction_byte(float v) {
    const float scaled_v = v * 128.0f;
    if (scaled_v >= 127.0f) {
        return 127;
    }
    return static_cast<std::uint8_t>(guest_trunc_w(scaled_v));
}

constexpr std::uint8_t kLightDirectionSecondHeader[8] = {0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00};

void write_light_directions(const GuestMemory& mem, std::uint32_t record, const ViewBasis& basis) {
    const velm_light lights[2] = {{mem, record}, {mem, record + velm_light::kSize}};
    for (std::uint32_t i = 0; i < 8; ++i) {
        lights[0].colours[i] = 0;
        lights[1].colours[i] = kLightDirectionSecondHeader[i];
    }
    const Vec3* vectors[2] = {&basis.right, &basis.up};
    for (std::uint32_t e = 0; e < 2; ++e) {
        lights[e].direction[0] = direction_byte(vectors[e]->x);
        lights[e].direction[1] = direction_byte(vectors[e]->y);
        lights[e].direction[2] = direction_byte(vectors[e]->z);
    }
}

// The fixed-point wrappers build the float matrix with the float routine in a local and convert it.
// The float routine takes the same arguments with the local in a0, so the caller's stack arguments
// are copied down into the new frame.
void build_float_then_convert(std::uint8_t* rdram, guest_context* ctx, guest_func float_builder,
                              std::uint32_t stack_words) {
    const GuestMemory mem{rdram};
    const std::uint32_t fixed = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t caller_stack_arguments = GuestArgs{rdram, ctx}.slot_address(4);
    const GuestStackFrame frame(ctx, 4 * stack_words + kMatrixBytes);
    for (std::uint32_t i = 0; i < stack_words; ++i) {
        mem.set_u32(frame.local(4 * i), mem.u32(caller_stack_arguments + 4 * i));
    }
    const std::uint32_t matrix = frame.local(4 * stack_words);
    ctx->r[reg::a0] = guest_sext32(matrix);
    float_builder(rdram, ctx);
    GuestCall{rdram, ctx}.arg(matrix).arg(fixed).call(velm_mtxf_to_fixed);
}

}  // namespace

void velm_mtxf_identity(std::uint8_t* rdram, guest_context* ctx) {
    set_identity(FloatMatrix{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)});
}

// 16.16 fixed point: integer halves of all 16 elements first, then the fraction halves.
void velm_mtxf_to_fixed(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t source = args.u32(0);
    const velm_mtx destination{mem, args.u32(1)};
    for (std::uint32_t k = 0; k < 8; ++k) {
        const auto even = static_cast<std::uint32_t>(guest_trunc_w(mem.f32(source + 8 * k) * kFixedOne));
        const auto odd = static_cast<std::uint32_t>(guest_trunc_w(mem.f32(source + 8 * k + 4) * kFixedOne));
        destination.integer_words[k] = (even & 0xFFFF0000u) | ((odd >> 16) & 0xFFFFu);
        destination.fraction_words[k] = (even << 16) | (odd & 0xFFFFu);
    }
}

void velm_mtx_fixed_to_float(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t destination = args.u32(0);
    const velm_mtx source{mem, args.u32(1)};
    for (std::uint32_t k = 0; k < 8; ++k) {
        const std::uint32_t integers = source.integer_words[k];
        const std::uint32_t fractions = source.fraction_words[k];
        const auto even = static_cast<std::int32_t>((integers & 0xFFFF0000u) | (fractions >> 16));
        const auto odd = static_cast<std::int32_t>((integers << 16) | (fractions & 0xFFFFu));
        mem.set_f32(destination + 8 * k, static_cast<float>(even) * kFixedStep);
        mem.set_f32(destination + 8 * k + 4, static_cast<float>(odd) * kFixedStep);
    }
}

// result = A x B through a local copy, so the result may be one of the operands.
void velm_mtxf_multiply(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const FloatMatrix a{mem, args.u32(0)};
    const FloatMatrix b{mem, args.u32(1)};
    const FloatMatrix result{mem, args.u32(2)};
    float product[4][4];
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = 0; j < 4; ++j) {
            product[i][j] = ((a(i, 0) * b(0, j) + a(i, 1) * b(1, j)) + a(i, 2) * b(2, j)) + a(i, 3) * b(3, j);
        }
    }
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = 0; j < 4; ++j) {
            result.set(i, j, product[i][j]);
        }
    }
}

void velm_mtxf_scale(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const FloatMatrix m{GuestMemory{rdram}, args.u32(0)};
    set_identity(m);
    m.set(0, 0, args.float_bits(1));
    m.set(1, 1, args.float_bits(2));
    m.set(2, 2, args.float_bits(3));
}

// A zero vector gives NaN components (0 times an infinite factor).
void velm_vec3_normalize(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t px = args.u32(0);
    const std::uint32_t py = args.u32(1);
    const std::uint32_t pz = args.u32(2);
    const Vec3 v{mem.f32(px), mem.f32(py), mem.f32(pz)};
    const float f = 1.0f / length_of(rdram, ctx, v);
    mem.set_f32(px, v.x * f);
    mem.set_f32(py, v.y * f);
    mem.set_f32(pz, v.z * f);
}

void velm_mtxf_translate(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const FloatMatrix m{GuestMemory{rdram}, args.u32(0)};
    set_identity(m);
    m.set(3, 0, args.float_bits(1));
    m.set(3, 1, args.float_bits(2));
    m.set(3, 2, args.float_bits(3));
}

void velm_mtxf_transform_point(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const FloatMatrix m{mem, args.u32(0)};
    const Vec3 p = read_vec3(args, 1);
    for (unsigned j = 0; j < 3; ++j) {
        mem.set_f32(args.u32(4 + j), ((p.x * m(0, j) + p.y * m(1, j)) + p.z * m(2, j)) + m(3, j));
    }
}

void velm_mtxf_rotate_axis(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const FloatMatrix m{mem, args.u32(0)};
    const float angle = args.float_bits(1);
    // The axis is normalised in place in the argument slots: x and y in the home area of a2 and a3,
    // z where the caller put it.
    const std::uint32_t sp = guest_sp(ctx);
    const std::uint32_t axis_x = sp + 8;
    const std::uint32_t axis_y = sp + 12;
    const std::uint32_t axis_z = sp + 16;
    mem.set_u32(axis_x, args.u32(2));
    mem.set_u32(axis_y, args.u32(3));
    GuestCall{rdram, ctx}.arg(axis_x).arg(axis_y).arg(axis_z).call(velm_vec3_normalize);
    const float x = mem.f32(axis_x);
    const float y = mem.f32(axis_y);
    const float z = mem.f32(axis_z);

    const float a = angle * mem.f32(kRotateAngleFactor);
    const float s = GuestCall{rdram, ctx}.f12(a).call(velm_sinf).f0();
    const float c = GuestCall{rdram, ctx}.f12(a).call(velm_cosf).f0();
    const float t = 1.0f - c;
    set_identity(m);
    m.set(0, 0, (1.0f - x * x) * c + x * x);
    m.set(1, 1, (1.0f - y * y) * c + y * y);
    m.set(2, 2, (1.0f - z * z) * c + z * z);
    m.set(0, 1, (y * x) * t + z * s);
    m.set(1, 0, (y * x) * t - z * s);
    m.set(0, 2, (x * z) * t - y * s);
    m.set(2, 0, (x * z) * t + y * s);
    m.set(1, 2, (y * z) * t + x * s);
    m.set(2, 1, (y * z) * t - x * s);
}

void velm_mtx_look_at(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t fixed = args.u32(0);
    const Vec3 eye = read_vec3(args, 1);
    const Vec3 target = read_vec3(args, 4);
    const Vec3 up = read_vec3(args, 7);
    const GuestStackFrame frame(ctx, kMatrixBytes);
    const FloatMatrix m{GuestMemory{rdram}, frame.local(0)};
    build_view(rdram, ctx, m, {kLookAtLookScale, kLookAtRightUpScale}, eye, target, up);
    GuestCall{rdram, ctx}.arg(m.address()).arg(fixed).call(velm_mtxf_to_fixed);
}

void velm_mtxf_look_at_reflect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const FloatMatrix m{mem, args.u32(0)};
    const std::uint32_t light_record = args.u32(1);
    const ViewBasis basis = build_view(rdram, ctx, m, {kReflectLookScale, kReflectRightUpScale}, read_vec3(args, 2),
                                       read_vec3(args, 5), read_vec3(args, 8));
    write_light_directions(mem, light_record, basis);
}

void velm_mtx_look_at_reflect(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kStackArguments = 7;  // eye z, target x-z, up x-z
    build_float_then_convert(rdram, ctx, velm_mtxf_look_at_reflect, kStackArguments);
}

void velm_mtxf_look_at_hilite(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const FloatMatrix m{mem, args.u32(0)};
    const std::uint32_t light_record = args.u32(1);
    const std::uint32_t hilite_record = args.u32(2);
    const ViewBasis basis = build_view(rdram, ctx, m, {kHiliteLookScale, kHiliteRightUpScale}, read_vec3(args, 3),
                                       read_vec3(args, 6), read_vec3(args, 9));
    const Vec3 lights[2] = {read_vec3(args, 12), read_vec3(args, 15)};
    const std::int32_t width = args.s32(18);
    const std::int32_t height = args.s32(19);
    const std::uint32_t scales[2] = {kHiliteRightUpScale, kHiliteLight2Scale};
    const std::uint32_t thresholds[2] = {kHiliteThreshold1, kHiliteThreshold2};
    for (std::uint32_t i = 0; i < 2; ++i) {
        const double scale = mem.f64(scales[i]);
        const Vec3 light = rescaled(rdram, ctx, lights[i], scale);
        Vec3 half{light.x + basis.look.x, light.y + basis.look.y, light.z + basis.look.z};
        const float n = length_of(rdram, ctx, half);
        std::int32_t x;
        std::int32_t y;
        if (static_cast<double>(n) > mem.f64(thresholds[i])) {
            half = scaled(half, static_cast<float>(scale / static_cast<double>(n)));
            const float along_right = dot(half, basis.right);
            const float along_up = dot(half, basis.up);
            x = guest_trunc_w(static_cast<float>(4 * width) + (static_cast<float>(width) * along_right) * 2.0f);
            y = guest_trunc_w(static_cast<float>(4 * height) + (along_up * static_cast<float>(height)) * 2.0f);
        } else {
            x = 2 * width;
            y = 2 * height;
        }
        mem.set_s32(hilite_record + 8 * i, x);
        mem.set_s32(hilite_record + 8 * i + 4, y);
    }
    write_light_directions(mem, light_record, basis);
}

void velm_mtx_look_at_hilite(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kStackArguments = 16;  // eye y .. texture height
    build_float_then_convert(rdram, ctx, velm_mtxf_look_at_hilite, kStackArguments);
}

void velm_mtx_perspective(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t fixed = args.u32(0);
    const std::uint32_t normalisation_out = args.u32(1);
    const float fov = args.float_bits(2);
    const float aspect = args.float_bits(3);
    const float near_plane = args.float_bits(4);
    const float far_plane = args.float_bits(5);
    const float scale = args.float_bits(6);

    const GuestStackFrame frame(ctx, kMatrixBytes);
    const FloatMatrix m{mem, frame.local(0)};
    GuestCall{rdram, ctx}.arg(m.address()).call(velm_mtxf_identity);
    const float half = static_cast<float>(static_cast<double>(fov) * mem.f64(kPerspectiveAngleFactor)) * 0.5f;
    const float c = GuestCall{rdram, ctx}.f12(half).call(velm_cosf).f0();
    const float s = GuestCall{rdram, ctx}.f12(half).call(velm_sinf).f0();
    const float cot = c / s;
    m.set(0, 0, cot / aspect);
    m.set(1, 1, cot);
    m.set(2, 2, (near_plane + far_plane) / (near_plane - far_plane));
    m.set(2, 3, -1.0f);
    m.set(3, 2, ((near_plane + near_plane) * far_plane) / (near_plane - far_plane));
    m.set(3, 3, 0.0f);
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned col = 0; col < 4; ++col) {
            m.set(r, col, m(r, col) * scale);
        }
    }
    if (normalisation_out != 0) {
        const double sum = static_cast<double>(near_plane + far_plane);
        std::uint16_t normalisation;
        if (mem.f64(kPerspectiveNormLimit) >= sum) {
            normalisation = 0xFFFF;
        } else {
            // The unsigned conversion of the game's code: the range from the bias up is shifted down
            // before the signed truncation and gets bit 31 back afterwards.
            const double q = mem.f64(kPerspectiveNormNumerator) / sum;
            const double bias = mem.f64(kPerspectiveUnsignedBias);
            const std::uint32_t u = q >= bias
                                        ? static_cast<std::uint32_t>(guest_trunc_w(q - bias)) | std::uint32_t{1} << 31
                                        : static_cast<std::uint32_t>(guest_trunc_w(q));
            normalisation = static_cast<std::uint16_t>(u);
            if (normalisation == 0) {
                normalisation = 1;
            }
        }
        mem.set_u16(normalisation_out, normalisation);
    }
    GuestCall{rdram, ctx}.arg(m.address()).arg(fixed).call(velm_mtxf_to_fixed);
}
