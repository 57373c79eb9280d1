// The calculator: a small reverse-Polish evaluator for the code gauges hand the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

// Reads an A: variable. The name is trimmed and upper-cased with its index as written
// ("EXIT OPEN:1"); the unit is trimmed and lower-cased. Unknown names are the lookup's
// business. An empty lookup reads every variable as 0.
using AVariableLookup = std::function<double(std::string_view name, std::string_view unit)>;

// Code is data from a module: bound the work it can ask for.
inline constexpr size_t max_calculator_code_bytes = 4096;
inline constexpr size_t max_calculator_stack_depth = 256;

struct CalculatorResult {
    std::vector<double> stack;  // bottom first; empty after an error
    double value = 0.0;         // top of the stack; 0 when it is empty or after an error
    bool ok = true;
    std::string error;  // names the offending token and its column (from 1)
};

// Code read once, to run as often as asked: a gauge hands the host the same few expressions
// at every update. Whether it runs and how deep its stack goes depend on its tokens alone,
// so a program that compiled runs without a check.
class CalculatorProgram {
public:
    struct Variable {
        std::string name;  // upper-cased, its index as written
        std::string unit;  // lower-cased
    };
    struct Step {
        enum class Kind : uint8_t { number, variable, op };
        Kind kind;
        uint8_t op;         // the operator, for an op
        double number;      // for a number
        uint32_t variable;  // its index in variables(), for a variable
    };

    [[nodiscard]] static CalculatorProgram compile(std::string_view code);

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    // The A: variables the code reads, one for each time it names one, in order.
    [[nodiscard]] std::span<const Variable> variables() const { return variables_; }
    // The deepest the stack goes.
    [[nodiscard]] size_t depth() const { return depth_; }

    // Runs a program that compiled with the variables' values (one per variables() entry)
    // on a stack of at least depth() places; gives one past the top of what is left.
    double* execute(const double* values, double* stack) const;

private:
    friend class CalculatorCompiler;
    std::vector<Step> steps_;
    std::vector<Variable> variables_;
    size_t depth_ = 0;
    bool ok_ = true;
    std::string error_;
};

// Evaluates blank-separated tokens: numbers, (A:NAME[:index], unit) lookups, d r p,
// == != < > <= >=, + - * / %, neg abs min max int, and && or || ! not.
// Division or remainder by zero gives 0 rather than an infinity a gauge would choke on.
// Never throws: a malformed expression comes back as an error.
[[nodiscard]] CalculatorResult evaluate_calculator(std::string_view code,
                                                   const AVariableLookup& lookup);

}  // namespace orvex
