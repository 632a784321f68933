/*
 * Pins down the text rules on both sides of the leaderboard: a form body is decoded into fields,
 * the fields become either an entry or a refusal message, and a stored name is escaped when the
 * board page is built. The tests call these functions directly with literal input, so the exact
 * wording of a refusal is part of what they hold fixed. The rate limiter takes its time from the
 * caller, so the tests need neither a running server nor any waiting.
 */
#include <gtest/gtest.h>

#include "server/form_body.h"
#include "server/rate_limiter.h"
#include "server/responses.h"
#include "server/store/submission.h"

using namespace leaderboard;

namespace {
const std::string kGoodMid = "mid0123456789abcdef0123456789abcdef";

// An empty optional stands for a field absent from the form, which is refused differently from a
// field sent with an empty value. The default maximum of 1000 is the number the score refusal
// below quotes.
CheckedSubmission Check(std::optional<std::string> mid, std::optional<std::string> name,
                        std::optional<std::string> score, int64_t max = 1000) {
    return CheckSubmission(SubmissionForm{std::move(mid), std::move(name), std::move(score)}, max);
}
}  // namespace

TEST(SubmissionRules, MatchIdMustBeMidAnd32LowercaseHexDigits) {
    EXPECT_TRUE(IsValidMatchId(kGoodMid));
    // Nearly every entry breaks a single rule: uppercase in the digits or the prefix, 31 or 33
    // digits instead of 32, a wrong first letter, a letter past f, a space in place of a digit.
    for (const std::string bad : {"", "mid", "mid0123456789ABCDEF0123456789abcdef", "MID0123456789abcdef0123456789abcdef",
                                  "mid0123456789abcdef0123456789abcde", "mid0123456789abcdef0123456789abcdef0",
                                  "xid0123456789abcdef0123456789abcdef", "mid0123456789abcdef0123456789abcdeg",
                                  "mid 123456789abcdef0123456789abcdef"})
        EXPECT_FALSE(IsValidMatchId(bad)) << bad;
}

TEST(SubmissionRules, UsernameIsTrimmedCountedInCodePointsAndDefaulted) {
    struct Case { std::string raw; std::string stored; };
    for (const Case& c : std::vector<Case>{
             {"  Ann  ", "Ann"},
             {"", "Anonymous"},
             {" \t ", "Anonymous"},
             // names that display as blank read as empty too
             {"\xE2\x80\x8B", "Anonymous"},                      // zero-width space
             {"\xC2\xA0\xC2\xA0", "Anonymous"},                  // no-break spaces
             {"\xE3\x80\x80", "Anonymous"},                      // ideographic space
             {"\xEF\xBB\xBF\xE2\x80\x8D \xE2\x81\xA0", "Anonymous"},  // BOM, zero-width joiner, word joiner
             {"\xE3\x85\xA4\xE2\xA0\x80", "Anonymous"},          // Hangul filler, blank braille
             {"\xC2\xA0Mira\xE3\x80\x80", "Mira"},
             {"A\xC2\xA0" "B", "A\xC2\xA0" "B"},                   // inside a name they stay
             {"a & b = \"c\" 'd'", "a & b = \"c\" 'd'"},
             {std::string(24, 'x'), std::string(24, 'x')},
             {[] { std::string s; for (int i = 0; i < 24; ++i) s += "\xC3\xA9"; return s; }(), ""},  // 24 x é
             {"\xE9\xAD\x94\xE6\xB3\x95\xF0\x9F\x94\xA5", "\xE9\xAD\x94\xE6\xB3\x95\xF0\x9F\x94\xA5"}}) {
        std::string stored;
        EXPECT_FALSE(CheckUsername(c.raw, stored).has_value()) << c.raw;
        // An empty `stored` in a case means the name is kept as sent. The 24 x é case uses this:
        // it is 48 bytes long, so it passes only if code points are counted.
        EXPECT_EQ(stored, c.stored.empty() ? c.raw : c.stored);
    }
}

TEST(SubmissionRules, UsernameRefusals) {
    struct Case { std::string raw; std::string message; };
    std::string longMultibyte;
    // 25 code points in 50 bytes, one over the limit; the 24 accepted above are the other side of
    // the boundary.
    for (int i = 0; i < 25; ++i) longMultibyte += "\xC3\xA9";
    for (const Case& c : std::vector<Case>{
             {std::string(25, 'x'), "The name is too long: at most 24 characters."},
             {longMultibyte, "The name is too long: at most 24 characters."},
             {"a\nb", "The name cannot contain control characters."},
             {std::string("a\0b", 3), "The name cannot contain control characters."},
             {"a\x7f", "The name cannot contain control characters."},
             {"a\xC2\x85", "The name cannot contain control characters."},
             {"evil\xE2\x80\xAEgnp", "The name cannot contain control characters."},
             {"\xC3", "The name is not valid UTF-8 text."},
             {"\xC0\xAF", "The name is not valid UTF-8 text."},
             {"\xED\xA0\x80", "The name is not valid UTF-8 text."},
             {"\xFF", "The name is not valid UTF-8 text."}}) {
        // The preset value shows that a refused name leaves the output alone.
        std::string stored = "untouched";
        EXPECT_EQ(CheckUsername(c.raw, stored).value_or("accepted"), c.message) << c.raw;
        EXPECT_EQ(stored, "untouched");
    }
}

TEST(SubmissionRules, ScoreIsAWholeNumberWithinTheMaximum) {
    EXPECT_EQ(Check(kGoodMid, "a", "0").entry->score, 0);
    EXPECT_EQ(Check(kGoodMid, "a", "1000").entry->score, 1000);
    // The last value does not fit in 64 bits, so it must be refused like any other number out of
    // range and not wrap into one that passes.
    for (const std::string bad : {"-1", "1001", "1.5", "abc", "", "+5", " 5", "5 ", "99999999999999999999999"}) {
        const auto checked = Check(kGoodMid, "a", bad);
        EXPECT_FALSE(checked.entry) << bad;
        EXPECT_EQ(checked.refusal, "The score must be a whole number from 0 to 1000.") << bad;
    }
}

TEST(SubmissionRules, MissingFieldsAreRefused) {
    const std::string incomplete = "The submission is incomplete: it needs match_id, username and score.";
    EXPECT_EQ(Check(std::nullopt, "a", "1").refusal, incomplete);
    EXPECT_EQ(Check(kGoodMid, std::nullopt, "1").refusal, incomplete);
    EXPECT_EQ(Check(kGoodMid, "a", std::nullopt).refusal, incomplete);
    EXPECT_TRUE(Check(kGoodMid, "", "1").entry.has_value());  // an empty name is a name field still
}

TEST(FormBody, DecodesPairsInOrder) {
    // The pairs are split before the escapes are decoded, so %26 and %3D end up inside the
    // username and do not start a new pair or value. A name without "=" gets an empty value, and
    // an empty name is kept.
    const auto fields = ParseFormBody("match_id=m&username=a+b%26c%3Dd%22&score=-5&flag&=x");
    ASSERT_TRUE(fields);
    const FormFields expected = {{"match_id", "m"}, {"username", "a b&c=d\""}, {"score", "-5"}, {"flag", ""}, {"", "x"}};
    EXPECT_EQ(*fields, expected);
    EXPECT_EQ(FirstValue(*fields, "username"), "a b&c=d\"");
    EXPECT_FALSE(FirstValue(*fields, "missing"));
    EXPECT_EQ(FirstValue(*ParseFormBody("a=1&a=2"), "a"), "1");
    // One cut-off or non-hex escape, in a name or a value, fails the whole body, while an empty
    // body is valid and has no fields.
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=b"}) EXPECT_FALSE(ParseFormBody(bad)) << bad;
    EXPECT_TRUE(ParseFormBody("")->empty());
}

TEST(RateLimiter, AllowsTheLimitPerAddressPerSlidingMinute) {
    RateLimiter limiter(2, 64);
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(30)));
    // The uses at 0 and 30 seconds fill the limit of 2. This refused try must not count as a use:
    // if it did, the window at 60 seconds would hold 30 and 59 and the next call would be refused
    // too.
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(59)));
    EXPECT_TRUE(limiter.Allow("b", t0 + std::chrono::seconds(59)));
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(60)));  // the first one has left the window
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(61)));
    // A limit of 0 means no limit at all.
    RateLimiter unlimited(0, 64);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(unlimited.Allow("a", t0));
}

TEST(Responses, EscapeHtmlCoversEveryMarkupCharacter) {
    // The ampersands of the entities themselves must not be escaped again, or &lt; would come out
    // as &amp;lt;.
    EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    const std::string page = BoardPage(3, {{"mid1", "<script>alert(1)</script>", 7}});
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}
