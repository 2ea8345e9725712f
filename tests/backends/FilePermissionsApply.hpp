#pragma once
// Makes file permissions bind the calling process even when it runs as root:
// root keeps its user id (so it can still reach a checkout in a private
// folder, which a switch to an unprivileged user could not) but gives up the
// capabilities that let it read, write or change what the permissions forbid,
// for itself and for every program it starts. Call it in a forked child only.
// Returns false if they could not be dropped.

namespace ff::test {

bool MakeFilePermissionsApply();

}  // namespace ff::test
