// The x87 unit's precision held at double's 53 bits over a calculation, whatever the
// host's process set. The 32-bit Windows build does its own arithmetic in SSE2, but the C
// library's pow, exp and log run on the x87 unit, whose precision control belongs to the
// thread: a graphics library commonly leaves it at 24 bits, which moves a result in its
// seventh digit. Elsewhere (x86-64, where the library is SSE2 too) this does nothing.
#ifndef ORVEX_GAUGES_COMMON_X87_PRECISION_H
#define ORVEX_GAUGES_COMMON_X87_PRECISION_H

#include <stdint.h>

struct X87_DOUBLE_PRECISION {
#if defined(__i386__)
    // Precision control, bits 8 and 9 of the control word: 10 is 53 bits.
    static constexpr uint16_t precision_mask = 0x0300;
    static constexpr uint16_t double_precision = 0x0200;
    uint16_t saved;
    // The "memory" clobbers keep the library's calls between the two: they write errno
    // (the module is built with it), so they are never moved across.
    X87_DOUBLE_PRECISION() : saved(0) {
        __asm__ volatile("fnstcw %0" : "=m"(saved) : : "memory");
        const uint16_t wanted =
            static_cast<uint16_t>((saved & ~precision_mask) | double_precision);
        __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
    }
    ~X87_DOUBLE_PRECISION() { __asm__ volatile("fldcw %0" : : "m"(saved) : "memory"); }
#else
    X87_DOUBLE_PRECISION() = default;
#endif
    X87_DOUBLE_PRECISION(const X87_DOUBLE_PRECISION&) = delete;
    X87_DOUBLE_PRECISION& operator=(const X87_DOUBLE_PRECISION&) = delete;
};

#endif
