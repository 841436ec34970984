// Bound boxes keep working after showing a value failed.
#include "support/dbtest.h"

#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"
#include "platform/ui/binders.h"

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

} // namespace
