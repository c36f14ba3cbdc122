#pragma once

#include "worker.h"

#include <functional>

namespace testsupport {

// A worker whose body is given by the test; the body may hand steps over with Synchronize or Queue.
class LambdaWorker : public platform::Worker {
public:
    explicit LambdaWorker(std::function<void(LambdaWorker&)> body)
        : body_(std::move(body)) {}
    using Worker::Queue;
    using Worker::Synchronize;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(LambdaWorker&)> body_;
};

} // namespace testsupport
