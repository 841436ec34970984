#include "batchcalc.h"

#include "idnumber.h"

#include "frame/pinyin.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"

#include <QHash>
#include <QList>

#include <algorithm>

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

// One employee's statement of the walk `command`: a failure of the engine
// names the walk and the employee (the transaction undoes the whole walk).
void writeEmployee(Db &db, const QString &command, const QString &sql, const QVariant &value, const QVariant &number,
                   const QString &purpose)
{
    try {
        db.exec(sql, {value, number}, purpose);
    } catch (const EngineError &e) {
        throw e.toldAs(command + u"在员工编号 "_s + number.toString() + u" 处失败，没有修改任何员工的资料。"_s);
    }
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

// [编号] and one column of the scope's rows, in the order of [编号].
Rows scopeRows(Db &db, const QString &column, const QString &scopeWhere, const QString &purpose)
{
    return db.query(u"select [编号],[%1] from [人事档案] "_s.arg(column) + scopeWhere
                        + u" order by [编号]"_s,
                    {}, purpose);
}

// The trimmed text of a cell; empty for Null.
QString trimmedText(const QVariant &cell)
{
    return cell.isNull() ? QString() : cell.toString().trimmed();
}

// Rows of derived values one UPDATE writes, 4 or 5 bound values each: many
// on the server, so few round trips; fewer on the local file, which has no
// network to cross and whose driver's work grows with the square of the
// values bound to one statement.
int rowsPerStatement(Engine engine)
{
    return engine == Engine::Postgres ? 1000 : 40;
}

// The UPDATE that writes `rows` employees' derived values, bound row after
// row as 性别, 出生日期, 年龄, (籍贯,) 编号. The list's columns come as text
// on the server, so the date and the age are cast to their columns' types.
QString derivedRowsUpdate(Engine engine, bool withPlace, int rows)
{
    const int width = withPlace ? 5 : 4;
    const QString row = QLatin1Char('(') + sqlPlaceholders(width) + QLatin1Char(')');
    // The server takes a text for a date column only cast; the local file
    // keeps its dates as that text.
    const QString birthDate = engine == Engine::Postgres ? u"cast(v.column2 as date)"_s : u"v.column2"_s;
    QString sql = u"update [人事档案] set [性别]=v.column1,[出生日期]="_s + birthDate
        + u",[年龄]=cast(v.column3 as integer)"_s;
    if (withPlace)
        sql += u",[籍贯]=v.column4"_s;
    return sql + u" from (values "_s + QStringList(rows, row).join(QLatin1Char(','))
        + u") as v where [人事档案].[编号]=v.column"_s + QString::number(width);
}

} // namespace

void recompute(Db &db, Quantity quantity, Precision precision, const QDate &today)
{
    const Columns c = columnsOf(quantity);
    const QString purpose = u"recompute "_s + c.target;
    Transaction tx(db);
    db.exec(u"update [人事档案] set [%1]=?-year([%2])"_s.arg(c.target, c.source), {today.year()}, purpose);
    if (precision != Precision::Year)
        db.exec(u"update [人事档案] set [%1]=[%1]-1 where ?<month([%2])"_s.arg(c.target, c.source),
                {today.month()}, purpose);
    if (precision == Precision::Day)
        db.exec(u"update [人事档案] set [%1]=[%1]-1 where ?=month([%2]) and ?<day([%2])"_s
                    .arg(c.target, c.source),
                {today.month(), today.day()}, purpose);
    tx.commit();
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

int deriveFromIdNumbers(Db &db, const QString &scopeWhere, bool withPlace, const QDate &today,
                        const Progress &progress)
{
    Transaction tx(db);
    const Rows rows = scopeRows(db, u"身份证号"_s, scopeWhere,
                                u"read the ID numbers of the employees"_s);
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
    // the slice's values instead of one statement per employee.
    const QString purpose = u"write what the ID number says"_s;
    const int slice = rowsPerStatement(db.engine());
    QVariantList binds;
    int inSlice = 0;
    const auto writeSlice = [&] {
        if (inSlice == 0)
            return;
        db.exec(derivedRowsUpdate(db.engine(), withPlace, inSlice), binds, purpose);
        binds.clear();
        inSlice = 0;
    };
    int written = 0;
    for (int i = 0; i < total; ++i) {
        if (const std::optional<IdDerivation> &d = derived.at(i)) {
            const QVariantList &r = rows.data.at(i);
            binds << d->sex << d->birthDate << d->age;
            if (withPlace)
                binds << places->place(trimmedText(r.at(1)).left(6));
            binds << r.at(0);
            ++written;
            if (++inSlice == slice)
                writeSlice();
        }
        report(progress, i + 1, total);
    }
    writeSlice();
    tx.commit();
    return written;
}

int upgradeIdNumbers(Db &db, const QString &scopeWhere, const Progress &progress)
{
    Transaction tx(db);
    const Rows rows = scopeRows(db, u"身份证号"_s, scopeWhere,
                                u"read the ID numbers of the employees"_s);
    const int total = static_cast<int>(rows.size());
    report(progress, 0, total);
    const QString sql = u"update [人事档案] set [身份证号]=? where [编号]=?"_s;
    const QString purpose = u"write the 18-character ID number"_s;
    int changed = 0;
    for (int i = 0; i < total; ++i) {
        const QVariantList &r = rows.data.at(i);
        const QString id = trimmedText(r.at(1));
        // 15 characters that are not all digits have no 18-character form.
        const QString upgraded = id.size() == 15 ? IdNumber::to18(id) : QString();
        if (!upgraded.isEmpty()) {
            writeEmployee(db, kUpgradeIdNumbers, sql, upgraded, r.at(0), purpose);
            ++changed;
        }
        report(progress, i + 1, total);
    }
    tx.commit();
    return changed;
}

int refreshPinyin(Db &db, const QString &scopeWhere, const Progress &progress)
{
    Transaction tx(db);
    const Rows rows = scopeRows(db, u"姓名"_s, scopeWhere, u"read the names of the employees"_s);
    const int total = static_cast<int>(rows.size());
    report(progress, 0, total);
    const QString sql = u"update [人事档案] set [拼音]=? where [编号]=?"_s;
    const QString purpose = u"write the pinyin initials of a name"_s;
    int written = 0;
    for (int i = 0; i < total; ++i) {
        const QVariantList &r = rows.data.at(i);
        const QVariant &name = r.at(1);
        if (!name.isNull() && !name.toString().isEmpty()) {
            QString code = getPyCode(name.toString().trimmed());
            if (code.isNull())
                code = u""_s;
            writeEmployee(db, kRefreshPinyin, sql, code, r.at(0), purpose);
            ++written;
        }
        report(progress, i + 1, total);
    }
    tx.commit();
    return written;
}

} // namespace BatchCalc
