#pragma once

// Helpers of the dialog tests: widgets by objectName, typing, and acting on a
// modal dialog once its exec() has shown it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

template <typename W>
W *child(const QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs `act` on `dialog` as soon as it is visible (the caller then starts its
// exec()). When the dialog is still open after `act`, it is rejected so that
// a test never hangs, and `stillOpen` records that.
// `ready`, when given, must hold too before `act` runs.
inline void whenShown(QDialog *dialog, std::function<void()> act, bool *stillOpen = nullptr,
                      std::function<bool()> ready = {})
{
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        if ((ready && !ready()) || (!dialog->isVisible() && elapsed->elapsed() < 5000))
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
