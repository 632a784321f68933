#pragma once
// Facts a run reports on its exit line (headless runs print them as one JSON object).
#include <nlohmann/json.hpp>

#include <string>

namespace engine::RunReport {
void Set(const std::string& key, nlohmann::json value);
void Add(const std::string& key, int delta);  // counters such as "casts"
nlohmann::json& All();
void Clear();
}  // namespace engine::RunReport
