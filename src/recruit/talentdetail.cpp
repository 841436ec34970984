/*
 * Builds a read-only dialog that shows one talent spread over three tabs. The constructor makes
 * the boxes from the same field descriptions the talent window edits with, and buildPage records
 * every box with its column in m_boxes. No data appears until a caller passes a record set to
 * setRows, which ties the recorded boxes to that set. The widgets are thus made once, while the
 * bindings are replaced for each caller.
 */
#include "recruit/talentdetail.h"

#include "recruit/talents.h"

#include "platform/db/recordset.h"
#include "platform/ui/binders.h"
#include "platform/ui/scrollbody.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmRenCai::TfrmRenCai(ShellContext &, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"TfrmRenCai"_s);
    setWindowTitle(u"人才详细信息"_s);
    auto *column = new QVBoxLayout(this);
    auto *pages = new QTabWidget(this);
    pages->setObjectName(u"PageControl1"_s);
    // The tab title is also the key buildPage filters by, so these strings must equal the page
    // names TalentPool::pages assigns; a title that matches none would give an empty tab.
    for (const QString &page : {u"基本资料"_s, u"个人简历"_s, u"备注信息"_s})
        pages->addTab(buildPage(page, pages), page);
    // The pages scroll when the window is taller than the screen; 关闭 stays below them.
    column->addWidget(new ScrollBody(pages, this), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(u"关闭"_s, this);
    close->setObjectName(u"closeButton"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    column->addLayout(buttons);
    resizeWithinScreen(this, {760, 560});
}

QWidget *TfrmRenCai::buildPage(const QString &page, QWidget *parent)
{
    // The talent window's boxes of this page, two columns of them and the
    // photo at the right, none of them editable.
    QList<EditField> boxes;
    QList<EditField> pictures;
    for (const EditField &f : TalentPool::pages(false)) {
        if (f.page == page)
            (f.kind == EditField::Kind::Picture ? pictures : boxes).append(f);
    }
    auto *widget = new QWidget(parent);
    auto *row = new QHBoxLayout(widget);
    // Rounded up so that an odd box goes to the first column: 26 boxes split 13 and 13, 7 would
    // split 4 and 3. With no boxes this is 0, but the loop below then never reaches the modulo.
    const qsizetype perColumn = (boxes.size() + 1) / 2;
    QFormLayout *form = nullptr;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (i % perColumn == 0) {
            form = new QFormLayout;
            row->addLayout(form, 1);
        }
        const EditField &f = boxes.at(i);
        QWidget *box = nullptr;
        if (f.kind == EditField::Kind::Memo) {
            auto *memo = new QPlainTextEdit(widget);
            memo->setReadOnly(true);
            box = memo;
        } else {
            auto *line = new QLineEdit(widget);
            line->setReadOnly(true);
            box = line;
        }
        box->setObjectName(f.field);
        form->addRow(f.label, box);
        m_boxes.append({box, f.field});
    }
    for (const EditField &f : std::as_const(pictures)) {
        auto *photo = new QLabel(f.pictureEmptyText, widget);
        photo->setObjectName(f.objectName);
        photo->setProperty("emptyText", f.pictureEmptyText);
        photo->setFixedSize(160, 120);
        photo->setFrameShape(QFrame::Box);
        photo->setAlignment(Qt::AlignCenter);
        auto *side = new QVBoxLayout;
        side->addWidget(photo);
        side->addStretch();
        row->addLayout(side);
        m_boxes.append({photo, f.field});
    }
    return widget;
}

void TfrmRenCai::setRows(RecordSet *rows)
{
    m_rows = rows;
    // The old bindings go before the new ones are made, so a box is never tied to two record sets
    // at once. On the first call the pointer is null and the delete does nothing.
    delete m_bindings;
    m_bindings = new FieldBindings(rows, this);
    for (const auto &[box, field] : std::as_const(m_boxes))
        m_bindings->bind(box, field);
    m_bindings->loadAll();
}
