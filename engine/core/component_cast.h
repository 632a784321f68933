#pragma once
// Whether a component is a T, and where its T is, without a dynamic_cast on every look-up: the
// answer depends only on the component's most derived type (Component::typeId, a small number
// of the process's own) and T, so it is found once per pair with dynamic_cast and kept in a
// table per T indexed by that number (the offset from the Component to its T, or "not a T").
// GetComponent, GetComponents and the world's FindObject(s)OfType look components up so.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace engine {

namespace component_cast {
inline constexpr int32_t kUnknown = INT32_MIN;
inline constexpr int32_t kNotA = INT32_MIN + 1;
template <class T>
std::vector<int32_t>& Offsets() {
    static std::vector<int32_t> offsets;
    return offsets;
}
}  // namespace component_cast

// The T of `c`, or null when it is none (null for a null `c`).
template <class T>
T* ComponentAs(Component* c) {
    static_assert(std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>);
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const uint32_t type = c->typeId();
        std::vector<int32_t>& offsets = component_cast::Offsets<T>();
        if (type >= offsets.size()) offsets.resize(type + 1, component_cast::kUnknown);
        int32_t& offset = offsets[type];
        if (offset == component_cast::kUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c))
                       : component_cast::kNotA;
            return t;
        }
        return offset == component_cast::kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

}  // namespace engine
