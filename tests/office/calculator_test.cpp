// The system calculator's start: the first calculator program found on the
// search path, started detached through the shell layer (a test double
// here); none found says so.
#include "office/calculator.h"

#include "platform/shell/shell.h"
#include "platform/ui/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Limits the search path to a temporary folder and records starts instead of making them. The
// starter reads startWorks at each call, so a test can make the next start fail without installing
// another starter.
class CalculatorStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit());
        Shell::setProgramStarter([this](const QString &program, const QStringList &arguments) {
            started << program;
            EXPECT_TRUE(arguments.isEmpty());
            return startWorks;
        });
    }
    // Path and starter are shared by the whole process; the starter also points to this fixture,
    // so neither may outlast the test.
    void TearDown() override
    {
        Shell::setProgramStarter({});
        qputenv("PATH", savedPath);
    }
    void installProgram(const QString &name)
    {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir;
    QByteArray savedPath;
    QStringList started;
    bool startWorks = true;
    ScriptedPrompt script;
};

TEST_F(CalculatorStart, TheFirstCalculatorFoundIsStartedDetached)
{
    EXPECT_EQ(Calculator::programs(), (QStringList{u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"xcalc"_s}));
    // xcalc is installed first, yet kcalc has to win: the order of programs() decides, not the
    // order of installation. gnome-calculator comes before both but is not in the folder and is
    // passed over.
    installProgram(u"xcalc"_s);
    installProgram(u"kcalc"_s);
    EXPECT_TRUE(Calculator::start());
    EXPECT_EQ(started, QStringList{QDir(dir.path()).filePath(u"kcalc"_s)});
    EXPECT_TRUE(script.shown().isEmpty());

    // A program that does not start says so.
    startWorks = false;
    EXPECT_FALSE(Calculator::start());
    // The message names kcalc although xcalc is there too: a failed start is reported, and the
    // next program is not tried.
    EXPECT_EQ(script.texts(), QStringList{u"计算器程序【%1】无法启动！"_s.arg(QDir(dir.path()).filePath(u"kcalc"_s))});
}

TEST_F(CalculatorStart, NoCalculatorOnThePathSaysSo)
{
    EXPECT_FALSE(Calculator::start());
    // The starter must not be called at all when the search finds nothing.
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(script.texts(), QStringList{u"没有找到计算器程序！"_s});
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
}

} // namespace
