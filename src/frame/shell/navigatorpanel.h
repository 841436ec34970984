#pragma once

#include "modules.h"
#include "shellcontext.h"

#include <QWidget>

// A module's launch page: a picture with its caption per entry; a click runs
// the entry through openModule. Pages are docked one at a time into the main
// window (or into a host page such as the salary page).
struct PageSpec {
    QString name;  // registry name, e.g. "TfrmSunpx"
    QString title; // shown at the top of the page
    QList<ModuleEntry> entries;
};

class NavigatorPanel : public QWidget {
    Q_OBJECT
public:
    NavigatorPanel(ShellContext &ctx, PageSpec spec, QWidget *parent = nullptr);

    const PageSpec &spec() const { return m_spec; }
    // Runs the entry whose picture is `image`, as a click on it does.
    OpenOutcome clickEntry(const QString &image);

    // Called by the host just before the page is docked.
    virtual void beforeDock() {}

protected:
    // For pages that lay themselves out: no pictures, no title.
    NavigatorPanel(ShellContext &ctx, PageSpec spec, bool buildPictures, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

    ShellContext &m_ctx;

private:
    PageSpec m_spec;
};

// The picture of an entry, drawn for this program: a rounded tile with the
// first character of its caption.
QPixmap entryPicture(const QString &caption, int size = 64);

// Registers a navigator page under its name.
void registerPage(WindowRegistry &windows, const PageSpec &spec);

// A page with a column of buttons that dock sub-pages into its own client
// area, as the main window docks pages; the salary page. The buttons stand
// top to bottom in their order with an arrow between each two, bold in
// their own colour. Before it is docked itself it shows its first sub-page.
class HostPage : public NavigatorPanel {
    Q_OBJECT
public:
    struct SubPage {
        QString button;  // objectName of the button
        QString caption; // "【工资管理】"
        QString page;    // registry name of the sub-page
        QString color = QStringLiteral("navy");
    };

    HostPage(ShellContext &ctx, PageSpec spec, QList<SubPage> subPages, QString firstButton, QWidget *parent = nullptr);

    void beforeDock() override;
    // Docks a sub-page; one that is showing already stays as it is.
    void dockSubPage(const QString &page);
    QString dockedSubPage() const { return m_docked; }

private:
    QList<SubPage> m_subPages;
    QString m_firstButton;
    QWidget *m_client;
    QString m_docked;
};

void registerHostPage(WindowRegistry &windows, const PageSpec &spec, const QList<HostPage::SubPage> &subPages,
                      const QString &firstButton);
