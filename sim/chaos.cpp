/*
 * Gives each reply its delay and fault from one seeded generator, under one mutex that keeps
 * settings, generator and counts in step. set() reseeds and clears the counts, so the same
 * settings and order of draws repeat.
 */
#include "chaos.h"

#include <algorithm>

namespace sim {

void Chaos::set(unsigned seed, double failRate, int maxDelayMs) {
    const std::lock_guard lock(mutex_);
    random_.seed(seed);
    failRate_ = std::clamp(failRate, 0.0, 1.0);
    maxDelayMs_ = std::max(0, maxDelayMs);
    counts_ = {};
}

bool Chaos::enabled() const {
    const std::lock_guard lock(mutex_);
    return failRate_ > 0 || maxDelayMs_ > 0;
}

Chaos::Draw Chaos::draw() {
    const std::lock_guard lock(mutex_);
    Draw draw;
    if (maxDelayMs_ > 0)
        draw.delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, maxDelayMs_)(random_));
    // The inner draw gives 0 to 2, so adding 1 picks a real fault and never None.
    if (failRate_ > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < failRate_)
        draw.fault = static_cast<Fault>(1 + std::uniform_int_distribution<int>(0, kFaultKinds - 2)(random_));
    ++counts_[static_cast<size_t>(draw.fault)];
    return draw;
}

std::array<int, Chaos::kFaultKinds> Chaos::counts() const {
    const std::lock_guard lock(mutex_);
    return counts_;
}

} // namespace sim
