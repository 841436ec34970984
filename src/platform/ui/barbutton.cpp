/*
 * Builds the buttons, button rows and condition lists that windows and dialogs share. addBarButton
 * derives the picture from the caption, puts the button into the bar's layout and marks a closing
 * button with a dynamic property, which later calls look for to place new buttons ahead of it.
 * addMenuButton builds on it and opens its menu through popupUnder. The two row helpers return
 * layouts without a parent, which the caller has to install.
 */
#include "barbutton.h"

#include "actionicons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Set on the button that closes its bar's window.
constexpr char kClosesBar[] = "korvanClosesBar";

// Where the bar's closing button stands in `row`; -1 without one.
int closingButtonAt(const QBoxLayout *row)
{
    for (int i = 0; i < row->count(); ++i) {
        // Spacers and nested layouts are items without a widget, hence the null test before the
        // property is read.
        const QWidget *w = row->itemAt(i)->widget();
        if (w && w->property(kClosesBar).toBool())
            return i;
    }
    return -1;
}

} // namespace

QToolButton *addBarButton(QWidget *bar, const QString &objectName, const QString &caption, const QSize &minimum)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(minimum);
    // A bar built from descriptions gives the described action's picture
    // afterwards; a bar built by hand keeps the one its caption names.
    button->setIconSize(QSize(kBarIconSize, kBarIconSize));
    const ActionKind kind = actionForCaption(caption);
    setActionIcon(button, kind);
    // 关闭窗口 ends every bar: a button added after it goes before it.
    auto *row = qobject_cast<QBoxLayout *>(bar->layout());
    // In a row of three items with the closing button last, closeAt is 2: the new button takes
    // place 2 and the closing one moves to 3. A closing button skips the search and goes to the
    // end, as does any button when the layout is not a box layout. The bar must have its layout
    // before the first call.
    const int closeAt = row && kind != ActionKind::Close ? closingButtonAt(row) : -1;
    if (closeAt >= 0)
        row->insertWidget(closeAt, button);
    else
        bar->layout()->addWidget(button);
    if (kind == ActionKind::Close)
        button->setProperty(kClosesBar, true);
    return button;
}

void popupUnder(QWidget *button, QMenu *menu)
{
    // The point (0, height) is the button's lower left corner, turned into the screen coordinates
    // popup expects. popup returns at once and does not wait for a choice.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

QToolButton *addMenuButton(QWidget *bar, const QString &objectName, const QString &caption, QMenu *menu)
{
    QToolButton *button = addBarButton(bar, objectName, caption);
    // With the menu as context object, the connection ends when the menu is destroyed, so the
    // lambda cannot run with a dangling menu.
    QObject::connect(button, &QToolButton::clicked, menu, [button, menu] { popupUnder(button, menu); });
    return button;
}

QPushButton *dialogButton(QWidget *parent, const char *objectName, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout *listWithButtons(QWidget *list, std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addWidget(list, 1);
    auto *stack = new QVBoxLayout;
    for (QWidget *b : buttons)
        stack->addWidget(b);
    // Takes up the spare height below the buttons, which keeps them together at the top.
    stack->addStretch();
    row->addLayout(stack);
    return row;
}

QHBoxLayout *closingButtons(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

QTreeWidget *conditionRowsList(QWidget *parent, const QStringList &titles, const QList<int> &widths)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(u"ListView1"_s);
    list->setHeaderLabels(titles);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setToolTip(u"双击删除选中的行"_s);
    for (int c = 0; c < widths.size(); ++c) {
        if (widths.at(c) >= 0)
            list->setColumnWidth(c, widths.at(c));
    }
    // Must follow setHeaderLabels, which creates the columns: three titles give columns 0 to 2,
    // and column 2 is hidden. Its text can still be read from the rows.
    list->setColumnHidden(static_cast<int>(titles.size()) - 1, true); // the SQL, never shown
    return list;
}
