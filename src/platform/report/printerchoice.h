#pragma once

class QPrinter;
class QWidget;

// The print dialog of the program, after OutputRight (refused: no dialog,
// false): the operator picks a printer and pages
// for `printer`; true when he chose to print. Printing to a file is left out:
// Qt's print dialog browses for that file in a file dialog of its own, which
// opens files to tell their type (the live database among them, releasing its
// locks); a PDF is saved from the preview's 保存 instead, through the
// program's own file dialog. `lastPage` > 0 offers the page range 1..lastPage.
bool choosePrinter(QPrinter &printer, QWidget *parent, int lastPage = 0);
