// The writer against the format, and graphs that come back from the reader unchanged.
#include <gtest/gtest.h>

#include "engine/formats/nrbf_reader.h"
#include "engine/formats/nrbf_writer.h"
#include "tests/formats/nrbf_bytes.h"

using namespace engine::nrbf;
using nrbf_bytes::Bytes;

namespace {

// Keeps the declared type and the value in step, as the writer refuses a primitive member whose
// value is of another type.
Member Int(const char* name, int32_t v) { return {name, TypeInfo::Of(PrimitiveType::Int32), Primitive::Int32(v)}; }

// Object ids may differ in the result, because the writer numbers objects afresh. The check is an
// EXPECT since the ASSERT forms need a function returning void; after a failed read the caller
// still gets a graph, perhaps an incomplete one.
Graph RoundTrip(const Graph& g) {
    Graph back;
    std::string error;
    EXPECT_TRUE(ReadGraph(WriteGraph(g), back, error)) << error;
    return back;
}

}  // namespace

TEST(NrbfWriter, LaysOutClassesStringsAndReferencesAsTheFormatDefines) {
    // Root "Box" (library "Lib") with an Int32, a string and a reference to a second "Box".
    Graph g;
    const int32_t root = g.Add(ClassObject{"Box", "Lib", {}});
    const int32_t name = g.Add(StringObject{"hi"});
    // Has the same member names and types in the same order as the root gets below; this shared
    // layout is what allows the short record for the second Box.
    const int32_t other = g.Add(ClassObject{"Box", "Lib", {Int("n", 7), {"s", TypeInfo::String(), Null{}}, {"next", TypeInfo::Class("Box", "Lib"), Null{}}}});
    std::get<ClassObject>(g.objects[root]).members = {
        Int("n", -2), {"s", TypeInfo::String(), Reference{name}}, {"next", TypeInfo::Class("Box", "Lib"), Reference{other}}};

    // Objects and libraries draw ids from one sequence in writing order: root 1, library 2, string
    // 3, second Box 4. These differ from the ids Add returned. The string is written inside the
    // member that first uses it, while the class object is only referred to there and follows once
    // the root is complete.
    const std::string expected =
        Bytes()
            .Header(1)
            .Library(2, "Lib")
            .U8(5).I32(1).Str("Box").I32(3).Str("n").Str("s").Str("next")
            .U8(0).U8(1).U8(4).U8(8).Str("Box").I32(2)  // member types and their extra info
            .I32(2)                                      // library id
            .I32(-2)                                     // n
            .U8(6).I32(3).Str("hi")                      // s, inline where first used
            .U8(9).I32(4)                                // next -> object 4
            .U8(1).I32(4).I32(1)                         // second Box reuses the layout of 1
            .I32(7).U8(10).U8(10)
            .End()
            .str();
    EXPECT_EQ(WriteGraph(g), expected);
}

TEST(NrbfWriter, ArraysUseTheirSingleRecordsAndCompressNullRuns) {
    Graph g;
    // For an Object array only the first field of the type matters; Int32 merely fills the
    // primitive slot.
    const int32_t root = g.Add(ArrayObject{TypeInfo{BinaryType::Object, PrimitiveType::Int32, {}, {}}, {}});
    auto& elements = std::get<ArrayObject>(g.objects[root]).elements;
    elements.push_back(Primitive::Int32(5));
    elements.push_back(Null{});
    // Joins the null pushed just before, making a run of four. The total is 1 + 4 + 1 + 300 = 306
    // elements, the length expected in the array record.
    elements.insert(elements.end(), 3, Null{});
    elements.push_back(Primitive::Boolean(true));
    // More than 255, so the count no longer fits the single byte of record 13 and the run needs
    // record 14 with its four-byte count.
    elements.insert(elements.end(), 300, Null{});
    // The run of four nulls after the primitive, then a run of 300.
    const std::string expected = Bytes()
                                     .Header(1)
                                     .U8(16).I32(1).I32(306)
                                     .U8(8).U8(8).I32(5)
                                     .U8(13).U8(4)
                                     .U8(8).U8(1).U8(1)
                                     .U8(14).I32(300)
                                     .End()
                                     .str();
    EXPECT_EQ(WriteGraph(g), expected);

    Graph p;
    // Primitives are kept as raw bits: 0xFFFE is -2 as an Int16 and is written low byte first, as
    // FE FF. The element type appears once after the length, and the values follow with no record
    // byte of their own.
    p.Add(ArrayObject{TypeInfo::Of(PrimitiveType::Int16), {Primitive{PrimitiveType::Int16, 0xFFFE}, Primitive{PrimitiveType::Int16, 3}}});
    EXPECT_EQ(WriteGraph(p), Bytes().Header(1).U8(15).I32(1).I32(2).U8(7).U8(0xFE).U8(0xFF).U8(3).U8(0).End().str());
}

TEST(NrbfWriter, LongStringsGetAMultiByteLength) {
    Graph g;
    g.Add(StringObject{std::string(200, 'x')});
    const std::string bytes = WriteGraph(g);
    // The header takes 17 bytes, the string's record type one and its id four, so the length
    // starts at offset 22. This check keeps the indexing below in bounds.
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[22]), 0xC8);  // 200 = 0x48 | 0x80, then 0x01
    EXPECT_EQ(static_cast<uint8_t>(bytes[23]), 0x01);
    Graph back = RoundTrip(g);
    EXPECT_EQ(back.Get<StringObject>(1)->value.size(), 200u);
}

// Each graph would give a stream that cannot be read back as meant, so the writer has to throw
// instead of returning bytes.
TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
    struct Case {
        const char* what;
        Graph graph;
    };
    std::vector<Case> cases;
    {
        Graph g;
        // The graph holds a single object, and no object has id 99.
        g.Add(ClassObject{"A", "Lib", {{"x", TypeInfo::Class("B", "Lib"), Reference{99}}}});
        cases.push_back({"dangling reference", g});
    }
    {
        Graph g;
        // Values of primitive members are written as bare bytes with no record type in front, so
        // there is no way to mark one as null.
        g.Add(ClassObject{"A", "Lib", {{"x", TypeInfo::Of(PrimitiveType::Int32), Null{}}}});
        cases.push_back({"null in a primitive member", g});
    }
    {
        Graph g;
        // A Boolean takes one byte where the layout promises four, which would shift everything
        // after it.
        g.Add(ClassObject{"A", "Lib", {{"x", TypeInfo::Of(PrimitiveType::Int32), Primitive::Boolean(true)}}});
        cases.push_back({"primitive of another type", g});
    }
    {
        Graph g;
        const int32_t a = g.Add(ClassObject{"A", "Lib", {}});
        const int32_t s = g.Add(StringObject{"x"});
        // The reference leads to an existing object, but a string is not an instance of a class,
        // whatever the class is called.
        std::get<ClassObject>(g.objects[a]).members = {{"x", TypeInfo::Class("B", "Lib"), Reference{s}}};
        cases.push_back({"string where a class is declared", g});
    }
    {
        Graph g;
        // The graph is empty, so no id could serve as its root.
        g.rootId = 5;
        cases.push_back({"missing root", g});
    }
    for (const Case& c : cases) EXPECT_THROW(WriteGraph(c.graph), GraphError) << c.what;
}

TEST(NrbfRoundTrip, GraphsComeBackEqual) {
    Graph g;
    // Both nodes are added empty first, because each refers to the other and neither id is known
    // until Add returns it.
    const int32_t root = g.Add(ClassObject{"Node", "Lib, Version=2.0.0.0", {}});
    const int32_t child = g.Add(ClassObject{"Node", "Lib, Version=2.0.0.0", {}});
    // The last letter takes two bytes in UTF-8, so the text has four characters but five bytes.
    const int32_t text = g.Add(StringObject{"caf\xC3\xA9"});
    const int32_t names = g.Add(ArrayObject{TypeInfo::String(), {Reference{text}, Null{}, Reference{text}}});
    const int32_t numbers = g.Add(ArrayObject{TypeInfo::Of(PrimitiveType::Double), {Primitive{PrimitiveType::Double, 0x400921FB54442D18ull}}});
    const int32_t system = g.Add(ClassObject{"System.Version", "", {Int("_Major", 1), Int("_Minor", 2)}});
    // Gives both nodes one layout, differing only in next and label. The two arrays and the
    // version object are shared, so they are reached from each node by the same ids.
    const auto nodeMembers = [&](Value next, Value label) {
        return std::vector<Member>{{"next", TypeInfo::Class("Node", "Lib, Version=2.0.0.0"), next},
                                   {"label", TypeInfo::String(), label},
                                   {"names", TypeInfo{BinaryType::StringArray, PrimitiveType::Int32, {}, {}}, Reference{names}},
                                   {"numbers", TypeInfo{BinaryType::PrimitiveArray, PrimitiveType::Double, {}, {}}, Reference{numbers}},
                                   {"version", TypeInfo::SystemClass("System.Version"), Reference{system}},
                                   {"flag", TypeInfo::Of(PrimitiveType::Boolean), Primitive::Boolean(true)},
                                   {"big", TypeInfo::Of(PrimitiveType::Int64), Primitive{PrimitiveType::Int64, 0x8000000000000001ull}}};
    };
    std::get<ClassObject>(g.objects[root]).members = nodeMembers(Reference{child}, Reference{text});
    std::get<ClassObject>(g.objects[child]).members = nodeMembers(Reference{root}, Null{});  // a cycle

    const Graph back = RoundTrip(g);
    // Ids are renumbered in writing order, so compare by walking from the root.
    const auto* r = back.Get<ClassObject>(back.rootId);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "Node");
    EXPECT_EQ(r->library, "Lib, Version=2.0.0.0");
    const auto* c = back.Deref<ClassObject>(r->Find("next")->value);
    ASSERT_NE(c, nullptr);
    // Equal addresses mean that the child leads back to the same root object and not to a copy of
    // it.
    EXPECT_EQ(back.Deref<ClassObject>(c->Find("next")->value), r);
    EXPECT_EQ(back.Deref<StringObject>(r->Find("label")->value)->value, "caf\xC3\xA9");
    EXPECT_TRUE(std::holds_alternative<Null>(c->Find("label")->value));
    const auto* n = back.Deref<ArrayObject>(r->Find("names")->value);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->elements.size(), 3u);
    // Elements that are references compare by id, so equality here means one shared object, not
    // two strings with the same text.
    EXPECT_EQ(n->elements[0], n->elements[2]);  // the same string object twice
    EXPECT_TRUE(std::holds_alternative<Null>(n->elements[1]));
    // Whole objects can be compared here and on the next line because they hold only primitives;
    // with references inside, the renumbered ids could make equal content look different.
    EXPECT_EQ(*back.Deref<ArrayObject>(r->Find("numbers")->value), std::get<ArrayObject>(g.objects[numbers]));
    EXPECT_EQ(*back.Deref<ClassObject>(r->Find("version")->value), std::get<ClassObject>(g.objects[system]));
    EXPECT_EQ(r->Find("flag")->value, Value{Primitive::Boolean(true)});
    // The highest and lowest bits are both set, so losing either half of the value, or passing it
    // through a double, would show.
    EXPECT_EQ(r->Find("big")->value, (Value{Primitive{PrimitiveType::Int64, 0x8000000000000001ull}}));
    // Six objects went in and six must come back: the text, arrays and version object are each
    // used more than once, and a writer that repeated them would raise the count.
    EXPECT_EQ(back.objects.size(), g.objects.size());
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(WriteGraph(back), WriteGraph(g));
}
