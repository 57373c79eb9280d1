// Texts the gauges build for the host in buffers of their own: every write stays inside
// its buffer and leaves it terminated, cutting whatever does not fit.
#ifndef ORVEX_GAUGES_COMMON_BOUNDED_TEXT_H
#define ORVEX_GAUGES_COMMON_BOUNDED_TEXT_H

#include <stddef.h>

// The buffer holds text, cut to size - 1 characters. A zero-sized buffer is left alone.
void bounded_copy(char* buffer, size_t size, const char* text);
// Adds text after what the buffer holds, as much as fits.
void bounded_append(char* buffer, size_t size, const char* text);
// printf into the buffer, cut to fit.
void bounded_format(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

template <size_t N>
void bounded_copy(char (&buffer)[N], const char* text) {
    bounded_copy(buffer, N, text);
}
template <size_t N>
void bounded_append(char (&buffer)[N], const char* text) {
    bounded_append(buffer, N, text);
}

#endif
