// The archive window's print, design, export and layout-file commands as an
// operator uses them.
#include "archive/archivereports.h"
#include "archive/historysummary.h"
#include "archive/selPrintDlg.h"
#include "archivegrid/archivewindow_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordservices.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportrender.h"
#include "platform/report/reporttestsupport.h"
#include "platform/text/apppaths.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridlayoutfile.h"
#include "platform/workbook/workbookreader.h"
#include "support/previewcapture.h"
#include "support/scopedrecordservices.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the list and drops hidden columns by default, so two results are equal only
// when the same columns are shown in the same sequence. The layout tests rely on this to see a
// dragged column as a difference.
QStringList fieldsOf(const QList<GridColumn> &columns, bool visibleOnly = true)
{
    QStringList out;
    for (const GridColumn &c : columns) {
        if (c.visible || !visibleOnly)
            out << c.field;
    }
    return out;
}

// The texts of one page, top to bottom, left to right.
QStringList pageTexts(const ReportPage &page)
{
    QStringList out;
    for (const DrawItem &item : page.items) {
        // A picture item also fills its text, with the name that pictureNamed() looks for, so the
        // kind has to be checked or picture names would pass for printed words.
        if (item.kind == DrawItem::Kind::Text)
            out << item.text;
    }
    return out;
}

// Returns the first match in page order, or null if no picture has the name. The pointer leads
// into the document's own items, so the document must outlive it and stay unchanged.
const DrawItem *pictureNamed(const ReportDocument &doc, const QString &name)
{
    for (const ReportPage &page : doc.pages) {
        for (const DrawItem &item : page.items) {
            if (item.kind == DrawItem::Kind::Picture && item.text == name)
                return &item;
        }
    }
    return nullptr;
}

// Adds to the archive window fixture what printing needs: a report folder, copied templates, a
// fixed date, and helpers that trigger menu commands and hand back the document they preview.
class ArchivePrint : public ArchiveGrid {
protected:
    void prepare() override
    {
        // The base step comes first because it signs in, stores the employees and builds the
        // window registry. The report folder is then created because QFile::copy, used by
        // copyTemplate(), does not create missing folders.
        ArchiveGrid::prepare();
        QDir().mkpath(folder.path(u"report"_s));
    }
    // QFile::copy refuses to overwrite, so each template can be copied only once per test. The
    // assertion ends this helper only; the calling test runs on after a failed copy, with the
    // failure recorded.
    void copyTemplate(const QString &name)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVAN_REPORT_DIR "/") + name + u".json"_s,
                                folder.path(u"report/"_s + name + u".json"_s)));
    }
    // Printing through the report layer, as the program wires it.
    void printForReal()
    {
        // The service receives the rows first and the template name second, while the preview call
        // takes them the other way round. Tests that only want to record the call put their own
        // function here instead.
        RecordServices::current().printReport = [](RecordSet &rows, const QString &name, const DataGrid *grid,
                                                   const QString &title) {
            PreviewCall::templateReport(name, rows, grid, title);
        };
    }
    // Finds a command by its object name inside a named menu. A missing menu or action is recorded
    // as a test failure, and null is returned.
    QAction *action(TfrmRenShiMan *w, const char *menu, const QString &name)
    {
        auto *m = w->findChild<QMenu *>(QString::fromLatin1(menu));
        EXPECT_NE(m, nullptr) << menu;
        QAction *a = m ? m->findChild<QAction *>(name) : nullptr;
        if (!a && m) {
            // findChild() sees only actions the menu owns. An action can also be added to a menu
            // while another object owns it, so the menu's own action list is searched as a second
            // step.
            for (QAction *each : m->actions())
                if (each->objectName() == name)
                    a = each;
        }
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a;
    }
    // The window as a later opening shows it: a new registry, a new window.
    TfrmRenShiMan *reopen()
    {
        // The new registry is complete before the assignment drops the old one. A window pointer
        // taken earlier came from the dropped registry, so callers must go on with the pointer
        // returned here.
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
        return window();
    }
    // 直接打印员工报表, and 选择项目打印报表 printed with every column ticked.
    struct ColumnPrint {
        // Serves as the trace label and also as the base name of the PDF file, so it has to differ
        // between the entries.
        const char *print;
        // Deferred so that each preview runs inside the caller's loop, under its own trace, and
        // sees the data as it is at that moment.
        std::function<ReportDocument()> run;
    };
    std::vector<ColumnPrint> columnPrints(TfrmRenShiMan *w)
    {
        auto *chooser = windows->as<TfrmSelPrint>(u"TfrmSelPrint"_s);
        // The outer lambda copies its pointers because it runs after columnPrints() has returned.
        // The inner one may capture by reference, since it is used up within the same call.
        const auto direct = [this, w] { return previewOf([&] { action(w, "PopupMenu2", u"N7"_s)->trigger(); }); };
        // The callback is registered before the menu command because the command does not return
        // while the chooser is open. Once the chooser is shown, its button is clicked, the preview
        // is stored in doc, and accept() closes it; only then does trigger() return and doc go
        // back to the caller.
        const auto chosen = [this, w, chooser] {
            ReportDocument doc;
            whenShown(chooser, [&] {
                doc = previewOf([&] { child<QPushButton>(chooser, "BitBtn1")->click(); });
                chooser->accept();
            });
            action(w, "PopupMenu2", u"N43"_s)->trigger();
            return doc;
        };
        return {{"直接打印员工报表", direct}, {"选择项目打印报表", chosen}};
    }
    // The number is padded to three digits after a leading 2, the name is not: i = 7 gives 2007
    // and 员工7. The department is the operator's own, so the archive window lists every one of
    // these rows. Up to 1000 rows keep four-digit numbers.
    void insertStaff(int count)
    {
        Transaction t(db());
        for (int i = 0; i < count; ++i)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"_s,
                      {u"2%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"员工%1"_s.arg(i),
                       u"总公司\\生产部"_s});
        t.commit();
    }

    ScopedRecordServices services;
    // Pins the print date, so that the pages can be compared with the literal text 打印日期：2024-05-01
    // on whatever day the tests run.
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(9, 0))};
};
KORVAN_ENGINES(ArchivePrint);

TEST_P(ArchivePrint, PrintAndDesignMenusReachTheirOwnTemplates)
{
    TfrmRenShiMan *w = window();
    auto *prints = w->findChild<QMenu *>(u"PopupMenu2"_s);
    auto *designs = w->findChild<QMenu *>(u"PopupMenu3"_s);
    ASSERT_NE(prints, nullptr);
    ASSERT_NE(designs, nullptr);
    // Separators: after the two column prints, and after each pair of cards
    // and the work pass; the design menu groups its items the same way. The
    // print menu ends with the lists of the current employee's module rows.
    QStringList printShape;
    // The whole menu is folded into one string, with a dash for each separator, so a single
    // comparison covers the items, their order and their grouping.
    for (QAction *a : prints->actions())
        printShape << (a->isSeparator() ? u"-"_s : a->objectName());
    EXPECT_EQ(printShape.join(QLatin1Char(' ')), u"N7 N43 - N9 N26 - N3 N6 - N29 N30 - N12 N11 - N14 - transferRecords contractRecords "
                                                             "trainingRecords rewardRecords assessmentRecords certificateRecords "
                                                             "insuranceRecords"_s);
    QStringList designShape;
    for (QAction *a : designs->actions())
        designShape << (a->isSeparator() ? u"-"_s : a->objectName());
    EXPECT_EQ(designShape.join(QLatin1Char(' ')),
              u"MenuItem3 N27 - N25 N38 - N32 N33 - MenuItem5 MenuItem6 - MenuItem8"_s);
    EXPECT_EQ(action(w, "PopupMenu2", u"N26"_s)->toolTip(),
              u"打印员工基本资料＋社会关系＋学习经历＋工作经历＋奖惩情况"_s);

    QStringList printed;
    QStringList designed;
    // Recorders take the place of real printing and designing, so no template file is needed here.
    // Comparing addresses proves that the commands pass the window's own record set and grid
    // rather than copies.
    RecordServices::current().printReport = [&](RecordSet &rows, const QString &name, const DataGrid *grid, const QString &title) {
        EXPECT_EQ(&rows, &w->ADOQuery1());
        EXPECT_EQ(grid, w->grid());
        printed << name + QLatin1Char('|') + title;
    };
    RecordServices::current().designReport = [&](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
        EXPECT_EQ(&rows, &w->ADOQuery1());
        designed << name;
    };
    QStringList expectedPrints;
    QStringList expectedDesigns;
    for (const ArchiveReport &r : archiveReports()) {
        action(w, "PopupMenu2", r.printItem)->trigger();
        action(w, "PopupMenu3", r.designItem)->trigger();
        // The title handed to the report is the text of the menu item itself, so it is read from
        // the action and not spelled out a second time.
        expectedPrints << r.templateName + QLatin1Char('|') + action(w, "PopupMenu2", r.printItem)->text();
        expectedDesigns << r.templateName;
    }
    EXPECT_EQ(printed, expectedPrints);
    EXPECT_EQ(designed, expectedDesigns);
    // The expected lists above come from the same archiveReports() table that drives the loop, so
    // a wrong name in that table would still agree with itself. The literal list pins the names
    // and their order independently.
    EXPECT_EQ(designed, (QStringList{u"dangAnKa"_s, u"dangAnKaB"_s, u"dangAnKaC"_s,
                                     u"dangAnKaBC"_s, u"dangAnKaKong"_s,
                                     u"dangAnKaBKong"_s, u"jiuzhi"_s, u"shangGang"_s,
                                     u"txl"_s}));
    // None of these commands may ask or report anything on the way.
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(ArchivePrint, TheCurrentCardOfKindTwoPrintsWhatAnotherWindowJustStored)
{
    copyTemplate(u"dangAnKaBC"_s);
    printForReal();
    TfrmRenShiMan *w = window();
    RecordSet &rs = w->ADOQuery1();
    // Newest number first, so that 1001 is not the first row.
    w->grid()->clickTitle(w->grid()->columnOf(u"编号"_s));
    // The second click on the same title turns the order round. The operator's scope holds 1001,
    // 1002 and 1003, so descending order puts 1001 last, at row 3.
    w->grid()->clickTitle(w->grid()->columnOf(u"编号"_s));
    ASSERT_TRUE(rs.locate(u"编号"_s, u"1001"_s));
    const int row = rs.recNo();
    ASSERT_GT(row, 1) << "not the first row, so staying on it means something";

    // Another window adds a social relation: the archive's summary changes in the database only.
    db().exec(u"insert into [社会关系] ([员工编号],[成员姓名],[与本人关系]) values (?,?,?)"_s,
              {u"1001"_s, u"李大山"_s, u"父亲"_s});
    // The new relation alone does not change the summary text kept for the employee. It has to be
    // rebuilt, and that happens in the database, past the record set the window has already
    // loaded.
    HistorySummary::rebuild(db(), u"社会关系"_s, u"1001"_s);
    const QString summary = HistorySummary::text(db(), u"社会关系"_s, u"1001"_s);
    ASSERT_TRUE(summary.contains(u"李大山"_s));
    // Shows that the loaded record is still the old one. Without this, finding the name on the
    // printed card would not prove that printing reads the employee again.
    EXPECT_FALSE(rs.value(u"社会关系"_s).toString().contains(u"李大山"_s));

    const ReportDocument doc = previewOf([&] { action(w, "PopupMenu2", u"N6"_s)->trigger(); });
    // Three employees are listed, so a single page means that only the current one was printed.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.find(u"李大山"_s).found());
    EXPECT_TRUE(doc.find(u"李四"_s).found());
    EXPECT_EQ(rs.value(u"编号"_s).toString(), u"1001"_s);
    // Reading the record again for the print must not move the operator's place in the list,
    // neither to another employee nor to another row.
    EXPECT_EQ(rs.recNo(), row);
    EXPECT_TRUE(w->isEnabled());
    // 1001 has no photo: the photo view is there and empty.
    const DrawItem *photo = pictureNamed(doc, u"Picture1"_s);
    ASSERT_NE(photo, nullptr);
    // The picture item is kept without an image, so the missing photo shows up as an empty image
    // and not as a missing item.
    EXPECT_TRUE(photo->image.isNull());
}

TEST_P(ArchivePrint, TheColumnPrintShowsTheLayoutLastAppliedOverEveryRow)
{
    insertStaff(60);
    // Few enough columns for one page's width: every page then shows all titles.
    db().exec(u"update [人事档案界面] set [是否显示]="_s + db().dialect().boolLiteral(false)
              + u" where [编号]>8"_s);
    // The staff and the column settings are both stored before the window is first requested, so
    // its list and its two grids start from them.
    TfrmRenShiMan *w = window();
    const QStringList applied = fieldsOf(w->printGrid()->columns());
    ASSERT_EQ(fieldsOf(w->grid()->columns()), applied);
    // A column dragged since is not what the column print shows.
    w->grid()->view()->horizontalHeader()->moveSection(6, 5);
    // Checks that the drag took effect. If moving section 6 to 5 changed nothing, the screen grid
    // and the print grid would still agree and the title comparison below would prove nothing.
    ASSERT_NE(fieldsOf(w->grid()->columns()), applied);

    const ReportDocument doc = previewOf([&] { action(w, "PopupMenu2", u"N7"_s)->trigger(); });
    // With a single page, the check that titles and date repeat on every page would be empty.
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(doc.title, u"人事档案报表"_s);
    EXPECT_EQ(doc.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.page.margins, QMarginsF(5, 0, 0, 0));
    ASSERT_TRUE(doc.table.has_value());
    QStringList titles;
    for (const auto &c : doc.table->columns)
        titles << c.title;
    QStringList expectedTitles;
    for (const GridColumn &c : w->printGrid()->columns())
        if (c.visible)
            expectedTitles << c.title;
    EXPECT_EQ(titles, expectedTitles);
    EXPECT_EQ(doc.table->rows.size(), w->ADOQuery1().recordCount());
    // Three of the five fixture employees lie in the operator's scope, and 60 were added: 3 + 60 =
    // 63. The literal also guards against the window and the document being short by the same
    // rows.
    EXPECT_EQ(doc.table->rows.size(), 63);
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList texts = pageTexts(doc.pages.at(p));
        EXPECT_TRUE(texts.contains(u"打印日期：2024-05-01"_s)) << p;
        for (const QString &t : std::as_const(expectedTitles)) {
            EXPECT_TRUE(texts.contains(t)) << "column titles on page " << p << ": " << t.toStdString();
        }
    }
}

TEST_P(ArchivePrint, SavedLayoutFilesWinUntilTheyAreReset)
{
    TfrmRenShiMan *w = window();
    // 编号 and 姓名 are frozen: the title is dragged in the frozen header.
    auto *frozen = w->grid()->view()->findChild<QTableView *>(u"frozenColumns"_s);
    // The move from position 2 to 1 puts 姓名 before 编号, so these two stood at positions 2 and 1.
    // Position 0 holds something that fieldsOf() does not list, which is why the move does not
    // start at 0.
    frozen->horizontalHeader()->moveSection(2, 1);
    const QStringList dragged = fieldsOf(w->grid()->columns());
    ASSERT_EQ(dragged.mid(0, 2), (QStringList{u"姓名"_s, u"编号"_s}));

    // Answering No must leave the disk untouched. The question stays in the script's history, so
    // the later checks count from the end of that history.
    script.answer(Prompt::Answer::No);
    action(w, "PopupMenu8", u"MenuItem24"_s)->trigger();
    EXPECT_FALSE(QFile::exists(folder.path(u"title.txt"_s)));

    script.answer(Prompt::Answer::Yes);
    action(w, "PopupMenu8", u"MenuItem24"_s)->trigger();
    // Saving shows two messages, the question and then the result, so the question is the last but
    // one.
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).text,
              u"只有当调整表格各个列的前后顺序后才使用本功能，是否确定保存当前表头数据格式？"_s);
    EXPECT_EQ(script.last().text, u"表头数据格式保存成功！"_s);
    // One command writes two files: title.txt for the grid on screen and title_db.txt for the
    // column print. Both take the dragged order.
    const auto gridFile = loadGridColumns(folder.path(u"title.txt"_s));
    const auto printFile = loadGridColumns(folder.path(u"title_db.txt"_s));
    ASSERT_TRUE(gridFile && printFile);
    EXPECT_EQ(fieldsOf(*gridFile), dragged);
    EXPECT_EQ(fieldsOf(*printFile), dragged);
    EXPECT_EQ(fieldsOf(w->printGrid()->columns()), dragged) << "the column print follows the saved layout";

    // A later change of the interface table does not show while the files are there.
    db().exec(u"update [人事档案界面] set [标题名]='工号' where [列名]='编号'"_s);
    w = reopen();
    EXPECT_EQ(fieldsOf(w->grid()->columns()), dragged);
    // The files keep titles as well as order, so the old title 编号 wins over 工号, which was just
    // stored in the interface table.
    EXPECT_EQ(w->grid()->columnTitle(w->grid()->columnOf(u"编号"_s)), u"编号"_s);
    EXPECT_EQ(fieldsOf(w->printGrid()->columns()), dragged);

    script.answer(Prompt::Answer::Yes);
    action(w, "PopupMenu8", u"MenuItem26"_s)->trigger();
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).text, u"是否确定重置表头数据格式？"_s);
    EXPECT_EQ(script.last().text, u"操作成功！"_s);
    EXPECT_FALSE(QFile::exists(folder.path(u"title.txt"_s)));
    EXPECT_FALSE(QFile::exists(folder.path(u"title_db.txt"_s)));
    EXPECT_EQ(fieldsOf(w->grid()->columns()).mid(0, 2), (QStringList{u"编号"_s, u"姓名"_s}));
    // The reset applies the interface table to the open window at once, without reopening it: the
    // title changed earlier now appears in both grids.
    EXPECT_EQ(w->grid()->columnTitle(w->grid()->columnOf(u"编号"_s)), u"工号"_s);
    EXPECT_EQ(w->printGrid()->columnTitle(w->printGrid()->columnOf(u"编号"_s)), u"工号"_s);
}

TEST_P(ArchivePrint, ALayoutFileThatCannotBeWrittenSaysSoAndLeavesNoHalfLayout)
{
    // A folder where the print layout file should go: that file cannot be written.
    ASSERT_TRUE(QDir().mkpath(folder.path(u"title_db.txt/x"_s)));
    // The folder title_db.txt is already in place when the save command runs, and its inner folder
    // keeps it from being empty, so it cannot be cleared away like an empty one.
    TfrmRenShiMan *w = window();
    script.answer(Prompt::Answer::Yes);
    action(w, "PopupMenu8", u"MenuItem24"_s)->trigger();
    EXPECT_NE(script.last().text, u"表头数据格式保存成功！"_s);
    EXPECT_TRUE(script.last().text.contains(u"title_db.txt"_s)) << script.last().text.toStdString();
    // The two files belong together. If title.txt stayed behind alone, the next opening would take
    // the screen layout from the file without a print layout to match it.
    EXPECT_FALSE(QFile::exists(folder.path(u"title.txt"_s)));
}

TEST_P(ArchivePrint, DirectPrintReadsThePrintLayoutFile)
{
    // The two layouts differ only in whether 性别 is visible: two columns for the print, three for
    // the screen. The number of printed columns therefore tells which file was used.
    QList<GridColumn> print = {GridColumn{.field = u"姓名"_s, .title = u"名字"_s, .width = 90},
                               GridColumn{.field = u"编号"_s, .title = u"工号"_s, .width = 70},
                               GridColumn{.field = u"性别"_s, .title = u"性别"_s, .visible = false}};
    QList<GridColumn> shown = print;
    shown[2].visible = true;
    ASSERT_TRUE(saveGridColumns(folder.path(u"title.txt"_s), shown));
    // Both files are written before the window is first requested, since a layout file is picked
    // up when the window opens.
    ASSERT_TRUE(saveGridColumns(folder.path(u"title_db.txt"_s), print));
    TfrmRenShiMan *w = window();
    const ReportDocument doc = previewOf([&] { action(w, "PopupMenu2", u"N7"_s)->trigger(); });
    ASSERT_TRUE(doc.table.has_value());
    ASSERT_EQ(doc.table->columns.size(), 2);
    EXPECT_EQ(doc.table->columns.at(0).title, u"名字"_s);
    EXPECT_EQ(doc.table->columns.at(1).title, u"工号"_s);
    EXPECT_EQ(doc.table->rows.size(), 3);
}

TEST_P(ArchivePrint, ExportToExcelAppendsTheExtensionOnceAndAsksBeforeReplacing)
{
    TfrmRenShiMan *w = window();
    const QString chosen = folder.path(u"a"_s);
    // The replies have to be scripted before the command is triggered, because the prompts come up
    // inside trigger().
    script.answerText(chosen);
    script.answer(Prompt::Answer::No); // not opened now
    action(w, "PopupMenu5", u"MenuItem13"_s)->trigger();
    const QString written = folder.path(u"a.xlsx"_s);
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(script.last().caption, u"提示确认"_s);
    EXPECT_TRUE(script.last().text.contains(u"a.xlsx】"_s));
    const auto book = WorkbookReader::open(written);
    ASSERT_TRUE(book.has_value());
    // One header row and one row for each listed employee: the three in scope make four rows.
    EXPECT_EQ(book->rowCount(), 1 + w->ADOQuery1().recordCount());
    QStringList titles;
    for (const GridColumn &c : w->grid()->columns())
        if (c.visible)
            titles << c.title;
    EXPECT_EQ(book->header(), titles);

    // The name typed with its extension: no second one; the file there is asked about.
    const qsizetype before = script.shown().size();
    // This time the full name a.xlsx from the first export is given. It must be kept as it is, so
    // that the existing file is noticed instead of a new a.xlsx.xlsx being written.
    script.answerText(written);
    script.answer(Prompt::Answer::No); // do not replace
    action(w, "PopupMenu5", u"MenuItem13"_s)->trigger();
    ASSERT_EQ(script.shown().size(), before + 2) << "the save dialog and the question, nothing more";
    EXPECT_EQ(script.last().caption, u"确认"_s);
    EXPECT_TRUE(script.last().text.startsWith(u"已经存在此文件【"_s));
    EXPECT_TRUE(script.last().text.endsWith(u"a.xlsx】，是否替换？"_s));
    EXPECT_FALSE(QFile::exists(written + u".xlsx"_s));
}

// The two column prints over every column of the archive: more columns than
// a page holds, read back from the PDF file. Every page names its employees
// by 编号 and 姓名 beside their values, and every column title prints whole.
TEST_P(ArchivePrint, EveryPageOfAWideColumnPrintNamesItsEmployeesAndPrintsWholeTitles)
{
    insertStaff(40);
    // Employee 2007 exists only because insertStaff(40) ran first. Nobody else gets these two
    // school names, so a page that shows either one must be carrying his row.
    db().exec(u"update [人事档案] set [第一学历毕业院校]='北京大学',[第二学历毕业院校]='清华大学' where [编号]='2007'"_s);
    TfrmRenShiMan *w = window();
    for (const ColumnPrint &c : columnPrints(w)) {
        SCOPED_TRACE(c.print);
        const ReportDocument doc = c.run();
        ASSERT_TRUE(doc.table.has_value());
        EXPECT_EQ(doc.table->rows.size(), w->ADOQuery1().recordCount());
        const QString pdf = folder.path(QString::fromUtf8(c.print) + u".pdf"_s);
        ASSERT_EQ(writePdf(doc, pdf), QString());
        // The page counts must agree before the loop below, which counts pages from 1 for the PDF,
        // while the document's own pages count from 0.
        ASSERT_EQ(pdfPageCount(pdf), doc.pageCount());
        int pagesOf2007 = 0;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const QString text = pdfText(pdf, p);
            EXPECT_TRUE(text.contains(u"编号"_s));
            EXPECT_TRUE(text.contains(u"姓名"_s));
            // With 40 added employees the names end at 员工39, so this text can match only one of
            // them. From 71 on, 员工70 would contain it too.
            const bool named = text.contains(u"员工7"_s);
            EXPECT_EQ(text.contains(u"2007"_s), named);
            if (text.contains(u"北京大学"_s) || text.contains(u"清华大学"_s)) {
                EXPECT_TRUE(named) << "a value of 2007 without his number and name";
            }
            pagesOf2007 += named ? 1 : 0;
        }
        // The columns do not fit one page, so his row continues over at least three pages side by
        // side, each repeating his number and name.
        EXPECT_GE(pagesOf2007, 3) << "2007 on every page across";
        // Every title whole, however narrow its column.
        QSet<QString> printed;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString &text : pageTexts(doc, p))
                printed.insert(text);
        // Cut titles are collected and compared with an empty list, so that one failure names them
        // all. A shortened title does not match, because the set is searched for the exact text.
        QStringList cut;
        const GridSnapshot table = *doc.table;
        for (const auto &column : table.columns)
            if (!printed.contains(column.title))
                cut << column.title;
        EXPECT_EQ(cut, QStringList());
        // Names two long titles outright. The loop above covers only columns the table holds and
        // would stay silent if these had dropped out of it.
        for (const QString &title : {u"第一学历毕业院校"_s, u"第二学历毕业院校"_s}) {
            EXPECT_TRUE(printed.contains(title)) << title.toStdString();
        }
    }
}

// 直接打印员工报表 and 选择项目打印报表 read back from the PDF file: the
// identifying values wider than their columns on screen (an 18-digit ID
// number, a 19-digit bank account, a department path, a native place)
// print whole on every row, never cut with "…".
TEST_P(ArchivePrint, TheColumnPrintsShowEveryIdentifyingValueWhole)
{
    insertStaff(12);
    const QString id = u"330106198803150012"_s;
    const QString account = u"6222021202012345678"_s;
    const QString department = u"总公司\\生产部\\第一生产车间"_s;
    const QString place = u"浙江省杭州市西湖区"_s;
    // There is no where clause, so every employee gets these values. That also moves 1004 and 1005
    // from outside the operator's scope to a department below 总公司\生产部, so the expected row count
    // is taken from the window and not written as a number.
    db().exec(u"update [人事档案] set [身份证号]=?,[银行账号]=?,[所属部门]=?,[籍贯]=?"_s,
              {id, account, department, place});
    TfrmRenShiMan *w = window();
    for (const ColumnPrint &c : columnPrints(w)) {
        SCOPED_TRACE(c.print);
        const ReportDocument doc = c.run();
        ASSERT_TRUE(doc.table.has_value());
        const int rows = w->ADOQuery1().recordCount();
        ASSERT_EQ(doc.table->rows.size(), rows);
        const QString pdf = folder.path(QString::fromUtf8(c.print) + u"（整值）.pdf"_s);
        ASSERT_EQ(writePdf(doc, pdf), QString());
        const QString text = pdfText(pdf);
        EXPECT_FALSE(text.contains(u"…"_s)) << text.toStdString();
        // Each value whole on every row.
        for (const QString &value : {id, account, department, place})
            EXPECT_EQ(text.count(value), rows) << value.toStdString();
    }
}

// 打印档案卡全部: a card a page, every card under the title 员工档案卡.
TEST_P(ArchivePrint, EveryArchiveCardCarriesItsTitle)
{
    insertStaff(3);
    printForReal();
    TfrmRenShiMan *w = window();
    for (const char *item : {"N9", "N26"}) {
        SCOPED_TRACE(item);
        // Each command needs its own template in the report folder before it is triggered: N9
        // prints from dangAnKa, N26 from dangAnKaB.
        copyTemplate(QString::fromLatin1(item) == u"N9"_s ? u"dangAnKa"_s : u"dangAnKaB"_s);
        const ReportDocument doc = previewOf([&] { action(w, "PopupMenu2", QString::fromLatin1(item))->trigger(); });
        // Three employees in scope and three added ones make six cards, one to a page.
        ASSERT_EQ(doc.pageCount(), w->ADOQuery1().recordCount());
        const QString pdf = folder.path(QString::fromLatin1(item) + u".pdf"_s);
        ASSERT_EQ(writePdf(doc, pdf), QString());
        ASSERT_EQ(pdfPageCount(pdf), doc.pageCount());
        for (int p = 1; p <= doc.pageCount(); ++p) {
            const QString text = pdfText(pdf, p);
            // Exactly one title on each page: none would mean a card without its heading, two
            // would mean that cards share a page.
            EXPECT_EQ(text.count(u"员工档案卡"_s), 1) << p;
            EXPECT_TRUE(text.contains(u"打印日期：2024-05-01"_s)) << p;
        }
    }
}

TEST_P(ArchivePrint, TheColumnChoicePrintListsWhatTheWindowListsNow)
{
    // The returned number is the parent for 一车间, so 生产部 has to be inserted first. Both exist
    // before the window is requested, and its tree can then show them.
    const int production = insertDepartment(db(), rootDepartmentId(db()), u"生产部"_s, 1);
    insertDepartment(db(), production, u"一车间"_s, 1);
    TfrmRenShiMan *w = window();
    // Narrowed to 一车间 by its department node.
    auto *tree = w->findChild<QTreeWidget *>(u"TreeView1"_s);
    const QList<QTreeWidgetItem *> found = tree->findItems(u"一车间"_s, Qt::MatchExactly | Qt::MatchRecursive);
    // A second node of the same name would make the choice of the first one arbitrary.
    ASSERT_EQ(found.size(), 1);
    w->filterDep(found.first());
    ASSERT_EQ(listed(w), (QStringList{u"1001"_s}));

    auto *chooser = windows->as<TfrmSelPrint>(u"TfrmSelPrint"_s);
    ReportDocument doc;
    whenShown(chooser, [&] {
        doc = previewOf([&] { child<QPushButton>(chooser, "BitBtn1")->click(); });
        chooser->accept();
    });
    action(w, "PopupMenu2", u"N43"_s)->trigger();
    // The chooser works on the window's own record set, so a filter set in the window applies to
    // the print without being passed on.
    EXPECT_EQ(chooser->dataSet(), &w->ADOQuery1());
    ASSERT_TRUE(doc.table.has_value());
    ASSERT_EQ(doc.table->rows.size(), 1);
    EXPECT_TRUE(doc.find(u"李四"_s).found());
    // 张三 is in the operator's scope and would be listed without the filter, so his absence shows
    // that the department node narrowed the print.
    EXPECT_FALSE(doc.find(u"张三"_s).found());
}

} // namespace
