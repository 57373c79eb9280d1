// The calculator: a small reverse-Polish evaluator for the code gauges hand the host.
#pragma once

#include <cstddef>
#include <functional>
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
    std::string error;          // names the offending token and its column (from 1)
};

// Evaluates blank-separated tokens: numbers, (A:NAME[:index], unit) lookups, d r p,
// == != < > <= >=, + - * / %, neg abs min max int, and && or || ! not.
// Division or remainder by zero gives 0 rather than an infinity a gauge would choke on.
// Never throws: a malformed expression comes back as an error.
[[nodiscard]] CalculatorResult evaluate_calculator(std::string_view code,
                                                   const AVariableLookup& lookup);

}  // namespace orvex
