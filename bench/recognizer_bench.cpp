// Classifying one drawing against training sets of 16, 160 and 1,600 templates (the shipped
// shapes and distorted copies of them), with the game's recognizer and with the plain one it
// must agree with bit for bit.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/platform/resources.h"
#include "gesture/gesture_file.h"
#include "gesture/recognizer.h"
#include "tests/gesture/plain_recognizer.h"

namespace {

using namespace Arcwyn::Gestures;

// Does not return without at least one drawing: a file that fails to parse or an empty folder ends
// the program. MakeFixture relies on this when it takes indexes modulo the size.
std::vector<GestureDrawing> ShippedDrawings() {
    std::vector<GestureDrawing> out;
    for (const engine::Resources::TextAsset& asset : engine::Resources::LoadAllText("xmls")) {
        std::string error;
        std::optional<GestureDrawing> d = ParseGestureText(asset.text, &error);
        if (!d) {
            std::fprintf(stderr, "%s: %s\n", asset.path.c_str(), error.c_str());
            std::exit(1);
        }
        out.push_back(std::move(*d));
    }
    if (out.empty()) {
        std::fprintf(stderr, "no templates under %s/xmls\n", engine::Resources::Root().c_str());
        std::exit(1);
    }
    return out;
}

// The drawing turned, stretched and jittered a little, as another hand would draw it.
std::vector<Point> Redrawn(const std::vector<Point>& points, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1, 1);
    std::normal_distribution<float> jitter(0, 0.03f);
    // Turns by up to 0.15 radians (about 8.6 degrees) either way and scales each axis by 0.9 to
    // 1.1, once for the whole drawing; the jitter below is drawn anew for each coordinate.
    const float angle = unit(rng) * 0.15f, sx = 1 + 0.1f * unit(rng), sy = 1 + 0.1f * unit(rng);
    std::vector<Point> out;
    for (const Point& p : points) {
        const float x = p.x * sx + jitter(rng), y = p.y * sy + jitter(rng);
        // The stroke id is kept, so the copy has the same strokes as its source.
        out.push_back({x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle), p.strokeId});
    }
    return out;
}

struct Fixture {
    TrainingSet set;
    std::vector<GestureTemplate> candidates;
};

Fixture MakeFixture(size_t size) {
    // Static, so the files are read and parsed once however many fixtures are made.
    static const std::vector<GestureDrawing> shipped = ShippedDrawings();
    // Seeded by the size, so the fast and the plain benchmark get the same templates and
    // candidates at the same size and their times can be compared.
    std::mt19937 rng(static_cast<uint32_t>(size));
    Fixture f;
    for (size_t i = 0; i < size; ++i) {
        // 7919 is prime, so the picks run through all shapes before one repeats, unless the number
        // of shapes is a multiple of it. With 10 shapes the indexes go 0, 9, 8, 7 and so on.
        const GestureDrawing& d = shipped[(i * 7919) % shipped.size()];  // spread over all shapes
        // The first round uses the shapes as shipped; only the repeats after it are distorted, so
        // no template is there twice merely by copying.
        f.set.emplace_back(i < shipped.size() ? d.points : Redrawn(d.points, rng), d.name);
    }
    for (int c = 0; c < 64; ++c) {
        f.candidates.emplace_back(Redrawn(shipped[rng() % shipped.size()].points, rng), "");
    }
    // Never time a recognizer that answers differently.
    for (const GestureTemplate& c : f.candidates) {
        const Classification fast = Classify(c, f.set);
        const Classification plain = plain_recognizer::Classify(c, f.set);
        // Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal, and it also lets
        // two identical NaNs agree.
        if (fast.name != plain.name || std::bit_cast<uint32_t>(fast.score) != std::bit_cast<uint32_t>(plain.score)) {
            std::fprintf(stderr, "answers differ: %s %.9g vs %s %.9g\n", fast.name.c_str(), static_cast<double>(fast.score),
                         plain.name.c_str(), static_cast<double>(plain.score));
            std::exit(1);
        }
    }
    return f;
}

void BM_Classify(benchmark::State& state) {
    const Fixture f = MakeFixture(static_cast<size_t>(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        // One classification per iteration, going round the candidates so that the time is not
        // that of a single lucky shape. DoNotOptimize keeps the compiler from dropping the unused
        // result.
        benchmark::DoNotOptimize(Classify(f.candidates[next], f.set));
        next = (next + 1) % f.candidates.size();
    }
    state.SetLabel("templates " + std::to_string(f.set.size()));
}

void BM_ClassifyPlain(benchmark::State& state) {
    const Fixture f = MakeFixture(static_cast<size_t>(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain_recognizer::Classify(f.candidates[next], f.set));
        next = (next + 1) % f.candidates.size();
    }
    state.SetLabel("templates " + std::to_string(f.set.size()));
}

// What a cast costs in all: building the candidate (normalising and its bounds) and classifying.
void BM_BuildAndClassify(benchmark::State& state) {
    const Fixture f = MakeFixture(static_cast<size_t>(state.range(0)));
    std::mt19937 rng(5);
    const std::vector<GestureDrawing> shipped = ShippedDrawings();
    // Made once, outside the timed loop, from a fixed seed and index: the same drawing is timed at
    // each set size, and only the set changes.
    const std::vector<Point> drawing = Redrawn(shipped[3].points, rng);
    for (auto _ : state) {
        const GestureTemplate candidate(drawing, "");
        benchmark::DoNotOptimize(Classify(candidate, f.set));
    }
}

BENCHMARK(BM_Classify)->Arg(16)->Arg(160)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassifyPlain)->Arg(16)->Arg(160)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndClassify)->Arg(16)->Arg(160)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
