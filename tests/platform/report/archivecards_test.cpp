// The archive's shipped print templates: archive cards of kind 一 (basic data
// and 个人简介) and kind 二 (basic data and the four personal histories) for
// every, the current or no employee, the job-entry form, the work pass and
// the address list. Each is read from its file and printed over two
// employees on both engines.
#include "reporttestsupport.h"
#include "support/dbtest.h"

#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"
#include "platform/report/preparedreport.h"
#include "platform/report/previewcall.h"
#include "platform/report/templatefile.h"
#include "platform/ui/scriptedprompt.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Shape { CardOne, CardTwo, JobForm, Badge, AddressList };

// One template file with what it is expected to hold. The rows decide which employees are printed,
// and the shape decides which of the layout checks apply.
struct Shipped {
    const char *name;
    RowRange rows;
    Shape shape;
};

// Both card shapes come in all three row ranges, while the other shapes have one range each. The
// tests loop over this table, so a template added here is also read, checked for overlaps and
// printed on both engines.
const Shipped kShipped[] = {
    {"dangAnKaC", RowRange::Current, Shape::CardOne},   {"dangAnKa", RowRange::All, Shape::CardOne},
    {"dangAnKaB", RowRange::All, Shape::CardTwo},       {"dangAnKaBC", RowRange::Current, Shape::CardTwo},
    {"dangAnKaKong", RowRange::None, Shape::CardOne},   {"dangAnKaBKong", RowRange::None, Shape::CardTwo},
    {"jiuzhi", RowRange::Current, Shape::JobForm},      {"shangGang", RowRange::All, Shape::Badge},
    {"txl", RowRange::All, Shape::AddressList},
};

// The field names of the four histories, which also serve as their captions. A kind 二 card must
// have a box for each, and no other shape may have one.
const QString kHistories[] = {u"社会关系"_s, u"学习经历"_s, u"工作经历"_s,
                              u"奖励处分"_s};

// Copies the template into the test's folder first and then loads it from the path the program
// uses for that name. A failed load is reported here and gives a default template, so the caller
// goes on and its own checks fail as well.
ReportTemplate shipped(const ReportFolder &folder, const QString &name)
{
    folder.copyShipped(name);
    const TemplateLoad load = loadTemplate(templatePath(name));
    EXPECT_TRUE(load.error.isEmpty()) << name.toStdString() << ": " << load.error.toStdString();
    return load.tpl.value_or(ReportTemplate{});
}

// Finds the first item whose kind and text both match, or returns nullptr. A history's name occurs
// as a caption and as a field, so the text alone would not tell the two apart. The pointer leads
// into the template passed in and is valid only while that template lives.
const CardItem *itemShowing(const ReportTemplate &tpl, CardItemKind kind, const QString &text)
{
    for (const CardItem &item : tpl.card.items)
        if (item.kind == kind && item.text == text)
            return &item;
    return nullptr;
}

// JPEG is lossy, so a decoded pixel is compared with some room in each channel: (250, 6, 3) still
// counts as red (255, 0, 0), while (210, 0, 0) does not, being 45 off.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

TEST(ArchiveCards, EachReadsFromItsFileWithItsRowsLayoutAndPhoto)
{
    ReportFolder folder;
    for (const Shipped &c : kShipped) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        const ReportTemplate tpl = shipped(folder, name);
        EXPECT_EQ(tpl.rows, c.rows);
        EXPECT_EQ(tpl.kind, c.shape == Shape::AddressList ? LayoutKind::Table : LayoutKind::Card);
        EXPECT_EQ(tpl.page.paper, QPageSize::A4);
        EXPECT_EQ(tpl.page.orientation, QPageLayout::Portrait);
        EXPECT_EQ(tpl.pageHeader.right, u"打印日期：[Date]"_s);
        EXPECT_EQ(tpl.titleFont.family, u"黑体"_s);
        // The width between the margins, against which both the table columns and the card items
        // are measured.
        const double width = tpl.page.printable().width();

        if (c.shape == Shape::AddressList) {
            EXPECT_EQ(tpl.title, u"员工通讯录"_s);
            EXPECT_TRUE(tpl.pageFooter.center.contains(u"[Page]"_s));
            QStringList fields;
            double total = 0;
            for (const TableColumn &column : tpl.table.columns) {
                fields.append(column.field);
                total += column.width;
            }
            // Compared as a whole list, so the order of the columns matters as much as their
            // presence.
            EXPECT_EQ(fields, (QStringList{u"编号"_s, u"姓名"_s, u"所属部门"_s,
                                           u"职务"_s, u"联系电话"_s, u"手机号码"_s,
                                           u"电子邮件"_s, u"家庭地址"_s}));
            EXPECT_LE(total, width);
            // The checks that follow are about card items, which the address list is not tested
            // for.
            continue;
        }

        // One photo view, "Picture1" over [Image].
        int photos = 0;
        for (const CardItem &item : tpl.card.items) {
            if (item.kind != CardItemKind::Picture)
                continue;
            ++photos;
            EXPECT_EQ(item.name, u"Picture1"_s);
            EXPECT_EQ(item.text, u"Image"_s);
        }
        EXPECT_EQ(photos, 1);
        // Every item within the printable width and the card.
        for (const CardItem &item : tpl.card.items) {
            EXPECT_GE(item.rect.left(), 0) << item.text.toStdString();
            EXPECT_LE(item.rect.right(), width) << item.text.toStdString();
            EXPECT_LE(item.rect.bottom(), tpl.card.height) << item.text.toStdString();
            if (item.kind == CardItemKind::Text || item.kind == CardItemKind::Field) {
                EXPECT_TRUE(item.font.family == u"宋体"_s || item.font.family == u"黑体"_s);
            }
        }
        // Only the passes follow one another on a page; each other card starts a new one. The
        // print test works out its page count from this flag.
        EXPECT_EQ(tpl.card.pageBreak, c.shape != Shape::Badge);
        if (c.shape == Shape::Badge) {
            EXPECT_NEAR(tpl.card.height, 55, 5);
            EXPECT_NE(itemShowing(tpl, CardItemKind::Text, u"工作证"_s), nullptr);
        }
        if (c.shape == Shape::JobForm) {
            EXPECT_EQ(tpl.title, u"员工就职单"_s);
            // Line breaks are taken out before the comparison, so "人事部门\n意见" matches 人事部门意见.
            QStringList captions; // a long caption may be broken over two lines
            for (const CardItem &item : tpl.card.items)
                captions.append(QString(item.text).remove(QLatin1Char('\n')));
            for (const char *caption : {"部门意见", "人事部门意见", "领导签字", "日期"})
                EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
        }
        for (const QString &history : kHistories) {
            const CardItem *box = itemShowing(tpl, CardItemKind::Field, history);
            // Checks both directions at once: a kind 二 card must have the box, and a template of
            // another shape fails if it has one.
            EXPECT_EQ(box != nullptr, c.shape == Shape::CardTwo) << history.toStdString();
            if (box) {
                // Room for at least five lines in the box's own font, so a larger font asks for a
                // taller box.
                EXPECT_GE(box->rect.height(), 5 * box->font.lineHeight()) << history.toStdString();
                EXPECT_TRUE(box->frame);
                EXPECT_NE(itemShowing(tpl, CardItemKind::Text, history), nullptr) << history.toStdString();
            }
        }
        // The résumé field belongs to kind 一 alone, just as the histories belong to kind 二.
        EXPECT_EQ(itemShowing(tpl, CardItemKind::Field, u"简历"_s) != nullptr, c.shape == Shape::CardOne);
    }
}

TEST(ArchiveCards, CardsOfOneKindDifferOnlyInTheRowsTheyPrint)
{
    ReportFolder folder;
    const ReportTemplate current = shipped(folder, u"dangAnKaC"_s);
    const ReportTemplate kindTwo = shipped(folder, u"dangAnKaB"_s);
    // Pairs each remaining card with the one it must equal. The references point at the two
    // templates loaded above, which therefore have to outlive this array.
    const struct {
        const char *name;
        const ReportTemplate &like;
    } same[] = {{"dangAnKa", current}, {"dangAnKaKong", current}, {"dangAnKaBC", kindTwo}, {"dangAnKaBKong", kindTwo}};
    for (const auto &s : same) {
        SCOPED_TRACE(s.name);
        ReportTemplate tpl = shipped(folder, QString::fromLatin1(s.name));
        // The row range is the one permitted difference, so it is made equal first. Whatever still
        // differs after that makes the comparison fail.
        tpl.rows = s.like.rows;
        EXPECT_EQ(tpl, s.like);
    }
    // Kind 二 keeps the basic data of kind 一 and puts the histories in place of 个人简介.
    for (const CardItem &item : current.card.items)
        if (item.text != u"简历"_s && item.text != u"个人简介"_s) {
            // Looks for an equal item and not just for the same text, so the basic data must be
            // the same item in both kinds.
            EXPECT_TRUE(kindTwo.card.items.contains(item)) << item.text.toStdString();
        }
}

TEST(ArchiveCards, NoTwoPrintedItemsOverlap)
{
    ReportFolder folder;
    for (const Shipped &c : kShipped) {
        if (c.shape == Shape::AddressList)
            continue;
        SCOPED_TRACE(c.name);
        const ReportTemplate tpl = shipped(folder, QString::fromLatin1(c.name));
        // What prints something: values, the photo and captions (not empty
        // frames left to write in, not lines).
        QList<const CardItem *> shown;
        for (const CardItem &item : tpl.card.items)
            if (item.kind == CardItemKind::Field || item.kind == CardItemKind::Picture
                || (item.kind == CardItemKind::Text && !item.text.isEmpty()))
                shown.append(&item);
        // Starting j at i + 1 compares each pair once and never an item with itself.
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                // For rectangles that do not meet, the intersection is empty and its area is 0.
                // Items that share just an edge also give 0 and pass.
                const QRectF common = shown.at(i)->rect.intersected(shown.at(j)->rect);
                // The small allowance takes up rounding in the positions. An overlap of 0.1 by
                // 0.05 has an area of 0.005 and passes, while 0.2 by 0.1 gives 0.02 and fails.
                EXPECT_LT(common.width() * common.height(), 0.01)
                    << shown.at(i)->text.toStdString() << " / " << shown.at(j)->text.toStdString();
            }
    }
}

// Holds what differs between the two employees. The values they share, such as sex, birth date and
// post, are written directly in prepare().
struct Employee {
    const char *no;
    const char *name;
    const char *mobile;
    const char *relations; // [社会关系], one relative a line
    const char *resume;    // [简历]
    bool photo;
};

const Employee kEmployees[] = {
    {"001", "张三", "13800000001", "父亲 张大山 农民\n母亲 李秀兰 教师", "2008年毕业于华南理工大学。", true},
    {"002", "李四", "13900000002", "配偶 王芳 会计", "2010年入职。", false},
};
// An index into kEmployees and so counted from zero. The record set counts from one, which is why
// kCurrent + 1 is used there.
constexpr int kCurrent = 1; // 李四, who has no photo

// Puts both employees into the database and leaves the record set on the second. A template for
// the current row then has to follow the cursor, as printing the first record would show the wrong
// person.
class ArchiveCardsPrint : public DbTest {
protected:
    void prepare() override
    {
        // One plain colour, so that a single pixel is enough to recognise the photo once it has
        // been encoded, stored and printed.
        QImage red(40, 50, QImage::Format_RGB888);
        red.fill(Qt::red);
        for (const Employee &e : kEmployees) {
            db().exec(u"insert into [人事档案] ([编号],[姓名],[性别],[出生日期],[所属部门],[职务],[手机号码],"
                                     "[社会关系],[学习经历],[简历]) values (?,?,?,?,?,?,?,?,?,?)"_s,
                      {QString::fromUtf8(e.no), QString::fromUtf8(e.name), u"男"_s, u"1990-03-04"_s,
                       u"总公司\\销售部"_s, u"经理"_s, QString::fromUtf8(e.mobile),
                       QString::fromUtf8(e.relations), u"2004-2008 华南理工大学"_s, QString::fromUtf8(e.resume)});
            // 李四 gets no image, so his [Image] stays unset and the case of a card without a photo
            // is covered.
            if (e.photo)
                db().exec(u"update [人事档案] set [Image]=? where [编号]=?"_s,
                          {Jpeg::encode(red), QString::fromUtf8(e.no)});
        }
        rows = std::make_unique<RecordSet>(db());
        rows->open(u"select * from [人事档案] order by [编号]"_s);
        rows->setRecNo(kCurrent + 1);
    }
    void TearDown() override
    {
        // The record set was opened on db(), so it is let go before the base class takes its part
        // down.
        rows.reset();
        DbTest::TearDown();
    }

    ReportFolder folder;
    std::unique_ptr<RecordSet> rows;
};
KORVAN_ENGINES(ArchiveCardsPrint);

TEST_P(ArchiveCardsPrint, EachPrintsItsEmployeesWithTheirPhotosAndHistories)
{
    for (const Shipped &c : kShipped) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        folder.copyShipped(name);
        // A new script for each template, so that shown() tells only of prompts raised while this
        // one is loaded.
        ScriptedPrompt script;
        bool fromFile = false;
        const ReportTemplate tpl = listReportTemplate(name, *rows, nullptr, {}, &fromFile);
        // Without this check a fallback layout could pass unnoticed in place of the shipped file.
        ASSERT_TRUE(fromFile);
        EXPECT_TRUE(script.shown().isEmpty());
        const ReportDocument doc = layoutReport(tpl, RecordSetData(*rows));
        // Laying out a report for every employee has to read both records, yet the cursor must be
        // back on the second afterwards. The next template in the loop relies on that too.
        EXPECT_EQ(rows->recNo(), kCurrent + 1);

        QList<const Employee *> printed;
        // Works out who should appear: both for All, 李四 alone for Current and nobody for None.
        for (int i = 0; i < 2; ++i)
            if (c.rows == RowRange::All || (c.rows == RowRange::Current && i == kCurrent))
                printed.append(&kEmployees[i]);
        // With no employee a single blank card is still printed, so the count is 1 although the
        // printed list is empty.
        const qsizetype cards = c.rows == RowRange::None ? 1 : printed.size();

        QStringList texts;
        QList<const DrawItem *> photos;
        // Widened by a hundredth on each side, so that an item lying exactly on the margin does
        // not fail through rounding.
        const QRectF area = tpl.page.printable().adjusted(-0.01, -0.01, 0.01, 0.01);
        for (int p = 0; p < doc.pageCount(); ++p) {
            texts += pageTexts(doc, p);
            EXPECT_EQ(countOnPage(doc, p, ReportFolder::printDate()), 1) << p;
            for (const DrawItem &item : doc.pages.at(p).items) {
                // Corners rather than QRectF::contains, which refuses the flat box of a line.
                EXPECT_TRUE(area.contains(item.rect.topLeft()) && area.contains(item.rect.bottomRight()))
                    << item.text.toStdString();
                if (item.kind == DrawItem::Kind::Picture)
                    photos.append(&item);
            }
        }
        // A card to a page, the passes and the address list on one page.
        EXPECT_EQ(doc.pageCount(), tpl.kind == LayoutKind::Card && tpl.card.pageBreak ? cards : 1);

        for (const Employee &e : kEmployees) {
            const bool expected = printed.contains(&e);
            // contains() on a string list compares whole entries, so a value must be printed as a
            // text of its own. It is also checked that someone not chosen does not appear.
            EXPECT_EQ(texts.contains(QString::fromUtf8(e.name)), expected) << e.name;
            EXPECT_EQ(texts.contains(QString::fromUtf8(e.no)), expected) << e.no;
            if (c.shape == Shape::CardTwo) {
                // The relatives are stored with a line break between them and must come back as
                // one text with that break kept.
                EXPECT_EQ(texts.contains(QString::fromUtf8(e.relations)), expected) << e.relations;
            }
            if (c.shape == Shape::CardOne) {
                EXPECT_EQ(texts.contains(QString::fromUtf8(e.resume)), expected) << e.resume;
            }
            if (c.shape == Shape::AddressList || c.shape == Shape::JobForm) {
                EXPECT_EQ(texts.contains(QString::fromUtf8(e.mobile)), expected) << e.mobile;
            }
        }
        if (c.shape == Shape::CardTwo) {
            // Both employees have the same education entry, so it tells only whether anyone was
            // printed, not who.
            EXPECT_EQ(texts.contains(u"2004-2008 华南理工大学"_s), !printed.isEmpty());
        }
        if (c.rows == RowRange::None) {
            // These values are the same for both employees, so a blank card that had picked up
            // either record would show them.
            for (const QString &value : {u"男"_s, u"1990-03-04"_s, u"经理"_s})
                EXPECT_FALSE(texts.contains(value)) << value.toStdString();
        }

        if (c.shape == Shape::AddressList) {
            EXPECT_TRUE(photos.isEmpty());
            EXPECT_TRUE(texts.contains(u"员工通讯录"_s));
            EXPECT_TRUE(texts.contains(u"第1页 共1页"_s));
            continue;
        }
        // Picture1 on every card: the photo of an employee with one, empty otherwise.
        ASSERT_EQ(photos.size(), cards);
        for (qsizetype i = 0; i < cards; ++i) {
            EXPECT_EQ(photos.at(i)->text, u"Picture1"_s);
            // The blank card has no employee behind it, so the size is tested before at() is
            // called. For dangAnKa the first card has a photo and the second has not; for
            // dangAnKaC the only card is that of 李四 and stays empty.
            const bool hasPhoto = i < printed.size() && printed.at(i)->photo;
            EXPECT_EQ(photos.at(i)->image.isNull(), !hasPhoto) << i;
            if (hasPhoto) {
                // The middle of the 40 by 50 picture, well away from its edges.
                EXPECT_TRUE(near(photos.at(i)->image.pixelColor(20, 25), Qt::red));
            }
        }
    }
}

} // namespace
