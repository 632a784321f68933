// arcwyn-gestures: looks at gesture templates the way the game sees them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "gesture/acceptance.h"
#include "gesture/recognizer.h"
#include "tools/gestures/acceptance_study.h"
#include "tools/gestures/confusion.h"
#include "tools/gestures/dataset.h"
#include "tools/gestures/gesture_set.h"
#include "tools/gestures/render.h"

namespace {

// Exit status for wrong usage and for unreadable input alike; a run without problems returns 0.
constexpr int kBadInput = 2;

const char* const kUsage =
    "usage:\n"
    "  arcwyn-gestures classify DIR FILE...      name and score of each file against the templates in DIR\n"
    "  arcwyn-gestures confusion DIR [--samples N] [--noise S] [--seed K]\n"
    "                                            distorted copies of every template against the others\n"
    "  arcwyn-gestures render FILE OUT.png       a picture of a gesture file\n"
    "  arcwyn-gestures dataset DATASET [--trials T] [--seed K]\n"
    "                                            per-subject accuracy on the unistroke logs, k = 1, 3, 5\n"
    "  arcwyn-gestures human DIR DATASET         the human drawings of shared shapes against DIR\n"
    "  arcwyn-gestures acceptance DIR DATASET [--samples N] [--seed K]\n"
    "                                            which drawings cast at each threshold: the human\n"
    "                                            drawings and distorted templates against N\n"
    "                                            scribbles of each kind, N taps, N tiny shapes\n";

// For mistakes on the command line: prints the problem with the full usage text and returns the
// exit status, so callers can write return Usage(...).
int Usage(const std::string& problem) {
    std::fprintf(stderr, "arcwyn-gestures: %s\n%s", problem.c_str(), kUsage);
    return kBadInput;
}

// For input that was understood but could not be used, such as an unreadable folder; the usage
// text would not help there, so it is left out.
int Fail(const std::string& message) {
    std::fprintf(stderr, "arcwyn-gestures: %s\n", message.c_str());
    return kBadInput;
}

// "--name value" options after the positional arguments.
struct Options {
    // Arguments after the command word that are not options, in the order given; the commands read
    // them by index.
    std::vector<std::string> positional;
    // Names are stored with their dashes, as in "--seed", and values as unparsed text.
    std::vector<std::pair<std::string, std::string>> named;
    // Empty when parsing succeeded; with several mistakes it holds the last one. main checks it
    // before any command runs.
    std::string problem;

    // The first match wins, so "--seed 1 --seed 2" yields "1".
    std::optional<std::string> Get(const std::string& name) const {
        for (const auto& [n, v] : named) {
            if (n == name) return v;
        }
        return std::nullopt;
    }
};

// The known list is shared by all commands, so an option that belongs to another command is
// accepted here and simply never asked for, as with --noise given to render.
Options ParseOptions(int argc, char** argv, int first, const std::vector<std::string>& known) {
    Options o;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only a leading double dash marks an option; "-1" on its own counts as positional.
        if (arg.rfind("--", 0) != 0) {
            o.positional.push_back(arg);
            continue;
        }
        if (std::find(known.begin(), known.end(), arg) == known.end()) {
            // Parsing goes on after a mistake, and the value of an unknown option then lands in
            // positional. This does no harm because main stops on the problem text.
            o.problem = "unknown option " + arg;
        } else if (i + 1 >= argc) {
            o.problem = arg + " needs a value";
        } else {
            // The increment consumes the value, so the loop doesn't see it again as a positional
            // argument, and a value may itself start with dashes.
            o.named.emplace_back(arg, argv[++i]);
        }
    }
    return o;
}

// Parses the whole text as a number of at least min, going through double for each type. It may
// write to out even when it returns false: "2.5" for an int stores 2 and then fails. Callers give
// up on false, so that leftover value is not used.
template <class T>
bool ParseNumber(const std::string& text, T min, T& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Refuses empty text, trailing characters such as in "5x", and NaN, for which the negated
    // comparison is true. The upper limit of 1e9 fits both int and uint32_t, so the cast below
    // cannot overflow.
    if (end == text.c_str() || *end != '\0' || !(v >= static_cast<double>(min)) || v > 1e9) return false;
    out = static_cast<T>(v);
    // For whole-number types the cast must lose nothing: "1e3" passes as 1000, "2.5" does not.
    // Floating types are exempt, since 0.04 as a float differs slightly from 0.04 as a double.
    return static_cast<double>(out) == v || std::is_floating_point_v<T>;
}

// The first positional argument is the template folder and the rest are drawings to name. Results
// go to stdout as tab-separated lines and errors to stderr, so the output can be piped on.
int Classify(const Options& o) {
    if (o.positional.size() < 2) return Usage("classify needs a template folder and at least one file");
    std::string error;
    const auto templates = gesture_tool::LoadGestureFolder(o.positional[0], &error);
    if (!templates) return Fail(error);
    const Arcwyn::Gestures::TrainingSet set = gesture_tool::TemplatesOf(*templates);
    int status = 0;
    for (size_t i = 1; i < o.positional.size(); ++i) {
        const auto candidate = Arcwyn::Gestures::ReadGestureFromFile(o.positional[i], &error);
        if (!candidate) {
            std::fprintf(stderr, "arcwyn-gestures: %s\n", error.c_str());
            // A bad file doesn't stop the others, but the exit status still tells that at least
            // one failed.
            status = kBadInput;
            continue;
        }
        const Arcwyn::Gestures::Classification result = Arcwyn::Gestures::Classify(*candidate, set);
        std::printf("%s\t%s\t%.4f\n", o.positional[i].c_str(), result.name.c_str(), result.score);
    }
    return status;
}

int Confusion(const Options& o) {
    if (o.positional.size() != 1) return Usage("confusion needs one template folder");
    int samples = 50;
    uint32_t seed = 1;
    gesture_tool::DistortionOptions distortion;
    // An absent option makes the condition false before ParseNumber is reached, so the default set
    // above stays. The same pattern serves the other options.
    if (auto v = o.Get("--samples"); v && !ParseNumber(*v, 1, samples)) return Usage("--samples wants a whole number >= 1");
    if (auto v = o.Get("--noise"); v && !ParseNumber(*v, 0.0f, distortion.noise)) return Usage("--noise wants a number >= 0");
    if (auto v = o.Get("--seed"); v && !ParseNumber(*v, 0u, seed)) return Usage("--seed wants a whole number >= 0");

    std::string error;
    const auto templates = gesture_tool::LoadGestureFolder(o.positional[0], &error);
    if (!templates) return Fail(error);
    // Each template is classified against the set without it, so a single template would leave
    // nothing to compare with.
    if (templates->size() < 2) return Fail(o.positional[0] + ": needs at least two templates");
    const gesture_tool::ConfusionReport report = gesture_tool::MeasureConfusion(*templates, samples, distortion, seed);
    std::printf("templates %zu, samples %d, noise %.3f, seed %u\n", templates->size(), report.samples,
                static_cast<double>(distortion.noise), seed);
    // report.samples counts all copies: 20 templates with 50 samples each make 1000.
    std::printf("accuracy %.2f%% (%d of %d)\n", 100.0 * report.accuracy(), report.correct, report.samples);
    const auto confused = report.MostConfused();
    if (!confused.empty()) std::printf("most confused (drawn -> answered):\n");
    for (size_t i = 0; i < confused.size() && i < 10; ++i) {
        std::printf("  %s -> %s: %d\n", confused[i].first.first.c_str(), confused[i].first.second.c_str(),
                    confused[i].second);
    }
    // The map is ordered by path, so its entries are copied out to be sorted by misses; the stable
    // sort leaves ties in path order. Templates without a miss have no entry and aren't listed.
    std::vector<std::pair<std::string, int>> weakest(report.missesByTemplate.begin(), report.missesByTemplate.end());
    std::stable_sort(weakest.begin(), weakest.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (!weakest.empty()) std::printf("templates whose copies were missed most:\n");
    for (size_t i = 0; i < weakest.size() && i < 5; ++i) {
        // The total here is the count of copies per template, not report.samples, because the
        // misses belong to one template.
        std::printf("  %s: %d of %d\n", weakest[i].first.c_str(), weakest[i].second, samples);
    }
    return 0;
}

int Render(const Options& o) {
    if (o.positional.size() != 2) return Usage("render needs a gesture file and a PNG path");
    std::string error;
    const auto drawing = Arcwyn::Gestures::ReadGestureDrawingFile(o.positional[0], &error);
    if (!drawing) return Fail(error);
    if (!gesture_tool::RenderDrawing(*drawing, o.positional[1], &error)) return Fail(o.positional[1] + ": " + error);
    return 0;
}

int Dataset(const Options& o) {
    if (o.positional.size() != 1) return Usage("dataset needs the dataset folder");
    int trials = 10;
    uint32_t seed = 1;
    if (auto v = o.Get("--trials"); v && !ParseNumber(*v, 1, trials)) return Usage("--trials wants a whole number >= 1");
    if (auto v = o.Get("--seed"); v && !ParseNumber(*v, 0u, seed)) return Usage("--seed wants a whole number >= 0");
    std::string error;
    const auto samples = gesture_tool::LoadDataset(o.positional[0], &error);
    if (!samples) return Fail(error);
    std::printf("%zu drawings; per subject and speed, %d trials\n", samples->size(), trials);
    // Each k starts again from the same seed, so its line doesn't depend on which other values of
    // k are run. A larger k leaves fewer candidates: of 10 samples per type, k = 1 classifies 9
    // and k = 5 only 5.
    for (const int k : {1, 3, 5}) {
        const gesture_tool::AccuracyCount c = gesture_tool::MeasureUserDependent(*samples, k, trials, seed);
        std::printf("k = %d: accuracy %.2f%% (%d of %d)\n", k, 100.0 * c.accuracy(), c.correct, c.classified);
    }
    return 0;
}

int Human(const Options& o) {
    if (o.positional.size() != 2) return Usage("human needs a template folder and the dataset folder");
    std::string error;
    const auto templates = gesture_tool::LoadGestureFolder(o.positional[0], &error);
    if (!templates) return Fail(error);
    const auto samples = gesture_tool::LoadDataset(o.positional[1], &error);
    if (!samples) return Fail(error);
    std::map<std::pair<std::string, std::string>, int> mistakes;
    const auto counts = gesture_tool::CheckAgainstTemplates(*samples, *templates, &mistakes);
    gesture_tool::AccuracyCount total;
    for (const auto& [name, c] : counts) {
        std::printf("%-14s %6.2f%% (%d of %d)\n", name.c_str(), 100.0 * c.accuracy(), c.correct, c.classified);
        // Summing the counts weighs each drawing equally. Shapes with 90 of 100 and 5 of 10 right
        // give 95 of 110, or 86.36%, not the 70% that averaging their percentages would give.
        total.classified += c.classified;
        total.correct += c.correct;
    }
    std::printf("all            %6.2f%% (%d of %d)\n", 100.0 * total.accuracy(), total.correct, total.classified);
    std::vector<std::pair<std::pair<std::string, std::string>, int>> sorted(mistakes.begin(), mistakes.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (size_t i = 0; i < sorted.size() && i < 10; ++i) {
        std::printf("  %s -> %s: %d\n", sorted[i].first.first.c_str(), sorted[i].first.second.c_str(), sorted[i].second);
    }
    return 0;
}

// Each number's width plus its percent sign matches a column of the headers in Acceptance, for
// example 6 + 1 for the 7 wide "human" column. Change the two together or the table goes out of
// line.
void PrintFigures(const char* label, const gesture_tool::AcceptanceFigures& f) {
    std::printf("%-18s %6.2f%% %6.2f%% %6.2f%% %8.2f%% %7.2f%% %7.2f%% %10.2f%%\n", label, f.humanCast.percent(),
                f.humanRight.percent(), f.distortedCast.percent(), f.scribblesRejected.percent(), f.tapsRejected.percent(),
                f.tinyRejected.percent(), f.scribblesAndTapsRejected.percent());
}

// Runs the study once, then prints two tables from it: a sweep over evenly spaced thresholds, and
// the thresholds of the three strictness settings with a breakdown by scribble kind.
int Acceptance(const Options& o) {
    using Arcwyn::Gestures::Strictness;
    if (o.positional.size() != 2) return Usage("acceptance needs a template folder and the dataset folder");
    int samples = 1000;
    uint32_t seed = 1;
    if (auto v = o.Get("--samples"); v && !ParseNumber(*v, 1, samples)) return Usage("--samples wants a whole number >= 1");
    if (auto v = o.Get("--seed"); v && !ParseNumber(*v, 0u, seed)) return Usage("--seed wants a whole number >= 0");
    std::string error;
    const auto templates = gesture_tool::LoadGestureFolder(o.positional[0], &error);
    if (!templates) return Fail(error);
    if (templates->empty()) return Fail(o.positional[0] + ": no templates");
    const auto human = gesture_tool::LoadDataset(o.positional[1], &error);
    if (!human) return Fail(error);
    // Fixed, and separate from --samples, which sets only the number of scribbles, taps and tiny
    // shapes.
    constexpr int kDistortedPerTemplate = 4;
    const gesture_tool::AcceptanceStudy study =
        gesture_tool::RunAcceptanceStudy(*human, *templates, samples, kDistortedPerTemplate, seed);

    std::printf("should cast: %zu human drawings of shipped shapes, %zu distorted copies of the %zu templates\n",
                study.human.size(), study.distorted.size(), study.templateCount);
    std::printf("should not: %d scribbles of each kind, %d taps, %d shapes drawn 2-7%% across (seed %u)\n", samples,
                samples, samples, seed);
    std::printf("a shape is at least %.0f%% of the screen's shorter side and takes at most %.1f times the ink of its busiest template\n\n",
                100.0 * Arcwyn::Gestures::kSmallestShapeOfScreen, static_cast<double>(Arcwyn::Gestures::kInkAllowance));
    std::printf("%-18s %7s %7s %7s %9s %8s %8s %11s\n", "threshold", "human", "right", "copies", "scribbles", "taps", "tiny",
                "scrib+taps");
    std::printf("%-18s %7s %7s %7s %9s %8s %8s %11s\n", "", "cast", "", "cast", "rejected", "rejected", "rejected", "rejected");
    for (int step = 0; step <= 20; ++step) {
        // Runs from 0.80 at step 0 through 0.875 at step 10 to 0.95 at step 20. Computing each
        // value from the step keeps rounding errors from adding up along the sweep.
        const float threshold = 0.80f + 0.0075f * static_cast<float>(step);
        char label[32];
        std::snprintf(label, sizeof label, "%.4f", static_cast<double>(threshold));
        PrintFigures(label, gesture_tool::FiguresAt(study, threshold));
    }
    std::printf("\n");
    for (const Strictness s : {Strictness::Strict, Strictness::Normal, Strictness::Relaxed}) {
        const float threshold = Arcwyn::Gestures::AcceptanceThreshold(s);
        char label[32];
        // The temporary string lives until the end of this full expression, so its c_str() stays
        // valid for the call. snprintf cuts a longer label to the buffer and still terminates it.
        std::snprintf(label, sizeof label, "%s %.3f", std::string(Arcwyn::Gestures::StrictnessName(s)).c_str(),
                      static_cast<double>(threshold));
        const gesture_tool::AcceptanceFigures f = gesture_tool::FiguresAt(study, threshold);
        PrintFigures(label, f);
        // The empty label pads the line by 18 characters, so the breakdown starts under the
        // figures of its own setting.
        std::printf("%-18s scribbles rejected:", "");
        for (const auto& [kind, share] : f.rejectedByKind) std::printf(" %s %.1f%%", gesture_tool::NameOf(kind).c_str(), share.percent());
        std::printf("\n");
    }
    return 0;
}

}  // namespace

// Options are parsed and checked before the command word is looked at, so a bad option is reported
// even when the command is unknown too. The command's return value becomes the exit status.
int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    const std::string command = argv[1];
    // Parsing starts at 2 to skip the program name and the command.
    const Options o = ParseOptions(argc, argv, 2, {"--samples", "--noise", "--seed", "--trials"});
    if (!o.problem.empty()) return Usage(o.problem);
    if (command == "classify") return Classify(o);
    if (command == "confusion") return Confusion(o);
    if (command == "render") return Render(o);
    if (command == "dataset") return Dataset(o);
    if (command == "human") return Human(o);
    if (command == "acceptance") return Acceptance(o);
    return Usage("unknown command " + command);
}
