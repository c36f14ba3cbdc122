#pragma once

#include "sounds.h"

#include <QList>

#include <mutex>

namespace testsupport {

// Stands in for the sounds while it lives: records each sound asked for, and plays none.
class SoundRecorder : public platform::Sounds {
public:
    SoundRecorder();
    ~SoundRecorder() override;
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    QList<platform::Sound> played() const;
    void clear();

    void play(platform::Sound sound) override;

private:
    platform::Sounds* previous_;
    mutable std::mutex mutex_;
    QList<platform::Sound> played_;
};

} // namespace testsupport
