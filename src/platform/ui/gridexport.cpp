#include "gridexport.h"

#include <QMenu>

#include "griddocuments.h"
#include "gridworkbook.h"
#include "prompt.h"
#include "waitwindow.h"

#include "platform/shell/shell.h"
#include "platform/text/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

QString g_lastFolder;

QByteArray workbookBytes(const GridSnapshot &grid)
{
    // The library writes to a file name; build the workbook aside and hand
    // its bytes to the same all-or-nothing save as the other formats.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw ExportError(QStringLiteral("无法创建临时文件夹（%1）").arg(scratch.errorString()));
    const QString path = scratch.filePath(QStringLiteral("export.xlsx"));
    const QString failure = writeGridWorkbook(grid, path);
    if (!failure.isEmpty())
        throw ExportError(failure);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExportError(QStringLiteral("无法读取临时文件（%1）").arg(file.errorString()));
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
    return {};
}


} // namespace

QString exportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Excel:
        return QStringLiteral(".xlsx");
    case ExportFormat::Word:
        return QStringLiteral(".rtf");
    case ExportFormat::Text:
        return QStringLiteral(".txt");
    case ExportFormat::Html:
        return QStringLiteral(".htm");
    }
    return {};
}

QString exportFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Excel:
        return QStringLiteral("Excel 文件 (*.xlsx)");
    case ExportFormat::Word:
        return QStringLiteral("Word 文件 (*.rtf)");
    case ExportFormat::Text:
        return QStringLiteral("文本文件 (*.txt)");
    case ExportFormat::Html:
        return QStringLiteral("网页文件 (*.htm)");
    }
    return {};
}

QString exportTarget(const QString &chosenName, ExportFormat format)
{
    const QString extension = exportExtension(format);
    return chosenName.endsWith(extension, Qt::CaseInsensitive) ? chosenName : chosenName + extension;
}

void writeGridExport(const GridSnapshot &grid, ExportFormat format, const QString &path, const TextExportOptions &text)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw ExportError(QStringLiteral("文件夹【%1】不存在").arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        throw ExportError(QStringLiteral("【%1】是一个文件夹").arg(QDir::toNativeSeparators(path)));

    // Opened first, so that a target that cannot be written fails before the work.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(QStringLiteral("无法写入文件【%1】（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = documentBytes(grid, format, text);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw ExportError(QStringLiteral("无法写入文件【%1】（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
}

QString exportGrid(const GridSnapshot &grid, ExportFormat format, QWidget *parent, const TextExportOptions &text)
{
    const QString folder = g_lastFolder.isEmpty() ? AppPaths::programFolder() : g_lastFolder;
    const QString chosen = prompt().saveFile(QStringLiteral("另存为"), folder, exportFilter(format));
    if (chosen.isEmpty())
        return {};
    const QString target = exportTarget(chosen, format);
    g_lastFolder = QFileInfo(target).absolutePath();

    if (QFileInfo::exists(target)
        && prompt().ask(QStringLiteral("已经存在此文件【%1】，是否替换？").arg(target), QStringLiteral("确认"),
                        Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
            != Prompt::Answer::Yes)
        return {};

    try {
        WaitWindow wait(parent);
        writeGridExport(grid, format, target, text);
    } catch (const std::exception &e) {
        prompt().message(QStringLiteral("文件导出失败：%1").arg(QString::fromUtf8(e.what())), QStringLiteral("提示"),
                         Prompt::Icon::Exclamation);
        return {};
    }

    if (prompt().ask(QStringLiteral("文件导出成功！路径为【%1】是否现在打开此文件？").arg(target),
                     QStringLiteral("提示确认"), Prompt::Buttons::YesNo, Prompt::Icon::Information)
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
        menu->addAction(QString::fromUtf8(item.caption), menu, [choose, format] { choose(format); })
            ->setObjectName(QString::fromUtf8(item.name));
    }
    return menu;
}
