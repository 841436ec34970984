// The archive window as an operator uses it: the scope, the layout from the
// interface table, quick search, the trees and the detail band.
#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archive/archivequery.h"
#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "archivegrid/archivewindow_fixture.h"
#include "frame/dmtrees.h"
#include "frame/login.h"
#include "frame/frame_fixture.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridlayoutfile.h"
#include "platform/ui/scriptedprompt.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

KORVAN_ENGINES(ArchiveGrid);

TEST_P(ArchiveGrid, TheNavigatorOpensTheScopeWithItsHistoryRow)
{
    auto *page = windows->as<NavigatorPanel>(QStringLiteral("TfrmRenShi"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->clickEntry(QStringLiteral("Image7")), OpenOutcome::NoRight);
    EXPECT_EQ(script.last().text, QStringLiteral("您没有操作此功能的权限！"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [历史记录]")).toInt(), 0);

    TfrmRenShiMan *w = window();
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}));
    dm.op.rightRsMan = true;
    // The archive reads its data before it shows: close it once it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, w, [w] {
        if (w->isVisible())
            w->accept();
    });
    closer.start(10);
    EXPECT_EQ(page->clickEntry(QStringLiteral("Image7")), OpenOutcome::Shown);
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(db().scalar(QStringLiteral("select [操作内容] from [历史记录]")).toString(), QStringLiteral("进入【人事管理】"));
    // An entry whose window is not part of the program yet says so and writes nothing.
    EXPECT_EQ(page->clickEntry(QStringLiteral("Image6")), OpenOutcome::NotAvailable);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [历史记录]")).toInt(), 1);
}

TEST_P(ArchiveGrid, LayoutFollowsTheInterfaceTable)
{
    db().exec(QStringLiteral("update [人事档案界面] set [是否显示]=") + db().dialect().boolLiteral(false)
              + QStringLiteral(" where [列名]='姓名'"));
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='工号' where [列名]='编号'"));
    TfrmRenShiMan *w = window();
    DataGrid *grid = w->grid();
    EXPECT_EQ(grid->columnTitle(grid->columnOf(QStringLiteral("编号"))), QStringLiteral("工号"));
    EXPECT_FALSE(grid->isColumnVisible(grid->columnOf(QStringLiteral("姓名"))));
    EXPECT_EQ(grid->columnWidth(grid->columnOf(QStringLiteral("身份证号"))), 120);
    EXPECT_EQ(grid->footerText(1), QStringLiteral("合计"));
    EXPECT_EQ(grid->footerText(2), QStringLiteral("3"));
    EXPECT_EQ(grid->columns().at(46).format, QStringLiteral("￥,0.00;-￥,0.00"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("工号："));
    // Ctrl+F finds in the grid; odd rows and the row-number column in the data module's colours.
    EXPECT_TRUE(grid->findEnabled());
    EXPECT_EQ(grid->cellBackground(0, 2), winColor(dm.oddRowColor));
    EXPECT_EQ(grid->cellBackground(1, 0), winColor(dm.firstColColor));
}

TEST_P(ArchiveGrid, ALayoutFileBesideTheProgramWinsOverTheTable)
{
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='工号' where [列名]='编号'"));
    GridColumn number{QStringLiteral("编号"), QStringLiteral("职工号"), 66, {}, true, GridColumn::Footer::None, {}};
    number.footer = GridColumn::Footer::Text;
    number.footerText = QStringLiteral("合计");
    GridColumn name{QStringLiteral("姓名"), QStringLiteral("名字"), 90, {}, true, GridColumn::Footer::None, {}};
    name.footer = GridColumn::Footer::Count;
    GridColumn sex{QStringLiteral("性别"), QStringLiteral("性别"), 40, {}, true, GridColumn::Footer::None, {}};
    sex.visible = false;
    ASSERT_TRUE(saveGridColumns(folder.path(QStringLiteral("title.txt")), {number, name, sex}));

    DataGrid *grid = window()->grid();
    ASSERT_EQ(grid->columns().size(), 3);
    EXPECT_EQ(grid->columnTitle(grid->columnOf(QStringLiteral("编号"))), QStringLiteral("职工号"));
    EXPECT_EQ(grid->columnWidth(grid->columnOf(QStringLiteral("姓名"))), 90);
    EXPECT_FALSE(grid->isColumnVisible(grid->columnOf(QStringLiteral("性别"))));
    EXPECT_EQ(grid->footerText(1), QStringLiteral("合计"));
    EXPECT_EQ(grid->footerText(2), QStringLiteral("3"));
    // The panel labels keep their own captions while the file holds the layout.
    EXPECT_NE(window()->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("工号："));
}

TEST_P(ArchiveGrid, ADamagedLayoutFileIsNamedInANoticeAndLeftAside)
{
    const GridColumn number{.field = QStringLiteral("编号"), .title = QStringLiteral("职工号"), .width = 66};
    const GridColumn name{.field = QStringLiteral("姓名"), .title = QStringLiteral("名字"), .width = 90};
    const QByteArray malformed = "{\"columns\": [ {\"title\": \"no field\"} ]}";
    struct Case {
        const char *damagedFile;
        QByteArray bytes;
        int gridColumns;  // -1: the interface table's layout
        int printColumns; // -1: the interface table's layout
    };
    const Case cases[] = {
        {"title.txt", malformed, -1, -1},
        {"title.txt", "not json at all", -1, -1},
        // A good title.txt: the grid keeps it and the print grid takes it too.
        {"title_db.txt", malformed, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damagedFile);
        QFile::remove(folder.path(QStringLiteral("title.txt")));
        if (qstrcmp(c.damagedFile, "title_db.txt") == 0) {
            ASSERT_TRUE(saveGridColumns(folder.path(QStringLiteral("title.txt")), {number, name}));
        }
        QFile file(folder.path(QString::fromLatin1(c.damagedFile)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        TfrmRenShiMan *w = window();
        script.clear();
        w->showGrid();
        ASSERT_EQ(script.texts(), QStringList{QStringLiteral("表头数据格式文件【") + QDir::toNativeSeparators(file.fileName())
                                              + QStringLiteral("】已损坏，未能读取！")});
        EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_FALSE(script.last().text.contains(QLatin1Char('\n')));
        const auto expectColumns = [](const DataGrid *grid, int count) {
            if (count >= 0) {
                EXPECT_EQ(grid->columns().size(), count);
                return;
            }
            EXPECT_GT(grid->columns().size(), 90);
            EXPECT_EQ(grid->columns().at(46).format, QStringLiteral("￥,0.00;-￥,0.00"));
        };
        expectColumns(w->grid(), c.gridColumns);
        expectColumns(w->printGrid(), c.printColumns);
        QFile::remove(file.fileName());
    }
}

TEST_P(ArchiveGrid, QuickSearchByPinyinNameAndNumber)
{
    TfrmRenShiMan *w = window();
    search(w, "RadioButton3", true, QStringLiteral("zs"));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("1003")});
    search(w, "RadioButton2", true, QStringLiteral("小"));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("1002")});
    search(w, "RadioButton1", false, QStringLiteral("1001"));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("1001")});
    search(w, "RadioButton2", true, QStringLiteral("O'N"));
    EXPECT_TRUE(listed(w).isEmpty()) << "O'Neil works elsewhere, outside the scope";
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(ArchiveGrid, AttributeTreeAndF10KeepTheScope)
{
    TfrmRenShiMan *w = window();
    auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("TreeView2"));
    QTreeWidgetItem *sex = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == QStringLiteral("性别"))
            sex = tree->topLevelItem(i);
    }
    ASSERT_NE(sex, nullptr);
    w->filterAttr(sex->child(1)); // 女
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    w->filterAttr(sex);
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_TRUE(script.shown().isEmpty());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F10);
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}));
}

TEST_P(ArchiveGrid, ContractTabShowsTheCurrentEmployeesRows)
{
    db().exec(QStringLiteral("insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[职务],[合同编号]) values "
                             "('1002','王小明','总公司\\生产部','技术员','HT-7')"));
    db().exec(QStringLiteral("insert into [合同管理] ([员工编号],[合同编号]) values ('1003','HT-8')"));
    TfrmRenShiMan *w = window();
    w->ADOQuery1().setRecNo(2);
    EXPECT_EQ(w->curEmpNo(), QStringLiteral("1002"));
    auto *tabs = w->findChild<QTabBar *>(QStringLiteral("PageControl1"));
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("基本资料"));
    tabs->setCurrentIndex(7);
    ASSERT_EQ(tabs->tabText(7), QStringLiteral("合同信息"));
    ASSERT_EQ(w->detailRows().recordCount(), 1);
    EXPECT_EQ(w->detailRows().value(QStringLiteral("合同编号")).toString(), QStringLiteral("HT-7"));
    auto *detail = w->findChild<DataGrid *>(QStringLiteral("DBGridEh2"));
    for (const char *hidden : {"编号", "员工编号", "员工姓名", "所属部门"})
        EXPECT_EQ(detail->columnOf(QString::fromUtf8(hidden)), -1) << hidden;
    EXPECT_GT(detail->columnOf(QStringLiteral("职务")), 0);
    w->ADOQuery1().setRecNo(3);
    EXPECT_EQ(w->detailRows().value(QStringLiteral("合同编号")).toString(), QStringLiteral("HT-8"));
}

TEST(ArchiveQueryText, QuickSearchBindsItsValue)
{
    const auto s = ArchiveQuery::quickSearch(QStringLiteral("总公司"), 2, true, QStringLiteral(" zs "));
    EXPECT_TRUE(s.sql.endsWith(QStringLiteral(" and upper([拼音]) like upper(?)"))) << s.sql.toStdString();
    EXPECT_EQ(s.binds, QVariantList{QStringLiteral("%zs%")});
}

} // namespace

namespace {

// The road of a new employee: log in, open 人事管理 from its page, 添加员工,
// type the number, name and ID number, choose the department, F4.
TEST_P(ArchiveGrid, AddingAnEmployeeFromLoginToTheSavedRow)
{
    insertDepartmentPaths(db(), {QStringLiteral("总公司\\生产部")});
    ASSERT_EQ(logIn(dm, QStringLiteral("admin"), QStringLiteral("admin")), LoginVerdict::Ok);
    registerArchiveRecordForm(*windows, affairsStartingValues());
    auto *page = windows->as<NavigatorPanel>(QStringLiteral("TfrmRenShi"));
    auto *archive = windows->as<TfrmRenShiMan>(QStringLiteral("TfrmRenShiMan"));
    auto *form = windows->as<TfrmAddRenShi>(QStringLiteral("TfrmAddRenShi"));
    ASSERT_TRUE(page && archive && form);
    auto type = [&](const char *field, const QString &text) {
        auto *edit = qobject_cast<QLineEdit *>(form->fieldWidget(QString::fromUtf8(field)));
        edit->setFocus();
        edit->selectAll();
        // Chinese reaches a line edit through the input method, as with a real IME.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
    };
    bool saved = false;
    // The window shows a wait window while it loads; drive it once its rows are open.
    std::function<void()> driveArchive;
    driveArchive = [&] {
        if (!archive->isVisible() || !archive->ADOQuery1().isOpen() || QApplication::activeModalWidget() != archive)
            return QTimer::singleShot(10, archive, driveArchive);
        QTimer::singleShot(0, form, [&] {
            type("编号", QStringLiteral("2001"));
            type("姓名", QStringLiteral("赵钱"));
            type("身份证号", QStringLiteral("11010519491231002X"));
            archive->ADOQuery1().setValue(QStringLiteral("所属部门"), QStringLiteral("总公司\\生产部"));
            form->activateWindow();
            if (QTest::qWaitForWindowActive(form))
                QTest::keyClick(form, Qt::Key_F4);
            saved = script.last().text == QStringLiteral("员工资料保存成功！");
            form->close();
        });
        archive->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
        archive->accept();
    };
    QTimer::singleShot(0, archive, driveArchive);
    EXPECT_EQ(page->clickEntry(QStringLiteral("Image7")), OpenOutcome::Shown);
    EXPECT_TRUE(saved) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listed(archive).contains(QStringLiteral("2001")));
    const Rows row = db().query(QStringLiteral("select [姓名],[所属部门],[外籍人士],[密码] from [人事档案] where [编号]='2001'"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, QStringLiteral("所属部门")).toString(), QStringLiteral("总公司\\生产部"));
    EXPECT_EQ(row.value(0, QStringLiteral("外籍人士")).toString(), QStringLiteral("否"));
    EXPECT_EQ(row.value(0, QStringLiteral("密码")).toString(), QStringLiteral("24617"));
    QStringList history;
    for (const QVariantList &r : db().query(QStringLiteral("select [操作内容] from [历史记录] order by [sid]")).data)
        history << r.first().toString();
    EXPECT_EQ(history, (QStringList{QStringLiteral("进入【人事管理】"), QStringLiteral("【添加新员工】")}));
}

} // namespace
