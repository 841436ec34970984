// Files opened with the desktop's handler through the one opener.
#include "platform/shell/shell.h"
#include "platform/ui/scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Puts a recording function in place of the desktop's handler, so no program starts. What it was
// handed is in opened, and the messages shown are in script.
class ShellOpen : public testing::Test {
protected:
    void SetUp() override
    {
        Shell::setFileOpener([this](const QString &path) {
            opened.append(path);
            // Read at the time of the call, so a test can still change openerSucceeds after SetUp.
            return openerSucceeds;
        });
        QFile f(existing());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The installed function holds this, so it must be taken out before the fixture is destroyed.
    void TearDown() override { Shell::setFileOpener({}); }
    QString existing() const { return dir.filePath(u"简历 附件.docx"_s); }

    QTemporaryDir dir;
    ScriptedPrompt script;
    QStringList opened;
    bool openerSucceeds = true;
};

TEST_F(ShellOpen, AnExistingFileGoesToTheOpenerAsItIs)
{
    EXPECT_TRUE(Shell::openFileOrSay(existing()));
    EXPECT_EQ(opened, QStringList{existing()});
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ShellOpen, AMissingFileIsNamedAndNotHandedOn)
{
    const QString missing = dir.filePath(u"不在.pdf"_s);
    EXPECT_FALSE(Shell::openFileOrSay(missing));
    // The check for existence comes before the opener, which must not be called at all here.
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_TRUE(script.last().text.contains(missing));
    EXPECT_TRUE(script.last().text.contains(u"不存在"_s));
}

TEST_F(ShellOpen, AFileNothingOpensIsSaidSo)
{
    openerSucceeds = false;
    EXPECT_FALSE(Shell::openFileOrSay(existing()));
    // Exactly one message: the failure is told once.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text,
              u"无法打开文件【%1】，请确认系统中有打开此类文件的程序。"_s.arg(existing()));
}

} // namespace
