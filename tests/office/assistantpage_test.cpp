// The office assistant page TfrmSunzs on both engines: its six entries in
// order behind the right 办公助手, the windows they open, the camera with
// the office's save button alone, and the calculator started detached
// through the shell layer (a test double), also from the main menu.
#include "office/assistant_fixture.h"

#include "frame/dialogs/zhaoxiangDlg.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "office/notes.h"
#include "office/postcodes.h"
#include "platform/shell/shell.h"
#include "support/navigatorplaces.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Puts the page on a search path that holds only an empty temporary folder and replaces the
// program starter by one that notes the path. The calculators found are therefore just those a
// test installs, and no process is started.
class AssistantPage : public AssistantTest {
protected:
    void prepare() override
    {
        // The base goes first because it creates the window registry used below.
        AssistantTest::prepare();
        windows->add(u"TfrmZhaoxiang"_s, [](ShellContext &) { return new TfrmZhaoxiang; });
        page = windows->as<NavigatorPanel>(u"TfrmSunzs"_s);
        ASSERT_NE(page, nullptr);
        // The environment belongs to the whole process, so the old path is kept and put back in
        // TearDown; otherwise later tests would search a deleted folder.
        savedPath = qgetenv("PATH");
        qputenv("PATH", programs.path().toLocal8Bit());
        Shell::setProgramStarter([this](const QString &program, const QStringList &) {
            started << program;
            return true;
        });
    }
    void TearDown() override
    {
        // The starter captures this fixture, so it has to be dropped before the fixture is
        // destroyed.
        Shell::setProgramStarter({});
        qputenv("PATH", savedPath);
        AssistantTest::TearDown();
    }
    // Puts a small script with the owner's execute right on the search path. A failed assertion
    // here leaves only this helper; the test is marked failed but goes on.
    void installCalculator(const QString &name)
    {
        QFile file(QDir(programs.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Runs the main menu's item `name`, as a click on it does.
    void runMenu(const char *name)
    {
        for (const MenuRow &row : mainMenuRows()) {
            if (qstrcmp(row.name, name) == 0)
                return runMenuRow(windows->context(), row);
        }
        // Reached only when no row has the name, because the match above returns.
        ADD_FAILURE() << "no menu item " << name;
    }
    // Clicks an entry whose window shows modally; `check` runs while it shows, then it closes.
    OpenOutcome clickShown(const char *image, const char *window, const std::function<void(QWidget *)> &check)
    {
        // The click does not return while the modal window is open, so the check is queued
        // beforehand and runs in the event loop of that window. The references to local variables
        // hold for the same reason: use this only for entries that open a modal window.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget *w = windows->window(QString::fromLatin1(window));
            shown = w && w->isVisible();
            if (shown)
                check(w);
            // Closed even when it was not visible, so that a failing case does not leave the click
            // waiting.
            if (w)
                w->close();
        });
        const OpenOutcome outcome = page->clickEntry(QString::fromLatin1(image));
        // Without this, a window that failed to appear would skip its checks unnoticed.
        EXPECT_TRUE(shown) << image;
        return outcome;
    }

    NavigatorPanel *page = nullptr;
    QTemporaryDir programs;
    QByteArray savedPath;
    QStringList started;
};
KORVAN_ENGINES(AssistantPage);

TEST_P(AssistantPage, TheSixEntriesNeedTheRightAndWriteNoHistory)
{
    QStringList entries;
    for (const ModuleEntry &e : page->spec().entries)
        entries << e.image + u" "_s + e.caption;
    EXPECT_EQ(entries, (QStringList{u"Image1 我的好友"_s, u"Image8 日常记事"_s, u"Image4 会议记录"_s, u"Image6 区号邮编"_s,
                                    u"Image7 照相机"_s, u"Image9 计算器"_s}));
    for (const ModuleEntry &e : page->spec().entries) {
        // A right is a pointer to a member of OperatorState, so this tells exactly which flag each
        // entry asks for.
        EXPECT_EQ(e.rights, QList<RightFlag>{&OperatorState::rightBgzs}) << e.image.toStdString();
        EXPECT_TRUE(e.history.isEmpty()) << e.image.toStdString();
    }
    // A calculator is installed although none may start: without one, the empty list of started
    // programs would prove nothing about the missing right.
    installCalculator(u"xcalc"_s);
    dm.op.rightBgzs = false;
    for (const char *image : {"Image1", "Image8", "Image4", "Image6", "Image7", "Image9"}) {
        // Cleared for each entry, so the texts hold just the message of this click.
        script.clear();
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::NoRight) << image;
        EXPECT_EQ(script.texts(), QStringList{u"您没有操作此功能的权限！"_s}) << image;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation) << image;
    }
    EXPECT_TRUE(started.isEmpty());
    // The refusal comes before the window is built, not merely before it is shown.
    EXPECT_EQ(windows->isCreated(u"TfrmZhaoxiang"_s), false);
}

TEST_P(AssistantPage, TheEntriesOpenTheirWindows)
{
    dm.op.rightBgzs = true;
    // One row for each of the two lists, which the counts of 1 below rely on.
    db().exec(u"insert into [会议] ([会议名称]) values ('年会')"_s);
    db().exec(u"insert into [记事] ([日期],[主题]) values ('2026-01-05','年初会议')"_s);
    EXPECT_EQ(clickShown("Image4", "Tfrmhuiyi",
                         [](QWidget *w) {
                             auto *list = qobject_cast<RecordListForm *>(w);
                             // A failed assertion leaves only this function; clickShown still
                             // closes the window.
                             ASSERT_NE(list, nullptr);
                             EXPECT_EQ(list->windowTitle(), u"会议记录"_s);
                             EXPECT_TRUE(list->isManageMode());
                             EXPECT_EQ(list->recordSet().recordCount(), 1);
                         }),
              OpenOutcome::Shown);
    EXPECT_EQ(clickShown("Image8", "TfrmJiShi",
                         [](QWidget *w) { EXPECT_EQ(qobject_cast<TfrmJiShi *>(w)->notes().recordCount(), 1); }),
              OpenOutcome::Shown);
    EXPECT_EQ(clickShown("Image6", "TfrmYb", [](QWidget *w) { EXPECT_EQ(w->windowTitle(), u"区号邮编查询"_s); }),
              OpenOutcome::Shown);
    // The empty history setting of the entries is confirmed in the table after three windows have
    // been opened.
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);
}

// A widget counts as visible only while its window is shown, so the buttons are checked inside
// clickShown and not after it.
TEST_P(AssistantPage, TheCameraShowsTheOfficesSaveButtonAlone)
{
    dm.op.rightBgzs = true;
    EXPECT_EQ(clickShown("Image7", "TfrmZhaoxiang",
                         [](QWidget *w) {
                             EXPECT_TRUE(w->findChild<QPushButton *>(u"SpeedButton7"_s)->isVisible());
                             EXPECT_FALSE(w->findChild<QPushButton *>(u"SpeedButton3"_s)->isVisible());
                             EXPECT_FALSE(w->findChild<QPushButton *>(u"SpeedButton8"_s)->isVisible());
                         }),
              OpenOutcome::Shown);
}

TEST_P(AssistantPage, TheCalculatorStartsDetachedFromThePageAndTheMainMenu)
{
    dm.op.rightBgzs = true;
    // The program folder is still empty. The page reports Shown even when no calculator is found;
    // the message is the only sign.
    EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown);
    EXPECT_EQ(script.texts(), QStringList{u"没有找到计算器程序！"_s});
    EXPECT_TRUE(started.isEmpty());

    script.clear();
    installCalculator(u"galculator"_s);
    EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown);
    runMenu("N104");
    const QString galculator = QDir(programs.path()).filePath(u"galculator"_s);
    // One start from the page and one from the menu, both with the full path of the program found.
    EXPECT_EQ(started, (QStringList{galculator, galculator}));
    EXPECT_TRUE(script.shown().isEmpty());
}


TEST_P(AssistantPage, ThePicturesStandInTwoRowsOfThree)
{
    expectPictureGrid(*page, {{u"Image1"_s, u"Image8"_s, u"Image4"_s}, {u"Image6"_s, u"Image7"_s, u"Image9"_s}});
    // The search goes by object name: no label whose name begins with "arrow" may be left on the
    // page.
    EXPECT_TRUE(page->findChildren<QLabel *>(QRegularExpression(u"^arrow"_s)).isEmpty());
}

} // namespace
