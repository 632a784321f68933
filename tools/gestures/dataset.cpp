/*
 * Reads a tree of human gesture logs and measures recognition on them in two ways. LoadDataset
 * turns the files into samples labelled with subject, speed and type. MeasureUserDependent splits
 * the samples of each subject and speed into templates and candidates, while CheckAgainstTemplates
 * classifies them against a given template set, using SharedShapeNames to translate types into
 * gesture names. Types missing from that table are skipped there.
 */
#include "tools/gestures/dataset.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "gesture/gesture_file.h"
#include "gesture/recognizer.h"

namespace gesture_tool {

using Arcwyn::Gestures::Classify;
using Arcwyn::Gestures::GestureTemplate;
using Arcwyn::Gestures::TrainingSet;

std::optional<std::vector<DatasetSample>> LoadDataset(const std::string& root, std::string* error) {
    namespace fs = std::filesystem;
    fs::path logs = root;
    std::error_code ec;
    // From here on logs is the folder that holds the subjects, whichever of the two folders was
    // passed.
    if (fs::is_directory(logs / "xml_logs", ec)) logs /= "xml_logs";
    if (!fs::is_directory(logs, ec)) {
        if (error) *error = root + ": not a folder";
        return std::nullopt;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".xml") files.push_back(it->path());
    }
    // Directory walks come in no fixed order; sorting keeps the sample order, and so the seeded
    // shuffles later, the same from run to run.
    std::sort(files.begin(), files.end());

    std::vector<DatasetSample> out;
    for (const fs::path& file : files) {
        const fs::path relative = fs::relative(file, logs);
        auto part = relative.begin();
        // The path relative to logs must have exactly three parts, as in s02/medium/arrow01.xml;
        // files at other depths are passed over without an error.
        if (std::distance(relative.begin(), relative.end()) != 3) continue;  // subject/speed/file only
        DatasetSample sample;
        sample.subject = (part++)->string();
        sample.speed = (part++)->string();
        std::optional<Arcwyn::Gestures::GestureDrawing> drawing =
            Arcwyn::Gestures::ReadGestureDrawingFile(file.string(), error);
        // One unreadable log fails the whole load, with the reader's message left in error.
        if (!drawing) return std::nullopt;
        // Trailing digits are the sample number: "arrow01" becomes "arrow", which groups all
        // samples of a type under one key.
        sample.type = drawing->name;
        while (!sample.type.empty() && std::isdigit(static_cast<unsigned char>(sample.type.back()))) sample.type.pop_back();
        sample.points = std::move(drawing->points);
        out.push_back(std::move(sample));
    }
    if (out.empty()) {
        if (error) *error = root + ": no gesture logs found";
        return std::nullopt;
    }
    return out;
}

AccuracyCount MeasureUserDependent(const std::vector<DatasetSample>& samples, int k, int trials, uint32_t seed) {
    // subject and speed -> type -> the templates built from that sample
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::vector<GestureTemplate>>> groups;
    for (const DatasetSample& s : samples) {
        groups[{s.subject, s.speed}][s.type].emplace_back(s.points, s.type);
    }
    std::mt19937 rng(seed);
    AccuracyCount count;
    for (auto& [group, types] : groups) {
        for (int trial = 0; trial < trials; ++trial) {
            TrainingSet templates;
            std::vector<const GestureTemplate*> candidates;
            for (auto& [type, drawn] : types) {
                // A type needs more than k samples, so that at least one is left to classify;
                // otherwise it sits out as template and as candidate. With 10 samples and k = 3, 3
                // become templates and 7 candidates.
                if (static_cast<int>(drawn.size()) <= k) continue;
                std::shuffle(drawn.begin(), drawn.end(), rng);
                templates.insert(templates.end(), drawn.begin(), drawn.begin() + k);
                // These pointers hold only until the next trial shuffles the same vectors, which
                // is why candidates is rebuilt for each trial.
                for (size_t i = static_cast<size_t>(k); i < drawn.size(); ++i) candidates.push_back(&drawn[i]);
            }
            // Classification waits until every type has added its templates; inside the loop
            // above, early types would face an incomplete set.
            for (const GestureTemplate* c : candidates) {
                ++count.classified;
                if (Classify(*c, templates).name == c->name()) ++count.correct;
            }
        }
    }
    return count;
}

const std::map<std::string, std::string>& SharedShapeNames() {
    static const std::map<std::string, std::string> names = {
        {"caret", "Caret"},       {"circle", "Circle"}, {"rectangle", "Square"},
        {"star", "Star"},   {"triangle", "Triangle"}, {"v", "V"},           {"x", "Cross"},
    };
    // The map is built on the first call and lives until the program ends, so callers may keep
    // iterators into it, as the lookups here do.
    return names;
}

std::map<std::string, AccuracyCount> CheckAgainstTemplates(const std::vector<DatasetSample>& samples,
                                                           const std::vector<LoadedGesture>& templates,
                                                           std::map<std::pair<std::string, std::string>, int>* mistakes) {
    const TrainingSet set = TemplatesOf(templates);
    std::map<std::string, AccuracyCount> out;
    for (const DatasetSample& s : samples) {
        const auto shared = SharedShapeNames().find(s.type);
        if (shared == SharedShapeNames().end()) continue;
        std::vector<Arcwyn::Gestures::Point> flipped = s.points;
        // Only the direction of y changes; the size stays in pixels, whereas RunAcceptanceStudy
        // also scales because its rules include a smallest extent.
        for (Arcwyn::Gestures::Point& p : flipped) p.y = -p.y;
        const std::string answer = Classify(GestureTemplate(flipped, ""), set).name;
        // The entry is created by the first drawing of a shape, so shapes without drawings are
        // absent from the result rather than listed with zero.
        AccuracyCount& count = out[shared->second];
        ++count.classified;
        if (answer == shared->second) {
            ++count.correct;
        } else if (mistakes) {
            ++(*mistakes)[{shared->second, answer}];
        }
    }
    return out;
}

}  // namespace gesture_tool
