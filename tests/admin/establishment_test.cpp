// The establishment logic without a window: counts, additions to the list,
// reading and replacing a department's posts, and finding a department by its
// path, on both engines.
#include "frame/frame_fixture.h"
#include "establishmentrows.h"
#include "frame/records/refusal.h"

#include "admin/establishment.h"

namespace {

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
    const QString manager = QStringLiteral("经理");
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
        {"nothing chosen", true, QString(), QStringLiteral("2"), AddPostStep::NoPost, "请先选中岗位！"},
        {"a count beyond the column", true, manager, QStringLiteral("9999999999"), AddPostStep::BadCount, "输入错误！"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.what);
        Establishment posts{{manager, QStringLiteral("1")}};
        EXPECT_EQ(addPost(posts, c.havePositions, c.chosen, c.count), c.step);
        EXPECT_EQ(addPostMessage(c.step), QString::fromUtf8(c.message));
        EXPECT_EQ(posts, (Establishment{{manager, QStringLiteral("1")}}));
    }

    Establishment posts;
    EXPECT_EQ(addPost(posts, true, manager, QStringLiteral("2")), AddPostStep::Appended);
    EXPECT_EQ(addPost(posts, true, QStringLiteral("科员"), QStringLiteral("04")), AddPostStep::Appended);
    EXPECT_EQ(addPost(posts, true, manager, QStringLiteral("3")), AddPostStep::Summed);
    EXPECT_EQ(addPost(posts, true, QStringLiteral("经理助理"), QStringLiteral("0")), AddPostStep::Appended);
    EXPECT_EQ(posts, (Establishment{{manager, QStringLiteral("5")},
                                    {QStringLiteral("科员"), QStringLiteral("4")},
                                    {QStringLiteral("经理助理"), QStringLiteral("0")}}));
    EXPECT_TRUE(addPostMessage(AddPostStep::Summed).isEmpty());
    EXPECT_TRUE(addPostMessage(AddPostStep::Appended).isEmpty());

    // A stored Null count sums from 0; a sum beyond the column is refused.
    Establishment stored{{manager, QString()}, {QStringLiteral("科员"), QStringLiteral("2147483000")}};
    EXPECT_EQ(addPost(stored, true, manager, QStringLiteral("6")), AddPostStep::Summed);
    EXPECT_EQ(addPost(stored, true, QStringLiteral("科员"), QStringLiteral("999999")), AddPostStep::BadCount);
    EXPECT_EQ(stored, (Establishment{{manager, QStringLiteral("6")}, {QStringLiteral("科员"), QStringLiteral("2147483000")}}));
}

class EstablishmentData : public DataModuleTest {
protected:
    void prepare() override
    {
        root = rootDepartmentId(db());
        production = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
        workshop = insertDepartment(db(), production, QStringLiteral("一车间"), 1);
        sales = insertDepartment(db(), root, QStringLiteral("销售部"), 2);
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
        db().exec(QStringLiteral("insert into [职务] ([职务]) values (?)"), {QString::fromUtf8(position)});
    EXPECT_EQ(readPositions(db()), (QStringList{QStringLiteral("经理"), QStringLiteral("科员"), QStringLiteral("主管")}));

    const QString path = QStringLiteral("总公司\\生产部");
    insertPost(production, path, QStringLiteral("主管"), 1);
    insertPost(sales, QStringLiteral("总公司\\销售部"), QStringLiteral("经理"), 9);
    insertPost(production, path, QStringLiteral("经理"), 3);
    insertPost(production, path, QStringLiteral("科员"), QVariant(QMetaType(QMetaType::Int)));
    EXPECT_EQ(readEstablishment(db(), production), (Establishment{{QStringLiteral("主管"), QStringLiteral("1")},
                                                                  {QStringLiteral("经理"), QStringLiteral("3")},
                                                                  {QStringLiteral("科员"), QString()}}));
    EXPECT_TRUE(readEstablishment(db(), workshop).isEmpty());
}

TEST_P(EstablishmentData, SaveReplacesOnlyThatDepartmentsRows)
{
    insertPost(production, QStringLiteral("生产部"), QStringLiteral("主管"), 1);
    insertPost(sales, QStringLiteral("总公司\\销售部"), QStringLiteral("经理"), 9);

    const QString path = QStringLiteral("总公司\\生产部");
    saveEstablishment(db(), production, path,
                      {{QStringLiteral("科员"), QStringLiteral("12")}, {QStringLiteral("经理"), QStringLiteral("0")},
                       {QStringLiteral("O'Neil组长"), QString()}});
    EXPECT_EQ(stored(production), (QStringList{QStringLiteral("总公司\\生产部|科员|12"), QStringLiteral("总公司\\生产部|经理|0"),
                                               QStringLiteral("总公司\\生产部|O'Neil组长|null")}));
    EXPECT_EQ(stored(sales), QStringList{QStringLiteral("总公司\\销售部|经理|9")});

    saveEstablishment(db(), production, path, {});
    EXPECT_TRUE(stored(production).isEmpty());
    EXPECT_EQ(stored(sales), QStringList{QStringLiteral("总公司\\销售部|经理|9")});
}

TEST_P(EstablishmentData, ARefusedRowKeepsTheOldRows)
{
    const QString path = QStringLiteral("总公司\\生产部");
    insertPost(production, path, QStringLiteral("主管"), 1);
    DbRefusal refusal(db(), QStringLiteral("部门编制"), QStringLiteral("insert"), QStringLiteral("new.\"岗位名称\"='科员'"),
                      QStringLiteral("no clerks here"));
    try {
        saveEstablishment(db(), production, path,
                          {{QStringLiteral("经理"), QStringLiteral("2")}, {QStringLiteral("科员"), QStringLiteral("4")}});
        ADD_FAILURE() << "the save went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no clerks here"))) << e.message().toStdString();
    }
    EXPECT_EQ(stored(production), QStringList{QStringLiteral("总公司\\生产部|主管|1")});
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(EstablishmentData, PathsResolveByWalkingTheNamesFromTheRoot)
{
    // A second 生产部 under 销售部, two 一车间 siblings (the later one holding 甲班),
    // and a department whose name holds a blank.
    const int salesProduction = insertDepartment(db(), sales, QStringLiteral("生产部"), 1);
    const int group3 = insertDepartment(db(), salesProduction, QStringLiteral("三组"), 1);
    const int secondWorkshop = insertDepartment(db(), production, QStringLiteral("一车间"), 2);
    const int shift = insertDepartment(db(), secondWorkshop, QStringLiteral("甲班"), 1);
    const int blank = insertDepartment(db(), production, QStringLiteral("二 车间"), 3);

    const struct {
        const char *path;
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
    db().exec(QStringLiteral("update [部门设置] set [顺序号]=5 where [ID]=?"), {workshop});
    EXPECT_EQ(resolveDepartmentPath(db(), QStringLiteral("总公司\\生产部\\一车间")), secondWorkshop);
}

KORVAN_ENGINES(EstablishmentData);

} // namespace
