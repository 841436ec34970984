// Every window shows the same picture for the same action: the bars built
// from descriptions and the bars built by hand, over every window of the
// program, and 关闭窗口 ends the bars of the resignation and re-hire lists.
#include "frame/shell/everywindow_fixture.h"

#include "admin/navigator.h"
#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archive/renshiNavigator.h"
#include "attendance/navigator.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "office/navigators.h"
#include "platform/report/frmyulan.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/scriptedprompt.h"
#include "recruit/navigator.h"
#include "salary/navigators.h"
#include "stats/statwindows.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QSet>
#include <QToolButton>

namespace {

// Walks the action kinds by number from Add to Read, so a kind added between them is covered
// without a change here. One added after Read is not, unless the upper bound moves with it.
TEST(ActionIcons, EveryKindHasOneIconItsThemeNameAndItsOwnPicture)
{
    QSet<QString> names;
    for (int k = static_cast<int>(ActionKind::Add); k <= static_cast<int>(ActionKind::Read); ++k) {
        const auto kind = static_cast<ActionKind>(k);
        SCOPED_TRACE(k);
        const QIcon icon = actionIcon(kind);
        EXPECT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(24, 24).isNull());
        // Two calls must give the same cache key, meaning one shared icon. The window tests below
        // compare these keys to tell whether a button shows the right picture.
        EXPECT_EQ(actionIcon(kind).cacheKey(), icon.cacheKey());
        EXPECT_TRUE(QFile::exists(actionFallbackFile(kind))) << actionFallbackFile(kind).toStdString();
        EXPECT_FALSE(actionThemeName(kind).isEmpty());
        names.insert(actionThemeName(kind));
    }
    // The set drops repeated names, so its size reaches the number of Read only if no two kinds
    // share a theme name and the numbering starts at 1.
    EXPECT_EQ(names.size(), static_cast<int>(ActionKind::Read));
    EXPECT_TRUE(actionIcon(ActionKind::None).isNull());
    EXPECT_EQ(actionThemeName(ActionKind::Add), u"list-add"_s);
    EXPECT_EQ(actionThemeName(ActionKind::Close), u"window-close"_s);
}

// Captions are mapped to actions by their wording. Several captions may lead to one kind, as 单个修改
// and 批量修改 do to Edit; a mnemonic such as (&A) does not disturb the match; and a caption without
// an action, like 100%, gives None.
TEST(ActionIcons, CaptionsNameTheirAction)
{
    const struct {
        const char *caption;
        ActionKind kind;
    } cases[] = {
        {"添加员工", ActionKind::Add},       {"增加同级(&A)", ActionKind::Add},  {"单个修改", ActionKind::Edit},
        {"批量修改", ActionKind::Edit},      {"单个删除", ActionKind::Delete},   {"移去人员", ActionKind::Delete},
        {"保存", ActionKind::Save},          {"取消", ActionKind::Cancel},      {"报表打印", ActionKind::Print},
        {"打印离职单", ActionKind::Print},   {"预览格式", ActionKind::Preview}, {"报表设计", ActionKind::Design},
        {"导出到Excel", ActionKind::Export}, {"导入数据", ActionKind::Import},  {"离职查询", ActionKind::Find},
        {"全部记录", ActionKind::Refresh},   {"刷新统计", ActionKind::Refresh}, {"关闭窗口", ActionKind::Close},
        {"关闭(&Q)", ActionKind::Close},     {"上移", ActionKind::Up},          {"下移", ActionKind::Down},
        {"开始统计", ActionKind::Chart},     {"隐藏部门", ActionKind::Tree},    {"显示部门", ActionKind::Tree},
        {"批量计算", ActionKind::Calculate}, {"部门编制(&B)", ActionKind::None}, {"100%", ActionKind::None},
        // The modules' own actions.
        {"自定界面", ActionKind::Customize}, {"合同续签", ActionKind::Renew},   {"员工转正", ActionKind::Confirm},
        {"转为试用", ActionKind::Probation}, {"解除合同", ActionKind::Terminate}, {"恢复合同", ActionKind::Restore},
        {"数据汇总", ActionKind::Summarise}, {"数据清零", ActionKind::Clear},   {"接口数据", ActionKind::Interface},
        {"读取数据", ActionKind::Read},       {"表头管理", ActionKind::Settings}, {"审批计划", ActionKind::Ok},
        {"招聘完成", ActionKind::Ok},
    };
    for (const auto &c : cases)
        EXPECT_EQ(actionForCaption(QString::fromUtf8(c.caption)), c.kind) << c.caption;
}

// Has the windows built before a test starts, so that the tests can walk their widget trees. A bar
// is recognised by its layout: barButtons() reads the tool buttons of one widget in layout order,
// and the tests then check captions, pictures and the place of the closing button.
class ToolbarIcons : public EveryWindowTest {
protected:
    void prepare() override
    {
        EveryWindowTest::prepare();
        createEveryWindow();
    }

    // The buttons of a bar, left to right.
    static QList<QToolButton *> barButtons(QWidget *bar)
    {
        QList<QToolButton *> buttons;
        // A widget without a layout gives an empty list, so callers can pass in whatever
        // descendant they meet. Layout items that hold no widget, such as spacers, return null and
        // are dropped by the cast.
        for (int i = 0; bar->layout() && i < bar->layout()->count(); ++i) {
            if (auto *b = qobject_cast<QToolButton *>(bar->layout()->itemAt(i)->widget()))
                buttons << b;
        }
        return buttons;
    }

};
KORVAN_ENGINES(ToolbarIcons);

TEST_P(ToolbarIcons, EveryBarButtonShowsThePictureOfTheActionItsCaptionNames)
{
    QList<QWidget *> tops;
    for (const QString &name : windows->names())
        tops << windows->window(name);
    // The print preview is made where a print starts.
    TfrmYulan preview;
    tops << &preview;
    int checked = 0;
    QSet<ActionKind> seen;
    for (QWidget *top : std::as_const(tops)) {
        for (QToolButton *b : top->findChildren<QToolButton *>()) {
            // Text under the icon marks a bar button here. Tool buttons of another style are left
            // out, as are captions that name no action.
            if (b->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
                continue;
            const ActionKind kind = actionForCaption(b->text());
            if (kind == ActionKind::None)
                continue;
            SCOPED_TRACE((top->objectName() + u" "_s + b->objectName() + u" "_s + b->text()).toStdString());
            EXPECT_EQ(b->icon().cacheKey(), actionIcon(kind).cacheKey());
            ++checked;
            seen.insert(kind);
        }
    }
    // Guards against a pass with nothing compared: if the search or the style test stopped finding
    // buttons, the loop would check none and report no failure.
    EXPECT_GT(checked, 300);
    // Each of these kinds must have turned up on at least one button, so a whole action cannot
    // drop out of the comparison while the total stays high.
    for (ActionKind kind : {ActionKind::Add, ActionKind::Edit, ActionKind::Delete, ActionKind::Save, ActionKind::Print,
                            ActionKind::Design, ActionKind::Export, ActionKind::Import, ActionKind::Find,
                            ActionKind::Refresh, ActionKind::Close, ActionKind::Up, ActionKind::Down, ActionKind::Tree,
                            ActionKind::Chart})
        EXPECT_TRUE(seen.contains(kind)) << static_cast<int>(kind);
}

// Over every registered window: 关闭窗口 (any closing button) ends each bar,
// whatever order the bar was described or built in, and no button of a bar
// shows its caption without a picture beside the pictured ones.
TEST_P(ToolbarIcons, CloseEndsEveryBarAndEveryBarButtonHasAPicture)
{
    int bars = 0;
    // Misses are collected and reported together at the end, so one run names the windows, bars
    // and buttons concerned.
    QStringList misplaced;
    QStringList unpictured;
    for (const QString &name : windows->names()) {
        QWidget *top = windows->window(name);
        if (!top)
            continue;
        for (QWidget *bar : top->findChildren<QWidget *>()) {
            QList<QToolButton *> buttons;
            for (QToolButton *b : barButtons(bar)) {
                if (b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                    buttons << b;
            }
            // A single button has no order to check, and widgets that hold no bar come out with an
            // empty list.
            if (buttons.size() < 2)
                continue;
            ++bars;
            const QString where = name + u" "_s + bar->objectName() + u" "_s;
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                // With the captions 关闭窗口 and 隐藏部门 in that order, i is 0 while the last index is 1,
                // so the bar is recorded as 关闭窗口 before 隐藏部门.
                if (actionForCaption(buttons.at(i)->text()) == ActionKind::Close && i != buttons.size() - 1)
                    misplaced << where + buttons.at(i)->text() + u" before "_s + buttons.last()->text();
                if (buttons.at(i)->icon().isNull())
                    unpictured << where + buttons.at(i)->objectName() + u" "_s + buttons.at(i)->text();
            }
        }
    }
    EXPECT_GT(bars, 100);
    EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(u"\n"_s).toStdString();
    EXPECT_TRUE(unpictured.isEmpty()) << unpictured.join(u"\n"_s).toStdString();
    // The windows named by the operators, each button as its bar shows it.
    const struct {
        const char *window;
        const char *button;
        ActionKind kind;
    } named[] = {
        {"TfrmRenShiMan", "SpeedButton5", ActionKind::Customize}, {"TfrmHeTong", "SpeedButton5", ActionKind::Renew},
        {"TfrmHeTong", "SpeedButton9", ActionKind::Confirm},      {"TfrmHeTong", "SpeedButton10", ActionKind::Probation},
        {"TfrmHeTong", "SpeedButton13", ActionKind::Terminate},   {"TfrmHeTong", "SpeedButton12", ActionKind::Restore},
        {"TfrmKaoQin", "summaryButton", ActionKind::Summarise},   {"TfrmKaoQin", "zeroButton", ActionKind::Clear},
        {"TfrmGongzi", "SpeedButton10", ActionKind::Interface},   {"TfrmGongzi", "SpeedButton21", ActionKind::Clear},
        {"TfrmGongzi", "SpeedButton3", ActionKind::Read},
    };
    // These buttons are tied to an action by hand, so a wrong mapping from caption to action shows
    // here. The general test above derives the expected action from the caption and could not
    // notice it.
    for (const auto &n : named) {
        SCOPED_TRACE(std::string(n.window) + " " + n.button);
        auto *b = windows->window(QString::fromLatin1(n.window))->findChild<QToolButton *>(QString::fromLatin1(n.button));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->icon().cacheKey(), actionIcon(n.kind).cacheKey());
    }
    // 关闭窗口 ends the contract list's bar, after 隐藏部门.
    const QList<QToolButton *> contract = barButtons(windows->window(u"TfrmHeTong"_s)->findChild<QWidget *>(u"Image1"_s));
    // Asserted because size() - 2 is used as an index below.
    ASSERT_GE(contract.size(), 2);
    EXPECT_EQ(contract.last()->text(), u"关闭窗口"_s);
    EXPECT_EQ(contract.at(contract.size() - 2)->text(), u"隐藏部门"_s);
}

TEST_P(ToolbarIcons, CloseEndsTheBarsOfTheResignationAndRehireLists)
{
    for (const char *name : {"TfrmLiZhi", "TfrmFuZhi"}) {
        SCOPED_TRACE(name);
        QWidget *list = windows->window(QString::fromLatin1(name));
        ASSERT_NE(list, nullptr);
        int bars = 0;
        for (QWidget *bar : list->findChildren<QWidget *>()) {
            // Tool buttons of whatever style count here, unlike in the previous test, so the
            // closing button must come after those as well.
            const QList<QToolButton *> buttons = barButtons(bar);
            if (buttons.size() < 2)
                continue;
            SCOPED_TRACE(bar->objectName().toStdString());
            EXPECT_EQ(buttons.last()->text(), u"关闭窗口"_s);
            EXPECT_EQ(buttons.last()->icon().cacheKey(), actionIcon(ActionKind::Close).cacheKey());
            ++bars;
        }
        EXPECT_EQ(bars, 2); // the full bar and the reduced one
    }
    // The full bar keeps its buttons and their names, 关闭窗口 moved last.
    QStringList captions;
    // Image1 holds the full bar. The names do not follow the order on the bar: SpeedButton15
    // stands before SpeedButton14, and SpeedButton8, the closing button, comes last.
    for (QToolButton *b : barButtons(windows->window(u"TfrmLiZhi"_s)->findChild<QWidget *>(u"Image1"_s)))
        captions << b->objectName() + u":"_s + b->text();
    EXPECT_EQ(captions, (QStringList{u"SpeedButton1:添加离职"_s, u"SpeedButton2:修改离职"_s, u"SpeedButton3:单个删除"_s,
                                     u"SpeedButton4:离职查询"_s, u"SpeedButton6:报表设计"_s, u"SpeedButton7:导出数据"_s,
                                     u"SpeedButton9:导入数据"_s, u"SpeedButton10:报表打印"_s, u"SpeedButton11:隐藏部门"_s,
                                     u"SpeedButton15:批量删除"_s, u"SpeedButton14:全部记录"_s, u"SpeedButton13:打印离职单"_s,
                                     u"SpeedButton8:关闭窗口"_s}));
}

} // namespace
