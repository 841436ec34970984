// The builders' logic on both engines: field lists from [人事档案界面], value
// lists, the scoped where clauses run against data, the simple find's
// conditions and the saved conditions.
#include "query_fixture.h"

#include "frame/query/conditionlist.h"
#include "frame/query/easyfind.h"
#include "frame/query/fieldlists.h"
#include "frame/query/savedconditions.h"

using namespace Qt::StringLiterals;

namespace {

// Puts the seven employees in place through prepare(). The tests then choose a scope with login(),
// build a condition list and run the resulting where clause against those rows, so the expected
// numbers depend on the ages, sexes and departments in insertCompany().
class QueryLogic : public QueryTest {
protected:
    void prepare() override { insertCompany(); }

    // A text or number row for an archive title, its column looked up.
    void addArchive(ConditionList &list, FieldKind kind, const QString &title, const QString &op, const QString &value,
                    const QString &join = cond::kAnd)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the row missing.
        const std::optional<QString> column = archiveColumnOfTitle(db(), title);
        ASSERT_TRUE(column.has_value()) << title.toStdString();
        // add() returns a refusal or nothing, so false means that the row was accepted.
        ASSERT_FALSE(list.add(kind, CondInput{title, *column, op, value, {}, join}));
    }
};

TEST_P(QueryLogic, ArchiveFieldListsComeFromTheInterfaceTable)
{
    const FieldLists lists = archiveFieldLists(db());
    EXPECT_EQ(lists.text.value(0), u"编号"_s);
    EXPECT_EQ(lists.text.value(1), u"姓名"_s);
    EXPECT_TRUE(lists.text.contains(u"所属部门"_s));
    EXPECT_TRUE(lists.number.contains(u"年龄"_s));
    EXPECT_TRUE(lists.date.contains(u"出生日期"_s));
    EXPECT_FALSE(lists.text.contains(u"年龄"_s));
    // The sort list offers the fields of all three kinds, so its size is their sum.
    EXPECT_EQ(lists.sort.size(), lists.text.size() + lists.number.size() + lists.date.size());

    // A title the company changed and a field taken out of the queries.
    db().exec(u"update [人事档案界面] set [标题名]='工号' where [列名]='编号'"_s);
    db().exec(u"update [人事档案界面] set [查询依据]=? where [列名]='曾用名'"_s, {false});
    // The lists are read again after both updates. A result kept from the first call would still
    // hold 编号 and 曾用名 and fail here.
    const FieldLists changed = archiveFieldLists(db());
    EXPECT_EQ(changed.text.value(0), u"工号"_s);
    EXPECT_FALSE(changed.text.contains(u"曾用名"_s));
    EXPECT_FALSE(changed.sort.contains(u"曾用名"_s));
    // The lookup goes by the current title: 工号 now leads to the column 编号, while 编号 is still a
    // column name but no longer a title.
    EXPECT_EQ(archiveColumnOfTitle(db(), u"工号"_s), u"编号"_s);
    EXPECT_FALSE(archiveColumnOfTitle(db(), u"编号"_s).has_value());
}

TEST_P(QueryLogic, ArchiveBuilderStaysInsideTheScope)
{
    // Must show: scope 公司\销售部, 性别 = 男 并且 年龄 >= 30.
    login(u"公司\\销售部"_s, u"销售部"_s);
    ConditionList list(departmentColumns(BuilderKind::Archive));
    addArchive(list, FieldKind::Text, u"性别"_s, u"="_s, u"男"_s);
    addArchive(list, FieldKind::Number, u"年龄"_s, u">="_s, u"30"_s);
    // Text values are quoted and numbers are not. The join word of the last row is left out, as no
    // row follows it.
    EXPECT_EQ(list.text(), u"性别='男' and 年龄>=30"_s);

    // Of the five employees in the scope, 0003 and 0007 are women and 0005 is 25, which leaves
    // 0001 (35) and 0004 (45).
    const QString where = cond::scopedWhere(list.text(), dm.op.depRight, cond::conditionOptions(archiveColumns(db())));
    // 0002 (38, 公司\销售部二) and 0006 (50, 公司\财务部) are outside the scope.
    EXPECT_EQ(archiveNumbers(where + u" order by [编号]"_s), (QStringList{u"0001"_s, u"0004"_s}));
}

TEST_P(QueryLogic, TheScopeHoldsAlsoWhenTheConditionNamesIt)
{
    login(u"公司\\销售部"_s, u"销售部"_s);
    ConditionList list(departmentColumns(BuilderKind::Archive));
    // 所属部门 模糊匹配 公司\销售部 would match 公司\销售部二 without the scope.
    addArchive(list, FieldKind::Text, u"所属部门"_s, cond::kLike, u"公司\\销售部"_s, cond::kOr);
    // The or before this row is the point of the test: if the scope were appended without
    // parentheses around the condition, it would bind to the last terms only and the like term
    // alone would let 0002 through.
    addArchive(list, FieldKind::Text, u"性别"_s, u"="_s, u"女"_s);
    addArchive(list, FieldKind::Text, u"姓名"_s, u"="_s, u"O'Neil"_s);
    // The quote in O'Neil is doubled inside the SQL literal.
    EXPECT_EQ(list.text(), u"所属部门 like '%公司\\销售部%' or 性别='女' and 姓名='O''Neil'"_s);
    const QString where = cond::scopedWhere(list.text(), dm.op.depRight, cond::conditionOptions(archiveColumns(db())));
    // The last two terms match nobody, since O'Neil is a man. The like term finds six employees,
    // and the scope takes out 0002.
    EXPECT_EQ(archiveNumbers(where + u" order by [编号]"_s),
              (QStringList{u"0001"_s, u"0003"_s, u"0004"_s, u"0005"_s,
                           u"0007"_s}));
}

TEST_P(QueryLogic, RowsKeepTheirPrecedenceInsideTheScope)
{
    // This scope covers all seven employees, so the result depends on the condition alone.
    login(u"公司"_s, u"公司"_s);
    // A (并且) B (或者) C: (性别='女' and 年龄>40) or 姓名 like '%强%'.
    ConditionList list(departmentColumns(BuilderKind::Archive));
    addArchive(list, FieldKind::Text, u"性别"_s, u"="_s, u"女"_s);
    // A row's join word links it to the row after it, so the or given here stands between 年龄 and
    // 姓名.
    addArchive(list, FieldKind::Number, u"年龄"_s, u">"_s, u"40"_s, cond::kOr);
    addArchive(list, FieldKind::Text, u"姓名"_s, cond::kLike, u"强"_s);
    const QString where = cond::scopedWhere(list.text(), dm.op.depRight, cond::conditionOptions(archiveColumns(db())));
    // 0003 is a woman of 41, and 0004 is a man found by his name. If or were grouped first, as
    // 性别='女' and (年龄>40 or 姓名 like '%强%'), 0004 would be lost.
    EXPECT_EQ(archiveNumbers(where + u" order by [编号]"_s), (QStringList{u"0003"_s, u"0004"_s}));
}

TEST_P(QueryLogic, DepartmentConditionsUseThePathBoundary)
{
    login(u"公司"_s, u"公司"_s);
    const expr::Options o = cond::conditionOptions(archiveColumns(db()));
    ConditionList same(departmentColumns(BuilderKind::Archive));
    addArchive(same, FieldKind::Text, u"所属部门"_s, u"="_s, u"公司\\销售部"_s);
    // Equality on a department column takes in the departments below it: 0003 and 0004 are in
    // 公司\销售部\华东 and still match, while 0002 in 公司\销售部二 does not.
    EXPECT_EQ(archiveNumbers(cond::scopedWhere(same.text(), dm.op.depRight, o) + u" order by [编号]"_s),
              (QStringList{u"0001"_s, u"0003"_s, u"0004"_s, u"0005"_s,
                           u"0007"_s}));
    ConditionList other(departmentColumns(BuilderKind::Archive));
    addArchive(other, FieldKind::Text, u"所属部门"_s, u"<>"_s, u"公司\\销售部"_s);
    // The operator <> gives the exact complement within the scope. 0003 and 0004 stay out although
    // their paths differ from the value as plain strings.
    EXPECT_EQ(archiveNumbers(cond::scopedWhere(other.text(), dm.op.depRight, o) + u" order by [编号]"_s),
              (QStringList{u"0002"_s, u"0006"_s}));
}

TEST_P(QueryLogic, ModuleBuilderWithTheScopeOfTheCompany)
{
    // Must show: 员工姓名 模糊匹配 李 with scope 公司.
    insertTraining(db(), u"0001"_s, u"李明"_s, u"公司\\销售部"_s);
    // This row lies in 公司 itself, so it is found by the equality half of the scope and not by the
    // prefix half.
    insertTraining(db(), u"0003"_s, u"李红"_s, u"公司"_s);
    insertTraining(db(), u"0005"_s, u"张伟"_s, u"公司\\销售部"_s);
    // 公司二 begins with 公司 and 分公司 ends with it. Both rows match the name 李, so only the scope can
    // keep 0008 and 0009 out.
    insertTraining(db(), u"0008"_s, u"李雷"_s, u"公司二\\销售部"_s);
    insertTraining(db(), u"0009"_s, u"李梅"_s, u"分公司"_s);
    login(u"公司"_s, u"公司"_s);
    const QStringList textColumns{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s};
    ConditionList list(departmentColumns(BuilderKind::Module));
    ASSERT_FALSE(list.add(FieldKind::Text, CondInput{u"员工姓名"_s, u"员工姓名"_s, cond::kLike,
                                                     u"李"_s, {}, cond::kAnd}));
    const QString where = cond::scopedWhere(list.text(), dm.op.depRight,
                                            cond::conditionOptions(moduleFieldLists(textColumns, {}, {}).all()));
    // 公司 and its backslash make 3 characters, hence left(...,3). Comparing with the separator
    // included rejects 公司二\销售部, whose first three characters are 公司二.
    const QString scope = u"([所属部门]='公司' or left([所属部门],3)='公司\\')"_s;
    EXPECT_EQ(where, u"where ([员工姓名] like '%李%') and "_s + scope);
    EXPECT_TRUE(where.endsWith(scope));
    EXPECT_EQ(firstColumn(db(), u"select [员工编号] from [培训管理] "_s + where + u" order by [员工编号]"_s),
              (QStringList{u"0001"_s, u"0003"_s}));
}

TEST_P(QueryLogic, SimpleFindByNumberAndByNameWithAQuote)
{
    // The scope is checked against the department in the training row, not the one in the archive:
    // 0002 is in 公司\销售部 here, though the archive has 公司\销售部二.
    insertTraining(db(), u"0002"_s, u"O'Neil"_s, u"公司\\销售部"_s);
    insertTraining(db(), u"0007"_s, u"O'Hara"_s, u"公司\\销售部"_s);
    insertTraining(db(), u"0006"_s, u"李四"_s, u"公司\\财务部"_s);
    const QString scope = u"公司\\销售部"_s;

    // Replaces the leading "select * from" with a select of the number column and keeps the rest,
    // so the SQL passed in must begin with exactly that text.
    const auto numbers = [&](const QString &sql) {
        return firstColumn(db(), u"select [员工编号] from"_s + sql.mid(u"select * from"_s.size())
                                     + u" order by [员工编号]"_s);
    };
    const QString byNumber = easyQuerySql(u"培训管理"_s, scope, u"编号"_s, u"0007"_s, EasyColumns::Module);
    // For a module the field 编号 becomes the column [员工编号], and a number is compared with =, not
    // like. The path has 6 characters and the backslash makes 7.
    EXPECT_EQ(byNumber, u"select * from [培训管理] where ([所属部门]='公司\\销售部' or left([所属部门],7)='公司\\销售部\\') "
                                       "and [员工编号]='0007'"_s);
    EXPECT_EQ(numbers(byNumber), QStringList{u"0007"_s});
    const QString byName = easyQuerySql(u"培训管理"_s, scope, u"姓名"_s, u"O'"_s, EasyColumns::Module);
    // Names are matched by part, so O' finds both O'Neil and O'Hara.
    EXPECT_EQ(numbers(byName), (QStringList{u"0002"_s, u"0007"_s}));
    // 0006 has a training row, but in 公司\财务部, so the scope leaves nothing.
    const QString outside = easyQuerySql(u"培训管理"_s, scope, u"编号"_s, u"0006"_s, EasyColumns::Module);
    EXPECT_TRUE(numbers(outside).isEmpty());

    // The archive grid uses [编号] and [姓名].
    EXPECT_EQ(easyWhere(scope, u"姓名"_s, u"O'Neil"_s, EasyColumns::Archive),
              u"where ([所属部门]='公司\\销售部' or left([所属部门],7)='公司\\销售部\\') and [姓名] like '%O''Neil%'"_s);
    // In the archive 0002 is outside 公司\销售部, so the wider scope 公司 is needed to find him.
    EXPECT_EQ(archiveNumbers(easyWhere(u"公司"_s, u"姓名"_s, u"O'Neil"_s, EasyColumns::Archive)),
              QStringList{u"0002"_s});
    EXPECT_EQ(archiveNumbers(easyWhere(u"公司"_s, u"编号"_s, u"0005"_s, EasyColumns::Archive)),
              QStringList{u"0005"_s});
}

TEST_P(QueryLogic, ValueListsOfTheArchiveBuilder)
{
    // The lists are compared in full below, so these tables must hold no other rows, and the
    // values are expected in the order inserted here.
    db().exec(u"insert into [民族] ([民族]) values ('汉族')"_s);
    db().exec(u"insert into [民族] ([民族]) values ('回族')"_s);
    db().exec(u"insert into [学历] ([学历]) values ('本科')"_s);
    db().exec(u"insert into [学历] ([学历]) values ('大专')"_s);
    db().exec(u"insert into [外语种类] ([外语种类]) values ('英语')"_s);
    db().exec(u"insert into [外语水平] ([外语水平]) values ('四级')"_s);
    const auto values = [&](const char *column) {
        return valueChoices(db(), BuilderKind::Archive, QString::fromUtf8(column)).values;
    };
    EXPECT_EQ(values("民族"), (QStringList{u"汉族"_s, u"回族"_s}));
    // Several columns share one dictionary: both education columns read [学历], and the numbered
    // language columns read the table named without the number.
    EXPECT_EQ(values("第一学历"), (QStringList{u"本科"_s, u"大专"_s}));
    EXPECT_EQ(values("第二学历"), (QStringList{u"本科"_s, u"大专"_s}));
    EXPECT_EQ(values("外语种类2"), QStringList{u"英语"_s});
    EXPECT_EQ(values("外语水平3"), QStringList{u"四级"_s});
    // The test inserts no dictionary rows for these columns; their choices are fixed pairs.
    EXPECT_EQ(values("性别"), (QStringList{u"男"_s, u"女"_s}));
    EXPECT_EQ(values("常住人口"), (QStringList{u"是"_s, u"否"_s}));
    EXPECT_EQ(values("外籍人士"), (QStringList{u"是"_s, u"否"_s}));
    EXPECT_TRUE(values("姓名").isEmpty());
    // A department is chosen with the picker, which is signalled by a flag apart from the value
    // list.
    EXPECT_TRUE(valueChoices(db(), BuilderKind::Archive, u"所属部门"_s).pickDepartment);
    EXPECT_FALSE(valueChoices(db(), BuilderKind::Archive, u"性别"_s).pickDepartment);
}

TEST_P(QueryLogic, ValueListsOfTheModuleAndRecruitmentBuilders)
{
    db().exec(u"insert into [职务] ([职务]) values ('经理')"_s);
    db().exec(u"insert into [学历] ([学历]) values ('硕士')"_s);
    const auto values = [&](BuilderKind kind, const char *column) {
        return valueChoices(db(), kind, QString::fromUtf8(column)).values;
    };
    const auto picks = [&](BuilderKind kind, const char *column) {
        return valueChoices(db(), kind, QString::fromUtf8(column)).pickDepartment;
    };
    using B = BuilderKind;
    EXPECT_EQ(values(B::Module, "职务"), QStringList{u"经理"_s}) << "the dictionary of the same name";
    // 新职务 has no dictionary of its own name and takes its values from [职务].
    EXPECT_EQ(values(B::Module, "新职务"), QStringList{u"经理"_s});
    EXPECT_EQ(values(B::Module, "与本人关系").size(), 11);
    EXPECT_EQ(values(B::Module, "是否转正"), (QStringList{u"是"_s, u"否"_s}));
    EXPECT_EQ(values(B::Module, "续签类型"), (QStringList{u"试用续签"_s, u"生效续签"_s}));
    for (const char *c : {"所属部门", "新部门", "原部门", "主办部门", "举办部门"})
        EXPECT_TRUE(picks(B::Module, c)) << c;
    // The answer depends on the builder as well as the column: 分配部门 has the picker in the
    // recruitment builder but not here, and 新部门 the other way round.
    EXPECT_FALSE(picks(B::Module, "分配部门"));
    EXPECT_EQ(values(B::Recruit, "文化程度"), QStringList{u"硕士"_s});
    EXPECT_EQ(values(B::Recruit, "应聘岗位"), QStringList{u"经理"_s});
    EXPECT_EQ(values(B::Recruit, "状态"), (QStringList{u"待聘"_s, u"录用"_s}));
    EXPECT_EQ(values(B::Recruit, "计划状态").size(), 6);
    EXPECT_EQ(values(B::Recruit, "筛选结果"), (QStringList{u"通过"_s, u"未通过"_s}));
    for (const char *c : {"所属部门", "分配部门", "招聘部门"})
        EXPECT_TRUE(picks(B::Recruit, c)) << c;
    EXPECT_FALSE(picks(B::Recruit, "新部门"));
    // This list is narrower than the set of columns with a picker: 主办部门 and 举办部门 offer the picker
    // above but are not among the module's department columns.
    EXPECT_EQ(departmentColumns(B::Module), (QStringList{u"所属部门"_s, u"新部门"_s, u"原部门"_s}));
    EXPECT_EQ(departmentColumns(B::Recruit), (QStringList{u"所属部门"_s, u"分配部门"_s, u"招聘部门"_s}));
}

TEST_P(QueryLogic, SavedConditionsAreUniqueByNameAndDeletedWithTheirLines)
{
    SavedConditions saved(db());
    EXPECT_EQ(saved.save(u"O'Neil的条件"_s, u"性别='男'"_s), SavedConditions::SaveResult::Saved);
    // The second save must leave the first text in place, which the query for [条件内容] below
    // confirms.
    EXPECT_EQ(saved.save(u"O'Neil的条件"_s, u"性别='女'"_s), SavedConditions::SaveResult::NameExists);
    // The text is stored without being checked as a condition: a whole select with a :d0
    // placeholder is accepted.
    EXPECT_EQ(saved.save(u"合并"_s, u"select * from [人事档案] where [姓名] like :d0"_s),
              SavedConditions::SaveResult::Saved);
    EXPECT_EQ(db().scalar(u"select count(*) from [综合查询条件]"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"select [条件内容] from [综合查询条件] where [条件名称]=?"_s, {u"O'Neil的条件"_s}).toString(),
              u"性别='男'"_s);
    // 合并 gets two detail lines and the other condition one, so the test shows that all lines of
    // the removed name go and the rest stay.
    for (const char *name : {"合并", "合并", "O'Neil的条件"})
        db().exec(u"insert into [综合查询明细] ([条件名称],[条件明细]) values (?,?)"_s, {QString::fromUtf8(name), u"%李%"_s});

    // The detail lines are inserted with the condition's name and not its sid, so a removal by sid
    // has to reach them through the name.
    const qint64 sid = db().scalar(u"select [sid] from [综合查询条件] where [条件名称]=?"_s, {u"合并"_s}).toLongLong();
    saved.remove(sid);
    EXPECT_FALSE(saved.exists(u"合并"_s));
    EXPECT_TRUE(saved.exists(u"O'Neil的条件"_s));
    EXPECT_EQ(firstColumn(db(), u"select [条件名称] from [综合查询明细]"_s), QStringList{u"O'Neil的条件"_s});
}

KORVAN_ENGINES(QueryLogic);

} // namespace
