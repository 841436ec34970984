#pragma once

// Finding a window's widgets by objectName and clicking its buttons, menu
// commands and list rows as the operator does. A missing widget fails the
// test by name instead of crashing it.
#include <QAbstractButton>
#include <QAction>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

template <typename W>
W *child(const QWidget *window, const char *name)
{
    W *w = window ? window->findChild<W *>(QString::fromUtf8(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Clicks the button `name` of `window` (a push, tool, check or radio button),
// or triggers its menu command `name`. A disabled one does nothing, as under
// the mouse.
inline void click(const QWidget *window, const char *name)
{
    const QString objectName = QString::fromUtf8(name);
    if (auto *button = window ? window->findChild<QAbstractButton *>(objectName) : nullptr)
        button->click();
    else if (auto *action = window ? window->findChild<QAction *>(objectName) : nullptr)
        action->trigger();
    else
        ADD_FAILURE() << "no button or menu command " << name;
}

// A click on the row `item` of `list`: the row becomes current and the list
// reports the click. With `item` null the current row stays as it is (the
// test may have cleared it), as when a click hits no row.
inline void clickListRow(QTreeWidget *list, QTreeWidgetItem *item)
{
    ASSERT_NE(list, nullptr);
    if (item)
        list->setCurrentItem(item);
    Q_EMIT list->itemClicked(item, 0);
}

// A double-click on the row `item` of `list`, reported the same way.
inline void doubleClickListRow(QTreeWidget *list, QTreeWidgetItem *item)
{
    ASSERT_NE(list, nullptr);
    if (item)
        list->setCurrentItem(item);
    Q_EMIT list->itemDoubleClicked(item, 0);
}
