// Caption labels titled from [人事档案界面].
#include "archive_fixture.h"

#include "archive/archivelabels.h"

#include <QLabel>
#include <QWidget>

namespace {

class LabelsTest : public ArchiveTest {};
KORVAN_ENGINES(LabelsTest);

TEST_P(LabelsTest, TitlesReplaceTheWholeCaption)
{
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='合同类别' where [列名]='文本项目3'"));
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]=null where [列名]='英文名'"));
    const QMap<int, QString> titles = archiveLabelTitles(db());
    EXPECT_EQ(titles.size(), 97);
    EXPECT_EQ(titles.value(52), QStringLiteral("合同类别"));

    QWidget form;
    auto label = [&form](int n, const QString &caption) {
        auto *l = new QLabel(caption, &form);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        return l;
    };
    QLabel *number = label(1, QStringLiteral("员工编号："));
    QLabel *english = label(4, QStringLiteral("英文名称："));
    QLabel *custom = label(52, QStringLiteral("文本项目3"));
    QLabel *attachment = label(62, QStringLiteral("附件1："));
    QLabel *resume = label(108, QStringLiteral("个人简历："));
    initLabel(db(), &form);
    EXPECT_EQ(number->text(), QStringLiteral("编号")) << "the colon goes with the design caption";
    EXPECT_EQ(english->text(), QString()) << "a Null title";
    EXPECT_EQ(custom->text(), QStringLiteral("合同类别"));
    EXPECT_EQ(attachment->text(), QStringLiteral("附件1：")) << "no row, design caption kept";
    EXPECT_EQ(resume->text(), QStringLiteral("个人简历："));
}

} // namespace
