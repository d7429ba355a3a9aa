/*
 * Creates a uniquely named directory on construction and deletes it with its contents on
 * destruction, so files written through the object last as long as it does.
 */
#pragma once
// A fresh directory under the system's temporary folder, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dztest-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (char* made = mkdtemp(buf.data())) path_ = made;
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing from the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

private:
    std::string path_;
};

}  // namespace testsupport
