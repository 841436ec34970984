/*
 * Turns a grid snapshot into an Excel, RTF, text or HTML file, from the save dialog to the offer
 * to open the result. exportGrid completes the chosen name and calls writeGridExport, which builds
 * the whole document in memory before writing it. Failures on the way are thrown as ExportError,
 * and exportGrid turns them into a message. Its empty result stands for a missing right, a
 * cancelled choice and a failure alike.
 */
#include "gridexport.h"

#include <QMenu>

#include "griddocuments.h"
#include "outputright.h"
#include "gridworkbook.h"
#include "prompt.h"
#include "waitwindow.h"

#include "platform/shell/shell.h"
#include "platform/text/apppaths.h"
#include "platform/text/guardedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Lasts as long as the process; while it is empty, exportGrid starts in the program's folder.
QString g_lastFolder;

QByteArray workbookBytes(const GridSnapshot &grid)
{
    // The library writes to a file name; build the workbook aside and hand
    // its bytes to the same all-or-nothing save as the other formats.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw ExportError(u"无法创建临时文件夹（%1）"_s.arg(scratch.errorString()));
    const QString path = scratch.filePath(u"export.xlsx"_s);
    const QString failure = writeGridWorkbook(grid, path);
    if (!failure.isEmpty())
        throw ExportError(failure);
    // Declared after `scratch`, so it is destroyed before the folder its file lies in is removed.
    GuardedFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExportError(u"无法读取临时文件（%1）"_s.arg(file.errorString()));
    return file.readAll();
}

QByteArray documentBytes(const GridSnapshot &grid, ExportFormat format, const TextExportOptions &text)
{
    switch (format) {
    case ExportFormat::Excel:
        return workbookBytes(grid);
    case ExportFormat::Word:
        return gridToRtf(grid);
    case ExportFormat::Text:
        return gridToText(grid, text);
    case ExportFormat::Html:
        return gridToHtml(grid);
    }
    // Reached only by a value outside the listed formats; without a default case a compiler can
    // warn when a new format is not handled.
    return {};
}

} // namespace

QString exportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Excel:
        return u".xlsx"_s;
    case ExportFormat::Word:
        return u".rtf"_s;
    case ExportFormat::Text:
        return u".txt"_s;
    case ExportFormat::Html:
        return u".htm"_s;
    }
    return {};
}

QString exportFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Excel:
        return u"Excel 文件 (*.xlsx)"_s;
    case ExportFormat::Word:
        return u"Word 文件 (*.rtf)"_s;
    case ExportFormat::Text:
        return u"文本文件 (*.txt)"_s;
    case ExportFormat::Html:
        return u"网页文件 (*.htm)"_s;
    }
    return {};
}

QString exportTarget(const QString &chosenName, ExportFormat format)
{
    const QString extension = exportExtension(format);
    // "List.XLSX" stays as it is, while "list.xls" becomes "list.xls.xlsx": another extension is
    // kept as part of the name.
    return chosenName.endsWith(extension, Qt::CaseInsensitive) ? chosenName : chosenName + extension;
}

void writeGridExport(const GridSnapshot &grid, ExportFormat format, const QString &path, const TextExportOptions &text)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw ExportError(u"文件夹【%1】不存在"_s.arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        throw ExportError(u"【%1】是一个文件夹"_s.arg(QDir::toNativeSeparators(path)));

    // Opened first, so that a target that cannot be written fails before the work.
    GuardedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(u"无法写入文件【%1】（%2）"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = documentBytes(grid, format, text);
    // The order matters: commit is reached only when every byte was taken, so a short write is
    // reported and not committed.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw ExportError(u"无法写入文件【%1】（%2）"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
}

QString exportGrid(const GridSnapshot &grid, ExportFormat format, QWidget *parent, const TextExportOptions &text)
{
    // Checked before the first dialog, so without the right nothing is asked.
    if (!OutputRight::granted())
        return {};
    const QString folder = g_lastFolder.isEmpty() ? AppPaths::programFolder() : g_lastFolder;
    const QString chosen = prompt().saveFile(u"另存为"_s, folder, exportFilter(format));
    if (chosen.isEmpty())
        return {};
    const QString target = exportTarget(chosen, format);
    // Remembered before the replace question and the writing, so an export that is declined or
    // fails still moves the next starting folder.
    g_lastFolder = QFileInfo(target).absolutePath();

    // Asks about the completed name: choosing "list" for Excel writes "list.xlsx", and that is the
    // file that would be replaced.
    if (QFileInfo::exists(target)
        && prompt().ask(u"已经存在此文件【%1】，是否替换？"_s.arg(target), u"确认"_s,
                        Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
            != Prompt::Answer::Yes)
        return {};

    try {
        // Lives only inside the try block, so it is destroyed before the failure message or the
        // success question appears.
        WaitWindow wait(parent);
        writeGridExport(grid, format, target, text);
    } catch (const std::exception &e) {
        prompt().message(u"文件导出失败：%1"_s.arg(QString::fromUtf8(e.what())), u"提示"_s,
                         Prompt::Icon::Exclamation);
        return {};
    }

    // The file is already written here; either answer returns its path.
    if (prompt().ask(u"文件导出成功！路径为【%1】是否现在打开此文件？"_s.arg(target),
                     u"提示确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Information)
        == Prompt::Answer::Yes)
        Shell::openFileOrSay(target);
    return target;
}

QMenu *exportMenu(QWidget *parent, const QString &objectName, const std::function<void(ExportFormat)> &choose)
{
    struct Item {
        ExportFormat format;
        const char *name;
        const char *caption;
    };
    static const Item items[] = {
        {ExportFormat::Excel, "MenuItem13", "导出数据到Excel"},
        {ExportFormat::Word, "MenuItem18", "导出数据到Word"},
        {ExportFormat::Text, "N35", "导出数据到文本文件(.txt)"},
        {ExportFormat::Html, "N37", "导出数据到网页文件(.htm)"},
    };
    auto *menu = new QMenu(parent);
    menu->setObjectName(objectName);
    for (const Item &item : items) {
        const ExportFormat format = item.format;
        // The action outlives this call, so it holds its own copies of `choose` and the format; a
        // reference to the parameter would dangle by the time an entry is clicked.
        menu->addAction(QString::fromUtf8(item.caption), menu, [choose, format] { choose(format); })
            ->setObjectName(QString::fromUtf8(item.name));
    }
    return menu;
}
