#pragma once
// Leak reports at exit name the library a leak came from only if that library
// is still mapped. System GL drivers are unloaded at shutdown and leak a little
// by design; pinning every library loaded so far keeps their frames readable,
// so the sanitizer suppressions can name them. Does nothing in normal builds.
namespace eng {
void keepLoadedLibrariesForLeakReports();
}
