#include "batchcalc.h"

#include "idnumber.h"

#include "frame/pinyin.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"

#include <QHash>
#include <QList>

#include <algorithm>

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
        return {QStringLiteral("年龄"), QStringLiteral("出生日期")};
    case Quantity::TotalSeniority:
        return {QStringLiteral("总工龄"), QStringLiteral("参加工作时间")};
    case Quantity::CompanySeniority:
        break;
    }
    return {QStringLiteral("本单位工龄"), QStringLiteral("调入时间")};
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
        d.sex = (sexCharacter.unicode() - u'0') % 2 == 1 ? QStringLiteral("男") : QStringLiteral("女");
    else
        d.sex = QStringLiteral("");
    d.birthDate = birth.toString(QStringLiteral("yyyy-MM-dd"));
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
        const Rows rows = m_db.query(QStringLiteral("select [BM],[DQ] from [身份证] where [BM] is not null"), {},
                                     QStringLiteral("read the areas of ID numbers"));
        for (const QVariantList &r : rows.data) {
            const qint64 code = r.at(0).toLongLong();
            // The first row of a code wins, as a look-up of that code would return it.
            if (!m_byCode.contains(code))
                m_byCode.insert(code, r.at(1).isNull() ? QStringLiteral("") : r.at(1).toString());
        }
        m_wholeTable = true;
    }

    QString place(const QString &area)
    {
        if (m_wholeTable) {
            if (area.size() != 6 || !isDigits(area))
                return QStringLiteral("");
            return m_byCode.value(area.toLongLong(), QStringLiteral(""));
        }
        const auto known = m_byArea.constFind(area);
        if (known != m_byArea.cend())
            return *known;
        QString p = IdNumber::nativePlace(m_db, area);
        if (p.isNull())
            p = QStringLiteral("");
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
    return db.query(QStringLiteral("select [编号],[%1] from [人事档案] ").arg(column) + scopeWhere
                        + QStringLiteral(" order by [编号]"),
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
    const QString birthDate = engine == Engine::Postgres ? QStringLiteral("cast(v.column2 as date)") : QStringLiteral("v.column2");
    QString sql = QStringLiteral("update [人事档案] set [性别]=v.column1,[出生日期]=") + birthDate
        + QStringLiteral(",[年龄]=cast(v.column3 as integer)");
    if (withPlace)
        sql += QStringLiteral(",[籍贯]=v.column4");
    return sql + QStringLiteral(" from (values ") + QStringList(rows, row).join(QLatin1Char(','))
        + QStringLiteral(") as v where [人事档案].[编号]=v.column") + QString::number(width);
}

} // namespace

void recompute(Db &db, Quantity quantity, Precision precision, const QDate &today)
{
    const Columns c = columnsOf(quantity);
    const QString purpose = QStringLiteral("recompute ") + c.target;
    Transaction tx(db);
    db.exec(QStringLiteral("update [人事档案] set [%1]=?-year([%2])").arg(c.target, c.source), {today.year()}, purpose);
    if (precision != Precision::Year)
        db.exec(QStringLiteral("update [人事档案] set [%1]=[%1]-1 where ?<month([%2])").arg(c.target, c.source),
                {today.month()}, purpose);
    if (precision == Precision::Day)
        db.exec(QStringLiteral("update [人事档案] set [%1]=[%1]-1 where ?=month([%2]) and ?<day([%2])")
                    .arg(c.target, c.source),
                {today.month(), today.day()}, purpose);
    tx.commit();
}

QString historyText(Quantity quantity, Precision precision)
{
    QString what;
    switch (quantity) {
    case Quantity::Age:
        what = QStringLiteral("计算年龄");
        break;
    case Quantity::TotalSeniority:
        what = QStringLiteral("计算工龄");
        break;
    case Quantity::CompanySeniority:
        what = QStringLiteral("计算本单位工龄");
        break;
    }
    QString unit;
    switch (precision) {
    case Precision::Year:
        unit = QStringLiteral("年");
        break;
    case Precision::Month:
        unit = QStringLiteral("月");
        break;
    case Precision::Day:
        unit = QStringLiteral("日");
        break;
    }
    return QStringLiteral("【") + what + QStringLiteral("_精确到") + unit + QStringLiteral("】");
}

QString doneMessage(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Age:
        return QStringLiteral("年龄计算完毕！");
    case Quantity::TotalSeniority:
        return QStringLiteral("工龄计算完毕！");
    case Quantity::CompanySeniority:
        break;
    }
    return QStringLiteral("本单位工龄计算完毕！");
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
    const Rows rows = scopeRows(db, QStringLiteral("身份证号"), scopeWhere,
                                QStringLiteral("read the ID numbers of the employees"));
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
    const QString purpose = QStringLiteral("write what the ID number says");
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
    const Rows rows = scopeRows(db, QStringLiteral("身份证号"), scopeWhere,
                                QStringLiteral("read the ID numbers of the employees"));
    const int total = static_cast<int>(rows.size());
    report(progress, 0, total);
    const QString sql = QStringLiteral("update [人事档案] set [身份证号]=? where [编号]=?");
    const QString purpose = QStringLiteral("write the 18-character ID number");
    int changed = 0;
    for (int i = 0; i < total; ++i) {
        const QVariantList &r = rows.data.at(i);
        const QString id = trimmedText(r.at(1));
        // 15 characters that are not all digits have no 18-character form.
        const QString upgraded = id.size() == 15 ? IdNumber::to18(id) : QString();
        if (!upgraded.isEmpty()) {
            db.exec(sql, {upgraded, r.at(0)}, purpose);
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
    const Rows rows = scopeRows(db, QStringLiteral("姓名"), scopeWhere, QStringLiteral("read the names of the employees"));
    const int total = static_cast<int>(rows.size());
    report(progress, 0, total);
    const QString sql = QStringLiteral("update [人事档案] set [拼音]=? where [编号]=?");
    const QString purpose = QStringLiteral("write the pinyin initials of a name");
    int written = 0;
    for (int i = 0; i < total; ++i) {
        const QVariantList &r = rows.data.at(i);
        const QVariant &name = r.at(1);
        if (!name.isNull() && !name.toString().isEmpty()) {
            QString code = getPyCode(name.toString().trimmed());
            if (code.isNull())
                code = QStringLiteral("");
            db.exec(sql, {code, r.at(0)}, purpose);
            ++written;
        }
        report(progress, i + 1, total);
    }
    tx.commit();
    return written;
}

} // namespace BatchCalc
