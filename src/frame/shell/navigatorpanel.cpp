/*
 * Draws the navigator pages and docks sub-pages inside a host page. NavigatorPanel lays out one
 * picture per visible entry in a grid, joins neighbours with arrows, and sends a click by the
 * picture's name through clickEntry to openModule. HostPage reuses the panel without its grid: a
 * column of buttons picks which registered window fills the client area. Pages are registered as
 * factories that carry their own copy of the specification. Object names tie the parts together,
 * since pictures and arrows are found again by name.
 */
#include "navigatorpanel.h"

#include "platform/ui/clickablelabel.h"
#include "platform/ui/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

QPixmap entryPicture(const QString &caption, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour depends on the caption alone, so entries with the same caption look alike. Hue
    // runs from 0 to 359; the gradient and the border keep it and vary saturation and brightness.
    const uint hue = qHash(caption) % 360;
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, QColor::fromHsv(static_cast<int>(hue), 90, 250));
    g.setColorAt(1, QColor::fromHsv(static_cast<int>(hue), 170, 200));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 5.0, size / 5.0);
    p.fillPath(tile, g);
    p.setPen(QPen(QColor::fromHsv(static_cast<int>(hue), 200, 150), 1.5));
    p.drawPath(tile);
    QFont f;
    // Scales with the tile: a size of 64 gives a letter of 25 pixels (256 / 10, rounded down). An
    // empty caption leaves the tile without a letter.
    f.setPixelSize(size * 4 / 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.left(1));
    return pixmap;
}

QPixmap arrowPicture(int dx, int dy, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn pointing right, then turned to its direction.
    p.translate(size / 2.0, size / 2.0);
    // The y axis points down, so a positive angle turns clockwise: dx 0 and dy 1 give 90, an arrow
    // pointing down. dx decides first, and dy counts only when dx is 0.
    p.rotate(dx > 0 ? 0 : dx < 0 ? 180 : dy > 0 ? 90 : -90);
    // Half the arrow's length, with a margin of 2 pixels. For size 32, h is 14: the shaft runs
    // from -14 to 0 and is 7 thick, and the head widens to 9.8 on each side before its tip at 14.
    const double h = size / 2.0 - 2;
    QPainterPath shape;
    shape.moveTo(-h, -h / 4);
    shape.lineTo(0, -h / 4);
    shape.lineTo(0, -h * 0.7);
    shape.lineTo(h, 0);
    shape.lineTo(0, h * 0.7);
    shape.lineTo(0, h / 4);
    shape.lineTo(-h, h / 4);
    shape.closeSubpath();
    p.fillPath(shape, QColor(0x7f, 0x9c, 0xc0));
    return pixmap;
}

ModuleEntry placedAt(ModuleEntry entry, int row, int column)
{
    entry.row = row;
    entry.column = column;
    return entry;
}

NavigatorPanel::NavigatorPanel(ShellContext &ctx, PageSpec spec, QWidget *parent)
    : NavigatorPanel(ctx, std::move(spec), true, parent)
{
}

NavigatorPanel::NavigatorPanel(ShellContext &ctx, PageSpec spec, bool buildPictures, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_spec(std::move(spec))
{
    setObjectName(m_spec.name);
    resize(857, 567);
    // HostPage passes false because it installs a layout of its own, and a widget can hold just
    // one. pictureCell tests m_grid for such a panel.
    if (!buildPictures)
        return;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(40, 30, 40, 30);
    auto *title = new QLabel(m_spec.title, this);
    title->setObjectName(u"Title"_s);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 6);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(u"color: #1f4e8c;"_s);
    outer->addWidget(title);
    outer->addSpacing(20);

    // The pictures stand in the even rows and columns of the grid; the odd
    // ones are the gaps between them, where the arrows stand.
    m_grid = new QGridLayout;
    m_grid->setSpacing(0);
    // At least one column, since the cell index is divided by this number below.
    const int perRow = std::max(1, m_spec.columns);
    int i = 0;
    int rows = 0;
    // Hidden entries get no picture and take up no cell, but they stay in m_spec.entries, where
    // clickEntry still finds them.
    for (const ModuleEntry &e : std::as_const(m_spec.entries)) {
        if (e.hidden)
            continue;
        auto *cell = new QVBoxLayout;
        auto *picture = new ClickableLabel(this);
        // The name is copied into the handler and looked up again on each click, so image names
        // must be unique within a page.
        connect(picture, &ClickableLabel::clicked, this, [this, image = e.image] { clickEntry(image); });
        picture->setObjectName(e.image);
        picture->setFixedSize(64, 64);
        picture->setPixmap(entryPicture(e.caption));
        picture->setToolTip(e.caption);
        auto *label = new QLabel(e.caption, this);
        label->setObjectName(e.image + u"Caption"_s);
        label->setAlignment(Qt::AlignHCenter);
        cell->addWidget(picture, 0, Qt::AlignHCenter);
        cell->addWidget(label, 0, Qt::AlignHCenter);
        // A placed picture stands where the page puts it; the next unplaced
        // one follows it.
        if (e.row >= 0 && e.column >= 0)
            i = e.row * perRow + e.column;
        // With 4 pictures per row, an entry placed at row 1, column 2 has i = 6 and goes to grid
        // row 2, column 4. The next unplaced entry gets i = 7, grid column 6. A placed column has
        // to be below perRow, or it runs over into the next row.
        const int row = i / perRow;
        m_grid->addLayout(cell, 2 * row, 2 * (i % perRow));
        // The maximum is kept because a placed entry may jump back to an earlier row.
        rows = std::max(rows, row + 1);
        ++i;
    }
    // Picture columns of one width with gaps of one width, whatever their
    // captions; the grid stands centred on the page.
    for (int column = 0; column < 2 * perRow - 1; ++column)
        m_grid->setColumnMinimumWidth(column, column % 2 == 0 ? 96 : 36);
    // Three rows of pictures give the gaps 1 and 3; there is none below the last row.
    for (int gap = 1; gap < 2 * rows - 1; gap += 2)
        m_grid->setRowMinimumHeight(gap, 36);
    // Comes after the loop over the entries, because an arrow's place is worked out from pictures
    // already in the grid.
    for (const PageArrow &a : std::as_const(m_spec.arrows))
        placeArrow(a);
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(m_grid);
    centred->addStretch();
    outer->addLayout(centred);
    outer->addStretch();
}

void NavigatorPanel::placeArrow(const PageArrow &a)
{
    // An unknown or hidden picture gives -1 and so no arrow. A diagonal pair (1 + 1 = 2) and a
    // picture joined to itself (0) are dropped by the same test.
    const auto [fromRow, fromColumn] = pictureCell(a.from);
    const auto [toRow, toColumn] = pictureCell(a.to);
    const int dx = toColumn - fromColumn;
    const int dy = toRow - fromRow;
    // Only neighbours side by side or one above the other are joined.
    if (fromRow < 0 || toRow < 0 || std::abs(dx) + std::abs(dy) != 1)
        return;
    auto *arrow = new QLabel(this);
    arrow->setObjectName(u"arrow%1To%2"_s.arg(a.from, a.to));
    arrow->setPixmap(arrowPicture(dx, dy));
    arrow->setAlignment(Qt::AlignCenter);
    // In the gap between the two pictures: beside them as tall as a picture,
    // so that it stands level with them above their captions; between two
    // rows centred in the gap.
    if (dy == 0) {
        arrow->setFixedSize(33, 64);
        // The sum of two neighbouring picture columns is the grid column of their gap: columns 1
        // and 2 stand at 2 and 4, and the arrow at 3. It comes out the same whichever way the
        // arrow points.
        m_grid->addWidget(arrow, 2 * fromRow, fromColumn + toColumn, Qt::AlignHCenter | Qt::AlignTop);
    } else {
        arrow->setFixedSize(33, 33);
        // The same sum for rows: pictures in rows 0 and 1 stand at grid rows 0 and 2, and the
        // arrow goes into row 1.
        m_grid->addWidget(arrow, fromRow + toRow, 2 * fromColumn, Qt::AlignCenter);
    }
}

// Turns a picture's name into its row and column among the pictures, not in the doubled grid; {-1,
// -1} means it has no place.
std::pair<int, int> NavigatorPanel::pictureCell(const QString &image) const
{
    auto *picture = findChild<QWidget *>(image);
    if (!m_grid || !picture)
        return {-1, -1};
    for (int i = 0; i < m_grid->count(); ++i) {
        // Pictures sit in nested layouts, while arrows already placed are plain widgets whose
        // layout() is null, so they are passed over.
        QLayout *cell = m_grid->itemAt(i)->layout();
        if (!cell || cell->indexOf(picture) < 0)
            continue;
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        m_grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        return {row / 2, column / 2};
    }
    return {-1, -1};
}

// Finds the label by the name placeArrow gave it; null when that pair was not joined. The
// direction matters, as from and to are both part of the name.
QLabel *NavigatorPanel::arrow(const QString &from, const QString &to) const
{
    return findChild<QLabel *>(u"arrow%1To%2"_s.arg(from, to));
}

OpenOutcome NavigatorPanel::clickEntry(const QString &image)
{
    for (const ModuleEntry &e : std::as_const(m_spec.entries)) {
        if (e.image == image)
            return openModule(m_ctx, e);
    }
    // An unknown name shows no message here; the caller learns of it from the outcome alone.
    return OpenOutcome::NotAvailable;
}

void NavigatorPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xF4, 0xF8, 0xFD));
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
}

void registerPage(WindowRegistry &windows, const PageSpec &spec)
{
    // The page specification is captured by value, because the factory can run after the caller's
    // object is gone.
    windows.add(spec.name, [spec](ShellContext &ctx) { return new NavigatorPanel(ctx, spec); });
}

HostPage::HostPage(ShellContext &ctx, PageSpec spec, QList<SubPage> subPages, QString firstButton, QWidget *parent)
    : NavigatorPanel(ctx, std::move(spec), false, parent)
    , m_subPages(std::move(subPages))
    , m_firstButton(std::move(firstButton))
{
    // A column of buttons and the area of the docked sub-page.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *column = new QWidget(this);
    column->setObjectName(u"Panel2"_s);
    column->setFixedWidth(130);
    auto *buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(4, 12, 4, 12);
    for (const SubPage &s : std::as_const(m_subPages)) {
        // An arrow goes before each button except the first. The count includes earlier arrows, so
        // the names run arrow1, arrow3, arrow5.
        if (buttons->count() > 0) {
            auto *arrow = new QLabel(u"▼"_s, column);
            arrow->setObjectName(u"arrow"_s + QString::number(buttons->count()));
            arrow->setAlignment(Qt::AlignCenter);
            arrow->setStyleSheet(u"color: #7f9cc0;"_s);
            buttons->addWidget(arrow);
        }
        auto *button = new QToolButton(column);
        button->setObjectName(s.button);
        button->setText(s.caption);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(34);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(u"QToolButton { color: %1; font-weight: bold; }"_s.arg(s.color));
        // The page name is copied, and its window is asked for at the click, so building the host
        // page does not fetch its sub-pages.
        connect(button, &QToolButton::clicked, this, [this, page = s.page] { dockSubPage(page); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    row->addWidget(column);
    m_client = new QWidget(this);
    m_client->setObjectName(u"Panel1"_s);
    m_client->setLayout(new QVBoxLayout);
    m_client->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_client, 1);
}

// Docks the page behind the first button. When that page is already docked and visible,
// dockSubPage returns early and nothing changes; a button name that matches no sub-page docks
// nothing.
void HostPage::beforeDock()
{
    for (const SubPage &s : std::as_const(m_subPages)) {
        if (s.button == m_firstButton)
            dockSubPage(s.page);
    }
}

void HostPage::dockSubPage(const QString &page)
{
    QWidget *w = m_ctx.windows.window(page);
    // Returns before anything is hidden, so the sub-page shown so far stays in place.
    if (!w) {
        sayModuleNotAvailable();
        return;
    }
    // Visibility is tested as well as the name, so a page that was hidden in the meantime is shown
    // again.
    if (m_docked == page && w->isVisible())
        return;
    for (const SubPage &s : std::as_const(m_subPages)) {
        // isCreated is asked first so that hiding the others does not build pages nobody has
        // opened yet.
        if (m_ctx.windows.isCreated(s.page))
            m_ctx.windows.window(s.page)->hide();
    }
    // Done on the first docking; later the page is already in the layout. setParent hides a
    // widget, so show() has to follow it.
    if (w->parentWidget() != m_client) {
        w->setParent(m_client);
        m_client->layout()->addWidget(w);
    }
    w->show();
    m_docked = page;
}

void registerHostPage(WindowRegistry &windows, const PageSpec &spec, const QList<HostPage::SubPage> &subPages,
                      const QString &firstButton)
{
    windows.add(spec.name, [=](ShellContext &ctx) { return new HostPage(ctx, spec, subPages, firstButton); });
}
