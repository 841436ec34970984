#include "attendancemonths.h"

#include "frame/scope.h"
#include "platform/db/db.h"

#include <QStringList>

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

int setLocked(Db &db, const QString &month, bool locked)
{
    return db.exec(QStringLiteral("update [考勤管理] set [锁定]=%1 where [所属月份]=?").arg(db.dialect().boolLiteral(locked)),
                   {month}, locked ? QStringLiteral("lock the attendance month") : QStringLiteral("unlock the attendance month"));
}

} // namespace

QList<Listed> list(Db &db)
{
    // The lock is read as 0/1 or false/true with Null taken as unlocked, so
    // that the secondary order puts the locked line first on both engines.
    const Rows rows = db.query(QStringLiteral("select distinct [所属月份],coalesce([锁定],%1) as [锁定] from [考勤管理] "
                                              "order by [所属月份] desc,[锁定] desc")
                                   .arg(db.dialect().boolLiteral(false)),
                               {}, QStringLiteral("list the attendance months"));
    QList<Listed> out;
    out.reserve(rows.size());
    for (const QVariantList &row : rows.data)
        out.append({row.at(0).toString(), row.at(1).toBool()});
    return out;
}

QString statusText(bool locked)
{
    return locked ? QStringLiteral("锁定") : QStringLiteral("正常");
}

std::optional<int> create(Db &db, const QString &month, const QString &scope)
{
    QStringList into{QStringLiteral("[所属月份]")};
    QStringList from{QStringLiteral("?")};
    for (const auto &column : kIdentity) {
        into << QStringLiteral("[%1]").arg(QString::fromUtf8(column.sheet));
        from << QStringLiteral("[%1]").arg(QString::fromUtf8(column.archive));
    }
    for (int n = 1; n <= kItemColumns; ++n) {
        into << QStringLiteral("[考勤%1]").arg(n);
        from << QStringLiteral("0");
    }
    into << QStringLiteral("[锁定]");
    from << db.dialect().boolLiteral(false);

    Transaction tx(db);
    if (db.scalar(QStringLiteral("select count(*) from [考勤管理] where [所属月份]=?"), {month},
                  QStringLiteral("check whether the attendance month exists"))
            .toInt()
        > 0)
        return std::nullopt;
    const int written = db.exec(QStringLiteral("insert into [考勤管理] (%1) select %2 from [人事档案] where %3 order by [编号]")
                                    .arg(into.join(QLatin1Char(',')), from.join(QLatin1Char(',')), scopeCondition(scope)),
                                {month}, QStringLiteral("create the attendance month"));
    tx.commit();
    return written;
}

int remove(Db &db, const QString &month)
{
    return db.exec(QStringLiteral("delete from [考勤管理] where [所属月份]=?"), {month},
                   QStringLiteral("delete the attendance month"));
}

int lock(Db &db, const QString &month)
{
    return setLocked(db, month, true);
}

int unlock(Db &db, const QString &month)
{
    return setLocked(db, month, false);
}

} // namespace AttendanceMonths
