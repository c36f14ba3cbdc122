#include "scankeeper.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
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

// A control a person or the scanner types text into: its keys are its own.
bool takesText(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(widget) != nullptr)
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    return false;
}

} // namespace

ScanKeeper::ScanKeeper(QObject* parent)
    : QObject(parent) {
    clock_.start();
    lone_.setSingleShot(true);
    lone_.setInterval(scannerGapMs);
    connect(&lone_, &QTimer::timeout, this, [this] {
        // Taken from every entry first: what a key does may open or close a box, and so add or drop one.
        QList<std::pair<QPointer<QWidget>, QList<Key>>> due;
        for (Guarded& guarded : guarded_)
            due.append({guarded.box, std::exchange(guarded.pending, {})});
        for (const auto& [box, keys] : due)
            giveToBox(box, keys);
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
    keeper->guarded_.push_back({box, target, {}, {}, {}});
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
    // A box opened over another box: its reads wait for the one under it to close too. A box opened over
    // a screen's button: its reads go to the screen's scan box.
    if (Guarded* under = keeper->guardedOf(target)) {
        keeper->keepRead(*under, keys);
        return;
    }
    keeper->type(target, keys);
}

void ScanKeeper::redirectReads(QWidget* window, std::function<QWidget*()> scanBox) {
    ScanKeeper* keeper = instance();
    if (keeper == nullptr || window == nullptr || !scanBox)
        return;
    keeper->guarded_.remove_if([](const Guarded& guarded) { return guarded.box.isNull(); });
    keeper->guarded_.push_back({window, nullptr, {}, {}, std::move(scanBox)});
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
    // Once keys are given to the box, guarded may be gone: what they do may close the box.
    if (event->isAutoRepeat()) { // a person holding a key down
        giveToBox(guarded.box, std::exchange(guarded.pending, {}));
        return false;
    }
    if (isEnter(event)) {
        // The end of a read typed at the box, or of one begun in the control under it before the box came.
        if (quick && (!guarded.pending.isEmpty() || afterPrintableOutside)) {
            lone_.stop();
            keepRead(guarded, std::exchange(guarded.pending, {}) + QList<Key>{key});
            return true;
        }
        giveToBox(guarded.box, std::exchange(guarded.pending, {}));
        return false;
    }
    if (isPrintable(event)) {
        const QList<Key> earlier = quick ? QList<Key>{} : std::exchange(guarded.pending, {});
        guarded.pending += key;
        lone_.start();
        giveToBox(guarded.box, earlier);
        return true;
    }
    giveToBox(guarded.box, std::exchange(guarded.pending, {}));
    return false;
}

// A whole read: a box keeps it until it closes; a screen's scan box takes it now.
void ScanKeeper::keepRead(Guarded& guarded, const QList<Key>& keys) {
    if (!guarded.scanBox) {
        guarded.kept += keys;
        return;
    }
    QWidget* box = guarded.scanBox();
    if (box == nullptr) {
        qWarning("A read typed at a control that takes no text had no scan box to go to: %d keys dropped",
                 int(keys.size()));
        return;
    }
    box->setFocus();
    type(box, keys);
}

ScanKeeper::Guarded* ScanKeeper::guardedOf(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return nullptr;
    QWidget* window = widget->window();
    // A box first: one may be open over a screen whose reads are redirected.
    for (Guarded& guarded : guarded_)
        if (guarded.box == window && !guarded.scanBox)
            return &guarded;
    if (takesText(widget))
        return nullptr;
    for (Guarded& guarded : guarded_)
        if (guarded.box == window)
            return &guarded;
    return nullptr;
}

// Keys at the box that turned out to be a person's: they do at the box what they would have done.
void ScanKeeper::giveToBox(QPointer<QWidget> box, const QList<Key>& keys) {
    if (keys.isEmpty() || box.isNull())
        return;
    QWidget* focused = box->focusWidget();
    type(focused != nullptr ? focused : box.data(), keys);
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
