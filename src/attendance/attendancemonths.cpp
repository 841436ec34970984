/*
 * Manages the months of [考勤管理], where a month exists only as the rows that carry its key. Listing,
 * deleting and locking are handed to one shared MonthTable, while creation builds its own
 * insert-select from [人事档案] within a single transaction. The column lists of that insert come from
 * the identity pairs and the sixty numbered item columns.
 */
#include "attendancemonths.h"

#include "sheetruns.h"

#include "frame/scope.h"
#include "platform/db/db.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace AttendanceMonths {

namespace {

// The identity columns a month's row copies from the employee's archive row:
// [考勤管理] column and [人事档案] column.
const struct {
    const char *sheet;
    const char *archive;
} kIdentity[] = {{"员工编号", "编号"}, {"员工姓名", "姓名"}, {"所属部门", "所属部门"}, {"职务", "职务"},
                 {"职称", "职称"},     {"工种", "工种"},     {"等级", "等级"},         {"身份证号", "身份证号"}};

constexpr int kItemColumns = 60;

} // namespace

const MonthTable &table()
{
    static const MonthTable months(u"考勤管理"_s);
    return months;
}

QList<Listed> list(Db &db)
{
    return table().list(db);
}

std::optional<int> create(Db &db, const QString &month, const QString &scope, QString *passedBy)
{
    // The insert pairs both lists by position, so each column added to one needs its value in the
    // other. The one ? in front takes the month, the only bound value.
    QStringList into{u"[所属月份]"_s};
    QStringList from{u"?"_s};
    for (const auto &column : kIdentity) {
        into << u"[%1]"_s.arg(QString::fromUtf8(column.sheet));
        from << u"[%1]"_s.arg(QString::fromUtf8(column.archive));
    }
    for (int n = 1; n <= kItemColumns; ++n) {
        into << u"[考勤%1]"_s.arg(n);
        from << u"0"_s;
    }
    into << u"[锁定]"_s;
    from << db.dialect().boolLiteral(false);

    // Order matters: the month is serialized before it is looked up, and the employees are held
    // before the insert reads them. An existing month leaves here without a commit.
    Transaction tx(db);
    table().serialize(db, month);
    if (table().exists(db, month))
        return std::nullopt;
    holdEmployeesInScope(db, scope);
    const int written = db.exec(u"insert into [考勤管理] (%1) select %2 from [人事档案] where %3 order by [编号]"_s
                                    .arg(into.join(QLatin1Char(',')), from.join(QLatin1Char(',')), scopeCondition(scope)),
                                {month}, u"create the attendance month"_s);
    // Runs after the insert, so the new rows count as present; false, true stands for no removal,
    // only adding.
    if (passedBy)
        *passedBy = AttendanceSheet::refreshPassedBy(db, month, scope, false, true);
    tx.commit();
    return written;
}

int remove(Db &db, const QString &month)
{
    return table().remove(db, month);
}

int lock(Db &db, const QString &month)
{
    return table().setLocked(db, month, true);
}

int unlock(Db &db, const QString &month)
{
    return table().setLocked(db, month, false);
}

} // namespace AttendanceMonths
