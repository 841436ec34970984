/*
 * Sets up the surroundings and sample data that the report tests share, and reads their results
 * back. A ReportFolder redirects the program folder and the clock while it lives, so it has to be
 * created before any code that asks for a template path or the date. staffGrid makes rows whose
 * values follow from their index, so expected texts can be worked out by hand. countOnPage and
 * pageHolding build on pageTexts, while the PDF helpers run command-line tools and read what they
 * print.
 */
#include "reporttestsupport.h"

#include "platform/text/apppaths.h"
#include "platform/text/clock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The program folder and the clock are shared by the whole process, so only one ReportFolder
// should be alive at a time: the first to go would reset both for the other.
ReportFolder::ReportFolder()
{
    QDir(m_dir.path()).mkpath(u"report"_s);
    AppPaths::setProgramFolder(m_dir.path());
    Clock::setFixed(QDateTime(today(), QTime(9, 30)));
}

// This body runs before m_dir is destroyed, so the program folder is already reset when the
// temporary directory is removed.
ReportFolder::~ReportFolder()
{
    Clock::reset();
    AppPaths::resetProgramFolder();
}

// Needs the report/ folder made by the constructor. QFile::copy does not overwrite, so the same
// name can be copied only once. A failure leaves this helper but does not stop the calling test.
void ReportFolder::copyShipped(const QString &name) const
{
    const QString file = u"report/"_s + name + u".json"_s;
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVAN_REPORT_DIR "/") + name + u".json"_s, path(file))) << file.toStdString();
}

GridSnapshot staffGrid(int rows, int zhangSanRow)
{
    GridSnapshot grid;
    grid.columns = {
        {u"编号"_s, QString(), false, 60, Qt::AlignLeft | Qt::AlignVCenter},
        {u"姓名"_s, QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter},
        {u"所属部门"_s, QString(), false, 160, Qt::AlignLeft | Qt::AlignVCenter},
        {u"基本工资"_s, u"￥,0.00;-￥,0.00"_s, true, 90, Qt::AlignRight | Qt::AlignVCenter},
    };
    // Row 4 gets 0005, 员工5 and 1004.0. The pay is stored as a number, so formats and sums can work
    // on it.
    for (int i = 0; i < rows; ++i)
        grid.rows.append({u"%1"_s.arg(i + 1, 4, 10, QLatin1Char('0')),
                          i == zhangSanRow ? u"张三"_s : u"员工%1"_s.arg(i + 1),
                          u"总公司\\销售部"_s, 1000.0 + i});
    return grid;
}

// Font, alignment, frame and the rest keep their defaults; callers change them on the returned
// copy.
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
    CardItem photo = placedItem(CardItemKind::Picture, u"Image"_s, rect);
    photo.name = u"Picture1"_s;
    return photo;
}

// Empty texts are kept, so neighbours in the list are neighbours on the page. The page must exist,
// as at() does not allow an index out of range.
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
// A tool that fails or takes over a minute is recorded as a failure, and whatever it printed is
// still returned.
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
    // The multiline option lets ^ match at the start of each line, since "Pages:" is not the first
    // line pdfinfo prints.
    const QRegularExpressionMatch m =
        QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption)
            .match(run(u"pdfinfo"_s, {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfText(const QString &path, int page)
{
    // The encoding has to match the fromUtf8 in run. The final "-" sends the text to standard
    // output, where run picks it up.
    QStringList arguments{u"-enc"_s, u"UTF-8"_s};
    if (page > 0)
        arguments << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    return run(u"pdftotext"_s, arguments << path << u"-"_s);
}
