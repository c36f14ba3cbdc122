#include "soundeffects.h"

#include <QAudioDevice>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcSounds, "coletor.sounds", QtInfoMsg)

std::size_t indexOf(Sound sound) {
    return static_cast<std::size_t>(sound);
}

// Qt Multimedia reaches the sound server on its first use and, when there is none (a bench machine, CI,
// the Xvfb runs), says so with a warning in the default category, where no logging rule can single it
// out. Without a server there is simply no output, which we report ourselves; any other message goes
// on to whatever handler was there before.
QtMessageHandler previousHandler = nullptr;

void dropNoSoundServer(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message == QLatin1String("PulseAudioService: pa_context_connect() failed"))
        return;
    previousHandler(type, context, message);
}

bool hasAudioOutput() {
    previousHandler = qInstallMessageHandler(dropNoSoundServer);
    const bool found = !QMediaDevices::audioOutputs().isEmpty();
    qInstallMessageHandler(previousHandler);
    return found;
}

} // namespace

QUrl soundSource(Sound sound) {
    switch (sound) {
    case Sound::Accepted:
        return QUrl(QStringLiteral("qrc:/sounds/accepted.wav"));
    case Sound::Refused:
        return QUrl(QStringLiteral("qrc:/sounds/refused.wav"));
    case Sound::Error:
        return QUrl(QStringLiteral("qrc:/sounds/error.wav"));
    case Sound::Repeated:
        return QUrl(QStringLiteral("qrc:/sounds/repeated.wav"));
    }
    return {};
}

SoundEffects::SoundEffects() {
    if (!hasAudioOutput()) {
        qCInfo(lcSounds, "No audio output: the program plays no sounds");
        return;
    }
    // Loaded now, once: the sample is decoded before the first read, so the first beep is not late.
    for (Sound sound : allSounds) {
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(soundSource(sound));
        effects_[indexOf(sound)] = std::move(effect);
    }
}

SoundEffects::~SoundEffects() = default;

void SoundEffects::play(Sound sound) {
    QSoundEffect* effect = effects_[indexOf(sound)].get();
    if (effect == nullptr)
        return;
    // QSoundEffect starts a playing sound over only through its sink's stop signal; stopping first
    // does it outright.
    effect->stop();
    effect->play();
}

bool SoundEffects::audible() const {
    return effects_[0] != nullptr;
}

} // namespace platform
