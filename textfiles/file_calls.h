#pragma once
// The system calls through which the game reads and writes its own files
// (the saved games, the records table and the copies beside them). They are
// the system's own calls; a watch set by a test sees each one before it is
// made, with the file it is made on, and may fail it with an error of its
// choice, or end the process there, as a full or failing disk or a crash
// would. With no watch (the game) nothing but the call itself is done.

#include <sys/stat.h>
#include <sys/types.h>

namespace krb::textfiles {

enum class Call {
    Open,       // open(2), a file or a folder
    Stat,       // stat(2) of a name
    Lstat,      // lstat(2) of a name, not following a link
    Fstat,      // fstat(2) of an open file
    Read,       // read(2)
    Write,      // pwrite(2)
    Fsync,      // fsync(2), a file or a folder
    Fchmod,     // fchmod(2)
    Close,      // close(2)
    Rename,     // rename(2)
    Unlink,     // unlink(2)
    Access,     // access(2)
    Fallocate,  // posix_fallocate(3)
    Truncate,   // ftruncate(2)
    ListDir,    // opendir(3) of a folder, with its readdir(3)s
};
const char* CallName(Call call);

class CallWatch {
public:
    virtual ~CallWatch() = default;
    // Before each call, with the name of its file (for a call on an open
    // file, the name it was opened by). An error number fails the call with
    // it, and the call is not made; 0 lets it be made.
    virtual int before(Call call, const char* path) = 0;
};

// The watch in use; none unless a test sets one. Not for the sound thread:
// only the GUI thread's files go through here.
void SetCallWatch(CallWatch* watch);

int Open(const char* path, int flags, mode_t mode = 0);
int Stat(const char* path, struct stat* st);
int Lstat(const char* path, struct stat* st);
int Fstat(const char* path, int fd, struct stat* st);
ssize_t Read(const char* path, int fd, void* buffer, size_t size);
ssize_t Pwrite(const char* path, int fd, const void* bytes, size_t size, off_t offset);
int Fsync(const char* path, int fd);
int Fchmod(const char* path, int fd, mode_t mode);
int Close(const char* path, int fd);
int Rename(const char* from, const char* to);
int Unlink(const char* path);
int Access(const char* path, int mode);
// As posix_fallocate: the error number, 0 when the room was had.
int Fallocate(const char* path, int fd, off_t offset, off_t size);
int Ftruncate(const char* path, int fd, off_t size);

// Calls `each` with every name in the folder but "." and ".."; false when
// the folder could not be listed.
template <class Each>
bool ForEachName(const char* folder, Each each);

namespace detail {
using NameFn = void (*)(void* context, const char* name);
bool ListNames(const char* folder, NameFn fn, void* context);
}  // namespace detail

template <class Each>
bool ForEachName(const char* folder, Each each) {
    return detail::ListNames(
        folder, [](void* context, const char* name) { (*static_cast<Each*>(context))(name); }, &each);
}

}  // namespace krb::textfiles
