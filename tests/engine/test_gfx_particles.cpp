// Particle systems from property lists: loading, emission, the two emitter
// modes, restart and stop, repeatability by seed, broken files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"

#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "test_gfx_support.h"

using namespace eng;

namespace {

// Loads particle systems from property lists, steps them at a fixed 1/60 s and checks their
// counts, positions, log lines and draw calls. Tests of a lone system call update() directly
// through run(); those about timers and removal put it in a scene and turn the Director's main
// loop. The random generator, the Director, the resource directory and the log are shared between
// tests, so each is seeded, reset, restored or emptied around its use. Many numbers follow from
// burst.plist: 50 particles, 0.5 s of emission and lives of 1.0 ± 0.2 s.
constexpr float kDt = 1.0f / 60.0f;

// Rounds to whole frames: 0.1 s is 6 updates and 0.5 s is 30. Plain truncation could lose a frame
// when the float quotient lands just under a whole number.
void run(ParticleSystem* ps, float seconds) {
    int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) ps->update(kDt);
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so callers have
// to check for the content they expect.
std::string readTestFile(const std::string& name) {
    std::ifstream in(std::string(DZ_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

class Particles : public gfxtest::GfxTest {};

TEST_F(Particles, LoadsTheFileAndSitsAtItsSourcePosition) {
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    const ParticleConfig& c = ps->config();
    EXPECT_EQ(ps->getPosition(), Vec2(300, 200));
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.emitterType, 0);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.life, 1.0f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.2f);
    EXPECT_FLOAT_EQ(c.speed, 100);
    EXPECT_FLOAT_EQ(c.speedVariance, 20);
    EXPECT_EQ(c.gravity, Vec2(0, -50));
    EXPECT_FLOAT_EQ(c.startSize, 12);
    EXPECT_FLOAT_EQ(c.finishSize, 2);
    EXPECT_FLOAT_EQ(c.rotationEnd, 180);
    EXPECT_FLOAT_EQ(c.startColor.a, 1);
    EXPECT_FLOAT_EQ(c.finishColor.a, 0);
    EXPECT_EQ(c.sourcePositionVariance, Vec2(10, 5));
    EXPECT_EQ(c.blend, (BlendFunc{BlendFunc::SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA}));
    // Premultiplied pictures: source alpha becomes one.
    EXPECT_EQ(ps->getBlendFunc(), kBlendPremultiplied);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->pixelsWide(), 16);
    // The rate fits the particle limit to the mean life: 50 particles / 1.0 s = 50 per second.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 50);
    std::string dump = ps->dumpJson();
    EXPECT_NE(dump.find("\"type\":\"ParticleSystem\""), std::string::npos);
    EXPECT_NE(dump.find("\"tex\":\"white.png\""), std::string::npos);
}

TEST_F(Particles, EmitsAtItsRateForItsDurationThenLetsParticlesDie) {
    Random::instance().seed(7);
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    ps->update(kDt);
    EXPECT_EQ(ps->getParticleCount(), 0u);  // the first 1/50 s has not passed yet
    // Seven frames in all, about 0.117 s, which at 50 per second makes 5 or 6 particles; the
    // bounds leave room for rounding.
    run(ps, 0.1f);
    EXPECT_GE(ps->getParticleCount(), 4u);
    EXPECT_LE(ps->getParticleCount(), 6u);
    for (const auto& p : ps->particles()) {
        // Particle positions are relative to the emitter, not to its place at (300, 200): the
        // source variance of 10 sets the limit, with half a unit for sideways drift.
        EXPECT_LE(std::fabs(p.pos.x), 10.5f);
        EXPECT_GT(p.dir.y, 0);  // shot upwards (angle 90)
        EXPECT_GT(p.size, 0);
    }
    // Brings the total to 37 frames, about 0.62 s, past the end of emission.
    run(ps, 0.5f);
    EXPECT_FALSE(ps->isActive());  // 0.5 s of emission
    size_t live = ps->getParticleCount();
    EXPECT_GT(live, 10u);
    run(ps, 0.1f);
    EXPECT_LE(ps->getParticleCount(), live);  // no new ones
    // The last particle starts by about 0.5 s and lives 1.2 s at most, so all are gone by 1.7 s;
    // this run ends near 2.2 s.
    run(ps, 1.5f);
    EXPECT_EQ(ps->getParticleCount(), 0u);  // lives are at most 1.2 s
}

TEST_F(Particles, SameSeedGivesTheSameParticles) {
    auto snapshot = [](uint64_t seed) {
        // Seeded before the system is created, so loading and every update draw from the same
        // point of the shared sequence, whatever ran earlier.
        Random::instance().seed(seed);
        ParticleSystem* ps = ParticleSystem::create("burst.plist");
        run(ps, 0.3f);
        std::vector<float> v;
        for (const auto& p : ps->particles()) {
            v.push_back(p.pos.x);
            v.push_back(p.pos.y);
            v.push_back(p.size);
            v.push_back(p.rotation);
        }
        return v;
    };
    std::vector<float> a = snapshot(42), b = snapshot(42), c = snapshot(43);
    ASSERT_FALSE(a.empty());
    // Exact float comparison is intended: the same seed and the same steps repeat the same
    // arithmetic.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(Particles, RadiusModeCirclesInwardsWithTheEmbeddedPicture) {
    ParticleSystem* ps = ParticleSystem::create("ring.plist");
    ASSERT_NE(ps->getTexture(), nullptr);  // no ring_dot.png: the gzip'd picture in the file
    EXPECT_EQ(ps->getTexture()->pixelsWide(), 8);
    EXPECT_EQ(ps->getPosition(), Vec2(512, 384));
    run(ps, 1.0f);
    ASSERT_GT(ps->getParticleCount(), 0u);
    for (const auto& p : ps->particles()) {
        // The position is worked out from the radius around the emitter, so its length must equal
        // the radius at any angle.
        EXPECT_NEAR(p.pos.length(), p.radius, 0.01f);
        EXPECT_GE(p.radius, 10 - 0.01f);
        EXPECT_LE(p.radius, 80 + 0.01f);
        EXPECT_FLOAT_EQ(p.size, 8);  // finish size -1: stays the start size
    }
    run(ps, 5.0f);
    EXPECT_TRUE(ps->isActive());  // duration -1: forever
    EXPECT_LE(ps->getParticleCount(), 20u);
}

TEST_F(Particles, EmbeddedPicturesMayBeGzipdOrPlain) {
    struct Case {
        const char* file;
        int width;
    };
    for (const Case& c : {Case{"ring.plist", 8}, Case{"ring_plain.plist", 4}}) {
        // Drops earlier lines, so the emptiness check below covers this file alone. The differing
        // widths show that each file's own picture was decoded.
        takeLogLines();
        ParticleSystem* ps = ParticleSystem::create(c.file);
        ASSERT_NE(ps->getTexture(), nullptr) << c.file;
        EXPECT_EQ(ps->getTexture()->pixelsWide(), c.width) << c.file;
        EXPECT_TRUE(takeLogLines().empty()) << c.file;
    }
}

TEST_F(Particles, RestartBeginsEmissionAgainAndStopEndsIt) {
    ParticleSystem* ps = ParticleSystem::create("ring.plist");
    run(ps, 1.0f);
    // This system has no end of its own, so only this call stops emission; live particles are left
    // to run out their lives.
    ps->stopSystem();
    size_t live = ps->getParticleCount();
    ASSERT_GT(live, 0u);
    run(ps, 0.5f);
    EXPECT_LE(ps->getParticleCount(), live);
    run(ps, 2.0f);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_FALSE(ps->isActive());

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    run(ps, 0.5f);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(Particles, DrawsAllParticlesInOneCall) {
    Random::instance().seed(1);
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    // 18 frames, about 15 particles. At a top speed of 120 they rise at most 36 in 0.3 s, so from
    // y = 200 they stay within the rows sampled below.
    run(ps, 0.3f);
    ASSERT_GT(ps->getParticleCount(), 5u);
    gfxtest::Frame f = drawFrame(ps);
    EXPECT_EQ(renderer.drawCalls(), 1u);
    EXPECT_EQ(renderer.quadsDrawn(), ps->getParticleCount());
    // Something is lit above the emitter, nothing far away.
    int lit = 0;
    for (float y = 190; y < 260; y += 2)
        for (float x = 280; x < 320; x += 2)
            if (f.at(x, y).r > 60) ++lit;
    EXPECT_GT(lit, 0);
    EXPECT_EQ(f.at(800, 600).r, 0);
}

TEST_F(Particles, MissingOrBrokenFileGivesAnEmptySystemAndOneLogLine) {
    for (const char* file : {"no_such_particles.plist", "not_particles.plist"}) {
        takeLogLines();
        ParticleSystem* ps = ParticleSystem::create(file);
        // A failed load still returns a system, one that can be stepped and drawn without emitting
        // anything, so callers need no null check for a bad file.
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(takeLogLines().size(), 1u) << file;
        run(ps, 1.0f);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        drawFrame(ps);
        EXPECT_EQ(renderer.drawCalls(), 0u);
    }
}

TEST_F(Particles, AutoRemoveTakesAFinishedSystemOffTheStage) {
    Director& d = Director::instance();
    // The Director outlives each test; resetting it here and at the end keeps scenes and timers
    // from leaking between tests.
    d.reset();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    ParticleSystem* kept = ParticleSystem::create("burst.plist");
    ParticleSystem* removed = ParticleSystem::create("burst.plist");
    removed->setAutoRemoveOnFinish(true);
    scene->addChild(kept);
    scene->addChild(removed);
    // Three seconds, well past the 1.7 s that the longest-lived particle can last, so both systems
    // have finished.
    for (int i = 0; i < 60 * 3; ++i) d.mainLoop(kDt);
    ASSERT_EQ(d.getRunningScene(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], kept);  // finished but not removed: stays, empty
    EXPECT_EQ(kept->getParticleCount(), 0u);
    d.reset();
}

TEST_F(Particles, AFinishedSystemIsNeitherUpdatedNorDrawnUntilRestarted) {
    Director& d = Director::instance();
    d.reset();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    // Runs one frame with the bare scene, so the timer count taken next is a settled baseline.
    d.mainLoop(kDt);
    const size_t timersBefore = d.getScheduler().timerCount();
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    scene->addChild(ps);
    EXPECT_EQ(d.getScheduler().timerCount(), timersBefore + 1);
    for (int i = 0; i < 60 * 3; ++i) d.mainLoop(kDt);
    ASSERT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), scene);
    // The finished system gives up its update timer while remaining a child of the scene.
    EXPECT_EQ(d.getScheduler().timerCount(), timersBefore);
    drawFrame(ps);
    EXPECT_EQ(renderer.drawCalls(), 0u);

    ps->resetSystem();
    // Restarting has to register the timer again, or the system would stay frozen with no
    // particles.
    EXPECT_EQ(d.getScheduler().timerCount(), timersBefore + 1);
    for (int i = 0; i < 20; ++i) d.mainLoop(kDt);
    EXPECT_GT(ps->getParticleCount(), 0u);
    drawFrame(ps);
    EXPECT_EQ(renderer.drawCalls(), 1u);
    d.reset();
}

// A file's particle count is clamped (with a line naming the file), not
// allocated as asked: two billion particles ended the game at its first screen.
TEST_F(Particles, AnAbsurdParticleCountIsClampedAndLogged) {
    testsupport::TempDir dir;
    std::string text = readTestFile("burst.plist");
    const std::string was = "<integer>50</integer>";
    // Without this text, find() in the loop would return npos and replace() would throw.
    ASSERT_NE(text.find(was), std::string::npos);
    // The first two lie above the limit, and 1e300 also exceeds any integer type, so it must be
    // limited before conversion. The negative count becomes 0.
    for (const char* asked : {"<integer>2000000000</integer>", "<real>1e300</real>", "<integer>-5</integer>"}) {
        std::string t = text;
        t.replace(t.find(was), was.size(), asked);
        dir.write("huge.plist", t);
        // The system's picture is looked up in the resource directory too; a missing one could add
        // a log line and upset the count of one. Overwriting is needed because each round copies
        // it again.
        std::filesystem::copy_file(std::string(DZ_TEST_DATA_DIR) + "/white.png", dir.file("white.png"),
                                   std::filesystem::copy_options::overwrite_existing);
        eng::platform().resourcesDir = dir.path();
        takeLogLines();
        ParticleSystem* ps = ParticleSystem::create("huge.plist");
        // Put back before any check, so an assertion that leaves the test early cannot leave later
        // tests on the temporary directory.
        eng::platform().resourcesDir = DZ_TEST_DATA_DIR;
        const bool negative = std::string(asked).find('-') != std::string::npos;
        EXPECT_EQ(ps->config().maxParticles, negative ? 0 : ParticleConfig::kMaxParticles) << asked;
        auto lines = takeLogLines();
        if (negative) continue;
        ASSERT_EQ(lines.size(), 1u) << asked;
        EXPECT_NE(lines[0].find("huge.plist"), std::string::npos) << lines[0];
        run(ps, 0.5f);
        EXPECT_LE(ps->getParticleCount(), static_cast<size_t>(ParticleConfig::kMaxParticles));
    }
}
