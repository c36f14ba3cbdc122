#include "dialogrecorder.h"

#include "guithread.h"

namespace testsupport {

using platform::DialogKind;

DialogRecorder::DialogRecorder()
    : previous_(&platform::dialogs()) {
    platform::installDialogs(this);
}

DialogRecorder::~DialogRecorder() {
    platform::installDialogs(previous_);
}

QList<DialogRecorder::Entry> DialogRecorder::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

QStringList DialogRecorder::texts() const {
    std::lock_guard lock(mutex_);
    QStringList texts;
    for (const Entry& entry : entries_)
        texts.append(entry.text);
    return texts;
}

void DialogRecorder::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void DialogRecorder::setNextAnswer(bool yes) {
    std::lock_guard lock(mutex_);
    answers_.enqueue(yes);
}

void DialogRecorder::setDefaultAnswer(bool yes) {
    std::lock_guard lock(mutex_);
    defaultAnswer_ = yes;
}

bool DialogRecorder::contains(const QString& textPart) const {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
        if (entry.text.contains(textPart))
            return true;
    }
    return false;
}

int DialogRecorder::count() const {
    std::lock_guard lock(mutex_);
    return int(entries_.size());
}

int DialogRecorder::count(DialogKind kind) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Entry& entry : entries_) {
        if (entry.kind == kind)
            ++n;
    }
    return n;
}

void DialogRecorder::record(DialogKind kind, const QString& caption, const QString& text) {
    const bool onGui = platform::isGuiThread();
    std::lock_guard lock(mutex_);
    entries_.append({kind, caption, text, onGui});
}

void DialogRecorder::message(const QString& text) {
    record(DialogKind::Message, {}, text);
}

void DialogRecorder::warning(const QString& text) {
    record(DialogKind::Warning, {}, text);
}

void DialogRecorder::information(QWidget*, const QString& caption, const QString& text) {
    record(DialogKind::Information, caption, text);
}

bool DialogRecorder::question(const QString& caption, const QString& text) {
    record(DialogKind::Question, caption, text);
    std::lock_guard lock(mutex_);
    return answers_.isEmpty() ? defaultAnswer_ : answers_.dequeue();
}

} // namespace testsupport
