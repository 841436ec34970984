#include "reporttestsupport.h"

#include "platform/text/apppaths.h"
#include "platform/text/clock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

ReportFolder::ReportFolder()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("report"));
    AppPaths::setProgramFolder(m_dir.path());
    Clock::setFixed(QDateTime(today(), QTime(9, 30)));
}

ReportFolder::~ReportFolder()
{
    Clock::reset();
    AppPaths::resetProgramFolder();
}

void ReportFolder::copyShipped(const QString &name) const
{
    const QString file = QStringLiteral("report/") + name + QStringLiteral(".json");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVAN_REPORT_DIR "/") + name + QStringLiteral(".json"), path(file))) << file.toStdString();
}

GridSnapshot staffGrid(int rows, int zhangSanRow)
{
    GridSnapshot grid;
    grid.columns = {
        {QStringLiteral("编号"), QString(), false, 60, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("姓名"), QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("所属部门"), QString(), false, 160, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("基本工资"), QStringLiteral("￥,0.00;-￥,0.00"), true, 90, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (int i = 0; i < rows; ++i)
        grid.rows.append({QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                          i == zhangSanRow ? QStringLiteral("张三") : QStringLiteral("员工%1").arg(i + 1),
                          QStringLiteral("总公司\\销售部"), 1000.0 + i});
    return grid;
}

CardItem placedItem(CardItemKind kind, const QString &text, const QRectF &rect)
{
    CardItem item;
    item.kind = kind;
    item.text = text;
    item.rect = rect;
    return item;
}

CardItem photoItem(const QRectF &rect)
{
    CardItem photo = placedItem(CardItemKind::Picture, QStringLiteral("Image"), rect);
    photo.name = QStringLiteral("Picture1");
    return photo;
}

QStringList pageTexts(const ReportDocument &doc, int page)
{
    QStringList texts;
    for (const DrawItem &item : doc.pages.at(page).items)
        if (item.kind == DrawItem::Kind::Text)
            texts.append(item.text);
    return texts;
}

int countOnPage(const ReportDocument &doc, int page, const QString &text)
{
    return static_cast<int>(pageTexts(doc, page).count(text));
}

int pageHolding(const ReportDocument &doc, const QString &text)
{
    for (int p = 0; p < doc.pageCount(); ++p)
        if (pageTexts(doc, p).contains(text))
            return p;
    return -1;
}

namespace {
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

int pdfPageCount(const QString &path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfText(const QString &path, int page)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}
