/*
 * Gives the record windows one shared set of dialog calls, and fills a date box through it; an
 * unwired or cancelled date call leaves the box alone.
 */
#include "recordservices.h"

#include "platform/ui/prompt.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

RecordServices &RecordServices::current()
{
    static RecordServices services;
    return services;
}

void pickDateInto(QLineEdit *box)
{
    const auto &pick = RecordServices::current().pickDate;
    if (!pick)
        return;
    const QString current = box->text().trimmed();
    if (const auto date = pick(current.isEmpty() ? QVariant() : QVariant(current)))
        box->setText(*date);
}
