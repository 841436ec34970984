#pragma once

#include "gridsnapshot.h"

#include <QByteArray>

// The bytes of a grid exported as a document: a title row with the column
// titles, then one row per grid row with the cells as the grid shows them.

// How a text export ends and what it does with characters GBK lacks.
struct TextExportOptions {
    // Whether the last line ends with CR LF like the others; a file for a
    // bank has CR LF only between lines.
    bool breakAfterLastLine = true;
    // Whether a character GBK cannot hold stops the export (ExportError
    // naming the character) instead of being written as '?'.
    bool refuseOutsideGbk = false;
};

// Tab-separated lines ending in CRLF, GBK encoded. Tabs and line breaks
// inside a cell become blanks so that every row stays one line. A column
// title or a text cell beginning with =, +, - or @ is written after an
// apostrophe, so that a spreadsheet opening the file takes it as text, not
// as a formula; numbers ("-5" in a number column) are written as they are.
QByteArray gridToText(const GridSnapshot &grid, const TextExportOptions &options = {});

// An HTML page holding one table, GBK encoded and declared so; characters
// GBK lacks are written as character references. Titles and text cells
// beginning with =, +, - or @ are guarded as in gridToText.
QByteArray gridToHtml(const GridSnapshot &grid);

// An RTF document holding one table (the title row repeats on every page).
// Text other than ASCII is written as Unicode escapes with a GBK fallback
// for readers that only know the code page. Titles and text cells beginning
// with =, +, - or @ are guarded as in gridToText.
QByteArray gridToRtf(const GridSnapshot &grid);
