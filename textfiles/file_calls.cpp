/*
 * Puts one switchable hook in front of the system's file calls. While a watch is set, each wrapper
 * asks it first, and a nonzero answer becomes that call's failure without the real work being
 * done; with no watch the call goes straight through. Wrappers that work on a descriptor take the
 * path as well, only to tell the watch which file is meant. Callers such as WriteAt and SyncFolder
 * then read errno the same way for a refusal as for a real failure.
 */
#include "textfiles/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace krb::textfiles {

namespace {

// Borrowed, not owned: a watch must stay alive until another one, or null, is set in its place.
CallWatch* watch = nullptr;

// The error the watch gives the call, 0 to make it.
int Refused(Call call, const char* path) { return watch != nullptr ? watch->before(call, path) : 0; }

}  // namespace

const char* CallName(Call call) {
    switch (call) {
        case Call::Open: return "open";
        case Call::Stat: return "stat";
        case Call::Lstat: return "lstat";
        case Call::Fstat: return "fstat";
        case Call::Read: return "read";
        case Call::Write: return "pwrite";
        case Call::Fsync: return "fsync";
        case Call::Fchmod: return "fchmod";
        case Call::Close: return "close";
        case Call::Rename: return "rename";
        case Call::Unlink: return "unlink";
        case Call::Access: return "access";
        case Call::Fallocate: return "fallocate";
        case Call::Truncate: return "ftruncate";
        case Call::ListDir: return "opendir";
    }
    // Reached only by a value that none of the cases names.
    return "?";
}

void SetCallWatch(CallWatch* w) { watch = w; }

// Each call: the watch first; a refused call sets errno and returns -1, as
// the system's own failure would.
#define KRB_REFUSE(call, path, failed)            \
    if (const int e = Refused(call, path); e != 0) { \
        errno = e;                                \
        return failed;                            \
    }

int Open(const char* path, int flags, mode_t mode) {
    KRB_REFUSE(Call::Open, path, -1)
    return ::open(path, flags, mode);
}

int Stat(const char* path, struct stat* st) {
    KRB_REFUSE(Call::Stat, path, -1)
    return ::stat(path, st);
}

int Lstat(const char* path, struct stat* st) {
    KRB_REFUSE(Call::Lstat, path, -1)
    return ::lstat(path, st);
}

int Fstat(const char* path, int fd, struct stat* st) {
    KRB_REFUSE(Call::Fstat, path, -1)
    return ::fstat(fd, st);
}

ssize_t Read(const char* path, int fd, void* buffer, size_t size) {
    KRB_REFUSE(Call::Read, path, -1)
    return ::read(fd, buffer, size);
}

ssize_t Pwrite(const char* path, int fd, const void* bytes, size_t size, off_t offset) {
    KRB_REFUSE(Call::Write, path, -1)
    return ::pwrite(fd, bytes, size, offset);
}

int Fsync(const char* path, int fd) {
    KRB_REFUSE(Call::Fsync, path, -1)
    return ::fsync(fd);
}

int Fchmod(const char* path, int fd, mode_t mode) {
    KRB_REFUSE(Call::Fchmod, path, -1)
    return ::fchmod(fd, mode);
}

int Close(const char* path, int fd) {
    // A refused close still lets the descriptor go, as a close that reports
    // an error does.
    if (const int e = Refused(Call::Close, path); e != 0) {
        ::close(fd);
        // Set after the real close, which may change errno itself.
        errno = e;
        return -1;
    }
    return ::close(fd);
}

// The watch is told the old name only; for ReplaceBeside that is the temporary file, not the
// target.
int Rename(const char* from, const char* to) {
    KRB_REFUSE(Call::Rename, from, -1)
    return ::rename(from, to);
}

int Unlink(const char* path) {
    KRB_REFUSE(Call::Unlink, path, -1)
    return ::unlink(path);
}

int Access(const char* path, int mode) {
    KRB_REFUSE(Call::Access, path, -1)
    return ::access(path, mode);
}

// posix_fallocate returns its error number instead of setting errno, so a refusal is returned the
// same way and not as -1. WriteInPlace depends on this: ENOSPC makes it give up, while EOPNOTSUPP
// sends it to writing the tail first.
int Fallocate(const char* path, int fd, off_t offset, off_t size) {
    if (const int e = Refused(Call::Fallocate, path); e != 0) return e;
    return ::posix_fallocate(fd, offset, size);
}

int Ftruncate(const char* path, int fd, off_t size) {
    KRB_REFUSE(Call::Truncate, path, -1)
    return ::ftruncate(fd, size);
}

#undef KRB_REFUSE

// False means the folder could not be opened, with the reason in errno; an empty folder gives true
// without a call of `fn`. `context` is handed through untouched.
bool detail::ListNames(const char* folder, NameFn fn, void* context) {
    if (const int e = Refused(Call::ListDir, folder); e != 0) {
        errno = e;
        return false;
    }
    DIR* dir = ::opendir(folder);
    if (dir == nullptr) return false;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        // The name lies in the directory stream's own storage and may be overwritten by the next
        // readdir, so `fn` must copy what it wants to keep.
        fn(context, entry->d_name);
    }
    ::closedir(dir);
    return true;
}

}  // namespace krb::textfiles
