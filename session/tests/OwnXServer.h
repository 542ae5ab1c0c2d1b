#pragma once

// An X server of a test program's own: Xvfb on a display it picks itself,
// which ends with the program however the program ends.

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace vorlo::test {

// Starts the server and points DISPLAY and the toolkit's X11 platform at it;
// a program asked only for its test functions (-functions) lists them
// offscreen, without one. False where Xvfb does not start.
bool UseOwnXServer(int argc, char** argv);
// Ends the server that UseOwnXServer started, if any.
void EndOwnXServer();

// A Qt Test program's main: the tests of Test on a server of their own; 77,
// the tests' code for skipped, where Xvfb does not start.
template <typename Test>
int RunOnOwnXServer(int argc, char** argv) {
    if (!UseOwnXServer(argc, argv)) {
        std::puts("SKIP: Xvfb does not start");
        return 77;
    }
    int failures = 0;
    {
        QApplication app(argc, argv);
        Test test;
        failures = QTest::qExec(&test, argc, argv);
    }
    EndOwnXServer();
    return failures == 0 ? 0 : 1;
}

} // namespace vorlo::test
