#pragma once

// Whether the services of scripts/test-services are meant to be there. Under scripts/test
// (QUORBI_TEST_SERVICES=1) a test that finds one missing fails; in a plain ctest run it skips.
#include <QByteArray>
#include <QtGlobal>

namespace quorbi::testing {

inline bool testServicesRequired()
{
    return qgetenv("QUORBI_TEST_SERVICES") == "1";
}

} // namespace quorbi::testing

// Ends the current test when `value` (an environment variable) is empty: a failure when the
// services are required, a skip otherwise.
#define QUORBI_REQUIRE_SERVICE(value, what)                                                                            \
    do {                                                                                                               \
        if ((value).isEmpty()) {                                                                                       \
            if (::quorbi::testing::testServicesRequired())                                                             \
                GTEST_FAIL() << what << " is missing although scripts/test-services should provide it";                \
            else                                                                                                       \
                GTEST_SKIP() << what << " is missing; scripts/test starts it";                                         \
        }                                                                                                              \
    } while (false)
