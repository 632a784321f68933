#pragma once
// Contracts: what a caller of the engine must keep to. A broken one is the caller's fault, and
// the line it leaves names the contract and what the caller forgot:
//
//   contract Component::Invoke broken: Trying to invoke method Fire which this component does
//   not have (bind the method with BindMethod before invoking it by name)
//
// The builds that check (debug and the sanitizers' build, which have no NDEBUG) stop there with
// abort(), so a test or a run under the sanitizers points at the caller at once. The release
// build logs the line the call has always logged (`line` alone) and goes on with the call's
// harmless answer (nothing done), as it always has: a player never loses a run to a contract.
//
//   if (!Expect(c.HasMethod(m), kInvokeContract, "Trying to invoke method " + m + "...")) return;
#include <string_view>

namespace engine {

struct Contract {
    const char* name;    // "Component::Invoke"
    const char* forgot;  // what the caller must do instead, said to the caller
};

// True where a broken contract stops the program (no NDEBUG).
bool ContractsStop();

// `holds` as it is. When it is false: in the checking builds writes the whole contract line to
// the log and stderr and aborts; in release logs `line` and answers false.
bool Expect(bool holds, const Contract& contract, std::string_view line);

}  // namespace engine
