#include "gridparts.h"

#include "legibletext.h"
#include "recordsetmodel.h"

#include "platform/text/textutil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QtMath>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QStyleOptionHeader>
#include <QScopedValueRollback>
#include <QPolygon>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

MarkerHeader::MarkerHeader(MarkerOf markerOf, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_markerOf(std::move(markerOf))
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

void MarkerHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    if (const int depths = levelCount(); depths > 1)
        paintLevels(painter, rect, logicalIndex, depths);
    else
        QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const int marker = m_markerOf ? m_markerOf(logicalIndex) : 0;
    if (marker == 0 || rect.width() < 16)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->setPen(Qt::NoPen);
    const int x = rect.right() - 10;
    const int y = rect.center().y();
    QPolygon triangle;
    if (marker == 1)
        triangle << QPoint(x - 4, y + 2) << QPoint(x + 4, y + 2) << QPoint(x, y - 3);
    else
        triangle << QPoint(x - 4, y - 2) << QPoint(x + 4, y - 2) << QPoint(x, y + 3);
    painter->drawPolygon(triangle);
    painter->restore();
}

QStringList MarkerHeader::levelsOf(int logicalIndex) const
{
    if (!model())
        return {};
    return model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().split(QLatin1Char('|'));
}

int MarkerHeader::levelCount() const
{
    int levels = 1;
    for (int i = 0; i < count(); ++i)
        levels = std::max(levels, int(levelsOf(i).size()));
    return levels;
}

QSize MarkerHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const int levels = levelCount();
    if (levels > 1) {
        size.setHeight(size.height() * levels);
        // A title of levels needs the width of its own (last) level: the
        // upper ones are bands across the columns that share them.
        const QStringList own = levelsOf(logicalIndex);
        if (own.size() > 1) {
            const QFontMetrics metrics(font());
            size.setWidth(size.width() - metrics.horizontalAdvance(own.join(QLatin1Char('|')))
                          + metrics.horizontalAdvance(own.last()));
        }
    }
    return size;
}

void MarkerHeader::paintLevels(QPainter *painter, const QRect &rect, int section, int depthCount) const
{
    const QStringList levels = levelsOf(section);
    const int band = rect.height() / depthCount;
    painter->setClipRect(rect);
    const auto paintCell = [&](const QRect &cell, const QString &text) {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = cell;
        opt.section = section;
        opt.text = text;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    };
    const auto samePrefix = [&](int other, int depth) {
        if (other < 0 || other >= QHeaderView::count() || isSectionHidden(other))
            return false;
        const QStringList o = levelsOf(other);
        return o.size() > depth + 1 && o.mid(0, depth + 1) == levels.mid(0, depth + 1);
    };
    for (int depth = 0; depth + 1 < int(levels.size()); ++depth) {
        // The band spans the shown neighbours in visual order that share the prefix.
        int first = visualIndex(section);
        while (samePrefix(logicalIndex(first - 1), depth))
            --first;
        int last = visualIndex(section);
        while (samePrefix(logicalIndex(last + 1), depth))
            ++last;
        int left = rect.left();
        for (int v = visualIndex(section) - 1; v >= first; --v)
            left -= sectionSize(logicalIndex(v));
        int width = 0;
        for (int v = first; v <= last; ++v)
            width += sectionSize(logicalIndex(v));
        paintCell(QRect(left, rect.top() + depth * band, width, band), levels.at(depth));
    }
    const int top = rect.top() + (int(levels.size()) - 1) * band;
    paintCell(QRect(rect.left(), top, rect.width(), rect.bottom() - top + 1), levels.last());
}

void RowNumberDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = index.data(RecordSetModel::RowNumberRole).toString();
    if (!option->text.isEmpty())
        option->features |= QStyleOptionViewItem::HasDisplay;
}

GridTableView::GridTableView(MarkerHeader::MarkerOf markerOf, QWidget *parent)
    : QTableView(parent)
    , m_frozen(new QTableView(this))
{
    setHorizontalHeader(new MarkerHeader(markerOf, this));
    m_frozen->setHorizontalHeader(new MarkerHeader(markerOf, m_frozen));
    m_frozen->setObjectName(u"frozenColumns"_s);
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setAutoScroll(false);
    m_frozen->setHorizontalScrollMode(ScrollPerPixel);
    // The frozen columns never scroll sideways, whatever becomes current.
    connect(m_frozen->horizontalScrollBar(), &QAbstractSlider::valueChanged, m_frozen,
            [this](int v) {
                if (v != 0)
                    m_frozen->horizontalScrollBar()->setValue(0);
            });
    m_frozen->hide();
    viewport()->stackUnder(m_frozen);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        if (index < m_frozenCount)
            m_frozen->setColumnWidth(index, size);
        placeFrozen();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int index, int, int size) { m_frozen->setRowHeight(index, size); });
    // A frozen title's edge dragged by the operator resizes the column below.
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        if (!m_syncing && index < m_frozenCount && size > 0 && !m_frozen->isColumnHidden(index))
            setColumnWidth(index, size);
    });
}

void GridTableView::setFrozenCount(int modelColumns)
{
    m_frozenCount = modelColumns;
    syncFrozen();
}

void GridTableView::syncFrozen()
{
    // Showing a frozen column again brings back its old size: not a resize.
    const QScopedValueRollback syncing(m_syncing, true);
    if (m_frozen->model() != model())
        m_frozen->setModel(model());
    if (m_frozen->selectionModel() != selectionModel() && selectionModel())
        m_frozen->setSelectionModel(selectionModel());
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->setEditTriggers(editTriggers());
    const int columns = model() ? model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        m_frozen->setColumnHidden(c, c >= m_frozenCount || isColumnHidden(c));
        if (c < m_frozenCount)
            m_frozen->setColumnWidth(c, columnWidth(c));
    }
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setVisible(m_frozenCount > 0 && columns > 0);
    // Above the main header as well as the cells. Raised only when below
    // them: a raise repaints it, and puts it above the scroll bars, which
    // the view raises again (and repaints) each time it lays them out.
    const QObjectList &stack = children();
    const qsizetype at = stack.indexOf(m_frozen);
    if (at < stack.indexOf(viewport()) || at < stack.indexOf(horizontalHeader()) || at < stack.indexOf(verticalHeader()))
        m_frozen->raise();
    placeFrozen();
}

int GridTableView::frozenWidth() const
{
    int w = 0;
    for (int c = 0; c < m_frozenCount && model() && c < model()->columnCount(); ++c) {
        if (!isColumnHidden(c))
            w += columnWidth(c);
    }
    return w;
}

int GridTableView::contentWidth(int column) const
{
    return std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
}

void GridTableView::placeFrozen()
{
    // The titles of the frozen columns as tall as the others: a title of
    // several levels set after the columns were frozen grows the header.
    if (m_frozen->horizontalHeader()->height() != horizontalHeader()->height())
        m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setGeometry(verticalHeader()->isVisible() ? verticalHeader()->width() + frameWidth() : frameWidth(),
                          frameWidth(), frozenWidth(), viewport()->height() + horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFrozen();
}

void GridTableView::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozen();
}

QModelIndex GridTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Keep a cell that moves under the frozen columns in view.
    if (action == MoveLeft && current.column() >= m_frozenCount
        && visualRect(current).topLeft().x() < frozenWidth()) {
        const int x = visualRect(current).topLeft().x() - frozenWidth();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x);
    }
    return current;
}

void GridTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!model() || !index.isValid())
        return;
    if (index.column() < m_frozenCount) {
        // A frozen cell is always in view sideways: scroll only up or down.
        const int h = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(index, hint);
    // Keep the cell out from under the frozen columns.
    const int hidden = frozenWidth() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

QRect shownPartOfCell(const QAbstractItemView *view, const QRect &cell)
{
    QRect shown = view->viewport()->rect();
    if (auto *grid = qobject_cast<const GridTableView *>(view))
        shown.setLeft(grid->frozenWidth());
    return cell.intersected(QRect(shown.left(), cell.top(), shown.width(), cell.height()));
}

namespace {

// The style that paints a cell of `option`.
const QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// The room QStyledItemDelegate leaves on either side of a cell's text.
int textMargin(const QStyleOptionViewItem &option)
{
    return styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

// What the style lays out besides one line of text.
constexpr auto kLaidOut =
    QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;

} // namespace

int GridCellDelegate::textWidth(const QStyleOptionViewItem &option, const QString &text)
{
    return qCeil(QFontMetricsF(option.font).horizontalAdvance(text)) + 2 * textMargin(option);
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const QVariant given = index.data(Qt::SizeHintRole); given.isValid())
        return given.value<QSize>();
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const auto printableAscii = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; };
    if ((cell.features & kLaidOut) || !std::all_of(cell.text.cbegin(), cell.text.cend(), printableAscii))
        return QStyledItemDelegate::sizeHint(option, index);
    // An empty cell or a line of plain ASCII, every figure: one font draws
    // it, and the style's size is its advance plus room that depends on the
    // style and font alone, by a line of that font: taken once from a
    // digit's cell. (Other scripts may take fallback fonts, whose lines are
    // taller and whose runs the layout rounds on their own.)
    const QWidget *widget = cell.widget;
    const QStyle *style = styleOf(cell);
    const std::pair<const QStyle *, QFont> key{style, cell.font};
    auto found = m_plainCells.constFind(key);
    if (found == m_plainCells.cend()) {
        QStyleOptionViewItem sample = cell;
        PlainCells sizes;
        sample.text = u"0"_s;
        sizes.digit = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), widget);
        sizes.digitWidth = textWidth(cell, sample.text);
        sample.text.clear();
        sizes.empty = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), widget);
        found = m_plainCells.insert(key, sizes);
    }
    if (cell.text.isEmpty())
        return found->empty;
    return {found->digit.width() - found->digitWidth + textWidth(cell, cell.text), found->digit.height()};
}

bool GridCellDelegate::paintOneLine(QPainter *painter, const QStyleOptionViewItem &cell)
{
    const QWidget *widget = cell.widget;
    const QStyle *style = styleOf(cell);
    // The style's item is a panel, a text and a focus frame: drawn here as
    // it draws them, for the styles whose item is that (a style sheet's may
    // have more). A text centred sideways the style places apart from its
    // layout's own centring: its way.
    if ((cell.features & kLaidOut) || (cell.state & QStyle::State_Editing) || cell.text.isEmpty()
        || (cell.displayAlignment & Qt::AlignHCenter) || style->name().compare(u"fusion"_s, Qt::CaseInsensitive) != 0
        || style->inherits("QStyleSheetStyle"))
        return false;
    for (const QChar c : cell.text) {
        if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    // The style lays the text out three times (its size, its cut and its
    // drawing); once is enough for a line that fits.
    const int margin = textMargin(cell);
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(textRect.width());
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    // A text cut short with "…": the style's own way.
    if (line.naturalTextWidth() > textRect.width())
        return false;
    // Placed up and down as the style places the box of its lines.
    const QRect box = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                          layout.boundingRect().size().toSize(), textRect);
    const QPointF at(textRect.x(), box.top());

    painter->save();
    painter->setClipRect(cell.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = cell.state & QStyle::State_Selected;
    painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, at);
    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(cell);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = cell.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
    return true;
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const QRect shown = view ? shownPartOfCell(view, option.rect) : option.rect;
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle *style = styleOf(cell);
    if (shown == option.rect) {
        if (!paintOneLine(painter, cell))
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
        return;
    }
    if (!readsAsNumber(cell.text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell as usual without its figure, then the figure in the part
    // shown: whole where it fits there, else cut with a trailing "…" that
    // marks it so (its tooltip has it whole), never a blank cell.
    QString figure = cell.text;
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    if (shown.isEmpty())
        return;
    if (textWidth(cell, figure) > shown.width()) {
        figure = cutFigure(figure, cell.font, shown.width() - textWidth(cell, QString()));
        if (figure.isEmpty())
            return;
    }
    QStyleOptionViewItem part = cell;
    part.rect = shown;
    part.text = figure;
    // Drawn as it stands: the style would cut it again to its own taste.
    part.textElideMode = Qt::ElideNone;
    style->drawControl(QStyle::CE_ItemViewItem, &part, painter, option.widget);
}

QString cutFigure(const QString &figure, const QFont &font, int width, const QPaintDevice *device)
{
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const QString mark = u"…"_s;
    if (metrics.horizontalAdvance(figure) <= width)
        return figure;
    if (metrics.horizontalAdvance(mark) > width)
        return {};
    // The longest start of the figure that leaves room for the mark.
    qsizetype keep = figure.size();
    while (keep > 0 && metrics.horizontalAdvance(figure.left(keep) + mark) > width)
        --keep;
    return figure.left(keep) + mark;
}

bool GridCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !view)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QRect shown = shownPartOfCell(view, option.rect);
    if (!cell.text.isEmpty() && textWidth(cell, cell.text) > shown.width()) {
        QToolTip::showText(event->globalPos(), cell.text, view->viewport(), shown);
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return false;
}

namespace {

// The room between a footer cell's border and its text.
constexpr int kFooterMargin = 3;

} // namespace

FooterBar::FooterBar(QTableView *view, TextOf textOf, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_textOf(std::move(textOf))
{
    setObjectName(u"footer"_s);
    // paintEvent fills the whole bar: nothing under it is painted again
    // each time the sums change.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(view->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize FooterBar::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void FooterBar::setBackground(const QColor &colour)
{
    m_back = colour;
    update();
}

QFont FooterBar::footerFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

int FooterBar::viewLeft() const
{
    return m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
}

int FooterBar::viewRight() const
{
    return viewLeft() + m_view->viewport()->width();
}

FooterBar::Cell FooterBar::cellAt(int column, int x, int shownLeft, int shownRight) const
{
    Cell cell;
    cell.column = column;
    cell.frame = QRect(x, 0, m_view->horizontalHeader()->sectionSize(column), height());
    const QRect whole = cell.frame.adjusted(kFooterMargin, 0, -kFooterMargin, 0);
    cell.textArea = whole.intersected(QRect(shownLeft, 0, std::max(0, shownRight - shownLeft), height()));
    cell.wholeText = m_textOf(column);
    const auto align = m_view->model()->data(m_view->model()->index(0, column), Qt::TextAlignmentRole);
    cell.alignment = (align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft) | Qt::AlignVCenter;
    cell.font = wholeTextFont(cell.wholeText, footerFont(), whole.width(), this);
    // Painted in the part of the cell shown: whole where it fits there,
    // else cut with a trailing "…" (the tooltip has it whole).
    if (QFontMetricsF(cell.font, this).horizontalAdvance(cell.wholeText) <= cell.textArea.width())
        cell.text = cell.wholeText;
    else
        cell.text = cutFigure(cell.wholeText, cell.font, cell.textArea.width(), this);
    return cell;
}

QList<FooterBar::Cell> FooterBar::cells() const
{
    QList<Cell> out;
    const int count = m_view->model() ? m_view->model()->columnCount() : 0;
    QHeaderView *header = m_view->horizontalHeader();
    const int offset = viewLeft();
    auto *grid = qobject_cast<GridTableView *>(m_view);
    const bool frozen = grid && grid->frozenView()->isVisible();
    const int scrollingLeft = offset + (frozen ? grid->frozenWidth() : 0);
    for (int c = 0; c < count; ++c) {
        if (!m_view->isColumnHidden(c))
            out.append(cellAt(c, offset + header->sectionViewportPosition(c), scrollingLeft, viewRight()));
    }
    // Frozen columns are painted again at their fixed place, over the others.
    if (frozen) {
        int x = offset;
        for (int c = 0; c < count; ++c) {
            if (grid->frozenView()->isColumnHidden(c))
                continue;
            out.append(cellAt(c, x, offset, viewRight()));
            x += header->sectionSize(c);
        }
    }
    return out;
}

int FooterBar::neededWidth(int column) const
{
    const QString text = m_textOf(column);
    if (text.isEmpty())
        return 0;
    const QFont smallest = legibleFont(footerFont(), this);
    return qCeil(QFontMetricsF(smallest, this).horizontalAdvance(text)) + 2 * kFooterMargin + 1;
}

int FooterBar::naturalWidth(int column) const
{
    const QString text = m_textOf(column);
    if (text.isEmpty())
        return 0;
    return qCeil(QFontMetricsF(footerFont(), this).horizontalAdvance(text)) + 2 * kFooterMargin + 1;
}

void FooterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor back = m_back.isValid() ? m_back : winColor(13106424);
    p.fillRect(rect(), back);
    // Nothing of the cells past the view's columns (under its scroll bar).
    p.setClipRect(QRect(viewLeft(), 0, std::max(0, viewRight() - viewLeft()), height()));
    for (const Cell &cell : cells()) {
        p.fillRect(cell.frame, back);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(cell.frame.adjusted(0, 0, -1, -1));
        if (cell.text.isEmpty())
            continue;
        p.setPen(Qt::blue);
        p.setFont(cell.font);
        p.drawText(cell.textArea, static_cast<int>(cell.alignment), cell.text);
    }
}

bool FooterBar::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QList<Cell> all = cells();
    // The frozen cells lie over the others: the last cell under the pointer.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (!it->frame.contains(help->pos()) || help->pos().x() < viewLeft() || help->pos().x() >= viewRight())
            continue;
        if (it->wholeText.isEmpty())
            break;
        QToolTip::showText(help->globalPos(), it->wholeText, this, it->frame);
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

QFont legibleFont(const QFont &font, const QPaintDevice *device)
{
    QFont smallest = font;
    if (font.pointSizeF() > 0) {
        smallest.setPointSizeF(std::min(font.pointSizeF(), kLegiblePoints));
        return smallest;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = device ? device->logicalDpiY() : screen ? screen->logicalDotsPerInchY() : 96;
    smallest.setPixelSize(std::min(font.pixelSize(), qCeil(kLegiblePoints * dpi / 72)));
    return smallest;
}

QFont wholeTextFont(const QString &text, const QFont &font, int width, const QPaintDevice *device)
{
    const auto advance = [&](const QFont &f) {
        return device ? QFontMetricsF(f, device).horizontalAdvance(text) : QFontMetricsF(f).horizontalAdvance(text);
    };
    const double widest = advance(font);
    if (text.isEmpty() || widest <= width)
        return font;
    // Sizes in tenths of a point, or in pixels for a font sized in pixels.
    const bool inPoints = font.pointSizeF() > 0;
    const int scale = inPoints ? 10 : 1;
    const int own = inPoints ? qRound(font.pointSizeF() * 10) : font.pixelSize();
    const QFont floor = legibleFont(font, device);
    const int smallest = inPoints ? qRound(floor.pointSizeF() * 10) : floor.pixelSize();
    QFont smaller = font;
    const auto fits = [&](int size) {
        if (inPoints)
            smaller.setPointSizeF(size / double(scale));
        else
            smaller.setPixelSize(size);
        return advance(smaller) <= width;
    };
    // Advances grow about in proportion to the size, but hinting does not
    // quite: start there and move by one step to the largest size that fits.
    const int largest = std::max(smallest, own - 1);
    int size = std::clamp(int(std::floor(own * std::max(width, 0) / widest)), smallest, largest);
    if (fits(size)) {
        while (size < largest && fits(size + 1))
            ++size;
    } else {
        do
            --size;
        while (size > smallest && !fits(size));
    }
    fits(std::max(size, smallest));
    return smaller;
}
