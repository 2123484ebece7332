// The path the hot handlers run on: AVX2 where the processor has it and the operating system saves
// its registers (the compiler's CPU check asks both), the plain build elsewhere.
#include "audio_rsp/vector_path.h"

namespace audio_rsp {
namespace {

VectorPath best_path() { return host_supports(VectorPath::avx2) ? VectorPath::avx2 : VectorPath::sse2; }

}  // namespace

namespace vu_detail {

std::atomic<VectorPath> g_vector_path{best_path()};

}  // namespace vu_detail

bool host_supports(VectorPath path) {
    if (path == VectorPath::sse2) {
        return true;
    }
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

bool pin_vector_path(VectorPath path) {
    if (!host_supports(path)) {
        return false;
    }
    vu_detail::g_vector_path.store(path, std::memory_order_relaxed);
    return true;
}

void unpin_vector_path() { vu_detail::g_vector_path.store(best_path(), std::memory_order_relaxed); }

}  // namespace audio_rsp
