// The command language of parameter strings: single letters found in the text unless a
// comment character comes first, each followed by its argument.
#ifndef ORVEX_MODULE_PANEL_COMMANDS_H
#define ORVEX_MODULE_PANEL_COMMANDS_H

#include <stdint.h>

// The most view steps one 'p' command sends: a panel has a handful of views, and a huge
// count would flood the host with events and freeze the panel.
inline constexpr int32_t max_panel_view_steps = 16;

// The first occurrence of letter in text, or null when there is none or a comment
// character ('/', '#', '\'') comes before it. The search stops at end when end is not null.
const char* find_keyword(const char* text, char letter);
const char* find_keyword_before(const char* text, const char* end, char letter);

// The leading decimal integer as atoi reads it (blanks skipped, optional sign, 0 without
// a digit), but saturated at the 32-bit limits instead of overflowing.
int32_t read_leading_int(const char* text);

// A panel window's identifier from a name or a number, -1 for no text.
int32_t parse_panel_ident(const char* text);
// A help id from a name or a number of at least 0xA000, else 0.
uint32_t parse_help_ident(const char* text);
// Sends the open, close, toggle and step commands; 1 when text is present and not empty.
int32_t run_panel_commands(const char* text);

#endif
