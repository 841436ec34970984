#include "batchcalc.h"

#include "idnumber.h"

#include "frame/pinyin.h"
#include "frame/scope.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace BatchCalc {

namespace {

struct Columns {
    QString target;
    QString source;
};

Columns columnsOf(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Age:
        return {u"年龄"_s, u"出生日期"_s};
    case Quantity::TotalSeniority:
        return {u"总工龄"_s, u"参加工作时间"_s};
    case Quantity::CompanySeniority:
        break;
    }
    return {u"本单位工龄"_s, u"调入时间"_s};
}

bool isDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The date and sex of an ID number by its layout, before any place.
std::optional<IdDerivation> split(const QString &id, const QDate &today)
{
    const std::optional<IdNumber::Layout> layout = IdNumber::readLayout(id);
    if (!layout || !layout->birthDate.isValid())
        return std::nullopt;
    const QDate birth = layout->birthDate;
    const QChar sexCharacter = layout->sexCharacter;

    IdDerivation d;
    // A sex character that is no digit writes an empty sex; the rest is still written.
    if (sexCharacter >= u'0' && sexCharacter <= u'9')
        d.sex = (sexCharacter.unicode() - u'0') % 2 == 1 ? u"男"_s : u"女"_s;
    else
        d.sex = u""_s;
    d.birthDate = birth.toString(u"yyyy-MM-dd"_s);
    d.age = today.year() - birth.year();
    return d;
}

// [身份证].[DQ] by area code, asked once per area. For many areas the whole
// table is read in one query instead of one query per area.
class PlaceLookup {
public:
    PlaceLookup(Db &db, const QStringList &areas)
        : m_db(db)
    {
        if (areas.size() <= kAreasAskedOneByOne)
            return;
        const Rows rows = m_db.query(u"select [BM],[DQ] from [身份证] where [BM] is not null"_s, {},
                                     u"read the areas of ID numbers"_s);
        for (const QVariantList &r : rows.data) {
            const qint64 code = r.at(0).toLongLong();
            // The first row of a code wins, as a look-up of that code would return it.
            if (!m_byCode.contains(code))
                m_byCode.insert(code, r.at(1).isNull() ? u""_s : r.at(1).toString());
        }
        m_wholeTable = true;
    }

    QString place(const QString &area)
    {
        if (m_wholeTable) {
            if (area.size() != 6 || !isDigits(area))
                return u""_s;
            return m_byCode.value(area.toLongLong(), u""_s);
        }
        const auto known = m_byArea.constFind(area);
        if (known != m_byArea.cend())
            return *known;
        QString p = IdNumber::nativePlace(m_db, area);
        if (p.isNull())
            p = u""_s;
        m_byArea.insert(area, p);
        return p;
    }

private:
    static constexpr qsizetype kAreasAskedOneByOne = 32;

    Db &m_db;
    bool m_wholeTable = false;
    QHash<qint64, QString> m_byCode;
    QHash<QString, QString> m_byArea;
};

void report(const Progress &progress, int done, int total)
{
    if (progress)
        progress(done, total);
}

// [编号], [姓名] and one column of the employees of `scope`, in the order of [编号].
Rows scopeRows(Db &db, const QString &column, const QString &scope, const QString &purpose)
{
    const QString name = column == u"姓名"_s ? QString() : u",[姓名]"_s;
    return db.query(u"select [编号],[%1]%2 from [人事档案] "_s.arg(column, name) + whereDep(scope)
                        + u" order by [编号]"_s,
                    {}, purpose);
}

// The trimmed text of a cell; empty for Null.
QString trimmedText(const QVariant &cell)
{
    return cell.isNull() ? QString() : cell.toString().trimmed();
}

// Rows one UPDATE of a walk writes, 3 to 6 bound values each: many on the
// server, so few round trips; fewer on the local file, which has no network
// to cross and whose driver's work grows with the square of the values bound
// to one statement.
int rowsPerStatement(Engine engine)
{
    return engine == Engine::Postgres ? 1000 : 40;
}

// The UPDATE of a walk that writes `rows` employees at once: `sets` from
// the list of their values, bound row after row as the set's `values`, then
// the number, then the value of `readColumn` the walk read. A row is written
// only where it still holds that value and lies in `scope` as the statement
// finds it (the server checks both again on a row another workstation
// changes while the statement waits for it); the numbers written come back.
QString walkUpdate(const QString &sets, int values, const QString &readColumn, const QString &scope, int rows)
{
    const int width = values + 2;
    const QString row = QLatin1Char('(') + sqlPlaceholders(width) + QLatin1Char(')');
    return u"update [人事档案] set "_s + sets + u" from (values "_s + QStringList(rows, row).join(QLatin1Char(','))
        + u") as v where [人事档案].[编号]=v.column"_s + QString::number(width - 1) + u" and [人事档案].["_s + readColumn
        + u"]=v.column"_s + QString::number(width) + u" and "_s + scopeCondition(scope, u"[人事档案].[所属部门]"_s)
        + u" returning [编号]"_s;
}

// The writes of one walk, a slice of employees to a statement. With a
// `told`, each slice is written in a savepoint: a slice the engine refuses
// is tried again one employee at a time, and the failure names the
// employee refused; a failure that is not a refusal (a lost connection, a
// file held by another program) names no employee and tries nothing again.
class SliceWriter {
public:
    // Tells `failure`; `number` gives the employee refused, asked only of a
    // refusal.
    using Told = std::function<EngineError(const std::function<QString()> &number, const EngineError &failure)>;

    SliceWriter(Db &db, std::function<QString(int rows)> statement, QString purpose, Told told = {})
        : m_db(db)
        , m_statement(std::move(statement))
        , m_purpose(std::move(purpose))
        , m_told(std::move(told))
        , m_slice(rowsPerStatement(db.engine()))
    {
    }

    // An employee's values: those of the set, his number, the value read.
    void add(const QString &number, const QVariantList &values)
    {
        m_numbers << number;
        m_rows << values;
        if (m_rows.size() == m_slice)
            flush();
    }
    // Writes what is left; the numbers written.
    const QSet<QString> &finish()
    {
        flush();
        return m_written;
    }

private:
    Rows write(const QList<QVariantList> &rows)
    {
        QVariantList binds;
        for (const QVariantList &r : rows)
            binds << r;
        return m_db.queryPrepared(m_statement(int(rows.size())), binds, m_purpose);
    }

    void flush()
    {
        if (m_rows.isEmpty())
            return;
        Rows written;
        if (!m_told) {
            written = write(m_rows);
        } else {
            std::optional<EngineError> failure;
            {
                Transaction slice(m_db);
                try {
                    written = write(m_rows);
                    slice.commit();
                } catch (const EngineError &e) {
                    failure = e;
                }
            }
            if (failure)
                throw m_told([&] { return refusedNumber(); }, *failure);
        }
        for (const QVariantList &r : written.data)
            m_written.insert(r.at(0).toString());
        m_rows.clear();
        m_numbers.clear();
    }

    // The employee of the refused slice the engine refuses alone; the first
    // when it refuses none alone.
    QString refusedNumber()
    {
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            // Undone whether it goes through or not: the walk fails.
            Transaction one(m_db);
            try {
                write({m_rows.at(i)});
            } catch (const EngineError &) {
                return m_numbers.at(i);
            }
        }
        return m_numbers.first();
    }

    Db &m_db;
    std::function<QString(int)> m_statement;
    QString m_purpose;
    Told m_told;
    int m_slice;
    QStringList m_numbers;
    QList<QVariantList> m_rows;
    QSet<QString> m_written;
};

// A failure of a walk's write: a refusal told with the employee refused,
// any other failure with the walk alone.
SliceWriter::Told toldAt(const QString &command)
{
    return [command](const std::function<QString()> &number, const EngineError &failure) {
        return toldAtRow(
            failure, [&] { return command + u"在员工编号 "_s + number() + u" 处失败，没有修改任何员工的资料。"_s; },
            command + u"失败，没有修改任何员工的资料。"_s);
    };
}

// `employees` sorted by their archive rows as they are now against `scope`,
// a bounded list of them to a statement.
PassedBy sortedByArchive(Db &db, const QString &scope, const QList<NamedEmployee> &employees)
{
    constexpr qsizetype kPerStatement = 400;
    PassedBy out;
    for (qsizetype from = 0; from < employees.size(); from += kPerStatement) {
        const QList<NamedEmployee> part = employees.mid(from, kPerStatement);
        QVariantList binds;
        for (const NamedEmployee &e : part)
            binds << e.number << e.name;
        const PassedBy p = sortByArchive(
            db, scope,
            u"select v.column1 as [员工编号],v.column2 as [员工姓名] from (values "_s
                + QStringList(part.size(), u"(?,?)"_s).join(QLatin1Char(',')) + u") as v"_s,
            binds, u"find the employees the walk passed by"_s);
        out.inScope << p.inScope;
        out.outsideScope << p.outsideScope;
        out.noDepartment << p.noDepartment;
        out.gone << p.gone;
    }
    const auto byNumber = [](const NamedEmployee &a, const NamedEmployee &b) { return a.number < b.number; };
    for (QList<NamedEmployee> *kind : {&out.inScope, &out.outsideScope, &out.noDepartment, &out.gone})
        std::stable_sort(kind->begin(), kind->end(), byNumber);
    return out;
}

// The outcome of a walk that tried to write `attempted` (number and name as
// read) and wrote `written`.
WalkOutcome outcome(Db &db, const QString &scope, const QList<NamedEmployee> &attempted, const QSet<QString> &written)
{
    WalkOutcome out;
    out.written = int(written.size());
    QList<NamedEmployee> missed;
    for (const NamedEmployee &e : attempted) {
        if (!written.contains(e.number))
            missed << e;
    }
    if (!missed.isEmpty())
        out.passedBy = sortedByArchive(db, scope, missed);
    return out;
}

// What a walk's message says it left undone.
struct WalkTexts {
    QString readColumn; // "身份证号": what the walk's writes are derived from
    QString notDone;    // "转换"
};

WalkTexts textsOf(Walk walk)
{
    switch (walk) {
    case Walk::IdNumbers:
    case Walk::IdNumbersWithPlace:
        return {u"身份证号"_s, u"计算"_s};
    case Walk::UpgradeIdNumbers:
        return {u"身份证号"_s, u"转换"_s};
    case Walk::Pinyin:
        break;
    }
    return {u"姓名"_s, u"获取拼音简码"_s};
}

} // namespace

void recompute(Db &db, Quantity quantity, Precision precision, const QDate &today)
{
    const Columns c = columnsOf(quantity);
    // One statement: each row's value comes from its own date as the
    // statement finds the row. Statements one after the other would take a
    // row another workstation added between them for one the first had
    // written, and correct it once more.
    QString sql = u"update [人事档案] set [%1]=?-year([%2])"_s.arg(c.target, c.source);
    QVariantList binds{today.year()};
    if (precision == Precision::Month) {
        sql += u"-(case when ?<month([%1]) then 1 else 0 end)"_s.arg(c.source);
        binds << today.month();
    } else if (precision == Precision::Day) {
        sql += u"-(case when ?<month([%1]) or (?=month([%1]) and ?<day([%1])) then 1 else 0 end)"_s.arg(c.source);
        binds << today.month() << today.month() << today.day();
    }
    db.exec(sql, binds, u"recompute "_s + c.target);
}

QString historyText(Quantity quantity, Precision precision)
{
    QString what;
    switch (quantity) {
    case Quantity::Age:
        what = u"计算年龄"_s;
        break;
    case Quantity::TotalSeniority:
        what = u"计算工龄"_s;
        break;
    case Quantity::CompanySeniority:
        what = u"计算本单位工龄"_s;
        break;
    }
    QString unit;
    switch (precision) {
    case Precision::Year:
        unit = u"年"_s;
        break;
    case Precision::Month:
        unit = u"月"_s;
        break;
    case Precision::Day:
        unit = u"日"_s;
        break;
    }
    return u"【"_s + what + u"_精确到"_s + unit + u"】"_s;
}

QString doneMessage(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Age:
        return u"年龄计算完毕！"_s;
    case Quantity::TotalSeniority:
        return u"工龄计算完毕！"_s;
    case Quantity::CompanySeniority:
        break;
    }
    return u"本单位工龄计算完毕！"_s;
}

std::optional<IdDerivation> deriveFromIdNumber(Db &db, const QString &id, bool withPlace, const QDate &today)
{
    std::optional<IdDerivation> d = split(id, today);
    if (d && withPlace)
        d->place = PlaceLookup(db, {id.left(6)}).place(id.left(6));
    return d;
}

QString command(Walk walk)
{
    switch (walk) {
    case Walk::IdNumbers:
        return u"根据身份证号批量计算性别、年龄、和出生日期"_s;
    case Walk::IdNumbersWithPlace:
        return u"根据身份证号批量计算性别、年龄、出生日期和籍贯"_s;
    case Walk::UpgradeIdNumbers:
        return kUpgradeIdNumbers;
    case Walk::Pinyin:
        break;
    }
    return kRefreshPinyin;
}

QString passedByMessage(Walk walk, const PassedBy &passedBy)
{
    if (passedBy.isEmpty())
        return {};
    const WalkTexts t = textsOf(walk);
    QStringList lines{u"【"_s + command(walk) + u"】执行完毕。"_s};
    lines << employeesLine(passedBy.inScope, u"员工"_s, u"的"_s + t.readColumn + u"在执行期间已被修改，没有"_s + t.notDone,
                           u"需要时请再次执行本命令。"_s);
    lines << passedBy.passedByLines(u"员工"_s, t.notDone, t.notDone);
    lines << employeesLine(passedBy.gone, u"员工"_s, u"已不在人事档案中，没有"_s + t.notDone);
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

WalkOutcome deriveFromIdNumbers(Db &db, const QString &scope, bool withPlace, const QDate &today,
                                const Progress &progress)
{
    Transaction tx(db);
    const Rows rows = scopeRows(db, u"身份证号"_s, scope, u"read the ID numbers of the employees"_s);
    const int total = static_cast<int>(rows.size());
    report(progress, 0, total);

    // Everything is split first, so the places are looked up once per area.
    QList<std::optional<IdDerivation>> derived;
    derived.reserve(total);
    QStringList areas;
    for (const QVariantList &r : rows.data) {
        const QString id = trimmedText(r.at(1));
        derived.append(split(id, today));
        if (withPlace && derived.constLast())
            areas.append(id.left(6));
    }
    areas.removeDuplicates();
    std::optional<PlaceLookup> places;
    if (withPlace)
        places.emplace(db, areas);

    // The rows go back a slice at a time: one UPDATE joined to the list of
    // the slice's values instead of one statement per employee. The list's
    // columns come as text on the server, so the date and the age are cast
    // to their columns' types there; the local file keeps its dates as that
    // text.
    const QString birthDate = db.engine() == Engine::Postgres ? u"cast(v.column2 as date)"_s : u"v.column2"_s;
    QString sets = u"[性别]=v.column1,[出生日期]="_s + birthDate + u",[年龄]=cast(v.column3 as integer)"_s;
    if (withPlace)
        sets += u",[籍贯]=v.column4"_s;
    const int values = withPlace ? 4 : 3;
    SliceWriter writer(db, [&](int n) { return walkUpdate(sets, values, u"身份证号"_s, scope, n); },
                       u"write what the ID number says"_s);
    QList<NamedEmployee> attempted;
    for (int i = 0; i < total; ++i) {
        if (const std::optional<IdDerivation> &d = derived.at(i)) {
            const QVariantList &r = rows.data.at(i);
            QVariantList v{d->sex, d->birthDate, d->age};
            if (withPlace)
                v << places->place(trimmedText(r.at(1)).left(6));
            v << r.at(0) << r.at(1);
            writer.add(r.at(0).toString(), v);
            attempted << NamedEmployee{r.at(0).toString(), r.at(2).toString()};
        }
        report(progress, i + 1, total);
    }
    const WalkOutcome out = outcome(db, scope, attempted, writer.finish());
    tx.commit();
    return out;
}

WalkOutcome upgradeIdNumbers(Db &db, const QString &scope, const Progress &progress)
{
    Transaction tx(db);
    const Rows rows = scopeRows(db, u"身份证号"_s, scope, u"read the ID numbers of the employees"_s);
    const int total = static_cast<int>(rows.size());
    report(progress, 0, total);
    SliceWriter writer(db, [&](int n) { return walkUpdate(u"[身份证号]=v.column1"_s, 1, u"身份证号"_s, scope, n); },
                       u"write the 18-character ID number"_s, toldAt(kUpgradeIdNumbers));
    QList<NamedEmployee> attempted;
    for (int i = 0; i < total; ++i) {
        const QVariantList &r = rows.data.at(i);
        const QString id = trimmedText(r.at(1));
        // 15 characters that are not all digits have no 18-character form.
        const QString upgraded = id.size() == 15 ? IdNumber::to18(id) : QString();
        if (!upgraded.isEmpty()) {
            writer.add(r.at(0).toString(), {upgraded, r.at(0), r.at(1)});
            attempted << NamedEmployee{r.at(0).toString(), r.at(2).toString()};
        }
        report(progress, i + 1, total);
    }
    const WalkOutcome out = outcome(db, scope, attempted, writer.finish());
    tx.commit();
    return out;
}

WalkOutcome refreshPinyin(Db &db, const QString &scope, const Progress &progress)
{
    Transaction tx(db);
    const Rows rows = scopeRows(db, u"姓名"_s, scope, u"read the names of the employees"_s);
    const int total = static_cast<int>(rows.size());
    report(progress, 0, total);
    SliceWriter writer(db, [&](int n) { return walkUpdate(u"[拼音]=v.column1"_s, 1, u"姓名"_s, scope, n); },
                       u"write the pinyin initials of a name"_s, toldAt(kRefreshPinyin));
    QList<NamedEmployee> attempted;
    for (int i = 0; i < total; ++i) {
        const QVariantList &r = rows.data.at(i);
        const QVariant &name = r.at(1);
        if (!name.isNull() && !name.toString().isEmpty()) {
            QString code = getPyCode(name.toString().trimmed());
            if (code.isNull())
                code = u""_s;
            writer.add(r.at(0).toString(), {code, r.at(0), name});
            attempted << NamedEmployee{r.at(0).toString(), name.toString()};
        }
        report(progress, i + 1, total);
    }
    const WalkOutcome out = outcome(db, scope, attempted, writer.finish());
    tx.commit();
    return out;
}

} // namespace BatchCalc
