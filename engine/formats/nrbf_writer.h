#pragma once
// Writes an object graph as one MS-NRBF stream, the way .NET's BinaryFormatter lays it out:
// header, the root object, then every object it refers to in breadth-first order (a string is
// written inline where it is first used), a BinaryLibrary record before the first class of each
// library, ClassWithId for a class seen before, MessageEnd. Ids are given afresh in writing
// order (root 1), so equal graphs give equal bytes.
#include <stdexcept>
#include <string>

#include "engine/formats/nrbf_graph.h"

namespace engine::nrbf {

// Thrown for a graph that cannot be written: a dangling reference, a value that does not fit
// its declared type, a root that is not a class instance.
class GraphError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

std::string WriteGraph(const Graph& graph);

}  // namespace engine::nrbf
