/*
 * Checks a submitted form and turns it into an Entry or a refusal message. CheckSubmission tests
 * presence, match id, name and score in that order and stops at the first failure, so the player
 * sees one message at a time. Names pass twice through the same UTF-8 decoder: once to validate
 * and trim, once to count code points and look for control characters.
 */
#include "server/store/submission.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace leaderboard {

namespace {

bool IsHexLower(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF). Calls
// `visit` with each code point and its length in bytes; false on malformed input.
template <class Visit>
bool ForEachCodePoint(const std::string& text, Visit visit) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        size_t length = 0;
        // Lead bytes C0 and C1 could only start overlong forms, so they are refused here and
        // two-byte sequences need no overlong check below.
        if (b0 < 0x80) { cp = b0; length = 1; }
        else if (b0 >= 0xC2 && b0 <= 0xDF) { cp = b0 & 0x1F; length = 2; }
        else if (b0 >= 0xE0 && b0 <= 0xEF) { cp = b0 & 0x0F; length = 3; }
        else if (b0 >= 0xF0 && b0 <= 0xF4) { cp = b0 & 0x07; length = 4; }
        else return false;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: for C3 A9, 3 shifted left by six is 192, plus
            // 0x29 gives 0xE9, "é".
            cp = (cp << 6) | (b & 0x3F);
        }
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        visit(cp, length);
        i += length;
    }
    return true;
}

bool IsControl(uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) ||
           // line and paragraph separators and the bidirectional overrides reorder or break a row
           cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

// Code points that show nothing where a name is printed: spaces of every width, zero-width
// characters and joiners, fillers and blank patterns. A name of only these reads as empty.
bool LooksBlank(uint32_t cp) {
    if (cp == ' ' || (cp >= 0x09 && cp <= 0x0D)) return true;
    // Both ends of a range are inclusive; a single code point is a range with equal ends.
    static constexpr std::pair<uint32_t, uint32_t> kBlank[] = {
        {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},
        {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180E}, {0x2000, 0x200F}, {0x202F, 0x202F},
        {0x205F, 0x2064}, {0x206A, 0x206F}, {0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0x1D159, 0x1D159}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE007F}, {0xE0100, 0xE01EF}};
    for (const auto& [first, last] : kBlank)
        if (cp >= first && cp <= last) return true;
    return false;
}

// The name without blank-looking code points at either end; nullopt when it is not UTF-8.
std::optional<std::string> TrimBlank(const std::string& text) {
    // These are byte offsets, started crossed so that text with nothing visible leaves begin >=
    // end and yields an empty string. For " Al " they end as 1 and 3, which keeps "Al". Blanks
    // between visible characters stay.
    size_t begin = text.size(), end = 0, at = 0;
    const bool valid = ForEachCodePoint(text, [&](uint32_t cp, size_t length) {
        if (!LooksBlank(cp)) {
            begin = std::min(begin, at);
            end = at + length;
        }
        at += length;
    });
    if (!valid) return std::nullopt;
    return begin >= end ? std::string() : text.substr(begin, end - begin);
}

}  // namespace

bool IsValidMatchId(const std::string& matchId) {
    // The length test comes first, so the loop sees exactly 32 digits after the prefix.
    if (matchId.size() != 35 || matchId.compare(0, 3, "mid") != 0) return false;
    for (size_t i = 3; i < matchId.size(); ++i)
        if (!IsHexLower(matchId[i])) return false;
    return true;
}

std::optional<std::string> CheckUsername(const std::string& raw, std::string& out) {
    const auto trimmed = TrimBlank(raw);
    if (!trimmed) return "The name is not valid UTF-8 text.";
    const std::string& name = *trimmed;
    size_t count = 0;
    bool control = false;
    // The result can be ignored: the trimmed name was cut at code point boundaries of text already
    // found valid.
    ForEachCodePoint(name, [&](uint32_t cp, size_t) { ++count; control = control || IsControl(cp); });
    // A line break at either end has been trimmed by now, so "Al" followed by one passes, while
    // one between the letters is refused.
    if (control) return "The name cannot contain control characters.";
    // The limit counts code points, not bytes: 24 times "é" takes 48 bytes and still fits.
    if (count > kMaxUsernameCodePoints)
        return "The name is too long: at most " + std::to_string(kMaxUsernameCodePoints) + " characters.";
    out = count == 0 ? kDefaultUsername : name;
    return std::nullopt;
}

CheckedSubmission CheckSubmission(const SubmissionForm& form, int64_t maxScore) {
    CheckedSubmission result;
    // Only an absent field is incomplete. A username that is present but empty goes on and becomes
    // the default name.
    if (!form.matchId || !form.username || !form.score) {
        result.refusal = "The submission is incomplete: it needs match_id, username and score.";
        return result;
    }
    if (!IsValidMatchId(*form.matchId)) {
        result.refusal = "This match id is not valid.";
        return result;
    }
    // Filled locally and moved into the result only at the end, so a refused submission never
    // carries a partly checked entry.
    Entry entry;
    entry.matchId = *form.matchId;
    if (auto refusal = CheckUsername(*form.username, entry.username)) {
        result.refusal = *refusal;
        return result;
    }
    const std::string& score = *form.score;
    const auto [end, ec] = std::from_chars(score.data(), score.data() + score.size(), entry.score);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the
    // end test rejects it. A number too large for int64_t sets ec and leaves the score at 0, which
    // the range test alone would accept.
    const bool whole = !score.empty() && ec == std::errc{} && end == score.data() + score.size() && score[0] != '+';
    if (!whole || entry.score < 0 || entry.score > maxScore) {
        result.refusal = "The score must be a whole number from 0 to " + std::to_string(maxScore) + ".";
        return result;
    }
    result.entry = std::move(entry);
    return result;
}

}  // namespace leaderboard
