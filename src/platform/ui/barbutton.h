#pragma once

#include <QSize>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QBoxLayout;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QTreeWidget;
class QToolButton;
class QWidget;

// The size of the pictures on bar buttons.
inline constexpr int kBarIconSize = 24;

// A flat button of a window's button bar, its caption under its picture
// (the picture of the action its caption names: actionForCaption), added
// to the end of the bar's layout, but before the bar's closing button
// (关闭窗口, 退出, ...): that one ends every bar.
QToolButton *addBarButton(QWidget *bar, const QString &objectName, const QString &caption,
                          const QSize &minimum = QSize(63, 40));

// Drops `menu` down under `button` (a bar button, a push button).
void popupUnder(QWidget *button, QMenu *menu);
// A bar button that drops `menu` down when clicked.
QToolButton *addMenuButton(QWidget *bar, const QString &objectName, const QString &caption, QMenu *menu);

// A push button of a dialog, named for the window's tests and scripts; it
// never becomes the default button by taking the focus, so Enter keeps
// going to the button the dialog chose.
QPushButton *dialogButton(QWidget *parent, const char *objectName, const QString &caption, const QString &hint = {});

// A dialog's list with its buttons stacked at its right, the list taking
// the room.
QHBoxLayout *listWithButtons(QWidget *list, std::initializer_list<QWidget *> buttons);
// The closing buttons of a dialog, at the right of their row.
QHBoxLayout *closingButtons(std::initializer_list<QWidget *> buttons);

// The list of a query or batch dialog ("ListView1"): one row per condition
// or value, the last of `titles` the hidden column of its SQL; the other
// columns take `widths` in order (a negative width keeps Qt's). Read-only,
// one row selected at a time, "双击删除选中的行" as its hint.
QTreeWidget *conditionRowsList(QWidget *parent, const QStringList &titles, const QList<int> &widths);
