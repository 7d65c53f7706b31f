/*
 * Runs parts of a test in forked children. StartChild runs a body in the child, aborting the child
 * if an exception escapes and otherwise exiting with 0. RunInChild makes the child exit with the
 * body's return value and waits for it through WaitFor. OtherUser::Run first drops the child to
 * the user nobody.
 */
#include "support/child_process.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "support/failing_fs.h"

namespace zelva::test {

namespace {

int WaitFor(pid_t pid) {
    int wstatus = 0;
    // A wait cut short by a signal is retried; any other failure gives -1.
    while (::waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace

pid_t StartChild(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // An exception must not reach the test framework, which would go on with the next
        // tests in the child.
        try {
            body();
        } catch (...) {
            std::abort();
        }
        ::_exit(0);
    }
    return pid;
}

int RunInChild(const std::function<int()>& body) {
    return WaitFor(StartChild([&body] { ::_exit(body()); }));
}

OtherUser::OtherUser() {
    if (!RunningAsRoot()) {
        why_ = "only root can run a test as another user";
        return;
    }
    const passwd* user = ::getpwnam("nobody");
    if (user == nullptr) {
        why_ = "there is no user nobody";
        return;
    }
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
}

int OtherUser::Run(const std::function<int()>& body) const {
    return RunInChild([this, &body] {
        // The groups and the group are changed before the user, because once the user is no longer
        // root the other two calls would be refused.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0) return 125;
        return body();
    });
}

}  // namespace zelva::test
