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

namespace {

using S = QString;

class PostcodesTest : public AssistantTest {
protected:
    void prepare() override
    {
        AssistantTest::prepare();
        window = windows->as<TfrmYb>(S("TfrmYb"));
        ASSERT_NE(window, nullptr);
    }
    void insertPlace(const QVariant &province, const S &place, const QVariant &areaCode, const S &postcode)
    {
        db().exec(S("insert into [邮编] ([省名],[县市名],[区号],[邮编]) values (?,?,?,?)"),
                  {province, place, areaCode, postcode});
    }
    QLineEdit *box(const char *name) { return child<QLineEdit>(window, name); }
    QStringList listed()
    {
        QStringList out;
        RecordSet &rs = window->places();
        for (int row = 0; rs.isOpen() && row < rs.recordCount(); ++row)
            out << rs.valueAt(row, S("县市名")).toString();
        return out;
    }

    TfrmYb *window = nullptr;
};
KORVAN_ENGINES(PostcodesTest);

TEST_P(PostcodesTest, ANewDatabaseShipsTheAreaCodesOfTheCities)
{
    EXPECT_GT(db().scalar(S("select count(*) from [邮编]")).toInt(), 300);
    showActive(window);
    typeInto(box("Edit1"), S("北"));
    RecordSet &rs = window->places();
    ASSERT_GT(rs.recordCount(), 0);
    QStringList places;
    for (int row = 0; row < rs.recordCount(); ++row) {
        EXPECT_TRUE(rs.valueAt(row, S("省名")).toString().contains(S("北"))) << row;
        places << rs.valueAt(row, S("县市名")).toString();
    }
    for (const char *place : {"北京市", "石家庄市", "武汉市"})
        EXPECT_TRUE(places.contains(S::fromUtf8(place))) << place;

    // A few known codes, found by their place as the operator looks them up.
    const struct {
        const char *place;
        const char *province;
        const char *code;
    } known[] = {{"北京", "北京市", "010"}, {"上海", "上海市", "021"}, {"广州", "广东省", "020"},
                 {"石家庄", "河北省", "0311"}, {"襄阳", "湖北省", "0710"}};
    DataGrid *grid = window->grid();
    for (const auto &k : known) {
        typeInto(box("Edit2"), S::fromUtf8(k.place));
        ASSERT_EQ(rs.recordCount(), 1) << k.place;
        EXPECT_EQ(grid->cellText(0, 1), S::fromUtf8(k.code)) << k.place;
        EXPECT_EQ(grid->cellText(0, 2), S()) << k.place << ": no postcode is shipped";
        EXPECT_EQ(grid->cellText(0, 3), S::fromUtf8(k.place) + S("市")) << k.place;
        EXPECT_EQ(grid->cellText(0, 4), S::fromUtf8(k.province)) << k.place;
    }
}

TEST_P(PostcodesTest, EachBoxSearchesItsOwnColumnForItsTrimmedText)
{
    db().exec(S("delete from [邮编]"));
    insertPlace(S("北京"), S("北京"), S("010"), S("100000"));
    insertPlace(S("河北"), S("石家庄"), S("0311"), S("050000"));
    insertPlace(S("湖北"), S("武汉"), S("027"), S("430000"));
    insertPlace(S("上海"), S("上海"), S("021"), S("200000"));
    insertPlace(S("广东"), S("深圳"), QVariant(), S("518000"));
    insertPlace(QVariant(), S("香港"), S("852"), S("999077"));
    showActive(window);
    EXPECT_EQ(window->windowTitle(), S("区号邮编查询"));
    EXPECT_EQ(window->size(), QSize(419, 394));
    EXPECT_TRUE(listed().isEmpty()) << "nothing is listed before a box is typed into";
    DataGrid *grid = window->grid();
    EXPECT_FALSE(grid->rowNumbersVisible()) << "no 序号 column";
    EXPECT_FALSE(grid->view()->isColumnHidden(1));
    EXPECT_TRUE(grid->view()->isColumnHidden(0));
    EXPECT_EQ(grid->columnTitle(1), S("区号"));
    EXPECT_EQ(grid->columnWidth(3), 70);
    EXPECT_TRUE(grid->isReadOnly());

    typeInto(box("Edit1"), S("北"));
    EXPECT_EQ(listed(), (QStringList{S("北京"), S("石家庄"), S("武汉")}));
    // The area code alone, whatever the province box says.
    typeInto(box("Edit3"), S("0"));
    EXPECT_EQ(listed(), (QStringList{S("北京"), S("石家庄"), S("武汉"), S("上海")}));
    typeInto(box("Edit2"), S("  武汉  "));
    EXPECT_EQ(listed(), QStringList{S("武汉")});
    typeInto(box("Edit4"), S("5180"));
    EXPECT_EQ(listed(), QStringList{S("深圳")});

    // A quote is a character like any other.
    typeInto(box("Edit2"), S("O'"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());

    // An emptied box lists every place with a value in its column.
    typeInto(box("Edit1"), S("  "));
    EXPECT_EQ(listed(), (QStringList{S("北京"), S("石家庄"), S("武汉"), S("上海"), S("深圳")}));
    typeInto(box("Edit3"), S(""));
    EXPECT_EQ(listed(), (QStringList{S("北京"), S("石家庄"), S("武汉"), S("上海"), S("香港")}));

    // A reopening shows the texts and the result as they were left.
    window->close();
    showActive(window);
    EXPECT_EQ(box("Edit2")->text(), S("O'"));
    EXPECT_EQ(listed().size(), 5);
}

} // namespace
