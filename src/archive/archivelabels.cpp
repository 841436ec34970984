/*
 * Puts the user's column titles on a form's caption labels: the rows become a map from number to
 * title, and initLabel matches its keys to label object names.
 */
#include "archivelabels.h"

#include "platform/db/db.h"

#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

QMap<int, QString> archiveLabelTitles(Db &db)
{
    const Rows rows = db.query(u"select * from [人事档案界面] order by [编号]"_s, {},
                               u"read the archive column titles"_s);
    QMap<int, QString> titles;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariant title = rows.value(r, u"标题名"_s);
        titles.insert(rows.value(r, u"编号"_s).toInt(), title.isNull() ? QString() : title.toString());
    }
    return titles;
}

void initLabel(Db &db, QWidget *form)
{
    const QMap<int, QString> titles = archiveLabelTitles(db);
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
        // findChildren searches all levels, so row 12 reaches every label named Label12 below the
        // form.
        const QList<QLabel *> labels = form->findChildren<QLabel *>(u"Label%1"_s.arg(it.key()));
        for (QLabel *label : labels)
            label->setText(it.value());
    }
}
