// The compact column under a record set: every value comes back as it was
// given, of the same type, Null or not, through appends, changes, copies and
// the removal of the last cell.
#include "platform/db/cellcolumn.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

QVariant nullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

// Same type, same nullness, same value; a text also keeps null apart from empty.
::testing::AssertionResult identical(const QVariant &got, const QVariant &want)
{
    if (got.metaType() != want.metaType() || got.isNull() != want.isNull())
        return ::testing::AssertionFailure()
            << "type/null " << got.metaType().name() << "/" << got.isNull() << " instead of "
            << want.metaType().name() << "/" << want.isNull();
    if (!want.isNull() && got != want)
        return ::testing::AssertionFailure() << got.toString().toStdString() << " instead of "
                                             << want.toString().toStdString();
    if (want.typeId() == QMetaType::QString && got.toString().isNull() != want.toString().isNull())
        return ::testing::AssertionFailure() << "null text and empty text mixed up";
    return ::testing::AssertionSuccess();
}

void expectColumn(const CellColumn &column, const QVariantList &want, const char *what)
{
    ASSERT_EQ(column.size(), want.size()) << what;
    for (qsizetype i = 0; i < want.size(); ++i)
        EXPECT_TRUE(identical(column.value(i), want.at(i))) << what << ", cell " << i;
}

CellColumn columnOf(const QVariantList &values)
{
    CellColumn column;
    for (const QVariant &v : values)
        column.append(v);
    return column;
}

struct ColumnCase {
    const char *name;
    QVariantList values;
};

QList<ColumnCase> columnCases()
{
    QVariantList crowded; // numbers at first, then mostly texts: laid out again as texts
    for (int i = 0; i < 10; ++i)
        crowded << QVariant(1.5 * i);
    for (int i = 0; i < 300; ++i)
        crowded << QVariant(u"第%1行"_s.arg(i));
    crowded << nullOf(QMetaType::Double) << QVariant(qlonglong(7));

    QVariantList mixed; // half numbers, half texts: too mixed, kept as they are
    for (int i = 0; i < 400; ++i)
        mixed << (i % 2 ? QVariant(u"t%1"_s.arg(i)) : QVariant(i));

    const QString memo = QString(5000, QChar(u'简')) + QString(5000, QLatin1Char('x'));
    return {
        {"integers and doubles of one column", {QVariant(qlonglong(5000)), QVariant(5000.5), nullOf(QMetaType::LongLong),
                                                QVariant(qlonglong(-1)), QVariant(0.0)}},
        {"six decimals and the ends of every number type",
         {QVariant(123.456789), QVariant(std::numeric_limits<qlonglong>::max()), QVariant(std::numeric_limits<qulonglong>::max()),
          QVariant(std::numeric_limits<int>::min()), QVariant(std::numeric_limits<uint>::max()), QVariant(1.5f),
          QVariant(-0.000001)}},
        {"texts, empty and null", {QVariant(u"张三"_s), QVariant(u""_s), nullOf(QMetaType::QString),
                                   QVariant(QString()), QVariant(memo), QVariant(u"a"_s)}},
        {"a text in a number column", {QVariant(1.5), QVariant(u"abc"_s), QVariant(2.5), nullOf(QMetaType::Double)}},
        {"nulls of two types", {nullOf(QMetaType::QString), QVariant(), QVariant(3), nullOf(QMetaType::QString)}},
        {"flags", {QVariant(true), QVariant(false), nullOf(QMetaType::Bool), QVariant(true)}},
        {"pictures", {QVariant(QByteArray("\xff\xd8\xff\xe0jpeg", 8)), nullOf(QMetaType::QByteArray), QVariant(QByteArray())}},
        {"nothing but nulls", {nullOf(QMetaType::QString), nullOf(QMetaType::QString)}},
        {"nulls before the first value", {nullOf(QMetaType::Int), nullOf(QMetaType::Int), QVariant(7), QVariant(8)}},
        {"mostly texts after a few numbers", crowded},
        {"numbers and texts half and half", mixed},
        {"empty", {}},
    };
}

TEST(CellColumn, EveryValueComesBackAsGiven)
{
    for (const ColumnCase &c : columnCases()) {
        CellColumn column = columnOf(c.values);
        expectColumn(column, c.values, c.name);
    }
}

TEST(CellColumn, ChangedCellsComeBackAndCopiesKeepTheirOwnValues)
{
    for (const ColumnCase &c : columnCases()) {
        CellColumn column = columnOf(c.values);
        const CellColumn before = column;

        // Every cell takes the value of its mirror cell: other types, nulls,
        // longer and shorter texts land in cells laid out for something else.
        QVariantList mirrored = c.values;
        std::reverse(mirrored.begin(), mirrored.end());
        for (qsizetype i = 0; i < mirrored.size(); ++i)
            column.set(i, mirrored.at(i));
        expectColumn(column, mirrored, c.name);
        expectColumn(before, c.values, c.name);

        // Put back cell by cell, as a cancelled edit does not, but a save may.
        for (qsizetype i = 0; i < c.values.size(); ++i)
            column.set(i, c.values.at(i));
        expectColumn(column, c.values, c.name);
    }
}

TEST(CellColumn, RemovingTheLastCellLeavesTheOthers)
{
    for (const ColumnCase &c : columnCases()) {
        CellColumn column = columnOf(c.values);
        column.appendNull();
        column.set(column.size() - 1, QVariant(u"一行新的文字"_s));
        column.removeLast();
        expectColumn(column, c.values, c.name);
        for (qsizetype n = c.values.size(); n > 0; --n) {
            column.removeLast();
            ASSERT_EQ(column.size(), n - 1);
        }
        // A column emptied so takes new values as a new one would.
        column.append(QVariant(u"再来"_s));
        expectColumn(column, {QVariant(u"再来"_s)}, c.name);
    }
}

TEST(CellColumn, CellsForSortingAndSums)
{
    CellColumn column;
    const QVariantList values = {QVariant(2.5), nullOf(QMetaType::Double), QVariant(u"12"_s), QVariant(true),
                                 QVariant(QByteArray("x"))};
    for (const QVariant &v : values)
        column.append(v);
    EXPECT_EQ(column.cell(0), CellColumn::Cell::Number);
    EXPECT_EQ(column.number(0), 2.5);
    EXPECT_EQ(column.cell(1), CellColumn::Cell::Null);
    EXPECT_EQ(column.cell(2), CellColumn::Cell::Text);
    EXPECT_EQ(column.text(2), u"12"_s);
    EXPECT_EQ(column.cell(3), CellColumn::Cell::Number);
    EXPECT_EQ(column.number(3), 1.0);
    EXPECT_EQ(column.cell(4), CellColumn::Cell::Other);

    CellColumn texts;
    texts.append(QVariant(u""_s));
    texts.append(QVariant(u"甲"_s));
    EXPECT_EQ(texts.cell(0), CellColumn::Cell::Text);
    EXPECT_TRUE(texts.text(0).isEmpty());
    EXPECT_FALSE(texts.text(0).isNull());
    EXPECT_EQ(texts.text(1), u"甲"_s);
}

} // namespace
