#pragma once

// Driving the query windows offscreen through their widgets.
#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

template <typename W>
W *child(QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void click(QWidget *window, const char *name)
{
    if (auto *b = child<QAbstractButton>(window, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Picks an item of a drop-down list as the operator does.
inline void pick(QWidget *window, const char *name, const QString &text)
{
    QComboBox *c = child<QComboBox>(window, name);
    if (!c)
        return;
    const int index = c->findText(text);
    ASSERT_GE(index, 0) << name << ": " << text.toStdString();
    c->setCurrentIndex(index);
    Q_EMIT c->activated(index);
}

inline void showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}
