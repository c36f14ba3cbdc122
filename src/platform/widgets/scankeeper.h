#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <list>

class QEvent;
class QKeyEvent;
class QWidget;

namespace platform {

// Keeps a scanner's reads away from message boxes. A scanner types a whole code a few milliseconds a key
// and ends it with Enter; a person presses one key at a time. While a guarded box is open, a read typed at
// it is kept and, once the box closes, typed into the control that had the focus under it, so no read
// answers a box and none is lost. A person's keys still work the box: Enter, Escape, Space, Tab and the
// arrows at once, a lone letter or digit (a button's mnemonic) once no other key follows it closely.
// The same telling of keys keeps a screen's reads away from its buttons and lists: a read typed while one
// of them has the focus goes to the screen's scan box, so a read's Enter never presses a button.
class ScanKeeper : public QObject {
public:
    // Keys this close together are a scanner's; a person's are several times further apart.
    static constexpr int scannerGapMs = 50;

    // Watches the application's key presses from now on; once is enough (later calls do nothing).
    // Needs the QApplication.
    static void install();
    // From now until release(), reads typed at box are kept for the control that has the focus now.
    static void guard(QWidget* box);
    // The box has closed: its kept reads are typed into that control, now, before the caller of the box
    // goes on, since the operator made them before the box was answered. Does nothing for a box not guarded.
    static void release(QWidget* box);
    // For as long as window lives: a read typed at a control of it that takes no text (a button, a list)
    // is typed into the box that scanBox() names at that moment, which takes the focus; with no box to
    // name, the read is dropped and logged. A person's keys still reach the control.
    static void redirectReads(QWidget* window, std::function<QWidget*()> scanBox);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    struct Guarded {
        QPointer<QWidget> box;
        QPointer<QWidget> target;          // where the kept reads go
        QList<Key> pending;                // typed at the box, not yet known to be a read or a person's
        QList<Key> kept;                   // whole reads, each ending with its Enter
        std::function<QWidget*()> scanBox; // set for a screen whose reads are redirected at once
    };

    explicit ScanKeeper(QObject* parent);
    static ScanKeeper* instance();

    bool propagated(QObject* watched, const QEvent* event);
    qint64 stampOf(const QKeyEvent* event, bool* fromEvent);
    bool keyPressAtBox(Guarded& guarded, const QKeyEvent* event, bool quick, bool afterPrintableOutside);
    Guarded* guardedOf(QObject* watched);
    void giveToBox(QPointer<QWidget> box, const QList<Key>& keys); // box by value: its entry may go
    void keepRead(Guarded& guarded, const QList<Key>& keys);
    void type(QWidget* to, const QList<Key>& keys);

    // A list: what a key does may open or close a box while an entry is in use.
    std::list<Guarded> guarded_;
    QTimer lone_; // a key at a box with none after it is a person's
    QElapsedTimer clock_;
    QList<const QEvent*> replaying_; // our own key events, on their way
    // The last key press seen anywhere: when, and whether it was part of what a scanner types outside a box.
    qint64 lastStamp_ = 0;
    bool lastFromEvent_ = false;
    bool haveLast_ = false;
    bool lastPrintableOutside_ = false;
    // The event being delivered, so that its propagation to the receiver's parents is not counted again.
    const QEvent* lastEvent_ = nullptr;
    QPointer<QObject> lastReceiver_;
};

} // namespace platform
