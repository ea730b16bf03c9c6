#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

// A fresh directory made the current one for the life of the object: the game
// and its stores keep their files in the current directory. On destruction the
// previous current directory comes back and the tree is removed, after making
// it writable again so tests that lock a directory leave nothing behind.
class TempDirectory {
 public:
  explicit TempDirectory(std::string_view prefix = "vordex-test") : previous_(std::filesystem::current_path()) {
    path_ = MakeFresh(prefix);
    std::filesystem::current_path(path_);
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    MakeWritable(path_);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  // A new directory of a random name that no one else may enter (as mkdtemp makes it).
  static std::filesystem::path MakeFresh(std::string_view prefix) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path path =
          std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(random() % 1000000000));
      if (std::filesystem::create_directory(path)) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
      }
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists),
                            "no fresh directory for " + std::string(prefix));
  }

  // Gives the owner full rights on every directory of the tree, so it can be
  // listed and emptied; symbolic links are not followed.
  static void MakeWritable(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
      std::error_code entry;
      if (it->symlink_status(entry).type() == std::filesystem::file_type::directory) MakeWritable(it->path());
    }
  }

  std::filesystem::path previous_;
  std::filesystem::path path_;
};
