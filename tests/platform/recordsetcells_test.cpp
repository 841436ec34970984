// Every kind of column of a list reads back as the engine stores it, after
// open, edit, post, refresh and sort; a new row given up leaves the list as
// it was.
#include "support/dbtest.h"
#include "support/recordsetrows.h"

#include "platform/media/jpeg.h"
#include "platform/db/recordset.h"

#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

QByteArray jpegPhoto()
{
    QImage image(96, 128, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 160));
    QPainter p(&image);
    p.setBrush(QColor(40, 60, 120));
    p.drawEllipse(20, 20, 56, 70);
    p.end();
    return Jpeg::encode(image);
}

// A field of the archive and the value one row gives it. An invalid value
// stands for Null.
struct CellCase {
    const char *field;
    QVariant value;
};

QList<CellCase> archiveCells()
{
    const QString memo = QString(5000, QChar(u'历')) + QString(5000, QLatin1Char('r'));
    return {
        {"姓名", u"张三"_s},   {"曾用名", u""_s},       {"英文名", QVariant()},
        {"简历", memo},                      {"社会关系", QVariant()},             {"数字项目1", 123.456789},
        {"数字项目2", QVariant()},           {"基本工资", 4321.5},                 {"年龄", 42},
        {"总工龄", QVariant()},              {"出生日期", u"1990-05-17"_s}, {"毕业时间", QVariant()},
    };
}

class RecordSetCellsTest : public DbTest {
protected:
    // Sets every case field of the current row, and the photo.
    static void writeCells(RecordSet &rs, const QByteArray &photo)
    {
        for (const CellCase &c : archiveCells())
            rs.setValue(QString::fromUtf8(c.field), c.value);
        rs.setValue(u"Image"_s, photo);
    }

    // The row as the engine gives it to a plain query.
    QVariantList storedRow(const QString &number, const QStringList &fields)
    {
        QStringList names;
        for (const QString &f : fields)
            names << QLatin1Char('[') + f + QLatin1Char(']');
        const Rows rows = db().query(u"select %1 from [人事档案] where [编号]=?"_s.arg(names.join(QLatin1Char(','))),
                                     {number});
        return rows.isEmpty() ? QVariantList() : rows.data.first();
    }

    // Each cell of the row numbered `number` is what a plain query reads, of
    // the same type, and holds the value the case wrote (Null, empty text,
    // the long memo, six decimals, the date); the photo comes back byte for byte.
    void expectRow(RecordSet &rs, const QString &number, bool filled, const QByteArray &photo, const char *step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(rs.locate(u"编号"_s, number)) << number.toStdString();
        const QList<CellCase> cells = archiveCells();
        QStringList fields;
        for (const CellCase &c : cells)
            fields << QString::fromUtf8(c.field);
        const QVariantList stored = storedRow(number, fields);
        ASSERT_EQ(stored.size(), cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QVariant got = rs.value(fields.at(i));
            const QVariant &want = stored.at(i);
            const QVariant written = filled ? cells.at(i).value : QVariant();
            EXPECT_EQ(got.metaType(), want.metaType()) << cells.at(i).field;
            EXPECT_EQ(got.isNull(), want.isNull()) << cells.at(i).field;
            EXPECT_EQ(got.isNull(), !written.isValid()) << cells.at(i).field;
            if (!written.isValid())
                continue;
            EXPECT_EQ(got, want) << cells.at(i).field;
            if (written.typeId() == QMetaType::QString) {
                EXPECT_EQ(got.toString(), written.toString()) << cells.at(i).field;
                EXPECT_FALSE(got.toString().isNull()) << cells.at(i).field << ": empty text, not Null";
            } else {
                EXPECT_EQ(got.toDouble(), written.toDouble()) << cells.at(i).field;
            }
        }
        EXPECT_EQ(rs.blob(u"Image"_s), filled ? photo : QByteArray());
    }
};
KORVAN_ENGINES(RecordSetCellsTest);

TEST_P(RecordSetCellsTest, EveryKindOfCellReadsBackAfterEachStep)
{
    const QByteArray photo = jpegPhoto();
    ASSERT_TRUE(photo.startsWith("\xff\xd8"));
    db().exec(u"insert into [人事档案] ([编号]) values ('001')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);

    // Written through the list: a new row with every case, and a stored row
    // whose cells are set to the same values by an edit.
    rs.append();
    rs.setValue(u"编号"_s, u"002"_s);
    writeCells(rs, photo);
    rs.post();
    rs.first();
    writeCells(rs, photo);
    rs.post();
    // A third row stays Null in every case field.
    rs.append();
    rs.setValue(u"编号"_s, u"003"_s);
    rs.post();
    for (const char *no : {"001", "002"})
        expectRow(rs, QString::fromUtf8(no), true, photo, "posted");
    expectRow(rs, u"003"_s, false, photo, "posted");

    // An edit of another field leaves the cells as they were.
    ASSERT_TRUE(rs.locate(u"编号"_s, u"002"_s));
    rs.setValue(u"籍贯"_s, u"江苏"_s);
    rs.post();
    expectRow(rs, u"002"_s, true, photo, "edited");

    rs.refresh();
    for (const char *no : {"001", "002"})
        expectRow(rs, QString::fromUtf8(no), true, photo, "refreshed");
    expectRow(rs, u"003"_s, false, photo, "refreshed");

    rs.sort({{u"数字项目1"_s, false}, {u"编号"_s, true}});
    EXPECT_EQ(rs.valueAt(0, u"编号"_s).toString(), u"003"_s);
    for (const char *no : {"001", "002"})
        expectRow(rs, QString::fromUtf8(no), true, photo, "sorted");
    expectRow(rs, u"003"_s, false, photo, "sorted");

    // Cells set back to Null read back Null.
    ASSERT_TRUE(rs.locate(u"编号"_s, u"001"_s));
    for (const CellCase &c : archiveCells())
        rs.setValue(QString::fromUtf8(c.field), QVariant());
    rs.setValue(u"Image"_s, QByteArray());
    rs.post();
    rs.refresh();
    expectRow(rs, u"001"_s, false, photo, "emptied");
}

// A batch of edits reads back only what the engine may have stored otherwise
// than bound; every cell still ends as a plain query reads it, in value and type.
TEST_P(RecordSetCellsTest, CellsOfABatchOfEditsEndAsStored)
{
    const QByteArray photo = jpegPhoto();
    for (const char *no : {"001", "002", "003"})
        db().exec(u"insert into [人事档案] ([编号],[姓名]) values (?,'某')"_s, {QString::fromUtf8(no)});
    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    rs.deferReadBack(true);
    for (int row = 1; row <= 2; ++row) {
        rs.setRecNo(row);
        writeCells(rs, photo);
        // Forms the engine changes: a whole number bound as a double into an
        // integer column, a decimal with more places than the server keeps,
        // a number into a text column.
        rs.setValue(u"总工龄"_s, 12.0);
        rs.setValue(u"基本工资"_s, 1.234567891);
        rs.setValue(u"英文名"_s, 42);
        rs.post();
    }
    rs.readBackDeferred();
    rs.deferReadBack(false);
    for (const char *no : {"001", "002"}) {
        SCOPED_TRACE(no);
        ASSERT_TRUE(rs.locate(u"编号"_s, QString::fromUtf8(no)));
        const QStringList changed = {u"总工龄"_s, u"基本工资"_s, u"英文名"_s};
        QStringList names;
        for (const QString &f : changed)
            names << QLatin1Char('[') + f + QLatin1Char(']');
        const Rows stored = db().query(u"select %1 from [人事档案] where [编号]=?"_s.arg(names.join(QLatin1Char(','))),
                                       {QString::fromUtf8(no)});
        ASSERT_EQ(stored.size(), 1);
        for (int i = 0; i < changed.size(); ++i) {
            EXPECT_EQ(rs.value(changed.at(i)), stored.data.first().at(i)) << changed.at(i).toStdString();
            EXPECT_EQ(rs.value(changed.at(i)).metaType(), stored.data.first().at(i).metaType()) << changed.at(i).toStdString();
        }
        EXPECT_EQ(rs.value(u"英文名"_s).toString(), u"42"_s);
        // Put back as the cases wrote them, then the whole row as usual.
        rs.setValue(u"总工龄"_s, QVariant());
        rs.setValue(u"基本工资"_s, 4321.5);
        rs.setValue(u"英文名"_s, QVariant());
        rs.post();
        expectRow(rs, QString::fromUtf8(no), true, photo, "batch");
    }
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='003'"_s).toString(), u"某"_s);
}

// Rows keyed by a number are read back by their keys written out; a list of
// more rows than one statement takes ends as stored too.
TEST_P(RecordSetCellsTest, ABatchOfNumberKeyedRowsEndsAsStored)
{
    {
        Transaction tx(db());
        for (int i = 0; i < 1205; ++i)
            db().exec(u"insert into [奖惩管理] ([员工编号],[奖惩金额]) values (?,?)"_s, {QString::number(i), i});
        tx.commit();
    }
    RecordSet rs(db());
    rs.open(u"select * from [奖惩管理] order by [编号]"_s);
    rs.deferReadBack(true);
    for (int row = 1; row <= rs.recordCount(); ++row) {
        rs.setRecNo(row);
        rs.setValue(u"奖惩金额"_s, row + 0.123456789);
        rs.setValue(u"奖惩类型"_s, u"奖励"_s);
        rs.post();
    }
    rs.readBackDeferred();
    rs.deferReadBack(false);
    const Rows stored = db().query(u"select [编号],[奖惩金额],[奖惩类型] from [奖惩管理] order by [编号]"_s);
    ASSERT_EQ(stored.size(), rs.recordCount());
    for (int row = 0; row < rs.recordCount(); ++row) {
        ASSERT_EQ(rs.valueAt(row, u"编号"_s), stored.data.at(row).at(0));
        EXPECT_EQ(rs.valueAt(row, u"奖惩金额"_s), stored.data.at(row).at(1)) << row;
        EXPECT_EQ(rs.valueAt(row, u"奖惩金额"_s).metaType(), stored.data.at(row).at(1).metaType()) << row;
        EXPECT_EQ(rs.valueAt(row, u"奖惩类型"_s), stored.data.at(row).at(2)) << row;
    }
}

TEST_P(RecordSetCellsTest, ANewRowGivenUpLeavesTheListAsItWas)
{
    const QByteArray photo = jpegPhoto();
    for (const char *no : {"001", "002", "003"})
        db().exec(u"insert into [人事档案] ([编号],[姓名],[数字项目1]) values (?,'某',1.25)"_s, {QString::fromUtf8(no)});
    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    rs.setRecNo(2);
    rs.deleteCurrent(); // a dropped row among them
    const QList<QVariantList> before = rowsOf(rs);
    const QList<RecordSet::Bookmark> marks = {rs.bookmarkAt(0), rs.bookmarkAt(1)};

    for (int attempt = 0; attempt < 2; ++attempt) {
        rs.append();
        rs.setValue(u"编号"_s, u"009"_s);
        writeCells(rs, photo);
        const RecordSet::Bookmark given = rs.bookmark();
        rs.cancel();
        EXPECT_EQ(rowsOf(rs), before);
        EXPECT_EQ(rs.rowOf(given), -1);
        EXPECT_EQ(rs.bookmarkAt(0), marks.at(0));
        EXPECT_EQ(rs.rowOf(marks.at(1)), 1);
    }
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), 2);

    // The next new row is written and read back whole.
    rs.append();
    rs.setValue(u"编号"_s, u"004"_s);
    writeCells(rs, photo);
    rs.post();
    EXPECT_EQ(rowsOf(rs).mid(0, 2), before);
    expectRow(rs, u"004"_s, true, photo, "saved after the given-up rows");
}

TEST_P(RecordSetCellsTest, FlagsAndAutoNumbersReadBack)
{
    RecordSet rs(db());
    rs.open(u"select * from [管理员] order by [sid]"_s);
    const int first = rs.recordCount();
    rs.append();
    rs.setValue(u"用户名"_s, u"甲"_s);
    rs.setValue(u"系统设置"_s, true);
    rs.setValue(u"办公助手"_s, QVariant());
    rs.post();
    const qlonglong sid = rs.value(u"sid"_s).toLongLong();
    rs.refresh();
    rs.sort({{u"系统设置"_s, true}});
    ASSERT_TRUE(rs.locate(u"sid"_s, sid));
    EXPECT_EQ(rs.recordCount(), first + 1);
    EXPECT_EQ(rs.value(u"系统设置"_s), QVariant(true));
    EXPECT_TRUE(rs.value(u"办公助手"_s).isNull());
    EXPECT_EQ(rs.value(u"人事录入"_s), QVariant(false)) << "the database's default";
}

} // namespace

namespace {

TEST_P(RecordSetCellsTest, AStatementFailingPartWayIsAnErrorAndTheListStaysClosed)
{
    for (const char *no : {"001", "002", "003", "004", "005"})
        db().exec(u"insert into [人事档案] ([编号]) values (?)"_s, {QString::fromUtf8(no)});
    // The engine fails on the fourth row, after handing over the first three.
    const QString failing = engine() == Engine::Sqlite
        ? u"select [编号], abs(-9223372036854775807 + 3 - cast([编号] as integer)) as [x] "
                         "from [人事档案] order by [编号]"_s
        : u"select [编号], 1 / (cast([编号] as integer) - 4) as [x] from [人事档案] order by [编号]"_s;
    EXPECT_THROW(db().query(failing), DbError) << "no part of the rows passes for all of them";

    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    ASSERT_EQ(rs.recordCount(), 5);
    try {
        rs.open(failing);
        ADD_FAILURE() << "the list opened";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.fieldNames().isEmpty());

    // A statement the engine refuses outright says so the same way.
    EXPECT_THROW(rs.open(u"select [无此列] from [人事档案]"_s), DbError);
    EXPECT_FALSE(rs.isOpen());
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    EXPECT_EQ(rs.recordCount(), 5);
}

} // namespace

namespace {

// A batch of new rows is read back together: the columns a row did not write
// show the database's defaults, and a cell the engine stores otherwise than
// bound ends as stored, in value and type.
TEST_P(RecordSetCellsTest, ABatchOfNewRowsEndsAsStoredDefaultsIncluded)
{
    RecordSet rs(db());
    rs.open(u"select * from [管理员] where [用户名]='nobody'"_s);
    rs.deferReadBack(true);
    for (const char *name : {"甲", "乙", "丙"}) {
        rs.append();
        rs.setValue(u"用户名"_s, QString::fromUtf8(name));
        rs.setValue(u"部门权限"_s, 42); // a number into a text column
        rs.post();
    }
    EXPECT_TRUE(rs.value(u"人事管理"_s).isNull()) << "not read back before the batch ends";
    rs.readBackDeferred();
    rs.deferReadBack(false);
    const Rows stored = db().query(u"select [sid],[用户名],[部门权限],[人事管理] from [管理员] where [用户名]<>'admin' "
                                                  "order by [sid]"_s);
    ASSERT_EQ(stored.size(), 3);
    ASSERT_EQ(rs.recordCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QVariantList &s = stored.data.at(row);
        EXPECT_EQ(rs.valueAt(row, u"sid"_s).toLongLong(), s.at(0).toLongLong());
        EXPECT_EQ(rs.valueAt(row, u"用户名"_s), s.at(1));
        EXPECT_EQ(rs.valueAt(row, u"部门权限"_s), s.at(2));
        EXPECT_EQ(rs.valueAt(row, u"部门权限"_s).metaType(), s.at(2).metaType());
        EXPECT_EQ(rs.valueAt(row, u"人事管理"_s), s.at(3));
        EXPECT_EQ(rs.valueAt(row, u"人事管理"_s).toBool(), false);
        EXPECT_FALSE(rs.valueAt(row, u"人事管理"_s).isNull()) << "the column's default";
    }
}

} // namespace
