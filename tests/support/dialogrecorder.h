#pragma once

#include "dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <mutex>

namespace testsupport {

// Stands in for the message boxes while it lives: records every box and answers questions as scripted,
// at once and without any window.
class DialogRecorder : public platform::Dialogs {
public:
    struct Entry {
        platform::DialogKind kind;
        QString caption;
        QString text;
        bool onGuiThread;
    };

    DialogRecorder();
    ~DialogRecorder() override;
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    QList<Entry> entries() const;
    QStringList texts() const;
    void clear();

    // Answers for the next questions, in order; once used up, the default answer applies.
    void setNextAnswer(bool yes);
    void setDefaultAnswer(bool yes);

    bool contains(const QString& textPart) const;
    int count() const;
    int count(platform::DialogKind kind) const;

    void message(const QString& text) override;
    void warning(const QString& text) override;
    void information(QWidget* owner, const QString& caption, const QString& text) override;
    bool question(const QString& caption, const QString& text) override;

private:
    void record(platform::DialogKind kind, const QString& caption, const QString& text);

    platform::Dialogs* previous_;
    mutable std::mutex mutex_;
    QList<Entry> entries_;
    QQueue<bool> answers_;
    bool defaultAnswer_ = true;
};

} // namespace testsupport
