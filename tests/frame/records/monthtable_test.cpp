// Locking and unlocking a month of the attendance and of the salary month
// table: every row of the month ends in the state, and only the rows not yet
// in it are written (a month locked or unlocked again writes no row), the
// other months and the other sets untouched.
#include "frame/records/monthtable.h"
#include "support/dbtest.h"
#include "support/updatelog.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace {

// One month table: its rows are told by "<group>|<month>|<employee>", the
// group left out where the table has none.
struct MonthTableCase {
    const char *table;
    const char *groupColumn; // empty: no group
    MonthTable months() const
    {
        const QString group = QString::fromUtf8(groupColumn);
        return group.isEmpty() ? MonthTable(QString::fromUtf8(table))
                               : MonthTable(QString::fromUtf8(table), group, u"生产人员"_s);
    }
};

const MonthTableCase kTables[] = {{"考勤管理", ""}, {"工资管理", "工资帐套"}};

class MonthLocks : public DbTest {
protected:
    void prepare() override
    {
        for (const MonthTableCase &t : kTables) {
            const QString table = QString::fromUtf8(t.table);
            const QVariant unset(QMetaType(QMetaType::Bool));
            // May and June: one row locked, one unlocked, one without a
            // lock value (unlocked); April locked; the other set's May unlocked.
            for (const char *month : {"2024-05", "2024-06"}) {
                insert(t, u"生产人员"_s, QString::fromLatin1(month), u"1001"_s, true);
                insert(t, u"生产人员"_s, QString::fromLatin1(month), u"1002"_s, false);
                insert(t, u"生产人员"_s, QString::fromLatin1(month), u"1003"_s, unset);
            }
            insert(t, u"生产人员"_s, u"2024-04"_s, u"1001"_s, true);
            if (*t.groupColumn)
                insert(t, u"管理人员"_s, u"2024-05"_s, u"1001"_s, false);
            logRowWrites(db(), table);
        }
    }
    void insert(const MonthTableCase &t, const QString &group, const QString &month, const QString &employee,
                const QVariant &locked)
    {
        const QString table = QString::fromUtf8(t.table);
        if (*t.groupColumn)
            db().exec(u"insert into [%1] ([%2],[所属月份],[员工编号],[锁定]) values (?,?,?,?)"_s.arg(
                          table, QString::fromUtf8(t.groupColumn)),
                      {group, month, employee, locked});
        else
            db().exec(u"insert into [%1] ([所属月份],[员工编号],[锁定]) values (?,?,?)"_s.arg(table),
                      {month, employee, locked});
    }
    QString label(const MonthTableCase &t, const QString &alias) const
    {
        const QString row = alias + u".[所属月份]||'|'||"_s + alias + u".[员工编号]"_s;
        return *t.groupColumn ? alias + u".["_s + QString::fromUtf8(t.groupColumn) + u"]||'|'||"_s + row : row;
    }
    QStringList listed(const QString &sql, const QVariantList &values = {})
    {
        QStringList out;
        for (const QVariantList &r : db().query(sql, values).data)
            out << r.first().toString();
        return out;
    }
    // The rows an UPDATE wrote since the last call, in order.
    QStringList written(const MonthTableCase &t)
    {
        const QString table = QString::fromUtf8(t.table);
        const QStringList rows = listed(u"select "_s + label(t, u"r"_s) + u" from [写入] w join [%1] r on r.[编号]=w.[编号] "
                                                                         "where w.[表]=? order by 1"_s.arg(table),
                                        {table});
        db().exec(u"delete from [写入]"_s);
        return rows;
    }
    // Every row with its lock: 锁定, 正常 or 空 (no value).
    QMap<QString, QString> states(const MonthTableCase &t)
    {
        const QString locked = db().dialect().boolLiteral(true);
        QMap<QString, QString> out;
        for (const QVariantList &r :
             db().query(u"select "_s + label(t, u"r"_s) + u",case when r.[锁定] is null then '空' when r.[锁定]="_s + locked
                        + u" then '锁定' else '正常' end from [%1] r"_s.arg(QString::fromUtf8(t.table)))
                 .data)
            out.insert(r.at(0).toString(), r.at(1).toString());
        return out;
    }
};
KORVAN_ENGINES(MonthLocks);

TEST_P(MonthLocks, OnlyTheRowsNotYetInTheStateAreWrittenAndTheMonthEndsInIt)
{
    const struct Step {
        const char *month;
        bool locked;
        QStringList written; // employees of the month's rows written
        QStringList monthRows;  // the month's rows afterwards
    } steps[] = {
        {"2024-05", true, {u"1002"_s, u"1003"_s}, {u"1001|锁定"_s, u"1002|锁定"_s, u"1003|锁定"_s}},
        {"2024-05", true, {}, {u"1001|锁定"_s, u"1002|锁定"_s, u"1003|锁定"_s}},
        {"2024-05", false, {u"1001"_s, u"1002"_s, u"1003"_s}, {u"1001|正常"_s, u"1002|正常"_s, u"1003|正常"_s}},
        {"2024-05", false, {}, {u"1001|正常"_s, u"1002|正常"_s, u"1003|正常"_s}},
        // A row without a lock value is unlocked already.
        {"2024-06", false, {u"1001"_s}, {u"1001|正常"_s, u"1002|正常"_s, u"1003|空"_s}},
        {"2024-06", false, {}, {u"1001|正常"_s, u"1002|正常"_s, u"1003|空"_s}},
        {"2024-06", true, {u"1001"_s, u"1002"_s, u"1003"_s}, {u"1001|锁定"_s, u"1002|锁定"_s, u"1003|锁定"_s}},
        {"2024-06", true, {}, {u"1001|锁定"_s, u"1002|锁定"_s, u"1003|锁定"_s}},
    };
    for (const MonthTableCase &t : kTables) {
        const MonthTable months = t.months();
        const QString prefix = *t.groupColumn ? u"生产人员|"_s : QString();
        QMap<QString, QString> expected = states(t);
        for (const Step &step : steps) {
            const QString month = QString::fromLatin1(step.month);
            const std::string what = std::string(t.table) + " " + step.month + (step.locked ? " lock" : " unlock");
            const int set = months.setLocked(db(), month, step.locked);
            QStringList writtenRows;
            for (const QString &employee : step.written)
                writtenRows << prefix + month + u"|"_s + employee;
            EXPECT_EQ(written(t), writtenRows) << what;
            EXPECT_EQ(set, step.written.size()) << what;
            EXPECT_EQ(months.isLocked(db(), month), step.locked) << what;
            // The month's rows in their new state, every other row as it was.
            for (const QString &row : step.monthRows)
                expected.insert(prefix + month + u"|"_s + row.section(u"|"_s, 0, 0), row.section(u"|"_s, 1));
            EXPECT_EQ(states(t), expected) << what;
        }
    }
}

} // namespace
