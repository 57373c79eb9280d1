// Reading HTTP/1.1 requests off a connection, bounded as the bytes come and before any
// work is done for them: the request line, the number of header lines and the size of the
// whole head, the body. The request line is checked as soon as it is read (the method, the
// path, a token in the query), every header line as it arrives. Free of sockets, so that
// the tests and the fuzzer drive the same reader the server runs.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/front/serve/request_policy.h"

namespace orvex::serve {

struct RequestLimits {
    size_t request_line_bytes = 8192;    // past it: 414
    size_t header_lines = 64;            // past it: 431
    size_t head_bytes = 16384;           // request line and headers together; past it: 431
    size_t body_bytes = max_body_bytes;  // past it: 413
};

enum class Method { get, head, post };

struct HttpRequest {
    Method method = Method::get;
    std::string path;   // the target before '?'
    std::string query;  // after '?', without it
    bool http_1_0 = false;
    // Names in lower case, values without the blanks around them, in the order sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool keep_alive = true;
    bool expect_continue = false;

    [[nodiscard]] size_t count(std::string_view lower_name) const;
    // The first value of that header, if any.
    [[nodiscard]] std::optional<std::string_view> header(std::string_view lower_name) const;
    // The first value of that query parameter, as sent (not percent-decoded), if any.
    [[nodiscard]] std::optional<std::string_view> query_value(std::string_view name) const;
};

// What the access checks read of a request: a header given twice counts as one that
// matches nothing.
RequestFacts request_facts(const HttpRequest& request);

// Takes a connection's bytes and gives its requests one at a time.
class RequestReader {
public:
    // `early` sees the request once its line is read (method, path and query set, no
    // headers yet); a refusal from it ends the connection before the headers come.
    using EarlyCheck = std::function<std::optional<Refusal>(const HttpRequest&)>;
    explicit RequestReader(RequestLimits limits = {}, EarlyCheck early = {});

    // The most bytes the reader holds at once: a head and a body. The caller stops reading
    // the socket while the reader is full.
    [[nodiscard]] size_t capacity() const { return limits_.head_bytes + limits_.body_bytes; }
    [[nodiscard]] size_t room() const { return capacity() - std::min(capacity(), buffer_.size()); }
    // Takes up to room() bytes; more are a fault of the caller's and are dropped.
    void feed(std::string_view bytes);

    enum class Status { more, request, refused };
    // Reads on: a whole request (taken with take()), a refusal (the connection is to be
    // answered with it and closed), or more bytes needed.
    Status next();
    HttpRequest take();
    [[nodiscard]] const Refusal& refusal() const { return refusal_; }
    // Whether a request has begun and not yet been taken (a connection closed in the middle
    // of one, or timed out, says so).
    [[nodiscard]] bool in_request() const;
    // The head has been read and the request said "Expect: 100-continue": answered once.
    [[nodiscard]] bool wants_continue() const {
        return phase_ == Phase::body && request_.expect_continue;
    }
    void continue_sent() { request_.expect_continue = false; }
    [[nodiscard]] size_t buffered() const { return buffer_.size(); }

private:
    enum class Phase { request_line, headers, body, ready, refused };
    Status refuse(int status, std::string why);
    std::optional<Refusal> read_request_line(std::string_view line);
    std::optional<Refusal> read_header_line(std::string_view line);
    std::optional<Refusal> end_of_head();
    std::optional<std::string_view> body_line(size_t longest, bool& too_long);
    std::optional<Refusal> read_chunks(bool& complete);

    RequestLimits limits_;
    EarlyCheck early_;
    std::string buffer_;
    size_t line_start_ = 0;  // where the line being read begins (all before it is read)
    size_t scanned_ = 0;     // how far that line has been searched for its end
    size_t head_start_ = 0;  // where the request line began
    size_t empty_lines_ = 0;
    size_t content_length_ = 0;
    bool chunked_ = false;
    size_t chunk_left_ = 0;  // of the chunk being read
    bool in_trailers_ = false;
    size_t trailer_lines_ = 0;
    size_t head_bytes_read_ = 0;  // the head's and the trailers' bytes
    Phase phase_ = Phase::request_line;
    HttpRequest request_;
    Refusal refusal_;
};

// The reason phrase of the statuses the server answers with.
std::string_view status_text(int status);

}  // namespace orvex::serve
