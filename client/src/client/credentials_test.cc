/*
 * Tests encoding, writing and reading of the credentials file against the real file system, with
 * each file test in its own temporary folder. The program defines its own fsync and rename, which
 * log each call while file_calls_of has a list attached and then forward to the next definition
 * the dynamic linker finds. This lets a test check the order of the durability steps. Write tests
 * check bytes, modes, folder contents and error texts. Read tests run the read on another thread
 * with a timeout, so a read that blocks fails the test instead of hanging it.
 */
#include "client/credentials.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>

#include "client/testing/temp_dir.h"

// Durability rests on the system calls themselves, so this program puts its
// own fsync and rename in front of the C library's and logs them while a test
// asks for it.
namespace {

// file_calls is null outside file_calls_of, so calls made then are not logged; the mutex covers
// attaching, detaching and appending.
std::mutex file_calls_mutex;
std::vector<std::string>* file_calls = nullptr;

void log_file_call(const std::string& call) {
  std::lock_guard lock(file_calls_mutex);
  if (file_calls != nullptr) file_calls->push_back(call);
}

// The /proc/self/fd entry is a link to the descriptor's file under its resolved path, which is why
// the tests compare fsync entries with fs::canonical paths; on failure the result is an empty
// string.
std::string path_of_fd(int fd) {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

// RTLD_NEXT finds the definition in the objects loaded after this program, here the C library's,
// so the wrappers below forward to it instead of calling themselves.
template <class F>
F* next_definition(const char* name) {
  return reinterpret_cast<F*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The call is logged before it runs, so a failing fsync is logged too; the real function is looked
// up once, on the first call.
extern "C" int fsync(int fd) {
  log_file_call("fsync " + path_of_fd(fd));
  static auto* const real = next_definition<int(int)>("fsync");
  return real(fd);
}

// Both paths are logged as passed, not resolved, so the test compares them with the unresolved
// path string.
extern "C" int rename(const char* from, const char* to) noexcept {
  log_file_call(std::string("rename ") + from + " -> " + to);
  static auto* const real = next_definition<int(const char*, const char*)>("rename");
  return real(from, to);
}

namespace vemra::norvale {
namespace {

// The list is detached before it is returned, so no later call writes through a pointer to a local
// that no longer exists.
std::vector<std::string> file_calls_of(const std::function<void()>& work) {
  std::vector<std::string> calls;
  {
    std::lock_guard lock(file_calls_mutex);
    file_calls = &calls;
  }
  work();
  std::lock_guard lock(file_calls_mutex);
  file_calls = nullptr;
  return calls;
}

namespace fs = std::filesystem;

using testing::read_file;

// dir_ refers to temp's path, so temp must stay declared first to be constructed before dir_ is
// bound to it.
class CredentialsFileTest : public ::testing::Test {
 protected:
  testing::TempDir temp;
  const fs::path& dir_ = temp.path();
};

// 78 = 2 for the opening "{\n", 18 for the api_key line, 23 for the access_token line and 35 for
// the last line with the closing brace, with no line feed at the end.
TEST(EncodeCredentials, WritesTheFixedLayout) {
  const std::string bytes = encode_credentials({"k", "t", 1700000000});
  EXPECT_EQ(bytes, "{\n  \"api_key\": \"k\",\n  \"access_token\": \"t\",\n  \"token_obtained_at\": 1700000000\n}");
  EXPECT_EQ(bytes.size(), 78u);
}

TEST(EncodeCredentials, EscapesLikeJsonAndKeepsEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\"b\\c\x01", "a\\\"b\\\\c\\u0001"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {"\x1f/\x7f\xc3\xa9", "\\u001f/\x7f\xc3\xa9"},
  };
  for (const auto& [key, escaped] : cases) {
    const std::string bytes = encode_credentials({key, "t", 0});
    EXPECT_NE(bytes.find("\"api_key\": \"" + escaped + "\","), std::string::npos) << bytes;
  }
  EXPECT_NE(encode_credentials({"k", "t", -5}).find("\"token_obtained_at\": -5\n}"), std::string::npos);
}

// Folder "a" is made by the writer, so its 0700 mode is checked; the single entry in "b" shows
// that the temporary file was renamed and not left behind.
TEST_F(CredentialsFileTest, CreatesMissingFoldersAndAPrivateFile) {
  const fs::path path = dir_ / "a" / "b" / "credentials.json";
  ASSERT_TRUE(write_credentials_file({"k", "t", 1}, path).ok());
  EXPECT_EQ(read_file(path), encode_credentials({"k", "t", 1}));
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir_ / "a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Nothing but the file is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a" / "b"), fs::directory_iterator()), 1);
}

// The old 500 bytes are far longer than the new text; a rename swaps in the new file whole, so no
// tail of the old content remains.
TEST_F(CredentialsFileTest, ReplacesALongerFileWhole) {
  const fs::path path = dir_ / "credentials.json";
  std::ofstream(path) << std::string(500, 'x');
  ASSERT_TRUE(write_credentials_file({"k", "t", 1}, path).ok());
  EXPECT_EQ(read_file(path), encode_credentials({"k", "t", 1}));
}

TEST_F(CredentialsFileTest, WritesThroughALinkToItsTarget) {
  const fs::path target = dir_ / "real.json";
  const fs::path link = dir_ / "credentials.json";
  fs::create_symlink(target, link);
  ASSERT_TRUE(write_credentials_file({"k", "t", 2}, link).ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_file(target), encode_credentials({"k", "t", 2}));
}

// The refusal comes before a temporary file is made, so the folder still holds only the target and
// the link.
TEST_F(CredentialsFileTest, ALinkOfAnotherUserIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link that belongs to another user";
  const fs::path target = dir_ / "not-yours";
  testing::write_file(target, "precious");
  const fs::path link = dir_ / "credentials.json";
  fs::create_symlink(target, link);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);

  const auto written = write_credentials_file({"k", "t", 2}, link);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().describe(), "refusing to write through the symbolic link " +
                                            link.string() + ": it belongs to another user");
  EXPECT_EQ(read_file(target), "precious");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// There are exactly three calls: fsync of the temporary file, the rename, and fsync of the folder.
// Creating "sub" uses mkdir, which is not logged. The temporary file's random suffix is taken from
// the first entry to build the expected rename source.
TEST_F(CredentialsFileTest, TheFolderIsSyncedAfterTheRename) {
  const fs::path path = dir_ / "sub" / "credentials.json";
  const auto calls = file_calls_of([&] { ASSERT_TRUE(write_credentials_file({"k", "t", 1}, path).ok()); });
  ASSERT_EQ(calls.size(), 3u);
  const std::string temp = calls[0].substr(std::string("fsync ").size());
  EXPECT_TRUE(temp.starts_with(fs::canonical(dir_ / "sub").string() + "/credentials.json.tmp-")) << temp;
  EXPECT_EQ(calls[1], "rename " + path.string() + temp.substr(temp.rfind(".tmp-")) + " -> " + path.string());
  EXPECT_EQ(calls[2], "fsync " + fs::canonical(dir_ / "sub").string());
}

// With no folder in the path, no folders are made and the folder sync opens "."; the working
// folder is restored before the asserts so that a failure does not leave it changed.
TEST_F(CredentialsFileTest, ABareFileNameGoesToTheCurrentFolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir_);
  const auto written = write_credentials_file({"k", "t", 3}, "creds.json");
  fs::current_path(previous);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(read_file(dir_ / "creds.json"), encode_credentials({"k", "t", 3}));
}

// mkostemp picks a random suffix, so names built from the process id and a counter never clash
// with it; 100 stale files plus the new one make 101.
TEST_F(CredentialsFileTest, LeftoverTemporaryFilesDoNotStandInTheWay) {
  // What writers of this process id that died mid-write would have left.
  const fs::path path = dir_ / "credentials.json";
  for (int n = 0; n < 100; ++n)
    std::ofstream(path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n))
        << "stale";
  ASSERT_TRUE(write_credentials_file({"k", "t", 4}, path).ok());
  EXPECT_EQ(read_file(path), encode_credentials({"k", "t", 4}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 101);
}

// Both paths are refused before anything is made, so the folder stays empty. Even when a file "c"
// exists, reading the path that a NUL would cut to "c" is refused rather than reading that file.
TEST_F(CredentialsFileTest, APathWithANulByteIsRefusedUntouched) {
  // Cut at the NUL, this path would name the folder "sub" and then the file "c".
  const fs::path path = (dir_ / "sub").string() + std::string(1, '\0') + "/../c";
  const auto written = write_credentials_file({"k", "t", 1}, path);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().describe(), "path contains a NUL byte");
  const fs::path cut = (dir_ / "c").string() + std::string(1, '\0') + ".json";
  ASSERT_FALSE(write_credentials_file({"k", "t", 1}, cut).ok());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);

  std::ofstream(dir_ / "c") << encode_credentials({"k", "t", 1});
  const auto read = read_credentials_file(cut);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().fmt(), "Authentication failed: could not read credentials from " +
                                    cut.string() + ": path contains a NUL byte");
}

// The outcome of reading the file, on another thread so that a read that
// blocks fails the test rather than hanging it.
std::string read_outcome(const fs::path& path) {
  // std::launch::async forces a new thread; a deferred task would run only inside get() and could
  // not be timed.
  auto read = std::async(std::launch::async, [path] {
    auto credentials = read_credentials_file(path);
    return credentials.ok() ? std::string("read") : credentials.error().fmt();
  });
  // Opening the write end without blocking lets a reader stuck in a FIFO's open return; get() then
  // waits for that thread before "blocked" is reported.
  if (read.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    // A FIFO's reader waits for a writer: give it one that goes at once.
    ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
    read.get();
    return "blocked";
  }
  return read.get();
}

// The link to /dev/null is followed by open, and fstat then sees a device. A folder opens
// read-only but is not a regular file. "too-large" is made 1048577 bytes by resize_file and is
// refused by its size before any read. "largest" is exactly the limit, which passes because the
// check is strictly greater-than; its padding is spaces, which JSON reads as whitespace.
TEST_F(CredentialsFileTest, OnlyARegularFileUpToTheLimitIsRead) {
  const std::string valid = encode_credentials({"k", "t", 1});
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // Like /dev/zero, but a regression here fails instead of filling memory.
  fs::create_symlink("/dev/null", dir_ / "device");
  fs::create_directory(dir_ / "folder");
  testing::write_file(dir_ / "largest", valid + std::string(kMaxCredentialsFileBytes - valid.size(), ' '));
  testing::write_file(dir_ / "too-large", valid);
  fs::resize_file(dir_ / "too-large", kMaxCredentialsFileBytes + 1);
  const std::pair<std::string, std::string> cases[] = {
      {"fifo", "not a regular file"},
      {"device", "not a regular file"},
      {"folder", "not a regular file"},
      {"too-large", "file is larger than 1048576 bytes"},
  };
  for (const auto& [name, refusal] : cases) {
    EXPECT_EQ(read_outcome(dir_ / name), "Authentication failed: could not read credentials from " +
                                             (dir_ / name).string() + ": " + refusal);
  }
  EXPECT_EQ(read_outcome(dir_ / "largest"), "read");
}

// Under "file", mkdir reports EEXIST, and the entry is not a folder, so that error is returned.
// One level deeper, mkdir fails with ENOTDIR. Renaming onto a folder gives EISDIR, and the
// temporary file is unlinked, leaving two entries. In a folder without write permission, mkostemp
// fails with EACCES.
TEST_F(CredentialsFileTest, FailuresAreIoErrorsWithTheSystemText) {
  std::ofstream(dir_ / "file") << "x";
  const auto under_file = write_credentials_file({"k", "t", 1}, dir_ / "file" / "c.json");
  ASSERT_FALSE(under_file.ok());
  EXPECT_EQ(under_file.error().describe(), "File exists (os error 17)");

  const auto deeper = write_credentials_file({"k", "t", 1}, dir_ / "file" / "x" / "c.json");
  ASSERT_FALSE(deeper.ok());
  EXPECT_EQ(deeper.error().describe(), "Not a directory (os error 20)");

  fs::create_directory(dir_ / "is-a-folder");
  const auto onto_folder = write_credentials_file({"k", "t", 1}, dir_ / "is-a-folder");
  ASSERT_FALSE(onto_folder.ok());
  EXPECT_EQ(onto_folder.error().os_code, EISDIR);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

  if (::geteuid() != 0) {  // root writes anywhere
    fs::create_directory(dir_ / "ro");
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const auto denied = write_credentials_file({"k", "t", 1}, dir_ / "ro" / "c.json");
    ASSERT_FALSE(denied.ok());
    EXPECT_EQ(denied.error().os_code, EACCES);
  }
}

}  // namespace
}  // namespace vemra::norvale
