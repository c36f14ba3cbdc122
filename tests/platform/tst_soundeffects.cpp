#include "soundeffects.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <optional>

using platform::allSounds;
using platform::Sound;

namespace {

QString resourcePath(Sound sound) {
    return QLatin1Char(':') + platform::soundSource(sound).path();
}

struct WavFormat {
    quint16 encoding = 0; // 1 is integer PCM
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    QByteArray samples;
};

// Reads a RIFF/WAVE file's format and its samples; nullopt with the reason when it is none.
std::optional<WavFormat> readWav(const QByteArray& bytes, QString& why) {
    const auto u16 = [&bytes](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&bytes](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        why = QStringLiteral("no RIFF/WAVE header");
        return std::nullopt;
    }
    if (u32(4) != quint32(bytes.size() - 8)) {
        why = QStringLiteral("RIFF size %1 for a file of %2 bytes").arg(u32(4)).arg(bytes.size());
        return std::nullopt;
    }
    WavFormat format;
    bool sawFormat = false;
    bool sawData = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(at + 4);
        if (at + 8 + qsizetype(size) > bytes.size()) {
            why = QStringLiteral("chunk '%1' runs past the end").arg(QString::fromLatin1(id));
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            format.encoding = u16(at + 8);
            format.channels = u16(at + 10);
            format.sampleRate = u32(at + 12);
            format.bitsPerSample = u16(at + 22);
            sawFormat = true;
        } else if (id == "data") {
            format.samples = bytes.mid(at + 8, size);
            sawData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!sawFormat || !sawData) {
        why = QStringLiteral("no fmt or no data chunk");
        return std::nullopt;
    }
    return format;
}

} // namespace

// Run with no sound server on any machine (see main): CI, a bench machine and a developer's desktop
// alike, and none of them beeps.
class TestSoundEffects : public QObject {
    Q_OBJECT

private slots:
    void init();
    // First: Qt reaches for the sound server once per process, and that first reach must stay quiet.
    void withoutAudioOutputPlaysNothingQuietly();
    void resourcesAreDistinctMonoPcmWav();
};

void TestSoundEffects::init() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestSoundEffects::withoutAudioOutputPlaysNothingQuietly() {
    QTest::ignoreMessage(QtInfoMsg, "No audio output: the program plays no sounds");
    platform::SoundEffects effects;
    QVERIFY(!effects.audible());
    for (Sound sound : allSounds) {
        effects.play(sound);
        effects.play(sound);
    }
}

void TestSoundEffects::resourcesAreDistinctMonoPcmWav() {
    QSet<QByteArray> contents;
    for (Sound sound : allSounds) {
        const QString path = resourcePath(sound);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        QString why;
        const auto wav = readWav(bytes, why);
        QVERIFY2(wav, qPrintable(path + QStringLiteral(": ") + why));
        QCOMPARE(wav->encoding, 1);
        QCOMPARE(wav->channels, 1);
        QCOMPARE(wav->bitsPerSample, 16);
        QVERIFY2(wav->sampleRate >= 8000 && wav->samples.size() % 2 == 0, qPrintable(path));
        // Audible for a short while, then silent to the end for long enough that the sound server
        // plays the sound out before QSoundEffect closes the stream (see scripts/make-sounds).
        const qsizetype frames = wav->samples.size() / 2;
        qsizetype audible = frames;
        while (audible > 0 && qFromLittleEndian<qint16>(wav->samples.constData() + 2 * (audible - 1)) == 0)
            --audible;
        const double soundSeconds = double(audible) / wav->sampleRate;
        const double tailSeconds = double(frames - audible) / wav->sampleRate;
        const QString seconds =
            QStringLiteral("%1: sound %2 s, then silence %3 s").arg(path).arg(soundSeconds).arg(tailSeconds);
        QVERIFY2(soundSeconds >= 0.05 && soundSeconds <= 0.5, qPrintable(seconds));
        QVERIFY2(tailSeconds >= 0.25, qPrintable(seconds));
        contents.insert(bytes);
    }
    QCOMPARE(contents.size(), qsizetype(allSounds.size()));
}

int main(int argc, char* argv[]) {
    // A server that is not there, named outright: libpulse then neither finds the desktop's nor starts one.
    qputenv("PULSE_SERVER", "unix:/nonexistent/coletor-test/native");
    QCoreApplication app(argc, argv);
    TestSoundEffects test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soundeffects.moc"
