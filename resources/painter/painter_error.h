// The painter's one error type: its message names the file, line, gauge or bitmap.
#pragma once

#include <stdexcept>

namespace orvex::painter {

class PainterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orvex::painter
