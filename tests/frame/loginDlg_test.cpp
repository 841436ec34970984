// The login window driven as an operator drives it: user list, password box,
// Enter, the OK and cancel areas of the banner.
#include "frame_fixture.h"

#include "frame/loginDlg.h"
#include "platform/ui/scriptedprompt.h"
#include "support/dbtest.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kReportDir = QStringLiteral(KORVAN_REPORT_DIR);

// A program folder holding the shipped banner.
void copyBanner(const TempProgramFolder &folder)
{
    // QFile::copy does not create missing folders, so report/ has to exist first.
    folder.makeFolder(u"report"_s);
    // A failed ASSERT returns from this helper alone, and the calling test goes on.
    ASSERT_TRUE(QFile::copy(kReportDir + u"/rl_login.jpg"_s, folder.path(u"report/rl_login.jpg"_s)));
}

class LoginWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        // The banner has to be in place before the window is built: the constructor already
        // reports a missing picture, and that message would spoil the tests that expect an empty
        // script.
        copyBanner(folder);
        window = std::make_unique<TfrmLogin>(dm);
    }
    void TearDown() override
    {
        // The window works on dm, so it is destroyed before the base class tears the test down.
        window.reset();
        DbTest::TearDown();
    }

    void show()
    {
        window->show();
        window->activateWindow();
        // Key input and hasFocus() depend on the window being active, so the helper waits for that
        // instead of returning straight after show().
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    template <typename W>
    W *widget(const char *name) const
    {
        // Looks a child up by type and object name together. A miss fails the test with the name
        // in the message, which makes a renamed widget easy to spot.
        W *w = window->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox *users() const { return widget<QComboBox>("ComboBox1"); }
    QLineEdit *password() const { return widget<QLineEdit>("Edit1"); }
    int historyRows() { return db().scalar(u"select count(*) from [历史记录]"_s).toInt(); }

    // Members are destroyed in reverse order, so the folder and the script outlive the window that
    // uses them.
    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<TfrmLogin> window;
};

TEST_P(LoginWindow, ShowingListsTheUsersAndResetsTheRights)
{
    insertOperator(db(), u"zhang"_s, u"x"_s, u"总公司"_s, u"总公司"_s);
    // The flags are set beforehand so that finding them false afterwards proves that showing the
    // window cleared them.
    dm.op.loginOk = true;
    dm.op.rightSysSet = true;
    dm.op.rightPrint = true;
    show();

    EXPECT_FALSE(dm.op.loginOk);
    EXPECT_FALSE(dm.op.rightSysSet);
    EXPECT_FALSE(dm.op.rightPrint);
    // One is the seeded admin, the other the zhang added above. The count is asserted because the
    // item texts are read next.
    ASSERT_EQ(users()->count(), 2);
    EXPECT_EQ(users()->itemText(0), u"admin"_s);
    EXPECT_EQ(users()->itemText(1), u"zhang"_s);
    EXPECT_EQ(users()->currentIndex(), 0);
    EXPECT_FALSE(users()->isEditable());
    EXPECT_TRUE(password()->text().isEmpty());
    EXPECT_FALSE(password()->isReadOnly());
    EXPECT_TRUE(password()->hasFocus());
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(LoginWindow, EnterLogsTheAdministratorIn)
{
    // The 12 seconds are there to be dropped: the status line ends at 09:30.
    FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 30, 12)));
    show();
    QTest::keyClicks(password(), u"admin"_s);
    QTest::keyClick(password(), Qt::Key_Return);

    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window->loginOk());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dm.op.oprName, u"admin"_s);
    EXPECT_TRUE(dm.op.rightSysSet);
    EXPECT_EQ(dm.op.statusLine,
              u"操作员：【admin】      部门权限：【总公司】      登录时间：【2024-05-01 09:30】"_s);
    EXPECT_EQ(dm.rootDep, u"总公司"_s);
}

TEST_P(LoginWindow, WrongPasswordsKeepTheWindowWithThePasswordSelected)
{
    show();
    // The first two differ from the right password by one space, so they fail only if the typed
    // text is not trimmed. The last is an empty password.
    for (const QString &typed : {u" admin"_s, u"admin "_s, u"secret"_s, QString()}) {
        SCOPED_TRACE(typed.toStdString());
        // Clearing the script each round makes the count of one below belong to this attempt
        // alone.
        script.clear();
        password()->clear();
        QTest::keyClicks(password(), typed);
        // Clicks the OK area of the banner, while the other login tests press a key.
        QTest::mouseClick(widget<QWidget>("Image2"), Qt::LeftButton);

        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, u"密码输入错误！"_s);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->loginOk());
        // The whole text is selected, so the next typing replaces it. For the empty password both
        // sides are empty strings, which compare equal.
        EXPECT_EQ(password()->selectedText(), typed);
        EXPECT_TRUE(password()->hasFocus());
    }
}

TEST_P(LoginWindow, NoUserToChoose)
{
    // Without operators the list has nothing to select, so the login stops at the missing name and
    // puts the focus on the list, not on the password box.
    db().exec(u"delete from [管理员]"_s);
    show();
    EXPECT_EQ(users()->count(), 0);
    // Key_Enter is the keypad key and Key_Return the main one; the tests between them cover both.
    QTest::keyClick(password(), Qt::Key_Enter);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"请选择用户名！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(users()->hasFocus());
}


TEST_P(LoginWindow, CancelAsksToEndAndWritesNoHistory)
{
    show();
    // The spy counts only signals sent after it is made, so it comes before the click.
    QSignalSpy terminate(window.get(), &TfrmLogin::terminateRequested);
    // The right password is typed first, to show that cancelling does not log in even when the
    // login would succeed.
    QTest::keyClicks(password(), u"admin"_s);
    QTest::mouseClick(window->findChild<QWidget *>(u"Image3"_s), Qt::LeftButton);
    EXPECT_EQ(terminate.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(window->loginOk());
    EXPECT_TRUE(dm.op.oprName.isEmpty());
    EXPECT_EQ(historyRows(), 0);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(LoginWindow, EscapeAndTheWindowCloseLeaveItOpen)
{
    // Either way would normally end a dialog; here both must leave it visible and ask for no
    // termination.
    const std::function<void(TfrmLogin &)> ways[] = {
        [](TfrmLogin &w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](TfrmLogin &w) { w.close(); },
    };
    for (const auto &attempt : ways) {
        show();
        // A new spy each round keeps the counts of the two attempts apart.
        QSignalSpy terminate(window.get(), &TfrmLogin::terminateRequested);
        attempt(*window);
        EXPECT_EQ(terminate.count(), 0);
        EXPECT_TRUE(window->isVisible());
    }
    // The window still takes the login.
    QTest::keyClicks(password(), u"admin"_s);
    QTest::keyClick(password(), Qt::Key_Enter);
    EXPECT_TRUE(window->loginOk());
}

TEST_P(LoginWindow, BorderlessRoundedWindowWithTheDocumentedParts)
{
    EXPECT_EQ(window->windowTitle(), u"管理员登录"_s);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->size(), QSize(503, 351));

    // The points pin the edges to within three pixels: on the left 18 is outside and 21 inside, on
    // the right 478 is inside and 481 outside. The corner is round, because (21,21) is cut off
    // although x=21 and y=21 are each inside further along, and (55,22) is inside again.
    const QRegion shape = window->mask();
    for (const QPoint inside : {QPoint(250, 175), QPoint(250, 21), QPoint(21, 175), QPoint(478, 175), QPoint(250, 328),
                                QPoint(55, 22)})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(5, 5), QPoint(21, 21), QPoint(478, 328), QPoint(250, 18), QPoint(18, 175),
                                 QPoint(481, 175), QPoint(250, 331)})
        EXPECT_FALSE(shape.contains(outside)) << outside.x() << "," << outside.y();

    struct Placed {
        const char *name;
        QRect geometry;
    };
    // The banner starts at (2,2), which is the offset the colour test below subtracts. Image2
    // covers x 287 to 356 and Image3 starts at 366, so the two click areas do not overlap.
    const Placed parts[] = {
        {"Image1", QRect(2, 2, 500, 350)},   {"Image2", QRect(287, 220, 70, 28)},
        {"Image3", QRect(366, 220, 70, 28)}, {"Image6", QRect(160, 146, 64, 64)},
    };
    for (const Placed &p : parts)
        EXPECT_EQ(widget<QWidget>(p.name)->geometry(), p.geometry) << p.name;
    EXPECT_EQ(users()->pos(), QPoint(304, 156));
    EXPECT_EQ(users()->width(), 145);
    EXPECT_EQ(password()->pos(), QPoint(304, 182));
    EXPECT_EQ(password()->width(), 145);
    EXPECT_TRUE(users()->font().bold());
    // Enter in a dialog presses its default button. At size 0 by 0 this one takes the key without
    // showing over the banner.
    auto *enter = widget<QPushButton>("BitBtn1");
    EXPECT_TRUE(enter->isDefault());
    EXPECT_EQ(enter->size(), QSize(0, 0));
    EXPECT_EQ(widget<QLabel>("Image1")->pixmap().size(), QSize(500, 350));
    EXPECT_TRUE(script.shown().isEmpty());
}

KORVAN_ENGINES(LoginWindow);

TEST(LoginBanner, AMissingPictureIsReported)
{
    // The folder is left empty, so the picture cannot be found. The window is never shown: the
    // message has to come from the constructor.
    TempProgramFolder folder;
    ScriptedPrompt script;
    TDataModule1 dm;
    TfrmLogin window(dm);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    EXPECT_TRUE(script.last().text.contains(u"rl_login.jpg"_s));
    // The rounded shape is set even when the picture is missing.
    EXPECT_FALSE(window.mask().isEmpty());
}

// The shipped banner draws the OK and cancel buttons under the click areas.
TEST(LoginBanner, ShowsTheButtonsWhereTheClickAreasLie)
{
    QImage banner(kReportDir + u"/rl_login.jpg"_s);
    // Asserted because pixelColor needs points inside the picture, and the offsets below assume
    // this size.
    ASSERT_EQ(banner.size(), QSize(500, 350));
    // Turns window coordinates into picture coordinates: the OK point (295,234) is read at pixel
    // (293,232).
    const auto at = [&](int windowX, int windowY) { return banner.pixelColor(windowX - 2, windowY - 2); };
    const QColor ok = at(287 + 8, 220 + 14);      // inside Image2, left of its text
    const QColor cancel = at(366 + 8, 220 + 14);  // inside Image3
    // y is 260, below the last button row at 247, so this reads the plain background.
    const QColor around = at(287 + 35, 220 + 40); // below the buttons
    // JPEG compression shifts colours slightly, so the checks use margins instead of exact values:
    // OK is clearly blue, cancel a light tone that is still darker than the background.
    EXPECT_GT(ok.blue(), ok.red() + 60);
    EXPECT_LT(cancel.lightness(), around.lightness());
    EXPECT_GT(cancel.lightness(), 150);
    EXPECT_GT(around.lightness(), 230);
}

} // namespace
