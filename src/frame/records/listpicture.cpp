/*
 * Shows the picture of the list's current row in a side panel and opens it larger on demand. The
 * constructor builds the panel in one of two layouts and ties four signals of the record set to
 * refresh(), which gets the bytes from currentPicture() and redraws the label. zoom() and open()
 * call currentPicture() again, so they do not depend on what refresh() drew last.
 */
#include "listpicture.h"

#include "recordlistform.h"
#include "recordpicture.h"

#include "frame/shell/shellcontext.h"
#include "platform/ui/picturefit.h"
#include "platform/ui/korvanapplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ListPicture::ListPicture(RecordListForm &list)
    : m_list(list)
    , m_module(list.module())
{
    m_panel = new QWidget(&m_list);
    m_panel->setObjectName(u"picturePanel"_s);
    m_panel->setFixedWidth(200);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 2, 0, 0);
    if (m_module.pictureBesideDetails) {
        // The current row's name above its picture; no buttons.
        m_name = new QLabel(m_panel);
        m_name->setObjectName(u"pictureName"_s);
        m_name->setAlignment(Qt::AlignCenter);
        column->addWidget(m_name);
    }
    m_picture = new QLabel(m_module.pictureEmptyText, m_panel);
    m_picture->setObjectName(u"Image3"_s);
    m_picture->setFixedHeight(180);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAutoFillBackground(true);
    QPalette pal = m_picture->palette();
    pal.setColor(QPalette::Window, QColor(249, 231, 170));
    m_picture->setPalette(pal);
    column->addWidget(m_picture);
    if (m_module.pictureBesideDetails) {
        column->addStretch();
        // Replaces the height of 180 set above: beside the details the picture is 160 high, and
        // the stretch keeps the name and picture at the top.
        m_picture->setFixedHeight(160);
    } else {
        addButtons(column);
    }
    // The picture follows the current row, its state and its changes.
    RecordSet &rs = m_list.recordSet();
    connect(&rs, &RecordSet::reset, this, &ListPicture::refresh);
    connect(&rs, &RecordSet::currentChanged, this, &ListPicture::refresh);
    connect(&rs, &RecordSet::stateChanged, this, &ListPicture::refresh);
    connect(&rs, &RecordSet::rowChanged, this, [this, &rs](int row) {
        // recNo() counts from 1 and the signal's row from 0: at recNo() 3 only a change of row 2
        // redraws.
        if (row == rs.recNo() - 1)
            refresh();
    });
}

void ListPicture::addButtons(QVBoxLayout *column)
{
    auto *buttons = new QHBoxLayout;
    auto *zoomButton = new QPushButton(u"放大图片"_s, m_panel);
    zoomButton->setObjectName(u"SpeedButton19"_s);
    auto *openButton = new QPushButton(u"打开图片"_s, m_panel);
    openButton->setObjectName(u"SpeedButton20"_s);
    connect(zoomButton, &QPushButton::clicked, this, &ListPicture::zoom);
    connect(openButton, &QPushButton::clicked, this, &ListPicture::open);
    buttons->addWidget(zoomButton);
    buttons->addWidget(openButton);
    column->addLayout(buttons);
}

QByteArray ListPicture::currentPicture()
{
    RecordSet &rs = m_list.recordSet();
    if (m_module.pictureColumn.isEmpty() || rs.state() == RecordSet::State::Insert)
        return {};
    return RecordPicture::ofCurrentRow(rs, m_module.pictureColumn);
}

void ListPicture::refresh()
{
    // isHidden() tells of the panel's own hiding, not of a parent that is not on screen yet.
    // Whoever shows the panel must call refresh() afterwards, as ListTrees::toggleShown() does.
    if (m_panel->isHidden())
        return;
    const RecordSet &rs = m_list.recordSet();
    // m_name stays null in the layout with buttons. The name's value is read only after the tests
    // for a closed, empty or inserting set.
    if (m_name) {
        const bool named = rs.isOpen() && !rs.isEmpty() && rs.state() != RecordSet::State::Insert
            && !rs.value(m_module.pictureNameColumn).isNull();
        m_name->setText(named ? u"【%1】"_s.arg(rs.value(m_module.pictureNameColumn).toString()) : QString());
    }
    QByteArray jpeg;
    try {
        jpeg = currentPicture();
    } catch (const DbError &) {
        // A picture that cannot be read shows as none: the list says nothing
        // while the operator moves along its rows (its buttons say why).
    }
    // The same bytes are not decoded again on every change of the row.
    if (!jpeg.isEmpty() && jpeg.constData() == m_shown.constData() && jpeg.size() == m_shown.size())
        return;
    // Holding the bytes keeps their buffer alive, so its address cannot come back for another
    // picture. The test above compares address and length, not content; an empty picture passes it
    // each time and sets the empty text.
    m_shown = jpeg;
    showFittedPicture(m_picture, jpeg, m_module.pictureEmptyText);
}

void ListPicture::zoom()
{
    const RecordSet &rs = m_list.recordSet();
    if (m_module.pictureColumn.isEmpty() || rs.recNo() == 0 || rs.state() == RecordSet::State::Insert)
        return;
    // The picture is read inside the lambda, so that a DbError is thrown within
    // runShowingFailure() and not in the click's slot.
    KorvanApplication::runShowingFailure([this] { RecordPicture::zoom(m_list.context().windows, currentPicture(), false); }, u"读取照片失败，没有显示照片。"_s);
}

void ListPicture::open()
{
    KorvanApplication::runShowingFailure([this] { RecordPicture::open(currentPicture()); }, u"读取照片失败，没有打开照片。"_s);
}
