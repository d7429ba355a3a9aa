#include "engine/platform/WebStorage.h"

#include <emscripten.h>

namespace eng {

void persistDataDir() {
    // One sync at a time: IDBFS works on a snapshot, so a save made during a
    // sync needs another one after it.
    EM_ASM({
        var s = Module.dzStorage || (Module.dzStorage = {running : false, again : false});
        if (s.running) {
            s.again = true;
            return;
        }
        var run = function() {
            s.running = true;
            s.again = false;
            FS.syncfs(false, function(err) {
                s.running = false;
                // IndexedDB that opened but refuses the save: the page keeps
                // the settings elsewhere (localStorage) where it can.
                if (err && Module.dzSaveRefused) Module.dzSaveRefused(err);
                else if (err) console.warn("Storage: cannot save the settings: " + err);
                if (s.again) run();
            });
        };
        run();
    });
}

}  // namespace eng
