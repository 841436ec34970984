// The department table as the department editor changes it, without a
// window: places of new departments, modify and subtree delete all or
// nothing, sibling swaps that are stored, and the card's reads.
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "admin/departments.h"
#include "frame/deptree.h"

namespace {

QString text(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// Names of a subtree, "name(child,child)" depth first.
QString outline(const TreeNodes &nodes)
{
    QStringList parts;
    for (const TreeNode &n : nodes)
        parts << (n.children.empty() ? n.text : n.text + QLatin1Char('(') + outline(n.children) + QLatin1Char(')'));
    return parts.join(QLatin1Char(','));
}

class DepartmentChanges : public DataModuleTest {
protected:
    void prepare() override { root = rootDepartmentId(db()); }

    // One column of a department as text, "<null>" for Null.
    QString column(int id, const char *name)
    {
        return text(db().scalar(QStringLiteral("select [%1] from [部门设置] where [ID]=?").arg(QString::fromUtf8(name)), {id}));
    }
    int departmentCount() { return db().scalar(QStringLiteral("select count(*) from [部门设置]")).toInt(); }
    QString childrenOf(int id) { return outline(DepartmentTable(db()).subtree(id)); }

    int root = 0;
};

TEST_P(DepartmentChanges, NewDepartmentsComeLastAmongTheirSiblingsWithTheChartDefaults)
{
    db().exec(QStringLiteral("delete from [部门设置]"));
    const Departments::Fields company{.headcount = QStringLiteral("120"), .name = QStringLiteral("新公司"),
                                      .number = QStringLiteral("A01"), .function = QStringLiteral("经营\n管理")};
    const int top = Departments::add(db(), 0, company);
    EXPECT_EQ(column(top, "父号"), QStringLiteral("0"));
    EXPECT_EQ(column(top, "顺序号"), QStringLiteral("2")); // a Null largest counts as 1
    EXPECT_EQ(column(top, "宽度"), QStringLiteral("60"));
    EXPECT_EQ(column(top, "高度"), QStringLiteral("50"));
    EXPECT_EQ(column(top, "形状"), QStringLiteral("Rectangle"));
    EXPECT_EQ(column(top, "颜色"), QStringLiteral("16777215"));
    EXPECT_EQ(column(top, "分类号"), QStringLiteral("120"));
    EXPECT_EQ(column(top, "分类名称"), QStringLiteral("新公司"));
    EXPECT_EQ(column(top, "部门编号"), QStringLiteral("A01"));
    EXPECT_EQ(column(top, "大类"), QStringLiteral("经营\n管理"));

    const int first = Departments::add(db(), top, {.headcount = QStringLiteral("0"), .name = QStringLiteral("一部")});
    const int second = Departments::add(db(), top, {.headcount = QStringLiteral("0"), .name = QStringLiteral("二部")});
    EXPECT_EQ(column(first, "顺序号"), QStringLiteral("2"));
    EXPECT_EQ(column(second, "顺序号"), QStringLiteral("3"));
    EXPECT_EQ(column(second, "父号"), QString::number(top));

    // Beside siblings numbered 7 and Null the next one gets 8.
    const int other = insertDepartment(db(), top, QStringLiteral("三部"), 7);
    insertDepartment(db(), top, QStringLiteral("四部"), QVariant());
    const int next = Departments::add(db(), top, {.headcount = QStringLiteral("0"), .name = QStringLiteral("五部")});
    EXPECT_EQ(column(next, "顺序号"), QStringLiteral("8"));
    EXPECT_GT(next, other);
    EXPECT_EQ(childrenOf(top), QStringLiteral("四部,一部,二部,三部,五部"));
}

TEST_P(DepartmentChanges, ModifyWritesTheFourFieldsAllOrNothing)
{
    const int id = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
    const Departments::Fields changed{.headcount = QStringLiteral("8"), .name = QStringLiteral("O'Brien部"),
                                      .number = QStringLiteral("B'2"), .function = QStringLiteral("it's\n装配")};
    Departments::modify(db(), id, changed);
    const Departments::Fields read = Departments::readFields(db(), id);
    EXPECT_EQ(read.headcount, QStringLiteral("8"));
    EXPECT_EQ(read.number, QStringLiteral("B'2"));
    EXPECT_EQ(read.function, QStringLiteral("it's\n装配"));
    EXPECT_EQ(column(id, "分类名称"), QStringLiteral("O'Brien部"));

    // The third of the four writes is refused: the first two are undone.
    DbRefusal refusal(db(), QStringLiteral("部门设置"), QStringLiteral("update"), QStringLiteral("new.\"大类\" = '拒绝'"),
                      QStringLiteral("职能被拒绝"));
    EXPECT_THROW(Departments::modify(db(), id,
                                     {.headcount = QStringLiteral("9"), .name = QStringLiteral("新名"),
                                      .number = QStringLiteral("C3"), .function = QStringLiteral("拒绝")}),
                 DbError);
    EXPECT_EQ(column(id, "分类号"), QStringLiteral("8"));
    EXPECT_EQ(column(id, "分类名称"), QStringLiteral("O'Brien部"));
    EXPECT_EQ(column(id, "部门编号"), QStringLiteral("B'2"));
}

TEST_P(DepartmentChanges, TextsTheTableCannotHoldAreRefusedBeforeAnySqlRuns)
{
    const int id = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
    const Departments::Fields fine{.headcount = QStringLiteral("0"), .name = QStringLiteral("新部"),
                                   .number = QStringLiteral("A01"), .function = QStringLiteral("生产")};
    struct Case {
        const char *what;
        QString Departments::Fields::*field;
        QString text;
        const char *message;
    };
    const Case cases[] = {
        {"a 60-character name", &Departments::Fields::name, QString(60, QChar(0x90E8)),
         "【部门名称】的内容超过 50 个字符，不能保存！"},
        {"a 51-character number", &Departments::Fields::number, QString(51, QLatin1Char('1')),
         "【部门编号】的内容超过 50 个字符，不能保存！"},
        {"a headcount past its column", &Departments::Fields::headcount, QString(51, QLatin1Char('9')),
         "【编制人数】的内容超过 50 个字符，不能保存！"},
        {"half a character in the name", &Departments::Fields::name, QStringLiteral("生产") + QChar(0xDC00),
         "【部门名称】含有不完整的字符，不能保存！"},
        {"a NUL in the function", &Departments::Fields::function, QStringLiteral("生产") + QChar(0),
         "【部门职能】含有不能保存的控制字符！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Departments::Fields fields = fine;
        fields.*c.field = c.text;
        for (const bool adding : {true, false}) {
            try {
                if (adding)
                    Departments::add(db(), root, fields);
                else
                    Departments::modify(db(), id, fields);
                ADD_FAILURE() << "stored";
            } catch (const TextRefused &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            }
        }
        EXPECT_EQ(departmentCount(), 2);
        EXPECT_EQ(column(id, "分类名称"), QStringLiteral("生产部"));
        EXPECT_EQ(column(id, "部门编号"), QStringLiteral("<null>"));
    }
    // Exactly the length, in characters outside the BMP, and a long function.
    Departments::Fields full = fine;
    full.name = QString::fromUcs4(U"\U00020000").repeated(50);
    full.function = QString(5000, QChar(0x8BF4));
    Departments::modify(db(), id, full);
    EXPECT_EQ(column(id, "分类名称"), full.name);
    EXPECT_EQ(column(id, "大类"), full.function);
}

// 总公司\生产部 with 一车间 (甲班 (一组), 乙班) and 二车间 below it, and
// 总公司\销售部: eight rows.
class SubtreeDelete : public DepartmentChanges {
protected:
    void prepare() override
    {
        DepartmentChanges::prepare();
        production = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
        sales = insertDepartment(db(), root, QStringLiteral("销售部"), 2);
        workshop = insertDepartment(db(), production, QStringLiteral("一车间"), 1);
        shiftA = insertDepartment(db(), workshop, QStringLiteral("甲班"), 1);
        group = insertDepartment(db(), shiftA, QStringLiteral("一组"), 1);
        shiftB = insertDepartment(db(), workshop, QStringLiteral("乙班"), 2);
        workshop2 = insertDepartment(db(), production, QStringLiteral("二车间"), 2);
        db().exec(QStringLiteral("insert into [人事档案] ([编号],[所属部门]) values ('1001',?)"),
                  {QStringLiteral("总公司\\生产部\\一车间\\甲班")});
        db().exec(QStringLiteral("insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,?,?,?)"),
                  {workshop, QStringLiteral("总公司\\生产部\\一车间"), QStringLiteral("经理"), 1});
    }
    int production = 0, sales = 0, workshop = 0, shiftA = 0, group = 0, shiftB = 0, workshop2 = 0;
};

TEST_P(SubtreeDelete, DeepestFirstLastSiblingFirstTheDepartmentLast)
{
    EXPECT_EQ(Departments::deletionOrder(db(), production),
              (QList<int>{workshop2, shiftB, group, shiftA, workshop, production}));
    EXPECT_EQ(Departments::deletionOrder(db(), group), QList<int>{group});
}

TEST_P(SubtreeDelete, RemovesEveryDescendantAndKeepsEmployeesAndEstablishment)
{
    Departments::removeSubtree(db(), production);
    EXPECT_EQ(departmentCount(), 2);
    EXPECT_EQ(childrenOf(root), QStringLiteral("销售部"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [所属部门] from [人事档案] where [编号]='1001'")).toString(),
              QStringLiteral("总公司\\生产部\\一车间\\甲班"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [部门编制] where [bmid]=?"), {workshop}).toInt(), 1);
}

TEST_P(SubtreeDelete, ARefusalPartWayKeepsEveryRow)
{
    // 一车间 goes after 二车间, 乙班, 一组 and 甲班.
    DbRefusal refusal(db(), QStringLiteral("部门设置"), QStringLiteral("delete"), QStringLiteral("old.\"分类名称\" = '一车间'"),
                      QStringLiteral("车间不能删除"));
    try {
        Departments::removeSubtree(db(), production);
        FAIL() << "the delete was refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("车间不能删除"))) << e.message().toStdString();
    }
    EXPECT_EQ(departmentCount(), 8);
    EXPECT_EQ(childrenOf(root), QStringLiteral("生产部(一车间(甲班(一组),乙班),二车间),销售部"));
}

TEST_P(DepartmentChanges, SwapsAreStoredWhateverTheSiblingsNumbers)
{
    struct Case {
        const char *what;
        QVariantList orders; // of 甲, 乙, 丙 in insertion order
        int moved;           // index in the shown order
        int step;            // -1 up, +1 down
        const char *after;
    };
    const Case cases[] = {
        {"distinct numbers", {1, 2, 3}, 1, -1, "乙,甲,丙"},
        {"distinct numbers, down", {1, 5, 9}, 1, 1, "甲,丙,乙"},
        {"all equal", {1, 1, 1}, 2, -1, "甲,丙,乙"},
        {"all Null", {QVariant(), QVariant(), QVariant()}, 1, -1, "乙,甲,丙"},
        // 丙 is shown first by its Null; 甲 and 乙 share a number.
        {"mixed", {4, 4, QVariant()}, 2, -1, "丙,乙,甲"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int parent = insertDepartment(db(), root, QString::fromUtf8(c.what), 99);
        const QStringList names = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        for (int i = 0; i < 3; ++i)
            insertDepartment(db(), parent, names.at(i), c.orders.at(i));
        QList<int> shown;
        for (const TreeNode &n : DepartmentTable(db()).subtree(parent))
            shown << n.id;
        Departments::swapSiblings(db(), parent, shown, shown.at(c.moved), shown.at(c.moved + c.step));
        EXPECT_EQ(childrenOf(parent), QString::fromUtf8(c.after));
    }
}

TEST_P(DepartmentChanges, CardOfADepartment)
{
    const int id = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
    db().exec(QStringLiteral("update [部门设置] set [分类号]='12',[大类]=?,[部门编号]='P-01' where [ID]=?"),
              {QStringLiteral("生产\n装配"), id});
    // The sub-departments in [ID] order, not in the tree's.
    insertDepartment(db(), id, QStringLiteral("二车间"), 2);
    insertDepartment(db(), id, QStringLiteral("一车间"), 1);
    const std::pair<const char *, QVariant> posts[] = {{"主任", 1}, {"工人", 30}, {"文员", QVariant()}};
    for (const auto &[post, count] : posts)
        db().exec(QStringLiteral("insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,'总公司\\生产部',?,?)"),
                  {id, QString::fromUtf8(post), count});
    db().exec(QStringLiteral("insert into [部门编制] ([bmid],[岗位名称],[编制人数]) values (?,'别处',5)"), {root});

    const Departments::Card card = Departments::readCard(db(), id);
    EXPECT_EQ(card.headcount, QStringLiteral("12"));
    EXPECT_EQ(card.number, QStringLiteral("P-01"));
    EXPECT_EQ(card.function, QStringLiteral("生产\n装配"));
    EXPECT_EQ(card.posts, (QStringList{QStringLiteral("主任(1)"), QStringLiteral("工人(30)"), QStringLiteral("文员(0)")}));
    EXPECT_EQ(card.children, (QStringList{QStringLiteral("二车间"), QStringLiteral("一车间")}));

    const Departments::Card missing = Departments::readCard(db(), id + 100);
    EXPECT_EQ(missing.headcount, QStringLiteral("0"));
    EXPECT_TRUE(missing.number.isEmpty() && missing.function.isEmpty() && missing.posts.isEmpty());

    EXPECT_TRUE(Departments::isTopLevel(db(), root));
    EXPECT_FALSE(Departments::isTopLevel(db(), id));
    EXPECT_FALSE(Departments::isTopLevel(db(), id + 100));
}

KORVAN_ENGINES(DepartmentChanges);
KORVAN_ENGINES(SubtreeDelete);

} // namespace
