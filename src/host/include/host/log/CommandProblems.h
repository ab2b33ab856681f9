#pragma once
// What the user's own command logged reaches the user: an error or a
// warning logged while the command runs brings the Messages window up, once
// for the command however many lines it logged. A command runs from the
// main loop's message of the user's input (a key, a click, a menu or tool
// bar command, a dropped file) until the loop finds no message waiting, so
// that a modal dialog the command opens, and the work the command posts, are
// part of it. The program's own work while nobody asked for anything
// (timers, the start-up lines, idle updates) brings nothing up: its lines
// stay in the window for whoever opens it. UI thread only.

#include <windows.h>

#include <functional>

class CCommandProblems {
public:
    // Brings the window up; called at most once a command.
    explicit CCommandProblems(std::function<void()> bringUp) : m_bringUp(std::move(bringUp)) {}

    // Every message the main loop takes, before it is dispatched.
    void OnLoopMessage(const MSG& message);
    // The main loop found no message waiting: the command has ended.
    void OnLoopIdle();
    // Work the program does at the user's asking without input of the
    // moment (the project named on the command line or opened again at
    // start).
    void BeginCommand() { m_commandRunning = true; }
    // Every line logged, with its level (0 error, 1 warning).
    void OnLogged(int level);

    bool IsCommandRunning() const { return m_commandRunning; }
    static bool IsUserInput(UINT message);

private:
    std::function<void()> m_bringUp;
    bool m_commandRunning = false;
    bool m_broughtUp = false;   // in this command
};
