/*
 * Turns argv into a CommandLine or, at the first flag it cannot take, into an error text and no
 * result. ParseCommandLine walks the arguments once from left to right; a flag with a value pulls
 * in the next argument through valueTo, which hands it to a plain text copy or to one of the
 * static parsers. Those check the text and answer with a bool, so the wording of the message stays
 * with the flag. Rules that join flags, such as a headless run needing a length, are left to main.
 */
#include "app/command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The ranges and defaults quoted here are plain text: a new limit in the parsers below or a new
// default in CommandLine has to be repeated here by hand.
const char* UsageText() {
    return "usage: arcwyn [--headless] [--scene NAME] [--seconds S] [--seed N] [--data-dir DIR]\n"
           "              [--screenshot FILE.png] [--input FILE] [--record FILE] [--autoplay]\n"
           "              [--size WxH] [--fast-forward S] [--render-scale S|auto]\n"
           "  --headless      no window: fixed 1/60 s frames for --seconds, then one JSON line\n"
           "  --scene NAME    the scene to start (default: Menu)\n"
           "  --seconds S     stop after S seconds (windowed: 0 runs until the window closes)\n"
           "  --seed N        every random draw of the run derives from N (the same seed, scene\n"
           "                  and input play the same run); without it the run is clock-seeded\n"
           "  --screenshot F  write the last frame as a PNG\n"
           "  --input FILE    scripted input, one event per line:\n"
           "                    frame N | time S, then one of\n"
           "                    touch begin|move|end FINGER X Y, touch cancel FINGER,\n"
           "                    mouse down|up BUTTON X Y, mouse move X Y, mouse wheel STEPS,\n"
           "                    key down|up NAME, text WORDS or text \"QUOTED\"\n"
           "                    (pixels from the bottom-left; '#' starts a comment)\n"
           "                  or a recording (--record, a black box from the data folder's\n"
           "                  reports): it plays the run again, with its seed, scene and\n"
           "                  length unless --seed, --scene or --seconds say otherwise\n"
           "  --record FILE   record the run (seed, scene, input at its frames, state checks)\n"
           "  --autoplay      a bot plays the fight scenes\n"
           "  --size WxH      the window's or the headless frame's size in pixels (default\n"
           "                  1280x720; a 20:9 phone is 1600x720 or 2400x1080)\n"
           "  --fast-forward S  play the first S seconds of game time at once, unseen\n"
           "                  (fixed 1/60 s frames; a later, busier fight at once)\n"
           "  --render-scale S  the browser draws the picture at S (0.25 to 1) times its\n"
           "                  pixels and scales it up to the screen; auto (the default)\n"
           "                  lowers it while frames run late; the desktop draws every pixel\n";
}

// The longest run the frame counter can take: frames are counted in 64 bits.
constexpr double kMaxSeconds = 1e9;

// A plain number of seconds: finite, 0 to kMaxSeconds, nothing after it.
static bool ParseSeconds(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    // end == s means that no number was read, as with an empty text, and "5s" stops at the 's'.
    // strtod also accepts "inf" and "nan", which isfinite refuses. The upper limit keeps main's
    // frame count, seconds * 60, at 6e10 or less.
    return end && *end == '\0' && end != s && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}

// A whole number in decimal digits only: no sign, no blanks, within 64 bits.
static bool ParseSeed(const char* s, uint64_t& out) {
    // strtoull would skip blanks and take a sign, turning "-1" into 18446744073709551615, so the
    // first character must already be a digit. This also refuses an empty text.
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
    // strtoull sets errno on overflow but does not clear it on success. Its overflow result is
    // also the largest valid seed, so only errno tells the two apart.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(s, &end, 10);
    if (!end || *end || errno == ERANGE) return false;
    out = value;
    return true;
}

// "WIDTHxHEIGHT", each a whole number of pixels from 64 to 8192.
static bool ParseSize(const char* s, int& width, int& height) {
    // The split is at the first 'x': "800x600x2" leaves "600x2" for the height, which the digit
    // check refuses.
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    auto number = [](const std::string& text, int& out) {
        // Four digits are enough for 8192 and keep atoi far from overflow.
        if (text.empty() || text.size() > 4) return false;
        for (const char c : text)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = std::atoi(text.c_str());
        return out >= 64 && out <= 8192;
    };
    // The width may already be written when the height is refused, so both count only when the
    // result is true.
    return number(std::string(s, x), width) && number(std::string(x + 1), height);
}

// "auto" (nothing), or a share of the picture's pixels from 0.25 to 1.
static bool ParseRenderScale(const char* s, std::optional<float>& out) {
    if (std::strcmp(s, "auto") == 0) {
        // Clearing, rather than leaving it alone, lets a later "auto" undo an earlier number.
        out.reset();
        return true;
    }
    char* end = nullptr;
    const double value = std::strtod(s, &end);
    // The range is tested as "not inside" because comparisons with NaN are false: "nan" is refused
    // here, while "value < 0.25 || value > 1.0" would let it through.
    if (!end || *end || end == s || !(value >= 0.25 && value <= 1.0)) return false;
    out = static_cast<float>(value);
    return true;
}

// When a flag is repeated the last one wins. `error` is written only on failure.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The flag's value, handed to `take`; false, with `error` set, when there is none or
        // `take` refuses it (then the flag `needs` what it says).
        auto valueTo = [&](auto&& take, const char* needs = "") {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // `i` is the loop's own counter, captured by reference, so the loop goes on after the
            // value and does not read it as a flag.
            const char* v = argv[++i];
            if (take(v)) return true;
            error = arg + " needs " + needs + ", not '" + v + "'";
            return false;
        };
        // Takes any text, even an empty one, which main then treats as if the flag had not been
        // given.
        auto textTo = [&](std::string& out) {
            return valueTo([&](const char* v) {
                out = v;
                return true;
            });
        };
        bool ok = true;
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad flag later in the line still ends in an error
            // instead of the help.
            cl.help = true;
        } else if (arg == "--autoplay") {
            cl.autoplay = true;
        } else if (arg == "--scene") {
            ok = textTo(cl.scene);
        } else if (arg == "--data-dir") {
            ok = textTo(cl.dataDir);
        } else if (arg == "--screenshot") {
            ok = textTo(cl.screenshot);
        } else if (arg == "--input") {
            ok = textTo(cl.inputFile);
        } else if (arg == "--record") {
            ok = textTo(cl.recordFile);
        } else if (arg == "--seconds") {
            ok = valueTo([&](const char* v) { return ParseSeconds(v, cl.seconds); },
                         "a number of seconds from 0 to 1000000000");
        } else if (arg == "--fast-forward") {
            ok = valueTo([&](const char* v) { return ParseSeconds(v, cl.fastForward); },
                         "a number of seconds from 0 to 1000000000");
        } else if (arg == "--seed") {
            ok = valueTo(
                [&](const char* v) {
                    // The local keeps cl.seed empty until a number is accepted. Empty and 0
                    // differ: 0 is a real seed, while empty lets main fall back to the
                    // recording's.
                    uint64_t seed = 0;
                    if (!ParseSeed(v, seed)) return false;
                    cl.seed = seed;
                    return true;
                },
                "a whole number from 0 to 18446744073709551615");
        } else if (arg == "--size") {
            ok = valueTo([&](const char* v) { return ParseSize(v, cl.width, cl.height); },
                         "WIDTHxHEIGHT in pixels from 64 to 8192");
        } else if (arg == "--render-scale") {
            ok = valueTo([&](const char* v) { return ParseRenderScale(v, cl.renderScale); },
                         "auto or a number from 0.25 to 1");
        } else {
            error = "unknown flag '" + arg + "'";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    return cl;
}
