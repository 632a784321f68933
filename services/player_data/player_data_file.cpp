/*
 * Converts a PlayerData to and from the object graph that the NRBF reader and writer work on.
 * Encode builds the graph from the root down to one object per level and serialises it. Decode
 * parses the bytes into a graph and then checks names, types and sizes while copying the values
 * out. The helpers report a mismatch by throwing DecodeError, which Decode catches and turns into
 * its error text.
 */
#include "services/player_data/player_data_file.h"

#include "engine/formats/nrbf_reader.h"
#include "engine/formats/nrbf_writer.h"

namespace PlayerDataFile {

const char* const LIBRARY = "Arcwyn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const char* const LIST_CLASS =
    "System.Collections.Generic.List`1[[LevelInfo, Arcwyn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]";

namespace {

using namespace engine::nrbf;

// Only this much of the list's class name is compared when reading, so the library name and
// version inside the brackets may differ from LIST_CLASS.
constexpr std::string_view LIST_PREFIX = "System.Collections.Generic.List`1";

Member Int32Member(const char* name, int32_t value) {
    return {name, TypeInfo::Of(PrimitiveType::Int32), Primitive::Int32(value)};
}

// Objects are added from the inside out, entries, then array, then list, because a Reference needs
// the id that Add returned for its target. The result is the id of the list object.
int32_t AddList(Graph& graph, const std::vector<LevelInfo>& levels) {
    ArrayObject items{TypeInfo::Class("LevelInfo", LIBRARY), {}};
    for (const LevelInfo& info : levels) {
        const int32_t id = graph.Add(ClassObject{"LevelInfo", LIBRARY, {Int32Member("level", info.level), Int32Member("stars", info.stars)}});
        items.elements.push_back(Reference{id});
    }
    const int32_t itemsId = graph.Add(std::move(items));
    return graph.Add(ClassObject{LIST_CLASS,
                                 "",
                                 {{"_items", TypeInfo::Class("LevelInfo[]", LIBRARY), Reference{itemsId}},
                                  Int32Member("_size", static_cast<int32_t>(levels.size())),
                                  Int32Member("_version", 0)}});
}

struct DecodeError {
    std::string why;
};

// Both a missing member and one of another type throw, so a default value never stands in for
// damaged data.
int32_t Int32Of(const ClassObject& c, const char* name) {
    const Member* m = c.Find(name);
    if (!m) throw DecodeError{c.name + " has no member " + name};
    const auto* p = std::get_if<Primitive>(&m->value);
    if (!p || p->type != PrimitiveType::Int32) throw DecodeError{c.name + "." + name + " is not an Int32"};
    return p->AsInt32();
}

LevelInfo DecodeLevel(const Graph& graph, const Value& value) {
    const auto* c = graph.Deref<ClassObject>(value);
    if (!c || c->name != "LevelInfo") throw DecodeError{"a level entry is not a LevelInfo"};
    return {Int32Of(*c, "level"), Int32Of(*c, "stars")};
}

std::optional<std::vector<LevelInfo>> DecodeLevels(const Graph& graph, const ClassObject& root) {
    const Member* m = root.Find("levels");
    if (!m) throw DecodeError{"PlayerData has no member levels"};
    // A null reference means the record has no list at all, which is kept distinct from a list
    // with no entries.
    if (std::holds_alternative<Null>(m->value)) return std::nullopt;
    const auto* list = graph.Deref<ClassObject>(m->value);
    if (!list || std::string_view(list->name).substr(0, LIST_PREFIX.size()) != LIST_PREFIX)
        throw DecodeError{"PlayerData.levels is not a list"};
    const Member* items = list->Find("_items");
    const auto* array = items ? graph.Deref<ArrayObject>(items->value) : nullptr;
    if (!array) throw DecodeError{"the level list has no item array"};
    const int32_t size = Int32Of(*list, "_size");
    // The array may be longer than the list: with 4 slots and _size 2 the first two are decoded
    // and the spare ones are not looked at, while _size 5 is refused. The check also bounds the
    // reserve below by what the stream really holds.
    if (size < 0 || static_cast<size_t>(size) > array->elements.size()) throw DecodeError{"the level list's size is out of range"};
    std::vector<LevelInfo> levels;
    levels.reserve(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) levels.push_back(DecodeLevel(graph, array->elements[static_cast<size_t>(i)]));
    return levels;
}

}  // namespace

std::string Encode(const PlayerData& data) {
    Graph graph;
    // Added without members to claim the first id; the reference to the list can be filled in only
    // after the list has an id of its own.
    graph.Add(ClassObject{"PlayerData", LIBRARY, {}});  // the root takes id 1
    Value levels = Null{};
    if (data.levels) levels = Reference{AddList(graph, *data.levels)};
    // Fetched after AddList, so that no reference into graph.objects is held while objects are
    // being added.
    auto& root = std::get<ClassObject>(graph.objects.at(graph.rootId));
    // The members are listed in the order in which the file format lays them out.
    root.members = {Int32Member("currentLevel", data.currentLevel), Int32Member("money", data.money),
                    {"levels", TypeInfo::SystemClass(LIST_CLASS), levels}};
    return WriteGraph(graph);
}

std::optional<PlayerData> Decode(std::string_view bytes, std::string& error) {
    Graph graph;
    if (!ReadGraph(bytes, graph, error)) return std::nullopt;
    try {
        // Null when the root id does not lead to a class object; the message below then leaves out
        // the name.
        const auto* root = graph.Get<ClassObject>(graph.rootId);
        if (!root || root->name != "PlayerData")
            throw DecodeError{"the root object is not a PlayerData" + (root ? " but a " + root->name : std::string())};
        PlayerData data;
        data.currentLevel = Int32Of(*root, "currentLevel");
        data.money = Int32Of(*root, "money");
        data.levels = DecodeLevels(graph, *root);
        // Reached only when all three fields were decoded, so the caller never gets a partly
        // filled record.
        return data;
    } catch (const DecodeError& e) {
        error = e.why;
        return std::nullopt;
    }
}

}  // namespace PlayerDataFile
