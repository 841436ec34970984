// An operator's rights bind every way into a module, not only its menu item
// and navigator entry: the archive window's record reports, the record
// form's pages, the settings reached from the archive, and every print and
// export of the reminder window and the combined query.
#include "app/programwindows.h"

#include "archive/addRenShiDlg.h"
#include "archive/employeesave.h"
#include "archive/renshiManDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"
#include "support/tablerows.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The tests compare the whole list of prompt texts with one of these two, so a refusal counts only
// if it is the sole prompt and comes from the expected check, module right or print right.
const QString kNoRight = u"您没有操作此功能的权限！"_s;
const QString kNoPrintRight = u"没有操作权限！"_s;
using O = OperatorState;

// Each test starts with a signed-in operator who holds no right, two employees in different
// departments, and a fresh window registry. A test then grants what it needs and reads refusals
// from the scripted prompt.
class SideDoors : public DataModuleTest {
protected:
    void prepare() override
    {
        insertDepartmentPaths(db(), {u"总公司\\生产部"_s, u"总公司\\销售部"_s, u"总公司\\财务部"_s});
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1001','张三','总公司\\生产部'),"
                    "('0002','钱二','总公司\\财务部')"_s);
        for (const char *table : {"员工调动", "合同管理", "培训管理", "奖惩管理", "考核管理", "证照管理", "保险管理",
                                  "社会关系", "工作经历", "学习经历", "奖励处分", "职称评定"}) {
            // Each module table gets one row for 1001 and one for 0002. A count of 1 in a window
            // therefore shows that the other employee's row was kept out, and a count of 2 would
            // show a leak.
            db().exec(u"insert into [%1] ([员工编号],[员工姓名],[所属部门]) values ('1001','张三','总公司\\生产部'),"
                        "('0002','钱二','总公司\\财务部')"_s.arg(QString::fromUtf8(table)));
        }
        signInToProduction();
        // Cleared after the sign-in, so that no right from it remains and a test holds just what
        // it passes to grant.
        dm.op.clearRights();
        windows = std::make_unique<WindowRegistry>(dm);
        registerProgramWindows(*windows);
    }
    void TearDown() override
    {
        // The registry was built on dm, so its windows go before the base class tears its own part
        // down.
        windows.reset();
        DataModuleTest::TearDown();
    }
    // Replaces the operator's rights instead of adding to them, so a loop can call it for each
    // case without carrying over the rights of the case before.
    void grant(std::initializer_list<RightFlag> rights)
    {
        dm.op.clearRights();
        for (RightFlag r : rights)
            dm.op.*r = true;
    }
    // Finds the menu by object name and then the action among the menu's direct entries; an entry
    // inside a submenu is not found. Returns null when either is missing, which callers assert on
    // before triggering.
    QAction *action(QWidget *window, const char *menu, const char *name)
    {
        auto *m = window->findChild<QMenu *>(QString::fromLatin1(menu));
        if (!m)
            return nullptr;
        for (QAction *a : m->actions()) {
            if (a->objectName() == QString::fromLatin1(name))
                return a;
        }
        return nullptr;
    }
    // The form is bound before it is shown. The record set is passed by reference, and callers
    // keep it in a local that outlives their use of the form.
    TfrmAddRenShi *recordForm(RecordSet &archive)
    {
        auto *form = windows->as<TfrmAddRenShi>(u"TfrmAddRenShi"_s);
        form->bindArchive(archive);
        form->show();
        return form;
    }
    // Selects the tab by its exact title; a title that matches no tab leaves the current page as
    // it was.
    void showPage(TfrmAddRenShi *form, const QString &title)
    {
        for (int i = 0; i < form->pages()->count(); ++i) {
            if (form->pages()->tabText(i) == title)
                form->pages()->setCurrentIndex(i);
        }
    }

    std::unique_ptr<WindowRegistry> windows;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
KORVAN_ENGINES(SideDoors);

// objectName is the action in the archive window's PopupMenu2, window the registry name of the
// list it opens, and the two flags are the rights that open it managed or read-only.
struct RecordReport {
    const char *objectName;
    const char *window;
    RightFlag manage;
    RightFlag query;
};

const RecordReport kRecordReports[] = {
    {"transferRecords", "TfrmDiaoDong", &O::rightDdMan, &O::rightDdFind},
    {"contractRecords", "TfrmHeTong", &O::rightHtMan, &O::rightHtFind},
    {"trainingRecords", "TfrmPeiXun", &O::rightPxMan, &O::rightPxFind},
    {"rewardRecords", "TfrmJiangCheng", &O::rightJcMan, &O::rightJcFind},
    {"assessmentRecords", "TfrmKaohe", &O::rightKhMan, &O::rightKhFind},
    {"certificateRecords", "TfrmZhengZhao", &O::rightZzMan, &O::rightZzFind},
    {"insuranceRecords", "TfrmBaoXian", &O::rightBxMan, &O::rightBxFind},
};

// 报表打印 → 合同记录报表 ... of the archive window: refused without the
// module's rights, read-only with its 查询 right, managed with its 管理 right.
TEST_P(SideDoors, TheArchiveWindowsRecordReportsOpenTheModuleAsItsRightsAllow)
{
    auto *archive = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
    archive->show();
    // The reports are triggered with 1001 as the current record; the assertion makes sure of that,
    // since the row count checked below depends on it.
    archive->ADOQuery1().locate(u"编号"_s, u"1001"_s);
    ASSERT_EQ(archive->ADOQuery1().value(u"编号"_s).toString(), u"1001"_s);
    for (const RecordReport &report : kRecordReports) {
        SCOPED_TRACE(report.objectName);
        QAction *item = action(archive, "PopupMenu2", report.objectName);
        ASSERT_NE(item, nullptr);
        auto *list = windows->as<RecordListForm>(QString::fromLatin1(report.window));
        const struct {
            // An initializer_list only refers to its elements. Here they live as long as cases,
            // because the array is brace-initialised in place; copying a list out of this scope
            // would leave it dangling.
            std::initializer_list<RightFlag> rights;
            std::optional<ListMode> mode; // nullopt: refused
        } cases[] = {
            {{&O::rightRsMan}, std::nullopt},
            {{&O::rightRsMan, &O::rightAddYg}, std::nullopt},
            {{&O::rightRsMan, report.query}, ListMode::lmReport},
            {{&O::rightRsMan, report.manage}, ListMode::lmManage},
        };
        for (const auto &c : cases) {
            grant(c.rights);
            script.clear();
            bool shown = false;
            bool fullBar = false;
            // Set up before the trigger, so that it is in place when the list appears. It reads
            // the list while it is open and then rejects it, which closes the list before the next
            // case.
            whenShown(list, [&] {
                shown = true;
                fullBar = list->findChild<QWidget *>(u"Image1"_s)->isVisible();
                // Of the two seeded rows only that of 1001, the archive's current record, may be
                // listed.
                EXPECT_EQ(list->recordSet().recordCount(), 1);
                list->reject();
            });
            item->trigger();
            EXPECT_EQ(shown, c.mode.has_value());
            if (!c.mode) {
                EXPECT_EQ(script.texts(), QStringList{kNoRight});
            } else {
                EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u" / "_s).toStdString();
                // With the query right alone the mode is lmReport and Image1 must be hidden; with
                // the manage right it is lmManage and Image1 must be visible.
                EXPECT_EQ(fullBar, *c.mode == ListMode::lmManage) << "the add, modify and delete buttons";
            }
            if (list->isVisible())
                list->reject();
        }
    }
}

// The tab title and the table behind it can differ: 证照资料 shows rows of 证照管理, so both are needed.
struct FormPage {
    const char *title;
    const char *table;
    RightFlag manage;
};

const FormPage kFormPages[] = {
    {"社会关系", "社会关系", &O::rightRsMan},   {"工作经历", "工作经历", &O::rightRsMan},
    {"学习经历", "学习经历", &O::rightRsMan},   {"奖励处分", "奖励处分", &O::rightRsMan},
    {"职称评定", "职称评定", &O::rightZcpd},    {"证照资料", "证照管理", &O::rightZzMan},
    {"调动记录", "员工调动", &O::rightDdMan},   {"合同信息", "合同管理", &O::rightHtMan},
    {"保险记录", "保险管理", &O::rightBxMan},   {"培训记录", "培训管理", &O::rightPxMan},
    {"奖惩记录", "奖惩管理", &O::rightJcMan},   {"考核记录", "考核管理", &O::rightKhMan},
};

// The record form's pages: 新增, 修改 and 删除 need the module's 管理 right,
// 导出 the print right; without them nothing is written or taken out.
TEST_P(SideDoors, TheRecordFormsPagesNeedTheModulesRights)
{
    RecordSet archive(db());
    archive.open(u"select * from [人事档案] where [编号]='1001'"_s);
    for (const FormPage &page : kFormPages) {
        SCOPED_TRACE(page.title);
        // 人事管理 and every query right, no other right.
        grant({&O::rightRsFind, &O::rightDdFind, &O::rightHtFind, &O::rightPxFind, &O::rightJcFind, &O::rightKhFind,
               &O::rightZzFind, &O::rightBxFind, &O::rightZcpd});
        // This page has no separate query right in the table, so its one right is withdrawn to
        // test it refused. The grant at the top of the loop restores it for the next page.
        if (page.manage == &O::rightZcpd)
            dm.op.rightZcpd = false;
        const bool readable = page.manage != &O::rightZcpd;
        TfrmAddRenShi *form = recordForm(archive);
        showPage(form, QString::fromUtf8(page.title));
        const QString table = QString::fromUtf8(page.table);
        // Taken before any button is clicked and without a filter on the employee, so the later
        // comparison also notices a row lost from 0002.
        const QStringList rows = tableRows(db(), table, {u"员工编号"_s}, u"order by [员工编号]"_s);
        EXPECT_EQ(form->subRecordGrid()->recordSet()->recordCount(), readable ? 1 : 0) << "the rows the query right reads";
        for (const char *button : {"addSubButton", "editSubButton", "deleteSubButton"}) {
            script.clear();
            // A confirmation would be answered with yes, so a delete that skipped the right check
            // would go through and show up in the table comparison.
            script.answer(Prompt::Answer::Yes);
            form->findChild<QPushButton *>(QString::fromLatin1(button))->click();
            // An unreadable page is empty, so modify and delete have no row to act on and their
            // prompt is not checked; add needs no row and must be refused on every page.
            if (readable || qstrcmp(button, "addSubButton") == 0) {
                EXPECT_EQ(script.texts(), QStringList{kNoRight}) << button;
            }
        }
        EXPECT_EQ(tableRows(db(), table, {u"员工编号"_s}, u"order by [员工编号]"_s), rows);
        script.clear();
        form->findChild<QPushButton *>(u"exportSubButton"_s)->click();
        if (readable) {
            EXPECT_EQ(script.texts(), QStringList{kNoPrintRight});
        }
        form->hide();
    }
}

// An operator with 添加员工 alone, of 总公司\销售部, adds an employee and types
// the number 0002 of 财务部's 钱二: no page shows 钱二's rows, and none of
// them can be changed or deleted from the form.
TEST_P(SideDoors, ANewEmployeesPagesShowNothingOfAnotherEmployee)
{
    // Every page's manage right and the print right are granted, so the empty pages below cannot
    // be put down to a missing module right; what differs is the department, 销售部 against 财务部.
    grant({&O::rightAddYg, &O::rightRsMan, &O::rightDdMan, &O::rightHtMan, &O::rightPxMan, &O::rightJcMan,
           &O::rightKhMan, &O::rightZzMan, &O::rightBxMan, &O::rightZcpd, &O::rightPrint});
    dm.op.depRight = u"总公司\\销售部"_s;
    RecordSet archive(db());
    // The condition is never true, so the set opens with the table's columns and no rows, and the
    // new employee is its only record.
    archive.open(u"select * from [人事档案] where 1=0"_s);
    appendNewEmployee(archive);
    TfrmAddRenShi *form = recordForm(archive);
    auto *number = qobject_cast<QLineEdit *>(form->fieldWidget(u"编号"_s));
    ASSERT_NE(number, nullptr);
    number->setText(u"0002"_s);
    const QStringList before = tableRows(db(), u"保险管理"_s, {u"员工编号"_s}, u"order by [员工编号]"_s);
    for (const FormPage &page : kFormPages) {
        SCOPED_TRACE(page.title);
        showPage(form, QString::fromUtf8(page.title));
        EXPECT_EQ(form->subRecordGrid()->recordSet()->recordCount(), 0);
        script.clear();
        script.answer(Prompt::Answer::Yes);
        form->findChild<QPushButton *>(u"deleteSubButton"_s)->click();
    }
    EXPECT_EQ(tableRows(db(), u"保险管理"_s, {u"员工编号"_s}, u"order by [员工编号]"_s), before);
    form->hide();

    // Of an employee of the scope, the pages show his rows alone.
    dm.op.depRight = u"总公司\\生产部"_s;
    // The counterpart to the zero counts above: for 1001, inside the operator's department, the
    // same form must show the one row the table holds, which proves that the pages do load rows.
    RecordSet own(db());
    own.open(u"select * from [人事档案] where [编号]='1001'"_s);
    form = recordForm(own);
    showPage(form, u"保险记录"_s);
    EXPECT_EQ(tableRows(db(), u"保险管理"_s, {u"员工编号"_s}, u"where [员工编号]='1001'"_s).size(), 1);
    EXPECT_EQ(form->subRecordGrid()->recordSet()->recordCount(), 1);
    form->hide();
}

// Settings reached from the archive need 系统设置 as the settings page does;
// the reminder window's and the combined query's prints and exports need 打印导出.
TEST_P(SideDoors, SettingsAndPrintsFromOtherWindowsNeedTheirRights)
{
    grant({&O::rightRsMan, &O::rightRsFind, &O::rightAddYg});
    auto *archive = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
    archive->show();
    bool editorShown = false;
    auto *editor = windows->as<QDialog>(u"TfrmRenshiJm"_s);
    // If the editor opened after all, this notes it and closes it, so the test fails on the flag
    // and is not held up by an open dialog.
    whenShown(editor, [&] {
        editorShown = true;
        editor->reject();
    });
    script.clear();
    archive->findChild<QToolButton *>(u"SpeedButton5"_s)->click();
    EXPECT_EQ(script.texts(), QStringList{kNoRight}) << "自定界面";
    EXPECT_FALSE(editorShown);

    RecordSet rows(db());
    rows.open(u"select * from [人事档案] where 1=0"_s);
    appendNewEmployee(rows);
    TfrmAddRenShi *form = recordForm(rows);
    QAction *width = action(form, "PopupMenu1", "N3");
    ASSERT_NE(width, nullptr);
    script.clear();
    width->trigger();
    EXPECT_EQ(script.texts(), QStringList{kNoRight}) << "设置编号宽度";
    form->hide();

    // A null menu marks a button that is tested by its click alone; for the others the menu's
    // entries are triggered as well.
    const struct {
        const char *window;
        const char *button;
        const char *menu;
    } prints[] = {
        {"TfrmTixing", "SpeedButton10", "PopupMenu1"},
        {"TfrmTixing", "SpeedButton7", "PopupMenu5"},
        {"TfrmZhfind", "SpeedButton1", nullptr},
        {"TfrmZhfind", "SpeedButton2", "PopupMenu5"},
    };
    for (const auto &p : prints) {
        SCOPED_TRACE(p.button);
        auto *window = windows->as<QDialog>(QString::fromLatin1(p.window));
        ASSERT_NE(window, nullptr);
        script.clear();
        window->findChild<QToolButton *>(QString::fromLatin1(p.button))->click();
        EXPECT_EQ(script.texts(), QStringList{kNoPrintRight});
        // Nor do the menu's items take anything out when reached otherwise.
        if (auto *menu = p.menu ? window->findChild<QMenu *>(QString::fromLatin1(p.menu)) : nullptr) {
            for (QAction *a : menu->actions()) {
                // Separators and submenu titles carry out nothing themselves, so they would give
                // no refusal to compare.
                if (a->isSeparator() || a->menu())
                    continue;
                // Cleared for each entry, so that every one must give its own single refusal.
                script.clear();
                a->trigger();
                EXPECT_EQ(script.texts(), QStringList{kNoPrintRight}) << a->text().toStdString();
            }
        }
    }
}

} // namespace
