// The bytes of the player file: the default record exactly, round trips, and streams that are
// not a player record.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/formats/nrbf_writer.h"
#include "services/player_data/player_data_file.h"
#include "tests/formats/nrbf_bytes.h"

using nrbf_bytes::Bytes;

namespace {

// These names are spelled out here instead of being taken from PlayerDataFile, so a change to its
// constants shows up as a difference in the byte tests. LIST is built from LIB and must stay below
// it.
const std::string LIB = "Arcwyn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string LIST = "System.Collections.Generic.List`1[[LevelInfo, " + LIB + "]]";

// Root PlayerData (id 1) of library 2 with the given integers; `levels` follows as a reference.
Bytes& RootRecord(Bytes& b, int32_t currentLevel, int32_t money, const std::string& library = LIB) {
    // A class record gives all member names, then all member types, then the values in the same
    // order. The chain stops after the two integers, so the caller must append the value of levels
    // next.
    b.Header(1).Library(2, library);
    b.U8(5).I32(1).Str("PlayerData").I32(3).Str("currentLevel").Str("money").Str("levels");
    b.U8(0).U8(0).U8(3).U8(8).U8(8).Str(LIST).I32(2);
    return b.I32(currentLevel).I32(money);
}
// The list object `id` whose _items is array `itemsId`, then that array's header.
Bytes& ListRecord(Bytes& b, int32_t id, int32_t itemsId, int32_t size, int32_t capacity) {
    // The list refers to its array by id before the array itself appears in the stream. size is
    // the number of entries in use and capacity the number of array slots; the caller must append
    // records that fill exactly capacity slots.
    b.U8(4).I32(id).Str(LIST).I32(3).Str("_items").Str("_size").Str("_version");
    b.U8(4).U8(0).U8(0).Str("LevelInfo[]").I32(2).U8(8).U8(8);
    b.U8(9).I32(itemsId).I32(size).I32(0);
    return b.U8(7).I32(itemsId).U8(0).I32(1).I32(capacity).U8(4).Str("LevelInfo").I32(2);
}

std::optional<PlayerData> Decode(const std::string& bytes, std::string* errorOut = nullptr) {
    // The reason is always collected but handed out only when asked for, so tests that need just
    // the result can leave the second argument out.
    std::string error;
    auto data = PlayerDataFile::Decode(bytes, error);
    if (errorOut) *errorOut = error;
    return data;
}

}  // namespace

TEST(PlayerDataFile, DefaultRecordIsWrittenByteForByte) {
    Bytes expected;
    // The library takes id 2, so the list gets 3 and its array 4. The default record has level 1,
    // no money and an empty list, which is written as an array of capacity 0.
    RootRecord(expected, 1, 0).U8(9).I32(3);
    ListRecord(expected, 3, 4, 0, 0).End();
    EXPECT_EQ(PlayerDataFile::Encode(PlayerData{}), expected.str());
}

TEST(PlayerDataFile, EntriesFollowTheArrayAndShareOneClassLayout) {
    PlayerData data;
    data.levels = std::vector<LevelInfo>{{1, 3}, {2, 1}};
    Bytes expected;
    RootRecord(expected, 1, 0).U8(9).I32(3);
    // The array holds only references to objects 5 and 6; the entries themselves come after it, in
    // the same order.
    ListRecord(expected, 3, 4, 2, 2).U8(9).I32(5).U8(9).I32(6);
    // The first entry spells out the class layout and then its values, level 1 and stars 3.
    expected.U8(5).I32(5).Str("LevelInfo").I32(2).Str("level").Str("stars").U8(0).U8(0).U8(8).U8(8).I32(2).I32(1).I32(3);
    // The second entry is object 6. It names object 5 as the source of its layout and adds only
    // its own values, level 2 and stars 1.
    expected.U8(1).I32(6).I32(5).I32(2).I32(1).End();
    EXPECT_EQ(PlayerDataFile::Encode(data), expected.str());
}

TEST(PlayerDataFile, RecordsComeBackUnchanged) {
    // records[0] stays at its defaults, so the plain default record makes the round trip too.
    std::vector<PlayerData> records(4);
    records[1].currentLevel = INT32_MAX;
    records[1].money = INT32_MIN;
    records[1].levels = std::vector<LevelInfo>{{3, 0}, {1, 2}, {-7, 5}};
    records[2].levels = std::nullopt;  // a record without a list stays without one
    // The arrow is valid because a default record already holds an empty list. A thousand entries
    // make ids and counts that no longer fit in one byte.
    for (int i = 0; i < 1000; ++i) records[3].levels->emplace_back(i, i % 4);
    for (const PlayerData& record : records) {
        std::string error;
        const auto back = Decode(PlayerDataFile::Encode(record), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, record);
    }
}

TEST(PlayerDataFile, ReadsListsWithSpareCapacityAndOtherIds) {
    // Like .NET after two Adds: capacity 4, the unused slots null; another library name and ids.
    Bytes b;
    RootRecord(b, 7, 250, "Game, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null").U8(9).I32(10);
    // Two of the four slots are in use. The references name 20 and then 21, and a single record at
    // the end stands for the two null slots.
    ListRecord(b, 10, 11, 2, 4).U8(9).I32(20).U8(9).I32(21).U8(13).U8(2);
    // Object 21 is stored ahead of object 20 and carries the layout for both. The order of the
    // list must come from the array, not from the stream, so the result starts with object 20,
    // which is {1, 3}.
    b.U8(5).I32(21).Str("LevelInfo").I32(2).Str("level").Str("stars").U8(0).U8(0).U8(8).U8(8).I32(2).I32(2).I32(1);
    b.U8(1).I32(20).I32(21).I32(1).I32(3).End();
    std::string error;
    const auto data = Decode(b.str(), &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->currentLevel, 7);
    EXPECT_EQ(data->money, 250);
    ASSERT_TRUE(data->levels);
    EXPECT_EQ(*data->levels, (std::vector<LevelInfo>{{1, 3}, {2, 1}}));
}

TEST(PlayerDataFile, RefusesStreamsThatAreNotAPlayerRecord) {
    using namespace engine::nrbf;
    const auto intMember = [](const char* name, int32_t v) { return Member{name, TypeInfo::Of(PrimitiveType::Int32), Primitive::Int32(v)}; };
    const auto record = [&](const std::string& rootName, std::vector<Member> members) {
        Graph g;
        g.Add(ClassObject{rootName, LIB, std::move(members)});
        return WriteGraph(g);
    };
    const Member nullLevels{"levels", TypeInfo::SystemClass(LIST), Null{}};
    // A list whose _size and entries are as given.
    const auto withList = [&](int32_t size, std::vector<Value> entries, const std::string& listName = LIST) {
        Graph g;
        // The root is added first but without members, because its levels member needs the id of a
        // list that does not exist yet. The members are filled in at the end.
        const int32_t root = g.Add(ClassObject{"PlayerData", LIB, {}});
        const int32_t leaf = g.Add(ClassObject{"LevelInfo", LIB, {intMember("level", 1), intMember("stars", 2)}});
        // Enemy has the same members as LevelInfo, so only the class name can tell the two apart.
        const int32_t other = g.Add(ClassObject{"Enemy", LIB, {intMember("level", 1), intMember("stars", 2)}});
        for (Value& v : entries)
            if (auto* r = std::get_if<Reference>(&v)) r->id = r->id == 0 ? leaf : other;
        const int32_t items = g.Add(ArrayObject{TypeInfo::Class("LevelInfo", LIB), std::move(entries)});
        const int32_t list = g.Add(ClassObject{listName, "", {{"_items", TypeInfo::Class("LevelInfo[]", LIB), Reference{items}}, intMember("_size", size), intMember("_version", 0)}});
        // Add's result also serves as the index into g.objects, which is how the root is found
        // again.
        std::get<ClassObject>(g.objects[root]).members = {intMember("currentLevel", 1), intMember("money", 0), {"levels", TypeInfo::SystemClass(listName), Reference{list}}};
        return WriteGraph(g);
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The last column is only a part of the expected reason, since the check below searches for it
    // inside the full message.
    const std::vector<Case> cases = {
        {"another root class", record("Settings", {intMember("currentLevel", 1), intMember("money", 0), nullLevels}), "not a PlayerData but a Settings"},
        {"a missing member", record("PlayerData", {intMember("currentLevel", 1), nullLevels}), "no member money"},
        {"a member of another type",
         record("PlayerData", {intMember("currentLevel", 1), {"money", TypeInfo::Of(PrimitiveType::Int64), Primitive{PrimitiveType::Int64, 5}}, nullLevels}),
         "money is not an Int32"},
        {"no levels member", record("PlayerData", {intMember("currentLevel", 1), intMember("money", 0)}), "no member levels"},
        {"size past the array", withList(3, {Reference{0}, Reference{0}}), "size is out of range"},
        {"negative size", withList(-1, {}), "size is out of range"},
        {"a null entry", withList(2, {Reference{0}, Null{}}), "not a LevelInfo"},
        {"an entry of another class", withList(1, {Reference{1}}), "not a LevelInfo"},
        {"levels not a list", withList(0, {}, "System.Collections.Generic.Dictionary`2"), "not a list"},
        {"not a stream at all", "PlayerInfo", "not a serialisation stream"},
        {"cut short", PlayerDataFile::Encode(PlayerData{}).substr(0, 90), "truncated"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    // A list entry past _size may be anything: it is spare capacity.
    EXPECT_TRUE(Decode(withList(1, {Reference{0}, Reference{1}, Null{}})));
}

TEST(PlayerDataFile, RandomDamageGivesARecordOrAReason) {
    PlayerData data;
    data.currentLevel = 3;
    data.levels = std::vector<LevelInfo>{{1, 3}, {2, 2}, {3, 0}};
    const std::string valid = PlayerDataFile::Encode(data);
    // The fixed seed makes every run try the same 5000 damaged streams, so a failure can be
    // repeated.
    std::mt19937 rng(6202);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes = valid;
        // Each round makes one to three edits. A cut to length 0 ends the loop early, because the
        // modulo by bytes.size() below would otherwise divide by zero.
        for (int e = 0, edits = 1 + static_cast<int>(rng() % 3); e < edits && !bytes.empty(); ++e) {
            const size_t at = rng() % bytes.size();
            // About one edit in three cuts the stream off at the chosen place; the others
            // overwrite one byte there, now and then with the value it already had.
            if (rng() % 3 == 0)
                bytes.resize(at);
            else
                bytes[at] = static_cast<char>(rng());
        }
        std::string error;
        const auto back = PlayerDataFile::Decode(bytes, error);
        if (back) {
            // What is accepted writes back to a stream that reads the same.
            EXPECT_EQ(Decode(PlayerDataFile::Encode(*back)), back);
        } else {
            // A refusal must say why, since an empty reason would leave the caller with nothing to
            // report.
            EXPECT_FALSE(error.empty());
        }
    }
}
