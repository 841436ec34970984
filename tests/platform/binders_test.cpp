// Bound boxes keep working after showing a value failed.
#include "support/dbtest.h"

#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"
#include "platform/ui/binders.h"
#include "platform/ui/columnboxes.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class BinderFailure : public DbTest {};
KORVAN_ENGINES(BinderFailure);

TEST_P(BinderFailure, APictureThatCannotBeReadLeavesTheBoxesWorking)
{
    db().exec(u"insert into [人事档案]([编号],[姓名]) values ('001','张三')"_s);
    db().exec(u"insert into [人事档案]([编号],[姓名]) values ('002','李四')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *photo = new QLabel(&form);
    FieldBindings bindings(&rs);
    bindings.bind(name, u"姓名"_s);
    bindings.bind(photo, u"Image"_s);

    // The picture is read on demand; its column has gone, so showing fails.
    db().exec(u"alter table [人事档案] rename column [Image] to [相片]"_s);
    EXPECT_THROW(rs.next(), DbError);

    EXPECT_EQ(name->text(), u"李四"_s);

    // Once the column is back, the picture box takes a new picture again.
    db().exec(u"alter table [人事档案] rename column [相片] to [Image]"_s);
    name->selectAll();
    QTest::keyClicks(name, u"Li Siguang"_s);
    QImage image(16, 20, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    bindings.setPicture(u"Image"_s, Jpeg::encode(image));
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_EQ(rs.value(u"姓名"_s).toString(), u"Li Siguang"_s);
    EXPECT_FALSE(rs.value(u"Image"_s).isNull());
    rs.post();
    EXPECT_FALSE(db().scalar(u"select [Image] from [人事档案] where [编号]='002'"_s).isNull());
}

TEST_P(BinderFailure, ABoundBoxTakesItsColumnsLengthAndShowsAStoredValueWhole)
{
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(50); // 50 characters, 100 UTF-16 units
    db().exec(u"insert into [人事档案]([编号],[姓名]) values ('001',?)"_s, {wide});
    db().exec(u"insert into [人事档案]([编号],[姓名]) values ('002','李四')"_s);
    RecordSet rs(db());
    RecordSet untabled(db());
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *sex = new QComboBox(&form);
    sex->setEditable(true);
    auto *birth = new QLineEdit(&form);
    auto *free = new QLineEdit(&form);
    FieldBindings bindings(&rs);
    bindings.bind(name, u"姓名"_s);
    bindings.bind(sex, u"性别"_s);
    bindings.bind(birth, u"出生日期"_s);
    FieldBindings others(&untabled);
    others.bind(free, u"姓名"_s);
    // Bound before the list is read: the length comes with its table.
    EXPECT_EQ(lengthLimit(name), 0);
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    EXPECT_EQ(lengthLimit(name), 50);
    EXPECT_EQ(lengthLimit(sex->lineEdit()), 20);
    EXPECT_EQ(lengthLimit(birth), 0) << "a date column has no length";
    EXPECT_EQ(lengthLimit(free), 0) << "a list of no table";
    EXPECT_EQ(name->text(), wide) << "never cut";
    // A limit of the window's own stays.
    limitLength(birth, 10);
    rs.next();
    EXPECT_EQ(lengthLimit(birth), 10);
    EXPECT_EQ(name->text(), u"李四"_s);

    // Typing past the column stops at its end.
    name->selectAll();
    QTest::keyClicks(name, QString(60, QLatin1Char('x')));
    EXPECT_EQ(name->text(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(rs.value(u"姓名"_s).toString(), QString(50, QLatin1Char('x')));
}

} // namespace
