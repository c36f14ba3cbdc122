#pragma once

#include "sounds.h"

#include <QUrl>

#include <array>
#include <memory>

class QSoundEffect;

namespace platform {

// The real sounds: each one a WAV file compiled into the program, played by QSoundEffect. Created and
// used on the GUI thread, after the application object. On a machine with no audio output it plays
// nothing, and says so once, quietly.
class SoundEffects : public Sounds {
public:
    SoundEffects();
    ~SoundEffects() override;
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // A sound still playing starts over: two quick reads give two beginnings, not one long sound.
    void play(Sound sound) override;

    // False when there was no audio output at construction: every play() is then silent.
    bool audible() const;

private:
    std::array<std::unique_ptr<QSoundEffect>, allSounds.size()> effects_;
};

// Where a sound's WAV file is: a resource compiled into the program ("qrc:/sounds/...").
QUrl soundSource(Sound sound);

} // namespace platform
