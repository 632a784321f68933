#include "engine/platform/haptics_device.h"

#include <emscripten.h>

namespace engine::haptics_device {

// The browser has one vibrator, always there (navigator.vibrate may be missing: then nothing
// vibrates), with no strength and no way to stop a buzz early.
void Open() {}
void Close() {}

void Rumble(int milliseconds, float /*strength*/) {
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, milliseconds);
}

void Stop() {}

}  // namespace engine::haptics_device
