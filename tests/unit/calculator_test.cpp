// The calculator: operators, A: lookups as the simulation sees them, errors and bounds.
#include "host/core/sim/calculator.h"
#include "host/core/sim/simulation.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex {
namespace {

// A: variables by normalised name; remembers what it was asked for.
class Calculator : public testing::Test {
protected:
    // Evaluates the code with a lookup that notes each request in `asked` and answers from
    // `values`; a name not found there reads as 0. `asked` grows from run to run until a test
    // clears it.
    CalculatorResult run(std::string_view code) {
        return evaluate_calculator(code, [this](std::string_view name, std::string_view unit) {
            asked.emplace_back(name, unit);
            const auto found = values.find(std::string(name));
            return found == values.end() ? 0.0 : found->second;
        });
    }

    // Keys have to be spelled as the lookup receives them, trimmed and in upper case, or the
    // variable reads as 0.
    std::map<std::string, double> values;
    std::vector<std::pair<std::string, std::string>> asked;
};

struct StackCase {
    const char* code;
    std::vector<double> stack;  // bottom first
};

TEST_F(Calculator, LeavesTheExpectedStack) {
    values["TRAILING EDGE FLAPS0 LEFT ANGLE"] = 20;
    values["EXIT OPEN:1"] = 85;
    // The lower of two operands is the left one, so "7 2 /" is 3.5. 'd' doubles the top, 'p' drops
    // it and 'r' swaps the top two: "1 2 r -" turns 1, 2 into 2, 1 and leaves 1. Division and
    // remainder by zero give 0 instead of an error, and the remainder takes the sign of its left
    // operand.
    const StackCase cases[] = {
        {"", {}},
        {" \t\n ", {}},
        {"1 2 3", {1, 2, 3}},
        {"1\t2\n+", {3}},
        {"-1.5 .5 -", {-2}},
        {"-.25 2 *", {-0.5}},
        {"7 2 /", {3.5}},
        {"7 0 /", {0}},
        {"7 3 %", {1}},
        {"-7 3 %", {-1}},
        {"5 0 %", {0}},
        {"2 d *", {4}},
        {"1 2 r", {2, 1}},
        {"1 2 r -", {1}},
        {"1 2 p", {1}},
        {"1 2 <", {1}},
        {"2 1 <", {0}},
        {"2 2 <=", {1}},
        {"2 3 >", {0}},
        {"3 2 >=", {1}},
        {"2 2 ==", {1}},
        {"2 2 !=", {0}},
        {"5 neg", {-5}},
        {"-5 abs", {5}},
        {"3 8 min", {3}},
        {"3 8 max", {8}},
        {"-2.7 int", {-2}},
        {"2.7 int", {2}},
        {"1 0 and", {0}},
        {"1 2 &&", {1}},
        {"0 0 or", {0}},
        {"0 3 ||", {1}},
        {"0 !", {1}},
        {"4 not", {0}},
        {"(A:TRAILING EDGE FLAPS0 LEFT ANGLE,DEGREES) d 0 >", {20, 1}},
        {"(A:EXIT OPEN:1,percent) 80 >", {1}},
        {"(A:NOT THERE,number) 1 +", {1}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.code);
        const CalculatorResult result = run(c.code);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.stack, c.stack);
        // The value is the top of the stack, and 0 when the code leaves nothing, as empty or blank
        // code does.
        EXPECT_EQ(result.value, c.stack.empty() ? 0.0 : c.stack.back());
    }
}

TEST_F(Calculator, HandsTheLookupATrimmedUpperCaseNameAndLowerCaseUnit) {
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"(A:FUEL TANK EXTERNAL1 CAPACITY,gallons)", {"FUEL TANK EXTERNAL1 CAPACITY", "gallons"}},
        {"(A:EXIT OPEN:1,percent)", {"EXIT OPEN:1", "percent"}},
        {"(A:FUEL TANK LEFT AUX QUANTITY, gallons)", {"FUEL TANK LEFT AUX QUANTITY", "gallons"}},
        {"(A:TRAILING EDGE FLAPS0 LEFT ANGLE,DEGREES)",
         {"TRAILING EDGE FLAPS0 LEFT ANGLE", "degrees"}},
        {"( a:exit open:1 , Percent )", {"EXIT OPEN:1", "percent"}},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        // Cleared for each case, so that the size of 1 below proves a single request by this run
        // alone.
        asked.clear();
        // Stored under the expected name, 42.5 can only come back if the lookup was handed exactly
        // that spelling.
        values[expected.first] = 42.5;
        const CalculatorResult result = run(code);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.value, 42.5);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], expected);
    }
}

// An empty function in place of a lookup must not be called: the variable counts as 0, and 0 + 3
// gives 3.
TEST(CalculatorWithoutLookup, ReadsVariablesAsZero) {
    const CalculatorResult result = evaluate_calculator("(A:EXIT OPEN:1,percent) 3 +", {});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.value, 3);
}

struct ErrorCase {
    const char* code;
    const char* message;  // the error holds this
};

// Columns count from 1 and point at the first character of the token: in "1 2 foo 3" the word foo
// starts at column 5. A parenthesis that never closes is reported from where it opens, with the
// rest of the code as its token.
TEST_F(Calculator, NamesTheOffendingTokenAndColumn) {
    const ErrorCase cases[] = {
        {"1 +", "stack underflow at '+', column 3"},
        {"d", "stack underflow at 'd', column 1"},
        {"1 r", "stack underflow at 'r', column 3"},
        {"1 2 foo 3", "unknown operator at 'foo', column 5"},
        {"1 2 &lt;", "unknown operator at '&lt;', column 5"},
        {"1.2.3", "malformed number at '1.2.3', column 1"},
        {"2 -3x", "malformed number at '-3x', column 3"},
        {"1e999", "number out of range at '1e999', column 1"},
        {"(A:EXIT OPEN:1,percent",
         "unterminated parenthesis at '(A:EXIT OPEN:1,percent', column 1"},
        {"1  (A:X", "unterminated parenthesis at '(A:X', column 4"},
        {"(L:LOCAL,number)", "only A: variables are supported at '(L:LOCAL,number)', column 1"},
        {"(A:EXIT OPEN:1)", "variable without a unit at '(A:EXIT OPEN:1)', column 1"},
        {"(A:EXIT OPEN:1, )", "variable without a unit"},
        {"(A: ,percent)", "variable without a name"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.code);
        const CalculatorResult result = run(c.code);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        // Operands pushed before the error are dropped too: "1 2 foo 3" has 1 and 2 on the stack
        // when it fails, and none of it may reach the caller.
        EXPECT_TRUE(result.stack.empty());
        EXPECT_EQ(result.value, 0.0);
    }
}

TEST_F(Calculator, CutsARunawayTokenInItsMessage) {
    // The token starts at column 3, after "1 ". Of its 200 characters the message quotes 48 and
    // marks the cut with three dots.
    const std::string code = "1 " + std::string(200, 'z');
    const CalculatorResult result = run(code);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("'" + std::string(48, 'z') + "...', column 3"), std::string::npos)
        << result.error;
}

TEST_F(Calculator, BoundsTheLengthOfTheCode) {
    // Each "1 p " pushes a number and drops it again, so the code can grow to the length limit
    // without nearing the limit on stack depth.
    std::string code;
    while (code.size() < max_calculator_code_bytes) code += "1 p ";
    code.resize(max_calculator_code_bytes);
    EXPECT_TRUE(run(code).ok) << run(code).error;

    // A blank adds no token, yet it makes the code one byte too long: the limit counts bytes,
    // whatever they hold.
    code += ' ';
    const CalculatorResult result = run(code);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("4097 bytes"), std::string::npos) << result.error;
}

TEST_F(Calculator, BoundsTheDepthOfTheStack) {
    std::string code = "1";
    // The first number makes a depth of 1 and each 'd' adds one, so starting the count at 1 ends
    // exactly at the limit.
    for (size_t depth = 1; depth < max_calculator_stack_depth; ++depth) code += " d";
    const CalculatorResult full = run(code);
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.stack.size(), max_calculator_stack_depth);

    // The appended text is a blank and a 7, so the 7 stands two columns past the end of the code.
    // At a depth of 256 the code has 1 + 255 * 2 = 511 characters, which puts it at column 513.
    const std::string column = std::to_string(code.size() + 2);
    const CalculatorResult over = run(code + " 7");
    EXPECT_FALSE(over.ok);
    EXPECT_NE(over.error.find("stack deeper than 256 at '7', column " + column), std::string::npos)
        << over.error;
}

TEST(CalculatorWithFailingLookup, ReportsInsteadOfThrowing) {
    CalculatorResult result;
    EXPECT_NO_THROW(result = evaluate_calculator("(A:EXIT OPEN:1,percent)",
                                                 [](std::string_view, std::string_view) -> double {
                                                     // The exception's text has to come back in the
                                                     // result's error, since a throw must not leave the
                                                     // evaluator.
                                                     throw std::runtime_error("simulation gone");
                                                 }));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("simulation gone"), std::string::npos) << result.error;
}

// The simulation keeps each expression read: later calls must still see the variables as they
// are then, a variable made after the first call, and a bad expression stay bad.
TEST(SimulationCalculator, KeepsExpressionsButReadsVariablesAtEveryCall) {
    Simulation sim;
    sim.set_a_var("FUEL TANK LEFT AUX QUANTITY", 10);
    const std::string_view code =
        "(A:Fuel Tank Left Aux Quantity, Gallons) 2 * (A:EXIT OPEN:1,percent) +";
    // EXIT OPEN:1 has not been set yet and reads as 0, so this is 10 * 2 + 0. Once it is 4, the
    // same code gives 15 * 2 + 4 = 34.
    EXPECT_EQ(sim.calculate(code).value, 20);
    sim.set_a_var("FUEL TANK LEFT AUX QUANTITY", 15);
    EXPECT_EQ(sim.calculate(code).value, 30);
    sim.set_a_var("EXIT OPEN:1", 4);
    EXPECT_EQ(sim.calculate(code).value, 34);

    for (const std::string_view bad : {"1 +", "(A:X, bool"}) {
        // The second call meets an expression that has already failed once, and it must fail again
        // with value 0.
        for (int call = 0; call < 2; ++call) {
            const Simulation::Calculated result = sim.calculate(bad);
            EXPECT_FALSE(result.ok) << bad;
            EXPECT_EQ(result.value, 0) << bad;
        }
    }
    // Beyond the expressions it keeps, each is read afresh and still answered.
    for (size_t i = 0; i <= Simulation::calculator_codes_kept; ++i) {
        // The leading number makes each text different, so the loop asks for one expression more
        // than are kept. EXIT OPEN:1 is still 4, hence i - 4.
        const std::string fresh = std::to_string(i) + " (A:EXIT OPEN:1,percent) -";
        ASSERT_EQ(sim.calculate(fresh).value, static_cast<double>(i) - 4) << fresh;
    }
    // With more expressions read than are kept, a failing one and an empty one must still get
    // their proper answers.
    EXPECT_EQ(sim.calculate("r").ok, false);
    EXPECT_EQ(sim.calculate("").value, 0);
}

// A module may build its expressions in one buffer: the same place and length with other
// text is another expression.
TEST(SimulationCalculator, ABufferWrittenAgainIsReadAgain) {
    Simulation sim;
    char buffer[] = "2 3 +";
    EXPECT_EQ(sim.calculate(buffer).value, 5);
    // Asked twice with the text unchanged, so that the write below meets an expression that was
    // already read from this very address.
    EXPECT_EQ(sim.calculate(buffer).value, 5);
    buffer[2] = '7';
    // Index 2 holds the second operand and index 4 the operator. The texts run "2 7 +" for 9, "2 7
    // *" for 14 and then "2 3 +" again for 5, all at one address and of one length.
    EXPECT_EQ(sim.calculate(buffer).value, 9);
    buffer[4] = '*';
    EXPECT_EQ(sim.calculate(buffer).value, 14);
    buffer[2] = '3';
    buffer[4] = '+';
    EXPECT_EQ(sim.calculate(buffer).value, 5);
}

}  // namespace
}  // namespace orvex
