// Tooltip text formatting: insert parsing, printf-style conversions and the calculator
// conditionals, all on Windows-1252 bytes, decoded to UTF-8 once at the end.
#include "host/core/instance/tooltip_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <clocale>
#include <cstdio>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/text/cp1252.h"

namespace orvex {

namespace {

// Longest conversion between the exclamation marks we look for; a valid one is far
// shorter, and the bound keeps a stray '!' from making the scan quadratic.
constexpr size_t max_conversion_bytes = 32;

struct Conversion {
    bool left = false;   // '-'
    bool plus = false;   // '+'
    bool space = false;  // ' '
    bool zero = false;   // '0'
    bool alt = false;    // '#'
    int width = 0;
    std::optional<int> precision;
    char type = 's';
};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool is_conversion_type(char c) {
    switch (c) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 's': return true;
        default: return false;
    }
}

// Digits from at, saturating at the field cap.
int parse_field(std::string_view spec, size_t& at) {
    int value = 0;
    while (at < spec.size() && is_digit(spec[at])) {
        value = std::min(value * 10 + (spec[at] - '0'), max_tooltip_field);
        ++at;
    }
    return value;
}

// The text between the exclamation marks, checked strictly: it is module data.
std::optional<Conversion> parse_conversion(std::string_view spec) {
    Conversion conversion;
    size_t at = 0;
    for (; at < spec.size(); ++at) {
        const char c = spec[at];
        if (c == '-')
            conversion.left = true;
        else if (c == '+')
            conversion.plus = true;
        else if (c == ' ')
            conversion.space = true;
        else if (c == '0')
            conversion.zero = true;
        else if (c == '#')
            conversion.alt = true;
        else
            break;
    }
    conversion.width = parse_field(spec, at);
    if (at < spec.size() && spec[at] == '.') {
        ++at;
        conversion.precision = parse_field(spec, at);
    }
    if (at + 1 != spec.size() || !is_conversion_type(spec[at])) return std::nullopt;
    conversion.type = spec[at];
    return conversion;
}

// A printf format for one value; only flags that are defined for the conversion go in.
std::string printf_format(const Conversion& c, std::string_view length, char type,
                          bool with_width = true) {
    const bool is_unsigned = type == 'u' || type == 'x' || type == 'X';
    std::string format = "%";
    if (c.left) format += '-';
    // Signs belong to signed conversions; '#' is undefined for d and u.
    if (c.plus && !is_unsigned) format += '+';
    if (c.space && !is_unsigned) format += ' ';
    if (c.zero) format += '0';
    if (c.alt && type != 'd' && type != 'u') format += '#';
    if (with_width && c.width > 0) format += std::to_string(c.width);
    if (c.precision) format += "." + std::to_string(*c.precision);
    format += length;
    format += type;
    return format;
}

template <typename T>
std::string printf_string(const std::string& format, T value) {
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0) return {};
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(static_cast<size_t>(size));
    // The radix is printf's only use of the locale in these conversions (no grouping flag
    // goes in), and a module in the host's process may have set one with a decimal comma:
    // tooltips always show a '.'.
    if constexpr (std::is_floating_point_v<T>) {
        const std::string_view point = std::localeconv()->decimal_point;
        if (!point.empty() && point != ".") {
            if (const size_t at = out.find(point); at != std::string::npos) {
                out.replace(at, point.size(), ".");
            }
        }
    }
    return out;
}

// Text laid out in the field: cut to the precision when asked, padded to the width.
std::string laid_out(const Conversion& c, std::string_view text, bool cut_to_precision) {
    if (cut_to_precision && c.precision) {
        text = text.substr(0, static_cast<size_t>(*c.precision));
    }
    std::string out(text);
    const size_t width = static_cast<size_t>(c.width);
    if (out.size() < width) {
        out.insert(c.left ? out.end() : out.begin(), width - out.size(), ' ');
    }
    return out;
}

// The number truncated toward zero, held inside 64 bits.
int64_t truncated(double value) {
    constexpr double two_to_63 = 9223372036854775808.0;
    const double t = std::trunc(value);
    if (t >= two_to_63) return std::numeric_limits<int64_t>::max();
    if (t < -two_to_63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

// Hexadecimal of a negative number: its sign and magnitude, where printf would show
// the two's complement of some width the text never chose.
std::string negative_hex(const Conversion& c, int64_t n) {
    const uint64_t magnitude = uint64_t{0} - static_cast<uint64_t>(n);
    Conversion digits = c;
    digits.left = digits.zero = false;
    std::string body = "-" + printf_string(printf_format(digits, "ll", c.type, false), magnitude);
    const size_t width = static_cast<size_t>(c.width);
    if (body.size() >= width) return body;
    if (c.left) return body + std::string(width - body.size(), ' ');
    if (!c.zero || c.precision) return std::string(width - body.size(), ' ') + body;
    const size_t digits_at = c.alt ? 3 : 1;  // after "-0x"
    body.insert(digits_at, width - body.size(), '0');
    return body;
}

std::string formatted_number(const Conversion& c, double value) {
    switch (c.type) {
        case 's': return laid_out(c, printf_string("%g", value), false);
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': return printf_string(printf_format(c, "", c.type), value);
        default: break;
    }
    if (!std::isfinite(value)) {
        // No integer stands for these; show them as printf shows a float.
        Conversion as_float = c;
        as_float.precision.reset();
        return printf_string(printf_format(as_float, "", c.type == 'X' ? 'F' : 'f'), value);
    }
    const int64_t n = truncated(value);
    if (c.type == 'd' || c.type == 'i' || (c.type == 'u' && n < 0)) {
        return printf_string(printf_format(c, "ll", 'd'), static_cast<long long>(n));
    }
    if (n < 0) return negative_hex(c, n);
    return printf_string(printf_format(c, "ll", c.type), static_cast<unsigned long long>(n));
}

std::string formatted(const Conversion& c, const TooltipArgument& argument) {
    if (const double* number = std::get_if<double>(&argument)) return formatted_number(c, *number);
    // Text is shown as it is, whatever the conversion asked for.
    return laid_out(c, std::get<std::string>(argument), c.type == 's');
}

enum class InsertKind { literal, percent, if_, else_, end, calculator, stack_top, argument };

struct Insert {
    InsertKind kind = InsertKind::literal;
    size_t length = 1;      // bytes of text the insert spans
    std::string_view code;  // calculator code
    Conversion conversion;  // stack top and argument inserts
    size_t argument = 0;    // from 1
};

// "!fmt!" at the start of rest: its conversion and the bytes it spans.
std::optional<Conversion> parse_bang_conversion(std::string_view rest, size_t& length) {
    if (rest.empty() || rest.front() != '!') return std::nullopt;
    const size_t close = rest.substr(0, max_conversion_bytes + 2).find('!', 1);
    if (close == std::string_view::npos) return std::nullopt;
    length = close + 1;
    return parse_conversion(rest.substr(1, close - 1));
}

// The insert at the start of rest, which begins with '%'. A '%' that starts no valid
// insert is a literal one.
Insert parse_insert(std::string_view rest) {
    Insert insert;
    const std::string_view after = rest.substr(1);
    for (const auto& [word, kind] : {std::pair{std::string_view("%"), InsertKind::percent},
                                     std::pair{std::string_view("{if}"), InsertKind::if_},
                                     std::pair{std::string_view("{else}"), InsertKind::else_},
                                     std::pair{std::string_view("{end}"), InsertKind::end}}) {
        if (after.starts_with(word)) {
            insert.kind = kind;
            insert.length = 1 + word.size();
            return insert;
        }
    }
    if (after.starts_with('(')) {
        // The code runs to the ')' that balances the opening one; what follows (usually
        // %{if} or %!fmt!) is an insert of its own.
        int depth = 0;
        const size_t limit = std::min(after.size(), max_calculator_code_bytes + 2);
        for (size_t at = 0; at < limit; ++at) {
            if (after[at] == '(') ++depth;
            if (after[at] != ')' || --depth > 0) continue;
            insert.kind = InsertKind::calculator;
            insert.code = after.substr(1, at - 1);
            insert.length = at + 2;
            break;
        }
        return insert;
    }
    if (after.starts_with('!')) {
        size_t length = 0;
        if (auto conversion = parse_bang_conversion(after, length)) {
            insert.kind = InsertKind::stack_top;
            insert.conversion = *conversion;
            insert.length = 1 + length;
        }
        return insert;
    }
    if (!after.empty() && is_digit(after.front())) {
        size_t digits = 0;
        size_t number = 0;
        while (digits < after.size() && is_digit(after[digits])) {
            // Any number past the cap names a missing argument just the same.
            number =
                std::min<size_t>(number * 10 + static_cast<size_t>(after[digits] - '0'), 1'000'000);
            ++digits;
        }
        insert.argument = number;
        if (digits == after.size() || after[digits] != '!') {
            insert.kind = InsertKind::argument;  // a bare %N shows its argument as text
            insert.length = 1 + digits;
            return insert;
        }
        size_t length = 0;
        if (auto conversion = parse_bang_conversion(after.substr(digits), length)) {
            insert.kind = InsertKind::argument;
            insert.conversion = *conversion;
            insert.length = 1 + digits + length;
        }
        return insert;
    }
    return insert;
}

// One open %{if}: whether text around it was shown, its condition, and which branch.
struct Branch {
    bool outer_shown = true;
    bool condition = false;
    bool in_else = false;
    [[nodiscard]] bool shown() const { return outer_shown && (in_else ? !condition : condition); }
};

}  // namespace

std::string format_tooltip_text(std::string_view text, std::span<const TooltipArgument> arguments,
                                const AVariableLookup& lookup) {
    std::string out;  // Windows-1252, like the text and the string arguments
    out.reserve(text.size());
    std::vector<double> stack;
    std::vector<Branch> branches;
    const auto showing = [&branches] { return branches.empty() || branches.back().shown(); };

    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '%') {
            if (showing()) out += text[at];
            ++at;
            continue;
        }
        const Insert insert = parse_insert(text.substr(at));
        const std::string_view as_written = text.substr(at, insert.length);
        at += insert.length;
        const bool shown = showing();
        switch (insert.kind) {
            case InsertKind::literal:
                if (shown) out += as_written;
                break;
            case InsertKind::percent:
                if (shown) out += '%';
                break;
            case InsertKind::if_: {
                Branch branch{.outer_shown = shown};
                if (shown && !stack.empty()) {
                    branch.condition = stack.back() != 0.0;
                    stack.pop_back();
                }
                branches.push_back(branch);
                break;
            }
            case InsertKind::else_:
                if (branches.empty() || branches.back().in_else) {
                    if (shown) out += as_written;
                } else {
                    branches.back().in_else = true;
                }
                break;
            case InsertKind::end:
                if (branches.empty()) {
                    if (shown) out += as_written;
                } else {
                    branches.pop_back();
                }
                break;
            case InsertKind::calculator: {
                if (!shown) break;
                CalculatorResult result = evaluate_calculator(insert.code, lookup);
                if (!result.ok || stack.size() + result.stack.size() > max_calculator_stack_depth) {
                    out += as_written;
                    break;
                }
                stack.insert(stack.end(), result.stack.begin(), result.stack.end());
                break;
            }
            case InsertKind::stack_top:
                if (!shown) break;
                out += stack.empty() ? std::string(as_written)
                                     : formatted_number(insert.conversion, stack.back());
                break;
            case InsertKind::argument:
                if (!shown) break;
                if (insert.argument >= 1 && insert.argument <= arguments.size()) {
                    out += formatted(insert.conversion, arguments[insert.argument - 1]);
                } else {
                    out += as_written;
                }
                break;
        }
    }
    return cp1252_to_utf8(out);
}

}  // namespace orvex
