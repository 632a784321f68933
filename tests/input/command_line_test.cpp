// The arcwyn command line: what each flag takes and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// argv points into the strings of args, so it is filled only after the program name is inserted,
// which may move them. It has no closing null pointer, so the parser has to go by the count.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "arcwyn");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLineTest, SecondsSeedAndSizeTakeOnlyNumbersTheRunCanUse) {
    struct Case {
        const char* flag;
        const char* value;
        bool accepted;
    };
    // 1e400 overflows a double, while 1e30 is finite and still refused, so --seconds has an upper
    // limit somewhere below it. The 20-digit seed does not fit in 64 bits, and " 7" shows that a
    // leading blank is not skipped.
    const Case cases[] = {
        {"--seconds", "2.5", true},   {"--seconds", "0", true},       {"--seconds", "-1", false},
        {"--seconds", "nan", false},  {"--seconds", "inf", false},    {"--seconds", "1e400", false},
        {"--seconds", "1e30", false}, {"--seconds", "3s", false},     {"--seed", "42", true},
        {"--seed", "-1", false},      {"--seed", "99999999999999999999", false}, {"--seed", " 7", false},
        {"--size", "1600x720", true}, {"--size", "2400x1080", true}, {"--size", "1600", false},
        {"--size", "0x720", false},   {"--size", "1600x-720", false}, {"--size", "99999x720", false},
        {"--size", "1600x720x1", false},
        {"--fast-forward", "240", true}, {"--fast-forward", "-5", false}, {"--fast-forward", "soon", false},
        {"--render-scale", "auto", true}, {"--render-scale", "0.5", true}, {"--render-scale", "1", true},
        {"--render-scale", "0.2", false}, {"--render-scale", "1.5", false}, {"--render-scale", "nan", false},
        {"--render-scale", "0.5x", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto cl = Parse({"--headless", c.flag, c.value}, error);
        EXPECT_EQ(cl.has_value(), c.accepted) << c.flag << " " << c.value;
        if (!c.accepted) {
            // A refusal must name the flag it is about, not just fail.
            EXPECT_NE(error.find(c.flag), std::string::npos) << error;
        }
    }
    std::string error;
    // Only two flags are given, so the size and render scale checked below are the defaults. 2.5
    // is exact in binary, so plain equality works.
    const auto cl = Parse({"--seconds", "2.5", "--seed", "42"}, error);
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->seconds, 2.5);
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_EQ(cl->width, 1280);
    EXPECT_EQ(cl->height, 720);
    EXPECT_FALSE(cl->renderScale);
    const auto half = Parse({"--render-scale", "0.5"}, error);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->renderScale, 0.5f);
    const auto phone = Parse({"--size", "2400x1080"}, error);
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->width, 2400);
    EXPECT_EQ(phone->height, 1080);
}

}  // namespace
