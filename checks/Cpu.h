// Whether the processor runs AVX2. Internal to checks/: a line's ranges are read
// 32 bytes a step there, and 16 (SSE2, which every x86-64 has) elsewhere.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define KORVEX_CHECKS_AVX2 1
#endif

namespace korvex::checks {

// Asked of the processor once. The compiler's test asks the system too, which
// must save the registers.
[[nodiscard]] inline bool HasAvx2() noexcept {
#if defined(KORVEX_CHECKS_AVX2)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

}  // namespace korvex::checks
