#pragma once

#include "modules.h"
#include "shellcontext.h"

#include <QWidget>

#include <utility>

class QGridLayout;
class QLabel;

// A small arrow picture between two neighbouring pictures of a page (side by
// side or one above the other), pointing from one to the other: the flow of
// work. It reacts to nothing.
struct PageArrow {
    QString from; // the pictures' objectNames, e.g. "Image1"
    QString to;
};

// A module's launch page: a picture with its caption per entry; a click runs
// the entry through openModule. Pages are docked one at a time into the main
// window (or into a host page such as the salary page).
//
// The pictures stand in a grid of `columns` per row: an entry placed by its
// row and column stands there, and the next unplaced one follows it, row by
// row. Arrows stand in the gaps between the pictures they join.
struct PageSpec {
    QString name;  // registry name, e.g. "TfrmSunpx"
    QString title; // shown at the top of the page
    QList<ModuleEntry> entries;
    int columns = 5;
    QList<PageArrow> arrows = {};
};

// The entry with its picture at (row, column) of its page's grid, from 0.
ModuleEntry placedAt(ModuleEntry entry, int row, int column);

class NavigatorPanel : public QWidget {
    Q_OBJECT
public:
    NavigatorPanel(ShellContext &ctx, PageSpec spec, QWidget *parent = nullptr);

    const PageSpec &spec() const { return m_spec; }
    // Runs the entry whose picture is `image`, as a click on it does.
    OpenOutcome clickEntry(const QString &image);
    // Where the picture `image` stands in the page's grid: (row, column) from
    // 0; (-1, -1) for an entry without a picture.
    std::pair<int, int> pictureCell(const QString &image) const;
    // The arrow from one picture to another; nullptr when the page has none.
    QLabel *arrow(const QString &from, const QString &to) const;

    // Called by the host just before the page is docked.
    virtual void beforeDock() {}

protected:
    // For pages that lay themselves out: no pictures, no title.
    NavigatorPanel(ShellContext &ctx, PageSpec spec, bool buildPictures, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

    ShellContext &m_ctx;

private:
    void placeArrow(const PageArrow &arrow);

    PageSpec m_spec;
    QGridLayout *m_grid = nullptr;
};

// The picture of an entry, drawn for this program: a rounded tile with the
// first character of its caption.
QPixmap entryPicture(const QString &caption, int size = 64);
// The arrow picture between two pictures, pointing along (dx, dy): (1, 0)
// right, (0, 1) down.
QPixmap arrowPicture(int dx, int dy, int size = 33);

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
