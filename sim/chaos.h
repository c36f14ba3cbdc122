#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <random>

namespace sim {

// What goes wrong with a reply, drawn at random from a seed: a delay before answering and, now and then,
// a failure. The draws come in the order requests arrive, so a run with one request at a time is
// reproducible from its seed; with many at once the same draws fall to requests in arrival order.
class Chaos {
public:
    enum class Fault {
        None,
        ServerError,       // status 500 before the call is made, as when the server's method throws
        DropBeforeCalling, // the connection closes with no reply, the call never made
        DropAfterCalling,  // the call is made, then the connection closes before the reply is through
    };
    static constexpr int kFaultKinds = 4;

    struct Draw {
        std::chrono::milliseconds delay{0};
        Fault fault = Fault::None;
    };

    // failRate in [0, 1] of the replies fail, the three kinds equally often; each reply waits a random
    // 0..maxDelayMs first. A failRate and maxDelayMs of 0 turn it off.
    void set(unsigned seed, double failRate, int maxDelayMs);
    bool enabled() const;
    Draw draw();
    // How many replies drew each fault since set(), by Fault.
    std::array<int, kFaultKinds> counts() const;

private:
    mutable std::mutex mutex_;
    std::mt19937 random_;
    double failRate_ = 0;
    int maxDelayMs_ = 0;
    std::array<int, kFaultKinds> counts_{};
};

} // namespace sim
