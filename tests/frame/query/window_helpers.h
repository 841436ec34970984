#pragma once

// Driving the query windows offscreen through their widgets.
#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/widgets.h"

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
