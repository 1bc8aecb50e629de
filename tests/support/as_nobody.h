#pragma once
// Checks of file permissions as an unprivileged user. The superuser is not
// held back by permissions, and the tests run as the superuser on CI: there
// the current test is run again, whole and alone, in a fresh process of the
// same test program as the user nobody (through setpriv), and its result is
// reported here. Run by any other user, the test checks in its own process.
// The program runs from a copy in a folder of its own that nobody may enter,
// since the build folder may lie where nobody cannot reach (root's home).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace krb::test {

// True when the current test has just been run as nobody and its result
// reported: the caller returns at once. False when this process is not the
// superuser's: the caller goes on and checks for itself.
inline bool RanAsNobody() {
    if (geteuid() != 0) return false;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    char exe[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) {
        ADD_FAILURE() << "the test program does not know its own path";
        return true;
    }
    char folder[] = "/tmp/krb-as-nobody.XXXXXX";
    if (mkdtemp(folder) == nullptr || chmod(folder, 0755) != 0) {
        ADD_FAILURE() << "no folder for the run as nobody";
        return true;
    }
    const std::filesystem::path copy = std::filesystem::path(folder) / "test-program";
    std::error_code error;
    std::filesystem::copy_file(exe, copy, error);
    if (!error) std::filesystem::permissions(copy, std::filesystem::perms(0755), error);
    if (error) {
        ADD_FAILURE() << "the test program could not be copied for the run as nobody: " << error.message();
        std::filesystem::remove_all(folder, error);
        return true;
    }
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe for the run as nobody";
        return true;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir(folder) != 0) _exit(126);
        execlp("setpriv", "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", copy.c_str(),
               filter.c_str(), "--gtest_color=no", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder, error);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run as nobody failed:\n" << output;
    // Neither skipped nor filtered away: the one test ran there and passed.
    EXPECT_TRUE(output.find("[  PASSED  ] 1 test.") != std::string::npos) << "the run as nobody:\n" << output;
    return true;
}

}  // namespace krb::test
