// Runs a check in a process of its own, for state the run-time keeps for the life of a process
// (its one-time initialisation, the registry's high-water mark). The death test's "threadsafe"
// style starts the test binary again for this one test, so the check meets the state unset.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace runtime_test {

// fnCheck returns what went wrong, or an empty string; the test fails with that text.
template <typename Check>
void ExpectInFreshProcess(Check fnCheck) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string strFault = fnCheck();
            std::fputs(strFault.c_str(), stderr);
            std::_Exit(strFault.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace runtime_test
