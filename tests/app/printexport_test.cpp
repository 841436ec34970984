// The print/export right (打印导出) binds every print and export of every
// window: an operator holding every other right is refused with
// "没有操作权限！", sees no preview and gets no file; with the right the
// same action prints (the preview shows pages) or writes its file.
#include "app/programwindows.h"

#include "archive/addRenShiDlg.h"
#include "archive/renshiManDlg.h"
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
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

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
