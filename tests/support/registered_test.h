#pragma once

#include <QTest>

// The test classes of one library share one runner program (tests/CMakeLists.txt); CTest starts
// it once for each class, with the test's name, so every class still runs in a process of its
// own. A test file ends with VELQUIN_TEST(TestClass) where a lone test would use QTEST_MAIN.
namespace registered_test {

using Run = int (*)(int argc, char *argv[]);

// Adds a test under `name`; returns true so that it can initialise a static.
bool add(const char *name, Run run);

} // namespace registered_test

#define VELQUIN_TEST(TestObject)                                                                   \
    namespace {                                                                                    \
    [[maybe_unused]] const bool registered                                                         \
        = registered_test::add(VELQUIN_TEST_NAME, [](int argc, char *argv[]) {                     \
              TestObject test;                                                                     \
              QTEST_SET_MAIN_SOURCE_PATH                                                           \
              return QTest::qExec(&test, argc, argv);                                              \
          });                                                                                      \
    }
