/*
 * Writes one control act to the trace under the running scene's name, which during a transition is
 * that of the incoming scene.
 */
#include "engine/scene/ControlTrace.h"

#include "engine/core/Trace.h"
#include "engine/scene/Director.h"

namespace eng {

void traceControl(std::string_view kind, std::string_view id) {
    if (!Trace::instance().enabled()) return;
    traceEvent("control", JsonObject()
                              .str("scene", Director::sceneName(Director::instance().getRunningScene()))
                              .str("kind", kind)
                              .str("id", id));
}

}  // namespace eng
