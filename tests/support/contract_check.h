#pragma once
// A broken engine contract (engine/core/contract.h) as each build answers it: where contracts
// stop the program (debug, the sanitizers' build) `statement` must end it with the contract's
// line, naming `contract`; in release it must log `releaseLine` and go on. What the harmless
// answer left behind is for the test to check after the macro, in release.
#include <gtest/gtest.h>

#include "engine/core/contract.h"
#include "engine/core/log.h"

#define EXPECT_CONTRACT_BROKEN(statement, contract, releaseLine)                                      \
    do {                                                                                             \
        if (::engine::ContractsStop()) {                                                             \
            GTEST_FLAG_SET(death_test_style, "threadsafe");                                          \
            EXPECT_DEATH(statement, "contract " contract " broken: ");                               \
        } else {                                                                                     \
            ::engine::LogCapture contractLog;                                                        \
            statement;                                                                               \
            EXPECT_TRUE(contractLog.Contains(releaseLine))                                           \
                << "no line \"" << (releaseLine) << "\" among " << contractLog.lines().size();       \
        }                                                                                            \
    } while (0)
