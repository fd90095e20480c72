// SPDX-License-Identifier: GPL-3.0-or-later
// The files we write and read by a path a person gave: where a path's links
// lead, refusing a link that another user may have planted in a shared
// folder, and the rights a new file gets. Plain POSIX, shared by the
// window's preferences and the almanac's files.
#pragma once

#include <sys/types.h>

#include <string>

namespace core {

// The folder a path's last part sits in: "." for a bare name.
std::string FolderOf(const std::string& path);

// The file a path names after its symbolic links, also when the last one
// names a file that does not exist yet. A link in a folder anyone may write
// that has the sticky bit (as /tmp), made by neither this user nor the
// folder's owner, is not followed: anyone could have planted it there,
// pointing at a file of this user. On false errno tells why (EACCES for such
// a link) and `foreign` says whether it was one.
bool FollowOwnLinks(const std::string& path, std::string& target, bool& foreign);

// The permission bits of a newly made file: 0666 less the umask.
mode_t NewFileMode();

}  // namespace core
