// The signals that end a session (SIGTERM, SIGINT, SIGHUP): they end it as Exit Windows does,
// without asking, with exit code 128 + the signal.
#pragma once

// Blocks those signals in the calling thread, so that every thread made after it has them
// blocked too; call before the session makes any thread.
void SessionBlockEndSignals();
// Starts the thread that takes them: the first tells the programs the session ends and ends
// it; a second, while they are told, ends the process at once.
void SessionWatchEndSignals(void (*endNow)(int exitCode));
