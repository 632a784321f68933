#pragma once
// What lives for the whole process rather than for a world: the shared generator, the screen,
// the input, the UI focus, the application's facts, the audio's settings and clock, the game's
// own statics (the player's handle, the journey's chosen level, event subscriptions). Whoever
// owns such a piece registers how to put it back as a fresh process has it, beside the piece:
//
//   const engine::ProcessReset kResetScreen{"screen", [] { Screen::SetSize(0, 0); }};
//
// ResetProcessState runs them all, in the order they were registered. The test fixture
// (TestWorld) does it before every test, so no test leans on what another left behind.
namespace engine {

class ProcessReset {
public:
    ProcessReset(const char* name, void (*reset)());
};

void ResetProcessState();

}  // namespace engine
