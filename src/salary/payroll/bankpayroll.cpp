#include "bankpayroll.h"

#include "platform/db/db.h"
#include "platform/text/formatfloat.h"
#include "platform/text/gbk.h"
#include "platform/text/storabletext.h"
#include "platform/text/textutil.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOutputs = 7;
// What a text column of [银行代发] holds.
constexpr int kCellLength = 255;

// The salary-sheet columns an output item may name, read for every row.
const QStringList &rowColumns()
{
    static const QStringList columns{u"员工编号"_s, u"员工姓名"_s, u"所属月份"_s, u"身份证号"_s, u"银行账号"_s};
    return columns;
}

// Values a line of [银行代发] is written with: 文本1 .. 文本7, 文本9, 文本8, [opr].
constexpr qsizetype kLineValues = kOutputs + 3;
// Lines written by one INSERT: 1,000 bound values, well inside what either
// engine takes in one statement.
constexpr qsizetype kLinesPerInsert = 100;

// The INSERT of `count` lines into [银行代发], in the list's column order, [opr] last.
QString insertSql(qsizetype count)
{
    QString sql = u"insert into [银行代发] ([文本1],[文本2],[文本3],[文本4],[文本5],[文本6],[文本7],[文本9],[文本8],[opr]) values "_s;
    for (qsizetype i = 0; i < count; ++i)
        sql += i == 0 ? u"(?,?,?,?,?,?,?,?,?,?)"_s : u",(?,?,?,?,?,?,?,?,?,?)"_s;
    return sql;
}

QString outputBox(int k)
{
    return u"ComboBox%1"_s.arg(k);
}

QString outputLabel(int k)
{
    return u"输出项目%1"_s.arg(k);
}

// Leading and trailing blanks and control characters removed, as the list
// trims its items; other white space (a full-width blank) stays.
QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

std::optional<BankRefusal> refuse(const QString &box, const QString &message)
{
    return BankRefusal{box, message};
}

QString outsideGbkMessage(const QString &what, const QString &character)
{
    return u"【%1】中的字符“%2”不能以GBK编码写入银行代发文件！"_s.arg(what, character);
}

// A box text the file carries: storable in its column and held by GBK.
std::optional<BankRefusal> checkBoxText(const QString &box, const QString &label, const QString &text)
{
    if (const auto problem = storableTextProblem(label, text, kCellLength, false))
        return refuse(box, *problem);
    const QString missing = Gbk::firstUnencodable(text);
    if (!missing.isEmpty())
        return refuse(box, outsideGbkMessage(label, missing));
    return std::nullopt;
}

// How an output item finds its value on a salary row.
struct Output {
    enum class Kind { Empty, Company, Amount, Column, Text } kind = Kind::Empty;
    int column = -1; // position among rowColumns()
    QString text;          // the typed text of Kind::Text
};

Output outputOf(const QString &combo)
{
    if (combo.isEmpty())
        return {};
    if (combo == BankList::kCompany)
        return {Output::Kind::Company, -1, {}};
    if (combo == BankList::kAmount)
        return {Output::Kind::Amount, -1, {}};
    const qsizetype column = rowColumns().indexOf(combo);
    if (column >= 0)
        return {Output::Kind::Column, static_cast<int>(column), {}};
    return {Output::Kind::Text, -1, combo};
}

// The amount in the general short form: up to 15 significant digits, '.'
// as the point, no grouping, no trailing zeros; Null reads as empty text.
QString shortAmount(const QVariant &amount)
{
    if (amount.isNull())
        return {};
    return formatFloat(QString(), amount.toDouble());
}

} // namespace

namespace BankList {

QStringList outputChoices()
{
    return {kCompany, u"员工编号"_s, u"员工姓名"_s, u"所属月份"_s, u"身份证号"_s, u"银行账号"_s};
}

QStringList separatorChoices()
{
    return {u","_s, u"|"_s, u" "_s};
}

QString listSql()
{
    return u"select [文本1],[文本2],[文本3],[文本4],[文本5],[文本6],[文本7],[文本9],[文本8] "
             "from [银行代发] where [opr]=? order by [sid]"_s;
}

QList<BankListColumn> columns(const BankListSettings &settings)
{
    const QString blank = u" "_s;
    auto titled = [&](const QString &combo) { return settings.titles ? combo : blank; };
    QList<BankListColumn> out;
    for (int k = 1; k <= kOutputs; ++k) {
        const QString combo = settings.output(k);
        out.append({u"文本%1"_s.arg(k), combo.isEmpty() ? QString() : titled(combo), !combo.isEmpty(), {}});
    }
    out.append({u"文本9"_s, settings.amount.isEmpty() ? QString() : titled(settings.amount), !settings.amount.isEmpty(),
                settings.amount == kAmount ? decimalPattern(settings.decimals.trimmed().toInt()) : QString()});
    out.append({u"文本8"_s, settings.ending.isEmpty() ? QString() : blank, !settings.ending.isEmpty(), {}});
    return out;
}

std::optional<BankRefusal> checkChoices(const BankListSettings &settings)
{
    if (settings.set.isEmpty())
        return refuse(u"ComboBox11"_s, u"请先选择工资帐套！"_s);
    if (settings.month.isEmpty())
        return refuse(u"ComboBox12"_s, u"请选择工资月份！"_s);
    if (settings.item.isEmpty())
        return refuse(u"ComboBox13"_s, u"请选择代发工资项目！"_s);
    if (settings.output(1).isEmpty())
        return refuse(outputBox(1), u"输入项目１必须选择！"_s);
    return std::nullopt;
}

std::optional<BankRefusal> checkPreview(const BankListSettings &settings)
{
    if (auto refusal = checkChoices(settings))
        return refusal;
    bool whole = false;
    const int decimals = settings.decimals.trimmed().toInt(&whole);
    if (!whole)
        return refuse(u"Edit2"_s, u"小数位数输入错误！"_s);
    if (decimals < 0 || decimals > 6)
        return refuse(u"Edit2"_s, u"小数位数最高是６位！"_s);
    // 文本9 holds numbers: only the amount itself, or nothing, can go there.
    if (!settings.amount.isEmpty() && settings.amount != kAmount)
        return refuse(u"ComboBox9"_s, u"【代发金额】只能选择“代发金额”或者不填！"_s);

    // Every text of a box that reaches the file, the titles included.
    if (auto refusal = checkBoxText(u"Edit1"_s, kCompany, settings.company))
        return refusal;
    for (int k = 1; k <= kOutputs; ++k) {
        if (outputOf(settings.output(k)).kind != Output::Kind::Text)
            continue;
        if (auto refusal = checkBoxText(outputBox(k), outputLabel(k), settings.output(k)))
            return refusal;
    }
    if (auto refusal = checkBoxText(u"ComboBox10"_s, u"各输出项目之间分隔符号"_s, settings.separator))
        return refusal;
    if (auto refusal = checkBoxText(u"Edit3"_s, u"结尾字符"_s, settings.ending))
        return refusal;
    return std::nullopt;
}

std::optional<BankRefusal> compose(Db &db, const QString &opr, const BankListSettings &settings)
{
    if (auto refusal = checkPreview(settings))
        return refusal;

    const QVariant number = db.scalar(u"select [序号] from [工资帐套项目] where [工资帐套]=? and [工资项目]=?"_s,
                                      {settings.set, settings.item}, u"find the salary item of the bank list"_s);
    bool known = false;
    const int itemNumber = number.toInt(&known);
    if (!known)
        return refuse(u"ComboBox13"_s, u"工资帐套【%1】中没有工资项目【%2】！"_s.arg(settings.set, settings.item));

    // Every employee of the set and month, whatever the department.
    QString select = u"select "_s;
    for (const QString &c : rowColumns())
        select += u"[%1],"_s.arg(c);
    select += u"[工资%1] from [工资管理] where [工资帐套]=? and [所属月份]=? order by [员工编号],[编号]"_s.arg(itemNumber);
    const int amountColumn = static_cast<int>(rowColumns().size());

    std::array<Output, kOutputs> outputs;
    for (int k = 1; k <= kOutputs; ++k)
        outputs[k - 1] = outputOf(settings.output(k));
    const bool withAmount = !settings.amount.isEmpty();
    const QString ending = trimBlanks(settings.ending);

    const QVariant nullText(QMetaType::fromType<QString>());
    const QVariant nullNumber(QMetaType::fromType<double>());
    // The lines' values one after the other, kLineValues to a line.
    QVariantList values;
    // The reader is done with before anything is written.
    {
        RowReader rows = db.read(select, {settings.set, settings.month}, u"read the salary rows of the bank list"_s);
        while (rows.next()) {
            for (int k = 1; k <= kOutputs; ++k) {
                const Output &o = outputs[k - 1];
                QString value;
                switch (o.kind) {
                case Output::Kind::Empty:
                    values.append(nullText);
                    continue;
                case Output::Kind::Company:
                    value = settings.company;
                    break;
                case Output::Kind::Amount:
                    value = shortAmount(rows.value(amountColumn));
                    break;
                case Output::Kind::Column: {
                    const QString raw = rows.value(o.column).toString();
                    const QString missing = Gbk::firstUnencodable(raw);
                    if (!missing.isEmpty()) {
                        const QString employee = u"员工【%1 %2】的"_s.arg(rows.value(0).toString(), rows.value(1).toString());
                        return refuse(QString(), employee + outsideGbkMessage(rowColumns().at(o.column), missing));
                    }
                    value = trimBlanks(raw);
                    break;
                }
                case Output::Kind::Text:
                    value = o.text;
                    break;
                }
                const QString cell = trimBlanks(value + settings.separator);
                if (codePointCount(cell) > kCellLength)
                    return refuse(outputBox(k), *storableTextProblem(outputLabel(k), cell, kCellLength, false));
                values.append(cell);
            }
            const QVariant amount = rows.value(amountColumn);
            values.append(withAmount && !amount.isNull() ? QVariant(amount.toDouble()) : nullNumber);
            values.append(ending.isEmpty() ? nullText : QVariant(ending));
            values.append(opr);
        }
    }
    const qsizetype lineCount = values.size() / kLineValues;

    Transaction tx(db);
    // The same operator signed in on two workstations: one list after the
    // other, each replacing the lines the one before stored.
    db.serialize(u"bank list|"_s + opr);
    db.exec(u"delete from [银行代发] where [opr]=?"_s, {opr}, u"empty the operator's bank list"_s);
    // Many lines to a statement: a month of thousands of employees takes a
    // few statements (and round trips to the server), not one per line.
    for (qsizetype from = 0; from < lineCount; from += kLinesPerInsert) {
        const qsizetype count = std::min<qsizetype>(kLinesPerInsert, lineCount - from);
        db.exec(insertSql(count), values.mid(from * kLineValues, count * kLineValues), u"write the lines of the bank list"_s);
    }
    tx.commit();
    return std::nullopt;
}

TextExportOptions textFileOptions()
{
    return TextExportOptions{.breakAfterLastLine = false, .refuseOutsideGbk = true};
}

} // namespace BankList
