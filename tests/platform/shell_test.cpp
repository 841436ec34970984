// Files opened with the desktop's handler through the one opener.
#include "platform/shell/shell.h"
#include "platform/ui/scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ShellOpen : public testing::Test {
protected:
    void SetUp() override
    {
        Shell::setFileOpener([this](const QString &path) {
            opened.append(path);
            return openerSucceeds;
        });
        QFile f(existing());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    void TearDown() override { Shell::setFileOpener({}); }
    QString existing() const { return dir.filePath(QStringLiteral("简历 附件.docx")); }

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
    const QString missing = dir.filePath(QStringLiteral("不在.pdf"));
    EXPECT_FALSE(Shell::openFileOrSay(missing));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_TRUE(script.last().text.contains(missing));
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("不存在")));
}

TEST_F(ShellOpen, AFileNothingOpensIsSaidSo)
{
    openerSucceeds = false;
    EXPECT_FALSE(Shell::openFileOrSay(existing()));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text,
              QStringLiteral("无法打开文件【%1】，请确认系统中有打开此类文件的程序。").arg(existing()));
}

} // namespace
