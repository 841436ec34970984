// The settings navigator page: the right 系统设置, the history lines, the
// windows it opens, and its place in the main window.
#include "frame/frame_fixture.h"

#include "admin/navigator.h"
#include "archive/renshiNavigator.h"
#include "frame/login.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"

#include <QDialog>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The entries in page order: picture, history line ("" for none), window.
struct Entry {
    const char *image;
    const char *history;
    const char *window;
};
const Entry kEntries[] = {
    {"Image11", "进入【组织机构图】", "TfrmZzjgt"},  {"Image1", "", "TfrmGongSi"},
    {"Image5", "进入【岗位职务设置】", "TfrmSetZhiwu"}, {"Image8", "进入【部门设置】", "TfrmDepartSet"},
    {"Image4", "进入【数据字典设置】", "TfrmSetZd"},  {"Image6", "进入【自定界面设置】", "TfrmRenshiJm"},
    {"Image7", "进入【编号设置】", "TfrmSetNumLength"}, {"Image9", "进入【提醒设置】", "TfrmSetTiXing"},
    {"Image10", "进入【管理员设置】", "TfrmManager"}, {"Image3", "进入【数据初始化】", "TfrmInit"},
};

// The registry is built on the fixture's data module and filled afresh for each test. page() looks
// the navigator up by name in it, and the scripted prompt records the messages the page shows, so
// a test can read them back.
class SettingsNavigator : public DataModuleTest {
protected:
    void prepare() override
    {
        ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerAdminPages(*windows);
    }
    void TearDown() override
    {
        // The registry was made from dm, which belongs to the base fixture, so its windows go
        // before the base tears that down.
        windows.reset();
        DataModuleTest::TearDown();
    }
    QStringList history()
    {
        QStringList out;
        // Lines reading 登录软件 are left out, so a login record cannot upset the expected lists.
        // Ordering by time makes the result follow the clicks.
        const Rows rows = db().query(u"select [操作内容] from [历史记录] where [操作内容]<>'登录软件' order by [时间]"_s);
        for (const QVariantList &r : rows.data)
            out << r.at(0).toString();
        return out;
    }
    NavigatorPanel *page() { return windows->as<NavigatorPanel>(u"TfrmSunSz"_s); }

    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
};
KORVAN_ENGINES(SettingsNavigator);

TEST_P(SettingsNavigator, EveryEntryNeedsTheSettingsRight)
{
    ASSERT_NE(page(), nullptr);
    QStringList images;
    for (const ModuleEntry &e : page()->spec().entries)
        images << e.image;
    QStringList expected;
    for (const Entry &e : kEntries)
        expected << QString::fromLatin1(e.image);
    EXPECT_EQ(images, expected) << "the page's order";

    // The right is taken away after the page was first fetched, so the refusal has to come from
    // the click. A refused click must also leave no history line, which the last check covers.
    dm.op.rightSysSet = false;
    for (const Entry &e : kEntries) {
        EXPECT_EQ(page()->clickEntry(QString::fromLatin1(e.image)), OpenOutcome::NoRight) << e.image;
        EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    }
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(SettingsNavigator, EachEntryWritesItsLineAndOpensItsWindow)
{
    dm.op.rightSysSet = true;
    // Stand-ins for the windows this page opens, closed as soon as they show.
    QStringList opened;
    for (const Entry &e : kEntries) {
        const QString name = QString::fromLatin1(e.window);
        // The name is captured by value because the factory runs after this pass of the loop has
        // ended. The list is captured by reference and gathers the names as the dialogs finish.
        windows->add(name, [name, &opened](ShellContext &) {
            auto *w = new QDialog;
            QObject::connect(w, &QDialog::finished, w, [name, &opened] { opened << name; });
            return w;
        });
    }
    QStringList expectedHistory;
    for (const Entry &e : kEntries) {
        auto *w = windows->as<QDialog>(QString::fromLatin1(e.window));
        // Queued before the click, so that it is pending when the window's event loop starts.
        // Queued afterwards, it would come too late for a click that waits for the window to
        // close.
        QTimer::singleShot(0, w, [w] { w->reject(); });
        EXPECT_EQ(page()->clickEntry(QString::fromLatin1(e.image)), OpenOutcome::Shown) << e.image;
        if (*e.history)
            expectedHistory << QString::fromUtf8(e.history);
        // The whole history is compared after each click. Image1 has no line, so the list stays at
        // one entry after the second click and grows to two with Image5.
        EXPECT_EQ(history(), expectedHistory) << e.image;
    }
    EXPECT_EQ(opened.size(), 10);
}

TEST_P(SettingsNavigator, TheMainWindowDocksThePage)
{
    auto *main = windows->as<TfrmMain>(u"TfrmMain"_s);
    main->dockPanel(u"TfrmSunSz"_s);
    EXPECT_EQ(main->dockedPage(), u"TfrmSunSz"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace

namespace {

// Every settings window is part of the program (自定界面 is the archive's
// interface editor).
TEST_P(SettingsNavigator, TheSettingsWindowsAreRegistered)
{
    // prepare() registers the frame's and the settings pages but not the archive's, so those are
    // added before the names are looked up.
    registerArchivePages(*windows);
    for (const Entry &e : kEntries)
        EXPECT_TRUE(windows->has(QString::fromLatin1(e.window))) << e.window;
}

} // namespace
