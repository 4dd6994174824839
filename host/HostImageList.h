#pragma once

#include "host/IHostImageList.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>

// The host's list of menu icons; indexes count from 1.
class HostImageList : public QObject, public IHostImageList {
    Q_OBJECT
    Q_INTERFACES(IHostImageList)
public:
    using QObject::QObject;

    qint32 ListImagesCount() override { return static_cast<qint32>(m_images.size()); }
    // index: 1 to the count plus 1; the images from there on move up by one.
    void ListImagesAdd(qint32 index, const QImage& picture) override;

    // A null icon for an index the list does not hold.
    QIcon icon(qint32 index) const;

private:
    QList<QImage> m_images;
};
