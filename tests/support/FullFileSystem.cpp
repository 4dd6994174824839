/*
 * Mounts a small tmpfs inside a temporary folder, so that a test can meet a full disk without
 * filling the real one. The constructor sets either m_mountPoint or m_failure, and the other
 * methods are for use once failure() is empty. Without a mount point, path() would give names
 * relative to the working folder.
 */
#include "FullFileSystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {
const QString kFiller = QStringLiteral(".filler");
}

FullFileSystem::FullFileSystem()
{
    const QString mountPoint = m_dir.filePath(QStringLiteral("disk"));
    if (!m_dir.isValid() || !QDir().mkpath(mountPoint)) {
        m_failure = QStringLiteral("no folder to mount on");
        return;
    }
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0) {
        m_failure = QStringLiteral("cannot mount a tmpfs (root needed): ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mountPoint = mountPoint;
}

FullFileSystem::~FullFileSystem()
{
    // MNT_DETACH lets go of the mount even while a file in it is still open. This runs before
    // m_dir removes its folder.
    if (!m_mountPoint.isEmpty())
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
}

QString FullFileSystem::path(const QString& fileName) const
{
    return QDir(m_mountPoint).filePath(fileName);
}

bool FullFileSystem::write(const QString& fileName, const QByteArray& bytes) const
{
    QFile file(path(fileName));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool FullFileSystem::fill() const
{
    QFile filler(path(kFiller));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray chunk(4096, 'x');
    // Tries at most 4 MiB, 64 times the mounted size. A refused chunk of 4096 bytes may still
    // leave a smaller gap, so the disk counts as full only when a single byte fails too.
    for (int i = 0; i < 1024; ++i)
        if (filler.write(chunk) <= 0)
            return filler.write("x", 1) <= 0;
    return false;
}

QStringList FullFileSystem::files() const
{
    QStringList names = QDir(m_mountPoint).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(kFiller);
    return names;
}
