/*
 * Decodes a byte stream into a Graph in one forward pass. ReadGraph runs a StreamReader, whose
 * Read loop takes one record type byte at a time and hands object records to ReadObjectRecord;
 * that calls the class and array readers, which come back to it through ReadValueRecord for
 * objects written inline. A finished object goes into `graph_` under its stream id, while
 * references are only noted, as they may point forward, and are checked once the last record is
 * in. Fail throws ReadError, which ReadGraph turns into a false result and a message.
 */
#include "engine/formats/nrbf_reader.h"

#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/formats/nrbf_records.h"

namespace engine::nrbf {
namespace {

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A class description without values, kept so that a later ClassWithId record can name it and
// carry only its values.
struct ClassLayout {
    std::string name;
    std::string library;
    std::vector<std::pair<std::string, TypeInfo>> members;
};

// What the graph holds in memory beyond the bytes of its strings, for the memory budget: a
// map or set node costs about this much on top of its value.
constexpr int64_t kNodeBytes = 48;
constexpr int64_t kObjectBytes = static_cast<int64_t>(sizeof(Object)) + 2 * kNodeBytes;  // in the graph and in `claimed_`
constexpr int64_t kMemberBytes = static_cast<int64_t>(sizeof(Member));
constexpr int64_t kElementBytes = static_cast<int64_t>(sizeof(Value));

// Counts the characters a copied TypeInfo brings along; its fixed part is already counted with the
// member or object that holds it.
int64_t TypeBytes(const TypeInfo& t) { return static_cast<int64_t>(t.className.size() + t.library.size()); }

// Serves one stream: the position and the budgets only move one way, and Read moves the graph out
// at the end.
class StreamReader {
public:
    StreamReader(std::string_view bytes, const ReadLimits& limits)
        : bytes_(bytes), limits_(limits), elementBudget_(limits.maxElements), memoryBudget_(limits.maxMemoryBytes) {}

    Graph Read() {
        if (Byte() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) Fail("not a serialisation stream");
        graph_.rootId = Int32();
        Int32();  // header id
        const int32_t major = Int32();
        const int32_t minor = Int32();
        if (major != 1 || minor != 0) Fail("unsupported format version");
        for (;;) {
            const auto type = static_cast<RecordType>(Byte());
            if (type == RecordType::MessageEnd) break;  // whatever follows is not part of the stream
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            // Top-level records start at depth 0; the returned id is not needed, since the object
            // is already in the graph.
            ReadObjectRecord(type, 0);
        }
        if (!graph_.objects.count(graph_.rootId)) Fail("the root object " + std::to_string(graph_.rootId) + " is missing");
        // Has to wait for the last record: object 1 may refer to object 5 long before 5 is read.
        CheckReferences();
        return std::move(graph_);
    }

private:
    [[noreturn]] void Fail(const std::string& why) const { throw ReadError(why); }
    size_t Remaining() const { return bytes_.size() - pos_; }
    // Comparing with what is left, instead of adding to `pos_`, cannot overflow even for a huge n.
    // The message gives the end of the stream, not the place where the read began.
    void Need(size_t n) const {
        if (n > Remaining()) Fail("truncated at byte " + std::to_string(bytes_.size()));
    }
    uint8_t Byte() {
        Need(1);
        return static_cast<uint8_t>(bytes_[pos_++]);
    }
    // Assembles `size` bytes, at most 8, low byte first: 2C 01 gives 0x012C, which is 300. Each
    // byte is widened to 64 bits before the shift, as a shift by up to 56 would not fit an int.
    uint64_t Raw(int size) {
        Need(static_cast<size_t>(size));
        uint64_t bits = 0;
        for (int i = 0; i < size; ++i) bits |= uint64_t{static_cast<uint8_t>(bytes_[pos_++])} << (8 * i);
        return bits;
    }
    int32_t Int32() { return static_cast<int32_t>(static_cast<uint32_t>(Raw(4))); }
    // A count that must be non-negative and, where each item takes at least `minBytes`, fit in
    // what is left of the stream.
    int32_t Count(const char* what, size_t minBytes) {
        const int32_t n = Int32();
        if (n < 0) Fail(std::string("negative ") + what);
        if (minBytes > 0 && static_cast<uint64_t>(n) * minBytes > Remaining()) Fail(std::string(what) + " larger than the stream");
        return n;
    }
    // The length comes in 7-bit groups, and a set high bit means that another follows: AC 02 is
    // 0x2C + (2 << 7) = 300.
    std::string String() {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = Byte();
            if (shift == 28 && b > 0x07) Fail("string length out of range");  // at most five bytes, below 2^31
            length |= uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        Need(length);
        Charge(length);
        std::string s(bytes_.substr(pos_, length));
        pos_ += length;
        return s;
    }
    // Rejecting zero-size types here lets ReadPrimitive use PrimitiveSize without testing it.
    PrimitiveType PrimitiveCode() {
        const auto p = static_cast<PrimitiveType>(Byte());
        if (PrimitiveSize(p) == 0) Fail("unsupported primitive type " + std::to_string(static_cast<int>(p)));
        return p;
    }
    Primitive ReadPrimitive(PrimitiveType type) { return {type, Raw(PrimitiveSize(type))}; }

    // Claims the id as soon as a record opens. A class or array enters `graph_` only after its
    // values, so looking there would not reveal a nested record that reuses the id of its holder.
    int32_t NewObjectId() {
        const int32_t id = Int32();
        if (id == 0) Fail("object id 0");
        Charge(kObjectBytes);
        if (!claimed_.insert(id).second) Fail("object id " + std::to_string(id) + " used twice");
        return id;
    }
    // Library ids have a map of their own and are not compared with object ids.
    void ReadLibrary() {
        const int32_t id = Int32();
        std::string name = String();
        if (name.empty()) Fail("library " + std::to_string(id) + " has no name");
        Charge(kNodeBytes);
        if (!libraries_.emplace(id, std::move(name)).second) Fail("library id " + std::to_string(id) + " used twice");
    }
    // A copy of a declared library's name, paid for: many records may name one long library.
    std::string Library(int32_t id) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail("undeclared library " + std::to_string(id));
        Charge(static_cast<int64_t>(it->second.size()));
        return it->second;
    }

    TypeInfo TypeDetail(BinaryType binaryType) {
        TypeInfo t;
        t.binaryType = binaryType;
        switch (binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.primitive = PrimitiveCode(); break;
            case BinaryType::SystemClass: t.className = String(); break;
            case BinaryType::Class:
                t.className = String();
                t.library = Library(Int32());
                break;
            default: break;
        }
        return t;
    }
    BinaryType BinaryTypeCode() {
        const uint8_t b = Byte();
        // The enum runs from 0 to 7 without gaps, so one upper bound is enough: 7 passes, 8 fails.
        if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) Fail("bad member type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    int32_t ReadObjectRecord(RecordType type, int depth) {
        // With the default limit of 64, inline depth 64 is read and 65 refused, which bounds the
        // recursion through ReadValueRecord.
        if (depth > limits_.maxDepth) Fail("objects nested too deeply");
        switch (type) {
            case RecordType::ClassWithId: {
                const int32_t id = NewObjectId();
                // This id names the object whose record introduced the class, so that record must
                // come earlier in the stream.
                const auto meta = layouts_.find(Int32());
                if (meta == layouts_.end()) Fail("class metadata of object " + std::to_string(id) + " not found");
                return ReadClassValues(id, meta->second, depth);  // map nodes stay put while nested records add layouts
            }
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers: {
                const int32_t id = NewObjectId();
                const bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
                ClassLayout layout;
                layout.name = String();
                if (layout.name.empty()) Fail("class of object " + std::to_string(id) + " has no name");
                // Each member takes at least a name byte, and with types a type byte as well.
                const int32_t count = Count("member count", typed ? 2 : 1);
                // Paid before the reserve calls, for the layout entries and the temporary type
                // bytes; the names are charged one by one in String.
                Charge(int64_t{count} * static_cast<int64_t>(sizeof(layout.members[0]) + sizeof(BinaryType)));
                layout.members.reserve(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) layout.members.emplace_back(String(), TypeInfo{});
                if (typed) {
                    std::vector<BinaryType> types;
                    types.reserve(static_cast<size_t>(count));
                    // All type bytes come first and then all details, hence two passes. For a
                    // Primitive and a Class member the stream holds 0, 4, then the primitive code,
                    // then the class name and library id.
                    for (int32_t i = 0; i < count; ++i) types.push_back(BinaryTypeCode());
                    for (int32_t i = 0; i < count; ++i) layout.members[i].second = TypeDetail(types[i]);
                }
                // Without member types every value is a record of its own, as for an Object member.
                const bool system = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::SystemClassWithMembers;
                if (!system) layout.library = Library(Int32());
                // Stored before the values are read, so a member holding another instance of the
                // class can already use this layout. The insert cannot collide, since NewObjectId
                // refuses a repeated id.
                const ClassLayout& kept = layouts_.emplace(id, std::move(layout)).first->second;
                return ReadClassValues(id, kept, depth);
            }
            case RecordType::BinaryObjectString: {
                const int32_t id = NewObjectId();
                graph_.objects.emplace(id, StringObject{String()});
                return id;
            }
            case RecordType::BinaryArray: {
                const int32_t id = NewObjectId();
                if (Byte() != kBinaryArraySingle) Fail("only single-dimension arrays are supported");
                if (Int32() != 1) Fail("array rank is not 1");
                // No minimum size per element applies: a null run of five bytes can stand for
                // thousands of elements, so the element budget limits the length instead.
                const int32_t length = Count("array length", 0);
                const TypeInfo element = TypeDetail(BinaryTypeCode());
                return ReadArrayElements(id, element, length, depth);
            }
            case RecordType::ArraySinglePrimitive: {
                const int32_t id = NewObjectId();
                const int32_t length = Count("array length", 0);
                const PrimitiveType p = PrimitiveCode();
                // Primitive elements have no null runs, so the length can be checked exactly: 10
                // Int32 values need 40 bytes.
                if (static_cast<uint64_t>(length) * PrimitiveSize(p) > Remaining()) Fail("array larger than the stream");
                Spend(length);
                ArrayObject array{TypeInfo::Of(p), {}};
                array.elements.reserve(static_cast<size_t>(length));
                for (int32_t i = 0; i < length; ++i) array.elements.emplace_back(ReadPrimitive(p));
                graph_.objects.emplace(id, std::move(array));
                return id;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const int32_t id = NewObjectId();
                const int32_t length = Count("array length", 0);
                const TypeInfo element{type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String,
                                       PrimitiveType::Int32, {}, {}};
                return ReadArrayElements(id, element, length, depth);
            }
            // The type byte has just been consumed, so it sits at `pos_ - 1`.
            default: Fail("unexpected record " + std::to_string(static_cast<int>(type)) + " at byte " + std::to_string(pos_ - 1));
        }
    }

    int32_t ReadClassValues(int32_t id, const ClassLayout& layout, int depth) {
        // Every value takes at least one byte; and each object holds its own copy of the layout's
        // names, which a ClassWithId record of a few bytes can repeat: both are paid for first.
        if (layout.members.size() > Remaining()) Fail("member values larger than the stream");
        int64_t copy = static_cast<int64_t>(layout.name.size() + layout.library.size());
        for (const auto& [name, type] : layout.members) copy += kMemberBytes + static_cast<int64_t>(name.size()) + TypeBytes(type);
        Charge(copy);
        ClassObject c{layout.name, layout.library, {}};
        c.members.reserve(layout.members.size());
        // May recurse into inline objects, which join the graph before this one. A child that
        // points back to this id is accepted, because references are checked last.
        for (const auto& [name, type] : layout.members) c.members.push_back({name, type, ReadValue(type, depth)});
        graph_.objects.emplace(id, std::move(c));
        return id;
    }

    // Counts elements over the whole stream, not per array, and must run before they are
    // allocated. Count has already ruled out negative lengths.
    void Spend(int64_t elements) {
        if (elements > elementBudget_) Fail("too many array elements");
        elementBudget_ -= elements;
        Charge(elements * kElementBytes);
    }
    // Memory the graph is about to hold; the stream is refused once it would pass the budget.
    void Charge(int64_t bytes) {
        // Testing before subtracting keeps the budget from going below zero; nothing is given back
        // later.
        if (bytes > memoryBudget_) Fail("the objects need more than the " + std::to_string(limits_.maxMemoryBytes) + " bytes of memory allowed");
        memoryBudget_ -= bytes;
    }

    int32_t ReadArrayElements(int32_t id, const TypeInfo& element, int32_t length, int depth) {
        Spend(length);
        Charge(TypeBytes(element));
        ArrayObject array{element, {}};
        // Counts filled slots, not loop turns, because one null run can fill many.
        while (static_cast<int32_t>(array.elements.size()) < length) {
            if (element.binaryType == BinaryType::Primitive) {
                array.elements.emplace_back(ReadPrimitive(element.primitive));
                continue;
            }
            const auto type = static_cast<RecordType>(Byte());
            if (type == RecordType::ObjectNullMultiple256 || type == RecordType::ObjectNullMultiple) {
                const int64_t run = type == RecordType::ObjectNullMultiple256 ? Byte() : Int32();
                // With length 10 and 4 elements read, a run of 6 is accepted and 7 refused; a run
                // of 0 is refused too.
                if (run < 1 || run > length - static_cast<int64_t>(array.elements.size())) Fail("null run out of range");
                array.elements.resize(array.elements.size() + static_cast<size_t>(run), Null{});
                continue;
            }
            array.elements.push_back(ReadValueRecord(type, element, depth));
        }
        graph_.objects.emplace(id, std::move(array));
        return id;
    }

    Value ReadValue(const TypeInfo& type, int depth) {
        // Primitive values are stored bare, with no record type byte in front.
        if (type.binaryType == BinaryType::Primitive) return ReadPrimitive(type.primitive);
        return ReadValueRecord(static_cast<RecordType>(Byte()), type, depth);
    }

    // Turns one record into a value. An object written inline joins the graph like any other and
    // its holder gets a Reference to the id, so the finished graph does not show which objects
    // were inline.
    Value ReadValueRecord(RecordType type, const TypeInfo& declared, int depth) {
        while (type == RecordType::BinaryLibrary) {  // a library may be declared right before its first use
            ReadLibrary();
            type = static_cast<RecordType>(Byte());
        }
        switch (type) {
            case RecordType::ObjectNull: return Null{};
            case RecordType::MemberReference: {
                const int32_t id = Int32();
                AddReference(id, declared);
                return Reference{id};
            }
            case RecordType::MemberPrimitiveTyped:
                // An Object declaration leaves the type open, so the value brings its own type
                // code; other declarations refuse it.
                if (declared.binaryType != BinaryType::Object) Fail("a primitive where a reference is declared");
                return ReadPrimitive(PrimitiveCode());
            default: {
                const int32_t id = ReadObjectRecord(type, depth + 1);
                // An inline object is checked against the declared type in the same way as a
                // MemberReference.
                AddReference(id, declared);
                return Reference{id};
            }
        }
    }

    // Only the kind of the declared type is kept: a copy of its names per reference would let a
    // few bytes of stream cost a long class name's worth of memory.
    void AddReference(int32_t id, const TypeInfo& declared) {
        Charge(sizeof(references_[0]));
        references_.emplace_back(id, declared.binaryType);
    }

    // Every reference names an object of the stream, of the kind its declared type allows.
    void CheckReferences() const {
        for (const auto& [id, declared] : references_) {
            const auto it = graph_.objects.find(id);
            if (it == graph_.objects.end()) Fail("reference to undefined object " + std::to_string(id));
            const Object& target = it->second;
            // An Object declaration falls to the default and accepts any target; a String
            // declaration that points at a class instance fails.
            bool fits = true;
            switch (declared) {
                case BinaryType::String: fits = std::holds_alternative<StringObject>(target); break;
                case BinaryType::SystemClass:  // "Name[]": an array of that class
                case BinaryType::Class: fits = !std::holds_alternative<StringObject>(target); break;
                case BinaryType::ObjectArray:
                case BinaryType::StringArray:
                case BinaryType::PrimitiveArray: fits = std::holds_alternative<ArrayObject>(target); break;
                default: break;
            }
            if (!fits) Fail("object " + std::to_string(id) + " is not of its declared kind");
        }
    }

    // Views the caller's buffer, which must outlive the reader; strings are copied out, so the
    // graph does not depend on it.
    std::string_view bytes_;
    size_t pos_ = 0;
    const ReadLimits limits_;
    int64_t elementBudget_;
    int64_t memoryBudget_;
    Graph graph_;
    std::set<int32_t> claimed_;
    std::map<int32_t, std::string> libraries_;
    std::map<int32_t, ClassLayout> layouts_;
    std::vector<std::pair<int32_t, BinaryType>> references_;
};

}  // namespace

bool ReadGraph(std::string_view bytes, Graph& out, std::string& error, const ReadLimits& limits) {
    try {
        // `out` is assigned only after a complete read, so a ReadError leaves the caller's graph
        // as it was.
        out = StreamReader(bytes, limits).Read();
        error.clear();
        return true;
    } catch (const ReadError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace engine::nrbf
