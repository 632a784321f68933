#pragma once
// The main menu's corner of the daily challenge (Arcwyn::Daily): under its control, the player's
// best score of today, and yesterday's winner, read from the server's board of that day
// (`get?daily=YYYY-MM-DD`, verified runs only) in the background as the menu opens. The winner's
// line comes from outside the run (Text::fromOutside) and stays empty, unlogged, while the server
// cannot be reached or answers something else.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

class DailyPanel : public engine::ComponentT<DailyPanel> {
public:
    engine::Ref<engine::Text> bestLine;    // "Best today: 42", "Not played today"
    engine::Ref<engine::Text> winnerLine;  // "Yesterday's winner:" over "Mira, 118"

    // The query of a day's board under the leaderboard's base address.
    static std::string BoardPath(const std::string& day) { return "get?daily=" + day; }
    // "NAME, SCORE" on one line of `width` units at `fontSize`: a name too long for it is
    // shortened, whole characters at a time, and ends in "…".
    static std::string WinnerLine(const std::string& name, const std::string& score, int fontSize, float width);

    void OnStart() override;
    void VisitRefs(engine::RefVisitor& v) override;

private:
    engine::Routine FetchWinner(std::string day);
};
