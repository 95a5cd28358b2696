/*
 * Lets a root test run a check without root's rights, passing the result back as a child's exit
 * status.
 */
#include "testutil/Unprivileged.h"

#include <QFile>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NobodyGroup = 65534;

} // namespace

bool RunUnprivileged(const std::function<bool()> &check)
{
    if (geteuid() != 0)
        return check();
    const pid_t child = fork();
    if (child == 0) {
        // The user is changed last, since the group calls need root. _exit skips the exit handlers
        // inherited from the test.
        _exit(setgroups(0, nullptr) == 0 && setgid(NobodyGroup) == 0 && setuid(Nobody) == 0 && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool GiveToUnprivileged(const QString &fileName)
{
    return geteuid() != 0 || chown(QFile::encodeName(fileName).constData(), Nobody, NobodyGroup) == 0;
}
