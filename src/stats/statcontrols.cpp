/*
 * Builds a label, a drop-down list and a date box for the statistics windows, each owned by the
 * parent it is given.
 */
#include "statcontrols.h"

#include "frame/records/recordservices.h"
#include "platform/ui/datebox.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    // QObject does not check names for duplicates, so callers must keep them distinct under one
    // parent for findChild to be unambiguous.
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QComboBox *dropDownList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumWidth(120);
    return c;
}

DateBox *dateBox(QWidget *parent, const char *name)
{
    auto *d = new DateBox(pickDateInto, parent);
    d->setObjectName(QString::fromLatin1(name));
    // Room for a whole date in the statistics' banners.
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(u"0000-00-00"_s) + 16);
    return d;
}
