#pragma once

namespace vantelo::installed {

// What the program needs of Qt's image plug-ins and of the system's fonts, which Qt starts without.

// The name under which an operation that needs Qt's JPEG image format is refused (BackendModule::kMissing): the
// photos that the app server takes are JPEGs.
inline constexpr char kJpegPlugin[] = "imageformats/qjpeg";

// Logs, at start, each of them that is missing and what goes without it.
void logWhatIsMissing();

}  // namespace vantelo::installed
