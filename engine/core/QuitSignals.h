// SIGINT and SIGTERM as a request to quit the running engine.
#pragma once

namespace Eng {

// The handlers only record the signal; Engine::Run reads it after every frame and ends the
// run as Quit() does, so shutdown actions, pending saves and the preferences flush run as at
// any quit. A second signal while that shutdown runs ends the process at once (the handlers
// are one-shot), so a stuck shutdown can still be interrupted.
class QuitSignals {
public:
    // Installs the handlers for SIGINT and SIGTERM. Call it again to re-arm them.
    static void Install();
    // The signal received since Install (SIGINT or SIGTERM), or 0. Any thread.
    static int Received();
    // Forgets a received signal (for tests and for a process that runs several engines).
    static void Clear();
};

}  // namespace Eng
