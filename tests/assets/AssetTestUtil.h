#pragma once
// Helpers of the resource tests: the lists of files the game loads, paths in
// the built resources folder, UTF-8 decoding.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace assettest {

inline std::string resourcesDir() { return DZ_RESOURCES_DIR; }
inline std::string resource(const std::string& name) { return resourcesDir() + "/" + name; }

// One name a line; empty lines and lines starting with '#' are skipped.
// Names may contain spaces, also right before the extension.
inline std::vector<std::string> readList(const std::string& file) {
    std::vector<std::string> names;
    std::ifstream in(std::string(DZ_TEST_DATA_DIR) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        names.push_back(line);
    }
    return names;
}

// Every file of the resources the game loads: the scenes' files and the extras.
inline std::vector<std::string> neededFiles() {
    std::vector<std::string> all = readList("assets.txt");
    for (auto& n : readList("extras.txt")) all.push_back(n);
    return all;
}

inline bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

inline std::vector<std::string> withSuffix(const std::vector<std::string>& names, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (endsWith(n, suffix)) out.push_back(n);
    return out;
}

inline std::vector<uint32_t> utf8CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace assettest
