// A database error that leaves a window's handler is shown in the error box
// and the program goes on: a click, a key, a timer tick and a show.
#include "platform/ui/korvanapplication.h"
#include "platform/ui/scriptedprompt.h"
#include "support/dbtest.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class HandlerError : public DbTest {
protected:
    // What every failing handler runs: a statement on a table that is gone.
    void failingStatement() { db().query(u"select * from [不存在的表]"_s); }

    void expectOneErrorBox()
    {
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().caption, u"错误"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        EXPECT_TRUE(script.last().text.contains(u"不存在的表"_s)) << script.last().text.toStdString();
        script.clear();
    }

    ScriptedPrompt script;
};
KORVAN_ENGINES(HandlerError);

// A window whose show handler reads from the database.
class ShowReads : public QDialog {
public:
    explicit ShowReads(std::function<void()> read) : m_read(std::move(read)) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        m_read();
    }

private:
    std::function<void()> m_read;
};

TEST_P(HandlerError, AClickShowsTheErrorAndTheButtonWorksAgain)
{
    QPushButton button(u"保存"_s);
    int clicks = 0;
    bool fail = true;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        if (fail)
            failingStatement();
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    expectOneErrorBox();
    EXPECT_FALSE(button.isDown());

    fail = false;
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(script.shown().isEmpty());
    // The connection is still usable after the failed statement.
    EXPECT_NO_THROW(db().query(u"select * from [管理员]"_s));
}

TEST_P(HandlerError, AKeyATimerTickAndAShow)
{
    QLineEdit box;
    QObject::connect(&box, &QLineEdit::returnPressed, [&] { failingStatement(); });
    box.show();
    QTest::keyClick(&box, Qt::Key_Return);
    expectOneErrorBox();

    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 1)
            failingStatement();
        else
            timer.stop();
    });
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000)) << "the timer goes on ticking";
    expectOneErrorBox();

    ShowReads window([&] { failingStatement(); });
    window.show();
    expectOneErrorBox();
    EXPECT_TRUE(window.isVisible());
}

TEST(HandlerErrorText, OtherFailuresAreShownToo)
{
    ScriptedPrompt script;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("bad state"); });
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"操作没有完成：程序内部出错。\n错误信息：bad state"_s);
    EXPECT_EQ(script.last().caption, u"错误"_s);
}

} // namespace
