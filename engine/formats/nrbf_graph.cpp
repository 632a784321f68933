/*
 * Sizes primitives, finds class members by name and numbers the objects added to a graph.
 */
#include "engine/formats/nrbf_graph.h"

#include <limits>
#include <stdexcept>

namespace engine::nrbf {

int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Raw type codes cast from a byte can land here, so callers use 0 to refuse a type.
        default: return 0;
    }
}

const Member* ClassObject::Find(std::string_view memberName) const {
    // With duplicate names the first member wins; the pointer lasts until `members` changes.
    for (const Member& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

int32_t Graph::Add(Object object) {
    const int32_t last = objects.empty() ? 0 : objects.rbegin()->first;
    if (last == std::numeric_limits<int32_t>::max()) throw std::length_error("no object id left");
    // Gaps are not filled: after ids 2 and 9 comes 10, and if the highest is negative, 1.
    const int32_t id = last < 1 ? 1 : last + 1;
    objects.emplace(id, std::move(object));
    if (rootId == 0) rootId = id;
    return id;
}

}  // namespace engine::nrbf
