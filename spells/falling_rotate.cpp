/*
 * Applies the stored Euler angles to the object's transform on request.
 */
#include "spells/falling_rotate.h"

#include "engine/core/transform.h"

namespace Arcwyn::Spells {

void FallingRotate::SetRotation() { transform().SetEulerAngles(rotation); }

}  // namespace Arcwyn::Spells
