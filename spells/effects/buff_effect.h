#pragma once
// A running buff on a character. When its time is up it resets the multipliers its buff
// changed to 1, even if another buff of the same kind still runs (the multipliers are single
// values, not a stack).
#include <cstdint>

#include "engine/core/component.h"

namespace Arcwyn::Characters {
class Character;
}
namespace Arcwyn::Spells {
class Buff;
}

namespace Arcwyn::Spells::Effects {

class BuffEffect : public engine::ComponentT<BuffEffect> {
public:
    float duration = 0.0f;
    Buff* buff = nullptr;
    bool DurationSetted = false;
    int32_t uid = 0;
    engine::Ref<Characters::Character> parent;

    void SetBuff(Buff* b);
    int32_t GetMyID() const { return uid; }

    void OnStart() override;
    void OnFixedUpdate() override;
    void DigestState(engine::StateDigest& digest) const override;

private:
    void SetDuration(float seconds);
    void RemoveEffectsFromParent();
};

}  // namespace Arcwyn::Spells::Effects
