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

namespace {

using S = QString;

class CalculatorStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit());
        Shell::setProgramStarter([this](const S &program, const QStringList &arguments) {
            started << program;
            EXPECT_TRUE(arguments.isEmpty());
            return startWorks;
        });
    }
    void TearDown() override
    {
        Shell::setProgramStarter({});
        qputenv("PATH", savedPath);
    }
    void installProgram(const S &name)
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
    EXPECT_EQ(Calculator::programs(), (QStringList{S("gnome-calculator"), S("kcalc"), S("galculator"), S("xcalc")}));
    installProgram(S("xcalc"));
    installProgram(S("kcalc"));
    EXPECT_TRUE(Calculator::start());
    EXPECT_EQ(started, QStringList{QDir(dir.path()).filePath(S("kcalc"))});
    EXPECT_TRUE(script.shown().isEmpty());

    // A program that does not start says so.
    startWorks = false;
    EXPECT_FALSE(Calculator::start());
    EXPECT_EQ(script.texts(), QStringList{S("计算器程序【%1】无法启动！").arg(QDir(dir.path()).filePath(S("kcalc")))});
}

TEST_F(CalculatorStart, NoCalculatorOnThePathSaysSo)
{
    EXPECT_FALSE(Calculator::start());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(script.texts(), QStringList{S("没有找到计算器程序！")});
    EXPECT_EQ(script.last().caption, S("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
}

} // namespace
