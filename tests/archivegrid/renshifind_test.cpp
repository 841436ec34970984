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

namespace {

// Picks an item of a drop-down list as the operator does.
void pickItem(QWidget *window, const char *name, const QString &text)
{
    auto *box = child<QComboBox>(window, name);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << name;
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// Counts the showings of a widget.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        return false;
    }
    int count = 0;
};

class ArchiveBrowser : public ArchiveGrid {
protected:
    void prepare() override
    {
        ArchiveGrid::prepare();
        dm.op.rightRsFind = true;
        dm.op.rightPrint = true;
    }
    TfrmRenshiFind *browser() { return windows->as<TfrmRenshiFind>(QStringLiteral("TfrmRenshiFind")); }
    NavigatorPanel *page() { return windows->as<NavigatorPanel>(QStringLiteral("TfrmRenShi")); }
    QStringList listedIn(TfrmRenshiFind *b)
    {
        QStringList out;
        for (int r = 0; r < b->ADOQuery1().recordCount(); ++r)
            out << b->ADOQuery1().valueAt(r, QStringLiteral("编号")).toString();
        return out;
    }
    QStringList history()
    {
        QStringList out;
        for (const QVariantList &r : db().query(QStringLiteral("select [操作内容] from [历史记录] order by [sid]")).data)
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
        whenShown(b, [&] { act(b); });
        b->exec();
    }

    ScopedRecordServices services;
};
KORVAN_ENGINES(ArchiveBrowser);

TEST_P(ArchiveBrowser, ArchiveQueryEntryWritesItsHistoryOnlyOnceAccepted)
{
    auto *builder = windows->as<Tfrmfind>(QStringLiteral("Tfrmfind"));
    // Cancelled: no history, no browser.
    bool browserShown = false;
    whenShown(builder, [] {});
    EXPECT_EQ(page()->clickEntry(QStringLiteral("Image4")), OpenOutcome::Cancelled);
    EXPECT_TRUE(history().isEmpty());

    whenShown(builder, [&] {
        EXPECT_EQ(builder->windowTitle(), QStringLiteral("人事档案_高级查询"));
        pickItem(builder, "ComboBox1", QStringLiteral("性别"));
        pickItem(builder, "ComboBox2", QStringLiteral("="));
        child<QComboBox>(builder, "ComboBox10")->setEditText(QStringLiteral("男"));
        child<QAbstractButton>(builder, "Button1")->click();
        child<QAbstractButton>(builder, "BitBtn1")->click();
    });
    QStringList seen;
    QString caption;
    whenShown(browser(), [&] {
        browserShown = true;
        caption = browser()->windowTitle();
        seen = listedIn(browser());
        EXPECT_EQ(history(), QStringList{QStringLiteral("进行【人事查询】")});
    });
    EXPECT_EQ(page()->clickEntry(QStringLiteral("Image4")), OpenOutcome::Shown);
    EXPECT_TRUE(browserShown);
    EXPECT_EQ(caption, QStringLiteral("人事档案查询"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("1003")}) << "the scope's men only";
}

TEST_P(ArchiveBrowser, TheBrowserKeepsTheCallersRowsAndLaysOutItsGrid)
{
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='工号' where [列名]='编号'"));
    showBrowserWith(QStringLiteral("select * from [人事档案] where [性别]='女' order by [编号]"), [&](TfrmRenshiFind *b) {
        EXPECT_EQ(listedIn(b), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")})) << "not reopened at show";
        EXPECT_EQ(b->grid()->columnTitle(b->grid()->columnOf(QStringLiteral("编号"))), QStringLiteral("工号"));
        EXPECT_EQ(b->grid()->frozenColumns(), 3);
        EXPECT_TRUE(b->grid()->isReadOnly());
        // Fixed captions: the labels are not re-captioned from the table.
        EXPECT_EQ(child<QLabel>(b, "Label1")->text(), QStringLiteral("员工编号："));
        EXPECT_EQ(child<QLabel>(b, "Label6")->text(), QStringLiteral("性　　别："));
        EXPECT_EQ(child<QLabel>(b, "Panel6")->text(), QStringLiteral("【李四】"));
        EXPECT_EQ(b->curEmpNo(), QStringLiteral("1001"));
        EXPECT_GT(child<QTreeWidget>(b, "TreeView1")->topLevelItemCount(), 0);
        child<QToolButton>(b, "SpeedButton14")->click();
        EXPECT_EQ(listedIn(b), (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}));
    });
    EXPECT_TRUE(history().isEmpty()) << "the browser's own actions write no history";
}

TEST_P(ArchiveBrowser, ALayoutFileWinsInTheBrowserToo)
{
    const QList<GridColumn> saved = {GridColumn{.field = QStringLiteral("姓名"), .title = QStringLiteral("名字"), .width = 90},
                                     GridColumn{.field = QStringLiteral("编号"), .title = QStringLiteral("职工号"), .width = 66}};
    ASSERT_TRUE(saveGridColumns(folder.path(QStringLiteral("title.txt")), saved));
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='工号' where [列名]='编号'"));
    showBrowserWith(QStringLiteral("select * from [人事档案] order by [编号]"), [&](TfrmRenshiFind *b) {
        ASSERT_EQ(b->grid()->columns().size(), 2);
        EXPECT_EQ(b->grid()->columnTitle(1), QStringLiteral("名字"));
        EXPECT_EQ(b->grid()->columnTitle(2), QStringLiteral("职工号"));
        EXPECT_EQ(b->printGrid()->columns().size(), 2) << "no title_db.txt: the grid's file serves the print";
    });
}

TEST_P(ArchiveBrowser, PrintingAndExportingNeedThePrintRight)
{
    dm.op.rightPrint = false;
    showBrowserWith(QStringLiteral("select * from [人事档案] order by [编号]"), [&](TfrmRenshiFind *b) {
        for (const char *button : {"SpeedButton10", "SpeedButton7"}) {
            child<QToolButton>(b, button)->click();
            EXPECT_EQ(script.last().text, QStringLiteral("没有操作权限！")) << button;
        }
        EXPECT_EQ(script.shown().size(), 2);
        EXPECT_FALSE(child<QMenu>(b, "PopupMenu2")->isVisible());
        EXPECT_FALSE(child<QMenu>(b, "PopupMenu5")->isVisible());
    });
    // The print menu: the column prints and the seven templates of every row.
    QStringList shape;
    for (QAction *a : child<QMenu>(browser(), "PopupMenu2")->actions())
        shape << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(shape.join(QLatin1Char(' ')), QStringLiteral("N7 N2 - N9 N26 - N29 N30 - N12 N11 - N14"));
    EXPECT_EQ(browser()->findChild<QAction *>(QStringLiteral("N9"))->text(), QStringLiteral("打印档案卡（一　基本资料＋个人简介）"));
    QStringList printed;
    RecordServices::current().printReport = [&](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
        EXPECT_EQ(&rows, &browser()->ADOQuery1());
        printed << name;
    };
    for (const char *item : {"N9", "N26", "N29", "N30", "N12", "N11", "N14"})
        browser()->findChild<QAction *>(QString::fromLatin1(item))->trigger();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("dangAnKa"), QStringLiteral("dangAnKaB"), QStringLiteral("dangAnKaKong"),
                                    QStringLiteral("dangAnKaBKong"), QStringLiteral("jiuzhi"), QStringLiteral("shangGang"),
                                    QStringLiteral("txl")}));
}

TEST_P(ArchiveBrowser, SimpleQueriesAndAttributeNodesStayInTheScope)
{
    db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[职务]) values ('1006','O''Brien','总公司\\生产部','经理')"));
    db().exec(QStringLiteral("update [人事档案] set [职务]='经理' where [编号] in ('1003','1004')"));
    db().exec(QStringLiteral("insert into [职务] ([职务]) values ('经理')"));
    std::pair<QString, QString> answer;
    RecordServices::current().easyFind = [&]() -> std::optional<std::pair<QString, QString>> { return answer; };
    showBrowserWith(QStringLiteral("select * from [人事档案] where 1=0"), [&](TfrmRenshiFind *b) {
        answer = {QStringLiteral("姓名"), QStringLiteral("O'")};
        b->easyQuery();
        EXPECT_EQ(listedIn(b), QStringList{QStringLiteral("1006")});
        answer = {QStringLiteral("编号"), QStringLiteral("100")};
        b->easyQuery();
        EXPECT_TRUE(listedIn(b).isEmpty()) << "a number is found only whole";
        answer = {QStringLiteral("编号"), QStringLiteral("1003")};
        b->easyQuery();
        EXPECT_EQ(listedIn(b), QStringList{QStringLiteral("1003")});

        auto *tree = child<QTreeWidget>(b, "TreeView2");
        QTreeWidgetItem *posts = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == QStringLiteral("职务"))
                posts = tree->topLevelItem(i);
        ASSERT_NE(posts, nullptr);
        QTreeWidgetItem *manager = nullptr;
        for (int i = 0; i < posts->childCount(); ++i)
            if (posts->child(i)->text(0) == QStringLiteral("经理"))
                manager = posts->child(i);
        ASSERT_NE(manager, nullptr);
        b->filterAttr(manager);
        EXPECT_EQ(listedIn(b), (QStringList{QStringLiteral("1003"), QStringLiteral("1006")}));
        b->filterAttr(posts);
        EXPECT_EQ(listedIn(b), (QStringList{QStringLiteral("1003"), QStringLiteral("1006")})) << "the top node changes nothing";
    });
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(ArchiveBrowser, AnEmptyResultShowsNoNameAndNoPicture)
{
    showBrowserWith(QStringLiteral("select * from [人事档案] order by [编号]"), [&](TfrmRenshiFind *b) {
        EXPECT_FALSE(child<QLabel>(b, "Panel6")->text().isEmpty());
        b->openQuery(QStringLiteral("select * from [人事档案] where [编号]='none'"));
        EXPECT_TRUE(child<QLabel>(b, "Panel6")->text().isEmpty());
        EXPECT_EQ(child<QLabel>(b, "Image2")->pixmap().isNull(), true);
        b->showPhoto(); // nothing to enlarge: no viewer opens
        EXPECT_TRUE(b->isActiveWindow() || b->isVisible());
    });
}

TEST_P(ArchiveBrowser, BirthdayEntryWritesItsLineFirstAndShowsTheScopesBirthdays)
{
    db().exec(QStringLiteral("update [人事档案] set [出生日期]='1980-05-01' where [编号] in ('1002','1004')"));
    auto *dialog = windows->as<TfrmIpBirdate>(QStringLiteral("TfrmIpBirdate"));
    whenShown(dialog, [&] {
        EXPECT_EQ(history(), QStringList{QStringLiteral("进行【生日查询】")});
        child<QAbstractButton>(dialog, "BitBtn2")->click();
    });
    ShowCounter browserShows(browser());
    EXPECT_EQ(page()->clickEntry(QStringLiteral("Image5")), OpenOutcome::Shown);
    EXPECT_EQ(browserShows.count, 0) << "取消 opens nothing";
    EXPECT_EQ(history().size(), 1);

    whenShown(dialog, [&] {
        dialog->ComboBox2()->setEditText(QStringLiteral("05"));
        child<QAbstractButton>(dialog, "BitBtn3")->click();
    });
    QString caption;
    QStringList seen;
    whenShown(browser(), [&] {
        caption = browser()->windowTitle();
        seen = listedIn(browser());
    });
    EXPECT_EQ(page()->clickEntry(QStringLiteral("Image5")), OpenOutcome::Shown);
    EXPECT_EQ(caption, QStringLiteral("员工生日查询"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("1002")}) << "1004 is outside the scope";
    EXPECT_EQ(history().size(), 2);
}

TEST_P(ArchiveBrowser, CombinedQueryEntryWritesItsLineBeforeTheBuilder)
{
    auto *builder = windows->window(QStringLiteral("TfrmFindZh"));
    ASSERT_NE(builder, nullptr);
    QStringList seen;
    whenShown(qobject_cast<QDialog *>(builder), [&] { seen = history(); });
    EXPECT_EQ(page()->clickEntry(QStringLiteral("Image12")), OpenOutcome::Shown);
    EXPECT_EQ(seen, QStringList{QStringLiteral("进行【综合查询】")});
    dm.op.rightRsFind = false;
    EXPECT_EQ(page()->clickEntry(QStringLiteral("Image12")), OpenOutcome::NoRight);
    EXPECT_EQ(history().size(), 1);
}

} // namespace
