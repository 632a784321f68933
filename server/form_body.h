#pragma once
// Reads an application/x-www-form-urlencoded body.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leaderboard {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Pairs in body order, names and values decoded ("+" is a space); a malformed percent escape
// makes the whole body unreadable.
std::optional<FormFields> ParseFormBody(std::string_view body);
// The first value of `name`, if any.
std::optional<std::string> FirstValue(const FormFields& fields, std::string_view name);

}  // namespace leaderboard
