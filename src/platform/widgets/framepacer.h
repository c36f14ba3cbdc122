#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

class QEvent;
class QWidget;

namespace platform {

// Paces the repaints of the application's windows to the screen's frames, which is as often as a screen
// can show them. A window has a few paints in hand and earns one back each frame: a read after a pause
// (its box cleared, the count of reads waiting, its outcome: a few paints a millisecond apart) is shown
// at once, while a burst of reads answered a millisecond apart soon spends them and then costs one paint
// a frame instead of one a read, whatever changed meanwhile painted together. Nothing is lost: a held
// repaint always comes.
class FramePacer : public QObject {
public:
    static constexpr int frameMs = 16;
    static constexpr int paintsInHand = 12;

    // Paces every window of the GUI thread from now on; once is enough (later calls do nothing).
    static void install();

    // A pacer on the given clock (milliseconds, never going back) for the windows whose events it
    // filters (install() filters the whole application's).
    explicit FramePacer(std::function<qint64()> nowMs, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Window {
        double paints = paintsInHand; // in hand
        qint64 countedAtMs = -1;      // when the paints earned were last counted
        bool held = false;
        bool released = false; // its held repaint is on its way: let it through
    };

    void releaseHeld();

    const std::function<qint64()> m_nowMs;
    QTimer m_nextFrame;
    QHash<QObject*, Window> m_windows;
    QList<std::pair<QObject*, QPointer<QWidget>>> m_held; // the key, and whether it still lives
};

} // namespace platform
