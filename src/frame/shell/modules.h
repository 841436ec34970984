#pragma once

#include "frame/operatorstate.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

struct ShellContext;
class QTreeWidgetItem;
class TDataModule1;

// The three modes a list window is opened in: which toolbar it shows, its
// grid's pop-up menu and its caption.
enum class ListMode { lmManage, lmQuery, lmReport };

// What a list window offers to the launch protocol; the record list window
// and the module windows implement it.
class ListWindow {
public:
    virtual ~ListWindow() = default;
    virtual void setListMode(ListMode mode) = 0;
    // Closes the list, sets its query text and opens it.
    virtual void openList(const QString &sql) = 0;
    virtual void setListCaption(const QString &caption) = 0;
    // Shows the module's query dialog with `title`; the condition text that
    // follows "select * from [<table>] " when it was accepted.
    virtual std::optional<QString> askQuery(const QString &title) = 0;
    virtual void showModal() = 0;
};

// A window that reads its data before it is shown. The launch protocol reads
// it first, so that a failed read shows the database's message, writes no
// history line and opens nothing.
class LoadedWindow {
public:
    virtual ~LoadedWindow() = default;
    // Reads what the window shows; throws DbError.
    virtual void loadWindowData() = 0;

    // The launch protocol: reads the data now, and the show that follows
    // reads nothing again.
    void preload()
    {
        loadWindowData();
        m_preloaded = true;
    }

protected:
    // For the window's show handler: reads the data unless preload() just
    // did. A failure goes on to the application's error box.
    void loadUnlessPreloaded()
    {
        if (!std::exchange(m_preloaded, false))
            loadWindowData();
    }

private:
    bool m_preloaded = false;
};

using RightFlag = bool OperatorState::*;

// One entry of a navigator page (a picture with its caption) and what it
// opens. Which rights it needs (any of them; none for the maintenance and
// help pages), which history line it writes, and its target window.
struct ModuleEntry {
    enum class Kind {
        Window,   // a dialog, settings or statistics window shown modally
        Modeless, // a window shown without modality
        List,     // a list window in one of the three modes
        Custom,   // anything else, done by `run`
    };

    QString image;   // objectName of the picture, e.g. "Image8"
    QString caption; // the text under the picture
    QList<RightFlag> rights;
    QString history; // "进入【培训管理】"; empty writes nothing
    Kind kind = Kind::Window;
    QString window;  // registry name of the target window

    // Lists: the table, the order clause (" order by [员工编号]" or empty),
    // the window caption and, for queries, the query dialog's title.
    ListMode mode = ListMode::lmManage;
    QString table;
    QString order;
    QString listCaption;
    QString queryTitle;
    // Lists: the whole query text instead of the scoped default (recruitment
    // lists are not scoped).
    QString sql;
    // Lists: the whole query text built when the entry is clicked (a due
    // report compares with today's date).
    std::function<QString(const TDataModule1 &dm)> sqlAt = {};
    // No picture on the page: the entry is reached by clickEntry (a main-menu
    // item, a report menu).
    bool hidden = false;
    // The picture's place in the page's grid (row, column, from 0); -1: the
    // next cell after the previous picture, row by row (PageSpec::columns).
    int row = -1;
    int column = -1;

    std::function<void(ShellContext &)> run;
};

// What an entry did.
enum class OpenOutcome { NoRight, NotAvailable, Cancelled, Failed, Shown };

// The launch protocol of every navigator entry: the right test
// ("您没有操作此功能的权限！"), the window's data, the history line once the
// data has loaded, then the window in its mode. A database error on the way
// is shown in the error box and opens nothing (Failed). A window that is not
// part of the program yet is reported as such.
OpenOutcome openModule(ShellContext &ctx, const ModuleEntry &entry);

// "【what】功能暂未提供！": a command or entry whose window the program does not
// contain yet. It writes nothing.
void sayNotAvailable(const QString &what);
// "此功能模块暂未提供！": a module page the program does not contain yet.
void sayModuleNotAvailable();

// Whether the operator may print and export from a reduced toolbar; says
// "没有操作权限！" when not. Every print and export of every window asks it.
bool checkPrintRight(const OperatorState &op);

// A module's two rights as its menu items and navigator entries test them:
// managing its rows, and querying them (null: the module has no such right).
struct ModuleRights {
    RightFlag manage = nullptr;
    RightFlag query = nullptr;
};

// Whether the operator holds `flag`; says "您没有操作此功能的权限！" when not.
// The test of a side door that runs another module's action (its settings,
// its add, change or delete).
bool checkRight(const OperatorState &op, RightFlag flag);

// Whether the operator holds the module's 管理 right or its 查询 right:
// whether he may see its rows at all.
bool holdsEither(const OperatorState &op, const ModuleRights &rights);

// The mode a side door (another window's button, menu item, double-click or
// tab) opens a module's list in, by the rights its menu item tests: lmManage
// with the module's 管理 right, lmReport (read-only, no query asked) with its
// 查询 right. With neither it says "您没有操作此功能的权限！": nullopt.
std::optional<ListMode> sideDoorMode(const OperatorState &op, const ModuleRights &rights);

// The list query after a click on a department tree node: the scope itself
// for the root and the first-level node, else the node's department and
// everything below it. Throws DepOutsideScope for a node outside the scope
// (the window shows "无权操作！").
QString filterDepSql(const TDataModule1 &dm, const QString &table, const QString &order, const QTreeWidgetItem *node);

// The list query after a click on a category tree node: the category value
// within the scope; nothing for a top node.
std::optional<QString> filterCatSql(const TDataModule1 &dm, const QString &table, const QString &order,
                                    const QTreeWidgetItem *node);

// Entries as the navigator pages declare them.
ModuleEntry windowEntry(const QString &image, const QString &caption, QList<RightFlag> rights, const QString &history,
                        const QString &window);
ModuleEntry manageEntry(const QString &image, const QString &caption, QList<RightFlag> rights, const QString &history,
                        const QString &window, const QString &table, const QString &order, const QString &listCaption);
ModuleEntry queryEntry(const QString &image, const QString &caption, QList<RightFlag> rights, const QString &window,
                       const QString &table, const QString &queryTitle, const QString &listCaption);
ModuleEntry reportEntry(const QString &image, const QString &caption, QList<RightFlag> rights, const QString &window,
                        const QString &table, const QString &order, const QString &listCaption);
