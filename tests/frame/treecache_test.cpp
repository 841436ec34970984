// The tree cache format and the department path rules, without a database.
#include "frame_fixture.h"

#include "frame/deppath.h"
#include "frame/dictionary.h"
#include "frame/treecache.h"
#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TreeNode node(const QString &text, TreeNodes children = {})
{
    return TreeNode{text, 0, std::move(children)};
}

const TreeNodes kCompany = {
    node(QStringLiteral("总公司"), {node(QStringLiteral("生产部"), {node(QStringLiteral("一车间"))}),
                                   node(QStringLiteral("销售部"))}),
    node(QStringLiteral("分公司")),
};

const QString kCompanyText = QStringLiteral("总公司\r\n\t生产部\r\n\t\t一车间\r\n\t销售部\r\n分公司\r\n");

TEST(TreeCache, WritesOneLinePerNodeWithTabsPerLevel)
{
    EXPECT_EQ(treeText(kCompany), kCompanyText);
    EXPECT_EQ(treeText({}), QString());
}

TEST(TreeCache, ReadsWhatItWrote)
{
    const QList<TreeNodes> trees = {
        kCompany,
        {},
        {node(QString(), {node(QStringLiteral("无"))})},            // an unnamed top node
        {node(QStringLiteral("职务"), {node(QString()), node(QStringLiteral("经理"))})},
    };
    for (const TreeNodes &tree : trees)
        EXPECT_EQ(treeText(parseTreeText(treeText(tree))), treeText(tree));
}

TEST(TreeCache, LevelsComeFromLeadingTabsOrSpaces)
{
    const TreeNodes read = parseTreeText(QStringLiteral("A\n B\n\t C\n\tD\nE"));
    EXPECT_EQ(treeText(read), QStringLiteral("A\r\n\tB\r\n\t\tC\r\n\tD\r\nE\r\n"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].picture, 0);
}

TEST(TreeCache, ALineTwoLevelsDeeperFails)
{
    for (const char *text : {"A\n\t\tB", "\tA"})
        EXPECT_THROW(parseTreeText(QString::fromLatin1(text)), TreeCacheError) << text;
}

TEST(TreeCache, FilesAreGbkWithCrLf)
{
    TempProgramFolder folder;
    folder.makeFolder(QStringLiteral("down"));
    writeTreeFile(depTreeCacheFile(), kCompany);
    EXPECT_EQ(depTreeCacheFile(), folder.path(QStringLiteral("down/tree.txt")));
    EXPECT_EQ(attrTreeCacheFile(), folder.path(QStringLiteral("down/tree2.txt")));

    QFile f(depTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, Gbk::encode(kCompanyText));
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xd7\xdc\xb9\xab\xcb\xbe\r\n", 8))); // 总公司 in GBK
    EXPECT_EQ(treeText(readTreeFile(depTreeCacheFile())), kCompanyText);

    EXPECT_THROW(readTreeFile(folder.path(QStringLiteral("down/missing.txt"))), TreeCacheError);
    EXPECT_THROW(writeTreeFile(folder.path(QStringLiteral("nofolder/tree.txt")), kCompany), TreeCacheError);
}

// 𠀀 (U+20000) is outside GBK: the cache files are GB18030 and keep it.
const QString kWide = QStringLiteral("\U00020000");

TEST(TreeCache, KeepsCharactersOutsideGbk)
{
    TempProgramFolder folder;
    folder.makeFolder(QStringLiteral("down"));
    const TreeNodes tree = {node(QStringLiteral("总公司"), {node(kWide + QStringLiteral("部"), {node(QStringLiteral("一组"))}),
                                                          node(kWide + QStringLiteral("部二"))})};
    const QString text = QStringLiteral("总公司\r\n\t") + kWide + QStringLiteral("部\r\n\t\t一组\r\n\t") + kWide
        + QStringLiteral("部二\r\n");
    writeTreeFile(depTreeCacheFile(), tree);

    QFile f(depTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, Gb18030::encode(text));
    EXPECT_TRUE(bytes.contains(QByteArray("\t\x95\x32\x82\x36", 5))); // 𠀀 in GB18030
    EXPECT_FALSE(bytes.contains('?'));

    const TreeNodes read = readTreeFile(depTreeCacheFile());
    EXPECT_EQ(treeText(read), text);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].children.size(), 2u);
    EXPECT_EQ(read[0].children[0].text, kWide + QStringLiteral("部"));
    ASSERT_EQ(read[0].children[0].children.size(), 1u);
    EXPECT_EQ(read[0].children[0].children[0].text, QStringLiteral("一组"));
}

TEST(TreeCache, ReadsAFileWrittenInGbk)
{
    TempProgramFolder folder;
    folder.makeFolder(QStringLiteral("down"));
    const QString text = kCompanyText + QStringLiteral("\t经理（副）\r\n");
    QFile f(attrTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Gbk::encode(text));
    f.close();
    EXPECT_EQ(treeText(readTreeFile(attrTreeCacheFile())), text);
}

class DictionaryCache : public DataModuleTest {
protected:
    TempProgramFolder folder;
};

TEST_P(DictionaryCache, ListFilesKeepEveryCharacterAndReadOlderGbkFiles)
{
    db().exec(QStringLiteral("delete from [职务]"));
    const QStringList items = {QStringLiteral("经理"), kWide + QStringLiteral("长"), QStringLiteral("O'Neil")};
    for (const QString &item : items)
        db().exec(QStringLiteral("insert into [职务] ([职务]) values (?)"), {item});
    dm.saveCache = 1;
    EXPECT_EQ(dictionaryItems(dm, QStringLiteral("职务")), items);

    QFile f(folder.path(QStringLiteral("down/职务.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Gb18030::encode(items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    f.close();
    // From the file now, not from the table.
    db().exec(QStringLiteral("delete from [职务]"));
    EXPECT_EQ(dictionaryItems(dm, QStringLiteral("职务")), items);

    // A list file of an older version, in GBK.
    QFile old(folder.path(QStringLiteral("down/职称.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(Gbk::encode(QStringLiteral("工程师\r\n高级工程师\r\n")));
    old.close();
    EXPECT_EQ(dictionaryItems(dm, QStringLiteral("职称")), (QStringList{QStringLiteral("工程师"), QStringLiteral("高级工程师")}));
}

KORVAN_ENGINES(DictionaryCache);

TEST(DepPathRules, ScopeEndsAtABackslash)
{
    struct Case {
        const char *path;
        const char *scope;
        bool within;
    };
    const Case cases[] = {
        {"总公司\\销售部", "总公司\\销售部", true},
        {"总公司\\销售部\\一组", "总公司\\销售部", true},
        {"总公司\\销售部二", "总公司\\销售部", false},
        {"总公司\\销售部二\\一组", "总公司\\销售部", false},
        {"总公司", "总公司\\销售部", false},
        {"总公司\\生产部", "总公司", true},
        {"分公司\\生产部", "总公司", false},
        {"总公司\\生产部", "无", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isWithinScope(QString::fromUtf8(c.path), QString::fromUtf8(c.scope)), c.within) << c.path << " in " << c.scope;
}

TEST(DepPathRules, SubPathBelowTheFirstLevelDepartment)
{
    const auto chain = [](const char *s) { return QString::fromUtf8(s).split(QLatin1Char('\\')); };
    EXPECT_EQ(depSubPathByName(chain("总公司\\生产部\\一车间\\甲班"), QStringLiteral("生产部")), QStringLiteral("一车间\\甲班"));
    EXPECT_EQ(depSubPathByName(chain("总公司\\生产部"), QStringLiteral("总公司")), QStringLiteral("生产部"));
    EXPECT_EQ(depSubPathByName({}, QStringLiteral("生产部")), QString());
    for (const char *outside : {"总公司\\销售部\\一组", "总公司\\生产部", "总公司"})
        EXPECT_THROW(depSubPathByName(chain(outside), QStringLiteral("生产部")), DepOutsideScope) << outside;

    EXPECT_EQ(depSubPathBelow(QStringLiteral("总公司\\生产部\\一车间\\甲班"), QStringLiteral("总公司\\生产部")),
              QStringLiteral("一车间\\甲班"));
    for (const char *outside : {"总公司\\生产部", "总公司\\生产部二\\一组", "总公司\\销售部\\生产部\\三组"})
        EXPECT_THROW(depSubPathBelow(QString::fromUtf8(outside), QStringLiteral("总公司\\生产部")), DepOutsideScope) << outside;
}

} // namespace
