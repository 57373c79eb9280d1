// Bounded texts: copy, append and format that never write past their buffer.
#include "gauges/common/bounded_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void bounded_copy(char* buffer, size_t size, const char* text) {
    if (buffer == nullptr || size == 0) return;
    buffer[0] = '\0';
    bounded_append(buffer, size, text);
}

void bounded_append(char* buffer, size_t size, const char* text) {
    if (buffer == nullptr || size == 0 || text == nullptr) return;
    // A buffer without its terminator is taken as full.
    const size_t used = strnlen(buffer, size);
    if (used >= size - 1) {
        buffer[size - 1] = '\0';
        return;
    }
    const size_t room = size - 1 - used;
    const size_t length = strnlen(text, room);
    std::memcpy(buffer + used, text, length);
    buffer[used + length] = '\0';
}

void bounded_format(char* buffer, size_t size, const char* format, ...) {
    if (buffer == nullptr || size == 0) return;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    if (written < 0) buffer[0] = '\0';
    // Not every C library terminates a text it had to cut.
    buffer[size - 1] = '\0';
}
