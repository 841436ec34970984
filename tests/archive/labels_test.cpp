// Caption labels titled from [人事档案界面].
#include "archive_fixture.h"

#include "archive/archivelabels.h"

#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Rewrites two stored titles, then lets initLabel fill five labels of a bare form, to show which
// captions come from the table and which stay as designed.
class LabelsTest : public ArchiveTest {};
KORVAN_ENGINES(LabelsTest);

TEST_P(LabelsTest, TitlesReplaceTheWholeCaption)
{
    db().exec(u"update [人事档案界面] set [标题名]='合同类别' where [列名]='文本项目3'"_s);
    // A row with a Null title still counts as a row: Label4 ends up empty, while Label62, which
    // has no row, keeps its design caption.
    db().exec(u"update [人事档案界面] set [标题名]=null where [列名]='英文名'"_s);
    const QMap<int, QString> titles = archiveLabelTitles(db());
    EXPECT_EQ(titles.size(), 97);
    EXPECT_EQ(titles.value(52), u"合同类别"_s);

    QWidget form;
    auto label = [&form](int n, const QString &caption) {
        auto *l = new QLabel(caption, &form);
        // The number in the object name ties a label to its title: Label52 takes the title stored
        // under 52.
        l->setObjectName(u"Label%1"_s.arg(n));
        return l;
    };
    QLabel *number = label(1, u"员工编号："_s);
    QLabel *english = label(4, u"英文名称："_s);
    QLabel *custom = label(52, u"文本项目3"_s);
    QLabel *attachment = label(62, u"附件1："_s);
    QLabel *resume = label(108, u"个人简历："_s);
    initLabel(db(), &form);
    EXPECT_EQ(number->text(), u"编号"_s) << "the colon goes with the design caption";
    EXPECT_EQ(english->text(), QString()) << "a Null title";
    EXPECT_EQ(custom->text(), u"合同类别"_s);
    EXPECT_EQ(attachment->text(), u"附件1："_s) << "no row, design caption kept";
    EXPECT_EQ(resume->text(), u"个人简历："_s);
}

} // namespace
