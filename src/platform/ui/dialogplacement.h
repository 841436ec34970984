#pragma once

#include <QObject>

class QDialog;

// Opens every dialog centred on the window it is opened from, at each
// opening: the program keeps its dialogs and shows them again, and a window
// manager that places a shown-again window by its own rules (or by the
// frame it added) would otherwise open it a little further down and right
// each time. A dialog the program positions itself (a date picker under
// its box) keeps that position; a maximised one is left alone.
class DialogPlacement : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Where `dialog` opens: centred on `anchor`'s frame (the screen's
    // available area without one), kept inside that screen.
    static void centre(QDialog *dialog, const QWidget *anchor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
