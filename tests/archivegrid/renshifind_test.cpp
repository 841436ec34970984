// The archive query browser and the query entries that open it, as an
// operator drives them.
#include "archive/ipBirdateDlg.h"
#include "archive/renshiFindDlg.h"
#include "archivegrid/archivewindow_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/query/findDlg.h"
#include "frame/records/recordservices.h"
#include "frame/scope.h"
#include "frame/shell/navigatorpanel.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridlayoutfile.h"
#include "support/scopedrecordservices.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Picks an item of a drop-down list as the operator does.
void pickItem(QWidget *window, const char *name, const QString &text)
{
    // Setting the index from code does not emit activated, which Qt sends only for a choice by the
    // user, so the signal is raised by hand for the handlers that wait for it. A missing text ends
    // the helper before anything is changed.
    auto *box = child<QComboBox>(window, name);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << name;
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// Counts the showings of a widget.
class ShowCounter : public QObject {
public:
    // Watches the widget from outside through an event filter. It returns false for each event, so
    // the widget still handles its showing normally; only Show events raise the count, and hiding
    // does not lower it.
    explicit ShowCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        return false;
    }
    int count = 0;
};

// Adds the query and print rights to the archive window fixture and gives access to the browser
// and the navigator page. The tests read the browser's record set for the rows and the 历史记录 table
// for the lines written by the entries.
class ArchiveBrowser : public ArchiveGrid {
protected:
    void prepare() override
    {
        // The base setup comes first, as it provides the rows and windows; the rights are set
        // afterwards so that nothing in it can replace them.
        ArchiveGrid::prepare();
        dm.op.rightRsFind = true;
        dm.op.rightPrint = true;
    }
    TfrmRenshiFind *browser() { return windows->as<TfrmRenshiFind>(u"TfrmRenshiFind"_s); }
    NavigatorPanel *page() { return windows->as<NavigatorPanel>(u"TfrmRenShi"_s); }
    QStringList listedIn(TfrmRenshiFind *b)
    {
        QStringList out;
        for (int r = 0; r < b->ADOQuery1().recordCount(); ++r)
            out << b->ADOQuery1().valueAt(r, u"编号"_s).toString();
        return out;
    }
    QStringList history()
    {
        QStringList out;
        // Sorted by sid so that tests can compare the lines as a list, in a stable order.
        for (const QVariantList &r : db().query(u"select [操作内容] from [历史记录] order by [sid]"_s).data)
            out << r.at(0).toString();
        return out;
    }
    // Shows the browser with the caller's rows, as the entries do, and runs
    // `act` on it while it is up.
    void showBrowserWith(const QString &sql, const std::function<void(TfrmRenshiFind *)> &act)
    {
        TfrmRenshiFind *b = browser();
        // As the entries do: read before showing, so the window is up at once.
        b->preload();
        b->openQuery(sql);
        // Armed before exec, because exec returns only when the browser has closed; act therefore
        // runs in between, while the window is up, and may safely use the caller's local
        // variables.
        whenShown(b, [&] { act(b); });
        b->exec();
    }

    ScopedRecordServices services;
};
KORVAN_ENGINES(ArchiveBrowser);

TEST_P(ArchiveBrowser, ArchiveQueryEntryWritesItsHistoryOnlyOnceAccepted)
{
    auto *builder = windows->as<Tfrmfind>(u"Tfrmfind"_s);
    // Cancelled: no history, no browser.
    bool browserShown = false;
    // Nothing is entered or accepted in the builder, so the entry has to report Cancelled and must
    // leave the history empty.
    whenShown(builder, [] {});
    EXPECT_EQ(page()->clickEntry(u"Image4"_s), OpenOutcome::Cancelled);
    EXPECT_TRUE(history().isEmpty());

    // Builds the condition 性别 = 男: field, operator and value are set first, Button1 is clicked
    // next and BitBtn1 last.
    whenShown(builder, [&] {
        EXPECT_EQ(builder->windowTitle(), u"人事档案_高级查询"_s);
        pickItem(builder, "ComboBox1", u"性别"_s);
        pickItem(builder, "ComboBox2", u"="_s);
        child<QComboBox>(builder, "ComboBox10")->setEditText(u"男"_s);
        child<QAbstractButton>(builder, "Button1")->click();
        child<QAbstractButton>(builder, "BitBtn1")->click();
    });
    QStringList seen;
    QString caption;
    // Also armed before the click, since the entry shows the builder and then the browser within
    // one call. Reading the history in here proves that the line is written before the browser
    // comes up.
    whenShown(browser(), [&] {
        browserShown = true;
        caption = browser()->windowTitle();
        seen = listedIn(browser());
        EXPECT_EQ(history(), QStringList{u"进行【人事查询】"_s});
    });
    EXPECT_EQ(page()->clickEntry(u"Image4"_s), OpenOutcome::Shown);
    EXPECT_TRUE(browserShown);
    EXPECT_EQ(caption, u"人事档案查询"_s);
    EXPECT_EQ(seen, QStringList{u"1003"_s}) << "the scope's men only";
}

TEST_P(ArchiveBrowser, TheBrowserKeepsTheCallersRowsAndLaysOutItsGrid)
{
    // Changes a caption in the table so that the two sources can be told apart: the grid column
    // must follow it and read 工号, while Label1 keeps 员工编号.
    db().exec(u"update [人事档案界面] set [标题名]='工号' where [列名]='编号'"_s);
    showBrowserWith(u"select * from [人事档案] where [性别]='女' order by [编号]"_s, [&](TfrmRenshiFind *b) {
        EXPECT_EQ(listedIn(b), (QStringList{u"1001"_s, u"1002"_s})) << "not reopened at show";
        EXPECT_EQ(b->grid()->columnTitle(b->grid()->columnOf(u"编号"_s)), u"工号"_s);
        EXPECT_EQ(b->grid()->frozenColumns(), 3);
        EXPECT_TRUE(b->grid()->isReadOnly());
        // Fixed captions: the labels are not re-captioned from the table.
        EXPECT_EQ(child<QLabel>(b, "Label1")->text(), u"员工编号："_s);
        EXPECT_EQ(child<QLabel>(b, "Label6")->text(), u"性　　别："_s);
        // The panel shows the current employee's name in brackets; after opening that is the first
        // row, the same one that curEmpNo reports as 1001.
        EXPECT_EQ(child<QLabel>(b, "Panel6")->text(), u"【李四】"_s);
        EXPECT_EQ(b->curEmpNo(), u"1001"_s);
        EXPECT_GT(child<QTreeWidget>(b, "TreeView1")->topLevelItemCount(), 0);
        // Replaces the caller's rows by those of the operator's scope: the query for women gave
        // 1001 and 1002, and now the man 1003 joins them.
        child<QToolButton>(b, "SpeedButton14")->click();
        EXPECT_EQ(listedIn(b), (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
    });
    EXPECT_TRUE(history().isEmpty()) << "the browser's own actions write no history";
}

TEST_P(ArchiveBrowser, ALayoutFileWinsInTheBrowserToo)
{
    // The file holds two columns, in a different order and with different titles from the table's
    // 工号. The grid must take number, order and titles of its columns from the file, which makes
    // the table's caption lose.
    const QList<GridColumn> saved = {GridColumn{.field = u"姓名"_s, .title = u"名字"_s, .width = 90},
                                     GridColumn{.field = u"编号"_s, .title = u"职工号"_s, .width = 66}};
    ASSERT_TRUE(saveGridColumns(folder.path(u"title.txt"_s), saved));
    db().exec(u"update [人事档案界面] set [标题名]='工号' where [列名]='编号'"_s);
    showBrowserWith(u"select * from [人事档案] order by [编号]"_s, [&](TfrmRenshiFind *b) {
        ASSERT_EQ(b->grid()->columns().size(), 2);
        // The saved columns start at index 1, so 姓名 is found at 1 and 编号 at 2.
        EXPECT_EQ(b->grid()->columnTitle(1), u"名字"_s);
        EXPECT_EQ(b->grid()->columnTitle(2), u"职工号"_s);
        EXPECT_EQ(b->printGrid()->columns().size(), 2) << "no title_db.txt: the grid's file serves the print";
    });
}

TEST_P(ArchiveBrowser, PrintingAndExportingNeedThePrintRight)
{
    dm.op.rightPrint = false;
    showBrowserWith(u"select * from [人事档案] order by [编号]"_s, [&](TfrmRenshiFind *b) {
        for (const char *button : {"SpeedButton10", "SpeedButton7"}) {
            child<QToolButton>(b, button)->click();
            EXPECT_EQ(script.last().text, u"没有操作权限！"_s) << button;
        }
        // Exactly one refusal per button, and neither menu has opened behind it.
        EXPECT_EQ(script.shown().size(), 2);
        EXPECT_FALSE(child<QMenu>(b, "PopupMenu2")->isVisible());
        EXPECT_FALSE(child<QMenu>(b, "PopupMenu5")->isVisible());
    });
    // The print menu: the column prints and the seven templates of every row.
    QStringList shape;
    // Turns the menu into one line of object names with a dash for each separator, so a single
    // comparison covers order and grouping.
    for (QAction *a : child<QMenu>(browser(), "PopupMenu2")->actions())
        shape << (a->isSeparator() ? u"-"_s : a->objectName());
    EXPECT_EQ(shape.join(QLatin1Char(' ')), u"N7 N2 - N9 N26 - N29 N30 - N12 N11 - N14"_s);
    EXPECT_EQ(browser()->findChild<QAction *>(u"N9"_s)->text(), u"打印档案卡（一　基本资料＋个人简介）"_s);
    QStringList printed;
    RecordServices::current().printReport = [&](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
        // Compares addresses, not contents: the report must receive the browser's own record set,
        // and so the rows that are listed at that moment.
        EXPECT_EQ(&rows, &browser()->ADOQuery1());
        printed << name;
    };
    for (const char *item : {"N9", "N26", "N29", "N30", "N12", "N11", "N14"})
        browser()->findChild<QAction *>(QString::fromLatin1(item))->trigger();
    EXPECT_EQ(printed, (QStringList{u"dangAnKa"_s, u"dangAnKaB"_s, u"dangAnKaKong"_s,
                                    u"dangAnKaBKong"_s, u"jiuzhi"_s, u"shangGang"_s,
                                    u"txl"_s}));
}

TEST_P(ArchiveBrowser, SimpleQueriesAndAttributeNodesStayInTheScope)
{
    // The name carries an apostrophe, doubled here only for the SQL literal, so that the search
    // for O' below tests how the query treats a quote.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务]) values ('1006','O''Brien','总公司\\生产部','经理')"_s);
    // 1004 lies outside the operator's scope but gets the same post as 1003, so a filter that
    // forgot the scope would list one employee too many.
    db().exec(u"update [人事档案] set [职务]='经理' where [编号] in ('1003','1004')"_s);
    db().exec(u"insert into [职务] ([职务]) values ('经理')"_s);
    std::pair<QString, QString> answer;
    // Captures answer by reference, so each easyQuery receives the field and text that were
    // assigned just before it.
    RecordServices::current().easyFind = [&]() -> std::optional<std::pair<QString, QString>> { return answer; };
    // Starts from a query that matches nothing, so that rows seen later must come from the query
    // under test.
    showBrowserWith(u"select * from [人事档案] where 1=0"_s, [&](TfrmRenshiFind *b) {
        answer = {u"姓名"_s, u"O'"_s};
        b->easyQuery();
        EXPECT_EQ(listedIn(b), QStringList{u"1006"_s});
        // 100 is the beginning of these employee numbers, so a search for parts of a number would
        // have returned rows; names, by contrast, were just found by a part.
        answer = {u"编号"_s, u"100"_s};
        b->easyQuery();
        EXPECT_TRUE(listedIn(b).isEmpty()) << "a number is found only whole";
        answer = {u"编号"_s, u"1003"_s};
        b->easyQuery();
        EXPECT_EQ(listedIn(b), QStringList{u"1003"_s});

        auto *tree = child<QTreeWidget>(b, "TreeView2");
        // Nodes are looked up by their text, first the attribute at the top and then its value
        // below, so the test does not depend on their positions.
        QTreeWidgetItem *posts = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == u"职务"_s)
                posts = tree->topLevelItem(i);
        ASSERT_NE(posts, nullptr);
        QTreeWidgetItem *manager = nullptr;
        for (int i = 0; i < posts->childCount(); ++i)
            if (posts->child(i)->text(0) == u"经理"_s)
                manager = posts->child(i);
        ASSERT_NE(manager, nullptr);
        b->filterAttr(manager);
        EXPECT_EQ(listedIn(b), (QStringList{u"1003"_s, u"1006"_s}));
        b->filterAttr(posts);
        EXPECT_EQ(listedIn(b), (QStringList{u"1003"_s, u"1006"_s})) << "the top node changes nothing";
    });
    // The apostrophe in the search must not have raised an error prompt either.
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(ArchiveBrowser, AnEmptyResultShowsNoNameAndNoPicture)
{
    showBrowserWith(u"select * from [人事档案] order by [编号]"_s, [&](TfrmRenshiFind *b) {
        EXPECT_FALSE(child<QLabel>(b, "Panel6")->text().isEmpty());
        // Reopens with no rows while a name is on display, so the panel and the picture have to be
        // cleared, not left showing the previous employee.
        b->openQuery(u"select * from [人事档案] where [编号]='none'"_s);
        EXPECT_TRUE(child<QLabel>(b, "Panel6")->text().isEmpty());
        EXPECT_EQ(child<QLabel>(b, "Image2")->pixmap().isNull(), true);
        b->showPhoto(); // nothing to enlarge: no viewer opens
        EXPECT_TRUE(b->isActiveWindow() || b->isVisible());
    });
}

TEST_P(ArchiveBrowser, BirthdayEntryWritesItsLineFirstAndShowsTheScopesBirthdays)
{
    // Both employees get the same birthday, one inside the scope and one outside, so that only the
    // scope can separate them in the result.
    db().exec(u"update [人事档案] set [出生日期]='1980-05-01' where [编号] in ('1002','1004')"_s);
    auto *dialog = windows->as<TfrmIpBirdate>(u"TfrmIpBirdate"_s);
    whenShown(dialog, [&] {
        // Unlike the archive query, this entry writes its line before the dialog is answered, so
        // the line remains when the dialog is cancelled.
        EXPECT_EQ(history(), QStringList{u"进行【生日查询】"_s});
        child<QAbstractButton>(dialog, "BitBtn2")->click();
    });
    // Counts real showings of the browser, because the outcome cannot tell: this entry returns
    // Shown even when the dialog is cancelled.
    ShowCounter browserShows(browser());
    EXPECT_EQ(page()->clickEntry(u"Image5"_s), OpenOutcome::Shown);
    EXPECT_EQ(browserShows.count, 0) << "取消 opens nothing";
    EXPECT_EQ(history().size(), 1);

    whenShown(dialog, [&] {
        // Asks for month 05, which matches the birthday 1980-05-01 set above.
        dialog->ComboBox2()->setEditText(u"05"_s);
        child<QAbstractButton>(dialog, "BitBtn3")->click();
    });
    QString caption;
    QStringList seen;
    whenShown(browser(), [&] {
        caption = browser()->windowTitle();
        seen = listedIn(browser());
    });
    EXPECT_EQ(page()->clickEntry(u"Image5"_s), OpenOutcome::Shown);
    EXPECT_EQ(caption, u"员工生日查询"_s);
    EXPECT_EQ(seen, QStringList{u"1002"_s}) << "1004 is outside the scope";
    EXPECT_EQ(history().size(), 2);
}

TEST_P(ArchiveBrowser, CombinedQueryEntryWritesItsLineBeforeTheBuilder)
{
    auto *builder = windows->window(u"TfrmFindZh"_s);
    ASSERT_NE(builder, nullptr);
    QStringList seen;
    // The history is read while the builder is up, which shows that the line was already there by
    // then.
    whenShown(qobject_cast<QDialog *>(builder), [&] { seen = history(); });
    EXPECT_EQ(page()->clickEntry(u"Image12"_s), OpenOutcome::Shown);
    EXPECT_EQ(seen, QStringList{u"进行【综合查询】"_s});
    dm.op.rightRsFind = false;
    EXPECT_EQ(page()->clickEntry(u"Image12"_s), OpenOutcome::NoRight);
    // Still one line: the refused second click has added none.
    EXPECT_EQ(history().size(), 1);
}

} // namespace
