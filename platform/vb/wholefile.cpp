#include "vb/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "vb/error.h"
#include "vb/files.h"
#include "vb/text.h"

namespace vb {

namespace {

// The run-time error for a failed system call (its errno); a refusal names
// the file it concerns, when given.
[[noreturn]] void RaiseErrno(int err, const std::string& path = "") {
    int number = kPathFileAccess;
    if (err == ENOENT || err == ENOTDIR) number = kPathNotFound;
    if (err == EACCES || err == EPERM || err == EROFS) number = kPermissionDenied;
    if (err == ENOSPC || err == EDQUOT) number = kDiskFull;
    if (!path.empty() && (number == kPermissionDenied || number == kPathFileAccess)) {
        RaiseFileError(number, path, err);
    }
    Raise(number);
}

// Writes all the bytes from the descriptor's offset; on an error the
// descriptor is closed and the error raised.
void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            RaiseErrno(err);
        }
        done += static_cast<std::size_t>(n);
    }
}

void SyncAndClose(int fd) {
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && synced == 0) RaiseErrno(errno);
    if (synced != 0) RaiseErrno(synced);
}

void WriteAllAndClose(int fd, const std::string& bytes) {
    WriteAll(fd, bytes);
    SyncAndClose(fd);
}

std::string FolderOf(const std::string& path) {
    const auto p = path.find_last_of('/');
    return p == std::string::npos ? std::string(".") : path.substr(0, p);
}

// Opens a file that must not exist yet. It asks for 0666 and lets the
// process's umask take away what the user does not allow, as every program
// of the desktop does; -1 with errno set on failure.
int OpenExclusive(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// A temporary file of its own in `folder`, opened; its path in `path`.
int OpenTemporary(const std::string& folder, std::string& path) {
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.new.%08x", static_cast<unsigned>(random()));
        path = folder + name;
        const int fd = OpenExclusive(path);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR)) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string TextFileBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) {
        bytes += Utf8ToCp1252(l);
        bytes += "\r\n";
    }
    return bytes;
}

std::string CreateNewFile(const std::string& folder, const std::function<std::string()>& name,
                          const std::string& bytes) {
    const std::string base = ResolvePath(folder);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = base + "/" + name();
        int fd = OpenExclusive(path);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            RaiseErrno(errno, path);
        }
        try {
            WriteAllAndClose(fd, bytes);
        } catch (...) {
            ::unlink(path.c_str());
            throw;
        }
        return path;
    }
    RaiseErrno(EEXIST);
}

std::string FollowLinks(const std::string& path) {
    std::string target = ResolvePath(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n < 0) return target;
        to.resize(static_cast<std::size_t>(n));
        target = to.front() == '/' ? to : FolderOf(target) + "/" + to;
    }
    return target;
}

namespace {

// Rewrites the file in place (cut to its new length): a file of another user
// that this one may write stays that user's file.
void RewriteInPlace(const std::string& target, const struct stat& old, const std::string& bytes) {
    std::string refusal;
    const int fd = OpenRegular(target, O_WRONLY | O_NOFOLLOW, 0666, &refusal);
    if (fd < 0) {
        const int err = errno;
        if (!refusal.empty()) RaiseFileError(kPathFileAccess, target, err, refusal);
        RaiseErrno(err, target);
    }
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
        ::close(fd);
        RaiseFileError(kPathFileAccess, target, EBUSY);
    }
    // Grown first and cut last, so a full disk is found before anything of
    // the old content is lost where the file system allows it.
    if (bytes.size() > static_cast<std::size_t>(now.st_size) &&
        ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())) == ENOSPC) {
        ::close(fd);
        RaiseErrno(ENOSPC);
    }
    WriteAll(fd, bytes);  // from the start: the file was opened without O_APPEND
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        const int err = errno;
        ::close(fd);
        RaiseErrno(err);
    }
    SyncAndClose(fd);
}

}  // namespace

void ReplaceWholeFile(const std::string& path, const std::string& bytes, Links links) {
    std::string target = ResolvePath(path);
    struct stat old {};
    bool existed = ::lstat(target.c_str(), &old) == 0;
    if (existed && S_ISLNK(old.st_mode)) {
        if (links == Links::Refuse) {
            RaiseFileError(kPathFileAccess, target, ELOOP, NotAFileWords(old.st_mode));
        }
        target = FollowLinks(target);
        existed = ::lstat(target.c_str(), &old) == 0;
        if (existed && S_ISLNK(old.st_mode)) RaiseFileError(kPathFileAccess, target, ELOOP);
    }
    if (existed) {
        if (!S_ISREG(old.st_mode)) {
            RaiseFileError(kPathFileAccess, target, EINVAL, NotAFileWords(old.st_mode));
        }
        // What the user may not read or may not write is not replaced: a
        // rename would take it over all the same.
        if (::faccessat(AT_FDCWD, target.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
            RaiseErrno(errno, target);
        }
    }
    std::string temporary;
    int fd = OpenTemporary(FolderOf(target), temporary);
    if (fd < 0) RaiseErrno(errno, target);
    try {
        if (existed) {
            // A file that is rewritten keeps the permissions, owner and
            // group its owner gave it (where the file system keeps none,
            // the new file's stay).
            ::fchmod(fd, old.st_mode & 07777);
            struct stat mine {};
            if (::fstat(fd, &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
                ::fchown(fd, old.st_uid, old.st_gid) != 0) {
                ::close(fd);
                ::unlink(temporary.c_str());
                temporary.clear();
                RewriteInPlace(target, old, bytes);
                return;
            }
        }
        WriteAllAndClose(fd, bytes);
        if (::rename(temporary.c_str(), target.c_str()) != 0) RaiseErrno(errno, target);
    } catch (...) {
        if (!temporary.empty()) ::unlink(temporary.c_str());
        throw;
    }
}

std::string ReadWholeFile(const std::string& path) {
    const std::string source = ResolvePath(path);
    std::string refusal;
    const int fd = OpenRegular(source, O_RDONLY, 0666, &refusal);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) Raise(kFileNotFound);
        RaiseFileError(err == EACCES || err == EPERM ? kPermissionDenied : kPathFileAccess, source,
                       err, refusal);
    }
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            RaiseErrno(EIO);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace vb
