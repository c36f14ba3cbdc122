#pragma once

#include <functional>

namespace platform {

// True on the thread that owns the application object (or when there is none yet).
bool isGuiThread();

// Runs step on the GUI thread and blocks until it has run (directly when already on it). An exception
// thrown by step is rethrown in the caller. After shutdownRequested() the step is dropped (not run) and
// the call returns at once.
void runOnGuiThread(const std::function<void()>& step);

// Runs step on the GUI thread later and returns at once, from any thread; after shutdownRequested() the
// step is dropped (not run). An exception thrown by step is logged.
void postToGuiThread(std::function<void()> step);

// Runs work on a thread of its own while the GUI thread waits for it without freezing: the screen
// keeps painting and timers run, but the operator's keys and clicks are dropped and no window closes.
// Hand-overs from workers that arrive meanwhile are delivered after the wait, so they never change what
// the waiting caller is about to use. Returns whether a key was dropped (so the caller can tell the
// operator to read again). Off the GUI thread, just runs work. An exception from work is rethrown here.
bool runKeepingGuiAlive(const std::function<void()>& work);

// Program end with background work in flight: sets the shutdown flag, aborts HTTP transfers, frees
// the workers still waiting their turn, and waits, processing events so that queued hand-overs are
// answered by being dropped, until every live Worker has been freed or timeoutMs has passed.
void shutdownBackgroundWork(int timeoutMs = 3000);

bool shutdownRequested();

} // namespace platform
