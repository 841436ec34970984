#include "barbutton.h"

#include <QLayout>
#include <QToolButton>

QToolButton *addBarButton(QWidget *bar, const QString &objectName, const QString &caption, const QSize &minimum)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(minimum);
    bar->layout()->addWidget(button);
    return button;
}
