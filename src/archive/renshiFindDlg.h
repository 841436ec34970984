#pragma once

#include "archivewindow.h"

#include "frame/shell/modules.h"

class WindowRegistry;

// The archive query browser: the read-only twin of the archive window that
// shows what a query entry found (人事信息查询, 生日查询, the 人事档案报表
// menu item). The caller opens the rows (ADOQuery1) and sets the caption
// before showing it modally; the window lays out its grid and trees at
// every showing but leaves the rows as they are. Its own queries, tree
// filters and 显示全部 replace the rows and write no history; printing and
// exporting need the print right.
//
// To the launch protocol it is a list window: its query is the archive
// query builder (人事档案_高级查询), its list the rows the entry opens.
class TfrmRenshiFind : public ArchiveWindowBase, public ListWindow, public LoadedWindow {
    Q_OBJECT
public:
    explicit TfrmRenshiFind(ShellContext &ctx, QWidget *parent = nullptr);

    // Opens `sql` as the rows shown; throws DbError.
    void openQuery(const QString &sql, const QVariantList &binds = {});

    void setListMode(ListMode) override {}
    void openList(const QString &sql) override { openQuery(sql); }
    void setListCaption(const QString &caption) override { setWindowTitle(caption); }
    std::optional<QString> askQuery(const QString &title) override;
    void showModal() override { exec(); }

    // The grid layout and the trees, read again at every showing (before
    // it when the launch protocol preloads); throws DbError.
    void loadWindowData() override { layoutAndLoadTrees(); }

public Q_SLOTS:
    // 报表打印 and 导出数据: their menus, for an operator with the print right.
    void showPrintMenu();
    void showExportMenu();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildToolbar();
    QMenu *buildPrintMenu();

    QToolButton *m_printButton = nullptr;
    QToolButton *m_exportButton = nullptr;
    QMenu *m_printMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
};

// Registers "TfrmRenshiFind".
void registerArchiveBrowser(WindowRegistry &windows);
