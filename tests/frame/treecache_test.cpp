// The tree cache format and the department path rules, without a database.
#include "frame_fixture.h"

#include "frame/deppath.h"
#include "frame/dictionary.h"
#include "frame/treecache.h"
#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The children default to none, so a leaf is just node(text) and nested calls show the shape of
// the tree.
TreeNode node(const QString &text, TreeNodes children = {})
{
    return TreeNode{text, 0, std::move(children)};
}

// Two top nodes and three levels: the text has to step back from the third level to the second,
// and from the second to the first.
const TreeNodes kCompany = {
    node(u"总公司"_s, {node(u"生产部"_s, {node(u"一车间"_s)}),
                                   node(u"销售部"_s)}),
    node(u"分公司"_s),
};

// The tabs before a name give its level, so 一车间 on the third level has two. Each line ends in CR
// LF, the last one too.
const QString kCompanyText = u"总公司\r\n\t生产部\r\n\t\t一车间\r\n\t销售部\r\n分公司\r\n"_s;

TEST(TreeCache, WritesOneLinePerNodeWithTabsPerLevel)
{
    EXPECT_EQ(treeText(kCompany), kCompanyText);
    // An empty tree gives empty text, not a lone line end.
    EXPECT_EQ(treeText({}), QString());
}

// Both sides are compared as text, so nodes need no comparison of their own. The third tree is
// written as an empty line followed by a tab and 无: the reader has to keep the empty line as a
// node, or 无 would have no parent.
TEST(TreeCache, ReadsWhatItWrote)
{
    const QList<TreeNodes> trees = {
        kCompany,
        {},
        {node(QString(), {node(u"无"_s)})},            // an unnamed top node
        {node(u"职务"_s, {node(QString()), node(u"经理"_s)})},
    };
    for (const TreeNodes &tree : trees)
        EXPECT_EQ(treeText(parseTreeText(treeText(tree))), treeText(tree));
}

// Each leading tab or space counts as one level, mixed or not: " B" is level 1, "\t C" is level 2,
// "\tD" is level 1 again and E is a top node. Bare LF line ends and a last line without one are
// read as well; writing turns them into tabs and CR LF.
TEST(TreeCache, LevelsComeFromLeadingTabsOrSpaces)
{
    const TreeNodes read = parseTreeText(u"A\n B\n\t C\n\tD\nE"_s);
    EXPECT_EQ(treeText(read), u"A\r\n\tB\r\n\t\tC\r\n\tD\r\nE\r\n"_s);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].picture, 0);
}

// A line may go at most one level deeper than the line before it, and the first line must be a top
// node. "\tA" fails because there is no node to hang it under.
TEST(TreeCache, ALineTwoLevelsDeeperFails)
{
    for (const char *text : {"A\n\t\tB", "\tA"})
        EXPECT_THROW(parseTreeText(QString::fromLatin1(text)), TreeCacheError) << text;
}

TEST(TreeCache, FilesAreGbkWithCrLf)
{
    TempProgramFolder folder;
    // The folder has to exist before the write: writeTreeFile throws when it is missing, as the
    // last check shows.
    folder.makeFolder(u"down"_s);
    writeTreeFile(depTreeCacheFile(), kCompany);
    EXPECT_EQ(depTreeCacheFile(), folder.path(u"down/tree.txt"_s));
    EXPECT_EQ(attrTreeCacheFile(), folder.path(u"down/tree2.txt"_s));

    QFile f(depTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, Gbk::encode(kCompanyText));
    // Fixed bytes test the encoding without relying on Gbk::encode: three characters of two bytes
    // each plus CR LF make 8.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xd7\xdc\xb9\xab\xcb\xbe\r\n", 8))); // 总公司 in GBK
    EXPECT_EQ(treeText(readTreeFile(depTreeCacheFile())), kCompanyText);

    EXPECT_THROW(readTreeFile(folder.path(u"down/missing.txt"_s)), TreeCacheError);
    EXPECT_THROW(writeTreeFile(folder.path(u"nofolder/tree.txt"_s), kCompany), TreeCacheError);
}

// 𠀀 (U+20000) is outside GBK: the cache files are GB18030 and keep it.
const QString kWide = u"\U00020000"_s;

TEST(TreeCache, KeepsCharactersOutsideGbk)
{
    TempProgramFolder folder;
    folder.makeFolder(u"down"_s);
    const TreeNodes tree = {node(u"总公司"_s, {node(kWide + u"部"_s, {node(u"一组"_s)}),
                                                          node(kWide + u"部二"_s)})};
    const QString text = u"总公司\r\n\t"_s + kWide + u"部\r\n\t\t一组\r\n\t"_s + kWide
        + u"部二\r\n"_s;
    writeTreeFile(depTreeCacheFile(), tree);

    QFile f(depTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, Gb18030::encode(text));
    // The tab is followed by the four bytes of one character, 5 in all.
    EXPECT_TRUE(bytes.contains(QByteArray("\t\x95\x32\x82\x36", 5))); // 𠀀 in GB18030
    EXPECT_FALSE(bytes.contains('?'));

    const TreeNodes read = readTreeFile(depTreeCacheFile());
    EXPECT_EQ(treeText(read), text);
    ASSERT_EQ(read.size(), 1u);
    // The nodes are also checked one by one, so a wrong level cannot hide behind matching text: 一组
    // must hang under the first of the two names that begin with the wide character.
    ASSERT_EQ(read[0].children.size(), 2u);
    EXPECT_EQ(read[0].children[0].text, kWide + u"部"_s);
    ASSERT_EQ(read[0].children[0].children.size(), 1u);
    EXPECT_EQ(read[0].children[0].children[0].text, u"一组"_s);
}

// GB18030 extends GBK, so the one reader takes both. The file is written here byte by byte and not
// through writeTreeFile, which would use the newer encoding. The added line becomes a child of
// 分公司.
TEST(TreeCache, ReadsAFileWrittenInGbk)
{
    TempProgramFolder folder;
    folder.makeFolder(u"down"_s);
    const QString text = kCompanyText + u"\t经理（副）\r\n"_s;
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
    db().exec(u"delete from [职务]"_s);
    // One plain name, one with a character outside GBK and one with an apostrophe; the last goes
    // in as a parameter, so it needs no quoting.
    const QStringList items = {u"经理"_s, kWide + u"长"_s, u"O'Neil"_s};
    for (const QString &item : items)
        db().exec(u"insert into [职务] ([职务]) values (?)"_s, {item});
    // With this set, the first read takes the items from the table and leaves the list file that
    // is checked next.
    dm.saveCache = 1;
    EXPECT_EQ(dictionaryItems(dm, u"职务"_s), items);

    QFile f(folder.path(u"down/职务.txt"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Gb18030::encode(items.join(u"\r\n"_s) + u"\r\n"_s));
    f.close();
    // From the file now, not from the table.
    db().exec(u"delete from [职务]"_s);
    EXPECT_EQ(dictionaryItems(dm, u"职务"_s), items);

    // A list file of an older version, in GBK.
    QFile old(folder.path(u"down/职称.txt"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(Gbk::encode(u"工程师\r\n高级工程师\r\n"_s));
    old.close();
    // The list file is in place before this list is first asked for, so its two lines are the
    // answer. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(dictionaryItems(dm, u"职称"_s), (QStringList{u"工程师"_s, u"高级工程师"_s}));
}

KORVAN_ENGINES(DictionaryCache);

// A path is within a scope when it equals the scope or goes on with a backslash right after it.
// 总公司\销售部二 begins with the same characters as 总公司\销售部 but is another department, so a plain prefix
// test would be wrong.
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
    // Splits a path into department names from the top down, the form that depSubPathByName takes.
    const auto chain = [](const char *s) { return QString::fromUtf8(s).split(QLatin1Char('\\')); };
    // The names after the matching one are joined again: 总公司, 生产部, 一车间, 甲班 cut at 生产部 leaves
    // 一车间\甲班.
    EXPECT_EQ(depSubPathByName(chain("总公司\\生产部\\一车间\\甲班"), u"生产部"_s), u"一车间\\甲班"_s);
    EXPECT_EQ(depSubPathByName(chain("总公司\\生产部"), u"总公司"_s), u"生产部"_s);
    // An empty chain gives an empty path and does not throw.
    EXPECT_EQ(depSubPathByName({}, u"生产部"_s), QString());
    // A chain without the department throws, and so does one that ends at it, since nothing lies
    // below.
    for (const char *outside : {"总公司\\销售部\\一组", "总公司\\生产部", "总公司"})
        EXPECT_THROW(depSubPathByName(chain(outside), u"生产部"_s), DepOutsideScope) << outside;

    EXPECT_EQ(depSubPathBelow(u"总公司\\生产部\\一车间\\甲班"_s, u"总公司\\生产部"_s),
              u"一车间\\甲班"_s);
    // Here the whole path has to match from the top. 生产部二 only shares its first characters, and
    // the 生产部 in the last path lies under 销售部, so both are outside.
    for (const char *outside : {"总公司\\生产部", "总公司\\生产部二\\一组", "总公司\\销售部\\生产部\\三组"})
        EXPECT_THROW(depSubPathBelow(QString::fromUtf8(outside), u"总公司\\生产部"_s), DepOutsideScope) << outside;
}

} // namespace
