#pragma once
// Makes writes past a given file size fail, as on a full disk, for as long
// as the guard lives. The signal the system sends for it is ignored meanwhile.

#include <signal.h>
#include <sys/resource.h>

#include <string>

namespace krb::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

// A test name from a case's description: letters and digits kept, the rest
// joined by underscores.
inline std::string CaseName(const char* what) {
    std::string out;
    bool gap = false;
    for (const char* p = what; *p != 0; ++p) {
        const char ch = *p;
        const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (!keep) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += '_';
        gap = false;
        out += ch;
    }
    return out.empty() ? "unnamed" : out;
}

}  // namespace krb::test
