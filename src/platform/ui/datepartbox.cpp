/*
 * Builds the styled combo box as a child of `parent`, which deletes it, and leaves its list empty.
 */
#include "datepartbox.h"

#include <QComboBox>

QComboBox *datePartBox(QWidget *parent, const char *objectName)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    // Otherwise Enter would add the typed text to the caller's list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(12);
    QFont f = box->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    box->setFont(f);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    pal.setColor(QPalette::ButtonText, Qt::blue);
    box->setPalette(pal);
    return box;
}
