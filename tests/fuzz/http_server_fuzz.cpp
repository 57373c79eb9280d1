// libFuzzer harness for the live cockpit's HTTP server from the bytes a client sends: the
// request reader the server runs (request line, header lines, Content-Length and chunked
// bodies, pipelining, the limits), then what the server does with each request before the
// cockpit sees it (the access checks, the commands of POST bodies). The first byte chooses
// how the rest is cut into reads; the same bytes read at once must give the same requests
// and the same refusal, every request within the limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/front/serve/http_request.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using orvex::fuzz::require;
using namespace orvex::serve;

struct Outcome {
    std::vector<std::string> requests;  // each request as one text, to compare readings
    int refusal = 0;
    size_t most_held = 0;
};

std::string describe(const HttpRequest& r) {
    std::string text = std::to_string(static_cast<int>(r.method)) + " " + r.path + "?" + r.query +
                       (r.keep_alive ? " keep" : " close") + "\n";
    for (const auto& [name, value] : r.headers) text += name + ":" + value + "\n";
    return text + "\n" + r.body;
}

const AccessPolicy& policy() {
    static const AccessPolicy open =
        AccessPolicy::for_bind("0.0.0.0", 8077, "0123456789abcdef0123456789abcdef");
    return open;
}

// What the server checks of a request, as it does: every refusal a 4xx.
void serve(const HttpRequest& request) {
    const RequestLimits limits;
    require(!request.path.empty() && request.path.front() == '/', "a path begins with /");
    require(request.headers.size() <= limits.header_lines, "at most the header lines allowed");
    require(request.body.size() <= limits.body_bytes, "at most the body allowed");
    for (const auto& [name, value] : request.headers) {
        require(!name.empty(), "a header has a name");
        for (const char c : name) require(!(c >= 'A' && c <= 'Z'), "header names are lower case");
        require(value.find_first_of("\r\n") == std::string::npos, "a value holds no line end");
    }
    if (const auto refusal = check_access(policy(), request_facts(request))) {
        require(refusal->status == 401 || refusal->status == 403, "access refusals are 401 or 403");
    }
    if (request.method != Method::post) return;
    const auto type = request.header("content-type");
    const auto command =
        read_command(request.path, type ? *type : std::string_view{}, request.body);
    if (const auto* refusal = std::get_if<Refusal>(&command)) {
        require(refusal->status >= 400 && refusal->status < 500, "a refused body is a 4xx");
    }
}

Outcome read(std::string_view bytes, uint8_t cut) {
    RequestReader reader({}, [](const HttpRequest& r) {
        return check_request_line(policy(), r.query_value("token"));
    });
    Outcome outcome;
    size_t at = 0;
    size_t round = 0;
    for (;;) {
        // Reads of 1 to 256 bytes, changing as the first byte says; 0: all that fits.
        const size_t wanted = cut == 0 ? bytes.size() : 1 + (cut * (round + 1) * 7919) % 256;
        const size_t n = std::min({wanted, bytes.size() - at, reader.room()});
        reader.feed(bytes.substr(at, n));
        at += n;
        ++round;
        outcome.most_held = std::max(outcome.most_held, reader.buffered());
        RequestReader::Status status;
        while ((status = reader.next()) == RequestReader::Status::request) {
            const HttpRequest request = reader.take();
            serve(request);
            outcome.requests.push_back(describe(request));
        }
        if (status == RequestReader::Status::refused) {
            outcome.refusal = reader.refusal().status;
            require(!reader.refusal().why.empty(), "a refusal says why");
            return outcome;
        }
        // All read, or the reader is full and can take nothing until a request is taken.
        if (at == bytes.size() || n == 0) return outcome;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Outcome cut = read(bytes, data[0] == 0 ? 1 : data[0]);
    const Outcome whole = read(bytes, 0);
    const RequestReader reader;
    require(cut.most_held <= reader.capacity() && whole.most_held <= reader.capacity(),
            "the reader holds no more than its room");
    for (const Outcome* o : {&cut, &whole}) {
        const int s = o->refusal;
        require(s == 0 || s == 400 || s == 401 || s == 405 || s == 411 || s == 413 || s == 414 ||
                    s == 417 || s == 431 || s == 501 || s == 505,
                "a refusal is one the reader gives");
    }
    // Read in one piece, the reader may be full before the end where small reads took
    // requests out: the readings agree on what both read.
    const size_t common = std::min(cut.requests.size(), whole.requests.size());
    for (size_t i = 0; i < common; ++i) {
        require(cut.requests[i] == whole.requests[i], "the same bytes give the same requests");
    }
    if (cut.refusal != 0 && whole.refusal != 0) {
        require(cut.requests.size() == whole.requests.size() && cut.refusal == whole.refusal,
                "the same bytes are refused alike");
    }
    return 0;
}
