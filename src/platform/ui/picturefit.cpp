#include "picturefit.h"

#include "platform/media/jpeg.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// The picture a label shows, kept with the label: fitted again when the
// label's size changes.
class PictureFit : public QObject {
public:
    explicit PictureFit(QLabel *label)
        : QObject(label)
        , m_label(label)
    {
        setObjectName(u"korvanPictureFit"_s);
        label->installEventFilter(this);
    }

    bool show(const QByteArray &jpeg, const QString &emptyText)
    {
        m_jpeg = jpeg;
        m_emptyText = emptyText;
        return fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Resize && m_label->contentsRect().size() != m_fittedTo)
            fit();
        return false;
    }

private:
    bool fit()
    {
        const QSize box = m_label->contentsRect().size();
        m_fittedTo = box;
        // Decoded no larger than the box needs: a large photo costs a thumbnail's memory.
        const QImage image = m_jpeg.isEmpty() ? QImage() : Jpeg::decode(m_jpeg, box);
        if (image.isNull()) {
            m_label->clear();
            m_label->setText(m_emptyText);
            return false;
        }
        m_label->setPixmap(QPixmap::fromImage(image).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return true;
    }

    QLabel *m_label;
    QByteArray m_jpeg;
    QString m_emptyText;
    QSize m_fittedTo;
};

} // namespace

bool showFittedPicture(QLabel *label, const QByteArray &jpeg, const QString &emptyText)
{
    // The label's own fit, made at its first picture.
    auto *fit = static_cast<PictureFit *>(label->findChild<QObject *>(u"korvanPictureFit"_s, Qt::FindDirectChildrenOnly));
    if (!fit)
        fit = new PictureFit(label);
    return fit->show(jpeg, emptyText);
}
