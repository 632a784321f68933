/*
 * Places each active UI child by its index among the active ones, so hidden children leave no
 * gaps.
 */
#include "modes/journey/child_grid.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

using engine::RectTransform;

void ChildGrid::Arrange() {
    std::vector<RectTransform*> cells;
    for (engine::Transform* child : gameObject().transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rect = child->gameObject().GetComponent<RectTransform>()) cells.push_back(rect);
    if (cells.empty()) return;

    const int cols = std::max(1, columns);
    const int count = static_cast<int>(cells.size());
    // Rounds up: 10 cells in 4 columns give (10 + 3) / 4 = 3 rows.
    const int rows = (count + cols - 1) / cols;
    const engine::Vec2 pitch = cellSize + spacing;
    for (int i = 0; i < count; ++i) {
        const int row = i / cols;
        const int col = i % cols;
        const int inRow = std::min(cols, count - row * cols);  // a short last row is centred too
        // With the default pitch of 110, a last row of two cells gets x = -55 and 55, and three
        // rows get y = 110, 0 and -110.
        const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * pitch.x;
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * pitch.y;
        cells[static_cast<size_t>(i)]->Place({0.5f, 0.5f}, {x, y}, cellSize);
    }
}
