#pragma once
// Reads one MS-NRBF stream into an object graph. Nothing in the input is trusted: every length,
// count and id is checked against the bytes that remain and the records seen so far, nesting,
// the total number of array elements and the memory the graph takes are bounded, and any damage
// gives an error, never a crash. Reading stops at MessageEnd; bytes after it are not looked at.
// Understood: the header, BinaryLibrary, every class record (ClassWithMembersAndTypes,
// SystemClassWithMembersAndTypes, ClassWithMembers, SystemClassWithMembers, ClassWithId),
// BinaryObjectString, single-dimension arrays (BinaryArray, ArraySinglePrimitive,
// ArraySingleObject, ArraySingleString), MemberPrimitiveTyped, MemberReference, the null records
// and MessageEnd. The members of a class record without member types read as Object members.
// The remoting records are refused as unsupported.
#include <string>
#include <string_view>

#include "engine/formats/nrbf_graph.h"

namespace engine::nrbf {

struct ReadLimits {
    int maxDepth = 64;                       // objects written inline inside other objects
    int64_t maxElements = 1 << 20;           // array elements in the whole stream
    int64_t maxMemoryBytes = int64_t{16} << 20;  // what the graph may hold: strings, members, elements
};

// True and the graph (with the stream's own ids) on success; false and a one-line reason
// ("truncated at byte 17", "reference to undefined object 9", ...) otherwise.
bool ReadGraph(std::string_view bytes, Graph& out, std::string& error, const ReadLimits& limits = {});

}  // namespace engine::nrbf
