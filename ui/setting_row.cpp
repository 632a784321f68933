/*
 * Reads and changes a setting of any of the three kinds through std::visit, and keeps a row's text
 * in step with it. Step changes the setting and refreshes at once; the text is always derived from
 * the setting, never stored as a second state.
 */
#include "ui/setting_row.h"

#include "engine/ui/text.h"

namespace Arcwyn::UI {

namespace {
// Merges several lambdas into one callable, so std::visit picks the one that matches the type
// held. The guide below deduces the lambda types.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

std::string ValueText(const AnySetting& setting) {
    return std::visit(Overloaded{
                          [](const Settings::Switch& s) -> std::string { return s.Get() ? "On" : "Off"; },
                          [](const Settings::Choice& s) { return std::string(s.Name()); },
                          [](const Settings::Level& s) { return std::to_string(s.Get()) + "%"; },
                      },
                      setting);
}

void StepSetting(const AnySetting& setting, int direction) {
    std::visit(Overloaded{
                   [](const Settings::Switch& s) { s.Set(!s.Get()); },
                   [direction](const Settings::Choice& s) {
                       const int count = static_cast<int>(s.names.size());
                       // % keeps the sign in C++, so count is added before the second %: with 3
                       // names, stepping back from 0 gives -1, then 2. An empty list is skipped,
                       // as % 0 is undefined.
                       if (count > 0) s.Set(((s.Get() + direction) % count + count) % count);
                   },
                   [direction](const Settings::Level& s) { s.Set(s.Get() + direction * s.step); },
               },
               setting);
}

void SettingRow::VisitRefs(engine::RefVisitor& v) { v(value); }

void SettingRow::Step(int direction) {
    StepSetting(setting, direction);
    Refresh();
}

void SettingRow::Refresh() {
    if (engine::Text* text = value.get()) {
        std::string shown = ValueText(setting);
        // Refresh runs every frame, so the text is written only when it differs.
        if (text->text != shown) text->text = std::move(shown);
    }
}

}  // namespace Arcwyn::UI
