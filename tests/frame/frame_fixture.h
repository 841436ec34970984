#pragma once

// Helpers of the login and tree tests: a program folder of their own and
// operators and departments written straight into the database.
#include "frame/dm.h"
#include "frame/rightcolumns.h"

#include "platform/db/db.h"
#include "support/dbtest.h"
#include "platform/text/apppaths.h"
#include "platform/text/clock.h"

#include <QDir>
#include <QTemporaryDir>

// A temporary program folder (down/, report/ ...) for the life of a test.
class TempProgramFolder {
public:
    TempProgramFolder() { AppPaths::setProgramFolder(m_dir.path()); }
    ~TempProgramFolder() { AppPaths::resetProgramFolder(); }
    TempProgramFolder(const TempProgramFolder &) = delete;
    TempProgramFolder &operator=(const TempProgramFolder &) = delete;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    void makeFolder(const QString &relative) const { QDir(m_dir.path()).mkpath(relative); }

private:
    QTemporaryDir m_dir;
};

// Fixes Clock for the life of a test.
class FixedClock {
public:
    explicit FixedClock(const QDateTime &at) { Clock::setFixed(at); }
    ~FixedClock() { Clock::reset(); }
};

// An operator with no rights besides those set afterwards.
void insertOperator(Db &db, const QString &name, const QString &password, const QVariant &scope,
                    const QVariant &firstDep);
// Sets one right column of an operator.
void setRight(Db &db, const QString &name, const QString &column, const QVariant &value);

// Adds a department under `parentId` and returns its [ID].
int insertDepartment(Db &db, int parentId, const QString &name, const QVariant &order);
// [ID] of the seeded root department 总公司.
int rootDepartmentId(Db &db);
// Adds the departments of each path ("总公司\生产部\一组") that [部门设置]
// lacks, each under the one before it.
void insertDepartmentPaths(Db &db, const QStringList &paths);

// The cells of a sheet whose used range a stray cell of blanks stretches:
// `rows`, then empty rows down to row `lastRow`, which holds only blanks in
// `column` (1-based).
QList<QStringList> withFarBlankCell(QList<QStringList> rows, int lastRow, int column);

// A database test whose data module works on the test's database; `prepare`
// adds what a suite needs once the database is there.
class DataModuleTest : public DbTest {
protected:
    // The test's operator prints and exports (打印导出) unless a test takes
    // the right away: the windows' prints and exports ask it.
    DataModuleTest() { dm.op.rightPrint = true; }
    void attach() override { dm.use(db()); }

    // admin, signed in with the scope 总公司\生产部 of the company 总公司.
    void signInToProduction()
    {
        dm.op.oprName = QStringLiteral("admin");
        dm.op.depRight = QStringLiteral("总公司\\生产部");
        dm.op.firstDep = QStringLiteral("生产部");
        dm.rootDep = QStringLiteral("总公司");
        dm.companyName = QStringLiteral("总公司");
    }
    // Every right of the operator, as an administrator holds them.
    void grantAllRights()
    {
        for (const RightColumn *right : rightsInLoadOrder())
            dm.op.*(right->flag) = true;
    }

    TDataModule1 dm;
};
