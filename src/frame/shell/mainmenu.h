#pragma once

#include <QList>
#include <QString>

class QMenuBar;
struct ShellContext;

// What a menu item does.
enum class MenuCommand {
    Forward,      // runs entry `entry` of navigator page `page`, as a click on it
    Submenu,      // holds the rows that name it as their parent
    OpenWindow,   // shows window `page` modally, without a right test
    ArchiveReport,
    DailyQuery,
    DailyReport,
    SheetReport,
    RefreshRemote,
    Upgrade,
};

// One item of the menu bar. `parent` is a top menu's or a submenu's name.
struct MenuRow {
    const char *parent;
    const char *name;
    const char *caption;
    MenuCommand command = MenuCommand::Forward;
    const char *page = nullptr;
    const char *entry = nullptr;
    bool separatorAfter = false;
};

struct TopMenu {
    const char *name;
    const char *caption;
    bool visible = true;
};

// The menus from left to right and their items from top to bottom.
const QList<TopMenu> &mainMenus();
const QList<MenuRow> &mainMenuRows();

// Fills the main window's menu bar (`MainMenu1`) from the table: each top
// menu and submenu a QMenu named as its row, each item a QAction named as
// its row.
void buildMainMenu(QMenuBar *bar, ShellContext &ctx);

// Runs a menu row as its click does. A row whose page or entry is not part
// of the program yet says "【caption】功能暂未提供！" and writes nothing.
void runMenuRow(ShellContext &ctx, const MenuRow &row);
