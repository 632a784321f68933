#pragma once
// The bytes of "PlayerInfo.dat": one MS-NRBF stream, as .NET's BinaryFormatter would write the
// record (ids in writing order; "Arcwyn, ..." stands for the full library name below):
//
//   SerializationHeader  root 1, header -1, version 1.0
//   BinaryLibrary        2 "Arcwyn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
//   ClassWithMembersAndTypes 1 "PlayerData", library 2
//       currentLevel  Int32          (primitive)
//       money         Int32          (primitive)
//       levels        system class "System.Collections.Generic.List`1[[LevelInfo, Arcwyn, ...]]"
//                     MemberReference 3, or ObjectNull when the record has no list
//   SystemClassWithMembersAndTypes 3 "System.Collections.Generic.List`1[[LevelInfo, Arcwyn, ...]]"
//       _items    class "LevelInfo[]" of library 2   MemberReference 4
//       _size     Int32                              number of entries
//       _version  Int32                              0
//   BinaryArray 4        single, rank 1, length = _size, elements of class "LevelInfo" of library 2
//                        MemberReference 5, 6, ... one per entry in list order
//   ClassWithMembersAndTypes 5 "LevelInfo", library 2: level Int32, stars Int32
//   ClassWithId 6 (layout of 5), ...
//   MessageEnd
//
// The reader takes any valid stream of this shape: other ids, library names, a longer _items
// array (a list's spare capacity, null past _size), entries written inline.
#include <optional>
#include <string>
#include <string_view>

#include "services/player_data/player_data.h"

namespace PlayerDataFile {

extern const char* const LIBRARY;     // "Arcwyn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
extern const char* const LIST_CLASS;  // the list's class name

std::string Encode(const PlayerData& data);
// The record, or nothing with the reason in `error` when the bytes are not a valid stream or
// its root is not a PlayerData of the shape above.
std::optional<PlayerData> Decode(std::string_view bytes, std::string& error);

}  // namespace PlayerDataFile
