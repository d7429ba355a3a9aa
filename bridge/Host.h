#pragma once
// The host application around the game (adverts, the more-games button, the
// share sheet, its own views' language) as the bridge sees it: static methods
// looked up by class, name and signature, plus a message box and the device
// language. Two implementations: JNI on Android (bridge/android/) and the
// desktop program (bridge/desktop/).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bridge {

// Java classes of the host and of the engine's Android side.
inline constexpr const char* kMainActivityClass = "com/bramblo/dazzleduo/dazzleduo";
inline constexpr const char* kAndroidJniClass = "com/bramblo/dazzleduo/AndroidJNI";
inline constexpr const char* kEngineActivityClass = "org/eng/EngineActivity";
// Signature of the main activity's promotion methods (they return the activity).
inline constexpr const char* kMainActivityGetter = "()Lcom/bramblo/dazzleduo/dazzleduo;";

struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    std::optional<std::string> arg;  // the one string argument, if the method takes one
    // The bytes of the file `arg` names as the game wrote it (the share
    // picture), for a host that shares the game's data folder with other
    // instances: the file there may be another's by the time it is read.
    // Hosts that read the file by its name may leave them.
    std::shared_ptr<const std::vector<uint8_t>> file = nullptr;
};

class Host {
public:
    virtual ~Host() = default;
    // Calls a static method of the host; results are ignored and a method
    // that cannot be found does nothing. Game thread.
    virtual void callStatic(const HostCall& call) = 0;
    // Shows a message box with an OK button.
    virtual void showMessageBox(const std::string& title, const std::string& text) = 0;
    // The device's two-letter language code ("en", "fr", ...).
    virtual std::string deviceLanguage() = 0;
};

// The host in use; the platform's default one until setHost() is called.
// Shared: a call in flight keeps the host it started with alive while another
// thread replaces it (the library loaded again, a test's own host).
std::shared_ptr<Host> host();
void setHost(std::shared_ptr<Host> h);
// Defined by the platform's implementation (desktop or Android).
std::unique_ptr<Host> makeDefaultHost();

}  // namespace bridge
