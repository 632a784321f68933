/*
 * Keeps one process-wide list of named reset callbacks, which ProcessReset's constructor appends
 * to and ResetProcessState runs from first to last.
 */
#include "engine/core/process_state.h"

#include <vector>

namespace engine {

namespace {
struct Entry {
    const char* name;
    void (*reset)();
};
// Being local to the function, the list is built on first use, so static ProcessReset objects in
// other files can register in whatever order they are constructed.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

ProcessReset::ProcessReset(const char* name, void (*reset)()) { Entries().push_back({name, reset}); }

void ResetProcessState() {
    for (const Entry& entry : Entries()) entry.reset();
}

}  // namespace engine
