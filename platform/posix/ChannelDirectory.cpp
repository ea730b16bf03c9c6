/*
 * Picks the per-user directory for channels and vouches for it before handing out its path. Find
 * chooses the place, under the runtime directory or else under /tmp, and Ensure makes it or checks
 * the one already there. A refusal carries an empty path and a reason, so callers must look before
 * using NameOf.
 */
#include "platform/ChannelDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

ChannelDirectory Refused(const std::string& path, const std::string& why) { return {{}, path + " " + why}; }

// The runtime directory as the XDG rules give it: absolute, a directory of this
// user that no one else may enter.
[[nodiscard]] bool IsUsableRuntimeDirectory(const char* path) {
  struct stat info {};
  return path != nullptr && path[0] == '/' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

ChannelDirectory ChannelDirectory::Find() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (IsUsableRuntimeDirectory(runtime)) return Ensure(std::string(runtime) + "/vordex");
  return Ensure("/tmp/vordex-" + std::to_string(::getuid()));
}

ChannelDirectory ChannelDirectory::Ensure(const std::string& path) {
  // An existing directory is no failure here; it has to pass the same checks below as a new one.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return Refused(path, std::string("cannot be made: ") + std::strerror(errno));
  }
  struct stat info {};
  // lstat, not stat: a link must show up as itself, or its target would be judged instead.
  if (::lstat(path.c_str(), &info) != 0) return Refused(path, std::string("cannot be read: ") + std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return Refused(path, "is a symbolic link, not a directory of this user");
  if (!S_ISDIR(info.st_mode)) return Refused(path, "is not a directory");
  if (info.st_uid != ::getuid()) {
    return Refused(path, "belongs to another user (uid " + std::to_string(info.st_uid) + ")");
  }
  // Compares the special bits too: 01700 is refused just as 0755 is.
  if ((info.st_mode & 07777) != 0700) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return Refused(path, std::string("has mode ") + mode + ", not 0700");
  }
  return {path, {}};
}

std::string ChannelDirectory::NameOf(const std::string& leaf) const { return path + "/" + leaf; }
