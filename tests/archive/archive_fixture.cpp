#include "archive_fixture.h"

void ArchiveTest::prepare()
{
    dm.op.oprName = QStringLiteral("admin");
    dm.op.depRight = QStringLiteral("总公司");
    dm.rootDep = QStringLiteral("总公司");
    dm.companyName = QStringLiteral("总公司");
    setNumbering(6, 1, QString());
    // The departments the employees of these tests are saved under.
    insertDepartmentPaths(db(), {QStringLiteral("总公司\\生产部"), QStringLiteral("总公司\\销售部")});
}

void ArchiveTest::TearDown()
{
    archive.reset();
    DataModuleTest::TearDown();
}

void ArchiveTest::setNumbering(int width, qint64 value, const QString &prefix, const QString &suffix)
{
    db().exec(QStringLiteral("update [系统信息] set [编号宽度]=?,[编号值]=?,[前置字符]=?,[后置字符]=?"),
              {width, value, prefix, suffix});
}

qint64 ArchiveTest::counter()
{
    return db().scalar(QStringLiteral("select [编号值] from [系统信息]")).toLongLong();
}

void ArchiveTest::insertEmployee(const QString &number, const QString &name, const QString &department)
{
    db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"), {number, name, department});
}

int ArchiveTest::employeeCount()
{
    return db().scalar(QStringLiteral("select count(*) from [人事档案]")).toInt();
}

RecordSet &ArchiveTest::openArchive()
{
    archive = std::make_unique<RecordSet>(db());
    archive->open(QStringLiteral("select * from [人事档案] order by [编号]"));
    return *archive;
}

QStringList ArchiveTest::history()
{
    QStringList out;
    const Rows rows = db().query(QStringLiteral("select [操作内容],[结果] from [历史记录] order by [sid]"));
    for (const QVariantList &r : rows.data)
        out << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString();
    return out;
}
