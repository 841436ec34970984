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
    // operator's reasons (RowRefused: a month locked meanwhile) and a typed
    // value its column cannot hold (ValueRefused: "【岗位津贴】必须输入数字！",
    // as a grid and the edit windows' checks say it) in a "提示" box with
    // the exclamation icon, anything else in the error box. A failure of the engine is told
    // as `sentence` says (toldMessage): the action in the operator's words,
    // then the engine's first line; without a sentence, as
    // kUnnamedActionFailed.
    static void showFailure(const DbError &failure, const QString &sentence = kUnnamedActionFailed);
    // Runs `work`; a DbError it throws is shown as showFailure shows it,
    // and the handler goes on. False when it failed.
    static bool runShowingFailure(const std::function<void()> &work, const QString &sentence = kUnnamedActionFailed);

    // The sentence of a failure that escaped the handler of `action` (a
    // button's or menu entry's text): "【刷新统计】没有完成，没有保存任何内容。";
    // kUnnamedActionFailed when no control set it off.
    static QString actionFailed(const QString &action);
    // The sentence of a failure of the engine where no action is named.
    static inline const QString kUnnamedActionFailed = QStringLiteral("数据库操作没有完成，没有保存任何内容。");
};
