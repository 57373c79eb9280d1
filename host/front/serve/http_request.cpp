// The bounded HTTP/1.1 request reader.
#include "host/front/serve/http_request.h"

#include <algorithm>
#include <charconv>

#include "host/core/text/ascii.h"

namespace orvex::serve {

namespace {

// A browser sends one at most before a request; a few more are forgiven.
constexpr size_t max_empty_lines = 4;
// Nine digits reach at most 999999999, so the std::from_chars call in end_of_head cannot overflow
// and its result goes unchecked. Leading zeros count as digits too.
constexpr size_t max_content_length_digits = 9;

// Blank and colon are not among these characters, so a method or header name that contains either
// one is refused.
bool is_token_char(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_token_char);
}

// A request target's characters: visible ASCII (a raw blank or control would be another
// request's framing).
bool is_target_char(char c) { return c > ' ' && c < 0x7f; }

// Field values: visible characters, blanks and tabs, and bytes above ASCII; no control.
bool is_value_char(char c) {
    // Where char is signed, a byte above 0x7f would be negative and fail the test against a blank;
    // the cast keeps such bytes allowed.
    const auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= ' ' && u != 0x7f);
}

// Returns a view into the caller's text, empty when there was nothing but blanks.
std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether a comma-separated header value lists that token (any case).
bool lists_token(std::string_view value, std::string_view token) {
    // With "keep-alive, Close" and the token "close", the first pass compares "keep-alive"; the
    // second has " Close" left, finds no comma, takes the whole rest and matches it once trimmed.
    while (!value.empty()) {
        const size_t comma = std::min(value.find(','), value.size());
        if (ascii_iequals(trim_blanks(value.substr(0, comma)), token)) return true;
        // The last item has no comma after it, so comma + 1 would pass the end; remove_prefix must
        // not be given more than the view holds.
        value.remove_prefix(std::min(comma + 1, value.size()));
    }
    return false;
}

}  // namespace

// The comparison is exact: read_header_line stores names in lower case, so a caller must pass a
// lower-case name or nothing matches.
size_t HttpRequest::count(std::string_view lower_name) const {
    return static_cast<size_t>(std::count_if(headers.begin(), headers.end(),
                                             [&](const auto& h) { return h.first == lower_name; }));
}

// Gives the first of repeated headers; callers for whom a repeat matters ask count first. The view
// points into this request and must not outlive it.
std::optional<std::string_view> HttpRequest::header(std::string_view lower_name) const {
    for (const auto& [name, value] : headers) {
        if (name == lower_name) return value;
    }
    return std::nullopt;
}

// Values come back as they were sent, with no percent-decoding, and the first match wins. A name
// without "=" gives an empty value, while an absent name gives nothing. In "a=1&token=x=y",
// "token" gives "x=y", because the split is at the first "=" of the pair.
std::optional<std::string_view> HttpRequest::query_value(std::string_view name) const {
    std::string_view rest = query;
    while (!rest.empty()) {
        const size_t amp = std::min(rest.find('&'), rest.size());
        const std::string_view pair = rest.substr(0, amp);
        const size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) {
            return eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        }
        rest.remove_prefix(std::min(amp + 1, rest.size()));
    }
    return std::nullopt;
}

RequestFacts request_facts(const HttpRequest& request) {
    // A repeated Host or Origin (or token) is made a value that matches nothing.
    const auto once = [&](std::string_view name) -> std::optional<std::string_view> {
        const size_t n = request.count(name);
        if (n == 0) return std::nullopt;
        // read_header_line refuses control characters, so no header value it stored can equal a
        // line feed. The view is of a literal and does not dangle.
        if (n > 1) return std::string_view("\n");
        return request.header(name);
    };
    RequestFacts facts;
    facts.host = once("host");
    facts.origin = once("origin");
    facts.query_token = request.query_value("token");
    // The lower-case name is a temporary that lasts for this statement; that is enough, since once
    // returns a view of the header's value and not of the name.
    facts.header_token = once(ascii_lower(token_header));
    facts.cookie = once("cookie");
    return facts;
}

RequestReader::RequestReader(RequestLimits limits, EarlyCheck early)
    : limits_(limits), early_(std::move(early)) {}

// Bytes past room() are dropped, not kept for later, so the caller must not read more from its
// connection than room() allows.
void RequestReader::feed(std::string_view bytes) { buffer_.append(bytes.substr(0, room())); }

// True between a request's first real byte and its end. A request that is ready or refused no
// longer counts as being read.
bool RequestReader::in_request() const {
    if (phase_ == Phase::request_line) {
        // Only blank lines so far: no request yet.
        return std::any_of(buffer_.begin() + static_cast<std::ptrdiff_t>(head_start_),
                           buffer_.end(), [](char c) { return c != '\r' && c != '\n'; });
    }
    return phase_ == Phase::headers || phase_ == Phase::body;
}

// The phase stays refused, so later calls of next() return the same status without looking at the
// buffer.
RequestReader::Status RequestReader::refuse(int status, std::string why) {
    phase_ = Phase::refused;
    refusal_ = Refusal{status, std::move(why)};
    return Status::refused;
}

// The order of the checks decides the answer: "BREW /pot HTTP/2.0" gets 505 for its version, not
// 405 for its method.
std::optional<Refusal> RequestReader::read_request_line(std::string_view line) {
    // METHOD SP TARGET SP HTTP/1.x, single blanks.
    const size_t first = line.find(' ');
    // For "GET /a?b=1 HTTP/1.1" the blanks are at 3 and 10: the target is the 6 characters from 4,
    // the version what follows from 11. A third blank is refused.
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
        return Refusal{400, "a request line is METHOD PATH HTTP/1.1"};
    }
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!is_token(method)) return Refusal{400, "a method is a word"};
    if (version == "HTTP/1.1") {
        request_.http_1_0 = false;
    } else if (version == "HTTP/1.0") {
        request_.http_1_0 = true;
    } else if (version.starts_with("HTTP/")) {
        return Refusal{505, "this host speaks HTTP/1.1"};
    } else {
        return Refusal{400, "a request line ends with HTTP/1.1"};
    }
    // Two blanks in a row after the method leave an empty target, which is tested before front()
    // is called on it. A full URL or "*" is refused as well.
    if (target.empty() || target.front() != '/' ||
        !std::all_of(target.begin(), target.end(), is_target_char)) {
        return Refusal{400, "a request's path begins with /"};
    }
    if (method == "GET") {
        request_.method = Method::get;
    } else if (method == "HEAD") {
        request_.method = Method::head;
    } else if (method == "POST") {
        request_.method = Method::post;
    } else {
        return Refusal{405, "this host takes GET, HEAD and POST"};
    }
    // Only the first "?" splits the target. Without one, substr up to npos makes the whole target
    // the path. Neither part is decoded.
    const size_t question = target.find('?');
    request_.path = std::string(target.substr(0, question));
    request_.query =
        question == std::string_view::npos ? "" : std::string(target.substr(question + 1));
    // HTTP/1.1 keeps the connection by default and HTTP/1.0 does not. end_of_head can only turn
    // this off: a keep-alive asked for by an HTTP/1.0 client has no effect.
    request_.keep_alive = !request_.http_1_0;
    // The check sees the method, path, query and version but no headers yet, so it can refuse a
    // request before the rest of its head is read.
    if (early_) return early_(request_);
    return std::nullopt;
}

// The line must not be empty, since front() is called on it; next() sends the empty line to
// end_of_head instead.
std::optional<Refusal> RequestReader::read_header_line(std::string_view line) {
    if (request_.headers.size() >= limits_.header_lines) {
        return Refusal{431, "too many header lines"};
    }
    if (line.front() == ' ' || line.front() == '\t') {
        return Refusal{400, "a header line folded onto the next is not taken"};
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) {
        return Refusal{400, "a header line is NAME: VALUE"};
    }
    const std::string_view value = trim_blanks(line.substr(colon + 1));
    if (!std::all_of(value.begin(), value.end(), is_value_char)) {
        return Refusal{400, "a header value holds a control character"};
    }
    // The name and value are copied because the line is a view into buffer_, whose head
    // end_of_head erases.
    request_.headers.emplace_back(ascii_lower(line.substr(0, colon)), std::string(value));
    return std::nullopt;
}

// Runs once at the empty line after the headers. It settles how the body is framed, before a byte
// of it is read; a GET or HEAD that names no framing keeps a length of 0 and so has an empty body.
std::optional<Refusal> RequestReader::end_of_head() {
    content_length_ = 0;
    chunked_ = false;
    const size_t lengths = request_.count("content-length");
    if (const size_t codings = request_.count("transfer-encoding"); codings > 0) {
        // Chunked alone, and never beside a length: two framings are how requests are
        // smuggled past a proxy.
        if (codings > 1 || lengths > 0) return Refusal{400, "one framing of the body"};
        if (!ascii_iequals(*request_.header("transfer-encoding"), "chunked")) {
            return Refusal{501, "a body is sent with Content-Length or chunked"};
        }
        chunked_ = true;
    } else if (lengths > 1) {
        // Repeated lengths are refused even when they agree.
        return Refusal{400, "one Content-Length"};
    } else if (lengths == 1) {
        const std::string_view text = *request_.header("content-length");
        if (text.empty() || text.size() > max_content_length_digits ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return Refusal{400, "Content-Length is a number of bytes"};
        }
        std::from_chars(text.data(), text.data() + text.size(), content_length_);
        if (content_length_ > limits_.body_bytes) return Refusal{413, "the body is too long"};
    } else if (request_.method == Method::post) {
        return Refusal{411, "a POST says its Content-Length"};
    }
    if (const auto connection = request_.header("connection")) {
        if (lists_token(*connection, "close")) request_.keep_alive = false;
    }
    if (const auto expect = request_.header("expect")) {
        if (!ascii_iequals(*expect, "100-continue"))
            return Refusal{417, "only 100-continue is expected"};
        // Set only when a body is still to come: with "Content-Length: 0" there is nothing to tell
        // the client to go on with.
        request_.expect_continue = (content_length_ > 0 || chunked_) && !request_.http_1_0;
    }
    // The head is read into the request: its bytes go, so the body has the whole room.
    head_bytes_read_ = line_start_ - head_start_;
    buffer_.erase(0, line_start_);
    // These are offsets into buffer_, so they go back to 0 together with the erase;
    // head_bytes_read_ had to be worked out from them before.
    line_start_ = scanned_ = head_start_ = 0;
    return std::nullopt;
}

// The next line of a chunked body (a size or a trailer), or nothing while it has not come.
std::optional<std::string_view> RequestReader::body_line(size_t longest, bool& too_long) {
    // The search resumes at scanned_, so bytes already looked at are not searched again. The line
    // returned is a view into buffer_, good until the next erase, and the caller must move
    // line_start_ on to scanned_.
    const size_t end = buffer_.find('\n', scanned_);
    if (end == std::string::npos) {
        scanned_ = buffer_.size();
        too_long = buffer_.size() - line_start_ > longest;
        return std::nullopt;
    }
    std::string_view line(buffer_.data() + line_start_, end - line_start_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    too_long = line.size() > longest;
    scanned_ = end + 1;
    return line;
}

// Takes what has come of a chunked body; the framing read is dropped from the buffer.
std::optional<Refusal> RequestReader::read_chunks(bool& complete) {
    constexpr size_t longest_size_line = 64;
    complete = false;
    // The state outlives the call: chunk_left_ above 0 means a chunk's bytes are due, in_trailers_
    // means trailer lines, neither means a size line. When bytes run out the function returns with
    // complete false and a later call goes on from there.
    for (;;) {
        if (chunk_left_ > 0) {
            // The chunk's bytes and the line end after them.
            if (buffer_.size() - line_start_ < chunk_left_ + 2) return std::nullopt;
            const std::string_view end(buffer_.data() + line_start_ + chunk_left_, 2);
            if (end != "\r\n") return Refusal{400, "a chunk ends with CRLF"};
            request_.body.append(buffer_, line_start_, chunk_left_);
            line_start_ = scanned_ = line_start_ + chunk_left_ + 2;
            chunk_left_ = 0;
            buffer_.erase(0, line_start_);
            line_start_ = scanned_ = 0;
            continue;
        }
        bool too_long = false;
        const auto line =
            body_line(in_trailers_ ? limits_.head_bytes : longest_size_line, too_long);
        // Tested before the missing line, because body_line can report both at once: an unfinished
        // line that is already too long is refused rather than waited for.
        if (too_long) return Refusal{in_trailers_ ? 431 : 400, "a chunk's line is too long"};
        if (!line) return std::nullopt;
        line_start_ = scanned_;
        if (in_trailers_) {
            // Trailers count as header lines, and are not taken.
            head_bytes_read_ += line->size() + 2;
            if (line->empty()) {
                complete = true;
                return std::nullopt;
            }
            // Trailers share the limits of the head: with 98 headers and a limit of 100 lines, the
            // third trailer is refused. head_bytes_read_ likewise starts from the head's own size.
            if (++trailer_lines_ + request_.headers.size() > limits_.header_lines ||
                head_bytes_read_ > limits_.head_bytes) {
                return Refusal{431, "too many trailer lines"};
            }
            continue;
        }
        // An extension after ";" is ignored: "1a;x=y" leaves "1a", which is 26 bytes.
        const std::string_view size_text = trim_blanks(line->substr(0, line->find(';')));
        size_t size = 0;
        const auto [end, error] =
            std::from_chars(size_text.data(), size_text.data() + size_text.size(), size, 16);
        // Comparing end refuses text that is only partly a number: "0x10" parses as 0 and stops at
        // the "x". A size too large for size_t comes back as an error.
        if (size_text.empty() || error != std::errc{} ||
            end != size_text.data() + size_text.size()) {
            return Refusal{400, "a chunk's size is a hexadecimal number"};
        }
        // Written as a subtraction because adding a huge size to the body's could wrap. The body
        // never exceeds the limit, so the difference does not: with a limit of 1000 and 900 bytes
        // held, a chunk of 101 is refused.
        if (size > limits_.body_bytes - request_.body.size())
            return Refusal{413, "the body is too long"};
        // Erased only now, since line and size_text are views into buffer_.
        buffer_.erase(0, line_start_);
        line_start_ = scanned_ = 0;
        // The zero chunk needs its own flag: chunk_left_ at 0 would mean that another size line is
        // due. The empty line after the trailers, or straight after "0", completes the body.
        if (size == 0) {
            in_trailers_ = true;
        } else {
            chunk_left_ = size;
        }
    }
}

// Call it after feed, and again after take, since the buffer may already hold the next request
// whole. It keeps answering request until take is called.
RequestReader::Status RequestReader::next() {
    if (phase_ == Phase::refused) return Status::refused;
    if (phase_ == Phase::ready) return Status::request;
    while (phase_ == Phase::request_line || phase_ == Phase::headers) {
        const size_t end = buffer_.find('\n', scanned_);
        if (end == std::string::npos) {
            // The line so far, unfinished: bounded before more of it is read.
            const size_t line_so_far = buffer_.size() - line_start_;
            if (phase_ == Phase::request_line && line_so_far > limits_.request_line_bytes) {
                return refuse(414, "the request line is too long");
            }
            if (buffer_.size() - head_start_ > limits_.head_bytes) {
                return refuse(431, "the request's head is too long");
            }
            scanned_ = buffer_.size();  // the line is searched on from here when more comes
            return Status::more;
        }
        std::string_view line(buffer_.data() + line_start_, end - line_start_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line_start_ = scanned_ = end + 1;
        // Checked again for a finished line, because a long head may arrive in one piece and never
        // pass through the unfinished case above.
        if (line_start_ - head_start_ > limits_.head_bytes) {
            return refuse(phase_ == Phase::request_line ? 414 : 431,
                          phase_ == Phase::request_line ? "the request line is too long"
                                                        : "the request's head is too long");
        }
        // One carriage return before the line feed was removed above; one still left stands inside
        // the line or was doubled at its end.
        if (line.find('\r') != std::string_view::npos) return refuse(400, "a lone carriage return");
        if (phase_ == Phase::request_line) {
            if (line.empty()) {
                if (++empty_lines_ > max_empty_lines) return refuse(400, "empty lines, no request");
                // Moving the start past the empty line keeps it out of the head's byte count and
                // lets in_request ignore it.
                head_start_ = line_start_;
                continue;
            }
            if (line.size() > limits_.request_line_bytes) {
                return refuse(414, "the request line is too long");
            }
            if (auto refused = read_request_line(line))
                return refuse(refused->status, refused->why);
            phase_ = Phase::headers;
        } else if (line.empty()) {
            // end_of_head erases the head from buffer_, so line must not be used after this call.
            if (auto refused = end_of_head()) return refuse(refused->status, refused->why);
            phase_ = Phase::body;
        } else if (auto refused = read_header_line(line)) {
            return refuse(refused->status, refused->why);
        }
    }
    // Reached in the same call that ended the head, so a request without a body is ready at once,
    // with no further feed.
    if (phase_ == Phase::body) {
        if (chunked_) {
            bool complete = false;
            if (auto refused = read_chunks(complete)) return refuse(refused->status, refused->why);
            if (!complete) return Status::more;
        } else {
            // The body waits in buffer_ until all of it has come, then is copied once; with a
            // length of 10 and 4 bytes here, the answer is more.
            if (buffer_.size() - line_start_ < content_length_) return Status::more;
            request_.body.assign(buffer_, line_start_, content_length_);
            line_start_ += content_length_;
            scanned_ = line_start_;
        }
        phase_ = Phase::ready;
    }
    return Status::request;
}

// To be called once next() has answered request; earlier it would drop the progress made on an
// unfinished one. The limits and the early check stay, while state kept per request must be reset
// here, or it would carry over into the next request on the connection.
HttpRequest RequestReader::take() {
    HttpRequest taken = std::move(request_);
    request_ = HttpRequest{};
    // What came after it stays for the next request (pipelining).
    buffer_.erase(0, line_start_);
    line_start_ = 0;
    scanned_ = 0;
    head_start_ = 0;
    empty_lines_ = 0;
    content_length_ = 0;
    chunked_ = false;
    chunk_left_ = 0;
    in_trailers_ = false;
    trailer_lines_ = 0;
    head_bytes_read_ = 0;
    phase_ = Phase::request_line;
    return taken;
}

// A status that a refusal newly uses needs a case here, or its text is "Unknown". The views are of
// literals and stay valid.
std::string_view status_text(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 417: return "Expectation Failed";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

}  // namespace orvex::serve
