#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder (and unsets XDG_DOCUMENTS_DIR) for its
// lifetime, so the documents folder is <tmp>/Documents and no real user's file is touched.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const;
    QString documentsPath() const; // not created

private:
    struct Saved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    QTemporaryDir dir_;
    QList<Saved> saved_;
};

} // namespace testsupport
