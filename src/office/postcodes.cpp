#include "postcodes.h"

#include "frame/dm.h"
#include "frame/records/recordmodule.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

using S = QString;

} // namespace

namespace Postcodes {

void search(RecordSet &places, const QString &column, const QString &text)
{
    places.open(S("select * from [邮编] where [%1] like ? order by [sid]").arg(column),
                {S("%") + text.trimmed() + S("%")});
}

} // namespace Postcodes

TfrmYb::TfrmYb(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_places(ctx.dm.db())
{
    setObjectName(S("frmYb"));
    setWindowTitle(S("区号邮编查询"));
    setFixedSize(kWidth, kHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_places.setObjectName(S("ADOQuery1"));

    auto *boxes = new QGridLayout;
    const struct {
        const char *name;
        const char *label;
        const char *column;
    } searches[] = {{"Edit1", "省名：", "省名"}, {"Edit2", "地名：", "县市名"}, {"Edit3", "区号：", "区号"}, {"Edit4", "邮编：", "邮编"}};
    int row = 0;
    for (const auto &s : searches) {
        auto *box = new QLineEdit(this);
        box->setObjectName(S::fromLatin1(s.name));
        const S column = S::fromUtf8(s.column);
        connect(box, &QLineEdit::textChanged, this, [this, column](const S &text) { searchColumn(column, text); });
        boxes->addWidget(new QLabel(S::fromUtf8(s.label), this), row, 0);
        boxes->addWidget(box, row, 1);
        ++row;
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(S("DBGridEh1"));
    m_grid->setRecordSet(&m_places);
    m_grid->setColumns({moduleColumn(S("区号"), 50), moduleColumn(S("邮编"), 50), moduleColumn(S("县市名"), 70),
                        moduleColumn(S("省名"), 50)});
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
        m_places.close();
        KorvanApplication::showFailure(e);
    }
}

void registerPostcodes(WindowRegistry &windows)
{
    windows.add(S("TfrmYb"), [](ShellContext &ctx) { return new TfrmYb(ctx); });
}
