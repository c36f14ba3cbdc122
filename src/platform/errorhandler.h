#pragma once

#include <exception>
#include <functional>

namespace platform {

// The application's general error handler: shows the exception's text in a warning box (a generic
// text for an exception that carries none). Never throws.
void handleException(std::exception_ptr e);

// Runs handler and hands anything it throws to handleException; for every event handler that can
// fail, so that no exception crosses the Qt event loop.
void guarded(const std::function<void()>& handler);

// Runs work and logs anything it throws after `what`; for work no one waits for, whose failure nobody
// can be shown.
void logFailure(const char* what, const std::function<void()>& work);

} // namespace platform
