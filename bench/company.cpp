#include "company.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

void createCompany(const QString &file, int rows)
{
    auto db = Db::openSqlite(file, true);
    createDatabase(*db);
    const QStringList deps = {QStringLiteral("总公司\\销售部"), QStringLiteral("总公司\\生产部\\一车间"),
                              QStringLiteral("总公司\\生产部\\二车间"), QStringLiteral("总公司\\财务部")};
    const QStringList names = {QStringLiteral("张"), QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("赵"),
                               QStringLiteral("刘"), QStringLiteral("陈")};
    Transaction tx(*db);
    constexpr int batch = 50;
    for (int start = 0; start < rows; start += batch) {
        QStringList tuples;
        QVariantList binds;
        for (int i = start; i < std::min(rows, start + batch); ++i) {
            tuples << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)");
            binds << QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')) << names.at(i % names.size()) + QString::number(i)
                  << QStringLiteral("11010119800101%1").arg(i % 10000, 4, 10, QLatin1Char('0'))
                  << (i % 2 ? QStringLiteral("男") : QStringLiteral("女")) << 20 + i % 40
                  << QStringLiteral("%1-%2-%3").arg(1960 + i % 40).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                  << deps.at(i % deps.size()) << QStringLiteral("职员") << QStringLiteral("本科") << 3000.0 + (i % 500) * 10.5
                  << QStringLiteral("在职") << QStringLiteral("2020-01-01") << QStringLiteral("ZS");
        }
        db->exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[身份证号],[性别],[年龄],[出生日期],[所属部门],[职务],"
                                "[第一学历],[基本工资],[在职类别],[录入日期],[拼音]) values ")
                     + tuples.join(QLatin1Char(',')),
                 binds);
    }
    tx.commit();
}

QList<QVariantList> bareFetchArchive(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("select * from \"人事档案\" order by \"编号\""));
    const int n = q.record().count();
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        rows.append(std::move(row));
    }
    return rows;
}
