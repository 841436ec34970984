#pragma once

#include "griddocuments.h"
#include "gridsnapshot.h"

#include <QString>

#include <functional>
#include <stdexcept>

class QMenu;
class QWidget;

enum class ExportFormat { Excel, Word, Text, Html };

// A grid export that could not be written; message() says why, for the operator.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// ".xlsx", ".rtf", ".txt", ".htm".
QString exportExtension(ExportFormat format);
// The save dialog's filter, e.g. "Excel 文件 (*.xlsx)".
QString exportFilter(ExportFormat format);
// The file a chosen name stands for: the format's extension is appended
// unless the name already ends with it (in any letter case).
QString exportTarget(const QString &chosenName, ExportFormat format);

// Writes the grid to `path` in `format`. The file is replaced only when the
// whole export succeeded; a failure throws ExportError and leaves any
// earlier file as it was.
// `text` lays out a text export (the other formats ignore it).
void writeGridExport(const GridSnapshot &grid, ExportFormat format, const QString &path,
                     const TextExportOptions &text = {});

// The export command of the grids: asks OutputRight first (a refusal writes
// nothing and asks nothing more), then asks for the target in a save dialog
// (starting in the program folder, later in the last folder used), asks
// before replacing a file, writes it behind the wait window and offers to
// open it through the shell layer (platform/shell/shell.h). Every dialog goes
// through prompt(). Returns the file written, or
// an empty text when nothing was written.
QString exportGrid(const GridSnapshot &grid, ExportFormat format, QWidget *parent = nullptr,
                   const TextExportOptions &text = {});

// The export menu every grid window drops under its 导出 button: "导出数据到Excel",
// "导出数据到Word", "导出数据到文本文件(.txt)", "导出数据到网页文件(.htm)", each
// calling `choose` with its format.
QMenu *exportMenu(QWidget *parent, const QString &objectName, const std::function<void(ExportFormat)> &choose);
