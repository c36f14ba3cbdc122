#include "sounds.h"

#include <atomic>

namespace platform {

namespace {

class Silence : public Sounds {
public:
    void play(Sound) override {}
};

std::atomic<Sounds*> installed{nullptr};

} // namespace

Sounds::~Sounds() = default;

Sounds& sounds() {
    static Silence silence;
    Sounds* current = installed.load();
    return current != nullptr ? *current : silence;
}

void installSounds(Sounds* implementation) {
    installed.store(implementation);
}

} // namespace platform
