/*
 * Decides from a file name's extension how a prepared report is saved, and runs the writer for it.
 * The dialog filters and the type lookup take their extensions largely from the same functions,
 * which keeps them in step. PDF and prepared files are written from the document itself, the
 * others from its text grid.
 */
#include "reportfiles.h"

#include "documentfile.h"
#include "reportrender.h"

#include "platform/ui/gridexport.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString pdfFilter()
{
    return u"PDF 文件 (*.pdf)"_s;
}

QString preparedFilter()
{
    return u"报表文件 (*%1)"_s.arg(preparedReportExtension());
}

} // namespace

QString reportSaveFilter()
{
    return QStringList{pdfFilter(), exportFilter(ExportFormat::Excel), exportFilter(ExportFormat::Html),
                       exportFilter(ExportFormat::Text), preparedFilter()}
        .join(u";;"_s);
}

QString reportOpenFilter()
{
    return preparedFilter();
}

std::optional<ReportFileType> reportFileType(const QString &path)
{
    // The suffix is what follows the last dot, in lower case and with the dot put back: "a.b.PDF"
    // gives ".pdf".
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String(".pdf"))
        return ReportFileType::Pdf;
    if (suffix == exportExtension(ExportFormat::Excel))
        return ReportFileType::Excel;
    if (suffix == exportExtension(ExportFormat::Html) || suffix == QLatin1String(".html"))
        return ReportFileType::Web;
    if (suffix == exportExtension(ExportFormat::Text))
        return ReportFileType::Text;
    if (suffix == preparedReportExtension())
        return ReportFileType::Prepared;
    return std::nullopt;
}

QString reportSaveTarget(const QString &chosenName)
{
    // An unknown extension is kept as part of the name: "list.v2" becomes "list.v2.pdf", while
    // "list.HTML" stays.
    return reportFileType(chosenName) ? chosenName : chosenName + u".pdf"_s;
}

QString saveReportFile(const ReportDocument &doc, const QString &path)
{
    const ReportFileType type = reportFileType(path).value_or(ReportFileType::Pdf);
    // The PDF and prepared writers return their reason for a failure, whereas the grid export
    // throws it; the catch brings both to one form. Exceptions of other types pass through to the
    // caller.
    try {
        switch (type) {
        case ReportFileType::Pdf:
            return writePdf(doc, path);
        case ReportFileType::Prepared:
            return savePreparedReport(doc, path);
        case ReportFileType::Excel:
            writeGridExport(doc.textGrid(), ExportFormat::Excel, path);
            return {};
        case ReportFileType::Web:
            writeGridExport(doc.textGrid(), ExportFormat::Html, path);
            return {};
        case ReportFileType::Text:
            writeGridExport(doc.textGrid(), ExportFormat::Text, path);
            return {};
        }
    } catch (const ExportError &e) {
        return e.message();
    }
    return {};
}
