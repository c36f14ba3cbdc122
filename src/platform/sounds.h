#pragma once

#include <array>

namespace platform {

// The short sounds that tell the operator an outcome without looking at the screen. Repeated: a read
// dropped because it repeats the one before (a scanner's double trigger).
enum class Sound { Accepted, Refused, Error, Repeated };
inline constexpr std::array allSounds{Sound::Accepted, Sound::Refused, Sound::Error, Sound::Repeated};

// Every sound goes through this, so tests can install a recorder in its place. Called on the GUI thread.
class Sounds {
public:
    virtual ~Sounds();
    virtual void play(Sound sound) = 0;
};

// The installed implementation; silent until the program installs its own.
Sounds& sounds();
// Not owned. nullptr restores silence.
void installSounds(Sounds* implementation);

} // namespace platform
