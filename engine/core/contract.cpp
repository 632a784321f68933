#include "engine/core/contract.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine {

bool ContractsStop() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool Expect(bool holds, const Contract& contract, std::string_view line) {
    if (holds) return true;
    if (!ContractsStop()) {
        Log(line);
        return false;
    }
    const std::string whole = std::string("contract ") + contract.name + " broken: " + std::string(line) + " (" +
                              contract.forgot + ")";
    Log(whole);
    // Said on stderr also where the log is silenced (tests): the program ends on it.
    if (!LogsToStderr()) std::fprintf(stderr, "%s\n", whole.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
