/*
 * A click destroys the whole game object, not just this component.
 */
#include "ui/gift_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_api.h"

void GiftBehaviour::OnClick() { engine::Destroy(&gameObject()); }
