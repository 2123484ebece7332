/* Test functions for the recompiler, compiled at -O0 and -O2. */
#include "corpus.h"

typedef long long i64;
typedef unsigned long long u64;

union word_float { unsigned u; float f; };
union words_double { unsigned u[2]; double d; };

static float as_float(unsigned u) { union word_float w; w.u = u; return w.f; }
static unsigned float_bits(float f) { union word_float w; w.f = f; return w.u; }
static double as_double(unsigned hi, unsigned lo) { union words_double w; w.u[0] = hi; w.u[1] = lo; return w.d; }
static void put_double(unsigned* out, double d) { union words_double w; w.d = d; out[0] = w.u[0]; out[1] = w.u[1]; }
static i64 as_i64(unsigned hi, unsigned lo) { return (i64)(((u64)hi << 32) | lo); }
static void put_i64(unsigned* out, u64 v) { out[0] = (unsigned)(v >> 32); out[1] = (unsigned)v; }

int add_sub(int a, int b, int c) { return a + b - c; }
unsigned bit_mix(unsigned a, unsigned b) { return (a & b) | (~a ^ (b >> 3)) | (a << 5); }
int shifts(int a, unsigned s) { return (a >> (s & 31)) + (int)((unsigned)a >> ((s + 7) & 31)) + (a << (s & 15)); }
int compare_set(int a, int b, unsigned c, unsigned d) { return (a < b) + 2 * (c < d) + 4 * (a == b) + 8 * (a < 100); }
int mul_div(int a, int b) { return b == 0 ? a * 3 : a / b + a % b * 7 + a * b; }
unsigned mul_div_u(unsigned a, unsigned b) { return b == 0 ? a : a / b + a % b + a * b; }
int high_product(int a, int b) { return (int)(((i64)a * b) >> 32); }
u64 add64(u64 a, u64 b) { return a + b * 3; }
i64 shift64(i64 a, unsigned s) { return (a << (s & 63)) ^ (a >> ((s + 9) & 63)); }
u64 ushift64(u64 a, unsigned s) { return a >> (s & 63); }
int compare64(i64 a, i64 b) { return (a < b) + 2 * (a == b) + 4 * ((u64)a > (u64)b); }
u64 mul64(u64 a, u64 b) { return a * b; }
float float_ops(float a, float b) { return a * b + a / (b == 0.0f ? 1.0f : b) - b; }
double double_ops(double a, double b) { return a * b - a / (b == 0.0 ? 3.0 : b) + 0.25; }
int float_compare(float a, float b) { return (a < b) + 2 * (a <= b) + 4 * (a == b) + 8 * (a > 1.5f); }
int double_compare(double a, double b) { return (a < b) + 2 * (a <= b) + 4 * (a == b); }
int float_to_int(float a) { return (int)a; }
/* Conversions of any value, out-of-range ones included. Not among the cases run by both: there the
   console's result (qemu's) and the one the recompiler gives by design differ. */
int float_bits_to_int(unsigned u) { return (int)as_float(u); }
int double_bits_to_int(unsigned hi, unsigned lo) { return (int)as_double(hi, lo); }
float int_to_float(int a) { return (float)a * 0.5f; }
double int_to_double(int a, unsigned b) { return (double)a + (double)b; }
float double_to_float(double a) { return (float)a; }
double float_to_double(float a) { return (double)a * 3.0; }
unsigned loop_sum(unsigned n) { unsigned s = 0; for (unsigned i = 0; i < (n & 255); ++i) s += i * i ^ n; return s; }
unsigned collatz(unsigned n) { unsigned steps = 0; n = (n & 0xFFFF) | 1; while (n != 1 && steps < 1000) { n = (n & 1) ? 3 * n + 1 : n / 2; ++steps; } return steps; }

int dense_switch(int k, int x) {
    switch (k & 15) {
        case 0: return x + 1;
        case 1: return x * 3;
        case 2: return x - 7;
        case 3: return x ^ 0x55;
        case 4: return x << 2;
        case 5: return x >> 1;
        case 6: return -x;
        case 7: return x & 0xF0F;
        case 8: return x | 0x100;
        case 9: return x * x;
        default: return 42;
    }
}

int recursive_fib(int n) { return n < 2 ? n : recursive_fib(n - 1) + recursive_fib(n - 2); }
int calls_others(int a, int b) { return add_sub(a, b, 3) + dense_switch(a, b) + mul_div(b, a | 1); }
int many_arguments(int a, int b, int c, int d, int e, int f, int g, int h) { return a - b + c * d - e + f * 2 - g + h * 3; }
int calls_many(int a, int b) { return many_arguments(a, b, a + 1, b - 1, a ^ b, a & b, a | b, 7); }
double mixed_arguments(int a, double b, int c, float d, int e) { return a + b * c + d - e; }
/* Takeuchi's function carrying six more arguments round: three calls of nine arguments (five on
   the stack) a step, the outer one a tail call the compiler may make a loop of. The six reach the
   result through a word each leaf mixes them into, so that the function's own result, which feeds
   its recursion, stays Takeuchi's. */
unsigned tak_mix = 1;
int tak9(int x, int y, int z, int a, int b, int c, int d, int e, int f) {
    if (y >= x) {
        tak_mix = tak_mix * 31u + (unsigned)((a ^ b) + (c - d) + (e ^ f));
        return z;
    }
    return tak9(tak9(x - 1, y, z, b, c, d, e, f, a), tak9(y - 1, z, x, c, d, e, f, a, b),
                tak9(z - 1, x, y, d, e, f, a, b, c), e, f, a, b, c, d);
}

void fill_bytes(unsigned char* dst, unsigned n, unsigned seed) { for (unsigned i = 0; i < (n & 31); ++i) dst[i] = (unsigned char)(seed >> (i & 7)) + i; }
void half_words(short* dst, int a, int b) { dst[0] = (short)a; dst[1] = (short)b; dst[2] = (short)(a + b); dst[3] = (short)(a >> 4); }
unsigned read_bytes_signed(const signed char* p) { return (unsigned)(p[0] + p[1] * 3 + p[2] * 5 + p[3]); }
unsigned char reverse_bits(unsigned char v) { unsigned char r = 0; for (int i = 0; i < 8; ++i) { r = (unsigned char)(r << 1 | (v & 1)); v >>= 1; } return r; }
struct packed_record { char c; int i; short s; } __attribute__((packed));
int unaligned_access(struct packed_record* r, int v) { int old = r->i; r->i = v; return old + r->s; }

/* The tests. */
static void t_add_sub(const unsigned* in, unsigned* out) { out[0] = (unsigned)add_sub((int)in[0], (int)in[1], (int)in[2]); }
static void t_bit_mix(const unsigned* in, unsigned* out) { out[0] = bit_mix(in[0], in[1]); }
static void t_shifts(const unsigned* in, unsigned* out) { out[0] = (unsigned)shifts((int)in[0], in[1]); }
static void t_compare_set(const unsigned* in, unsigned* out) { out[0] = (unsigned)compare_set((int)in[0], (int)in[1], in[2], in[3]); }
static void t_mul_div(const unsigned* in, unsigned* out) { out[0] = (unsigned)mul_div((int)in[0], (int)(in[1] & 0x8000FFFF)); }
static void t_mul_div_u(const unsigned* in, unsigned* out) { out[0] = mul_div_u(in[0], in[1] & 0xFF0000FF); }
static void t_high_product(const unsigned* in, unsigned* out) { out[0] = (unsigned)high_product((int)in[0], (int)in[1]); }
static void t_add64(const unsigned* in, unsigned* out) { put_i64(out, add64((u64)as_i64(in[0], in[1]), (u64)as_i64(in[2], in[3]))); }
static void t_shift64(const unsigned* in, unsigned* out) { put_i64(out, (u64)shift64(as_i64(in[0], in[1]), in[2])); }
static void t_ushift64(const unsigned* in, unsigned* out) { put_i64(out, ushift64((u64)as_i64(in[0], in[1]), in[2])); }
static void t_compare64(const unsigned* in, unsigned* out) { out[0] = (unsigned)compare64(as_i64(in[0], in[1]), as_i64(in[0] ^ (in[2] & 1), in[3])); }
static void t_mul64(const unsigned* in, unsigned* out) { put_i64(out, mul64((u64)as_i64(in[0], in[1]), (u64)as_i64(in[2], in[3]))); }
static void t_float_ops(const unsigned* in, unsigned* out) { out[0] = float_bits(float_ops(as_float(in[0]), as_float(in[1]))); }
static void t_double_ops(const unsigned* in, unsigned* out) { put_double(out, double_ops(as_double(in[0], in[1]), as_double(in[2], in[3]))); }
static void t_float_compare(const unsigned* in, unsigned* out) { out[0] = (unsigned)float_compare(as_float(in[0]), as_float(in[1])); }
static void t_double_compare(const unsigned* in, unsigned* out) { out[0] = (unsigned)double_compare(as_double(in[0], in[1]), as_double(in[2], in[3])); }
static void t_float_to_int(const unsigned* in, unsigned* out) { out[0] = (unsigned)float_to_int((float)(int)in[0] / 7.0f); }
static void t_int_to_float(const unsigned* in, unsigned* out) { out[0] = float_bits(int_to_float((int)in[0])); }
static void t_int_to_double(const unsigned* in, unsigned* out) { put_double(out, int_to_double((int)in[0], in[1] & 0x7FFFFFFF)); }
static void t_double_to_float(const unsigned* in, unsigned* out) { out[0] = float_bits(double_to_float(as_double(in[0], in[1]))); }
static void t_float_to_double(const unsigned* in, unsigned* out) { put_double(out, float_to_double(as_float(in[0]))); }
static void t_loop_sum(const unsigned* in, unsigned* out) { out[0] = loop_sum(in[0]); }
static void t_collatz(const unsigned* in, unsigned* out) { out[0] = collatz(in[0]); }
static void t_dense_switch(const unsigned* in, unsigned* out) { out[0] = (unsigned)dense_switch((int)in[0], (int)in[1]); }
static void t_fib(const unsigned* in, unsigned* out) { out[0] = (unsigned)recursive_fib((int)(in[0] & 15)); }
static void t_calls_others(const unsigned* in, unsigned* out) { out[0] = (unsigned)calls_others((int)in[0], (int)in[1]); }
static void t_calls_many(const unsigned* in, unsigned* out) { out[0] = (unsigned)calls_many((int)in[0], (int)in[1]); }
static void t_tak(const unsigned* in, unsigned* out) {
    tak_mix = in[2];
    out[0] = (unsigned)tak9((int)(in[0] % 9), (int)(in[1] % 6), (int)(in[2] % 4), (int)in[3], (int)in[4], (int)in[5],
                            (int)in[6], (int)in[7], (int)(in[0] ^ in[1]));
    out[1] = tak_mix;
}
static void t_mixed(const unsigned* in, unsigned* out) { put_double(out, mixed_arguments((int)in[0], as_double(in[1], in[2]), (int)(in[3] & 0xFFFF), as_float(in[4]), (int)in[5])); }
static void t_fill_bytes(const unsigned* in, unsigned* out) { fill_bytes((unsigned char*)out + 1, in[0] % 28, in[1]); }
static void t_half_words(const unsigned* in, unsigned* out) { half_words((short*)out + 1, (int)in[0], (int)in[1]); }
static void t_read_bytes(const unsigned* in, unsigned* out) { out[0] = read_bytes_signed((const signed char*)in + (in[0] & 3)); }
static void t_reverse_bits(const unsigned* in, unsigned* out) { out[0] = reverse_bits((unsigned char)in[0]); }
static void t_unaligned(const unsigned* in, unsigned* out) {
    struct packed_record* r = (struct packed_record*)((unsigned char*)out + 1 + (in[1] & 1));
    r->c = 1; r->i = (int)in[0]; r->s = (short)in[2];
    out[7] = (unsigned)unaligned_access(r, (int)in[3]);
}

const test_fn tests[] = {
    t_add_sub, t_bit_mix, t_shifts, t_compare_set, t_mul_div, t_mul_div_u, t_high_product, t_add64,
    t_shift64, t_ushift64, t_compare64, t_mul64, t_float_ops, t_double_ops, t_float_compare, t_double_compare,
    t_float_to_int, t_int_to_float, t_int_to_double, t_double_to_float, t_float_to_double, t_loop_sum, t_collatz,
    t_dense_switch, t_fib, t_calls_others, t_calls_many, t_mixed, t_fill_bytes, t_half_words, t_read_bytes,
    t_reverse_bits, t_unaligned, t_tak,
};
const unsigned test_count = sizeof tests / sizeof tests[0];
