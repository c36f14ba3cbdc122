#include "modalhelper.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <exception>

namespace testsupport {

namespace {
constexpr int pollMs = 10;

// The running test function and data row.
QByteArray currentTest() {
    const char* name = QTest::currentTestFunction();
    const char* row = QTest::currentDataTag();
    return QByteArray(name != nullptr ? name : "") + '(' + QByteArray(row != nullptr ? row : "") + ')';
}
} // namespace

class ModalWatchRunner {
public:
    ModalWatchRunner(std::shared_ptr<ModalWatch> watch, std::function<bool(QWidget*)> match,
                     std::function<void(QWidget*)> act, int timeoutMs)
        : watch_(std::move(watch))
        , match_(std::move(match))
        , act_(std::move(act))
        , timeoutMs_(timeoutMs)
        , test_(currentTest()) {
        elapsed_.start();
    }

    // One poll; false once the watch is settled.
    bool poll() {
        if (currentTest() != test_) {
            // The test (or data row) ended before the widget came: too late to fail it here.
            watch_->failed_ = true;
            qWarning("whenModal: the test '%s' ended before its modal widget appeared", test_.constData());
            return false;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && match_(modal)) {
            watch_->acted_ = true;
            try {
                act_(modal);
            } catch (const std::exception& e) {
                QTest::qFail(e.what(), __FILE__, __LINE__);
            } catch (...) {
                QTest::qFail("whenModal: the action threw", __FILE__, __LINE__);
            }
            return false;
        }
        if (elapsed_.hasExpired(timeoutMs_)) {
            watch_->failed_ = true;
            const QByteArray seen = modal == nullptr ? QByteArray("none")
                                                     : QByteArray(modal->metaObject()->className()) + " '" +
                                                           modal->objectName().toUtf8() + "' titled '" +
                                                           modal->windowTitle().toUtf8() + "'";
            const QByteArray message = "whenModal: the expected modal widget did not appear within " +
                                       QByteArray::number(timeoutMs_) + " ms (active modal widget: " + seen +
                                       ")";
            QTest::qFail(message.constData(), __FILE__, __LINE__);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (modal != nullptr)
                modal->close();
            return false;
        }
        return true;
    }

private:
    std::shared_ptr<ModalWatch> watch_;
    std::function<bool(QWidget*)> match_;
    std::function<void(QWidget*)> act_;
    int timeoutMs_;
    QByteArray test_;
    QElapsedTimer elapsed_;
};

std::shared_ptr<const ModalWatch> whenModal(std::function<bool(QWidget*)> match,
                                            std::function<void(QWidget*)> act, int timeoutMs) {
    auto watch = std::make_shared<ModalWatch>();
    auto runner = std::make_shared<ModalWatchRunner>(watch, std::move(match), std::move(act), timeoutMs);
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(pollMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, runner] {
        // Stop first: the action may itself open a modal widget and block in here.
        timer->stop();
        if (runner->poll())
            timer->start();
        else
            timer->deleteLater();
    });
    timer->start();
    return watch;
}

ModalSentinel::ModalSentinel() {
    timer_.setInterval(pollMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            closed_ << modal->objectName();
            modal->close();
        }
    });
    timer_.start();
}

std::function<bool(QWidget*)> modalNamed(const QString& objectName) {
    return [objectName](QWidget* widget) { return widget->objectName() == objectName; };
}

std::function<bool(QWidget*)> modalTitled(const QString& windowTitle) {
    return [windowTitle](QWidget* widget) { return widget->windowTitle() == windowTitle; };
}

} // namespace testsupport
