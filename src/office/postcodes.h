#pragma once

// The area-code and postcode lookup TfrmYb (caption "区号邮编查询", a
// fixed-size dialog, centred): four search boxes over the reference table
// [邮编] (Edit1 省名：, Edit2 地名：, Edit3 区号：, Edit4 邮编：) and the
// result grid DBGridEh1 (区号, 邮编, 县市名, 省名, read-only, without row
// numbers). The table ships filled with the telephone area codes of the
// prefecture-level cities and their provinces. Each change of a box searches
// its own column alone; the boxes and the result stay as they were left from
// one opening to the next.

#include "platform/db/recordset.h"

#include <QDialog>

class DataGrid;
class QLineEdit;
class WindowRegistry;
struct ShellContext;

namespace Postcodes {

// The places whose `column` ("省名", "县市名", "区号" or "邮编") contains the
// text with its surrounding blanks removed, the text bound (a quote is just
// a character), in the order the places were stored. An empty text lists
// every place with a value in that column. Throws DbError.
void search(RecordSet &places, const QString &column, const QString &text);

} // namespace Postcodes

class TfrmYb : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 419;
    static constexpr int kHeight = 394;

    explicit TfrmYb(ShellContext &ctx, QWidget *parent = nullptr);

    RecordSet &places() { return m_places; }
    DataGrid *grid() const { return m_grid; }

private:
    // A box's text changed: its column searched for it.
    void searchColumn(const QString &column, const QString &text);

    RecordSet m_places;
    DataGrid *m_grid = nullptr;
};

// Registers TfrmYb.
void registerPostcodes(WindowRegistry &windows);
