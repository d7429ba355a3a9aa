// The built resources folder holds every file the game loads, and each of
// them loads: pictures decode (8-bit RGBA, no colour profile), property lists
// parse, particle files give a particle system with a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "AssetTestUtil.h"
#include "engine/core/Platform.h"
#include "engine/platform/Plist.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// Checks the built resources folder against two sources of names: the lists behind neededFiles()
// and the string literals found in the game's own source text. Pictures are read twice from the
// same bytes, once by the small chunk walker here and once by the engine's decoder, and the two
// results must agree on the size. The fixture points the engine's platform settings at the folder
// before a test and puts the former settings back after it. The picture and property list tests
// pass over an absent file, because the existence test already reports it.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error; the picture test relies on
    // that.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t be32(const uint8_t* p) {
    // PNG stores its numbers high byte first. Each byte is widened before the shift, so a first
    // byte of 0x80 or more cannot overflow a signed int. Bytes 0, 0, 4, 0 give 1024.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct PngInfo {
    // Becomes true only when the walk reaches IEND, so the other fields may be filled in while
    // this is still false.
    bool valid = false;
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::set<std::string> chunks;
};

// Reads the PNG signature, the header and the names of all chunks.
PngInfo readPng(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngInfo info;
    // The smallest useful size is 33: the 8-byte signature, then the header chunk with 12 bytes of
    // framing and 13 of data.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSig, 8) != 0) return info;
    size_t pos = 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum. The condition guarantees
    // that length and type can be read.
    while (pos + 12 <= bytes.size()) {
        uint32_t len = be32(&bytes[pos]);
        std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
        // A chunk that claims more data than the file holds ends the walk as not valid, before its
        // data is touched.
        if (pos + 12 + len > bytes.size()) return info;
        // The length test keeps the reads up to pos + 17 inside the chunk. Data starts at pos + 8:
        // width, height, then depth and colour type.
        if (type == "IHDR" && len >= 13) {
            info.width = be32(&bytes[pos + 8]);
            info.height = be32(&bytes[pos + 12]);
            info.bitDepth = bytes[pos + 16];
            info.colourType = bytes[pos + 17];
        }
        info.chunks.insert(type);
        // From the header at 8 with 13 data bytes the next chunk is at 8 + 12 + 13 = 33. The
        // checksum is stepped over, not verified.
        pos += 12 + len;
        if (type == "IEND") {
            info.valid = true;
            break;
        }
    }
    return info;
}

class ResourceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole configuration is copied before the folder is changed, so TearDown can restore
        // it even after a fatal assertion in a test.
        saved_ = eng::platform();
        eng::platform().resourcesDir = resourcesDir();
    }
    void TearDown() override { eng::platform() = saved_; }
    eng::PlatformConfig saved_;
};

TEST_F(ResourceFiles, EveryNeededFileExists) {
    std::vector<std::string> names = neededFiles();
    // With an empty list the loop below would find nothing missing and the test would pass without
    // checking a file.
    ASSERT_GT(names.size(), 600u) << "the lists in tests/assets/data were not read";
    std::vector<std::string> missing;
    for (const auto& n : names)
        if (!fs::is_regular_file(resource(n))) missing.push_back(n);
    // The names are joined into one message, so a single run shows the complete list of gaps.
    std::string list;
    for (const auto& n : missing) list += "\n  \"" + n + "\"";
    EXPECT_TRUE(missing.empty()) << missing.size() << " file(s) missing in " << resourcesDir() << ":" << list;
}

TEST_F(ResourceFiles, PicturesDecodeAsStraightRgbaWithoutProfile) {
    for (const auto& n : withSuffix(neededFiles(), ".png")) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> bytes = readFile(resource(n));
        if (bytes.empty()) continue;  // reported by EveryNeededFileExists
        PngInfo png = readPng(bytes);
        // Fatal, because the header fields of a broken picture mean nothing; the expectations
        // below let the loop go on to the next picture.
        ASSERT_TRUE(png.valid) << "not a complete PNG";
        EXPECT_EQ(png.bitDepth, 8);
        // Colour type 6 is truecolour with alpha. A palette picture (3) or one without alpha (2)
        // fails here even if it would decode.
        EXPECT_EQ(png.colourType, 6) << "expected RGBA";
        EXPECT_EQ(png.chunks.count("iCCP"), 0u) << "colour profile";
        EXPECT_EQ(png.chunks.count("tIME"), 0u) << "time stamp (the generator must be repeatable)";
        std::string error;
        eng::Image img = eng::loadImageMemory(bytes.data(), bytes.size(), &error);
        ASSERT_FALSE(img.empty()) << error;
        EXPECT_EQ(uint32_t(img.width), png.width);
        EXPECT_EQ(uint32_t(img.height), png.height);
    }
}

TEST_F(ResourceFiles, PropertyListsParse) {
    for (const auto& n : withSuffix(neededFiles(), ".plist")) {
        SCOPED_TRACE(n);
        if (!fs::is_regular_file(resource(n))) continue;
        eng::PlistValue v = eng::loadPlistFile(resource(n));
        EXPECT_FALSE(v.isNone());
        EXPECT_GT(v.size(), 0u);
    }
}

// The particle files the scenes name, what each must look like in broad terms.
struct ParticleCase {
    const char* file;
    bool endless;  // followers and sparkles that run until stopped
};
// The flag selects the duration rule applied to the file, so it has to change together with the
// file.
const ParticleCase kParticles[] = {
    {"Pink_Star_Particle.plist", false}, {"fireworkstars.plist", false},
    {"toolComplete123.plist", false},    {"PhaseCompleteParticle.plist", false},
    {"Sine_Particle1.plist", true},      {"TapPartical.plist", false},
    {"shower_view1_particle1.plist", true}, {"drier.plist", true},
    {"magic.plist", true},               {"pimpleRemoverPartical.plist", false},
    {"eyebrow_pra.plist", false},
};

TEST_F(ResourceFiles, ParticleFilesGiveSystemsWithPictures) {
    for (const auto& c : kParticles) {
        SCOPED_TRACE(c.file);
        // Here an absent file is a failure and not skipped, since this table is separate from the
        // needed lists.
        ASSERT_TRUE(fs::is_regular_file(resource(c.file)));
        eng::PlistValue dict = eng::loadPlistFile(resource(c.file));
        ASSERT_TRUE(dict.isDict());
        // Presence is tested on the raw dictionary, because the numbers in the finished
        // configuration do not tell whether a key was there.
        for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan", "angle", "speed",
                                "startParticleSize", "finishParticleSize", "startColorAlpha", "finishColorAlpha",
                                "blendFuncSource", "blendFuncDestination", "sourcePositionx", "sourcePositiony"})
            EXPECT_FALSE(dict[key].isNone()) << "missing key " << key;
        eng::ParticleSystem* ps = eng::ParticleSystem::create(c.file);
        ASSERT_NE(ps, nullptr);
        const eng::ParticleConfig& cfg = ps->config();
        EXPECT_GT(cfg.maxParticles, 0);
        EXPECT_GT(cfg.life, 0.0f);
        EXPECT_GT(cfg.startSize, 0.0f);
        EXPECT_GT(cfg.startColor.a, 0.0f) << "invisible particles";
        if (c.endless) {
            EXPECT_EQ(cfg.duration, -1.0f);
        } else {
            // A burst: it ends by itself, and soon (the scenes never remove it).
            EXPECT_GT(cfg.duration, 0.0f);
            // The last particle can be born at the end of the emission and live the longest life:
            // 1 s of emission with a life of 2 ± 0.5 s is over after 3.5 s.
            EXPECT_LE(cfg.duration + cfg.life + cfg.lifeVariance, 6.0f);
        }
        ASSERT_NE(ps->getTexture(), nullptr) << "no picture";
        EXPECT_GT(ps->getTexture()->pixelsWide(), 0);
        EXPECT_GT(ps->getTexture()->pixelsHigh(), 0);
    }
}

// Every particle draws from the game's seeded random source, so the number a
// celebration throws decides what the game picks after it (a compliment, an
// eye blink): the phase-complete burst keeps the rate and the duration that
// recorded walks were played with, about 157 particles, however it looks.
TEST_F(ResourceFiles, PhaseCompleteBurstThrowsAsManyParticlesAsEver) {
    eng::ParticleSystem* ps = eng::ParticleSystem::create("PhaseCompleteParticle.plist");
    ASSERT_NE(ps, nullptr);
    const eng::ParticleConfig& cfg = ps->config();
    EXPECT_FLOAT_EQ(static_cast<float>(cfg.maxParticles) / cfg.life, 420 / 3.2f);
    EXPECT_FLOAT_EQ(cfg.duration, 1.2f);
    EXPECT_GT(cfg.maxParticles, 1.2f * 420 / 3.2f) << "the cap would cut the burst short";
    EXPECT_GE(cfg.finishSize, 0.0f) << "an end size of -1 draws one number fewer per particle";
}

// Every file name the game's code spells out (pictures, sounds, particle and
// property lists, fonts) is in the resources, and so is every font a label
// asks for. Names built with a number ("%d") are covered by the lists instead.
TEST_F(ResourceFiles, EveryFileNamedInTheCodeExists) {
    const fs::path root = fs::path(DZ_TEST_DATA_DIR).parent_path().parent_path().parent_path();
    // The whole files are scanned by hand and only a label's statement by a
    // regular expression: std::regex matches by recursion, one level a
    // character, and a long run of code overflows the stack of a sanitizer
    // build.
    const std::regex fontArgument(",\\s*\"([^\"]+)\"\\s*,");
    const auto isResourceName = [](const std::string& s) {
        if (s.find_first_of("%\\") != std::string::npos) return false;
        for (const char* ext : {".png", ".mp3", ".plist", ".ttf", ".otf"}) {
            const size_t n = std::strlen(ext);
            if (s.size() > n && s.compare(s.size() - n, n, ext) == 0) return true;
        }
        return false;
    };
    std::set<std::string> named, fontsNamed;
    for (const char* dir : {"app", "bridge", "common", "menus", "salon", "spa", "makeup", "dressup"}) {
        if (!fs::is_directory(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Each text between two quotes that names a file ("…\.png" and the
            // like); after a name the next one starts past its closing quote.
            for (size_t open = text.find('"'); open != std::string::npos;) {
                const size_t close = text.find('"', open + 1);
                if (close == std::string::npos) break;
                const std::string inside = text.substr(open + 1, close - open - 1);
                if (isResourceName(inside)) {
                    named.insert(inside);
                    open = text.find('"', close + 1);
                } else {
                    open = close;
                }
            }
            // The font of each Label::create(…): the first quoted argument
            // between commas in its statement.
            const std::string call = "Label::create(";
            for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                const size_t begin = at + call.size();
                const size_t end = text.find(';', begin);
                const std::string statement = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
                std::smatch m;
                if (std::regex_search(statement, m, fontArgument)) fontsNamed.insert(m[1].str());
            }
        }
    }
    named.erase("Image_Save.png");  // written by the game (the share picture), never read from the resources
    EXPECT_GT(named.size(), 20u) << "the game's sources were not found under " << root;
    std::string missing;
    for (const auto& n : named)
        if (!fs::is_regular_file(resource(n))) missing += "\n  \"" + n + "\"";
    EXPECT_TRUE(missing.empty()) << "named in the code but not in the resources:" << missing;

    // Font names given to labels ("Arial", "GROBOLD") are files with a font extension.
    std::string missingFonts;
    for (const auto& f : fontsNamed)
        if (!fs::is_regular_file(resource(f)) && !fs::is_regular_file(resource(f + ".ttf")) &&
            !fs::is_regular_file(resource(f + ".otf")))
            missingFonts += "\n  \"" + f + "\"";
    EXPECT_FALSE(fontsNamed.empty()) << "no label font found in the code";
    EXPECT_TRUE(missingFonts.empty()) << "fonts named in the code but not in the resources:" << missingFonts;
}

TEST_F(ResourceFiles, TotalSizeStaysUnder60MB) {
    uintmax_t total = 0;
    // Counts what is really in the folder, so files that no list names add to the total too.
    for (const auto& entry : fs::recursive_directory_iterator(resourcesDir()))
        if (entry.is_regular_file()) total += entry.file_size();
    RecordProperty("resources_bytes", std::to_string(total));
    EXPECT_LT(total, 60u * 1000u * 1000u) << total << " bytes";
}

}  // namespace
