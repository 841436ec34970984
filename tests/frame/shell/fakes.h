#pragma once

// Stand-ins for module windows the shell opens: they record what the launch
// protocol asked of them.
#include "frame/shell/modules.h"

#include <QDialog>
#include <QWidget>

class RecordingListWindow : public QWidget, public ListWindow {
public:
    void setListMode(ListMode m) override { mode = m; }
    void openList(const QString &s) override
    {
        if (!openFailure.isEmpty())
            throw DbError(QStringLiteral("open the list"), openFailure, s);
        sql = s;
    }
    void setListCaption(const QString &c) override { caption = c; }
    std::optional<QString> askQuery(const QString &title) override
    {
        queryTitle = title;
        return queryAnswer;
    }
    void showModal() override { ++shown; }

    std::optional<ListMode> mode;
    QString sql;
    QString caption;
    QString queryTitle;
    std::optional<QString> queryAnswer;
    int shown = 0;
    // The database's message when the rows cannot be read.
    QString openFailure;
};

// A dialog that ends at once when shown modally and counts its showings.
class CountingDialog : public QDialog {
public:
    int exec() override
    {
        ++shown;
        return Accepted;
    }
    int shown = 0;
};

// A dialog that reads its data before it is shown, or fails to.
class LoadingDialog : public CountingDialog, public LoadedWindow {
public:
    void loadWindowData() override
    {
        ++loads;
        if (!loadFailure.isEmpty())
            throw DbError(QStringLiteral("read the window's data"), loadFailure);
    }
    int loads = 0;
    QString loadFailure;
};
