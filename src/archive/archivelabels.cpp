#include "archivelabels.h"

#include "platform/db/db.h"

#include <QLabel>
#include <QWidget>

QMap<int, QString> archiveLabelTitles(Db &db)
{
    const Rows rows = db.query(QStringLiteral("select * from [人事档案界面] order by [编号]"), {},
                               QStringLiteral("read the archive column titles"));
    QMap<int, QString> titles;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariant title = rows.value(r, QStringLiteral("标题名"));
        titles.insert(rows.value(r, QStringLiteral("编号")).toInt(), title.isNull() ? QString() : title.toString());
    }
    return titles;
}

void initLabel(Db &db, QWidget *form)
{
    const QMap<int, QString> titles = archiveLabelTitles(db);
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
        const QList<QLabel *> labels = form->findChildren<QLabel *>(QStringLiteral("Label%1").arg(it.key()));
        for (QLabel *label : labels)
            label->setText(it.value());
    }
}
