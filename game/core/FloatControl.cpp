/*
 * Saves the SSE control register, loads an adjusted copy and restores the saved value on
 * destruction.
 */
#include "FloatControl.h"

#include <xmmintrin.h>

namespace {
const unsigned int kRoundingMask = 0x6000;   // 00: to nearest
const unsigned int kFlushToZero = 0x8000;
const unsigned int kDenormalsAreZero = 0x0040;
const unsigned int kExceptionMasks = 0x1F80;
}  // namespace

CFloatControlGuard::CFloatControlGuard() : m_savedCsr(_mm_getcsr()) {
    unsigned int csr = m_savedCsr & ~(kRoundingMask | kFlushToZero | kDenormalsAreZero);
    // A set mask bit stops that exception from trapping.
    _mm_setcsr(csr | kExceptionMasks);
}

CFloatControlGuard::~CFloatControlGuard() { _mm_setcsr(m_savedCsr); }
