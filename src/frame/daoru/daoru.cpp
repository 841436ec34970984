#include "daoru.h"

#include "frame/deppath.h"
#include "importsheet.h"

#include "frame/deptree.h"
#include "frame/rowidentity.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/text/datetext.h"
#include "platform/text/storabletext.h"
#include "platform/workbook/workbookreader.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace DaoRu {

namespace {

const QString kDepartment = u"所属部门"_s;
const QString kMonth = u"所属月份"_s;
const QString kSet = u"工资帐套"_s;

QList<Column> plain(std::initializer_list<const char *> names)
{
    QList<Column> out;
    for (const char *n : names) {
        const QString name = QString::fromUtf8(n);
        out.append({name, name});
    }
    return out;
}

// The first header equal to `title` (1-based), 0 when there is none.
int headerColumn(const QStringList &headers, const QString &title)
{
    if (title.isEmpty())
        return 0;
    const qsizetype at = headers.indexOf(title);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

// A column of the workbook that feeds a column of the table, and the title
// the operator knows that column by.
struct Feed {
    QString name;
    int column; // 1-based workbook column
    QString title;
};

// A refusal of the record set names the column ("【考勤3】必须输入数字！"):
// the operator is told the title he knows it by ("【迟到】…").
QString namedByTitle(const QString &message, const QList<Feed> &feeds, int column)
{
    for (const Feed &f : feeds) {
        const QString named = u"【"_s + f.name + u"】"_s;
        if (f.column == column && f.title != f.name && message.startsWith(named))
            return u"【"_s + f.title + u"】"_s + message.mid(named.size());
    }
    return message;
}

// Writes one workbook row into the pending row of `rs`.
class RowWriter {
public:
    RowWriter(const Target &target, const WorkbookReader &book, QList<Feed> feeds, QString root)
        : m_target(target), m_book(book), m_feeds(std::move(feeds)), m_root(std::move(root))
    {
        for (const Feed &f : m_feeds) {
            m_hasMonth = m_hasMonth || f.name == kMonth;
            m_hasSet = m_hasSet || f.name == kSet;
        }
    }

    // Appends and fills row `r`; `column` follows the workbook column being
    // examined. With `checkEach` every value is checked as it is set, so a
    // refused value fails at its own cell.
    void fill(RecordSet &rs, int r, int *column, bool checkEach) const
    {
        rs.append();
        for (const Feed &f : m_feeds) {
            *column = f.column;
            const QString value = valueOf(f.name, m_book.cell(r, f.column).trimmed());
            // An empty cell leaves the column to the table's default.
            if (value.isEmpty())
                continue;
            if (!rs.hasField(f.name))
                throw DbError(QString(), u"数据表【%1】中没有【%2】列！"_s.arg(m_target.table(), f.name));
            rs.setValue(f.name, importedValue(rs, f.name, value, m_book.date1904()));
            if (checkEach)
                rs.checkPendingRow();
        }
        if (m_target.kind == Kind::Archive)
            return;
        if (!m_hasMonth)
            rs.setValue(kMonth, m_target.month);
        if (m_target.kind == Kind::Salary && !m_hasSet)
            rs.setValue(kSet, m_target.set);
    }

private:
    QString valueOf(const QString &name, const QString &cell) const
    {
        if (name == kDepartment)
            return departmentUnderRoot(m_root, cell);
        if (m_target.kind == Kind::Archive)
            return cell;
        if (name == kMonth) {
            if (cell.isEmpty())
                return m_target.month;
            const std::optional<QString> month = DateText::normaliseMonth(cell);
            if (!month)
                throw DbError(QString(), u"【所属月份】不是正确的月份（%1）！"_s.arg(quotedValue(cell)));
            if (*month != m_target.month)
                throw DbError(QString(), u"所属月份【%1】不是当前打开的月份【%2】！"_s.arg(quotedValue(cell), m_target.month));
            return *month;
        }
        if (name == kSet && m_target.kind == Kind::Salary) {
            if (cell.isEmpty())
                return m_target.set;
            if (cell != m_target.set)
                throw DbError(QString(), u"工资帐套【%1】不是当前打开的帐套【%2】！"_s.arg(quotedValue(cell), m_target.set));
        }
        return cell;
    }

    const Target &m_target;
    const WorkbookReader &m_book;
    QList<Feed> m_feeds;
    QString m_root;
    bool m_hasMonth = false;
    bool m_hasSet = false;
};

// A monthly sheet keeps one row per employee and month (and set): the
// refusal of the pending row when the month holds the employee already,
// from before or from the workbook row `earlierRow` (0: none); nothing when
// the row may be added.
std::optional<QString> secondMonthRow(Db &db, const Target &target, const RecordSet &rs, const QString &number,
                                      int earlierRow)
{
    const QString month = rs.value(kMonth).toString();
    const bool salary = target.kind == Kind::Salary;
    const QString what = salary ? u"工资"_s : u"考勤"_s;
    if (earlierRow > 0) {
        return u"员工【%1】在【%2】的%3记录已经在第%4行导入，不能重复导入！"_s.arg(quotedValue(number), month, what,
                                                                              QString::number(earlierRow));
    }
    QString sql = u"select count(*) from [%1] where [所属月份]=? and [员工编号]=?"_s.arg(target.table());
    QVariantList binds{month, number};
    if (salary) {
        sql += u" and [工资帐套]=?"_s;
        binds << rs.value(kSet);
    }
    if (db.scalar(sql, binds, u"look for the employee's row of the month"_s).toInt() > 0)
        return u"员工【%1】在【%2】的%3记录已经存在，不能重复导入！"_s.arg(quotedValue(number), month, what);
    return std::nullopt;
}

} // namespace

QString Target::table() const
{
    switch (kind) {
    case Kind::Attendance:
        return u"考勤管理"_s;
    case Kind::Salary:
        return u"工资管理"_s;
    case Kind::Archive:
        break;
    }
    return u"人事档案"_s;
}

std::optional<MonthTable> Target::months() const
{
    switch (kind) {
    case Kind::Attendance:
        return MonthTable(table());
    case Kind::Salary:
        return MonthTable(table(), kSet, set);
    case Kind::Archive:
        break;
    }
    return std::nullopt;
}

QString Target::lockedMessage() const
{
    return kind == Kind::Salary ? u"当前月份工资已经锁定！"_s : u"当前考勤月份已经锁定！"_s;
}

QList<Column> columns(Db &db, const Target &target)
{
    QList<Column> out;
    if (target.kind == Kind::Archive) {
        const Rows rows = db.queryLocked(u"select [标题名],[列名] from [人事档案界面] order by [编号]"_s, {},
                                         u"read the archive's columns"_s, Db::RowLock::Share);
        for (qsizetype r = 0; r < rows.size(); ++r)
            out.append({rows.value(r, u"标题名"_s).toString(), rows.value(r, u"列名"_s).toString()});
        return out;
    }
    if (target.kind == Kind::Attendance) {
        out = plain({"所属月份", "员工编号", "员工姓名", "所属部门"});
        const Rows rows = db.queryLocked(u"select [序号],[考勤项目] from [考勤项目] order by [序号]"_s, {},
                                         u"read the attendance items"_s, Db::RowLock::Share);
        for (qsizetype r = 0; r < rows.size(); ++r)
            out.append({rows.value(r, u"考勤项目"_s).toString(),
                        u"考勤"_s + QString::number(rows.value(r, u"序号"_s).toInt())});
        out += plain({"职称", "职务", "工种", "等级", "身份证号"});
        return out;
    }
    out = plain({"工资帐套", "所属月份", "员工编号", "员工姓名", "所属部门"});
    const Rows rows = db.queryLocked(
        u"select [序号],[工资项目] from [工资帐套项目] where [工资帐套]=? order by [序号]"_s, {target.set},
        u"read the salary items"_s, Db::RowLock::Share);
    for (qsizetype r = 0; r < rows.size(); ++r)
        out.append({rows.value(r, u"工资项目"_s).toString(),
                    u"工资"_s + QString::number(rows.value(r, u"序号"_s).toInt())});
    out += plain({"职称", "职务", "工种", "等级", "身份证号", "银行账号"});
    return out;
}

QString departmentHeader(Db &db, const Target &target)
{
    if (target.kind != Kind::Archive)
        return kDepartment;
    const Rows rows = db.query(u"select [标题名] from [人事档案界面] where [列名]=? order by [编号]"_s,
                               {kDepartment}, u"read the department's title"_s);
    const QString title = rows.isEmpty() ? QString() : rows.value(0, u"标题名"_s).toString();
    return title.isEmpty() ? kDepartment : title;
}

QString Outcome::text() const
{
    switch (status) {
    case Status::Done:
        return u"导入全部数据成功！"_s + ImportSheet::leftOutNote(leftOut);
    case Status::NoDepartmentColumn:
        return u"Excel中未发现【所属部门】列，请更改Excel文件！"_s;
    case Status::MonthLocked:
        return message;
    case Status::RowFailed:
        break;
    }
    return ImportSheet::failureText({row, column, message});
}

Outcome importRows(Db &db, const Target &target, const QString &scope, const WorkbookReader &book,
                   const std::function<void(int)> &progress)
{
    Outcome outcome;
    QStringList headers;
    for (int c = 1; c <= book.columnCount(); ++c)
        headers.append(book.cell(1, c).trimmed());
    const QString departmentTitle = departmentHeader(db, target);
    const int departmentColumn = headerColumn(headers, departmentTitle);
    if (departmentColumn == 0) {
        outcome.status = Outcome::Status::NoDepartmentColumn;
        return outcome;
    }
    const auto failAt = [&outcome](const ImportSheet::Refusal &refusal) {
        outcome.status = Outcome::Status::RowFailed;
        outcome.row = refusal.row;
        outcome.column = refusal.column;
        outcome.message = refusal.message;
        return outcome;
    };

    // The headers are matched to the items as they stand inside the
    // import's transaction, held until it ends: a rename, a new 序号 or a
    // delete elsewhere never sends a column into another item's.
    Transaction tx(db);
    QList<Feed> feeds;
    int numberColumn = 0; // the employee number of a monthly sheet's row
    const QList<Column> importable = columns(db, target);
    for (const Column &c : importable) {
        const int at = headerColumn(headers, c.title);
        if (at > 0)
            feeds.append({c.name, at, c.title});
        if (at > 0 && target.kind != Kind::Archive && c.name == u"员工编号"_s)
            numberColumn = at;
    }
    // The columns every row must fill, by the titles the operator knows
    // them by, with their workbook columns (0: none).
    struct Required {
        QString name;
        QString title;
        int column;
    };
    QList<Required> required;
    for (const QString &name : requiredColumns(target.table())) {
        Required r{name, name, 0};
        for (const Column &c : importable) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0 && !c.title.isEmpty()) {
                r.title = c.title;
                r.column = headerColumn(headers, c.title);
                break;
            }
        }
        required.append(r);
    }
    const QString root = readRootDep(db);
    const RowWriter writer(target, book, feeds, root);

    // Rows blank under every imported header are no rows.
    QList<int> taken{departmentColumn};
    for (const Feed &f : std::as_const(feeds))
        taken.append(f.column);
    const QList<int> rows = ImportSheet::filledRows(book, taken);
    outcome.leftOut = ImportSheet::leftOutHeaders(book, taken);

    // The archive's rows take the departments their cells name, completed
    // under the root, each of which must exist and lie within the
    // operator's scope. A month sheet's row is about an employee of the
    // archive and is filed under his department there, read and held here
    // (ImportSheet::fileUnderEmployees); its cell may only repeat it.
    QList<ImportSheet::RowDepartment> departments;
    if (ImportSheet::filedUnderEmployees(target.table())) {
        const ImportSheet::EmployeeColumns employees{.number = numberColumn,
                                                     .numberTitle = u"员工编号"_s,
                                                     .department = departmentColumn,
                                                     .departmentTitle = departmentTitle};
        if (const auto refused = ImportSheet::fileUnderEmployees(db, book, rows, employees, root, scope, &departments))
            return failAt(*refused);
    } else {
        departments.reserve(rows.size());
        for (int r : rows) {
            const QString cell = book.cell(r, departmentColumn);
            departments.append({r, departmentColumn, departmentUnderRoot(root, cell.trimmed()), cell});
        }
        // Every department a cell names exists, as a typed one must; then
        // every row's department lies within the operator's scope, else
        // nothing is imported: the operator is told the first such row and
        // how many there are.
        if (const auto unknown = ImportSheet::unknownDepartment(db, departments, departmentTitle))
            return failAt(*unknown);
        if (const auto outside = ImportSheet::rowsOutsideScope(departments, scope))
            return failAt(*outside);
    }

    // The month's lock is read under the month, so a lock another workstation
    // sets meanwhile either waits for the import or refuses it.
    if (const std::optional<MonthTable> months = target.months()) {
        months->serialize(db, target.month);
        if (months->isLocked(db, target.month)) {
            outcome.status = Outcome::Status::MonthLocked;
            outcome.message = target.lockedMessage();
            return outcome;
        }
    }
    // The workbook row that brought each employee into the month.
    QHash<QString, int> monthRows;
    RecordSet rs(db);
    rs.open(target.kind == Kind::Archive
                ? u"select * from [人事档案] where [编号]='0'"_s
                : u"select * from [%1] where [编号]=0"_s.arg(target.table()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int r = rows.at(i);
        if (progress)
            progress(r);
        int column = 0;
        try {
            writer.fill(rs, r, &column, false);
            // The department the row was checked under is the one stored.
            rs.setValue(kDepartment, departments.at(i).path);
            for (const Required &req : std::as_const(required)) {
                if (rs.value(req.name).toString().trimmed().isEmpty()) {
                    outcome.status = Outcome::Status::RowFailed;
                    outcome.row = r;
                    outcome.column = req.column;
                    outcome.message = u"【%1】不能为空！"_s.arg(req.title);
                    rs.cancel();
                    return outcome; // the transaction undoes the rows written so far
                }
            }
            if (target.kind != Kind::Archive) {
                const QString number = rs.value(u"员工编号"_s).toString();
                if (!number.isEmpty()) {
                    // The employee's number is the cell to blame.
                    if (const auto twice = secondMonthRow(db, target, rs, number, monthRows.value(number))) {
                        rs.cancel();
                        return failAt({r, numberColumn, *twice}); // the transaction undoes the rows written so far
                    }
                    monthRows.insert(number, r);
                }
            }
            rs.post();
        } catch (const EngineError &e) {
            // The database itself refused the row: it is named, not a cell;
            // a failure that is not the row's names no row.
            const ImportSheet::Refusal failed = ImportSheet::writeFailure(e, r, rs);
            if (rs.isEditing())
                rs.cancel();
            return failAt(failed); // the transaction undoes the rows written so far
        } catch (const DbError &e) {
            outcome.status = Outcome::Status::RowFailed;
            outcome.row = r;
            outcome.message = e.message();
            // Fill the row again checking each value, to name the cell that
            // refused its value; a failure of the database itself keeps the
            // last column examined.
            if (rs.isEditing())
                rs.cancel();
            try {
                writer.fill(rs, r, &column, true);
            } catch (const DbError &refused) {
                outcome.message = refused.message();
            }
            outcome.column = column;
            outcome.message = namedByTitle(outcome.message, feeds, column);
            if (rs.isEditing())
                rs.cancel();
            return outcome; // the transaction undoes the rows written so far
        }
        ++outcome.rows;
    }
    tx.commit();
    return outcome;
}

} // namespace DaoRu
