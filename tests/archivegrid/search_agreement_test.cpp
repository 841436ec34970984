// Every search of the program finds the same employees on both engines: the
// archive quick search, the simple find (archive and module lists), the
// employee picker, the query builders' rows and their condition grammar.
// Latin letters match whatever their case (O'Neil, o'neil, O'NEIL; number
// a0000; pinyin zs), and department paths count characters, so a department
// named with 𠀀 (U+20000) keeps its sub-departments.
//
// Each case runs the program's own SQL builder on one engine and lists the
// employee numbers found; the one table of expected numbers holds for both.
#include "archive/archivequery.h"
#include "frame/frame_fixture.h"
#include "frame/query/condition.h"
#include "frame/query/conditionlist.h"
#include "frame/query/easyfind.h"
#include "frame/query/fieldlists.h"
#include "frame/query/picklist.h"
#include "frame/records/recordactions.h"
#include "frame/records/recordmodule.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kSales = u"总公司\\销售部"_s;
const QString kWide = u"总公司\\\U00020000部"_s;

class SearchAgreement : public DataModuleTest {
protected:
    void prepare() override
    {
        struct Person {
            const char *number;
            const char *name;
            const char *pinyin;
            const char *department;
        };
        const Person people[] = {
            {"A00001", "张三", "ZS", "总公司\\销售部"},
            {"A00002", "李四", "LS", "总公司\\销售部\\一组"},
            {"A00003", "O'Neil", "ONeil", "总公司\\销售部"},
            {"A00004", "Neil Young", "NeilYoung", "总公司\\销售部"},
            {"A00005", "张珊珊", "ZSS", "总公司\\销售部二"}, // the sibling: outside the scope
            {"B00006", "o'neil", "oneil", "总公司\\生产部"},  // outside the scope
            {"W00001", "王一", "WY", "总公司\\\U00020000部"},
            {"W00002", "王二", "WE", "总公司\\\U00020000部\\一组"},
            {"W00003", "王三", "WS", "总公司\\\U00020000部二"},
        };
        for (const Person &p : people) {
            const QVariantList values{QString::fromUtf8(p.number), QString::fromUtf8(p.name), QString::fromUtf8(p.pinyin),
                                      QString::fromUtf8(p.department)};
            db().exec(u"insert into [人事档案] ([编号],[姓名],[拼音],[所属部门]) values (?,?,?,?)"_s, values);
            db().exec(u"insert into [培训管理] ([员工编号],[员工姓名],[所属部门]) values (?,?,?)"_s,
                      {values.at(0), values.at(1), values.at(3)});
        }
        dm.op.oprName = u"admin"_s;
    }

public:
    // The numbers in `column` of the rows a statement finds, sorted.
    QStringList numbers(const QString &sql, const QVariantList &binds = {}, const QString &column = u"编号"_s)
    {
        const Rows rows = db().query(sql, binds);
        QStringList out;
        for (qsizetype r = 0; r < rows.size(); ++r)
            out.append(rows.value(r, column).toString());
        out.sort();
        return out;
    }
    QStringList numbers(const ArchiveQuery::Statement &s) { return numbers(s.sql, s.binds); }

    QStringList picker(const QString &scope, const QString &text)
    {
        dm.op.depRight = scope;
        EmployeePicks picks(dm);
        picks.search(text);
        QStringList out;
        for (int r = 0; r < picks.found().recordCount(); ++r)
            out.append(picks.found().valueAt(r, u"编号"_s).toString());
        out.sort();
        return out;
    }

    // The archive builder's where clause of condition rows, as the window
    // makes it: the rows joined into the condition text, read by the grammar
    // and scoped.
    QStringList builderRows(const QString &scope, const QList<CondInput> &inputs)
    {
        ConditionList list;
        for (const CondInput &in : inputs)
            EXPECT_FALSE(list.add(FieldKind::Text, in).has_value()) << in.fieldText.toStdString();
        return memo(scope, list.text());
    }
    QStringList memo(const QString &scope, const QString &condition)
    {
        const QString where = cond::scopedWhere(condition, scope, cond::conditionOptions(archiveColumns(db())));
        return numbers(u"select * from [人事档案] "_s + where);
    }

    static RecordModule training()
    {
        RecordModule m;
        m.table = u"培训管理"_s;
        return m;
    }
};

CondInput row(const char *field, const QString &op, const QString &value)
{
    return CondInput{QString::fromUtf8(field), QString::fromUtf8(field), op, value, {}, cond::kAnd};
}

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out.append(QString::fromUtf8(i));
    return out;
}

TEST_P(SearchAgreement, EverySearchFindsTheSameEmployeesOnBothEngines)
{
    using Self = SearchAgreement;
    struct Case {
        const char *search;
        std::function<QStringList(Self &)> run;
        QStringList want;
    };
    const QString name = u"姓名"_s;
    const QString number = u"编号"_s;
    const QList<Case> cases = {
        // The archive quick search: number (0), name (1), pinyin (2), fuzzy or exact.
        {"quick name o'neil", [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 1, true, u"o'neil"_s)); },
         list({"A00003"})},
        {"quick name O'NEIL", [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 1, true, u"O'NEIL"_s)); },
         list({"A00003"})},
        {"quick name neil", [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 1, true, u"neil"_s)); },
         list({"A00003", "A00004"})},
        {"quick name exactly O'Neil",
         [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 1, false, u"O'Neil"_s)); }, list({"A00003"})},
        {"quick number a0000", [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 0, true, u"a0000"_s)); },
         list({"A00001", "A00002", "A00003", "A00004"})},
        // Equality stays exact on both.
        {"quick number exactly a00003",
         [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 0, false, u"a00003"_s)); }, {}},
        {"quick pinyin ZS", [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 2, true, u"ZS"_s)); },
         list({"A00001"})},
        {"quick pinyin zs", [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 2, true, u"zs"_s)); },
         list({"A00001"})},
        {"quick pinyin exactly zs",
         [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kSales, 2, false, u"zs"_s)); }, list({"A00001"})},
        {"quick pinyin w in 𠀀部",
         [](Self &t) { return t.numbers(ArchiveQuery::quickSearch(kWide, 2, true, u"w"_s)); },
         list({"W00001", "W00002"})},

        // The simple find over the archive and over a module's list.
        {"archive find name o'neil", [&](Self &t) { return t.numbers(ArchiveQuery::easyFind(kSales, name, u"o'neil"_s)); },
         list({"A00003"})},
        {"archive find number A00003",
         [&](Self &t) { return t.numbers(ArchiveQuery::easyFind(kSales, number, u"A00003"_s)); }, list({"A00003"})},
        {"easy query archive O'NEIL",
         [&](Self &t) {
             return t.numbers(easyQuerySql(u"人事档案"_s, kSales, name, u"O'NEIL"_s, EasyColumns::Archive));
         },
         list({"A00003"})},
        {"easy query module o'neil",
         [&](Self &t) {
             return t.numbers(easyQuerySql(u"培训管理"_s, kSales, name, u"o'neil"_s, EasyColumns::Module), {},
                              u"员工编号"_s);
         },
         list({"A00003"})},
        {"module list find O'NEIL",
         [&](Self &t) {
             return t.numbers(RecordActions::easyFindList(training(), kSales, name, u"O'NEIL"_s), {}, u"员工编号"_s);
         },
         list({"A00003"})},
        {"module list find neil",
         [&](Self &t) { return t.numbers(RecordActions::easyFindList(training(), kSales, name, u"neil"_s), {}, u"员工编号"_s); },
         list({"A00003", "A00004"})},

        // The employee picker: the number first, then the name.
        {"picker o'neil", [](Self &t) { return t.picker(kSales, u"o'neil"_s); }, list({"A00003"})},
        {"picker NEIL", [](Self &t) { return t.picker(kSales, u"NEIL"_s); }, list({"A00003", "A00004"})},
        {"picker a0000", [](Self &t) { return t.picker(kSales, u"a0000"_s); },
         list({"A00001", "A00002", "A00003", "A00004"})},
        {"picker in 𠀀部", [](Self &t) { return t.picker(kWide, u"w0000"_s); }, list({"W00001", "W00002"})},

        // The query builder's rows and its condition text.
        {"row 姓名 模糊匹配 NEIL", [](Self &t) { return t.builderRows(kSales, {row("姓名", cond::kLike, u"NEIL"_s)}); },
         list({"A00003", "A00004"})},
        {"rows 姓名 模糊匹配 o'neil and the department",
         [](Self &t) {
             return t.builderRows(u"总公司"_s, {row("姓名", cond::kLike, u"o'neil"_s),
                                                          row("所属部门", u"="_s, kSales)});
         },
         list({"A00003"})},
        {"row 所属部门 = 总公司\\𠀀部",
         [](Self &t) { return t.builderRows(u"总公司"_s, {row("所属部门", u"="_s, kWide)}); },
         list({"W00001", "W00002"})},
        {"row 所属部门 = 总公司\\𠀀部 within that scope",
         [](Self &t) { return t.builderRows(kWide, {row("所属部门", u"="_s, kWide)}); }, list({"W00001", "W00002"})},
        {"row 所属部门 <> 总公司\\𠀀部\\一组 within 总公司\\𠀀部",
         [](Self &t) {
             return t.builderRows(kWide, {row("所属部门", u"<>"_s, kWide + u"\\一组"_s)});
         },
         list({"W00001"})},
        {"memo 姓名 like '%neil%'", [](Self &t) { return t.memo(kSales, u"姓名 like '%neil%'"_s); },
         list({"A00003", "A00004"})},
        {"memo 姓名 like 'O''N%' or 拼音 like 'z%'",
         [](Self &t) { return t.memo(u"总公司"_s, u"姓名 like 'O''N%' or 拼音 like 'z%'"_s); },
         list({"A00001", "A00003", "A00005", "B00006"})},
        {"memo 姓名 not like '%NEIL%'",
         [](Self &t) { return t.memo(kSales, u"姓名 not like '%NEIL%'"_s); }, list({"A00001", "A00002"})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.run(*this), c.want) << c.search;
}

KORVAN_ENGINES(SearchAgreement);

} // namespace
