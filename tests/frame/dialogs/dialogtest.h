#pragma once

// Helpers of the dialog tests: widgets by objectName, typing, and acting on a
// modal dialog once its exec() has shown it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "support/widgets.h"

#include <gtest/gtest.h>

#include <functional>


// The event loop level at which a dialog was last shown: exec() shows the
// dialog before its own loop runs, one level deeper.
class ShowLevelWatch : public QObject {
public:
    static ShowLevelWatch *of(QDialog *dialog)
    {
        const QString name = QStringLiteral("ShowLevelWatch");
        if (auto *w = dynamic_cast<ShowLevelWatch *>(dialog->findChild<QObject *>(name, Qt::FindDirectChildrenOnly)))
            return w;
        return new ShowLevelWatch(dialog, name);
    }
    // -1 until the dialog shows while watched.
    int level = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            level = QThread::currentThread()->loopLevel();
        return false;
    }

private:
    ShowLevelWatch(QDialog *dialog, const QString &name)
        : QObject(dialog)
    {
        setObjectName(name);
        dialog->installEventFilter(this);
    }
};

// Runs `act` on `dialog` as soon as it is visible (the caller then starts its
// exec()). When the dialog is still open after `act`, it is rejected so that
// a test never hangs, and `stillOpen` records that.
// `ready`, when given, must hold too before `act` runs.
// A modal dialog is acted on only from its own event loop: a dialog whose
// showing processes events (a wait window over a query) would otherwise be
// closed before exec() starts its loop, which then never ends.
// The wait ends with the dialog or after a minute: a loaded machine (the
// suites run in parallel against one server) may take seconds before the
// dialog shows.
inline void whenShown(QDialog *dialog, std::function<void()> act, bool *stillOpen = nullptr,
                      std::function<bool()> ready = {})
{
    auto *timer = new QTimer(dialog);
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    ShowLevelWatch *watch = ShowLevelWatch::of(dialog);
    QObject::connect(timer, &QTimer::timeout, [=] {
        const bool inItsLoop = !dialog->isModal() || QThread::currentThread()->loopLevel() > watch->level;
        const bool showing = dialog->isVisible() && inItsLoop;
        if ((ready && !ready()) || (!showing && elapsed->elapsed() < 60000))
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog->isVisible())
            act();
        if (stillOpen)
            *stillOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    timer->start(10);
}

// Types any text, one key per character (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types into a line edit as the operator does, replacing what it shows (an
// empty text clears it with Backspace).
inline void typeInto(QLineEdit *line, const QString &text)
{
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    else
        typeText(line, text);
}

// Shows a dialog without a modal loop and waits until it is active.
inline void showActive(QDialog *dialog)
{
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
}
