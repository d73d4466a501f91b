#include "client/credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "json/write.h"
#include "util/utf8.h"

namespace vemra::norvale {
namespace {

// The system's file calls take C strings: a NUL byte inside a path would cut
// it short there and name another file.
std::optional<IoError> unusable_path(const std::filesystem::path& p) {
  if (p.native().find('\0') == std::string::npos) return std::nullopt;
  return IoError::other("path contains a NUL byte");
}

bool is_folder(const std::filesystem::path& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the missing folders above a file, topmost first.
Result<void, IoError> make_parent_folders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> to_make;
  for (std::filesystem::path dir = folder; !dir.empty() && dir != dir.root_path();
       dir = dir.parent_path()) {
    if (::mkdir(dir.c_str(), 0700) == 0) break;
    const int error = errno;
    if (error == ENOENT) {
      to_make.push_back(dir);
      continue;
    }
    if (error == EEXIST && is_folder(dir)) break;
    return err(IoError::from_errno(error));
  }
  for (auto it = to_make.rbegin(); it != to_make.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) == 0) continue;
    const int error = errno;
    if (error == EEXIST && is_folder(*it)) continue;
    return err(IoError::from_errno(error));
  }
  return {};
}

Result<void, IoError> write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return err(IoError::from_errno(errno));
    }
    if (n == 0) return err(IoError::other("failed to write whole buffer"));
    done += static_cast<std::size_t>(n);
  }
  return {};
}

std::string shown(const std::filesystem::path& p) { return with_replacement_characters(p.native()); }

IoError foreign_link(const std::filesystem::path& path) {
  return IoError::other("refusing to write through the symbolic link " + shown(path) +
                        ": it belongs to another user");
}

bool same_link(const struct stat& a, const struct stat& b) {
  return S_ISLNK(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_uid == b.st_uid;
}

// The file that a write at `path` replaces. A link there keeps pointing where
// it did, so the file it names is replaced; but only a link of the process's
// own user is followed (dotfile managers make such links). Another user's
// link, planted in a shared folder, could aim the write at any file.
Result<std::filesystem::path, IoError> write_target(const std::filesystem::path& path) {
  struct stat link{};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  if (link.st_uid != ::geteuid()) return err(foreign_link(path));
  std::error_code ec;
  std::filesystem::path target = std::filesystem::read_symlink(path, ec);
  if (ec) return err(IoError::from_errno(ec.value()));
  // What was read must come from the link whose owner was checked.
  struct stat again{};
  if (::lstat(path.c_str(), &again) != 0 || !same_link(link, again)) return err(foreign_link(path));
  return target.is_absolute() ? target : path.parent_path() / target;
}

// Closes a file descriptor on every way out of a scope.
class ClosedOnExit {
 public:
  explicit ClosedOnExit(int fd) : fd_(fd) {}
  ~ClosedOnExit() { ::close(fd_); }
  ClosedOnExit(const ClosedOnExit&) = delete;
  ClosedOnExit& operator=(const ClosedOnExit&) = delete;

 private:
  int fd_;
};

// After the rename, the folder's entry for the file is what a power loss can
// still take back; until it is synced the old file may return without the new.
Result<void, IoError> sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return err(IoError::from_errno(errno));
  const ClosedOnExit closed(fd);
  // EINVAL: a file system that cannot sync a folder; nothing more can be done.
  if (::fsync(fd) != 0 && errno != EINVAL) return err(IoError::from_errno(errno));
  return {};
}

std::mutex write_mutex;

}  // namespace

std::string encode_credentials(const Credentials& c) {
  std::string out = "{\n  \"api_key\": ";
  json::append_string(out, c.api_key);
  out += ",\n  \"access_token\": ";
  json::append_string(out, c.access_token);
  out += ",\n  \"token_obtained_at\": ";
  out += std::to_string(c.token_obtained_at);
  out += "\n}";
  return out;
}

Result<void, IoError> write_credentials_file(const Credentials& credentials,
                                             const std::filesystem::path& path) {
  if (auto unusable = unusable_path(path)) return err(std::move(*unusable));
  std::lock_guard<std::mutex> lock(write_mutex);
  VEMRA_TRY(const std::filesystem::path target, write_target(path));
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) VEMRA_TRY_VOID(make_parent_folders(folder));

  const std::string bytes = encode_credentials(credentials);
  // A fresh name each time (created 0600), so that a temporary file left by
  // a writer that died mid-write never stands in the way.
  std::string temp = target.native() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return err(IoError::from_errno(errno));

  Result<void, IoError> written = write_all(fd, bytes);
  if (written.ok() && ::fsync(fd) != 0) written = err(IoError::from_errno(errno));
  if (::close(fd) != 0 && written.ok()) written = err(IoError::from_errno(errno));
  if (written.ok() && ::rename(temp.c_str(), target.c_str()) != 0)
    written = err(IoError::from_errno(errno));
  if (!written.ok()) {
    ::unlink(temp.c_str());
    return written;
  }
  return sync_folder(folder);
}

bool token_is_fresh(std::int64_t now, std::int64_t obtained_at) {
  std::int64_t age = 0;
  if (__builtin_sub_overflow(now, obtained_at, &age)) return false;
  return age < kTokenLifetimeSeconds;
}

namespace {

IoError too_large() {
  return IoError::other("file is larger than " + std::to_string(kMaxCredentialsFileBytes) +
                        " bytes");
}

// Reads a regular file of at most kMaxCredentialsFileBytes. Anything else
// (a FIFO that would block for a writer, a device that never ends) is refused
// without waiting and without reading on.
Result<std::string, IoError> read_whole_file(const std::filesystem::path& path) {
  if (auto unusable = unusable_path(path)) return err(std::move(*unusable));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return err(IoError::from_errno(errno));
  const ClosedOnExit closed(fd);
  struct stat st{};
  if (::fstat(fd, &st) != 0) return err(IoError::from_errno(errno));
  if (!S_ISREG(st.st_mode)) return err(IoError::other("not a regular file"));
  if (st.st_size > static_cast<off_t>(kMaxCredentialsFileBytes)) return err(too_large());

  std::string bytes;
  char buffer[8192];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return err(IoError::from_errno(errno));
    }
    if (n == 0) break;
    // The file may have grown since it was looked at.
    if (static_cast<std::size_t>(n) > kMaxCredentialsFileBytes - bytes.size()) return err(too_large());
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (!is_valid_utf8(bytes)) return err(IoError::other("stream did not contain valid UTF-8"));
  return bytes;
}

}  // namespace

Result<Credentials, ClientError> read_credentials_file(const std::filesystem::path& path) {
  auto text = read_whole_file(path);
  if (!text.ok())
    return err(ClientError::auth("could not read credentials from " + shown(path) + ": " +
                                 text.error().describe()));
  auto credentials = json::from_text<Credentials>(text.value());
  if (!credentials.ok()) return err(ClientError::json(std::move(credentials).error()));
  return std::move(credentials).value();
}

}  // namespace vemra::norvale
