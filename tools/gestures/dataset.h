#pragma once
// The human-drawn unistroke gesture logs (xml_logs/<subject>/<speed>/<type><nn>.xml): recognition
// per subject with a few samples of each type as templates, and a check of the shipped
// templates against the human drawings of the shapes both have.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gesture/point.h"
#include "tools/gestures/gesture_set.h"

namespace gesture_tool {

struct DatasetSample {
    std::string subject;  // "s02"
    std::string speed;    // "medium"
    std::string type;     // "arrow" (the name without its sample number)
    std::vector<Arcwyn::Gestures::Point> points;
};

// `root` is the dataset folder (holding xml_logs/) or xml_logs itself.
std::optional<std::vector<DatasetSample>> LoadDataset(const std::string& root, std::string* error);

struct AccuracyCount {
    int classified = 0;
    int correct = 0;
    double accuracy() const { return classified == 0 ? 0.0 : static_cast<double>(correct) / classified; }
};

// For every subject and speed, `trials` times: k random samples of each type become the
// templates and all the others of that subject and speed are classified.
AccuracyCount MeasureUserDependent(const std::vector<DatasetSample>& samples, int k, int trials, uint32_t seed);

// The dataset types that are shipped shapes too, and the gesture name each stands for.
const std::map<std::string, std::string>& SharedShapeNames();

// Every human drawing of a shared shape, turned into fight orientation (the logs are screen
// pixels, y down), classified against the shipped templates; counted per gesture name.
std::map<std::string, AccuracyCount> CheckAgainstTemplates(const std::vector<DatasetSample>& samples,
                                                           const std::vector<LoadedGesture>& templates,
                                                           std::map<std::pair<std::string, std::string>, int>* mistakes);

}  // namespace gesture_tool
