/*
 * Runs the diary window: a read-only list of notes on the left and bound edit boxes on the right,
 * both working on the one record set m_notes. The Notes functions hold the database rules, while
 * the dialog decides when to call them and shows the failures. A note being typed lives as an
 * unposted edit in m_notes. Moving to the list saves it, whereas querying, showing all, printing,
 * exporting, deleting and closing drop it through cancelPending. The flags m_saving and
 * m_refusedOnFocus keep the event filter from saving, or complaining, twice for one click.
 */
#include "notes.h"

#include "frame/dm.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/binders.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"记事"_s;
const QString kSubject = u"主题"_s;
const QString kHint = u"提示"_s;
const QString kTemplate = u"jishi"_s;

} // namespace

namespace Notes {

void openAll(RecordSet &notes)
{
    notes.open(u"select * from [记事] order by [日期] desc"_s);
}

// The text is appended directly after the table name, so it must be a complete clause with its own
// "where" or "order by". An empty string selects every note, in no stated order.
void openWhere(RecordSet &notes, const QString &where)
{
    notes.open(u"select * from [记事] "_s + where);
}

// Leaves the new row in edit state without posting it; it is stored by saveNote or discarded by
// cancelPending.
void appendNote(RecordSet &notes)
{
    notes.append();
    notes.setValue(u"日期"_s, DateText::date(Clock::today()));
}

// Without a pending edit this returns a default Save, and nothing is written. A subject made only
// of spaces counts as empty and is refused before post, which leaves the edit open for correction.
// A DbError from post passes on to the caller.
Save saveNote(RecordSet &notes)
{
    if (!notes.isEditing())
        return {};
    if (notes.value(kSubject).toString().trimmed().isEmpty())
        return Save{Save::Outcome::Refused, u"主题必须填写！"_s};
    notes.post();
    return Save{Save::Outcome::Saved};
}

QueryFields queryFields()
{
    return {.text = {u"主题"_s, u"内容"_s},
            .number = {},
            .date = {u"日期"_s},
            .sort = {u"主题"_s, u"内容"_s, u"日期"_s}};
}

} // namespace Notes

TfrmJiShi::TfrmJiShi(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_notes(ctx.dm.db())
    , m_bindings(new FieldBindings(&m_notes, this))
{
    setObjectName(u"frmJiShi"_s);
    setWindowTitle(u"日常记事"_s);
    resize(kWidth, kHeight);
    // Subtracting half the window from the middle of the usable screen gives the top left corner.
    // For a usable area of 1920 by 1080 at the origin and a window of 800 by 600, (959,539) minus
    // (399,299) puts it at (560,240).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_notes.setObjectName(u"ADOQuery1"_s);
    m_notes.setTable(kTable);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_notes);
    m_grid->setColumns({rowCountColumn(u"日期"_s, 80), moduleColumn(kSubject, 200)});
    m_grid->setFrozenColumns(1);
    m_grid->setRowNumbersVisible(false);
    m_grid->setReadOnly(true);
    m_grid->setFooterColor(winColor(13039613));
    m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list only shows and selects: no title sort.
    for (QHeaderView *header : m_grid->findChildren<QHeaderView *>())
        if (header->orientation() == Qt::Horizontal)
            header->setSectionsClickable(false);
    m_grid->setFixedWidth(249);
    // Both objects need the filter: keyboard focus arrives at the view itself, while mouse presses
    // are delivered to its viewport.
    m_grid->view()->installEventFilter(this);
    m_grid->view()->viewport()->installEventFilter(this);

    auto *body = new QHBoxLayout;
    body->addWidget(m_grid);
    body->addWidget(buildBoxes(), 1);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 0, 4, 4);
    main->addWidget(buildToolbar());
    main->addLayout(body, 1);
}

TfrmJiShi::~TfrmJiShi() = default;

QWidget *TfrmJiShi::buildToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"Panel1"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    // A null slot leaves the button unconnected, which the export button uses to attach its own
    // handler. Object names are plain ASCII, but the captions are Chinese and need fromUtf8.
    const auto button = [&](const char *name, const char *caption, void (TfrmJiShi::*slot)()) {
        QToolButton *b = addBarButton(bar, QString::fromLatin1(name), QString::fromUtf8(caption));
        if (slot)
            connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    const auto separator = [&](const char *name) {
        auto *line = new QFrame(bar);
        line->setObjectName(QString::fromLatin1(name));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        row->addWidget(line);
    };
    button("SpeedButton1", "添加事件", &TfrmJiShi::addNote);
    button("SpeedButton2", "修改信息", &TfrmJiShi::editNote);
    button("SpeedButton3", "删除事件", &TfrmJiShi::deleteNote);
    button("SpeedButton4", "事件查询", &TfrmJiShi::queryNotes);
    button("SpeedButton5", "全部事件", &TfrmJiShi::showAllNotes);
    separator("Bevel1");

    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"PopupMenu1"_s);
    m_printMenu->addAction(u"打印事件报表"_s, this, &TfrmJiShi::printNotes)->setObjectName(u"N1"_s);
    m_printMenu->addAction(u"设计事件报表"_s, this, &TfrmJiShi::designNotes)->setObjectName(u"N2"_s);
    addMenuButton(bar, u"SpeedButton6"_s, u"报表打印"_s, m_printMenu);
    m_exportMenu = exportMenu(this, u"PopupMenu5"_s, [this](ExportFormat f) { exportNotes(f); });
    QToolButton *exporting = button("SpeedButton7", "导出数据", nullptr);
    connect(exporting, &QToolButton::clicked, this, [this, exporting] {
        // The edit is dropped before the menu opens, so it is gone even if no export format is
        // then chosen.
        cancelPending();
        popupUnder(exporting, m_exportMenu);
    });
    separator("Bevel2");
    button("SpeedButton8", "保存事件", &TfrmJiShi::saveNote)->setToolTip(u"保存所进行的操作"_s);
    button("SpeedButton9", "取消保存", &TfrmJiShi::cancelNote);
    separator("Bevel3");
    connect(addBarButton(bar, u"SpeedButton10"_s, u"关闭窗口"_s), &QToolButton::clicked, this, &QDialog::close);
    row->addStretch();
    return bar;
}

QWidget *TfrmJiShi::buildBoxes()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel2"_s);
    const auto label = [panel](const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), panel);
        l->setStyleSheet(u"color: blue; font-weight: bold;"_s);
        return l;
    };
    m_subject = new QLineEdit(panel);
    m_subject->setObjectName(u"DBEdit1"_s);
    m_subject->setToolTip(u"输入事件主题"_s);
    m_bindings->bind(m_subject, kSubject);
    m_date = new QLineEdit(panel);
    m_date->setObjectName(u"DBEdit2"_s);
    m_date->setPlaceholderText(u"yyyy-mm-dd"_s);
    m_date->setFixedWidth(100);
    m_bindings->bind(m_date, u"日期"_s);
    m_text = new QPlainTextEdit(panel);
    m_text->setObjectName(u"DBMemo1"_s);
    m_text->setToolTip(u"输入事件内容"_s);
    m_bindings->bind(m_text, u"内容"_s);
    // Typing on an empty list starts a note of today, as 添加事件 does.
    m_bindings->setRowStarter([this] { Notes::appendNote(m_notes); });

    auto *strip = new QHBoxLayout;
    strip->addWidget(label("主题："));
    strip->addWidget(m_subject, 1);
    strip->addWidget(label("日期："));
    strip->addWidget(m_date);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(strip);
    column->addWidget(m_text, 1);
    return panel;
}

// Each show reads the notes again, and loadAll then fills the boxes from the freshly opened set,
// so it must follow showAllNotes.
void TfrmJiShi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    showAllNotes();
    m_bindings->loadAll();
    m_subject->setFocus();
}

// The close button, the title bar and Escape all arrive here, since QDialog turns them into
// reject, which calls done. That makes this the one place needed for dropping the edit.
void TfrmJiShi::done(int result)
{
    // Closing drops a note being typed without asking.
    cancelPending();
    QDialog::done(result);
}

void TfrmJiShi::cancelPending()
{
    if (m_notes.isEditing())
        m_notes.cancel();
}

// Does nothing while another note is being typed, so a second click cannot start a new row over
// unsaved text.
void TfrmJiShi::addNote()
{
    if (!m_notes.isOpen() || m_notes.isEditing())
        return;
    try {
        Notes::appendNote(m_notes);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"添加记事失败，没有保存任何内容。"_s);
    }
    m_subject->setFocus();
}

void TfrmJiShi::editNote()
{
    // recNo is 0 when there is no current row, in which case there is nothing to edit.
    if (!m_notes.isOpen() || m_notes.isEditing() || m_notes.recNo() == 0)
        return;
    m_notes.edit();
    m_subject->setFocus();
}

void TfrmJiShi::deleteNote()
{
    if (!m_notes.isOpen() || m_notes.isEmpty())
        return;
    // Cancelling comes before the question, so unsaved changes are lost even when the answer is
    // no. For a newly added note it removes the unposted row, and the question then concerns
    // whichever row is current.
    cancelPending();
    // Cancelling a new note may leave none.
    if (m_notes.recNo() == 0)
        return;
    if (prompt().ask(u"是否确定删除事件？"_s, u"删除确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        m_notes.deleteCurrent();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"删除记事失败，没有删除任何内容。"_s);
    }
}

void TfrmJiShi::queryNotes()
{
    cancelPending();
    const auto &ask = RecordServices::current().fieldQuery;
    if (!ask)
        return;
    // An empty optional leaves the list as it is, though the pending edit has already been
    // cancelled above.
    const std::optional<QString> where = ask(Notes::queryFields(), u"日常记事_高级查询"_s);
    if (!where)
        return;
    try {
        Notes::openWhere(m_notes, *where);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"查询记事失败，列表是空的。"_s);
    }
}

void TfrmJiShi::showAllNotes()
{
    cancelPending();
    try {
        Notes::openAll(m_notes);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【日常记事】失败，列表是空的。"_s);
    }
}

void TfrmJiShi::printNotes()
{
    // Cancelling first keeps a half-typed note out of the report. designNotes skips this step and
    // leaves the edit open.
    cancelPending();
    if (const auto &print = RecordServices::current().printReport)
        print(m_notes, kTemplate, m_grid, windowTitle());
}

void TfrmJiShi::designNotes()
{
    if (const auto &design = RecordServices::current().designReport)
        design(m_notes, kTemplate, m_grid, windowTitle());
}

void TfrmJiShi::exportNotes(ExportFormat format)
{
    cancelPending();
    exportGrid(m_grid->snapshot(windowTitle()), format, this);
}

void TfrmJiShi::saveNote()
{
    if (!m_notes.isEditing())
        return;
    // Stays set until every return path, including the message boxes below. Focus that reaches the
    // list while one of them is closing therefore does not make eventFilter start a second save.
    const QScopedValueRollback saving(m_saving, true);
    Notes::Save result;
    try {
        result = Notes::saveNote(m_notes);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"保存记事失败，没有保存任何内容。"_s);
        return;
    }
    // The default result matches neither branch and passes without a message. After a refusal the
    // cursor goes back to the subject, the field that caused it.
    if (result.outcome == Notes::Save::Outcome::Refused) {
        prompt().message(result.message, kHint, Prompt::Icon::Exclamation);
        m_subject->setFocus();
    } else if (result.outcome == Notes::Save::Outcome::Saved) {
        prompt().message(u"保存成功！"_s, kHint, Prompt::Icon::Information);
    }
}

void TfrmJiShi::cancelNote()
{
    cancelPending();
}

// One click on the list from the boxes gives two events: FocusIn on the view, then the press on
// the viewport. With an empty subject, the first calls saveNote, which refuses and sets
// m_refusedOnFocus; the press sees the flag, skips a second save and message, clears it and is
// swallowed.
bool TfrmJiShi::eventFilter(QObject *watched, QEvent *event)
{
    if (m_grid && watched == m_grid->view() && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the boxes for the list saves the note being typed; a
        // window or a popup giving the focus back does not.
        if (m_notes.isEditing() && !m_saving && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            saveNote();
            // An edit still open after saveNote means it was refused or failed.
            m_refusedOnFocus = m_notes.isEditing();
        }
    } else if (m_grid && watched == m_grid->view()->viewport()
               && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // A click on the list moves to another note only once the one being
        // typed is saved; a refused save keeps it where it is.
        if (m_notes.isEditing()) {
            if (!m_refusedOnFocus && !m_saving)
                saveNote();
            m_refusedOnFocus = false;
            // Returning true keeps the press from the grid, so the current row does not move away
            // from the unsaved note.
            if (m_notes.isEditing())
                return true;
        }
        m_refusedOnFocus = false;
    }
    return QDialog::eventFilter(watched, event);
}

void registerNotes(WindowRegistry &windows)
{
    windows.add(u"TfrmJiShi"_s, [](ShellContext &ctx) { return new TfrmJiShi(ctx); });
}
