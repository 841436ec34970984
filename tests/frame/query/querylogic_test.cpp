// The builders' logic on both engines: field lists from [人事档案界面], value
// lists, the scoped where clauses run against data, the simple find's
// conditions and the saved conditions.
#include "query_fixture.h"

#include "frame/query/conditionlist.h"
#include "frame/query/easyfind.h"
#include "frame/query/fieldlists.h"
#include "frame/query/savedconditions.h"

namespace {

class QueryLogic : public QueryTest {
protected:
    void prepare() override { insertCompany(); }

    // A text or number row for an archive title, its column looked up.
    void addArchive(ConditionList &list, FieldKind kind, const QString &title, const QString &op, const QString &value,
                    const QString &join = cond::kAnd)
    {
        const std::optional<QString> column = archiveColumnOfTitle(db(), title);
        ASSERT_TRUE(column.has_value()) << title.toStdString();
        ASSERT_FALSE(list.add(kind, CondInput{title, *column, op, value, {}, join}));
    }
};

} // namespace

TEST_P(QueryLogic, ArchiveFieldListsComeFromTheInterfaceTable)
{
    const FieldLists lists = archiveFieldLists(db());
    EXPECT_EQ(lists.text.value(0), QStringLiteral("编号"));
    EXPECT_EQ(lists.text.value(1), QStringLiteral("姓名"));
    EXPECT_TRUE(lists.text.contains(QStringLiteral("所属部门")));
    EXPECT_TRUE(lists.number.contains(QStringLiteral("年龄")));
    EXPECT_TRUE(lists.date.contains(QStringLiteral("出生日期")));
    EXPECT_FALSE(lists.text.contains(QStringLiteral("年龄")));
    EXPECT_EQ(lists.sort.size(), lists.text.size() + lists.number.size() + lists.date.size());

    // A title the company changed and a field taken out of the queries.
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='工号' where [列名]='编号'"));
    db().exec(QStringLiteral("update [人事档案界面] set [查询依据]=? where [列名]='曾用名'"), {false});
    const FieldLists changed = archiveFieldLists(db());
    EXPECT_EQ(changed.text.value(0), QStringLiteral("工号"));
    EXPECT_FALSE(changed.text.contains(QStringLiteral("曾用名")));
    EXPECT_FALSE(changed.sort.contains(QStringLiteral("曾用名")));
    EXPECT_EQ(archiveColumnOfTitle(db(), QStringLiteral("工号")), QStringLiteral("编号"));
    EXPECT_FALSE(archiveColumnOfTitle(db(), QStringLiteral("编号")).has_value());
}

TEST_P(QueryLogic, ArchiveBuilderStaysInsideTheScope)
{
    // Must show: scope 公司\销售部, 性别 = 男 并且 年龄 >= 30.
    login(QStringLiteral("公司\\销售部"), QStringLiteral("销售部"));
    ConditionList list(departmentColumns(BuilderKind::Archive));
    addArchive(list, FieldKind::Text, QStringLiteral("性别"), QStringLiteral("="), QStringLiteral("男"));
    addArchive(list, FieldKind::Number, QStringLiteral("年龄"), QStringLiteral(">="), QStringLiteral("30"));
    EXPECT_EQ(list.text(), QStringLiteral("性别='男' and 年龄>=30"));

    const QString where = cond::scopedWhere(list.text(), dm.op.depRight, cond::conditionOptions(archiveColumns(db())));
    // 0002 (38, 公司\销售部二) and 0006 (50, 公司\财务部) are outside the scope.
    EXPECT_EQ(archiveNumbers(where + QStringLiteral(" order by [编号]")), (QStringList{QStringLiteral("0001"), QStringLiteral("0004")}));
}

TEST_P(QueryLogic, TheScopeHoldsAlsoWhenTheConditionNamesIt)
{
    login(QStringLiteral("公司\\销售部"), QStringLiteral("销售部"));
    ConditionList list(departmentColumns(BuilderKind::Archive));
    // 所属部门 模糊匹配 公司\销售部 would match 公司\销售部二 without the scope.
    addArchive(list, FieldKind::Text, QStringLiteral("所属部门"), cond::kLike, QStringLiteral("公司\\销售部"), cond::kOr);
    addArchive(list, FieldKind::Text, QStringLiteral("性别"), QStringLiteral("="), QStringLiteral("女"));
    addArchive(list, FieldKind::Text, QStringLiteral("姓名"), QStringLiteral("="), QStringLiteral("O'Neil"));
    EXPECT_EQ(list.text(), QStringLiteral("所属部门 like '%公司\\销售部%' or 性别='女' and 姓名='O''Neil'"));
    const QString where = cond::scopedWhere(list.text(), dm.op.depRight, cond::conditionOptions(archiveColumns(db())));
    EXPECT_EQ(archiveNumbers(where + QStringLiteral(" order by [编号]")),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("0004"), QStringLiteral("0005"),
                           QStringLiteral("0007")}));
}

TEST_P(QueryLogic, RowsKeepTheirPrecedenceInsideTheScope)
{
    login(QStringLiteral("公司"), QStringLiteral("公司"));
    // A (并且) B (或者) C: (性别='女' and 年龄>40) or 姓名 like '%强%'.
    ConditionList list(departmentColumns(BuilderKind::Archive));
    addArchive(list, FieldKind::Text, QStringLiteral("性别"), QStringLiteral("="), QStringLiteral("女"));
    addArchive(list, FieldKind::Number, QStringLiteral("年龄"), QStringLiteral(">"), QStringLiteral("40"), cond::kOr);
    addArchive(list, FieldKind::Text, QStringLiteral("姓名"), cond::kLike, QStringLiteral("强"));
    const QString where = cond::scopedWhere(list.text(), dm.op.depRight, cond::conditionOptions(archiveColumns(db())));
    EXPECT_EQ(archiveNumbers(where + QStringLiteral(" order by [编号]")), (QStringList{QStringLiteral("0003"), QStringLiteral("0004")}));
}

TEST_P(QueryLogic, DepartmentConditionsUseThePathBoundary)
{
    login(QStringLiteral("公司"), QStringLiteral("公司"));
    const expr::Options o = cond::conditionOptions(archiveColumns(db()));
    ConditionList same(departmentColumns(BuilderKind::Archive));
    addArchive(same, FieldKind::Text, QStringLiteral("所属部门"), QStringLiteral("="), QStringLiteral("公司\\销售部"));
    EXPECT_EQ(archiveNumbers(cond::scopedWhere(same.text(), dm.op.depRight, o) + QStringLiteral(" order by [编号]")),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("0004"), QStringLiteral("0005"),
                           QStringLiteral("0007")}));
    ConditionList other(departmentColumns(BuilderKind::Archive));
    addArchive(other, FieldKind::Text, QStringLiteral("所属部门"), QStringLiteral("<>"), QStringLiteral("公司\\销售部"));
    EXPECT_EQ(archiveNumbers(cond::scopedWhere(other.text(), dm.op.depRight, o) + QStringLiteral(" order by [编号]")),
              (QStringList{QStringLiteral("0002"), QStringLiteral("0006")}));
}

TEST_P(QueryLogic, ModuleBuilderWithTheScopeOfTheCompany)
{
    // Must show: 员工姓名 模糊匹配 李 with scope 公司.
    insertTraining(db(), QStringLiteral("0001"), QStringLiteral("李明"), QStringLiteral("公司\\销售部"));
    insertTraining(db(), QStringLiteral("0003"), QStringLiteral("李红"), QStringLiteral("公司"));
    insertTraining(db(), QStringLiteral("0005"), QStringLiteral("张伟"), QStringLiteral("公司\\销售部"));
    insertTraining(db(), QStringLiteral("0008"), QStringLiteral("李雷"), QStringLiteral("公司二\\销售部"));
    insertTraining(db(), QStringLiteral("0009"), QStringLiteral("李梅"), QStringLiteral("分公司"));
    login(QStringLiteral("公司"), QStringLiteral("公司"));
    const QStringList textColumns{QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("所属部门")};
    ConditionList list(departmentColumns(BuilderKind::Module));
    ASSERT_FALSE(list.add(FieldKind::Text, CondInput{QStringLiteral("员工姓名"), QStringLiteral("员工姓名"), cond::kLike,
                                                     QStringLiteral("李"), {}, cond::kAnd}));
    const QString where = cond::scopedWhere(list.text(), dm.op.depRight,
                                            cond::conditionOptions(moduleFieldLists(textColumns, {}, {}).all()));
    const QString scope = QStringLiteral("([所属部门]='公司' or left([所属部门],3)='公司\\')");
    EXPECT_EQ(where, QStringLiteral("where ([员工姓名] like '%李%') and ") + scope);
    EXPECT_TRUE(where.endsWith(scope));
    EXPECT_EQ(firstColumn(db(), QStringLiteral("select [员工编号] from [培训管理] ") + where + QStringLiteral(" order by [员工编号]")),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0003")}));
}

TEST_P(QueryLogic, SimpleFindByNumberAndByNameWithAQuote)
{
    insertTraining(db(), QStringLiteral("0002"), QStringLiteral("O'Neil"), QStringLiteral("公司\\销售部"));
    insertTraining(db(), QStringLiteral("0007"), QStringLiteral("O'Hara"), QStringLiteral("公司\\销售部"));
    insertTraining(db(), QStringLiteral("0006"), QStringLiteral("李四"), QStringLiteral("公司\\财务部"));
    const QString scope = QStringLiteral("公司\\销售部");

    const auto numbers = [&](const QString &sql) {
        return firstColumn(db(), QStringLiteral("select [员工编号] from") + sql.mid(QStringLiteral("select * from").size())
                                     + QStringLiteral(" order by [员工编号]"));
    };
    const QString byNumber = easyQuerySql(QStringLiteral("培训管理"), scope, QStringLiteral("编号"), QStringLiteral("0007"), EasyColumns::Module);
    EXPECT_EQ(byNumber, QStringLiteral("select * from [培训管理] where ([所属部门]='公司\\销售部' or left([所属部门],7)='公司\\销售部\\') "
                                       "and [员工编号]='0007'"));
    EXPECT_EQ(numbers(byNumber), QStringList{QStringLiteral("0007")});
    const QString byName = easyQuerySql(QStringLiteral("培训管理"), scope, QStringLiteral("姓名"), QStringLiteral("O'"), EasyColumns::Module);
    EXPECT_EQ(numbers(byName), (QStringList{QStringLiteral("0002"), QStringLiteral("0007")}));
    const QString outside = easyQuerySql(QStringLiteral("培训管理"), scope, QStringLiteral("编号"), QStringLiteral("0006"), EasyColumns::Module);
    EXPECT_TRUE(numbers(outside).isEmpty());

    // The archive grid uses [编号] and [姓名].
    EXPECT_EQ(easyWhere(scope, QStringLiteral("姓名"), QStringLiteral("O'Neil"), EasyColumns::Archive),
              QStringLiteral("where ([所属部门]='公司\\销售部' or left([所属部门],7)='公司\\销售部\\') and [姓名] like '%O''Neil%'"));
    EXPECT_EQ(archiveNumbers(easyWhere(QStringLiteral("公司"), QStringLiteral("姓名"), QStringLiteral("O'Neil"), EasyColumns::Archive)),
              QStringList{QStringLiteral("0002")});
    EXPECT_EQ(archiveNumbers(easyWhere(QStringLiteral("公司"), QStringLiteral("编号"), QStringLiteral("0005"), EasyColumns::Archive)),
              QStringList{QStringLiteral("0005")});
}

TEST_P(QueryLogic, ValueListsOfTheArchiveBuilder)
{
    db().exec(QStringLiteral("insert into [民族] ([民族]) values ('汉族')"));
    db().exec(QStringLiteral("insert into [民族] ([民族]) values ('回族')"));
    db().exec(QStringLiteral("insert into [学历] ([学历]) values ('本科')"));
    db().exec(QStringLiteral("insert into [学历] ([学历]) values ('大专')"));
    db().exec(QStringLiteral("insert into [外语种类] ([外语种类]) values ('英语')"));
    db().exec(QStringLiteral("insert into [外语水平] ([外语水平]) values ('四级')"));
    const auto values = [&](const char *column) {
        return valueChoices(db(), BuilderKind::Archive, QString::fromUtf8(column)).values;
    };
    EXPECT_EQ(values("民族"), (QStringList{QStringLiteral("汉族"), QStringLiteral("回族")}));
    EXPECT_EQ(values("第一学历"), (QStringList{QStringLiteral("本科"), QStringLiteral("大专")}));
    EXPECT_EQ(values("第二学历"), (QStringList{QStringLiteral("本科"), QStringLiteral("大专")}));
    EXPECT_EQ(values("外语种类2"), QStringList{QStringLiteral("英语")});
    EXPECT_EQ(values("外语水平3"), QStringList{QStringLiteral("四级")});
    EXPECT_EQ(values("性别"), (QStringList{QStringLiteral("男"), QStringLiteral("女")}));
    EXPECT_EQ(values("常住人口"), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    EXPECT_EQ(values("外籍人士"), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    EXPECT_TRUE(values("姓名").isEmpty());
    EXPECT_TRUE(valueChoices(db(), BuilderKind::Archive, QStringLiteral("所属部门")).pickDepartment);
    EXPECT_FALSE(valueChoices(db(), BuilderKind::Archive, QStringLiteral("性别")).pickDepartment);
}

TEST_P(QueryLogic, ValueListsOfTheModuleAndRecruitmentBuilders)
{
    db().exec(QStringLiteral("insert into [职务] ([职务]) values ('经理')"));
    db().exec(QStringLiteral("insert into [学历] ([学历]) values ('硕士')"));
    const auto values = [&](BuilderKind kind, const char *column) {
        return valueChoices(db(), kind, QString::fromUtf8(column)).values;
    };
    const auto picks = [&](BuilderKind kind, const char *column) {
        return valueChoices(db(), kind, QString::fromUtf8(column)).pickDepartment;
    };
    using B = BuilderKind;
    EXPECT_EQ(values(B::Module, "职务"), QStringList{QStringLiteral("经理")}) << "the dictionary of the same name";
    EXPECT_EQ(values(B::Module, "新职务"), QStringList{QStringLiteral("经理")});
    EXPECT_EQ(values(B::Module, "与本人关系").size(), 11);
    EXPECT_EQ(values(B::Module, "是否转正"), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    EXPECT_EQ(values(B::Module, "续签类型"), (QStringList{QStringLiteral("试用续签"), QStringLiteral("生效续签")}));
    for (const char *c : {"所属部门", "新部门", "原部门", "主办部门", "举办部门"})
        EXPECT_TRUE(picks(B::Module, c)) << c;
    EXPECT_FALSE(picks(B::Module, "分配部门"));
    EXPECT_EQ(values(B::Recruit, "文化程度"), QStringList{QStringLiteral("硕士")});
    EXPECT_EQ(values(B::Recruit, "应聘岗位"), QStringList{QStringLiteral("经理")});
    EXPECT_EQ(values(B::Recruit, "状态"), (QStringList{QStringLiteral("待聘"), QStringLiteral("录用")}));
    EXPECT_EQ(values(B::Recruit, "计划状态").size(), 6);
    EXPECT_EQ(values(B::Recruit, "筛选结果"), (QStringList{QStringLiteral("通过"), QStringLiteral("未通过")}));
    for (const char *c : {"所属部门", "分配部门", "招聘部门"})
        EXPECT_TRUE(picks(B::Recruit, c)) << c;
    EXPECT_FALSE(picks(B::Recruit, "新部门"));
    EXPECT_EQ(departmentColumns(B::Module), (QStringList{QStringLiteral("所属部门"), QStringLiteral("新部门"), QStringLiteral("原部门")}));
    EXPECT_EQ(departmentColumns(B::Recruit), (QStringList{QStringLiteral("所属部门"), QStringLiteral("分配部门"), QStringLiteral("招聘部门")}));
}

TEST_P(QueryLogic, SavedConditionsAreUniqueByNameAndDeletedWithTheirLines)
{
    SavedConditions saved(db());
    EXPECT_EQ(saved.save(QStringLiteral("O'Neil的条件"), QStringLiteral("性别='男'")), SavedConditions::SaveResult::Saved);
    EXPECT_EQ(saved.save(QStringLiteral("O'Neil的条件"), QStringLiteral("性别='女'")), SavedConditions::SaveResult::NameExists);
    EXPECT_EQ(saved.save(QStringLiteral("合并"), QStringLiteral("select * from [人事档案] where [姓名] like :d0")),
              SavedConditions::SaveResult::Saved);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [综合查询条件]")).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select [条件内容] from [综合查询条件] where [条件名称]=?"), {QStringLiteral("O'Neil的条件")}).toString(),
              QStringLiteral("性别='男'"));
    for (const char *name : {"合并", "合并", "O'Neil的条件"})
        db().exec(QStringLiteral("insert into [综合查询明细] ([条件名称],[条件明细]) values (?,?)"), {QString::fromUtf8(name), QStringLiteral("%李%")});

    const qint64 sid = db().scalar(QStringLiteral("select [sid] from [综合查询条件] where [条件名称]=?"), {QStringLiteral("合并")}).toLongLong();
    saved.remove(sid);
    EXPECT_FALSE(saved.exists(QStringLiteral("合并")));
    EXPECT_TRUE(saved.exists(QStringLiteral("O'Neil的条件")));
    EXPECT_EQ(firstColumn(db(), QStringLiteral("select [条件名称] from [综合查询明细]")), QStringList{QStringLiteral("O'Neil的条件")});
}

KORVAN_ENGINES(QueryLogic);
