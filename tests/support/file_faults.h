#pragma once
// A watch over the game's own file calls (textfiles/file_calls.h), set for as
// long as it lives: it keeps every call in order with its file, and fails
// the one chosen with an error number, or kills the process there (SIGKILL,
// before the call is made), as a failing disk or a crash would.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "textfiles/file_calls.h"

namespace krb::test {

class FileFaults : public textfiles::CallWatch {
public:
    struct Seen {
        textfiles::Call call;
        std::string path;
        bool failed;
    };
    std::vector<Seen> seen;

    // The call to fail: the n-th (from 1) of all calls, or with `call` set,
    // the n-th of that kind on a file whose name holds `on`.
    struct Fault {
        int nth = 0;  // 0: none
        int error = EIO;
        bool kill = false;
        bool anyCall = true;
        textfiles::Call call = textfiles::Call::Open;
        std::string on;
        bool exact = false;  // the file's whole name is `on`
    };

    FileFaults() { textfiles::SetCallWatch(this); }
    explicit FileFaults(Fault f) : fault(std::move(f)) { textfiles::SetCallWatch(this); }
    ~FileFaults() override { textfiles::SetCallWatch(nullptr); }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    Fault fault;

    // The n-th call (from 1) of everything, whatever it is.
    static Fault AtCall(int nth, int error = EIO, bool kill = false) {
        Fault f;
        f.nth = nth;
        f.error = error;
        f.kill = kill;
        return f;
    }
    // The n-th call of a kind on the file named `name` exactly.
    static Fault OfExactly(textfiles::Call call, const std::string& name, int error = EIO, int nth = 1) {
        Fault f = Of(call, name, error, nth);
        f.exact = true;
        return f;
    }
    // The n-th call of a kind on a file whose name holds `on`.
    static Fault Of(textfiles::Call call, const std::string& on, int error = EIO, int nth = 1) {
        Fault f;
        f.nth = nth;
        f.error = error;
        f.anyCall = false;
        f.call = call;
        f.on = on;
        return f;
    }

    int before(textfiles::Call call, const char* path) override {
        const std::string name(path);
        const bool onFile = fault.exact ? name == fault.on : name.find(fault.on) != std::string::npos;
        const bool counts = fault.anyCall || (call == fault.call && onFile);
        if (counts) ++counted_;
        const bool hit = fault.nth > 0 && counts && counted_ == fault.nth;
        if (hit && fault.kill) ::kill(::getpid(), SIGKILL);
        seen.push_back({call, path, hit});
        return hit ? fault.error : 0;
    }

    // Where the first call of a kind on a file whose name holds `on` came,
    // -1 for none; the last one with `last`.
    int where(textfiles::Call call, const std::string& on, bool last = false) const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(seen.size()); ++i) {
            if (seen[i].call != call || seen[i].path.find(on) == std::string::npos) continue;
            found = i;
            if (!last) break;
        }
        return found;
    }
    bool hit() const {
        for (const Seen& s : seen)
            if (s.failed) return true;
        return false;
    }

private:
    int counted_ = 0;
};

}  // namespace krb::test
