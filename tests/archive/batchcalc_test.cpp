// Batch recomputations of [人事档案]: age and seniorities over the whole
// table, sex, birth date, age and place from the ID number, the 15 to 18
// upgrade and the pinyin initials over a department scope; all or nothing.
#include "archive_fixture.h"
#include "frame/records/refusal.h"

#include "archive/batchcalc.h"
#include "archive/idnumber.h"
#include "frame/scope.h"
#include "support/otherworkstation.h"

#include <iterator>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using BatchCalc::Precision;
using BatchCalc::Quantity;

// The first is the scope the walks below run over. The second lies outside it: a walk must leave
// its employees alone, while a recomputation of the whole table must reach them.
const QString kProduction = u"总公司\\生产部"_s;
const QString kSales = u"总公司\\销售部"_s;

// Employees are written and read back by plain SQL around the calls of BatchCalc, so what a test
// compares is what the engine stored. The helpers address one employee by number and one column by
// name; table() takes everything at once for the tests of a refusal, and calls collects what
// progress reports. A test that hands progress to more than one walk has to clear calls between
// them.
class BatchCalcTest : public ArchiveTest {
protected:
    void prepare() override
    {
        ArchiveTest::prepare();
        // The commands take today's date from their caller; a clock far away
        // shows any statement that reads the engine's own date instead.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2031, 9, 9), QTime(9, 0)));
    }
    // Undoes prepare() in reverse: the clock was made once the base class was ready, and goes
    // before that is torn down.
    void TearDown() override
    {
        clock.reset();
        ArchiveTest::TearDown();
    }

    // The column name is spliced into the statement because a placeholder can stand only for a
    // value; the value and the number are bound. A null QVariant stores Null, which is how the
    // tables of cases below give an employee no ID number or no name.
    void set(const QString &number, const QString &column, const QVariant &value)
    {
        db().exec(u"update [人事档案] set [%1]=? where [编号]=?"_s.arg(column), {value, number});
    }
    QVariant cell(const QString &number, const QString &column)
    {
        return db().scalar(u"select [%1] from [人事档案] where [编号]=?"_s.arg(column), {number});
    }
    // A Null and an empty text both come out as the empty string here. Where the difference
    // counts, the tests ask cell() and isNull() instead.
    QString text(const QString &number, const QString &column) { return cell(number, column).toString(); }
    // Gives an area code of the shipped [身份证] table a known place, or none.
    void setPlace(int code, const QString &place)
    {
        // The old row goes first, so a place given here replaces the shipped one instead of
        // standing beside it. A null place stops after the delete and leaves the code missing; an
        // empty text that is not null would be stored as a place.
        db().exec(u"delete from [身份证] where [BM]=?"_s, {code});
        if (!place.isNull())
            db().exec(u"insert into [身份证] ([BM],[DQ]) values (?,?)"_s, {code, place});
    }
    // Every cell of [人事档案], for comparing before and after.
    QList<QVariantList> table()
    {
        // The order is part of the comparison: without it two reads of the same rows need not
        // return them in the same sequence, and the lists are compared row by row.
        return db().query(u"select * from [人事档案] order by [编号]"_s).data;
    }
    QString scope() const { return kProduction; }

    std::unique_ptr<FixedClock> clock;
    std::vector<std::pair<int, int>> calls;
    // Keeps each report in the order it came, repeated ones included, so that expectProgressOver()
    // can check the exact sequence and not just the last value.
    BatchCalc::Progress progress = [this](int done, int total) { calls.emplace_back(done, total); };

    // Expects one report of 0 and then one more for each employee: a total of 12 means 13 calls,
    // from (0, 12) to (12, 12). The size is asserted first, so that a short list ends the check
    // here instead of sending at() past its end.
    void expectProgressOver(int total)
    {
        ASSERT_EQ(calls.size(), static_cast<size_t>(total + 1));
        for (int i = 0; i <= total; ++i)
            EXPECT_EQ(calls.at(static_cast<size_t>(i)), std::make_pair(i, total));
    }
};
KORVAN_ENGINES(BatchCalcTest);

// Three quantities by three precisions give nine history entries, while the closing message
// depends on the quantity alone. No database is needed, so this is a plain test and runs once, not
// once per engine.
TEST(BatchCalcTexts, HistoryEntriesAndMessages)
{
    const struct {
        Quantity quantity;
        const char *what;
        const char *done;
    } quantities[] = {
        {Quantity::Age, "计算年龄", "年龄计算完毕！"},
        {Quantity::TotalSeniority, "计算工龄", "工龄计算完毕！"},
        {Quantity::CompanySeniority, "计算本单位工龄", "本单位工龄计算完毕！"},
    };
    const std::pair<Precision, const char *> precisions[] = {
        {Precision::Year, "年"}, {Precision::Month, "月"}, {Precision::Day, "日"}};
    for (const auto &q : quantities) {
        EXPECT_EQ(BatchCalc::doneMessage(q.quantity), QString::fromUtf8(q.done));
        for (const auto &[precision, unit] : precisions)
            EXPECT_EQ(BatchCalc::historyText(q.quantity, precision),
                      u"【"_s + QString::fromUtf8(q.what) + u"_精确到"_s
                          + QString::fromUtf8(unit) + u"】"_s);
    }
    // One entry written out whole, so that the expectation does not rest only on the composing in
    // the loop above.
    EXPECT_EQ(BatchCalc::historyText(Quantity::Age, Precision::Day), u"【计算年龄_精确到日】"_s);
}

// The precision says how much of the date counts. Born 1990-12-31 and seen on 2024-01-01, Year
// gives 2024 - 1990 = 34, while Month and Day take one off because December is still to come. On
// 2024-06-14 somebody born 1990-06-15 is already 34 by Month, as June has begun, but 33 by Day.
// The day matters only within the birth month: from 1990-01-31 to 2024-02-01 is 34. Somebody born
// on 29 February is not a year older on the 28th, hence 23.
TEST_P(BatchCalcTest, AgeByPrecision)
{
    insertEmployee(u"E1"_s, u"张三"_s);
    const struct {
        QDate birth;
        QDate today;
        Precision precision;
        int age;
    } cases[] = {
        {QDate(1990, 12, 31), QDate(2024, 1, 1), Precision::Year, 34},
        {QDate(1990, 12, 31), QDate(2024, 1, 1), Precision::Month, 33},
        {QDate(1990, 12, 31), QDate(2024, 1, 1), Precision::Day, 33},
        {QDate(1990, 6, 15), QDate(2024, 6, 14), Precision::Month, 34},
        {QDate(1990, 6, 15), QDate(2024, 6, 14), Precision::Day, 33},
        {QDate(1990, 6, 15), QDate(2024, 6, 15), Precision::Day, 34},
        {QDate(1990, 6, 15), QDate(2024, 5, 31), Precision::Month, 33},
        {QDate(1990, 1, 31), QDate(2024, 2, 1), Precision::Day, 34},
        {QDate(2000, 2, 29), QDate(2024, 2, 28), Precision::Day, 23},
    };
    // One employee serves the cases in turn. The age goes back to 0 before each, so a
    // recomputation that wrote nothing could not pass on the result of the case before.
    for (const auto &c : cases) {
        set(u"E1"_s, u"出生日期"_s, c.birth);
        set(u"E1"_s, u"年龄"_s, 0);
        BatchCalc::recompute(db(), Quantity::Age, c.precision, c.today);
        EXPECT_EQ(cell(u"E1"_s, u"年龄"_s).toInt(), c.age)
            << c.birth.toString(Qt::ISODate).toStdString() << " on " << c.today.toString(Qt::ISODate).toStdString()
            << " precision " << static_cast<int>(c.precision);
    }
}

// E1 and E2 carry the same dates in different departments, which shows that a recomputation knows
// no scope. The three dates lie far enough apart to give three different results, so a quantity
// that read the wrong column would be noticed.
TEST_P(BatchCalcTest, EachQuantityReadsItsOwnDateOverTheWholeTable)
{
    insertEmployee(u"E1"_s, u"张三"_s, kProduction);
    insertEmployee(u"E2"_s, u"李四"_s, kSales);
    insertEmployee(u"E3"_s, u"王五"_s, kProduction);
    // E3 is left out here and keeps no dates. The 7 it gets in the three result columns below has
    // to be overwritten with Null, not merely left standing.
    for (const QString &e : {u"E1"_s, u"E2"_s}) {
        set(e, u"出生日期"_s, QDate(1980, 3, 1));
        set(e, u"参加工作时间"_s, QDate(2000, 7, 1));
        set(e, u"调入时间"_s, QDate(2010, 9, 10));
    }
    // No dates at all: the difference of a Null is Null.
    for (const char *c : {"年龄", "总工龄", "本单位工龄"})
        set(u"E3"_s, QString::fromUtf8(c), 7);

    // The day is itself an anniversary of 2000-07-01, and that counts in full: 24 years. The
    // birthday of 1 March has passed, so 2024 - 1980 = 44; 10 September has not, so 2024 - 2010 -
    // 1 = 13.
    const QDate today(2024, 7, 1);
    BatchCalc::recompute(db(), Quantity::Age, Precision::Day, today);
    BatchCalc::recompute(db(), Quantity::TotalSeniority, Precision::Day, today);
    BatchCalc::recompute(db(), Quantity::CompanySeniority, Precision::Day, today);
    for (const QString &e : {u"E1"_s, u"E2"_s}) {
        EXPECT_EQ(cell(e, u"年龄"_s).toInt(), 44) << e.toStdString();
        EXPECT_EQ(cell(e, u"总工龄"_s).toInt(), 24) << e.toStdString();
        EXPECT_EQ(cell(e, u"本单位工龄"_s).toInt(), 13) << e.toStdString();
    }
    for (const char *c : {"年龄", "总工龄", "本单位工龄"})
        EXPECT_TRUE(cell(u"E3"_s, QString::fromUtf8(c)).isNull()) << c;

    // One quantity leaves the other two alone.
    set(u"E1"_s, u"参加工作时间"_s, QDate(2020, 1, 1));
    // Both seniorities are now out of date: by Year they would be 2030 - 2020 = 10 and 2030 - 2010
    // = 20. That they stay at 24 and 13 shows that only the age was written.
    BatchCalc::recompute(db(), Quantity::Age, Precision::Year, QDate(2030, 1, 1));
    EXPECT_EQ(cell(u"E1"_s, u"年龄"_s).toInt(), 50);
    EXPECT_EQ(cell(u"E1"_s, u"总工龄"_s).toInt(), 24);
    EXPECT_EQ(cell(u"E1"_s, u"本单位工龄"_s).toInt(), 13);
}

// The rule for a single number, which the walk over a scope has to match. The birth date comes
// from the digits after the area code, with 19 put before the two-digit year of a 15-character
// number. The sex comes from the 17th character of 18 or the last of 15: odd is 男, even is 女.
TEST_P(BatchCalcTest, OneIdNumber)
{
    setPlace(110105, u"北京市朝阳区"_s);
    setPlace(999999, QString());
    // The first day of the year, when none of the birthdays below has come round yet. Counting by
    // calendar years gives 34 for 1990-03-07, where counting completed years would give 33.
    const QDate today(2024, 1, 1);
    // The fourth number has a letter where the sex is read: the sex is then empty, but the number
    // still counts and gives its birth date. The last one shows that 29 February is accepted in a
    // leap year.
    const struct {
        const char *id;
        const char *sex;
        const char *birth;
    } good[] = {
        {"110105199003070031", "男", "1990-03-07"},
        {"110105900307002", "女", "1990-03-07"},
        {"11010519900307004X", "女", "1990-03-07"},
        {"1101051990030700A1", "", "1990-03-07"},
        {"110105200002290011", "男", "2000-02-29"},
    };
    for (const auto &c : good) {
        const QString id = QString::fromLatin1(c.id);
        // Asked without the place, the derivation leaves it empty even though the area code of
        // these numbers has one in the table.
        const std::optional<BatchCalc::IdDerivation> d = BatchCalc::deriveFromIdNumber(db(), id, false, today);
        ASSERT_TRUE(d.has_value()) << c.id;
        EXPECT_EQ(d->sex, QString::fromUtf8(c.sex)) << c.id;
        EXPECT_EQ(d->birthDate, QString::fromLatin1(c.birth)) << c.id;
        // Calendar years only: a birthday still to come in the year does not count.
        EXPECT_EQ(d->age, 2024 - QString::fromLatin1(c.birth).left(4).toInt()) << c.id;
        EXPECT_TRUE(d->place.isEmpty()) << c.id;
    }
    EXPECT_EQ(BatchCalc::deriveFromIdNumber(db(), u"110105199003070031"_s, true, today)->place,
              u"北京市朝阳区"_s);
    // An area code missing from the table does not spoil the number: the rest is derived and the
    // place comes back empty.
    EXPECT_EQ(BatchCalc::deriveFromIdNumber(db(), u"999999199003070031"_s, true, today)->place, QString());

    // Rejected as a whole, with no partial result: month 13, day 32, month 00, day 00 and 30
    // February among the 18-character numbers, month 13 and 30 February among those of 15, a
    // letter inside the date, and lengths of 17, 19 and 0. A letter is thus tolerated where the
    // sex is read but not in the birth date.
    for (const char *bad : {"110105199013070031", "110105199003320031", "110105199000070031", "110105199003000031",
                            "110105199002300031", "110105901307002", "110105900230002", "1101051990A3070031",
                            "11010519900307003", "1101051990030700311", ""})
        EXPECT_FALSE(BatchCalc::deriveFromIdNumber(db(), QString::fromLatin1(bad), true, today).has_value()) << bad;
}

// The scope takes in the department itself and those below it, so E02 in 生产部\一组 belongs to it. E14
// is there because 生产部二 begins with the same text without lying below it: a comparison by bare
// prefix would take it in by mistake. E13 is in another department altogether.
TEST_P(BatchCalcTest, IdNumbersOfTheScope)
{
    setPlace(110105, u"北京市朝阳区"_s);
    setPlace(320102, u"南京市玄武区"_s);
    setPlace(999999, QString());
    const struct {
        const char *number;
        QVariant id;
        QString department;
    } employees[] = {
        {"E01", u"110105199003070031"_s, kProduction},
        {"E02", u"320102900307002"_s, kProduction + u"\\一组"_s},
        {"E03", u" 110105198512310011 "_s, kProduction},
        {"E04", u"1101051990030700A1"_s, kProduction},
        {"E05", u"999999199003070031"_s, kProduction}, // area missing from [身份证]
        {"E06", u"110105199013070031"_s, kProduction}, // month 13
        {"E07", u"110105199003320031"_s, kProduction}, // day 32
        {"E08", u"110105199000070031"_s, kProduction}, // month 00
        {"E09", u"110105199002300031"_s, kProduction}, // 02-30
        {"E10", u"1101051990030700"_s, kProduction},   // 16 characters
        {"E11", QVariant(), kProduction},
        {"E12", u""_s, kProduction},
        {"E13", u"110105199003070031"_s, kSales},
        {"E14", u"110105199003070031"_s, kProduction + u"二"_s},
    };
    // Both rounds start from freshly inserted employees, as the first has already overwritten E01
    // to E05. The old values are ones no number here yields, so a row that was written and a row
    // that was left can be told apart.
    for (bool withPlace : {false, true}) {
        SCOPED_TRACE(withPlace ? "with place" : "without place");
        db().exec(u"delete from [人事档案]"_s);
        for (const auto &e : employees) {
            const QString number = QString::fromLatin1(e.number);
            insertEmployee(number, u"某人"_s, e.department);
            set(number, u"身份证号"_s, e.id);
            set(number, u"性别"_s, u"未知"_s);
            set(number, u"出生日期"_s, QDate(1970, 1, 1));
            set(number, u"年龄"_s, 99);
            set(number, u"籍贯"_s, u"旧籍贯"_s);
        }
        calls.clear();

        // E01 to E05 have usable numbers and are the 5 written. The progress runs over the 12 in
        // scope, since E06 to E12 are read and reported too, although nothing can be derived from
        // them.
        const BatchCalc::WalkOutcome outcome = BatchCalc::deriveFromIdNumbers(db(), scope(), withPlace, QDate(2024, 6, 1), progress);
        EXPECT_EQ(outcome.written, 5);
        EXPECT_TRUE(outcome.passedBy.isEmpty());
        expectProgressOver(12);

        // E03 shows two rules at once: the blanks around the number do not matter, and the age is
        // 2024 - 1985 = 39 in June although the birthday is on 31 December. E05 has an unknown
        // area, so with the place asked for its old 籍贯 is replaced by an empty one.
        const struct {
            const char *number;
            const char *sex;
            const char *birth;
            int age;
            const char *place;
        } written[] = {
            {"E01", "男", "1990-03-07", 34, "北京市朝阳区"},
            {"E02", "女", "1990-03-07", 34, "南京市玄武区"},
            {"E03", "男", "1985-12-31", 39, "北京市朝阳区"},
            {"E04", "", "1990-03-07", 34, "北京市朝阳区"},
            {"E05", "男", "1990-03-07", 34, ""},
        };
        for (const auto &w : written) {
            const QString n = QString::fromLatin1(w.number);
            EXPECT_EQ(text(n, u"性别"_s), QString::fromUtf8(w.sex)) << w.number;
            EXPECT_EQ(text(n, u"出生日期"_s), QString::fromLatin1(w.birth)) << w.number;
            EXPECT_EQ(cell(n, u"年龄"_s).toInt(), w.age) << w.number;
            EXPECT_EQ(text(n, u"籍贯"_s), withPlace ? QString::fromUtf8(w.place) : u"旧籍贯"_s)
                << w.number;
        }
        // Seven with numbers that cannot be used and two outside the scope: all four columns must
        // still hold what the test put there. A number with a bad date must not leave even a sex
        // or a place behind.
        for (const char *left : {"E06", "E07", "E08", "E09", "E10", "E11", "E12", "E13", "E14"}) {
            const QString n = QString::fromLatin1(left);
            EXPECT_EQ(text(n, u"性别"_s), u"未知"_s) << left;
            EXPECT_EQ(text(n, u"出生日期"_s), u"1970-01-01"_s) << left;
            EXPECT_EQ(cell(n, u"年龄"_s).toInt(), 99) << left;
            EXPECT_EQ(text(n, u"籍贯"_s), u"旧籍贯"_s) << left;
        }
        // "Empty" is an empty text, not a Null.
        EXPECT_FALSE(cell(u"E04"_s, u"性别"_s).isNull());
        EXPECT_FALSE(cell(u"E05"_s, u"籍贯"_s).isNull());
        // The number itself is not rewritten, blanks included.
        EXPECT_EQ(text(u"E03"_s, u"身份证号"_s), u" 110105198512310011 "_s);
    }
}

TEST_P(BatchCalcTest, ManyAreasFindTheirPlaces)
{
    // More areas than are worth asking for one at a time.
    const int areas = 60;
    // The codes run from 110100 to 110159. One in ten, at 3, 13 and so on to 53, is removed from
    // the table, so six missing areas lie scattered among known ones and a place shifted to the
    // neighbouring employee would show.
    for (int i = 0; i < areas; ++i) {
        const int code = 110100 + i;
        setPlace(code, i % 10 == 3 ? QString() : u"地区%1"_s.arg(i));
        const QString number = u"E%1"_s.arg(i, 3, 10, QLatin1Char('0'));
        insertEmployee(number, u"某人"_s);
        set(number, u"身份证号"_s, QString::number(code) + u"199003070031"_s);
        set(number, u"籍贯"_s, u"旧籍贯"_s);
    }
    // The employees with a missing area count as written as well: their old 籍贯 gives way to an
    // empty text.
    EXPECT_EQ(BatchCalc::deriveFromIdNumbers(db(), scope(), true, QDate(2024, 6, 1)).written, areas);
    for (int i = 0; i < areas; ++i) {
        const QString number = u"E%1"_s.arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(text(number, u"籍贯"_s), i % 10 == 3 ? QString() : u"地区%1"_s.arg(i))
            << number.toStdString();
    }
}

// Of the six in scope only E1 and E2 can be converted, and E2 loses the blanks around its number
// on the way. One already at 18 characters, one with a letter, one of 14 characters and a Null
// stay exactly as they were, yet still count in the progress.
TEST_P(BatchCalcTest, FifteenCharacterNumbersBecomeEighteen)
{
    const struct {
        const char *number;
        QVariant id;
        QString department;
        QString after; // null: the cell stays Null
    } employees[] = {
        {"E1", u"110101491231018"_s, kProduction, u"11010119491231018X"_s},
        {"E2", u" 110101491231001 "_s, kProduction, u"110101194912310016"_s},
        {"E3", u"110101194912310016"_s, kProduction, u"110101194912310016"_s},
        {"E4", u"11010149123101A"_s, kProduction, u"11010149123101A"_s},
        {"E5", u"11010149123101"_s, kProduction, u"11010149123101"_s},
        {"E6", QVariant(), kProduction, QString()},
        {"E7", u"110101491231018"_s, kSales, u"110101491231018"_s},
    };
    for (const auto &e : employees) {
        insertEmployee(QString::fromLatin1(e.number), u"某人"_s, e.department);
        set(QString::fromLatin1(e.number), u"身份证号"_s, e.id);
    }
    EXPECT_EQ(BatchCalc::upgradeIdNumbers(db(), scope(), progress).written, 2);
    expectProgressOver(6);
    for (const auto &e : employees) {
        const QVariant id = cell(QString::fromLatin1(e.number), u"身份证号"_s);
        // Compared apart from the text, because a Null turned into an empty text would pass the
        // comparison of strings below.
        EXPECT_EQ(id.isNull(), e.after.isNull()) << e.number;
        EXPECT_EQ(id.toString(), e.after) << e.number;
    }
    // The year gets its 19 and a check character is added. The first 17 digits, 11010119491231018,
    // have a weighted sum of 167; divided by 11 that leaves 2, which is written X.
    EXPECT_EQ(IdNumber::to18(u"110101491231018"_s), u"11010119491231018X"_s);
}

// Blanks around the name are dropped before the initials are taken, and a name in Latin letters is
// kept as it is, not cut to its first letter. Without a name, Null or empty, the old 拼音 stays:
// there is nothing to replace it with.
TEST_P(BatchCalcTest, PinyinInitialsOfTheNames)
{
    const struct {
        const char *number;
        QVariant name;
        QString department;
        QString after;
    } employees[] = {
        {"E1", u"张三"_s, kProduction, u"ZS"_s},
        {"E2", u" 李四 "_s, kProduction, u"LS"_s},
        {"E3", u"Smith"_s, kProduction, u"Smith"_s},
        {"E4", u"王五"_s, kProduction, u"WW"_s}, // already right: written again
        {"E5", QVariant(), kProduction, u"旧"_s},
        {"E6", u""_s, kProduction, u"旧"_s},
        {"E7", u"赵六"_s, kSales, u"旧"_s},
    };
    for (const auto &e : employees) {
        insertEmployee(QString::fromLatin1(e.number), u"某人"_s, e.department);
        set(QString::fromLatin1(e.number), u"姓名"_s, e.name);
        set(QString::fromLatin1(e.number), u"拼音"_s, u"旧"_s);
    }
    set(u"E4"_s, u"拼音"_s, u"WW"_s);
    // E1 to E4 are written, E4 although its initials were right already, so the count is of
    // employees handled and not of values changed. The progress covers E5 and E6 too.
    EXPECT_EQ(BatchCalc::refreshPinyin(db(), scope(), progress).written, 4);
    expectProgressOver(6);
    for (const auto &e : employees)
        EXPECT_EQ(text(QString::fromLatin1(e.number), u"拼音"_s), e.after) << e.number;
}

TEST_P(BatchCalcTest, ManyRowsGetWhatEachNumberGivesAlone)
{
    // More employees than one statement writes, with numbers of every kind:
    // good ones, repeated ones, areas missing from [身份证], bad dates and
    // lengths, empty and Null ones.
    setPlace(110105, u"北京市朝阳区"_s);
    setPlace(999999, QString());
    const QVariant ids[] = {
        u"110105199003070031"_s, u"320102900307002"_s, u" 110105198512310012 "_s,
        u"1101051990030700A1"_s, u"999999199003070031"_s, u"110105199013070031"_s,
        u"110105199002300031"_s, u"1101051990030700"_s, QVariant(), u""_s,
        u"110105200002290028"_s,
    };
    // The numbers repeat every 11 employees and the department every 7, so each kind of number
    // turns up inside the scope and outside it. Of the 2400, 2058 are in scope, and 1124 of those
    // have a usable number.
    const int employees = 2400;
    {
        // One transaction around the inserts, which would otherwise each be committed alone.
        Transaction tx(db());
        for (int i = 0; i < employees; ++i) {
            const QString number = u"E%1"_s.arg(i, 4, 10, QLatin1Char('0'));
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[身份证号],[性别],[出生日期],[年龄],[籍贯]) "
                                     "values (?,?,?,?,?,?,?,?)"_s,
                      {number, u"某人"_s, i % 7 == 6 ? kSales : kProduction, ids[i % std::size(ids)],
                       u"未知"_s, u"1970-01-01"_s, 99, u"旧籍贯"_s});
        }
        tx.commit();
    }
    const QDate today(2024, 6, 1);
    for (bool withPlace : {false, true}) {
        SCOPED_TRACE(withPlace ? "with place" : "without place");
        // Puts the old values back for the second round, since the first has written over them.
        // The numbers and departments need no reset, as this walk does not change them.
        db().exec(u"update [人事档案] set [性别]='未知',[出生日期]='1970-01-01',[年龄]=99,[籍贯]='旧籍贯'"_s);
        // Read from the table, not computed again from the index, so the expectation starts from
        // the same stored values as the walk. The exact comparison with the department below is
        // enough because only two departments occur here.
        const Rows before = db().query(u"select [编号],[所属部门],[身份证号] from [人事档案] order by [编号]"_s);
        calls.clear();
        const int written = BatchCalc::deriveFromIdNumbers(db(), scope(), withPlace, today, progress).written;

        int expectedWritten = 0;
        int inScope = 0;
        for (const QVariantList &r : before.data) {
            const QString number = r.at(0).toString();
            const bool scoped = r.at(1).toString() == kProduction;
            inScope += scoped ? 1 : 0;
            // The walk ignores blanks around a number, so they are cut off here before the rule
            // for one number is asked. A Null becomes the empty text, from which nothing is
            // derived.
            const QString id = r.at(2).isNull() ? QString() : r.at(2).toString().trimmed();
            // The rule for one number, as the record form applies it.
            const std::optional<BatchCalc::IdDerivation> d =
                scoped ? BatchCalc::deriveFromIdNumber(db(), id, withPlace, today) : std::nullopt;
            expectedWritten += d ? 1 : 0;
            EXPECT_EQ(text(number, u"性别"_s), d ? d->sex : u"未知"_s) << number.toStdString();
            EXPECT_EQ(text(number, u"出生日期"_s), d ? d->birthDate : u"1970-01-01"_s) << number.toStdString();
            EXPECT_EQ(cell(number, u"年龄"_s).toInt(), d ? d->age : 99) << number.toStdString();
            EXPECT_EQ(text(number, u"籍贯"_s), d && withPlace ? d->place : u"旧籍贯"_s) << number.toStdString();
        }
        EXPECT_EQ(written, expectedWritten);
        // Guards the test itself: with fewer rows to write, the change from one statement to the
        // next would no longer be covered.
        EXPECT_GT(expectedWritten, 1000) << "the rows take more than one statement";
        expectProgressOver(inScope);
    }
    // A fixed point that does not depend on deriveFromIdNumber(), which gave the expectations
    // above. Employee 10 gets the last of the eleven numbers: born 2000-02-29, and a 2 in 17th
    // place means 女.
    EXPECT_EQ(text(u"E0010"_s, u"出生日期"_s), u"2000-02-29"_s);
    EXPECT_EQ(text(u"E0010"_s, u"性别"_s), u"女"_s);
}

TEST_P(BatchCalcTest, ARefusedRowInALaterStatementLeavesEveryRowAsItWas)
{
    {
        Transaction tx(db());
        // The numbers are padded to four digits so that their order as text is also their order of
        // counting. Without that E1050 would sort between E105 and E1051 and might fall into the
        // first statement.
        for (int i = 0; i < 1100; ++i) {
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[身份证号],[年龄]) values (?,?,?,?,?)"_s,
                      {u"E%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"某人"_s, kProduction,
                       u"110105199003070031"_s, 1});
        }
        tx.commit();
    }
    const QList<QVariantList> before = table();
    // A row that only the second statement writes is refused.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"new.\"编号\"='E1050'"_s,
                      u"refused by the site"_s);
    try {
        // Returning normally is a failure of the test. The engine's own words have to survive in
        // the error, as they are what tells the operator the cause.
        BatchCalc::deriveFromIdNumbers(db(), scope(), true, QDate(2024, 6, 1));
        ADD_FAILURE() << "the walk was not refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"refused by the site"_s));
    }
    // The walk must have ended its transaction itself while throwing. The rows of the first
    // statement had already been written by then, so only a rollback can make the table equal to
    // the copy taken before.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(table(), before);
}

// The same promise for the five commands, with one refusal in force throughout. Since each must
// leave the table untouched, a single copy taken at the start serves for all of them and nothing
// is set up again in between.
TEST_P(BatchCalcTest, RefusedRowLeavesEveryRowAsItWas)
{
    setPlace(110105, u"北京市朝阳区"_s);
    // A number of 15 characters gives the derivation and the upgrade something to write, the birth
    // date does so for the age, and the name for the initials.
    for (const char *n : {"E1", "E2", "E3"}) {
        const QString number = QString::fromLatin1(n);
        insertEmployee(number, u"张三"_s);
        set(number, u"身份证号"_s, u"110105900307002"_s);
        set(number, u"出生日期"_s, QDate(1980, 1, 1));
        set(number, u"年龄"_s, 1);
        set(number, u"拼音"_s, u"旧"_s);
    }
    const QList<QVariantList> before = table();
    // The last row in [编号] order is refused, after the others were written.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"new.\"编号\"='E3'"_s,
                      u"refused by the site"_s);

    const std::pair<const char *, std::function<void()>> commands[] = {
        {"age", [&] { BatchCalc::recompute(db(), Quantity::Age, Precision::Day, QDate(2024, 6, 1)); }},
        {"seniority", [&] { BatchCalc::recompute(db(), Quantity::CompanySeniority, Precision::Month, QDate(2024, 6, 1)); }},
        {"id numbers", [&] { BatchCalc::deriveFromIdNumbers(db(), scope(), true, QDate(2024, 6, 1)); }},
        {"upgrade", [&] { BatchCalc::upgradeIdNumbers(db(), scope()); }},
        {"pinyin", [&] { BatchCalc::refreshPinyin(db(), scope()); }},
    };
    for (const auto &[name, run] : commands) {
        try {
            run();
            ADD_FAILURE() << name << " was not refused";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(u"refused by the site"_s)) << name;
        }
        EXPECT_FALSE(db().inTransaction()) << name;
        EXPECT_EQ(table(), before) << name;
    }

    // Lifted, the same command goes through.
    refusal.lift();
    // The three employees are the same as before, so this success shows that the refusal alone
    // stopped the commands, and that no failed run left the connection unusable.
    EXPECT_EQ(BatchCalc::refreshPinyin(db(), scope()).written, 3);
    EXPECT_EQ(text(u"E3"_s, u"拼音"_s), u"ZS"_s);
}

// Another workstation, between the walk's reading and its writing, gives E1
// a corrected ID number (or name), moves E2 to a department outside the
// scope and deletes E4. Its changes are kept: where they were committed
// first (the server: the walk holds nothing while it reads) the walk leaves
// those employees as they are now and names them; where they had to wait
// (the local file's write lock) they come after the walk.
TEST_P(BatchCalcTest, EachWalkWritesAnEmployeeOnlyAsItReadHim)
{
    setPlace(110105, u"北京市朝阳区"_s);
    setPlace(320102, u"南京市玄武区"_s);
    // A valid number of 15 characters, so that it can be derived from and upgraded alike. The new
    // one differs in area, birth date and sex, so values taken from the wrong one of the two would
    // be seen.
    const QString oldId = u"110105900307002"_s;
    const QString newId = u"320102199511230015"_s;
    // One entry for each walk. The column that changes for E1 is the one the walk reads its input
    // from: the ID number for three of them, the name for the initials. For the upgrade the column
    // read and the column written are the same.
    const struct {
        const char *name;
        BatchCalc::Walk walk;
        std::function<BatchCalc::WalkOutcome()> run;
        const char *changed; // the column E1's change gives another value
        QVariant newValue;
        const char *written; // a column the walk writes, and what E3 holds after it
        QString value;
        const char *message;
    } walks[] = {
        {"from the ID numbers", BatchCalc::Walk::IdNumbers,
         [&] { return BatchCalc::deriveFromIdNumbers(db(), scope(), false, QDate(2024, 6, 1)); }, "身份证号", newId,
         "出生日期", u"1990-03-07"_s,
         "【根据身份证号批量计算性别、年龄、和出生日期】执行完毕。\n"
         "以下 1 名员工的身份证号在执行期间已被修改，没有计算：E1 张一。需要时请再次执行本命令。\n"
         "以下 1 名员工不在您的管理范围内，没有计算：E2 张二。需由管理其所在部门的操作员计算。\n"
         "以下 1 名员工已不在人事档案中，没有计算：E4 张四。"},
        {"from the ID numbers with place", BatchCalc::Walk::IdNumbersWithPlace,
         [&] { return BatchCalc::deriveFromIdNumbers(db(), scope(), true, QDate(2024, 6, 1)); }, "身份证号", newId,
         "籍贯", u"北京市朝阳区"_s,
         "【根据身份证号批量计算性别、年龄、出生日期和籍贯】执行完毕。\n"
         "以下 1 名员工的身份证号在执行期间已被修改，没有计算：E1 张一。需要时请再次执行本命令。\n"
         "以下 1 名员工不在您的管理范围内，没有计算：E2 张二。需由管理其所在部门的操作员计算。\n"
         "以下 1 名员工已不在人事档案中，没有计算：E4 张四。"},
        {"15 to 18", BatchCalc::Walk::UpgradeIdNumbers, [&] { return BatchCalc::upgradeIdNumbers(db(), scope()); },
         "身份证号", newId, "身份证号", IdNumber::to18(oldId),
         "【批量转换15位身份证号到18位】执行完毕。\n"
         "以下 1 名员工的身份证号在执行期间已被修改，没有转换：E1 张一。需要时请再次执行本命令。\n"
         "以下 1 名员工不在您的管理范围内，没有转换：E2 张二。需由管理其所在部门的操作员转换。\n"
         "以下 1 名员工已不在人事档案中，没有转换：E4 张四。"},
        {"pinyin", BatchCalc::Walk::Pinyin, [&] { return BatchCalc::refreshPinyin(db(), scope()); }, "姓名",
         u"李一"_s, "拼音", u"ZS"_s,
         "【批量获取姓名拼音简码】执行完毕。\n"
         "以下 1 名员工的姓名在执行期间已被修改，没有获取拼音简码：E1 张一。需要时请再次执行本命令。\n"
         "以下 1 名员工不在您的管理范围内，没有获取拼音简码：E2 张二。需由管理其所在部门的操作员获取拼音简码。\n"
         "以下 1 名员工已不在人事档案中，没有获取拼音简码：E4 张四。"},
    };
    // The order matters further down: the department stands at index 2, and the index of the
    // changed column is looked up here.
    const QStringList columns{u"编号"_s, u"姓名"_s, u"所属部门"_s, u"身份证号"_s, u"性别"_s,
                              u"出生日期"_s, u"年龄"_s, u"籍贯"_s, u"拼音"_s};
    // One employee as a single text, to be split again at the same mark when one cell is replaced.
    // That works as long as no cell contains the mark itself.
    const auto row = [&](const char *number) {
        QStringList cells;
        for (const QString &c : columns)
            cells << text(QString::fromLatin1(number), c);
        return cells.join(QLatin1Char('|'));
    };
    for (const auto &w : walks) {
        SCOPED_TRACE(w.name);
        // Each walk gets four new employees, because the one before has changed three of them and
        // deleted the fourth.
        db().exec(u"delete from [人事档案]"_s);
        const std::pair<const char *, const char *> employees[] = {{"E1", "张一"}, {"E2", "张二"}, {"E3", "张三"}, {"E4", "张四"}};
        for (const auto &[number, name] : employees) {
            insertEmployee(QString::fromLatin1(number), QString::fromUtf8(name));
            db().exec(u"update [人事档案] set [身份证号]=?,[性别]='未知',[出生日期]='1970-01-01',[年龄]=99,"
                      "[籍贯]='旧籍贯',[拼音]='旧' where [编号]=?"_s,
                      {oldId, QString::fromLatin1(number)});
        }
        const QString column = QString::fromUtf8(w.changed);
        // Three ways in which an employee can slip away between reading and writing: another value
        // in the column that was read, another department, no row at all. E3 is touched by none of
        // them and shows that the walk still does its work for the rest.
        OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [&](Db &other) {
            other.exec(u"update [人事档案] set [%1]=? where [编号]='E1'"_s.arg(column), {w.newValue});
            other.exec(u"update [人事档案] set [所属部门]=? where [编号]='E2'"_s, {kSales});
            other.exec(u"delete from [人事档案] where [编号]='E4'"_s);
        });
        // Taken before the walk starts, since afterwards the rows may already hold what the other
        // workstation wrote.
        const QString e1Before = row("E1");
        const QString e2Before = row("E2");
        const BatchCalc::WalkOutcome outcome = w.run();
        // Without this the checks below could pass although nobody had interfered. The other
        // workstation is then joined before the table is read, as on the local file its changes
        // are stored only after the walk.
        ASSERT_TRUE(meanwhile.reached());
        EXPECT_EQ(meanwhile.join(), std::nullopt);
        // Only the local file's write lock, taken as the walk begins, makes them wait.
        EXPECT_EQ(meanwhile.waited(), engine() == Engine::Sqlite);

        // The other workstation's changes are kept, whoever came first.
        EXPECT_EQ(cell(u"E1"_s, column), w.newValue);
        EXPECT_EQ(text(u"E2"_s, u"所属部门"_s), kSales);
        EXPECT_EQ(db().scalar(u"select count(*) from [人事档案] where [编号]='E4'"_s).toInt(), 0);
        EXPECT_EQ(text(u"E3"_s, QString::fromUtf8(w.written)), w.value);
        const QString message = BatchCalc::passedByMessage(w.walk, outcome.passedBy);
        if (meanwhile.waited()) {
            // The walk came first and wrote all four; the changes came after it.
            EXPECT_EQ(outcome.written, 4);
            EXPECT_EQ(message, QString());
            continue;
        }
        // The changes came first: the walk wrote E3 alone and left E1 and E2
        // as the other workstation left them.
        EXPECT_EQ(outcome.written, 1);
        // E1 is listed as 张一 even by the walk over the names, where he is called 李一 by now: the
        // message uses the name the walk had read.
        EXPECT_EQ(message, QString::fromUtf8(w.message));
        // The row from before with just the one cell exchanged is what must be found now. Any
        // derived value the walk had still written for E1 would show up as a difference.
        QStringList e1 = e1Before.split(QLatin1Char('|'));
        e1[columns.indexOf(column)] = w.newValue.toString();
        EXPECT_EQ(row("E1"), e1.join(QLatin1Char('|')));
        QStringList e2 = e2Before.split(QLatin1Char('|'));
        // Index 2 is the department in the list of columns above; the other cells of E2 must be as
        // they were.
        e2[2] = kSales;
        EXPECT_EQ(row("E2"), e2.join(QLatin1Char('|')));
    }
}

// Each reason gets its own line, and a reason with nobody in it gets none. Seven employees are
// counted, but the list breaks off after five and ends in 等. A2 has no name and appears by number
// alone.
TEST(BatchCalcTexts, WhatAWalkSaysOfThoseItPassedBy)
{
    EXPECT_EQ(BatchCalc::passedByMessage(BatchCalc::Walk::Pinyin, {}), QString()) << "nobody passed by: nothing said";
    PassedBy p;
    for (int i = 1; i <= 7; ++i)
        p.inScope << NamedEmployee{u"A%1"_s.arg(i), i == 2 ? QString() : u"员工%1"_s.arg(i)};
    p.noDepartment << NamedEmployee{u"B1"_s, u"无部门"_s};
    EXPECT_EQ(BatchCalc::passedByMessage(BatchCalc::Walk::UpgradeIdNumbers, p),
              u"【批量转换15位身份证号到18位】执行完毕。\n"
              "以下 7 名员工的身份证号在执行期间已被修改，没有转换：A1 员工1、A2、A3 员工3、A4 员工4、A5 员工5 等。需要时请再次执行本命令。\n"
              "以下 1 名员工在人事档案中没有所属部门，没有转换：B1 无部门。需先在人事档案中填写其所属部门。"_s);
}

// A refused row met in a later statement of a walk that names the employee
// it failed at: the failure names him, not the first of his statement, and
// no employee changes.
TEST_P(BatchCalcTest, AWalkNamesTheEmployeeTheEngineRefused)
{
    {
        // 1100 employees with a number of 15 characters and a name, so both walks have something
        // to write for each of them and reach E1050 only in a later statement.
        Transaction tx(db());
        for (int i = 0; i < 1100; ++i)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[身份证号]) values (?,?,?,?)"_s,
                      {u"E%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"张三"_s, kProduction, u"110105900307002"_s});
        tx.commit();
    }
    const QList<QVariantList> before = table();
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"new.\"编号\"='E1050'"_s, u"refused by the site"_s);
    // One refusal and one copy of the table serve both walks, as the first has to leave everything
    // unchanged for the second.
    const std::pair<QString, std::function<void()>> walks[] = {
        {BatchCalc::kUpgradeIdNumbers, [&] { BatchCalc::upgradeIdNumbers(db(), scope()); }},
        {BatchCalc::kRefreshPinyin, [&] { BatchCalc::refreshPinyin(db(), scope()); }},
    };
    for (const auto &[command, run] : walks) {
        try {
            run();
            ADD_FAILURE() << command.toStdString() << " was not refused";
        } catch (const DbError &e) {
            // The sentence with the command and the employee number must open the message; the
            // engine's own reason may stand anywhere after it. Naming E1050 exactly is the point,
            // since a statement covers many employees and its failure alone does not say which one
            // was at fault.
            EXPECT_TRUE(e.message().startsWith(command + u"在员工编号 E1050 处失败，没有修改任何员工的资料。"_s))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"refused by the site"_s)) << e.message().toStdString();
        }
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(table(), before) << command.toStdString();
    }
}

// Another workstation adds an employee right after the recomputation's
// first statement: he is no row the recomputation wrote, and keeps the age
// he was saved with, never corrected by a later statement of it.
TEST_P(BatchCalcTest, ARecomputationLeavesAnEmployeeAddedMeanwhileAsHeWasSaved)
{
    // Born on 31 December, so on 2024-06-01 the plain difference of years, 34, is one too many for
    // both precisions and 33 is right.
    insertEmployee(u"E1"_s, u"张一"_s);
    set(u"E1"_s, u"出生日期"_s, QDate(1990, 12, 31));
    for (const Precision precision : {Precision::Month, Precision::Day}) {
        SCOPED_TRACE(static_cast<int>(precision));
        // Removes the employee added in the round before, who would otherwise be there from the
        // start and be recomputed like any other.
        db().exec(u"delete from [人事档案] where [编号]='E9'"_s);
        // E9 has the same birth date as E1 but is saved with the age 30. That is neither 33 nor
        // 34, and also not 29, so any statement that touched him would be noticed.
        OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::afterFirstWrite(), [](Db &other) {
            other.exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[出生日期],[年龄]) "
                       "values ('E9','张九','总公司\\生产部','1990-12-31',30)"_s);
        });
        {
            // As the archive window runs it: with its history line.
            Transaction tx(db());
            // Runs inside a transaction its caller has already opened, unlike in the tests above,
            // so that the ages and the history line are committed together or not at all.
            BatchCalc::recompute(db(), Quantity::Age, precision, QDate(2024, 6, 1));
            dm.addHistory(BatchCalc::historyText(Quantity::Age, precision), u"成功"_s);
            tx.commit();
        }
        ASSERT_TRUE(meanwhile.reached());
        EXPECT_EQ(meanwhile.join(), std::nullopt);
        EXPECT_EQ(cell(u"E1"_s, u"年龄"_s).toInt(), 33);
        EXPECT_EQ(cell(u"E9"_s, u"年龄"_s).toInt(), 30);
    }
}

} // namespace
