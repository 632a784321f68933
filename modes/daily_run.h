#pragma once
// A daily challenge's fight (Arcwyn::Daily): says so on the exit line ("daily": the day) and,
// when the player falls, keeps the score as the best of the day if it is.
#include <string>

#include "engine/core/component.h"

class DailyRun : public engine::ComponentT<DailyRun> {
public:
    std::string day;  // "YYYY-MM-DD"

    void OnStart() override;
    void OnUpdate() override;

private:
    bool kept_ = false;
};
