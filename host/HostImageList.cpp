/*
 * Keeps pictures under indexes that count from 1 and builds an icon from one on request.
 */
#include "HostImageList.h"

#include "ComponentError.h"

#include <QPixmap>

void HostImageList::ListImagesAdd(qint32 index, const QImage& picture)
{
    // With two pictures, index 3 appends and index 4 throws.
    if (index < 1 || index > m_images.size() + 1)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Bildindex %1").arg(index));
    if (picture.isNull())
        throw ComponentError::of(ErrorNumber::InvalidCall, QStringLiteral("Kein Bild"));
    m_images.insert(index - 1, picture);
}

QIcon HostImageList::icon(qint32 index) const
{
    if (index < 1 || index > m_images.size())
        return {};
    return QIcon(QPixmap::fromImage(m_images.at(index - 1)));
}
