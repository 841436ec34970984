// The module tables' import window TfrmDr as an operator drives it, on both
// engines, with workbooks written at test time, and the 导入数据 buttons of
// the record lists that open it.
#include "dialogtest.h"
#include "frame/frame_fixture.h"

#include "archive/historymodules.h"
#include "frame/dialogs/drDlg.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"

#include <QFile>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// BitBtn1 asks this before it imports. A test that still finds it as the last prompt knows that no
// result message followed.
const QString kQuestion =
    u"【打开的Excel文件列名】应和【要导入的数据表字段名】名称一致，字段类型一致，是否确定开始导入？"_s;

// A .xlsx of text cells, row 1 first.
void writeXlsx(const QString &path, const QList<QStringList> &rows)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    // An ASSERT needs a function returning void, and a failure leaves only this helper: the caller
    // runs on.
    ASSERT_NE(book, nullptr);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    // r and c count from 0 while the window's messages count from 1, so rows.at(2).at(1) is 第3行2列.
    // An empty string leaves its cell out of the sheet altogether.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            if (!rows.at(r).at(c).isEmpty())
                worksheet_write_string(sheet, r, c, rows.at(r).at(c).toUtf8().constData(), nullptr);
        }
    }
    // libxlsxwriter puts the file together only here and frees the book too, so nothing can read
    // the path earlier and `book` must not be used afterwards.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

QStringList u8list(std::initializer_list<const char *> cells)
{
    QStringList out;
    for (const char *c : cells)
        out << QString::fromUtf8(c);
    return out;
}

// Each test gets a new window set to 社会关系 but not yet shown. Prompts are answered from `script`,
// and each answer has to be queued before the click that raises its prompt.
class DrWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        // The operator manages 总公司\生产部, where the employees E1 .. E4 work.
        signInToProduction();
        // 一组 lies inside the operator's departments and 销售部 outside them, which gives the tests a
        // path to accept and one to refuse.
        insertDepartmentPaths(db(), {u"总公司\\生产部\\一组"_s, u"总公司\\销售部"_s});
        for (const char *number : {"E1", "E2", "E3", "E4"})
            db().exec(u"insert into [人事档案] ([编号],[所属部门]) values (?,'总公司\\生产部')"_s, {QString::fromUtf8(number)});
        dr = std::make_unique<TfrmDr>(dm);
        dr->setWindowTitle(u"导入数据_社会关系"_s);
        dr->setTabName(u"社会关系"_s);
    }
    void TearDown() override
    {
        // The window was built on dm, so it goes before the base fixture is torn down.
        dr.reset();
        DataModuleTest::TearDown();
    }
    int count() { return db().scalar(u"select count(*) from [社会关系]"_s).toInt(); }
    // One entry per line of the memo. An empty memo gives a list of one empty string, not an empty
    // list.
    QStringList lines(const char *memo) { return child<QPlainTextEdit>(dr.get(), memo)->toPlainText().split(QLatin1Char('\n')); }
    // Writes the workbook and opens it through 打开Excel文件; false when the
    // reader cannot read the file just written.
    bool openBook(const QList<QStringList> &rows)
    {
        // The name is the same on each call, so in a test that opens several workbooks the later
        // one replaces the earlier.
        const QString path = folder.path(u"book.xlsx"_s);
        writeXlsx(path, rows);
        if (!WorkbookReader::open(path))
            return false;
        script.answerText(path);
        child<QPushButton>(dr.get(), "Button1")->click();
        return true;
    }
    void import(Prompt::Answer answer)
    {
        // click() returns only after its slot has run, so the caller can read the outcome from
        // script.last() straight away.
        script.answer(answer);
        child<QPushButton>(dr.get(), "BitBtn1")->click();
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<TfrmDr> dr;
};
KORVAN_ENGINES(DrWindow);

// A macro, so that a failure ends the test itself and not just a helper. Callers wrap a braced
// list in extra parentheses, because the preprocessor would split it at its commas.
#define OPEN_BOOK(rows) ASSERT_TRUE(openBook(rows))

TEST_P(DrWindow, ShowsTheTargetsColumnsAndEmptiesTheBoxes)
{
    showActive(dr.get());
    EXPECT_EQ(dr->windowTitle(), u"导入数据_社会关系"_s);
    EXPECT_EQ(lines("Memo2").mid(0, 5), u8list({"编号", "员工编号", "员工姓名", "所属部门", "备注"}));
    child<QLineEdit>(dr.get(), "Edit1")->setText(u"x.xlsx"_s);
    // The table is changed while the window is hidden. Showing it again must bring the new table's
    // columns and drop the file name left in Edit1.
    dr->hide();
    dr->setTabName(u"员工离职"_s);
    showActive(dr.get());
    EXPECT_TRUE(child<QLineEdit>(dr.get(), "Edit1")->text().isEmpty());
    EXPECT_TRUE(lines("Memo2").contains(u"离职类型"_s));
    EXPECT_FALSE(lines("Memo2").contains(u"id"_s));
}

TEST_P(DrWindow, ImportWithoutAFileAsksForOne)
{
    showActive(dr.get());
    child<QPushButton>(dr.get(), "BitBtn1")->click();
    // Exactly one prompt: the confirmation question must not come before the request for a file.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"请先打开要导入的Excel文件！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // hasFocus() holds only in the active window, hence showActive() at the start.
    EXPECT_TRUE(child<QLineEdit>(dr.get(), "Edit1")->hasFocus());
}

TEST_P(DrWindow, OpensAWorkbookAndImportsOnYesOnly)
{
    // E1 works in 一组: his row names his department without the root.
    db().exec(u"update [人事档案] set [所属部门]='总公司\\生产部\\一组' where [编号]='E1'"_s);
    showActive(dr.get());
    OPEN_BOOK((QList<QStringList>{u8list({" 员工编号 ", "所属部门", "成员姓名"}), u8list({"E1", "生产部\\一组", " 张 一 "}),
                                     u8list({"E2", "", "张二"})}));
    // The header typed as " 员工编号 " is listed without its blanks, whereas the blanks inside and
    // around the value " 张 一 " are stored as typed.
    EXPECT_EQ(lines("Memo1"), u8list({"员工编号", "所属部门", "成员姓名"}));
    EXPECT_TRUE(child<QLineEdit>(dr.get(), "Edit1")->text().endsWith(u"book.xlsx"_s));
    import(Prompt::Answer::No);
    EXPECT_EQ(script.last().text, kQuestion);
    EXPECT_EQ(count(), 0);
    import(Prompt::Answer::Yes);
    EXPECT_EQ(script.last().text, u"导入全部数据成功！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(db().scalar(u"select [成员姓名] from [社会关系] where [员工编号]='E1'"_s).toString(), u" 张 一 "_s);
    EXPECT_EQ(db().scalar(u"select [所属部门] from [社会关系] where [员工编号]='E1'"_s).toString(), u"总公司\\生产部\\一组"_s);
    // An empty department cell: the employee's department.
    EXPECT_EQ(db().scalar(u"select [所属部门] from [社会关系] where [员工编号]='E2'"_s).toString(), u"总公司\\生产部"_s);
    // The import must have closed any wait window by the time the click returns.
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

TEST_P(DrWindow, HeaderOnlyWorkbookImportsNothing)
{
    showActive(dr.get());
    OPEN_BOOK((QList<QStringList>{u8list({"员工编号", "成员姓名"})}));
    import(Prompt::Answer::Yes);
    EXPECT_EQ(script.last().text, u"导入全部数据成功！"_s);
    EXPECT_EQ(count(), 0);
}

TEST_P(DrWindow, BadRowsNameTheFirstAndWriteNothing)
{
    showActive(dr.get());
    OPEN_BOOK((QList<QStringList>{u8list({"员工编号", "出生日期", "成员姓名"}), u8list({"E1", "1990-01-02", "甲"}),
                                     u8list({"E2", "1990-13-01", "乙"}), u8list({"E3", "", "丙"}),
                                     u8list({"E4", "不是日期", "丁"})}));
    import(Prompt::Answer::Yes);
    // Month 13 in sheet row 3 is reported. The empty date in row 4 is no error, and the bad text
    // in row 5 goes unmentioned because only the first bad row is named.
    EXPECT_EQ(script.last().text, u"导入全部数据不成功！错误原因为：【第3行2列：【出生日期】不是正确的日期！】"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // The valid row of E1 is not kept either.
    EXPECT_EQ(count(), 0);
}

// The window imports within the signed-in operator's scope: S1 works in
// 总公司\销售部.
TEST_P(DrWindow, RowsOutsideTheOperatorsScopeWriteNothing)
{
    // S1 is put in the archive so that his row is refused for its department and not for an
    // unknown number.
    db().exec(u"insert into [人事档案] ([编号],[所属部门]) values ('S1','总公司\\销售部')"_s);
    showActive(dr.get());
    OPEN_BOOK((QList<QStringList>{u8list({"员工编号", "所属部门", "成员姓名"}), u8list({"E1", "生产部", "甲"}),
                                     u8list({"S1", "销售部", "乙"})}));
    import(Prompt::Answer::Yes);
    // The cell says 销售部 and the message gives the path completed under the root. E1's row is in
    // scope, so the count is 1.
    EXPECT_EQ(script.last().text, u"导入全部数据不成功！错误原因为：【第3行2列：所属部门【总公司\\销售部】不在您的管理范围内，"
                                  "共有1行不在您的管理范围内，没有导入任何数据】"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(count(), 0);
}

// The daily attendance records' 导入数据: a record of a month is filed under
// the department the archive holds for its employee. A cell naming another
// department, or a row without an employee number, refuses the workbook
// naming its row and cell; an empty cell takes the employee's department.
TEST_P(DrWindow, ARecordOfAMonthIsFiledUnderItsEmployeesDepartment)
{
    dr->setWindowTitle(u"导入数据_日常考勤记录"_s);
    dr->setTabName(u"考勤信息"_s);
    showActive(dr.get());
    const QStringList header = u8list({"员工编号", "所属部门", "考勤项目", "项目数值"});
    const struct {
        QList<QStringList> rows;
        QString text;
    } cases[] = {
        {{header, u8list({"E1", "生产部\\一组", "迟到", "2"})},
         u"导入全部数据不成功！错误原因为：【第2行2列：【所属部门】“总公司\\生产部\\一组”不是员工【E1】在人事档案中的所属部门"
         "【总公司\\生产部】，没有导入任何数据】"_s},
        {{header, u8list({"E1", "生产部", "迟到", "2"}), u8list({"", "生产部", "迟到", "1"})},
         u"导入全部数据不成功！错误原因为：【第3行1列：【员工编号】不能为空！】"_s},
        {{header, u8list({"E1", "", "迟到", "2"}), u8list({"E2", "生产部", "迟到", "1"})}, u"导入全部数据成功！"_s},
    };
    // The refused workbooks come first and the good one last, so the two rows counted afterwards
    // also prove that the refusals left nothing behind.
    for (const auto &c : cases) {
        OPEN_BOOK(c.rows);
        import(Prompt::Answer::Yes);
        EXPECT_EQ(script.last().text, c.text);
    }
    // Both rows are here, including E1's, whose department cell was empty.
    EXPECT_EQ(db().scalar(u"select count(*) from [考勤信息] where [所属部门]='总公司\\生产部'"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"select count(*) from [考勤信息]"_s).toInt(), 2);
}

TEST_P(DrWindow, AFileThatIsNoWorkbookIsRefused)
{
    showActive(dr.get());
    const QString path = folder.path(u"text.xls"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("员工编号\t成员姓名\n");
    file.close();
    // The path is set directly, without Button1, so it is the import that first meets the
    // unreadable file.
    child<QLineEdit>(dr.get(), "Edit1")->setText(path);
    import(Prompt::Answer::Yes);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // The wording of the refusal is left open; it just has to be neither the question nor a
    // success.
    EXPECT_NE(script.last().text, kQuestion);
    EXPECT_FALSE(script.last().text.startsWith(u"导入全部数据成功"_s));
    EXPECT_EQ(count(), 0);
}

// The 导入数据 buttons of the record lists open the registered window with
// the module's caption and table.
class ListImport : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        // Registration has to precede the lookup of TfrmDr by name in the test.
        registerFrameWindows(*windows);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
};
KORVAN_ENGINES(ListImport);

TEST_P(ListImport, SocialRelationsListOpensTheImport)
{
    RecordListForm list(windows->context(), socialRelationsModule(), u"TfrmShgx"_s);
    list.setListMode(ListMode::lmManage);
    list.openList(u"select * from [社会关系] order by [员工编号]"_s);
    auto *dr = windows->as<TfrmDr>(u"TfrmDr"_s);
    ASSERT_NE(dr, nullptr);
    QString caption, table, firstColumn;
    // Set up before the click, which blocks in the dialog's exec(). Capturing locals by reference
    // works because they outlive that call. If the dialog never showed, the strings would stay
    // empty and the comparisons below would fail.
    whenShown(dr, [&] {
        caption = dr->windowTitle();
        table = dr->tabName();
        firstColumn = child<QPlainTextEdit>(dr, "Memo2")->toPlainText().section(QLatin1Char('\n'), 0, 0);
        child<QPushButton>(dr, "BitBtn2")->click();
    });
    child<QToolButton>(&list, "SpeedButton9")->click();
    EXPECT_EQ(caption, u"导入数据_社会关系"_s);
    EXPECT_EQ(table, u"社会关系"_s);
    EXPECT_EQ(firstColumn, u"编号"_s);
    EXPECT_FALSE(dr->isVisible());
}

} // namespace
