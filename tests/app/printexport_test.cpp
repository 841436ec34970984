// The print/export right (打印导出) binds every print and export of every
// window: an operator holding every other right is refused with
// "没有操作权限！", sees no preview and gets no file; with the right the
// same action prints (the preview shows pages) or writes its file.
#include "app/programwindows.h"

#include "archive/addRenShiDlg.h"
#include "archive/renshiFindDlg.h"
#include "archive/renshiManDlg.h"
#include "archive/selPrintDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"
#include "platform/ui/scriptedprompt.h"
#include "support/previewcapture.h"
#include "support/scopedrecordservices.h"
#include "support/tablerows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QToolButton>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kNoTakeOutRight = u"没有操作权限！"_s;

class PrintExportRight : public DataModuleTest {
protected:
    void prepare() override
    {
        insertDepartmentPaths(db(), {u"总公司\\生产部"_s});
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1001','张三','总公司\\生产部'),"
                    "('1002','李四','总公司\\生产部')"_s);
        for (const char *table : {"员工调动", "合同管理", "培训管理", "奖惩管理", "考核管理", "证照管理", "保险管理"}) {
            db().exec(u"insert into [%1] ([员工编号],[员工姓名],[所属部门]) values ('1001','张三','总公司\\生产部')"_s.arg(
                QString::fromUtf8(table)));
        }
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerProgramWindows(*windows);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }
    // Every right; 打印导出 as `print` says.
    void signIn(bool print)
    {
        grantAllRights();
        dm.op.rightPrint = print;
    }
    std::unique_ptr<WindowRegistry> windows;
    ScopedRecordServices services;
    ScriptedPrompt script;
    QTemporaryDir folder;
};
KORVAN_ENGINES(PrintExportRight);

// The export items of every window the program registers: each item of an
// export menu (导出数据到Excel, …Word, …文本文件(.txt), …网页文件(.htm)).
struct ExportDoor {
    QString window;
    QAction *item;
};

// `archive`: the employee the record form shows, so that its pages list rows
// to export.
QList<ExportDoor> exportDoors(WindowRegistry &windows, RecordSet &archive)
{
    QList<ExportDoor> doors;
    for (const QString &name : windows.names()) {
        QWidget *window = windows.window(name);
        if (!window)
            continue;
        if (auto *form = qobject_cast<TfrmAddRenShi *>(window)) {
            form->bindArchive(archive);
            form->show();
            for (int i = 0; i < form->pages()->count(); ++i) {
                if (form->pages()->tabText(i) == u"合同信息"_s)
                    form->pages()->setCurrentIndex(i);
            }
        }
        if (auto *loaded = dynamic_cast<LoadedWindow *>(window)) {
            try {
                loaded->loadWindowData();
            } catch (const DbError &) {
                // A window that needs more than this database still offers its menus.
            }
        }
        for (QMenu *menu : window->findChildren<QMenu *>()) {
            for (QAction *a : menu->actions()) {
                if (!a->isSeparator() && !a->menu() && a->text().startsWith(u"导出数据到"_s))
                    doors.append({name, a});
            }
        }
    }
    return doors;
}

// Written files whose name begins with `stem`.
QStringList writtenAs(const QTemporaryDir &folder, const QString &stem)
{
    return QDir(folder.path()).entryList({stem + u".*"_s}, QDir::Files);
}

TEST_P(PrintExportRight, EveryExportOfEveryWindowNeedsTheRight)
{
    RecordSet archive(db());
    archive.open(u"select * from [人事档案] order by [编号]"_s);
    signIn(true);
    const QList<ExportDoor> doors = exportDoors(*windows, archive);
    // The archive, the management lists, the reminder window, the combined
    // query, the statistics, the office lists, the logs…
    ASSERT_GE(doors.size(), 40);
    int n = 0;
    for (const ExportDoor &door : doors) {
        SCOPED_TRACE((door.window + u" "_s + door.item->text()).toStdString());
        const QString stem = u"export%1"_s.arg(++n);
        {
            signIn(false);
            ScriptedPrompt refused;
            refused.answerText(folder.filePath(stem));
            door.item->trigger();
            EXPECT_EQ(refused.texts(), QStringList{kNoTakeOutRight});
            EXPECT_EQ(refused.pendingAnswers(), 1) << "a file was asked for";
            EXPECT_EQ(writtenAs(folder, stem), QStringList{});
        }
        {
            signIn(true);
            ScriptedPrompt granted;
            granted.answerText(folder.filePath(stem));
            door.item->trigger();
            EXPECT_EQ(writtenAs(folder, stem).size(), 1) << granted.texts().join(u'|').toStdString();
        }
    }
}

// The print items of every window the program registers: each item of a menu
// (the menus behind 报表打印 / 打印 buttons, the record form's card) or a tool
// button's own action whose text says it prints or previews a report; the
// design and setup items are not prints.
struct PrintDoor {
    QString window;
    QString text;
    std::function<void()> press;
    // A plain button pressed; none for an action.
    QAbstractButton *button = nullptr;
};

bool printsReport(const QString &text)
{
    return text.contains(u"打印"_s) && !text.contains(u"设计"_s) && !text.contains(u"设置"_s);
}

bool printsReport(const QAction *a)
{
    return !a->isSeparator() && !a->menu() && printsReport(a->text());
}

QList<PrintDoor> printDoors(WindowRegistry &windows, RecordSet &archive)
{
    QList<PrintDoor> doors;
    for (const QString &name : windows.names()) {
        QWidget *window = windows.window(name);
        if (!window)
            continue;
        if (auto *form = qobject_cast<TfrmAddRenShi *>(window)) {
            form->bindArchive(archive);
            form->show();
        }
        if (auto *loaded = dynamic_cast<LoadedWindow *>(window)) {
            try {
                loaded->loadWindowData();
            } catch (const DbError &) {
                // A window that needs more than this database still offers its menus.
            }
        }
        // The combined query prints what a query found.
        if (auto *found = qobject_cast<TfrmRenshiFind *>(window))
            found->openQuery(u"select * from [人事档案] order by [编号]"_s);
        QList<QAction *> seen;
        const auto take = [&](QAction *a) {
            if (a && printsReport(a) && !seen.contains(a)) {
                seen.append(a);
                doors.append({name, a->text(), [a] { a->trigger(); }});
            }
        };
        for (QMenu *menu : window->findChildren<QMenu *>()) {
            for (QAction *a : menu->actions())
                take(a);
        }
        // Tool buttons run their action; plain buttons that print (the
        // salary sheet's 打印工资条, the statistics' 打印图形, a column
        // chooser's 打印…) are pressed.
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            auto *tool = qobject_cast<QToolButton *>(button);
            auto *push = qobject_cast<QPushButton *>(button);
            if (tool && tool->defaultAction()) {
                take(tool->defaultAction());
            } else if ((tool || push) && !button->isCheckable() && printsReport(button->text()) &&
                       !(tool && tool->menu()) && !(push && push->menu())) {
                doors.append({name, button->text(), [button] { button->click(); }, button});
            }
        }
    }
    return doors;
}

// What one print showed: the preview's document, and the titles of any other
// modal dialog that came up (closed unanswered, so that the print never waits
// on it).
struct PrintOutcome {
    ReportDocument shown;
    QStringList dialogs;
    // A menu came up (closed unanswered): the button only offers prints.
    bool menu = false;
};

PrintOutcome printOf(const PrintDoor &door)
{
    PrintOutcome out;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&out] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            out.menu = true;
            popup->close();
            return;
        }
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (dialog == PreviewCall::window()) {
            out.shown = PreviewCall::window()->document();
        } else {
            out.dialogs.append(QString::fromLatin1(dialog->metaObject()->className()) + u" "_s +
                               dialog->windowTitle());
        }
        dialog->reject();
    });
    timer.start(10);
    door.press();
    // A menu dropped down (popped up without waiting).
    if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        out.menu = true;
        popup->close();
    }
    return out;
}

QString doorName(const PrintDoor &door)
{
    return door.window + u" "_s + door.text;
}

// Prints that first ask for the columns to print in the column chooser:
// with the right the chooser comes up (its own 打印 is a door of the chooser
// window itself).
bool asksColumnsFirst(const PrintDoor &door)
{
    return door.text == u"选择项目打印报表"_s || door.window == u"TfrmGongzi"_s || door.window == u"TfrmKaoQin"_s;
}

// Prints sent straight to a printer: with the right the printer's dialog
// comes up in place of the preview.
bool printsDirect(const PrintDoor &door)
{
    return doorName(door) == u"TfrmZzjgt 【直接打印】"_s;
}

// Prints with nothing to print in this fixture, which ask the right before
// they look: the recruitment plans and their approval (rows open only when
// the window shows), a training plan's participants (none chosen), the
// salary statistics (no run). With the right they are only not refused.
bool printsNothingHere(const PrintDoor &door)
{
    static const QStringList windows = {u"TfrmZhaoPinjh"_s,   u"TfrmZhaopinjhSp"_s, u"TfrmFenxiGz"_s,
                                        u"TfrmFenxiGzhb"_s,   u"TfrmfenxiGzElse"_s, u"TfrmfenxiGzGc"_s,
                                        u"TfrmfenxiGzXm"_s,   u"TfrmfenxiGzZz"_s,   u"TfrmfenxiGzhbUn"_s};
    return windows.contains(door.window) || doorName(door) == u"TfrmPxjh 打印培训人员"_s;
}

TEST_P(PrintExportRight, EveryPrintOfEveryWindowNeedsTheRight)
{
    RecordSet archive(db());
    archive.open(u"select * from [人事档案] order by [编号]"_s);
    signIn(true);
    const QList<PrintDoor> doors = printDoors(*windows, archive);
    // The record form's cards, the archive's and the query's reports, the
    // management lists, the sheets' column prints, the statistics' charts,
    // the organisation chart…
    ASSERT_GE(doors.size(), 100);
    QStringList names;
    for (const PrintDoor &door : doors)
        names.append(doorName(door));
    // Plain buttons are doors too, not only actions.
    for (const QString &plain : {u"TfrmGongzi 打印工资条"_s, u"TfrmGongzi 打印工资表"_s, u"TfrmKaoQin 报表打印"_s,
                                 u"TfrmHistory 报表打印"_s, u"TfrmFenxi 打印图形"_s, u"TfrmSelPrint 打印(&P)"_s}) {
        EXPECT_TRUE(names.contains(plain)) << plain.toStdString();
    }
    for (const PrintDoor &door : doors) {
        SCOPED_TRACE(doorName(door).toStdString());
        if (door.button) {
            // A button that only opens a menu of prints: its items are doors of their own.
            signIn(true);
            ScriptedPrompt granted;
            if (printOf(door).menu)
                continue;
            EXPECT_TRUE(door.button->isEnabled());
        }
        {
            signIn(false);
            ScriptedPrompt refused;
            const PrintOutcome out = printOf(door);
            EXPECT_EQ(out.shown.pages.count(), 0);
            EXPECT_EQ(out.dialogs, QStringList{});
            EXPECT_TRUE(refused.texts().contains(kNoTakeOutRight)) << refused.texts().join(u'|').toStdString();
        }
        {
            signIn(true);
            ScriptedPrompt granted;
            const PrintOutcome out = printOf(door);
            EXPECT_FALSE(granted.texts().contains(kNoTakeOutRight));
            if (printsDirect(door)) {
                ASSERT_EQ(out.dialogs.size(), 1);
                EXPECT_TRUE(out.dialogs.at(0).startsWith(u"QPrintDialog"_s)) << out.dialogs.at(0).toStdString();
            } else if (asksColumnsFirst(door)) {
                ASSERT_EQ(out.dialogs.size(), 1) << granted.texts().join(u'|').toStdString();
                EXPECT_TRUE(out.dialogs.at(0).startsWith(u"TfrmselPrint"_s, Qt::CaseInsensitive))
                    << out.dialogs.at(0).toStdString();
            } else {
                EXPECT_EQ(out.dialogs, QStringList{});
                if (!printsNothingHere(door)) {
                    EXPECT_GT(out.shown.pages.count(), 0) << granted.texts().join(u'|').toStdString();
                }
            }
        }
    }
}

// The print doors: each opens the preview only with the right. The
// preview's own 保存 writes the report's file only with it.
TEST_P(PrintExportRight, EveryPrintNeedsTheRight)
{
    RecordSet archiveRows(db());
    archiveRows.open(u"select * from [人事档案] order by [编号]"_s);
    const auto menuItem = [this](const char *window, const char *menu, const char *item) {
        return [this, window, menu, item] {
            QWidget *w = windows->window(QString::fromLatin1(window));
            if (auto *loaded = dynamic_cast<LoadedWindow *>(w))
                loaded->loadWindowData();
            auto *m = w->findChild<QMenu *>(QString::fromLatin1(menu));
            ASSERT_NE(m, nullptr);
            for (QAction *a : m->actions()) {
                // No name: the first report of the list's print menu.
                if (!item || a->objectName() == QString::fromLatin1(item)) {
                    a->trigger();
                    return;
                }
            }
            FAIL() << "no item " << item;
        };
    };
    const struct {
        const char *door;
        std::function<void()> print;
    } doors[] = {
        {"人事管理 直接打印员工报表", menuItem("TfrmRenShiMan", "PopupMenu2", "N7")},
        // The column chooser asks the right before it shows; with it the
        // columns are chosen and its 打印 asks again.
        {"人事管理 选择项目打印报表",
         [this, menuItem] {
             auto *chooser = windows->as<TfrmSelPrint>(u"TfrmSelPrint"_s);
             if (dm.op.rightPrint) {
                 whenShown(chooser, [chooser] {
                     chooser->findChild<QPushButton *>(u"BitBtn1"_s)->click();
                     chooser->accept();
                 });
             }
             menuItem("TfrmRenShiMan", "PopupMenu2", "N43")();
         }},
        {"合同管理 报表打印", menuItem("TfrmHeTong", "PopupMenu2", nullptr)},
        {"员工调动 报表打印", menuItem("TfrmDiaoDong", "PopupMenu2", nullptr)},
        {"保险管理 报表打印", menuItem("TfrmBaoXian", "PopupMenu2", nullptr)},
        {"打印档案卡",
         [this, &archiveRows] {
             auto *form = windows->as<TfrmAddRenShi>(u"TfrmAddRenShi"_s);
             form->bindArchive(archiveRows);
             form->show();
             form->findChild<QMenu *>(u"PopupMenu2"_s)->actions().at(0)->trigger();
             form->hide();
         }},
    };
    for (const auto &door : doors) {
        SCOPED_TRACE(door.door);
        signIn(false);
        {
            ScriptedPrompt refused;
            EXPECT_EQ(previewOf(door.print).pages.count(), 0);
            EXPECT_TRUE(refused.texts().contains(kNoTakeOutRight)) << refused.texts().join(u'|').toStdString();
        }
        signIn(true);
        {
            ScriptedPrompt granted;
            EXPECT_GT(previewOf(door.print).pages.count(), 0) << granted.texts().join(u'|').toStdString();
        }
    }

    // The preview's 保存 (a PDF of the report).
    TfrmYulan preview;
    preview.setReport(preparePages(previewOf(doors[0].print)));
    const QString pdf = folder.filePath(u"report.pdf"_s);
    signIn(false);
    {
        ScriptedPrompt refused;
        refused.answerText(pdf);
        preview.saveReport();
        EXPECT_EQ(refused.texts(), QStringList{kNoTakeOutRight});
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    signIn(true);
    {
        ScriptedPrompt granted;
        granted.answerText(pdf);
        preview.saveReport();
        EXPECT_TRUE(QFileInfo::exists(pdf)) << granted.texts().join(u'|').toStdString();
    }
}

} // namespace
