/*
 * Parses limits text into an EngineLimits. The whole stream is read after any UTF-8 byte order
 * mark and split by LineReader. Each line of the form name = number sets one field. Lines that
 * fail are returned by their 1-based number and leave their field untouched.
 */
#include "level/engine_limits.h"

#include "common/text_lines.h"

#include <cctype>
#include <charconv>
#include <iterator>

namespace {

constexpr size_t kMaxLimitsLine = 200;
constexpr int kMaxLimit = 65535;

std::string trimmed(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string lowered(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name arrives lowered, so "Actors" also matches. "players" sets playerStarts, and any other
// name yields null, which refuses the line.
int* limitNamed(EngineLimits& limits, const std::string& name) {
    if (name == "statics")
        return &limits.statics;
    if (name == "actors")
        return &limits.actors;
    if (name == "doors")
        return &limits.doors;
    if (name == "players")
        return &limits.playerStarts;
    return nullptr;
}

} // namespace

std::vector<int> readEngineLimits(std::istream& in, EngineLimits& limits) {
    skipUtf8ByteOrderMark(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LineReader lines(text, kMaxLimitsLine);
    std::vector<int> refused;
    std::string line;
    int number = 0;
    while (lines.next(line)) {
        ++number;
        // Everything from the first '#' on is dropped before trimming, so "doors = 80 # more"
        // reads as "doors = 80". Blank and comment-only lines are skipped but still counted.
        const std::string content = trimmed(std::string_view(line).substr(0, line.find('#')));
        if (content.empty())
            continue;
        const size_t equals = content.find('=');
        int* target = equals == std::string::npos
                          ? nullptr
                          : limitNamed(limits, lowered(trimmed(content.substr(0, equals))));
        const std::string value =
            equals == std::string::npos ? std::string() : trimmed(content.substr(equals + 1));
        int parsed = -1;
        // from_chars must consume the whole value. "12x" stops early and is refused. "-3" parses
        // but fails the range check, so it is refused too.
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (!target || value.empty() || error != std::errc() ||
            end != value.data() + value.size() || parsed < 0 || parsed > kMaxLimit) {
            refused.push_back(number);
            continue;
        }
        *target = parsed;
    }
    return refused;
}
