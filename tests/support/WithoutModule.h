#pragma once

#include <QString>

namespace vantelo {

// Runs the case on show again, alone, in a process whose libraries' folder is a copy of this one without the module
// libvantelo_<module>.so: LD_LIBRARY_PATH comes before the programs' own search path, so there the platform is loaded
// from the copy and BackendModule::folder() is the copy. True in that process, where the case goes on; false here, once
// the case has passed there.
bool inProcessWithout(const char* module);

// The same, in a process whose Qt plug-in path is a copy of Qt's own without one folder of plug-ins, such as
// "imageformats".
bool inProcessWithoutQtPlugins(const char* folder);
// In that process, before the application is made: Qt looks for its plug-ins in the copy alone.
void useTheCasesQtPlugins();

// The same, in a process whose environment holds this variable too, such as one that names a font configuration.
bool inProcessWith(const char* variable, const QString& value);

}  // namespace vantelo
