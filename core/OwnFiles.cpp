// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OwnFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace core {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool FollowOwnLinks(const std::string& path, std::string& target, bool& foreign) {
  constexpr int kMaxLinks = 40;
  foreign = false;
  target = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat link = {};
    // A missing last name ends the walk as success, so that a link to a file not made yet still
    // yields the name to create; any other lstat error fails with its errno kept.
    if (lstat(target.c_str(), &link) != 0) return errno == ENOENT;
    if (!S_ISLNK(link.st_mode)) return true;
    struct stat folder = {};
    if (stat(FolderOf(target).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (shared && link.st_uid != geteuid() && link.st_uid != folder.st_uid) {
      foreign = true;
      errno = EACCES;
      return false;
    }
    std::vector<char> to(static_cast<size_t>(PATH_MAX) + 1);
    const ssize_t n = readlink(target.c_str(), to.data(), to.size() - 1);
    if (n < 0) return false;
    const std::string next(to.data(), static_cast<size_t>(n));
    // A relative link counts from the folder the link sits in, not from the working directory:
    // /a/b leading to c becomes /a/c.
    target = next.front() == '/' ? next : FolderOf(target) + "/" + next;
  }
  errno = ELOOP;
  return false;
}

mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is cleared and put back at once; 022 gives
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace core
