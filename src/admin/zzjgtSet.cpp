/*
 * Lets the operator change the chart's indents, line width, buttons and dragging in a small
 * dialog. The values live in the chart: each show copies them into the controls, and saving copies
 * the controls back. Both directions go through chart(), which looks up the chart window and may
 * find none.
 */
#include "zzjgtSet.h"

#include "zzjgt.h"

#include "frame/shell/shellcontext.h"
#include "platform/orgchart/orgchartview.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/windowflags.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A QSpinBox runs from 0 to 99 by default and clamps what it is given. An indent of 120 would
// appear as 99 and be written back as 99 on saving, hence the full int range.
QSpinBox *spin(const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Without bounds of its own.
    box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return box;
}

} // namespace

TfrmZzjgtSet::TfrmZzjgtSet(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_x(spin("seX", this))
    , m_y(spin("seY", this))
    , m_lineWidth(spin("seLineWidth", this))
    , m_buttons(new QCheckBox(u"显示按钮"_s, this))
    , m_canDrag(new QCheckBox(u"允许拖拽"_s, this))
{
    setObjectName(u"TfrmZzjgtSet"_s);
    setWindowTitle(u"参数设置"_s);
    setWithoutCloseButton(this, Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(271, 120);
    m_buttons->setObjectName(u"cbButtons"_s);
    m_canDrag->setObjectName(u"cbCanDrag"_s);

    auto *save = new QPushButton(u"保存"_s, this);
    save->setObjectName(u"BitBtn2"_s);
    setActionIcon(save, ActionKind::Save);
    save->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"BitBtn1"_s);
    setActionIcon(cancel, ActionKind::Cancel);
    // An auto-default button takes Enter while it has the focus; with this off, Enter there still
    // goes to 保存.
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TfrmZzjgtSet::applySettings);
    connect(cancel, &QPushButton::clicked, this, &TfrmZzjgtSet::cancel);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"X"_s, this), 0, 0);
    grid->addWidget(m_x, 0, 1);
    grid->addWidget(new QLabel(u"Y"_s, this), 0, 2);
    grid->addWidget(m_y, 0, 3);
    grid->addWidget(new QLabel(u"线宽度："_s, this), 1, 0);
    grid->addWidget(m_lineWidth, 1, 1);
    grid->addWidget(m_buttons, 1, 2, 1, 2);
    grid->addWidget(m_canDrag, 2, 0, 1, 2);
    grid->addWidget(save, 2, 2);
    grid->addWidget(cancel, 2, 3);
}

// Looked up at each use instead of being stored, so the dialog holds no pointer to a chart window
// that may have gone since.
OrgChartView *TfrmZzjgtSet::chart() const
{
    auto *window = m_ctx.windows.as<TfrmZzjgt>(u"TfrmZzjgt"_s);
    return window ? window->chart() : nullptr;
}

void TfrmZzjgtSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmZzjgtSet::FormActivate()
{
    const OrgChartView *view = chart();
    // Without a chart the controls keep the values they had.
    if (!view)
        return;
    m_buttons->setChecked(view->showButtons());
    m_canDrag->setChecked(view->canDrag());
    m_x->setValue(view->indentX());
    m_y->setValue(view->indentY());
    m_lineWidth->setValue(view->lineWidth());
}

void TfrmZzjgtSet::applySettings()
{
    // With no chart there is nothing to set, and the dialog still closes as accepted.
    if (OrgChartView *view = chart()) {
        view->setShowButtons(m_buttons->isChecked());
        view->setCanDrag(m_canDrag->isChecked());
        view->setIndents(m_x->value(), m_y->value());
        view->setLineWidth(m_lineWidth->value());
    }
    accept();
}

void TfrmZzjgtSet::cancel()
{
    reject();
}
