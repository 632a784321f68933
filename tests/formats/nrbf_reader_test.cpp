// The reader: streams other writers make, and damaged or hostile ones.
#include <gtest/gtest.h>

#include <random>

#include "engine/formats/nrbf_reader.h"
#include "engine/formats/nrbf_writer.h"
#include "tests/formats/nrbf_bytes.h"
#include "tests/support/heap_limit.h"

using namespace engine::nrbf;
using nrbf_bytes::Bytes;

namespace {

// A class record "P" of library 2 with members a (Int32) and o (Object), id `id`.
Bytes& PHead(Bytes& b, int32_t id) {
    // Stops just before the member values, so callers append them in layout order: four raw bytes
    // for a, since the layout already gives its type, then a whole record for o. Type bytes 0 and
    // 2 are followed by one type byte, 8, because only the primitive member carries extra info.
    // Library 2 has to be declared earlier in the stream unless its absence is the point of the
    // test.
    return b.U8(5).I32(id).Str("P").I32(2).Str("a").Str("o").U8(0).U8(2).U8(8).I32(2);
}

// Returns the reader's reason, or "accepted" on success. Tests search the result for part of a
// reason, so a stream that was wrongly taken shows up as a plain mismatch.
std::string Error(const std::string& bytes, const ReadLimits& limits = {}) {
    Graph g;
    std::string error;
    return ReadGraph(bytes, g, error, limits) ? std::string("accepted") : error;
}

}  // namespace

TEST(NrbfReader, AcceptsInlineObjectsLateLibrariesAndTypedPrimitives) {
    // Root P holds, inline, a library declared between values and a nested "Q" of that library;
    // the nested object refers back to the root.
    Bytes b;
    b.Header(1).Library(2, "Lib");
    // Gives a its value 42 and leaves o open; the next object record in the stream becomes its
    // value.
    PHead(b, 1).I32(42);
    // The library record sits where o's value is due but is not that value; the "Q" record after
    // it is. Q's only member refers to object 1, whose own last member is still being read at that
    // point.
    b.Library(3, "Other").U8(5).I32(4).Str("Q").I32(1).Str("back").U8(2).I32(3).U8(9).I32(1);
    b.End();
    Graph g;
    std::string error;
    ASSERT_TRUE(ReadGraph(b.str(), g, error)) << error;
    const auto* root = g.Get<ClassObject>(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Find("a")->value, Value{Primitive::Int32(42)});
    const auto* q = g.Deref<ClassObject>(root->Find("o")->value);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->library, "Other");
    // Compares addresses, not contents: the reference must lead to the very root object, which
    // closes the cycle.
    EXPECT_EQ(g.Deref<ClassObject>(q->Find("back")->value), root);

    // An Object member may hold a boxed primitive.
    Bytes p;
    p.Header(1).Library(2, "Lib");
    // The record in o carries its own type byte, 6, because a member declared as Object says
    // nothing of the primitive inside. Eight-byte values are little-endian, so the low half, 0,
    // comes before the high half, 0x3FF00000.
    PHead(p, 1).I32(1).U8(8).U8(6).I32(0).I32(0x3FF00000);  // 1.0 as a Double
    ASSERT_TRUE(ReadGraph(p.End().str(), g, error)) << error;
    EXPECT_EQ(g.Get<ClassObject>(1)->Find("o")->value, (Value{Primitive{PrimitiveType::Double, 0x3FF0000000000000ull}}));
}

TEST(NrbfReader, RefusesDamagedAndHostileStreams) {
    // Ends after the null in o, without the end record, so a case can append more records or be
    // refused for the missing end itself.
    const auto valid = [] {
        Bytes b;
        b.Header(1).Library(2, "Lib");
        // PHead returns a reference to the local b, but a lambda with no declared return type
        // returns by value, so the bytes are copied out before b goes away.
        return PHead(b, 1).I32(1).U8(10);
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;  // a part of the reason
    };
    // Each entry spoils one thing and names part of the reason expected. String lengths are
    // seven-bit groups, lowest first, with the top bit set while more follow: FF FF 7F spells
    // 2,097,151, far beyond the few bytes present, and FF FF FF FF 0F spells 4,294,967,295. Counts
    // and lengths such as 0x7FFFFFFF have to be refused against the bytes that remain, not used to
    // size memory.
    const std::vector<Case> cases = {
        {"empty", "", "truncated"},
        {"not a stream", Bytes().U8(7).str(), "not a serialisation stream"},
        {"other version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().str(), "version"},
        {"no end", valid().str(), "truncated"},
        {"root missing", Bytes().Header(9).Library(2, "Lib").End().str(), "root object 9"},
        {"undeclared library", [] { Bytes b; b.Header(1); return PHead(b, 1).I32(1).U8(10).End().str(); }(), "undeclared library"},
        {"nameless library", Bytes().Header(1).Library(2, "").End().str(), "no name"},
        {"nameless class", Bytes().Header(1).Library(2, "L").U8(5).I32(1).Str("").I32(0).I32(2).End().str(), "no name"},
        {"library twice", Bytes().Header(1).Library(2, "A").Library(2, "B").End().str(), "library id 2"},
        {"object id twice", [&] { Bytes b = valid(); return PHead(b, 1).I32(1).U8(10).End().str(); }(), "used twice"},
        {"object id zero", [] { Bytes b; b.Header(0).Library(2, "Lib"); return PHead(b, 0).I32(1).U8(10).End().str(); }(), "id 0"},
        {"dangling reference", [] { Bytes b; b.Header(1).Library(2, "Lib"); return PHead(b, 1).I32(1).U8(9).I32(77).End().str(); }(),
         "undefined object 77"},
        {"string member holding a class",
         [] {
             Bytes b;
             // Member s is declared a string (type byte 1), yet its reference names object 1, the
             // class instance that holds it. The id exists, so only a check of the target's kind
             // can refuse this.
             b.Header(1).Library(2, "Lib").U8(5).I32(1).Str("P").I32(1).Str("s").U8(1).I32(2).U8(9).I32(1);
             return b.End().str();
         }(),
         "declared kind"},
        {"bad member type", Bytes().Header(1).Library(2, "L").U8(5).I32(1).Str("P").I32(1).Str("a").U8(9).End().str(), "bad member type"},
        {"Char member", Bytes().Header(1).Library(2, "L").U8(5).I32(1).Str("P").I32(1).Str("a").U8(0).U8(3).End().str(), "unsupported primitive"},
        {"huge member count", Bytes().Header(1).Library(2, "L").U8(5).I32(1).Str("P").I32(0x7FFFFFFF).End().str(), "member count"},
        {"negative member count", Bytes().Header(1).Library(2, "L").U8(5).I32(1).Str("P").I32(-1).End().str(), "negative"},
        {"string longer than the stream", Bytes().Header(1).U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0x7F).str(), "truncated"},
        {"six-byte string length", Bytes().Header(1).U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x01).str(), "out of range"},
        {"string length over 2^31", Bytes().Header(1).U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F).str(), "out of range"},
        {"primitive array longer than the stream", Bytes().Header(1).U8(15).I32(1).I32(0x10000000).U8(8).End().str(), "larger than the stream"},
        {"negative array length", Bytes().Header(1).U8(16).I32(1).I32(-4).End().str(), "negative"},
        {"null run past the end", Bytes().Header(1).U8(16).I32(1).I32(3).U8(13).U8(4).End().str(), "null run"},
        {"empty null run", Bytes().Header(1).U8(16).I32(1).I32(3).U8(14).I32(0).End().str(), "null run"},
        {"null run in a member", [] { Bytes b; b.Header(1).Library(2, "Lib"); return PHead(b, 1).I32(1).U8(13).U8(2).End().str(); }(),
         "unexpected record 13"},
        {"rank 2", Bytes().Header(1).U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(2).End().str(), "single-dimension"},
        {"untyped class of an undeclared library", Bytes().Header(1).U8(3).I32(1).Str("P").I32(0).I32(2).End().str(), "undeclared library"},
        {"untyped member values past the end", Bytes().Header(1).U8(2).I32(1).Str("P").I32(2).Str("a").Str("b").U8(10).str(), "larger than the stream"},
        {"class id repeating more members than bytes remain",
         [] { Bytes b; b.Header(1).Library(2, "L").U8(5).I32(1).Str("P").I32(3).Str("a").Str("b").Str("c").U8(2).U8(2).U8(2).I32(2);
              // Three nulls complete object 1. Object 3 then reuses that layout and needs three
              // more values of at least one byte each, but only two bytes are left: one null and
              // the end record.
              return b.U8(10).U8(10).U8(10).U8(1).I32(3).I32(1).U8(10).End().str(); }(),
         "member values larger than the stream"},
        {"class id of nothing", Bytes().Header(1).U8(1).I32(1).I32(5).End().str(), "metadata"},
        {"remoting record", Bytes().Header(1).U8(21).End().str(), "unexpected record 21"},
        {"primitive where a class is declared",
         Bytes().Header(1).Library(2, "L").U8(5).I32(1).Str("P").I32(1).Str("c").U8(4).Str("Q").I32(2).I32(2).U8(8).U8(8).I32(1).End().str(),
         "primitive where a reference"},
    };
    // The text "accepted" contains none of the expected parts, so a stream that gets through fails
    // its case too.
    for (const Case& c : cases) EXPECT_NE(Error(c.bytes).find(c.error), std::string::npos) << c.what << ": " << Error(c.bytes);
}

TEST(NrbfReader, StopsAtTheEndRecordAndReadsClassesWithoutMemberTypes) {
    // The members of an untyped record are records themselves: a boxed Int32, a string written
    // inline, a null and a reference; a ClassWithId reuses the untyped layout.
    Bytes b;
    b.Header(1).Library(2, "Lib");
    // Record 3 lists member names and a library but no types, so each value after it has to say
    // what it is.
    b.U8(3).I32(1).Str("P").I32(4).Str("n").Str("s").Str("z").Str("o").I32(2);
    // The values follow the order n, s, z, o. The last is a reference to object 3, which is
    // defined only after this record, so it cannot be resolved on the spot.
    b.U8(8).U8(8).I32(7).U8(6).I32(5).Str("text").U8(10).U8(9).I32(3);
    // Object 3 takes its four names from object 1: n is -2, s and z are null, and o holds object 4
    // inline, an empty class whose record type has no library id.
    b.U8(1).I32(3).I32(1).U8(8).U8(8).I32(-2).U8(10).U8(10).U8(2).I32(4).Str("S").I32(0);
    b.End();
    const std::string stream = b.str();
    // The last trailer starts with a zero byte, so its length of 10 is given explicitly; otherwise
    // the string would be empty. Its first two bytes are also the values of the header and end
    // records, which a reader that ran on past the end would meet.
    for (const std::string& trailer : {std::string(), std::string("\n"), std::string("\0\x0B garbage", 10)}) {
        Graph g;
        std::string error;
        ASSERT_TRUE(ReadGraph(stream + trailer, g, error)) << error;
        const auto* root = g.Get<ClassObject>(1);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->library, "Lib");
        EXPECT_EQ(root->Find("n")->value, Value{Primitive::Int32(7)});
        // With no declared type in the stream, the member is reported as Object even though its
        // value is an Int32. That is what lets the graph be written as a typed stream below.
        EXPECT_EQ(root->Find("n")->type.binaryType, BinaryType::Object);
        ASSERT_NE(g.Deref<StringObject>(root->Find("s")->value), nullptr);
        EXPECT_EQ(g.Deref<StringObject>(root->Find("s")->value)->value, "text");
        EXPECT_EQ(root->Find("z")->value, Value{Null{}});
        const auto* other = g.Deref<ClassObject>(root->Find("o")->value);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->name, "P");
        EXPECT_EQ(other->Find("n")->value, Value{Primitive::Int32(-2)});
        const auto* system = g.Get<ClassObject>(4);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->name, "S");
        EXPECT_EQ(system->library, "");
        // What was read writes out again as a typed stream with the same content.
        Graph again;
        ASSERT_TRUE(ReadGraph(WriteGraph(g), again, error)) << error;
        EXPECT_EQ(again.Get<ClassObject>(1)->Find("n")->value, Value{Primitive::Int32(7)});
    }
}

TEST(NrbfReader, HostileStreamsStayWithinTheMemoryBudget) {
    // Each stream is about 164 KB; read carelessly the first needs gigabytes. Under a limit of
    // 64 MB (four times the reader's budget) each is refused or read, never an allocation failure.
    struct Case {
        const char* what;
        std::string bytes;
        const char* outcome;  // a part of the reason, or "accepted"
    };
    // In the first stream the library name is 83,968 bytes and 1000 members refer to it, so
    // copying it per member costs about 84 MB for a single object. In the second, 16,793
    // references point at object 1, of class "Root", although their declared class has the long
    // name; it is still accepted, so the two class names are not required to match.
    const std::vector<Case> cases = {
        {"one layout's names copied into thousands of objects", nrbf_bytes::CopiedLayoutStream(164 * 1024), "bytes of memory allowed"},
        {"thousands of references declared of a long class name", nrbf_bytes::ReferencesToALongClassStream(164 * 1024), "accepted"},
        {"two billion nulls in a few bytes", Bytes().Header(1).U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().str(), "too many"},
    };
    for (const Case& c : cases) {
        std::string outcome;
        {
            // Lives only for the inner block, which takes in the whole read and the release of its
            // graph. The streams were built earlier, and the test's own messages are put together
            // afterwards.
            testing_support::HeapLimit limit(64u << 20);
            outcome = Error(c.bytes);
        }
        EXPECT_NE(outcome.find(c.outcome), std::string::npos) << c.what << ": " << outcome;
    }
    // A smaller budget refuses what the default one takes.
    ReadLimits tight;
    tight.maxMemoryBytes = 4096;
    // Half of 16 KB is a class name of 8192 bytes, twice the tight budget before any of the 1638
    // references is counted.
    const std::string references = nrbf_bytes::ReferencesToALongClassStream(16 * 1024);
    EXPECT_EQ(Error(references), "accepted");
    EXPECT_NE(Error(references, tight).find("the 4096 bytes of memory allowed"), std::string::npos) << Error(references, tight);
}

TEST(NrbfReader, BoundsNestingAndArrayElements) {
    // Objects nested inline 100 deep: each holds the next in its Object member.
    Bytes deep;
    deep.Header(1).Library(2, "Lib");
    // No pass supplies o, so the record from the next pass becomes its value. Class records have
    // no closing mark, so the single null after the loop fills o of object 100 and completes all
    // the others.
    for (int32_t id = 1; id <= 100; ++id) PHead(deep, id).I32(id);
    deep.U8(10).End();
    EXPECT_NE(Error(deep.str()).find("nested too deeply"), std::string::npos);
    ReadLimits roomy;
    // The same bytes pass with more room, which shows that depth alone caused the refusal.
    roomy.maxDepth = 200;
    EXPECT_EQ(Error(deep.str(), roomy), "accepted");

    // A few bytes claiming two billion nulls never allocate them.
    EXPECT_NE(Error(Bytes().Header(1).U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().str()).find("too many array elements"),
              std::string::npos);
    // The budget covers the whole stream, not each array.
    ReadLimits small;
    small.maxElements = 10;
    Bytes two;
    // Array 1 has two elements, a reference to array 2 and a null; array 2 has nine, all from one
    // null run. Each fits a limit of 10 alone, but together they make 11.
    two.Header(1).U8(16).I32(1).I32(2).U8(9).I32(2).U8(10).U8(16).I32(2).I32(9).U8(13).U8(9).End();
    EXPECT_NE(Error(two.str(), small).find("too many"), std::string::npos);
    // Exactly 11 is accepted, so the limit is inclusive.
    small.maxElements = 11;
    EXPECT_EQ(Error(two.str(), small), "accepted");
}

TEST(NrbfReader, RandomDamageToAValidStreamIsAlwaysAnErrorOrAGraph) {
    Graph g;
    // Added without members because they refer to ids that the later calls to Add hand out; they
    // are filled in once those are known.
    const int32_t root = g.Add(ClassObject{"Root", "Lib", {}});
    const int32_t text = g.Add(StringObject{"name"});
    const int32_t leaf = g.Add(ClassObject{"Leaf", "Lib", {{"v", TypeInfo::Of(PrimitiveType::Int32), Primitive::Int32(3)}}});
    const int32_t leaf2 = g.Add(ClassObject{"Leaf", "Lib", {{"v", TypeInfo::Of(PrimitiveType::Int32), Primitive::Int32(4)}}});
    // The two nulls side by side and the two objects of one class put a null run and a reused
    // layout within reach of the damage.
    const int32_t items = g.Add(ArrayObject{TypeInfo::Class("Leaf", "Lib"), {Reference{leaf}, Null{}, Null{}, Reference{leaf2}}});
    const int32_t numbers = g.Add(ArrayObject{TypeInfo::Of(PrimitiveType::Int32), {Primitive::Int32(1), Primitive::Int32(2)}});
    std::get<ClassObject>(g.objects[root]).members = {
        {"name", TypeInfo::String(), Reference{text}},
        {"items", TypeInfo::Class("Leaf[]", "Lib"), Reference{items}},
        {"numbers", TypeInfo{BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}}, Reference{numbers}},
        {"count", TypeInfo::Of(PrimitiveType::Int32), Primitive::Int32(2)}};
    const std::string valid = WriteGraph(g);

    // The fixed seed makes a failing round repeatable. This generator's sequence is set by the C++
    // standard, and plain remainders are used because the library's distributions may differ
    // between platforms.
    std::mt19937 rng(20261223);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // Needs a non-empty string, as a remainder by zero is undefined.
            const size_t at = rng() % bytes.size();
            switch (rng() % 4) {
                case 0: bytes[at] = static_cast<char>(rng()); break;                    // overwrite
                case 1: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8))); break;  // flip a bit
                case 2: bytes.resize(at); break;                                           // truncate
                default: bytes.insert(at, 1, static_cast<char>(rng())); break;             // insert
            }
            // Truncating at position 0 leaves nothing to edit, so the remaining edits are skipped
            // and the empty stream goes to the reader.
            if (bytes.empty()) break;
        }
        Graph out;
        std::string error;
        if (ReadGraph(bytes, out, error)) {
            ++accepted;
            // Whatever is accepted is a consistent graph the writer can write again.
            EXPECT_NO_THROW(WriteGraph(out));
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // Some damage is harmless, such as a changed letter in a name or a byte overwritten with
    // itself, so the test only asks that not every round is accepted.
    EXPECT_LT(accepted, 20000);
}
