#include "soundrecorder.h"

namespace testsupport {

SoundRecorder::SoundRecorder()
    : previous_(&platform::sounds()) {
    platform::installSounds(this);
}

SoundRecorder::~SoundRecorder() {
    platform::installSounds(previous_);
}

QList<platform::Sound> SoundRecorder::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

void SoundRecorder::clear() {
    std::lock_guard lock(mutex_);
    played_.clear();
}

void SoundRecorder::play(platform::Sound sound) {
    std::lock_guard lock(mutex_);
    played_.append(sound);
}

} // namespace testsupport
