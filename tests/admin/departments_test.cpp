// The department table as the department editor changes it, without a
// window: places of new departments, modify and subtree delete all or
// nothing, sibling swaps that are stored, and the card's reads.
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "admin/departments.h"
#include "admin/orgchartrows.h"
#include "frame/deppath.h"
#include "frame/deptree.h"
#include "support/otherworkstation.h"

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString text(const QVariant &v)
{
    return v.isNull() ? u"<null>"_s : v.toString();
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
        return text(db().scalar(u"select [%1] from [部门设置] where [ID]=?"_s.arg(QString::fromUtf8(name)), {id}));
    }
    int departmentCount() { return db().scalar(u"select count(*) from [部门设置]"_s).toInt(); }
    QString childrenOf(int id) { return outline(DepartmentTable(db()).subtree(id)); }

    int root = 0;
};

TEST_P(DepartmentChanges, NewDepartmentsComeLastAmongTheirSiblingsWithTheChartDefaults)
{
    db().exec(u"delete from [部门设置]"_s);
    const Departments::Fields company{.headcount = u"120"_s, .name = u"新公司"_s,
                                      .number = u"A01"_s, .function = u"经营\n管理"_s};
    const int top = Departments::add(db(), 0, company);
    EXPECT_EQ(column(top, "父号"), u"0"_s);
    EXPECT_EQ(column(top, "顺序号"), u"2"_s); // a Null largest counts as 1
    EXPECT_EQ(column(top, "宽度"), u"60"_s);
    EXPECT_EQ(column(top, "高度"), u"50"_s);
    EXPECT_EQ(column(top, "形状"), u"Rectangle"_s);
    EXPECT_EQ(column(top, "颜色"), u"16777215"_s);
    EXPECT_EQ(column(top, "分类号"), u"120"_s);
    EXPECT_EQ(column(top, "分类名称"), u"新公司"_s);
    EXPECT_EQ(column(top, "部门编号"), u"A01"_s);
    EXPECT_EQ(column(top, "大类"), u"经营\n管理"_s);

    const int first = Departments::add(db(), top, {.headcount = u"0"_s, .name = u"一部"_s});
    const int second = Departments::add(db(), top, {.headcount = u"0"_s, .name = u"二部"_s});
    EXPECT_EQ(column(first, "顺序号"), u"2"_s);
    EXPECT_EQ(column(second, "顺序号"), u"3"_s);
    EXPECT_EQ(column(second, "父号"), QString::number(top));

    // Beside siblings numbered 7 and Null the next one gets 8.
    const int other = insertDepartment(db(), top, u"三部"_s, 7);
    insertDepartment(db(), top, u"四部"_s, QVariant());
    const int next = Departments::add(db(), top, {.headcount = u"0"_s, .name = u"五部"_s});
    EXPECT_EQ(column(next, "顺序号"), u"8"_s);
    EXPECT_GT(next, other);
    EXPECT_EQ(childrenOf(top), u"四部,一部,二部,三部,五部"_s);
}

TEST_P(DepartmentChanges, ModifyWritesTheFourFieldsAllOrNothing)
{
    const int id = insertDepartment(db(), root, u"生产部"_s, 1);
    const Departments::Fields changed{.headcount = u"8"_s, .name = u"O'Brien部"_s,
                                      .number = u"B'2"_s, .function = u"it's\n装配"_s};
    Departments::modify(db(), id, changed);
    const Departments::Fields read = Departments::readFields(db(), id);
    EXPECT_EQ(read.headcount, u"8"_s);
    EXPECT_EQ(read.number, u"B'2"_s);
    EXPECT_EQ(read.function, u"it's\n装配"_s);
    EXPECT_EQ(column(id, "分类名称"), u"O'Brien部"_s);

    // The third of the four writes is refused: the first two are undone.
    DbRefusal refusal(db(), u"部门设置"_s, u"update"_s, u"new.\"大类\" = '拒绝'"_s,
                      u"职能被拒绝"_s);
    EXPECT_THROW(Departments::modify(db(), id,
                                     {.headcount = u"9"_s, .name = u"新名"_s,
                                      .number = u"C3"_s, .function = u"拒绝"_s}),
                 DbError);
    EXPECT_EQ(column(id, "分类号"), u"8"_s);
    EXPECT_EQ(column(id, "分类名称"), u"O'Brien部"_s);
    EXPECT_EQ(column(id, "部门编号"), u"B'2"_s);
}

// The dialog showed the department; before the save another workstation
// renames it and changes its number. The save writes what the operator
// changed (the headcount, the function) and keeps the other's name and
// number; it hands back the department as stored. A department deleted
// meanwhile is refused.
TEST_P(DepartmentChanges, ModifyWritesOnlyWhatTheOperatorChangedFromWhatWasShown)
{
    const int id = insertDepartment(db(), root, u"生产部"_s, 1);
    const int sibling = insertDepartment(db(), root, u"销售部"_s, 2);
    db().exec(u"update [部门设置] set [分类号]='5',[部门编号]='P-01',[大类]='生产' where [ID]=?"_s, {id});
    Departments::Fields shown = Departments::readFields(db(), id);
    shown.name = u"生产部"_s;
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [部门设置] set [分类名称]='制造部',[部门编号]='M-01' where [ID]=?"_s, {id});

    Departments::Fields typed = shown;
    typed.headcount = u"9"_s;
    typed.function = u"生产\n装配"_s;
    const Departments::Fields stored = Departments::modify(db(), id, typed, shown);
    EXPECT_EQ(column(id, "分类号"), u"9"_s);
    EXPECT_EQ(column(id, "大类"), u"生产\n装配"_s);
    EXPECT_EQ(column(id, "分类名称"), u"制造部"_s);
    EXPECT_EQ(column(id, "部门编号"), u"M-01"_s);
    EXPECT_EQ(stored.name, u"制造部"_s);
    EXPECT_EQ(stored.number, u"M-01"_s);
    EXPECT_EQ(stored.headcount, u"9"_s);

    // A name left as shown is not looked for among the siblings, even
    // where another workstation gave a sibling that name meanwhile.
    other->exec(u"update [部门设置] set [分类名称]='制造部' where [ID]=?"_s, {sibling});
    Departments::Fields again = stored;
    again.number = u"M-02"_s;
    EXPECT_EQ(Departments::modify(db(), id, again, stored).number, u"M-02"_s);
    // A name the operator changes is.
    again = Departments::modify(db(), id, again, again);
    Departments::Fields renamed = again;
    renamed.name = u"制造部"_s;
    renamed.headcount = u"7"_s;
    db().exec(u"update [部门设置] set [分类名称]='总装部' where [ID]=?"_s, {id});
    Departments::Fields shownBefore = again;
    shownBefore.name = u"总装部"_s;
    EXPECT_THROW(Departments::modify(db(), id, renamed, shownBefore), TextRefused);
    EXPECT_EQ(column(id, "分类号"), u"9"_s);

    other->exec(u"delete from [部门设置] where [ID]=?"_s, {id});
    try {
        Departments::modify(db(), id, typed, shown);
        ADD_FAILURE() << "a deleted department is not written";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), u"记录已被删除，无法保存！"_s);
    }
    EXPECT_EQ(departmentCount(), 2);
}

// A swap is made on the places stored at the write: another workstation's
// swap made after this tree was read stays, and the two departments of this
// swap exchange the places they hold then.
TEST_P(DepartmentChanges, ASwapTakesThePlacesStoredAtTheWrite)
{
    const int parent = insertDepartment(db(), root, u"生产部"_s, 1);
    const int a = insertDepartment(db(), parent, u"甲"_s, 1);
    const int b = insertDepartment(db(), parent, u"乙"_s, 2);
    const int c = insertDepartment(db(), parent, u"丙"_s, 3);
    // This workstation's tree reads 甲,乙,丙; the other swaps 甲 and 乙.
    std::unique_ptr<Db> other = testDb().connectAgain();
    EXPECT_TRUE(Departments::swapSiblings(*other, parent, a, b));
    EXPECT_EQ(childrenOf(parent), u"乙,甲,丙"_s);
    // 乙 down past 丙 here: 乙 and 丙 exchange their places, 甲 keeps its own.
    EXPECT_TRUE(Departments::swapSiblings(db(), parent, b, c));
    EXPECT_EQ(childrenOf(parent), u"丙,甲,乙"_s);
    EXPECT_EQ(column(a, "顺序号"), u"2"_s);

    // A sibling moved away meanwhile is no longer swapped with.
    other->exec(u"update [部门设置] set [父号]=? where [ID]=?"_s, {root, c});
    EXPECT_FALSE(Departments::swapSiblings(db(), parent, a, c));
    EXPECT_EQ(childrenOf(parent), u"甲,乙"_s);
    EXPECT_EQ(column(c, "顺序号"), u"1"_s);
}

// Another workstation adds a 销售部 under 总公司 and commits only once this
// workstation's add of the same name has begun: the add waits for it, finds
// the name and refuses it, so no two siblings share a path.
TEST_P(DepartmentChanges, ANameAddedMeanwhileOnAnotherWorkstationIsRefused)
{
    const TestDatabase &test = testDb();
    std::promise<void> added;
    QString failure;
    std::thread other([&] {
        try {
            auto db2 = test.connectAgain();
            Transaction tx(*db2);
            Departments::add(*db2, root, {.headcount = u"0"_s, .name = u"销售部"_s});
            added.set_value();
            waitForLockWaiter(*db2);
            tx.commit();
        } catch (const DbError &error) {
            failure = error.message();
            added.set_value();
        }
    });
    added.get_future().wait();
    try {
        Departments::add(db(), root, {.headcount = u"0"_s, .name = u"销售部"_s});
        ADD_FAILURE() << "the name was taken";
    } catch (const TextRefused &e) {
        EXPECT_EQ(e.message(), u"同一上级部门下已经有部门“销售部”，部门名称不能重复！"_s);
    }
    other.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(childrenOf(root), u"销售部"_s);
}

TEST_P(DepartmentChanges, TextsTheTableCannotHoldAreRefusedBeforeAnySqlRuns)
{
    const int id = insertDepartment(db(), root, u"生产部"_s, 1);
    const Departments::Fields fine{.headcount = u"0"_s, .name = u"新部"_s,
                                   .number = u"A01"_s, .function = u"生产"_s};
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
        {"half a character in the name", &Departments::Fields::name, u"生产"_s + QChar(0xDC00),
         "【部门名称】含有不完整的字符，不能保存！"},
        {"a NUL in the function", &Departments::Fields::function, u"生产"_s + QChar(0),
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
        EXPECT_EQ(column(id, "分类名称"), u"生产部"_s);
        EXPECT_EQ(column(id, "部门编号"), u"<null>"_s);
    }
    // Exactly the length, in characters outside the BMP, and a long function.
    Departments::Fields full = fine;
    full.name = QString::fromUcs4(U"\U00020000").repeated(50);
    full.function = QString(5000, QChar(0x8BF4));
    Departments::modify(db(), id, full);
    EXPECT_EQ(column(id, "分类名称"), full.name);
    EXPECT_EQ(column(id, "大类"), full.function);
}

TEST_P(DepartmentChanges, ANameHoldingThePathSeparatorIsNeitherAddedNorGivenByARename)
{
    // 总公司\销售部\一组 is a real department with an employee: a 销售部\一组
    // directly under 总公司 would have his path.
    const int sales = insertDepartment(db(), root, u"销售部"_s, 1);
    const int group = insertDepartment(db(), sales, u"一组"_s, 1);
    const int other = insertDepartment(db(), root, u"市场部"_s, 2);
    db().exec(u"insert into [人事档案] ([编号],[所属部门]) values ('1001',?)"_s, {u"总公司\\销售部\\一组"_s});
    const QString before = childrenOf(root);
    const QString refusal = departmentNameRefusal(u"\\"_s);

    const struct {
        const char *what;
        std::function<void(const Departments::Fields &)> change;
    } ways[] = {
        {"added under the root", [&](const Departments::Fields &f) { Departments::add(db(), root, f); }},
        {"added as a top department", [&](const Departments::Fields &f) { Departments::add(db(), 0, f); }},
        {"a rename", [&](const Departments::Fields &f) { Departments::modify(db(), other, f); }},
    };
    for (const auto &way : ways) {
        for (const char *name : {"销售部\\一组", "\\", "一组\\", "\\一组"}) {
            SCOPED_TRACE(std::string(way.what) + " " + name);
            try {
                way.change({.headcount = u"0"_s, .name = QString::fromUtf8(name), .number = u"X1"_s});
                ADD_FAILURE() << "stored";
            } catch (const TextRefused &e) {
                EXPECT_EQ(e.message(), refusal);
                EXPECT_EQ(e.field(), u"部门名称"_s);
            }
            EXPECT_EQ(departmentCount(), 4);
            EXPECT_EQ(childrenOf(root), before);
            EXPECT_EQ(column(other, "部门编号"), u"<null>"_s);
        }
    }
    EXPECT_EQ(column(group, "分类名称"), u"一组"_s);

    // Other marks are names like any.
    Departments::modify(db(), other, {.headcount = u"0"_s, .name = u"市场/公关部"_s});
    const int added = Departments::add(db(), root, {.headcount = u"0"_s, .name = u"销售部-一组"_s});
    EXPECT_EQ(column(other, "分类名称"), u"市场/公关部"_s);
    EXPECT_EQ(column(added, "父号"), QString::number(root));
    EXPECT_EQ(childrenOf(root), u"销售部(一组),市场/公关部,销售部-一组"_s);
}

// Two siblings of one name would share one path: a name taken under the
// same parent is refused, adding or renaming; under another parent, or the
// department's own name kept, it is fine.
TEST_P(DepartmentChanges, ANameASiblingBearsIsRefused)
{
    const int sales = insertDepartment(db(), root, u"销售部"_s, 1);
    const int market = insertDepartment(db(), root, u"市场部"_s, 2);
    const QString before = childrenOf(root);
    const struct {
        const char *what;
        std::function<void()> change;
    } ways[] = {
        {"added", [&] { Departments::add(db(), root, {.headcount = u"0"_s, .name = u"销售部"_s}); }},
        {"a rename", [&] { Departments::modify(db(), market, {.headcount = u"0"_s, .name = u"销售部"_s}); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        try {
            way.change();
            ADD_FAILURE() << "stored";
        } catch (const TextRefused &e) {
            EXPECT_EQ(e.message(), u"同一上级部门下已经有部门“销售部”，部门名称不能重复！"_s);
            EXPECT_EQ(e.field(), u"部门名称"_s);
        }
        EXPECT_EQ(childrenOf(root), before);
    }
    Departments::modify(db(), sales, {.headcount = u"5"_s, .name = u"销售部"_s});
    const int below = Departments::add(db(), market, {.headcount = u"0"_s, .name = u"销售部"_s});
    EXPECT_EQ(column(sales, "分类号"), u"5"_s);
    EXPECT_EQ(column(below, "父号"), QString::number(market));
}

// 总公司\生产部 with 一车间 (甲班 (一组), 乙班) and 二车间 below it, and
// 总公司\销售部: eight rows.
class SubtreeDelete : public DepartmentChanges {
protected:
    void prepare() override
    {
        DepartmentChanges::prepare();
        production = insertDepartment(db(), root, u"生产部"_s, 1);
        sales = insertDepartment(db(), root, u"销售部"_s, 2);
        workshop = insertDepartment(db(), production, u"一车间"_s, 1);
        shiftA = insertDepartment(db(), workshop, u"甲班"_s, 1);
        group = insertDepartment(db(), shiftA, u"一组"_s, 1);
        shiftB = insertDepartment(db(), workshop, u"乙班"_s, 2);
        workshop2 = insertDepartment(db(), production, u"二车间"_s, 2);
        db().exec(u"insert into [人事档案] ([编号],[所属部门]) values ('1001',?)"_s,
                  {u"总公司\\生产部\\一车间\\甲班"_s});
        db().exec(u"insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,?,?,?)"_s,
                  {workshop, u"总公司\\生产部\\一车间"_s, u"经理"_s, 1});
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
    EXPECT_EQ(childrenOf(root), u"销售部"_s);
    EXPECT_EQ(db().scalar(u"select [所属部门] from [人事档案] where [编号]='1001'"_s).toString(),
              u"总公司\\生产部\\一车间\\甲班"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [部门编制] where [bmid]=?"_s, {workshop}).toInt(), 1);
}

TEST_P(SubtreeDelete, ARefusalPartWayKeepsEveryRow)
{
    // 一车间 goes after 二车间, 乙班, 一组 and 甲班.
    DbRefusal refusal(db(), u"部门设置"_s, u"delete"_s, u"old.\"分类名称\" = '一车间'"_s,
                      u"车间不能删除"_s);
    try {
        Departments::removeSubtree(db(), production);
        FAIL() << "the delete was refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"车间不能删除"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(departmentCount(), 8);
    EXPECT_EQ(childrenOf(root), u"生产部(一车间(甲班(一组),乙班),二车间),销售部"_s);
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
        const QStringList names = {u"甲"_s, u"乙"_s, u"丙"_s};
        for (int i = 0; i < 3; ++i)
            insertDepartment(db(), parent, names.at(i), c.orders.at(i));
        QList<int> shown;
        for (const TreeNode &n : DepartmentTable(db()).subtree(parent))
            shown << n.id;
        EXPECT_TRUE(Departments::swapSiblings(db(), parent, shown.at(c.moved), shown.at(c.moved + c.step)));
        EXPECT_EQ(childrenOf(parent), QString::fromUtf8(c.after));
    }
}

// Another workstation changes the same part of the department tree right
// before this one writes what it decided: it waits for this change and then
// decides on the tree as this one left it. Two new siblings take two places,
// two swaps leave every sibling a place of its own, and of two moves of each
// department under the other only the first is made.
TEST_P(DepartmentChanges, TwoWorkstationsChangingTheTreeAtOnceDecideOneAfterTheOther)
{
    const int top = insertDepartment(db(), root, u"上级"_s, 9);
    const QStringList names = {u"甲"_s, u"乙"_s, u"丙"_s};
    QList<int> shown;
    for (int i = 0; i < 3; ++i)
        shown << insertDepartment(db(), top, names.at(i), i + 1);
    const auto places = [&] {
        QList<int> out;
        for (const int id : shown)
            out << column(id, "顺序号").toInt();
        std::sort(out.begin(), out.end());
        return out;
    };
    std::optional<MoveOutcome> theirMove;
    const struct {
        const char *what;
        std::function<void(Db &)> theirs;
        std::function<void()> ours;
        std::function<void()> check;
    } cases[] = {
        {"two new siblings",
         [&](Db &other) { Departments::add(other, top, {.headcount = u"0"_s, .name = u"二部"_s}); },
         [&] { Departments::add(db(), top, {.headcount = u"0"_s, .name = u"一部"_s}); },
         [&] {
             EXPECT_EQ(childrenOf(top), u"甲,乙,丙,一部,二部"_s);
             EXPECT_EQ(db().scalar(u"select count(distinct [顺序号]) from [部门设置] where [父号]=?"_s, {top}).toInt(), 5);
         }},
        {"two swaps",
         [&](Db &other) { Departments::swapSiblings(other, top, shown.at(1), shown.at(2)); },
         [&] { Departments::swapSiblings(db(), top, shown.at(0), shown.at(1)); },
         [&] {
             // Ours (甲 with 乙) first, then theirs exchanges the places 乙 and 丙
             // hold once ours is stored, each on a place of its own.
             EXPECT_EQ(places(), (QList<int>{1, 2, 3}));
             EXPECT_EQ(childrenOf(top), u"丙,甲,乙,一部,二部"_s);
         }},
        {"each under the other",
         [&](Db &other) { theirMove = moveDepartment(other, shown.at(1), shown.at(0)); },
         [&] { EXPECT_EQ(moveDepartment(db(), shown.at(0), shown.at(1)), MoveOutcome::Moved); },
         [&] {
             EXPECT_EQ(theirMove, MoveOutcome::IntoOwnSubtree);
             EXPECT_EQ(column(shown.at(0), "父号"), QString::number(shown.at(1)));
             EXPECT_EQ(column(shown.at(1), "父号"), QString::number(top));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), c.theirs);
            c.ours();
            ASSERT_TRUE(meanwhile.reached());
            EXPECT_TRUE(meanwhile.waited());
            EXPECT_EQ(meanwhile.join(), std::nullopt);
        }
        c.check();
    }
}

// A department added under a parent another workstation deletes: deleted
// before the add holds the tree, the add is refused and nothing inserted;
// deleted right as the add writes, the delete waits for it and takes the new
// department along with its subtree. No department is left without its parent.
TEST_P(DepartmentChanges, NoDepartmentIsAddedUnderAParentDeletedMeanwhile)
{
    const auto orphans = [&] {
        return db().scalar(u"select count(*) from [部门设置] d where d.[父号]<>0 and not exists "
                             "(select 1 from [部门设置] p where p.[ID]=d.[父号])"_s)
            .toInt();
    };
    const int before = departmentCount();
    const int gone = insertDepartment(db(), root, u"撤销部"_s, 5);
    testDb().connectAgain()->exec(u"delete from [部门设置] where [ID]=?"_s, {gone});
    try {
        Departments::add(db(), gone, {.headcount = u"0"_s, .name = u"一组"_s});
        ADD_FAILURE() << "a department was added under one deleted";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), Departments::kParentGone);
    }
    EXPECT_EQ(departmentCount(), before);

    const int going = insertDepartment(db(), root, u"撤销部"_s, 5);
    {
        OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(),
                                     [&](Db &other) { Departments::removeSubtree(other, going); });
        Departments::add(db(), going, {.headcount = u"0"_s, .name = u"一组"_s});
        ASSERT_TRUE(meanwhile.reached());
        EXPECT_TRUE(meanwhile.waited());
        EXPECT_EQ(meanwhile.join(), std::nullopt);
    }
    EXPECT_EQ(departmentCount(), before);
    EXPECT_EQ(orphans(), 0);
}

TEST_P(DepartmentChanges, CardOfADepartment)
{
    const int id = insertDepartment(db(), root, u"生产部"_s, 1);
    db().exec(u"update [部门设置] set [分类号]='12',[大类]=?,[部门编号]='P-01' where [ID]=?"_s,
              {u"生产\n装配"_s, id});
    // The sub-departments in [ID] order, not in the tree's.
    insertDepartment(db(), id, u"二车间"_s, 2);
    insertDepartment(db(), id, u"一车间"_s, 1);
    const std::pair<const char *, QVariant> posts[] = {{"主任", 1}, {"工人", 30}, {"文员", QVariant()}};
    for (const auto &[post, count] : posts)
        db().exec(u"insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,'总公司\\生产部',?,?)"_s,
                  {id, QString::fromUtf8(post), count});
    db().exec(u"insert into [部门编制] ([bmid],[岗位名称],[编制人数]) values (?,'别处',5)"_s, {root});

    const Departments::Card card = Departments::readCard(db(), id);
    EXPECT_EQ(card.headcount, u"12"_s);
    EXPECT_EQ(card.number, u"P-01"_s);
    EXPECT_EQ(card.function, u"生产\n装配"_s);
    EXPECT_EQ(card.posts, (QStringList{u"主任(1)"_s, u"工人(30)"_s, u"文员(0)"_s}));
    EXPECT_EQ(card.children, (QStringList{u"二车间"_s, u"一车间"_s}));

    const Departments::Card missing = Departments::readCard(db(), id + 100);
    EXPECT_EQ(missing.headcount, u"0"_s);
    EXPECT_TRUE(missing.number.isEmpty() && missing.function.isEmpty() && missing.posts.isEmpty());

    EXPECT_TRUE(Departments::isTopLevel(db(), root));
    EXPECT_FALSE(Departments::isTopLevel(db(), id));
    EXPECT_FALSE(Departments::isTopLevel(db(), id + 100));
}

KORVAN_ENGINES(DepartmentChanges);
KORVAN_ENGINES(SubtreeDelete);

} // namespace
