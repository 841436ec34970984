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
#include "support/picturecaps.h"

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

using namespace Qt::StringLiterals;

namespace {

// The fixture comes from archivewindow_fixture.h. Its window() hands out the archive window,
// listed() the employee numbers in the grid and `script` the prompts shown. Tests change tables,
// files or rights before they call window(), so that the window opens with them.
KORVAN_ENGINES(ArchiveGrid);

// The same entry is clicked without and with the right. The refused click must leave [历史记录] empty,
// which is why the count is taken before the right is granted.
TEST_P(ArchiveGrid, TheNavigatorOpensTheScopeWithItsHistoryRow)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmRenShi"_s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->clickEntry(u"Image7"_s), OpenOutcome::NoRight);
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);

    TfrmRenShiMan *w = window();
    EXPECT_EQ(listed(w), (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
    dm.op.rightRsMan = true;
    // The archive reads its data before it shows: close it once it is up.
    QTimer closer;
    // clickEntry() below does not return while the archive is open, so the window has to be closed
    // from inside its own event loop. The timer looks every 10 ms and does nothing until the
    // window is visible.
    QObject::connect(&closer, &QTimer::timeout, w, [w] {
        if (w->isVisible())
            w->accept();
    });
    closer.start(10);
    EXPECT_EQ(page->clickEntry(u"Image7"_s), OpenOutcome::Shown);
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
    // Read without an order, which is enough because the refused click wrote nothing and this is
    // the first line.
    EXPECT_EQ(db().scalar(u"select [操作内容] from [历史记录]"_s).toString(), u"进入【人事管理】"_s);
    // An entry whose window is not part of the program yet says so and writes nothing.
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::NotAvailable);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 1);
}

TEST_P(ArchiveGrid, LayoutFollowsTheInterfaceTable)
{
    // The engines write a boolean differently, so the literal comes from the dialect.
    db().exec(u"update [人事档案界面] set [是否显示]="_s + db().dialect().boolLiteral(false)
              + u" where [列名]='姓名'"_s);
    db().exec(u"update [人事档案界面] set [标题名]='工号' where [列名]='编号'"_s);
    TfrmRenShiMan *w = window();
    DataGrid *grid = w->grid();
    // The column is looked up by its field name, which stays 编号 when the title changes.
    EXPECT_EQ(grid->columnTitle(grid->columnOf(u"编号"_s)), u"工号"_s);
    EXPECT_FALSE(grid->isColumnVisible(grid->columnOf(u"姓名"_s)));
    EXPECT_EQ(grid->columnWidth(grid->columnOf(u"身份证号"_s)), 120);
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    EXPECT_EQ(grid->footerText(2), u"3"_s);
    EXPECT_EQ(grid->columns().at(46).format, u"￥,0.00;-￥,0.00"_s);
    // The caption of the panel label is built from the same title, with a colon added.
    EXPECT_EQ(w->findChild<QLabel *>(u"Label1"_s)->text(), u"工号："_s);
    // Ctrl+F finds in the grid; odd rows and the row-number column in the data module's colours.
    EXPECT_TRUE(grid->findEnabled());
    // Row 0 is the first row and so counts as odd. Column 0 holds the row numbers and has its own
    // colour, checked on row 1 so that the odd-row colour cannot be mistaken for it.
    EXPECT_EQ(grid->cellBackground(0, 2), winColor(dm.oddRowColor));
    EXPECT_EQ(grid->cellBackground(1, 0), winColor(dm.firstColColor));
}

TEST_P(ArchiveGrid, ALayoutFileBesideTheProgramWinsOverTheTable)
{
    // The table is given a different title, 工号, so that the 职工号 expected below can come from
    // nowhere but the file.
    db().exec(u"update [人事档案界面] set [标题名]='工号' where [列名]='编号'"_s);
    GridColumn number{u"编号"_s, u"职工号"_s, 66, {}, true, GridColumn::Footer::None, {}};
    number.footer = GridColumn::Footer::Text;
    number.footerText = u"合计"_s;
    GridColumn name{u"姓名"_s, u"名字"_s, 90, {}, true, GridColumn::Footer::None, {}};
    name.footer = GridColumn::Footer::Count;
    GridColumn sex{u"性别"_s, u"性别"_s, 40, {}, true, GridColumn::Footer::None, {}};
    sex.visible = false;
    // Has to be on disk before window() is called, as the layout is read from there.
    ASSERT_TRUE(saveGridColumns(folder.path(u"title.txt"_s), {number, name, sex}));

    DataGrid *grid = window()->grid();
    ASSERT_EQ(grid->columns().size(), 3);
    EXPECT_EQ(grid->columnTitle(grid->columnOf(u"编号"_s)), u"职工号"_s);
    EXPECT_EQ(grid->columnWidth(grid->columnOf(u"姓名"_s)), 90);
    EXPECT_FALSE(grid->isColumnVisible(grid->columnOf(u"性别"_s)));
    // Grid columns count from 1, because 0 is the row-number column that columns() leaves out. 编号
    // is therefore footer 1 and 姓名, which counts the rows, footer 2.
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    EXPECT_EQ(grid->footerText(2), u"3"_s);
    // The panel labels keep their own captions while the file holds the layout.
    EXPECT_NE(window()->findChild<QLabel *>(u"Label1"_s)->text(), u"工号："_s);
}

// A layout file beyond 1 MB is not read: the notice says it was ignored as
// too large, and the grid takes the interface table's layout.
TEST_P(ArchiveGrid, AnOversizedLayoutFileIsIgnoredWithANotice)
{
    const GridColumn number{.field = u"编号"_s, .title = u"职工号"_s, .width = 66};
    const QString path = folder.path(u"title.txt"_s);
    ASSERT_TRUE(saveGridColumns(path, {number}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Blanks after the end are still valid JSON, so the content stays readable and the size alone
    // is the reason for ignoring it.
    file.write(QByteArray(1024 * 1024, ' '));
    // Closed so that all the bytes are on disk before the window reads the file.
    file.close();
    TfrmRenShiMan *w = window();
    // The window may have read the file when it opened. Clearing the prompts and calling
    // showGrid() again leaves exactly the notice of one reading.
    script.clear();
    w->showGrid();
    EXPECT_EQ(script.texts(), QStringList{u"表头数据格式文件【"_s + QDir::toNativeSeparators(path)
                                          + u"】大于1 MB，不是表头数据格式，已忽略！"_s});
    // The file describes a single column, so more than 90 can come only from the interface table.
    EXPECT_GT(w->grid()->columns().size(), 90);
    QFile::remove(path);
}

TEST_P(ArchiveGrid, ADamagedLayoutFileIsNamedInANoticeAndLeftAside)
{
    const GridColumn number{.field = u"编号"_s, .title = u"职工号"_s, .width = 66};
    const GridColumn name{.field = u"姓名"_s, .title = u"名字"_s, .width = 90};
    // Well-formed JSON whose column lacks its field, in contrast to the second case, which is no
    // JSON at all. Both must lead to the same notice.
    const QByteArray malformed = "{\"columns\": [ {\"title\": \"no field\"} ]}";
    struct Case {
        const char *damagedFile;
        QByteArray bytes;
        int gridColumns;  // -1: the interface table's layout
        int printColumns; // -1: the interface table's layout
    };
    // With a damaged title.txt both grids fall back to the interface table. With a damaged
    // title_db.txt they both show the two columns of the good title.txt, so damage to the print
    // layout costs the main grid nothing.
    const Case cases[] = {
        {"title.txt", malformed, -1, -1},
        {"title.txt", "not json at all", -1, -1},
        // A good title.txt: the grid keeps it and the print grid takes it too.
        {"title_db.txt", malformed, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damagedFile);
        // The files outlast a case, so a title.txt left by the one before would decide the layout
        // of this one.
        QFile::remove(folder.path(u"title.txt"_s));
        if (qstrcmp(c.damagedFile, "title_db.txt") == 0) {
            ASSERT_TRUE(saveGridColumns(folder.path(u"title.txt"_s), {number, name}));
        }
        QFile file(folder.path(QString::fromLatin1(c.damagedFile)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        TfrmRenShiMan *w = window();
        script.clear();
        w->showGrid();
        // The whole list is compared: two grids are filled, but the operator must read a single
        // notice.
        ASSERT_EQ(script.texts(), QStringList{u"表头数据格式文件【"_s + QDir::toNativeSeparators(file.fileName())
                                              + u"】已损坏，未能读取！"_s});
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_FALSE(script.last().text.contains(QLatin1Char('\n')));
        // The two expectations tell the sources apart by size: the files here hold two columns,
        // the interface table more than 90.
        const auto expectColumns = [](const DataGrid *grid, int count) {
            if (count >= 0) {
                EXPECT_EQ(grid->columns().size(), count);
                return;
            }
            EXPECT_GT(grid->columns().size(), 90);
            EXPECT_EQ(grid->columns().at(46).format, u"￥,0.00;-￥,0.00"_s);
        };
        expectColumns(w->grid(), c.gridColumns);
        expectColumns(w->printGrid(), c.printColumns);
        // The line at the top of the loop removes title.txt alone, so a damaged title_db.txt has
        // to go here.
        QFile::remove(file.fileName());
    }
}

TEST_P(ArchiveGrid, QuickSearchByPinyinNameAndNumber)
{
    TfrmRenShiMan *w = window();
    search(w, "RadioButton3", true, u"zs"_s);
    EXPECT_EQ(listed(w), QStringList{u"1003"_s});
    search(w, "RadioButton2", true, u"小"_s);
    EXPECT_EQ(listed(w), QStringList{u"1002"_s});
    search(w, "RadioButton1", false, u"1001"_s);
    EXPECT_EQ(listed(w), QStringList{u"1001"_s});
    // The quote in the name would end a text literal if the value were pasted into the statement.
    // The search must come back empty because of the scope, and without an error message.
    search(w, "RadioButton2", true, u"O'N"_s);
    EXPECT_TRUE(listed(w).isEmpty()) << "O'Neil works elsewhere, outside the scope";
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(ArchiveGrid, AttributeTreeAndF10KeepTheScope)
{
    TfrmRenShiMan *w = window();
    auto *tree = w->findChild<QTreeWidget *>(u"TreeView2"_s);
    QTreeWidgetItem *sex = nullptr;
    // Found by its caption, so that the test does not depend on the position of 性别 among the
    // attributes.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == u"性别"_s)
            sex = tree->topLevelItem(i);
    }
    ASSERT_NE(sex, nullptr);
    w->filterAttr(sex->child(1)); // 女
    EXPECT_EQ(listed(w), (QStringList{u"1001"_s, u"1002"_s}));
    // A heading carries no value to filter by, so choosing it must leave the rows of the filter
    // before it.
    w->filterAttr(sex);
    EXPECT_EQ(listed(w), (QStringList{u"1001"_s, u"1002"_s}));
    EXPECT_TRUE(script.shown().isEmpty());
    // The key has to reach an active window, or F10 might go nowhere and the list would stay
    // filtered.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F10);
    EXPECT_EQ(listed(w), (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
}

TEST_P(ArchiveGrid, ContractTabShowsTheCurrentEmployeesRows)
{
    // This row fills the columns that repeat the employee, so that their absence from the detail
    // grid below is due to hiding and not to empty data.
    db().exec(u"insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[职务],[合同编号]) values "
                             "('1002','王小明','总公司\\生产部','技术员','HT-7')"_s);
    db().exec(u"insert into [合同管理] ([员工编号],[合同编号]) values ('1003','HT-8')"_s);
    dm.op.rightHtFind = true;
    TfrmRenShiMan *w = window();
    // Records count from 1, so 2 is the second employee listed, 1002.
    w->ADOQuery1().setRecNo(2);
    EXPECT_EQ(w->curEmpNo(), u"1002"_s);
    auto *tabs = w->findChild<QTabBar *>(u"PageControl1"_s);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), u"基本资料"_s);
    tabs->setCurrentIndex(7);
    ASSERT_EQ(tabs->tabText(7), u"合同信息"_s);
    ASSERT_EQ(w->detailRows().recordCount(), 1);
    EXPECT_EQ(w->detailRows().value(u"合同编号"_s).toString(), u"HT-7"_s);
    auto *detail = w->findChild<DataGrid *>(u"DBGridEh2"_s);
    // columnOf() gives -1 for a field that has no column in the grid.
    for (const char *hidden : {"编号", "员工编号", "员工姓名", "所属部门"})
        EXPECT_EQ(detail->columnOf(QString::fromUtf8(hidden)), -1) << hidden;
    EXPECT_GT(detail->columnOf(u"职务"_s), 0);
    // The tab stays as it is: moving to another employee in the main grid must by itself reload
    // the detail rows.
    w->ADOQuery1().setRecNo(3);
    EXPECT_EQ(w->detailRows().value(u"合同编号"_s).toString(), u"HT-8"_s);
}

// Needs neither a window nor a database, since quickSearch() just returns the statement and its
// values. The blanks around zs are trimmed before the wildcards are added, and upper() on both
// sides makes the match ignore case.
TEST(ArchiveQueryText, QuickSearchBindsItsValue)
{
    const auto s = ArchiveQuery::quickSearch(u"总公司"_s, 2, true, u" zs "_s);
    EXPECT_TRUE(s.sql.endsWith(u" and upper([拼音]) like upper(?)"_s)) << s.sql.toStdString();
    EXPECT_EQ(s.binds, QVariantList{u"%zs%"_s});
}

} // namespace

namespace {

// The road of a new employee: log in, open 人事管理 from its page, 添加员工,
// type the number, name and ID number, choose the department, F4.
TEST_P(ArchiveGrid, AddingAnEmployeeFromLoginToTheSavedRow)
{
    insertDepartmentPaths(db(), {u"总公司\\生产部"_s});
    ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
    // Comes before as<TfrmAddRenShi>() below, which needs the form to be registered.
    registerArchiveRecordForm(*windows, affairsStartingValues());
    auto *page = windows->as<NavigatorPanel>(u"TfrmRenShi"_s);
    auto *archive = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
    auto *form = windows->as<TfrmAddRenShi>(u"TfrmAddRenShi"_s);
    ASSERT_TRUE(page && archive && form);
    auto type = [&](const char *field, const QString &text) {
        auto *edit = qobject_cast<QLineEdit *>(form->fieldWidget(QString::fromUtf8(field)));
        edit->setFocus();
        // The committed text replaces the selection, so a value already standing in the field does
        // not remain in front of it.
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
        // Tries again every 10 ms until the archive is visible, has its rows and is the active
        // modal window. The last condition holds it back while the wait window is still on top.
        if (!archive->isVisible() || !archive->ADOQuery1().isOpen() || QApplication::activeModalWidget() != archive)
            return QTimer::singleShot(10, archive, driveArchive);
        // Queued before the button is clicked, as the click does not return while the form is
        // open; the entry then runs inside the form's event loop. Capturing by reference works
        // because clickEntry() ends before the test's variables do.
        QTimer::singleShot(0, form, [&] {
            type("编号", u"2001"_s);
            type("姓名", u"赵钱"_s);
            type("身份证号", u"11010519491231002X"_s);
            // The department goes straight into the record the form is editing, which stands in
            // for choosing it in the picker.
            archive->ADOQuery1().setValue(u"所属部门"_s, u"总公司\\生产部"_s);
            form->activateWindow();
            if (QTest::qWaitForWindowActive(form))
                QTest::keyClick(form, Qt::Key_F4);
            // Noted while the save message is still the last prompt; closing the form could add
            // another.
            saved = script.last().text == u"员工资料保存成功！"_s;
            form->close();
        });
        archive->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        archive->accept();
    };
    // Queued for the same reason as the form's entry: clickEntry() blocks until driveArchive has
    // accepted the window.
    QTimer::singleShot(0, archive, driveArchive);
    EXPECT_EQ(page->clickEntry(u"Image7"_s), OpenOutcome::Shown);
    EXPECT_TRUE(saved) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listed(archive).contains(u"2001"_s));
    const Rows row = db().query(u"select [姓名],[所属部门],[外籍人士],[密码] from [人事档案] where [编号]='2001'"_s);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
    // Neither 外籍人士 nor 密码 is typed above, so these two checks cover what the program itself fills
    // in for a new employee.
    EXPECT_EQ(row.value(0, u"外籍人士"_s).toString(), u"否"_s);
    EXPECT_EQ(row.value(0, u"密码"_s).toString(), u"24617"_s);
    QStringList history;
    // Ordered by [sid], since two lines can bear the same time. The comparison also shows that the
    // login adds no line of its own.
    for (const QVariantList &r : db().query(u"select [操作内容] from [历史记录] order by [sid]"_s).data)
        history << r.first().toString();
    EXPECT_EQ(history, (QStringList{u"进入【人事管理】"_s, u"【添加新员工】"_s}));
}

TEST_P(ArchiveGrid, AStoredPhotoBeyondTheCapsShowsReducedOrAsNoneInBoundedMemory)
{
    // A real picture that is large in one direction only: 6000 by 10 pixels take 240,000 bytes, so
    // its case is about the width and not about memory.
    QImage wide(6000, 10, QImage::Format_RGB32);
    wide.fill(Qt::darkRed);
    // The declared size alone is the danger here: 65000 by 65000 pixels at four bytes each would
    // take about 17 GB. The 16000 by 16000 of 1003 would still take about 1 GB, far above the
    // limit checked at the end, so it has to be reduced while it is being read.
    db().exec(u"update [人事档案] set [Image]=? where [编号]='1001'"_s, {jpegDeclaring(65000, 65000)});
    db().exec(u"update [人事档案] set [Image]=? where [编号]='1002'"_s, {Jpeg::encode(wide)});
    db().exec(u"update [人事档案] set [Image]=? where [编号]='1003'"_s, {jpegDeclaring(16000, 16000)});
    // Starts after the test pictures are made and before the window opens, so that the first photo
    // loaded with the window is measured too.
    const PeakMemoryGrowth memory;
    TfrmRenShiMan *w = window();
    auto *photo = w->findChild<QLabel *>(u"Image2"_s);
    ASSERT_NE(photo, nullptr);
    const struct Case {
        const char *number;
        // 1001 comes round again after two employees with a photo, to show that the picture of the
        // one before is cleared and the text 没有照片 returns.
        bool shown;
    } cases[] = {{"1001", false}, {"1002", true}, {"1003", true}, {"1001", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(w->ADOQuery1().locate(u"编号"_s, QString::fromLatin1(c.number)));
        EXPECT_EQ(photo->pixmap().isNull(), !c.shown);
        EXPECT_EQ(photo->text(), c.shown ? QString() : u"没有照片"_s);
    }
    EXPECT_LT(memory.growth(), kHundredMegabytes);
}

} // namespace
