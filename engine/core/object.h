#pragma once
// Base of everything that lives in a scene (objects and components): an instance id that is
// never reused in a run, and a life token that handles (Ref<T>) consult to see whether the
// target still lives.
#include <cstdint>
#include <memory>

namespace engine {

class Object;

struct LifeToken {
    Object* target = nullptr;  // null once the object is destroyed
};

class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object with a new id
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int32_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

    // The id the next object gets; a replay that begins at a scene load sets it as it stood.
    static int32_t NextInstanceId();
    static void SetNextInstanceId(int32_t id);

private:
    int32_t instanceId_;
    std::shared_ptr<LifeToken> token_;
};

// A handle to a scene object or component that reads empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : token_(target ? target->Token() : nullptr) {}  // NOLINT: implicit on purpose
    template <class U>
    Ref(const Ref<U>& other) : token_(other.RawToken()) {
        static_assert(std::is_convertible_v<U*, T*>);
    }

    T* get() const { return token_ && token_->target ? static_cast<T*>(token_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { token_.reset(); }

    // True when the handle was once set, even if its target is gone now.
    bool WasSet() const { return token_ != nullptr; }
    const std::shared_ptr<LifeToken>& RawToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
