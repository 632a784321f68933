#pragma once
// One row of a settings section: it shows the value of its setting and changes it when the row's
// controls call Step (+1 the next value, -1 the one before). A switch flips, a choice moves on
// through its names and wraps round, a level moves by its step within 0..100.
#include <string>
#include <variant>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/settings.h"

namespace engine {
class Text;
}

namespace Arcwyn::UI {

using AnySetting = std::variant<Settings::Switch, Settings::Choice, Settings::Level>;

// What a setting shows: "On" / "Off", the choice's name, or the level as a percentage.
std::string ValueText(const AnySetting& setting);
// Changes the setting by one step in `direction` (+1 or -1).
void StepSetting(const AnySetting& setting, int direction);

class SettingRow : public engine::ComponentT<SettingRow> {
public:
    AnySetting setting = Settings::kShapeHints;
    engine::Ref<engine::Text> value;

    void Step(int direction);
    void OnStart() override { Refresh(); }
    // The value is read every frame, so a change made elsewhere shows too.
    void OnUpdate() override { Refresh(); }
    void VisitRefs(engine::RefVisitor& v) override;

private:
    void Refresh();
};

}  // namespace Arcwyn::UI
