// Index of this file:
// [SECTION] file reading  base64, gzip and zlib, colours from a property list
// [SECTION] config        a property list read into a particle configuration
// [SECTION] creation      from a file (a broken one told once) or a configuration
// [SECTION] emission      restart, stop, new particles
// [SECTION] update        moving and ageing the particles each frame
// [SECTION] drawing       the live particles as quads

#include "engine/scene/ParticleSystem.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/platform/Files.h"
#include "engine/platform/Plist.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// Builds particle systems from property lists or ready configurations, then emits, ages and draws
// their particles. Creation turns the file into a ParticleConfig, finds or unpacks a texture, and
// hands both to setup, which sizes the buffers, works out the emission rate and joins the frame's
// updates. From then on update adds particles through addParticle, moves them and drops the dead
// ones, while draw only reads the result. The per-second steps fixed at emission are what update
// applies, so a particle needs no look back at most of the configuration. Once emission has ended
// and no particle is left, update takes the system off the schedule, and resetSystem puts it back.
float rnd() { return Random::instance().minusOneToOne(); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// ---------------------------------------------------------------- [SECTION] file reading
// Looked at, not opened (a FIFO in a file's place never holds the frame up);
// what is there is read, or refused with its reason, by the loaders.
bool fileExists(const std::string& path) { return fileIsPresent(path); }

// Gathers six bits per character in acc and hands out a byte whenever eight are there. For "TWFu",
// T (19) and W (22) make 1238 in twelve bits; shifted right by 4 that is 77, the letter M, and
// four bits wait for the next character. Bits left over at the end are dropped, and an empty
// string gives an empty vector.
std::vector<uint8_t> decodeBase64(const std::string& s) {
    std::vector<uint8_t> out;
    out.reserve(s.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : s) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+' || ch == '-') v = 62;
        else if (ch == '/' || ch == '_') v = 63;
        else continue;  // padding, line breaks
        // The oldest bits fall off the top of acc in a long text; that is harmless, since fewer
        // than eight unread bits are ever carried over.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// gzip or zlib streams are inflated; anything else is returned as it is.
std::vector<uint8_t> inflateIfCompressed(std::vector<uint8_t> in) {
    bool gzip = in.size() > 2 && in[0] == 0x1F && in[1] == 0x8B;
    // The zlib header test: method 8 in the low four bits, and the first two bytes as one number
    // divisible by 31. 0x78 0x9C passes (30876 = 31 * 996); a bare PNG starts with 0x89, whose low
    // bits are 9, so it goes through untouched.
    bool zlib = in.size() > 2 && (in[0] & 0x0F) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
    if (!gzip && !zlib) return in;
    z_stream zs{};
    // 15 is the largest window, and the added 32 makes zlib tell gzip and zlib headers apart by
    // itself, so one path serves both.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return {};
    std::vector<uint8_t> out;
    uint8_t buf[16384];
    zs.next_in = in.data();
    zs.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    // Bounded: a picture for particles is small; refuse anything absurd.
    constexpr size_t kMaxInflated = 64u << 20;
    // Each round empties one buffer's worth into out. A stream cut short ends in an error code
    // once inflate can make no progress, so the loop ends there too.
    while (rc == Z_OK) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
        if (out.size() > kMaxInflated) { rc = Z_MEM_ERROR; break; }
    }
    inflateEnd(&zs);
    // All or nothing: a damaged, cut or oversized stream gives an empty vector, never the part
    // that was unpacked.
    if (rc != Z_STREAM_END) return {};
    return out;
}

// Joins the prefix and the channel name into the key: "startColor" reads "startColorRed" and so
// on. Each channel falls back on its own, so a file may give only some of them.
Color4F readColor(const PlistValue& d, const char* prefix, const Color4F& fallback) {
    std::string p = prefix;
    return Color4F{static_cast<float>(d[p + "Red"].asDouble(fallback.r)),
                   static_cast<float>(d[p + "Green"].asDouble(fallback.g)),
                   static_cast<float>(d[p + "Blue"].asDouble(fallback.b)),
                   static_cast<float>(d[p + "Alpha"].asDouble(fallback.a))};
}

// Keeps the slash, so a name can be appended directly: "fx/smoke.plist" gives "fx/", and
// "smoke.plist" gives an empty string.
std::string dirOf(const std::string& file) {
    auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] config
ParticleConfig ParticleConfig::fromPlist(const PlistValue& d) {
    ParticleConfig c;
    auto f = [&](const char* key, float def) { return static_cast<float>(d[key].asDouble(def)); };
    // Whole numbers clamped while still doubles: a cast of an out-of-range double is undefined.
    auto whole = [&](const char* key, int lo, int hi) {
        double v = d[key].asDouble(0);
        // NaN is tested first because clamp would pass it through to the cast. With limits 0 and
        // 10000, 12000 becomes 10000, -5 becomes 0 and 3.9 becomes 3.
        return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    // The lower limit of 0 matters as much as the upper one: setup casts this number to size_t for
    // its buffers.
    c.maxParticles = whole("maxParticles", 0, kMaxParticles);
    c.duration = f("duration", -1);
    c.emitterType = whole("emitterType", -1000000, 1000000);
    c.positionType = whole("positionType", -1000000, 1000000);
    c.angle = f("angle", 0);
    c.angleVariance = f("angleVariance", 0);
    c.life = f("particleLifespan", 0);
    c.lifeVariance = f("particleLifespanVariance", 0);
    c.startSize = f("startParticleSize", 0);
    c.startSizeVariance = f("startParticleSizeVariance", 0);
    // Negative by default, which addParticle takes as "keep the start size"; a default of 0 would
    // shrink every particle to nothing.
    c.finishSize = f("finishParticleSize", -1);
    c.finishSizeVariance = f("finishParticleSizeVariance", 0);
    c.rotationStart = f("rotationStart", 0);
    c.rotationStartVariance = f("rotationStartVariance", 0);
    c.rotationEnd = f("rotationEnd", 0);
    c.rotationEndVariance = f("rotationEndVariance", 0);
    c.startColor = readColor(d, "startColor", {0, 0, 0, 0});
    c.startColorVariance = readColor(d, "startColorVariance", {0, 0, 0, 0});
    c.finishColor = readColor(d, "finishColor", {0, 0, 0, 0});
    c.finishColorVariance = readColor(d, "finishColorVariance", {0, 0, 0, 0});
    c.sourcePosition = Vec2(f("sourcePositionx", 0), f("sourcePositiony", 0));
    c.sourcePositionVariance = Vec2(f("sourcePositionVariancex", 0), f("sourcePositionVariancey", 0));
    c.blend.src = static_cast<uint32_t>(d["blendFuncSource"].asInt(BlendFunc::ONE));
    c.blend.dst = static_cast<uint32_t>(d["blendFuncDestination"].asInt(BlendFunc::ONE_MINUS_SRC_ALPHA));
    c.gravity = Vec2(f("gravityx", 0), f("gravityy", 0));
    c.speed = f("speed", 0);
    c.speedVariance = f("speedVariance", 0);
    c.radialAccel = f("radialAcceleration", 0);
    c.radialAccelVariance = f("radialAccelVariance", 0);
    c.tangentialAccel = f("tangentialAcceleration", 0);
    c.tangentialAccelVariance = f("tangentialAccelVariance", 0);
    c.rotationIsDir = d["rotationIsDir"].asBool(false);
    c.maxRadius = f("maxRadius", 0);
    c.maxRadiusVariance = f("maxRadiusVariance", 0);
    c.minRadius = f("minRadius", 0);
    c.minRadiusVariance = f("minRadiusVariance", 0);
    c.rotatePerSecond = f("rotatePerSecond", 0);
    c.rotatePerSecondVariance = f("rotatePerSecondVariance", 0);
    c.textureFileName = d["textureFileName"].asString();
    return c;
}

// ---------------------------------------------------------------- [SECTION] creation
namespace {
// Files found unusable, by path: a scene makes many systems from one file (the
// spa over thirty at once), and a broken file is told once, not each time.
std::set<std::string>& unusableFiles() {
    static std::set<std::string> files;
    return files;
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* ps = new ParticleSystem();
    ps->file_ = plistFile;
    ps->autorelease();
    std::string path = resourcePath(plistFile);
    // A path once recorded is not looked at again, so a file that appears later stays unusable
    // until the program restarts.
    const bool told = unusableFiles().count(path) > 0;
    if (told || !fileExists(path)) {
        if (!told) log("ParticleSystem: cannot load \"%s\"", plistFile.c_str());
        unusableFiles().insert(path);
        ps->setup(ParticleConfig(), nullptr);
        return ps;
    }
    PlistValue dict = loadPlistFile(path);  // logs its own line when broken
    if (!dict.isDict()) {
        // A file that could not be loaded has had its line from loadPlistFile; this one is for a
        // file that loaded but holds something other than a dictionary.
        if (!dict.isNone()) log("ParticleSystem: \"%s\" is not a particle file", plistFile.c_str());
        unusableFiles().insert(path);
        ps->setup(ParticleConfig(), nullptr);
        return ps;
    }
    ParticleConfig cfg = ParticleConfig::fromPlist(dict);
    // Read again from the dictionary, because cfg already holds the clamped number.
    if (double asked = dict["maxParticles"].asDouble(0); !(asked <= ParticleConfig::kMaxParticles))
        log("ParticleSystem: \"%s\" asks for %g particles; it gets %d", plistFile.c_str(), asked,
            ParticleConfig::kMaxParticles);

    // The picture: a file beside the property list or among the resources,
    // else the picture embedded in the file (base64 of a PNG, maybe gzip'd).
    Texture* tex = nullptr;
    TextureCache& cache = TextureCache::instance();
    const std::string& name = cfg.textureFileName;
    if (!name.empty()) {
        // The cache is asked before the disk for each candidate, and the particle file's own
        // folder goes before the resource root.
        for (const std::string& candidate : {dirOf(plistFile) + name, name}) {
            if ((tex = cache.getTextureForKey(candidate))) break;
            if (fileExists(resourcePath(candidate)) && (tex = cache.addImage(candidate))) break;
        }
    }
    if (!tex) {
        std::string data = dict["textureImageData"].asString();
        if (!data.empty()) {
            // The unpacked picture is cached under the texture's name, or under the particle
            // file's when it has none, so later systems from this file share it without decoding
            // again.
            std::string key = name.empty() ? "particle:" + plistFile : name;
            tex = cache.getTextureForKey(key);
            if (!tex) {
                std::string error;
                try {
                    std::vector<uint8_t> bytes = inflateIfCompressed(decodeBase64(data));
                    Image img = loadImageMemory(bytes.data(), bytes.size(), &error);
                    if ((tex = Texture::createWithImage(std::move(img), key))) cache.addTexture(key, tex);
                } catch (const std::bad_alloc&) {
                    // No room to unpack it (a small machine): the system draws without it.
                    tex = nullptr;
                    error = "not enough memory to unpack it";
                }
                // The suffix keeps this entry apart from the plain path tested at the top: the
                // particle file stays usable and only its picture is marked. insert reports true
                // the first time only, which gives the single log line.
                if (!tex && unusableFiles().insert(path + " (picture)").second)
                    log("ParticleSystem: broken picture in \"%s\": %s", plistFile.c_str(), error.c_str());
            }
        } else {
            if (unusableFiles().insert(path + " (picture)").second)
                log("ParticleSystem: no picture for \"%s\" (%s)", plistFile.c_str(), name.c_str());
        }
    }
    ps->setup(cfg, tex);
    ps->setPosition(cfg.sourcePosition);
    return ps;
}

// The system is returned autoreleased, so the caller must add it to a parent or retain it to keep
// it. cfg.maxParticles must not be negative here, as nothing on this path clamps it.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& cfg, Texture* tex) {
    ParticleSystem* ps = new ParticleSystem();
    ps->setup(cfg, tex);
    ps->setPosition(cfg.sourcePosition);
    ps->autorelease();
    return ps;
}

void ParticleSystem::setup(const ParticleConfig& cfg, Texture* tex) {
    cfg_ = cfg;
    texture_ = RefPtr<Texture>(tex);
    // Textures are premultiplied: a source factor of source-alpha becomes one,
    // and vertex colours are premultiplied to match.
    blend_ = cfg.blend;
    if (blend_.src == BlendFunc::SRC_ALPHA) blend_.src = BlendFunc::ONE;
    particles_.clear();
    particles_.reserve(static_cast<size_t>(cfg.maxParticles));
    // Sized for a full system now, so draw normally allocates nothing.
    quads_.resize(static_cast<size_t>(cfg.maxParticles));
    // Enough per second to keep the system full at the average life: 300 particles living 2
    // seconds need 150 a second. A life of zero or less gives a rate of 0, and update then emits
    // nothing.
    emissionRate_ = cfg.life > 0 ? cfg.maxParticles / cfg.life : 0;
    anchor_ = Vec2(0, 0);
    transformChanged();
    // An empty configuration, as used for a broken file, starts inactive and so already counts as
    // finished; its first update takes it off the schedule.
    active_ = cfg.maxParticles > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    scheduleUpdate();
}

// ---------------------------------------------------------------- [SECTION] emission
void ParticleSystem::resetSystem() {
    active_ = cfg_.maxParticles > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    // A finished system left the frame's updates.
    scheduleUpdate();
}

// Leaves the system scheduled, since the live particles still need update; the update that drops
// the last one takes it off.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = cfg_.duration;
    emitCounter_ = 0;
}

// Rolls each starting value as base plus variance times a random number from -1 to 1, and turns
// start and end pairs into change per second. The number and order of the rnd calls are part of
// the result for a given seed, so adding or moving one changes every later particle.
void ParticleSystem::addParticle() {
    const ParticleConfig& c = cfg_;
    Particle p;
    // A life of 1 with a variance of 0.5 gives 0.5 to 1.5 seconds. One cut to 0 is removed in the
    // same update that made it.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * rnd());
    p.pos = Vec2(c.sourcePositionVariance.x * rnd(), c.sourcePositionVariance.y * rnd());

    Color4F start{clamp01(c.startColor.r + c.startColorVariance.r * rnd()),
                  clamp01(c.startColor.g + c.startColorVariance.g * rnd()),
                  clamp01(c.startColor.b + c.startColorVariance.b * rnd()),
                  clamp01(c.startColor.a + c.startColorVariance.a * rnd())};
    Color4F end{clamp01(c.finishColor.r + c.finishColorVariance.r * rnd()),
                clamp01(c.finishColor.g + c.finishColorVariance.g * rnd()),
                clamp01(c.finishColor.b + c.finishColorVariance.b * rnd()),
                clamp01(c.finishColor.a + c.finishColorVariance.a * rnd())};
    // Turns a whole-life difference into a per-second step: alpha from 1 to 0 over 2 seconds gives
    // -0.5. Zero life gives zero steps instead of a division by zero.
    const float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * rnd());
    p.size = startSize;
    if (c.finishSize >= 0) {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * rnd());
        p.deltaSize = (endSize - startSize) * inv;
    }
    float startRot = c.rotationStart + c.rotationStartVariance * rnd();
    float endRot = c.rotationEnd + c.rotationEndVariance * rnd();
    p.rotation = startRot;
    p.deltaRotation = (endRot - startRot) * inv;
    // The system's position at birth, which draw needs to hold free particles in place.
    p.startPos = position_;

    float a = degToRad(c.angle + c.angleVariance * rnd());
    if (c.emitterType == 1) {
        float startRadius = c.maxRadius + c.maxRadiusVariance * rnd();
        float endRadius = c.minRadius + c.minRadiusVariance * rnd();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inv;
        p.angle = a;
        // Held in radians per second, whatever the field's name says, because update adds it
        // straight to an angle in radians.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVariance * rnd());
    } else {
        float s = c.speed + c.speedVariance * rnd();
        p.dir = Vec2(std::cos(a) * s, std::sin(a) * s);
        p.radialAccel = c.radialAccel + c.radialAccelVariance * rnd();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * rnd();
        // Replaces the rolled start rotation with the heading in degrees, negated: a particle
        // moving along (0, 1) gets -90. It is taken once, at emission; update does not turn it to
        // follow a curving path.
        if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.0f / kPi;
    }
    particles_.push_back(p);
}

// ---------------------------------------------------------------- [SECTION] update
void ParticleSystem::update(float dt) {
    const size_t total = static_cast<size_t>(cfg_.maxParticles);
    if (active_ && emissionRate_ > 0) {
        const float rate = 1.0f / emissionRate_;
        // Time is saved up only while there is room; otherwise a full system would let out a burst
        // as soon as particles died.
        if (particles_.size() < total) emitCounter_ += dt;
        // At 150 a second one particle costs 1/150 s. A frame of 1/60 s pays for two and leaves
        // half a particle's time in the counter for the next frame.
        while (particles_.size() < total && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // A negative duration never ends. A duration of 0 stops after the first step with time in
        // it, keeping what that step emitted.
        if (cfg_.duration >= 0 && cfg_.duration < elapsed_) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays where it is, because the particle moved in has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (cfg_.emitterType == 1) {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Overwrites the position rolled at emission, so the source variance has no effect in
            // this mode. The signs put the particle opposite its angle: angle 0 at radius 50 is
            // (-50, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        } else {
            Vec2 radial;
            // A particle exactly on the emitter has no outward direction, and dividing by its zero
            // length would spoil its position for good.
            if (p.pos.x != 0 || p.pos.y != 0) {
                float len = p.pos.length();
                radial = Vec2(p.pos.x / len, p.pos.y / len);
            }
            // The outward direction turned a quarter: (1, 0) becomes (0, 1). It must be taken
            // before the next line scales radial.
            Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            radial = radial * p.radialAccel;
            // The velocity is changed first and the new one moves the particle, so swapping these
            // two lines would alter every path.
            p.dir += (radial + tangential + cfg_.gravity) * dt;
            p.pos += p.dir * dt;
        }
        // Colours may drift slightly past 0 or 1 here; draw clamps them before the conversion to
        // bytes.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!isFinished()) return;
    unscheduleUpdate();
    if (autoRemove_ && parent_) {
        // Keep this object alive until the end of the frame: we are inside its update.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

// ---------------------------------------------------------------- [SECTION] drawing
void ParticleSystem::visit(Renderer& r, const AffineTransform& parentToWorld) {
    // A finished system with children is still visited, so that the children are drawn.
    if (isFinished() && children_.empty()) return;
    Node::visit(r, parentToWorld);
}

void ParticleSystem::draw(Renderer& r, const AffineTransform& nodeToWorld) {
    Texture* tex = texture_.get();
    if (!tex || particles_.empty()) return;
    // Needed when maxParticles is raised through config() after setup: update follows the new
    // limit at once, but the quads were sized for the old one.
    if (quads_.size() < particles_.size()) quads_.resize(particles_.size());
    size_t n = 0;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        // Free particles stay where they were emitted when the system moves.
        Vec2 at = p.pos;
        // Takes back the system's own move since the birth: emitted at x = 100 and drawn with the
        // system at 130, the particle is shifted by -30.
        if (cfg_.positionType == 0) at = p.pos + (p.startPos - position_);
        AffineTransform m = nodeToWorld * AffineTransform::translation(at.x, at.y);
        // Multiplied after the translation, so the particle spins about its own centre and not
        // about the emitter.
        if (p.rotation != 0) m = m * AffineTransform::rotation(p.rotation);
        float a = clamp01(p.color.a);
        // Colour times alpha, to match the premultiplied texture, with 0.5 added to round: full
        // red at alpha 0.5 gives 128.
        uint8_t c[4] = {static_cast<uint8_t>(clamp01(p.color.r) * a * 255.0f + 0.5f),
                        static_cast<uint8_t>(clamp01(p.color.g) * a * 255.0f + 0.5f),
                        static_cast<uint8_t>(clamp01(p.color.b) * a * 255.0f + 0.5f),
                        static_cast<uint8_t>(a * 255.0f + 0.5f)};
        float h = p.size * 0.5f;
        fillQuad(quads_[n++], m, -h, -h, h, h, 0, 0, 1, 1, c);
    }
    // Only the first n quads belong to this frame; skipped particles leave old ones behind them.
    r.drawQuads(tex, blend_, quads_.data(), n);
}

// The file name is set only by create, so a system made from a configuration adds nothing here.
void ParticleSystem::dumpExtraFields(JsonObject& o) const {
    if (!file_.empty()) o.str("file", file_);
}

}  // namespace eng
