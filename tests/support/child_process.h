#pragma once

// Running a piece of a test in a process of its own: under limits that must not bind the test
// program, as another user, or to be killed.

#include <sys/types.h>

#include <functional>
#include <string>

namespace zelva::test {

// Forks, runs `body` in the child and waits for it. The child's exit code is what `body`
// returned; -1 when the child ended by a signal or an exception left `body`.
int RunInChild(const std::function<int()>& body);

// An unprivileged user for permission tests. Only root can become another user, so for anybody
// else (or where no such user exists) ok() is false and why() says why the test should skip.
class OtherUser {
public:
    OtherUser();  // the user "nobody"
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

    // As RunInChild, with the child running as this user (no supplementary groups). A child
    // that cannot change its user exits with 125.
    int Run(const std::function<int()>& body) const;

private:
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::string why_;
};

// Forks a child that runs `body` and exits, and gives the child's process id. An exception that
// leaves `body` aborts the child.
pid_t StartChild(const std::function<void()>& body);

}  // namespace zelva::test
