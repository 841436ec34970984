/*
 * Describes the twelve employee-linked tables as fixed data and builds the SQL and starting values
 * their pages work with. A caller gets a Page from pages(), by tab title or by table name, and
 * passes it on: showsRows checks its rights, and newRowValues uses its table and affairs flag to
 * choose the columns of a new row. The query builders take a plain table name and return text
 * without running it. The page list is the only lasting state here and does not change once built.
 */
#include "subrecords.h"

#include "frame/scope.h"

using namespace Qt::StringLiterals;


namespace SubRecords {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

using O = OperatorState;

Page page(const char *title, const char *table, const char *window, const char *addCaption, const char *editCaption,
          bool affairs, ModuleRights rights)
{
    return Page{.title = u8(title),
                .table = u8(table),
                .window = u8(window),
                .addCaption = u8(addCaption),
                .editCaption = u8(editCaption),
                .affairs = affairs,
                .rights = rights};
}

// The personal history is the archive's own: managed with 人事管理, read with 人事查询.
const ModuleRights kArchiveRights{&O::rightRsMan, &O::rightRsFind};

} // namespace

const QList<Page> &pages()
{
    // Built on the first call and kept for the rest of the run, so references and pointers to its
    // entries stay valid. Title and table are separate keys: the tab 调动记录 shows the table 员工调动,
    // and 证照资料 shows 证照管理. The first five pages have affairs off, the last seven have it on. 职称评定
    // names a single right, with nullptr in the second place.
    static const QList<Page> all = {
        page("社会关系", "社会关系", "TfrmShgx", "添加社会关系", "修改社会关系", false, kArchiveRights),
        page("工作经历", "工作经历", "TfrmGzJl", "添加工作经历", "修改工作经历", false, kArchiveRights),
        page("学习经历", "学习经历", "TfrmXxjl", "添加学习经历", "修改学习经历", false, kArchiveRights),
        page("奖励处分", "奖励处分", "TfrmJlcf", "添加奖励处分", "修改奖励处分", false, kArchiveRights),
        page("职称评定", "职称评定", "TfrmZcpd", "添加职称评定", "修改信息", false, {&O::rightZcpd, nullptr}),
        page("证照资料", "证照管理", "TfrmZhengZhao", "添加证照", "修改证照资料", true, {&O::rightZzMan, &O::rightZzFind}),
        page("调动记录", "员工调动", "TfrmDiaoDong", "添加员工调动", "修改员工调动", true, {&O::rightDdMan, &O::rightDdFind}),
        page("合同信息", "合同管理", "TfrmHeTong", "新签合同", "修改合同", true, {&O::rightHtMan, &O::rightHtFind}),
        page("保险记录", "保险管理", "TfrmBaoXian", "添加保险", "修改保险资料", true, {&O::rightBxMan, &O::rightBxFind}),
        page("培训记录", "培训管理", "TfrmPeiXun", "添加单个人员培训", "修改单个人员培训", true,
             {&O::rightPxMan, &O::rightPxFind}),
        page("奖惩记录", "奖惩管理", "TfrmJiangCheng", "添加奖惩", "修改奖惩", true, {&O::rightJcMan, &O::rightJcFind}),
        page("考核记录", "考核管理", "TfrmKaohe", "添加考核", "修改考核", true, {&O::rightKhMan, &O::rightKhFind}),
    };
    return all;
}

const Page *pageOfTable(const QString &table)
{
    // The loop variable must stay a reference: the address returned is that of the entry in the
    // static list, while a copy would be gone on return.
    for (const Page &p : pages()) {
        if (p.table == table)
            return &p;
    }
    return nullptr;
}

const Page *pageTitled(const QString &title)
{
    for (const Page &p : pages()) {
        if (p.title == title)
            return &p;
    }
    return nullptr;
}

bool showsRows(const OperatorState &op, const Page &page)
{
    return holdsEither(op, page.rights);
}

FieldValues pageDefaults(const QString &table, const QDate &today, const QVariant &baseSalary,
                         const StartingValuesByTable &starting)
{
    FieldValues values;
    // The old base pay goes in before the module's own values, so it keeps its place even when the
    // table has no starting values.
    if (table == u8("员工调动"))
        values.append({u8("原基本工资"), baseSalary});
    if (const auto module = starting.constFind(table); module != starting.constEnd())
        values += (*module)(today);
    return values;
}

FieldValues newRowValues(const Page &page, const Identity &who, const QDate &today, const QVariant &baseSalary,
                         const StartingValuesByTable &starting)
{
    const bool transfer = page.table == u8("员工调动");
    FieldValues values = {{u8("员工编号"), who.number}, {u8("员工姓名"), who.name}};
    values.append(std::pair<QString, QVariant>(transfer ? u8("原部门") : u8("所属部门"), who.department));
    // The transfer test must come before the affairs test, because 员工调动 has affairs set too and
    // would otherwise get the five job columns. Before the defaults, a contract row has 3 + 5 = 8
    // values, a transfer 3 + 1 = 4 and a 学习经历 row just 3.
    if (transfer) {
        values.append(std::pair<QString, QVariant>(u8("原职务"), who.duty));
    } else if (page.affairs) {
        values += FieldValues{{u8("职务"), who.duty},
                              {u8("职称"), who.rank},
                              {u8("工种"), who.trade},
                              {u8("等级"), who.level},
                              {u8("身份证号"), who.idNumber}};
    }
    values += pageDefaults(page.table, today, baseSalary, starting);
    return values;
}

QString employeeRowsSql(const QString &table, const QString &scope)
{
    // An employee of the archive is within the scope by his department there;
    // rows of a number the archive does not hold, by their own.
    // No alias: the rows are written back to the table the statement names.
    const QString own = u"[%1]"_s.arg(table);
    // The two arms exclude each other. If the archive now has the employee in department B, an old
    // row that still says A is judged by B; the row's own department counts only when the archive
    // lacks the number. The three texts go into one arg call because it replaces all places in a
    // single pass: with chained calls, a %2 or %3 inside a scope text would be taken for a place
    // to fill.
    return u"select * from %1 where [员工编号]=? and (exists (select 1 from [人事档案] a "
           "where a.[编号]=%1.[员工编号] and %2) or (not exists (select 1 from [人事档案] a "
           "where a.[编号]=%1.[员工编号]) and %3))"_s.arg(own, scopeCondition(scope, u"a.[所属部门]"_s),
                                                       scopeCondition(scope, own + u".[所属部门]"_s));
}

QString emptyListSql(const QString &table)
{
    return u"select * from [%1] where [员工编号]='0'"_s.arg(table);
}

QString noRowsSql(const QString &table)
{
    // Not a key value that could match: an employee numbered '0' has rows too.
    return u"select * from [%1] where 1=0"_s.arg(table);
}

QString rowByKeySql(const QString &table, qint64 key)
{
    // The key is an integer, so it can stand in the text without quotes or binding.
    return u"select * from [%1] where [编号]=%2"_s.arg(table).arg(key);
}

} // namespace SubRecords
