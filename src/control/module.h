// The module start: what loading the server does before any object is asked for. It enters in
// the class table the classes the control creates (the XML document, the grid, the printer)
// and the control's own class. It runs once; later calls do nothing.
#pragma once

void ModuleStart();
