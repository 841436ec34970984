// The archive window's print, design, export and layout-file commands as an
// operator uses them.
#include "archive/archivereports.h"
#include "archive/historysummary.h"
#include "archive/selPrintDlg.h"
#include "archivegrid/archivewindow_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordservices.h"
#include "platform/report/previewcall.h"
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
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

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
        if (item.kind == DrawItem::Kind::Text)
            out << item.text;
    }
    return out;
}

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

class ArchivePrint : public ArchiveGrid {
protected:
    void prepare() override
    {
        ArchiveGrid::prepare();
        QDir().mkpath(folder.path(QStringLiteral("report")));
    }
    void copyTemplate(const QString &name)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVAN_REPORT_DIR "/") + name + QStringLiteral(".json"),
                                folder.path(QStringLiteral("report/") + name + QStringLiteral(".json"))));
    }
    // Printing through the report layer, as the program wires it.
    void printForReal()
    {
        RecordServices::current().printReport = [](RecordSet &rows, const QString &name, const DataGrid *grid,
                                                   const QString &title) {
            PreviewCall::templateReport(name, rows, grid, title);
        };
    }
    QAction *action(TfrmRenShiMan *w, const char *menu, const QString &name)
    {
        auto *m = w->findChild<QMenu *>(QString::fromLatin1(menu));
        EXPECT_NE(m, nullptr) << menu;
        QAction *a = m ? m->findChild<QAction *>(name) : nullptr;
        if (!a && m) {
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
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
        return window();
    }
    void insertStaff(int count)
    {
        Transaction t(db());
        for (int i = 0; i < count; ++i)
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"),
                      {QStringLiteral("2%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i),
                       QStringLiteral("总公司\\生产部")});
        t.commit();
    }

    ScopedRecordServices services;
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(9, 0))};
};
KORVAN_ENGINES(ArchivePrint);

TEST_P(ArchivePrint, PrintAndDesignMenusReachTheirOwnTemplates)
{
    TfrmRenShiMan *w = window();
    auto *prints = w->findChild<QMenu *>(QStringLiteral("PopupMenu2"));
    auto *designs = w->findChild<QMenu *>(QStringLiteral("PopupMenu3"));
    ASSERT_NE(prints, nullptr);
    ASSERT_NE(designs, nullptr);
    // Separators: after the two column prints, and after each pair of cards
    // and the work pass; the design menu groups its items the same way. The
    // print menu ends with the lists of the current employee's module rows.
    QStringList printShape;
    for (QAction *a : prints->actions())
        printShape << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(printShape.join(QLatin1Char(' ')), QStringLiteral("N7 N43 - N9 N26 - N3 N6 - N29 N30 - N12 N11 - N14 - transferRecords contractRecords "
                                                             "trainingRecords rewardRecords assessmentRecords certificateRecords "
                                                             "insuranceRecords"));
    QStringList designShape;
    for (QAction *a : designs->actions())
        designShape << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(designShape.join(QLatin1Char(' ')),
              QStringLiteral("MenuItem3 N27 - N25 N38 - N32 N33 - MenuItem5 MenuItem6 - MenuItem8"));
    EXPECT_EQ(action(w, "PopupMenu2", QStringLiteral("N26"))->toolTip(),
              QStringLiteral("打印员工基本资料＋社会关系＋学习经历＋工作经历＋奖惩情况"));

    QStringList printed;
    QStringList designed;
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
        expectedPrints << r.templateName + QLatin1Char('|') + action(w, "PopupMenu2", r.printItem)->text();
        expectedDesigns << r.templateName;
    }
    EXPECT_EQ(printed, expectedPrints);
    EXPECT_EQ(designed, expectedDesigns);
    EXPECT_EQ(designed, (QStringList{QStringLiteral("dangAnKa"), QStringLiteral("dangAnKaB"), QStringLiteral("dangAnKaC"),
                                     QStringLiteral("dangAnKaBC"), QStringLiteral("dangAnKaKong"),
                                     QStringLiteral("dangAnKaBKong"), QStringLiteral("jiuzhi"), QStringLiteral("shangGang"),
                                     QStringLiteral("txl")}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(ArchivePrint, TheCurrentCardOfKindTwoPrintsWhatAnotherWindowJustStored)
{
    copyTemplate(QStringLiteral("dangAnKaBC"));
    printForReal();
    TfrmRenShiMan *w = window();
    RecordSet &rs = w->ADOQuery1();
    // Newest number first, so that 1001 is not the first row.
    w->grid()->clickTitle(w->grid()->columnOf(QStringLiteral("编号")));
    w->grid()->clickTitle(w->grid()->columnOf(QStringLiteral("编号")));
    ASSERT_TRUE(rs.locate(QStringLiteral("编号"), QStringLiteral("1001")));
    const int row = rs.recNo();
    ASSERT_GT(row, 1) << "not the first row, so staying on it means something";

    // Another window adds a social relation: the archive's summary changes in the database only.
    db().exec(QStringLiteral("insert into [社会关系] ([员工编号],[成员姓名],[与本人关系]) values (?,?,?)"),
              {QStringLiteral("1001"), QStringLiteral("李大山"), QStringLiteral("父亲")});
    HistorySummary::rebuild(db(), QStringLiteral("社会关系"), QStringLiteral("1001"));
    const QString summary = HistorySummary::text(db(), QStringLiteral("社会关系"), QStringLiteral("1001"));
    ASSERT_TRUE(summary.contains(QStringLiteral("李大山")));
    EXPECT_FALSE(rs.value(QStringLiteral("社会关系")).toString().contains(QStringLiteral("李大山")));

    const ReportDocument doc = previewOf([&] { action(w, "PopupMenu2", QStringLiteral("N6"))->trigger(); });
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.find(QStringLiteral("李大山")).found());
    EXPECT_TRUE(doc.find(QStringLiteral("李四")).found());
    EXPECT_EQ(rs.value(QStringLiteral("编号")).toString(), QStringLiteral("1001"));
    EXPECT_EQ(rs.recNo(), row);
    EXPECT_TRUE(w->isEnabled());
    // 1001 has no photo: the photo view is there and empty.
    const DrawItem *photo = pictureNamed(doc, QStringLiteral("Picture1"));
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->image.isNull());
}

TEST_P(ArchivePrint, TheColumnPrintShowsTheLayoutLastAppliedOverEveryRow)
{
    insertStaff(60);
    // Few enough columns for one page's width: every page then shows all titles.
    db().exec(QStringLiteral("update [人事档案界面] set [是否显示]=") + db().dialect().boolLiteral(false)
              + QStringLiteral(" where [编号]>8"));
    TfrmRenShiMan *w = window();
    const QStringList applied = fieldsOf(w->printGrid()->columns());
    ASSERT_EQ(fieldsOf(w->grid()->columns()), applied);
    // A column dragged since is not what the column print shows.
    w->grid()->view()->horizontalHeader()->moveSection(6, 5);
    ASSERT_NE(fieldsOf(w->grid()->columns()), applied);

    const ReportDocument doc = previewOf([&] { action(w, "PopupMenu2", QStringLiteral("N7"))->trigger(); });
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(doc.title, QStringLiteral("人事档案报表"));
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
    EXPECT_EQ(doc.table->rows.size(), 63);
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList texts = pageTexts(doc.pages.at(p));
        EXPECT_TRUE(texts.contains(QStringLiteral("打印日期：2024-05-01"))) << p;
        for (const QString &t : std::as_const(expectedTitles))
            EXPECT_TRUE(texts.contains(t)) << "column titles on page " << p << ": " << t.toStdString();
    }
}

TEST_P(ArchivePrint, SavedLayoutFilesWinUntilTheyAreReset)
{
    TfrmRenShiMan *w = window();
    // 编号 and 姓名 are frozen: the title is dragged in the frozen header.
    auto *frozen = w->grid()->view()->findChild<QTableView *>(QStringLiteral("frozenColumns"));
    frozen->horizontalHeader()->moveSection(2, 1);
    const QStringList dragged = fieldsOf(w->grid()->columns());
    ASSERT_EQ(dragged.mid(0, 2), (QStringList{QStringLiteral("姓名"), QStringLiteral("编号")}));

    script.answer(Prompt::Answer::No);
    action(w, "PopupMenu8", QStringLiteral("MenuItem24"))->trigger();
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("title.txt"))));

    script.answer(Prompt::Answer::Yes);
    action(w, "PopupMenu8", QStringLiteral("MenuItem24"))->trigger();
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).text,
              QStringLiteral("只有当调整表格各个列的前后顺序后才使用本功能，是否确定保存当前表头数据格式？"));
    EXPECT_EQ(script.last().text, QStringLiteral("表头数据格式保存成功！"));
    const auto gridFile = loadGridColumns(folder.path(QStringLiteral("title.txt")));
    const auto printFile = loadGridColumns(folder.path(QStringLiteral("title_db.txt")));
    ASSERT_TRUE(gridFile && printFile);
    EXPECT_EQ(fieldsOf(*gridFile), dragged);
    EXPECT_EQ(fieldsOf(*printFile), dragged);
    EXPECT_EQ(fieldsOf(w->printGrid()->columns()), dragged) << "the column print follows the saved layout";

    // A later change of the interface table does not show while the files are there.
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='工号' where [列名]='编号'"));
    w = reopen();
    EXPECT_EQ(fieldsOf(w->grid()->columns()), dragged);
    EXPECT_EQ(w->grid()->columnTitle(w->grid()->columnOf(QStringLiteral("编号"))), QStringLiteral("编号"));
    EXPECT_EQ(fieldsOf(w->printGrid()->columns()), dragged);

    script.answer(Prompt::Answer::Yes);
    action(w, "PopupMenu8", QStringLiteral("MenuItem26"))->trigger();
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).text, QStringLiteral("是否确定重置表头数据格式？"));
    EXPECT_EQ(script.last().text, QStringLiteral("操作成功！"));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("title.txt"))));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("title_db.txt"))));
    EXPECT_EQ(fieldsOf(w->grid()->columns()).mid(0, 2), (QStringList{QStringLiteral("编号"), QStringLiteral("姓名")}));
    EXPECT_EQ(w->grid()->columnTitle(w->grid()->columnOf(QStringLiteral("编号"))), QStringLiteral("工号"));
    EXPECT_EQ(w->printGrid()->columnTitle(w->printGrid()->columnOf(QStringLiteral("编号"))), QStringLiteral("工号"));
}

TEST_P(ArchivePrint, ALayoutFileThatCannotBeWrittenSaysSoAndLeavesNoHalfLayout)
{
    // A folder where the print layout file should go: that file cannot be written.
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("title_db.txt/x"))));
    TfrmRenShiMan *w = window();
    script.answer(Prompt::Answer::Yes);
    action(w, "PopupMenu8", QStringLiteral("MenuItem24"))->trigger();
    EXPECT_NE(script.last().text, QStringLiteral("表头数据格式保存成功！"));
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("title_db.txt"))) << script.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("title.txt"))));
}

TEST_P(ArchivePrint, DirectPrintReadsThePrintLayoutFile)
{
    QList<GridColumn> print = {GridColumn{.field = QStringLiteral("姓名"), .title = QStringLiteral("名字"), .width = 90},
                               GridColumn{.field = QStringLiteral("编号"), .title = QStringLiteral("工号"), .width = 70},
                               GridColumn{.field = QStringLiteral("性别"), .title = QStringLiteral("性别"), .visible = false}};
    QList<GridColumn> shown = print;
    shown[2].visible = true;
    ASSERT_TRUE(saveGridColumns(folder.path(QStringLiteral("title.txt")), shown));
    ASSERT_TRUE(saveGridColumns(folder.path(QStringLiteral("title_db.txt")), print));
    TfrmRenShiMan *w = window();
    const ReportDocument doc = previewOf([&] { action(w, "PopupMenu2", QStringLiteral("N7"))->trigger(); });
    ASSERT_TRUE(doc.table.has_value());
    ASSERT_EQ(doc.table->columns.size(), 2);
    EXPECT_EQ(doc.table->columns.at(0).title, QStringLiteral("名字"));
    EXPECT_EQ(doc.table->columns.at(1).title, QStringLiteral("工号"));
    EXPECT_EQ(doc.table->rows.size(), 3);
}

TEST_P(ArchivePrint, ExportToExcelAppendsTheExtensionOnceAndAsksBeforeReplacing)
{
    TfrmRenShiMan *w = window();
    const QString chosen = folder.path(QStringLiteral("a"));
    script.answerText(chosen);
    script.answer(Prompt::Answer::No); // not opened now
    action(w, "PopupMenu5", QStringLiteral("MenuItem13"))->trigger();
    const QString written = folder.path(QStringLiteral("a.xlsx"));
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示确认"));
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("a.xlsx】")));
    const auto book = WorkbookReader::open(written);
    ASSERT_TRUE(book.has_value());
    EXPECT_EQ(book->rowCount(), 1 + w->ADOQuery1().recordCount());
    QStringList titles;
    for (const GridColumn &c : w->grid()->columns())
        if (c.visible)
            titles << c.title;
    EXPECT_EQ(book->header(), titles);

    // The name typed with its extension: no second one; the file there is asked about.
    const qsizetype before = script.shown().size();
    script.answerText(written);
    script.answer(Prompt::Answer::No); // do not replace
    action(w, "PopupMenu5", QStringLiteral("MenuItem13"))->trigger();
    ASSERT_EQ(script.shown().size(), before + 2) << "the save dialog and the question, nothing more";
    EXPECT_EQ(script.last().caption, QStringLiteral("确认"));
    EXPECT_TRUE(script.last().text.startsWith(QStringLiteral("已经存在此文件【")));
    EXPECT_TRUE(script.last().text.endsWith(QStringLiteral("a.xlsx】，是否替换？")));
    EXPECT_FALSE(QFile::exists(written + QStringLiteral(".xlsx")));
}

TEST_P(ArchivePrint, TheColumnChoicePrintListsWhatTheWindowListsNow)
{
    const int production = insertDepartment(db(), rootDepartmentId(db()), QStringLiteral("生产部"), 1);
    insertDepartment(db(), production, QStringLiteral("一车间"), 1);
    TfrmRenShiMan *w = window();
    // Narrowed to 一车间 by its department node.
    auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    const QList<QTreeWidgetItem *> found = tree->findItems(QStringLiteral("一车间"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    w->filterDep(found.first());
    ASSERT_EQ(listed(w), (QStringList{QStringLiteral("1001")}));

    auto *chooser = windows->as<TfrmSelPrint>(QStringLiteral("TfrmSelPrint"));
    ReportDocument doc;
    whenShown(chooser, [&] {
        doc = previewOf([&] { child<QPushButton>(chooser, "BitBtn1")->click(); });
        chooser->accept();
    });
    action(w, "PopupMenu2", QStringLiteral("N43"))->trigger();
    EXPECT_EQ(chooser->dataSet(), &w->ADOQuery1());
    ASSERT_TRUE(doc.table.has_value());
    ASSERT_EQ(doc.table->rows.size(), 1);
    EXPECT_TRUE(doc.find(QStringLiteral("李四")).found());
    EXPECT_FALSE(doc.find(QStringLiteral("张三")).found());
}

} // namespace
