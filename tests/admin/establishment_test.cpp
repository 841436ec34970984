// The establishment logic without a window: counts, additions to the list,
// reading and replacing a department's posts, and finding a department by its
// path, on both engines.
#include "frame/frame_fixture.h"
#include "establishmentrows.h"
#include "frame/records/refusal.h"

#include "admin/establishment.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the establishment logic at two levels: plain tests hand values straight to wholeNumber,
// addPost, addPostMessage and mergeEstablishment, while the EstablishmentData fixture runs
// reading, saving and path lookup against a database. An Establishment is compared as an ordered
// list of post name and count text, so a wrong order fails as surely as a wrong count. The fixture
// lays down a small department tree first, and its tests share the ids. Rows are seeded and read
// back with the direct SQL helpers insertPost and storedPosts, so a save is not judged by the
// reading code it belongs with.
TEST(EstablishmentCount, WholeNumbersOfTheColumnOnly)
{
    const struct {
        const char *typed;
        std::optional<int> number;
    } cases[] = {
        {"5", 5},          {"0", 0},          {"007", 7},
        {" 12 ", 12},      {"-3", -3},        {"+4", 4},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"", std::nullopt},   {"abc", std::nullopt},
        {"1.5", std::nullopt},        {"5a", std::nullopt}, {"-", std::nullopt},
        {"1 2", std::nullopt},        {"５", std::nullopt}, // a full-width digit is no digit here
    };
    for (const auto &c : cases)
        EXPECT_EQ(wholeNumber(QString::fromUtf8(c.typed)), c.number) << c.typed;
}

TEST(EstablishmentAdd, ChecksInOrderThenSumsOrAppends)
{
    const QString manager = u"经理"_s;
    // Rows also break later checks where they can, so the step returned shows which check ran
    // first: the first row lacks positions, count and choice alike and still gives NoPositions.
    const struct {
        const char *what;
        bool havePositions;
        QString chosen;
        QString count;
        AddPostStep step;
        const char *message;
    } refusals[] = {
        {"no positions beats everything", false, QString(), QString(), AddPostStep::NoPositions, "请先进行岗位职务设置！"},
        {"empty count before the choice", true, QString(), QString(), AddPostStep::NoCount, "编制人数必须填写！没有填０"},
        {"nothing chosen", true, QString(), u"2"_s, AddPostStep::NoPost, "请先选中岗位！"},
        {"a count beyond the column", true, manager, u"9999999999"_s, AddPostStep::BadCount, "输入错误！"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.what);
        // The list already holds 经理, so a refused call that summed or appended all the same would
        // show in the comparison below.
        Establishment posts{{manager, u"1"_s}};
        EXPECT_EQ(addPost(posts, c.havePositions, c.chosen, c.count), c.step);
        EXPECT_EQ(addPostMessage(c.step), QString::fromUtf8(c.message));
        EXPECT_EQ(posts, (Establishment{{manager, u"1"_s}}));
    }

    Establishment posts;
    EXPECT_EQ(addPost(posts, true, manager, u"2"_s), AddPostStep::Appended);
    // The count goes in as a number, not as the typed text: "04" is kept as "4".
    EXPECT_EQ(addPost(posts, true, u"科员"_s, u"04"_s), AddPostStep::Appended);
    // A post already listed is summed in its place: 2 + 3 = 5, still at the head of the list.
    EXPECT_EQ(addPost(posts, true, manager, u"3"_s), AddPostStep::Summed);
    // 经理助理 begins with 经理, so this append shows that posts are matched by their whole name. Zero
    // is a valid count.
    EXPECT_EQ(addPost(posts, true, u"经理助理"_s, u"0"_s), AddPostStep::Appended);
    EXPECT_EQ(posts, (Establishment{{manager, u"5"_s},
                                    {u"科员"_s, u"4"_s},
                                    {u"经理助理"_s, u"0"_s}}));
    EXPECT_TRUE(addPostMessage(AddPostStep::Summed).isEmpty());
    EXPECT_TRUE(addPostMessage(AddPostStep::Appended).isEmpty());

    // A stored Null count sums from 0; a sum beyond the column is refused.
    Establishment stored{{manager, QString()}, {u"科员"_s, u"2147483000"_s}};
    EXPECT_EQ(addPost(stored, true, manager, u"6"_s), AddPostStep::Summed);
    // Both numbers fit an int, but 2147483000 + 999999 = 2148482999 passes 2147483647, so the sum
    // itself has to be checked and the stored count left alone.
    EXPECT_EQ(addPost(stored, true, u"科员"_s, u"999999"_s), AddPostStep::BadCount);
    EXPECT_EQ(stored, (Establishment{{manager, u"6"_s}, {u"科员"_s, u"2147483000"_s}}));
}

// A save over rows another workstation changed since the dialog read them:
// what the operator changed is his, the rest as stored.
TEST(EstablishmentMerge, TheOperatorsChangesOverTheRowsAsStored)
{
    // Turns "甲=1 乙=2" into the posts 甲 with "1" and 乙 with "2". An empty text gives an empty list,
    // and "甲=" keeps the post with an empty count.
    const auto posts = [](const char *text) {
        Establishment out;
        for (const QString &pair : QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts))
            out.append({pair.section(u'=', 0, 0), pair.section(u'=', 1)});
        return out;
    };
    const struct {
        const char *what;
        // The rows as the dialog read them, the base from which both sides' changes are told.
        const char *shown;
        // The operator's list at the save. A post missing here but present in shown counts as
        // deleted by him.
        const char *typed;
        // The rows in the database at the save, with the other workstation's changes in them.
        const char *stored;
        // Stored rows keep their order and posts only the operator has follow at the end. In the
        // case with changes on both sides 甲 takes his 9, 乙 the stored 7, 丁 stays and 丙 comes last.
        const char *merged;
    } cases[] = {
        {"nothing changed anywhere", "甲=1 乙=2", "甲=1 乙=2", "甲=1 乙=2", "甲=1 乙=2"},
        {"the operator's changes alone", "甲=1 乙=2", "乙=5 丙=3", "甲=1 乙=2", "乙=5 丙=3"},
        {"the other's changes alone", "甲=1 乙=2", "甲=1 乙=2", "乙=7 丁=4", "乙=7 丁=4"},
        {"both, on different posts", "甲=1 乙=2", "甲=9 乙=2 丙=3", "甲=1 乙=7 丁=4", "甲=9 乙=7 丁=4 丙=3"},
        {"both recount one post: the operator's count", "甲=1", "甲=5", "甲=7", "甲=5"},
        {"the operator recounts what the other deleted", "甲=1 乙=2", "甲=5 乙=2", "乙=2", "乙=2 甲=5"},
        {"the operator deletes what the other recounted", "甲=1 乙=2", "乙=2", "甲=7 乙=2", "乙=2"},
        {"both add one post: the operator's count", "", "甲=5", "甲=7", "甲=5"},
        {"an empty count is a count", "甲=", "甲=", "甲=3", "甲=3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mergeEstablishment(posts(c.shown), posts(c.typed), posts(c.stored)), posts(c.merged));
    }
}

// Gives each test the root 总公司 with 生产部, which holds 一车间, and 销售部 beside it.
class EstablishmentData : public DataModuleTest {
protected:
    void prepare() override
    {
        // The tree is built from the root down, since each insert needs the id of its parent.
        root = rootDepartmentId(db());
        production = insertDepartment(db(), root, u"生产部"_s, 1);
        workshop = insertDepartment(db(), production, u"一车间"_s, 1);
        sales = insertDepartment(db(), root, u"销售部"_s, 2);
    }

    void insertPost(int bmid, const QString &path, const QString &post, const QVariant &count)
    {
        ::insertPost(db(), bmid, path, post, count);
    }
    QStringList stored(int bmid) { return storedPosts(db(), bmid); }

    int root = 0;
    int production = 0;
    int workshop = 0;
    int sales = 0;
};

TEST_P(EstablishmentData, PositionsAndPostsInRowOrder)
{
    for (const char *position : {"经理", "科员", "主管"})
        db().exec(u"insert into [职务] ([职务]) values (?)"_s, {QString::fromUtf8(position)});
    EXPECT_EQ(readPositions(db()), (QStringList{u"经理"_s, u"科员"_s, u"主管"_s}));

    const QString path = u"总公司\\生产部"_s;
    insertPost(production, path, u"主管"_s, 1);
    // A row of another department between two of 生产部's, so the reading has to select by department
    // and cannot rely on neighbouring rows.
    insertPost(sales, u"总公司\\销售部"_s, u"经理"_s, 9);
    insertPost(production, path, u"经理"_s, 3);
    // A Null count must come back as an empty text, not as "0".
    insertPost(production, path, u"科员"_s, QVariant(QMetaType(QMetaType::Int)));
    EXPECT_EQ(readEstablishment(db(), production), (Establishment{{u"主管"_s, u"1"_s},
                                                                  {u"经理"_s, u"3"_s},
                                                                  {u"科员"_s, QString()}}));
    // A department without posts gives an empty list, although its parent 生产部 has some.
    EXPECT_TRUE(readEstablishment(db(), workshop).isEmpty());
}

TEST_P(EstablishmentData, SaveReplacesOnlyThatDepartmentsRows)
{
    // The old row carries a shorter 部门名 than the path saved below, so a delete that matched on the
    // path instead of bmid would leave it behind.
    insertPost(production, u"生产部"_s, u"主管"_s, 1);
    insertPost(sales, u"总公司\\销售部"_s, u"经理"_s, 9);

    const QString path = u"总公司\\生产部"_s;
    // Three counts that must stay distinct: "12" as a number, "0" as zero and an empty text as
    // Null. The apostrophe in the post name has to arrive unchanged.
    saveEstablishment(db(), production, path,
                      {{u"科员"_s, u"12"_s}, {u"经理"_s, u"0"_s},
                       {u"O'Neil组长"_s, QString()}});
    EXPECT_EQ(stored(production), (QStringList{u"总公司\\生产部|科员|12"_s, u"总公司\\生产部|经理|0"_s,
                                               u"总公司\\生产部|O'Neil组长|null"_s}));
    EXPECT_EQ(stored(sales), QStringList{u"总公司\\销售部|经理|9"_s});

    // An empty list is a valid save and clears the department's rows.
    saveEstablishment(db(), production, path, {});
    EXPECT_TRUE(stored(production).isEmpty());
    EXPECT_EQ(stored(sales), QStringList{u"总公司\\销售部|经理|9"_s});
}

TEST_P(EstablishmentData, ARefusedRowKeepsTheOldRows)
{
    const QString path = u"总公司\\生产部"_s;
    insertPost(production, path, u"主管"_s, 1);
    // Only the second post of the list meets this condition, so the save is refused after it has
    // begun changing rows, and the old 主管 row survives only if everything is rolled back.
    DbRefusal refusal(db(), u"部门编制"_s, u"insert"_s, u"new.\"岗位名称\"='科员'"_s,
                      u"no clerks here"_s);
    try {
        saveEstablishment(db(), production, path,
                          {{u"经理"_s, u"2"_s}, {u"科员"_s, u"4"_s}});
        ADD_FAILURE() << "the save went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"no clerks here"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(stored(production), QStringList{u"总公司\\生产部|主管|1"_s});
    // A transaction left open would swallow the later statements on this connection.
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(EstablishmentData, PathsResolveByWalkingTheNamesFromTheRoot)
{
    // A second 生产部 under 销售部, two 一车间 siblings (the later one holding 甲班),
    // and a department whose name holds a blank.
    const int salesProduction = insertDepartment(db(), sales, u"生产部"_s, 1);
    const int group3 = insertDepartment(db(), salesProduction, u"三组"_s, 1);
    const int secondWorkshop = insertDepartment(db(), production, u"一车间"_s, 2);
    // 甲班 hangs under the second 一车间, so its path resolves only if the walk goes on from every
    // sibling of that name; stopping at the first one would find nothing.
    const int shift = insertDepartment(db(), secondWorkshop, u"甲班"_s, 1);
    const int blank = insertDepartment(db(), production, u"二 车间"_s, 3);

    const struct {
        const char *path;
        // No id for a group that sits in another branch, a path that does not start at the root,
        // part of a name, a trailing separator or an empty path.
        std::optional<int> id;
    } cases[] = {
        {"总公司", root},
        {"总公司\\生产部", production},
        {"总公司\\生产部\\一车间", workshop},
        {"总公司\\生产部\\一车间\\甲班", shift},
        {"总公司\\生产部\\二 车间", blank},
        {"总公司\\销售部\\生产部", salesProduction},
        {"总公司\\销售部\\生产部\\三组", group3},
        {"总公司\\生产部\\三组", std::nullopt},
        {"生产部\\一车间", std::nullopt},
        {"总公司\\生产", std::nullopt},
        {"总公司\\生产部\\", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolveDepartmentPath(db(), QString::fromUtf8(c.path)), c.id) << c.path;

    // Of two siblings of one name the first in the tree's order wins.
    db().exec(u"update [部门设置] set [顺序号]=5 where [ID]=?"_s, {workshop});
    // 一车间 resolved to workshop above; with 顺序号 5 it now stands behind secondWorkshop, which has 2,
    // and the answer changes.
    EXPECT_EQ(resolveDepartmentPath(db(), u"总公司\\生产部\\一车间"_s), secondWorkshop);
}

// The TEST_P bodies above run only for the parameters instantiated here.
KORVAN_ENGINES(EstablishmentData);

} // namespace
