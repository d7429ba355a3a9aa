// Files on a machine short of memory, and pictures that declare more pixels
// than their file suggests: refused with their reason before anything large
// is taken, never an exception, and the next file reads as usual.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/Files.h"
#include "engine/platform/Memory.h"
#include "engine/render/GLContext.h"
#include "engine/render/Texture.h"

namespace {

namespace fs = std::filesystem;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG's signature and IHDR chunk declaring w x h RGBA pixels, then nothing
// (decoding it would fail; refusing it needs only the header).
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> p = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    put32(p, 13);
    for (char c : std::string("IHDR")) p.push_back(static_cast<uint8_t>(c));
    put32(p, w);
    put32(p, h);
    for (uint8_t b : {8, 6, 0, 0, 0}) p.push_back(b);
    put32(p, 0);  // the checksum: never looked at before the size
    return p;
}

// A JPEG's start (SOI, an APP0 segment) and a start-of-frame segment of
// kind `sof` (0xC0 baseline, 0xC2 progressive) declaring w x h; with
// `frame` false a scan starts instead, before any frame.
std::vector<uint8_t> jpegHeader(uint8_t sof, uint16_t w, uint16_t h, bool frame = true) {
    std::vector<uint8_t> p = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    p.insert(p.end(), {0xFF, 0xFF});  // a fill byte before the next marker
    if (!frame) {
        p.insert(p.end(), {0xDA, 0x00, 0x08, 1, 1, 0, 0, 0x3F, 0});
        return p;
    }
    p.insert(p.end(), {sof, 0x00, 0x11, 8, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
                       static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return p;
}

std::vector<uint8_t> cutShort(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// Runs `f` in a child whose address space may grow by `room` bytes at most;
// true when it exits 0. (A child: the limit stays there.)
template <class F>
bool withLittleMemory(size_t room, F f) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        size_t held = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            unsigned long long pages = 0;
            if (std::fscanf(statm, "%llu", &pages) == 1) held = static_cast<size_t>(pages) * ::sysconf(_SC_PAGESIZE);
            std::fclose(statm);
        }
        struct rlimit lim {};
        ::getrlimit(RLIMIT_AS, &lim);
        lim.rlim_cur = held + room;  // the soft limit only: the child can lift it again
        ::setrlimit(RLIMIT_AS, &lim);
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void liftMemoryLimit() {
    struct rlimit lim {};
    ::getrlimit(RLIMIT_AS, &lim);
    lim.rlim_cur = lim.rlim_max;
    ::setrlimit(RLIMIT_AS, &lim);
}

}  // namespace

TEST(PictureSizes, RefusedFromTheirHeaderAboveTheCap) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* why;  // part of the reason; null: not refused for its size (decoding then fails on the rest)
    } cases[] = {
        {"a PNG bomb", pngHeader(16384, 16384), "16384 x 16384 pixels, more than the"},
        {"one row past the cap", pngHeader(2048, 2049), "more than the 4194304 a picture may have"},
        {"long and thin past the cap", pngHeader(8000, 600), "a picture may have"},
        {"at the cap", pngHeader(2048, 2048), nullptr},
        {"a side past any texture", pngHeader(1 << 20, 1), "a side a texture can have"},
        {"a baseline JPEG bomb", jpegHeader(0xC0, 65535, 65535), "65535 x 65535 pixels, more than the"},
        {"a progressive JPEG past the cap", jpegHeader(0xC2, 3000, 3000), "a picture may have"},
        {"a JPEG within it", jpegHeader(0xC0, 1024, 768), nullptr},
        {"a JPEG whose scan comes first", jpegHeader(0xC0, 0, 0, false), "no picture size in its header"},
        {"a PNG cut in its header", cutShort(pngHeader(1, 1), 12), "no picture size in its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const eng::Image img = eng::loadImageMemory(c.bytes.data(), c.bytes.size(), &error);
        EXPECT_TRUE(img.empty());
        if (c.why) {
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        } else {
            EXPECT_EQ(error.find("pixels, more than"), std::string::npos) << error;
        }
    }
}

TEST(SmallMachine, AFileOrPictureMemoryCannotBeHadForIsRefusedAndTheNextOneReads) {
    if (sanitized()) GTEST_SKIP() << "the sanitizers' shadow memory does not fit an address-space limit";
    testsupport::TempDir dir;
    dir.write("small", "twelve bytes");
    dir.write("large", "");
    fs::resize_file(dir.file("large"), 96u << 20);  // sparse: no disk taken
    // A whole picture at the cap (16 MiB decoded), a few kilobytes as a PNG.
    std::vector<uint8_t> png;
    {
        std::vector<uint8_t> pixels(size_t{2048} * 2048 * 4, 0);
        std::string why;
        ASSERT_TRUE(eng::encodePngRGBA(pixels.data(), 2048, 2048, png, why)) << why;
    }
    ASSERT_TRUE(eng::memoryLeft() == SIZE_MAX) << "the tests run without a memory limit";

    // Room for the reserve kept for the GL driver and 40 MiB more.
    EXPECT_TRUE(withLittleMemory(eng::kMemoryReserve + (40u << 20), [&] {
        std::vector<uint8_t> bytes;
        std::string why;
        // Never an exception: refused with its reason, and nothing held.
        if (eng::readRegularFile(dir.file("large"), 128u << 20, bytes, why) != eng::ReadStatus::OutOfMemory) return false;
        if (why.find("not enough memory") == std::string::npos || !bytes.empty()) return false;
        std::string error;
        if (!eng::loadImageMemory(png.data(), png.size(), &error).empty()) return false;
        if (error.find("not enough memory") == std::string::npos) return false;
        // A small file still reads; with the memory back, so do the others.
        if (eng::readRegularFile(dir.file("small"), 1 << 20, bytes, why) != eng::ReadStatus::Ok) return false;
        liftMemoryLimit();
        return eng::readRegularFile(dir.file("large"), 128u << 20, bytes, why) == eng::ReadStatus::Ok &&
               bytes.size() == (96u << 20) && eng::loadImageMemory(png.data(), png.size(), &error).width == 2048;
    }));
}
