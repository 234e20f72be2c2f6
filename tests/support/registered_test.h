#pragma once

#include <QTest>

// The test classes of one library share one runner program (tests/CMakeLists.txt); CTest starts
// it once for each class, with the test's name, so every class still runs in a process of its
// own. A test file ends with VELQUIN_TEST(TestClass) where a lone test would use QTEST_MAIN.
namespace registered_test {

using Run = int (*)(int argc, char *argv[]);

// Adds the test of the file `source` (its __FILE__) under the file's name without folder or
// extension; returns true so that it can initialise a static.
bool add(const char *source, Run run);

} // namespace registered_test

// The runners compile their test files in batches, so each registration needs a name of its own.
#define VELQUIN_TEST_JOIN(a, b) a##b
#define VELQUIN_TEST_REGISTERED(count) VELQUIN_TEST_JOIN(registered_, count)

#define VELQUIN_TEST(TestObject)                                                                   \
    namespace {                                                                                    \
    [[maybe_unused]] const bool VELQUIN_TEST_REGISTERED(__COUNTER__)                               \
        = registered_test::add(__FILE__, [](int argc, char *argv[]) {                              \
              TestObject test;                                                                     \
              QTEST_SET_MAIN_SOURCE_PATH                                                           \
              return QTest::qExec(&test, argc, argv);                                              \
          });                                                                                      \
    }
