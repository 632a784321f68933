#pragma once
// A part of a world that a higher layer keeps (physics is one): the world makes it on first use
// (World::System<T>), steps it at every fixed step around the components' OnFixedUpdate, and
// destroys it after the scene's objects, in the reverse order of their making.
namespace engine {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // At the start of a fixed step, before any OnFixedUpdate.
    virtual void BeforeFixedUpdates() {}
    // After every OnFixedUpdate of the step, which lasts `seconds`.
    virtual void AfterFixedUpdates(float /*seconds*/) {}
};

}  // namespace engine
