/*
 * Gives each object the next id and a shared token; handles keep the token alive after the
 * destructor has nulled its target.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
int32_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), token_(std::make_shared<LifeToken>()) {
    token_->target = this;
}

Object::Object(const Object&) : Object() {}

int32_t Object::NextInstanceId() { return g_nextInstanceId; }
void Object::SetNextInstanceId(int32_t id) { g_nextInstanceId = id; }

Object::~Object() { token_->target = nullptr; }

}  // namespace engine
