/*
 * Finds the closed game-over panel at set-up, so that the fight can show it later, and supplies
 * the typed player name, empty when there is no name field.
 */
#include "modes/main.h"

#include "engine/core/process_state.h"
#include "engine/core/scene_api.h"
#include "engine/ui/input_field.h"
#include "engine/ui/window.h"

using namespace engine;

Ref<Main> Main::Instance;
namespace {
const engine::ProcessReset kResetMain{"Main::Instance", [] { Main::Instance = nullptr; }};
}  // namespace

// Without the panel or its Window, widget keeps the value it had.
void Main::PrepareSetUp() {
    // The panel is closed (inactive) while the fight runs.
    if (GameObject* panel = world().FindIncludingInactive("GameOver"))
        if (auto* window = panel->GetComponent<Window>()) widget = window;
}

std::string Main::PlayerName() const { return username ? username->text() : std::string(); }
