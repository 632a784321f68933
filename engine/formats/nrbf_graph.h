#pragma once
// An object graph as the .NET binary serialisation format (MS-NRBF) stores it: class instances
// with named, typed members, strings and single-dimension arrays, linked by object ids.
// nrbf_writer.h turns a graph into a stream and nrbf_reader.h reads one back; neither knows
// what the classes mean.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

// PrimitiveTypeEnumeration. Char, Decimal, Null and String never occur as values here.
enum class PrimitiveType : uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
    Null = 17, String = 18,
};
// BinaryTypeEnumeration: how a member or an array element is typed.
enum class BinaryType : uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4,
    ObjectArray = 5, StringArray = 6, PrimitiveArray = 7,
};

// Byte size of a fixed-size primitive; 0 for the types this library does not store.
int PrimitiveSize(PrimitiveType type);

// A fixed-size primitive value; `bits` holds its little-endian bytes, zero-extended.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    uint64_t bits = 0;

    static Primitive Int32(int32_t value) { return {PrimitiveType::Int32, static_cast<uint32_t>(value)}; }
    static Primitive Boolean(bool value) { return {PrimitiveType::Boolean, value ? 1u : 0u}; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    bool operator==(const Primitive&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};
struct Reference {
    int32_t id = 0;
    bool operator==(const Reference&) const = default;
};
// A member's or an array element's value: null, a primitive, or a reference to another object.
using Value = std::variant<Null, Primitive, Reference>;

// The declared type of a member or of an array's elements (BinaryTypeEnumeration plus its
// additional information).
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
    std::string className;                           // SystemClass and Class
    std::string library;                             // Class: the library's name

    static TypeInfo Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static TypeInfo SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    bool operator==(const TypeInfo&) const = default;
};

struct Member {
    std::string name;
    TypeInfo type;
    Value value;
    bool operator==(const Member&) const = default;
};

struct ClassObject {
    std::string name;
    std::string library;  // empty for a system class (one of the runtime's own)
    std::vector<Member> members;

    const Member* Find(std::string_view memberName) const;
    bool operator==(const ClassObject&) const = default;
};
struct StringObject {
    std::string value;
    bool operator==(const StringObject&) const = default;
};
// A single-dimension, zero-based array.
struct ArrayObject {
    TypeInfo elementType;
    std::vector<Value> elements;
    bool operator==(const ArrayObject&) const = default;
};
using Object = std::variant<ClassObject, StringObject, ArrayObject>;

struct Graph {
    int32_t rootId = 0;
    std::map<int32_t, Object> objects;

    // Adds an object under the id after the highest in use (at least 1) and returns that id;
    // the first object added becomes the root unless one is set.
    int32_t Add(Object object);

    template <class T>
    const T* Get(int32_t id) const {
        const auto it = objects.find(id);
        return it == objects.end() ? nullptr : std::get_if<T>(&it->second);
    }
    // The object a value refers to, when it is a reference to an object of kind T.
    template <class T>
    const T* Deref(const Value& value) const {
        const auto* ref = std::get_if<Reference>(&value);
        return ref ? Get<T>(ref->id) : nullptr;
    }
    bool operator==(const Graph&) const = default;
};

}  // namespace engine::nrbf
