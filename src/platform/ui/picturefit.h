#pragma once

#include <QByteArray>
#include <QString>

class QLabel;

// Shows the stored picture `jpeg` in `label`, fitted to the label with its
// proportions kept, and fitted again at every size the label takes later: a
// window fills its labels before its layout has run, when they still have
// their first small size, and a picture fitted only then would stay a stamp
// until the next row. Empty bytes, or bytes that are no picture, show
// `emptyText`. Returns whether a picture shows.
bool showFittedPicture(QLabel *label, const QByteArray &jpeg, const QString &emptyText);
