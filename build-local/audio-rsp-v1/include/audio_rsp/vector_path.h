#pragma once
// The hot handlers are built twice from the same source: for any x86-64 host, and for hosts with
// AVX2, where the compiler may use the three-operand encodings and the byte shuffles, inserts and
// extracts that the plain build must spell as chains of moves and word shuffles. Both builds give
// the same bytes. Which one runs is chosen once from the processor; tests and benchmarks may pin
// either the host supports.

#include <atomic>

namespace audio_rsp {

enum class VectorPath { sse2, avx2 };

bool host_supports(VectorPath path);

// Every later handler call runs on `path`, which the host must support (an unsupported one is
// refused and returns false).
bool pin_vector_path(VectorPath path);
// Back to the host's best.
void unpin_vector_path();

namespace vu_detail {

extern std::atomic<VectorPath> g_vector_path;

// `flatten` takes the whole body, down to the last helper, into the build for its path: a helper
// left as a call would run the plain build's code. The AVX2 build keeps to 16-byte vectors: the
// handlers' data is 16-byte blocks, and with the upper halves of the registers never dirty the
// few instructions written as SSE assembly cost no state transition. Clang takes no vector width
// in the attribute and would drop the whole attribute for it.
#if defined(__clang__)
#define VELM_AUDIO_AVX2_TARGET "avx2"
#else
#define VELM_AUDIO_AVX2_TARGET "avx2,prefer-vector-width=128"
#endif
template <typename Body>
[[gnu::target(VELM_AUDIO_AVX2_TARGET), gnu::flatten]] void run_built_for_avx2(const Body& body) {
    body();
}
template <typename Body>
[[gnu::flatten]] void run_built_for_sse2(const Body& body) {
    body();
}

}  // namespace vu_detail

inline VectorPath vector_path() { return vu_detail::g_vector_path.load(std::memory_order_relaxed); }

// Runs `body` in the build for the chosen path.
template <typename Body>
void on_vector_path(const Body& body) {
    if (vector_path() == VectorPath::avx2) {
        vu_detail::run_built_for_avx2(body);
    } else {
        vu_detail::run_built_for_sse2(body);
    }
}

}  // namespace audio_rsp
