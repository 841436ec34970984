// The area-code and postcode lookup TfrmYb on both engines: a new database
// ships the telephone area codes of the cities, each box searches its own
// column for its trimmed text, quotes are plain characters, an emptied box
// lists every place with a value, and the dialog keeps its texts and result
// from one opening to the next.
#include "office/assistant_fixture.h"
#include "office/postcodes.h"

#include "platform/ui/datagrid.h"

#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

class PostcodesTest : public AssistantTest {
protected:
    void prepare() override
    {
        AssistantTest::prepare();
        window = windows->as<TfrmYb>(u"TfrmYb"_s);
        ASSERT_NE(window, nullptr);
    }
    void insertPlace(const QVariant &province, const QString &place, const QVariant &areaCode, const QString &postcode)
    {
        db().exec(u"insert into [邮编] ([省名],[县市名],[区号],[邮编]) values (?,?,?,?)"_s,
                  {province, place, areaCode, postcode});
    }
    QLineEdit *box(const char *name) { return child<QLineEdit>(window, name); }
    QStringList listed()
    {
        QStringList out;
        RecordSet &rs = window->places();
        for (int row = 0; rs.isOpen() && row < rs.recordCount(); ++row)
            out << rs.valueAt(row, u"县市名"_s).toString();
        return out;
    }

    TfrmYb *window = nullptr;
};
KORVAN_ENGINES(PostcodesTest);

TEST_P(PostcodesTest, ANewDatabaseShipsTheAreaCodesOfTheCities)
{
    EXPECT_GT(db().scalar(u"select count(*) from [邮编]"_s).toInt(), 300);
    showActive(window);
    typeInto(box("Edit1"), u"北"_s);
    RecordSet &rs = window->places();
    ASSERT_GT(rs.recordCount(), 0);
    QStringList places;
    for (int row = 0; row < rs.recordCount(); ++row) {
        EXPECT_TRUE(rs.valueAt(row, u"省名"_s).toString().contains(u"北"_s)) << row;
        places << rs.valueAt(row, u"县市名"_s).toString();
    }
    for (const char *place : {"北京市", "石家庄市", "武汉市"})
        EXPECT_TRUE(places.contains(QString::fromUtf8(place))) << place;

    // A few known codes, found by their place as the operator looks them up.
    const struct {
        const char *place;
        const char *province;
        const char *code;
    } known[] = {{"北京", "北京市", "010"}, {"上海", "上海市", "021"}, {"广州", "广东省", "020"},
                 {"石家庄", "河北省", "0311"}, {"襄阳", "湖北省", "0710"}};
    DataGrid *grid = window->grid();
    for (const auto &k : known) {
        typeInto(box("Edit2"), QString::fromUtf8(k.place));
        ASSERT_EQ(rs.recordCount(), 1) << k.place;
        EXPECT_EQ(grid->cellText(0, 1), QString::fromUtf8(k.code)) << k.place;
        EXPECT_EQ(grid->cellText(0, 2), QString()) << k.place << ": no postcode is shipped";
        EXPECT_EQ(grid->cellText(0, 3), QString::fromUtf8(k.place) + u"市"_s) << k.place;
        EXPECT_EQ(grid->cellText(0, 4), QString::fromUtf8(k.province)) << k.place;
    }
}

TEST_P(PostcodesTest, EachBoxSearchesItsOwnColumnForItsTrimmedText)
{
    db().exec(u"delete from [邮编]"_s);
    insertPlace(u"北京"_s, u"北京"_s, u"010"_s, u"100000"_s);
    insertPlace(u"河北"_s, u"石家庄"_s, u"0311"_s, u"050000"_s);
    insertPlace(u"湖北"_s, u"武汉"_s, u"027"_s, u"430000"_s);
    insertPlace(u"上海"_s, u"上海"_s, u"021"_s, u"200000"_s);
    insertPlace(u"广东"_s, u"深圳"_s, QVariant(), u"518000"_s);
    insertPlace(QVariant(), u"香港"_s, u"852"_s, u"999077"_s);
    showActive(window);
    EXPECT_EQ(window->windowTitle(), u"区号邮编查询"_s);
    EXPECT_EQ(window->size(), QSize(419, 394));
    EXPECT_TRUE(listed().isEmpty()) << "nothing is listed before a box is typed into";
    DataGrid *grid = window->grid();
    EXPECT_FALSE(grid->rowNumbersVisible()) << "no 序号 column";
    EXPECT_FALSE(grid->view()->isColumnHidden(1));
    EXPECT_TRUE(grid->view()->isColumnHidden(0));
    EXPECT_EQ(grid->columnTitle(1), u"区号"_s);
    EXPECT_EQ(grid->columnWidth(3), 70);
    EXPECT_TRUE(grid->isReadOnly());

    typeInto(box("Edit1"), u"北"_s);
    EXPECT_EQ(listed(), (QStringList{u"北京"_s, u"石家庄"_s, u"武汉"_s}));
    // The area code alone, whatever the province box says.
    typeInto(box("Edit3"), u"0"_s);
    EXPECT_EQ(listed(), (QStringList{u"北京"_s, u"石家庄"_s, u"武汉"_s, u"上海"_s}));
    typeInto(box("Edit2"), u"  武汉  "_s);
    EXPECT_EQ(listed(), QStringList{u"武汉"_s});
    typeInto(box("Edit4"), u"5180"_s);
    EXPECT_EQ(listed(), QStringList{u"深圳"_s});

    // A quote is a character like any other.
    typeInto(box("Edit2"), u"O'"_s);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());

    // An emptied box lists every place with a value in its column.
    typeInto(box("Edit1"), u"  "_s);
    EXPECT_EQ(listed(), (QStringList{u"北京"_s, u"石家庄"_s, u"武汉"_s, u"上海"_s, u"深圳"_s}));
    typeInto(box("Edit3"), u""_s);
    EXPECT_EQ(listed(), (QStringList{u"北京"_s, u"石家庄"_s, u"武汉"_s, u"上海"_s, u"香港"_s}));

    // A reopening shows the texts and the result as they were left.
    window->close();
    showActive(window);
    EXPECT_EQ(box("Edit2")->text(), u"O'"_s);
    EXPECT_EQ(listed().size(), 5);
}

// A character no engine searches for as typed (a NUL, a lone surrogate) is
// refused in Chinese naming the box's column, on both engines alike, never
// with the engine's own words; the list is left empty.
TEST_P(PostcodesTest, AnUnsearchableCharacterIsRefusedNamingTheColumn)
{
    db().exec(u"delete from [邮编]"_s);
    insertPlace(u"北京"_s, u"北京"_s, u"010"_s, u"100000"_s);
    showActive(window);
    const struct {
        const char *box;
        const char *column;
        QString text;
    } cases[] = {{"Edit1", "省名", u"北"_s + QChar(0) + u"京"_s},
                 {"Edit2", "县市名", u"北"_s + QChar(0xD800)},
                 {"Edit3", "区号", QString(QChar(0))},
                 {"Edit4", "邮编", u"1"_s + QChar(0)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        script.clear();
        box(c.box)->setText(c.text); // pasted: no key types a NUL
        QStringList shown;
        for (const auto &entry : script.shown())
            shown << entry.text;
        ASSERT_EQ(shown.size(), 1) << shown.join(u" | "_s).toStdString();
        EXPECT_TRUE(shown.first().contains(u"【%1】的查询内容含有"_s.arg(QString::fromUtf8(c.column))))
            << shown.first().toStdString();
        EXPECT_FALSE(shown.first().contains(u"quoted"_s)) << shown.first().toStdString();
        EXPECT_TRUE(listed().isEmpty());
    }
}

} // namespace
