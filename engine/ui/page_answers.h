#pragma once
// The game's answers to the browser's page (engine/platform/page_bridge.h): the current scene,
// the canvas rectangle and the text of a named active object, and the page's typing and Back
// gesture fed to the input. A Presentation gives them to the page.
#include "engine/platform/page_bridge.h"

namespace engine {

PageAnswers TheGamesPageAnswers();

}  // namespace engine
