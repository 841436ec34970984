#pragma once

// Finding a window's widgets by objectName and clicking its buttons as the
// operator does. A missing widget fails the test by name instead of crashing it.
#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

template <typename W>
W *child(const QWidget *window, const char *name)
{
    W *w = window ? window->findChild<W *>(QString::fromUtf8(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Clicks the button `name` of `window` (a push, tool, check or radio button).
inline void click(const QWidget *window, const char *name)
{
    if (auto *button = child<QAbstractButton>(window, name))
        button->click();
}
