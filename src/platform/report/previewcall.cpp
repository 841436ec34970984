/*
 * Opens report previews and chooses the template a list prints with. The report calls of
 * PreviewCall prepare their report and end in show(), which checks the right to output, runs the
 * window modally and keeps track of the one in front. Template reports first go through
 * listReportTemplate and namedTemplate, which fall back to a generated table.
 */
#include "previewcall.h"

#include "frmyulan.h"
#include "templatefile.h"

#include "platform/ui/outputright.h"
#include "platform/ui/prompt.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
// A QPointer turns null when its window is deleted, so window() does not return a dangling
// pointer.
QPointer<TfrmYulan> g_window;
}

namespace PreviewCall {

void show(PreparedReport report, QWidget *parent, PreviewBanner banner)
{
    // A report is shown only to an operator who may take it out: the
    // preview prints it and saves it to a file.
    if (!OutputRight::granted())
        return;
    // Freed however the window ends, also when painting throws; a preview
    // opened from another window's preview hands back to it.
    const QPointer<TfrmYulan> outer = g_window;
    const std::unique_ptr<TfrmYulan> window = std::make_unique<TfrmYulan>(parent, banner);
    // Set before exec(), so that window() finds the preview while its modal loop runs.
    g_window = window.get();
    window->setReport(std::move(report));
    window->exec();
    g_window = outer;
}

void templateReport(const QString &name, RecordSet &rows, const DataGrid *grid, const QString &fallbackTitle,
                    QWidget *parent, RecordSet *detail)
{
    const ReportTemplate tpl = listReportTemplate(name, rows, grid, fallbackTitle);
    // RecordSetData refers to the record set without copying it; that holds because show() returns
    // after the preview has closed.
    show(prepareTemplateReport(tpl, std::make_shared<RecordSetData>(templateSource(tpl, rows, detail))), parent);
}

RecordSet &templateSource(const ReportTemplate &tpl, RecordSet &rows, RecordSet *detail)
{
    return detail && tpl.source == u"detail"_s ? *detail : rows;
}

void gridReport(const GridSnapshot &grid, const QString &title, const QString &pageHeader, QWidget *parent)
{
    show(prepareGridReport(grid, title, pageHeader), parent);
}

void gridReport(const GridSnapshot &grid, const GridBands &bands, QWidget *parent, PreviewBanner banner)
{
    show(prepareGridReport(grid, bands), parent, banner);
}

void headedGridReport(const GridSnapshot &grid, const QString &header, QWidget *parent)
{
    show(prepareHeadedGridReport(grid, header), parent);
}

void pagesReport(ReportDocument pages, QWidget *parent)
{
    show(preparePages(std::move(pages)), parent);
}

TfrmYulan *window()
{
    return g_window.data();
}

} // namespace PreviewCall

ReportTemplate namedTemplate(const QString &name, const ReportTemplate &fallback, bool *fromFile)
{
    // Three outcomes: a loaded template is returned, a missing file gives the fallback silently,
    // and an unreadable one gives a message and then the fallback.
    const TemplateLoad load = loadTemplate(templatePath(name));
    if (fromFile)
        *fromFile = load.tpl.has_value();
    if (load.tpl)
        return *load.tpl;
    if (!load.missing)
        prompt().message(u"报表模板【%1】无法读取：%2"_s.arg(name, load.error), u"提示"_s,
                         Prompt::Icon::Exclamation);
    return fallback;
}

ReportTemplate listReportTemplate(const QString &name, const RecordSet &rows, const DataGrid *grid,
                                  const QString &fallbackTitle, bool *fromFile)
{
    // The fallback is built before the file is looked for, so `rows` or `grid` is read even when
    // the file exists.
    return namedTemplate(name, grid ? dataGridTemplate(*grid, fallbackTitle) : recordSetTemplate(rows, fallbackTitle),
                         fromFile);
}
