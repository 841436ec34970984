/*
 * Puts the test database into a known state and lets the archive tests write and read it by plain
 * SQL. prepare() sets the operator, the rights, the numbering and two departments before a test
 * starts. The record set of openArchive() works on the data module's connection, so TearDown()
 * drops it before the base class tears down.
 */
#include "archive_fixture.h"

using namespace Qt::StringLiterals;

void ArchiveTest::prepare()
{
    dm.op.oprName = u"admin"_s;
    dm.op.depRight = u"总公司"_s;
    grantAllRights();
    dm.rootDep = u"总公司"_s;
    dm.companyName = u"总公司"_s;
    setNumbering(6, 1, QString());
    // The departments the employees of these tests are saved under.
    insertDepartmentPaths(db(), {u"总公司\\生产部"_s, u"总公司\\销售部"_s});
}

void ArchiveTest::TearDown()
{
    archive.reset();
    DataModuleTest::TearDown();
}

void ArchiveTest::setNumbering(int width, qint64 value, const QString &prefix, const QString &suffix)
{
    db().exec(u"update [系统信息] set [编号宽度]=?,[编号值]=?,[前置字符]=?,[后置字符]=?"_s,
              {width, value, prefix, suffix});
}

qint64 ArchiveTest::counter()
{
    return db().scalar(u"select [编号值] from [系统信息]"_s).toLongLong();
}

void ArchiveTest::insertEmployee(const QString &number, const QString &name, const QString &department)
{
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"_s, {number, name, department});
}

int ArchiveTest::employeeCount()
{
    return db().scalar(u"select count(*) from [人事档案]"_s).toInt();
}

// Opening again destroys the record set of the earlier call, and a reference kept from that call
// dangles.
RecordSet &ArchiveTest::openArchive()
{
    // On the data module's connection, as the archive window opens it.
    archive = std::make_unique<RecordSet>(dm.db());
    archive->open(u"select * from [人事档案] order by [编号]"_s);
    return *archive;
}

QStringList ArchiveTest::history()
{
    QStringList out;
    const Rows rows = db().query(u"select [操作内容],[结果] from [历史记录] order by [sid]"_s);
    for (const QVariantList &r : rows.data)
        out << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString();
    return out;
}
