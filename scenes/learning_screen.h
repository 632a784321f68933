#pragma once
// The gesture learning screen that shares the "skills" scene with the spell book: a "Record"
// button on the book page opens the drawing panel for the spell shown; the list of learned
// drawings lies under the book's window and shows while the window is hidden.
#include "engine/core/world.h"
#include "scenes/book_page.h"

namespace learning_screen {

void Build(engine::World& w, const book_page::Page& book);

}  // namespace learning_screen
