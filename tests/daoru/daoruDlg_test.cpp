// The import window as the archive opens it: from the archive grid's
// 导入数据 and from the archive navigator, and as the attendance and salary
// sheets' 导入数据 open it, with a workbook written here.
#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "frame/daoru/daoruDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// Writes the cells as texts into the first sheet of a new .xlsx file.
void writeWorkbook(const QString &path, const QList<QStringList> &rows)
{
    // The path goes through QFile::encodeName because libxlsxwriter takes a plain char path. An
    // ASSERT in this helper ends only the helper, not the calling test.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    ASSERT_NE(book, nullptr);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    // The row and column indexes become the cell position, so an empty string leaves a gap without
    // shifting the cells after it. Numbers go in as text too: "30" is a string cell.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isEmpty())
                worksheet_write_string(sheet, r, c, rows.at(r).at(c).toUtf8().constData(), nullptr);
    // libxlsxwriter puts the file together on close, so nothing can read the workbook before this
    // succeeds.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// Fixture for the import window. It starts with one archived employee, 1001, and a workbook
// bringing 2001 and 2002. A test queues its answers in `script`, drives the window from inside
// whenShown, and then checks the messages and the database.
class DaoRuWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // The workbooks name departments without the leading 总公司, for example 生产部\一车间; the tests
        // expect the full path to be stored.
        insertDepartmentPaths(db(), {u"总公司\\生产部\\一车间"_s});
        // This is the single row behind the later checks that the archive count is still 1 after a
        // refused or declined import.
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1001','李四','总公司\\生产部')"_s);
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
        file = folder.path(u"员工.xlsx"_s);
        // The spaces around 2001 and 张三 are deliberate: the import must trim them, as the first
        // test looks the employee up by '2001' and expects 张三 exactly.
        writeWorkbook(file, {{u"编号"_s, u"姓名"_s, u"所属部门"_s},
                             {u" 2001 "_s, u" 张三 "_s, u"生产部\\一车间"_s},
                             {u"2002"_s, u"王五"_s, u"生产部"_s}});
    }
    void TearDown() override
    {
        // The registry was built on `dm`, so the windows go before the base class tears its part
        // down.
        windows.reset();
        DataModuleTest::TearDown();
    }
    // Tests prepare this window and then let a button or navigator entry open it, so they depend
    // on the registry handing out the same instance.
    TfrmDaoRu *dialog() { return windows->as<TfrmDaoRu>(u"TfrmDaoRu"_s); }
    // Skips the test when the workbook written here cannot be read back.
    bool workbookReadable()
    {
        QString error;
        return WorkbookReader::open(file, &error).has_value();
    }
    // Opens the workbook and imports it in the shown dialog.
    void openAndImport(TfrmDaoRu *d)
    {
        // Answers are queued before the click that needs them, as the prompt appears while the
        // click is still being handled. Button1 uses up the path, BitBtn1 the Yes.
        script.answerText(file);
        child<QPushButton>(d, "Button1")->click();
        script.answer(Prompt::Answer::Yes);
        child<QPushButton>(d, "BitBtn1")->click();
    }

    TempProgramFolder folder;
    QString file;
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
};
KORVAN_ENGINES(DaoRuWindow);

TEST_P(DaoRuWindow, TheArchiveGridImportsAndShowsTheImportedEmployees)
{
    ASSERT_TRUE(workbookReadable());
    auto *grid = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
    grid->show();
    ASSERT_EQ(grid->ADOQuery1().recordCount(), 1);
    TfrmDaoRu *d = dialog();
    ASSERT_NE(d, nullptr);
    QString caption;
    QStringList columns;
    QStringList headers;
    // The callback is registered before the click on SpeedButton9 that opens the window. It
    // collects what it sees into locals and closes the window with BitBtn2, and the checks follow
    // once the click returns.
    whenShown(d, [&] {
        caption = d->windowTitle();
        for (int i = 0; i < d->ListView1()->topLevelItemCount(); ++i)
            columns << d->ListView1()->topLevelItem(i)->text(0);
        openAndImport(d);
        for (int i = 0; i < d->ListView2()->topLevelItemCount(); ++i)
            headers << d->ListView2()->topLevelItem(i)->text(0);
        EXPECT_EQ(d->Edit1()->text(), file);
        child<QPushButton>(d, "BitBtn2")->click();
    });
    // No target is set by this test, so the caption checked next shows that the grid's button
    // chose the archive.
    child<QToolButton>(grid, "SpeedButton9")->click();
    EXPECT_EQ(caption, u"导入数据_人事档案"_s);
    // 健康状况 is not in the workbook, so ListView1 must be showing the table's columns, while
    // ListView2 shows the workbook's headers.
    EXPECT_TRUE(columns.contains(u"健康状况"_s));
    EXPECT_EQ(headers, (QStringList{u"编号"_s, u"姓名"_s, u"所属部门"_s}));
    EXPECT_EQ(script.last().text, u"导入全部数据成功！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    // 显示全部 follows: the list holds the imported employees of the scope.
    QStringList listed;
    // Each employee becomes "number=department". Sorting makes the comparison independent of the
    // grid's order.
    for (int r = 0; r < grid->ADOQuery1().recordCount(); ++r)
        listed << grid->ADOQuery1().valueAt(r, u"编号"_s).toString() + QLatin1Char('=')
                + grid->ADOQuery1().valueAt(r, u"所属部门"_s).toString();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"1001=总公司\\生产部"_s, u"2001=总公司\\生产部\\一车间"_s,
                                   u"2002=总公司\\生产部"_s}));
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='2001'"_s).toString(), u"张三"_s);
    grid->close();
}

TEST_P(DaoRuWindow, WithoutAWorkbookOrWithNoNothingIsWritten)
{
    TfrmDaoRu *d = dialog();
    d->setTarget(DaoRu::Target::archive());
    whenShown(d, [&] {
        // Edit1 has no path yet, so the import stops at the message and asks nothing.
        child<QPushButton>(d, "BitBtn1")->click();
        EXPECT_EQ(script.last().text, u"请先打开要导入的Excel文件！"_s);
        // A file that is no workbook gives a message, never a crash.
        QFile text(folder.path(u"假的.xlsx"_s));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("no workbook");
        // Closing flushes the text to disk before the window reads the file.
        text.close();
        script.answerText(text.fileName());
        child<QPushButton>(d, "Button1")->click();
        EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Message);
        EXPECT_EQ(d->ListView2()->topLevelItemCount(), 0);
        // Drops the earlier messages so that the texts compared below hold the question alone.
        script.clear();
        // Answered No: nothing.
        d->Edit1()->setText(file);
        script.answer(Prompt::Answer::No);
        child<QPushButton>(d, "BitBtn1")->click();
        EXPECT_EQ(script.texts(),
                  QStringList{u"【打开的Excel文件列名】应和【要导入的数据表列名】名称一致，字段类型一致，是否确定开始导入？"_s});
        d->reject();
    });
    d->exec();
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), 1);
}

TEST_P(DaoRuWindow, TheLiveDatabaseFileIsNeitherChosenNorRead)
{
    // Only the SQLite engine has a local database file that an operator could pick.
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file";
    const QString live = testDb().sqliteFile();
    const QString refused = u"不能选择正在使用的数据库文件："_s + QDir::toNativeSeparators(live);
    TfrmDaoRu *d = dialog();
    d->setTarget(DaoRu::Target::archive());
    whenShown(d, [&] {
        script.answerText(live);
        child<QPushButton>(d, "Button1")->click();
        EXPECT_EQ(script.last().text, refused);
        EXPECT_EQ(d->ListView2()->topLevelItemCount(), 0);
        // Typed into the box instead, it is refused first, before the
        // question whether to start: the refusal is all that is said.
        d->Edit1()->setText(live);
        // Clears the refusal from Button1; otherwise the exact comparison below would see it
        // twice.
        script.clear();
        script.answer(Prompt::Answer::Yes);
        child<QPushButton>(d, "BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{refused});
        EXPECT_EQ(script.pendingAnswers(), 1) << "no question was asked";
        d->reject();
    });
    d->exec();
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), 1);
    // The fixture's end checks that the process still holds the file's locks.
}

TEST_P(DaoRuWindow, TheNavigatorEntryTestsTheRightAndPreparesTheArchive)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmRenShi"_s);
    ASSERT_NE(page, nullptr);
    dm.op.rightRsMan = false;
    EXPECT_EQ(page->clickEntry(u"Image17"_s), OpenOutcome::NoRight);
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);

    dm.op.rightRsMan = true;
    TfrmDaoRu *d = dialog();
    // The window is first left on an attendance month, so finding the archive afterwards shows
    // that the entry itself reset the target.
    d->setTarget(DaoRu::Target::attendance(u"2024-05"_s));
    QString caption;
    // Starts as the wrong kind, so the final check fails if the callback never runs.
    DaoRu::Kind kind = DaoRu::Kind::Attendance;
    whenShown(d, [&] {
        caption = d->windowTitle();
        kind = d->target().kind;
        d->reject();
    });
    EXPECT_EQ(page->clickEntry(u"Image17"_s), OpenOutcome::Shown);
    EXPECT_EQ(caption, u"导入数据_人事档案"_s);
    EXPECT_EQ(kind, DaoRu::Kind::Archive);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);
}

TEST_P(DaoRuWindow, AFailingRowIsReportedAndTheWorkbookLeftOut)
{
    // Row 2001 is valid and comes before the bad 三十, so a count still at 1 shows that the good row
    // was not kept either.
    writeWorkbook(file, {{u"编号"_s, u"年龄"_s, u"所属部门"_s},
                         {u"2001"_s, u"30"_s, u"生产部"_s},
                         {u"2002"_s, u"三十"_s, u"生产部"_s}});
    ASSERT_TRUE(workbookReadable());
    TfrmDaoRu *d = dialog();
    d->setTarget(DaoRu::Target::archive());
    whenShown(d, [&] {
        openAndImport(d);
        d->reject();
    });
    d->exec();
    // Positions count from 1 and include the header: 2002 is the second data row, hence row 3, and
    // 年龄 is column 2.
    EXPECT_EQ(script.last().text, u"导入全部数据不成功！错误原因为：【第3行2列：【年龄】必须输入数字！】"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), 1);
}


// The attendance and salary sheets' 导入数据 open the window on their month
// (and set). A row whose department cell names another department than its
// employee's is refused naming its row and cell, and nothing is written;
// the cell left empty files the row under the employee's department.
TEST_P(DaoRuWindow, ASheetsRowIsFiledUnderItsEmployeesDepartment)
{
    // Employee 1002 belongs to 一车间, so a cell saying 生产部 conflicts with the archive, while 1001
    // matches it.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1002','王五','总公司\\生产部\\一车间')"_s);
    const struct {
        DaoRu::Target target;
        const char *caption;
        const char *table;
    } sheets[] = {
        {DaoRu::Target::attendance(u"2024-05"_s), "导入数据_考勤记录", "考勤管理"},
        {DaoRu::Target::salary(u"2024-05"_s, u"A"_s), "导入数据_工资档案", "工资管理"},
    };
    const QString refused = u"导入全部数据不成功！错误原因为：【第3行3列：【所属部门】“总公司\\生产部”不是员工【1002】"
                            "在人事档案中的所属部门【总公司\\生产部\\一车间】，没有导入任何数据】"_s;
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.table);
        const QString table = QString::fromUtf8(sheet.table);
        // The same file is rewritten for each pass: first with the conflicting department, which
        // must be refused, then with an empty cell, which must succeed.
        for (const auto &[cell, message] : {std::pair{u"生产部"_s, refused}, std::pair{QString(), u"导入全部数据成功！"_s}}) {
            writeWorkbook(file, {{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s},
                                 {u"1001"_s, u"李四"_s, u"生产部"_s},
                                 {u"1002"_s, u"王五"_s, cell}});
            ASSERT_TRUE(workbookReadable());
            TfrmDaoRu *d = dialog();
            d->setTarget(sheet.target);
            d->setWindowTitle(QString::fromUtf8(sheet.caption));
            whenShown(d, [&] {
                openAndImport(d);
                d->reject();
            });
            d->exec();
            EXPECT_EQ(script.last().text, message);
        }
        // Read after both passes: 1001 has its short 生产部 stored as the full path, and 1002 gets
        // 一车间 from the archive because its cell was empty.
        const Rows rows = db().query(u"select [员工编号],[所属部门] from [%1] order by [员工编号]"_s.arg(table));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.value(0, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
        EXPECT_EQ(rows.value(1, u"所属部门"_s).toString(), u"总公司\\生产部\\一车间"_s);
    }
}

} // namespace
