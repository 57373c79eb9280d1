// The host's one error type: a failure whose message names what it concerns (file, line,
// gauge). Front ends print it; nothing deep inside the host prints or exits.
#pragma once

#include <stdexcept>

namespace orvex {

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orvex
