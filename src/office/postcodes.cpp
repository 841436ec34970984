/*
 * Builds a dialog in which typing in one of four boxes reopens a shared record set that the grid
 * displays. Each box's connection carries its own column name to searchColumn, which calls search
 * and turns a DbError into a message. The boxes are never combined: the last one changed decides
 * what is listed.
 */
#include "postcodes.h"

#include "frame/dm.h"
#include "frame/records/recordmodule.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/schema.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

} // namespace

namespace Postcodes {

void search(RecordSet &places, const QString &column, const QString &text)
{
    checkSearchText(u"search the postcodes"_s, column, text.trimmed(), u"邮编"_s, column);
    // The column name becomes part of the SQL itself, as only the text is bound, so callers must
    // pass a fixed column name. Typing " 010 " binds "%010%".
    places.open(u"select * from [邮编] where [%1] like ? order by [sid]"_s.arg(column),
                {u"%"_s + text.trimmed() + u"%"_s});
}

} // namespace Postcodes

TfrmYb::TfrmYb(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_places(ctx.dm.db())
{
    setObjectName(u"frmYb"_s);
    setWindowTitle(u"区号邮编查询"_s);
    setFixedSize(kWidth, kHeight);
    // Centring uses rect(), so the fixed size has to be set first.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_places.setObjectName(u"ADOQuery1"_s);

    auto *boxes = new QGridLayout;
    // Label and column are kept apart because they can differ: "地名：" searches 县市名.
    const struct {
        const char *name;
        const char *label;
        const char *column;
    } searches[] = {{"Edit1", "省名：", "省名"}, {"Edit2", "地名：", "县市名"}, {"Edit3", "区号：", "区号"}, {"Edit4", "邮编：", "邮编"}};
    int row = 0;
    for (const auto &s : searches) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(s.name));
        const QString column = QString::fromUtf8(s.column);
        // The column is captured by value, since the loop's variable is gone when the signal
        // fires.
        connect(box, &QLineEdit::textChanged, this, [this, column](const QString &text) { searchColumn(column, text); });
        boxes->addWidget(new QLabel(QString::fromUtf8(s.label), this), row, 0);
        boxes->addWidget(box, row, 1);
        ++row;
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_places);
    m_grid->setColumns({moduleColumn(u"区号"_s, 50), moduleColumn(u"邮编"_s, 50), moduleColumn(u"县市名"_s, 70),
                        moduleColumn(u"省名"_s, 50)});
    m_grid->setReadOnly(true);
    m_grid->setFooterVisible(false);
    // The lookup lists places, not numbered rows: no 序号 column.
    m_grid->setRowNumbersVisible(false);

    auto *column = new QVBoxLayout(this);
    column->addLayout(boxes);
    column->addWidget(m_grid, 1);
}

void TfrmYb::searchColumn(const QString &column, const QString &text)
{
    try {
        Postcodes::search(m_places, column, text);
    } catch (const DbError &e) {
        // Closing drops the rows of an earlier search, which would otherwise seem to match the new
        // text.
        m_places.close();
        KorvanApplication::showFailure(e, u"查找区号邮编失败，列表是空的。"_s);
    }
}

void registerPostcodes(WindowRegistry &windows)
{
    windows.add(u"TfrmYb"_s, [](ShellContext &ctx) { return new TfrmYb(ctx); });
}
