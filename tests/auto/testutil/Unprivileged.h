#pragma once

#include <QString>

#include <functional>

// Runs `check` as an unprivileged user: in a child process as nobody (user
// and group 65534, no other groups) when the test runs as root, who reads and
// writes every file and folder whatever its mode; in this process otherwise.
// True when it returned true. The files it touches must be reachable by
// nobody, and it must not use QtTest's checks, which cannot report from the
// child.
bool RunUnprivileged(const std::function<bool()> &check);

// Gives fileName to the user RunUnprivileged runs as (nobody, when the test
// runs as root; nothing to do otherwise). False when it cannot.
bool GiveToUnprivileged(const QString &fileName);
