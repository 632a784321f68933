/*
 * Keeps the run's facts in one JSON object, built at first use and shared by all callers.
 */
#include "engine/core/run_report.h"

namespace engine::RunReport {
nlohmann::json& All() {
    static nlohmann::json facts = nlohmann::json::object();
    return facts;
}
void Set(const std::string& key, nlohmann::json value) { All()[key] = std::move(value); }
void Add(const std::string& key, int delta) {
    auto& v = All()[key];
    // A missing or non-integer value counts as 0, so adding 2 to a string leaves 2.
    v = (v.is_number_integer() ? v.get<int>() : 0) + delta;
}
void Clear() { All() = nlohmann::json::object(); }
}  // namespace engine::RunReport
