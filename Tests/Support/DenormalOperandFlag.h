#pragma once
// The processor's sticky denormal-operand flag (bit 0x0002 of the SSE status register): any floating-point
// operation that meets a subnormal operand sets it, and it stays set until cleared. Some processors take such
// an operation far more slowly than a normal one; others hardly notice, and the flag still shows it. The
// register belongs to the thread: clear and read it on the thread that runs the code watched, right around
// that code. Without SSE the flag reads as never set.
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace QVRTest
{
#if defined(__SSE__)
inline constexpr unsigned cDenormalOperandFlag = 0x0002;
#endif

/** Clears the calling thread's flag. */
inline void ClearDenormalOperandFlag() noexcept
{
#if defined(__SSE__)
    _mm_setcsr(_mm_getcsr() & ~cDenormalOperandFlag);
#endif
}

/** Whether a floating-point operation on the calling thread met a subnormal operand since the flag was last
    cleared. */
inline bool DenormalOperandFlag() noexcept
{
#if defined(__SSE__)
    return (_mm_getcsr() & cDenormalOperandFlag) != 0;
#else
    return false;
#endif
}
} // namespace QVRTest
