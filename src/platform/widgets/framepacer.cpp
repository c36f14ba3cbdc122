#include "framepacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

FramePacer::FramePacer(std::function<qint64()> nowMs, QObject* parent)
    : QObject(parent)
    , m_nowMs(std::move(nowMs)) {
    m_nextFrame.setSingleShot(true);
    connect(&m_nextFrame, &QTimer::timeout, this, &FramePacer::releaseHeld);
}

void FramePacer::install() {
    static FramePacer* pacer = nullptr;
    if (pacer != nullptr || QCoreApplication::instance() == nullptr)
        return;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    pacer = new FramePacer([clock] { return clock->elapsed(); }, QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(pacer);
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        m_windows.remove(watched);
        return false;
    }
    // A window's update request is what paints everything that changed in it since its last paint.
    if (event->type() != QEvent::UpdateRequest || !watched->isWidgetType() ||
        !static_cast<QWidget*>(watched)->isWindow())
        return false;
    Window& window = m_windows[watched];
    const qint64 now = m_nowMs();
    if (window.countedAtMs >= 0)
        window.paints =
            std::min<double>(paintsInHand, window.paints + double(now - window.countedAtMs) / frameMs);
    window.countedAtMs = now;
    if (window.released || window.paints >= 1) {
        window.released = false;
        window.paints = std::max(0.0, window.paints - 1);
        return false;
    }
    if (!window.held) {
        window.held = true;
        m_held.append({watched, static_cast<QWidget*>(watched)});
        if (!m_nextFrame.isActive())
            m_nextFrame.start(int(std::ceil((1 - window.paints) * frameMs)));
    }
    return true;
}

void FramePacer::releaseHeld() {
    if (m_held.isEmpty())
        return;
    const auto held = std::exchange(m_held, {});
    for (const auto& [key, widget] : held) {
        if (widget.isNull()) {
            m_windows.remove(key); // gone: its address may serve a new window
            continue;
        }
        Window& window = m_windows[key];
        window.held = false;
        window.released = true;
        QCoreApplication::postEvent(widget.data(), new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

} // namespace platform
