// Reverse-Polish evaluation of calculator code: tokenising, A: lookups and the operators.
#include "host/core/sim/calculator.h"
#include "host/core/text/ascii.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <system_error>

namespace orvex {

namespace {

// Turns calculator code into a checked list of stack steps and runs it on values read beforehand.
// CalculatorCompiler cuts the text into tokens and follows the stack's depth as it records each
// step, so errors in the code surface there; CalculatorProgram::execute then works on the caller's
// stack without checks. evaluate_calculator does the whole round: compile, look up each variable
// in order, make room for the greatest depth, run, and keep what is left. An Op is stored in a
// step as a uint8_t and cast back when run, so an operator added here also needs its word, its
// operand count and its case in execution.
enum class Op {
    dup,
    swap,
    pop,
    eq,
    ne,
    lt,
    gt,
    le,
    ge,
    add,
    sub,
    mul,
    div,
    mod,
    neg,
    abs,
    min,
    max,
    int_part,
    logical_and,
    logical_or,
    logical_not,
};

struct OpWord {
    std::string_view word;
    Op op;
    size_t operands;  // how many the operator takes off the stack
};

// The compiler trusts the operand counts: one set too low would let execute read below the bottom
// of the stack. Words are matched exactly as written, so "NEG" is unknown.
constexpr std::array op_words = {
    OpWord{"d", Op::dup, 1},
    OpWord{"r", Op::swap, 2},
    OpWord{"p", Op::pop, 1},
    OpWord{"==", Op::eq, 2},
    OpWord{"!=", Op::ne, 2},
    OpWord{"<", Op::lt, 2},
    OpWord{">", Op::gt, 2},
    OpWord{"<=", Op::le, 2},
    OpWord{">=", Op::ge, 2},
    OpWord{"+", Op::add, 2},
    OpWord{"-", Op::sub, 2},
    OpWord{"*", Op::mul, 2},
    OpWord{"/", Op::div, 2},
    OpWord{"%", Op::mod, 2},
    OpWord{"neg", Op::neg, 1},
    OpWord{"abs", Op::abs, 1},
    OpWord{"min", Op::min, 2},
    OpWord{"max", Op::max, 2},
    OpWord{"int", Op::int_part, 1},
    OpWord{"and", Op::logical_and, 2},
    OpWord{"&&", Op::logical_and, 2},
    OpWord{"or", Op::logical_or, 2},
    OpWord{"||", Op::logical_or, 2},
    OpWord{"!", Op::logical_not, 1},
    OpWord{"not", Op::logical_not, 1},
};

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns a view into the same text, empty when the text is all blanks.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// Sets operands just when the word is found; otherwise the caller's value stands.
std::optional<Op> find_op(std::string_view word, size_t& operands) {
    for (const OpWord& entry : op_words) {
        if (entry.word == word) {
            operands = entry.operands;
            return entry.op;
        }
    }
    return std::nullopt;
}

// A number token starts like one; anything else is looked up as an operator.
constexpr bool looks_numeric(std::string_view token) {
    const auto digit_or_point = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    if (token.empty()) return false;
    // A lone "-" is the operator, while "-5" and "-.5" are numbers. "+5" does not count as a
    // number and fails as an unknown operator.
    if (token.front() == '-') return token.size() > 1 && digit_or_point(token[1]);
    return digit_or_point(token.front());
}

constexpr double truth(bool b) { return b ? 1.0 : 0.0; }

// b is the top of the stack and a the value under it, so "7 2 -" gives 5.
double apply_binary(Op op, double a, double b) {
    switch (op) {
        case Op::eq: return truth(a == b);
        case Op::ne: return truth(a != b);
        case Op::lt: return truth(a < b);
        case Op::gt: return truth(a > b);
        case Op::le: return truth(a <= b);
        case Op::ge: return truth(a >= b);
        case Op::add: return a + b;
        case Op::sub: return a - b;
        case Op::mul: return a * b;
        case Op::div: return b == 0.0 ? 0.0 : a / b;
        // The remainder takes the sign of a: "-7 2 %" gives -1.
        case Op::mod: return b == 0.0 ? 0.0 : std::fmod(a, b);
        case Op::min: return std::min(a, b);
        case Op::max: return std::max(a, b);
        case Op::logical_and: return truth(a != 0.0 && b != 0.0);
        case Op::logical_or: return truth(a != 0.0 || b != 0.0);
        default: return 0.0;
    }
}

double apply_unary(Op op, double a) {
    switch (op) {
        case Op::neg: return -a;
        case Op::abs: return std::fabs(a);
        // Cuts toward zero: -2.7 becomes -2, not -3.
        case Op::int_part: return std::trunc(a);
        case Op::logical_not: return truth(a == 0.0);
        default: return 0.0;
    }
}

// Reads the code once into steps, checking the stack as it goes: how deep the stack is never
// depends on the values, so every error is found here and running cannot fail.
}  // namespace

// Good for one expression: run moves the finished program out. The code is held as a view and must
// outlive the compiler. Between tokens, depth_ is the depth the stack will have at that point of a
// run: "2 3 + d *" goes 1, 2, 1, 2, 1, with a greatest depth of 2.
class CalculatorCompiler {
public:
    explicit CalculatorCompiler(std::string_view code) : code_(code) {}

    CalculatorProgram run() {
        if (code_.size() > max_calculator_code_bytes) {
            return failure("expression of " + std::to_string(code_.size()) +
                           " bytes is longer than " + std::to_string(max_calculator_code_bytes));
        }
        size_t at = 0;
        while (at < code_.size()) {
            if (is_blank(code_[at])) {
                ++at;
                continue;
            }
            size_t end = 0;
            if (code_[at] == '(') {
                // A variable runs to the first closing parenthesis, so the blanks inside "(A:EXIT
                // OPEN:1, percent)" belong to the token.
                const size_t close = code_.find(')', at);
                if (close == std::string_view::npos) {
                    return failure("unterminated parenthesis", code_.substr(at), at);
                }
                // The token ends right at the parenthesis, so the next one may follow without a
                // blank. The other way round a blank is needed: "2(A:X, feet)" is read as one
                // malformed number up to the blank.
                end = close + 1;
            } else {
                end = at;
                while (end < code_.size() && !is_blank(code_[end])) ++end;
            }
            const std::string_view token = code_.substr(at, end - at);
            // The token holds at least one character, since the scan stands on a non-blank one;
            // step relies on that when it looks at the front.
            if (auto error = step(token)) return failure(*error, token, at);
            at = end;
        }
        // Code without tokens also gets here: a valid program with no steps and depth 0.
        program_.depth_ = max_depth_;
        return std::move(program_);
    }

private:
    using Step = CalculatorProgram::Step;

    // One token; an error text when it cannot be applied.
    std::optional<std::string> step(std::string_view token) {
        if (token.front() == '(') {
            CalculatorProgram::Variable variable;
            if (auto error = parse_variable(token, variable.name, variable.unit)) return error;
            // Taken before the entry is added, so it is the new entry's own index. A name used
            // twice gets two entries, each with its own value at run time.
            const auto index = static_cast<uint32_t>(program_.variables_.size());
            program_.variables_.push_back(std::move(variable));
            return push({Step::Kind::variable, 0, 0.0, index});
        }
        if (looks_numeric(token)) {
            double number = 0.0;
            const auto [ptr, ec] =
                std::from_chars(token.data(), token.data() + token.size(), number);
            if (ec == std::errc::result_out_of_range) return "number out of range";
            // The whole token must be used up: "12abc" parses as 12 but stops at the "a", so it is
            // refused.
            if (ec != std::errc() || ptr != token.data() + token.size()) return "malformed number";
            return push({Step::Kind::number, 0, number, 0});
        }
        size_t operands = 0;
        const std::optional<Op> op = find_op(token, operands);
        if (!op) return "unknown operator";
        // Must come before the step is recorded and the depth lowered: depth_ is unsigned and
        // would wrap around below zero.
        if (depth_ < operands) return "stack underflow";
        // The one operator that makes the stack deeper, so it goes through push for the limit and
        // the greatest depth.
        if (*op == Op::dup) return push({Step::Kind::op, static_cast<uint8_t>(*op), 0.0, 0});
        program_.steps_.push_back({Step::Kind::op, static_cast<uint8_t>(*op), 0.0, 0});
        // Pop removes one value; a two-operand operator takes two and leaves one, so it also
        // lowers the depth by one. Swap and the one-operand operators leave it unchanged.
        if (*op == Op::pop)
            --depth_;
        else if (operands == 2 && *op != Op::swap)
            --depth_;
        return std::nullopt;
    }

    std::optional<std::string> push(Step step) {
        // At 256 values the next push is refused, which bounds the stack a run can ask for.
        if (depth_ >= max_calculator_stack_depth) {
            return "stack deeper than " + std::to_string(max_calculator_stack_depth);
        }
        program_.steps_.push_back(step);
        max_depth_ = std::max(max_depth_, ++depth_);
        return std::nullopt;
    }

    // "(A:NAME[:index], unit)" into the lookup's normalised name and unit.
    static std::optional<std::string> parse_variable(std::string_view token, std::string& name,
                                                     std::string& unit) {
        // The caller passes a token with both parentheses, so it has at least two characters and
        // the subtraction cannot wrap; "()" leaves an empty text that the next test refuses.
        std::string_view inner = trimmed(token.substr(1, token.size() - 2));
        if (inner.size() < 2 || ascii_upper(inner[0]) != 'A' || inner[1] != ':') {
            return "only A: variables are supported";
        }
        inner.remove_prefix(2);
        // The first comma divides name from unit; a further one would stay in the unit.
        const size_t comma = inner.find(',');
        if (comma == std::string_view::npos) return "variable without a unit";
        const std::string_view raw_name = trimmed(inner.substr(0, comma));
        const std::string_view raw_unit = trimmed(inner.substr(comma + 1));
        if (raw_name.empty()) return "variable without a name";
        if (raw_unit.empty()) return "variable without a unit";
        // Normalised so that the lookup sees one spelling: "( a:Exit Open:1 , Percent )" becomes
        // "EXIT OPEN:1" and "percent".
        name = ascii_upper(raw_name);
        unit = ascii_lower(raw_unit);
        return std::nullopt;
    }

    // Starts from a fresh program, so the steps and variables gathered before the error are not
    // handed out.
    static CalculatorProgram failure(std::string message) {
        CalculatorProgram program;
        program.error_ = std::move(message);
        program.ok_ = false;
        return program;
    }

    // For "2 foo" the token starts at offset 2, giving "unknown operator at 'foo', column 3".
    static CalculatorProgram failure(std::string_view what, std::string_view token, size_t at) {
        // Quote enough of the token to find it; a runaway one is cut.
        constexpr size_t quoted_bytes = 48;
        std::string message(what);
        message += " at '";
        message += token.substr(0, quoted_bytes);
        if (token.size() > quoted_bytes) message += "...";
        message += "', column ";
        message += std::to_string(at + 1);
        return failure(std::move(message));
    }

    std::string_view code_;
    CalculatorProgram program_;
    size_t depth_ = 0;
    size_t max_depth_ = 0;
};

// Anything thrown while compiling, such as running out of memory, becomes a program that is not
// ok, so callers have one kind of failure to test.
CalculatorProgram CalculatorProgram::compile(std::string_view code) {
    try {
        return CalculatorCompiler(code).run();
    } catch (const std::exception& e) {
        CalculatorProgram program;
        program.ok_ = false;
        program.error_ = std::string("calculator failed: ") + e.what();
        return program;
    }
}

// The program itself is not changed, so separate runs need just their own values and stack.
// Calling it with less room than depth(), or on a program that failed, breaks what the unchecked
// pointer moves depend on.
double* CalculatorProgram::execute(const double* values, double* stack) const {
    double* top = stack;  // one past the top
    for (const Step& step : steps_) {
        switch (step.kind) {
            case Step::Kind::number: *top++ = step.number; break;
            case Step::Kind::variable: *top++ = values[step.variable]; break;
            case Step::Kind::op: {
                const auto op = static_cast<Op>(step.op);
                switch (op) {
                    case Op::dup:
                        *top = top[-1];
                        ++top;
                        break;
                    case Op::swap: std::swap(top[-1], top[-2]); break;
                    case Op::pop: --top; break;
                    case Op::neg:
                    case Op::abs:
                    case Op::int_part:
                    case Op::logical_not: top[-1] = apply_unary(op, top[-1]); break;
                    // Takes each operator not listed above as one with two operands; a new
                    // one-operand operator must join the cases above or it would eat an extra
                    // value.
                    default:
                        --top;
                        // The result overwrites the left operand and the right one, now at top[0],
                        // is dropped: for "7 2 -" the places 7, 2 become 5.
                        top[-1] = apply_binary(op, top[-1], top[0]);
                        break;
                }
                break;
            }
        }
    }
    return top;
}

CalculatorResult evaluate_calculator(std::string_view code, const AVariableLookup& lookup) {
    try {
        const CalculatorProgram program = CalculatorProgram::compile(code);
        CalculatorResult result;
        if (!program.ok()) {
            result.ok = false;
            result.error = program.error();
            return result;
        }
        std::vector<double> values;
        values.reserve(program.variables().size());
        // Every variable is read before the run starts, even one whose value the code then pops,
        // and in the order execute expects its values.
        for (const auto& variable : program.variables()) {
            values.push_back(lookup ? lookup(variable.name, variable.unit) : 0.0);
        }
        // Sized to the greatest depth first, as execute writes through the raw pointer, then cut
        // to what is left: "2 3 +" needs two places and keeps one.
        result.stack.resize(program.depth());
        result.stack.resize(static_cast<size_t>(
            program.execute(values.data(), result.stack.data()) - result.stack.data()));
        // Code that leaves nothing, such as "1 p", is no error and gives 0; back() must not be
        // called on an empty stack.
        result.value = result.stack.empty() ? 0.0 : result.stack.back();
        return result;
    } catch (const std::exception& e) {
        // Out of memory or a throwing lookup: still an answer, not an escape.
        CalculatorResult result;
        result.ok = false;
        result.error = std::string("calculator failed: ") + e.what();
        return result;
    }
}

}  // namespace orvex
