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

namespace {

using S = QString;

class AssistantPage : public AssistantTest {
protected:
    void prepare() override
    {
        AssistantTest::prepare();
        windows->add(S("TfrmZhaoxiang"), [](ShellContext &) { return new TfrmZhaoxiang; });
        page = windows->as<NavigatorPanel>(S("TfrmSunzs"));
        ASSERT_NE(page, nullptr);
        savedPath = qgetenv("PATH");
        qputenv("PATH", programs.path().toLocal8Bit());
        Shell::setProgramStarter([this](const S &program, const QStringList &) {
            started << program;
            return true;
        });
    }
    void TearDown() override
    {
        Shell::setProgramStarter({});
        qputenv("PATH", savedPath);
        AssistantTest::TearDown();
    }
    void installCalculator(const S &name)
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
        ADD_FAILURE() << "no menu item " << name;
    }
    // Clicks an entry whose window shows modally; `check` runs while it shows, then it closes.
    OpenOutcome clickShown(const char *image, const char *window, const std::function<void(QWidget *)> &check)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget *w = windows->window(S::fromLatin1(window));
            shown = w && w->isVisible();
            if (shown)
                check(w);
            if (w)
                w->close();
        });
        const OpenOutcome outcome = page->clickEntry(S::fromLatin1(image));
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
        entries << e.image + S(" ") + e.caption;
    EXPECT_EQ(entries, (QStringList{S("Image1 我的好友"), S("Image8 日常记事"), S("Image4 会议记录"), S("Image6 区号邮编"),
                                    S("Image7 照相机"), S("Image9 计算器")}));
    for (const ModuleEntry &e : page->spec().entries) {
        EXPECT_EQ(e.rights, QList<RightFlag>{&OperatorState::rightBgzs}) << e.image.toStdString();
        EXPECT_TRUE(e.history.isEmpty()) << e.image.toStdString();
    }
    installCalculator(S("xcalc"));
    dm.op.rightBgzs = false;
    for (const char *image : {"Image1", "Image8", "Image4", "Image6", "Image7", "Image9"}) {
        script.clear();
        EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::NoRight) << image;
        EXPECT_EQ(script.texts(), QStringList{S("您没有操作此功能的权限！")}) << image;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation) << image;
    }
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(windows->isCreated(S("TfrmZhaoxiang")), false);
}

TEST_P(AssistantPage, TheEntriesOpenTheirWindows)
{
    dm.op.rightBgzs = true;
    db().exec(S("insert into [会议] ([会议名称]) values ('年会')"));
    db().exec(S("insert into [记事] ([日期],[主题]) values ('2026-01-05','年初会议')"));
    EXPECT_EQ(clickShown("Image4", "Tfrmhuiyi",
                         [](QWidget *w) {
                             auto *list = qobject_cast<RecordListForm *>(w);
                             ASSERT_NE(list, nullptr);
                             EXPECT_EQ(list->windowTitle(), S("会议记录"));
                             EXPECT_TRUE(list->isManageMode());
                             EXPECT_EQ(list->recordSet().recordCount(), 1);
                         }),
              OpenOutcome::Shown);
    EXPECT_EQ(clickShown("Image8", "TfrmJiShi",
                         [](QWidget *w) { EXPECT_EQ(qobject_cast<TfrmJiShi *>(w)->notes().recordCount(), 1); }),
              OpenOutcome::Shown);
    EXPECT_EQ(clickShown("Image6", "TfrmYb", [](QWidget *w) { EXPECT_EQ(w->windowTitle(), S("区号邮编查询")); }),
              OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录]")).toInt(), 0);
}

TEST_P(AssistantPage, TheCameraShowsTheOfficesSaveButtonAlone)
{
    dm.op.rightBgzs = true;
    EXPECT_EQ(clickShown("Image7", "TfrmZhaoxiang",
                         [](QWidget *w) {
                             EXPECT_TRUE(w->findChild<QPushButton *>(S("SpeedButton7"))->isVisible());
                             EXPECT_FALSE(w->findChild<QPushButton *>(S("SpeedButton3"))->isVisible());
                             EXPECT_FALSE(w->findChild<QPushButton *>(S("SpeedButton8"))->isVisible());
                         }),
              OpenOutcome::Shown);
}

TEST_P(AssistantPage, TheCalculatorStartsDetachedFromThePageAndTheMainMenu)
{
    dm.op.rightBgzs = true;
    EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown);
    EXPECT_EQ(script.texts(), QStringList{S("没有找到计算器程序！")});
    EXPECT_TRUE(started.isEmpty());

    script.clear();
    installCalculator(S("galculator"));
    EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown);
    runMenu("N104");
    const S galculator = QDir(programs.path()).filePath(S("galculator"));
    EXPECT_EQ(started, (QStringList{galculator, galculator}));
    EXPECT_TRUE(script.shown().isEmpty());
}


TEST_P(AssistantPage, ThePicturesStandInTwoRowsOfThree)
{
    expectPictureGrid(*page, {{S("Image1"), S("Image8"), S("Image4")}, {S("Image6"), S("Image7"), S("Image9")}});
    EXPECT_TRUE(page->findChildren<QLabel *>(QRegularExpression(S("^arrow"))).isEmpty());
}

} // namespace
