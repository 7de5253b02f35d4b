#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

/** How the server answers a GET for content of a known size that may carry `Range` and
    `If-Range`: the whole content (200), one part of it (206) or nothing (416).

    Only a single range in bytes is honoured: `bytes=N-`, `bytes=N-M` (M past the end is
    cut back to the end) and `bytes=-K` (the last K bytes). A header that isn't one of those,
    several ranges among them, is ignored and the whole content goes out. An `If-Range` that
    is neither the content's strong validator nor its Last-Modified text, exactly, also
    brings the whole content: the client's earlier part belongs to other bytes.

    Kept free of sockets and of the HTTP library (and in this header alone), so the rules can
    be tested on their own. */
namespace ByteRanges
{
struct Answer
{
    int status = 200;
    std::uint64_t offset = 0;  // the first byte to send
    std::uint64_t length = 0;  // how many to send; 0 for a 416
    std::string contentRange;  // the Content-Range header for 206 and 416, empty for 200
};

namespace detail
{
    /** Reads a run of decimal digits from text at pos; a value too big for 64 bits becomes
        the largest there is, which lies past the end of any content. */
    inline bool readNumber (const std::string& text, size_t& pos, std::uint64_t& value)
    {
        const auto start = pos;
        value = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        {
            const auto digit = (std::uint64_t) (text[pos] - '0');
            constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
            value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
        }
        return pos > start;
    }

    inline std::string trimmed (const std::string& text)
    {
        const auto first = text.find_first_not_of (" \t");
        const auto last = text.find_last_not_of (" \t");
        return first == std::string::npos ? std::string() : text.substr (first, last - first + 1);
    }

    inline Answer whole (std::uint64_t size) { return { 200, 0, size, {} }; }
}

/** Decides the answer for a Range header (empty: none) and an If-Range header (empty: none)
    against content of `size` bytes whose strong ETag is `etag` (with its quotes) and whose
    Last-Modified text is `lastModified` (empty when it has none). */
inline Answer decide (const std::string& rangeHeader, const std::string& ifRange, std::uint64_t size,
                      const std::string& etag, const std::string& lastModified)
{
    using namespace detail;

    const auto range = trimmed (rangeHeader);
    const std::string unit = "bytes=";
    if (range.compare (0, unit.size(), unit) != 0)
        return whole (size);

    // One range: "N-", "N-M" or "-K", and nothing after it.
    size_t pos = unit.size();
    std::uint64_t first = 0, last = 0;
    const auto hasFirst = readNumber (range, pos, first);
    if (pos >= range.size() || range[pos] != '-')
        return whole (size);
    ++pos;
    const auto hasLast = readNumber (range, pos, last);
    if (pos != range.size() || (! hasFirst && ! hasLast) || (hasFirst && hasLast && last < first))
        return whole (size);

    const auto validator = trimmed (ifRange);
    if (! validator.empty() && validator != etag && (lastModified.empty() || validator != lastModified))
        return whole (size);

    if (! hasFirst)  // the last `last` bytes
    {
        if (last == 0 || size == 0)
            return { 416, 0, 0, "bytes */" + std::to_string (size) };
        first = size - std::min (last, size);
        last = size - 1;
    }
    else if (first >= size)
    {
        return { 416, 0, 0, "bytes */" + std::to_string (size) };
    }
    else if (! hasLast || last >= size)
    {
        last = size - 1;
    }

    return { 206, first, last - first + 1,
             "bytes " + std::to_string (first) + "-" + std::to_string (last) + "/" + std::to_string (size) };
}

/** A 206 answer cut back to its first `most` bytes, its Content-Range saying so: an honest
    partial answer that ends before the part asked for (servers may send less than asked). */
inline Answer shortened (const Answer& answer, std::uint64_t most, std::uint64_t size)
{
    if (answer.status != 206 || most == 0 || most >= answer.length)
        return answer;
    const auto last = answer.offset + most - 1;
    return { 206, answer.offset, most,
             "bytes " + std::to_string (answer.offset) + "-" + std::to_string (last) + "/" + std::to_string (size) };
}
}
