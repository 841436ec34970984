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

namespace {

class BinderFailure : public DbTest {};
KORVAN_ENGINES(BinderFailure);

TEST_P(BinderFailure, APictureThatCannotBeReadLeavesTheBoxesWorking)
{
    db().exec(QStringLiteral("insert into [人事档案]([编号],[姓名]) values ('001','张三')"));
    db().exec(QStringLiteral("insert into [人事档案]([编号],[姓名]) values ('002','李四')"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [人事档案] order by [编号]"));
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *photo = new QLabel(&form);
    FieldBindings bindings(&rs);
    bindings.bind(name, QStringLiteral("姓名"));
    bindings.bind(photo, QStringLiteral("Image"));

    // The picture is read on demand; its column has gone, so showing fails.
    db().exec(QStringLiteral("alter table [人事档案] rename column [Image] to [相片]"));
    EXPECT_THROW(rs.next(), DbError);

    EXPECT_EQ(name->text(), QStringLiteral("李四"));

    // Once the column is back, the picture box takes a new picture again.
    db().exec(QStringLiteral("alter table [人事档案] rename column [相片] to [Image]"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Li Siguang"));
    QImage image(16, 20, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    bindings.setPicture(QStringLiteral("Image"), Jpeg::encode(image));
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_EQ(rs.value(QStringLiteral("姓名")).toString(), QStringLiteral("Li Siguang"));
    EXPECT_FALSE(rs.value(QStringLiteral("Image")).isNull());
    rs.post();
    EXPECT_FALSE(db().scalar(QStringLiteral("select [Image] from [人事档案] where [编号]='002'")).isNull());
}

TEST_P(BinderFailure, ABoundBoxTakesItsColumnsLengthAndShowsAStoredValueWhole)
{
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(50); // 50 characters, 100 UTF-16 units
    db().exec(QStringLiteral("insert into [人事档案]([编号],[姓名]) values ('001',?)"), {wide});
    db().exec(QStringLiteral("insert into [人事档案]([编号],[姓名]) values ('002','李四')"));
    RecordSet rs(db());
    RecordSet untabled(db());
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *sex = new QComboBox(&form);
    sex->setEditable(true);
    auto *birth = new QLineEdit(&form);
    auto *free = new QLineEdit(&form);
    FieldBindings bindings(&rs);
    bindings.bind(name, QStringLiteral("姓名"));
    bindings.bind(sex, QStringLiteral("性别"));
    bindings.bind(birth, QStringLiteral("出生日期"));
    FieldBindings others(&untabled);
    others.bind(free, QStringLiteral("姓名"));
    // Bound before the list is read: the length comes with its table.
    EXPECT_EQ(lengthLimit(name), 0);
    rs.open(QStringLiteral("select * from [人事档案] order by [编号]"));
    EXPECT_EQ(lengthLimit(name), 50);
    EXPECT_EQ(lengthLimit(sex->lineEdit()), 20);
    EXPECT_EQ(lengthLimit(birth), 0) << "a date column has no length";
    EXPECT_EQ(lengthLimit(free), 0) << "a list of no table";
    EXPECT_EQ(name->text(), wide) << "never cut";
    // A limit of the window's own stays.
    limitLength(birth, 10);
    rs.next();
    EXPECT_EQ(lengthLimit(birth), 10);
    EXPECT_EQ(name->text(), QStringLiteral("李四"));

    // Typing past the column stops at its end.
    name->selectAll();
    QTest::keyClicks(name, QString(60, QLatin1Char('x')));
    EXPECT_EQ(name->text(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(rs.value(QStringLiteral("姓名")).toString(), QString(50, QLatin1Char('x')));
}

} // namespace
