#pragma once
// The tips screen: one tip window open at a time, paged forward with a wrap from the last tip
// to the first.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/window.h"

class TipsMenu : public engine::ComponentT<TipsMenu> {
public:
    std::vector<engine::Ref<engine::Window>> tips;  // in display order, set in the scene
    int32_t currentSkill = 0;                       // index of the tip shown

    void OnCreate() override;

    void ChangeRight();
    void Back();

private:
    engine::Window* Shown() const;
};
