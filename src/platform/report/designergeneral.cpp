/*
 * Edits the settings that table and card reports share: title, page header and footer, record
 * range, layout kind and page setup. load() copies a template into the widgets and store() writes
 * them back, leaving the template's other parts as they are. Combo boxes are mapped by position,
 * except the paper list, which carries the page size ID as item data. A switch between table and
 * card is announced at once through layoutKindChanged, without waiting for store().
 */
#include "designergeneral.h"

#include "designerwidgets.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// In the order of the entries of m_rows; load() and store() convert by index, so None is 2.
const RowRange kRowRanges[] = {RowRange::All, RowRange::Current, RowRange::None};
// Left, top, right, bottom: the labels, m_margins, load() and the QMarginsF in store() share this
// order.
const char *const kMarginNames[] = {"marginLeft", "marginTop", "marginRight", "marginBottom"};

QLineEdit *namedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

DesignerGeneralPanel::DesignerGeneralPanel(QWidget *parent)
    : QWidget(parent)
    , m_title(namedEdit(u"titleEdit"_s, this))
    , m_titleFont(new FontEditor(u"titleFont"_s, this))
    , m_rows(new QComboBox(this))
    , m_layout(new QComboBox(this))
    , m_paper(new QComboBox(this))
    , m_orientation(new QComboBox(this))
{
    auto *report = new QGroupBox(u"报表"_s, this);
    auto *form = new QFormLayout(report);
    form->addRow(u"标题："_s, m_title);
    form->addRow(u"标题字体："_s, m_titleFont);
    // Called here and not in the initialiser list because addBand() also adds rows to the form,
    // which has to exist and already hold the title rows.
    m_header = addBand(form, u"页眉"_s, u"header"_s);
    m_footer = addBand(form, u"页脚"_s, u"footer"_s);
    m_rows->setObjectName(u"rowsCombo"_s);
    m_rows->addItems({u"全部记录"_s, u"当前记录"_s, u"不打印数据（空表）"_s});
    form->addRow(u"打印范围："_s, m_rows);
    m_layout->setObjectName(u"layoutCombo"_s);
    m_layout->addItems({u"表格"_s, u"卡片"_s});
    form->addRow(u"报表样式："_s, m_layout);

    auto *page = new QGroupBox(u"页面设置"_s, this);
    auto *pageForm = new QFormLayout(page);
    m_paper->setObjectName(u"paperCombo"_s);
    for (QPageSize::PageSizeId id : designerPapers())
        m_paper->addItem(paperName(id), static_cast<int>(id));
    pageForm->addRow(u"纸张："_s, m_paper);
    m_orientation->setObjectName(u"orientationCombo"_s);
    m_orientation->addItems({u"纵向"_s, u"横向"_s});
    pageForm->addRow(u"方向："_s, m_orientation);
    auto *margins = new QWidget(page);
    auto *marginRow = new QHBoxLayout(margins);
    marginRow->setContentsMargins(0, 0, 0, 0);
    const QString marginLabels[] = {u"左"_s, u"上"_s, u"右"_s, u"下"_s};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = millimetreBox(QString::fromLatin1(kMarginNames[i]), 0, 100, margins);
        m_margins[i]->setPrefix(marginLabels[i] + QLatin1Char(' '));
        marginRow->addWidget(m_margins[i]);
    }
    pageForm->addRow(u"页边距："_s, margins);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(report);
    layout->addWidget(page);
    layout->addStretch();

    // Connected after the entries are added, since filling an empty combo box already changes its
    // index from -1 to 0. Later, load() causes the signal as well, but not when the kind is the
    // one already shown.
    connect(m_layout, &QComboBox::currentIndexChanged, this,
            [this](int index) { Q_EMIT layoutKindChanged(index == 1 ? LayoutKind::Card : LayoutKind::Table); });
}

DesignerGeneralPanel::Band DesignerGeneralPanel::addBand(QFormLayout *form, const QString &label, const QString &prefix)
{
    // The prefix gives the object names: "header" makes headerLeft, headerCenter, headerRight and
    // headerFont. The widgets belong to their Qt parents, so a Band is just a set of pointers and
    // may be copied.
    Band band{namedEdit(prefix + u"Left"_s, this), namedEdit(prefix + u"Center"_s, this),
              namedEdit(prefix + u"Right"_s, this), new FontEditor(prefix + u"Font"_s, this)};
    band.left->setPlaceholderText(u"左"_s);
    band.center->setPlaceholderText(u"中"_s);
    band.right->setPlaceholderText(u"右"_s);
    auto *row = new QWidget(this);
    auto *texts = new QHBoxLayout(row);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(band.left);
    texts->addWidget(band.center);
    texts->addWidget(band.right);
    form->addRow(label + u"："_s, row);
    form->addRow(label + u"字体："_s, band.font);
    return band;
}

void DesignerGeneralPanel::loadBand(const Band &band, const BandText &text)
{
    band.left->setText(text.left);
    band.center->setText(text.center);
    band.right->setText(text.right);
    band.font->setFontSpec(text.font);
}

BandText DesignerGeneralPanel::bandText(const Band &band) const
{
    // Filled by position, so the order has to be that of BandText's members.
    return {band.left->text(), band.center->text(), band.right->text(), band.font->fontSpec()};
}

void DesignerGeneralPanel::load(const ReportTemplate &tpl)
{
    m_title->setText(tpl.title);
    m_titleFont->setFontSpec(tpl.titleFont);
    loadBand(m_header, tpl.pageHeader);
    loadBand(m_footer, tpl.pageFooter);
    m_rows->setCurrentIndex(static_cast<int>(std::find(std::begin(kRowRanges), std::end(kRowRanges), tpl.rows)
                                             - std::begin(kRowRanges)));
    m_layout->setCurrentIndex(tpl.kind == LayoutKind::Card ? 1 : 0);
    // A paper outside the list is appended so that store() gives it back unchanged. `paper` is
    // still -1 afterwards, which selects the last entry: with 5 papers before, the new one has
    // index 5. It stays in the list for later loads.
    const int paper = m_paper->findData(static_cast<int>(tpl.page.paper));
    if (paper < 0)
        m_paper->addItem(paperName(tpl.page.paper), static_cast<int>(tpl.page.paper));
    m_paper->setCurrentIndex(paper < 0 ? m_paper->count() - 1 : paper);
    m_orientation->setCurrentIndex(tpl.page.orientation == QPageLayout::Landscape ? 1 : 0);
    const double margins[] = {tpl.page.margins.left(), tpl.page.margins.top(), tpl.page.margins.right(),
                              tpl.page.margins.bottom()};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
}

void DesignerGeneralPanel::store(ReportTemplate &tpl) const
{
    tpl.title = m_title->text();
    tpl.titleFont = m_titleFont->fontSpec();
    tpl.pageHeader = bandText(m_header);
    tpl.pageFooter = bandText(m_footer);
    // With nothing selected the index is -1 and is clamped to 0, all records.
    tpl.rows = kRowRanges[std::clamp(m_rows->currentIndex(), 0, 2)];
    tpl.kind = m_layout->currentIndex() == 1 ? LayoutKind::Card : LayoutKind::Table;
    tpl.page.paper = static_cast<QPageSize::PageSizeId>(m_paper->currentData().toInt());
    tpl.page.orientation = m_orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    tpl.page.margins = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                                 m_margins[3]->value());
}
