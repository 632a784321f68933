/*
 * Serialises a Graph breadth first from its root into one string. Write puts the root on
 * `pending_` and takes ids from it until none are left; WriteTopLevel picks the class, string or
 * array writer, and their values pass through WriteValue, which writes a new string in place but
 * turns other objects into references and queues them. `written_` and `queued_` keep an object
 * from being written twice. Objects the root does not lead to are left out, and ids are numbered
 * afresh. Values that do not match their declared type throw GraphError.
 */
#include "engine/formats/nrbf_writer.h"

#include <deque>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "engine/formats/nrbf_records.h"

namespace engine::nrbf {
namespace {

// Serves a single Write call, as the output is moved out and the tables stay filled. The graph is
// held by reference and must not change meanwhile.
class StreamWriter {
public:
    explicit StreamWriter(const Graph& graph) : graph_(graph) {}

    std::string Write() {
        if (!graph_.objects.count(graph_.rootId)) throw GraphError("the root id names no object");
        Byte(RecordType::SerializedStreamHeader);
        // This is the first id handed out, so the root is 1 in the stream, whatever its graph id.
        Int32(StreamId(graph_.rootId));
        Int32(-1);  // header id
        Int32(1);   // major version
        Int32(0);   // minor version
        queued_.insert(graph_.rootId);
        pending_.push_back(graph_.rootId);
        while (!pending_.empty()) {
            const int32_t id = pending_.front();
            pending_.pop_front();
            if (written_.count(id)) continue;  // a string already written inline
            WriteTopLevel(id);
        }
        Byte(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    void Byte(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void Int32(int32_t v) { Raw(static_cast<uint32_t>(v), 4); }
    // Emits the low `size` bytes, lowest first: 300 as an Int32 becomes 2C 01 00 00.
    void Raw(uint64_t bits, int size) {
        for (int i = 0; i < size; ++i) Byte(static_cast<uint8_t>(bits >> (8 * i)));
    }
    // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group first.
    void String(const std::string& s) {
        if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw GraphError("string too long");
        auto n = static_cast<uint32_t>(s.size());
        // The body runs at least once, so an empty string still gets its length byte 0. A length
        // of 200 becomes C8 01.
        do {
            const auto group = static_cast<uint8_t>(n & 0x7F);
            n >>= 7;
            Byte(n ? static_cast<uint8_t>(group | 0x80) : group);
        } while (n);
        out_.append(s);
    }

    // Numbers an object on first mention, which may be a reference made before the object is
    // written; later calls return the same id. Libraries draw from the same counter, so the two
    // kinds of id do not coincide.
    int32_t StreamId(int32_t graphId) {
        const auto [it, added] = streamIds_.try_emplace(graphId, nextId_);
        if (added) ++nextId_;
        return it->second;
    }
    int32_t LibraryId(const std::string& name) {
        const auto it = libraries_.find(name);
        if (it == libraries_.end()) throw GraphError("library not declared: " + name);
        return it->second;
    }
    // A BinaryLibrary record must come before the first record that names the library.
    void DeclareLibrary(const std::string& name) {
        if (name.empty()) throw GraphError("a class type needs a library name");
        if (libraries_.count(name)) return;
        const int32_t id = nextId_++;
        libraries_.emplace(name, id);
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
    }
    void DeclareLibraryOf(const TypeInfo& type) {
        if (type.binaryType == BinaryType::Class) DeclareLibrary(type.library);
    }

    void WriteTopLevel(int32_t id) {
        // Marked before its values are written, so an object that refers to itself already counts
        // as written and gets just a MemberReference.
        written_.insert(id);
        const Object& object = graph_.objects.at(id);
        if (const auto* c = std::get_if<ClassObject>(&object)) return WriteClass(id, *c);
        if (const auto* s = std::get_if<StringObject>(&object)) return WriteString(id, *s);
        WriteArray(id, std::get<ArrayObject>(object));
    }

    void WriteString(int32_t id, const StringObject& s) {
        Byte(RecordType::BinaryObjectString);
        Int32(StreamId(id));
        String(s.value);
    }

    void WriteClass(int32_t id, const ClassObject& c) {
        if (c.name.empty()) throw GraphError("a class needs a name");
        std::vector<std::pair<std::string, TypeInfo>> layout;
        for (const Member& m : c.members) layout.emplace_back(m.name, m.type);
        const auto key = std::make_pair(c.library, c.name);
        const auto seen = classes_.find(key);
        // ClassWithId fits only when the names, order and types of the members all equal those of
        // the remembered instance, because the reader takes the layout from there. Otherwise the
        // full description is written.
        if (seen != classes_.end() && seen->second.second == layout) {
            Byte(RecordType::ClassWithId);
            Int32(StreamId(id));
            Int32(seen->second.first);
        } else {
            // A library record cannot stand inside the class description, so those needed are
            // written ahead of it; LibraryId throws if one was not declared.
            if (!c.library.empty()) DeclareLibrary(c.library);
            for (const Member& m : c.members) DeclareLibraryOf(m.type);
            Byte(c.library.empty() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            Int32(StreamId(id));
            String(c.name);
            Int32(static_cast<int32_t>(c.members.size()));
            // Names, type bytes and type details go out in three separate runs, in the order the
            // reader takes them, with the class's own library id last.
            for (const Member& m : c.members) String(m.name);
            for (const Member& m : c.members) Byte(static_cast<uint8_t>(m.type.binaryType));
            for (const Member& m : c.members) TypeDetail(m.type);
            if (!c.library.empty()) Int32(LibraryId(c.library));
            if (seen == classes_.end()) classes_.emplace(key, std::make_pair(StreamId(id), std::move(layout)));
        }
        for (const Member& m : c.members) WriteValue(m.type, m.value, "member " + c.name + "." + m.name);
    }

    // The additional type information that follows the binary type bytes.
    void TypeDetail(const TypeInfo& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (PrimitiveSize(type.primitive) == 0) throw GraphError("unsupported primitive type");
                Byte(static_cast<uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass: String(type.className); break;
            case BinaryType::Class:
                String(type.className);
                Int32(LibraryId(type.library));
                break;
            default: break;
        }
    }

    void WriteArray(int32_t id, const ArrayObject& a) {
        if (a.elements.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw GraphError("array too long");
        const auto length = static_cast<int32_t>(a.elements.size());
        const TypeInfo& type = a.elementType;
        // Primitive elements are packed without record bytes: three Int16 values take 6 bytes
        // after the header.
        if (type.binaryType == BinaryType::Primitive) {
            if (PrimitiveSize(type.primitive) == 0) throw GraphError("unsupported primitive type");
            Byte(RecordType::ArraySinglePrimitive);
            Int32(StreamId(id));
            Int32(length);
            Byte(static_cast<uint8_t>(type.primitive));
            for (const Value& v : a.elements) WriteValue(type, v, "array element");
            return;
        }
        if (type.binaryType == BinaryType::Object || type.binaryType == BinaryType::String) {
            Byte(type.binaryType == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
            Int32(StreamId(id));
            Int32(length);
        } else {
            DeclareLibraryOf(type);
            Byte(RecordType::BinaryArray);
            Int32(StreamId(id));
            Byte(kBinaryArraySingle);
            Int32(1);  // rank
            Int32(length);
            Byte(static_cast<uint8_t>(type.binaryType));
            TypeDetail(type);
        }
        for (size_t i = 0; i < a.elements.size();) {
            // Groups neighbouring nulls: null, null, reference, null gives a run of 2, a value and
            // a run of 1.
            size_t nulls = 0;
            while (i + nulls < a.elements.size() && std::holds_alternative<Null>(a.elements[i + nulls])) ++nulls;
            if (nulls == 0) {
                WriteValue(type, a.elements[i++], "array element");
                continue;
            }
            WriteNulls(nulls);
            i += nulls;
        }
    }

    // Takes the shortest record for the count, which must be at least 1: a count of 1 takes one
    // byte, 255 two and 256 five. The cast to int32_t fits because WriteArray has limited the
    // length.
    void WriteNulls(size_t count) {
        if (count == 1) {
            Byte(RecordType::ObjectNull);
        } else if (count < 256) {
            Byte(RecordType::ObjectNullMultiple256);
            Byte(static_cast<uint8_t>(count));
        } else {
            Byte(RecordType::ObjectNullMultiple);
            Int32(static_cast<int32_t>(count));
        }
    }

    void WriteValue(const TypeInfo& type, const Value& value, const std::string& where) {
        if (type.binaryType == BinaryType::Primitive) {
            const auto* p = std::get_if<Primitive>(&value);
            if (!p || p->type != type.primitive) throw GraphError(where + ": expected a primitive of its declared type");
            Raw(p->bits, PrimitiveSize(p->type));
            return;
        }
        if (std::holds_alternative<Null>(value)) return Byte(RecordType::ObjectNull);
        if (const auto* p = std::get_if<Primitive>(&value)) {
            // An Object slot may hold a primitive of any storable type, so the type code is
            // written along with the value.
            if (type.binaryType != BinaryType::Object || PrimitiveSize(p->type) == 0)
                throw GraphError(where + ": a primitive where a reference is declared");
            Byte(RecordType::MemberPrimitiveTyped);
            Byte(static_cast<uint8_t>(p->type));
            Raw(p->bits, PrimitiveSize(p->type));
            return;
        }
        const int32_t target = std::get<Reference>(value).id;
        const auto it = graph_.objects.find(target);
        if (it == graph_.objects.end()) throw GraphError(where + ": reference to a missing object");
        if (!Fits(type, it->second)) throw GraphError(where + ": reference to an object of another kind");
        // A string is written in place on first use and referred to by id afterwards. Strings hold
        // no references, so this cannot recurse.
        if (const auto* s = std::get_if<StringObject>(&it->second); s && !written_.count(target)) {
            written_.insert(target);
            return WriteString(target, *s);
        }
        Byte(RecordType::MemberReference);
        Int32(StreamId(target));
        // Classes and arrays wait in the queue instead of being written here, so a long chain of
        // objects causes no deep recursion. A second reference finds the id in `queued_` and adds
        // nothing.
        if (!written_.count(target) && queued_.insert(target).second) pending_.push_back(target);
    }

    // The same rule as the reader's CheckReferences; the two must stay in step, or a written graph
    // could be refused on reading.
    static bool Fits(const TypeInfo& type, const Object& target) {
        switch (type.binaryType) {
            case BinaryType::String: return std::holds_alternative<StringObject>(target);
            case BinaryType::SystemClass:
            case BinaryType::Class: return !std::holds_alternative<StringObject>(target);  // arrays of a class count
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
            case BinaryType::PrimitiveArray: return std::holds_alternative<ArrayObject>(target);
            default: return true;
        }
    }

    const Graph& graph_;
    std::string out_;
    int32_t nextId_ = 1;
    std::map<int32_t, int32_t> streamIds_;
    std::map<std::string, int32_t> libraries_;
    // (library, class name) -> stream id of its first instance and its member layout.
    std::map<std::pair<std::string, std::string>, std::pair<int32_t, std::vector<std::pair<std::string, TypeInfo>>>> classes_;
    // Holds graph ids, as do `queued_` and `pending_`; StreamId translates them only on output.
    std::set<int32_t> written_;
    std::set<int32_t> queued_;
    std::deque<int32_t> pending_;
};

}  // namespace

// A GraphError passes through to the caller, and no partial output is returned.
std::string WriteGraph(const Graph& graph) { return StreamWriter(graph).Write(); }

}  // namespace engine::nrbf
