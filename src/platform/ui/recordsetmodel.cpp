/*
 * Presents a record set as table cells and writes edits back to it. rebind() works out per column
 * which field it shows and whether it is numeric, yes/no or an amount; the text, sum, flag and
 * colour methods then read those cached lists instead of asking the schema again. For computed
 * columns it lexes the SQL statement to find the source columns and their scale. Cell values are
 * not cached: they are read from the record set on demand, whose signals are relayed as model
 * signals. Model column n uses list entry n - 1, since column 0 is the row number.
 */
#include "recordsetmodel.h"

#include "platform/db/schema.h"
#include "platform/db/sqllexer.h"
#include "platform/text/decimaltext.h"
#include "platform/text/formatfloat.h"
#include "platform/text/textutil.h"

#include <QFont>
#include <QPalette>

#include <algorithm>

using namespace Qt::StringLiterals;

// The arguments are captured by value, so the rule may outlive them. A value found in `painted`
// wins over `striped`, and the first matching pair decides.
RowColorRule colourByValue(const QString &column, const QList<std::pair<QString, QColor>> &painted, const QString &striped)
{
    return [column, painted, striped](const RecordSet &rs, int row) {
        const QString value = rs.valueAt(row, column).toString();
        for (const auto &[v, colour] : painted) {
            if (v == value)
                return RowStyle{colour, {}};
        }
        // An empty style leaves the stripe that styleOf() has already set, while the Base colour
        // returned below replaces it.
        if (value == striped)
            return RowStyle{};
        return RowStyle{QPalette().color(QPalette::Base), {}};
    };
}

namespace {

bool isNumberValue(const QVariant &v)
{
    return isWholeNumberType(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isSignificant(const SqlToken &t)
{
    return t.kind != SqlToken::Space && t.kind != SqlToken::LineComment && t.kind != SqlToken::BlockComment;
}

// The select list of a statement, item by item (significant tokens only),
// and the schema's tables it reads (the names after from and join).
struct SelectList {
    QList<QList<SqlToken>> items;
    QList<const TableDef *> tables;
};

// Two passes over the tokens left after dropping spaces and comments. The first looks up the name
// directly after each from or join, subqueries included; the second splits the select list. For
// "select [a], sum([b]) as [c] from [t]" the items are "[a]" and "sum([b]) as [c]", and the table
// is [t] if the schema knows it.
SelectList selectListOf(const QString &sql)
{
    QList<SqlToken> tokens;
    for (const SqlToken &t : lexSql(sql).tokens) {
        if (isSignificant(t))
            tokens.append(t);
    }
    SelectList out;
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        if ((tokens.at(i).is("from") || tokens.at(i).is("join")) && tokens.at(i + 1).isName()) {
            if (const TableDef *def = shippedSchema().table(tokens.at(i + 1).name()))
                out.tables.append(def);
        }
    }
    if (tokens.isEmpty() || !tokens.first().is("select"))
        return out;
    int depth = 0;
    QList<SqlToken> item;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const SqlToken &t = tokens.at(i);
        // Only a comma or from outside parentheses ends an item, so "round([a], 2)" stays whole
        // and the from of a nested select does not end the list.
        if (depth == 0 && (t.is("from") || t.isPunct(","))) {
            out.items.append(item);
            item.clear();
            if (t.is("from"))
                break;
            continue;
        }
        if (t.isPunct("("))
            ++depth;
        else if (t.isPunct(")"))
            --depth;
        item.append(t);
    }
    return out;
}

// The schema's columns the select-list item of `field` reads, when that
// item is computed ("sum([奖惩金额]) as [金额]"); nothing for a stored column
// ("[x]" or "t.[x]") or a field the list does not name.
QList<const ColumnDef *> columnsComputedFrom(const SelectList &list, const QString &field)
{
    QList<const ColumnDef *> read;
    for (const QList<SqlToken> &item : list.items) {
        // The last token of an item is its result name, either the alias or the stored column's
        // own name.
        if (item.isEmpty() || !item.last().isName()
            || item.last().name().compare(field, Qt::CaseInsensitive) != 0)
            continue;
        const bool aliased = item.size() >= 2 && item.at(item.size() - 2).is("as");
        if (!aliased)
            return {};
        // Stops before "as" and the alias, so an alias that equals a column name is not taken for
        // a column read. "sum([x]) as [y]" has six tokens; i runs from 0 to 3 and finds [x] at 2.
        for (qsizetype i = 0; i + 2 < item.size(); ++i) {
            if (!item.at(i).isName())
                continue;
            // Qualifiers are not matched to tables: each listed table that has a column of this
            // name adds its own.
            for (const TableDef *def : list.tables) {
                if (const ColumnDef *c = def->column(item.at(i).name()))
                    read.append(c);
            }
        }
        return read;
    }
    return {};
}

bool isMoneyKind(const QString &kind)
{
    return kind == QLatin1String("money");
}

// computedDecimals over a select list read once.
int decimalsIn(const SelectList &list, const QString &field)
{
    int decimals = -1;
    for (const ColumnDef *c : columnsComputedFrom(list, field)) {
        // The largest scale wins: sources with scales 2 and 4 give 4. Columns of other kinds are
        // passed over, so without a money or decimal source the result stays -1.
        if (isMoneyKind(c->kind) || c->kind == QLatin1String("decimal"))
            decimals = std::max(decimals, c->scale);
    }
    return decimals;
}

// Whether a computed result column is computed from money columns.
bool computedFromMoney(const SelectList &list, const QString &field)
{
    const QList<const ColumnDef *> read = columnsComputedFrom(list, field);
    return std::any_of(read.cbegin(), read.cend(), [](const ColumnDef *c) { return isMoneyKind(c->kind); });
}

} // namespace

int computedDecimals(const RecordSet &rs, const QString &field)
{
    return decimalsIn(selectListOf(rs.sql()), field);
}

// Red sits in the lowest byte and blue in the third. The stripe value 15465709 splits into 237,
// 252 and 235, a pale green; bits above the third byte are ignored.
QColor winColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Alpha is dropped, so a translucent colour does not survive the way there and back.
int winColorValue(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

RecordSetModel::RecordSetModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_oddRow(winColor(15465709))
    , m_firstCol(winColor(13106424))
{
}

// The model keeps a plain pointer, so pass nullptr before the record set goes away. The old
// connections are cut first; otherwise the previous record set would go on driving this model.
void RecordSetModel::setRecordSet(RecordSet *rs)
{
    beginResetModel();
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_rs = rs;
    if (rs) {
        m_connections << connect(rs, &RecordSet::reset, this, [this] {
            beginResetModel();
            // After a reset the record set may have other fields or another statement, so the
            // column lists are worked out anew.
            rebind();
            endResetModel();
        });
        m_connections << connect(rs, &RecordSet::rowChanged, this, [this](int row) {
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        m_connections << connect(rs, &RecordSet::stateChanged, this, [this](RecordSet::State) {
            // The row numbers hide while a row is being typed.
            if (rowCount() > 0)
                Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
        });
        // rowCount() reads the record set live, so the begin call has to come before the row
        // changes and the end call after it; each of these signals must arrive with its partner.
        m_connections << connect(rs, &RecordSet::rowAboutToBeInserted, this,
                                 [this](int row) { beginInsertRows({}, row, row); });
        m_connections << connect(rs, &RecordSet::rowInserted, this, [this](int) { endInsertRows(); });
        m_connections << connect(rs, &RecordSet::rowAboutToBeRemoved, this,
                                 [this](int row) { beginRemoveRows({}, row, row); });
        m_connections << connect(rs, &RecordSet::rowRemoved, this, [this](int) { endRemoveRows(); });
    }
    rebind();
    endResetModel();
}

void RecordSetModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    rebind();
    endResetModel();
}

// Rebuilds the parallel lists, one entry per configured column even when its field is missing (-1,
// not numeric, not yes/no). Callers wrap it in a model reset. It does not run when single rows
// come or go, so a column's judged type stays as it was until the next reset or column change.
void RecordSetModel::rebind()
{
    m_fieldIndex.clear();
    m_numeric.clear();
    m_boolean.clear();
    m_decimals.clear();
    m_amount.clear();
    std::optional<SelectList> select; // read when a numeric column first asks
    for (const GridColumn &c : std::as_const(m_columns)) {
        const int f = m_rs ? m_rs->fieldIndex(c.field) : -1;
        m_fieldIndex.append(f);
        // For a field without a schema kind this answer stands only when there are no rows or each
        // cell is Null.
        bool numeric = f >= 0 && m_rs->isNumericField(c.field);
        if (f >= 0 && m_rs->fieldKind(c.field).isEmpty()) {
            // A column no schema describes is numeric when its cells hold
            // numbers, judged by the first that is not Null.
            for (int r = 0; r < m_rs->recordCount(); ++r) {
                const QVariant v = m_rs->valueAt(r, f);
                if (!v.isNull()) {
                    numeric = isNumberValue(v);
                    break;
                }
            }
        }
        m_numeric.append(numeric);
        m_boolean.append(f >= 0 && m_rs->fieldKind(c.field) == QLatin1String("boolean"));
        // The statement is lexed at most once per rebind. `numeric` is true only with a bound
        // field, so m_rs is set here and `select` is filled before it is dereferenced below.
        if (numeric && !select)
            select = selectListOf(m_rs->sql());
        m_decimals.append(numeric ? decimalsIn(*select, c.field) : -1);
        const QString kind = f >= 0 ? m_rs->fieldKind(c.field) : QString();
        // An amount must be numeric first; then the column's own flag, a money kind, or, for a
        // field without a kind, a money column in its expression is enough.
        m_amount.append(numeric
                        && (c.amount || isMoneyKind(kind) || (kind.isEmpty() && computedFromMoney(*select, c.field))));
    }
}

// Gives -1 for column 0, for a column out of range and for a field the record set lacks, so
// callers need just one test before they index the lists.
int RecordSetModel::fieldIndexOf(int modelColumn) const
{
    return modelColumn <= 0 || modelColumn > m_fieldIndex.size() ? -1 : m_fieldIndex.at(modelColumn - 1);
}

QStringList RecordSetModel::pickListOf(int modelColumn) const
{
    if (fieldIndexOf(modelColumn) < 0)
        return {};
    return m_columns.at(modelColumn - 1).pickList;
}

// A yes/no column with fewer than two list entries keeps its check box, which is what makes
// reading entries 0 and 1 elsewhere valid.
bool RecordSetModel::isBooleanPick(int modelColumn) const
{
    return fieldIndexOf(modelColumn) >= 0 && m_boolean.at(modelColumn - 1)
        && m_columns.at(modelColumn - 1).pickList.size() >= 2;
}

bool RecordSetModel::isClosedPickList(int modelColumn) const
{
    return isBooleanPick(modelColumn);
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rs ? 0 : m_rs->recordCount();
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size()) + 1;
}

QString RecordSetModel::displayText(int row, int modelColumn) const
{
    if (!m_rs)
        return {};
    if (modelColumn == 0)
        return m_rs->isEditing() ? QString() : QString::number(row + 1);
    const int f = fieldIndexOf(modelColumn);
    const QVariant v = m_rs->valueAt(row, f);
    const GridColumn &c = m_columns.at(modelColumn - 1);
    // A Null skips this and shows blank, so it is not mistaken for the "no" entry.
    if (!v.isNull() && isBooleanPick(modelColumn))
        return c.pickList.at(v.toBool() ? 0 : 1);
    // Check boxes and colour swatches are drawn through other roles, so their cells carry no text.
    if (v.isNull() || m_boolean.at(modelColumn - 1) || c.colorSwatch)
        return {};
    if (m_numeric.at(modelColumn - 1)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return numberText(modelColumn, d);
    }
    return v.toString();
}

QString RecordSetModel::numberText(int modelColumn, double value) const
{
    const int decimals = m_decimals.at(modelColumn - 1);
    // A sum of the local file's doubles carries binary noise past the
    // source column's scale (0.1 + 535.45 = 535.5500000000001); the server
    // sums exact decimals. Rounded to that scale both show the same number.
    const double shown = decimals >= 0 ? roundedToScale(value, decimals) : value;
    return formatFloat(formatOf(modelColumn), shown);
}

QString RecordSetModel::sumText(int modelColumn) const
{
    const int f = fieldIndexOf(modelColumn);
    if (!m_rs || modelColumn <= 0 || modelColumn > m_columns.size())
        return {};
    // Computed columns have a scale of 0 or more, and stored ones -1.
    const int decimals = m_decimals.at(modelColumn - 1);
    DecimalSum sum;
    // A column whose field the rows lack sums to 0.
    for (int r = 0; f >= 0 && r < m_rs->recordCount(); ++r) {
        const QVariant v = m_rs->valueAt(r, f);
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Each cell is rounded before it is added, so noise cannot pile up: at scale 2,
        // 0.30000000000000004 and 0.1 add as 0.3 and 0.1 and give 0.4. Stored columns, Nulls and
        // values that are no number go to the sum unchanged.
        if (decimals >= 0 && ok && !v.isNull())
            sum.add(roundedToScale(d, decimals));
        else
            sum.add(v);
    }
    return formatDecimal(formatOf(modelColumn), sum.text());
}

void RecordSetModel::setAmountFormat(const QString &format)
{
    if (format == m_amountFormat)
        return;
    m_amountFormat = format;
    // Needs at least one row and one data column for valid corner indexes; column 0 is left out
    // because no format applies to it.
    if (rowCount() > 0 && columnCount() > 1)
        Q_EMIT dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

bool RecordSetModel::isAmount(int modelColumn) const
{
    return modelColumn > 0 && modelColumn <= m_amount.size() && m_amount.at(modelColumn - 1);
}

QString RecordSetModel::formatOf(int modelColumn) const
{
    if (modelColumn <= 0 || modelColumn > m_columns.size())
        return {};
    const QString &own = m_columns.at(modelColumn - 1).format;
    // The column's own format comes before the amount format, even for money.
    return own.isEmpty() && isAmount(modelColumn) ? m_amountFormat : own;
}

// Row 0 counts as row 1, so rows 0, 2 and 4 get the stripe. Rules run in the order they were
// added, and a later one replaces background and text colour separately. A record set must be
// bound, as m_rs is dereferenced for the rules.
RowStyle RecordSetModel::styleOf(int row) const
{
    RowStyle style;
    if ((row + 1) % 2 == 1)
        style.background = m_oddRow;
    for (const RowColorRule &rule : m_rules) {
        const RowStyle s = rule(*m_rs, row);
        if (s.background)
            style.background = s.background;
        if (s.foreground)
            style.foreground = s.foreground;
    }
    return style;
}

QColor RecordSetModel::background(int row, int modelColumn) const
{
    // Comes before swatches, column colours and rules, so none of them can paint over this column.
    if (modelColumn == 0 || (modelColumn == m_firstColColumn && m_firstCol.isValid()))
        return m_firstCol;
    if (modelColumn <= m_columns.size() && m_columns.at(modelColumn - 1).colorSwatch) {
        bool ok = false;
        const int bgr = m_rs->valueAt(row, fieldIndexOf(modelColumn)).toInt(&ok);
        // A value that does not convert to an integer falls through to the ordinary colours.
        if (ok)
            return winColor(bgr);
    }
    const QColor own = modelColumn <= m_columns.size() ? m_columns.at(modelColumn - 1).color : QColor();
    if (!own.isValid())
        return styleOf(row).background.value_or(QPalette().color(QPalette::Base));
    // A column colour stands instead of the stripe; module rules still win.
    QColor colour = own;
    // The rules are run here directly because styleOf() mixes the stripe into its result; on odd
    // rows the stripe would then pass for a rule's colour and hide the column's own.
    for (const RowColorRule &rule : m_rules) {
        if (const RowStyle r = rule(*m_rs, row); r.background)
            colour = *r.background;
    }
    return colour;
}

QColor RecordSetModel::foreground(int row, int modelColumn) const
{
    if (modelColumn == 0)
        return QPalette().color(QPalette::Text);
    if (const RowStyle s = styleOf(row); s.foreground)
        return *s.foreground;
    const QColor own = modelColumn <= m_columns.size() ? m_columns.at(modelColumn - 1).textColor : QColor();
    return own.isValid() ? own : QPalette().color(QPalette::Text);
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    // Views ask about the invalid index too (an empty grid paints nothing).
    if (!m_rs || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return col == 0 ? QVariant() : QVariant(displayText(row, col));
    case RowNumberRole:
    case Qt::AccessibleTextRole:
        return col == 0 ? QVariant(displayText(row, 0)) : QVariant();
    case Qt::EditRole:
        if (col == 0)
            return {};
        // The editor gets the same text as its list entries, so the current choice can be matched;
        // setData() turns it back into a yes or no.
        if (isBooleanPick(col))
            return displayText(row, col);
        return m_rs->valueAt(row, fieldIndexOf(col));
    case Qt::CheckStateRole:
        // Only yes/no columns without a two-entry list have a check state; a Null there shows as
        // unchecked.
        if (col > 0 && m_boolean.at(col - 1) && !isBooleanPick(col))
            return m_rs->valueAt(row, fieldIndexOf(col)).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        return background(row, col);
    case Qt::ForegroundRole: {
        if (col == 0)
            return {};
        if (const RowStyle s = styleOf(row); s.foreground)
            return *s.foreground;
        const QColor own = m_columns.at(col - 1).textColor;
        // Unlike foreground(), an unset colour is returned as no value, so the view applies its
        // own text colour.
        return own.isValid() ? QVariant(own) : QVariant();
    }
    case Qt::FontRole:
        if (col == 0 || m_columns.at(col - 1).bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        // A configured alignment is combined with vertical centring and comes before the numeric
        // default.
        if (col > 0 && m_columns.at(col - 1).alignment)
            return QVariant::fromValue(m_columns.at(col - 1).alignment | Qt::AlignVCenter);
        if (col > 0 && m_numeric.at(col - 1))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return u"序号"_s;
    return section <= m_columns.size() ? m_columns.at(section - 1).title : QVariant();
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column();
    if (!m_readOnly && col > 0 && fieldIndexOf(col) >= 0 && !m_columns.at(col - 1).readOnly) {
        // A check box is toggled in place, so it gets the checkable flag instead of the editable
        // one and no text editor opens over it.
        f |= m_boolean.at(col - 1) && !isBooleanPick(col) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

// Repeats the read-only checks of flags(), since code may call it without asking for them. It
// emits no dataChanged itself: repainting relies on the record set's rowChanged signal.
bool RecordSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_rs || m_readOnly || index.column() == 0)
        return false;
    const int f = fieldIndexOf(index.column());
    if (f < 0 || m_columns.at(index.column() - 1).readOnly)
        return false;
    QVariant v = value;
    if (role == Qt::CheckStateRole) {
        v = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    } else if (isBooleanPick(index.column())) {
        // Only the two entries of the list stand for yes and no.
        const qsizetype choice = m_columns.at(index.column() - 1).pickList.indexOf(value.toString());
        if (choice < 0 || choice > 1)
            return false;
        v = choice == 0;
    }
    try {
        // Record numbers start at 1, so model row 0 is record 1. The move is made only when needed
        // and stands inside the try, so a DbError from leaving the current row is reported like
        // one from setting the value.
        if (m_rs->recNo() != index.row() + 1)
            m_rs->setRecNo(index.row() + 1);
        m_rs->setValue(m_rs->fieldNames().at(f), v);
    } catch (const DbError &e) {
        Q_EMIT editRefused(toldMessage(e, kRowNotSaved));
        // A row whose save may have been kept is not saved again by the
        // next move: given up, for the operator to look first.
        if (outcomeUnknown(e))
            m_rs->cancel();
        return false;
    }
    return true;
}
