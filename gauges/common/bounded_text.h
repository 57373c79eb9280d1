// Texts the gauges build for the host in buffers of their own: every write stays inside
// its buffer and leaves it terminated, cutting whatever does not fit.
#ifndef ORVEX_GAUGES_COMMON_BOUNDED_TEXT_H
#define ORVEX_GAUGES_COMMON_BOUNDED_TEXT_H

#include <stddef.h>

// The buffer holds text, cut to size - 1 characters. A zero-sized buffer is left alone.
void bounded_copy(char* buffer, size_t size, const char* text);
// Adds text after what the buffer holds, as much as fits.
void bounded_append(char* buffer, size_t size, const char* text);
// Numbers, appended as far as they fit. They never follow the C library's locale, which
// another module of the host's process may have set (a French one writes "100,000"): the
// module's texts always have a '.' before the decimals.
// value as printf's "%*.*f" writes it in the "C" locale: `decimals` digits after the point
// (0 to 17), rounded to nearest, right-aligned with blanks in `width` characters.
void bounded_append_fixed(char* buffer, size_t size, double value, int width, int decimals);
// A whole number in decimal, as "%lld" writes it.
void bounded_append_integer(char* buffer, size_t size, long long value);

template <size_t N>
void bounded_copy(char (&buffer)[N], const char* text) {
    bounded_copy(buffer, N, text);
}
template <size_t N>
void bounded_append(char (&buffer)[N], const char* text) {
    bounded_append(buffer, N, text);
}
template <size_t N>
void bounded_append_fixed(char (&buffer)[N], double value, int width, int decimals) {
    bounded_append_fixed(buffer, N, value, width, decimals);
}
template <size_t N>
void bounded_append_integer(char (&buffer)[N], long long value) {
    bounded_append_integer(buffer, N, value);
}

#endif
