#pragma once

#include <QImage>
#include <QObject>

// The host's image list of menu icons (1-based indexes).
class IHostImageList {
public:
    virtual ~IHostImageList() = default;
    virtual qint32 ListImagesCount() = 0;
    virtual void ListImagesAdd(qint32 index, const QImage& picture) = 0;
};
#define IHostImageList_iid "ZUB.Halvora.IHostImageList/1.0"
Q_DECLARE_INTERFACE(IHostImageList, IHostImageList_iid)
