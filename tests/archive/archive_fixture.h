#pragma once

// A data module on the test database with an operator, the numbering row of
// [系统信息] in a known state, employees written straight into [人事档案] and
// the archive record set the record form edits.
#include "frame/frame_fixture.h"

#include "platform/db/recordset.h"

#include <memory>

class ArchiveTest : public DataModuleTest {
protected:
    void prepare() override;
    void TearDown() override;

    // Sets the numbering columns of the one row of [系统信息].
    void setNumbering(int width, qint64 counter, const QString &prefix, const QString &suffix = {});
    qint64 counter();
    // An employee with number, name and department.
    void insertEmployee(const QString &number, const QString &name, const QString &department = QStringLiteral("总公司\\生产部"));
    int employeeCount();
    // "select * from [人事档案] order by [编号]" (the archive grid's query, whole company).
    RecordSet &openArchive();
    // The history lines, "操作内容|结果" in the order written.
    QStringList history();

    std::unique_ptr<RecordSet> archive;
};
