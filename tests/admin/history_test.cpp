// The history log viewer TfrmHistory and its query dialog TfrmHistoryFind
// driven through their widgets on both engines: the list newest first, the
// query by operator, department and time range, single and marked deletes by
// [sid] with the right 历史记录, the print written to PDF and the export.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "support/previewcapture.h"
#include "frame/records/refusal.h"

#include "admin/history.h"
#include "admin/historyFind.h"
#include "admin/historylog.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportrender.h"
#include "platform/text/datetext.h"
#include "platform/text/gbk.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"

#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Seeds 历史记录 with lines at known times and checks what the viewer then lists, deletes, prints and
// exports. The fixture signs in, grants the history right and fetches both windows; a test adds
// its lines before it shows the viewer, because showing fills the list. The query dialog opens
// inside a click on the viewer, so a test hands its steps to inQueryDialog beforehand and reads
// the list while the dialog is still up. Deletes are checked in the table as well as in the list,
// and the print both as a ReportDocument and as a PDF read back by another program.
const QString kZhang = u"张三"_s;
const QString kLi = u"李四"_s;
const QString kONeil = u"O'Neil"_s;
const QString kHistoryDep = u"总公司\\生产部"_s;
const QString kSales = u"总公司\\销售部"_s;
const QString kNoRight = u"您没有操作此功能的权限！"_s;
const QString kShiftHint = u"请按住【shift】键用鼠标选中多条记录！"_s;

// All times lie in May 2024: at(2, 9) is 2024-05-02 09:00:00.
QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second));
}

// What a test varies in a log line; addLine adds the 结果, which is 成功 throughout.
struct Line {
    QString operatorName;
    QString department;
    QString content;
    QDateTime time;
};

// The words of a PDF page with their boxes in points, read by poppler's pdftotext.
struct PdfWord {
    QString text;
    QRectF box;
};

// Has pdftotext write the words of the first page to standard output as marked-up text and picks
// them out by pattern. The program must be installed. pageSize is set only when a page element is
// found and is otherwise left as it was.
QList<PdfWord> pdfWords(const QString &path, QSizeF *pageSize)
{
    QProcess process;
    process.start(u"pdftotext"_s,
                  {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, u"-f"_s,
                   u"1"_s, u"-l"_s, u"1"_s, path, u"-"_s});
    // A program that does not start, or does not finish within 60 seconds, fails here without
    // ending the function. With no output the list comes back empty, which the caller asserts
    // against.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpressionMatch page =
        QRegularExpression(u"<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""_s).match(html);
    if (page.hasMatch())
        *pageSize = QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
    QList<PdfWord> words;
    // Captures 1 to 4 are the left, top, right and bottom edges and 5 is the word. Heights count
    // from the top of the page downwards.
    static const QRegularExpression word(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

constexpr double kPointsPerMm = 72.0 / 25.4;

class HistoryViewer : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // Granted for all tests; the one about the missing right takes it away again before it
        // shows the viewer.
        dm.op.rightHistory = true;
        windows = std::make_unique<WindowRegistry>(dm);
        registerHistoryViewer(*windows);
        viewer = windows->as<TfrmHistory>(u"TfrmHistory"_s);
        find = windows->as<TfrmHistoryFind>(u"TfrmHistoryFind"_s);
        ASSERT_NE(viewer, nullptr);
        ASSERT_NE(find, nullptr);
    }
    // The registry holds windows built on the data module, so it goes before the base teardown.
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }

    void addLine(const Line &line)
    {
        // The values are bound, so names with an apostrophe go in without quoting.
        db().exec(u"insert into [历史记录]([操作员],[所属部门],[操作内容],[结果],[时间]) values (?,?,?,?,?)"_s,
                  {line.operatorName, line.department, line.content, u"成功"_s, DateText::stamp(line.time)});
    }
    // 张三 and 李四 in two departments over two days, written out of time order.
    void addCompanyLines()
    {
        addLine({kZhang, kHistoryDep, u"进入【人事管理】"_s, at(2, 9)});
        addLine({kLi, kSales, u"进入【合同管理】"_s, at(1, 8)});
        addLine({kZhang, kSales, u"进入【培训管理】"_s, at(1, 10)});
        addLine({kLi, kHistoryDep, u"进入【考勤管理】"_s, at(2, 11)});
        addLine({kZhang, kHistoryDep, u"进入【保险管理】"_s, at(3, 7)});
    }
    int lineCount() { return db().scalar(u"select count(*) from [历史记录]"_s).toInt(); }

    DataGrid *grid() const { return child<DataGrid>(viewer, "DBGridEh1"); }
    // A column of the list as shown, top to bottom.
    QStringList shown(const QString &field) const
    {
        QStringList out;
        const int column = grid()->columnOf(field);
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            out.append(grid()->cellText(r, column));
        return out;
    }
    void expectMessage(const QString &text) const
    {
        // last() needs at least one prompt. The assertion ends this helper only; the calling test
        // goes on.
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Message);
        EXPECT_EQ(script.last().text, text);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    }
    // Opens the query dialog from 记录查询 and runs `act` in it; whether it
    // was still open afterwards.
    bool inQueryDialog(const std::function<void()> &act)
    {
        bool stillOpen = false;
        // Set up before the click, since the click is what opens the dialog. The result is written
        // through the address of a local, so the steps have to be over by the time click returns.
        whenShown(find, act, &stillOpen);
        click(viewer, "SpeedButton4");
        return stillOpen;
    }
    void choose(const char *list, const QString &text) const
    {
        QComboBox *box = child<QComboBox>(find, list);
        // findText gives -1 for a value the list does not offer; the assertion names that value
        // instead of letting the box lose its selection.
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
    // The range typed into the date boxes as the operator types them, eight
    // digits each, and set in the time boxes.
    void setRange(const QDateTime &from, const QDateTime &to) const
    {
        typeInto(child<QLineEdit>(find, "DateTimePicker1"), from.date().toString(u"yyyyMMdd"_s));
        child<QTimeEdit>(find, "DateTimePicker3")->setTime(from.time());
        typeInto(child<QLineEdit>(find, "DateTimePicker2"), to.date().toString(u"yyyyMMdd"_s));
        child<QTimeEdit>(find, "DateTimePicker4")->setTime(to.time());
    }

    TempProgramFolder folder;
    // Records messages and questions and gives the queued answers; a question with no answer
    // queued counts as No.
    ScriptedPrompt script;
    std::unique_ptr<WindowRegistry> windows;
    // This pointer and the next come from the registry and are not used after TearDown has
    // released it.
    TfrmHistory *viewer = nullptr;
    TfrmHistoryFind *find = nullptr;
};

TEST_P(HistoryViewer, ShowsEveryLineNewestFirstInFiveWidenedColumns)
{
    addCompanyLines();
    addLine({kZhang, kHistoryDep, u"同一秒后写入"_s, at(3, 7)});
    showActive(viewer);
    EXPECT_EQ(viewer->windowTitle(), u"历史操作记录"_s);
    EXPECT_EQ(WaitWindow::openCount(), 0);

    QStringList titles;
    // The grid counts its columns from 1, while rows count from 0.
    for (int c = 1; c <= grid()->columns().size(); ++c)
        titles.append(grid()->columnTitle(c));
    EXPECT_EQ(titles, (QStringList{u"操作员"_s, u"所属部门"_s, u"操作内容"_s,
                                   u"结果"_s, u"时间"_s}));
    EXPECT_EQ(shown(u"时间"_s),
              (QStringList{u"2024-05-03 07:00:00"_s, u"2024-05-03 07:00:00"_s,
                           u"2024-05-02 11:00:00"_s, u"2024-05-02 09:00:00"_s,
                           u"2024-05-01 10:00:00"_s, u"2024-05-01 08:00:00"_s}));
    // Of two lines of the same second the one written last comes first.
    EXPECT_EQ(shown(u"操作内容"_s).first(), u"同一秒后写入"_s);
    // The key travels with the list though none of the five titles shows it; deletes need it to
    // tell identical lines apart.
    EXPECT_TRUE(grid()->recordSet()->hasField(u"sid"_s));
    // Each column 50 pixels wider than its content needs.
    QList<int> widths;
    for (int c = 1; c <= grid()->columns().size(); ++c)
        widths.append(grid()->columnWidth(c));
    // Sets the bare content widths, so the widths read just before must be exactly 50 more.
    grid()->autoFitColumns();
    for (int c = 1; c <= grid()->columns().size(); ++c)
        EXPECT_EQ(widths.at(c - 1), grid()->columnWidth(c) + 50) << c;
    EXPECT_TRUE(script.shown().isEmpty());

    // A line written while the list is open shows after 全部记录.
    addLine({kLi, kSales, u"最新"_s, at(4, 1)});
    click(viewer, "SpeedButton14");
    EXPECT_EQ(shown(u"操作内容"_s).first(), u"最新"_s);
    // The five company lines, the second one at 07:00 and the new one make 7.
    EXPECT_EQ(grid()->model()->rowCount(), 7);
}

TEST_P(HistoryViewer, QueryDialogOffersEveryValueAndStartsAtThePresentMoment)
{
    addCompanyLines();
    // A line without a department must not put an empty entry into the department list.
    addLine({kONeil, QString(), u"no department"_s, at(1, 9)});
    // Fixed before the windows are shown, so the dialog's starting date and time are known values.
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(14, 25, 36)));
    showActive(viewer);
    QStringList operators, departments;
    const bool open = inQueryDialog([&] {
        for (int i = 0; i < child<QComboBox>(find, "ComboBox1")->count(); ++i)
            operators.append(child<QComboBox>(find, "ComboBox1")->itemText(i));
        for (int i = 0; i < child<QComboBox>(find, "ComboBox2")->count(); ++i)
            departments.append(child<QComboBox>(find, "ComboBox2")->itemText(i));
        EXPECT_EQ(child<QComboBox>(find, "ComboBox1")->currentText(), u"全部"_s);
        EXPECT_EQ(child<QComboBox>(find, "ComboBox2")->currentText(), u"全部"_s);
        for (const char *d : {"DateTimePicker1", "DateTimePicker2"})
            EXPECT_EQ(child<QLineEdit>(find, d)->text(), u"2024-05-06"_s) << d;
        for (const char *t : {"DateTimePicker3", "DateTimePicker4"})
            EXPECT_EQ(child<QTimeEdit>(find, t)->time(), QTime(14, 25, 36)) << t;
        // 查询 at once asks for now to now: nothing was written then.
        child<QPushButton>(find, "BitBtn1")->click();
        // The clock stands at 6 May and the last line is from 3 May, so a range of this one second
        // holds nothing.
        EXPECT_EQ(grid()->model()->rowCount(), 0);
        EXPECT_TRUE(find->isVisible());
        // BitBtn2 closes the dialog, which is why inQueryDialog reports it as no longer open.
        child<QPushButton>(find, "BitBtn2")->click();
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(find->windowTitle(), u"操作查询"_s);
    // O'Neil was written last but is offered first, behind the fixed entry 全部, so the names come
    // sorted and without repeats.
    EXPECT_EQ(operators, (QStringList{u"全部"_s, kONeil, kZhang, kLi}));
    EXPECT_EQ(departments, (QStringList{u"全部"_s, kHistoryDep, kSales}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(HistoryViewer, QueryByOperatorAndRangeListsOnlyTheirLinesInTheRangeAndStaysOpen)
{
    addCompanyLines();
    showActive(viewer);
    QStringList contents, operators;
    const bool open = inQueryDialog([&] {
        choose("ComboBox1", kZhang);
        // 张三 has lines on 1 May at 10:00 and on 2 May at 09:00 inside this range; his line of 3
        // May falls outside it, and 李四's of 2 May is left out by the operator.
        setRange(at(1, 9), at(2, 23, 59, 59));
        child<QPushButton>(find, "BitBtn1")->click();
        // Read while the dialog is still open, since the query fills the viewer's list behind it.
        contents = shown(u"操作内容"_s);
        operators = shown(u"操作员"_s);
    });
    EXPECT_TRUE(open);
    // In the order the lines were written.
    EXPECT_EQ(contents, (QStringList{u"进入【人事管理】"_s, u"进入【培训管理】"_s}));
    EXPECT_EQ(operators, (QStringList{kZhang, kZhang}));
    EXPECT_EQ(WaitWindow::openCount(), 0);
    EXPECT_TRUE(script.shown().isEmpty());
}

// A date box left holding no date stops 查询 with a message naming the box;
// the list stays as it was and the dialog open on the typed text.
TEST_P(HistoryViewer, QueryWithATypedDateThatIsNoDateSaysWhichAndListsNothingNew)
{
    addCompanyLines();
    showActive(viewer);
    const QStringList before = shown(u"操作内容"_s);
    const struct {
        const char *box;
        const char *typed;
        const char *message;
    } cases[] = {
        {"DateTimePicker1", "2024-02-30", "【起始时间】不是正确的日期！"},
        {"DateTimePicker2", "", "【终止时间】不是正确的日期！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        script.clear();
        QStringList contents;
        bool focused = false;
        QString kept;
        inQueryDialog([&] {
            // The refusal gives the box the focus; the box holds it once
            // the dialog is the active window, which a loaded machine
            // makes it only some events after it is shown.
            EXPECT_TRUE(QTest::qWaitForWindowActive(find));
            // Both ends get good values first, so only the box under test can be at fault.
            setRange(at(1, 9), at(2, 23, 59, 59));
            typeInto(child<QLineEdit>(find, c.box), QString::fromLatin1(c.typed));
            child<QPushButton>(find, "BitBtn1")->click();
            // List, focus and text are taken here because they have to be judged before the dialog
            // goes away.
            contents = shown(u"操作内容"_s);
            focused = child<QLineEdit>(find, c.box)->hasFocus();
            kept = child<QLineEdit>(find, c.box)->text();
        });
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(focused);
        // In the second case the box is empty: a missing end is refused too and not taken as an
        // open range.
        EXPECT_EQ(kept, QString::fromLatin1(c.typed));
        EXPECT_EQ(contents, before);
    }
}

TEST_P(HistoryViewer, QueriesBindOperatorDepartmentAndBothEndsOfTheRange)
{
    addCompanyLines();
    addLine({kONeil, u"总公司\\O'Neil's dept"_s, u"quoted"_s, at(2, 9)});
    const struct {
        const char *name;
        // 全部 and an empty text both leave the filter out; the same holds for the department.
        QString operatorName;
        QString department;
        // Both ends belong to the range. From at(1, 10) to at(2, 11) takes in the lines written at
        // exactly 10:00 and 11:00, and with both ends equal the lines of that one second are still
        // found.
        QDateTime from;
        QDateTime to;
        QStringList contents;
    } cases[] = {
        {"everything in a range", u"全部"_s, u"全部"_s, at(1, 10), at(2, 11),
         {u"进入【人事管理】"_s, u"进入【培训管理】"_s, u"进入【考勤管理】"_s,
          u"quoted"_s}},
        {"a department", u"全部"_s, kHistoryDep, at(1, 0), at(9, 0),
         {u"进入【人事管理】"_s, u"进入【考勤管理】"_s, u"进入【保险管理】"_s}},
        {"operator and department", kZhang, kHistoryDep, at(1, 0), at(9, 0),
         {u"进入【人事管理】"_s, u"进入【保险管理】"_s}},
        {"a pair that never met", kLi, u"总公司\\O'Neil's dept"_s, at(1, 0), at(9, 0), {}},
        {"an apostrophe in both values", kONeil, u"总公司\\O'Neil's dept"_s, at(1, 0), at(9, 0),
         {u"quoted"_s}},
        {"a range of one second", u"全部"_s, u"全部"_s, at(2, 9), at(2, 9),
         {u"进入【人事管理】"_s, u"quoted"_s}},
        {"an empty name means every operator", QString(), QString(), at(3, 0), at(3, 23),
         {u"进入【保险管理】"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HistoryStatement s = historyQuery({.begin = c.from, .end = c.to, .operatorName = c.operatorName,
                                                 .department = c.department});
        // The statement may hold no quoted literal at all, so operator, department and times must
        // all travel as binds.
        EXPECT_FALSE(s.sql.contains(QLatin1Char('\''))) << s.sql.toStdString();
        const Rows rows = db().query(s.sql, s.binds);
        QStringList contents;
        for (qsizetype r = 0; r < rows.size(); ++r)
            contents.append(rows.value(r, u"操作内容"_s).toString());
        EXPECT_EQ(contents, c.contents);
    }
}

// Takes the apostrophe the whole way, from the operator's list through the dialog to the
// statement, where the test before builds the statement directly.
TEST_P(HistoryViewer, AnOperatorNamedONeilQueriesWithoutError)
{
    addLine({kONeil, kSales, u"O'Neil's line"_s, at(2, 9)});
    addCompanyLines();
    showActive(viewer);
    QStringList contents;
    inQueryDialog([&] {
        choose("ComboBox1", kONeil);
        choose("ComboBox2", kSales);
        setRange(at(1, 0), at(5, 0));
        child<QPushButton>(find, "BitBtn1")->click();
        contents = shown(u"操作内容"_s);
    });
    EXPECT_EQ(contents, QStringList{u"O'Neil's line"_s});
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(HistoryViewer, OneMarkedLineAndBatchDeleteGivesTheShiftHint)
{
    addCompanyLines();
    showActive(viewer);
    // One mark is not a batch: the hint comes instead of the question, and nothing is deleted.
    grid()->markRow(1);
    ASSERT_EQ(grid()->markedCount(), 1);
    click(viewer, "SpeedButton1");
    expectMessage(kShiftHint);
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(lineCount(), 5);
    EXPECT_EQ(grid()->model()->rowCount(), 5);
}

TEST_P(HistoryViewer, DeletesWithoutTheRightSayNoRightAndDeleteNothing)
{
    addCompanyLines();
    dm.op.rightHistory = false;
    showActive(viewer);
    // Two marks, so that the batch button cannot stop at the hint for a single line but has to
    // reach the check of the right.
    grid()->markRow(0);
    grid()->markRow(2);
    for (const char *button : {"SpeedButton3", "SpeedButton1"}) {
        SCOPED_TRACE(button);
        script.clear();
        click(viewer, button);
        // No question is asked.
        ASSERT_EQ(script.shown().size(), 1);
        expectMessage(kNoRight);
        EXPECT_EQ(lineCount(), 5);
        EXPECT_EQ(grid()->model()->rowCount(), 5);
    }
}

TEST_P(HistoryViewer, DeletingOneOfTwoIdenticalLinesOfTheSameSecondKeepsTheOther)
{
    // The twins agree in every field addLine writes, so only [sid] tells them apart.
    const Line twin{kZhang, kHistoryDep, u"进入【人事管理】"_s, at(2, 9)};
    addLine(twin);
    addLine(twin);
    addLine({kLi, kSales, u"其它"_s, at(1, 9)});
    showActive(viewer);
    // Record numbers count from 1. The twins are newer than 其它, so the first record is one of
    // them.
    ASSERT_TRUE(grid()->recordSet()->setRecNo(1));

    click(viewer, "SpeedButton3"); // answered No
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(script.last().text, u"是否确定删除当前记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Question);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(lineCount(), 3);

    // Queued for the next question; the click before found no answer waiting.
    script.answer(Prompt::Answer::Yes);
    click(viewer, "SpeedButton3");
    EXPECT_EQ(lineCount(), 2);
    // A delete that matched on the contents would have taken both twins and left 0 here.
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]=?"_s, {twin.content}).toInt(), 1);
    EXPECT_EQ(shown(u"操作内容"_s), (QStringList{twin.content, u"其它"_s}));
}

TEST_P(HistoryViewer, BatchDeleteRemovesTheMarkedLinesByTheirKeysAndClearsTheMarks)
{
    const Line twin{kZhang, kHistoryDep, u"进入【人事管理】"_s, at(2, 9)};
    addLine(twin);
    addLine(twin);
    addLine(twin);
    addLine({kLi, kSales, u"其它"_s, at(1, 9)});
    showActive(viewer);
    // The three twins are the newest lines and fill rows 0 to 2, so this marks the outer two and
    // the middle one has to remain.
    grid()->markRow(0);
    grid()->markRow(2);
    ASSERT_EQ(grid()->markedCount(), 2);

    click(viewer, "SpeedButton1"); // answered No
    EXPECT_EQ(script.last().text, u"是否确定删除所选择的记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Question);
    EXPECT_EQ(lineCount(), 4);

    script.answer(Prompt::Answer::Yes);
    click(viewer, "SpeedButton1");
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]=?"_s, {twin.content}).toInt(), 1);
    EXPECT_EQ(shown(u"操作内容"_s), (QStringList{twin.content, u"其它"_s}));
    // The marked lines are gone, so marks that stayed would point at other lines.
    EXPECT_EQ(grid()->markedCount(), 0);
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

TEST_P(HistoryViewer, ARefusedBatchDeleteKeepsEveryLineAndTheMarks)
{
    addCompanyLines();
    showActive(viewer);
    // The first marked line can go, the second is refused: neither goes.
    grid()->markRow(1);
    grid()->markRow(2);
    // With the newest line first, row 1 is 考勤管理 and row 2 人事管理, the one this condition refuses.
    // All five lines stay only if the first delete is rolled back.
    DbRefusal refusal(db(), u"历史记录"_s, u"delete"_s,
                      u"old.\"操作内容\"='进入【人事管理】'"_s, u"history kept"_s);
    script.answer(Prompt::Answer::Yes);
    click(viewer, "SpeedButton1");
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_TRUE(script.last().text.contains(u"history kept"_s)) << script.last().text.toStdString();
    EXPECT_EQ(lineCount(), 5);
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    // The marks outlive the failure, so the operator can repeat the delete without selecting
    // again.
    EXPECT_EQ(grid()->markedCount(), 2);
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

TEST_P(HistoryViewer, PrintHasTheTitleAndDateHeaderOnA4LandscapeWithOnlyALeftMargin)
{
    // The header prints the current day, so the clock has to stand still for the text expected
    // below.
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    addCompanyLines();
    showActive(viewer);

    const ReportDocument printed = previewOf([&] { click(viewer, "SpeedButton10"); });
    ASSERT_EQ(printed.pageCount(), 1);
    EXPECT_EQ(printed.page.paper, QPageSize::A4);
    EXPECT_EQ(printed.page.orientation, QPageLayout::Landscape);
    // In millimetres, in the order left, top, right, bottom.
    EXPECT_EQ(printed.page.margins, QMarginsF(5, 0, 0, 0));

    const QString path = folder.path(u"历史操作记录.pdf"_s);
    // writePdf returns the error text; an empty one means the file was written.
    ASSERT_EQ(writePdf(printed, path), QString());
    QSizeF page;
    const QList<PdfWord> words = pdfWords(path, &page);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_NEAR(page.width(), 297 * kPointsPerMm, 1);
    EXPECT_NEAR(page.height(), 210 * kPointsPerMm, 1);
    QStringList texts;
    QRectF ink = words.first().box;
    for (const PdfWord &w : words) {
        texts.append(w.text);
        // Grows to the smallest box around all words, so its four edges show how close the print
        // comes to the edges of the paper.
        ink = ink.united(w.box);
    }
    EXPECT_TRUE(texts.contains(u"历史操作记录"_s)) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(u"打印日期：2024-05-06"_s)) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(u"进入【考勤管理】"_s));
    // The first column starts 5 mm in (its text a little further), the date
    // header reaches the right edge, the title the top, the page footer the
    // bottom.
    EXPECT_GE(ink.left(), 5 * kPointsPerMm);
    EXPECT_LE(ink.left(), 7 * kPointsPerMm);
    EXPECT_LE(ink.top(), 2 * kPointsPerMm);
    EXPECT_GE(ink.right(), page.width() - 2 * kPointsPerMm);
    EXPECT_GE(ink.bottom(), page.height() - 2.5 * kPointsPerMm);
    EXPECT_LE(ink.right(), page.width());
    EXPECT_LE(ink.bottom(), page.height());
}

TEST_P(HistoryViewer, PrintKeepsTheWidthsOfTheLastSizing)
{
    addCompanyLines();
    showActive(viewer);
    const int sized = grid()->columnWidth(3);
    // Widened by hand after the sizing; the print must not follow this.
    grid()->setColumnWidth(3, sized + 200);

    const ReportDocument printed = previewOf([&] { click(viewer, "SpeedButton10"); });
    ASSERT_EQ(printed.pageCount(), 1);
    // The column title 操作内容 is as wide as the sizing left the column.
    const auto &items = printed.pages.first().items;
    const auto title = std::find_if(items.cbegin(), items.cend(), [](const DrawItem &i) {
        return i.kind == DrawItem::Kind::Text && i.text == u"操作内容"_s;
    });
    ASSERT_NE(title, items.cend());
    // Grid pixels become millimetres at 96 to the inch: 96 pixels print 25.4 mm wide.
    EXPECT_NEAR(title->rect.width(), sized * 25.4 / 96, 0.01);
}

TEST_P(HistoryViewer, ExportsTheListAsShown)
{
    addCompanyLines();
    showActive(viewer);
    auto *menu = viewer->findChild<QMenu *>(u"PopupMenu5"_s);
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            captions.append(a->text());
    EXPECT_EQ(captions, (QStringList{u"导出数据到Excel"_s, u"导出数据到Word"_s,
                                     u"导出数据到文本文件(.txt)"_s, u"导出数据到网页文件(.htm)"_s}));

    const QString path = folder.path(u"历史"_s);
    // The answer to the question for a file name, given without an ending; the export adds .txt
    // itself.
    script.answerText(path);
    menu->actions().at(captions.indexOf(u"导出数据到文本文件(.txt)"_s))->trigger();
    QFile file(path + u".txt"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is GBK text with \r\n line ends. Skipping empty parts drops the piece behind the
    // last line end.
    const QStringList lines = Gbk::decode(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // The heading and the five company lines.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.at(0).startsWith(u"操作员\t所属部门\t操作内容\t结果\t时间"_s));
    // The export keeps the order of the list, so the line of 3 May, the newest, follows the
    // heading.
    EXPECT_TRUE(lines.at(1).contains(u"进入【保险管理】"_s));
}

TEST_P(HistoryViewer, ATitleClickSortsTheListOnTheClient)
{
    addCompanyLines();
    showActive(viewer);
    // The list opens with the newest line first, so the first click has to turn it to ascending
    // and the second back to descending.
    grid()->clickTitle(grid()->columnOf(u"时间"_s));
    EXPECT_EQ(shown(u"时间"_s).first(), u"2024-05-01 08:00:00"_s);
    grid()->clickTitle(grid()->columnOf(u"时间"_s));
    EXPECT_EQ(shown(u"时间"_s).first(), u"2024-05-03 07:00:00"_s);
}

KORVAN_ENGINES(HistoryViewer);

} // namespace
