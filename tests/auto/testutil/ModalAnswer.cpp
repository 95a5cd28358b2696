/*
 * Polls with timers for a modal window and acts on it, because a call that runs a modal loop does
 * not return until the window is done. An answer must therefore be set up before the code that
 * opens the window; the modal loop then delivers the timer's ticks. Most helpers hand their action
 * to WhenModal, while AnswerEveryMessageBox keeps a repeating timer of its own. What a box showed
 * is written later through a reference, so the caller's object must outlive the timer.
 */
#include "testutil/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

QObject &pendingAnswers()
{
    // The timers' common parent is made on first use, so the application object must exist by
    // then.
    static QObject *owner = new QObject(qApp);
    return *owner;
}

void record(SeenMessage &seen, QMessageBox *box)
{
    seen.shown = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons.clear();
    for (QAbstractButton *button : box->buttons())
        seen.buttons << button->text().remove(u'&');
}

} // namespace

void CancelPendingAnswers()
{
    qDeleteAll(pendingAnswers().findChildren<QTimer *>(Qt::FindDirectChildrenOnly));
}

void WhenModal(std::function<bool(QWidget *)> match, std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer(&pendingAnswers());
    const QDeadlineTimer deadline(5000);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && match(modal)) {
            // The timer is stopped before the answer runs, or it could fire again in an event loop
            // that the answer enters. It is deleted later, not at once, because this lambda and
            // the functions it captured belong to the timer's connection.
            timer->deleteLater();
            timer->stop();
            answer(modal);
        } else if (deadline.hasExpired()) {
            // If no modal window is open at the deadline, the wait ends without failing the test.
            timer->deleteLater();
            timer->stop();
            if (modal) {
                QTest::qFail(qPrintable(QStringLiteral("unexpected modal window \"%1\"").arg(modal->windowTitle())),
                             __FILE__, __LINE__);
                modal->close();
            }
        }
    });
    timer->start();
}

QAbstractButton *ButtonWithText(QWidget *w, const QString &text)
{
    for (QAbstractButton *button : w->findChildren<QAbstractButton *>())
        if (button->text().remove(u'&') == text && button->isVisible())
            return button;
    return nullptr;
}

void AnswerMessageBox(SeenMessage &seen, const QString &buttonText)
{
    WhenModal(ModalOf<QMessageBox>(), [&seen, buttonText](QWidget *w) {
        auto *box = static_cast<QMessageBox *>(w);
        record(seen, box);
        if (QAbstractButton *button = ButtonWithText(box, buttonText))
            button->click();
        else
            box->close();
    });
}

void AnswerMessageBoxWithKey(SeenMessage &seen, Qt::Key key)
{
    WhenModal(ModalOf<QMessageBox>(), [&seen, key](QWidget *w) {
        auto *box = static_cast<QMessageBox *>(w);
        record(seen, box);
        QTest::keyClick(box, key);
    });
}

void AnswerEveryMessageBox(QList<SeenMessage> &seen, const QString &title)
{
    auto *timer = new QTimer(&pendingAnswers());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [&seen, title] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Other windows are left for other answers; there is no deadline, so the timer keeps
        // polling.
        if (!box || box->windowTitle() != title || !box->isVisible())
            return;
        // Recorded before the click, which can end the box.
        record(seen.emplace_back(), box);
        box->buttons().first()->click();
    });
    timer->start();
}

void AnswerFileDialog(const QString &name)
{
    WhenModal(ModalOf<QFileDialog>(), [name](QWidget *w) {
        // Qt's own file dialog gives its name field this object name. A dialog without it is
        // closed, so that its modal loop ends.
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            w->close();
            return;
        }
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}
