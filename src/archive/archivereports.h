#pragma once

#include "platform/ui/recordsetmodel.h"

#include <QList>
#include <QString>

#include <optional>

class RecordSet;

// The report templates the archive prints from its employee rows, with the
// print and design commands of each, in menu order.
struct ArchiveReport {
    enum class Requery {
        None,
        All,         // the rows are read again first (the summaries other windows rewrote)
        KeepCurrent, // read again, the same employee staying current
    };

    QString templateName;
    QString printItem;   // objectName of the print command
    QString printCaption;
    QString printHint;
    QString designItem;  // objectName of the design command
    QString designCaption;
    // The print command's caption in the archive query browser; empty when
    // the browser does not offer the template (the current employee's cards).
    QString browserCaption;
    Requery requery = Requery::None;
    bool separatorAfter = false;
};

const QList<ArchiveReport> &archiveReports();

// Reads the employee rows again before a print; with keepCurrent the
// employee that was current ([编号]) is found again. Throws DbError.
void requeryForPrint(RecordSet &rows, bool keepCurrent);

// The two layout files beside the program: the archive grid's columns as
// shown (title.txt) and the print layout of its column print (title_db.txt).
// Written and deleted together.
namespace ArchiveLayoutFiles {

QString gridFile();
QString printFile();

// The print layout after saving `shown`: every visible position takes the
// shown column's field, title, width and format; the others are hidden.
QList<GridColumn> printLayoutFor(const QList<GridColumn> &shown, QList<GridColumn> print);

// The layout the files hold: none when title.txt is absent; the print grid
// takes the shown grid's columns when title_db.txt is absent. A file that
// exists but cannot be read as a layout is named in `damaged` (title.txt:
// no layout at all; title_db.txt: the print grid takes the shown grid's).
struct Loaded {
    std::optional<QList<GridColumn>> grid;
    QList<GridColumn> print;
    QString damaged;
};
Loaded load();
// The one-line notice naming a damaged layout file, or one ignored as
// larger than layouts take.
QString damagedNotice(const QString &path);

// Replaces both files; on failure neither file is left and the text says
// which file could not be written.
bool save(const QList<GridColumn> &shown, const QList<GridColumn> &print, QString *error);
// Deletes both; false (with the file named) when one cannot be removed.
bool remove(QString *error);

} // namespace ArchiveLayoutFiles
