#pragma once

#include <QString>
#include <QTemporaryDir>

// A file system of 64 KiB of its own (tmpfs, mounted as root) whose space is
// all taken, for writes that meet a full disk. Files placed with write()
// before fill() are there, as on a disk that filled up later. The destructor
// unmounts it.
class FullFileSystem {
public:
    FullFileSystem();
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    // Why it could not be mounted; empty when it is.
    const QString& failure() const { return m_failure; }
    QString path(const QString& fileName) const;
    bool write(const QString& fileName, const QByteArray& bytes) const;
    // Takes what space is left; false when the disk does not fill.
    bool fill() const;
    // The files in it besides the one that fills it.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
    QString m_mountPoint;
    QString m_failure;
};
