#include "messageboxdialogs.h"

#include "scankeeper.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Kept free on every side of the box, so its frame never touches the screen's edge.
constexpr int screenMargin = 4;
// Where word wrap may break a word that is wider than the line: it is drawn as nothing.
constexpr QChar breakMark(u'\u200B');

// Texts are composed with "\r\n" between lines, which Qt would not break on.
QString displayText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Word wrap only breaks where a line may break: a run wider than the line (a label of 40 digits, a URL)
// would be cut at the box's edge. Such runs get a break mark between each of their characters; the rest
// of the text is left to wrap between its words.
QString breakLongRuns(const QString& text, const QFontMetrics& metrics, int width) {
    QString out;
    out.reserve(text.size());
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = lines.toNextBoundary(); end != -1; start = end, end = lines.toNextBoundary()) {
        const QString run = text.mid(start, end - start);
        if (metrics.horizontalAdvance(run.trimmed()) <= width) {
            out += run;
            continue;
        }
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
        qsizetype from = 0;
        for (qsizetype to = characters.toNextBoundary(); to != -1; to = characters.toNextBoundary()) {
            if (from > 0)
                out += breakMark;
            out += run.mid(from, to - from);
            from = to;
        }
    }
    return out;
}

// The window manager's frame is known only once a window is on the screen: the box takes that of its
// owner, or of any other window shown, as its own.
QMargins frameEstimate(const QWidget* owner) {
    const auto frameOf = [](const QWidget* window) {
        return window != nullptr && window->isVisible() && window->windowHandle() != nullptr
                   ? window->windowHandle()->frameMargins()
                   : QMargins();
    };
    if (const QMargins frame = frameOf(owner); !frame.isNull())
        return frame;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (const QMargins frame = frameOf(window); !frame.isNull())
            return frame;
    }
    return {};
}

// A QMessageBox that fits the screen it is shown on: its text wraps within the screen's width, long
// words included, and scrolls when it is taller than the screen, so the buttons always stay on it.
// QMessageBox's own label keeps the text (text(), copying) but stays hidden: it can neither break a
// long word nor scroll. The text is shown by a label of ours in a scroll area, in the same place.
class ScreenBox : public QMessageBox {
public:
    ScreenBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons, QWidget* owner)
        : QMessageBox(icon, caption, text, buttons, owner)
        , text_(text)
        , shown_(new QLabel)
        , scroll_(new QScrollArea(this)) {
        // Server texts may hold "<": never let them be taken for markup.
        setTextFormat(Qt::PlainText);
        shown_->setTextFormat(Qt::PlainText);
        shown_->setWordWrap(true);
        shown_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shown_->setText(text);
        // Read aloud without the break marks.
        shown_->setAccessibleName(text);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidgetResizable(true);
        scroll_->setWidget(shown_);
        placeText();
    }

protected:
    bool event(QEvent* e) override {
        // QMessageBox would size itself again on every layout request, undoing fit().
        if (e->type() == QEvent::LayoutRequest)
            return QDialog::event(e);
        return QMessageBox::event(e);
    }

    void changeEvent(QEvent* e) override {
        QMessageBox::changeEvent(e);
        // A new style makes QMessageBox build its layout again, without the scroll area.
        if (e->type() == QEvent::StyleChange)
            placeText();
    }

    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        fit();
    }

    // Reads the scanner made while the box was open go to the screen under it as soon as it is answered.
    void hideEvent(QHideEvent* e) override {
        QMessageBox::hideEvent(e);
        ScanKeeper::release(this);
    }

private:
    void placeText() {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* own = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (grid == nullptr || own == nullptr || grid->indexOf(scroll_) >= 0)
            return;
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(own), &row, &column, &rows, &columns);
        own->hide();
        grid->addWidget(scroll_, row, column, rows, columns);
    }

    void fit() {
        QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        const QRect screen = (owner != nullptr ? owner->screen() : this->screen())->availableGeometry();
        const QMargins frame = frameEstimate(owner);
        const QMargins margin(screenMargin, screenMargin, screenMargin, screenMargin);
        const QSize room = screen.marginsRemoved(margin + frame).size();

        // What the icon, the indent and the margins take beside the text: the box's width with the text
        // set wider than anything else in it, less the text's width.
        scroll_->setFixedWidth(room.width());
        const int besideText = layout()->totalMinimumSize().width() - room.width();
        const int widest = std::max(1, room.width() - besideText);

        // As wide as the text's longest line and the caption need, within the screen.
        shown_->ensurePolished();
        const QFontMetrics metrics = shown_->fontMetrics();
        const QRect unwrapped(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int lineWidth = metrics.boundingRect(unwrapped, Qt::TextExpandTabs, text_).width();
        const int captionWidth =
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle()) + 50;
        const int width = std::min(widest, std::max(lineWidth, captionWidth - besideText));

        shown_->setText(breakLongRuns(text_, metrics, width));
        const int height = shown_->heightForWidth(width);
        scroll_->setFixedSize(width, height);
        const int excess = layout()->totalMinimumSize().height() - room.height();
        // Decided here, not left to the scroll area: a scroll bar it showed while the box was still being
        // sized would narrow the text, which would then wrap taller and keep the bar.
        scroll_->setVerticalScrollBarPolicy(excess > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        if (excess > 0) {
            // Too tall: the text scrolls, beside a scroll bar that narrows it.
            const int bar =
                style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_->verticalScrollBar());
            shown_->setText(breakLongRuns(text_, metrics, width - bar));
            scroll_->setFixedHeight(std::max(metrics.lineSpacing(), height - excess));
        }
        setFixedSize(layout()->totalMinimumSize());

        // Over its owner (or the middle of the screen), moved in wherever it would stick out.
        QRect outer(QPoint(), size().grownBy(frame));
        outer.moveCenter((owner != nullptr ? owner->frameGeometry() : screen).center());
        const QRect allowed = screen.marginsRemoved(margin);
        outer.moveLeft(std::max(allowed.left(), std::min(outer.left(), allowed.right() + 1 - outer.width())));
        outer.moveTop(std::max(allowed.top(), std::min(outer.top(), allowed.bottom() + 1 - outer.height())));
        // Placed by its inside: Qt does not know the frame of a window not yet on the screen, and would
        // take a position given with the frame for that of the inside.
        setGeometry(outer.marginsRemoved(frame));
    }

    QString text_;
    QLabel* shown_;
    QScrollArea* scroll_;
};

int showBox(QMessageBox::Icon icon, QWidget* owner, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    ScreenBox box(icon, caption, displayText(text), buttons,
                  owner != nullptr ? owner : QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    ScanKeeper::guard(&box);
    const int answer = box.exec();
    ScanKeeper::release(&box);
    return answer;
}

} // namespace

MessageBoxDialogs::MessageBoxDialogs() {
    ScanKeeper::install();
}

void MessageBoxDialogs::message(const QString& text) {
    showBox(QMessageBox::NoIcon, nullptr, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void MessageBoxDialogs::warning(const QString& text) {
    showBox(QMessageBox::Warning, nullptr, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void MessageBoxDialogs::information(QWidget* owner, const QString& caption, const QString& text) {
    showBox(QMessageBox::Information, owner, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::question(const QString& caption, const QString& text) {
    // A question changes or ends something: Enter alone answers No.
    return showBox(QMessageBox::Information, nullptr, caption, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

} // namespace platform
