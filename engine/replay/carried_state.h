#pragma once
// State that game code hands from one scene to the next in a static (which level of the journey
// the fight is for). Registered here, it goes into every scene load line of a recording, so that
// a black box that begins at a load finds it as the run had it. Values are short texts.
//   static const engine::CarriedState chosenLevel{"journey_level", [] { return std::to_string(level); },
//                                                 [](const std::string& v) { level = std::stoi(v); }};
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class CarriedState {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;  // name, value

    // Registered while the object lives. Names are words (no blanks, no '=').
    CarriedState(std::string name, std::function<std::string()> save, std::function<void(const std::string&)> restore);
    ~CarriedState();
    CarriedState(const CarriedState&) = delete;
    CarriedState& operator=(const CarriedState&) = delete;

    // Every registered value, in the order of registration.
    static Values SaveAll();
    // Hands each value to the state registered under its name; unknown names are skipped.
    static void RestoreAll(const Values& values);

private:
    std::string name_;
    std::function<std::string()> save_;
    std::function<void(const std::string&)> restore_;
};

}  // namespace engine
