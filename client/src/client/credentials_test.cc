#include "client/credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "client/testing/temp_dir.h"

namespace vemra::norvale {
namespace {

namespace fs = std::filesystem;

using testing::read_file;

class CredentialsFileTest : public ::testing::Test {
 protected:
  testing::TempDir temp;
  const fs::path& dir_ = temp.path();
};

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

TEST_F(CredentialsFileTest, ABareFileNameGoesToTheCurrentFolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir_);
  const auto written = write_credentials_file({"k", "t", 3}, "creds.json");
  fs::current_path(previous);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(read_file(dir_ / "creds.json"), encode_credentials({"k", "t", 3}));
}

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
