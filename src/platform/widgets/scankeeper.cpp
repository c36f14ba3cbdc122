#include "scankeeper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

bool isEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// What a scanner types before its Enter: characters that show, with no Ctrl, Alt or Meta.
bool isPrintable(const QKeyEvent* event) {
    if (event->text().isEmpty() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = event->text();
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

bool isStrictAncestor(const QObject* ancestor, const QObject* of) {
    for (const QObject* o = of != nullptr ? of->parent() : nullptr; o != nullptr; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

} // namespace

ScanKeeper::ScanKeeper(QObject* parent)
    : QObject(parent) {
    clock_.start();
    lone_.setSingleShot(true);
    lone_.setInterval(scannerGapMs);
    connect(&lone_, &QTimer::timeout, this, [this] {
        for (Guarded& guarded : guarded_)
            givePendingToBox(guarded);
    });
}

ScanKeeper* ScanKeeper::instance() {
    // One for the application, which it goes with.
    static QPointer<ScanKeeper> keeper;
    if (keeper.isNull() && QCoreApplication::instance() != nullptr) {
        keeper = new ScanKeeper(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keeper);
    }
    return keeper;
}

void ScanKeeper::install() {
    instance();
}

void ScanKeeper::guard(QWidget* box) {
    ScanKeeper* keeper = instance();
    if (keeper == nullptr || box == nullptr)
        return;
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr && box->parentWidget() != nullptr)
        target = box->parentWidget()->window()->focusWidget();
    keeper->guarded_.append({box, target, {}, {}});
}

void ScanKeeper::release(QWidget* box) {
    ScanKeeper* keeper = instance();
    if (keeper == nullptr)
        return;
    const auto it = std::find_if(keeper->guarded_.begin(), keeper->guarded_.end(),
                                 [box](const Guarded& guarded) { return guarded.box == box; });
    if (it == keeper->guarded_.end())
        return;
    const Guarded closed = *it;
    keeper->guarded_.erase(it);
    // A read the scanner is still typing goes on in the control, where the rest of it will go too.
    const QList<Key> keys = closed.kept + closed.pending;
    if (keys.isEmpty())
        return;
    QWidget* target = closed.target;
    if (target == nullptr && box->parentWidget() != nullptr)
        target = box->parentWidget()->window()->focusWidget();
    if (target == nullptr) {
        qWarning("A read made while a message box was open had no control to go to: %d keys dropped",
                 int(keys.size()));
        return;
    }
    // A box opened over another box: its reads wait for the one under it to close too.
    if (Guarded* under = keeper->guardedOf(target)) {
        under->kept += keys;
        return;
    }
    keeper->type(target, keys);
}

bool ScanKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || replaying_.contains(event) ||
        propagated(watched, event))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    bool fromEvent = false;
    const qint64 stamp = stampOf(key, &fromEvent);
    const bool quick =
        haveLast_ && fromEvent == lastFromEvent_ && stamp >= lastStamp_ && stamp - lastStamp_ <= scannerGapMs;
    const bool afterPrintableOutside = lastPrintableOutside_;
    lastStamp_ = stamp;
    lastFromEvent_ = fromEvent;
    haveLast_ = true;
    Guarded* guarded = guardedOf(watched);
    lastPrintableOutside_ = guarded == nullptr && isPrintable(key) && !key->isAutoRepeat();
    return guarded != nullptr && keyPressAtBox(*guarded, key, quick, afterPrintableOutside);
}

// A key press that a widget ignores goes on to its parents: the same press, seen again.
bool ScanKeeper::propagated(QObject* watched, const QEvent* event) {
    const bool again = event == lastEvent_ && isStrictAncestor(watched, lastReceiver_);
    lastEvent_ = event;
    lastReceiver_ = watched;
    return again;
}

// The window system's time of the key when it gives one (X does, in milliseconds), else the time it is seen.
qint64 ScanKeeper::stampOf(const QKeyEvent* event, bool* fromEvent) {
    *fromEvent = event->timestamp() != 0;
    return *fromEvent ? qint64(event->timestamp()) : clock_.elapsed();
}

// True when the key is kept from the box.
bool ScanKeeper::keyPressAtBox(Guarded& guarded, const QKeyEvent* event, bool quick,
                               bool afterPrintableOutside) {
    const Key key{event->key(), event->modifiers(), event->text()};
    if (event->isAutoRepeat()) { // a person holding a key down
        givePendingToBox(guarded);
        return false;
    }
    if (isEnter(event)) {
        // The end of a read typed at the box, or of one begun in the control under it before the box came.
        if (quick && (!guarded.pending.isEmpty() || afterPrintableOutside)) {
            lone_.stop();
            guarded.kept += std::exchange(guarded.pending, {});
            guarded.kept += key;
            return true;
        }
        givePendingToBox(guarded);
        return false;
    }
    if (isPrintable(event)) {
        if (!quick)
            givePendingToBox(guarded);
        guarded.pending += key;
        lone_.start();
        return true;
    }
    givePendingToBox(guarded);
    return false;
}

ScanKeeper::Guarded* ScanKeeper::guardedOf(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return nullptr;
    QWidget* window = widget->window();
    for (Guarded& guarded : guarded_)
        if (guarded.box == window)
            return &guarded;
    return nullptr;
}

// Keys at the box that turned out to be a person's: they do at the box what they would have done.
void ScanKeeper::givePendingToBox(Guarded& guarded) {
    if (guarded.pending.isEmpty() || guarded.box.isNull())
        return;
    const QList<Key> keys = std::exchange(guarded.pending, {});
    QWidget* focused = guarded.box->focusWidget();
    type(focused != nullptr ? focused : guarded.box.data(), keys);
}

void ScanKeeper::type(QWidget* to, const QList<Key>& keys) {
    const QPointer<QWidget> target(to);
    for (const Key& key : keys) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // What it does may close the control's screen.
            if (target.isNull())
                return;
            QKeyEvent event(type, key.key, key.modifiers, key.text);
            replaying_.append(&event);
            QCoreApplication::sendEvent(target, &event);
            replaying_.removeOne(&event);
        }
    }
}

} // namespace platform
