#pragma once

#include <QApplication>

#include <functional>

class DbError;

// The program's application object. An error that escapes a window's handler
// (a click, a key, a timer, a show) ends up here instead of ending the
// program: a database error is shown in the error box with the database's own
// message, and the event loop goes on.
class KorvanApplication : public QApplication {
public:
    KorvanApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Loads Qt's own Chinese texts (file, print and input dialogs) when the
    // translations are installed; false when they were not found.
    static bool installChineseTranslations();

    // The error box every handler failure goes through (caption "错误").
    static void showError(const QString &message);
    // A failed database action: a row the database refused for the
    // operator's reasons (RowRefused: a month locked meanwhile) in a "提示"
    // box, anything else in the error box.
    static void showFailure(const DbError &failure);
    // Runs `work`; a DbError it throws is shown as showFailure shows it,
    // and the handler goes on.
    static void runShowingFailure(const std::function<void()> &work);
};
