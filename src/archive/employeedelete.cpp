#include "employeedelete.h"

#include "employeelinks.h"

#include "frame/records/recordactions.h"
#include "platform/db/db.h"

namespace EmployeeDelete {

namespace {

// The statements of deleteLinked, inside the caller's transaction.
void deleteLinkedRows(Db &db, const QString &number)
{
    for (const QString &table : EmployeeDeleteTables)
        db.exec(QStringLiteral("delete from [%1] where [员工编号]=?").arg(table), {number}, QStringLiteral("delete the employee's rows"));
}

} // namespace

void deleteLinked(Db &db, const QString &number)
{
    Transaction tx(db);
    deleteLinkedRows(db, number);
    tx.commit();
}

void deleteCurrent(RecordSet &archive, const std::function<void()> &writeHistory)
{
    if (archive.isEmpty())
        return;
    RecordActions::allOrNothing(archive, [&] {
        archive.deleteCurrent();
        if (writeHistory)
            writeHistory();
    });
}

void deleteMarked(RecordSet &archive, const QList<RecordSet::Bookmark> &marks, const Progress &progress)
{
    const int total = static_cast<int>(marks.size());
    RecordActions::allOrNothing(archive, [&] {
        for (int i = 0; i < total; ++i) {
            if (progress)
                progress(i, total);
            if (!archive.gotoBookmark(marks.at(i)))
                continue;
            deleteLinkedRows(archive.db(), archive.value(QStringLiteral("编号")).toString());
            archive.deleteCurrent();
        }
    });
}

} // namespace EmployeeDelete
