#include "employeedelete.h"

#include "employeelinks.h"

#include "frame/records/recordactions.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace EmployeeDelete {

namespace {

// Numbers bound in one IN list: a long batch takes few statements, so few
// round trips to the server. The local file has no network to cross, and its
// driver's work grows with the square of the values bound to one statement,
// so it takes fewer at a time.
qsizetype numbersPerStatement(const Db &db)
{
    return db.engine() == Engine::Postgres ? 1000 : 200;
}

// The statements of deleteLinked for the employees of `numbers`, inside the
// caller's transaction: table after table in their order, each with a
// statement per slice of the numbers.
void deleteLinkedRows(Db &db, const QStringList &numbers)
{
    const qsizetype slice = numbersPerStatement(db);
    for (const QString &table : EmployeeDeleteTables) {
        for (qsizetype from = 0; from < numbers.size(); from += slice) {
            const QStringList part = numbers.mid(from, slice);
            db.exec(u"delete from [%1] where [员工编号] in (%2)"_s.arg(table, sqlPlaceholders(part.size())),
                    QVariantList(part.cbegin(), part.cend()), u"delete the employees' rows"_s);
        }
    }
}

} // namespace

void deleteLinked(Db &db, const QString &number)
{
    Transaction tx(db);
    deleteLinkedRows(db, {number});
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
        // The marked employees still in the list, each once, in the order of the marks.
        QList<RecordSet::Bookmark> rows;
        QStringList numbers;
        QSet<RecordSet::Bookmark> seen;
        const int numberColumn = archive.fieldIndex(u"编号"_s);
        for (int i = 0; i < total; ++i) {
            if (progress)
                progress(i, total);
            const RecordSet::Bookmark mark = marks.at(i);
            const int row = archive.rowOf(mark);
            if (row < 0 || seen.contains(mark))
                continue;
            seen.insert(mark);
            rows << mark;
            numbers << archive.valueAt(row, numberColumn).toString();
        }
        // Every employee's linked rows go before the employee rows.
        deleteLinkedRows(archive.db(), numbers);
        archive.deleteRows(rows);
    });
}

} // namespace EmployeeDelete
