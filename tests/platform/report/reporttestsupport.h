#pragma once

#include "platform/report/reportdocument.h"
#include "platform/report/reporttemplate.h"
#include "platform/ui/gridsnapshot.h"

#include <QDate>
#include <QTemporaryDir>

// A program folder of its own for a test (report/ inside it), with the
// clock fixed on a known day; both are restored afterwards.
class ReportFolder {
public:
    ReportFolder();
    ~ReportFolder();
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // Copies a shipped template of the source tree's report/ folder in.
    void copyShipped(const QString &name) const;

    static QDate today() { return QDate(2024, 5, 6); }
    static QString printDate() { return QStringLiteral("打印日期：2024-05-06"); }

private:
    QTemporaryDir m_dir;
};

// A staff list as a grid shows it: 编号, 姓名, 所属部门, 基本工资 (money).
// Row i is "员工<i+1>" except that row `zhangSanRow` is "张三".
GridSnapshot staffGrid(int rows, int zhangSanRow = -1);

// A card item of `kind` showing `text` (a field for Field and Picture items) in `rect`.
CardItem placedItem(CardItemKind kind, const QString &text, const QRectF &rect);
// The photo view "Picture1" over the field Image.
CardItem photoItem(const QRectF &rect);

// The texts of a page's text items, in painting order.
QStringList pageTexts(const ReportDocument &doc, int page);
// How many of a page's text items read exactly `text`.
int countOnPage(const ReportDocument &doc, int page, const QString &text);
// The first page with a text item reading `text`, -1 when none.
int pageHolding(const ReportDocument &doc, const QString &text);

// PDF checks through poppler's tools.
int pdfPageCount(const QString &path);
// The text of one page (1-based), or of the whole file for page 0.
QString pdfText(const QString &path, int page = 0);
